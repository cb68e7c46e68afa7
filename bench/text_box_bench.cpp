// Texts of 100,000 characters (one word, tabs, ordinary words) fitted into a field of the layer log
// sheet, wrapped as the log's descriptions are, and a log-sheet page holding one of them printed to PDF.
// Wrapping and measuring take time linear in the text's length: each of these stays well under a second.

#include "core/borehole/borehole.h"
#include "core/class_registration.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

using namespace kv;

namespace {

constexpr qsizetype Length = 100000;

/// 0: one word, 1: tabs, 2: ordinary words.
QString longText(int64_t Kind) {
    if (Kind == 0) return QString(Length, QLatin1Char('x'));
    if (Kind == 1) return QString(Length, QLatin1Char('\t'));
    const QString words = QStringLiteral("Schluff, stark feinsandig, schwach tonig, steif bis halbfest, braun, ");
    QString s;
    while (s.size() < Length)
        s += words;
    return s.left(Length);
}

const char* kindName(int64_t Kind) {
    return Kind == 0 ? "word" : Kind == 1 ? "tabs" : "words";
}

void BM_FitIntoField(benchmark::State& State) {
    const QString text = longText(State.range(0));
    const TStreamFont font;
    for (auto _ : State) {
        // field a) of a row of the forms: 92.5 x 8 mm
        const TTextBoxLayout l = FitTextBox(text, 925, 80, font, TextBoxMode(0));
        benchmark::DoNotOptimize(l.Lines.size());
    }
    State.SetLabel(kindName(State.range(0)));
}

void BM_WrapWhole(benchmark::State& State) {
    const QString text = longText(State.range(0));
    const TStreamFont font;
    const TTextBoxMeasure measure = FontTextBoxMeasure(font);
    for (auto _ : State) {
        const std::vector<QString> lines = WrapTextToWidth(text, 925, 35, measure, {});
        benchmark::DoNotOptimize(lines.size());
    }
    State.SetLabel(kindName(State.range(0)));
}

void BM_DrawWrappedOnPaper(benchmark::State& State) {
    // the borehole log's description box on the paper canvas
    const QString text = longText(State.range(0));
    QImage img(400, 400, QImage::Format_RGB32);
    for (auto _ : State) {
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(2540, 2540);
        c.SetViewportExtEx(96, 96);
        c.Font().Height = 35;
        benchmark::DoNotOptimize(DrawWrappedText(c, text, TRect{0, 0, 600, 600}));
    }
    State.SetLabel(kindName(State.range(0)));
}

void BM_LogSheetPageToPdf(benchmark::State& State) {
    // a borehole whose first layer's name is the long text, its log-sheet page printed to PDF
    ResetSettingsVariables();
    LayerListStyle = static_cast<int32_t>(State.range(1));
    TStreamFont font;
    TProfil profil(&font, &font);
    auto* layer = new TLayer(profil.Scale(), 0, 1.5);
    layer->SetName(longText(State.range(0)));
    layer->SetCondMaterial(longText(State.range(0)));
    profil.Layers()->Add(layer);
    profil.ResortLayers();
    TVerzeichnis sheet;
    sheet.SetProfil(&profil);
    for (auto _ : State) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(254);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        {
            TPainterCanvas c(&pdf);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(254, 254);
            c.SetViewportExtEx(254, 254);
            const QString t = QStringLiteral("Text");
            sheet.DrawPage(c, 1, t, t, t, t, t, t, t);
        }
        benchmark::DoNotOptimize(bytes.size());
    }
    State.SetLabel(std::string(kindName(State.range(0))) + " form " + std::to_string(State.range(1)));
}

} // namespace

BENCHMARK(BM_FitIntoField)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapWhole)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWrappedOnPaper)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogSheetPageToPdf)
    ->ArgsProduct({{0, 1, 2}, {0, 3}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetRegistryStore(TRegistryStore::CreateMemory());
    RegisterAllClasses();
    ResetSettingsVariables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
