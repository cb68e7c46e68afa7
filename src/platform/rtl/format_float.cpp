/*
 * Writes a double as text by a picture string. FormatFloat cuts the picture into sections, picks
 * one by the value's sign, lets ParsePicture turn it into a TPicture and FormatSection lay out the
 * absolute value, then adds sign, prefix and suffix. Rounding works on a string of decimal digits
 * rather than in binary, so the text agrees with the value's 15-digit decimal form. Whether the
 * result is zero is known only after that rounding, so the zero section is chosen last.
 */
#include "platform/rtl/format_float.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace kv {

namespace {

/// |Value| as decimal digits D and point position P: |Value| = 0.D x 10^P (15 significant digits).
struct TDecimal {
    // Starts with a nonzero digit; empty means zero. ToDecimal cuts trailing zeros, but a carry in
    // RoundDigits can bring some back.
    QString Digits;
    int Point = 0;
    bool IsZero() const {
        for (QChar c : Digits)
            if (c != QLatin1Char('0')) return false;
        return true;
    }
};

// 1234.5 is printed as 1.23450000000000e+03 and becomes Digits "12345" with Point 4, one more than
// the exponent because the point moves before the first digit. The sign is dropped and left to
// FormatFloat. Infinity and NaN must be kept out beforehand, as their text has no exponent to
// split at.
TDecimal ToDecimal(double Value) {
    TDecimal d;
    if (Value == 0) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 14);
    const QString s = QString::fromLatin1(buf, res.ptr - buf);
    int e = s.indexOf(QLatin1Char('e'));
    d.Digits = s.left(1) + s.mid(2, e - 2);
    d.Point = s.mid(e + 1).toInt() + 1;
    while (d.Digits.endsWith(QLatin1Char('0')))
        d.Digits.chop(1);
    return d;
}

/// Keeps Keep digits of D, rounding half away from zero on the first digit left out.
void RoundDigits(TDecimal& D, int Keep) {
    if (Keep >= D.Digits.size()) return;
    // Negative when even the first digit lies too far down to round up: 0.001 (Digits "1", Point
    // -2) at one decimal gives Keep -1 and becomes zero.
    if (Keep < 0) {
        D.Digits.clear();
        return;
    }
    // Keep may be 0: for 0.5 without decimals the "5" itself is left out, and the carry below
    // makes "1" with Point 1.
    bool up = D.Digits[Keep] >= QLatin1Char('5');
    D.Digits.truncate(Keep);
    if (!up) return;
    int i = D.Digits.size() - 1;
    while (i >= 0 && D.Digits[i] == QLatin1Char('9')) {
        D.Digits[i] = QLatin1Char('0');
        --i;
    }
    if (i >= 0) {
        D.Digits[i] = QChar(D.Digits[i].unicode() + 1);
    } else {
        // The carry ran through all digits: 999.5 kept to 3 digits goes from "999" to "000" and
        // then "1000" with Point 4. The string is now one digit longer than Keep, which the
        // callers trim.
        D.Digits.prepend(QLatin1Char('1'));
        D.Point += 1;
    }
}

// One parsed section; the placeholder counts steer FormatSection, while Prefix and Suffix are
// added by FormatFloat.
struct TPicture {
    QString Prefix, Suffix;
    int IntZeros = 0;     ///< "0" placeholders before the decimal point
    int IntPlaces = 0;    ///< all placeholders before the point
    int FracPlaces = 0;   ///< placeholders after the point
    int FracRequired = 0; ///< position of the last "0" after the point
    bool Grouping = false;
    bool HasPoint = false;
    bool Scientific = false;
    bool ExpAlwaysSign = false;
    QChar ExpChar = QLatin1Char('E');
    int ExpDigits = 0;
};

// Walks the section once. Text goes to the prefix until the first placeholder or point and to the
// suffix afterwards; "#,##0.00 m" gives IntZeros 1, FracPlaces 2, FracRequired 2, Grouping and the
// suffix " m".
TPicture ParsePicture(const QString& F) {
    TPicture p;
    int first = -1;
    // positions of placeholders, to find the literal prefix and suffix
    QString prefix, suffix;
    bool afterPoint = false;
    for (int i = 0; i < F.size(); ++i) {
        QChar c = F[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = F.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (j < 0) j = F.size();
            QString lit = F.mid(i + 1, j - i - 1);
            if (first < 0)
                prefix += lit;
            else
                suffix += lit;
            i = j;
            continue;
        }
        // An "E" counts as an exponent only after a placeholder or point and with a sign behind
        // it; otherwise it is ordinary text.
        if (!p.Scientific && (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < F.size() &&
            (F[i + 1] == QLatin1Char('+') || F[i + 1] == QLatin1Char('-')) && first >= 0) {
            p.Scientific = true;
            p.ExpChar = c;
            p.ExpAlwaysSign = F[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < F.size() && F[i] == QLatin1Char('0')) {
                ++p.ExpDigits;
                ++i;
            }
            // Steps back onto the last character used, as the loop's own ++i follows.
            --i;
            suffix.clear();
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) first = i;
            // Emptied at each placeholder, so only text behind the last one survives as the
            // suffix.
            suffix.clear();
            if (afterPoint) {
                ++p.FracPlaces;
                if (c == QLatin1Char('0')) p.FracRequired = p.FracPlaces;
            } else {
                ++p.IntPlaces;
                if (c == QLatin1Char('0'))
                    ++p.IntZeros;
                else if (p.IntZeros > 0)
                    ++p.IntZeros; // a "#" after a "0" is shown as well
            }
            continue;
        }
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            p.HasPoint = true;
            if (first < 0) first = i;
            suffix.clear();
            continue;
        }
        if (c == QLatin1Char(',') && !afterPoint) {
            p.Grouping = true;
            if (first < 0) prefix += c;
            continue;
        }
        if (first < 0)
            prefix += c;
        else
            suffix += c;
    }
    p.Prefix = prefix;
    p.Suffix = suffix;
    return p;
}

// Puts Sep wherever a multiple of three digits remains: "1234567" becomes "1,234,567" with a
// comma.
QString GroupThousands(const QString& Int, QChar Sep) {
    QString out;
    int n = Int.size();
    for (int i = 0; i < n; ++i) {
        out += Int[i];
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) out += Sep;
    }
    return out;
}

// Returns only the digits, separator and exponent. IsZero reports the value after rounding, so
// 0.001 under "0.00" counts as zero.
QString FormatSection(const TPicture& P, double AbsValue, const TFormatSettings& FS, bool& IsZero) {
    TDecimal d = ToDecimal(AbsValue);
    QString body;
    if (P.Scientific) {
        int sig = 1 + P.FracPlaces;
        int exp = 0;
        if (!d.IsZero()) {
            RoundDigits(d, sig);
            exp = d.Point - 1;
        }
        IsZero = d.IsZero();
        QString digits = d.Digits.leftJustified(sig, QLatin1Char('0'));
        QString frac = digits.mid(1);
        // Drops zeros that only "#" asked for, and also the extra digit of a carry: 9.999 under
        // "0.00E+00" becomes "1000", whose fraction "000" is cut to "00", giving 1.00E+01.
        while (frac.size() > P.FracRequired && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        body = digits.left(1);
        if (!frac.isEmpty()) body += FS.DecimalSeparator + frac;
        if (IsZero) exp = 0;
        QString e = QString::number(std::abs(exp)).rightJustified(P.ExpDigits, QLatin1Char('0'));
        body += P.ExpChar;
        if (exp < 0)
            body += QLatin1Char('-');
        else if (P.ExpAlwaysSign)
            body += QLatin1Char('+');
        body += e;
        return body;
    }
    // Digits to keep are those before the point plus the decimals: 1234.567 at two decimals has
    // Point 4, keeps 6 and becomes "123457".
    RoundDigits(d, d.Point + P.FracPlaces);
    IsZero = d.IsZero();
    QString intPart, fracPart;
    if (d.Point > 0) {
        // Restores the integer zeros cut by ToDecimal: 1200 is held as "12" with Point 4.
        QString digits = d.Digits.leftJustified(d.Point, QLatin1Char('0'));
        intPart = digits.left(d.Point);
        fracPart = digits.mid(d.Point);
    } else {
        // A Point of zero or less means zeros right behind the decimal point: 0.05 is "5" with
        // Point -1, so the fraction is "05".
        fracPart = QString(-d.Point, QLatin1Char('0')) + d.Digits;
    }
    while (intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    fracPart = fracPart.leftJustified(P.FracPlaces, QLatin1Char('0')).left(P.FracPlaces);
    while (fracPart.size() > P.FracRequired && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // Padding must come before grouping, so that 5 under "0,000" becomes "0005" and then "0,005".
    if (intPart.size() < P.IntZeros) intPart = intPart.rightJustified(P.IntZeros, QLatin1Char('0'));
    if (P.Grouping) intPart = GroupThousands(intPart, FS.ThousandSeparator);
    body = intPart;
    if (!fracPart.isEmpty()) body += FS.DecimalSeparator + fracPart;
    return body;
}

/// The sections of a picture, split at ";" outside quotes.
QStringList Sections(const QString& Format) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : Format) {
        if (!quote.isNull()) {
            // The quotes stay in the section, because ParsePicture needs them to recognise the
            // literal text.
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Added even when empty, so the list has at least one entry and sec[0] is valid.
    out << cur;
    return out;
}

} // namespace

QString FormatFloat(const QString& Format, double Value, const TFormatSettings& FS) {
    if (std::isnan(Value)) return QStringLiteral("NAN");
    if (std::isinf(Value)) return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (Format.isEmpty()) return FloatToStr(Value, FS);
    QStringList sec = Sections(Format);
    QString section = sec[0];
    bool negSection = false;
    // With an empty negative section the first one stays in use, and the minus sign is then drawn
    // below.
    if (Value < 0 && sec.size() > 1 && !sec[1].isEmpty()) {
        section = sec[1];
        negSection = true;
    }
    TPicture p = ParsePicture(section);
    bool zero = false;
    QString body = FormatSection(p, std::fabs(Value), FS, zero);
    // Tests the rounded result, not Value itself, so -0.001 under "0.00;(0.00);'none'" also ends
    // up here.
    if (zero && sec.size() > 2 && !sec[2].isEmpty()) {
        TPicture z = ParsePicture(sec[2]);
        bool dummy;
        return z.Prefix + FormatSection(z, 0.0, FS, dummy) + z.Suffix;
    }
    // A value rounded to zero gets no sign: -0.001 under "0.00" gives "0.00".
    QString sign = (Value < 0 && !negSection && !zero) ? QStringLiteral("-") : QString();
    return sign + p.Prefix + body + p.Suffix;
}

} // namespace kv
