// Test entry point: a headless GUI application (fonts, painting, clipboard) and every stored class registered.
#include "core/class_registration.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::RegisterAllClasses();
    return RUN_ALL_TESTS();
}
