// Importing a SEP file with its print file of 10,000, 40,000 and 100,000 layers, as the window does:
// the file read whole, every layer record made a layer of a new borehole (with a sample each), the
// print file's texts given to their layers, and the borehole applied as one import step; then the
// import taken back. Time should grow with the layers, not faster: the seconds per 1,000 layers of each
// size are printed at the end (goal: about equal, and 100,000 layers in seconds).

#include "bench_main.h"
#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace kv;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir d;
    return d;
}

void writeFile(const QString& Name, const QByteArray& Data) {
    QFile f(Name);
    if (f.open(QIODevice::WriteOnly)) f.write(Data);
}

/// A SEP file of Layers layers, 0.1 m each (100,000 layers reach 10,000 m), each with a sample, and the
/// print file beside it with a text for every layer.
QString sepFile(int Layers) {
    const QString name = folder().filePath(QStringLiteral("bohrung%1.sep").arg(Layers));
    if (QFile::exists(name)) return name;
    QByteArray header(80, ' ');
    header.replace(10, 3, "  2");
    header.replace(14, 9, "BK Tiefer");
    QByteArray sep = "Kopfzeile\r\n" + header + "\r\n", prn;
    for (int r = 0; r < Layers; ++r) {
        const int cm = (r + 1) * 10;
        const QByteArray depth = QByteArray::number(cm / 100) + '.' + QByteArray::number(cm % 100).rightJustified(2, '0');
        const QByteArray top = QByteArray::number(r * 10 / 100) + '.' + QByteArray::number(r * 10 % 100).rightJustified(2, '0');
        sep += "BK1SEP    100" + depth + "/Holozaen/mS,fS;u/Sand/braun/feucht/" + top + "-" + depth + "(GP" +
               QByteArray::number(r + 1) + ")\r\n";
        prn += depth + " Holozaen,Auelehm/Sand,mittel;schluffig/Flusssand/braun/Schicht " + QByteArray::number(r + 1) +
               "\r\n\r\n";
    }
    writeFile(name, sep);
    writeFile(folder().filePath(QStringLiteral("bohrung%1.PRN").arg(Layers)), prn);
    return name;
}

struct TTimes {
    double Import = 0, Undo = 0;
};
std::map<int, TTimes> Best;

void BM_ImportSep(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    auto s = [](Clock::duration D) { return std::chrono::duration<double>(D).count(); };
    const int layers = static_cast<int>(State.range(0));
    const QString file = sepFile(layers);
    TTimes best{1e30, 1e30};
    for (auto _ : State) {
        TProject p;
        const auto t0 = Clock::now();
        TProfil* b = nullptr;
        try {
            b = CreateSepProfil(p, file, {true, true, false, true, false});
        } catch (const Exception& e) {
            const std::string why = e.Message().toStdString();
            State.SkipWithError(why.c_str());
            return;
        }
        const auto t1 = Clock::now();
        if (!b || b->NumLayers() != layers || b->SymbolCount() != layers ||
            b->Layer(layers - 1)->Remark() != QStringLiteral("Schicht %1").arg(layers))
            State.SkipWithError("Import unvollständig");
        const bool undone = p.UndoImport();
        const auto t2 = Clock::now();
        if (!undone || p.Count() != 0) State.SkipWithError("nicht zurückgenommen");
        best.Import = std::min(best.Import, s(t1 - t0));
        best.Undo = std::min(best.Undo, s(t2 - t1));
    }
    Best[layers] = best;
    State.counters["import_s"] = best.Import;
    State.counters["undo_s"] = best.Undo;
}

} // namespace

BENCHMARK(BM_ImportSep)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return bench::RunProjectBenchmarks<QGuiApplication>(
        argc, argv, [] { SetMessageService(std::make_unique<THeadlessMessages>()); },
        [] {
            for (const auto& [layers, t] : Best)
                std::printf("%d Schichten: einlesen %.2f s, zurücknehmen %.2f s; %.3f s je 1.000 Schichten\n",
                            layers, t.Import, t.Undo, (t.Import + t.Undo) / layers * 1000.0);
        });
}
