// The borehole's element of the XML exchange document:
//
//   <Borehole Name="B 1" Technican="..." Date="12.05.2014" Type="0">
//   <Altitudes>
//   <Altitude System="Benchmark" Value="101.20" Unit="m"/>     (then "Sealevel" and "Site")
//   </Altitudes>
//   <Locations>
//   <Location System="Gauss-Krueger" XValue="3500000.00" YValue="5500000.00" Unit="m"/>
//   <Location System="User" XValue="10.00" YValue="20.00" Unit="m"/>
//   </Locations>
//   <Layers> the layers' elements </Layers>
//   <Samples>, <WaterLevels>, <Consistencies>, <Densities>: the symbols of exactly these classes
//   <Penetration> the blow counts, when the diagram is shown </Penetration>
//   </Borehole>
//
// Numbers are written with a point and read with a point or a comma; attributes are taken by name
// (an Altitude or Location without a known System by its position), so hand-made documents in another
// attribute order read the same.

#include "core/borehole/borehole_exchange.h"
#include "core/foundation/xml_text.h"
#include "core/foundation/field_ranges.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/utilities.h"
#include "core/foundation/value_bounds.h"
#include "core/foundation/xml_reader_check.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/symbol_xml.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <climits>
#include <vector>
#include <limits>
#include <QXmlStreamReader>
#include <cmath>

namespace kv {

namespace {

QString number(double V) {
    return XMLNumber(V);
}

/// A layer as the document gave it: its top, its bottom and the line of its element.
struct TReadLayer {
    double Top, Bottom;
    qint64 Line;
};

/// The borehole's layers follow each other from the surface down, each starting where the one above
/// ends: a gap between two layers of the document, or an overlap, is closed when they are sorted.
/// Each such boundary is said, with the layer's line.
void noteJoinedBoundaries(const TProfil& P, std::vector<TReadLayer> Read, QStringList& Notes) {
    std::stable_sort(Read.begin(), Read.end(),
                     [](const TReadLayer& A, const TReadLayer& B) { return A.Bottom < B.Bottom; });
    auto m = [](double V) { return FormatFloat(QStringLiteral("0.00#"), V); };
    double above = 0;
    for (const TReadLayer& l : Read) {
        if (l.Top > above + 0.0005)
            Notes << QStringLiteral("Bohrung %1: Lücke zwischen %2 m und %3 m (Zeile %4) geschlossen, die Schicht "
                                    "beginnt bei %2 m.")
                         .arg(P.Name(), m(above), m(l.Top))
                         .arg(l.Line);
        else if (l.Top < above - 0.0005)
            Notes << QStringLiteral("Bohrung %1: die Schicht ab %2 m (Zeile %4) überlappt die darüber bis %3 m; sie "
                                    "beginnt bei %3 m.")
                         .arg(P.Name(), m(l.Top), m(above))
                         .arg(l.Line);
        above = l.Bottom;
    }
}

} // namespace

void WriteBoreholeXML(TProfil& P, QStringList& szList) {
    szList << QStringLiteral("<Borehole Name=\"%1\" Technican=\"%2\" Date=\"%3\" Type=\"%4\">")
                  .arg(XMLEscape(P.Name()), XMLEscape(P.Bearbeiter()), XMLEscape(P.DateText()))
                  .arg(int(P.BoreholeType()));
    szList << QStringLiteral("<Altitudes>");
    const std::pair<const char*, double> altitudes[] = {
        {"Benchmark", P.FPAltitude()}, {"Sealevel", P.NNAltitude()}, {"Site", P.SiteAltitude()}};
    for (const auto& [system, value] : altitudes)
        szList << QStringLiteral("<Altitude System=\"%1\" Value=\"%2\" Unit=\"m\"/>")
                      .arg(QLatin1String(system), number(value));
    szList << QStringLiteral("</Altitudes>");
    szList << QStringLiteral("<Locations>");
    szList << QStringLiteral("<Location System=\"Gauss-Krueger\" XValue=\"%1\" YValue=\"%2\" Unit=\"m\"/>")
                  .arg(number(P.Rechts()), number(P.Hoch()));
    szList << QStringLiteral("<Location System=\"User\" XValue=\"%1\" YValue=\"%2\" Unit=\"m\"/>")
                  .arg(number(P.X()), number(P.Y()));
    szList << QStringLiteral("</Locations>");
    szList << QStringLiteral("<Layers>");
    for (int32_t i = 0; i < P.NumLayers(); ++i)
        P.Layer(i)->WriteXML(szList);
    szList << QStringLiteral("</Layers>");
    const std::pair<const char*, const char*> groups[] = {{"Samples", "TSampleSymbol"},
                                                          {"WaterLevels", "TWaterlevelSymbol"},
                                                          {"Consistencies", "TConsistenceSymbol"},
                                                          {"Densities", "TDensitySymbol"}};
    for (const auto& [group, className] : groups) {
        szList << QStringLiteral("<%1>").arg(QLatin1String(group));
        for (int32_t i = 0; i < P.SymbolCount(); ++i) {
            auto* item = static_cast<TDrawItem*>(P.SpSymbols()->Items(i));
            if (item && item->ClassName() == QLatin1String(className)) item->WriteXML(szList);
        }
        szList << QStringLiteral("</%1>").arg(QLatin1String(group));
    }
    szList << QStringLiteral("<Penetration>");
    if (P.ShowSchlagzahl() && P.Schlagzahldiagramm()) P.Schlagzahldiagramm()->WriteXML(szList);
    szList << QStringLiteral("</Penetration>");
    szList << QStringLiteral("</Borehole>");
}

void ImportBoreholeXML(TProfil& P, QXmlStreamReader& Node, QStringList* Notes) {
    const QXmlStreamAttributes a = Node.attributes();
    P.SetName(a.value(QStringLiteral("Name")).toString());
    P.SetBearbeiter(a.value(QStringLiteral("Technican")).toString());
    P.SetDateText(a.value(QStringLiteral("Date")).toString());
    if (a.hasAttribute(QStringLiteral("Type"))) {
        // a kind that is no number, or none of the kinds, is held to the plain borehole and noted
        double type = std::numeric_limits<double>::quiet_NaN();
        if (!ParseNumberText(a.value(QStringLiteral("Type")).toString(), type))
            type = std::numeric_limits<double>::quiet_NaN();
        P.SetBoreholeType(static_cast<TBoreholeType>(HeldWhole(type, ranges::BoreholeType, btBorehole)));
    }
    while (Node.readNextStartElement()) {
        const QString group = Node.name().toString();
        if (group == u"Altitudes") {
            int k = 0;
            while (Node.readNextStartElement()) {
                const QXmlStreamAttributes c = Node.attributes();
                const QString system = c.value(QStringLiteral("System")).toString();
                const double v = ReadXmlNumber(c, QLatin1String("Value"), ranges::Altitude, Node.lineNumber());
                const int slot = system == u"Benchmark"  ? 0
                                 : system == u"Sealevel" ? 1
                                 : system == u"Site"     ? 2
                                                         : k;
                if (slot == 0)
                    P.SetFPAltitude(v);
                else if (slot == 1)
                    P.SetNNAltitude(v);
                else if (slot == 2)
                    P.SetSiteAltitude(v);
                ++k;
                Node.skipCurrentElement();
            }
        } else if (group == u"Locations") {
            int k = 0;
            while (Node.readNextStartElement()) {
                const QXmlStreamAttributes c = Node.attributes();
                const QString system = c.value(QStringLiteral("System")).toString();
                const double x = ReadXmlNumber(c, QLatin1String("XValue"), ranges::Coordinate,
                                               Node.lineNumber()),
                             y = ReadXmlNumber(c, QLatin1String("YValue"), ranges::Coordinate,
                                               Node.lineNumber());
                const int slot = system == u"Gauss-Krueger" ? 0 : system == u"User" ? 1 : k;
                if (slot == 0) {
                    P.SetRechts(x);
                    P.SetHoch(y);
                } else if (slot == 1) {
                    P.SetX(x);
                    P.SetY(y);
                }
                ++k;
                Node.skipCurrentElement();
            }
        } else if (group == u"Layers") {
            std::vector<TReadLayer> read;
            while (Node.readNextStartElement()) {
                if (Node.name() != u"Layer") {
                    Node.skipCurrentElement();
                    continue;
                }
                const qint64 line = Node.lineNumber();
                const int32_t index = P.InsertLayer(QString(), 0, 0);
                TLayer* layer = P.Layer(index);
                layer->ImportXML(Node);
                read.push_back({layer->GetSndDepth(), layer->GetDepth(), line});
            }
            if (Notes) noteJoinedBoundaries(P, read, *Notes);
            P.ResortLayers();
        } else if (group == u"Samples" || group == u"WaterLevels" || group == u"Consistencies" ||
                   group == u"Densities") {
            const bool beside = group == u"Consistencies" || group == u"Densities";
            while (Node.readNextStartElement()) {
                std::unique_ptr<TSpecialSymbol> symbol = ImportSymbolElement(group, Node);
                if (!symbol) continue;
                symbol->SetScale(P.Scale());
                if (beside) symbol->SetXOffSet(P.SignWidthLeft() + P.TextWidthLeft() + P.ProfilWidth() + 5);
                P.SpSymbols()->Add(symbol.release());
            }
        } else if (group == u"Penetration") {
            auto* diagram = static_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm());
            int children = 0, beyond = 0;
            qint64 firstBeyond = 0;
            while (Node.readNextStartElement()) {
                if (Node.name() != u"Blow") {
                    Node.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes c = Node.attributes();
                const QString valueText = c.value(QStringLiteral("Value")).toString();
                int32_t value = 0;
                QString why;
                if (!TryWholeNumberFromText(valueText, ranges::BlowCount, value, &why))
                    throw EConvertError(QStringLiteral("%1 (Zeile %2)").arg(why).arg(Node.lineNumber()));
                // the row by the depth when there is one, else by the position
                int32_t row = children;
                if (c.hasAttribute(QStringLiteral("Depth"))) {
                    const double depth =
                        ReadXmlNumber(c, QLatin1String("Depth"), ranges::Depth, Node.lineNumber());
                    row = HeldWholeNumber(depth * 10, -1, TSchlagzahldiagramm::RowCount);
                }
                if (diagram && row >= 0 && row < TSchlagzahldiagramm::RowCount) {
                    diagram->SetBlows(row, value);
                } else if (row >= TSchlagzahldiagramm::RowCount && value != 0 && beyond++ == 0) {
                    firstBeyond = Node.lineNumber();
                }
                ++children;
                Node.skipCurrentElement();
            }
            if (children > 0) P.SetShowSchlagzahl(true);
            if (beyond > 0 && Notes)
                *Notes << QStringLiteral("Bohrung %1: %2 Schlagzahlen ab 30 m Tiefe (ab Zeile %3) wurden nicht "
                                         "übernommen; das Schlagzahldiagramm reicht bis 30 m.")
                              .arg(P.Name())
                              .arg(beyond)
                              .arg(firstBeyond);
        } else {
            Node.skipCurrentElement();
        }
        CheckXmlReader(Node);
    }
    CheckXmlReader(Node);
}

} // namespace kv

namespace kv {

void TProfil::WriteXML(QStringList& szList) {
    WriteBoreholeXML(*this, szList);
}

void TProfil::ImportXML(QXmlStreamReader& Node) {
    ImportBoreholeXML(*this, Node);
}

} // namespace kv
