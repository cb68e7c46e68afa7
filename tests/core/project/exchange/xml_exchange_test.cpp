// The XML exchange document: the example project written and read back equal, the document's text
// (encoding, escapes, numbers), hand-made documents (attribute order, decimal commas, the inline
// document type) and damaged ones.

#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project_exchange.h"
#include "exchange_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QUrl>

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace kv;
using namespace kv::test;

namespace {

/// A German text of the notes with its decimal commas as the program writes them (the user's separator).
QString withUserDecimals(const char* Text) {
    // A digit is required on both sides, so a comma between words stays a comma. The expression is
    // static and built once for all calls.
    static const QRegularExpression comma(QStringLiteral("([0-9]),([0-9])"));
    return QString::fromUtf8(Text).replace(comma, QStringLiteral("\\1%1\\2").arg(DefaultFormatSettings().DecimalSeparator));
}

// The tests reach the importer from memory as well as through files: document() wraps a few
// elements into a whole document and import() hands its bytes to ImportXML.
class XmlExchange : public ExchangeTest {
protected:
    /// A document of one project and the given borehole elements.
    static QByteArray document(const QByteArray& Project, const QByteArray& Boreholes,
                               const QByteArray& DocType = QByteArray()) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + DocType + "<dazORI>\n" + Project +
               "\n<Boreholes>\n" + Boreholes + "\n</Boreholes>\n</Project>\n</dazORI>\n";
    }
    static void import(TProject& P, const QByteArray& Doc) {
        QBuffer b;
        b.setData(Doc);
        b.open(QIODevice::ReadOnly);
        ImportXML(P, b);
    }
};

// Numbers are compared to 0.005 because the document writes two decimals, and rounding to them
// shifts a value by no more than that. Texts must be equal. A failed ASSERT ends this function but
// not the test that called it.
void expectSameBorehole(TProfil& A, TProfil& B) {
    SCOPED_TRACE(A.Name().toStdString());
    EXPECT_EQ(A.Name(), B.Name());
    EXPECT_EQ(A.Bearbeiter(), B.Bearbeiter());
    EXPECT_EQ(A.DateText(), B.DateText());
    EXPECT_EQ(A.BoreholeType(), B.BoreholeType());
    EXPECT_NEAR(A.FPAltitude(), B.FPAltitude(), 0.005);
    EXPECT_NEAR(A.NNAltitude(), B.NNAltitude(), 0.005);
    EXPECT_NEAR(A.SiteAltitude(), B.SiteAltitude(), 0.005);
    EXPECT_NEAR(A.Rechts(), B.Rechts(), 0.005);
    EXPECT_NEAR(A.Hoch(), B.Hoch(), 0.005);
    EXPECT_NEAR(A.X(), B.X(), 0.005);
    EXPECT_NEAR(A.Y(), B.Y(), 0.005);
    ASSERT_EQ(A.NumLayers(), B.NumLayers());
    for (int32_t i = 0; i < A.NumLayers(); ++i) {
        TLayer* a = A.Layer(i);
        TLayer* b = B.Layer(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(a->GetDepth(), b->GetDepth(), 0.005);
        EXPECT_NEAR(a->GetSndDepth(), b->GetSndDepth(), 0.005);
        EXPECT_EQ(a->Name(), b->Name());
        EXPECT_EQ(a->Remark(), b->Remark());
        EXPECT_EQ(a->CondMaterial(), b->CondMaterial());
        EXPECT_EQ(a->CondProgress(), b->CondProgress());
        EXPECT_EQ(a->Color(), b->Color());
        EXPECT_EQ(a->UsualName(), b->UsualName());
        EXPECT_EQ(a->GeoName(), b->GeoName());
        EXPECT_EQ(a->LimeCont(), b->LimeCont());
        EXPECT_EQ(a->SoilGroup(), b->SoilGroup());
        EXPECT_EQ(a->SoilClass(), b->SoilClass());
        EXPECT_EQ(a->Row3(), b->Row3());
        // A layer can hold a negative code, such as -1, for no soil type. max() maps it to 0, so
        // that -1 on one side and 0 on the other count as equal.
        EXPECT_EQ(std::max(a->HBA1(), 0), std::max(b->HBA1(), 0));
        EXPECT_EQ(std::max(a->HBA2(), 0), std::max(b->HBA2(), 0));
        EXPECT_EQ(std::max(a->NBA1(), 0), std::max(b->NBA1(), 0));
        EXPECT_EQ(std::max(a->NBA2(), 0), std::max(b->NBA2(), 0));
    }
    // the symbols the document holds, class by class in list order
    auto exchanged = [](TProfil& P) {
        // Collecting class by class makes the comparison independent of how the classes are mixed
        // in the two symbol lists; within a class the order still has to match. Symbols of other
        // classes are left out.
        std::vector<TSpecialSymbol*> r;
        for (const char* c : {"TSampleSymbol", "TWaterlevelSymbol", "TConsistenceSymbol", "TDensitySymbol"})
            for (int32_t i = 0; i < P.SymbolCount(); ++i) {
                auto* s = static_cast<TSpecialSymbol*>(P.SpSymbols()->Items(i));
                if (s->ClassName() == QLatin1String(c)) r.push_back(s);
            }
        return r;
    };
    const auto sa = exchanged(A), sb = exchanged(B);
    // The loop below indexes both lists with the same number, so unequal sizes must end the
    // comparison here.
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        SCOPED_TRACE(sa[i]->ClassName().toStdString());
        EXPECT_EQ(sa[i]->ClassName(), sb[i]->ClassName());
        EXPECT_NEAR(sa[i]->GetDepth(), sb[i]->GetDepth(), 0.005);
        EXPECT_EQ(sa[i]->GetSubTypeID(), sb[i]->GetSubTypeID());
        EXPECT_EQ(sa[i]->GetText(), sb[i]->GetText());
    }
    EXPECT_EQ(A.ShowSchlagzahl(), B.ShowSchlagzahl());
    // The diagram is compared when the borehole shows one. The rows that A draws set the range,
    // which takes in the zero counts between the others.
    if (A.ShowSchlagzahl()) {
        auto* da = static_cast<TSchlagzahldiagramm*>(A.Schlagzahldiagramm());
        auto* db = static_cast<TSchlagzahldiagramm*>(B.Schlagzahldiagramm());
        for (int32_t r = 0; r < da->DrawnRows(); ++r)
            EXPECT_EQ(da->Blows(r), db->Blows(r)) << "row " << r;
    }
}

TEST_F(XmlExchange, ExampleProjectReadsBackEqual) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& original = *r.Project;
    // With a single borehole the order of the boreholes and the choice of the active one below
    // could not go wrong.
    ASSERT_GT(original.Count(), 1);
    SaveToXML(original, path("Beispiel.xml"));

    TProject copy;
    ImportXMLFile(copy, path("Beispiel.xml"));
    EXPECT_EQ(copy.Name(), original.Name());
    EXPECT_EQ(copy.Client, original.Client);
    EXPECT_EQ(copy.AZ(), original.AZ());
    ASSERT_EQ(copy.Count(), original.Count());
    for (int32_t i = 0; i < original.Count(); ++i)
        expectSameBorehole(*original.Profil(i), *copy.Profil(i));
    // The import makes the borehole it added last the active one.
    EXPECT_EQ(copy.Activ(), copy.Profil(copy.Count() - 1));
}

TEST_F(XmlExchange, WrittenDocumentIsValidByItsOwnDocumentType) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    // every type word of the symbols the document holds, beside what the example has
    TProfil* b = r.Project->Profil(0);
    // Each pair is a symbol kind and the number of its types. The loop adds one symbol for each
    // type, 5 + 7 + 5 + 4 = 21 in all, so that each type word has to be permitted by the document
    // type; the example alone would not use them all for certain.
    const std::pair<int32_t, int32_t> kinds[] = {{ssWaterlevel, 5}, {ssSample, 7}, {ssConsistence, 5}, {ssDensity, 4}};
    for (const auto& [kind, types] : kinds)
        for (int32_t t = 0; t < types; ++t) {
            // AddSymbol returns a more general type. The cast gives null for a kind that is no
            // special symbol, and the check stops the test before it is used.
            auto* s = dynamic_cast<TSpecialSymbol*>(b->AddSymbol(kind));
            ASSERT_NE(s, nullptr) << kind;
            s->SetSubTypeID(t);
        }
    const QString file = path("Beispiel.xml");
    SaveToXML(*r.Project, file);

    // checked by an independent validator against the document type the file carries
    QProcess lint;
    // With --valid, xmllint checks the file against the document type inside it, and --noout
    // suppresses the printed copy. An exit code other than 0 means that the file is malformed or
    // breaks its own rules.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), file});
    // -1 waits without a time limit. The call also returns false when the program could not be
    // started, which the message explains.
    ASSERT_TRUE(lint.waitForFinished(-1)) << "xmllint (libxml2-utils) is needed";
    EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Makes sure that the added symbols really reached the file; a document without them could be
    // valid as well.
    EXPECT_TRUE(f.readAll().contains("Type=\"VeryDense\""));
}

TEST_F(XmlExchange, DocumentIsUtf8WithEscapedNamesAndPointNumbers) {
    // The global settings are switched to German separators for the export and put back directly
    // after it. An export that used them would write 3.500.000,50 instead of 3500000.50. The copy
    // must be taken before the change.
    const TFormatSettings saved = DefaultFormatSettings();
    DefaultFormatSettings().DecimalSeparator = ',';
    DefaultFormatSettings().ThousandSeparator = '.';
    TProject p;
    p.SetName(QStringLiteral("Grün & <Söhne> \"A\""));
    TProfil* b = addBorehole(p, QStringLiteral("B&1<2>"), 3500000.5, 5500000.25);
    b->SetBoreholeType(btBS);
    SaveToXML(p, path("p.xml"));
    DefaultFormatSettings() = saved;
    QFile f(path("p.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The text is checked byte by byte, because other programs read it: declaration, document type
    // and CRLF line ends are part of the format.
    EXPECT_TRUE(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE dazORI [\r\n"));
    // \xc3\xbc and \xc3\xb6 are the UTF-8 bytes of ü and ö. A hexadecimal escape takes in all
    // hexadecimal digits that follow, which works here because the next letters, n and h, are
    // none.
    EXPECT_TRUE(data.contains(
        "<Project Name=\"Gr\xc3\xbcn &amp; &lt;S\xc3\xb6hne&gt; &quot;A&quot;\" Client=\"\" No=\"\">"));
    EXPECT_TRUE(data.contains("<Borehole Name=\"B&amp;1&lt;2&gt;\""));
    // The borehole type is written as its number, not as a word.
    EXPECT_TRUE(data.contains("Type=\"5\">"));
    EXPECT_TRUE(data.contains("XValue=\"3500000.50\" YValue=\"5500000.25\""));
    EXPECT_TRUE(data.contains("<Layer TopDepth=\"2.50\" BottomDepth=\"12.50\">"));
    // A list without entries is still written, with its start and end tag.
    EXPECT_TRUE(data.contains("<Samples>\r\n</Samples>\r\n"));
    EXPECT_TRUE(data.endsWith("</Boreholes>\r\n</Project>\r\n</dazORI>\r\n"));

    TProject q;
    ImportXMLFile(q, path("p.xml"));
    EXPECT_EQ(q.Name(), p.Name());
    ASSERT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Profil(0)->Name(), QStringLiteral("B&1<2>"));
    EXPECT_EQ(q.Profil(0)->BoreholeType(), btBS);
    // The borehole has no blow counts, so reading it back must not switch the diagram on.
    EXPECT_FALSE(q.Profil(0)->ShowSchlagzahl());
}

TEST_F(XmlExchange, NegativeValuesAreWrittenTheSameInTheGermanLocale) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& original = *r.Project;
    // Negative coordinates, offsets, altitude and sample depth are put together in one borehole,
    // so that each kind of number passes through the export with its sign.
    TProfil* b = addBorehole(original, QStringLiteral("BS 9"), -3500000.5, 5500000.25);
    b->SetX(-12.5);
    b->SetY(-35);
    b->SetNNAltitude(-4.75);
    auto* sample = dynamic_cast<TSpecialSymbol*>(b->AddSymbol(ssSample));
    ASSERT_NE(sample, nullptr);
    sample->SetDepth(3);
    sample->SetSndDepth(-100); // a point sample

    // Writes the same project under a given locale and returns the bytes of the file. The locale
    // object lives inside the lambda, so it covers the export and not the comparison afterwards.
    auto exportIn = [&](const char* Locale, const QString& Name) {
        TProcessLocale locale(Locale);
        EXPECT_TRUE(locale.Ok()) << Locale << " is missing (scripts/install-deps makes it)";
        SaveToXML(original, path(Name));
        QFile f(path(Name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray c = exportIn("C.UTF-8", QStringLiteral("c.xml"));
    const QByteArray german = exportIn("de_DE.UTF-8", QStringLiteral("de.xml"));
    EXPECT_TRUE(c.contains("TopDepth=\"-100.00\"")) << "a point sample";
    // The files are compared as bytes. A single decimal comma or grouping point taken from the
    // German locale would make them differ.
    EXPECT_EQ(german, c);

    TProject copy;
    {
        TGermanLocale locale;
        ImportXMLFile(copy, path("de.xml"));
    }
    ASSERT_EQ(copy.Count(), original.Count());
    for (int32_t i = 0; i < original.Count(); ++i)
        expectSameBorehole(*original.Profil(i), *copy.Profil(i));
    TProfil* back = copy.Profil(copy.Count() - 1);
    // Exact comparison is possible here, since halves and quarters such as -3500000.5 and -4.75
    // lose nothing when written with two decimals.
    EXPECT_DOUBLE_EQ(back->Rechts(), -3500000.5);
    EXPECT_DOUBLE_EQ(back->Y(), -35);
    EXPECT_DOUBLE_EQ(back->NNAltitude(), -4.75);
}

TEST_F(XmlExchange, HandMadeDocumentsReadByName) {
    TProject p;
    p.SetName(QStringLiteral("alt"));
    // No before Name; a decimal comma; locations in the other order; one altitude only
    import(p,
           document("<Project No=\"AZ 7\" Name=\"Neu\" Client=\"Kunde\">",
                    "<Borehole Type=\"2\" Date=\"1.2.2020\" Name=\"B 9\" Technican=\"Meier\">"
                    "<Locations><Location System=\"User\" YValue=\"20\" XValue=\"10,5\"/>"
                    "<Location System=\"Gauss-Krueger\" XValue=\"3500100\" YValue=\"5500200\"/></Locations>"
                    "<Altitudes><Altitude System=\"Site\" Value=\"99,75\"/></Altitudes>"
                    "<Layers><Layer BottomDepth=\"3,5\" "
                    "TopDepth=\"0\"><Description>Kies</Description></Layer></Layers>"
                    "<Penetration><Blow Depth=\"0.10\" Value=\"7\"/></Penetration>"
                    "</Borehole>"));
    // The attributes stand in another order than the export writes them, so a reader that went by
    // position would mix up name and number.
    EXPECT_EQ(p.Name(), QStringLiteral("Neu"));
    EXPECT_EQ(p.AZ(), QStringLiteral("AZ 7"));
    EXPECT_EQ(p.Client, QStringLiteral("Kunde"));
    ASSERT_EQ(p.Count(), 1);
    TProfil* b = p.Profil(0);
    EXPECT_EQ(b->Name(), QStringLiteral("B 9"));
    EXPECT_EQ(b->Bearbeiter(), QStringLiteral("Meier"));
    EXPECT_EQ(b->BoreholeType(), btBK);
    // The two locations are told apart by their System attribute and not by their order. The
    // "10,5" with a decimal comma is read as 10.5.
    EXPECT_DOUBLE_EQ(b->X(), 10.5);
    EXPECT_DOUBLE_EQ(b->Y(), 20);
    EXPECT_DOUBLE_EQ(b->Rechts(), 3500100);
    EXPECT_DOUBLE_EQ(b->SiteAltitude(), 99.75);
    ASSERT_EQ(b->NumLayers(), 1);
    EXPECT_DOUBLE_EQ(b->Layer(0)->GetDepth(), 3.5);
    EXPECT_EQ(b->Layer(0)->Name(), QStringLiteral("Kies"));
    // The document has no switch for the diagram; the presence of a blow count turns it on.
    EXPECT_TRUE(b->ShowSchlagzahl());
    // A row covers 10 cm, so the depth 0.10 belongs to row 1.
    EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(b->Schlagzahldiagramm())->Blows(1), 7);
}

TEST_F(XmlExchange, ABoreholeKindOutsideTheKindsIsHeldAndSaid) {
    // The kind is stored as a number. A word gives the general kind btBorehole, and 99, which is
    // beyond the kinds, is held at btDPH. Both are reported, whereas the valid 2 passes in
    // silence.
    const struct {
        const char* Type;
        TBoreholeType Read;
        const char* Said; // empty: nothing said
    } rows[] = {{"Bohrung", btBorehole, "keine Zahl"}, {"99", btDPH, "99"}, {"2", btBK, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        const QString file = path(QStringLiteral("art.xml"));
        // The first literal is wrapped in a QByteArray because the + operator cannot join two
        // plain C strings.
        WriteBytes(file, document("<Project Name=\"P\">", QByteArray("<Borehole Type=\"") + row.Type +
                                                              "\" Name=\"B 1\"></Borehole>"));
        Msgs->Texts.clear();
        TProject p;
        ImportXMLFile(p, file);
        ASSERT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Profil(0)->BoreholeType(), row.Read);
        if (*row.Said == 0) {
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
            continue;
        }
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Bohrart: ") + QLatin1String(row.Said)))
            << Msgs->Texts[0].toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(file));
    }
}

TEST_F(XmlExchange, InlineDocumentTypeLoadsNothingFromOutside) {
    // The file really exists and can be read, so an importer that followed the external entity
    // would bring its text into the layer name, where the loops below would find it.
    QFile secret(path("geheim.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("GEHEIMNIS");
    secret.close();
    const QByteArray url = QUrl::fromLocalFile(path("geheim.txt")).toEncoded();
    // Two entities are declared: ext points to the file outside, while inner carries its text in
    // the document. The project name uses inner and the layer description uses ext.
    const QByteArray docType = "<!DOCTYPE dazORI [\n<!ENTITY ext SYSTEM \"" + url +
                               "\">\n<!ENTITY inner \"innen\">\n<!ELEMENT dazORI (Project)>\n]>\n";
    TProject p;
    try {
        import(p, document("<Project Name=\"&inner;\" Client=\"\" No=\"\">",
                           "<Borehole Name=\"B\"><Layers><Layer TopDepth=\"0\" BottomDepth=\"1\">"
                           "<Description>vor &ext; nach</Description></Layer></Layers></Borehole>",
                           docType));
    } catch (const Exception&) {
        // refusing the document is as good as leaving the entity out
    }
    // If the document was refused there are no boreholes and the loops check nothing; if it was
    // accepted, each layer is searched. The first six letters of the word are enough to catch a
    // part of it.
    for (int32_t i = 0; i < p.Count(); ++i)
        for (int32_t k = 0; k < p.Profil(i)->NumLayers(); ++k)
            EXPECT_FALSE(p.Profil(i)->Layer(k)->Name().contains(QStringLiteral("GEHEIM")));
    EXPECT_FALSE(p.Name().contains(QStringLiteral("GEHEIM")));
}

/// A layer description nested Depth levels deep in unknown elements.
QByteArray deepLayer(int Depth) {
    // The start and end tags are collected separately and placed around the one word "Kies". The
    // reserved sizes are the lengths of "<x>" and "</x>", so the strings do not grow step by step.
    // A depth of 100000 makes about 700 kB.
    QByteArray open, close;
    open.reserve(Depth * 3);
    close.reserve(Depth * 4);
    for (int i = 0; i < Depth; ++i) {
        open += "<x>";
        close += "</x>";
    }
    return "<Borehole Name=\"A\"><Layers><Layer TopDepth=\"0\" BottomDepth=\"1\"><Description>" + open +
           "Kies" + close + "</Description></Layer></Layers></Borehole>";
}

// Hostile documents are refused before anything is read, naming the line: elements nested a hundred
// thousand levels deep (read once with a call per level), and entities that would expand a small
// document into gigabytes; depths and coordinates that are no finite number or absurdly large name the
// attribute. None adds a borehole.
TEST_F(XmlExchange, HostileDocumentsAreRefusedNamingWhatAndWhere) {
    TProject p;
    // One entity of 4000 characters is referred to 100000 times. The document itself stays near
    // 300 kB, but expanded it would hold 400 million characters.
    QByteArray bomb = "<!DOCTYPE dazORI [\n<!ENTITY e \"" + QByteArray(4000, 'e') + "\">\n]>\n";
    QByteArray refs;
    for (int i = 0; i < 100000; ++i)
        refs += "&e;";
    // Says is a part of the message each case must bring. Unusable depths, coordinates and
    // altitudes are named by their attribute, blow counts by the word Schlagzahl. 99999999999 is a
    // proper whole number but exceeds the largest 32-bit value, 2147483647, and "$10" must not be
    // taken as a hexadecimal 16.
    const struct {
        const char* Name;
        QByteArray Doc;
        const char* Says;
    } cases[] = {
        {"nested deep", document("<Project Name=\"x\">", deepLayer(100000)), "verschachtelt"},
        {"entity expansion",
         document("<Project Name=\"x\">",
                  "<Borehole Name=\"A\"><Layers><Layer TopDepth=\"0\" BottomDepth=\"1\"><Description>" +
                      refs + "</Description></Layer></Layers></Borehole>",
                  bomb),
         "Entitäten"},
        {"nan depth",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Layers><Layer TopDepth=\"0\" "
                                          "BottomDepth=\"nan\"/></Layers></Borehole>"),
         "BottomDepth"},
        {"infinite depth",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Layers><Layer TopDepth=\"-inf\" "
                                          "BottomDepth=\"1\"/></Layers></Borehole>"),
         "TopDepth"},
        {"absurd depth",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Layers><Layer TopDepth=\"0\" "
                                          "BottomDepth=\"1e308\"/></Layers></Borehole>"),
         "BottomDepth"},
        {"absurd coordinate",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Locations><Location System=\"User\" "
                                          "XValue=\"1e300\" YValue=\"0\"/></Locations></Borehole>"),
         "XValue"},
        {"infinite altitude",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Altitudes><Altitude System=\"Site\" "
                                          "Value=\"inf\"/></Altitudes></Borehole>"),
         "Value"},
        {"blow count in hexadecimal",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Penetration><Blow Depth=\"0.1\" "
                                          "Value=\"$10\"/></Penetration></Borehole>"),
         "Schlagzahl"},
        {"infinite blow count",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Penetration><Blow Depth=\"0.1\" "
                                          "Value=\"inf\"/></Penetration></Borehole>"),
         "Schlagzahl"},
        {"blow count past 32 bits",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Penetration><Blow Depth=\"0.1\" "
                                          "Value=\"99999999999\"/></Penetration></Borehole>"),
         "Schlagzahl"},
        {"absurd blow depth",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Penetration><Blow Depth=\"1e200\" "
                                          "Value=\"3\"/></Penetration></Borehole>"),
         "Depth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            import(p, c.Doc);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Zeile"))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Says))) << e.Message().toStdString();
        }
        // All cases share one project and the count is checked after each, so a borehole left
        // behind shows up at the case that caused it.
        EXPECT_EQ(p.Count(), 0);
    }
    // a document nested as deep as the bound allows is read
    import(p, document("<Project Name=\"x\">", deepLayer(200)));
    // 200 levels are still read, and the text inside the unknown elements becomes the layer's
    // name. This shows as well that the refused documents left the project able to import.
    ASSERT_EQ(p.Count(), 1);
    ASSERT_EQ(p.Profil(0)->NumLayers(), 1);
    EXPECT_EQ(p.Profil(0)->Layer(0)->Name(), QStringLiteral("Kies"));
}

TEST_F(XmlExchange, DamagedDocumentAddsNoBoreholeAndNamesTheLine) {
    TProject p;
    // The project already has a borehole, so the test can tell whether a failed import disturbs it
    // or changes the active one.
    TProfil* before = addBorehole(p, QStringLiteral("vorher"), 0, 0);
    struct Case {
        const char* Name;
        QByteArray Doc;
    };
    // In the first case borehole A is sound and the damage comes in B. A must not be added either:
    // a document is taken whole or not at all.
    const Case cases[] = {
        {"altitude no number",
         document("<Project Name=\"x\">",
                  "<Borehole Name=\"A\"></Borehole>\n<Borehole Name=\"B\">\n<Altitudes>\n"
                  "<Altitude System=\"Site\" Value=\"hoch\"/></Altitudes></Borehole>")},
        {"blow count no number",
         document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Penetration><Blow Depth=\"0\" Value=\"x\"/>"
                                          "</Penetration></Borehole>")},
        {"broken markup", document("<Project Name=\"x\">", "<Borehole Name=\"A\"><Layers></Borehole>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            import(p, c.Doc);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Zeile"))) << e.Message().toStdString();
        }
        ASSERT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Activ(), before);
        // The documents name the project "x". The default name shows that nothing read before the
        // error was applied.
        EXPECT_EQ(p.Name(), QStringLiteral("Neues Projekt"));
    }
}

// A document of another kind is refused by its root, naming it; a good one joins the project as one
// step that UndoImport takes back whole: its boreholes, and the name, client and number it set.
TEST_F(XmlExchange, AnotherRootIsRefusedAndAnImportIsTakenBackWhole) {
    TProject p;
    p.SetName(QStringLiteral("Alt"));
    p.Client = QStringLiteral("Kunde");
    p.SetAZ(QStringLiteral("AZ 1"));
    TProfil* before = addBorehole(p, QStringLiteral("vorher"), 0, 0);
    // The state from before is checked twice with this lambda: after the refused document and
    // after the import was taken back. CanUndoImport must be false in both cases, so a refused
    // import leaves no step to undo.
    auto expectAsBefore = [&] {
        EXPECT_EQ(p.Name(), QStringLiteral("Alt"));
        EXPECT_EQ(p.Client, QStringLiteral("Kunde"));
        EXPECT_EQ(p.AZ(), QStringLiteral("AZ 1"));
        ASSERT_EQ(p.Count(), 1);
        EXPECT_EQ(p.Activ(), before);
        EXPECT_FALSE(p.CanUndoImport());
    };
    const QByteArray good = document("<Project Name=\"Neu\" Client=\"Bauherr\" No=\"AZ 2\">",
                                     "<Borehole Name=\"A\"></Borehole><Borehole Name=\"B\"></Borehole>");
    QByteArray other = good;
    // The pattern ends in ">" and so fits both the start and the end tag of the root. The result
    // is still well-formed, and the root's name is the one reason to refuse it.
    other.replace("dazORI>", "kml>");
    WriteBytes(path("fremd.xml"), other);
    try {
        ImportXMLFile(p, path("fremd.xml"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Datei ") + path("fremd.xml") +
                                           QStringLiteral(" kann nicht importiert werden: Sie ist kein "
                                                          "dazORI-Dokument: ihr Wurzelelement ist <kml>")))
            << e.Message().toStdString();
    }
    expectAsBefore();

    import(p, good);
    ASSERT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Name(), QStringLiteral("Neu"));
    // Both boreholes of the document were added and the last of them became active. Undo therefore
    // has to bring back the earlier choice as well as the count.
    EXPECT_EQ(p.Activ()->Name(), QStringLiteral("B"));
    ASSERT_TRUE(p.UndoImport());
    expectAsBefore();
}

// The blow counts the document holds come from the diagram alone, not from the depth a drawing of the
// borehole left in it: the example project, never drawn, exports every count of BK 5.
TEST_F(XmlExchange, EveryBlowCountIsExportedWithoutADrawing) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProfil* bk5 = nullptr;
    for (int32_t i = 0; i < r.Project->Count(); ++i)
        if (r.Project->Profil(i)->Name() == u"BK 5") bk5 = r.Project->Profil(i);
    ASSERT_NE(bk5, nullptr);
    auto* diagram = static_cast<TSchlagzahldiagramm*>(bk5->Schlagzahldiagramm());
    QList<int32_t> counts;
    // Collects the rows that have a count. Rows with 0 are skipped, because 0 stands for no count.
    for (int32_t row = 0; row < TSchlagzahldiagramm::RowCount; ++row)
        if (diagram->Blows(row) != 0) counts << row;
    // The fixed number keeps the test from passing on an empty list, should the example or the
    // loading change.
    ASSERT_EQ(counts.size(), 50);

    QStringList lines;
    WriteXMLToList(*r.Project, &lines);
    // A search with a regular expression matches the whole string here, so the trailing ".*" is
    // needed to cover the other attributes of the tag.
    const qsizetype start = lines.indexOf(QRegularExpression(QStringLiteral("^<Borehole Name=\"BK 5\".*")));
    ASSERT_GE(start, 0);
    // The search begins at the start tag and so finds the end of this borehole and not that of an
    // earlier one.
    const qsizetype end = lines.indexOf(QStringLiteral("</Borehole>"), start);
    QStringList blows;
    for (qsizetype i = start; i < end; ++i)
        if (lines[i].startsWith(QStringLiteral("<Blow "))) blows << lines[i];
    // The depth is the row divided by 10 with two decimals and a point: row 7 is expected as
    // Depth="0.70". The invariant settings keep the expectation independent of the user's
    // separator.
    for (int32_t row : counts)
        EXPECT_TRUE(blows.contains(QStringLiteral("<Blow Depth=\"%1\" Value=\"%2\"/>")
                                       .arg(FloatToStrFixed(row / 10.0, 15, 2, TFormatSettings::Invariant()))
                                       .arg(diagram->Blows(row))))
            << "row " << row;

    // the command-line tool writes the same document
    QProcess tool;
    tool.start(QStringLiteral(KVFILE_PATH), {QStringLiteral("export"),
                                             QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"),
                                             path("kvfile.xml")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QFile exported(path("kvfile.xml"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The lines are joined with CRLF and one more stands at the end, as the file has it. The
    // comparison covers the whole document and not just the blow counts.
    EXPECT_EQ(QString::fromUtf8(exported.readAll()), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // and so does the project file: read back, the file's diagram ends where its borehole does
    r.Project->SaveToStream(path("Beispiel.KVD"));
    TProjectOpenResult back = TProject::Open(path("Beispiel.KVD"));
    ASSERT_EQ(back.Status, lsOk) << back.Message.toStdString();
    QStringList again;
    WriteXMLToList(*back.Project, &again);
    // Saving and opening the project must lose nothing that the XML document shows, so both
    // exports have to agree line by line.
    EXPECT_EQ(again, lines);
}

} // namespace

namespace {

/// The counts of rows 0..299 of a borehole's diagram.
std::vector<int32_t> blowCounts(TProfil& P) {
    auto* d = static_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm());
    // Takes in all rows, with their zeros, so that comparing two of these lists also finds a count
    // that moved to another row.
    std::vector<int32_t> v;
    for (int32_t row = 0; row < TSchlagzahldiagramm::RowCount; ++row)
        v.push_back(d->Blows(row));
    return v;
}

} // namespace

// Every stored count is exported and drawn, below the last layer and of a probing without layers; the
// diagram's own end depth limits the drawing only. Read back, the diagram draws every count.
TEST_F(XmlExchange, EveryBlowCountIsExportedDrawnAndReadBack) {
    // The drawn rows reach to the deeper of the last layer and the last count: layers to 3 m with
    // 60 counts give 60, layers to 8 m with 35 counts give 80. An own end depth of 2.0 m overrides
    // this with 20 rows, but all 60 counts are still exported.
    const struct {
        const char* Name;
        double LastLayer; // 0: no layers (a dynamic probing alone)
        int Counts;
        double OwnEndDepth; // 0: none
        int DrawnRows;
    } cases[] = {
        {"layers to 3 m, counts to 6 m", 3.0, 60, 0, 60},
        {"probing without layers", 0, 50, 0, 50},
        {"counts above the last layer", 8.0, 35, 0, 80},
        {"own end depth above the deepest count", 3.0, 60, 2.0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("DPH 1"));
        if (c.LastLayer > 0) {
            b->InsertLayer(QStringLiteral("Schluff"), c.LastLayer, 0);
            b->ResortLayers();
        } else {
            b->SetBoreholeType(btDPH);
        }
        b->SelectSchlagzahldiagramm();
        auto* d = static_cast<TSchlagzahldiagramm*>(b->Schlagzahldiagramm());
        std::vector<int32_t> counts;
        // The counts run from 3 to 19 and then repeat. None is 0, so the number of exported
        // non-zero counts has to equal Counts.
        for (int i = 0; i < c.Counts; ++i)
            counts.push_back(3 + i % 17);
        d->SetNumbers(counts);
        if (c.OwnEndDepth > 0) {
            d->SetOwnDepth(true);
            d->SetUserDepth(c.OwnEndDepth);
        }
        EXPECT_EQ(d->DrawnRows(), c.DrawnRows);
        // A row is 10 cm, or 1000 tenths of a millimetre, and is divided by the scale: 60 rows at
        // a Scale of 100 end at 600. The tolerance of 1 allows for rounding.
        EXPECT_NEAR(d->DrawRect().Bottom, c.DrawnRows * 1000.0 / d->Scale(), 1) << "the diagram reaches its drawn end depth";

        QStringList lines;
        WriteXMLToList(p, &lines);
        // The pattern asks for a value that starts with 1 to 9, so exported rows with a count of
        // 0, such as those below the last count, are not included.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^<Blow .*Value=\"[1-9]"))).size(), c.Counts);

        TProject back;
        import(back, lines.join(QStringLiteral("\n")).toUtf8());
        ASSERT_EQ(back.Count(), 1);
        TProfil* r = back.Profil(0);
        EXPECT_TRUE(r->ShowSchlagzahl());
        // The original keeps its own end depth, but its stored counts are what matters here. They
        // are compared over all rows, including those the end depth keeps out of the drawing.
        EXPECT_EQ(blowCounts(*r), blowCounts(*b));
        // the own end depth is no part of the document: the imported diagram shows every count
        EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(r->Schlagzahldiagramm())->DrawnRows(),
                  std::max(c.Counts, int(std::lround(c.LastLayer * 10))));
    }
}


// A probing to 35 m: the diagram holds 30 m; the counts below are said in the import's message with
// the line they start on, the others are all taken.
TEST_F(XmlExchange, BlowCountsBelowThirtyMetresAreSaidNotDroppedInSilence) {
    // 350 counts run from 0.00 m to 34.90 m. Rows 0 to 299 fit the diagram and 50 do not. The
    // values 5 to 24 repeat every 20 rows, so row 300 holds 5 again, the value the message has to
    // name.
    QByteArray blows;
    for (int row = 0; row < 350; ++row)
        blows += QStringLiteral("<Blow Depth=\"%1\" Value=\"%2\"/>\n")
                     .arg(FloatToStrFixed(row / 10.0, 15, 2, TFormatSettings::Invariant()))
                     .arg(5 + row % 20)
                     .toUtf8();
    const QByteArray doc = document("<Project Name=\"P\">",
                                    "<Borehole Name=\"DPH 7\">\n<Altitudes/>\n<Locations/>\n"
                                    "<Penetration>\n" + blows + "</Penetration>\n</Borehole>");
    TProject p;
    Msgs->Texts.clear();
    import(p, doc);
    ASSERT_EQ(p.Count(), 1);
    auto* d = static_cast<TSchlagzahldiagramm*>(p.Profil(0)->Schlagzahldiagramm());
    // ASSERT ends the test at the first wrong row, where EXPECT could report up to 300 failures
    // for one shift.
    for (int row = 0; row < TSchlagzahldiagramm::RowCount; ++row)
        ASSERT_EQ(d->Blows(row), 5 + row % 20) << row;
    ASSERT_EQ(Msgs->Texts.size(), 1);
    const QString said = Msgs->Texts.first();
    EXPECT_TRUE(said.contains(QStringLiteral("DPH 7"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("50 Schlagzahlen ab 30 m"))) << said.toStdString();
    // the document's count of 30,0 m stands on line 309 (eight lines before the first count)
    EXPECT_TRUE(said.contains(withUserDecimals("5 bei 30,00 m (Zeile 309)"))) << said.toStdString();

    // a document the diagram holds whole says nothing
    Msgs->Texts.clear();
    // The counts that were too deep are gone after the first import. Exported and read again, the
    // rest must fit without a further message.
    QStringList lines;
    WriteXMLToList(p, &lines);
    TProject again;
    import(again, lines.join(QStringLiteral("\n")).toUtf8());
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('|')).toStdString();
}

// The layers of a borehole follow each other without gaps: a core loss between two layers of the
// document, or two layers that overlap, are joined, and the import says so with the layer's line.
TEST_F(XmlExchange, JoinedLayerBoundariesAreSaidWithTheirLine) {
    // A joined boundary follows the bottom of the upper layer: with the gap the second layer's top
    // moves from 3.00 up to 1.0, with the overlap from 1.50 down to 2.0. In the third case the
    // layers are merely swapped; once sorted they meet at 1.0, so there is nothing to report.
    const struct {
        const char* Name;
        const char* Layers;
        const char* Said; // empty: nothing to say
        int Line;
        double SecondTop;
    } cases[] = {
        {"core loss", "<Layer TopDepth=\"0.00\" BottomDepth=\"1.00\"><Description>Sand</Description></Layer>\n"
                      "<Layer TopDepth=\"3.00\" BottomDepth=\"4.00\"><Description>Ton</Description></Layer>",
         "Lücke", 10, 1.0},
        {"overlap", "<Layer TopDepth=\"0.00\" BottomDepth=\"2.00\"><Description>Sand</Description></Layer>\n"
                    "<Layer TopDepth=\"1.50\" BottomDepth=\"4.00\"><Description>Ton</Description></Layer>",
         "überlappt", 10, 2.0},
        {"out of order, no gap", "<Layer TopDepth=\"1.00\" BottomDepth=\"4.00\"><Description>Ton</Description></Layer>\n"
                                 "<Layer TopDepth=\"0.00\" BottomDepth=\"1.00\"><Description>Sand</Description></Layer>",
         "", 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray doc = document("<Project Name=\"P\">", QByteArray("<Borehole Name=\"BK 2\">\n<Altitudes/>\n"
                                                                           "<Locations/>\n<Layers>\n") +
                                                                    c.Layers + "\n</Layers>\n</Borehole>");
        TProject p;
        Msgs->Texts.clear();
        import(p, doc);
        ASSERT_EQ(p.Count(), 1);
        TProfil* b = p.Profil(0);
        ASSERT_EQ(b->NumLayers(), 2);
        // Sand comes first in all three cases, also in the one where the document lists Ton first,
        // so the layers are ordered by depth.
        EXPECT_EQ(b->Layer(0)->Name(), u"Sand");
        EXPECT_EQ(b->Layer(1)->Name(), u"Ton");
        EXPECT_DOUBLE_EQ(b->Layer(1)->Depth(), 4.0);
        EXPECT_DOUBLE_EQ(b->Layer(1)->SndDepth(), c.SecondTop);
        if (!*c.Said) {
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(Msgs->Texts.size(), 1);
        const QString said = Msgs->Texts.first();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.Said))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("BK 2"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("(Zeile %1)").arg(c.Line))) << said.toStdString();
    }
}

// The diagram holds one count for each 10 cm row from the collar down to 30 m. A count of the document
// the rows cannot hold where it was measured is placed nowhere else, and the import says which it was,
// by its depth and line; the counts it can hold are all taken.
TEST_F(XmlExchange, BlowCountsTheDiagramCannotHoldWhereMeasuredAreSaidByDepth) {
    // A depth belongs to a row when it is a multiple of 10 cm: 1.20 is row 12, and 2.9999 is near
    // enough to 3.0 for row 30, while 0.15 and 29.95 fall between rows and are not rounded. Of
    // several counts at one depth the first is kept; a repeat of the same value is no conflict, so
    // the third entry at 1.20 goes unreported. A count of 0 that fits no row is passed over in
    // silence.
    const struct {
        const char* Name;
        const char* Blows;       // the Blow elements, one a line from line 7 of the document on
        std::vector<int> Rows;   // the rows that hold a count afterwards, with ...
        std::vector<int> Counts; // ... these counts
        const char* Reason;      // a part of the note, empty: nothing is said
        std::vector<const char*> Said;
    } cases[] = {
        {"above the collar",
         "<Blow Depth=\"-0.10\" Value=\"7\"/>\n<Blow Depth=\"-3\" Value=\"4\"/>\n<Blow Depth=\"0.00\" Value=\"2\"/>",
         {0}, {2}, "über dem Ansatzpunkt", {"2 Schlagzahlen", "7 bei -0,10 m (Zeile 7)", "4 bei -3,00 m (Zeile 8)"}},
        {"two counts at one depth",
         "<Blow Depth=\"1.20\" Value=\"5\"/>\n<Blow Depth=\"1.2\" Value=\"8\"/>\n<Blow Depth=\"1.20\" Value=\"5\"/>",
         {12}, {5}, "schon eine andere Schlagzahl", {"1 Schlagzahl", "8 bei 1,20 m (Zeile 8; übernommen: 5 aus Zeile 7)"}},
        {"between the rows",
         "<Blow Depth=\"0.10\" Value=\"3\"/>\n<Blow Depth=\"0.15\" Value=\"6\"/>\n<Blow Depth=\"0.25\" Value=\"9\"/>\n"
         "<Blow Depth=\"0.35\" Value=\"11\"/>\n<Blow Depth=\"0.40\" Value=\"12\"/>",
         {1, 4}, {3, 12}, "zwischen den 10-cm-Stufen",
         {"3 Schlagzahlen", "6 bei 0,15 m (Zeile 8)", "9 bei 0,25 m (Zeile 9)", "11 bei 0,35 m (Zeile 10)"}},
        {"just above 30 m", "<Blow Depth=\"29.90\" Value=\"14\"/>\n<Blow Depth=\"29.95\" Value=\"15\"/>",
         {299}, {14}, "zwischen den 10-cm-Stufen", {"15 bei 29,95 m (Zeile 8)"}},
        {"from 30 m", "<Blow Depth=\"30.00\" Value=\"16\"/>\n<Blow Depth=\"31.2\" Value=\"17\"/>",
         {}, {}, "ab 30 m Tiefe", {"16 bei 30,00 m (Zeile 7)", "17 bei 31,20 m (Zeile 8)"}},
        {"on the rows, within half a millimetre", "<Blow Depth=\"0.3\" Value=\"1\"/>\n<Blow Depth=\"2.9999\" Value=\"2\"/>",
         {3, 30}, {1, 2}, "", {}},
        {"an empty row outside says nothing", "<Blow Depth=\"-1\" Value=\"0\"/>\n<Blow Depth=\"0.15\" Value=\"0\"/>",
         {}, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray doc = document("<Project Name=\"P\">", QByteArray("<Borehole Name=\"DPH 3\">\n<Penetration>\n") +
                                                                    c.Blows + "\n</Penetration>\n</Borehole>");
        TProject p;
        Msgs->Texts.clear();
        import(p, doc);
        ASSERT_EQ(p.Count(), 1);
        // The diagram is shown even in the cases where none of the counts could be placed.
        EXPECT_TRUE(p.Profil(0)->ShowSchlagzahl());
        auto* d = static_cast<TSchlagzahldiagramm*>(p.Profil(0)->Schlagzahldiagramm());
        // Each row is checked, not just the expected ones: a row missing from Rows must hold 0.
        // This finds a count that was moved to a neighbouring row instead of being reported.
        for (int row = 0; row < TSchlagzahldiagramm::RowCount; ++row) {
            const auto at = std::find(c.Rows.begin(), c.Rows.end(), row);
            // Rows and Counts belong together by position: in the case with rows 1 and 4, row 4 is
            // the second entry and so expects the second count, 12.
            EXPECT_EQ(d->Blows(row), at == c.Rows.end() ? 0 : c.Counts[size_t(at - c.Rows.begin())]) << "row " << row;
        }
        if (!*c.Reason) {
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(Msgs->Texts.size(), 1);
        const QString said = Msgs->Texts.first();
        EXPECT_TRUE(said.contains(QStringLiteral("Bohrung DPH 3: "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.Reason))) << said.toStdString();
        // The notes are written with decimal commas and adapted to the user's separator before the
        // search. Each must give the value, the depth and the line; for two counts at one depth
        // the note also says which one was taken.
        for (const char* s : c.Said)
            EXPECT_TRUE(said.contains(withUserDecimals(s))) << s << "\n" << said.toStdString();
        // the import is one step: taken back whole
        EXPECT_TRUE(p.UndoImport());
        // The message about left-out counts does not split the import: a single undo removes the
        // borehole together with the counts that were taken.
        EXPECT_EQ(p.Count(), 0);
    }
}
