/*
 * Loads the toolkit's catalogue for a language, such as qtbase_de, and gives the caller the
 * translator, whose destruction also uninstalls it.
 */
#include "platform/ui/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kv {

std::unique_ptr<QTranslator> InstallQtTexts(const QString& Language) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_") + Language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(t.get());
    return t;
}

} // namespace kv
