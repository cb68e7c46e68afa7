// What a window update pays for a large file list on the clipboard (about 11.6 MB, 150,000 entries
// naming one existing file): the check whether an embedded object can be pasted, which every update
// makes, beside reading the list's offers, which a paste does. The update's check looks at the types
// on the clipboard alone, so its cost does not grow with the list (goal: under a millisecond).

#include "core/logsymbols/ole_item.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace kv;

namespace {

constexpr int kEntries = 150000;

QTemporaryDir* Folder = nullptr;

void putFileList() {
    const QString file = Folder->filePath(QStringLiteral("Bohrkern_Foto_Kiste_0001_Aufnahme_vom_Gelaende.txt"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("Kiste 1");
    f.close();
    const QByteArray line = QUrl::fromLocalFile(file).toEncoded() + "\r\n";
    QByteArray list;
    list.reserve(line.size() * kEntries);
    for (int i = 0; i < kEntries; ++i)
        list += line;
    auto* md = new QMimeData;
    md->setData(QStringLiteral("text/uri-list"), list);
    QGuiApplication::clipboard()->setMimeData(md);
    std::printf("file list on the clipboard: %.1f MB\n", list.size() / 1e6);
}

void BM_UpdateCheck(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(OleClipboardMayOffer());
}

void BM_PasteReadsOffers(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(OleClipboardOffers().size());
}

} // namespace

BENCHMARK(BM_UpdateCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteReadsOffers)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    Folder = &folder;
    putFileList();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
