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
#include "core/foundation/xml_reader_check.h"

#include "core/foundation/symbols/symbol_library.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QXmlStreamReader>

namespace kv {

namespace {

/// Text for element content and attribute values: markup characters and the white space that
/// attribute normalisation would lose as character references; characters XML cannot hold dropped.
QString xmlText(const QString& S) {
    QString r;
    r.reserve(S.size());
    for (QChar c : S) {
        switch (c.unicode()) {
        case '&':
            r += QLatin1String("&amp;");
            break;
        case '<':
            r += QLatin1String("&lt;");
            break;
        case '>':
            r += QLatin1String("&gt;");
            break;
        case '"':
            r += QLatin1String("&quot;");
            break;
        case '\'':
            r += QLatin1String("&apos;");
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
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) r += c;
        }
    }
    return r;
}

QString xmlNumber(double V) {
    return FloatToStrFixed(V, 15, 2, TFormatSettings::Invariant());
}

double readNumber(const QXmlStreamAttributes& A, const QString& Name) {
    if (!A.hasAttribute(Name)) throw EConvertError(QStringLiteral("Das Attribut %1 fehlt").arg(Name));
    QString text = A.value(Name).toString().trimmed();
    text.replace(QChar(','), QChar('.'));
    double v = 0;
    if (!TryStrToFloat(text, v, TFormatSettings::Invariant()))
        throw EConvertError(
            QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(A.value(Name).toString()));
    return v;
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
    szList << QStringLiteral("<Description>%1</Description>").arg(xmlText(FName));
    szList << QStringLiteral("<AdditionalNotes>%1</AdditionalNotes>").arg(xmlText(FRemark));
    szList << QStringLiteral("<Condition Sample=\"%1\" Soil=\"%2\"/>")
                  .arg(xmlText(FCondMaterial), xmlText(FCondProgress));
    szList << QStringLiteral("<Color>%1</Color>").arg(xmlText(FColor));
    szList << QStringLiteral("<Naming Usual=\"%1\" Geological=\"%2\"/>")
                  .arg(xmlText(FUsualName), xmlText(FGeolName));
    szList << QStringLiteral("<LimeContent>%1</LimeContent>").arg(xmlText(FLimeCont));
    szList << QStringLiteral("<Group>%1</Group>").arg(xmlText(FSoilGroup));
    szList << QStringLiteral("<Class>%1</Class>").arg(xmlText(fSoilClass));
    szList << QStringLiteral("<Notes>%1</Notes>").arg(xmlText(FRow3));
    auto soil = [&](const char* Tag, int32_t ID) {
        TSymbol* s = SymbolLibrary ? SymbolLibrary->GetSymbol(ID) : nullptr;
        if (s) szList << QStringLiteral("<%1>%2</%1>").arg(QLatin1String(Tag), xmlText(s->NameHBA));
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
    F2ndDepth = readNumber(attrs, QStringLiteral("TopDepth"));
    FDepth = readNumber(attrs, QStringLiteral("BottomDepth"));
    auto text = [&Node] { return Node.readElementText(QXmlStreamReader::IncludeChildElements); };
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
