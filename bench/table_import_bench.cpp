// Importing a layer table of 10,000 and of 100,000 rows as the window does: the text file read and
// parsed, every row checked and made a layer of the active borehole as one import step, the layers
// shown in the layer table; then the import taken back. Time and memory should grow with the rows,
// not faster: the seconds per 1,000 rows of both sizes are printed at the end (goal: about equal, and
// 100,000 rows in seconds).

#include "app/layer_grid.h"
#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace kv;
using namespace kv::app;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir d;
    return d;
}

/// A table text of Rows layers, 0.1 m each (100,000 rows reach 10,000 m), with the columns a layer
/// table export writes.
QString tableFile(int Rows) {
    const QString name = folder().filePath(QStringLiteral("schichten%1.txt").arg(Rows));
    if (QFile::exists(name)) return name;
    QByteArray text = "\tTiefe [m]\tBeschreibung\tBemerkungen\tBeschaffenheit nach Bohrgut\t"
                      "Beschaffenheit nach Bohrvorgang\tFarbe\tKalkgehalt\tBodengruppe\r\n";
    for (int r = 0; r < Rows; ++r) {
        const int cm = (r + 1) * 10;
        text += QByteArray::number(r + 1) + '\t' + QByteArray::number(cm / 100) + '.' +
                QByteArray::number(cm % 100).rightJustified(2, '0') +
                "\tSand, schwach schluffig, kiesig\tSchicht " + QByteArray::number(r + 1) +
                "\tfeucht\tleicht zu bohren\tbraun\t+\tSU\r\n";
    }
    QFile f(name);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return name;
}

struct TTimes {
    double Read = 0, Import = 0, Show = 0, Undo = 0;
    double Total() const { return Read + Import + Show + Undo; }
};
std::map<int, TTimes> Best;

void BM_ImportTable(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    auto s = [](Clock::duration D) { return std::chrono::duration<double>(D).count(); };
    const int rows = static_cast<int>(State.range(0));
    const QString file = tableFile(rows);
    TLayerGrid grid;
    grid.setColumnCount(LayerTableColumns);
    TTimes best{1e30, 1e30, 1e30, 1e30};
    for (auto _ : State) {
        std::unique_ptr<IOpenProject> p = CreateNewProject();
        const auto t0 = Clock::now();
        const QList<QStringList> read = ReadTableFile(file);
        const auto t1 = Clock::now();
        int percent = -1;
        bool applied = false;
        try {
            applied = ImportLayerRows(*p, read, false, [&percent](int Percent) {
                percent = Percent;
                return true;
            });
        } catch (const Exception& e) {
            const std::string why = e.Message().toStdString();
            State.SkipWithError(why.c_str());
            return;
        }
        const auto t2 = Clock::now();
        QList<QStringList> shown = p->LayerRows();
        shown.removeFirst();
        grid.ShowLayers(shown);
        const auto t3 = Clock::now();
        const bool undone = p->Document()->UndoImport();
        const auto t4 = Clock::now();
        if (!applied || percent != 100 || shown.size() != rows || !undone)
            State.SkipWithError("Import unvollständig");
        best.Read = std::min(best.Read, s(t1 - t0));
        best.Import = std::min(best.Import, s(t2 - t1));
        best.Show = std::min(best.Show, s(t3 - t2));
        best.Undo = std::min(best.Undo, s(t4 - t3));
        grid.setRowCount(0);
    }
    Best[rows] = best;
    State.counters["read_s"] = best.Read;
    State.counters["import_s"] = best.Import;
    State.counters["show_s"] = best.Show;
    State.counters["undo_s"] = best.Undo;
}

} // namespace

BENCHMARK(BM_ImportTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QApplication>(argc, argv, {}, [] {
        for (const auto& [rows, t] : Best)
            std::printf("%d Zeilen: lesen %.2f s, Schichten %.2f s, Tabelle %.2f s, zurücknehmen %.2f s; "
                        "%.3f s je 1.000 Zeilen\n",
                        rows, t.Read, t.Import, t.Show, t.Undo, t.Total() / rows * 1000.0);
    });
}
