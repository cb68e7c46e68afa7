#include "platform/rtl/safe_size.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"

namespace kv {

QString SizeRangeMessage(const QString& Field, int32_t Min, int32_t Max) {
    return QStringLiteral("Der Wert für \"%1\" muss zwischen %2 und %3 liegen.").arg(Field).arg(Min).arg(Max);
}

int32_t StrToSize(const QString& Text, const QString& Field, int32_t Min, int32_t Max) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Text, v)) throw EConvertError(QString(msg::InvalidInteger).arg(Text.trimmed()));
    if (v < Min || v > Max) throw EConvertError(SizeRangeMessage(Field, Min, Max));
    return static_cast<int32_t>(v);
}

} // namespace kv
