// Filling an A4 column of ten layers with each kind of pattern set, on paper and on screen; on
// screen once with empty brush caches (cold) and once with the brushes already made (warm).

#include "core/class_registration.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace kv;

namespace {

/// A hatch-like symbol: a few lines, a dot and a circle in a 100 x 100 cell.
TSymbol* makeSymbol(TSymbolList& Lib, int32_t Id, TDrawMethod Method) {
    auto* s = new TSymbol;
    s->ID = Id;
    s->DrawMethod = Method;
    for (int i = 0; i < 4; ++i) {
        auto* l = new TDrawLine;
        // Four horizontal lines at y = 10, 35, 60 and 85 end at x = 60, so they stay clear of the
        // circle, which begins at x = 65.
        l->X1 = 0, l->Y1 = 10 + 25 * i, l->X2 = 60, l->Y2 = 10 + 25 * i;
        s->Add(l);
    }
    auto* c = new TDrawCircle;
    c->X1 = 65, c->Y1 = 20, c->X2 = 95, c->Y2 = 50;
    c->BrushStyle = bsClear;
    s->Add(c);
    Lib.Add(s);
    return s;
}

std::unique_ptr<TSymbolList> makeLibrary() {
    auto lib = std::make_unique<TSymbolList>();
    // patternOfKind names the symbols by these ids, so both must change together. Ids 2 and 4
    // share a draw method, which gives the mixed set two different regular symbols.
    makeSymbol(*lib, 1, dmDominant);
    makeSymbol(*lib, 2, dmRegular);
    makeSymbol(*lib, 3, dmRandom);
    makeSymbol(*lib, 4, dmRegular);
    return lib;
}

TPatternStruc patternOfKind(int Kind) {
    TPatternStruc p;
    // Every slot starts with the symbol id -1, so each case sets only the leading slots it needs.
    for (TPaintInfo& i : p) i = TPaintInfo{poFull, -1};
    switch (Kind) {
    case 0: p[0] = {poFull, 1}; break;                          // dominant
    case 1: p[0] = {poFull, 2}; break;                          // regular
    case 2: p[0] = {poFull, 3}; break;                          // random
    default: p[0] = {poLeft, 2}, p[1] = {poRight, 4}, p[2] = {poFull, 3}; break; // mixed with secondary
    }
    return p;
}

// The order follows the cases of patternOfKind; the benchmark argument 0 to 3 indexes both.
const char* const kKinds[] = {"dominant", "regular", "random", "mixed"};
constexpr int kLayers = 10;
constexpr int32_t kColumnWidth = 200;  // 2 cm
constexpr int32_t kColumnHeight = 2700; // 27 cm of an A4 page

void BM_FillPaper(benchmark::State& State) {
    auto lib = makeLibrary();
    TPatternStruc p = patternOfKind(static_cast<int>(State.range(0)));
    QImage img(kColumnWidth + 10, kColumnHeight + 10, QImage::Format_RGB32);
    for (auto _ : State) {
        img.fill(Qt::white);
        // The canvas is made and destroyed inside the timed loop and counts with the fill, while
        // the library is kept for all iterations.
        TPainterCanvas c(&img);
        // Multiplying before dividing keeps the bounds exact, and each layer starts where the last
        // one ended: layer 3 runs from 810 to 1080.
        for (int i = 0; i < kLayers; ++i)
            lib->DrawArea(0, i * kColumnHeight / kLayers, kColumnWidth, (i + 1) * kColumnHeight / kLayers, c, p, clWhite,
                          clWhite, 100);
    }
    State.SetLabel(kKinds[State.range(0)]);
}

void fillScreen(TSymbolList& Lib, const TPatternStruc& P, QImage& Img) {
    TDirect2DCanvas c(&Img, 1.0f);
    c.BeginDraw();
    // The paper column converted at 96 DIP to the inch: 20 mm / 25.4 * 96 = 75.6 and 270 mm / 25.4
    // * 96 = 1020.5. A change of kColumnWidth or kColumnHeight has to be repeated here.
    const float w = 75.6f, h = 1020.5f; // the column in DIP
    for (int i = 0; i < kLayers; ++i)
        Lib.DrawArea(TD2DRectF{0, i * h / kLayers, w, (i + 1) * h / kLayers}, c, P, clWhite, clWhite, 100.0f);
    c.EndDraw();
}

void BM_FillScreenCold(benchmark::State& State) {
    TPatternStruc p = patternOfKind(static_cast<int>(State.range(0)));
    QImage img(100, 1100, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        // Building the library is kept off the clock, so that the time covers the fill and the
        // making of its brushes.
        State.PauseTiming();
        auto lib = makeLibrary(); // empty brush caches
        State.ResumeTiming();
        fillScreen(*lib, p, img);
    }
    State.SetLabel(kKinds[State.range(0)]);
}

void BM_FillScreenWarm(benchmark::State& State) {
    // One library serves all iterations, because its brush caches must survive from one fill to
    // the next.
    auto lib = makeLibrary();
    TPatternStruc p = patternOfKind(static_cast<int>(State.range(0)));
    QImage img(100, 1100, QImage::Format_ARGB32_Premultiplied);
    fillScreen(*lib, p, img); // makes the brush
    for (auto _ : State) fillScreen(*lib, p, img);
    State.SetLabel(kKinds[State.range(0)]);
}

} // namespace

// DenseRange includes both ends, so each benchmark runs four times, once for each entry of kKinds.
BENCHMARK(BM_FillPaper)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillScreenCold)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillScreenWarm)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must be set before the application object is made, as Qt chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterAllClasses();
    ColorPrint = false;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
