#pragma once
// The chart on the screen: a widget that draws a chart of the chart engine (its paper drawing under
// the screen mapping, into a buffer of the widget's size) and hands the mouse to the chart's handlers,
// which drag and rotate its lines, zoom and pan. While a zoom rectangle is drawn the widget shows it
// dotted. With the chart's automatic width or height the page follows the widget's size.
//
//   TChartWidget w;                       // owns a chart of its own
//   w.Chart()->AfterDrawChart = ...;      // the owner draws its series on the mapped canvas

#include "core/chart/chart.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace kv::gui {

class TChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit TChartWidget(QWidget* Parent = nullptr);
    ~TChartWidget() override;

    TTVChart* Chart() const { return FChart; }
    /// Shows another chart (not owned; it must outlive the widget or be replaced); null: the own one.
    void SetChart(TTVChart* Chart);

    /// The widget's picture as its paint event draws it.
    QImage Grab();
    /// The paint-box pixel of a value pair of the chart (top and left axes by default).
    QPoint ValueToPixel(double X, double Y, const TTVAxis* XAxis = nullptr, const TTVAxis* YAxis = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void bind();
    /// The buffer of the widget's size and resolution (made anew when the size changed).
    QImage& buffer();
    /// Draws the chart into the buffer.
    void render();

    std::unique_ptr<TTVChart> FOwn;
    TTVChart* FChart = nullptr;
    QImage FBuffer;
};

/// The cursor of the rotation of a line: a turning arrow.
QCursor RotateCursor();

} // namespace kv::gui
