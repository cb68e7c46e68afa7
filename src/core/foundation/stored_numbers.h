#pragma once
// Numbers read from a stored record (a project, the symbol library, the stratigraphy, the lists): each
// through its field's declared range (field_ranges.h), in the width the format stores it. A value
// outside is held to the range and noted (ReadHeldWhole, ReadHeldNumber), or refused with EReadError
// naming the field and its bounds where the reader cannot go on without it (ReadCheckedWhole: counts,
// indexes, kinds that choose what follows). A value within the range is taken as it is, so that
// saving writes the same bytes again. No other code reads a number of a record from a stream;
// scripts/check-stored-numbers finds any that does.

#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"

#include <cstdint>

namespace kv {

/// The width a number is stored in.
enum class TStored : uint8_t {
    Byte,   ///< unsigned 8 bits
    Int16,  ///< signed 16 bits
    Int32,  ///< signed 32 bits
    UInt32, ///< unsigned 32 bits
    Single, ///< float32
    Double, ///< float64
    Small,  ///< signed 32 bits in files from 2.0 on, signed 16 bits before (FileAtLeast20)
};

/// A whole number of the record held to Range (NaN cannot occur; Default is for a decimal width).
int32_t ReadHeldWhole(TStream& S, const TNumberRange& Range, TStored Width = TStored::Int32,
                      int32_t Default = 0);
/// The same for a field where one value (Mark, outside Range) stands for "the default": Mark stays as it
/// is, every other value is held to Range.
int32_t ReadHeldWholeOrMark(TStream& S, const TNumberRange& Range, int32_t Mark, TStored Width = TStored::Int32);
/// A kind (an enumeration's ordinal) whose every value beyond Range reads as Default, the kind the
/// program takes for one it does not know; noted like a held value.
int32_t ReadHeldKind(TStream& S, const TNumberRange& Range, int32_t Default, TStored Width = TStored::Byte);
/// A decimal number of the record held to Range: NaN to Default, infinities and values beyond to the
/// nearer bound.
double ReadHeldNumber(TStream& S, const TNumberRange& Range, double Default = 0,
                      TStored Width = TStored::Double);
/// The same for a field where NaN stands for "not given": NaN stays NaN.
double ReadHeldNumberOrMissing(TStream& S, const TNumberRange& Range, TStored Width = TStored::Double);
/// A decimal number stored in another unit than its range's (an angle stored in radians, its range in
/// degrees): StoredPerUnit stored units make one unit of the range. Held as above in the range's unit
/// and returned in the stored unit; a value within the range (the rounding of the conversion aside)
/// comes back as it was stored.
double ReadHeldNumberIn(TStream& S, const TNumberRange& Range, double StoredPerUnit);
/// A whole number the reader cannot hold (a count, an index, a kind that chooses what follows): one
/// outside Range raises EReadError with the field's name and bounds.
int32_t ReadCheckedWhole(TStream& S, const TNumberRange& Range, TStored Width = TStored::Int32);

/// Passes over Count numbers of the record that the program no longer uses.
void SkipStored(TStream& S, TStored Width, int Count = 1);

} // namespace kv
