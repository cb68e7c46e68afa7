#pragma once
// Owning lists of depth items: TMySortList orders by the items' AusbauDepth and drops near-equal
// neighbours; TCenterSortList orders by the middle of each item's depth range.
//
// Record: the duplicate policy (one byte, kept but not consulted), then the object list's data.

#include "core/foundation/object_list.h"
#include "platform/rtl/string_list.h"

namespace kv {

class TDrawItem;

/// Two depths closer than this (0.1 mm) count as the same.
constexpr double DuplicateDepthTolerance = 1e-4;

class TMySortList : public TObjectList {
    KV_CLASS(TMySortList)
public:
    TMySortList() = default;
    explicit TMySortList(TBlank b) : TObjectList(b) {}
    TMySortList(bool ADestroyObjects, int32_t InitialCapacity)
        : TObjectList(ADestroyObjects, InitialCapacity) {}

    TDuplicates fDuplicates = dupIgnore;

    TDrawItem* DrawItem(int32_t Index) const;

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    /// Sorts by AusbauDepth ascending; equal depths keep their order.
    virtual void Resort();
    /// Walks from the end: of two neighbours closer than DuplicateDepthTolerance the earlier one is
    /// removed (freed when the list owns its items), so of a run of near-equal items the last survives.
    /// Applies to every list of two or more items; only a sorted list loses exactly its near-equal depths.
    virtual void DeleteDuplicates();

    void DumpFields(TObjectDumper& D) const override;
};

class TCenterSortList : public TMySortList {
    KV_CLASS(TCenterSortList)
public:
    TCenterSortList() = default;
    explicit TCenterSortList(TBlank b) : TMySortList(b) {}
    TCenterSortList(bool ADestroyObjects, int32_t InitialCapacity)
        : TMySortList(ADestroyObjects, InitialCapacity) {}

    /// Sorts by the middle of SndDepth and Depth (a NaN end gives way to the other, both NaN count as 0).
    void Resort() override;
    /// The sort key of Resort.
    static double MidDepth(const TDrawItem& Item);
};

} // namespace kv
