// The exchange elements of the water level, sample, consistency and density: written and read back,
// read in the comma form and in any attribute order, texts escaped, and an element whose depth is not
// a number skipped with a message.

#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/symbol_xml.h"
#include "core/logsymbols/water_level_symbol.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "support/test_support.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// A reader standing on the start of the first element of Xml.
struct TReaderOn {
    explicit TReaderOn(const QString& Xml) : Reader(Xml) { EXPECT_TRUE(Reader.readNextStartElement()); }
    QXmlStreamReader Reader;
};

/// The symbols of a group element "<Group>...</Group>" read as a borehole reads them.
std::vector<std::unique_ptr<TSpecialSymbol>> readGroup(const QString& Group, const QString& Children) {
    QXmlStreamReader r(QStringLiteral("<%1>\n%2\n</%1>").arg(Group, Children));
    EXPECT_TRUE(r.readNextStartElement());
    std::vector<std::unique_ptr<TSpecialSymbol>> result;
    while (r.readNextStartElement())
        if (auto s = ImportSymbolElement(Group, r)) result.push_back(std::move(s));
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return result;
}

/// Written with a German decimal comma in the user's settings: the document still gets points.
class SymbolXml : public ::testing::Test {
protected:
    void SetUp() override {
        saved = DefaultFormatSettings();
        DefaultFormatSettings().DecimalSeparator = ',';
    }
    void TearDown() override { DefaultFormatSettings() = saved; }
    TFormatSettings saved;
};

TEST_F(SymbolXml, EachKindWritesOneElementAndReadsBack) {
    // a fluctuating level with four attributes, a resting one with three
    TWaterlevelSymbol w;
    w.SetWasserspiegel(schwankend);
    w.SetDepth(2.5);
    w.SetSndDepth(3.0);
    w.SetDateText(QStringLiteral("12.05.2014"));
    TWaterlevelSymbol rest;
    rest.SetWasserspiegel(ruhe);
    rest.SetDepth(1.234);
    rest.SetDateText(QStringLiteral("Mo 8:00"));
    QStringList lines;
    w.WriteXML(lines);
    rest.WriteXML(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "<WaterLevel Type=\"Depth_Water_Encountered_with_rise_or_fall\" Depth=\"2.50\" "
                        "FallorRise=\"3.00\" Date=\"12.05.2014\"/>");
    EXPECT_EQ(lines[1], "<WaterLevel Type=\"Stabilized\" Depth=\"1.234\" Date=\"Mo 8:00\"/>");
    auto levels = readGroup("WaterLevels", lines.join('\n'));
    ASSERT_EQ(levels.size(), 2u);
    auto* a = dynamic_cast<TWaterlevelSymbol*>(levels[0].get());
    auto* b = dynamic_cast<TWaterlevelSymbol*>(levels[1].get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Wasserspiegel(), schwankend);
    EXPECT_EQ(a->Depth(), 2.5);
    EXPECT_EQ(a->SndDepth(), 3.0);
    EXPECT_EQ(a->DateText(), "12.05.2014");
    EXPECT_EQ(b->Wasserspiegel(), ruhe);
    EXPECT_EQ(b->Depth(), 1.234); // every decimal it has: a depth to the millimetre reads back
    EXPECT_EQ(b->DateText(), "Mo 8:00");

    // a point sample: TopDepth -100 is written as such; texts with markup characters
    TSampleSymbol s;
    s.SetSampleType(stStechzylinder);
    s.SetDepth(3.0);
    s.SetContainerName(QStringLiteral("A&B \"<1>\""));
    s.SetSampleNumber(QStringLiteral("7'a\n2"));
    lines.clear();
    s.WriteXML(lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("<Sample Type=\"Sampling_Tube\" Depth=\"3.00\" TopDepth=\"-100.00\" "
                                    "Container=\"A&amp;B &quot;&lt;1&gt;&quot;\""))
        << lines[0].toStdString();
    auto samples = readGroup("Samples", lines[0]);
    ASSERT_EQ(samples.size(), 1u);
    auto* r = dynamic_cast<TSampleSymbol*>(samples[0].get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SampleType(), stStechzylinder);
    EXPECT_EQ(r->Depth(), 3.0);
    EXPECT_EQ(r->SndDepth(), NoSampleTop);
    EXPECT_FALSE(r->HasTop());
    EXPECT_EQ(r->ContainerName(), s.ContainerName());
    EXPECT_EQ(r->GetSampleNumber(), s.GetSampleNumber());

    // every consistency and density grade, "sehr dicht" with its own word
    const char* consistencyWords[] = {"PasteLike", "Soft", "Stiff", "SemiSolid", "Solid"};
    const char* densityWords[] = {"Friable", "Compact", "Dense", "VeryDense"};
    for (int k = 0; k <= ctFest; ++k) {
        TConsistenceSymbol c;
        c.SetConsistence(k);
        c.SetDepth(0.5 + k);
        c.SetSndDepth(1.25 + k);
        lines.clear();
        c.WriteXML(lines);
        EXPECT_EQ(lines.value(0), QStringLiteral("<Consistency Type=\"%1\" DepthFrom=\"%2\" DepthTo=\"%3\"/>")
                                      .arg(QLatin1String(consistencyWords[k]),
                                           FloatToStrFixed(0.5 + k, 15, 2, TFormatSettings::Invariant()),
                                           FloatToStrFixed(1.25 + k, 15, 2, TFormatSettings::Invariant())));
        auto back = readGroup("Consistencies", lines.value(0));
        ASSERT_EQ(back.size(), 1u);
        auto* cc = dynamic_cast<TConsistenceSymbol*>(back[0].get());
        ASSERT_TRUE(cc);
        EXPECT_EQ(cc->Consistence(), k);
        EXPECT_EQ(cc->Depth(), 0.5 + k);
        EXPECT_EQ(cc->SndDepth(), 1.25 + k);
    }
    for (int k = 0; k <= dtSehrDicht; ++k) {
        TDensitySymbol d;
        d.SetDensity(k);
        d.SetDepth(4.0);
        d.SetSndDepth(5.5);
        lines.clear();
        d.WriteXML(lines);
        EXPECT_EQ(lines.value(0), QStringLiteral("<Density Type=\"%1\" DepthFrom=\"4.00\" DepthTo=\"5.50\"/>")
                                      .arg(densityWords[k]));
        auto back = readGroup("Densities", lines.value(0));
        ASSERT_EQ(back.size(), 1u);
        auto* dd = dynamic_cast<TDensitySymbol*>(back[0].get());
        ASSERT_TRUE(dd);
        EXPECT_EQ(dd->Density(), k);
        EXPECT_EQ(dd->SndDepth(), 5.5);
    }
}

TEST_F(SymbolXml, ReadsTheCommaFormAnyOrderAndMissingTexts) {
    auto levels = readGroup("WaterLevels", "<WaterLevel Date=\"1.4.\" FallorRise=\"3,00\" Depth=\"2,50\" "
                                           "Type=\"Depth_Water_Encountered_with_rise_or_fall\"/>\n"
                                           "<WaterLevel Depth=\" 1,5 \" Type=\"unknown\"/>");
    ASSERT_EQ(levels.size(), 2u);
    auto* a = static_cast<TWaterlevelSymbol*>(levels[0].get());
    EXPECT_EQ(a->Wasserspiegel(), schwankend);
    EXPECT_EQ(a->Depth(), 2.5);
    EXPECT_EQ(a->SndDepth(), 3.0);
    EXPECT_EQ(a->DateText(), "1.4.");
    auto* b = static_cast<TWaterlevelSymbol*>(levels[1].get());
    EXPECT_EQ(b->Wasserspiegel(), angebohrt); // an unknown word keeps the default
    EXPECT_EQ(b->Depth(), 1.5);
    EXPECT_EQ(b->DateText(), ""); // no date in the element: none, not today's

    auto samples = readGroup("Samples", "<Sample No=\"12\" TopDepth=\"2,0\" Container=\"GP\" Depth=\"3,0\" "
                                        "Type=\"Core\"/>\n<Sample Depth=\"4\"/>");
    ASSERT_EQ(samples.size(), 2u);
    auto* s = static_cast<TSampleSymbol*>(samples[0].get());
    EXPECT_EQ(s->SampleType(), stBohrkern);
    EXPECT_EQ(s->SndDepth(), 2.0);
    EXPECT_EQ(s->Depth(), 3.0);
    EXPECT_EQ(s->ContainerName(), "GP");
    EXPECT_EQ(s->GetSampleNumber(), "12");
    auto* plain = static_cast<TSampleSymbol*>(samples[1].get());
    EXPECT_EQ(plain->SndDepth(), NoSampleTop);
    EXPECT_EQ(plain->SampleType(), stSonderprobe);

    auto dens =
        readGroup("Densities", "<Density DepthTo=\"2,75\" Type=\"Dense\" DepthFrom=\"1,25\"></Density>");
    ASSERT_EQ(dens.size(), 1u);
    EXPECT_EQ(static_cast<TDensitySymbol*>(dens[0].get())->Density(), dtDicht);
    EXPECT_EQ(dens[0]->Depth(), 1.25);
    EXPECT_EQ(dens[0]->SndDepth(), 2.75);
}

TEST_F(SymbolXml, AnElementWithoutANumberDepthIsSkippedWithAMessage) {
    test::TMessageCapture messages;
    const struct {
        const char* Group;
        const char* Bad;
    } cases[] = {
        {"WaterLevels", "<WaterLevel Type=\"Stabilized\" Depth=\"zwei\" Date=\"x\"/>"},
        {"WaterLevels", "<WaterLevel Type=\"Stabilized\" Depth=\"2.0\" FallorRise=\"?\"/>"},
        {"Samples", "<Sample Type=\"Core\" Depth=\"1.0\" TopDepth=\"1.2.3\" Container=\"GP\"/>"},
        {"Samples", "<Sample Type=\"Core\" Container=\"GP\"/>"},
        {"Consistencies", "<Consistency Type=\"Soft\" DepthFrom=\"1.0\" DepthTo=\"inf\"/>"},
        {"Densities", "<Density Type=\"Dense\" DepthFrom=\"\" DepthTo=\"2.0\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bad);
        messages.Messages->Texts.clear();
        // the bad element between two good ones: only the good ones arrive
        const QString good =
            QString::fromLatin1(c.Bad).section(' ', 0, 0) + " DepthFrom=\"1\" DepthTo=\"2\" Depth=\"1\"/>";
        auto read = readGroup(c.Group, good + "\n" + c.Bad + "\n" + good);
        EXPECT_EQ(read.size(), 2u);
        ASSERT_EQ(messages.Messages->Texts.size(), 1);
        EXPECT_TRUE(messages.Messages->Texts[0].contains("Zeile 3"))
            << messages.Messages->Texts[0].toStdString();
        EXPECT_EQ(messages.Messages->Kinds[0], TMsgKind::Warning);
    }

    // the symbol itself is left as it was, and the reader ends on the element's end
    TWaterlevelSymbol w;
    w.SetDepth(7.0);
    w.SetDateText(QStringLiteral("alt"));
    TReaderOn on("<WaterLevel Type=\"Water_seepage\" Date=\"neu\" Depth=\"7,x\"/>");
    EXPECT_THROW(w.ImportXML(on.Reader), EConvertError);
    EXPECT_TRUE(on.Reader.isEndElement());
    EXPECT_EQ(w.Depth(), 7.0);
    EXPECT_EQ(w.DateText(), "alt");
    EXPECT_EQ(w.Wasserspiegel(), angebohrt);

    // a damaged document is an error of the document, not of one element
    QXmlStreamReader broken(QStringLiteral("<Samples><Sample Depth=\"1\"><x></Samples>"));
    broken.readNextStartElement();
    broken.readNextStartElement();
    EXPECT_THROW(ImportSymbolElement("Samples", broken), EReadError);
}

} // namespace
} // namespace kv
