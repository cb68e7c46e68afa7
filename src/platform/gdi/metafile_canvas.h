#pragma once
// The paper canvas that records an enhanced metafile (EMF): every drawing call becomes a record with
// the current pen, brush and font, the mapping calls become mapping records, so that a program that
// plays the file back draws what a printer would. Text is measured with the font as the paper canvas
// measures it (logical units).
//
//   TMetafileCanvas c("log.emf", TSize{2100, 2970});   // picture size in 1/10 mm
//   c.SetMapMode(MM_ANISOTROPIC); ... draw ...
//   c.Close();                                         // writes the file

#include "platform/gdi/metafile_recorder.h"

#include <QString>
#include <memory>

namespace kv {

class TMetafileCanvas : public TMetafileRecorder {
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

protected:
    uint32_t createPen(const TPen& Pen) override;
    uint32_t createBrush(const TBrush& Brush) override;
    uint32_t createFont(const TFont& Font) override;
    void selectObject(uint32_t Handle) override;
    void deleteObject(uint32_t& Handle) override;
    void recordTextColor(TColor Color) override;
    void recordMoveTo(int32_t X, int32_t Y) override;
    void recordLineTo(int32_t X, int32_t Y) override;
    void recordPolyline(const TPoint* Points, size_t Count) override;
    void recordPolygon(const TPoint* Points, size_t Count) override;
    void recordRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void recordRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) override;
    void recordEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void recordCurve(TCurve Kind, const TRect& Box, TPoint Start, TPoint End) override;
    void recordBackground(bool Opaque, TColor Color) override;
    void recordText(int32_t X, int32_t Y, const QString& Text, const std::vector<int32_t>& Advances,
                    TSize Extent) override;
    void recordPicture(const TRect& Dest, int32_t Width, int32_t Height, const QByteArray& Pixels) override;

private:
    struct TState;
    void append(char* Record);

    std::unique_ptr<TState> FState;
    bool FFinished = false;
};

} // namespace kv
