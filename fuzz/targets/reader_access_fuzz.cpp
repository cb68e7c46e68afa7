// The reader program's reading of an Access field book run here in the process (many inputs a second,
// its coverage seen): libmdb over the bytes, the tables as the reader program hands them back, then
// taken as this program takes them.
#include "fuzz_support.h"

#include "core/borehole/access_field_book.h"

#include <QList>
#include <QStringList>

using namespace kv;

KV_FUZZ_TARGET(reader_access) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const QList<QStringList> records = AccessFieldBookRecords(bytes, QStringLiteral("feld.mdb"));
    const auto book = OpenAccessFieldBookRecords(records, QStringLiteral("feld.mdb"));
    fuzz::ReadFieldBook(*book);
}
