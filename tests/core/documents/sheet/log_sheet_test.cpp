// The layer log sheet: its form, page count, logo cell, hit tests and record.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/bounds_canvas.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv {
namespace {

// Checks how a layer log sheet splits a borehole's layers into pages and rows, places its logo,
// maps points back to layers and survives a trip through a stream. The style is a global setting
// read by the sheet, so tests set LayerListStyle first, then attach a borehole with SetProfil and
// choose a page. Page count, PageRows and the hit tests must agree on one division: five rows a
// page in the portrait forms, but three and then four in the ISO form. Coordinates are tenths of a
// millimetre from the paper's corner.
class LogSheetTest : public ::testing::Test {
protected:
    // The layer list settings are globals that many tests overwrite, so they are reset both before
    // and after each test; otherwise one test's style or entry font would leak into the next.
    void SetUp() override {
        ResetSettingsVariables();
        font.SetFontHeight(35);
    }
    void TearDown() override { ResetSettingsVariables(); }

    /// A borehole with N one-metre layers, shown as a log sheet.
    std::unique_ptr<TProfil> borehole(int32_t N) {
        // Layer i spans i to i + 1 metres, so a layer's index equals its top depth. Layers go
        // straight into the list, hence the explicit resort before use. The borehole takes the
        // address of the fixture's font, which outlives it.
        auto p = std::make_unique<TProfil>(&font, &font);
        for (int32_t i = 0; i < N; ++i)
            p->Layers()->Add(new TLayer(p->Scale(), i, i + 1.0));
        p->ResortLayers();
        p->SetViewMode(vmVerzeichnis);
        return p;
    }

    /// A4 in the orientation; the sheet's own margins (25, 20, 18, 17 mm).
    void setPaper(TVerzeichnis& V, TPrinterOrientation O) {
        // On portrait A4 the edges become 250 and 2100 - 180 = 1920 across, 200 and 2970 - 170 =
        // 2800 down; landscape gives 2790 and 1930.
        V.PageSetup()->SetPaperSize(pdDINA4);
        V.PageSetup()->SetOrientation(O);
    }

    TStreamFont font;
};

// Styles outside 0 to 3, negative ones included, fall back to the DIN 4022 form.
TEST_F(LogSheetTest, FormChosenByStyle) {
    const struct {
        int32_t Style;
        TLayerListForm Form;
    } cases[] = {{0, lfDIN4022}, {1, lfBDG1}, {2, lfBDG2}, {3, lfISO22475}, {7, lfDIN4022}, {-1, lfDIN4022}};
    for (const auto& c : cases)
        EXPECT_EQ(LayerListForm(c.Style), c.Form) << c.Style;
}

TEST_F(LogSheetTest, NewSheetFontsAndMargins) {
    TVerzeichnis v;
    EXPECT_EQ(v.NormalFont().FontHeight(), 33);
    EXPECT_EQ(v.BigFont().FontHeight(), 55);
    EXPECT_EQ(v.BoldFont().FontHeight(), 44);
    // Despite its name, this font stands out by height (44 against 33), not by weight.
    EXPECT_FALSE(v.BoldFont().Bold());
    EXPECT_EQ(v.SmallFont().FontHeight(), 23);
    setPaper(v, poPortrait);
    EXPECT_EQ(v.GetLeftEdge(), 250);
    EXPECT_EQ(v.GetTopEdge(), 200);
    EXPECT_EQ(v.GetRightEdge(), 1920);
    EXPECT_EQ(v.GetBottomEdge(), 2800);

    // The settings change after the sheet was built; ApplyEntryFont is what carries them into
    // WriteFont.
    LayerListFontName = QStringLiteral("Courier New");
    LayerListFontHeight = 28;
    LayerListFontBold = true;
    LayerListFontColor = clRed;
    v.ApplyEntryFont();
    EXPECT_EQ(v.WriteFont().FontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(v.WriteFont().FontHeight(), 28);
    EXPECT_TRUE(v.WriteFont().Bold());
    EXPECT_FALSE(v.WriteFont().Italic());
    EXPECT_EQ(v.WriteFont().Color(), clRed);
}

TEST_F(LogSheetTest, PageCounts) {
    // Portrait forms hold five layers a page, so 5 fit on one and 6 need two. ISO page 1 holds
    // three and later pages four: 7 = 3 + 4 fill two pages and 8 need a third. An empty borehole
    // still gets one page.
    const struct {
        int32_t Style, Layers, Pages;
    } cases[] = {{0, 0, 1}, {0, 1, 1}, {0, 5, 1}, {0, 6, 2}, {0, 11, 3}, {1, 10, 2}, {2, 6, 2},
                 {3, 0, 1}, {3, 3, 1}, {3, 4, 2}, {3, 7, 2}, {3, 8, 3},  {7, 6, 2}};
    TVerzeichnis v;
    EXPECT_EQ(v.PageCount(), 1) << "without a borehole";
    for (const auto& c : cases) {
        LayerListStyle = c.Style;
        auto p = borehole(c.Layers);
        v.SetProfil(p.get());
        EXPECT_EQ(v.PageCount(), c.Pages) << "style " << c.Style << ", " << c.Layers << " layers";
        // the page count is the form's, whatever view the borehole is shown in
        p->SetViewMode(vmProfil);
        EXPECT_EQ(v.PageCount(), c.Pages) << "style " << c.Style << ", " << c.Layers << " layers, log view";
        // The sheet outlives this iteration's borehole, so it is detached before the borehole is
        // freed.
        v.SetProfil(nullptr);
    }
}

TEST_F(LogSheetTest, RowsOfPagesAgreeWithThePageCount) {
    // every layer stands in exactly one row of one page, and no page but the last has an empty row
    TVerzeichnis v;
    for (int32_t style : {0, 3}) {
        LayerListStyle = style;
        setPaper(v, style == 3 ? poLandscape : poPortrait);
        // The counts sit around the page breaks: 5 and 6 for the portrait form, 3, 4, 7 and 8 for
        // the ISO form.
        for (int32_t n : {1, 3, 4, 5, 6, 7, 8, 12}) {
            auto p = borehole(n);
            v.SetProfil(p.get());
            std::vector<int> seen(static_cast<size_t>(n), 0);
            const int32_t pages = v.PageCount();
            for (int32_t page = 1; page <= pages; ++page) {
                const TLogSheetRows rows = v.PageRows(page);
                EXPECT_LE(rows.Bottom(), v.GetBottomEdge());
                for (int32_t r = 0; r < rows.RowCount; ++r) {
                    // A page's rows are consecutive from FirstLayer, and an index of n or more
                    // means an empty row, which only the last page may have.
                    const int32_t index = rows.FirstLayer + r;
                    if (index < n)
                        ++seen[static_cast<size_t>(index)];
                    else
                        EXPECT_EQ(page, pages) << "an empty row before the last page";
                }
            }
            // A count of 0 would mean a layer lost between pages, 2 a layer shown twice.
            for (int32_t i = 0; i < n; ++i)
                EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << "layer " << i;
        }
    }
}

TEST_F(LogSheetTest, IsoSampleListKeepsToItsLayersRow) {
    // ten samples in a layer of one metre: the list ends at the row's foot, its last text cut with "…"
    LayerListStyle = 3;
    auto p = borehole(2);
    p->SetViewMode(vmProfil);
    for (int32_t i = 0; i < 10; ++i) {
        auto* s = dynamic_cast<TSampleSymbol*>(p->AddSymbol(ssSample));
        ASSERT_NE(s, nullptr);
        // Depths run from 0.10 to 0.82 m, so all ten samples belong to the first layer.
        s->SetDepth(0.1 + i * 0.08);
        s->SetSampleNumber(QStringLiteral("BK1/%1").arg(i + 1));
    }
    p->SetViewMode(vmVerzeichnis);
    TBoundsCanvas c;
    // Two feet are too tight for ten entries; INT32_MAX stands for no limit and shows that the cut
    // comes from the foot alone.
    for (const int32_t foot : {1150, 1250, INT32_MAX}) {
        SCOPED_TRACE(foot);
        TLogSheetLayout L(c);
        L.Samples(*p, 1.0, 0.0, 100, 0, 600, 0, 1000, font, foot);
        ASSERT_FALSE(L.Shapes().empty());
        for (const TLogSheetShape& s : L.Shapes())
            EXPECT_LE(s.Y1 + s.Fit.TextHeight, double(foot)) << s.Text.toStdString();
        const TTextBoxLayout& last = L.Shapes().back().Fit;
        if (foot == INT32_MAX) {
            EXPECT_EQ(L.Shapes().size(), 10u);
            EXPECT_FALSE(last.Cut);
        } else {
            EXPECT_LT(L.Shapes().size(), 10u);
            EXPECT_TRUE(last.Cut);
            EXPECT_TRUE(last.Lines.back().Text.endsWith(QStringLiteral("\u2026")));
        }
    }
}

TEST_F(LogSheetTest, LogoArea) {
    TVerzeichnis v;
    setPaper(v, poPortrait);
    // In the portrait form the logo cell is 250 wide and 200 high at the top left margin corner;
    // the ISO form below has a square against the right margin.
    EXPECT_EQ(v.LogoArea(), (TRect{250, 200, 500, 400}));
    LayerListStyle = 3;
    setPaper(v, poLandscape); // T 200, B 1930, R 2790: h = (1730 div 5) div 2 = 173
    EXPECT_EQ(v.LogoArea(), (TRect{2790 - 173, 200, 2790, 373}));
}

TEST_F(LogSheetTest, HitTests) {
    // A4 portrait: L 250, T 200, R 1920, B 2800; A4 landscape: L 250, T 200, R 2790, B 1930, band 346
    const struct {
        int32_t Style, Layers, Page, X, Y, Index;
        const char* What;
    } cases[] = {
        {0, 12, 2, 1000, 950, -1, "the top of the first row"},
        {0, 12, 2, 1000, 951, 5, "just inside the first row of page 2"},
        {0, 12, 2, 1000, 1311, 6, "the second row"},
        {0, 12, 2, 250, 1000, -1, "x at L"},
        {0, 12, 2, 1920, 1000, 5, "x at R"},
        {0, 12, 2, 1921, 1000, -1, "right of R"},
        {0, 12, 1, 1000, 2749, 4, "the last row"},
        {0, 12, 1, 1000, 2750, -1, "the bottom of the last row"},
        {0, 12, 1, 1000, 2751, -1, "below the last row: not the first layer of page 2"},
        {0, 12, 1, 1000, 2799, -1, "far below the last row"},
        {2, 6, 2, 1000, 1311, -1, "an empty row"},
        {1, 12, 3, 1000, 951, 10, "BDG page 3"},
        {3, 8, 1, 1000, 892, -1, "ISO: the top of band 2"},
        {3, 8, 1, 1000, 893, 0, "ISO: band 2 on page 1"},
        {3, 8, 1, 1000, 1930, -1, "ISO: the bottom edge lies below band 4: not layer 3"},
        {3, 8, 2, 1000, 700, 3, "ISO: band 1 on page 2, below the running line's room"},
        {3, 8, 2, 1000, 547, -1, "ISO: the heading on page 2, a running line above it"},
        {3, 8, 2, 1000, 1700, 6, "ISO: band 4 on page 2"},
        {3, 8, 2, 1000, 1930, -1, "ISO: below band 4 on page 2: not layer 7"},
        {3, 8, 2, 1000, 1931, -1, "ISO: below B"},
        {3, 3, 1, 1000, 1400, 1, "ISO: band 3"},
    };
    for (const auto& c : cases) {
        LayerListStyle = c.Style;
        TVerzeichnis v;
        setPaper(v, c.Style == 3 ? poLandscape : poPortrait);
        auto p = borehole(c.Layers);
        v.SetProfil(p.get());
        v.SetPage(c.Page);
        // The expected index depends on the page, so a page that was not accepted ends the test
        // here.
        ASSERT_EQ(v.Page(), c.Page) << c.What;
        EXPECT_EQ(v.LayerIndexAt(TPoint{c.X, c.Y}), c.Index) << c.What;

        const TCursorPos hit = v.IsHit(TPoint{c.X, c.Y});
        if (c.Index < 0) {
            EXPECT_EQ(hit, cpNone) << c.What;
            EXPECT_EQ(p->ActivItem(), nullptr) << c.What;
        } else {
            EXPECT_EQ(hit, cpInLayer) << c.What;
            EXPECT_EQ(p->ActivItem(), p->Layer(c.Index)) << c.What;
            EXPECT_TRUE(p->Layer(c.Index)->Marked()) << c.What;
        }

        // the screen's hit test: the layer under the pointer becomes current, a miss clears it
        p->SetCurrent(p->Layer(0));
        EXPECT_EQ(v.D2IsHit(TPoint{c.X, c.Y}), c.Index < 0 ? cpNone : cpInLayer) << c.What;
        EXPECT_EQ(p->Current(), c.Index < 0 ? nullptr : p->Layer(c.Index)) << c.What;
    }
}

// With six layers, page 2 has layer 5 in its first row and nothing in the second. Unlike D2IsHit,
// which clears the current layer on a miss, IsHit leaves the active item and its mark alone.
TEST_F(LogSheetTest, MissInAnEmptyRowKeepsTheSelection) {
    TVerzeichnis v;
    v.PageSetup()->SetPaperSize(pdDINA4);
    auto p = borehole(6);
    v.SetProfil(p.get());
    v.SetPage(2);
    ASSERT_EQ(v.IsHit(TPoint{1000, 951}), cpInLayer);
    ASSERT_EQ(p->ActivItem(), p->Layer(5));
    EXPECT_EQ(v.IsHit(TPoint{1000, 1311}), cpNone);
    EXPECT_EQ(p->ActivItem(), p->Layer(5));
    EXPECT_TRUE(p->Layer(5)->Marked());
}

TEST_F(LogSheetTest, WithoutABoreholeNothingIsHit) {
    TVerzeichnis v;
    v.PageSetup()->SetPaperSize(pdDINA4);
    // This point would lie in the first row if a borehole were attached.
    EXPECT_EQ(v.IsHit(TPoint{1000, 951}), cpNone);
    EXPECT_EQ(v.D2IsHit(TPoint{1000, 951}), cpNone);
}

TEST_F(LogSheetTest, ShrunkBoreholeShowsItsLastPage) {
    TVerzeichnis v;
    auto p = borehole(12);
    v.SetProfil(p.get());
    v.SetPage(3);
    EXPECT_EQ(v.Page(), 3);
    // Deleting from the end keeps index 10 valid for the second call. Ten layers fill two pages,
    // so page 3 no longer exists and Page() must give 2 without another SetPage.
    p->DeleteLayer(11);
    p->DeleteLayer(10);
    EXPECT_EQ(v.Page(), 2);
}

// The record: the page setup alone, as an object record.
const char* const LogSheetRecord = "0c 54 56 65 72 7a 65 69 63 68 6e 69 73"          // "TVerzeichnis"
                                   "19 00 00 00 14 00 00 00 12 00 00 00 11 00 00 00" // margins 25 20 18 17
                                   "d2 00 00 00 29 01 00 00"                         // 210 x 297 mm
                                   "01 00 00 00 04 00 00 00";                        // landscape, A4

TEST_F(LogSheetTest, RecordRoundTrip) {
    TMemoryStream in = test::HexStream(LogSheetRecord);
    std::unique_ptr<TObject> o = ReadObjectFromStream(in);
    // The reader must consume the record exactly; leftover bytes would put whatever follows in a
    // stream out of step.
    EXPECT_EQ(in.Position(), in.Size());
    auto* v = dynamic_cast<TVerzeichnis*>(o.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->PageSetup()->Orientation(), poLandscape);
    // The record keeps the paper as 210 x 297 mm, so the landscape width of 2970 shows that the
    // orientation is applied on top of it.
    EXPECT_EQ(v->GetRightEdge(), 2970 - 180);
    EXPECT_EQ(v->NormalFont().FontHeight(), 33) << "a loaded sheet has its fonts";
    TMemoryStream out;
    WriteObjectToStream(v, out);
    // The expected text also passes through Hex and ToHex, so both sides have the same spacing and
    // only bytes are compared.
    EXPECT_EQ(test::ToHex(out.Data()), test::ToHex(test::Hex(LogSheetRecord)));

    TObjectDumper d;
    d.Object(QString(), v);
    EXPECT_TRUE(d.Text().contains(QStringLiteral("25, 20, 18, 17 mm"))) << d.Text().toStdString();
}

} // namespace
} // namespace kv
