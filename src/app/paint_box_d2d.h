#pragma once
// The paint box of the main window's sheet: a widget that paints through the screen canvas
// (TDirect2DCanvas). Every paint runs between one BeginDraw and EndDraw and raises OnPaint; the
// canvas is made when the widget is made, and AfterD2CanvasCreate fires once for it (the shared
// brushes are created then).

#include "platform/d2d/d2d_types.h"

#include <QWidget>
#include <functional>
#include <memory>

class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QWheelEvent;

namespace kv {
class TDirect2DCanvas;
}

namespace kv::app {

class TTVPaintBoxD2D : public QWidget {
    Q_OBJECT
public:
    explicit TTVPaintBoxD2D(QWidget* Parent = nullptr);
    ~TTVPaintBoxD2D() override;

    /// The screen canvas; always there.
    TDirect2DCanvas* D2DCanvas() const { return FD2DCanvas.get(); }
    /// Direct drawing is always available here.
    bool Accelerated() const { return true; }

    std::function<void(TTVPaintBoxD2D* Sender)> OnPaint;
    std::function<void(TTVPaintBoxD2D* Sender)> AfterD2CanvasCreate;
    /// The mouse on the box; a handler that takes an event accepts it.
    std::function<void(QMouseEvent*Event)> OnMouseDown, OnMouseMove, OnMouseUp;
    std::function<void(QWheelEvent* Event)> OnMouseWheel;
    /// A double click of the left button.
    std::function<void(QMouseEvent* Event)> OnDoubleClick;
    /// The mouse left the box.
    std::function<void()> OnMouseLeave;
    /// A drag over the box (entering or moving): the handler accepts or ignores the event. A drop.
    std::function<void(QDragMoveEvent* Event)> OnDragOver;
    std::function<void(QDropEvent* Event)> OnDragDrop;

    /// Device pixel to device-independent pixel (the widget's coordinates are already in DIP).
    TD2DPoint2F DeviceToDIP(QPointF P) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    std::unique_ptr<TDirect2DCanvas> FD2DCanvas;
    bool FCreatedReported = false;
};

} // namespace kv::app
