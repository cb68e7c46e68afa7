/*
 * Turns numbers into text and back under given separators. The printing functions build their text
 * with a decimal point through the C++ library's locale-free conversion, tidy it while the point
 * is still there, and swap in the separator of the settings as the last step. Reading goes the
 * other way: a special separator is made a point before the shared number parser sees the text.
 * Thousand separators are only stored here, not written.
 */
#include "platform/rtl/format_settings.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kv {

// Takes the first character of each locale text, with "." and "," standing in where the locale
// gives none.
TFormatSettings TFormatSettings::User() {
    QLocale loc = QLocale::system();
    TFormatSettings fs;
    fs.DecimalSeparator = loc.decimalPoint().isEmpty() ? QChar('.') : loc.decimalPoint().at(0);
    fs.ThousandSeparator = loc.groupSeparator().isEmpty() ? QChar(',') : loc.groupSeparator().at(0);
    return fs;
}

TFormatSettings TFormatSettings::Invariant() { return TFormatSettings{}; }

// The locale is read once, at the first call. The reference is to the one shared object, so a
// change made through it affects every later user of the default.
TFormatSettings& DefaultFormatSettings() {
    static TFormatSettings fs = TFormatSettings::User();
    return fs;
}

namespace {
QString withSeparator(QString s, const TFormatSettings& FS) {
    if (FS.DecimalSeparator != '.') s.replace('.', FS.DecimalSeparator);
    return s;
}

/// Value printed by the C++ library's locale-free conversion (point, "e" exponent).
QString charsOf(double Value, std::chars_format Format, int Precision) {
    // Large enough for the longest fixed form: sign, 309 integer digits, point and the 18 decimals
    // FloatToStrFixed allows make 329 characters.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, Format, Precision);
    if (res.ec != std::errc()) return QStringLiteral("NAN");
    return QString::fromLatin1(buf, res.ptr - buf);
}

/// "1e+20" -> "1E20", "1.5e-07" -> "1.5E-7", as the class library writes exponents.
QString delphiExponent(const QString& s) {
    const qsizetype e = s.indexOf('e');
    if (e < 0) return s;
    const QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    const bool negative = exp.startsWith('-');
    if (exp.startsWith('+') || negative) exp.remove(0, 1);
    // Leaves at least one digit, so an exponent of "00" would become "0".
    while (exp.size() > 1 && exp.startsWith('0'))
        exp.remove(0, 1);
    return mant + (negative ? QStringLiteral("E-") : QStringLiteral("E")) + exp;
}

// True for texts such as "-0.00"; signs and points are ignored.
bool onlyZeroDigits(const QString& s) {
    for (QChar c : s)
        if (c >= '1' && c <= '9') return false;
    return true;
}
} // namespace

// Precision limits the significant digits and Digits sets the decimals. A Precision of 0 or less
// skips the first rounding and with it the switch to scientific notation, which MetresToStr and
// SurveyedToStr rely on.
QString FloatToStrFixed(double Value, int Precision, int Digits, const TFormatSettings& FS) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    if (Digits < 0) Digits = 0;
    if (Digits > 18) Digits = 18;
    // Round to Precision significant digits first, then print with Digits decimals.
    if (Precision > 0 && Value != 0.0) {
        // The rounding goes through text and back, so Value itself changes: 1234567 at Precision 5
        // becomes 1234600. It has 7 integer digits, more than 5, and is therefore written as
        // 1.2346E+06. Zero is kept out because its logarithm is not finite.
        if (Precision > 18) Precision = 18;
        const QByteArray rounded = charsOf(Value, std::chars_format::scientific, Precision - 1).toLatin1();
        std::from_chars(rounded.constData(), rounded.constData() + rounded.size(), Value);
        int exponent = static_cast<int>(std::floor(std::log10(std::fabs(Value)))) + 1;
        if (exponent > Precision) {
            // too large for fixed notation at this precision: scientific, as the class library does
            QString s = charsOf(Value, std::chars_format::scientific, Precision - 1);
            const qsizetype e = s.indexOf('e');
            s[e] = 'E';
            return withSeparator(s, FS);
        }
    }
    QString s = charsOf(Value, std::chars_format::fixed, Digits);
    // a value that rounds to zero is written without a sign
    if (s.startsWith('-') && onlyZeroDigits(s)) s.remove(0, 1);
    return withSeparator(s, FS);
}

// Writes an exponent when it is below -4 or not less than Precision: at 15 digits 0.0001 stays as
// it is, 0.00001 becomes 1E-5 and 1e15 becomes 1E15.
QString FloatToStrGeneral(double Value, int Precision, const TFormatSettings& FS) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    Precision = std::clamp(Precision, 1, 18);
    QString s = delphiExponent(charsOf(Value, std::chars_format::general, Precision));
    // Without an "E" the index is -1 and left() returns the whole text. This turns negative zero,
    // "-0", into "0".
    if (s.startsWith('-') && onlyZeroDigits(s.left(s.indexOf('E')))) s.remove(0, 1);
    return withSeparator(s, FS);
}

// Fifteen digits hide binary noise: 0.1 + 0.2 is written as 0.3.
QString FloatToStr(double Value, const TFormatSettings& FS) {
    return FloatToStrGeneral(Value, 15, FS);
}

// Gives the fewest digits that read back to the same double, with a point whatever the settings:
// 0.1 + 0.2 gives 0.30000000000000004.
QString FloatToStrShortest(double Value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value);
    return QString::fromLatin1(buf, res.ptr - buf);
}

// At most two decimals, without trailing zeros: 12.5 gives "12.5" and 100 gives "100". The fixed
// text has its point until the zeros are gone, which protects the zeros of the integer part.
QString MetresToStr(double Value, const TFormatSettings& FS) {
    QString s = FloatToStrFixed(Value, 0, 2, TFormatSettings::Invariant());
    if (!std::isfinite(Value)) return s;
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return withSeparator(s, FS);
}

// Keeps the decimals the value has, up to 15 significant digits, and pads to three: 12.5 gives
// "12.500", while 1.23456 stays whole.
QString SurveyedToStr(double Value, const TFormatSettings& FS) {
    constexpr qsizetype MinDecimals = 3;
    if (!std::isfinite(Value)) return FloatToStrFixed(Value, 15, MinDecimals, FS);
    QString s = FloatToStrGeneral(Value, 15, TFormatSettings::Invariant());
    // beyond what the general form writes without an exponent: the millimetre is all there is to show
    if (s.contains('E')) s = FloatToStrFixed(Value, 0, MinDecimals, TFormatSettings::Invariant());
    qsizetype point = s.indexOf('.');
    if (point < 0) {
        point = s.size();
        s += '.';
    }
    const qsizetype decimals = s.size() - point - 1;
    if (decimals < MinDecimals) s += QString(MinDecimals - decimals, '0');
    return withSeparator(s, FS);
}

bool TryStrToFloat(const QString& Text, double& Value, const TFormatSettings& FS) {
    // the settings' own separator is taken beside the comma and the point of every number text
    QString t = Text;
    if (FS.DecimalSeparator != u'.' && FS.DecimalSeparator != u',') t.replace(FS.DecimalSeparator, u'.');
    return ParseNumberText(t, Value);
}

double StrToFloat(const QString& Text, const TFormatSettings& FS) {
    double v = 0;
    if (!TryStrToFloat(Text, v, FS)) throw EConvertError(QString(msg::InvalidFloat).arg(Text.trimmed()));
    return v;
}

// Parsed in 64 bits and then checked against the 32-bit range, so 3000000000 raises an error
// instead of wrapping round.
int32_t StrToInt(const QString& Text) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        throw EConvertError(QString(msg::InvalidInteger).arg(Text.trimmed()));
    return static_cast<int32_t>(v);
}

// Default also answers for whole numbers outside the 32-bit range; exceptions other than
// EConvertError pass through.
int32_t StrToIntDef(const QString& Text, int32_t Default) {
    try {
        return StrToInt(Text);
    } catch (const EConvertError&) {
        return Default;
    }
}

} // namespace kv
