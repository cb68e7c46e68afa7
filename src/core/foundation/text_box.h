#pragma once
// Text placed into a box of a page: word-wrapped at blanks, a word wider than the box broken at its
// edge, vertically centred or from the top, and only the lines that fit the box whole. The layout is
// computed once, in the units of the canvas that draws it, from a measuring function; the paper
// canvas (printing, PDF, metafiles, pictures) and the screen canvas draw the same lines and clip at
// the box, so that no text of a box runs over its neighbours or past the page's edge.

#include "platform/rtl/types.h"

#include <QString>
#include <functional>
#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
struct TD2DRectF;

struct TTextBoxFormat {
    /// Vertically centred when every line fits; a text taller than its box starts at the top.
    bool Centred = true;
    /// Each line centred horizontally in the box.
    bool CentreLines = false;
    /// "#" after a word marks it (the mark takes no room and is drawn as a bar by the painters).
    bool Marks = false;
    /// Lines after the first start this much further right (and are narrower by as much).
    double Indent = 0;
};

struct TTextBoxLine {
    QString Text; ///< with its marks when the format has marks
    double X = 0; ///< left, from the box's left edge
    double Y = 0; ///< top, from the box's top edge
};

struct TTextBoxLayout {
    /// The lines shown: those that fit the box whole; when not even one fits, the first (cut at the
    /// box by the painters).
    std::vector<TTextBoxLine> Lines;
    /// Number of lines of the whole text and their height.
    int LineCount = 0;
    double TextHeight = 0;
    /// Some lines did not fit and are not shown.
    bool Cut = false;
};

/// Width of a text in the units of the box.
using TTextMeasure = std::function<double(const QString& Text)>;

/// The lines of Text wrapped to Width (the first line) and Width - Indent (the others): lines end at
/// CR LF, CR or LF; a line is broken at the last blank that lets it fit; a word wider than its line is
/// broken at the line's end (each piece at least one character). Blanks at the ends of lines go.
std::vector<QString> WrapTextToWidth(const QString& Text, double Width, const TTextMeasure& Measure,
                                     bool Marks = false, double Indent = 0);

/// The lines of Text placed into a box of Width x Height, LineHeight apart.
TTextBoxLayout LayoutTextBox(const QString& Text, double Width, double Height, double LineHeight,
                             const TTextBoxFormat& Format, const TTextMeasure& Measure);

/// Draws Text into Rect on the paper canvas with its current font, clipped at Rect; marked words are
/// overlined. Returns the height of the whole text.
int32_t DrawTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, const TTextBoxFormat& Format);

/// The same on the screen canvas (Rect in DIP).
float D2DDrawTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect,
                     const TTextBoxFormat& Format);

/// The format of the text-box modes of the paper helpers: 0 vertically centred, 1 from the top, 2 from
/// the top with each line centred.
TTextBoxFormat TextBoxMode(int Mode);

} // namespace kv
