#include "core/foundation/symbols/symbol_fill.h"

#include "core/foundation/cad_clip.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/symbols/pattern_brush.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/random.h"

#include <algorithm>
#include <cmath>

namespace kv {

// --- the lists ---

TFillLists::TFillLists(const TSymbolList& Library, const TPatternStruc& Pattern) {
    for (size_t k = 0; k < Pattern.size(); ++k) {
        TSymbol* s = Pattern[k].Pattern > 0 ? Library.GetFillSymbol(Pattern[k].Pattern) : nullptr;
        if (!s) continue;
        Found.push_back(s);
        if (Pattern[k].PosPattern == poFull || Pattern[k].PosPattern == poLeft) Left.push_back(s);
        if (Pattern[k].PosPattern == poFull || Pattern[k].PosPattern == poRight) Right.push_back(s);
        if (k >= 2) Secondary.push_back(s);
    }
}

TSymbol* TFillLists::Pick(const std::vector<TSymbol*>& List) {
    return List[static_cast<size_t>(Random(static_cast<int32_t>(List.size())))];
}

TSymbol* TFillLists::PickLeft() const { return Pick(Left); }

TSymbol* TFillLists::PickRight() const { return Right.empty() ? Found.front() : Pick(Right); }

int32_t TFillLists::MaxHeight(const std::vector<TSymbol*>& List) {
    int32_t h = 0;
    for (TSymbol* s : List) h = std::max(h, s->Height());
    return h;
}

int32_t TFillLists::MaxWidth(const std::vector<TSymbol*>& List) {
    int32_t w = 0;
    for (TSymbol* s : List) w = std::max(w, s->Width());
    return w;
}

// --- paper ---

std::optional<TRect> CanvasVisibleRect(const TCanvas& Canvas) {
    std::optional<TRect> box = Canvas.DeviceBounds();
    if (Canvas.HasClipRgn()) {
        const TRect c = Canvas.ClipRgn().BoundingBox();
        box = box ? TRect{std::max(box->Left, c.Left), std::max(box->Top, c.Top), std::min(box->Right, c.Right),
                          std::min(box->Bottom, c.Bottom)}
                  : c;
    }
    if (!box) return std::nullopt;
    if (box->Left >= box->Right || box->Top >= box->Bottom) return TRect{0, 0, -1, -1};
    const TPoint a = Canvas.DPtoLP(TPoint{box->Left, box->Top});
    const TPoint b = Canvas.DPtoLP(TPoint{box->Right, box->Bottom});
    return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TLineStretch CanvasVisibleStretch(const TCanvas& Canvas, TPoint P1, TPoint P2) {
    const double dx = double(P2.X) - P1.X, dy = double(P2.Y) - P1.Y, L = std::sqrt(dx * dx + dy * dy);
    const std::optional<TRect> v = CanvasVisibleRect(Canvas);
    if (!v || L <= 0) return {0, HUGE_VAL};
    if (v->Right < v->Left || v->Bottom < v->Top) return {HUGE_VAL, -HUGE_VAL}; // nothing shows
    // the distances along the line of the visible corners
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const TPoint c :
         {TPoint{v->Left, v->Top}, TPoint{v->Right, v->Top}, TPoint{v->Left, v->Bottom}, TPoint{v->Right, v->Bottom}}) {
        const double d = ((double(c.X) - P1.X) * dx + (double(c.Y) - P1.Y) * dy) / L;
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    return {lo, hi};
}

namespace {

/// Narrows the canvas clip to a region for the life of the object and puts the old clip back
/// afterwards (a printed tile keeps its own clip).
class TFillClip {
public:
    TFillClip(TCanvas& Canvas, const TRegion& Region)
        : FCanvas(Canvas), FHad(Canvas.HasClipRgn()), FOld(Canvas.ClipRgn()) {
        TRegion clip = FHad ? Region.Intersected(FOld) : Region;
        Canvas.SelectClipRgn(&clip);
    }
    ~TFillClip() { FCanvas.SelectClipRgn(FHad ? &FOld : nullptr); }
    TFillClip(const TFillClip&) = delete;
    TFillClip& operator=(const TFillClip&) = delete;

private:
    TCanvas& FCanvas;
    bool FHad;
    TRegion FOld;
};

/// A colour rectangle of a colour fill; clNone paints nothing.
void colourRect(TCanvas& Canvas, TColor Color, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (Color == clNone) return;
    Canvas.Pen() = TPen{Color, 0, psSolid};
    Canvas.Brush() = TBrush{Color, bsSolid};
    PolygonRect(Canvas, X1, Y1, X2, Y2);
}

/// The logical rectangle of a canvas that can show anything: its clip within the device's bounds.
/// Tiling loops visit only the rows and columns that reach into it, so that an area running far past
/// the sheet costs no more than its visible part. Unbounded when the canvas knows neither; reaching
/// nowhere when the clip lies outside the device.
struct TVisibleSpan {
    int64_t Left = INT32_MIN, Top = INT32_MIN, Right = INT32_MAX, Bottom = INT32_MAX;
};

TVisibleSpan visibleSpan(const TCanvas& Canvas) {
    const std::optional<TRect> r = CanvasVisibleRect(Canvas);
    if (!r) return {};
    // a clip that misses the device (an area far past the sheet): nothing shows, no step reaches in
    if (r->Right < r->Left || r->Bottom < r->Top) return {INT64_MAX / 4, INT64_MAX / 4, INT64_MIN / 4, INT64_MIN / 4};
    return {r->Left, r->Top, r->Right, r->Bottom};
}

/// The first of Start, Start + Step, ... whose tile can reach Low: one step before the step that
/// covers Low, so that a tile drawing past its own cell is still drawn. Step > 0.
int64_t firstStep(int64_t Start, int64_t Step, int64_t Low) {
    const int64_t from = Low - 2 * Step;
    return from <= Start ? Start : Start + (from - Start) / Step * Step;
}

/// The end of the steps that can reach into the visible part below High.
int64_t lastStep(int64_t End, int64_t Step, int64_t High) { return std::min(End, High + Step); }

/// Tiles the list over xa..xb from Y1 down to Y2, one random pick per tile, over the visible part.
void tileList(const std::vector<TSymbol*>& S, int32_t xa, int32_t xb, int32_t Y1, int32_t Y2, int32_t RowHeight,
              TCanvas& Canvas) {
    const TVisibleSpan v = visibleSpan(Canvas);
    const int64_t maxWidth = TFillLists::MaxWidth(S);
    const int64_t xStart = firstStep(xa, maxWidth, v.Left), xEnd = lastStep(xb, maxWidth, v.Right);
    const int64_t yEnd = lastStep(Y2, RowHeight, v.Bottom);
    TSymbol* current = S.front();
    for (int64_t y = firstStep(Y1, RowHeight, v.Top); y < yEnd; y += RowHeight)
        for (int64_t x = xStart; x < xEnd;) {
            current->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), Canvas);
            x += current->Width();
            current = TFillLists::Pick(S);
        }
}

} // namespace

void TSymbolList::DrawArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TCanvas& Canvas,
                           const TPatternStruc& Pattern, TColor ColorLeft, TColor ColorRight, int32_t PercentageLeft) {
    TFillLists lists(*this, Pattern);
    if (lists.Found.empty()) return;
    TPoint p1 = Canvas.LPtoDP(TPoint{X1, Y1});
    TPoint p2 = Canvas.LPtoDP(TPoint{Clamp32(int64_t{X2} + 1), Clamp32(int64_t{Y2} + 1)});
    TFillClip clip(Canvas, TRegion::CreateRectRgn(p1.X, p1.Y, p2.X, p2.Y));

    const int32_t mid = static_cast<int32_t>((int64_t{X1} + X2) / 2);
    if (ColorPrint && Pattern[0].Pattern > 0) {
        if (PercentageLeft == 100 || ColorLeft == ColorRight) {
            colourRect(Canvas, ColorLeft, X1, Y1, X2, Y2);
        } else {
            int32_t split = Clamp32(X1 + (int64_t{X2} - X1) * PercentageLeft / 100);
            colourRect(Canvas, ColorLeft, X1, Y1, split, Y2);
            colourRect(Canvas, ColorRight, split, Y1, X2, Y2);
        }
    }

    TSymbol* first = lists.Found.front();
    if (first->DrawMethod == dmDominant) {
        if (Pattern[0].PosPattern == poFull) {
            tileList({first}, X1, X2, Y1, Y2, first->Height(), Canvas);
        } else {
            tileList({first}, X1, mid, Y1, Y2, first->Height(), Canvas);
            Canvas.Brush() = TBrush{clWhite, bsSolid};
            Canvas.Pen() = TPen{clWhite, 1, psSolid};
            PolygonRect(Canvas, mid, Y1, X2, Y2);
            if (!lists.Secondary.empty())
                tileList(lists.Secondary, mid, X2, Y1, Y2, TFillLists::MaxHeight(lists.Secondary), Canvas);
        }
    } else if (!lists.Left.empty() || !lists.Right.empty()) {
        const int32_t rowHeight = TFillLists::MaxHeight(lists.Found);
        const bool hasLeft = !lists.Left.empty();
        const TVisibleSpan v = visibleSpan(Canvas);
        const int64_t maxWidth = TFillLists::MaxWidth(lists.Found);
        const int64_t rowStart = firstStep(hasLeft ? X1 : mid, maxWidth, v.Left);
        const int64_t xEnd = lastStep(X2, maxWidth, v.Right), yEnd = lastStep(Y2, rowHeight, v.Bottom);
        TSymbol* current = hasLeft ? lists.Left.front() : lists.Right.back();
        for (int64_t y = firstStep(Y1, rowHeight, v.Top); y < yEnd; y += rowHeight) {
            for (int64_t x = rowStart; x < xEnd;) {
                current->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), Canvas);
                x += current->Width();
                current = x < mid ? lists.PickLeft() : lists.PickRight();
            }
            current = hasLeft ? lists.PickLeft() : lists.PickRight();
        }
    }
}

void TSymbolList::DrawRegion(const std::vector<TPoint>& Points, const TPatternStruc& Pattern, TCanvas& Canvas) {
    if (Points.size() < 3) return;
    int32_t minX = Points[0].X, maxX = Points[0].X, minY = Points[0].Y, maxY = Points[0].Y;
    for (const TPoint& p : Points) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    }
    std::vector<TPoint> device = Points;
    Canvas.LPtoDP(device.data(), device.size());
    TFillClip clip(Canvas, TRegion::CreatePolygonRgn(device));

    std::array<bool, 4> present{};
    std::array<TSymbol*, 4> sym{};
    for (size_t k = 0; k < 4; ++k) {
        present[k] = Pattern[k].Pattern > 0;
        sym[k] = present[k] ? GetFillSymbol(Pattern[k].Pattern) : nullptr;
    }
    const bool dominant = sym[0] && sym[0]->DrawMethod == dmDominant;
    int32_t rowHeight = 50, columnWidth = 50;
    if (dominant) {
        rowHeight = sym[0]->Height();
        columnWidth = sym[0]->Width();
    } else {
        std::vector<TSymbol*> existing;
        for (TSymbol* s : sym)
            if (s) existing.push_back(s);
        if (!existing.empty()) {
            rowHeight = TFillLists::MaxHeight(existing);
            columnWidth = TFillLists::MaxWidth(existing);
        }
    }
    if (ColorPrint && !(sym[0] && sym[0]->Color == clNone)) {
        if (sym[0]) Canvas.Brush().Color = sym[0]->Color;
        // a fill only: the region's outline is its owner's to draw (the rectangle's edges would stroke
        // the region's top and bottom inside the clip)
        const TPen pen = Canvas.Pen();
        Canvas.Pen().Style = psClear;
        Canvas.Rectangle(minX, minY, maxX, maxY);
        Canvas.Pen() = pen;
    }
    const bool mainPresent = present[0] || present[1];
    const bool secondaryPresent = present[2] || present[3];
    auto pickOf = [&](size_t a) -> TSymbol* {
        if (present[a] && present[a + 1]) return Random(2) == 0 ? sym[a] : sym[a + 1];
        return present[a] ? sym[a] : sym[a + 1];
    };
    if (mainPresent || secondaryPresent) {
        const int32_t step = sym[0] ? sym[0]->Width() : columnWidth;
        const TVisibleSpan v = visibleSpan(Canvas);
        const int64_t xStart = firstStep(minX, step, v.Left), xEnd = lastStep(maxX, step, v.Right);
        const int64_t yEnd = lastStep(maxY, rowHeight, v.Bottom);
        for (int64_t y = firstStep(minY, rowHeight, v.Top); y < yEnd; y += rowHeight)
            for (int64_t x = xStart; x < xEnd; x += step) {
                TSymbol* cell = nullptr;
                if (dominant)
                    cell = sym[0];
                else if (mainPresent && !secondaryPresent)
                    cell = Random(7) < 7 ? pickOf(0) : pickOf(2);
                else if (mainPresent)
                    cell = Random(10) < 7 ? pickOf(0) : pickOf(2);
                else
                    cell = pickOf(2);
                if (cell) cell->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), Canvas);
            }
    }
}

void TSymbolList::DrawSymbol(int32_t X, int32_t Y, int32_t AnID, TCanvas& Canvas) {
    if (AnID <= 0) return;
    if (TSymbol* s = GetSymbol(AnID)) s->Draw(X, Y, Canvas);
}

void TSymbolList::FillSymbol(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID, TCanvas& Canvas) {
    TSymbol* s = SymbolID > 0 ? GetFillSymbol(SymbolID) : nullptr;
    if (!s) return;
    const int32_t w = s->Width(), h = s->Height();
    if (X2 == X1) X2 = Clamp32(int64_t{X1} + w);
    if (Y2 == Y1) Y2 = Clamp32(int64_t{Y1} + h);
    const TVisibleSpan v = visibleSpan(Canvas);
    const int64_t xEnd = lastStep(X2, w, v.Right), yStart = firstStep(Y1, h, v.Top), yEnd = lastStep(Y2, h, v.Bottom);
    for (int64_t x = firstStep(X1, w, v.Left); x < xEnd; x += w)
        for (int64_t y = yStart; y < yEnd; y += h) s->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), Canvas);
    Canvas.Brush() = TBrush{clWhite, bsSolid};
    Canvas.Pen() = TPen{clWhite, 0, psSolid};
    double fx = static_cast<double>(int64_t{X2} - X1) / w;
    fx -= std::trunc(fx);
    // the last column's overhang: none where the width holds whole columns
    const int32_t e = fx != 0 ? static_cast<int32_t>(std::trunc(w * (1 - fx))) : 0;
    const int32_t right = Clamp32(int64_t{X2} + e);
    if (fx != 0) Canvas.Rectangle(X2, Y1, right, Y2);
    double fy = static_cast<double>(int64_t{Y2} - Y1) / h;
    fy -= std::trunc(fy);
    if (fy != 0)
        Canvas.Rectangle(X1, Y2, right, Clamp32(int64_t{Y2} + static_cast<int32_t>(std::trunc(h * (1 - fy))) + 1));
    Canvas.Pen().Color = clBlack;
}

void TSymbolList::FillSymbolColor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID,
                                  TCanvas& Canvas) {
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 0;
    Canvas.Brush().Style = bsSolid;
    if (TSymbol* s = GetSymbol(SymbolID); s && s->Color != clNone) {
        Canvas.Brush().Color = s->Color;
        Canvas.Pen().Color = s->Color;
        Canvas.Rectangle(X1, Y1, X2, Y2);
    }
}

// --- CAD ---

namespace {

/// The page coordinates a CAD fill places tiles in: the drawing's limits (its sheet), or everything
/// when it has none. A drawing has no clip, so an area running far past the sheet (a damaged file)
/// is tiled only where the sheet is, and costs no more than that.
struct TCadSpan {
    int64_t Left = INT32_MIN, Top = INT32_MIN, Right = INT32_MAX, Bottom = INT32_MAX;
};

TCadSpan cadSpan(IAcadApplication& App) {
    const std::optional<TRect>& l = App.ActiveDocument().Limits();
    if (!l) return {};
    return {std::min(l->Left, l->Right), std::min(l->Top, l->Bottom), std::max(l->Left, l->Right),
            std::max(l->Top, l->Bottom)};
}

/// The first of Start, Start + Step, ... whose tile can reach Low: one step before the step that covers
/// Low, so that a tile drawing past its own cell is still placed. Step > 0.
int64_t firstTile(int64_t Start, int64_t Step, int64_t Low) {
    const int64_t from = Low - 2 * Step;
    return from <= Start ? Start : Start + (from - Start) / Step * Step;
}

/// The lowest page y a CAD fill's tiles reach: the area's bottom, or one row below it when the last row
/// may reach past the area (rows start above the bottom either way).
int64_t fillBottom(int32_t Y2, int32_t RowHeight, bool OutSide) {
    return OutSide ? int64_t{Y2} + RowHeight : Y2;
}

/// Tiles a list in CAD over xa..xb, cut at the strip's edges (partial tiles at the right and the bottom),
/// so that an area of any size gets its pattern. Rows and columns in 64 bits, only those that reach into
/// the span.
void tileListDWG(const std::vector<TSymbol*>& S, int64_t xa, int64_t xb, int64_t Y1, int32_t Y2,
                 int32_t RowHeight, bool OutSide, IAcadApplication& App) {
    const int32_t maxWidth = TFillLists::MaxWidth(S);
    if (RowHeight <= 0 || maxWidth <= 0) return;
    const TCadSpan span = cadSpan(App);
    const int64_t bottom = fillBottom(Y2, RowHeight, OutSide);
    TCadClip clip(App, xa, Y1, xb, bottom);
    TSymbol* current = S.front();
    const int64_t xStart = firstTile(xa, maxWidth, span.Left);
    for (int64_t y = firstTile(Y1, RowHeight, span.Top); y < Y2 && y < span.Bottom + RowHeight;
         y += RowHeight) {
        for (int64_t x = xStart; x < xb && x < span.Right + maxWidth;) {
            current->DrawDWG(static_cast<int32_t>(x), static_cast<int32_t>(y), App);
            x += std::max(current->Width(), 1);
            current = TFillLists::Pick(S);
        }
    }
}

} // namespace

void TSymbolList::DrawAreaDWG(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, IAcadApplication& App,
                              const TPatternStruc& Pattern, bool OutSideDrawing, TColor ColorLeft, TColor ColorRight,
                              int32_t PercentageLeft) {
    TFillLists lists(*this, Pattern);
    if (lists.Found.empty()) return;
    if (ColorPrint && Pattern[0].Pattern > 0) {
        auto rect = [&](TColor c, int32_t xa, int32_t xb) {
            if (c != clNone)
                AcadAddRectangle(AcadPoint(xa, CadY(Y1)), AcadPoint(xb, CadY(Y2)), c, App, false, c, 1);
        };
        if (PercentageLeft == 100 || ColorLeft == ColorRight) {
            rect(ColorLeft, X1, X2);
        } else {
            int32_t split = Clamp32(X1 + (int64_t{X2} - X1) * PercentageLeft / 100);
            rect(ColorLeft, X1, split);
            rect(ColorRight, split, X2);
        }
    }
    const int32_t mid = static_cast<int32_t>((int64_t{X1} + X2) / 2);
    TSymbol* first = lists.Found.front();
    if (first->DrawMethod == dmDominant) {
        if (Pattern[0].PosPattern == poFull) {
            tileListDWG({first}, X1, X2, Y1, Y2, first->Height(), OutSideDrawing, App);
        } else {
            tileListDWG({first}, X1, mid, Y1, Y2, first->Height(), OutSideDrawing, App);
            if (!lists.Secondary.empty())
                tileListDWG(lists.Secondary, mid, X2, Y1, Y2, TFillLists::MaxHeight(lists.Secondary), OutSideDrawing,
                            App);
        }
        return;
    }
    if (lists.Left.empty() && lists.Right.empty()) return;
    const int32_t rowHeight = TFillLists::MaxHeight(lists.Found);
    const int32_t maxWidth = TFillLists::MaxWidth(lists.Found);
    if (rowHeight <= 0 || maxWidth <= 0) return;
    const TCadSpan span = cadSpan(App);
    const int64_t bottom = fillBottom(Y2, rowHeight, OutSideDrawing);
    TCadClip clip(App, X1, Y1, X2, bottom);
    const bool hasLeft = !lists.Left.empty();
    const int64_t rowStart = firstTile(hasLeft ? X1 : mid, maxWidth, span.Left);
    TSymbol* current = hasLeft ? lists.Left.front() : lists.Right.back();
    for (int64_t y = firstTile(Y1, rowHeight, span.Top); y < Y2 && y < span.Bottom + rowHeight; y += rowHeight) {
        for (int64_t x = rowStart; x < X2 && x < span.Right + maxWidth;) {
            current->DrawDWG(static_cast<int32_t>(x), static_cast<int32_t>(y), App);
            x += std::max(current->Width(), 1);
            current = x < mid ? lists.PickLeft() : lists.PickRight();
        }
        current = hasLeft ? lists.PickLeft() : lists.PickRight();
    }
}

void TSymbolList::DrawSymbolDWG(int32_t X, int32_t Y, int32_t AnID, IAcadApplication& App) {
    if (AnID <= 0) return;
    if (TSymbol* s = GetSymbol(AnID)) s->DrawDWG(X, Y, App);
}

void TSymbolList::FillSymbolDWG(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID,
                                IAcadApplication& App) {
    TSymbol* s = SymbolID > 0 ? GetFillSymbol(SymbolID) : nullptr;
    if (!s) return;
    const int32_t w = s->Width(), h = s->Height();
    if (w <= 0 || h <= 0) return;
    if (X2 == X1) X2 = Clamp32(int64_t{X1} + w);
    if (Y2 == Y1) Y2 = Clamp32(int64_t{Y1} + h);
    const TCadSpan span = cadSpan(App);
    TCadClip clip(App, X1, Y1, X2, Y2);
    const int64_t xEnd = std::min<int64_t>(X2, span.Right + w), yEnd = std::min<int64_t>(Y2, span.Bottom + h);
    const int64_t yStart = firstTile(Y1, h, span.Top);
    for (int64_t x = firstTile(X1, w, span.Left); x < xEnd; x += w)
        for (int64_t y = yStart; y < yEnd; y += h)
            s->DrawDWG(static_cast<int32_t>(x), static_cast<int32_t>(y), App);
}

// --- screen ---

namespace {

float dipOf(int32_t v) { return MM10ToDIP(static_cast<float>(v)); }

/// Tiles the list over xa..xb (DIP) of a rectangle of height h, clipped to that strip.
void tileListRT(TD2DRenderTarget& RT, const std::vector<TSymbol*>& T, float xa, float xb, float h, int32_t RowHeight) {
    RT.PushAxisAlignedClip(TD2DRectF{xa, 0, xb, h}, TD2DAntialiasMode::PerPrimitive);
    TSymbol* current = T.front();
    const float row = dipOf(RowHeight);
    for (float y = 0; y < h; y += row)
        for (float x = xa; x < xb;) {
            current->Draw(TD2DPoint2F{x, y}, RT);
            x += dipOf(current->Width());
            current = TFillLists::Pick(T);
        }
    RT.PopAxisAlignedClip();
}

/// Finds an entry of a brush cache.
TPatternBrush* findBrush(const TObjectList& Cache, const TPatternStruc& Pattern, const float* DIPWidth) {
    for (TObject* o : Cache) {
        auto* b = static_cast<TPatternBrush*>(o);
        if (SamePatternStruc(b->Pattern, Pattern) && (!DIPWidth || b->DIPWidth == *DIPWidth)) return b;
    }
    return nullptr;
}

/// The largest side of a pattern tile in DIP (about 27 cm): a tile as wide as an area far wider than
/// any screen (a damaged file) is cut to it, which bounds the bitmap and the symbols painted into it.
constexpr float MaxTileSide = 1024.0f;

/// The most pixels of a pattern tile (16 MB): a tile up to 512 x 512 DIP keeps four pixels per DIP, a
/// larger one gets fewer, down to two at the largest side.
constexpr double MaxTilePixels = 2048.0 * 2048.0;

/// Renders Paint into a transparent bitmap of w x h DIP at four pixels per DIP (fewer for a tile past
/// the most pixels) and wraps it in a repeating brush; null for a tile without size.
template <class Paint>
TD2DBitmapBrushPtr makeBrush(TD2DRenderTarget& RT, float w, float h, Paint&& PaintTile) {
    if (!(w > 0) || !(h > 0)) return nullptr;
    w = std::min(w, MaxTileSide);
    h = std::min(h, MaxTileSide);
    const double density = std::min(4.0, std::sqrt(MaxTilePixels / (double(w) * h)));
    TD2DSizeU pixels{static_cast<uint32_t>(std::max<int64_t>(1, Round(density * w))),
                     static_cast<uint32_t>(std::max<int64_t>(1, Round(density * h)))};
    std::unique_ptr<TD2DBitmapRenderTarget> tile = RT.CreateCompatibleRenderTarget(TD2DSizeF{w, h}, pixels);
    tile->BeginDraw();
    tile->Clear(TD2DColorF{1, 1, 1, 0});
    PaintTile(*tile);
    tile->EndDraw();
    return RT.CreateBitmapBrush(tile->GetBitmap(), TD2DInterpolationMode::NearestNeighbor);
}

/// The most bytes of tile bitmaps a brush cache keeps: a log's brushes take well under a megabyte
/// each, while a tile at the most pixels takes 16 MB, and a few hundred of those would exhaust memory.
constexpr int64_t MaxCachedBrushBytes = int64_t{128} << 20;

int64_t brushBytes(const TObject* Entry) {
    const TD2DBitmapBrushPtr& brush = static_cast<const TPatternBrush*>(Entry)->Brush;
    if (!brush || !brush->GetBitmap()) return 0;
    const TD2DSizeU size = brush->GetBitmap()->GetPixelSize();
    return int64_t{size.width} * size.height * 4;
}

/// Appends an entry to a cache, dropping the oldest while the cache is full, in entries or in bytes.
/// The new entry is always kept.
void storeBrush(TObjectList& Cache, int32_t Limit, TPatternBrush* Entry) {
    int64_t bytes = brushBytes(Entry);
    for (const TObject* o : Cache) bytes += brushBytes(o);
    while (Cache.Count() > 0 && (Cache.Count() >= Limit || bytes > MaxCachedBrushBytes)) {
        bytes -= brushBytes(Cache[0]);
        Cache.FreeAt(0);
    }
    Cache.Add(Entry);
}

} // namespace

void TSymbolList::DrawPatternToTarget(TD2DRenderTarget& RT, const TD2DRectF& Rect, const TPatternStruc& Pattern) {
    TFillLists lists(*this, Pattern);
    if (lists.Found.empty()) return;
    const TD2DMatrix3x2F saved = RT.GetTransform();
    RT.SetTransform(TD2DMatrix3x2F::Translation(Rect.left, Rect.top) * saved);
    const float w = Rect.right - Rect.left, h = Rect.bottom - Rect.top, mid = w / 2;
    TSymbol* first = lists.Found.front();
    if (first->DrawMethod == dmDominant) {
        if (Pattern[0].PosPattern == poFull) {
            tileListRT(RT, {first}, 0, w, h, first->Height());
        } else {
            tileListRT(RT, {first}, 0, mid, h, first->Height());
            if (!lists.Secondary.empty())
                tileListRT(RT, lists.Secondary, mid, w, h, TFillLists::MaxHeight(lists.Secondary));
        }
    } else if (!lists.Left.empty() || !lists.Right.empty()) {
        const float row = dipOf(TFillLists::MaxHeight(lists.Found));
        const bool hasLeft = !lists.Left.empty();
        RT.PushAxisAlignedClip(TD2DRectF{0, 0, w, h}, TD2DAntialiasMode::PerPrimitive);
        TSymbol* current = hasLeft ? lists.Left.front() : lists.Right.back();
        for (float y = 0; y < h; y += row) {
            for (float x = hasLeft ? 0 : mid; x < w;) {
                current->Draw(TD2DPoint2F{x, y}, RT);
                x += dipOf(current->Width());
                current = x < mid ? lists.PickLeft() : lists.PickRight();
            }
            current = hasLeft ? lists.PickLeft() : lists.PickRight();
        }
        RT.PopAxisAlignedClip();
    }
    RT.SetTransform(saved);
}

TD2DBitmapBrushPtr TSymbolList::GetPatternBrush(const TPatternStruc& Pattern, TD2DRenderTarget& RT, float DIPWidth) {
    // every width past the largest tile side gives the same tile: one entry serves them all
    DIPWidth = std::min(DIPWidth, MaxTileSide);
    if (TPatternBrush* hit = findBrush(fBrushList, Pattern, &DIPWidth)) return hit->Brush;
    float w = DIPWidth, h = DIPWidth;
    if (DIPWidth == 0) {
        TSymbol* s = Pattern[0].Pattern > 0 ? GetFillSymbol(Pattern[0].Pattern) : nullptr;
        if (!s) return nullptr;
        w = dipOf(s->Width());
        h = dipOf(s->Height());
    }
    w = std::min(w, MaxTileSide);
    h = std::min(h, MaxTileSide);
    TD2DBitmapBrushPtr brush =
        makeBrush(RT, w, h, [&](TD2DRenderTarget& tile) { DrawPatternToTarget(tile, TD2DRectF{0, 0, w, h}, Pattern); });
    if (!brush) return nullptr;
    auto* entry = new TPatternBrush;
    entry->Pattern = Pattern;
    entry->DIPWidth = DIPWidth;
    entry->Brush = brush;
    storeBrush(fBrushList, fBrushLimit, entry);
    return brush;
}

void TSymbolList::DrawArea(const TD2DRectF& Dest, TDirect2DCanvas& Canvas, const TPatternStruc& Pattern,
                           TColor ColorLeft, TColor ColorRight, float PercentageLeft) {
    std::array<TSymbol*, 4> found;
    if (GetPatternSymbols(Pattern, found) == 0) return;
    TD2DRenderTarget& RT = Canvas.RenderTarget();
    const TD2DMatrix3x2F saved = RT.GetTransform();
    RT.SetTransform(TD2DMatrix3x2F::Translation(Dest.left, Dest.top) * saved);
    const float w = Dest.right - Dest.left, h = Dest.bottom - Dest.top;
    if (ColorPrint && Pattern[0].Pattern > 0) {
        auto rect = [&](TColor c, float xa, float xb) {
            if (c != clNone) RT.FillRectangle(TD2DRectF{xa, 0, xb, h}, Canvas.CreateBrush(c).get());
        };
        if (PercentageLeft == 100.0f || ColorLeft == ColorRight) {
            rect(ColorLeft, 0, w);
        } else {
            const float split = w * PercentageLeft / 100.0f;
            rect(ColorLeft, 0, split);
            rect(ColorRight, split, w);
        }
    }
    if (TD2DBitmapBrushPtr brush = GetPatternBrush(Pattern, RT, w)) RT.FillRectangle(TD2DRectF{0, 0, w, h}, brush.get());
    RT.SetTransform(saved);
}

namespace {

/// A symbol placed in a cross-section tile, at a position in 1/10 mm.
struct TilePlacement {
    TSymbol* S;
    int32_t X, Y;
};

/// The cross-section arrangement of main symbols A and B and secondary symbols N1 and N2. A damaged
/// library may give cell sizes at the end of the range: the tile is laid out in 64 bits and its size
/// and places saturate.
std::vector<TilePlacement> crossSectionTile(TSymbol* A, TSymbol* B, TSymbol* N1, TSymbol* N2, int32_t& W,
                                            int32_t& H) {
    std::vector<TilePlacement> t;
    W = H = 0;
    int64_t w = 0, h = 0;
    auto row = [&](int j, int64_t r, std::initializer_list<std::pair<TSymbol*, int64_t>> cells) {
        for (auto [s, x] : cells) t.push_back({s, Clamp32(x), Clamp32(j * r)});
    };
    auto done = [&] {
        W = Clamp32(w);
        H = Clamp32(h);
        return t;
    };
    if (!A && !B) return t;
    if (!A || !B) {
        TSymbol* M = A ? A : B;
        TSymbol* N = N1 ? N1 : N2;
        const int64_t mw = M->Width(), mh = M->Height();
        if (M->DrawMethod == dmDominant) {
            w = mw, h = mh;
            t.push_back({M, 0, 0});
        } else if (!N1 && !N2) {
            w = 4 * mw, h = 4 * mh;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) t.push_back({M, Clamp32(i * mw), Clamp32(j * mh)});
        } else if (!N1 || !N2) {
            const int64_t r = std::max<int64_t>(mh, N->Height()), nw = N->Width();
            w = 3 * mw + nw, h = 4 * r;
            row(0, r, {{M, 0}, {M, mw}, {M, 2 * mw}, {N, 3 * mw}});
            row(1, r, {{M, 0}, {N, mw}, {M, mw + nw}, {M, 2 * mw + nw}});
            row(2, r, {{M, 0}, {M, mw}, {N, 2 * mw}, {M, 2 * mw + nw}});
            row(3, r, {{N, 0}, {M, nw}, {M, nw + mw}, {M, nw + 2 * mw}});
        } else {
            const int64_t r = std::max<int64_t>({mh, N1->Height(), N2->Height()});
            const int64_t X = std::max(N1->Width(), N2->Width());
            w = 3 * mw + X, h = 4 * r;
            row(0, r, {{M, 0}, {M, mw}, {M, 2 * mw}, {N1, 3 * mw}});
            row(1, r, {{M, 0}, {N2, mw}, {M, mw + X}, {M, 2 * mw + X}});
            row(2, r, {{M, 0}, {M, mw}, {N1, 2 * mw}, {M, 2 * mw + X}});
            row(3, r, {{N2, 0}, {M, X}, {M, X + mw}, {M, X + 2 * mw}});
        }
        return done();
    }
    const int64_t aw = A->Width(), bw = B->Width();
    if (A->DrawMethod == dmDominant) {
        w = aw, h = A->Height();
        t.push_back({A, 0, 0});
    } else if (!N1 && !N2) {
        const int64_t r = std::max(A->Height(), B->Height());
        w = 2 * (aw + bw), h = 4 * r;
        for (int j : {0, 2}) row(j, r, {{A, 0}, {B, aw}, {A, aw + bw}, {B, 2 * aw + bw}});
        for (int j : {1, 3}) row(j, r, {{B, 0}, {A, bw}, {B, aw + bw}, {A, aw + 2 * bw}});
    } else {
        // one secondary symbol, or N1 in rows 0 and 2 and N2 in rows 1 and 3
        TSymbol* even = N1 ? N1 : N2;
        TSymbol* odd = N2 ? N2 : N1;
        const int64_t r = std::max({A->Height(), B->Height(), even->Height(), odd->Height()});
        w = std::max(aw + 2 * bw, bw + 2 * aw) + std::max(even->Width(), odd->Width()), h = 4 * r;
        const int64_t ew = even->Width(), ow = odd->Width();
        row(0, r, {{A, 0}, {B, aw}, {A, aw + bw}, {even, 2 * aw + bw}});
        row(1, r, {{B, 0}, {odd, bw}, {B, ow + bw}, {A, ow + 2 * bw}});
        row(2, r, {{A, 0}, {B, aw}, {even, aw + bw}, {B, aw + bw + ew}});
        row(3, r, {{odd, 0}, {A, ow}, {B, ow + aw}, {A, ow + aw + bw}});
    }
    return done();
}

} // namespace

TD2DBitmapBrushPtr TSymbolList::GetCSPatternBrush(const TPatternStruc& Pattern, TD2DRenderTarget& RT) {
    if (TPatternBrush* hit = findBrush(fCSBrushlist, Pattern, nullptr)) return hit->Brush;
    std::array<TSymbol*, 4> found;
    if (GetPatternSymbols(Pattern, found) == 0) return nullptr;
    auto sym = [&](size_t k) { return Pattern[k].Pattern > 0 ? GetFillSymbol(Pattern[k].Pattern) : nullptr; };
    int32_t W = 0, H = 0;
    std::vector<TilePlacement> tile = crossSectionTile(sym(0), sym(1), sym(2), sym(3), W, H);
    TD2DBitmapBrushPtr brush = makeBrush(RT, dipOf(W), dipOf(H), [&](TD2DRenderTarget& target) {
        for (const TilePlacement& p : tile)
            p.S->Draw(PointFMM10ToDIP(TD2DPoint2F{static_cast<float>(p.X), static_cast<float>(p.Y)}), target);
    });
    if (!brush) return nullptr;
    auto* entry = new TPatternBrush;
    entry->Pattern = Pattern;
    entry->Brush = brush;
    storeBrush(fCSBrushlist, fBrushLimit, entry);
    return brush;
}

TD2DBitmapBrushPtr TSymbolList::GetSymbolBrush(int32_t ASymbolID, TD2DRenderTarget& RT, float DIPWidth) {
    TPatternStruc p;
    p[0] = TPaintInfo{poFull, ASymbolID};
    for (size_t k = 1; k < 4; ++k) ClearPaintInfo(p[k]);
    return GetPatternBrush(p, RT, DIPWidth);
}

void TSymbolList::DrawSymbol(int32_t AnID, TD2DPoint2F Position, TDirect2DCanvas& Canvas) {
    if (TSymbol* s = GetSymbol(AnID)) s->Draw(Position, Canvas);
}

} // namespace kv
