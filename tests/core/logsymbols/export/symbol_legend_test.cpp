// The legend entries of the symbols beside a log on the screen, as the legend lays them out, and the
// water level's legend-text editing through the editor registry.

#include "core/foundation/d2d_tools.h"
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

    // two columns of entries 20 mm apart, each drawn with the render target at its cell's top-left;
    // the samples lie at their depth, so the cell is moved up by it, as the paper legend is
    const int columnHeight = 13 * 200 + 60;
    QImage img = test::BlankImage(100 + 1700 + 1600, columnHeight);
    {
        TDirect2DCanvas c(&img, PixelsPerDIP);
        c.BeginDraw();
        c.Font().SetSize(7);
        int x = 100, y = 60; // the sample's label lies left of its cell
        for (TEntry& e : entries) {
            if (y + 200 > columnHeight) x += 1700, y = 60;
            if (e.Kind >= 0) e.Sample->SetSubTypeID(e.Kind);
            const float depth =
                MM10ToDIP(static_cast<float>(e.Sample->Depth() * UnitsPerMeter / e.Sample->Scale()));
            c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(
                MM10ToDIP(static_cast<float>(x)), MM10ToDIP(static_cast<float>(y)) - depth));
            e.Sample->DrawAsLegend(c,
                                   TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(e.Width)), MM10ToDIP(100)});
            e.Cell = QRect(x, y - 60, e.Width, 160);
            y += 200;
        }
        c.EndDraw();
    }
    test::SavePicture(img, "log_symbols_screen_legend");

    for (const TEntry& e : entries) {
        SCOPED_TRACE(e.Sample->ClassName().toStdString() + " " + std::to_string(e.Kind));
        // the symbol at the cell's left, the text beside it where each kind puts it, nothing beyond
        // the cell's right
        int textLeft = 80; // the narrow ranges
        switch (e.Sample->ClassID()) {
        case ssWaterlevel:
            textLeft = 150 + 50;
            break;
        case ssSample:
            textLeft = 25 + 20 + 60 + 25;
            break;
        case ssInklination:
            textLeft = 205 + 50;
            break;
        case ssCored: // 170 from the lines, drawn 1 mm left of the stretch's own left edge
            textLeft = 160;
            break;
        case ssSPT:
            // the legend's counts 10, 15, 23 at 20 blows per cm: the longest bar, or the N30 sum
            textLeft = (static_cast<TSPTSymbol*>(e.Sample.get())->N30Only() ? 38 : 23) * 100 / 20 + 20 + 50;
            break;
        }
        EXPECT_GT(dark(img, QRect(e.Cell.left() - 10, e.Cell.top(), textLeft, e.Cell.height())), 20);
        EXPECT_EQ(dark(img, QRect(e.Cell.left() + textLeft - 4, e.Cell.top(), 4, e.Cell.height())), 0);
        EXPECT_GT(dark(img, QRect(e.Cell.left() + textLeft, e.Cell.top(), 40, e.Cell.height())), 30);
        EXPECT_EQ(dark(img, QRect(e.Cell.right() + 40, e.Cell.top(), 60, e.Cell.height())), 0);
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
