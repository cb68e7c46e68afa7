// The reader program's template reading run here in the process (many inputs a second, its coverage
// seen): the bookmarks of a .docx package, then the package filled at every bookmark found (text fields
// and check boxes) with a field it lacks, as the reader program reads and fills it.
#include "fuzz_support.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_reader.h"
#include "reader/docx_template.h"

#include <QList>
#include <QStringList>

using namespace kv;

KV_FUZZ_TARGET(reader_template) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const QString name = QStringLiteral("Kopfblatt.docx");
    QList<QStringList> bookmarks;
    try {
        bookmarks = reader::TemplateBookmarkRecords(bytes, name);
    } catch (const Exception&) {
    }
    QByteArray input;
    bool box = false;
    for (const QStringList& b : bookmarks) {
        if (b.size() < 2) continue;
        input += ForeignRecord({QStringLiteral("field"), b[1], QStringLiteral("Erschließung Am Mühlbach"),
                                box ? QStringLiteral("1") : QStringLiteral("0")});
        box = !box;
    }
    input += ForeignRecord({QStringLiteral("field"), QStringLiteral("Fehlt"), QStringLiteral("x"), QStringLiteral("0")});
    input += ForeignRecord({QStringLiteral("template"), QString::fromLatin1(bytes.toBase64())});
    reader::FilledTemplateRecords(input + "end\n", name);
}
