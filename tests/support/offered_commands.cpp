/*
 * Lists the commands a shown main window offers, finds one again by its key and chooses it, and
 * catches the addresses handed to the desktop meanwhile. OfferedCommands walks the menu bar and
 * then the visible tool bars; OfferedCommand repeats that walk on every call, so its answer
 * follows the window's present state. The window must be shown first, since the tool bars and
 * buttons of a hidden window do not count as visible.
 */
#include "support/offered_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>
#include <functional>
#include <set>

namespace kv::test {

namespace {

QAbstractButton* buttonOf(const QAction* A) {
    auto* w = qobject_cast<const QWidgetAction*>(A);
    return w ? qobject_cast<QAbstractButton*>(w->defaultWidget()) : nullptr;
}

const char* const Schemes[] = {"http", "https", "file", "mailto"};

} // namespace

QString CommandKey(const QAction* A) {
    if (QAbstractButton* b = buttonOf(A))
        return b->objectName() + QLatin1Char('|') + b->text() + QLatin1Char('|') + b->toolTip();
    return A->objectName() + QLatin1Char('|') + A->text();
}

std::vector<std::pair<QString, QAction*>> OfferedCommands(QMainWindow& Window) {
    std::vector<std::pair<QString, QAction*>> out;
    std::set<QAction*> seen;
    auto take = [&](QAction* A) {
        if (A->isSeparator() || A->menu() || !A->isVisible() || !A->isEnabled()) return;
        if (qobject_cast<QWidgetAction*>(A)) {
            // A box or slider has no button and drops out here; a button must itself be shown and
            // enabled, whatever its action says.
            QAbstractButton* b = buttonOf(A);
            if (!b || !b->isVisible() || !b->isEnabled()) return;
        }
        // An action met in a menu and again on a tool bar is listed once, at its first place.
        if (seen.insert(A).second) out.emplace_back(CommandKey(A), A);
    };
    std::function<void(QMenu*)> walk = [&](QMenu* M) {
        // A menu filled on opening gets its items through this signal, so it must come before
        // actions() is read.
        emit M->aboutToShow();
        for (QAction* a : M->actions()) {
            if (!a->isVisible() || !a->isEnabled()) continue;
            if (a->menu())
                walk(a->menu());
            else
                take(a);
        }
    };
    for (QAction* a : Window.menuBar()->actions())
        if (a->menu() && a->isVisible() && a->isEnabled()) walk(a->menu());
    for (QToolBar* bar : Window.findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions())
                take(a);
    return out;
}

QAction* OfferedCommand(QMainWindow& Window, const QString& Key) {
    for (const auto& [key, a] : OfferedCommands(Window))
        if (key == Key) return a;
    return nullptr;
}

void ChooseCommand(QAction* A) {
    if (QAbstractButton* b = buttonOf(A))
        b->click();
    else if (!qobject_cast<QWidgetAction*>(A))
        A->trigger();
}

TUrlCatcher::TUrlCatcher() {
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

TUrlCatcher::~TUrlCatcher() {
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TUrlCatcher::Open(const QUrl& Url) {
    Urls << Url.toString();
}

} // namespace kv::test
