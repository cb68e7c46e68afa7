#pragma once
// The paper canvas that records a placeable Windows metafile (WMF), the 16-bit predecessor of the
// enhanced metafile: coordinates are held to the 16-bit range, texts are Windows-1252. The picture's
// window spans its size in drawing units at 254 units an inch (one unit 1/10 mm); the drawing's
// window and viewport origins move it, their extents are taken as 1:1.
//
//   TWmfCanvas c("log.wmf", TSize{2100, 2970});
//   ... draw ...
//   c.Close();

#include "platform/gdi/canvas.h"

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

namespace kv {

class TWmfCanvas : public TCanvas {
public:
    /// Raises EFCreateError when the file cannot be created.
    TWmfCanvas(const QString& FileName, TSize Size);
    ~TWmfCanvas() override;
    /// Ends the recording and writes the file; raises EWriteError when it cannot be written.
    void Close();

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
    void FillRect(const TRect& R) override;
    void TextOut(int32_t X, int32_t Y, const QString& Text) override;
    TSize TextExtent(const QString& Text) override;
    /// The bounds of the region (device pixels) become the clip; none clears it.
    void SelectClipRgn(const TRegion* Region) override;
    void IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    int32_t SaveDC() override;
    bool RestoreDC(int32_t Level) override;
    void SetWindowOrgEx(int32_t X, int32_t Y) override;
    void SetViewportOrgEx(int32_t X, int32_t Y) override;
    int32_t GetDeviceCaps(TDeviceCap Index) const override;

    int32_t RecordCount() const { return FRecords; }

private:
    struct TState;
    void append(char* Record);
    void selectPen();
    void selectBrush();
    void selectFont();
    void emitOrigin();

    std::unique_ptr<TState> FState;
    TSize FSize;
    int32_t FRecords = 0;
    std::optional<TPen> FSelectedPen;
    std::optional<TBrush> FSelectedBrush;
    std::optional<TFont> FSelectedFont;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    bool FFinished = false;
    bool FClipSaved = false;
};

} // namespace kv
