/*
 * Checks how a borehole log computes its sizes, labels, dates, page counts, rectangles and sign
 * positions, and how it passes its layout on to its layers, staff and well sketch. The tests start
 * from an empty borehole or from the four-layer sample, change a few properties and read the
 * results back through getters. Lengths on the sheet are in tenths of a millimetre, so 6.2 m of
 * depth at 1:100 is 620. Settings that are global variables are assigned inside the tests; the
 * fixture resets them before the next one.
 */
#include "borehole_fixture.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"

#include <cmath>

using namespace kv;

using BoreholeLayout = test::BoreholeTest;

TEST_F(BoreholeLayout, NewBoreholeTakesTheSettingsOfNewBoreholes) {
    // Has to be set before newBorehole(), because the constructor takes its description options
    // from this mask. Bits 0 and 3 are set, so two options come up true, while lfCondMaterial
    // stays false.
    ColumnText = 0b00000001001; // remark and colour
    auto p = newBorehole();
    EXPECT_EQ(p->Name(), "Neue Bohrung");
    EXPECT_EQ(p->HelpID(), 1650);
    EXPECT_EQ(p->AltSystem(), taBenchmark);
    EXPECT_EQ(p->BoreholeType(), btBorehole);
    EXPECT_EQ(p->PenetrationDiagramType(), spRight);
    EXPECT_EQ(p->PenetrationDistance(), 100);
    EXPECT_EQ(p->TextDistLeft(), 0);
    EXPECT_EQ(p->TextDistRight(), 0);
    EXPECT_EQ(p->SignWidthLeft(), 200);
    EXPECT_EQ(p->SignWidthRight(), 50);
    EXPECT_EQ(p->BaselineWidth(), 100);
    EXPECT_EQ(p->WellDistance(), 100);
    EXPECT_TRUE(p->StratShortname());
    EXPECT_TRUE(p->DescOpt()[lfRemark]);
    EXPECT_TRUE(p->DescOpt()[lfColor]);
    EXPECT_FALSE(p->DescOpt()[lfCondMaterial]);
    ASSERT_NE(p->Ausbau(), nullptr);
    EXPECT_EQ(p->Ausbau()->Scale(), p->Scale());
    EXPECT_EQ(p->Ausbau()->Position(), p->Position());
}

TEST_F(BoreholeLayout, WidthsAndHeights) {
    auto p = newBorehole();
    // 300 depth texts + 100 column + 300 descriptions, and the five columns of the borehole
    EXPECT_EQ(p->Width(), 300 + 100 + 300 + 200 + 50 + 100 + 100 + 100);
    // The middle of the soil column: 200 for the left signs, 300 for the depth texts and half of
    // the 100 wide column give 550.
    EXPECT_EQ(p->Middle(), 200 + 300 + 50);
    EXPECT_EQ(p->Height(), p->NameHeight() + p->AltitudeHeight() + p->BaseHeight()); // no layers
    EXPECT_EQ(p->TopTextHeight(), p->NameHeight() + p->AltitudeHeight());
    auto s = sampleBorehole();
    // The last layer ends at 6.2 m, which is 62 mm or 620 units at 1:100. Name, altitude and base
    // heights come on top, just as they do for a borehole without layers.
    EXPECT_EQ(s->Height(), 620 + s->NameHeight() + s->AltitudeHeight() + s->BaseHeight());
    EXPECT_EQ(s->PictWidth(), s->Width());
    s->SetShowSchlagzahl(true);
    s->SetPenetrationDiagramType(spAlone);
    EXPECT_EQ(s->PictWidth(), s->Width()); // a diagram standing alone takes no room beside the log
    // the measured height reaches below the log when the last texts run on
    EXPECT_GE(s->MetaHeight(), s->Height());
}

TEST_F(BoreholeLayout, Texts) {
    // Fixes the decimal separator while the test runs, so the expected texts don't depend on the
    // machine's locale.
    const test::TFormatPin point;
    NNText = "NN";
    SiteText = "Baukote";
    BenchmarkText = "FP";
    auto p = newBorehole();
    EXPECT_EQ(p->GetEndDepthText(), "0.00 m");
    // The altitude system decides the pattern of the text: site and benchmark give "0 = " with a
    // signed number and their own label, sea level puts the label first, and surface gives no
    // text.
    p->SetAltSystem(taSite);
    p->SetAltitude(-2.5);
    EXPECT_EQ(p->GetTopAltitudeText(), "0 = -2.50 m Baukote");
    p->SetAltitude(3);
    EXPECT_EQ(p->GetTopAltitudeText(), "0 = +3.00 m Baukote");
    p->SetAltSystem(taBenchmark);
    p->SetAltitude(1);
    EXPECT_EQ(p->GetTopAltitudeText(), "0 = +1.00 m FP");
    p->SetAltSystem(taSealevel);
    p->SetAltitude(12.3);
    EXPECT_EQ(p->GetTopAltitudeText(), "NN + 12.30 m");
    // The end depth is an altitude too: 12.30 m minus 15 m of layer is -2.70 m, written with the
    // sign set apart by blanks.
    addLayer(*p, 0, 15, 5, -1, "Sand");
    EXPECT_EQ(p->GetEndDepthText(), "NN - 2.70 m");
    p->SetAltSystem(taSurface);
    EXPECT_EQ(p->GetTopAltitudeText(), "");
    EXPECT_EQ(p->GetEndDepthText(), "");
    EXPECT_EQ(p->ScaleText(), "Höhenmaßstab 1:100");
    // Both placeholders follow the number format passed in. At 2.5 m below an NN altitude of 10 m
    // the second one gives 7.50, or 7.5 with one decimal.
    DepthMask = "<DEPTH> (<MSL>)";
    p->SetNNAltitude(10);
    EXPECT_EQ(p->GetDepthString("0.00", 2.5), "2.50 (7.50)");
    EXPECT_EQ(p->GetDepthString("0.0", 2.5), "2.5 (7.5)");
}

TEST_F(BoreholeLayout, LabelsFromTemplates) {
    auto p = newBorehole();
    // The name is kept as a template and filled in when it is read, so the type may be set after
    // it.
    p->SetName("<TYPE> 7");
    p->SetBoreholeType(btBK);
    EXPECT_EQ(p->Name(), "BK 7");
    p->SetEnclosureForm("Anlage <NR>: <NAME>");
    EXPECT_EQ(p->EnclosureForm(), "Anlage <NR>: BK 7"); // no serial number without the project
    // The callback supplies an index counted from zero and the label shows it plus one: 2 becomes
    // 3.
    p->OnGetSerialNumber = [](void*) { return 2; };
    EXPECT_EQ(p->EnclosureForm(), "Anlage 3: BK 7");
    p->SetAnlage("<NAME>/<NR>");
    EXPECT_EQ(p->Anlage(), "BK 7/3");
    SetWellSketchAppendix(p->Ausbau(), "Ausbau <NAME> <NR>", false);
    EXPECT_EQ(p->Anlage(), "BK 7/3"); // the log view shows the borehole's label
    // From here Anlage() reads the sketch's own template, in which the number is filled in.
    p->SetViewMode(vmAusbau);
    EXPECT_EQ(p->Anlage(), "Ausbau <NAME> 3");
}

// Text that can't be read as a date gives an invalid QDate instead of an error. Day and month may
// lack the leading zero, and the two-digit year 66 is read as 1966.
TEST_F(BoreholeLayout, DateTextThatIsNoDateIsNoDate) {
    auto p = newBorehole();
    p->SetDateText("irgendwann im Mai");
    EXPECT_FALSE(p->Date().isValid());
    p->SetDateText("");
    EXPECT_FALSE(p->Date().isValid());
    p->SetDateText("03.02.66");
    EXPECT_EQ(p->Date(), QDate(1966, 2, 3));
    p->SetDateText("7.4.2021");
    EXPECT_EQ(p->Date(), QDate(2021, 4, 7));
    // The other direction: setting a date also rewrites the text, as two-digit day and month and
    // four-digit year.
    p->SetDate(QDate(2024, 11, 5));
    EXPECT_EQ(p->DateText(), "05.11.2024");
}

TEST_F(BoreholeLayout, PagesOfTheLayerLog) {
    auto p = newBorehole();
    struct Case {
        int style, layers, pages;
    };
    // In style 3 the first page holds three layers and the second four, so 3 layers need one page,
    // 4 to 7 need two and 8 need three. Without layers there is still one page.
    for (Case c : {Case{3, 0, 1},
                   {3, 3, 1},
                   {3, 4, 2},
                   {3, 7, 2},
                   {3, 8, 3},
                   {0, 0, 1},
                   {0, 5, 1},
                   {0, 6, 2},
                   {1, 11, 3}}) {
        LayerListStyle = c.style;
        // One borehole serves all the cases, so its layers are topped up or cut back to the wanted
        // number. A new layer starts at the count so far and is 1 m thick, which keeps the layers
        // touching.
        while (p->NumLayers() < c.layers)
            addLayer(*p, p->NumLayers(), p->NumLayers() + 1, 5, -1, "Sand");
        while (p->NumLayers() > c.layers)
            p->Layers()->FreeAt(p->NumLayers() - 1);
        EXPECT_EQ(p->GetLogFormMaxPages(), c.pages) << c.style << " " << c.layers;
    }
    p->SetViewMode(vmVerzeichnis);
    EXPECT_EQ(p->MaxPages(), p->GetLogFormMaxPages());
    p->SetViewMode(vmProfil);
    EXPECT_EQ(p->MaxPages(), 1);
    // NaN, not zero, stands for "no water level", since zero would be a real depth. It must be
    // tested with isnan, as NaN compares unequal to itself.
    EXPECT_TRUE(std::isnan(p->GetTopWaterlevel()));
}

TEST_F(BoreholeLayout, UpdateItemsHandsTheLayoutToTheLayers) {
    auto p = sampleBorehole();
    p->SetGroupWidth(160);
    // The setters pass the change on by themselves: no UpdateItems() call follows here, yet the
    // layers and the staff already have the new scale.
    p->SetScale(50);
    TLayer* l = p->Layer(1);
    EXPECT_EQ(l->Scale(), 50);
    EXPECT_EQ(l->GroupWidth(), 160);
    EXPECT_EQ(l->DepthWidth(), p->TextWidthLeft());
    EXPECT_EQ(l->DescWidth(), p->TextWidthRight());
    EXPECT_EQ(p->MessLatte()->Scale(), 50);
    p->SetNNAltitude(100);
    p->SetFPAltitude(50);
    EXPECT_DOUBLE_EQ(l->MSLProfil(), 100);
    EXPECT_DOUBLE_EQ(l->BenchmarkProfil(), 50);
    // Change a copy of the whole array and hand it back, so that the other widths keep their
    // values. Element 1 is the column width, element 10 the distance of the well.
    TSaveArray m = p->Measure();
    m[1] = 240;
    m[10] = 77;
    p->SetMeasure(m);
    EXPECT_EQ(p->ProfilWidth(), 240);
    EXPECT_EQ(l->ProfilWidth(), 240);
    EXPECT_EQ(p->WellDistance(), 77);
}

TEST_F(BoreholeLayout, StratigraphyRectangles) {
    auto p = sampleBorehole();
    p->SetStratWidth(100);
    // The sign of this width chooses the side of the depth column: 0 leaves it out, 150 moves the
    // left edge to -150, and -150 moves the right edge to 100 + 150 = 250.
    p->SetStratDepthWidth(0);
    TD2DRectF r = p->GetStratDIP_Rect();
    EXPECT_FLOAT_EQ(r.left, 0);
    EXPECT_FLOAT_EQ(r.right, MM10ToDIP(100));
    EXPECT_FLOAT_EQ(r.bottom, MM10ToDIP(620));
    p->SetStratDepthWidth(150);
    r = p->GetStratDIP_Rect();
    EXPECT_FLOAT_EQ(r.left, MM10ToDIP(-150));
    p->SetStratDepthWidth(-150);
    EXPECT_FLOAT_EQ(p->GetStratDIP_Rect().right, MM10ToDIP(250));
    // The same area in sheet coordinates: the columns to its left are added to the borehole's
    // position, and depth zero lies at DepthOrigin().
    const TRect page = p->GetStratRect();
    EXPECT_EQ(page.Left,
              p->Position().X + p->SignWidthLeft() + p->TextWidthLeft() + p->ProfilWidth() + p->StratPos());
    EXPECT_EQ(page.Top, p->DepthOrigin());
    EXPECT_EQ(page.Bottom, p->DepthOrigin() + 620);
    auto empty = newBorehole();
    EXPECT_FLOAT_EQ(empty->GetStratDIP_Rect().bottom, 0);
}

TEST_F(BoreholeLayout, ViewModeClearsTheSelection) {
    auto p = sampleBorehole();
    p->SetCurrent(p->Layer(0));
    // Marks whatever is current, so SetCurrent() has to come first.
    p->MarkCurrentItem();
    EXPECT_EQ(p->MarkedItem(), p->Layer(0));
    p->SetViewMode(vmAusbau);
    EXPECT_EQ(p->MarkedItem(), nullptr);
    EXPECT_FALSE(p->Layer(0)->Marked());
    EXPECT_FALSE(p->GetMarked());
    p->SetViewMode(vmKarte);
    EXPECT_EQ(p->MarkedItem(), nullptr);
}

TEST_F(BoreholeLayout, OverlappingSignsAreSpreadSideways) {
    auto p = sampleBorehole();
    const int32_t w = p->SignWidthLeft();
    // release() gives up ownership here and the borehole's symbol list takes it over at Add(). The
    // raw pointers stay usable until FreeAll() near the end.
    auto* a = TWaterlevelSymbol::CreateWithValues(1.0, 100, w, 0).release();
    // Only 3 cm deeper than the first, which is 0.3 mm on the sheet at 1:100, so the two signs
    // overlap.
    auto* b = TWaterlevelSymbol::CreateWithValues(1.03, 100, w, 0).release();
    auto* c = TSampleSymbol::CreateWithValues(3.0, 100, w, 0).release();
    auto* r1 = TConsistenceSymbol::CreateWithValues(2.0, 100, w, 0).release();
    auto* r2 = TDensitySymbol::CreateWithValues(2.0, 100, w, 0).release();
    r1->SetSndDepth(2.5);
    r2->SetSndDepth(2.5);
    for (TSpecialSymbol* s : std::initializer_list<TSpecialSymbol*>{a, b, c, r1, r2})
        p->SpSymbols()->Add(s);
    p->SpSymbols()->Resort();
    p->UpdateItems();
    EXPECT_TRUE(LeftSign(a) && LeftSign(c) && RightSign(r1) && !RightSign(a) && LeftText(nullptr) == false);
    // The index is a cursor that the call moves on: start it at 0 and repeat until nullptr comes
    // back. The right signs r1 and r2 are passed over.
    int32_t index = 0;
    EXPECT_EQ(p->GetNextLRSpSymbol(1, index), a);
    EXPECT_EQ(p->GetNextLRSpSymbol(1, index), b);
    EXPECT_EQ(p->GetNextLRSpSymbol(1, index), c);
    EXPECT_EQ(p->GetNextLRSpSymbol(1, index), nullptr);

    // by layer: the second water level moves left of the first, the staff makes room
    const int32_t staff = p->MessLatte()->XUserOffSet();
    p->SetSymbolPositionsByLayer();
    EXPECT_EQ(a->XUserOffSet(), 0);
    EXPECT_EQ(b->XUserOffSet(), -a->Width());
    EXPECT_EQ(c->XUserOffSet(), 0);
    // If the two signs need more than the column has, the staff moves left by the excess: 230
    // needed in a column of 200 would shift it by -30. Otherwise it stays.
    const int32_t needed = a->Width() + b->Width();
    EXPECT_EQ(p->MessLatte()->XUserOffSet(), staff + (needed > w ? w - needed : 0));
    // the two right signs in one layer: the right column grows to hold both
    EXPECT_EQ(r2->XUserOffSet(), r1->Width());
    EXPECT_GE(p->SignWidthRight(), r1->Width() + r2->Width());

    // by overlap down the list: the overlapping one moves right by its width, the column grows (on a
    // sheet with room for it)
    p->PageSetup()->SetPaperSize(pdDINA3);
    p->PageSetup()->SetOrientation(poLandscape);
    // Stacks the signs again; offsets left over from the placement by layer would hide what the
    // next call does.
    for (TSpecialSymbol* s : std::initializer_list<TSpecialSymbol*>{a, b, c})
        s->SetXUserOffSet(0);
    p->SetSignWidthLeft(w);
    p->SetSymbolPositions(1);
    EXPECT_EQ(b->XUserOffSet(), b->Width());
    EXPECT_EQ(c->XUserOffSet(), 0);
    EXPECT_EQ(p->SignWidthLeft(), w + std::max(a->Width(), b->Width()));
    // a sheet without room beside the log: the signs stay stacked, the log as wide as it was
    p->SetViewMode(vmProfil);
    p->PageSetup()->SetPaperSize(pdDINA4);
    p->PageSetup()->SetOrientation(poPortrait);
    for (TSpecialSymbol* s : std::initializer_list<TSpecialSymbol*>{a, b, c})
        s->SetXUserOffSet(0);
    p->SetSignWidthLeft(w);
    const TPageSetup& sheet = *p->PageSetup();
    // Places the log so that only half a sign column is left before the right margin. The margin
    // is multiplied by 10 to turn millimetres into sheet units.
    p->SetPosition({sheet.Sheet().Right - sheet.MarginRight() * 10 - p->GetWidth() - w / 2, p->Position().Y});
    p->SetSymbolPositions(1);
    EXPECT_EQ(b->XUserOffSet(), 0);
    EXPECT_EQ(p->SignWidthLeft(), w);

    // Deletes the symbols, so a, b, c, r1 and r2 must not be used below. With no signs left, both
    // columns shrink to their minimum of 5.
    p->SpSymbols()->FreeAll();
    p->ReSetSymbolColWidth();
    EXPECT_EQ(p->SignWidthLeft(), 5);
    EXPECT_EQ(p->SignWidthRight(), 5);
}

TEST_F(BoreholeLayout, DescriptionsAndCountsThroughTheParts) {
    auto p = sampleBorehole();
    p->Layer(1)->SetName("S, u'");
    p->MakeLongDesc();
    EXPECT_EQ(p->Layer(1)->Name(), SymbolLibrary->ParseToLongText("S, u'"));
    // Guards the line above: a parser that returned its input unchanged would pass that comparison
    // as well.
    EXPECT_NE(p->Layer(1)->Name(), "S, u'");
    p->MakeShortDesc();
    // The short text is made from the long one now in the layer, not from the first input, so the
    // expected value takes the same two steps.
    EXPECT_EQ(p->Layer(1)->Name(), SymbolLibrary->ParseToShortText(SymbolLibrary->ParseToLongText("S, u'")));
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    d->SetBlows(0, 7);
    QString text;
    p->Schlagzahlen(text);
    EXPECT_TRUE(text.contains("7")) << text.toStdString();
    p->Layer(0)->SetStratigraphie("Holozän");
    QStringList used;
    p->RefreshUsedStratList(&used);
    // Layers without a stratigraphy add no empty entry, so one name comes back for four layers.
    EXPECT_EQ(used, QStringList{"Holozän"});
}
