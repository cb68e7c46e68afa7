/*
 * Fits a text into a box described by TLabelTextPlace and hangs that box on an anchor point, on
 * paper, on screen or in CAD. The three label functions take the same path: a TStreamFont is made,
 * FitLabelText lays the text out, LabelTextOrigin turns the layout into an offset, and the
 * target's own call draws at anchor plus offset. Layouts and offsets are in 1/10 mm on every
 * target. The canvas functions put the canvas font back after drawing.
 */
#include "core/column/label_text.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Without a Room the widest line sets the width, rounded up and widened by one: 41.3 gives 43. The
// CR is removed because splitting CR LF at the LF leaves it at the line's end, where it would be
// measured too.
double boxWidth(const QString& Text, const TStreamFont& Font, const TLabelTextPlace& Place) {
    if (Place.Room > 0) return Place.Room;
    double w = 0;
    for (const QString& line : Text.split(u'\n'))
        w = std::max(w, TextBoxWidth(QString(line).remove(u'\r'), Font));
    return std::ceil(w) + 1;
}

// Lines below 1 count as one line; 2 lines of 35.2 give 71. Fitting and anchoring both use this
// height, so they must keep sharing it.
double boxHeight(const TStreamFont& Font, const TLabelTextPlace& Place) {
    return std::ceil(std::max(1.0, Place.Lines) * TextBoxLineHeight(Font));
}

} // namespace

TTextBoxLayout FitLabelText(const QString& Text, const TStreamFont& Font, const TLabelTextPlace& Place) {
    TTextBoxFormat f;
    f.Centred = Place.VAlign == 2;
    f.Bottom = Place.VAlign == 1;
    f.CentreLines = Place.HAlign == 2;
    f.RightLines = Place.HAlign == 1;
    return FitTextBox(Text, boxWidth(Text, Font, Place), boxHeight(Font, Place), Font, f);
}

void LabelTextOrigin(const TTextBoxLayout& Layout, const TStreamFont& Font, const TLabelTextPlace& Place,
                     double& DX, double& DY) {
    // The width is that of the layout, but the height is that of the whole box, even when the text
    // fills less of it. A centred box 60 wide starts at -30.
    const double w = Layout.Width, h = boxHeight(Font, Place);
    DX = Place.HAlign == 1 ? -w : Place.HAlign == 2 ? -w / 2 : 0;
    DY = Place.VAlign == 1 ? -h : Place.VAlign == 2 ? -h / 2 : 0;
}

TTextBoxLayout DrawLabelText(TCanvas& Canvas, const QString& Text, int32_t X, int32_t Y,
                             const TLabelTextPlace& Place) {
    const TFont kept = Canvas.Font();
    TStreamFont font;
    font.Assign(kept);
    const TTextBoxLayout l = FitLabelText(Text, font, Place);
    double dx = 0, dy = 0;
    LabelTextOrigin(l, font, Place, dx, dy);
    // The sum is made in 64 bits and then clamped, so an anchor near the integer limit does not
    // wrap round.
    DrawTextBoxLayout(Canvas, l, font, Clamp32(int64_t{X} + std::lround(dx)), Clamp32(int64_t{Y} + std::lround(dy)),
                      false);
    Canvas.Font() = kept;
    return l;
}

TTextBoxLayout DrawCanvasTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, int Mode) {
    const TFont kept = Canvas.Font();
    TStreamFont font;
    font.Assign(kept);
    const TTextBoxLayout l = DrawTextBox(Canvas, Text, Rect, font, TextBoxMode(Mode));
    Canvas.Font() = kept;
    return l;
}

TTextBoxLayout D2DDrawCanvasTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect, int Mode) {
    const TD2DCanvasFont kept = Canvas.Font();
    const TTextBoxLayout l = D2DDrawTextBox(Canvas, Text, Rect, StreamFontOfScreen(Canvas), TextBoxMode(Mode));
    Canvas.Font() = kept;
    return l;
}

TTextBoxLayout D2DDrawLabelText(TDirect2DCanvas& Canvas, const QString& Text, TD2DPoint2F At,
                                const TLabelTextPlace& Place) {
    const TD2DCanvasFont kept = Canvas.Font();
    const TStreamFont font = StreamFontOfScreen(Canvas);
    const TTextBoxLayout l = FitLabelText(Text, font, Place);
    double dx = 0, dy = 0;
    LabelTextOrigin(l, font, Place, dx, dy);
    // At is in DIP and the offset in 1/10 mm, so the offset is converted before the two are added.
    D2DDrawTextBoxLayout(Canvas, l, font,
                         TD2DPoint2F{At.x + MM10ToDIP(static_cast<float>(dx)), At.y + MM10ToDIP(static_cast<float>(dy))},
                         false);
    Canvas.Font() = kept;
    return l;
}

TTextBoxLayout AcadAddLabelText(IAcadApplication& App, const QString& Text, double X, double Y, double Height,
                                const TLabelTextPlace& Place, const QString& StyleName) {
    TStreamFont font;
    // A Height of 20 gives a font height of 36; the lower bound of 1 keeps a tiny or zero Height
    // from giving a font without height.
    font.SetFontHeight(std::max<int32_t>(1, Round32(Height * 1.8)));
    const TTextBoxLayout l = FitLabelText(Text, font, Place);
    double dx = 0, dy = 0;
    LabelTextOrigin(l, font, Place, dx, dy);
    AcadAddTextBox(l, X + dx, Y + dy, App, StyleName);
    return l;
}

} // namespace kv
