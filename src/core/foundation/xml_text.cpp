/*
 * Prepares text and numbers for XML output. XMLEscape runs XMLSafe first and then replaces the
 * markup characters, so text that goes through a writer with its own escaping needs XMLSafe alone,
 * or its ampersands would be escaped twice.
 */
#include "core/foundation/xml_text.h"

#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

namespace kv {

QString XMLSafe(const QString& Text) {
    QString r;
    r.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A valid pair is copied whole and the index moved past its second half, which the next
        // round would otherwise drop as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            r += c;
            r += Text[++i];
        } else if (c.isSurrogate()) {
            continue;
        } else if (c.unicode() >= 0x20 ? c.unicode() < 0xFFFE : (c == '\t' || c == '\n' || c == '\r')) {
            r += c;
        }
    }
    return r;
}

QString XMLEscape(const QString& Text) {
    const QString safe = XMLSafe(Text);
    QString r;
    r.reserve(safe.size());
    // Walking the source once keeps the "&" of an inserted "&lt;" from being escaped again.
    for (QChar c : safe) {
        switch (c.unicode()) {
        case '&':
            r += QLatin1String("&amp;");
            break;
        case '<':
            r += QLatin1String("&lt;");
            break;
        case '>':
            r += QLatin1String("&gt;"); // "]]>" may not stand in text
            break;
        case '"':
            r += QLatin1String("&quot;");
            break;
        case '\t':
            r += QLatin1String("&#9;");
            break;
        case '\n':
            r += QLatin1String("&#10;");
            break;
        case '\r':
            r += QLatin1String("&#13;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString XMLNumber(double Value) {
    return FormatFloat(QStringLiteral("0.00####"), Value, TFormatSettings::Invariant());
}

} // namespace kv
