/*
 * Offers the languages found on disk as an exclusive group of menu actions and switches between
 * them. The constructor collects codes and file paths in two parallel lists, and an action's
 * trigger calls SetLanguage, which swaps the program's translator and the toolkit's and then sets
 * the check marks.
 */
#include "symboleditor/language_menu.h"

#include "platform/ui/qt_texts.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

namespace kv::symed {

QStringList TLanguageMenu::TranslationFolders() {
    QString app = QCoreApplication::applicationDirPath();
    return {app + "/translations", app};
}

TLanguageMenu::TLanguageMenu(QMenu* Menu, const QStringList& Folders)
    : QObject(Menu), FMenu(Menu), FGroup(new QActionGroup(this)) {
    FLanguages << "de";
    // The empty path keeps both lists in step; index 0 is the language of the source texts and
    // loads no file.
    FFiles << QString();
    FQtTexts = InstallQtTexts(FCurrent);
    for (const QString& folder : Folders) {
        QDir dir(folder);
        for (const QString& f : dir.entryList({"markwerk_*.qm"}, QDir::Files, QDir::Name)) {
            // Cuts off the 9 characters of the prefix and the 3 of the suffix: "markwerk_en.qm"
            // has 14, which leaves "en".
            QString code = f.mid(9, f.size() - 9 - 3);
            if (code.isEmpty() || FLanguages.contains(code)) continue;
            FLanguages << code;
            FFiles << dir.filePath(f);
        }
    }
    for (int i = 0; i < FLanguages.size(); ++i) {
        QLocale loc(FLanguages[i]);
        QString name = loc.nativeLanguageName();
        if (name.isEmpty()) name = FLanguages[i];
        name[0] = name[0].toUpper();
        QAction* a = FMenu->addAction(name);
        a->setCheckable(true);
        a->setChecked(i == 0);
        a->setData(FLanguages[i]);
        FGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, code = FLanguages[i]] { SetLanguage(code); });
    }
}

TLanguageMenu::~TLanguageMenu() {
    if (FTranslator) QCoreApplication::removeTranslator(FTranslator.get());
    if (FQtTexts) QCoreApplication::removeTranslator(FQtTexts.get());
}

bool TLanguageMenu::SetLanguage(const QString& Code) {
    qsizetype i = FLanguages.indexOf(Code);
    if (i < 0) return false;
    std::unique_ptr<QTranslator> next;
    if (i > 0) {
        next = std::make_unique<QTranslator>();
        // Loaded before the old translator is removed, so a failure leaves the current language
        // untouched.
        if (!next->load(FFiles[i])) return false;
    }
    if (FTranslator) QCoreApplication::removeTranslator(FTranslator.get());
    FTranslator = std::move(next);
    if (FTranslator) QCoreApplication::installTranslator(FTranslator.get());
    if (FQtTexts) QCoreApplication::removeTranslator(FQtTexts.get());
    FQtTexts = InstallQtTexts(Code);
    FCurrent = Code;
    for (QAction* a : FGroup->actions())
        a->setChecked(a->data().toString() == Code);
    return true;
}

} // namespace kv::symed
