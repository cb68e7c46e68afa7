// Every door of a stored number takes the field's one declared range: a value outside it, or one that
// is no finite number, typed into the inspector, put by a client or typed into the layer table is refused
// with the field's name and bounds; read from a file it is held to the bound and the holding is noted.
#include "app/automation/automation_server.h"
#include "app/frame_form.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_head.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace kv;
using namespace kv::app;
using namespace kv::app::automation;

namespace {

class FieldRanges : public ::testing::Test {
protected:
    void SetUp() override {
        auto messages = std::make_unique<THeadlessMessages>();
        Msgs = messages.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(messages)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        Form = std::make_unique<TFrameForm>(std::move(o));
        Server = std::make_unique<TAutomationServer>(*Form);
        B = Project.CreateNewBoreHole();
        ASSERT_NE(B, nullptr);
        B->InsertLayer(QStringLiteral("Sand"), 2.0, 0.0);
        TakeHeldNotes();
    }
    void TearDown() override {
        Server.reset();
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// The item a panel shows for the field, after the object filled the bar.
    static TInspectorItem* panelItem(const std::function<void(TInspectorBar&)>& Setup, TInspectorBar& Bar,
                                     int Panel, int Item) {
        Setup(Bar);
        return Bar.Panel(Panel) ? Bar.Panel(Panel)->Item(Item) : nullptr;
    }

    /// What a client is told when it puts Value into the property of the object; empty when taken.
    QString put(TKind Kind, const char* Property, void* Object, void* Owner, const QVariant& Value) {
        for (const TProperty& p : InterfaceOf(Kind).Properties)
            if (p.Name == QLatin1String(Property)) {
                TCall c{*Server, Object, Owner, {}};
                try {
                    p.Set(c, Value);
                } catch (const TCallError& e) {
                    return e.Message;
                }
                return {};
            }
        ADD_FAILURE() << "no property " << Property;
        return QStringLiteral("?");
    }

    /// The object read back from what it stored, after Change put a value outside the range into it:
    /// the held value and the notes of the reading.
    template <class T> std::unique_ptr<T> readBack(T& Source, QStringList& Notes) {
        TMemoryStream m;
        Source.Store(m);
        m.SetPosition(0);
        auto copy = std::make_unique<T>();
        TakeHeldNotes();
        copy->Load(m);
        Notes = TakeHeldNotes();
        return copy;
    }

    QTemporaryDir Dir;
    test::TTestWorkplace Work;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TSymbolList> Lib;
    TSymbolList* FOldLibrary = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TAutomationServer> Server;
    TProject Project;
    TProfil* B = nullptr;
};

/// A field's doors: the inspector item that shows it, the client's property that puts it, and the
/// values outside its range; the message every door gives is the declared range's.
struct TDoors {
    const char* Kind;
    const TNumberRange* Range;
    std::function<void(TInspectorBar&)> Panel; ///< fills the bar (none: the field has no inspector item)
    int PanelIndex = 0, ItemIndex = 0;
    TKind AutomationKind = TKind::App;
    const char* Property = nullptr; ///< none: no client puts it
    void* Object = nullptr;
    void* Owner = nullptr;
    const char* Outside = "";
    const char* ClientField = nullptr; ///< the name a client's refusal gives, where not the range's
};

TEST_F(FieldRanges, EveryDoorRefusesWhatLiesOutsideTheDeclaredRange) {
    TLayer* layer = B->Layer(0);
    THoleSymbol hole;
    TSampleSymbol sample;
    TSchlagzahldiagramm blows;
    TStadiaRod staff;
    TMap map(nullptr, nullptr);
    TInklinSymbol dip;
    TSPTSymbol spt;
    TWellHead head;
    auto* sketch = static_cast<TAusbau*>(B->Ausbau());
    ASSERT_NE(sketch, nullptr);
    const TDoors rows[] = {
        {"Schicht: Tiefe", &ranges::LayerDepth, [&](TInspectorBar& IB) { layer->SetupPanel(&IB); }, 0, 0,
         TKind::Layer, "Depth", layer, B, "99999"},
        {"Schicht: Tiefe über dem Ansatzpunkt", &ranges::LayerDepth, [&](TInspectorBar& IB) { layer->SetupPanel(&IB); },
         0, 0, TKind::Layer, "Depth", layer, B, "-5"},
        // the borehole's panel is filled by the window's view; its doors here are the client's and the text's
        {"Bohrung: Rechtswert", &ranges::Easting, {}, 0, 10,
         TKind::Borehole, "East", B, &Project, "2e10"},
        {"Bohrung: NN-Höhe", &ranges::AltitudeMSL, {}, 0, 14,
         TKind::Borehole, "MSL", B, &Project, "-1e9"},
        {"Probe: Versatz", &ranges::SymbolOffsetMM, [&](TInspectorBar& IB) { sample.SetupPanel(&IB); }, 1, 1,
         TKind::App, nullptr, nullptr, nullptr, "100000,5"},
        {"Probe: Probenart", &ranges::SampleType, {}, 0, 0, TKind::Symbol, "TypeIndex", static_cast<TObject*>(&sample), B, "77"},
        {"Schlagzahldiagramm: Max. Schläge", &ranges::BlowCountMaxPunches,
         [&](TInspectorBar& IB) { blows.SetupPanel(&IB); }, 1, 4, TKind::App, nullptr, nullptr, nullptr, "0"},
        {"Schlagzahldiagramm: Vert. Versatz", &ranges::BlowCountOffset,
         [&](TInspectorBar& IB) { blows.SetupPanel(&IB); }, 0, 1, TKind::Symbol, "Depth", nullptr, nullptr,
         "1e9"},
        {"Schlagzahldiagramm: Endteufe", &ranges::BlowCountEndDepth,
         [&](TInspectorBar& IB) { blows.SetupPanel(&IB); }, 0, 3, TKind::App, nullptr, nullptr, nullptr, "1e9"},
        {"Bohrabschnitt: Durchmesser", &ranges::HoleDiameter, [&](TInspectorBar& IB) { hole.SetupPanel(&IB); },
         0, 1, TKind::Symbol, "Diameter", static_cast<TObject*>(&hole), nullptr, "-100000"},
        {"Messlatte: Abstand", &ranges::StaffDistance, [&](TInspectorBar& IB) { staff.SetupPanel(&IB); }, 0, 2,
         TKind::App, nullptr, nullptr, nullptr, "214000"},
        {"Karte: Maßstab", &ranges::Scale, [&](TInspectorBar& IB) { map.SetupPanel(IB, true); }, 0, 2,
         TKind::Borehole, "Scale", B, &Project, "2147483647"},
        {"Karte: Ursprung X", &ranges::MapOriginX, [&](TInspectorBar& IB) { map.SetupPanel(IB, true); }, 0, 5,
         TKind::App, nullptr, nullptr, nullptr, "1e300"},
        // the sheet's layout: widths are not negative, distances lie on either side but within a drawing
        {"Ausbauskizze: Breite der Beschriftung", &ranges::ExtentMM,
         [&](TInspectorBar& IB) { sketch->SetupPanel(&IB, true); }, 1, 2, TKind::Well, "LabelWidth", sketch, B,
         "-5", "LabelWidth"},
        {"Ausbauskizze: Abstand der Beschriftung", &ranges::SheetDistanceMM,
         [&](TInspectorBar& IB) { sketch->SetupPanel(&IB, true); }, 1, 3, TKind::Well, "LabelDistance", sketch, B,
         "100001", "LabelDistance"},
        {"Streichen und Fallen: Einfallswinkel", &ranges::DipAngle, [&](TInspectorBar& IB) { dip.SetupPanel(&IB); },
         0, 2, TKind::App, nullptr, nullptr, nullptr, "91"},
        {"SPT: Schlagzahlen je cm", &ranges::BlowCountPerCM, [&](TInspectorBar& IB) { spt.SetupPanel(&IB); }, 1, 2,
         TKind::App, nullptr, nullptr, nullptr, "0"},
        {"Brunnenstube: Länge Konus", &ranges::ConeLength, [&](TInspectorBar& IB) { head.SetupPanel(&IB); }, 0, 4,
         TKind::App, nullptr, nullptr, nullptr, "-1"},
        {"Verrohrung: Horizontaler Versatz", &ranges::WellOffset, [&](TInspectorBar& IB) { head.SetupPanel(&IB); },
         1, 4, TKind::App, nullptr, nullptr, nullptr, "200000"},
    };
    for (const TDoors& row : rows) {
        SCOPED_TRACE(row.Kind);
        const QString refusal = NumberRangeMessage(*row.Range);
        EXPECT_TRUE(refusal.contains(row.Range->Name()));
        if (row.Panel) {
            TInspectorBar bar(3, 20);
            TInspectorItem* it = panelItem(row.Panel, bar, row.PanelIndex, row.ItemIndex);
            // the panels of a borehole place their items by the view: the item that shows the field
            for (int pi = 0; it && it->Range() != row.Range && pi < bar.PanelCount(); ++pi)
                for (int ii = 0; ii < bar.Panel(pi)->ItemCount(); ++ii)
                    if (bar.Panel(pi)->Item(ii)->Range() == row.Range) it = bar.Panel(pi)->Item(ii);
            ASSERT_NE(it, nullptr);
            EXPECT_EQ(it->Range(), row.Range) << it->Caption.toStdString();
            QString why;
            EXPECT_FALSE(it->CheckText(QString::fromLatin1(row.Outside), &why));
            // the inspector names the field by the caption the user reads beside it
            TNumberRange shown = *row.Range;
            const QByteArray caption = it->Caption.toUtf8();
            shown.Field = caption.constData();
            EXPECT_EQ(why, NumberRangeMessage(shown));
            // a value that is no finite number is refused naming the field as well
            for (const char* text : {"inf", "nan", "1e400"}) {
                why.clear();
                EXPECT_FALSE(it->CheckText(QString::fromLatin1(text), &why)) << text;
                EXPECT_TRUE(why.contains(it->Caption)) << why.toStdString();
            }
        }
        if (row.Property) {
            void* object = row.Object ? row.Object : static_cast<TObject*>(&blows);
            bool ok = false;
            const double outside = QString::fromLatin1(row.Outside).replace(u',', u'.').toDouble(&ok);
            ASSERT_TRUE(ok);
            if (row.Range->Name() != ranges::BlowCountOffset.Name()) {
                TNumberRange client = *row.Range;
                if (row.ClientField) client.Field = row.ClientField;
                EXPECT_EQ(put(row.AutomationKind, row.Property, object, row.Owner, outside), NumberRangeMessage(client));
            }
            for (double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
                EXPECT_FALSE(put(row.AutomationKind, row.Property, object, row.Owner, v).isEmpty());
        }
        // the text door the dialogs and the layer table use
        double v = 0;
        QString why;
        EXPECT_FALSE(TryNumberFromText(QString::fromLatin1(row.Outside), *row.Range, v, &why));
        EXPECT_EQ(why, refusal);
    }
}

TEST_F(FieldRanges, TheLayerTableRefusesAsTheInspectorDoes) {
    TLayer* layer = B->Layer(0);
    TInspectorBar bar(3, 20);
    layer->SetupPanel(&bar);
    QString inspector;
    EXPECT_FALSE(bar.Panel(0)->Item(0)->CheckText(QStringLiteral("1e9"), &inspector));
    // the server took over the message service: a recording one of the test's own for what the table says
    Server.reset();
    test::TMessageCapture capture;
    THeadlessMessages* Msgs = capture.Messages;
    QStringList cells;
    layer->ToStrings(&cells);
    cells[1] = QStringLiteral("1e9");
    layer->FromStrings(&cells);
    EXPECT_DOUBLE_EQ(layer->Depth(), 2.0);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].startsWith(inspector)) << Msgs->Texts[0].toStdString();
}

TEST_F(FieldRanges, AFileValueOutsideIsHeldToTheBoundAndNoted) {
    QStringList notes;
    {
        THoleSymbol hole;
        hole.SetDurchmesser(-100000);
        EXPECT_EQ(readBack(hole, notes)->Durchmesser(), ranges::HoleDiameter.MinWhole());
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Durchmesser: -100000 wurde auf 1 mm gesetzt")))
            << notes[0].toStdString();
    }
    {
        TSampleSymbol sample;
        sample.SetSubTypeID(3);
        sample.SetSampleType(static_cast<TSampleType>(253)); // what an unchecked client left in a file
        EXPECT_EQ(readBack(sample, notes)->SampleType(), stEimer);
        EXPECT_EQ(notes.size(), 1);
    }
    {
        TSchlagzahldiagramm blows;
        blows.SetMaxPunches(-5);
        blows.SetDepth(1e9);
        blows.SetUserDepth(std::numeric_limits<double>::infinity());
        const auto back = readBack(blows, notes);
        EXPECT_EQ(back->MaxPunches(), 1);
        EXPECT_DOUBLE_EQ(back->GetDepth(), MaxDepthValue);
        EXPECT_DOUBLE_EQ(back->UserDepth(), MaxDepthValue);
        EXPECT_EQ(notes.size(), 3);
    }
    {
        // an angle kept in radians is held to the degrees of its range; a full turn stays as it is
        TInklinSymbol dip;
        dip.SetInklination(2.0 * std::numbers::pi / 3.0);
        dip.SetDirection(2.0 * std::numbers::pi);
        const auto back = readBack(dip, notes);
        EXPECT_DOUBLE_EQ(back->Inklination(), std::numbers::pi / 2.0);
        EXPECT_DOUBLE_EQ(back->Direction(), 2.0 * std::numbers::pi);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Einfallswinkel: ")) && notes[0].contains(QStringLiteral("90 °")))
            << notes[0].toStdString();
    }
    {
        // the bars of a test are drawn at blows per cm: less than one is held to one (0 stands for the default)
        TSPTSymbol spt;
        spt.SetPunchesPerCM(-4);
        spt.SetBlows(1, -7);
        const auto back = readBack(spt, notes);
        EXPECT_EQ(back->PunchesPerCM(), 1);
        EXPECT_EQ(back->GetBlows(1), 0);
        EXPECT_EQ(notes.size(), 2);
    }
    {
        // the page's margins are held as the fields of the drawings are, not cut off without a word
        TPageSetup page;
        page.SetMarginLeft(-250000);
        EXPECT_EQ(readBack(page, notes)->MarginLeft(), ranges::PageMargin.MinWhole());
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Rand: -250000 wurde auf -100000 mm gesetzt")))
            << notes[0].toStdString();
    }
    {
        // a value within the range is read as it is, without a note
        THoleSymbol hole;
        hole.SetDurchmesser(324);
        EXPECT_EQ(readBack(hole, notes)->Durchmesser(), 324);
        EXPECT_TRUE(notes.isEmpty());
    }
}

TEST_F(FieldRanges, AnImportedLayerOutsideTheDepthsOrUpsideDownIsRefused) {
    const struct {
        const char* Top;
        const char* Bottom;
        const char* Refusal; // empty: taken
    } rows[] = {
        {"0", "2.5", ""},
        {"-5", "2", "Der Wert für \"Tiefe\" muss zwischen 0 und 15000 liegen (in m). (TopDepth, Zeile 1)"},
        {"0", "99999", "Der Wert für \"Tiefe\" muss zwischen 0 und 15000 liegen (in m). (BottomDepth, Zeile 1)"},
        {"4", "2", "Die Oberkante der Schicht (4.0 m) liegt unter ihrer Unterkante (2.0 m) (Zeile 1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Top) + " " + row.Bottom);
        QXmlStreamReader xml(QStringLiteral("<Layer TopDepth=\"%1\" BottomDepth=\"%2\"/>").arg(row.Top, row.Bottom));
        ASSERT_TRUE(xml.readNextStartElement());
        TLayer layer;
        QString refusal;
        try {
            layer.ImportXML(xml);
        } catch (const Exception& e) {
            refusal = e.Message();
        }
        EXPECT_EQ(refusal, QString::fromUtf8(row.Refusal));
    }
}

TEST_F(FieldRanges, AClientCannotGiveAnItemAKindItDoesNotHave) {
    TSampleSymbol sample;
    for (double kind : {77.0, -3.0, 2.5})
        EXPECT_EQ(put(TKind::Symbol, "TypeIndex", static_cast<TObject*>(&sample), B, kind),
                  NumberRangeMessage(ranges::SampleType))
            << kind;
    EXPECT_TRUE(put(TKind::Symbol, "TypeIndex", static_cast<TObject*>(&sample), B, 2.0).isEmpty());
    EXPECT_EQ(sample.SampleType(), 2);
}

} // namespace
