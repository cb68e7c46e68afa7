// An Access field book of the field application: the boreholes listed, and each one's rows read as
// the take-over reads them.
#include "fuzz_support.h"

#include "core/borehole/access_field_book.h"

using namespace kv;

KV_FUZZ_TARGET(access_field_book) {
    const auto book =
        OpenAccessFieldBook(QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)), QStringLiteral("feld.mdb"));
    const std::vector<TFieldBookEntry> entries = book->Entries();
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        TFieldBookRow row;
        book->Borehole(entries[i].BoreholeID, row);
        book->Layers(entries[i].BoreholeID);
        book->Symbols(entries[i].BoreholeID);
    }
}
