#pragma once
// The page of a layer log sheet as a list of drawing steps, computed once per page for the canvas it
// is meant for and then played on that canvas: the paper canvas (printing, PDF, metafiles; logical
// unit 1/10 mm) or the screen canvas (device-independent pixels). The forms' painters build the
// list; they measure texts through the layout, which measures as the text boxes do (the font's own
// measure, whatever the canvas), so both canvases share every position the forms compute.
//
// Positions are 1/10 mm on the page. Each line carries its paper width (1/10 mm) and its screen
// width (DIP). Texts carry their font; entries of a layer are placed by the program's text boxes
// (word-wrapped with "#"-marked words, or word-broken and vertically centred or top-aligned).

#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TProfil;

/// A line's width on paper (1/10 mm) and on screen (DIP).
struct TLogSheetPen {
    int32_t Paper = 1;
    float Screen = 0.5f;
};

/// The frame and the heavy lines; the thin lines; the inner lines of the ISO form.
constexpr TLogSheetPen HeavyPen{4, 1.25f};
constexpr TLogSheetPen ThinPen{1, 0.5f};
constexpr TLogSheetPen InnerPen{2, 1.0f};

enum class TLogSheetStep : uint8_t {
    Line,     ///< (X1, Y1)-(X2, Y2)
    Frame,    ///< rectangle outline (X1, Y1)-(X2, Y2)
    Polyline, ///< through Points
    Box,      ///< a text fitted into its box (Fit, laid out once for both canvases)
    Hover,    ///< screen only: the box filled with the hover brush
    Mark      ///< screen only: the box outlined with the mark brush
};

struct TLogSheetShape {
    TLogSheetStep Step = TLogSheetStep::Line;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::vector<TPoint> Points;
    TLogSheetPen Pen;
    QString Text;
    TStreamFont Font;
    /// Box: the fitted lines, relative to (X1, Y1); "#" marks words.
    TTextBoxLayout Fit;
    bool Marks = false;
};

class TLogSheetLayout {
public:
    /// A layout for the paper canvas: texts measured on it in its logical units.
    explicit TLogSheetLayout(TCanvas& Canvas);
    /// A layout for the screen canvas: texts measured on it and converted to 1/10 mm.
    explicit TLogSheetLayout(TDirect2DCanvas& Canvas);

    bool Screen() const { return FScreen != nullptr; }

    /// Width of Text and the line pitch in Font, 1/10 mm: the same on both canvases, so that the forms
    /// place their texts and boxes alike on paper and on screen.
    double Width(const TStreamFont& Font, const QString& Text) const;
    double Height(const TStreamFont& Font, const QString& Text) const;
    /// Half a length: on paper in whole units, truncated towards zero (div 2).
    double Half(double V) const { return FScreen ? V / 2 : static_cast<double>(static_cast<int32_t>(V) / 2); }

    void Line(double X1, double Y1, double X2, double Y2, TLogSheetPen Pen);
    void Frame(double X1, double Y1, double X2, double Y2, TLogSheetPen Pen);
    void Polyline(std::vector<TPoint> Points, TLogSheetPen Pen);
    /// A caption of the form in the box of its own line: top-left at (X, Y); HAlign 2 centres it on X
    /// (paper: X - width div 2); VAlign 1 puts its bottom at Y. An empty text is no step.
    void Text(double X, double Y, const QString& Text, const TStreamFont& Font, int HAlign = 0,
              int VAlign = 0);
    /// A text at (X, Y) that ends inside its cell, Width wide: fitted into a box one line of the font
    /// high, or Height high (a text too long for one line then takes a second at a smaller size).
    /// Bottom: the lines end at the box's foot.
    void FittedText(double X, double Y, double Width, const QString& Text, const TStreamFont& Font,
                    double Height = 0, bool Bottom = false);
    /// A text centred in the column [A, B], fitted into its width.
    void CentredText(int32_t A, int32_t B, double Y, const QString& Text, const TStreamFont& Font);
    /// Texts fitted into boxes (text_box.h): whole at the font's height, else smaller, and cut with an
    /// ellipsis only when even the least height does not hold them. Wrapped: "#" marks words, centred
    /// when the text leaves room; Box: Mode 0 centred, 1 from the top, 2 from the top with centred lines.
    void Wrapped(const TRect& Box, const QString& Text, const TStreamFont& Font);
    void Box(const TRect& Box, const QString& Text, const TStreamFont& Font, int32_t Mode);
    void Box(const TRect& Box, const QString& Text, const TStreamFont& Font, const TTextBoxFormat& Format);
    /// The height of a line of Font as the boxes set it (1/10 mm).
    static double LineHeight(const TStreamFont& Font);
    /// The lines of the samples of Profil with Top < depth <= Base, from Y down, each text fitted into
    /// its cell (the sample's log-sheet line for the current form). No text reaches below Bottom: a cell
    /// that would is fitted into the room left, and when samples are left over the last text drawn ends
    /// in an ellipsis.
    void Samples(const TProfil& Profil, double Base, double Top, int32_t XKind, int32_t XNr, int32_t XDepth,
                 int32_t XRight, int32_t Y, const TStreamFont& Font, int32_t Bottom = INT32_MAX);
    /// On screen: the hover fill of a row whose layer is the borehole's current item, and the outline of
    /// the row of its active item. Nothing on paper.
    void Hover(const TRect& Box);
    void Mark(const TRect& Box);

    const std::vector<TLogSheetShape>& Shapes() const { return FShapes; }
    /// Whether a text of the page is cut: it did not fit its box even at the least height and ends in "…".
    bool Cut() const;

    /// Plays the steps. The paper canvas is left with a clear brush and the font height it had when
    /// the layout was made.
    void Draw(TCanvas& Canvas) const;
    void Draw(TDirect2DCanvas& Canvas) const;

private:
    TLogSheetShape& add(TLogSheetStep Step);

    TCanvas* FPaper = nullptr;
    int32_t FPaperFontHeight = 0;
    TDirect2DCanvas* FScreen = nullptr;
    std::vector<TLogSheetShape> FShapes;
};

} // namespace kv
