#pragma once
// Numbers formatted by a picture, as the class library's FormatFloat does.

#include "platform/rtl/format_settings.h"

#include <QString>

namespace kv {

/// Formats Value by the picture Format:
///   "0"   a digit, always shown;           "#"  a digit, shown when significant;
///   "."   the decimal separator (the first one counts);
///   ","   thousands grouping of the integer part (anywhere in the integer placeholders);
///   "E+", "E-", "e+", "e-" followed by "0"s: scientific notation ("+" always shows the exponent's
///         sign, "-" only a negative one), at least as many exponent digits as "0"s;
///   "'...'" and "\"...\"" literal text; ";" separates the sections for positive, negative and zero
///   values (an empty section takes the first one; the negative section draws no minus sign).
/// Other characters before the first and after the last placeholder are copied as they stand.
/// Rounding is half away from zero on the value's 15 significant decimal digits. An empty picture
/// gives the general format (FloatToStr). Infinities and NaN give "INF", "-INF" and "NAN".
QString FormatFloat(const QString& Format, double Value, const TFormatSettings& FS = DefaultFormatSettings());

} // namespace kv
