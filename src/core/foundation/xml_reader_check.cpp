#include "core/foundation/xml_reader_check.h"

#include "core/foundation/value_bounds.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

void CheckXmlDocument(const QByteArray& Bytes) {
    QXmlStreamReader r(Bytes);
    int depth = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            if (!r.entityDeclarations().isEmpty())
                throw EReadError(QStringLiteral("Das XML-Dokument erklärt in Zeile %1 Entitäten; ein solches "
                                                "Dokument wird nicht gelesen.")
                                     .arg(r.lineNumber()));
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > MaxXmlDepth)
                throw EReadError(
                    QStringLiteral("Die Elemente des XML-Dokuments sind in Zeile %1 tiefer als %2 "
                                   "Ebenen verschachtelt.")
                        .arg(r.lineNumber())
                        .arg(MaxXmlDepth));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

QString ReadElementText(QXmlStreamReader& R) {
    if (!R.isStartElement()) return {};
    QString text;
    for (int depth = 1; depth > 0;) {
        switch (R.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += R.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, const TNumberRange& Range, qint64 Line) {
    // the form first (a finite number), then the field's own bounds
    const double v = ReadXmlNumber(A, Name, std::numeric_limits<double>::max(), Line);
    QString why;
    if (!CheckNumber(v, Range, &why)) throw EConvertError(QStringLiteral("%1 (%2, Zeile %3)").arg(why, Name).arg(Line));
    return v;
}

double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, double Bound, qint64 Line) {
    if (!A.hasAttribute(Name))
        throw EConvertError(QStringLiteral("Das Attribut %1 fehlt (Zeile %2)").arg(Name).arg(Line));
    const QString raw = A.value(Name).toString();
    QString t = raw.trimmed();
    t.replace(QChar(','), QChar('.'));
    double v = 0;
    if (!TryStrToFloat(t, v, TFormatSettings::Invariant()) || !IsValueWithin(v, Bound))
        throw EConvertError(
            QStringLiteral("'%1' ist kein gültiger Wert für %2: erwartet wird eine Zahl zwischen "
                           "-%3 und %3 (Zeile %4)")
                .arg(raw, Name, FloatToStrGeneral(Bound, 10, TFormatSettings::Invariant()))
                .arg(Line));
    return v;
}

} // namespace kv
