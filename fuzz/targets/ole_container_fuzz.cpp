// An embedded object's container (a compound document) as an OLE item of a borehole log stores it:
// read, analysed (type, package, cached picture) and drawn.
#include "fuzz_support.h"

#include "core/foundation/file_format.h"
#include "core/logsymbols/ole_item.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace kv;

namespace {

/// The record of an OLE item up to its data size: stored once from an item holding a small package.
const std::vector<uint8_t>& recordHead() {
    static const std::vector<uint8_t> head = [] {
        const QString file = QDir(fuzz::TempFolder()).filePath(QStringLiteral("inhalt.txt"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write("Inhalt");
        f.close();
        TOLEItem item;
        item.InsertFromFile(file);
        TMemoryStream s;
        item.Store(s);
        std::vector<uint8_t> bytes = s.Data();
        bytes.resize(bytes.size() - static_cast<size_t>(item.StorageData().size()) - 4);
        return bytes;
    }();
    return head;
}

} // namespace

KV_FUZZ_TARGET(ole_container) {
    std::vector<uint8_t> bytes = recordHead();
    const int32_t n = static_cast<int32_t>(Size);
    const auto* p = reinterpret_cast<const uint8_t*>(&n);
    bytes.insert(bytes.end(), p, p + 4);
    bytes.insert(bytes.end(), Data, Data + Size);
    TMemoryStream s(std::move(bytes));
    TOLEItem item{TBlank{}};
    ResetFileFormat();
    item.Load(s);
    item.ObjectTypeName();
    item.VerbList();
    fuzz::DrawItem(item);
}
