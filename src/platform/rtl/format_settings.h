#pragma once
// Number formatting with the separators of a locale (the user's, or a fixed one for files).

#include <QChar>
#include <QString>

namespace kv {

struct TFormatSettings {
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';

    /// The separators of the user's locale (LC_NUMERIC / the system locale).
    static TFormatSettings User();
    /// Point as decimal separator, no grouping: for our own text formats.
    static TFormatSettings Invariant();
};

/// The settings that formatting uses when none are passed; starts as the user's locale.
TFormatSettings& DefaultFormatSettings();

/// Fixed notation: at most Precision significant digits, exactly Digits decimals
/// (like the class library's FloatToStrF with ffFixed).
QString FloatToStrFixed(double Value, int Precision, int Digits,
                        const TFormatSettings& FS = DefaultFormatSettings());

/// Shortest form that reads back to the same value with 15 significant digits (FloatToStr).
QString FloatToStr(double Value, const TFormatSettings& FS = DefaultFormatSettings());

/// A length or coordinate in metres as lists and forms show it: to the centimetre (two decimals at most,
/// trailing zeros dropped), never in scientific notation, so 3456123.45 stays "3456123,45".
QString MetresToStr(double Value, const TFormatSettings& FS = DefaultFormatSettings());

/// Parses a finite number through the number door (number_input.h): a point, a comma or the settings'
/// decimal separator marks the decimals (a user typing "51,75" or "51.75" means the same number),
/// thousands separators, "inf" and "nan" are not taken; raises EConvertError on junk.
double StrToFloat(const QString& Text, const TFormatSettings& FS = DefaultFormatSettings());
bool TryStrToFloat(const QString& Text, double& Value, const TFormatSettings& FS = DefaultFormatSettings());

/// Decimal integer (no "$" hexadecimal); raises EConvertError on junk and on numbers beyond 32 bits.
int32_t StrToInt(const QString& Text);
int32_t StrToIntDef(const QString& Text, int32_t Default);

} // namespace kv
