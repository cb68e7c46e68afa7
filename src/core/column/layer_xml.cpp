// The layer's element of the XML exchange document.
//
//   <Layer TopDepth="0.00" BottomDepth="1.20">
//   <Description>...</Description>
//   <AdditionalNotes>...</AdditionalNotes>
//   <Condition Sample="..." Soil="..."/>
//   <Color>...</Color>
//   <Naming Usual="..." Geological="..."/>
//   <LimeContent>...</LimeContent>
//   <Group>...</Group>
//   <Class>...</Class>
//   <Notes>...</Notes>
//   <MainSoil>
//   <Primary1>...</Primary1>            (only for patterns the library holds)
//   <Primary2>...</Primary2>
//   </MainSoil>
//   <SecondarySoil>
//   <Secondary1>...</Secondary1>
//   <Secondary2>...</Secondary2>
//   </SecondarySoil>
//   </Layer>
//
// Numbers are written with a point; the reader takes a point or a comma. Every text is escaped. The
// reader goes by element and attribute names, so any order of them reads; a further element of
// another name is a free description appended to the description after a ";".

#include "core/column/layer.h"
#include "core/foundation/field_ranges.h"
#include "platform/rtl/format_float.h"
#include "core/foundation/value_bounds.h"
#include "core/foundation/xml_reader_check.h"
#include "core/foundation/xml_text.h"

#include "core/foundation/symbols/symbol_library.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QXmlStreamReader>

namespace kv {

namespace {

QString xmlNumber(double V) {
    return XMLNumber(V);
}

/// The last symbol of List whose main-soil name is Name; 0 when none.
int32_t findByMainName(const TStringList& List, const QString& Name) {
    int32_t id = 0;
    for (int i = 0; i < List.Count(); ++i)
        if (TSymbol* s = List.ObjectAs<TSymbol>(i); s && s->NameHBA == Name) id = s->ID;
    return id;
}

} // namespace

void TLayer::WriteXML(QStringList& szList) {
    szList << QStringLiteral("<Layer TopDepth=\"%1\" BottomDepth=\"%2\">")
                  .arg(xmlNumber(F2ndDepth), xmlNumber(FDepth));
    szList << QStringLiteral("<Description>%1</Description>").arg(XMLEscape(FName));
    szList << QStringLiteral("<AdditionalNotes>%1</AdditionalNotes>").arg(XMLEscape(FRemark));
    szList << QStringLiteral("<Condition Sample=\"%1\" Soil=\"%2\"/>")
                  .arg(XMLEscape(FCondMaterial), XMLEscape(FCondProgress));
    szList << QStringLiteral("<Color>%1</Color>").arg(XMLEscape(FColor));
    szList << QStringLiteral("<Naming Usual=\"%1\" Geological=\"%2\"/>")
                  .arg(XMLEscape(FUsualName), XMLEscape(FGeolName));
    szList << QStringLiteral("<LimeContent>%1</LimeContent>").arg(XMLEscape(FLimeCont));
    szList << QStringLiteral("<Group>%1</Group>").arg(XMLEscape(FSoilGroup));
    szList << QStringLiteral("<Class>%1</Class>").arg(XMLEscape(fSoilClass));
    szList << QStringLiteral("<Notes>%1</Notes>").arg(XMLEscape(FRow3));
    auto soil = [&](const char* Tag, int32_t ID) {
        TSymbol* s = SymbolLibrary ? SymbolLibrary->GetSymbol(ID) : nullptr;
        if (s) szList << QStringLiteral("<%1>%2</%1>").arg(QLatin1String(Tag), XMLEscape(s->NameHBA));
    };
    szList << QStringLiteral("<MainSoil>");
    soil("Primary1", FHBA1);
    soil("Primary2", FHBA2);
    szList << QStringLiteral("</MainSoil>");
    szList << QStringLiteral("<SecondarySoil>");
    soil("Secondary1", FNBA1);
    soil("Secondary2", FNBA2);
    szList << QStringLiteral("</SecondarySoil>");
    szList << QStringLiteral("</Layer>");
}

void TLayer::ImportXML(QXmlStreamReader& Node) {
    const QXmlStreamAttributes attrs = Node.attributes();
    const double top = ReadXmlNumber(attrs, QLatin1String("TopDepth"), ranges::LayerDepth, Node.lineNumber());
    const double bottom = ReadXmlNumber(attrs, QLatin1String("BottomDepth"), ranges::LayerDepth, Node.lineNumber());
    // a layer whose top lies below its bottom is none
    if (top > bottom)
        throw EConvertError(QStringLiteral("Die Oberkante der Schicht (%1 m) liegt unter ihrer Unterkante (%2 m) "
                                           "(Zeile %3)")
                                .arg(FormatFloat(QStringLiteral("0.0##"), top), FormatFloat(QStringLiteral("0.0##"), bottom))
                                .arg(Node.lineNumber()));
    F2ndDepth = top;
    FDepth = bottom;
    auto text = [&Node] { return ReadElementText(Node); };
    while (Node.readNextStartElement()) {
        const QStringView name = Node.name();
        const QXmlStreamAttributes a = Node.attributes();
        if (name == u"Description")
            FName = text();
        else if (name == u"AdditionalNotes")
            FRemark = text();
        else if (name == u"Condition") {
            FCondMaterial = a.value(QStringLiteral("Sample")).toString();
            FCondProgress = a.value(QStringLiteral("Soil")).toString();
            Node.skipCurrentElement();
        } else if (name == u"Color")
            FColor = text();
        else if (name == u"Naming") {
            FUsualName = a.value(QStringLiteral("Usual")).toString();
            FGeolName = a.value(QStringLiteral("Geological")).toString();
            Node.skipCurrentElement();
        } else if (name == u"LimeContent")
            FLimeCont = text();
        else if (name == u"Group")
            FSoilGroup = text();
        else if (name == u"Class")
            fSoilClass = text();
        else if (name == u"Notes")
            FRow3 = text();
        else if (name == u"MainSoil" || name == u"SecondarySoil") {
            const bool main = name == u"MainSoil";
            while (Node.readNextStartElement()) {
                const QString child = Node.name().toString();
                const QString soilName = text();
                if (!SymbolLibrary) continue;
                const TStringList& list = main ? SymbolLibrary->HBA1Stringlist : SymbolLibrary->NBAStringList;
                const int32_t id = findByMainName(list, soilName);
                if (id <= 0) continue;
                if (child == (main ? u"Primary1" : u"Secondary1"))
                    main ? SetHBA1(id) : SetNBA1(id);
                else if (child == (main ? u"Primary2" : u"Secondary2"))
                    main ? SetHBA2(id) : SetNBA2(id);
            }
        } else
            FName += QStringLiteral(";") + text();
    }
    CheckXmlReader(Node);
    FMarked = false;
}

} // namespace kv
