#pragma once
// The "Sprache" menu: German (the texts of the program) and every translation found beside the
// program; choosing one installs its translator, and the windows retranslate themselves.

#include <QObject>
#include <QStringList>
#include <memory>

class QActionGroup;
class QMenu;
class QTranslator;

namespace kv::symed {

class TLanguageMenu : public QObject {
    Q_OBJECT
public:
    explicit TLanguageMenu(QMenu* Menu, const QStringList& Folders = TranslationFolders());
    ~TLanguageMenu() override;

    /// The folders searched for "markwerk_<language>.qm": the program's "translations" folder and
    /// the program's own folder.
    static QStringList TranslationFolders();
    /// Language codes offered: "de" first, then the translations found.
    QStringList Languages() const { return FLanguages; }
    /// Switches to the language; false when its translation cannot be loaded.
    bool SetLanguage(const QString& Code);
    QString Current() const { return FCurrent; }

private:
    QMenu* FMenu;
    QActionGroup* FGroup;
    QStringList FLanguages;
    QStringList FFiles;
    QString FCurrent = "de";
    std::unique_ptr<QTranslator> FTranslator;
    /// The toolkit's own texts (file and colour dialogs, standard buttons) in the same language.
    std::unique_ptr<QTranslator> FQtTexts;
};

} // namespace kv::symed
