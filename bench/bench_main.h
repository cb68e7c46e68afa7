#pragma once
// The start of a benchmark program that works on projects: Qt without a screen, a data folder of its
// own, settings in memory and every stored class registered; then the benchmarks named on the command
// line.

#include "core/class_registration.h"
#include "core/settings/settings_variables.h"
#include "platform/registry/registry_store.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace kv::bench {

/// Runs the benchmarks in an application of kind App (QGuiApplication, or QApplication for those that
/// make widgets). Prepare runs once everything is set up, before the benchmarks; Report after them,
/// for the program's own lines of figures. Returns the program's exit code.
template <class App>
int RunProjectBenchmarks(int& argc, char** argv, const std::function<void()>& Prepare = {},
                         const std::function<void()>& Report = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KV_DATA_FOLDER", (home.path() + "/data/").toUtf8());
    App app(argc, argv);
    SetRegistryStore(TRegistryStore::CreateMemory());
    RegisterAllClasses();
    ResetSettingsVariables();
    if (Prepare) Prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (Report) Report();
    benchmark::Shutdown();
    return 0;
}

} // namespace kv::bench
