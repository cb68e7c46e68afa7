#pragma once
// A bound of a range as the program's messages write it.

#include <QString>

namespace kv {

/// V with a decimal comma, without exponent and without trailing zeros ("15000", "-0,5"), as the number
/// door's messages give a range's bounds (number_input.h).
QString BoundText(double V);

} // namespace kv
