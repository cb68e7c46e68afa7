// Editing a borehole: items added by kind, pasted, deleted with one step of undo and restored; the
// heat-extraction diagram; selecting items; the paper hit tests agreeing with the screen's.
#include "borehole_fixture.h"

#include "core/borehole/well_sketch.h"
#include "core/chart/axis.h"
#include "core/foundation/object_list.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/special_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "platform/rtl/stream.h"
#include "platform/ui/message_service.h"

#include <cmath>

using namespace kv;

namespace {

std::vector<uint8_t> recordOf(TObject* Obj) {
    TMemoryStream s;
    WriteObjectToStream(Obj, s);
    return s.Data();
}

class BoreholeEditing : public test::BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        auto m = std::make_unique<THeadlessMessages>();
        msgs = m.get();
        oldMessages = SetMessageService(std::move(m));
    }
    void TearDown() override {
        SetMessageService(std::move(oldMessages));
        HeatChartField = 0;
        BoreholeTest::TearDown();
    }
    THeadlessMessages* msgs = nullptr;
    std::unique_ptr<IMessageService> oldMessages;
};

} // namespace

TEST_F(BoreholeEditing, EveryKindIsAddedAtTheMarkedLayerDeletedAndRestoredInTheRecord) {
    auto p = sampleBorehole();
    p->SetDateText("12.03.2025");
    const int32_t right = p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + 5;
    const double none = NAN;
    struct Row {
        TSpecialSymbolItems Kind;
        const char* Class;
        double Depth, SndDepth; // NaN: not checked
        int32_t XOffSet;        // -1: not checked
    } rows[] = {
        {ssWaterlevel, "TWaterlevelSymbol", 2.5, none, 0},
        {ssSample, "TSampleSymbol", 2.5, -100, 0},
        {ssInklination, "TInklinSymbol", 2.5, none, 0},
        {ssCored, "TCored", 0.4, 2.5, p->SignWidthLeft() + p->TextWidthLeft() - 5},
        {ssConsistence, "TConsistenceSymbol", 0.4, 2.5, right},
        {ssFreeText, "TFreeText", none, none, -1},
        {ssSPT, "TSPTSymbol", 0.4, none, right},
        {ssWet, "TWetSymbol", 0.4, 2.5, right},
        {ssFractured, "TFracSymbol", 0.4, 2.5, right},
        {ssDensity, "TDensitySymbol", 0.4, 2.5, right},
        {ssDiagram, "TKVChart", none, none, p->Width()},
        {ssWeathering, "TWeatheringSymbol", 0.4, 2.5, right},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Class);
        const std::vector<uint8_t> before = recordOf(p.get());
        p->SelectLayer(1); // 0.4 - 2.5 m
        ASSERT_EQ(p->MarkedItem(), p->Layer(1));
        TDrawItem* item = p->AddSymbol(r.Kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ClassName(), r.Class);
        EXPECT_EQ(p->SpSymbols()->IndexOf(item), p->SymbolCount() - 1);
        if (!std::isnan(r.Depth)) {
            EXPECT_DOUBLE_EQ(item->Depth(), r.Depth);
        }
        if (!std::isnan(r.SndDepth)) {
            EXPECT_DOUBLE_EQ(item->SndDepth(), r.SndDepth);
        }
        if (r.XOffSet >= 0) {
            EXPECT_EQ(static_cast<TSpecialSymbol*>(item)->XOffSet(), r.XOffSet);
        }
        // the new item is the one the commands work on, and the only one marked
        EXPECT_EQ(p->Current(), item);
        EXPECT_EQ(p->ActivItem(), item);
        EXPECT_TRUE(item->Marked());
        EXPECT_FALSE(p->Layer(1)->Marked());

        // it is stored with the borehole and read back the same
        const std::vector<uint8_t> added = recordOf(p.get());
        EXPECT_NE(added, before);
        TMemoryStream in(added);
        std::unique_ptr<TProfil> q = ReadObjectAs<TProfil>(in);
        ASSERT_EQ(q->SymbolCount(), p->SymbolCount());
        EXPECT_EQ(q->SpSymbols()->Items(q->SymbolCount() - 1)->ClassName(), r.Class);
        EXPECT_EQ(recordOf(q.get()), added);

        // deleted: the record is as before and the item is kept; restored: as after adding
        EXPECT_EQ(p->DeleteMarkedItem(), rsSymbol);
        EXPECT_EQ(p->KeptItem(), item);
        EXPECT_EQ(p->ActivItem(), nullptr);
        EXPECT_EQ(p->Current(), nullptr);
        EXPECT_EQ(recordOf(p.get()), before);
        p->RestoreItem();
        EXPECT_EQ(p->KeptItem(), nullptr);
        EXPECT_EQ(p->ActivItem(), item);
        EXPECT_EQ(recordOf(p.get()), added);
    }
    EXPECT_EQ(p->SymbolCount(), 12);
    EXPECT_EQ(static_cast<TWaterlevelSymbol*>(p->SpSymbols()->Items(0))->DateText(), "12.03.2025");
}

TEST_F(BoreholeEditing, WithoutAMarkedLayerItemsTakeTheirDefaultDepthsAndOtherViewsTakeNothing) {
    auto p = sampleBorehole();
    TDrawItem* sample = p->AddSymbol(ssSample);
    ASSERT_NE(sample, nullptr);
    EXPECT_DOUBLE_EQ(sample->Depth(), 2.0);
    EXPECT_DOUBLE_EQ(sample->SndDepth(), -100.0);
    p->SetMarked(true); // the borehole, not a layer, is marked
    TDrawItem* wet = p->AddSymbol(ssWet);
    EXPECT_DOUBLE_EQ(wet->Depth(), 1.0);
    EXPECT_DOUBLE_EQ(wet->SndDepth(), 2.0);
    EXPECT_DOUBLE_EQ(p->AddSymbol(ssSPT)->Depth(), 2.0);

    const std::vector<uint8_t> before = recordOf(p.get());
    EXPECT_EQ(p->AddSymbol(12), nullptr);
    EXPECT_EQ(p->AddSymbol(255), nullptr);
    p->SetViewMode(vmLegende);
    EXPECT_EQ(p->AddSymbol(ssWaterlevel), nullptr);
    p->SetViewMode(vmProfil);
    EXPECT_EQ(recordOf(p.get()), before);

    // in the well view the item joins the sketch
    p->SetViewMode(vmAusbau);
    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    TDrawItem* wl = p->AddSymbol(ssWaterlevel);
    ASSERT_NE(wl, nullptr);
    EXPECT_GE(sketch->Casings()->IndexOf(wl), 0);
    EXPECT_EQ(p->SymbolCount(), 3);
}

TEST_F(BoreholeEditing, DeletingALayerActivatesTheNextAndUndoPutsItBackInDepthOrder) {
    auto p = sampleBorehole();
    const std::vector<uint8_t> before = recordOf(p.get());
    TLayer* last = p->Layer(3);
    p->SelectLayer(3);
    EXPECT_EQ(p->DeleteMarkedItem(), rsLayer);
    ASSERT_EQ(p->NumLayers(), 3);
    // the last layer went: the first is active, current and marked
    EXPECT_EQ(p->ActivItem(), p->Layer(0));
    EXPECT_EQ(p->Current(), p->Layer(0));
    EXPECT_TRUE(p->Layer(0)->Marked());
    EXPECT_EQ(p->KeptItem(), last);
    p->RestoreItem();
    ASSERT_EQ(p->NumLayers(), 4);
    EXPECT_EQ(p->Layer(3), last);
    EXPECT_EQ(p->ActivItem(), last);
    EXPECT_EQ(recordOf(p.get()), before);

    // a middle layer: the one below takes its index; the layers close up
    TLayer* second = p->Layer(1);
    p->SelectLayer(1);
    EXPECT_EQ(p->DeleteMarkedItem(), rsLayer);
    EXPECT_EQ(p->ActivItem(), p->Layer(1));
    EXPECT_DOUBLE_EQ(p->Layer(1)->SndDepth(), 0.4);
    // a second delete frees the first kept item (the sanitizer sees a leak or a double free)
    p->SelectLayer(0);
    EXPECT_EQ(p->DeleteMarkedItem(), rsLayer);
    EXPECT_NE(p->KeptItem(), second);
    p->RestoreItem();
    EXPECT_EQ(p->NumLayers(), 3);
    EXPECT_EQ(p->KeptItem(), nullptr);
    p->RestoreItem(); // nothing kept: nothing happens
    EXPECT_EQ(p->NumLayers(), 3);
}

TEST_F(BoreholeEditing, AnEmbeddedObjectIsFreedAtOnceAndTheStaffIsNeverDeleted) {
    auto p = sampleBorehole();
    TDrawItem* sample = p->AddSymbol(ssSample);
    EXPECT_EQ(p->DeleteMarkedItem(), rsSymbol);
    ASSERT_EQ(p->KeptItem(), sample);

    auto* ole = new TOLEItem();
    p->SpSymbols()->Add(ole);
    ASSERT_TRUE(p->ActivateObject(ole));
    EXPECT_EQ(p->DeleteMarkedItem(), rsNone);
    EXPECT_EQ(p->SpSymbols()->IndexOf(ole), -1);
    // the undo is cleared: nothing waits for a restore that is no longer offered
    EXPECT_EQ(p->KeptItem(), nullptr);
    p->RestoreItem();
    EXPECT_EQ(p->SymbolCount(), 0);

    // the staff is made active by a click but is in neither list: nothing changes
    TDrawItem* wet = p->AddSymbol(ssWet);
    EXPECT_EQ(p->DeleteMarkedItem(), rsSymbol);
    ASSERT_TRUE(p->ActivateObject(p->MessLatte()));
    EXPECT_EQ(p->DeleteMarkedItem(), rsNone);
    EXPECT_EQ(p->KeptItem(), wet);
    EXPECT_NE(p->MessLatte(), nullptr);
    // nothing active
    p->SetMarked(true);
    EXPECT_EQ(p->DeleteMarkedItem(), rsNone);
    EXPECT_EQ(p->KeptItem(), wet);
    // other views delete nothing
    p->SelectLayer(0);
    p->SetViewMode(vmLegende);
    EXPECT_EQ(p->DeleteMarkedItem(), rsNone);
    EXPECT_EQ(p->NumLayers(), 4);
}

TEST_F(BoreholeEditing, APastedItemGoesWhereItsKindBelongs) {
    auto p = sampleBorehole();
    p->SelectLayer(0);

    // a layer joins the layers in depth order with the borehole's widths
    auto* layer = new TLayer(200, 6.2, 7.0);
    p->PasteItem(layer);
    ASSERT_EQ(p->NumLayers(), 5);
    EXPECT_EQ(p->Layer(4), layer);
    EXPECT_EQ(layer->Scale(), p->Scale());
    EXPECT_EQ(layer->ProfilWidth(), p->ProfilWidth());
    EXPECT_EQ(p->ActivItem(), layer);
    EXPECT_TRUE(layer->Marked());
    EXPECT_FALSE(p->Layer(0)->Marked());

    // a free text stands beside the log at the left sign width
    auto* text = new TFreeText();
    p->PasteItem(text);
    EXPECT_EQ(p->SpSymbols()->IndexOf(text), 0);
    EXPECT_EQ(text->Width(), 50 * 10); // a free text keeps its own width
    auto* wl = TWaterlevelSymbol::CreateWithValues(3.0, 50, 10, 0).release();
    p->PasteItem(wl);
    EXPECT_EQ(wl->Width(), p->SignWidthLeft());
    EXPECT_EQ(wl->Scale(), p->Scale());
    EXPECT_EQ(p->ActivItem(), wl);
    EXPECT_FALSE(layer->Marked());
    EXPECT_FALSE(text->Marked());

    // a line and a placed object are refused: they stay with the caller
    auto line = std::make_unique<TPolyLine>();
    EXPECT_FALSE(p->PasteItem(line.get()));
    auto placed = std::make_unique<TProfilItem>();
    EXPECT_FALSE(p->PasteItem(placed.get()));
    EXPECT_EQ(p->SymbolCount(), 2);
    EXPECT_EQ(p->ActivItem(), wl);

    // in the well view a water level joins the sketch
    p->SetViewMode(vmAusbau);
    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    auto* wl2 = TWaterlevelSymbol::CreateWithValues(2.0, 50, 10, 0).release();
    EXPECT_TRUE(p->PasteItem(wl2));
    EXPECT_GE(sketch->Casings()->IndexOf(wl2), 0);
    EXPECT_EQ(sketch->ActivItem(), wl2);
    EXPECT_EQ(p->SymbolCount(), 2);
    EXPECT_FALSE(p->PasteItem(nullptr));

    // a diagram copied from a log of other widths takes its place beside this log at once, where
    // saving and reading the project back puts it
    auto* chart = new TKVChart;
    chart->SetXOffSet(p->Width() + 200);
    EXPECT_TRUE(p->PasteItem(chart));
    EXPECT_EQ(chart->XOffSet(), p->Width());
}

TEST_F(BoreholeEditing, AddDrawItemTakesOnlyLayersAndWellItemsGoThroughTheSketch) {
    auto p = sampleBorehole();
    auto* layer = new TLayer(50, 0, 0.2);
    p->AddDrawItem(layer);
    ASSERT_EQ(p->NumLayers(), 5);
    EXPECT_EQ(p->Layer(0), layer);
    EXPECT_EQ(p->ActivItem(), layer);
    EXPECT_EQ(layer->Scale(), p->Scale());
    EXPECT_DOUBLE_EQ(p->Layer(1)->SndDepth(), 0.2); // chained
    p->AddDrawItem(new TFreeText()); // not a layer: freed, nothing taken
    EXPECT_EQ(p->SymbolCount(), 0);

    auto* sketch = static_cast<TAusbau*>(p->Ausbau());
    EXPECT_EQ(p->AddAusbauItem(asHole, 1.0), 1);
    EXPECT_EQ(sketch->Layers()->Count(), 1);
    EXPECT_EQ(p->AddAusbauItem(asFilterkies, 2.0), 1);
    EXPECT_EQ(sketch->Fillings()->Count(), 1);
    EXPECT_EQ(p->AddAusbauItem(asBeton, 2.0), 0);
}

TEST_F(BoreholeEditing, TheHeatDiagramStepsFromLayerToLayerAndTotalsTheLayers) {
    HeatChartField = 0;
    auto p = newBorehole();
    msgs->Answer = mrYes;
    EXPECT_EQ(p->AddHeatDiagram(), nullptr); // no layers: the user is told, nothing made
    ASSERT_EQ(msgs->Texts.size(), 1);
    EXPECT_TRUE(msgs->Texts[0].startsWith("Es sind keine Schichten"));

    addLayer(*p, 0, 2, 5, -1, "Sand")->SetUserInt1(40);
    addLayer(*p, 2, 5, 5, -1, "Sand")->SetUserInt1(40);
    addLayer(*p, 5, 8, 10, -1, "Ton")->SetUserInt1(55);
    p->ResortLayers();
    p->UpdateItems();

    HeatChartField = 7; // outside the list: the first field, as the preferences show it
    auto* chart = dynamic_cast<TKVChart*>(p->AddHeatDiagram());
    ASSERT_NE(chart, nullptr);
    const double expected[][2] = {{0, 40}, {4.99, 40}, {5.01, 55}, {7.99, 55}, {8.01, 0}};
    ASSERT_EQ(chart->Data()->Rows(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR((*chart->Data())(i, 0), expected[i][0], 1e-9) << i;
        EXPECT_DOUBLE_EQ((*chart->Data())(i, 1), expected[i][1]) << i;
    }
    EXPECT_EQ(chart->Style(), dlHistogram);
    EXPECT_TRUE(chart->Fill());
    EXPECT_EQ(chart->FillColor(), TColor(0x800080));
    EXPECT_EQ(chart->Chart()->TopAxis()->Caption(), "Spez. Entzugsleistung [W/m]");
    EXPECT_LE(chart->Chart()->ChartWidth(), 700); // narrower where the sheet is short of room
    EXPECT_EQ(p->ActivItem(), chart);
    EXPECT_TRUE(chart->Marked());
    ASSERT_EQ(p->SymbolCount(), 2);
    auto* text = dynamic_cast<TFreeText*>(p->SpSymbols()->Items(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Gesamtleistung: 365 W"); // 2 x 40 + 3 x 40 + 3 x 55
    EXPECT_EQ(text->Position().X, chart->XOffSet() + chart->XUserOffSet() + chart->Chart()->MarginLeft());
    EXPECT_EQ(text->Position().Y, 8 * 10000 / p->Scale() + p->BaseHeight());

    // an old diagram: No keeps it and adds nothing (a second would stand on the first), Yes replaces both
    msgs->Answer = mrNo;
    const std::vector<uint8_t> before = recordOf(p.get());
    EXPECT_EQ(p->AddHeatDiagram(), nullptr);
    EXPECT_EQ(recordOf(p.get()), before);
    msgs->Answer = mrYes;
    TDrawItem* fresh = p->AddHeatDiagram();
    EXPECT_EQ(p->SymbolCount(), 2);
    EXPECT_GE(p->SpSymbols()->IndexOf(fresh), 0);

    // only beside the log: nothing in the well view
    p->SetViewMode(vmAusbau);
    EXPECT_EQ(p->AddHeatDiagram(), nullptr);
    EXPECT_EQ(p->SymbolCount(), 2);
    EXPECT_EQ(static_cast<TAusbau*>(p->Ausbau())->Casings()->Count(), 0);
}

TEST_F(BoreholeEditing, TheHeatDiagramStandsOnTheSheetBesideTheLogAndItsTotalUnderIt) {
    // a log as wide as a portrait sheet leaves less room right of it than the diagram's width: the diagram
    // is placed as every new diagram, narrower or over the log's right-hand columns, inside the sheet
    auto p = sampleBorehole();
    p->PageSetup()->SetPaperSize(pdDINA4);
    p->PageSetup()->SetOrientation(poPortrait);
    p->SetTextWidthRight(900);
    p->UpdateItems();
    for (int32_t i = 0; i < p->NumLayers(); ++i)
        p->Layer(i)->SetUserInt1(40);
    const TPageSetup* ps = p->PageSetup();
    const TRect sheet = ps->Sheet();
    const int32_t areaLeft = sheet.Left + ps->MarginLeft() * 10, areaRight = sheet.Right - ps->MarginRight() * 10;
    ASSERT_GT(p->Position().X + p->Width() + HeatChartWidth, areaRight) << "the fixture leaves too much room";
    auto* chart = dynamic_cast<TKVChart*>(p->AddHeatDiagram());
    ASSERT_NE(chart, nullptr);
    const int32_t left = p->Position().X + chart->XOffSet() + chart->XUserOffSet();
    EXPECT_GE(left, areaLeft);
    EXPECT_LE(left + chart->Chart()->ChartWidth(), areaRight);
    auto* text = dynamic_cast<TFreeText*>(p->SpSymbols()->Items(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Position().X, chart->XOffSet() + chart->XUserOffSet() + chart->Chart()->MarginLeft());
}

TEST_F(BoreholeEditing, ActivatingAnItemSelectsItOnceAndForeignObjectsNever) {
    auto p = sampleBorehole();
    TDrawItem* wl = p->AddSymbol(ssWaterlevel);
    p->SetMarked(true);
    EXPECT_TRUE(p->ActivateObject(wl));
    EXPECT_EQ(p->Current(), wl);
    EXPECT_EQ(p->ActivItem(), wl);
    EXPECT_TRUE(wl->Marked());
    EXPECT_FALSE(p->ActivateObject(wl)); // already current

    EXPECT_TRUE(p->ActivateObject(p->Schlagzahldiagramm()));
    EXPECT_EQ(p->Current(), p->Schlagzahldiagramm());
    EXPECT_TRUE(p->Schlagzahldiagramm()->Marked());
    EXPECT_FALSE(wl->Marked());

    EXPECT_TRUE(p->ActivateObject(p->Layer(2)));
    EXPECT_EQ(p->ActivItem(), p->Layer(2));
    auto other = sampleBorehole();
    EXPECT_FALSE(p->ActivateObject(other->Layer(0)));
    EXPECT_EQ(p->ActivItem(), p->Layer(2));

    p->SelectSchlagzahldiagramm();
    EXPECT_TRUE(p->ShowSchlagzahl());
    EXPECT_EQ(p->ActivItem(), p->Schlagzahldiagramm());
    EXPECT_EQ(p->CurClassName(), "TSchlagzahldiagramm");
}

TEST_F(BoreholeEditing, EditingTheBoreholeOrTheStaffReportsOnlyRealChanges) {
    auto p = sampleBorehole();
    EXPECT_EQ(p->Edit(), 2); // edited in the inspector: nothing changed here
    EXPECT_EQ(p->EditItem(), 2); // nothing active

    // a hooked staff follows the borehole's altitude system after an edit
    p->SetAltSystem(taSealevel);
    p->MessLatte()->SetHooked(true);
    p->MessLatte()->SetAltSystem(taBenchmark);
    ASSERT_TRUE(p->ActivateObject(p->MessLatte()));
    p->EditItem();
    p->MessLatte()->OnGetAltSystem = nullptr; // the staff's own system
    EXPECT_EQ(p->MessLatte()->AltSystem(), taSealevel);

    // a pattern dropped with no current layer changes nothing
    const std::vector<uint8_t> before = recordOf(p.get());
    p->SetMarked(true);
    TRect r{1, 2, 3, 4};
    p->SetBA(7, 0, r);
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Bottom, 4);
    EXPECT_EQ(recordOf(p.get()), before);
}
