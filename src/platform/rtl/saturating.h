#pragma once
// Differences in 64 bits that saturate instead of wrapping round: for sums with a bound that may stand for
// "none" (INT64_MIN, INT64_MAX) or for a neighbour far away.

#include <cstdint>
#include <limits>

namespace kv {

/// A - B, saturated to the 64-bit range.
constexpr int64_t SatSub64(int64_t A, int64_t B) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(A, B, &r)) return r;
    return B < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

} // namespace kv
