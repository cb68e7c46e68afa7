// The entry of a fuzz program in the test build, in place of libFuzzer's: the program's one target runs
// over every file of the folders (or the files) named on the command line, as the fuzz run starts from
// them (a folder that is not there holds none), and once over no bytes at all. A crash or a sanitizer
// report ends the program, as it would end the fuzz run.
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    kv::fuzz::Initialize();
    if (kv::fuzz::Targets().size() != 1) {
        std::fprintf(stderr, "fuzz: a fuzz program holds exactly one target\n");
        return 2;
    }
    const kv::fuzz::TFuzzTarget target = kv::fuzz::Targets().front();
    QStringList inputs{QString()}; // the empty input first
    for (int i = 1; i < argc; ++i) {
        const QFileInfo arg(QString::fromLocal8Bit(argv[i]));
        if (arg.isDir()) {
            for (const QFileInfo& f : QDir(arg.filePath()).entryInfoList(QDir::Files, QDir::Name))
                inputs << f.filePath();
        } else if (arg.isFile()) {
            inputs << arg.filePath();
        } else {
            std::fprintf(stderr, "fuzz %s: %s: no inputs there\n", target.Name, argv[i]);
        }
    }
    for (const QString& input : inputs) {
        QByteArray bytes;
        if (!input.isEmpty()) {
            QFile f(input);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", qPrintable(input));
                return 2;
            }
            bytes = f.readAll();
        }
        std::fprintf(stderr, "fuzz %s: %s (%lld bytes)\n", target.Name, qPrintable(input),
                     static_cast<long long>(bytes.size()));
        kv::fuzz::Run(target.Entry, reinterpret_cast<const uint8_t*>(bytes.constData()),
                      static_cast<size_t>(bytes.size()));
    }
    std::fprintf(stderr, "fuzz %s: %lld inputs read without fault\n", target.Name, static_cast<long long>(inputs.size()));
    return 0;
}
