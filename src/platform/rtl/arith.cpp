/*
 * Turns doubles into integers by testing for NaN first, rounding in floating point and comparing
 * with the range before the cast, because casting an out-of-range double is undefined. The scaled
 * division works on 64-bit magnitudes and puts the sign back last.
 */
#include "platform/rtl/arith.h"

#include <cmath>
#include <limits>

namespace kv {

int64_t Round(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::nearbyint(x); // default rounding mode: halves to even
    // saturates: 2^63 is the first double beyond the range, -2^63 the last one inside it
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int32_t Round32(double x) {
    if (std::isnan(x)) return 0;
    double r = std::nearbyint(x);
    // Both 32-bit limits are exact as doubles, so the largest value itself can serve as the bound
    // here.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int64_t Trunc(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::trunc(x);
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    bool negative = (p < 0) != (c < 0);
    uint64_t up = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
    uint64_t uc = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    uint64_t q = (up + uc / 2) / uc; // halves away from zero
    // A negative result may reach 2^31, one more than a positive one.
    if (q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1u : 0u)) return -1;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

} // namespace kv
