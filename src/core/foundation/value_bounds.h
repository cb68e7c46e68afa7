#pragma once
// The bounds within which depths, altitudes and coordinates read from files or put over the automation
// are taken; beyond them a value is refused as damage.

namespace kv {

/// The largest amount of a depth or an altitude in metres, and of a coordinate, that files and the
/// automation may bring: beyond them a value is taken for damage (the deepest borehole is some 12 km deep,
/// coordinates have at most ten digits before the point).
constexpr double MaxDepthValue = 1.0e5;
constexpr double MaxCoordinateValue = 1.0e10;
/// Whether V is a finite number at most Bound away from zero.
inline bool IsValueWithin(double V, double Bound) {
    return V >= -Bound && V <= Bound; // false for NaN
}

} // namespace kv
