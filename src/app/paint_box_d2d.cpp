#include "app/paint_box_d2d.h"

#include "gui/column/drag_image.h"
#include "platform/d2d/direct2d_canvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace kv::app {

TTVPaintBoxD2D::TTVPaintBoxD2D(QWidget* Parent)
    : QWidget(Parent), FD2DCanvas(std::make_unique<TDirect2DCanvas>(this, 1.0f)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::WheelFocus);
}

TTVPaintBoxD2D::~TTVPaintBoxD2D() = default;

TD2DPoint2F TTVPaintBoxD2D::DeviceToDIP(QPointF P) const {
    return {static_cast<float>(P.x()), static_cast<float>(P.y())};
}

void TTVPaintBoxD2D::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!FCreatedReported) {
        FCreatedReported = true;
        if (AfterD2CanvasCreate) AfterD2CanvasCreate(this);
    }
}

void TTVPaintBoxD2D::mousePressEvent(QMouseEvent* Event) {
    if (OnMouseDown)
        OnMouseDown(Event);
    else
        QWidget::mousePressEvent(Event);
}

void TTVPaintBoxD2D::mouseMoveEvent(QMouseEvent* Event) {
    if (OnMouseMove)
        OnMouseMove(Event);
    else
        QWidget::mouseMoveEvent(Event);
}

void TTVPaintBoxD2D::mouseReleaseEvent(QMouseEvent* Event) {
    if (OnMouseUp)
        OnMouseUp(Event);
    else
        QWidget::mouseReleaseEvent(Event);
}

void TTVPaintBoxD2D::wheelEvent(QWheelEvent* Event) {
    if (OnMouseWheel)
        OnMouseWheel(Event);
    else
        QWidget::wheelEvent(Event);
}

void TTVPaintBoxD2D::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (OnDoubleClick && Event->button() == Qt::LeftButton)
        OnDoubleClick(Event);
    else
        QWidget::mouseDoubleClickEvent(Event);
}

void TTVPaintBoxD2D::leaveEvent(QEvent* Event) {
    if (OnMouseLeave) OnMouseLeave();
    QWidget::leaveEvent(Event);
}

void TTVPaintBoxD2D::dragEnterEvent(QDragEnterEvent* Event) {
    // a sign dragged from a palette is followed over the box; each move decides whether a drop is taken
    // there. Any other drag (files from the desktop) is left to the box's parent, which takes a picture
    // dropped on the site map: the widget that takes the enter gets every move and the drop.
    if (OnDragOver && gui::SymbolDragData(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TTVPaintBoxD2D::dragMoveEvent(QDragMoveEvent* Event) {
    if (OnDragOver)
        OnDragOver(Event);
    else
        Event->ignore();
}

void TTVPaintBoxD2D::dropEvent(QDropEvent* Event) {
    if (OnDragDrop)
        OnDragDrop(Event);
    else
        Event->ignore();
}

void TTVPaintBoxD2D::paintEvent(QPaintEvent*) {
    if (!FCreatedReported) {
        FCreatedReported = true;
        if (AfterD2CanvasCreate) AfterD2CanvasCreate(this);
    }
    FD2DCanvas->BeginDraw();
    try {
        if (OnPaint) OnPaint(this);
    } catch (...) {
        FD2DCanvas->EndDraw();
        throw;
    }
    FD2DCanvas->EndDraw();
}

} // namespace kv::app
