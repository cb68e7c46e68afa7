#pragma once
// The commands the main window offers a user now, as the tests that walk every command see them:
// what the menus hold (filled as they are when they open) and the tool bars that are shown, each
// enabled and shown, and each by a name that is the same in every new window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QUrl;

namespace kv::test {

/// A command's name: its object name and text (a tool bar's button: the button's name, text and tip).
QString CommandKey(const QAction* A);

/// The commands a user can reach now, each with its name, in the order of the menus, then the tool
/// bars; of the widgets on a tool bar only the buttons are commands (not the boxes and sliders).
std::vector<std::pair<QString, QAction*>> OfferedCommands(QMainWindow& Window);

/// The command of that name among those offered now; null when it is offered no longer.
QAction* OfferedCommand(QMainWindow& Window, const QString& Key);

/// Chooses the command as a user does: a tool bar's button is clicked, a menu's item triggered.
void ChooseCommand(QAction* A);

/// Takes the addresses the program hands to the desktop, instead of a browser or a viewer, while it
/// lives.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    TUrlCatcher();
    ~TUrlCatcher() override;
    QStringList Urls;
public slots:
    void Open(const QUrl& Url);
};

} // namespace kv::test
