/*
 * Plays a user's mouse on Qt widgets with synthetic events and works out the window points to aim
 * it at. The two point functions send column or item coordinates through the zero-line transform
 * and the view. Drags and right clicks are built from SendMouse, whose events are handled before
 * it returns; the menu steps find or wait for the popup that is open and click the item's
 * rectangle. Nothing is remembered between calls: the open popup is what Qt reports.
 */
#include "support/window_steps.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/settings/settings_variables.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

namespace kv::test {

QPointF LayerPointOnScreen(const TProfil& B, const TD2DMatrix3x2F& View, int Index, double Fraction) {
    const TLayer* l = B.Layer(Index);
    // The factors run from the inside out: the shift by SignWidthLeft, then the zero line, and the
    // view last. In another order the view's zoom would miss the shift.
    const TD2DMatrix3x2F m =
        TD2DMatrix3x2F::Translation(MM10ToDIP(float(B.SignWidthLeft())), 0) * B.GetZerolineTransformation() * View;
    // SndDepth is the layer's upper end here: from 2 to 4, a Fraction of 0.5 gives 3 and 1 gives
    // 4.
    const double depth = l->SndDepth() + (l->Depth() - l->SndDepth()) * Fraction;
    const TD2DPoint2F p = m.TransformPoint({MM10ToDIP(float(l->DepthWidth() + B.ProfilWidth() / 2)),
                                            MM10ToDIP(float(depth * UnitsPerMeter / B.Scale()))});
    return {p.x, p.y};
}

QPointF ItemPointOnScreen(const TProfil& B, const TDrawItem& Item, const TD2DMatrix3x2F& View) {
    const TD2DRectF r = Item.GetDIP_Rect();
    const TD2DPoint2F p = (Item.GetTransformation() * B.GetZerolineTransformation() * View)
                              .TransformPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return {p.x, p.y};
}

void SendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At,
               Qt::KeyboardModifiers Modifiers) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Button, Buttons, Modifiers);
    QApplication::sendEvent(W, &e);
}

void DragWith(QWidget* W, Qt::MouseButton Button, QPointF From, QPointF To, int Steps,
              Qt::KeyboardModifiers Modifiers) {
    SendMouse(W, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, From, Modifiers);
    SendMouse(W, QEvent::MouseButtonPress, Button, Button, From, Modifiers);
    // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100, so the pointer is at To
    // before the release. Zero Steps sends no move and divides nothing.
    for (int i = 1; i <= Steps; ++i)
        SendMouse(W, QEvent::MouseMove, Qt::NoButton, Button, From + (To - From) * i / Steps, Modifiers);
    SendMouse(W, QEvent::MouseButtonRelease, Button, Qt::NoButton, To, Modifiers);
}

QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void CloseMenus() {
    while (QWidget* p = QApplication::activePopupWidget())
        p->close();
}

QMenu* RightClick(QWidget* W, QPointF At) {
    SendMouse(W, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
    // A menu run with exec() would hold this call until it closed, so RightClick suits menus that
    // are shown without blocking.
    SendMouse(W, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, At);
    if (!OpenMenu()) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, At.toPoint(), W->mapToGlobal(At.toPoint()));
        QApplication::sendEvent(W, &e);
    }
    // the release goes to the menu when one opened (it has the mouse then)
    if (!OpenMenu()) SendMouse(W, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, At);
    QApplication::processEvents();
    return OpenMenu();
}

namespace {

QAction* itemOf(const QMenu& Menu, const QString& Text) {
    for (QAction* a : Menu.actions())
        if (!a->isSeparator() && a->isVisible() && QString(a->text()).remove(QLatin1Char('&')) == Text)
            return a;
    return nullptr;
}

} // namespace

bool ChooseFromMenuBar(QMenuBar* Bar, const QStringList& Path) {
    QAction* title = nullptr;
    for (QAction* a : Bar->actions())
        if (a->isVisible() && QString(a->text()).remove(QLatin1Char('&')) == Path.value(0)) title = a;
    if (!title || !title->menu()) {
        ADD_FAILURE() << "no menu \"" << Path.value(0).toStdString() << "\" in the menu bar";
        return false;
    }
    QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->actionGeometry(title).center());
    // With one text in Path the rest is empty, and the call just leaves the menu open and returns
    // true.
    return ChooseMenuItem(title->menu(), Path.mid(1));
}

bool ChooseMenuItem(QMenu* Menu, const QStringList& Path) {
    QMenu* menu = Menu;
    for (const QString& text : Path) {
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); })) {
            ADD_FAILURE() << "the menu before \"" << text.toStdString() << "\" is not open";
            CloseMenus();
            return false;
        }
        QAction* a = itemOf(*menu, text);
        if (!a || !a->isEnabled()) {
            ADD_FAILURE() << "no enabled item \"" << text.toStdString() << "\" in the menu";
            CloseMenus();
            return false;
        }
        const QPoint at = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        // Null for an item without a submenu: harmless after the last text, a failure at the top
        // of the loop when more follow.
        menu = a->menu();
    }
    return true;
}

} // namespace kv::test
