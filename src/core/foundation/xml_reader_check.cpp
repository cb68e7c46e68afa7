/*
 * Guards the reading of XML in two stages. CheckXmlDocument runs a throwaway reader over the raw
 * bytes and raises on a refused document, so it belongs before the pass that builds objects.
 * During that pass ReadElementText collects an element's text, and the two ReadXmlNumber overloads
 * turn attributes into numbers through the shared helper xmlNumber. They differ in how a number is
 * bounded: a symmetric limit around zero, or a declared range with its own reason text.
 */
#include "core/foundation/xml_reader_check.h"

#include "core/foundation/value_bounds.h"
#include "platform/rtl/bound_text.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

void CheckXmlDocument(const QByteArray& Bytes) {
    QXmlStreamReader r(Bytes);
    int depth = 0;
    // atEnd() also turns true on an error, so a malformed document ends the loop instead of
    // spinning in it.
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // The declarations are at hand while the reader stands on the DTD token, which comes
            // before the first element and so before a reference in the content could be expanded.
            if (!r.entityDeclarations().isEmpty())
                throw EReadError(QStringLiteral("Das XML-Dokument erklärt in Zeile %1 Entitäten; ein solches "
                                                "Dokument wird nicht gelesen.")
                                     .arg(r.lineNumber()));
            break;
        case QXmlStreamReader::StartElement:
            // The root counts as level 1: 256 nested elements pass, the 257th raises.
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
    // Off a start element the reader is not moved and the result is empty.
    if (!R.isStartElement()) return {};
    QString text;
    // The element itself is level 1, so the loop ends on its own end tag: <a>x<b>y</b>z</a> gives
    // "xyz".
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
            // After an error readNext() keeps returning Invalid and depth would never reach 0. The
            // text so far is returned, and the caller has to ask the reader for the error.
            return text;
        default:
            break;
        }
    }
    return text;
}

namespace {

/// The attribute's text as a number with a point or a comma; false when it is none or not finite.
bool xmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, qint64 Line, QString& Raw, double& Value) {
    // A missing attribute raises here, so a false result means that the text was there but is no
    // usable number.
    if (!A.hasAttribute(Name))
        throw EConvertError(QStringLiteral("Das Attribut %1 fehlt (Zeile %2)").arg(Name).arg(Line));
    Raw = A.value(Name).toString();
    QString t = Raw.trimmed();
    t.replace(QChar(','), QChar('.'));
    return TryStrToFloat(t, Value, TFormatSettings::Invariant()) && std::isfinite(Value);
}

} // namespace

double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, const TNumberRange& Range, qint64 Line) {
    QString raw;
    double v = 0;
    if (!xmlNumber(A, Name, Line, raw, v)) {
        // text that is no number: the field's own bounds, as every message gives numbers
        const QString unit = QString::fromUtf8(Range.Unit);
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Wert für %2: erwartet wird eine Zahl zwischen "
                                           "%3 und %4%5 (Zeile %6)")
                                .arg(raw, Name, BoundText(Range.Min), BoundText(Range.Max),
                                     unit.isEmpty() ? QString() : u' ' + unit)
                                .arg(Line));
    }
    QString why;
    if (!CheckNumber(v, Range, &why)) throw EConvertError(QStringLiteral("%1 (%2, Zeile %3)").arg(why, Name).arg(Line));
    return v;
}

double ReadXmlNumber(const QXmlStreamAttributes& A, QLatin1String Name, double Bound, qint64 Line) {
    QString raw;
    double v = 0;
    if (!xmlNumber(A, Name, Line, raw, v) || !IsValueWithin(v, Bound))
        throw EConvertError(
            QStringLiteral("'%1' ist kein gültiger Wert für %2: erwartet wird eine Zahl zwischen "
                           "-%3 und %3 (Zeile %4)")
                .arg(raw, Name, BoundText(Bound))
                .arg(Line));
    return v;
}

} // namespace kv
