// Dragging a layer boundary in the borehole view at 1920 x 1080: one drag step (the layer takes the
// depth under the mouse, the layers are sorted and chained again, the view is repainted) beside
// drawing the finished frame as a picture; the ratio of the two is printed at the end (goal: at
// most 5).
//
// The borehole is "BK 1" of the example project of the data folder when it is there, else one made
// here with ten layers.

#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>

using namespace kv;

namespace {

// Works on one project and symbol library held in globals, which load() fills before the
// benchmarks run. BM_LayerDragStep moves the first layer's lower boundary and repaints through
// repaint(), while BM_DrawFinishedFrame paints one frame with it and then only copies the picture.
// TRatioReporter keeps the time of both by function name, and main divides them. The globals have
// to stay until the last benchmark is done; main then frees them in a fixed order.
constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;
// Used for drawing as well as for turning mouse positions into depths; the two must agree, or the
// drag would land beside the boundary.
const TD2DMatrix3x2F View = TD2DMatrix3x2F::Translation(2, 2);

std::unique_ptr<TSymbolList> Library;
std::unique_ptr<TProject> Project;
QString Source;

void load() {
    const QString data = QStringLiteral(KV_DATA_DIR);
    Library = TSymbolList::CreateFromStream(data + QStringLiteral("/KV7Symbole.SYB"));
    // SymbolLibrary does not own the library; main clears it before Library is freed.
    SymbolLibrary = Library.get();
    const QString example = data + QStringLiteral("/examples/Beispielprojekt.KVD");
    if (QFileInfo::exists(example)) {
        TProjectOpenResult r = TProject::Open(example);
        if (r.Status == lsOk && r.Project) {
            for (int32_t i = 0; i < r.Project->Count(); ++i)
                if (r.Project->Profil(i)->Name() == QLatin1String("BK 1")) r.Project->SetActiv(r.Project->Profil(i));
            // The drag reads the boundary of the second layer too, so two layers are the minimum.
            // Without a "BK 1" the project's own active borehole is taken if it has them;
            // otherwise the made project below is used.
            if (r.Project->Activ() && r.Project->Activ()->NumLayers() >= 2) {
                Project = std::move(r.Project);
                Source = QStringLiteral("Beispielprojekt.KVD, ") + Project->Activ()->Name();
                return;
            }
        }
    }
    Project = std::make_unique<TProject>();
    TProfil* b = Project->CreateNewBoreHole();
    // Layers of 0.8 m without gaps, 8 m in all: i = 3 reaches from 2.4 to 3.2. The shortcuts T and
    // S alternate.
    for (int i = 0; i < 10; ++i) {
        int32_t id = 0;
        bool hba = true;
        Library->GetSymbolByShortcut(i % 2 ? "S" : "T", id, hba);
        auto* layer = new TLayer(b->Scale(), i * 0.8, (i + 1) * 0.8);
        layer->SetHBA1(id);
        b->Layers()->Add(layer);
    }
    b->ResortLayers();
    b->UpdateItems();
    Source = QStringLiteral("10 Schichten");
}

void repaint(TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& target = Canvas.RenderTarget();
    Canvas.BeginDraw();
    target.Clear(D2DColor(RGBColor(240, 240, 240)));
    target.SetAntialiasMode(TD2DAntialiasMode::PerPrimitive);
    target.SetTransform(View);
    const TPoint sheet = Project->Sheet();
    const float w = MM10ToDIP(static_cast<float>(sheet.X));
    const float h = MM10ToDIP(static_cast<float>(sheet.Y));
    Canvas.Pen().Width = 2;
    Canvas.Brush().Style = bsSolid;
    Canvas.Brush().Color = clGray;
    // Drawn before the white sheet and shifted by 20, so that only a strip at the right and the
    // bottom stays visible as a shadow.
    Canvas.FillRectangle({20, 20, w + 20, h + 20});
    Canvas.Pen().Color = clBlack;
    Canvas.Brush().Color = clWhite;
    Canvas.Rectangle({0, 0, w, h});
    Project->Draw(Canvas);
    Canvas.EndDraw();
}

/// The depth under a screen point (DIP) in the active borehole's column, snapped to its raster, as
/// the sheet's mouse handling computes it.
double depthAt(TProfil* B, TD2DPoint2F DIP) {
    // Inverts the way from column to screen, so the order of the two matrices must be the one used
    // for drawing.
    TD2DMatrix3x2F m = B->GetZerolineTransformation() * View;
    m.Invert();
    // 96 DIP are one inch, which is 254 tenths of a millimetre.
    const double mm10 = m.TransformPoint(DIP).y * 254.0 / 96.0;
    double depth = B->Scale() * mm10 / UnitsPerMeter;
    // With a raster of 0.05 a depth of 1.23 becomes 24.6 steps, rounded to 25, and so 1.25. A
    // raster of 0 leaves the depth as it is.
    if (B->RasterWidth() > 0) depth = std::round(depth / B->RasterWidth()) * B->RasterWidth();
    return depth;
}

void BM_LayerDragStep(benchmark::State& State) {
    QImage frame(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    TDirect2DCanvas canvas(&frame);
    D2DCreateBrushes(&canvas);
    Project->SetViewMode(vmProfil);
    TProfil* b = Project->Activ();
    // One frame is painted before the clock starts, so that first-time work does not count as a
    // drag step.
    repaint(canvas);
    TLayer* layer = b->Layer(0);
    const double top = layer->SndDepth(), bottom = layer->Depth(), next = b->Layer(1)->Depth();
    // the mouse runs up and down between the layer's top and the next boundary
    const TD2DMatrix3x2F zero = b->GetZerolineTransformation() * View;
    // The reverse of depthAt without the snapping: from a depth to the y on the screen.
    auto screenY = [&](double Depth) { return zero.TransformPoint({0, MM10ToDIP(float(Depth * UnitsPerMeter / b->Scale()))}).y; };
    // With top 0, bottom 0.8 and next 1.6 the mouse runs from 0.16 to 1.44, short of both
    // neighbouring boundaries.
    const float y0 = screenY(top + (bottom - top) * 0.2), y1 = screenY(bottom + (next - bottom) * 0.8);
    int step = 0;
    for (auto _ : State) {
        // Twenty positions including both ends: step 19 gives y1, and step 20 starts again at y0.
        const float y = y0 + (y1 - y0) * static_cast<float>(step++ % 20) / 19.0f;
        const double depth = depthAt(b, {100, y});
        // Snapping can put the depth on the layer's top or above it. Such a step leaves the layer
        // alone and only repaints.
        if (depth > layer->SndDepth()) {
            layer->SetDepth(depth);
            b->ResortLayers();
        }
        repaint(canvas);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The project is shared and this function may be called several times with growing iteration
    // counts, so each call has to leave the boundary where it found it.
    layer->SetDepth(bottom);
    b->ResortLayers();
    State.SetLabel(Source.toStdString());
}
BENCHMARK(BM_LayerDragStep)->Unit(benchmark::kMillisecond);

void BM_DrawFinishedFrame(benchmark::State& State) {
    QImage frame(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the canvas before its image is read as a picture.
        TDirect2DCanvas canvas(&frame);
        D2DCreateBrushes(&canvas);
        repaint(canvas);
    }
    QImage screen(FrameWidth, FrameHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
// The same unit as for BM_LayerDragStep, since the reporter stores times in each benchmark's own
// unit and main divides them directly.
BENCHMARK(BM_DrawFinishedFrame)->Unit(benchmark::kMillisecond);

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& r : Runs)
            if (r.run_type == Run::RT_Iteration) Times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterAllClasses();
    load();
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, so operator[] gives 0; without a frame time
    // no ratio is printed.
    const double step = reporter.Times["BM_LayerDragStep"], frame = reporter.Times["BM_DrawFinishedFrame"];
    if (frame > 0) std::printf("Ziehschritt / fertiges Bild: %.2f (Ziel: höchstens 5)\n", step / frame);
    benchmark::Shutdown();
    // The global pointer is cleared first and the project goes before the library, so nothing is
    // left pointing at freed symbols.
    SymbolLibrary = nullptr;
    Project.reset();
    Library.reset();
    return 0;
}
