#include "platform/rtl/format_settings.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kv {

TFormatSettings TFormatSettings::User() {
    QLocale loc = QLocale::system();
    TFormatSettings fs;
    fs.DecimalSeparator = loc.decimalPoint().isEmpty() ? QChar('.') : loc.decimalPoint().at(0);
    fs.ThousandSeparator = loc.groupSeparator().isEmpty() ? QChar(',') : loc.groupSeparator().at(0);
    return fs;
}

TFormatSettings TFormatSettings::Invariant() { return TFormatSettings{}; }

TFormatSettings& DefaultFormatSettings() {
    static TFormatSettings fs = TFormatSettings::User();
    return fs;
}

namespace {
QString withSeparator(QString s, const TFormatSettings& FS) {
    if (FS.DecimalSeparator != '.') s.replace('.', FS.DecimalSeparator);
    return s;
}
} // namespace

QString FloatToStrFixed(double Value, int Precision, int Digits, const TFormatSettings& FS) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    if (Digits < 0) Digits = 0;
    if (Digits > 18) Digits = 18;
    // Round to Precision significant digits first, then print with Digits decimals.
    if (Precision > 0 && Value != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", Precision - 1, Value);
        Value = std::strtod(buf, nullptr);
        int exponent = static_cast<int>(std::floor(std::log10(std::fabs(Value)))) + 1;
        if (exponent > Precision) {
            // too large for fixed notation at this precision: scientific, as the class library does
            std::snprintf(buf, sizeof buf, "%.*E", Precision - 1, Value);
            return withSeparator(QString::fromLatin1(buf), FS);
        }
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", Digits, Value);
    QString s = QString::fromLatin1(buf);
    if (s.startsWith('-') && s.mid(1).toDouble() == 0.0) s.remove(0, 1);
    return withSeparator(s, FS);
}

QString FloatToStr(double Value, const TFormatSettings& FS) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", Value);
    QString s = QString::fromLatin1(buf);
    if (s.contains('e')) {
        // 1e+20 -> 1E20, 1.5e-07 -> 1.5E-7
        qsizetype e = s.indexOf('e');
        QString mant = s.left(e);
        int exp = s.mid(e + 1).toInt();
        s = mant + "E" + QString::number(exp);
    }
    return withSeparator(s, FS);
}

QString MetresToStr(double Value, const TFormatSettings& FS) {
    QString s = FloatToStrFixed(Value, 0, 2, TFormatSettings::Invariant());
    if (!std::isfinite(Value)) return s;
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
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

int32_t StrToInt(const QString& Text) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        throw EConvertError(QString(msg::InvalidInteger).arg(Text.trimmed()));
    return static_cast<int32_t>(v);
}

int32_t StrToIntDef(const QString& Text, int32_t Default) {
    try {
        return StrToInt(Text);
    } catch (const EConvertError&) {
        return Default;
    }
}

} // namespace kv
