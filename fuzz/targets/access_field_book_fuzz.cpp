// An Access field book of the field application, read as the program reads it: libmdb in the reader
// program, its records taken back here; the boreholes listed, and each one's rows read as the take-over
// reads them. A fault of libmdb ends the reader program, never this one.
#include "fuzz_support.h"

#include "core/borehole/access_field_book.h"

using namespace kv;

KV_FUZZ_TARGET(access_field_book) {
    const auto book = OpenAccessFieldBook(fuzz::WriteTempFile(QStringLiteral("feld.mdb"), Data, Size));
    fuzz::ReadFieldBook(*book);
}
