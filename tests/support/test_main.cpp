// Test entry point: a headless application (fonts, painting, clipboard, widgets), every stored class
// registered, and a data folder and settings file of its own, so that no test touches the user's.
#include "core/class_registration.h"
#include "platform/rtl/format_settings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// ctest runs a long program in parts through googletest's sharding variables. googletest has chosen the
// part's tests before the global set-up; a test that starts this program again for one test of its own
// (a second program, a replay) must not hand them on, or the second program would run a part of that one test.
class TNoShardsForChildren : public ::testing::Environment {
public:
    void SetUp() override {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};
} // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KV_DATA_FOLDER", (home.path() + "/data/").toUtf8());
    qputenv("KV_REGISTRY_FILE", (home.path() + "/registry.reg").toUtf8());
    QApplication app(argc, argv);
    // The separators shown to the user are the point's in every run, whatever the process locale: a
    // test of the German display pins its own (test::TFormatPin). The runs in de_DE.UTF-8 then show
    // that nothing else of what the program writes or shows follows the process locale.
    kv::DefaultFormatSettings() = kv::TFormatSettings{};
    ::testing::InitGoogleTest(&argc, argv);
    kv::RegisterAllClasses();
    ::testing::AddGlobalTestEnvironment(new TNoShardsForChildren);
    return RUN_ALL_TESTS();
}
