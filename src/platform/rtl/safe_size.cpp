/*
 * Turns typed text into a bounded 32-bit size, or raises EConvertError with a message for the
 * user.
 */
#include "platform/rtl/safe_size.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"

namespace kv {

QString SizeRangeMessage(const QString& Field, int32_t Min, int32_t Max, const QString& Unit) {
    const QString text = QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen").arg(Field).arg(Min).arg(Max);
    return Unit.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(" (in %1).").arg(Unit);
}

int32_t StrToSize(const QString& Text, const QString& Field, int32_t Min, int32_t Max, const QString& Unit) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v)) throw EConvertError(QString(msg::InvalidInteger).arg(Text.trimmed()));
    // Checked in 64 bits before the cast: 4294967297 would otherwise become 1 and pass as a valid
    // size.
    if (v < Min || v > Max) throw EConvertError(SizeRangeMessage(Field, Min, Max, Unit));
    return static_cast<int32_t>(v);
}

} // namespace kv
