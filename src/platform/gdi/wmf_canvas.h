#pragma once
// The paper canvas that records a placeable Windows metafile (WMF), the 16-bit predecessor of the
// enhanced metafile: coordinates are held to the 16-bit range, texts are Windows-1252. The picture's
// window spans its size in drawing units at 254 units an inch (one unit 1/10 mm); the drawing's
// window and viewport origins move it, their extents are taken as 1:1. A drawing wider or taller than
// 32,767 units is recorded in coarser units (fewer an inch, the same size on paper), down to one a
// millimetre; a larger one is refused.
//
//   TWmfCanvas c("log.wmf", TSize{2100, 2970});
//   ... draw ...
//   c.Close();

#include "platform/gdi/metafile_recorder.h"

#include <QString>
#include <memory>

namespace kv {

/// The most a coordinate of the format holds.
constexpr int64_t WmfMaxCoordinate = 32767;
/// The drawing's units an inch, and the fewest the file is recorded in (one a millimetre).
constexpr int64_t DrawingUnitsPerInch = 254;
constexpr int64_t WmfMinUnitsPerInch = 26;
/// Why a drawing of Size (drawing units) is not saved as a WMF file, naming the limit.
QString WmfTooLargeText(TSize Size);

class TWmfCanvas : public TMetafileRecorder {
public:
    /// Raises EFCreateError when the file cannot be created, and with WmfTooLargeText, before anything
    /// is written, when the drawing is too large for the format even in millimetres.
    TWmfCanvas(const QString& FileName, TSize Size);
    ~TWmfCanvas() override;
    /// Ends the recording and writes the file; raises EWriteError when it cannot be written.
    void Close();

    /// The bounds of the region (device pixels) become the clip; none clears it.
    void SelectClipRgn(const TRegion* Region) override;
    void IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    int32_t SaveDC() override;
    bool RestoreDC(int32_t Level) override;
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
    /// At most 8000 characters, in Windows-1252.
    void recordText(int32_t X, int32_t Y, const QString& Text, const std::vector<int32_t>& Advances,
                    TSize Extent) override;
    void recordPicture(const TRect& Dest, int32_t Width, int32_t Height, const QByteArray& Pixels) override;

private:
    struct TState;
    void append(char* Record);
    void emitOrigin();

    std::unique_ptr<TState> FState;
    bool FFinished = false;
    bool FClipSaved = false;
};

} // namespace kv
