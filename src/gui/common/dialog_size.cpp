/*
 * Fits dialogs to the free area of their screen as they are shown. An event filter on the
 * application passes them to FitToScreen, which allows for the desktop's frame, shrinks a window
 * that is too large and moves it into the area. Where even the smallest size of the layout does
 * not fit, scrollContent first puts the content into a scroll area.
 */
#include "gui/common/dialog_size.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace kv::gui {

namespace {

const char* const ScrolledProperty = "kvDialogScrolled";

/// The frame the desktop puts around the window: known once it was shown, a title bar before.
QMargins frameOf(const QWidget& W) {
    if (const QWindow* h = W.windowHandle()) {
        const QMargins m = h->frameMargins();
        // Null margins are taken as not yet known, and the title bar height stands in for them.
        if (!m.isNull()) return m;
    }
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &W);
    return QMargins(0, std::max(bar, 0), 0, 0);
}

/// Moves the window's content into a scroll area; its button boxes stay below it.
void scrollContent(QWidget& W) {
    QLayout* content = W.layout();
    // The property keeps a window that is shown again from being wrapped a second time.
    if (!content || W.property(ScrolledProperty).toBool()) return;
    QList<QWidget*> buttons;
    for (int i = 0; i < content->count(); ++i)
        if (auto* box = qobject_cast<QDialogButtonBox*>(content->itemAt(i)->widget())) buttons << box;
    // Removed in a second pass, since taking items out during the count would shift the indexes.
    for (QWidget* b : buttons)
        content->removeWidget(b);
    // A fixed size set by FixDialogSize would otherwise carry over to the inner widget.
    content->setSizeConstraint(QLayout::SetDefaultConstraint);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("DialogContent"));
    inner->setLayout(content); // takes the layout off the window, with its widgets
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("DialogScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(inner);
    // Possible only now: a widget takes no second layout while it still has its first.
    auto* outer = new QVBoxLayout(&W);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll, 1);
    if (!buttons.isEmpty()) {
        auto* below = new QVBoxLayout;
        below->setContentsMargins(content->contentsMargins().left(), 0, content->contentsMargins().right(),
                                  content->contentsMargins().bottom());
        for (QWidget* b : buttons)
            below->addWidget(b);
        outer->addLayout(below);
    }
    // Lifts size limits left on the window, which would block the resize below.
    W.setMinimumSize(0, 0);
    W.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    W.setProperty(ScrolledProperty, true);
    // as wide as the content with its scroll bar, as high as the content would be
    const QSize want = inner->sizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width(), 0);
    int buttonsHeight = 0;
    for (QWidget* b : buttons)
        buttonsHeight += b->sizeHint().height() + outer->spacing();
    // This may still exceed the screen; FitToScreen cuts it down afterwards.
    W.resize(want.width(), want.height() + buttonsHeight);
}

class TDialogSizes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Spontaneous show events come from the window system, such as on restoring a minimised
        // window, and leave the size alone. The filter returns false throughout, so the dialog
        // still gets the event.
        if (Event->type() != QEvent::Show || Event->spontaneous()) return false;
        auto* d = qobject_cast<QDialog*>(Watched);
        // a message box sizes itself to its text
        if (d && d->isWindow() && !qobject_cast<QMessageBox*>(d)) FitToScreen(*d);
        return false;
    }
};

} // namespace

void FixDialogSize(QDialog& Dialog) {
    if (QLayout* l = Dialog.layout()) l->setSizeConstraint(QLayout::SetFixedSize);
}

void FitToScreen(QWidget& W) {
    const QScreen* screen = W.screen() ? W.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(W);
    const int maxW = std::max(1, area.width() - frame.left() - frame.right());
    const int maxH = std::max(1, area.height() - frame.top() - frame.bottom());
    // Brings the layout up to date, so that the minimum size below reflects the present texts.
    if (QLayout* l = W.layout()) l->activate();
    const QSize least = W.minimumSizeHint().expandedTo(W.minimumSize());
    if (least.width() > maxW || least.height() > maxH || W.width() > maxW || W.height() > maxH) {
        if (least.width() > maxW || least.height() > maxH) scrollContent(W);
        // A minimum above the limit would keep resize from going below it.
        if (W.minimumWidth() > maxW || W.minimumHeight() > maxH)
            W.setMinimumSize(std::min(W.minimumWidth(), maxW), std::min(W.minimumHeight(), maxH));
        W.resize(std::min(W.width(), maxW), std::min(W.height(), maxH));
    }
    // within the area, its frame included
    const int w = W.width() + frame.left() + frame.right();
    const int h = W.height() + frame.top() + frame.bottom();
    // The left edge wins over the right. In an area from 0 to 1920, a window 600 wide at x = 1500
    // moves to 1320.
    const int x = std::max(area.left(), std::min(W.x(), area.left() + area.width() - w));
    const int y = std::max(area.top(), std::min(W.y(), area.top() + area.height() - h));
    if (x != W.x() || y != W.y()) W.move(x, y);
}

void InstallDialogSizes() {
    static bool installed = false;
    // Without an application object nothing is marked as installed, so a later call can still do
    // the work.
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new TDialogSizes(qApp));
}

} // namespace kv::gui
