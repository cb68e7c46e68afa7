/*
 * Turns bytes of unknown encoding into text by trying the strictest reading first, and offers
 * small helpers for reading files and changing extensions.
 */
#include "core/settings/text_file_decoding.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"

#include <QFile>
#include <QStringDecoder>

namespace kv {

QString DecodeTextFile(const QByteArray& Bytes) {
    if (std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder bom(*e); // the decoder skips the mark
        QString text = bom.decode(Bytes);
        if (!bom.hasError()) return text;
    }
    // Stateless makes a sequence cut off at the end an error: a final byte 0xE4 then becomes "ä"
    // through Windows-1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (!utf8.hasError()) return text;
    return FromWin1252(Bytes);
}

QByteArray ReadWholeFile(const QString& FileName, int64_t Bound) {
    return ReadFileBytes(FileName, Bound);
}

QString ChangeFileExt(const QString& FileName, const QString& Ext) {
    qsizetype slash = FileName.lastIndexOf('/');
    qsizetype dot = FileName.lastIndexOf('.');
    // In "plan.v2/strat" the dot is at 4 and the slash at 7, so ".xml" is appended.
    if (dot > slash) return FileName.left(dot) + Ext;
    return FileName + Ext;
}

} // namespace kv
