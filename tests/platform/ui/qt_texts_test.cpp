#include "platform/ui/qt_texts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace kv;

// The toolkit's standard buttons read German while the translation is installed, and English again
// once it is gone; a language the toolkit has no translation for installs nothing.
TEST(QtTexts, StandardButtonsFollowTheInstalledLanguage) {
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    EXPECT_EQ(cancel(), "Cancel");
    {
        std::unique_ptr<QTranslator> de = InstallQtTexts(QStringLiteral("de"));
        ASSERT_NE(de, nullptr);
        EXPECT_EQ(cancel(), "Abbrechen");
    }
    EXPECT_EQ(cancel(), "Cancel");
    EXPECT_EQ(InstallQtTexts(QStringLiteral("xx")), nullptr);
    EXPECT_EQ(cancel(), "Cancel");
}
