#pragma once
// What a user does with the mouse and the keyboard on the widgets of a window test: mouse events on a
// widget, a right click that opens a context menu, an item of an open menu (and its submenus) chosen
// with the mouse, and the answer to a modal dialog that a step opens.

#include <QApplication>
#include <QEvent>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QMenu;
class QMenuBar;

namespace kv {
class TDrawItem;
class TProfil;
struct TD2DMatrix3x2F;
} // namespace kv

namespace kv::test {

/// One mouse event on W at At (W's coordinates), delivered as the window system delivers it.
void SendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At,
               Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
/// The mouse moved to From, a press of Button there, moves in Steps to To, the release there.
void DragWith(QWidget* W, Qt::MouseButton Button, QPointF From, QPointF To, int Steps = 4,
              Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
/// A right click on W at At: the press, then the context-menu event a desktop sends with it, unless
/// the press opened a menu already. The menu that is open then; null when none opened.
QMenu* RightClick(QWidget* W, QPointF At);
/// The popup menu open now; null when none is.
QMenu* OpenMenu();
/// Chooses an item of the open Menu with the mouse: each text of Path (access keys "&" left out) names
/// an item of the menu open at that step, the last one is triggered, those before it open their
/// submenus. False, with every menu closed, when an item is not there, hidden or disabled.
bool ChooseMenuItem(QMenu* Menu, const QStringList& Path);
/// Opens the menu of the menu bar titled Path's first text with a click and chooses the rest of Path
/// in it as ChooseMenuItem does.
bool ChooseFromMenuBar(QMenuBar* Bar, const QStringList& Path);
/// Where a user finds layer Index of the borehole view's column B on the screen drawn through View (the
/// window's transform): in the middle of the column, at Fraction of the layer's height (1: its lower
/// boundary).
QPointF LayerPointOnScreen(const TProfil& B, const TD2DMatrix3x2F& View, int Index, double Fraction = 0.5);
/// The middle of a draw item beside B's log on the screen drawn through View.
QPointF ItemPointOnScreen(const TProfil& B, const TDrawItem& Item, const TD2DMatrix3x2F& View);
/// Closes every popup menu that is open.
void CloseMenus();

/// Runs Step on the modal dialog of type D once it is open; the step that opens it runs after this
/// call. A dialog that does not open within a generous bound fails the test.
template <class D> void WhenOpen(std::function<void(D&)> Step) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, Step] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dlg) {
            if (++*tries < 5000) return;
            ADD_FAILURE() << "the dialog " << D::staticMetaObject.className() << " did not open";
        }
        poll->stop();
        poll->deleteLater();
        if (dlg) Step(*dlg);
    });
    poll->start(2);
}

} // namespace kv::test
