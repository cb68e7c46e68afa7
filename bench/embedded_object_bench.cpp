// The memory an embedded object of 200 MB costs: a file embedded in a borehole (as when a file is
// pasted or chosen), and the project saved with it. The counters give the peak of the resident memory
// over what the program held before the object came, in multiples of the object's size (goal: about
// 2): insert_x while the object is made, save_x while the project with it is saved.

#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/column/sort_list.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kv;

namespace {

constexpr qint64 kObjectBytes = qint64(200) << 20;

/// A value of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char* Name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(Name))
            return line.mid(qstrlen(Name) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

/// The high-water mark starts again from the present resident memory.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void BM_EmbeddedObjectMemory(benchmark::State& State) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("messdaten.bin"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 131 + 7) & 0xFF);
        for (qint64 n = 0; n < kObjectBytes; n += block.size())
            out.write(block);
    }
    double insertX = 0, saveX = 0;
    for (auto _ : State) {
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        const qint64 before = statusBytes("VmRSS");
        resetPeak();
        auto item = std::make_unique<TOLEItem>();
        if (item->InsertFromFile(file) != 1) State.SkipWithError("Einbetten fehlgeschlagen");
        b->SpSymbols()->Add(item.release());
        insertX = double(statusBytes("VmHWM") - before) / double(kObjectBytes);
        resetPeak();
        p.SaveToStream(dir.filePath(QStringLiteral("mit-objekt.KVD")));
        saveX = double(statusBytes("VmHWM") - before) / double(kObjectBytes);
    }
    State.counters["insert_x"] = insertX;
    State.counters["save_x"] = saveX;
    State.counters["object_MB"] = double(kObjectBytes >> 20);
}

} // namespace

BENCHMARK(BM_EmbeddedObjectMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QGuiApplication>(argc, argv, [] { CreateBackup = false; });
}
