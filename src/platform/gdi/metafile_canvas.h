#pragma once
// The paper canvas that records an enhanced metafile (EMF): every drawing call becomes a record with
// the current pen, brush and font, the mapping calls become mapping records, so that a program that
// plays the file back draws what a printer would. Text is measured with the font as the paper canvas
// measures it (logical units).
//
//   TMetafileCanvas c("log.emf", TSize{2100, 2970});   // picture size in 1/10 mm
//   c.SetMapMode(MM_ANISOTROPIC); ... draw ...
//   c.Close();                                         // writes the file

#include "platform/gdi/canvas.h"

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

namespace kv {

class TMetafileCanvas : public TCanvas {
public:
    /// Begins a picture of Size (1/10 mm) for FileName; the reference device has 10 pixels per
    /// millimetre, so that one device pixel is one drawing unit. Raises EFCreateError when the file
    /// cannot be created.
    TMetafileCanvas(const QString& FileName, TSize Size);
    /// Closes the picture when Close has not run.
    ~TMetafileCanvas() override;

    /// Ends the recording and writes the file; raises EWriteError when it cannot be written. Drawing
    /// afterwards is ignored.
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
    /// The region's rectangles (device pixels) become the clip; none clears it (a region over the whole
    /// device plane).
    void SelectClipRgn(const TRegion* Region) override;
    void IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    int32_t SaveDC() override;
    bool RestoreDC(int32_t Level) override;
    void SetMapMode(TMapMode Mode) override;
    bool SetWindowExtEx(int32_t X, int32_t Y) override;
    bool SetViewportExtEx(int32_t X, int32_t Y) override;
    void SetWindowOrgEx(int32_t X, int32_t Y) override;
    void SetViewportOrgEx(int32_t X, int32_t Y) override;
    int32_t GetDeviceCaps(TDeviceCap Index) const override;

    /// Number of records written so far (the header included).
    int32_t RecordCount() const { return FRecords; }

private:
    struct TState;
    void append(char* Record);
    void selectPen();
    void selectBrush();
    void selectFont();
    /// The font measured in logical units.

    std::unique_ptr<TState> FState;
    TSize FSize;
    int32_t FRecords = 0;
    std::optional<TPen> FSelectedPen;
    std::optional<TBrush> FSelectedBrush;
    std::optional<TFont> FSelectedFont;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    bool FFinished = false;
};

} // namespace kv
