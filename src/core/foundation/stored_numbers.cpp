/*
 * Reads single numbers from a stream and applies one of several policies to values outside a
 * range. Every function gets its number from readStored as a double, which holds each of the
 * stored widths exactly, and then holds, replaces, keeps or refuses it. The number has left the
 * stream by then, so the reading position does not depend on the outcome.
 */
#include "core/foundation/stored_numbers.h"

#include "core/foundation/file_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QString>

namespace kv {

namespace {

/// The stored number as it stands, before any range: the one raw read of the functions below.
double readStored(TStream& S, TStored Width) {
    switch (Width) {
    case TStored::Byte: return S.ReadByte();
    case TStored::Int16: return S.ReadInt16();
    case TStored::Int32: return S.ReadInt32();
    case TStored::UInt32: return S.ReadUInt32();
    case TStored::Single: return S.ReadSingle();
    case TStored::Double: return S.ReadDouble();
    // The width depends on FileAtLeast20, which must match the file before its first Small number
    // is read.
    case TStored::Small: return FileAtLeast20 ? S.ReadInt32() : S.ReadInt16();
    }
    return S.ReadInt32();
}

} // namespace

void SkipStored(TStream& S, TStored Width, int Count) {
    // A Count of 0 or less reads nothing.
    for (int i = 0; i < Count; ++i)
        readStored(S, Width);
}

int32_t ReadHeldWhole(TStream& S, const TNumberRange& Range, TStored Width, int32_t Default) {
    return HeldWhole(readStored(S, Width), Range, Default);
}

int32_t ReadHeldWholeOrMark(TStream& S, const TNumberRange& Range, int32_t Mark, TStored Width) {
    const double v = readStored(S, Width);
    // Mark is tested first, because it lies outside Range and HeldWhole would change it.
    return v == Mark ? Mark : HeldWhole(v, Range);
}

int32_t ReadHeldKind(TStream& S, const TNumberRange& Range, int32_t Default, TStored Width) {
    const double v = readStored(S, Width);
    if (Range.Contains(v)) return static_cast<int32_t>(v);
    NoteHeldValue(Range, v, Default);
    // Not the nearest bound, which would be a different valid kind: with kinds 0 to 3 and Default
    // 0, a stored 7 reads as 0, not 3.
    return Default;
}

double ReadHeldNumber(TStream& S, const TNumberRange& Range, double Default, TStored Width) {
    return HeldNumber(readStored(S, Width), Range, Default);
}

double ReadHeldNumberOrMissing(TStream& S, const TNumberRange& Range, TStored Width) {
    return HeldNumberOrMissing(readStored(S, Width), Range);
}

double ReadHeldNumberIn(TStream& S, const TNumberRange& Range, double StoredPerUnit) {
    const double stored = readStored(S, TStored::Double);
    const double v = stored / StoredPerUnit;
    // Dividing can push a value just past a bound, so the margin lets it through and returns the
    // stored bits untouched. NaN fails both comparisons and goes to HeldNumber. StoredPerUnit must
    // not be 0.
    if (v >= Range.Min - 1e-9 && v <= Range.Max + 1e-9) return stored;
    return HeldNumber(v, Range) * StoredPerUnit;
}

int32_t ReadCheckedWhole(TStream& S, const TNumberRange& Range, TStored Width) {
    const double v = readStored(S, Width);
    // A Range not declared as whole is refused for every value.
    if (!Range.Whole || !Range.Contains(v))
        throw EReadError(QStringLiteral("%1 Gelesen: %2.")
                             .arg(NumberRangeMessage(Range), FloatToStrGeneral(v, 17, TFormatSettings::Invariant())));
    return static_cast<int32_t>(v);
}

} // namespace kv
