// Reading the settings at the program's start: a settings file with N values under one key (100,000 to
// 300,000; 300,000 make some 7.4 MB, inside the 64 MB bound) is read into the store and every setting
// of the program is read from it (TInitInfo::ReadFromfile), as the main window does before it shows.
// The time must grow in proportion to N (the complexity Google Benchmark fits is printed as "BigO").

#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_store.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kv;

namespace {

/// A settings file with Count values under the program's own "Program" key, beside its usual settings.
QString settingsFile(const QTemporaryDir& Dir, int64_t Count) {
    const QString path = Dir.filePath(QStringLiteral("registry-%1.reg").arg(Count));
    if (QFile::exists(path)) return path;
    QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Terravon\\Koral Vist\\7.0\\Program]\n"
                      "\"DefaultScale\"=dword:00000064\n";
    text.reserve(static_cast<qsizetype>(Count) * 26 + 200);
    for (int64_t i = 0; i < Count; ++i)
        text += "\"Eintrag" + QByteArray::number(i) + "\"=\"Wert " + QByteArray::number(i % 97) + "\"\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return {};
    return path;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_SettingsReadAtStart(benchmark::State& State) {
    const int64_t count = State.range(0);
    const QString path = settingsFile(folder(), count);
    if (path.isEmpty()) {
        State.SkipWithError("the settings file cannot be written");
        return;
    }
    for (auto _ : State) {
        auto store = TRegistryStore::CreateFile(path);
        SetRegistryStore(store);
        TInitInfo info(RegistryKey);
        info.ReadFromfile();
        benchmark::DoNotOptimize(DefaultScale);
    }
    SetRegistryStore(TRegistryStore::CreateMemory());
    State.SetComplexityN(count);
    State.SetBytesProcessed(State.iterations() * QFile(path).size());
    State.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}

/// Reading the file into the store alone, and looking up every one of its values by name once.
void BM_SettingsLookUpEveryValue(benchmark::State& State) {
    const int64_t count = State.range(0);
    const QString path = settingsFile(folder(), count);
    const QStringList key = {"HKEY_CURRENT_USER", "Software", "Terravon", "Koral Vist", "7.0", "Program"};
    for (auto _ : State) {
        auto store = TRegistryStore::CreateFile(path);
        const QStringList names = store->ValueNames(key);
        int64_t found = 0;
        for (const QString& n : names)
            found += store->Value(key, n).has_value();
        if (found != count + 1) State.SkipWithError("a value was not found");
    }
    State.SetComplexityN(count);
}

} // namespace

BENCHMARK(BM_SettingsReadAtStart)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SettingsLookUpEveryValue)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
