/*
 * Checks the XML form of a layer in both directions while the desktop uses a decimal comma.
 * Writing is compared line by line; reading goes through a small helper that moves a stream reader
 * to the Layer element and hands it to ImportXML. The round trip joins both halves, and the last
 * tests feed hand-written documents with reordered, missing or malformed parts. CreateDescription
 * matters here as well, since setting patterns during an import can rewrite the name.
 */
#include "column_fixture.h"
#include "core/column/layer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <QXmlStreamReader>

using namespace kv;

namespace {

class LayerXmlTest : public test::ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        // The format settings are global, so the whole set is copied before the separator changes.
        // The base fixture runs first, which keeps whatever it sets up in the saved copy.
        savedFormat = DefaultFormatSettings();
        DefaultFormatSettings().DecimalSeparator = ','; // a German desktop
    }
    void TearDown() override {
        // Restored in reverse order, before the base fixture tears down.
        DefaultFormatSettings() = savedFormat;
        ColumnTest::TearDown();
    }

    /// Reads the first Layer element of Document into a new layer.
    std::unique_ptr<TLayer> import(const QString& Document) {
        QXmlStreamReader r(Document);
        auto l = std::make_unique<TLayer>();
        // Each step enters the next start element, so Layer is found both as the root and directly
        // inside Layers. A reader error ends the loop as well.
        while (r.readNextStartElement()) {
            if (r.name() == u"Layer") {
                // The reader stands on the start tag here, so the depth attributes can still be
                // read. Exceptions pass through to the caller, which the error tests rely on.
                l->ImportXML(r);
                return l;
            }
        }
        // Records the failure but still returns a layer, so the checks of the caller do not run
        // into a null pointer.
        ADD_FAILURE() << "no Layer element";
        return l;
    }

    TFormatSettings savedFormat;
};

} // namespace

TEST_F(LayerXmlTest, WritesTheElementLineByLine) {
    // Otherwise the secondary pattern 4 would extend the name, and the description line would no
    // longer be plain Sand.
    CreateDescription = false;
    TLayer l(100, 1.25, 3.5);
    l.SetName("Sand");
    l.SetCondMaterial("feucht");
    l.SetHBA1(1);
    l.SetNBA2(4);
    l.SetHBA2(999); // not in the library: no line
    // WriteXML appends to the list, so an existing first line must survive; it is cut off again
    // before the comparison.
    QStringList lines{"<Layers>"};
    l.WriteXML(lines);
    // Depths have two decimals and a point despite the desktop comma. Empty texts keep their
    // elements, but an unset or unknown pattern has no line at all, so Primary2 and Secondary1 are
    // absent.
    EXPECT_EQ(lines.mid(1).join('\n'), "<Layer TopDepth=\"1.25\" BottomDepth=\"3.50\">\n"
                                       "<Description>Sand</Description>\n"
                                       "<AdditionalNotes></AdditionalNotes>\n"
                                       "<Condition Sample=\"feucht\" Soil=\"\"/>\n"
                                       "<Color></Color>\n"
                                       "<Naming Usual=\"\" Geological=\"\"/>\n"
                                       "<LimeContent></LimeContent>\n"
                                       "<Group></Group>\n"
                                       "<Class></Class>\n"
                                       "<Notes></Notes>\n"
                                       "<MainSoil>\n"
                                       "<Primary1>Sand</Primary1>\n"
                                       "</MainSoil>\n"
                                       "<SecondarySoil>\n"
                                       "<Secondary2>Ton</Secondary2>\n"
                                       "</SecondarySoil>\n"
                                       "</Layer>");
}

// Runs the import with and without rebuilding from patterns; the exported layer is the same both
// times.
TEST_F(LayerXmlTest, ExportedLayerReadsBackUnchanged) {
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "descriptions from patterns" : "plain");
        CreateDescription = false;
        TLayer l(100, 0.4, 2.75);
        // The first line is exactly what patterns 1 to 4 produce, so a rebuild during the import
        // leads to the same name. The second line tests the markup characters and shows that CR LF
        // comes back as a pair, although an XML parser turns a raw one into a single line feed.
        l.SetName("Sand und Kies, schluffig, tonig\r\nmit <Ziegel> & \"Holz\"");
        l.SetRemark("Bemerkung 'a' > b");
        l.SetCondMaterial("feucht & weich");
        // This text becomes an attribute, where an XML parser replaces a raw tab or line feed with
        // a space. Both come back only if they are written as character references.
        l.SetCondProgress("\"leicht\"\tzu bohren\nzweite Zeile");
        l.SetColor("<braun>");
        l.SetUsualName("A & B");
        l.SetGeoName("Auelehm");
        l.SetLimeCont("+");
        l.SetSoilGroup("SE,SU");
        l.SetSoilClass("3,4");
        l.SetRow3("Kernverlust");
        l.SetHBA1(1);
        l.SetHBA2(2);
        l.SetNBA1(3);
        l.SetNBA2(4);
        // The mark is not part of the XML, so the imported layer is expected to be unmarked.
        l.SetMarked(true);
        QStringList lines{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Layers>"};
        l.WriteXML(lines);
        lines << "</Layers>";
        // Switched only after the export, so it affects the import alone.
        CreateDescription = rebuild;
        auto back = import(lines.join("\r\n"));
        // Exact equality is fair here: 0.4 is written as 0.40, which converts to the same double.
        EXPECT_EQ(back->SndDepth(), 0.4);
        EXPECT_EQ(back->Depth(), 2.75);
        EXPECT_EQ(back->Name(), l.Name());
        EXPECT_EQ(back->Remark(), l.Remark());
        EXPECT_EQ(back->CondMaterial(), l.CondMaterial());
        EXPECT_EQ(back->CondProgress(), l.CondProgress());
        EXPECT_EQ(back->Color(), l.Color());
        EXPECT_EQ(back->UsualName(), l.UsualName());
        EXPECT_EQ(back->GeoName(), l.GeoName());
        EXPECT_EQ(back->LimeCont(), "+");
        EXPECT_EQ(back->SoilGroup(), "SE,SU");
        EXPECT_EQ(back->SoilClass(), "3,4");
        EXPECT_EQ(back->Row3(), "Kernverlust");
        EXPECT_EQ(back->HBA1(), 1);
        EXPECT_EQ(back->HBA2(), 2);
        EXPECT_EQ(back->NBA1(), 3);
        EXPECT_EQ(back->NBA2(), 4);
        EXPECT_FALSE(back->Marked());
    }
}

// Attributes and child elements are matched by name, so their order is free. A depth may use a
// point or a comma and have spaces around it.
TEST_F(LayerXmlTest, ReadsByNameWithPointOrComma) {
    CreateDescription = false;
    auto l =
        import(QStringLiteral("<Layers><Layer BottomDepth=\"3,5\" TopDepth=\" 1.25 \">"
                              "<SecondarySoil><Secondary2>Ton</Secondary2></SecondarySoil>"
                              "<Notes>n</Notes>"
                              "<Naming Geological=\"Geo\" Usual=\"Usual\"/>"
                              "<Description>Sand</Description>"
                              "<MainSoil><Primary2>Kies</Primary2><Primary1>Unbekannt</Primary1></MainSoil>"
                              "<FreeText>aus dem Feld</FreeText>"
                              "<Condition Soil=\"schwer\"/>"
                              "</Layer></Layers>"));
    EXPECT_EQ(l->SndDepth(), 1.25);
    EXPECT_EQ(l->Depth(), 3.5);
    EXPECT_EQ(l->Row3(), "n");
    EXPECT_EQ(l->GeoName(), "Geo");
    EXPECT_EQ(l->UsualName(), "Usual");
    EXPECT_EQ(l->Name(), "Sand;aus dem Feld"); // the free description is appended
    EXPECT_EQ(l->HBA1(), -1);                  // no such symbol: unchanged
    EXPECT_EQ(l->HBA2(), 2);
    EXPECT_EQ(l->NBA2(), 4);
    EXPECT_EQ(l->CondProgress(), "schwer");
    EXPECT_EQ(l->CondMaterial(), "");
}

TEST_F(LayerXmlTest, BadDepthsAndDocumentsRaise) {
    // A depth that is not a number and one that is missing are treated alike: both raise a
    // conversion error instead of giving 0.
    EXPECT_THROW(import("<Layer TopDepth=\"1.0\" BottomDepth=\"tief\"></Layer>"), EConvertError);
    EXPECT_THROW(import("<Layer TopDepth=\"1.0\"></Layer>"), EConvertError);
    // The depths are valid here, so the wrong closing tag is the only cause and has to show up as
    // a read error.
    EXPECT_THROW(import("<Layer TopDepth=\"1\" BottomDepth=\"2\"><Description>x</Color></Layer>"),
                 EReadError);
    // no entity of the document is resolved from outside
    auto l = [&] {
        // Two outcomes are accepted: the import succeeds without the content of the file, or it
        // refuses the document with EReadError and an empty layer stands in. Another type of
        // exception still fails the test.
        try {
            return import("<!DOCTYPE Layer [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<Layer TopDepth=\"1\" BottomDepth=\"2\"><Description>a&e;b</Description></Layer>");
        } catch (const EReadError&) {
            return std::make_unique<TLayer>();
        }
    }();
    EXPECT_FALSE(l->Name().contains("root"));
}
