#pragma once
// The paper canvas: what printing, PDF output, pictures and metafiles draw on. It keeps the current
// pen, brush and font, the pen position, the coordinate mapping and the clip region; every drawing
// call is a virtual operation of a device backend (QPainter in painter_canvas.h).
//
// Coordinates are logical units. With the text mapping one logical unit is one device pixel; with the
// anisotropic mapping the window (origin and extent, logical) is mapped onto the viewport (origin and
// extent, device pixels):  device = (logical - WindowOrg) * ViewportExt / WindowExt + ViewportOrg.
// Rectangles exclude their right and bottom edges. Clip regions are in device pixels.

#include "platform/gdi/region.h"
#include "platform/rtl/types.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

class QImage;
#include <vector>

namespace kv {

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1; ///< logical units; 0 is one device pixel whatever the mapping
    TPenStyle Style = psSolid;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TFont {
    QString Name = "Arial";
    /// Logical units. Negative: the character (em) height; positive: the cell height (ascent plus
    /// descent); 0: a default height of 12 device pixels.
    int32_t Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = clBlack;
    /// Angle of the base line, tenths of a degree counter-clockwise as seen on the page.
    int32_t Escapement = 0;
    /// Angle of each character; the paper canvas draws the characters along the base line.
    int32_t Orientation = 0;
    friend bool operator==(const TFont&, const TFont&) = default;
};

enum TMapMode : uint8_t { MM_TEXT = 1, MM_ANISOTROPIC = 8 };

/// Device capabilities (the indexes callers ask for).
enum TDeviceCap : uint8_t {
    HORZSIZE,   ///< width of the drawing surface in millimetres
    VERTSIZE,   ///< height in millimetres
    HORZRES,    ///< width in pixels
    VERTRES,    ///< height in pixels
    LOGPIXELSX, ///< pixels per inch across
    LOGPIXELSY  ///< pixels per inch down
};

/// Flags of DrawText.
enum : uint32_t {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800
};

/// The coordinate mapping of a canvas.
struct TMapping {
    TMapMode Mode = MM_TEXT;
    TPoint WindowOrg{0, 0};
    TSize WindowExt{1, 1};
    TPoint ViewportOrg{0, 0};
    TSize ViewportExt{1, 1};
    friend bool operator==(const TMapping&, const TMapping&) = default;
};

/// The font in logical units as a QFont of that pixel size: a negative height is the em size, a
/// positive one the cell height (ascent plus descent), 0 a default of 12. For measuring recorded text.
QFont LogicalQFont(const TFont& Font);
/// Width and cell height of Text in that font, rounded to logical units.
TSize LogicalTextExtent(const TFont& Font, const QString& Text);

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // --- drawing tools (plain values; each drawing call uses them as they are then) ---
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }
    const TFont& Font() const { return FFont; }
    TPoint PenPos() const { return FPenPos; }

    // --- lines and shapes (logical units) ---
    virtual void MoveTo(int32_t X, int32_t Y);
    /// A line from the pen position to (X, Y), the end point itself not drawn; the pen moves there.
    virtual void LineTo(int32_t X, int32_t Y) = 0;
    virtual void Polyline(const TPoint* Points, size_t Count) = 0;
    /// Closed, filled with the brush (alternate fill) and outlined with the pen.
    virtual void Polygon(const TPoint* Points, size_t Count) = 0;
    /// Filled and outlined; covers X1..X2-1 and Y1..Y2-1.
    virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    /// As Rectangle with corners of the ellipse W x H.
    virtual void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) = 0;
    /// The ellipse inscribed in the box.
    virtual void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
    /// The arc of the ellipse in the box (X1, Y1)-(X2, Y2) from where the ray from the centre through
    /// (X3, Y3) meets it, counter-clockwise to where the ray through (X4, Y4) meets it; equal rays
    /// give the whole ellipse.
    virtual void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) = 0;
    /// The arc closed by the straight line from its end to its start, filled.
    virtual void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                       int32_t Y4) = 0;
    /// The arc closed through the centre, filled.
    virtual void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) = 0;
    /// Fills the rectangle with the brush, no outline.
    virtual void FillRect(const TRect& R) = 0;
    /// A frame one logical unit wide inside R in the brush colour.
    virtual void FrameRect(const TRect& R);
    /// The whole picture stretched into R.
    void StretchDraw(const TRect& R, const QImage& Image) {
        StretchDraw(R, Image, TRect{0, 0, Image.width(), Image.height()});
    }

    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), Points.size()); }
    void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), Points.size()); }

    // --- pictures (logical units) ---
    /// The Source pixels of Picture stretched into Dest (right and bottom exclusive), under the clip;
    /// a mapping that flips an axis mirrors the picture. Backends without pictures ignore it.
    virtual void StretchDraw(const TRect& Dest, const QImage& Picture, const TRect& Source);

    // --- text (logical units) ---
    /// Text with the top-left corner of its first character cell at (X, Y) (rotated by the font's
    /// escapement about that point), in the font colour; with a solid brush the cell is filled with the
    /// brush colour first, otherwise the background stays. The pen moves to the text's end.
    virtual void TextOut(int32_t X, int32_t Y, const QString& Text) = 0;
    /// Width and cell height of a single line of text.
    virtual TSize TextExtent(const QString& Text) = 0;
    int32_t TextWidth(const QString& Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const QString& Text) { return TextExtent(Text).cy; }
    /// Formatted text in R (DT_ flags). Lines end at CR LF (or a lone CR or LF); with DT_WORDBREAK
    /// lines wrap between words (a word wider than R stands alone on its line). With DT_CALCRECT
    /// nothing is drawn and R's bottom (and, when a line is wider, its right edge) is set to the text's
    /// extent. Returns the text's height. Without DT_NOCLIP the text is clipped to R. Characters are
    /// taken literally ("&" is no prefix).
    virtual int32_t DrawText(const QString& Text, TRect& R, uint32_t Format);

    // --- clip region (device pixels) ---
    /// Selects a copy of the region as the clip region; nullptr removes the clip.
    virtual void SelectClipRgn(const TRegion* Region);
    /// Narrows the clip region to the logical rectangle.
    virtual void IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    bool HasClipRgn() const { return FHasClip; }
    const TRegion& ClipRgn() const { return FClip; }

    /// Saves mapping, clip region and pen position; returns the level (1 for the first save).
    /// Pen, brush and font are the canvas's own values and stay as they are set.
    virtual int32_t SaveDC();
    /// Restores the state of that level (a negative level counts back from the last save) and drops
    /// the later saves; false when there is no such level.
    virtual bool RestoreDC(int32_t Level);

    // --- mapping ---
    virtual void SetMapMode(TMapMode Mode);
    /// Ignored with the text mapping; an extent with a zero side is refused (false).
    virtual bool SetWindowExtEx(int32_t X, int32_t Y);
    virtual bool SetViewportExtEx(int32_t X, int32_t Y);
    virtual void SetWindowOrgEx(int32_t X, int32_t Y);
    virtual void SetViewportOrgEx(int32_t X, int32_t Y);
    const TMapping& Mapping() const { return FMapping; }
    TMapMode GetMapMode() const { return FMapping.Mode; }

    TPoint LPtoDP(TPoint P) const;
    TPoint DPtoLP(TPoint P) const;
    void LPtoDP(TPoint* Points, size_t Count) const;
    void DPtoLP(TPoint* Points, size_t Count) const;
    /// Device pixels per logical unit across and down (negative when the axis is flipped).
    double ScaleX() const;
    double ScaleY() const;

    virtual int32_t GetDeviceCaps(TDeviceCap Index) const = 0;
    /// The device pixels that can show anything: the drawing surface within the clip the device
    /// came with (not the canvas's own clip region); none when the canvas has no bound (a recording).
    virtual std::optional<TRect> DeviceBounds() const { return std::nullopt; }

protected:
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    TMapping FMapping;
    bool FHasClip = false;
    TRegion FClip;

private:
    struct TSavedState {
        TMapping Mapping;
        bool HasClip = false;
        TRegion Clip;
        TPoint PenPos;
    };
    std::vector<TSavedState> FSaved;
};

/// Splits text into lines at CR LF, a lone CR or a lone LF.
std::vector<QString> SplitTextLines(const QString& Text);

} // namespace kv
