/*
 * Shows a start page with buttons, a list of recent files and a list of examples that can be
 * hidden. FillList stores each file's path and caption in its item, and showPaths makes the
 * visible text from them, again whenever the list's viewport changes its width. A click and the
 * Return key both end in openItem, which hands the path to the OnFileItemOpen callback. Positions
 * are computed in ArrangeWelcomePanel, which runs at construction, on each resize and when the
 * examples are switched.
 */
#include "app/welcome_panel.h"

#include "core/project/recent_files.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <functional>

namespace kv::app {

namespace {

constexpr int ListLeft = 300;
// Top of both the first button and the recent files, so the two columns start level.
constexpr int ListTop = 110;
constexpr int ExamplesHeight = 190;
/// The item's own caption, without the path under it.
constexpr int CaptionRole = Qt::UserRole + 1;
/// Pixels an item's text keeps from either side of the list's viewport.
constexpr int ItemTextMargin = 6;

// The heading is a list item like the others but cannot be selected. It carries no file, and so
// clicks and Return on it do nothing.
QListWidgetItem* headerItem(const QString& Text) {
    auto* item = new QListWidgetItem(Text);
    item->setFlags(Qt::ItemIsEnabled);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    return item;
}

} // namespace

// Expects "/" as separator. "C:/a/b/c.txt" is tried as "C:/.../b/c.txt", then as "C:/.../c.txt",
// and the first form that fits is returned. The shortest form is returned even if it is still too
// wide, as the file name is never cut.
QString ShortenPath(const QString& Path, const QFontMetrics& Metrics, int Width) {
    if (Metrics.horizontalAdvance(Path) <= Width) return Path;
    QStringList parts = Path.split(QLatin1Char('/'));
    // parts[0] is the root ("" for an absolute path, a drive or the first folder otherwise); the last
    // part is the file name. Leading folders after the root give way to "..." one at a time.
    if (parts.size() < 3) return Path;
    const QString root = parts.takeFirst();
    QString shortened = Path;
    // The last part is the file name; the loop stops before it would be removed.
    while (parts.size() > 1) {
        parts.removeFirst();
        shortened = root + QStringLiteral("/.../") + parts.join(QLatin1Char('/'));
        if (Metrics.horizontalAdvance(shortened) <= Width) break;
    }
    return shortened;
}

TWelcomePanel::TWelcomePanel(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("PanelWelcome"));
    // Without this the widget would not paint the white Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    LblWelcome = new QLabel(QStringLiteral("Willkommen zu Koral Vist"), this);
    QFont f = LblWelcome->font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    f.setBold(true);
    LblWelcome->setFont(f);
    LblWelcome->setGeometry(20, 16, 600, 44);
    LblVersion = new QLabel(this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblVersion->setGeometry(22, 62, 260, 22);

    auto button = [this](const QString& Name, const QString& Text, int Top) {
        auto* b = new QPushButton(Text, this);
        b->setObjectName(Name);
        b->setGeometry(20, Top, 250, 36);
        return b;
    };
    BtnCreateNewProject =
        button(QStringLiteral("BtnCreateNewProject"), QStringLiteral("Ein neues Projekt erstellen"), ListTop);
    BtnOpenOtherProject = button(QStringLiteral("BtnOpenOtherProject"),
                                 QStringLiteral("Ein anderes Projekt öffnen..."), ListTop + 46);
    BtnVisitWebsite = button(QStringLiteral("BtnVisitWebsite"), QStringLiteral("Koral Vist Website besuchen"),
                             ListTop + 92);

    auto list = [this](const QString& Name, const QString& Header) {
        auto* l = new QListWidget(this);
        l->setObjectName(Name);
        l->setWordWrap(false);
        l->addItem(headerItem(Header));
        // The viewport is watched for its size, which also changes when a scroll bar appears; the
        // list itself is watched for keys.
        l->viewport()->installEventFilter(this);
        // Return on the current item opens it too
        l->installEventFilter(this);
        // a file item is a link: a click opens it (a double click begins with that click)
        connect(l, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { openItem(Item); });
        return l;
    };
    FilesPolyList = list(QStringLiteral("FilesPolyList"), QString::fromUtf8(RecentFilesHeader));
    ExamplesPolyList = list(QStringLiteral("ExamplesPolyList"), QString::fromUtf8(ExampleFilesHeader));

    LblExampleslist = new QLabel(this);
    LblExampleslist->setObjectName(QStringLiteral("LblExampleslist"));
    LblExampleslist->setTextFormat(Qt::RichText);
    connect(LblExampleslist, &QLabel::linkActivated, this, [this] {
        if (OnExamplesLabelClick) OnExamplesLabelClick();
    });
    // Comes last because it places both lists and the label, which must exist by then.
    ArrangeWelcomePanel();
}

// An empty result stands for no file, be it a null item or the heading; the other methods rely on
// this to skip such items.
QString TWelcomePanel::ItemFile(const QListWidgetItem* Item) {
    return Item ? Item->data(Qt::UserRole).toString() : QString();
}

// Replaces the entries below the heading. Files is only read; what an item needs later is copied
// into it.
void TWelcomePanel::FillList(QListWidget* List, const TFileInfolist& Files, bool NewestFirst, bool WithDate) {
    // Row 0 is the heading and stays. takeItem gives up ownership of the item, so it has to be
    // deleted here.
    while (List->count() > 1)
        delete List->takeItem(1);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (int32_t k = 0; k < Files.Count(); ++k) {
        // NewestFirst walks the list from its end: with three files k = 0 takes index 2 and k = 2
        // takes index 0.
        const TFileListInfo* e =
            static_cast<TFileListInfo*>(Files.Items(NewestFirst ? Files.Count() - 1 - k : k));
        QString caption = e->ProjectName.isEmpty() ? QString::fromUtf8(NoProjectName) : e->ProjectName;
        if (WithDate)
            caption += QStringLiteral(" (%1 %2)")
                           .arg(QStringLiteral("bearbeitet"),
                                german.toString(e->DateModified.date(), QLocale::ShortFormat));
        auto* item = new QListWidgetItem;
        item->setData(Qt::UserRole, e->Filename);
        // The caption is kept apart from the visible text so that showPaths can rebuild that text
        // for any width.
        item->setData(CaptionRole, caption);
        item->setToolTip(e->Filename);
        item->setSizeHint(QSize(0, FileItemHeight));
        List->addItem(item);
    }
    // The new items have no text until this call.
    showPaths(List);
}

// Starts from the full path each time, never from the text shown, so folders dropped in a narrow
// list come back when it grows.
void TWelcomePanel::showPaths(QListWidget* List) {
    // the room the list gives an item's text now: the paths are shortened by it as the list is sized
    const QFontMetrics fm(List->font());
    // Spacing and margin are taken off on both sides, hence the factor 2.
    const int width = List->viewport()->width() - 2 * (List->spacing() + ItemTextMargin);
    for (int i = 1; i < List->count(); ++i) {
        QListWidgetItem* item = List->item(i);
        const QString file = ItemFile(item);
        if (file.isEmpty()) continue;
        const QString text = item->data(CaptionRole).toString() + QLatin1Char('\n') + ShortenPath(file, fm, width);
        // Unchanged texts are not set again, which spares the list a new layout on each small
        // resize.
        if (item->text() != text) item->setText(text);
    }
}

// The common end of click and key; it does nothing for the heading or while no callback is set.
void TWelcomePanel::openItem(const QListWidgetItem* Item) {
    const QString file = ItemFile(Item);
    if (!file.isEmpty() && OnFileItemOpen) OnFileItemOpen(file);
}

// Handles keys sent to the lists and resizes of their viewports. Only a Return that opens a file
// is consumed; all else goes on to its receiver.
bool TWelcomePanel::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress)
        for (QListWidget* list : {FilesPolyList, ExamplesPolyList})
            if (list && Watched == list) {
                const auto* key = static_cast<QKeyEvent*>(Event);
                // Enter on the keypad carries the keypad modifier, so that one is masked out; with
                // Shift, Ctrl or Alt the key is left to the list.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                    (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && list->currentItem() &&
                    !ItemFile(list->currentItem()).isEmpty()) {
                    openItem(list->currentItem());
                    return true;
                }
            }
    if (Event->type() == QEvent::Resize)
        for (QListWidget* list : {FilesPolyList, ExamplesPolyList})
            if (list && Watched == list->viewport()) showPaths(list);
    return QWidget::eventFilter(Watched, Event);
}

void TWelcomePanel::SetExamplesVisible(bool Value) {
    FExamplesVisible = Value;
    ArrangeWelcomePanel();
}

// At a height of 600 the recent list gets 600 - 110 - 39 = 451 pixels and ends at 561, above the
// label at 569. With the examples it gets 261 and ends at 371; the examples then run from 375 to
// 557.
void TWelcomePanel::ArrangeWelcomePanel() {
    const int w = std::max(width() - ListLeft - 28, 100);
    int recentHeight = height() - ListTop - 39;
    ExamplesPolyList->setVisible(FExamplesVisible);
    if (FExamplesVisible) {
        LblExampleslist->setText(
            QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(HideExamplesText)));
        recentHeight -= ExamplesHeight;
    } else {
        LblExampleslist->setText(
            QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(ShowExamplesText)));
    }
    // Keeps room for one file item in a very low window, where the difference could even be
    // negative.
    recentHeight = std::max(recentHeight, FileItemHeight);
    FilesPolyList->setGeometry(ListLeft, ListTop, w, recentHeight);
    ExamplesPolyList->setGeometry(ListLeft, ListTop + recentHeight + 4, w, ExamplesHeight - 8);
    LblExampleslist->setGeometry(ListLeft, height() - 31, w, 22);
}

// Children have fixed geometries and no layout, so each new size needs this call.
void TWelcomePanel::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    ArrangeWelcomePanel();
}

} // namespace kv::app
