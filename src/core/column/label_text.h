#pragma once
// The texts of signs and labels beside a column (a sign's depth and angles, a water level's date, a
// sample's name, a well element's caption, a blow count) stand at a point of the drawing: the text's box
// is anchored there. Each is fitted by the text box (whole, else smaller down to the least height, else
// wrapped, else cut with an ellipsis) into the room it may use, and drawn on paper, on screen and in CAD
// from the same layout.

#include "core/foundation/text_box.h"

#include <QString>
#include <cstdint>

namespace kv {

class IAcadApplication;
class TCanvas;
class TDirect2DCanvas;
class TStreamFont;
struct TD2DPoint2F;
struct TD2DRectF;
struct TRect;

/// Where the anchor point stands on the text's box: HAlign 0 its left edge, 1 its right edge, 2 its
/// middle; VAlign 0 its top, 1 its foot, 2 its middle.
struct TLabelTextPlace {
    int HAlign = 0;
    int VAlign = 0;
    /// The width the text may use (1/10 mm); 0 or less: as wide as its longest line.
    double Room = 0;
    /// The lines of the font's height the text may use (a text wrapped beyond them is cut).
    double Lines = 1;
};

/// The layout of Text in Font fitted into the box of Place.
TTextBoxLayout FitLabelText(const QString& Text, const TStreamFont& Font, const TLabelTextPlace& Place);
/// The offset of the box's top-left from the anchor point (1/10 mm) for the box of a layout.
void LabelTextOrigin(const TTextBoxLayout& Layout, const TStreamFont& Font, const TLabelTextPlace& Place,
                     double& DX, double& DY);

/// Draws Text on paper in the canvas's font, its box anchored at (X, Y); the canvas font stays. Returns
/// the layout.
TTextBoxLayout DrawLabelText(TCanvas& Canvas, const QString& Text, int32_t X, int32_t Y,
                             const TLabelTextPlace& Place);
/// Fits Text into Rect (1/10 mm) in the canvas's font, in the format of the text-box mode (TextBoxMode),
/// and draws it on paper (a sign's legend text beside its sample); the canvas font stays.
TTextBoxLayout DrawCanvasTextBox(TCanvas& Canvas, const QString& Text, const TRect& Rect, int Mode);

/// The same on the screen (Rect in DIP).
TTextBoxLayout D2DDrawCanvasTextBox(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect, int Mode);

/// The same on the screen in the canvas's font, the anchor at At (DIP).
TTextBoxLayout D2DDrawLabelText(TDirect2DCanvas& Canvas, const QString& Text, TD2DPoint2F At,
                                const TLabelTextPlace& Place);
/// The same into CAD at the page point (X, Y) (y down, negated here), the text Height high (as CAD texts
/// are, the font's height / 1.8), in the text style StyleName.
TTextBoxLayout AcadAddLabelText(IAcadApplication& App, const QString& Text, double X, double Y, double Height,
                                const TLabelTextPlace& Place, const QString& StyleName = QStringLiteral("ProfilFont"));

} // namespace kv
