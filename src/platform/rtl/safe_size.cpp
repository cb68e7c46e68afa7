#include "platform/rtl/safe_size.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace kv {

QString SizeRangeMessage(const QString& Field, int32_t Min, int32_t Max, const QString& Unit) {
    const QString text = QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen").arg(Field).arg(Min).arg(Max);
    return Unit.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(" (in %1).").arg(Unit);
}

int32_t StrToSize(const QString& Text, const QString& Field, int32_t Min, int32_t Max, const QString& Unit) {
    const QString t = Text.trimmed();
    bool ok = false;
    // a decimal number of any length is told apart from text that is no number at all
    bool digits = !t.isEmpty();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && (t[i] == u'-' || t[i] == u'+') && t.size() > 1)) digits = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (digits && (!ok || v < Min || v > Max)) throw EConvertError(SizeRangeMessage(Field, Min, Max, Unit));
    const int32_t value = StrToInt(Text);
    if (value < Min || value > Max) throw EConvertError(SizeRangeMessage(Field, Min, Max, Unit));
    return value;
}

} // namespace kv
