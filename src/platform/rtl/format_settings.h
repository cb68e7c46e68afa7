#pragma once
// Numbers to text and back: the one door numbers leave the program by (files, clipboard, screen, paper).
// The output never depends on the process locale (LC_NUMERIC, setlocale, QLocale's default): the only
// separators it uses are those of the TFormatSettings passed, the user's for what a Part shows with
// the user's separator, Invariant() for files and exchange.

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

/// General notation with at most Precision significant digits (trailing zeros dropped), scientific
/// ("1.5E-7", "1E20") where fixed notation would need more digits than that (FloatToStrF, ffGeneral).
QString FloatToStrGeneral(double Value, int Precision, const TFormatSettings& FS = DefaultFormatSettings());

/// Shortest form that reads back to the same value with 15 significant digits (FloatToStr).
QString FloatToStr(double Value, const TFormatSettings& FS = DefaultFormatSettings());

/// The shortest text that reads back to the very same double, with a point and a lower-case "e"
/// exponent ("0.1", "1e+20", "-2.5e-07"), "nan", "inf" and "-inf": for files other programs read.
QString FloatToStrShortest(double Value);

/// A length or coordinate in metres as lists and forms show it: to the centimetre (two decimals at most,
/// trailing zeros dropped), never in scientific notation, so 3456123.45 stays "3456123,45".
QString MetresToStr(double Value, const TFormatSettings& FS = DefaultFormatSettings());

/// A surveyed height or coordinate in metres as a field shows it for editing: every decimal it has (to
/// 15 significant digits), at least three (the millimetre), never in scientific notation; so 458312.475
/// stays "458312,475", 98.47 shows "98,470" and 12.34567 "12,34567".
QString SurveyedToStr(double Value, const TFormatSettings& FS = DefaultFormatSettings());

/// Parses a finite number through the number door (number_input.h): a point, a comma or the settings'
/// decimal separator marks the decimals (a user typing "51,75" or "51.75" means the same number),
/// thousands separators, "inf" and "nan" are not taken; raises EConvertError on junk.
double StrToFloat(const QString& Text, const TFormatSettings& FS = DefaultFormatSettings());
bool TryStrToFloat(const QString& Text, double& Value, const TFormatSettings& FS = DefaultFormatSettings());

/// Decimal integer (no "$" hexadecimal); raises EConvertError on junk and on numbers beyond 32 bits.
int32_t StrToInt(const QString& Text);
int32_t StrToIntDef(const QString& Text, int32_t Default);

} // namespace kv
