// A project of 1,000 boreholes with 30 layers and 10 special symbols each: opening it (TProject::Open),
// saving it, and reading its bytes raw. BM_OpenToRawRatio reports how many times the raw read opening
// costs (goal: at most 20).

#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace kv;

namespace {

// Builds one big project file on first use and measures opening, saving and raw reading against
// it. File() makes the ProjectFile when a benchmark first asks for it, and later calls share the
// same path and size, so the costly generation happens once and outside the timed loops. Three
// benchmarks turn the file's size into a throughput; the fourth keeps its own clock to compare
// opening with the plain read. The temporary folder lives as long as that static object, so the
// file outlasts the single benchmarks.
constexpr int kBoreholes = 1000;
constexpr int kLayers = 30;
constexpr int kSymbols = 10;

/// The generated project, saved once into a temporary folder.
struct ProjectFile {
    QTemporaryDir Dir;
    QString Path;
    qint64 Size = 0;

    ProjectFile() {
        Path = Dir.filePath("gross.KVD");
        TProject p;
        p.SetName("Großprojekt");
        p.SetDateText("01.02.2025");
        for (int b = 0; b < kBoreholes; ++b) {
            TProfil* pr = p.CreateNewBoreHole();
            pr->SetName(QString("BK %1").arg(b + 1));
            pr->SetRechts(3500000 + 7.5 * b);
            pr->SetHoch(5600000 + 3.25 * b);
            pr->SetAltitude(100 + b % 17);
            double top = 0;
            for (int l = 0; l < kLayers; ++l) {
                // Thickness cycles from 0.2 to 0.5 m in steps of 0.05: seven layers make 2.45 m,
                // so the 30 layers reach 10.25 m.
                const double bottom = top + 0.2 + 0.05 * (l % 7);
                auto* layer = new TLayer(pr->Scale(), top, bottom);
                // Both codes are set with the global flag off, and its old value returns before
                // the texts below are filled in.
                const bool described = CreateDescription;
                CreateDescription = false;
                layer->SetHBA1(1 + l % 10);
                layer->SetNBA1(l % 3 == 0 ? 5 : -1);
                CreateDescription = described;
                layer->SetName(QString("Sand, schwach schluffig, Schicht %1").arg(l + 1));
                layer->SetColor("graubraun");
                layer->SetSoilGroup("SU");
                layer->SetCondMaterial("erdfeucht");
                pr->Layers()->Add(layer);
                top = bottom;
            }
            pr->ResortLayers();
            for (int s = 0; s < kSymbols; ++s) {
                // top now holds the borehole's end, so the symbols spread over its length: at
                // 10.25 m the ten sit from 0.5 to 9.725 m. As top is a double, the division keeps
                // its fraction.
                const double depth = 0.5 + s * top / kSymbols;
                if (s % 2 == 0) {
                    auto w = TWaterlevelSymbol::CreateWithValues(depth, pr->Scale(), pr->SignWidthLeft(), 0);
                    w->SetDateText("01.02.2025");
                    // After release() the unique_ptr no longer deletes the symbol; the list
                    // receives the bare pointer.
                    pr->SpSymbols()->Add(w.release());
                } else {
                    auto sample = TSampleSymbol::CreateWithValues(depth, pr->Scale(), pr->SignWidthLeft(), 0);
                    sample->SetSampleNumber(QString::number(s));
                    pr->SpSymbols()->Add(sample.release());
                }
            }
            pr->UpdateItems();
        }
        p.SaveToStream(Path);
        Size = QFile(Path).size();
    }
};

ProjectFile& File() {
    static ProjectFile f;
    return f;
}

// Reads the file whole without parsing it, the base that opening is compared with; a file that
// cannot be opened gives an empty array.
QByteArray readRaw(const QString& Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void BM_ProjectOpen(benchmark::State& State) {
    ProjectFile& f = File();
    for (auto _ : State) {
        // r goes out of scope inside the loop, so the measured time includes taking the opened
        // project down again.
        TProjectOpenResult r = TProject::Open(f.Path);
        if (r.Status != lsOk) State.SkipWithError("Öffnen fehlgeschlagen");
        benchmark::DoNotOptimize(r.Project.get());
    }
    State.SetBytesProcessed(State.iterations() * f.Size);
}

void BM_ProjectSave(benchmark::State& State) {
    ProjectFile& f = File();
    TProjectOpenResult r = TProject::Open(f.Path);
    if (r.Status != lsOk) State.SkipWithError("Öffnen fehlgeschlagen");
    // A name of its own keeps the shared file unchanged for the other benchmarks; each iteration
    // writes to this same path.
    const QString out = f.Dir.filePath("gespeichert.KVD");
    CreateBackup = false;
    for (auto _ : State)
        r.Project->SaveToStream(out);
    State.SetBytesProcessed(State.iterations() * f.Size);
}

void BM_ProjectReadRaw(benchmark::State& State) {
    ProjectFile& f = File();
    for (auto _ : State) {
        QByteArray b = readRaw(f.Path);
        benchmark::DoNotOptimize(b.data());
    }
    State.SetBytesProcessed(State.iterations() * f.Size);
}

/// Opening and the raw read, each the best of its runs; the ratio as a counter.
void BM_OpenToRawRatio(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    ProjectFile& f = File();
    double bestOpen = 1e30, bestRaw = 1e30;
    for (auto _ : State) {
        auto t0 = Clock::now();
        QByteArray b = readRaw(f.Path);
        benchmark::DoNotOptimize(b.data());
        auto t1 = Clock::now();
        TProjectOpenResult r = TProject::Open(f.Path);
        benchmark::DoNotOptimize(r.Project.get());
        // Taken while r still lives, so freeing the project is left out of the opening time. t1
        // both ends the raw read and starts the opening.
        auto t2 = Clock::now();
        bestRaw = std::min(bestRaw, std::chrono::duration<double>(t1 - t0).count());
        bestOpen = std::min(bestOpen, std::chrono::duration<double>(t2 - t1).count());
    }
    State.counters["open_ms"] = bestOpen * 1e3;
    State.counters["raw_ms"] = bestRaw * 1e3;
    // Best against best, so a single slow run does not distort the result: 5 ms raw and 80 ms for
    // opening give 16.
    State.counters["ratio"] = bestOpen / bestRaw;
    State.counters["MB"] = f.Size / 1e6;
}

} // namespace

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectReadRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToRawRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QGuiApplication>(argc, argv);
}
