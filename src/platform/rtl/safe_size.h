#pragma once
// Bounds for the sizes a user types or a file brings: pen and line widths, the sizes of title blocks,
// pages and symbols, offsets. Each is bounded where it enters to what a drawing can hold, so that the
// products formed from it later (times 10, times a scale) stay far inside 32 bits; those products are
// still formed in 64 bits and brought back through Clamp32 (arith.h).

#include <QString>

#include <algorithm>
#include <cstdint>

namespace kv {

/// The widest pen or line a drawing takes, in 1/10 mm (10 cm).
inline constexpr int32_t MaxPenWidth = 1000;

/// The largest size or offset a drawing takes, in 1/10 mm (100 m).
inline constexpr int32_t MaxDrawingSize = 1'000'000;

/// The same in whole millimetres, for the fields that are typed in mm.
inline constexpr int32_t MaxDrawingSizeMM = MaxDrawingSize / 10;

/// Value held within [Min, Max]: a size a file brings.
constexpr int32_t ClampSize(int64_t Value, int32_t Min, int32_t Max) {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, Min, Max));
}

/// The units the bounded sizes are typed in, for the messages.
inline constexpr const char* UnitTenthMM = "1/10 mm";
inline constexpr const char* UnitMM = "mm";

/// The message that names the field whose value lies outside [Min, Max], and the unit of the bounds.
QString SizeRangeMessage(const QString& Field, int32_t Min, int32_t Max, const QString& Unit = {});

/// Text as a whole number within [Min, Max] (in Unit). Text that is no whole number raises the
/// conversion error of StrToInt; a whole number outside the bounds (however many digits it has) raises
/// EConvertError with SizeRangeMessage.
int32_t StrToSize(const QString& Text, const QString& Field, int32_t Min, int32_t Max, const QString& Unit = {});

} // namespace kv
