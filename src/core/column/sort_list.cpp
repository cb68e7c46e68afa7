/*
 * Sorts lists of draw items by a depth key and removes neighbours whose depths nearly coincide.
 * Items are reached through a checked cast, so a foreign object raises EListError instead of being
 * misread. DeleteDuplicates compares neighbours only and therefore relies on a preceding Resort.
 */
#include "core/column/sort_list.h"

#include "core/column/draw_item.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "platform/rtl/exceptions.h"

#include <cmath>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::Duplicates.Max == double(dupError));

namespace {

// A NaN fails both tests and so compares equal to anything; MidDepth replaces NaN depths before
// they reach this point.
int compareKeys(double A, double B) {
    if (A > B) return 1;
    if (B > A) return -1;
    return 0;
}

// A null pointer fails the cast too and raises the same error, with an empty class name.
TDrawItem* asDrawItem(TObject* O) {
    auto* item = dynamic_cast<TDrawItem*>(O);
    if (!item)
        throw EListError(QStringLiteral("Das Objekt %1 hat keine Tiefe").arg(O ? O->ClassName() : QString()));
    return item;
}

} // namespace

TDrawItem* TMySortList::DrawItem(int32_t Index) const {
    return asDrawItem(Items(Index));
}

void TMySortList::ReadData(TStream& S) {
    // The range check comes before the cast, so a byte outside the enumeration never becomes a
    // policy.
    fDuplicates = static_cast<TDuplicates>(ReadCheckedWhole(S, ranges::Duplicates, TStored::Byte));
    TObjectList::ReadData(S);
}

void TMySortList::WriteData(TStream& S) {
    S.WriteByte(static_cast<uint8_t>(fDuplicates));
    TObjectList::WriteData(S);
}

void TMySortList::Resort() {
    Sort([](TObject* A, TObject* B) {
        return compareKeys(asDrawItem(A)->AusbauDepth(), asDrawItem(B)->AusbauDepth());
    });
}

void TMySortList::DeleteDuplicates() {
    // After a removal the kept item slides to i - 1, exactly where the next pass looks. With 1.0,
    // 2.0 and 2.00005, i = 2 frees 2.0, then i = 1 compares 2.00005 with 1.0.
    for (int32_t i = Count() - 1; i >= 1; --i) {
        const double a = DrawItem(i)->AusbauDepth();
        const double b = DrawItem(i - 1)->AusbauDepth();
        if (std::fabs(a - b) < DuplicateDepthTolerance) FreeAt(i - 1);
    }
}

void TMySortList::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Duplicates"), static_cast<int>(fDuplicates));
    TObjectList::DumpFields(D);
}

double TCenterSortList::MidDepth(const TDrawItem& Item) {
    const double a = Item.SndDepth(), b = Item.Depth();
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (!na && !nb) return (a + b) / 2;
    if (na && nb) return 0;
    return na ? b : a;
}

void TCenterSortList::Resort() {
    Sort([](TObject* A, TObject* B) {
        return compareKeys(MidDepth(*asDrawItem(A)), MidDepth(*asDrawItem(B)));
    });
}

} // namespace kv
