#pragma once
// Integer arithmetic with the rounding rules of the stored formats.

#include <cstdint>

namespace kv {

/// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t Round(double x);

/// Nearest 32-bit integer, halves to even; values outside the range saturate.
int32_t Round32(double x);

/// Towards zero.
int64_t Trunc(double x);

/// a * b / c with a 64-bit product, rounded to nearest with halves away from zero.
/// Returns -1 when c is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace kv
