#pragma once
// Text placed into a box of a page (a field of a form, a cell of a title block, a line of a legend
// table). One layout serves every canvas: it is computed in 1/10 mm from the font's own design
// measures (no canvas, no hinting, no kerning), and the paper canvas (printing, PDF, metafiles,
// pictures) and the screen canvas draw the same lines at the same places in the same size, so that a
// line that fits on screen fits on paper.
//
// Fitting: a text that fits its box at the font's height is set whole. One that does not is set
// smaller, down to a least height (about 70 % of the font's height, not below 2 mm). A word wider
// than its line is broken at the line's end, never dropped. Only a text that does not fit even at the
// least height is cut, and the cut shows: an ellipsis ends the last line drawn.
//
// Wrapping and measuring take time linear in the text's length: every character's advance is taken
// once, and every layout walks the text once.

#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TStreamFont;
struct TD2DPoint2F;
struct TD2DRectF;

struct TTextBoxFormat {
    /// Vertically centred when every line fits; a text that fills its box starts at the top.
    bool Centred = true;
    /// Not centred: the lines end at the box's foot (a text that fills its box starts at the top).
    bool Bottom = false;
    /// Each line centred horizontally in the box.
    bool CentreLines = false;
    /// Each line ending at the box's right edge (not with CentreLines).
    bool RightLines = false;
    /// "#" after a word marks it (the mark takes no room and is drawn as a bar by the painters).
    bool Marks = false;
    /// Lines after the first start this much further right (and are narrower by as much); 1/10 mm.
    double Indent = 0;
};

/// The format of the text-box modes of the paper helpers: 0 vertically centred, 1 from the top, 2 from
/// the top with each line centred.
TTextBoxFormat TextBoxMode(int Mode);

struct TTextBoxLine {
    QString Text; ///< with its marks when the format has marks; the last line of a cut text ends in "…"
    double X = 0; ///< left, from the box's left edge
    double Y = 0; ///< top, from the box's top edge
};

struct TTextBoxLayout {
    /// The lines drawn, in the font at FontHeight.
    std::vector<TTextBoxLine> Lines;
    /// The height the lines are set in (signed as the font's height: positive a cell height, negative
    /// an em size), the em size and the line pitch, all 1/10 mm.
    int32_t FontHeight = 0;
    double EmSize = 0;
    double LineHeight = 0;
    /// The height of the lines drawn.
    double TextHeight = 0;
    /// The box's width: no line drawn reaches past it.
    double Width = 0;
    /// Set smaller than the font's height.
    bool Shrunk = false;
    /// A word was broken at the end of its line.
    bool Broken = false;
    /// Not every line fitted even at the least height: the last line drawn ends in an ellipsis.
    bool Cut = false;
};

/// The advance of every character of a text in a font of height 1 (a cell height, or an em size when
/// the font's height is negative), and the line pitch at that height.
struct TTextBoxMeasure {
    /// Advance of the character at Index of Text (0 for the second half of a surrogate pair).
    std::function<double(const QString& Text, qsizetype Index)> Advance;
    double LinePerHeight = 1;
    double EmPerHeight = 1;
};

/// The measure of a font's family and style: its characters' advances at its design size. Kept per
/// family and style for the run of the program.
TTextBoxMeasure FontTextBoxMeasure(const TStreamFont& Font);

/// Width of one line of Text and the line pitch in Font, 1/10 mm, as the boxes measure them.
double TextBoxWidth(const QString& Text, const TStreamFont& Font);
double TextBoxLineHeight(const TStreamFont& Font);

/// The pitch of a line at the least height a text in Font is set in (LeastTextBoxHeight), 1/10 mm.
double LeastTextBoxLineHeight(const TStreamFont& Font);

/// The least height a text in a font of Height is set in: 70 % of it, not below 2 mm (and not above
/// Height itself); same sign as Height.
int32_t LeastTextBoxHeight(int32_t Height);

/// The lines of Text wrapped to Width (the first line) and Width - Indent (the others) at a font of
/// Height: lines end at CR LF, CR or LF; a line is broken at the last blank (or tab) that lets it fit; a
/// word wider than its line is broken at the line's end (each piece at least one character). Blanks at
/// the ends of lines go, tabs within a line become blanks. Broken tells whether a word was broken.
std::vector<QString> WrapTextToWidth(const QString& Text, double Width, int32_t Height,
                                     const TTextBoxMeasure& Measure, const TTextBoxFormat& Format,
                                     bool* Broken = nullptr);

/// Fits Text into a box of Width x Height (1/10 mm) in a font of FontHeight (see above).
TTextBoxLayout FitTextBox(const QString& Text, double Width, double Height, int32_t FontHeight,
                          const TTextBoxFormat& Format, const TTextBoxMeasure& Measure);
/// The same in a font: its own measure and height.
TTextBoxLayout FitTextBox(const QString& Text, double Width, double Height, const TStreamFont& Font,
                          const TTextBoxFormat& Format);

/// A text that may run on below its box (a layer's description beside the log): at the font's height,
/// wrapped to Width (a word wider than a line broken at its end), centred in a box of Height when it fits
/// there, else from the top down; Height is negative when the text above already ran past this box. No
/// line reaches below Room (the height down to the sheet's foot): a text centred in a box that reaches
/// past the foot is centred in the part above it, one that does not fit there is set smaller, then cut.
/// Below: texts follow this one; when the next would find no room above the foot (not even a line at the
/// least height), this one, the last placed, ends in an ellipsis. The lines keep Clear above the box's
/// foot (the line that ends it): a text that fits only without that gap runs on below the box. Overflow
/// (when given) is how far the lines and the gap reach below the box.
TTextBoxLayout FitRunningText(const QString& Text, double Width, double Height, double Room,
                              const TStreamFont& Font, bool Marks, bool Below, double Clear = 0,
                              double* Overflow = nullptr);

/// Draws a layout on the paper canvas (logical unit 1/10 mm) with the box's top-left at (Left, Top), in
/// Font at the layout's height; marked words are overlined. A device whose whole-pixel font sizes or
/// hinted advances set a line wider than the layout measured it gets the font a little smaller, so that
/// no line reaches past the box. The canvas font is left at Font.
void DrawTextBoxLayout(TCanvas& Canvas, const TTextBoxLayout& Layout, const TStreamFont& Font, int32_t Left,
                       int32_t Top, bool Marks);
/// The same on the screen canvas, the box's top-left at Origin (DIP): each line in the layout's size and the
/// view's transform, its glyphs placed along the width the layout measured, so that the glyphs of a view's
/// few sizes come from the rasteriser's cache; a line the screen sets wider than its room is scaled down
/// to it.
void D2DDrawTextBoxLayout(TDirect2DCanvas& Canvas, const TTextBoxLayout& Layout, const TStreamFont& Font,
                          TD2DPoint2F Origin, bool Marks);

/// Fits Text into Rect (1/10 mm) and draws it on the paper canvas. Returns the layout.
TTextBoxLayout DrawTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TStreamFont& Font,
                           const TTextBoxFormat& Format);
/// Fits Text into Rect (DIP) and draws it on the screen canvas. Returns the layout (1/10 mm).
TTextBoxLayout D2DDrawTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect,
                              const TStreamFont& Font, const TTextBoxFormat& Format);

/// The box of one line of Text at a point (1/10 mm) and the format that sets it there: Align 0 the
/// line starts at X, 1 it ends at X, 2 it is centred on X; VAlign 0 its top at Y, 1 its foot at Y, 2
/// centred on Y. The box is as wide as the line and one line high, so the text is set whole in it; a
/// caller that has less room narrows the box.
struct TLineTextBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    TTextBoxFormat Format;
};
TLineTextBox LineTextBox(const QString& Text, const TStreamFont& Font, double X, double Y, int Align, int VAlign);

/// The stream font a screen canvas font stands for (its em size in DIP as 1/10 mm): for the screen
/// twins of routines that draw with the canvas's font.
TStreamFont StreamFontOfScreen(const TDirect2DCanvas& Canvas);

} // namespace kv
