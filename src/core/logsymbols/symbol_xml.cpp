// The XML exchange elements of the water level, sample, consistency and density:
//
//   <WaterLevel Type="Depth_Water_Encountered" Depth="2.50" Date="12.05.2014"/>
//   <WaterLevel Type="Depth_Water_Encountered_with_rise_or_fall" Depth="2.50" FallorRise="3.00" Date="..."/>
//   <Sample Type="Special_Sample" Depth="3.00" TopDepth="-100.00" Container="GP" No="1"/>
//   <Consistency Type="Stiff" DepthFrom="1.00" DepthTo="2.00"/>
//   <Density Type="Dense" DepthFrom="1.00" DepthTo="2.00"/>
//
// A Type word that matches none of a table's leaves the value the symbol had; a missing text
// attribute reads as empty, a missing TopDepth or FallorRise leaves the second depth as it was.

#include "core/logsymbols/symbol_xml.h"
#include "core/foundation/xml_text.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/utilities.h"
#include "core/foundation/value_bounds.h"
#include "core/foundation/xml_reader_check.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace kv {

namespace {

const char* const WaterLevelWords[] = {"Depth_Water_Encountered", "Depth_Water_Encountered_with_rise_or_fall",
                                       "At_Completion", "Stabilized", "Water_seepage"};
const char* const SampleWords[] = {"Special_Sample", "Core",          "Wet_Sample",    "Glass",
                                   "Head_Space",     "Sampling_Tube", "Plastic_Bucket"};
const char* const ConsistencyWords[] = {"PasteLike", "Soft", "Stiff", "SemiSolid", "Solid"};
const char* const DensityWords[] = {"Friable", "Compact", "Dense", "VeryDense"};

/// The word of Value, or the table's first (the document type's default) for a value beyond it.
QString word(std::span<const char* const> Words, int32_t Value) {
    return QString::fromLatin1(Value >= 0 && Value < int32_t(Words.size()) ? Words[size_t(Value)] : Words[0]);
}

/// A point, whatever the user's settings, and every decimal the value has.
QString number(double V) {
    return XMLNumber(V);
}

/// One empty element with its attributes in the given order, escaped by the XML writer.
QString element(const char* Name, std::initializer_list<std::pair<const char*, QString>> Attributes) {
    QString s;
    QXmlStreamWriter w(&s);
    w.writeEmptyElement(QLatin1String(Name));
    for (const auto& [name, value] : Attributes)
        w.writeAttribute(QLatin1String(name), XMLSafe(value));
    w.writeEndDocument();
    return s.trimmed();
}

/// The attributes of the element the reader stands on, taken by name; the reader is moved to the
/// element's end first, so it ends there whatever the values hold.
class TElement {
public:
    explicit TElement(QXmlStreamReader& R) : FAttributes(R.attributes()), FLine(R.lineNumber()) {
        R.skipCurrentElement();
        CheckXmlReader(R);
    }

    QString Text(const char* Name) const { return FAttributes.value(QLatin1String(Name)).toString(); }
    bool Has(const char* Name) const { return FAttributes.hasAttribute(QLatin1String(Name)); }

    /// A depth that must be there: a number with a point or a comma within the depths' bound;
    /// EConvertError otherwise.
    double Number(const char* Name) const {
        return ReadXmlNumber(FAttributes, QLatin1String(Name), ranges::Depth, FLine);
    }
    /// A depth that may be missing; when it is there it must be a number.
    std::optional<double> OptionalNumber(const char* Name) const {
        if (!Has(Name)) return std::nullopt;
        return Number(Name);
    }
    /// The index of the Type word in Words; none when it is missing or matches none (case counts).
    std::optional<int32_t> Word(std::span<const char* const> Words) const {
        const QString t = Text("Type");
        for (size_t i = 0; i < Words.size(); ++i)
            if (t == QLatin1String(Words[i])) return int32_t(i);
        return std::nullopt;
    }

private:
    QXmlStreamAttributes FAttributes;
    qint64 FLine;
};

} // namespace

// --- water level ---

void TWaterlevelSymbol::WriteXML(QStringList& szList) {
    if (fWasserspiegel == schwankend)
        szList << element("WaterLevel", {{"Type", word(WaterLevelWords, fWasserspiegel)},
                                         {"Depth", number(GetDepth())},
                                         {"FallorRise", number(GetSndDepth())},
                                         {"Date", FDateText}});
    else
        szList << element("WaterLevel", {{"Type", word(WaterLevelWords, fWasserspiegel)},
                                         {"Depth", number(GetDepth())},
                                         {"Date", FDateText}});
}

void TWaterlevelSymbol::ImportXML(QXmlStreamReader& Node) {
    const TElement e(Node);
    const double depth = e.Number("Depth");
    const std::optional<double> rise = e.OptionalNumber("FallorRise");
    if (const auto kind = e.Word(WaterLevelWords)) SetWasserspiegel(*kind);
    FDepth = depth;
    if (rise) SetSndDepth(*rise);
    FDateText = e.Text("Date");
}

// --- sample ---

void TSampleSymbol::WriteXML(QStringList& szList) {
    szList << element("Sample", {{"Type", word(SampleWords, FSampleType)},
                                 {"Depth", number(GetDepth())},
                                 {"TopDepth", number(GetSndDepth())},
                                 {"Container", FContainerName},
                                 {"No", GetSampleNumber()}});
}

void TSampleSymbol::ImportXML(QXmlStreamReader& Node) {
    const TElement e(Node);
    const double depth = e.Number("Depth");
    const std::optional<double> top = e.OptionalNumber("TopDepth");
    if (const auto kind = e.Word(SampleWords)) FSampleType = static_cast<TSampleType>(*kind);
    FDepth = depth;
    if (top) SetSndDepth(*top);
    FContainerName = e.Text("Container");
    FSampleNumber = e.Text("No");
}

// --- consistency and density ---

void TConsistenceSymbol::WriteXML(QStringList& szList) {
    szList << element("Consistency", {{"Type", word(ConsistencyWords, FConsistence)},
                                      {"DepthFrom", number(GetDepth())},
                                      {"DepthTo", number(GetSndDepth())}});
}

void TConsistenceSymbol::ImportXML(QXmlStreamReader& Node) {
    const TElement e(Node);
    const double from = e.Number("DepthFrom"), to = e.Number("DepthTo");
    if (const auto grade = e.Word(ConsistencyWords)) SetConsistence(*grade);
    FDepth = from;
    SetSndDepth(to);
}

void TDensitySymbol::WriteXML(QStringList& szList) {
    szList << element("Density", {{"Type", word(DensityWords, FDensity)},
                                  {"DepthFrom", number(GetDepth())},
                                  {"DepthTo", number(GetSndDepth())}});
}

void TDensitySymbol::ImportXML(QXmlStreamReader& Node) {
    const TElement e(Node);
    const double from = e.Number("DepthFrom"), to = e.Number("DepthTo");
    if (const auto grade = e.Word(DensityWords)) SetDensity(*grade);
    FDepth = from;
    SetSndDepth(to);
}

// --- a borehole's group element ---

std::unique_ptr<TSpecialSymbol> ImportSymbolElement(const QString& Group, QXmlStreamReader& Node) {
    std::unique_ptr<TSpecialSymbol> symbol;
    if (Group == u"WaterLevels")
        symbol = std::make_unique<TWaterlevelSymbol>();
    else if (Group == u"Samples")
        symbol = std::make_unique<TSampleSymbol>();
    else if (Group == u"Consistencies")
        symbol = std::make_unique<TConsistenceSymbol>();
    else if (Group == u"Densities")
        symbol = std::make_unique<TDensitySymbol>();
    if (!symbol) {
        Node.skipCurrentElement();
        return nullptr;
    }
    const QString name = Node.name().toString();
    const qint64 line = Node.lineNumber();
    try {
        symbol->ImportXML(Node);
    } catch (const EConvertError& e) {
        ShowWarning(QStringLiteral("Das Element %1 in Zeile %2 wurde übersprungen: %3")
                        .arg(name)
                        .arg(line)
                        .arg(ReasonText(e)));
        return nullptr;
    }
    return symbol;
}

} // namespace kv
