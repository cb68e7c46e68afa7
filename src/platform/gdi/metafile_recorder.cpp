/*
 * Turns canvas drawing calls into metafile records. Shape and text calls first bring the tools
 * selected in the picture into step with the canvas, then hand the geometry to record methods that
 * a concrete format implements. Pictures are resampled to 24-bit bitmap rows and text is split
 * into character advances before they are recorded. Coordinates go out in logical units; the
 * mapping to device units serves only to decide how many pixels a picture needs.
 */
#include "platform/gdi/metafile_recorder.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv {

// The size on disk has to equal Size exactly, so a longer file raises as well as a short one. With
// Err at 0 the message carries no cause.
void CheckMetafileWritten(int Failed, int Err, const QByteArray& FileName, size_t Size) {
    const QString name = QFile::decodeName(FileName);
    if (!Failed && QFileInfo(name).size() == static_cast<qint64>(Size)) return;
    QString text = QStringLiteral("Die Metadatei kann nicht geschrieben werden");
    if (Err != 0) text += QStringLiteral(". ") + SaveFailureText(QFile(), Err);
    throw EWriteError(text);
}

// --- drawing tools ---

void TMetafileRecorder::selectPen() {
    if (FSelectedPen && *FSelectedPen == FPen) return;
    // The new pen is created and selected before the old one is deleted, so the object being
    // deleted is no longer the selected one. Brush and font follow the same order. A handle of 0
    // means that nothing has been created yet.
    const uint32_t h = createPen(FPen);
    selectObject(h);
    if (FPenHandle) deleteObject(FPenHandle);
    FPenHandle = h;
    FSelectedPen = FPen;
}

void TMetafileRecorder::selectBrush() {
    if (FSelectedBrush && *FSelectedBrush == FBrush) return;
    const uint32_t h = createBrush(FBrush);
    selectObject(h);
    if (FBrushHandle) deleteObject(FBrushHandle);
    FBrushHandle = h;
    FSelectedBrush = FBrush;
}

void TMetafileRecorder::selectFont() {
    if (FSelectedFont && *FSelectedFont == FFont) return;
    const uint32_t h = createFont(FFont);
    selectObject(h);
    if (FFontHandle) deleteObject(FFontHandle);
    FFontHandle = h;
    FSelectedFont = FFont;
    // The colour goes out as its own record, and only when a font is newly selected.
    recordTextColor(FFont.Color);
}

// Only the remembered values are cleared. The handles stay, so the next selection still deletes
// the object it replaces.
void TMetafileRecorder::forgetSelectedObjects() {
    FSelectedPen.reset();
    FSelectedBrush.reset();
    FSelectedFont.reset();
}

// --- lines and shapes ---

void TMetafileRecorder::MoveTo(int32_t X, int32_t Y) {
    TCanvas::MoveTo(X, Y);
    recordMoveTo(X, Y);
}

void TMetafileRecorder::LineTo(int32_t X, int32_t Y) {
    selectPen();
    recordLineTo(X, Y);
    // The position is set without a MoveTo record, because a played line already leaves the
    // current position at its end point.
    FPenPos = TPoint{X, Y};
}

void TMetafileRecorder::Polyline(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    recordPolyline(Points, Count);
}

void TMetafileRecorder::Polygon(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    selectBrush();
    recordPolygon(Points, Count);
}

void TMetafileRecorder::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    recordRectangle(X1, Y1, X2, Y2);
}

void TMetafileRecorder::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    selectPen();
    selectBrush();
    recordRoundRect(X1, Y1, X2, Y2, W, H);
}

void TMetafileRecorder::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    recordEllipse(X1, Y1, X2, Y2);
}

void TMetafileRecorder::curve(TCurve Kind, bool Filled, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3,
                             int32_t Y3, int32_t X4, int32_t Y4) {
    selectPen();
    // An open arc has no interior, so a changed brush stays pending until the next filled shape or
    // FillRect.
    if (Filled) selectBrush();
    recordCurve(Kind, TRect{X1, Y1, X2, Y2}, TPoint{X3, Y3}, TPoint{X4, Y4});
}

void TMetafileRecorder::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                           int32_t Y4) {
    curve(TCurve::Arc, false, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TMetafileRecorder::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                             int32_t Y4) {
    curve(TCurve::Chord, true, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TMetafileRecorder::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                           int32_t Y4) {
    curve(TCurve::Pie, true, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

// The extra unit right and bottom makes up for the null pen: 0 to 10 is recorded as 0 to 11.
// FSelectedPen keeps the clear pen after FPen is restored, so the next outlined shape selects the
// real pen again, while a run of fills with the same pen needs no new object.
void TMetafileRecorder::FillRect(const TRect& R) {
    const TPen saved = FPen;
    FPen.Style = psClear;
    selectPen();
    selectBrush();
    recordRectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    FPen = saved;
}

// --- pictures ---

void TMetafileRecorder::StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) {
    if (Picture.isNull() || Dest.Left == Dest.Right || Dest.Top == Dest.Bottom) return;
    // QRect takes its second corner as inclusive, hence the minus one: a source from 0 to 100
    // becomes columns 0 to 99.
    const QRect source = QRect(QPoint(Source.Left, Source.Top), QPoint(Source.Right - 1, Source.Bottom - 1))
                             .intersected(Picture.rect());
    if (source.isEmpty()) return;
    // no finer than the picture's device units: a large photograph under a small box keeps what shows
    const TPoint a = LPtoDP(TPoint{Dest.Left, Dest.Top}), b = LPtoDP(TPoint{Dest.Right, Dest.Bottom});
    // (and within what both formats hold: a side of 16 bits, a bitmap of some 48 MB)
    constexpr int64_t MostPixels = 16 * 1024 * 1024, MostSide = 32767;
    // The smallest limit wins, but never less than one pixel: a source 4000 wide under a box of
    // 800 device units is stored 800 wide.
    int64_t w = std::min<int64_t>({source.width(), std::max<int64_t>(1, std::abs(int64_t{b.X} - a.X)), MostSide});
    int64_t h = std::min<int64_t>({source.height(), std::max<int64_t>(1, std::abs(int64_t{b.Y} - a.Y)), MostSide});
    if (w * h > MostPixels) {
        // The square root spreads the reduction over both sides: 8192 x 8192 is four times the
        // limit, so f is 0.5 and the result 4096 x 4096.
        const double f = std::sqrt(double(MostPixels) / double(w * h));
        w = std::max<int64_t>(1, int64_t(double(w) * f));
        h = std::max<int64_t>(1, int64_t(double(h) * f));
    }
    QImage pixels(int(w), int(h), QImage::Format_RGB888);
    if (pixels.isNull()) return;
    pixels.fill(Qt::white);
    {
        // This scope ends the painter before the image is mirrored and its rows are read.
        QPainter p(&pixels);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(0, 0, double(w), double(h)), Picture, QRectF(source));
    }
    pixels.mirror(Dest.Right < Dest.Left, Dest.Bottom < Dest.Top);
    // the rows of a device-independent bitmap: bottom first, blue green red, four-byte aligned
    const qsizetype stride = (qsizetype(w) * 3 + 3) / 4 * 4;
    // Each row is rounded up to four bytes, so 5 pixels take 15 bytes and one of padding, which
    // the zero fill supplies.
    QByteArray bits(stride * qsizetype(h), '\0');
    for (int y = 0; y < int(h); ++y) {
        const uchar* from = pixels.constScanLine(int(h) - 1 - y);
        char* to = bits.data() + stride * y;
        for (int x = 0; x < int(w); ++x) {
            to[3 * x] = char(from[3 * x + 2]);
            to[3 * x + 1] = char(from[3 * x + 1]);
            to[3 * x + 2] = char(from[3 * x]);
        }
    }
    // The mirroring is already in the pixels, so the box goes out with its corners in order.
    recordPicture(TRect{std::min(Dest.Left, Dest.Right), std::min(Dest.Top, Dest.Bottom),
                        std::max(Dest.Left, Dest.Right), std::max(Dest.Top, Dest.Bottom)},
                  int32_t(w), int32_t(h), bits);
}

// --- text ---

TSize TMetafileRecorder::TextExtent(const QString& Text) {
    return LogicalTextExtent(FFont, Text);
}

void TMetafileRecorder::TextOut(int32_t X, int32_t Y, const QString& Text) {
    if (Text.isEmpty()) return;
    selectFont();
    const bool opaque = FBrush.Style == bsSolid;
    recordBackground(opaque, FBrush.Color);
    // the advance of each character, so that players space the text as it was measured here
    const QFontMetricsF m(LogicalQFont(FFont));
    std::vector<int32_t> advances(size_t(Text.size()));
    double pos = 0;
    int32_t last = 0;
    // Rounding the running position instead of each advance keeps errors from adding up: three
    // advances of 5.4 end at 5, 11 and 16 and are stored as 5, 6 and 5.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        pos += m.horizontalAdvance(Text.at(i));
        const int32_t next = int32_t(std::lround(pos));
        advances[size_t(i)] = std::max(0, next - last);
        last = next;
    }
    const TSize ext = TextExtent(Text);
    recordText(X, Y, Text, advances, ext);
    FPenPos = TPoint{Clamp32(int64_t{X} + ext.cx), Y};
}

// --- device ---

int32_t TMetafileRecorder::GetDeviceCaps(TDeviceCap Index) const {
    // FSize counts tenths of a millimetre and pixels alike: a width of 2100 reports 210 mm and
    // 2100 pixels.
    switch (Index) {
    case HORZSIZE:
        return FSize.cx / 10;
    case VERTSIZE:
        return FSize.cy / 10;
    case HORZRES:
        return FSize.cx;
    case VERTRES:
        return FSize.cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 254;
    }
    return 0;
}

std::optional<TRect> TMetafileRecorder::DeviceBounds() const {
    // A size of zero still gives a frame one unit wide and high.
    return TRect{0, 0, std::max(FSize.cx, 1), std::max(FSize.cy, 1)};
}

} // namespace kv
