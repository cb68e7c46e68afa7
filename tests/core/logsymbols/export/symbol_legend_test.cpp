// The legend entries of the symbols beside a log on the screen where the paper has them, and the
// water level's legend-text editing through the editor registry.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <numbers>

namespace kv {
namespace {

constexpr float PixelsPerDIP = 254.0f / 96.0f; // one pixel per 0.1 mm

struct TEntry {
    std::unique_ptr<TSpecialSymbol> Sample;
    int Kind = -1;       ///< the kind the legend sets before the entry (-1: none)
    int32_t Width = 798; ///< the entry's width, 0.1 mm
    QRect Cell;          ///< where it landed in the picture
};

int dark(const QImage& Img, QRect Area) {
    int n = 0;
    Area = Area.intersected(Img.rect());
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += qGray(Img.pixel(x, y)) < 128;
    return n;
}

/// The box of the dark pixels in Area; a null box where there are none.
QRect inkBox(const QImage& Img, QRect Area) {
    QRect box;
    Area = Area.intersected(Img.rect());
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (qGray(Img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

class SymbolLegend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = TSymbolList::CreateFromStream(QString(KV_DATA_DIR) + "/KV7Symbole.SYB").release();
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    void SetUp() override {
        savedLibrary = SymbolLibrary;
        savedMask = DepthMask;
        savedFS = DefaultFormatSettings();
        SymbolLibrary = library;
        DepthMask = QStringLiteral("<DEPTH>");
        DefaultFormatSettings().DecimalSeparator = ',';
    }
    void TearDown() override {
        SymbolLibrary = savedLibrary;
        DepthMask = savedMask;
        DefaultFormatSettings() = savedFS;
    }
    static inline TSymbolList* library = nullptr;
    TSymbolList* savedLibrary = nullptr;
    QString savedMask;
    TFormatSettings savedFS;
};

TEST_F(SymbolLegend, EveryEntryOnTheScreen) {
    // the legend's samples (depth 1 m, scale 100, width 300; ranges to 1.8 m; dip 1.5 m; SPT 0.35 m, 1:50)
    std::vector<TEntry> entries;
    auto add = [&](std::unique_ptr<TSpecialSymbol> S, int Kind, int32_t Width) {
        if (S->SndDepth() > 1.0 && S->ClassID() != ssSPT) S->SetSndDepth(1.8);
        entries.push_back(TEntry{std::move(S), Kind, Width, {}});
    };
    auto water = [] {
        auto w = TWaterlevelSymbol::CreateWithValues(1.0, 100, 300, 0);
        w->SetDateText(QStringLiteral("3.5.24"));
        w->SetSndDepth(1.8);
        return w;
    };
    for (int k = 0; k <= versickernd; ++k)
        add(water(), k, 800);
    for (TSampleType k : {stSonderprobe, stBohrkern, stGlas, stWasserprobe, stHeadSpace}) {
        auto s = TSampleSymbol::CreateWithValues(1.0, 100, 300, 0);
        s->SetContainerName(QStringLiteral("GP"));
        s->SetSampleNumber(QStringLiteral("7"));
        add(std::move(s), k, 800);
    }
    for (int k = 0; k <= ctFest; ++k)
        add(TConsistenceSymbol::CreateWithValues(1.0, 100, 300, 0), k, 1500);
    for (int k = 0; k <= dtSehrDicht; ++k)
        add(TDensitySymbol::CreateWithValues(1.0, 100, 300, 0), k, 1500);
    auto dip = TInklinSymbol::CreateWithValues(1.5, 100, 300, 0);
    dip->SetDirection(120 * std::numbers::pi / 180);
    dip->SetInklination(35 * std::numbers::pi / 180);
    TInklinSymbol* dipSample = dip.get();
    add(std::move(dip), -1, 798);
    auto cored = TCored::CreateWithValues(1.0, 100, 300, 0);
    TCored* coredSample = cored.get();
    add(std::move(cored), -1, 798);
    add(TWetSymbol::CreateWithValues(1.0, 100, 300, 0), -1, 798);
    add(TFracSymbol::CreateWithValues(1.0, 100, 300, 0), -1, 798);
    for (bool n30 : {false, true}) {
        auto spt = TSPTSymbol::CreateWithValues(0.35, 50, 300, 0);
        spt->SetN30Only(n30);
        spt->SetBlows(0, 2), spt->SetBlows(1, 3), spt->SetBlows(2, 4);
        add(std::move(spt), -1, 800);
    }

    // two columns of entries 20 mm apart, each drawn on paper (1/10 mm a pixel) and on the screen (one
    // pixel per 0.1 mm, the render target at the cell's top-left, as the legend draws); the samples lie
    // at their depth, so the cell is moved up by it, as the paper legend is
    const int columnHeight = 13 * 200 + 60;
    QImage paper = test::BlankImage(100 + 1700 + 1600, columnHeight), screen = paper;
    const TStreamFont font; // the legend's element font where the project has none
    auto place = [&](auto&& Draw) {
        int x = 100, y = 60; // the sample's label lies left of its cell
        for (TEntry& e : entries) {
            if (y + 200 > columnHeight) x += 1700, y = 60;
            if (e.Kind >= 0) e.Sample->SetSubTypeID(e.Kind);
            Draw(e, x, y - Round32(e.Sample->Depth() * UnitsPerMeter / e.Sample->Scale()));
            e.Cell = QRect(x, y - 60, e.Width, 160);
            y += 200;
        }
    };
    {
        TPainterCanvas c(&paper);
        font.GetFont(c.Font());
        place([&](TEntry& e, int x, int top) { e.Sample->DrawAsLegend(TRect{x, top, x + e.Width, top + 100}, c); });
    }
    {
        TDirect2DCanvas c(&screen, PixelsPerDIP);
        c.BeginDraw();
        D2DSetFont(&font, &c);
        place([&](TEntry& e, int x, int top) {
            c.RenderTarget().SetTransform(
                TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(x)), MM10ToDIP(static_cast<float>(top))));
            e.Sample->DrawAsLegend(c, TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(e.Width)), MM10ToDIP(100)});
        });
        c.EndDraw();
    }
    test::SavePicture(paper, "log_symbols_paper_legend");
    test::SavePicture(screen, "log_symbols_screen_legend");

    for (const TEntry& e : entries) {
        SCOPED_TRACE(e.Sample->ClassName().toStdString() + " " + std::to_string(e.Kind));
        // the screen's entry where the paper's is: its glyph and its text, wrapped alike, within less
        // than a millimetre (the faults were 1 to 1.7 mm); nothing beyond the cell's right
        const QRect area(e.Cell.left() - 100, e.Cell.top(), e.Cell.width() + 100, e.Cell.height());
        const QRect p = inkBox(paper, area), s = inkBox(screen, area);
        ASSERT_FALSE(p.isNull());
        EXPECT_LE(std::abs(p.left() - s.left()), 8) << p.left() << " " << s.left();
        EXPECT_LE(std::abs(p.right() - s.right()), 8) << p.right() << " " << s.right();
        EXPECT_LE(std::abs(p.top() - s.top()), 8) << p.top() << " " << s.top();
        EXPECT_LE(std::abs(p.bottom() - s.bottom()), 8) << p.bottom() << " " << s.bottom();
        EXPECT_LE(s.right(), e.Cell.right());
    }
    // the samples keep their own values
    EXPECT_NEAR(dipSample->Direction() * 180 / std::numbers::pi, 120, 1e-9);
    EXPECT_NEAR(dipSample->Inklination() * 180 / std::numbers::pi, 35, 1e-9);
    EXPECT_EQ(coredSample->LegendHeight(), 140);
    auto* sample = static_cast<TSampleSymbol*>(entries[5].Sample.get());
    EXPECT_EQ(sample->ContainerName(), "GP");
    EXPECT_EQ(sample->GetSampleNumber(), "7");
    EXPECT_EQ(sample->TextExt(), 105);
    auto* spt = static_cast<TSPTSymbol*>(entries.back().Sample.get());
    EXPECT_EQ(spt->GetBlows(0), 2);
    EXPECT_EQ(spt->Scale(), 50);
}

TEST_F(SymbolLegend, WaterLevelLegendTextThroughItsEditor) {
    TWaterlevelSymbol w;
    w.SetDateText(QStringLiteral("alt"));
    const QString name = QString::fromLatin1(TWaterlevelSymbol::LegendEditorName);
    RegisterEditor(name, {});
    w.EditLegend(); // no box: nothing happens
    EXPECT_EQ(w.DateText(), "alt");
    void* seen = nullptr;
    RegisterEditor(name, [&](void* Item) {
        seen = Item;
        static_cast<TWaterlevelSymbol*>(Item)->SetDateText(QStringLiteral("neu"));
        return EditChanged;
    });
    w.EditLegend();
    RegisterEditor(name, {});
    EXPECT_EQ(seen, &w);
    EXPECT_EQ(w.DateText(), "neu");
}

} // namespace
} // namespace kv
