/*
 * Paints a chart into an off-screen image and passes mouse events to that chart, with the same
 * image as the measuring device for both. FChart points at the widget's own chart or at a foreign
 * one and is not null once the constructor has run. The chart answers through two callbacks:
 * OnInvalidate queues a repaint, which renders the whole picture afresh, and OnScreenCursor
 * changes the cursor.
 */
#include "gui/chart/chart_widget.h"

#include "platform/gdi/painter_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kv::gui {

namespace {

// Buttons other than the right and middle one, side buttons included, count as the left.
TMouseButton chartButton(Qt::MouseButton B) {
    switch (B) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

} // namespace

QCursor RotateCursor() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int pass = 0; pass < 2; ++pass) {
        // a white halo under the black arrow, so that it shows on every background
        p.setPen(QPen(pass == 0 ? Qt::white : Qt::black, pass == 0 ? 4.0 : 2.0));
        p.setBrush(Qt::NoBrush);
        // Qt takes angles in sixteenths of a degree, counter-clockwise: the arc starts at 30° and
        // sweeps 280°, which leaves a gap of 80° on the right with the arrow head at its upper
        // end.
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(24, 2);
        head.lineTo(30, 11);
        head.lineTo(20, 12);
        head.closeSubpath();
        p.setBrush(pass == 0 ? Qt::white : Qt::black);
        p.drawPath(head);
    }
    p.end();
    return QCursor(pm, 16, 16);
}

TChartWidget::TChartWidget(QWidget* Parent) : QWidget(Parent), FOwn(std::make_unique<TTVChart>()) {
    FChart = FOwn.get();
    // Without tracking Qt reports moves only while a button is down, and the chart could not
    // change the cursor on hovering.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 80);
    bind();
}

// The callbacks capture this widget, so a foreign chart that lives on must not keep them. It must
// still exist here.
TChartWidget::~TChartWidget() {
    if (FChart) {
        FChart->OnInvalidate = nullptr;
        FChart->OnScreenCursor = nullptr;
    }
}

void TChartWidget::SetChart(TTVChart* Chart) {
    if (FChart) {
        FChart->OnInvalidate = nullptr;
        FChart->OnScreenCursor = nullptr;
    }
    FChart = Chart ? Chart : FOwn.get();
    bind();
    update();
}

void TChartWidget::bind() {
    FChart->OnInvalidate = [this] { update(); };
    FChart->OnScreenCursor = [this](TChartCursor C) {
        switch (C) {
        case ccDrag:
            setCursor(Qt::DragMoveCursor);
            break;
        case ccRotate:
            setCursor(RotateCursor());
            break;
        default:
            unsetCursor();
            break;
        }
    };
}

QImage& TChartWidget::buffer() {
    // An image without width or height is null and cannot be painted on, hence at least one pixel
    // each way.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (FBuffer.size() != s) {
        // QImage keeps its resolution in dots per metre: 96 dpi / 0.0254 = 3779.5, stored as 3780.
        FBuffer = QImage(s, QImage::Format_ARGB32_Premultiplied);
        // the resolution the screen mapping measures with: the widget's
        FBuffer.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
        FBuffer.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
    }
    return FBuffer;
}

void TChartWidget::render() {
    QImage& img = buffer();
    img.fill(palette().color(QPalette::Window));
    TPainterCanvas c(&img);
    if (!c.IsActive()) return;
    if (FChart->ChartWidthAuto() || FChart->ChartHeightAuto()) FChart->AutoSize(&c, width(), height());
    FChart->PaintBoxPaint(&c);
}

QImage TChartWidget::Grab() {
    render();
    // The zoom rectangle goes onto a copy, so the buffer holds the chart alone. A second corner of
    // (0, 0) counts as not yet set.
    QImage img = buffer().copy();
    if (FChart->Zooming && !(FChart->ZoomDestScreen.X == 0 && FChart->ZoomDestScreen.Y == 0)) {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(FChart->ZoomOriginScreen.X, FChart->ZoomOriginScreen.Y),
                          QPointF(FChart->ZoomDestScreen.X, FChart->ZoomDestScreen.Y))
                       .normalized());
    }
    return img;
}

void TChartWidget::paintEvent(QPaintEvent*) {
    const QImage img = Grab();
    QPainter p(this);
    p.drawImage(0, 0, img);
}

QPoint TChartWidget::ValueToPixel(double X, double Y, const TTVAxis* XAxis, const TTVAxis* YAxis) {
    TPainterCanvas c(&buffer());
    FChart->SetupScreenMapping(&c);
    const TPoint lp =
        FChart->GetScreenPoint(X, Y, XAxis ? XAxis : FChart->TopAxis(), YAxis ? YAxis : FChart->LeftAxis());
    const TPoint dp = c.LPtoDP(lp);
    return {dp.X, dp.Y};
}

// The canvas lends the chart the buffer's size and resolution; the next render() overwrites
// whatever is drawn on it.
void TChartWidget::mousePressEvent(QMouseEvent* Event) {
    TPainterCanvas c(&buffer());
    const QPoint p = Event->position().toPoint();
    FChart->ChartMouseDown(&c, chartButton(Event->button()), p.x(), p.y());
}

void TChartWidget::mouseMoveEvent(QMouseEvent* Event) {
    TPainterCanvas c(&buffer());
    const QPoint p = Event->position().toPoint();
    FChart->ChartMouseMove(&c, p.x(), p.y());
}

void TChartWidget::mouseReleaseEvent(QMouseEvent* Event) {
    TPainterCanvas c(&buffer());
    const QPoint p = Event->position().toPoint();
    FChart->ChartMouseUp(&c, chartButton(Event->button()), p.x(), p.y());
}

} // namespace kv::gui
