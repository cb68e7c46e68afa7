#pragma once
// What the two metafile canvases (enhanced and placeable Windows metafile) share: a paper canvas
// whose drawing calls become records of a file. This class keeps the pen, brush and font selected
// in the file in step with the canvas (a new object only when a value changed, the old one deleted),
// sequences every drawing call (tools first, then the shape), measures text and spaces each
// character as the paper canvas measures it. A format supplies the records themselves.

#include "platform/gdi/canvas.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

/// After the metafile library wrote FileName: raises EWriteError, naming the cause where Err (the
/// errno after the write) tells it, when the library failed or the file holds fewer than Size bytes
/// (the library does not see every short write).
void CheckMetafileWritten(int Failed, int Err, const QByteArray& FileName, size_t Size);

class TMetafileRecorder : public TCanvas {
public:
    /// A picture of Size (1/10 mm); one device pixel is one drawing unit.
    explicit TMetafileRecorder(TSize Size) : FSize(Size) {}

    using TCanvas::Polygon;
    using TCanvas::Polyline;
    void MoveTo(int32_t X, int32_t Y) override;
    void LineTo(int32_t X, int32_t Y) override;
    void Polyline(const TPoint* Points, size_t Count) override;
    void Polygon(const TPoint* Points, size_t Count) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) override;
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
               int32_t Y4) override;
    void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
             int32_t Y4) override;
    /// The brush without an outline: a rectangle drawn with the null pen covers one unit less each way.
    void FillRect(const TRect& R) override;
    using TCanvas::StretchDraw;
    /// The pixels as a device-independent bitmap on the paper's white (a transparent part shows white),
    /// mirrored where Dest's corners are swapped, with no more pixels than the picture's device units
    /// under Dest.
    void StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source) override;
    /// Opaque behind the text with a solid brush, else transparent.
    void TextOut(int32_t X, int32_t Y, const QString& Text) override;
    /// Measured with the font as the paper canvas measures it (logical units).
    TSize TextExtent(const QString& Text) override;
    /// The picture's size: 10 pixels a millimetre, 254 an inch.
    int32_t GetDeviceCaps(TDeviceCap Index) const override;
    /// The picture's frame: whatever lies outside it does not show where the picture is played back,
    /// so that fills and repeated lines need record only what reaches into it.
    std::optional<TRect> DeviceBounds() const override;

    /// Number of records written so far (the header included).
    int32_t RecordCount() const { return FRecords; }

protected:
    /// The pen style a record carries: the canvas styles up to psInsideFrame, the null pen beyond.
    static uint16_t recordedPenStyle(TPenStyle Style) { return Style <= psInsideFrame ? Style : psClear; }

    // --- the objects of the format: created and selected into the picture, deleted when replaced ---
    virtual uint32_t createPen(const TPen& Pen) = 0;
    virtual uint32_t createBrush(const TBrush& Brush) = 0;
    virtual uint32_t createFont(const TFont& Font) = 0;
    virtual void selectObject(uint32_t Handle) = 0;
    virtual void deleteObject(uint32_t& Handle) = 0;
    virtual void recordTextColor(TColor Color) = 0;

    // --- the records of the drawing calls, in logical units ---
    virtual void recordMoveTo(int32_t X, int32_t Y) = 0;
    virtual void recordLineTo(int32_t X, int32_t Y) = 0;
    virtual void recordPolyline(const TPoint* Points, size_t Count) = 0;
    virtual void recordPolygon(const TPoint* Points, size_t Count) = 0;
    virtual void recordRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    virtual void recordRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) = 0;
    virtual void recordEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    /// One of the three curves of an ellipse box and two radial points.
    enum class TCurve { Arc, Chord, Pie };
    virtual void recordCurve(TCurve Kind, const TRect& Box, TPoint Start, TPoint End) = 0;
    /// Opaque (with the background colour) or transparent text background.
    virtual void recordBackground(bool Opaque, TColor Color) = 0;
    /// The text at (X, Y) with the advance of each character; Extent is its measured size.
    virtual void recordText(int32_t X, int32_t Y, const QString& Text, const std::vector<int32_t>& Advances,
                            TSize Extent) = 0;
    /// A picture stretched into the box Dest (logical units, left above right and top above bottom):
    /// Width x Height pixels of 24 bits, each row blue, green, red a pixel, padded to four bytes, the
    /// bottom row first.
    virtual void recordPicture(const TRect& Dest, int32_t Width, int32_t Height, const QByteArray& Pixels) = 0;

    /// Forgets the objects selected in the picture, so that the next drawing call selects them anew
    /// (after a restored device context).
    void forgetSelectedObjects();

    TSize FSize;
    int32_t FRecords = 0;

private:
    void selectPen();
    void selectBrush();
    void selectFont();
    void curve(TCurve Kind, bool Filled, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
               int32_t X4, int32_t Y4);

    std::optional<TPen> FSelectedPen;
    std::optional<TBrush> FSelectedBrush;
    std::optional<TFont> FSelectedFont;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
};

} // namespace kv
