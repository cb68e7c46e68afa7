#pragma once
// The welcome panel of the main window, shown while no project is open: a greeting, the version,
// three buttons (new project, open another project, the maker's web site) and two lists, the recently
// used files and the example files.

#include <QWidget>
#include <functional>

class QFontMetrics;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kv {
class TFileInfolist;
}

namespace kv::app {

/// Header items of the two lists.
inline const char* const RecentFilesHeader = "Zuletzt verwendete Dateien";
inline const char* const ExampleFilesHeader = "Beispieldateien";
inline const char* const ShowExamplesText = "Beispieldateien anzeigen";
inline const char* const HideExamplesText = "Beispieldateien ausblenden";
/// Height of one file item in pixels.
constexpr int FileItemHeight = 44;

/// The path shortened to fit Width pixels: leading folders are replaced by "..." one after the other;
/// the root stays. Shortened as far as possible when even the file name does not fit.
QString ShortenPath(const QString& Path, const QFontMetrics& Metrics, int Width);

class TWelcomePanel : public QWidget {
    Q_OBJECT
public:
    explicit TWelcomePanel(QWidget* Parent = nullptr);

    QLabel* LblWelcome = nullptr;
    QLabel* LblVersion = nullptr;
    QPushButton* BtnCreateNewProject = nullptr;
    QPushButton* BtnOpenOtherProject = nullptr;
    QPushButton* BtnVisitWebsite = nullptr;
    QListWidget* FilesPolyList = nullptr;
    QListWidget* ExamplesPolyList = nullptr;
    QLabel* LblExampleslist = nullptr;

    /// Keeps the header item and replaces the others by one item for each entry: from the last entry
    /// to the first (Newest first) or in list order; the caption is the project name, with the words
    /// " (bearbeitet <date>)" when WithDate; under it the path, shortened where the list is too narrow for it.
    void FillList(QListWidget* List, const TFileInfolist& Files, bool NewestFirst, bool WithDate);
    /// The file of an item; empty for the header.
    static QString ItemFile(const QListWidgetItem* Item);

    /// Places the lists and the label by the panel's size and the example list's visibility.
    void ArrangeWelcomePanel();
    bool ExamplesVisible() const { return FExamplesVisible; }
    void SetExamplesVisible(bool Value);

    /// Runs when a file item is clicked (as a link is), or Return is pressed on it.
    std::function<void(const QString& FileName)> OnFileItemOpen;
    /// Runs when the label under the lists is clicked.
    std::function<void()> OnExamplesLabelClick;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    /// The lists' paths shortened again when a list changes its size; Return in a list opens its
    /// current file item.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    /// Opens the file of Item (OnFileItemOpen); nothing for the header.
    void openItem(const QListWidgetItem* Item);
    /// Each file item's caption and its path, shortened to the list's width only where it does not fit.
    void showPaths(QListWidget* List);
    bool FExamplesVisible = true;
};

} // namespace kv::app
