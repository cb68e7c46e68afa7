#pragma once
// The bounds within which depths, altitudes and coordinates read from files or put over the automation
// are taken; beyond them a value is refused as damage.

#include "platform/rtl/number_input.h"

namespace kv {

/// Whether V is a finite number at most Bound away from zero.
inline bool IsValueWithin(double V, double Bound) {
    return V >= -Bound && V <= Bound; // false for NaN
}

} // namespace kv
