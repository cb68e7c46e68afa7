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
#include <array>
#include <optional>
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

/// The blow counts of a Penetration element as the diagram holds them: one count for each 10 cm row
/// from the collar down to 30 m. A count the rows cannot hold where it was measured (above the collar,
/// between two rows, from 30 m down, or a second, other count for a row already given) is not placed
/// anywhere else; it is kept with its reason, so that the import says which counts it left out.
class TBlowCountReading {
public:
    std::array<int32_t, TSchlagzahldiagramm::RowCount> Rows{};
    std::array<bool, TSchlagzahldiagramm::RowCount> Given{};
    int32_t Children = 0;

    void Take(int32_t Value, std::optional<double> Depth, qint64 Line) {
        const int32_t position = Children++;
        const double depth = Depth ? *Depth : position / 10.0;
        // the row whose top the depth is, within half a millimetre (the exchange writes centimetres)
        const double tenths = depth * 10;
        const double nearest = std::nearbyint(tenths);
        TReason reason = Twice;
        int32_t row = -1;
        if (depth < -GridTolerance)
            reason = Above;
        else if (std::fabs(tenths - nearest) > GridTolerance * 10)
            reason = OffGrid;
        else if (nearest >= TSchlagzahldiagramm::RowCount)
            reason = Beyond;
        else
            row = HeldWholeNumber(nearest, 0, TSchlagzahldiagramm::RowCount - 1);
        if (row >= 0) {
            if (!Given[size_t(row)]) {
                Given[size_t(row)] = true;
                Rows[size_t(row)] = Value;
                Lines[size_t(row)] = Line;
                return;
            }
            if (Rows[size_t(row)] == Value) return; // the same count twice: it stands where it was measured
            reason = Twice;
        }
        // a count of 0 beyond the rows is a row the diagram leaves empty: nothing is lost there
        if (Value == 0 && reason != Twice) return;
        Left[reason].push_back({Value, depth, Line, row >= 0 ? Rows[size_t(row)] : 0,
                                row >= 0 ? Lines[size_t(row)] : 0});
    }

    /// One line a reason: how many counts were left out and which (the first few, by depth and line).
    QStringList NotesFor(const QString& Borehole) const {
        QStringList notes;
        static const char* const why[] = {
            "über dem Ansatzpunkt (das Schlagzahldiagramm beginnt bei 0 m)",
            "zwischen den 10-cm-Stufen des Schlagzahldiagramms (je eine Schlagzahl für 0,0 bis 0,1 m, 0,1 bis "
            "0,2 m usw.)",
            "ab 30 m Tiefe (das Schlagzahldiagramm reicht bis 30 m)",
            "für eine Tiefe, für die schon eine andere Schlagzahl übernommen wurde"};
        for (int r = 0; r < ReasonCount; ++r) {
            const std::vector<TLeftOut>& left = Left[r];
            if (left.empty()) continue;
            QStringList which;
            for (size_t i = 0; i < left.size() && i < ListedCounts; ++i) {
                const TLeftOut& l = left[i];
                QString one = QStringLiteral("%1 bei %2 m (Zeile %3").arg(l.Value).arg(metres(l.Depth)).arg(l.Line);
                if (r == Twice) one += QStringLiteral("; übernommen: %1 aus Zeile %2").arg(l.Kept).arg(l.KeptLine);
                which << one + u')';
            }
            QString list = which.join(QStringLiteral(", "));
            if (left.size() > ListedCounts)
                list += QStringLiteral(" und %1 weitere").arg(qulonglong(left.size() - ListedCounts));
            const bool one = left.size() == 1;
            notes << QStringLiteral("Bohrung %1: %2 %3 %4 %5 nicht übernommen: %6.")
                         .arg(Borehole)
                         .arg(qulonglong(left.size()))
                         .arg(one ? QStringLiteral("Schlagzahl") : QStringLiteral("Schlagzahlen"),
                              QString::fromUtf8(why[r]), one ? QStringLiteral("wurde") : QStringLiteral("wurden"),
                              list);
        }
        return notes;
    }

private:
    enum TReason { Above, OffGrid, Beyond, Twice, ReasonCount };
    struct TLeftOut {
        int32_t Value;
        double Depth;
        qint64 Line;
        int32_t Kept;
        qint64 KeptLine;
    };
    /// Half a millimetre: a depth written to the centimetre is on its row.
    static constexpr double GridTolerance = 0.0005;
    static constexpr size_t ListedCounts = 5;
    static QString metres(double V) { return FormatFloat(QStringLiteral("0.00#"), V); }

    std::array<qint64, TSchlagzahldiagramm::RowCount> Lines{};
    std::array<std::vector<TLeftOut>, ReasonCount> Left;
};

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
            TBlowCountReading reading;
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
                // the depth when there is one, else the row of the position
                std::optional<double> depth;
                if (c.hasAttribute(QStringLiteral("Depth")))
                    depth = ReadXmlNumber(c, QLatin1String("Depth"), ranges::Depth, Node.lineNumber());
                reading.Take(value, depth, Node.lineNumber());
                Node.skipCurrentElement();
            }
            if (diagram)
                for (int32_t row = 0; row < TSchlagzahldiagramm::RowCount; ++row)
                    if (reading.Given[size_t(row)]) diagram->SetBlows(row, reading.Rows[size_t(row)]);
            if (reading.Children > 0) P.SetShowSchlagzahl(true);
            if (Notes) *Notes << reading.NotesFor(P.Name());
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
