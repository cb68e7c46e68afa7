#pragma once
// Integer arithmetic with the rounding rules of the stored formats.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kv {

/// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); values outside the
/// range (infinities too) saturate, NaN gives 0.
int64_t Round(double x);

/// Nearest 32-bit integer, halves to even; values outside the range saturate.
int32_t Round32(double x);

/// V saturated to the 32-bit range: sums and products of stored layout values are formed in 64 bits
/// and brought back through this.
constexpr int32_t Clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// A bound for drawing coordinates far past any sheet (about 107 km in 1/10 mm) that still leaves
/// room for the layout steps added to it in 32 bits.
inline constexpr int32_t FarCoordinate = 1 << 30;

/// V held within +-FarCoordinate: a position from a damaged file that small layout steps are then
/// added to in 32 bits.
constexpr int32_t ClampFar(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, -FarCoordinate, FarCoordinate));
}

/// Towards zero; saturates like Round.
int64_t Trunc(double x);

/// a * b / c with a 64-bit product, rounded to nearest with halves away from zero.
/// Returns -1 when c is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace kv
