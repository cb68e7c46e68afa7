/*
 * Draws a groundwater level beside a log on a GDI or a Direct2D canvas, measures the space it
 * takes, words its caption and keeps its record. Both Draw methods start from Layout, which places
 * glyph, texts and arrows relative to the left edge and the water line, and add the shifts that
 * the text methods derive from that same layout. The kind in fWasserspiegel steers the result:
 * only schwankend has a second depth line with arrows. While FTextLineHeight is 0, the second
 * depth stays unshifted and its line uncut.
 */
#include "core/logsymbols/water_level_symbol.h"

#include "core/column/label_text.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kv {

TWaterlevelSymbol::TWaterlevelSymbol() {
    SetDefaults(1710, 100, 25, 500);
    // A new level carries today's date until Load, ImportXML or an edit replaces it. Day and month
    // are padded, so 4 May 2024 gives "04.05.2024".
    FDateText = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); // the program's short date
    fWasserspiegel = angebohrt;
}

// Stored bytes, XML word indexes and subtype IDs all arrive here as plain integers. The range test
// runs before the cast, so no value outside the enum gets through: -1 and versickernd + 1 both
// give angebohrt.
void TWaterlevelSymbol::SetWasserspiegel(int32_t Value) {
    fWasserspiegel =
        Value >= angebohrt && Value <= versickernd ? static_cast<TWasserspiegel>(Value) : angebohrt;
}

// schwankend and ende share a glyph. angebohrt takes the default branch, as would a kind added to
// the enum without a case here.
int32_t TWaterlevelSymbol::GlyphOf(TWasserspiegel Kind) {
    switch (Kind) {
    case schwankend:
    case ende:
        return 201;
    case ruhe:
        return 202;
    case versickernd:
        return 203;
    default:
        return 200;
    }
}

// The height depends on the kind. A fluctuating level spans both lines: with the water line at
// page y 500 the box runs from 260 to 540 when the second line is at 300, and from 460 to 700 when
// it is at 700.
TRect TWaterlevelSymbol::GetDrawRect() const {
    // from stored values in 64 bits, saturated: a damaged file may place the level far down
    const int32_t x0 = LeftX();
    const int64_t yD = PageY(GetDepth());
    const int32_t right = Clamp32(int64_t{x0} + GetWidth());
    if (fWasserspiegel == versickernd) return Rect(x0, Clamp32(yD - 40), right, Clamp32(yD + 50));
    if (fWasserspiegel == schwankend) {
        const int64_t yS = PageY(GetSndDepth());
        if (GetDepth() >= GetSndDepth()) return Rect(x0, Clamp32(yS - 40), right, Clamp32(yD + 40));
        return Rect(x0, Clamp32(yD - 40), right, Clamp32(yS));
    }
    return TSpecialSymbol::GetDrawRect();
}

// The glyph is a square of side FSymbolWidth that touches the water line with its bottom edge, or
// with its top edge for versickernd. Only Left comes from the draw box, because the box's top
// varies with the kind. The width function is ignored, as no text is measured.
TRect TWaterlevelSymbol::GlyphRect(const std::function<double(const QString&)>&) const {
    const TWaterLevelLayout L = Layout(false);
    const int64_t x = int64_t{GetDrawRect().Left} + Round32(L.GlyphX);
    const int64_t y = int64_t{PageY(GetDepth())} + Round32(L.GlyphTop);
    return ClampedRect(x, y, x + FSymbolWidth, y + FSymbolWidth);
}

// Must stay the same sum as tx in the paper Draw, or the reported start and the drawn texts drift
// apart.
int64_t TWaterlevelSymbol::TextStart() const {
    return int64_t{Round32(Layout(false).TextX)} + GlyphLead() + TextLead();
}

QString TWaterlevelSymbol::GetListName() const {
    return QStringLiteral("Wasserstand");
}

// Y is 0 at the water line and grows downwards, hence -SW for a glyph standing on the line. Kinds
// other than schwankend return before the arrows, with SecondLine 0 and Arrows empty.
TWaterLevelLayout TWaterlevelSymbol::Layout(bool Screen) const {
    TWaterLevelLayout L;
    const double SW = FSymbolWidth, TD = FTextDist;
    L.GlyphID = GlyphOf(fWasserspiegel);
    L.GlyphTop = fWasserspiegel == versickernd ? 0 : -SW;
    L.GlyphX = FGlyphLead;
    L.Rising = fWasserspiegel == schwankend;
    // A level that fell has its arrows between glyph and texts, so the texts move right to clear
    // them: with width 30 and gap 20 they start at 90 instead of 50.
    const bool metAbove = L.Rising && GetDepth() > GetSndDepth();
    if (metAbove)
        L.TextX = Screen ? 1.5 * TD + 2 * SW : 2 * SW + TD + FTextDist / 2;
    else
        L.TextX = SW + TD;
    if (!L.Rising) return L;

    // Height of an equilateral triangle of side SW, used for the arrow heads: side 30 gives the
    // root of 900 - 225, about 25.98, which paper rounds to 26.
    const double hExact = std::sqrt(SW * SW - (SW / 2) * (SW / 2));
    if (Screen) {
        const double h = hExact, half = SW / 2;
        // Positive when the second depth is the deeper one, so the second line then lies below the
        // water line.
        const double y2 = -(GetDepth() - GetSndDepth()) * UnitsPerMeter / GetScale();
        L.SecondLine = y2;
        const bool below = GetDepth() < GetSndDepth();
        const double xc = below ? 2 * half : 4 * half;
        // The signs make both heads point towards the water line: up when the water rose, down
        // when it fell. The shaft stops at b, the tip of the second head, and so does not cross
        // that head's open base.
        const double a = below ? h : -h;
        const double b = below ? y2 - h : y2 + h;
        auto P = [](double x, double y) { return TD2DPoint2F{static_cast<float>(x), static_cast<float>(y)}; };
        const double xc0 = xc + L.GlyphX;
        L.Arrows = {{P(xc0 - half, a), P(xc0, 0), P(xc0 + half, a)},
                    {P(xc0, 0), P(xc0, b)},
                    {P(xc0 - half, y2), P(xc0, b), P(xc0 + half, y2)}};
        return L;
    }
    // in 64 bits: glyph, gap and depths are kept as a damaged file gives them
    const int64_t h = Round32(hExact), half = FSymbolWidth / 2, sw = FSymbolWidth, lead = FGlyphLead;
    // Subtracts two page positions instead of converting the difference in metres. Draw adds the
    // result to PageY(GetDepth()) and so lands exactly on the page position of the second depth.
    const int64_t y2 = int64_t{PageY(GetSndDepth())} - PageY(GetDepth());
    L.SecondLine = static_cast<double>(y2);
    auto P = [lead](int64_t x, int64_t y) {
        return TD2DPoint2F{static_cast<float>(x + lead), static_cast<float>(y)};
    };
    if (GetDepth() < GetSndDepth()) {
        L.Arrows = {{P(sw - half, h), P(sw, 0), P(sw + half, h)},
                    {P(sw, y2 - h), P(sw, 0)},
                    {P(half, y2), P(sw, y2 - h), P(sw + half, y2)}};
    } else {
        const int64_t x1 = half + FTextDist / 2;
        L.Arrows = {{P(x1 + half, -h), P(x1 + sw, 0), P(x1 + half + sw, -h)},
                    {P(x1 + sw, y2 + h), P(x1 + sw, 0)},
                    {P(x1 + half, y2), P(x1 + sw, y2 + h), P(x1 + half + sw, y2)}};
    }
    return L;
}

int64_t TWaterlevelSymbol::SecondTextShift() const {
    // Written as !(x > 0) so that a NaN height also counts as unknown and never reaches the casts
    // to int64_t below.
    if (fWasserspiegel != schwankend || !(FTextLineHeight > 0)) return 0;
    const double line = FTextLineHeight, second = Layout(false).SecondLine, lift = TextShift();
    if (second >= 0) {
        // below: the foot of the second depth under the first's depth and, when there is one, its date
        const double first = FDateText.isEmpty() ? 0 : 2 + line;
        return std::max<int64_t>(0, int64_t(std::ceil(lift + first + line - second)));
    }
    // above: the second depth over the first's depth (a lift moves that down, away from it), or under its
    // own line
    if (SecondTextUnder()) return int64_t(std::ceil(line)) + 2;
    // Moves up only by the overlap: line height 20 gives -5 for a second line at -15, and 0 for
    // one at -20 or further up.
    return std::min<int64_t>(0, int64_t(std::floor(-line - second)));
}

// Works out the upward shift itself instead of asking SecondTextShift, which calls this method and
// would recurse without end.
bool TWaterlevelSymbol::SecondTextUnder() const {
    if (fWasserspiegel != schwankend || !(FTextLineHeight > 0)) return false;
    const double second = Layout(false).SecondLine;
    if (second >= 0) return false;
    // over its line, its top a gap below the top line at least
    const double over = std::min(0.0, std::floor(-FTextLineHeight - second));
    return double(PageY(GetSndDepth())) + over - std::ceil(FTextLineHeight) < 1 + LabelGap;
}

int64_t TWaterlevelSymbol::SecondTextStart() const {
    const int64_t lead = int64_t{GlyphLead()} + TextLead();
    // Under its line the depth would meet the arrows at the usual start: with width 30 and gap 20
    // that is 50, while the screen's arrow heads reach from 45 to 75. The first line's text column
    // lies clear of them.
    if (SecondTextUnder()) return int64_t{Round32(Layout(false).TextX)} + lead;
    return int64_t{FSymbolWidth} + FTextDist + lead;
}

// Both limits are exclusive: with line height 20, a date and no lift, the line is cut when it lies
// between -20 and 24. With neither date nor lift the upper limit is 0, so a second line below the
// water line keeps its full length.
bool TWaterlevelSymbol::SecondLineStopsBeforeTexts() const {
    if (fWasserspiegel != schwankend || !(FTextLineHeight > 0)) return false;
    const double second = Layout(false).SecondLine, lift = TextShift();
    // between the top of the first line's depth and the foot of its date, where they stand
    return second > lift - FTextLineHeight && second < lift + (FDateText.isEmpty() ? 0 : FTextLineHeight + 4);
}

// Load reads back in this order, so a change here needs the same change there.
void TWaterlevelSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, FDateText);
    S.WriteByte(fWasserspiegel);
}

void TWaterlevelSymbol::Load(TStream& S) {
    // Set before the base record is read, so that anything the base load puts there stands. The
    // TBlank constructor does not apply the defaults of the normal one, which also passes 500.
    fLegendHeight = 500;
    TSpecialSymbol::Load(S);
    FDateText = ReadSymbolText(S, 20);
    // SetWasserspiegel tests the range once more before its cast. SubTypeRange returns the address
    // of a static object, so the dereference has no null case.
    SetWasserspiegel(ReadHeldKind(S, *SubTypeRange(), angebohrt));
}

// Heights are taken from y, the water line, and not from R.Top, whose distance to the line depends
// on the kind. Without a SymbolLibrary only the glyph is left out.
void TWaterlevelSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const TWaterLevelLayout L = Layout(false);
    const TRect R = GetDrawRect();
    // positions from stored values saturate instead of wrapping round
    const int32_t X0 = Clamp32(int64_t{OffSet.X} + R.Left);
    const int32_t right = Clamp32(int64_t{OffSet.X} + R.Right);
    const int32_t y = Clamp32(int64_t{PageY(GetDepth())} + OffSet.Y);
    auto below = [](int32_t Y, int64_t D) { return Clamp32(Y + D); };
    if (SymbolLibrary)
        SymbolLibrary->DrawSymbol(Clamp32(int64_t{X0} + Round32(L.GlyphX)), below(y, Round32(L.GlyphTop)), L.GlyphID,
                                  Canvas);
    Canvas.Brush().Style = bsClear;
    // the texts stand at ys, below the depth when a sign just above keeps them down
    const int32_t ys = below(y, TextShift());
    DrawDepthLine(Canvas, X0, y, right);
    const int32_t tx = Clamp32(int64_t{X0} + Round32(L.TextX) + GlyphLead() + TextLead());
    // the depth above the line, the date below it, each kept to the text column
    DrawLabelText(Canvas, ShownText(DepthString(), true), tx, ys, columnText(1, Round32(L.TextX)));
    DrawLabelText(Canvas, ShownText(FDateText), tx, below(ys, 2), columnText(0, Round32(L.TextX)));
    if (L.Rising) {
        const int32_t y2 = below(y, Round32(L.SecondLine));
        Canvas.MoveTo(X0, y2);
        const int64_t end = depthLineEnd(X0, right);
        // A cut line stops half a gap before the texts. The smaller value is taken so that the cut
        // can never lengthen the line beyond depthLineEnd.
        Canvas.LineTo(Clamp32(SecondLineStopsBeforeTexts() ? std::min<int64_t>(end, int64_t{tx} - FTextDist / 2) : end), y2);
        DrawLabelText(Canvas, ShownText(SndDepthString()), Clamp32(int64_t{X0} + SecondTextStart()),
                      below(y2, SecondTextShift()), columnText(1));
        for (const auto& line : L.Arrows) {
            std::vector<TPoint> pts;
            for (const TD2DPoint2F& p : line)
                pts.push_back({Clamp32(int64_t{X0} + Round32(p.x)), below(y, Round32(p.y))});
            Canvas.Polyline(pts);
        }
    }
    DrawMarked(OffSet, Canvas);
}

// The symbol's matrix stands left of the saved one and so applies first; below it, coordinates
// count from the left edge and the water line. Both endings hand saved to EndD2DFrame, and a new
// early return would have to do so too.
void TWaterlevelSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = Canvas.RenderTarget().GetTransform();
    Canvas.RenderTarget().SetTransform(GetTransformation() * saved);
    DrawHovered(Canvas);
    const TWaterLevelLayout L = Layout(true);
    auto dip = [](double v) { return MM10ToDIP(static_cast<float>(v)); };
    const float Rt = MM10ToDIP(static_cast<float>(GetWidth()));
    if (SymbolLibrary) SymbolLibrary->DrawSymbol(L.GlyphID, TD2DPoint2F{dip(L.GlyphX), dip(L.GlyphTop)}, Canvas);
    DrawDepthLine(Canvas, int64_t{GetWidth()});
    // the texts stand at ys, below the depth when a sign just above keeps them down
    const float ys = dip(TextShift());
    const float lead = dip(TextLead());
    const float x = dip(L.TextX + GlyphLead()) + lead;
    D2DDrawLabelText(Canvas, ShownText(DepthString(), true), {x, ys}, columnText(1, Round32(L.TextX)));
    D2DDrawLabelText(Canvas, ShownText(FDateText), {x, ys + dip(2)}, columnText(0, Round32(L.TextX)));
    const float TH = Canvas.TextHeight(QStringLiteral("Xy"));
    // texts moved down stand among other signs: the glyph's row and the moved texts take the clicks then,
    // not the way between them
    TD2DRectF shape{0, -TH, Rt + lead, (TextShift() == 0 || L.Rising ? ys : 0.0f) + TH};
    if (L.Rising) {
        const float y2 = dip(L.SecondLine);
        const float end = dip(double(depthLineEnd(0, GetWidth())));
        Canvas.DrawLine({0, y2}, {SecondLineStopsBeforeTexts() ? std::min(end, x - dip(FTextDist / 2.0)) : end, y2});
        D2DDrawLabelText(Canvas, ShownText(SndDepthString()),
                         {dip(double(SecondTextStart())), y2 + dip(double(SecondTextShift()))},
                         columnText(1));
        if (GetDepth() < GetSndDepth()) {
            // Takes the lowest of the second line, the foot of its depth and the foot of the date.
            // The date can hang lowest when the lines lie close together and no line height has
            // been set.
            shape.bottom = std::max(
                {y2, y2 + dip(double(SecondTextShift())), ys + (FDateText.isEmpty() ? 0.0f : dip(2) + TH)});
        } else {
            // The second depth stands on its foot, so a full text height is added above the higher
            // of line and shifted foot.
            shape.top = std::min(y2, y2 + dip(double(SecondTextShift()))) - TH;
            shape.bottom = ys + (FDateText.isEmpty() ? 0.0f : TH);
        }
        for (const auto& line : L.Arrows) {
            TD2Pointslist pts;
            for (const TD2DPoint2F& p : line)
                pts.push_back({dip(p.x), dip(p.y)});
            D2DPolyline(Canvas, pts, 1.0f);
        }
    }
    if (TextShift() == 0 || L.Rising) {
        EndD2DFrame(Canvas, shape, saved);
    } else {
        EndD2DFrame(Canvas, shape, saved, {movedTextsBox(x, Rt + lead, TH)});
    }
}

// For schwankend the second depth is where the water was met and the first where it came to stand:
// depth 2.5 with second depth 3 reads as met at 3 and risen to 2.5. ende names no depth, and ruhe
// neither depth nor date.
void TWaterlevelSymbol::GetSymbolCaption(QString& Text) {
    const QString D = DepthText(GetDepth()), S = DepthText(GetSndDepth());
    switch (fWasserspiegel) {
    case angebohrt:
        Text = QStringLiteral("Grundwasser am ") + FDateText + QStringLiteral(" in ") + D +
               QStringLiteral(" m unter Gelände angebohrt");
        break;
    case schwankend:
        Text = QStringLiteral("Grundwasser in ") + S + QStringLiteral(" m unter Gelände angebohrt, ") +
               QStringLiteral("Anstieg des Wassers auf ") + D + QStringLiteral(" m unter Gelände am ") +
               FDateText;
        break;
    case ende:
        Text = QStringLiteral("Grundwasser nach Beendigung der Bohrarbeiten am ") + FDateText;
        break;
    case ruhe:
        Text = QStringLiteral("Ruhewasserstand in einem ausgebauten Bohrloch");
        break;
    case versickernd:
        Text = QStringLiteral("Wasser versickert in ") + D + QStringLiteral(" m unter Gelände");
        break;
    }
}

void TWaterlevelSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    QString text;
    GetSymbolCaption(text);
    DrawLegendEntry(OutRect, Canvas, text);
}

void TWaterlevelSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("DateText"), FDateText);
    // Dumped as a number, so reordering TWasserspiegel changes the dumps, besides the meaning of
    // stored bytes and of the XML word table.
    D.Field(QStringLiteral("Wasserspiegel"), static_cast<int>(fWasserspiegel));
}

} // namespace kv
