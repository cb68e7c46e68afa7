// Printing to PDF: the example project's every view through the PDF printer, beside drawing the same
// sheets into PDF files the way kvfile render does; and a cross-section of 200 boreholes beside ten
// sections of 20 (BM_SectionGrowth reports the ratio; linear growth keeps it near 1).

#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/print_ui.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/printing/printer.h"
#include "render.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace kv;

namespace {

// Sets up one shared environment on first use, then times PDF output of projects opened from disk.
// Each benchmark calls data() before it opens or builds a project, because that call installs the
// global symbol library, the data folder and the printer's answer to the file name question.
// Projects are prepared outside the timed loops. The section projects are generated, saved and
// reopened first, and secondsToPrint gives BM_SectionGrowth its own clock for two workloads of 200
// boreholes each.
const TViewMode Views[] = {vmProfil, vmVerzeichnis, vmAusbau, vmSchnitt, vmLegende, vmKarte, vmDrawing};

// Owns what the globals point to: SymbolLibrary holds a bare pointer to Lib's object and the
// printer callback captures this, so the object has to stay in place for as long as anything
// prints.
struct Data {
    QTemporaryDir Dir;
    std::unique_ptr<TSymbolList> Lib;
    int Files = 0;
    Data() {
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        Printer().OnAskPdfFileName = [this](const QString&) {
            // Names cycle through p0.pdf to p7.pdf: the ninth print, with Files at 8, writes
            // p0.pdf again, so at most eight of them pile up however many iterations run.
            return Dir.filePath(QStringLiteral("p%1.pdf").arg(Files++ % 8));
        };
    }
};

Data& data() {
    static Data d;
    return d;
}

std::unique_ptr<TProject> example() {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    return std::move(r.Project);
}

void BM_PrintExampleToPdf(benchmark::State& State) {
    data();
    std::unique_ptr<TProject> p = example();
    if (!p) State.SkipWithError("Beispielprojekt fehlt");
    for (auto _ : State)
        for (TViewMode v : Views) {
            p->SetViewMode(v);
            p->PrintPDF();
        }
}

void BM_KvfileRenderExampleToPdf(benchmark::State& State) {
    Data& d = data();
    std::unique_ptr<TProject> p = example();
    if (!p) State.SkipWithError("Beispielprojekt fehlt");
    for (auto _ : State)
        for (TViewMode v : Views) {
            // every page of the paged views, as the print does
            p->SetViewMode(v);
            // The view is set before this because GetNumPages is not told which view to count. The
            // views without paging go through the loop once, with Page 0.
            const int pages = v == vmVerzeichnis || v == vmLegende ? p->GetNumPages() : 1;
            for (int page = 1; page <= pages; ++page) {
                TProjectRenderOptions o;
                o.View = v;
                o.Page = (v == vmVerzeichnis || v == vmLegende) ? page : 0;
                RenderProject(*p, d.Dir.filePath(QStringLiteral("r.pdf")), o);
            }
        }
}

/// A project whose one section holds N boreholes of eight layers each.
std::unique_ptr<TProject> sectionProject(int N) {
    auto p = std::make_unique<TProject>();
    for (int b = 0; b < N; ++b) {
        TProfil* pr = p->CreateNewBoreHole();
        pr->SetName(QString("BK %1").arg(b + 1));
        pr->SetAltitude(100 + (b % 9) * 0.5);
        pr->SetX(10.0 * b);
        double top = 0;
        for (int l = 0; l < 8; ++l) {
            // Thickness runs 0.5, 0.75, 1.0 and repeats, and each layer begins where the last one
            // ended, so the eight layers reach 5.75 m without gaps.
            const double bottom = top + 0.5 + 0.25 * (l % 3);
            auto* layer = new TLayer(pr->Scale(), top, bottom);
            // The flag is global, so its value is kept and put back; it is off only while SetHBA1
            // runs, and the layer's name is set explicitly afterwards.
            const bool described = CreateDescription;
            CreateDescription = false;
            layer->SetHBA1(1 + (l + b) % 10);
            CreateDescription = described;
            layer->SetName(QString("Schicht %1").arg(l + 1));
            pr->Layers()->Add(layer);
            top = bottom;
        }
        pr->ResortLayers();
        pr->UpdateItems();
        p->Schnitt()->Add(pr);
    }
    // through the file, as a project is printed after it was opened
    const QString file = data().Dir.filePath(QStringLiteral("schnitt%1.KVD").arg(N));
    p->SaveToStream(file);
    TProjectOpenResult r = TProject::Open(file);
    // PrintPDF takes no view, so the section view is chosen here once for the prints that follow.
    r.Project->SetViewMode(vmSchnitt);
    return std::move(r.Project);
}

double secondsToPrint(TProject& P) {
    const auto t0 = std::chrono::steady_clock::now();
    P.PrintPDF();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Section200(benchmark::State& State) {
    data();
    std::unique_ptr<TProject> p = sectionProject(200);
    for (auto _ : State)
        p->PrintPDF();
}

// Ten prints of 20 boreholes cover the same 200 as one iteration of BM_Section200, which makes the
// two times directly comparable.
void BM_Section20TenTimes(benchmark::State& State) {
    data();
    std::unique_ptr<TProject> p = sectionProject(20);
    for (auto _ : State)
        for (int i = 0; i < 10; ++i)
            p->PrintPDF();
}

/// The best of the runs of each; the ratio as a counter.
void BM_SectionGrowth(benchmark::State& State) {
    data();
    std::unique_ptr<TProject> big = sectionProject(200);
    std::unique_ptr<TProject> small = sectionProject(20);
    double bestBig = 1e30, bestSmall = 1e30;
    qint64 smallSize = 0;
    for (auto _ : State) {
        double s = 0;
        for (int i = 0; i < 10; ++i)
            s += secondsToPrint(*small);
        // Read before the big print, while LastPdfFile still names a small section's file; it is
        // the size of one such file, not of all ten.
        smallSize = QFileInfo(Printer().LastPdfFile()).size();
        bestSmall = std::min(bestSmall, s);
        bestBig = std::min(bestBig, secondsToPrint(*big));
    }
    State.counters["pdf_small_kB"] = smallSize / 1e3;
    State.counters["200_ms"] = bestBig * 1e3;
    State.counters["10x20_ms"] = bestSmall * 1e3;
    // With 420 ms for the big section and 400 ms for the ten small prints the ratio is 1.05; a
    // cost growing with the square of the boreholes would push it towards 10.
    State.counters["ratio"] = bestBig / bestSmall;
    State.counters["boreholes_big"] = big->Schnitt()->Count();
    State.counters["pdf_big_kB"] = QFileInfo(Printer().LastPdfFile()).size() / 1e3;
}

} // namespace

BENCHMARK(BM_PrintExampleToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvfileRenderExampleToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section20TenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QGuiApplication>(argc, argv);
}
