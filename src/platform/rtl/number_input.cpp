#include "platform/rtl/number_input.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

bool isAsciiDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

/// A bound as a German user reads it: a comma before the decimals, no exponent for everyday sizes.
QString boundText(double V) {
    QString s = FloatToStrFixed(V, 0, 6, TFormatSettings::Invariant());
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(u'.', u',');
}

} // namespace

bool ParseNumberText(const QString& Text, double& Value) {
    const QString t = Text.trimmed();
    // sign, digits with at most one decimal mark (comma or point), an optional exponent: nothing else,
    // so that neither "inf", "nan", hexadecimal nor grouped thousands pass
    QString n;
    n.reserve(t.size());
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) n += t[i++];
    int digits = 0;
    bool mark = false;
    for (; i < t.size(); ++i) {
        if (isAsciiDigit(t[i])) {
            n += t[i];
            ++digits;
        } else if ((t[i] == u',' || t[i] == u'.') && !mark) {
            n += u'.';
            mark = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        n += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) n += t[i++];
        int expDigits = 0;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i, ++expDigits)
            n += t[i];
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(n, &ok);
    if (!ok || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

bool ParseWholeNumberText(const QString& Text, int64_t& Value) {
    const QString t = Text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    if (i == t.size()) return false;
    // saturating: a number of any length is a number, and the bounds refuse it
    uint64_t v = 0;
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1u : 0u);
    for (; i < t.size(); ++i) {
        if (!isAsciiDigit(t[i])) return false;
        const unsigned d = unsigned(t[i].unicode() - u'0');
        v = v > (limit - d) / 10 ? limit : v * 10 + d;
    }
    Value = negative ? (v == limit ? std::numeric_limits<int64_t>::min() : -int64_t(v)) : int64_t(v);
    return true;
}

QString NotANumberMessage(const QString& Field, const QString& Text) {
    return QStringLiteral("\"%1\" ist keine gültige Zahl für \"%2\".").arg(Text.trimmed(), Field);
}

QString NotAWholeNumberMessage(const QString& Field, const QString& Text) {
    return QStringLiteral("\"%1\" ist keine gültige ganze Zahl für \"%2\".").arg(Text.trimmed(), Field);
}

QString NumberRangeMessage(const QString& Field, double Min, double Max) {
    return QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen.")
        .arg(Field, boundText(Min), boundText(Max));
}

bool CheckNumber(double Value, const QString& Field, double Min, double Max, QString* Error) {
    if (std::isfinite(Value) && Value >= Min && Value <= Max) return true;
    if (Error) *Error = NumberRangeMessage(Field, Min, Max);
    return false;
}

double NumberInBounds(double Value, const QString& Field, double Min, double Max) {
    QString why;
    if (!CheckNumber(Value, Field, Min, Max, &why)) throw EConvertError(why);
    return Value;
}

bool TryNumberFromText(const QString& Text, const QString& Field, double Min, double Max, double& Value,
                       QString* Error) {
    double v = 0;
    if (!ParseNumberText(Text, v)) {
        if (Error) *Error = NotANumberMessage(Field, Text);
        return false;
    }
    if (!CheckNumber(v, Field, Min, Max, Error)) return false;
    Value = v;
    return true;
}

double NumberFromText(const QString& Text, const QString& Field, double Min, double Max) {
    double v = 0;
    QString why;
    if (!TryNumberFromText(Text, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max,
                            int32_t& Value, QString* Error) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v)) {
        if (Error) *Error = NotAWholeNumberMessage(Field, Text);
        return false;
    }
    if (v < Min || v > Max) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    Value = static_cast<int32_t>(v);
    return true;
}

int32_t WholeNumberFromText(const QString& Text, const QString& Field, int32_t Min, int32_t Max) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumberFromText(Text, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

bool TryWholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max, int32_t& Value,
                    QString* Error) {
    if (!std::isfinite(Number)) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    const int64_t r = Round(Number);
    if (r < Min || r > Max) {
        if (Error) *Error = NumberRangeMessage(Field, Min, Max);
        return false;
    }
    Value = static_cast<int32_t>(r);
    return true;
}

int32_t WholeNumber(double Number, const QString& Field, int32_t Min, int32_t Max) {
    int32_t v = 0;
    QString why;
    if (!TryWholeNumber(Number, Field, Min, Max, v, &why)) throw EConvertError(why);
    return v;
}

int32_t HeldWholeNumber(double Number, int32_t Min, int32_t Max, int32_t Default, bool* Held) {
    if (std::isnan(Number)) {
        if (Held) *Held = true;
        return Default;
    }
    const int64_t r = Round(Number); // saturates, infinities too
    if (Held) *Held = r < Min || r > Max;
    return static_cast<int32_t>(std::clamp<int64_t>(r, Min, Max));
}

} // namespace kv
