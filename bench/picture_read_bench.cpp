// Reading a large TIFF background picture as the window does: the file's bytes through the reading
// door to the reader program, which decodes it and hands its rows back, taken one by one into the
// picture here. Sizes of 2,000 x 1,600 and 12,000 x 9,600 pixels (an orthophoto of a site, 8-bit grey
// uncompressed to stay within the reading bound): the time per million pixels is printed for both
// (goal: about equal, and the orthophoto well within the reader's time bound of 20 s).

#include "platform/picture/picture_reader.h"
#include "support/grey_tiff.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

using namespace kv;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir d;
    return d;
}

/// An uncompressed 8-bit grey TIFF of Width x Height pixels, a gradient.
QString greyTiff(uint32_t Width, uint32_t Height) {
    const QString name = folder().filePath(QStringLiteral("luftbild%1x%2.tif").arg(Width).arg(Height));
    if (QFile::exists(name)) return name;
    QByteArray row(qsizetype(Width), Qt::Uninitialized);
    for (uint32_t x = 0; x < Width; ++x)
        row[x] = char(x % 251);
    QFile f(name);
    if (f.open(QIODevice::WriteOnly)) f.write(test::GreyTiff(Width, Height, Width * Height, row.repeated(Height)));
    return name;
}

std::map<int64_t, double> Best;

void BM_ReadTiffPicture(benchmark::State& State) {
    const auto width = uint32_t(State.range(0)), height = uint32_t(State.range(1));
    const QString file = greyTiff(width, height);
    double best = 1e30;
    for (auto _ : State) {
        QImage picture;
        QString why;
        const auto t0 = std::chrono::steady_clock::now();
        const bool read = ReadPictureFile(file, picture, &why);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!read || picture.width() != int(width)) {
            const std::string text = why.toStdString();
            State.SkipWithError(text.c_str());
            return;
        }
    }
    Best[int64_t(width) * height] = best;
    State.counters["read_s"] = best;
}

} // namespace

BENCHMARK(BM_ReadTiffPicture)->Args({2000, 1600})->Args({12000, 9600})->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [pixels, seconds] : Best)
        std::printf("%.1f Millionen Pixel: %.2f s, %.3f s je Million Pixel\n", double(pixels) / 1e6, seconds,
                    seconds / (double(pixels) / 1e6));
    benchmark::Shutdown();
    return 0;
}
