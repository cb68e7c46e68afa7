// The cross-section on paper and on screen, its sizes, hit tests, selection and dropped soil symbols.
//
// The section does not draw its boreholes itself: it lends each borehole its column layout, position,
// scale and height reference, lets the borehole draw itself and restores it afterwards.

#include "core/borehole/borehole.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_fill.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/free_text.h"
#include "core/project/cross_section.h"
#include "core/project/object_overview.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/saturating.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

namespace {

/// Length of the end ticks of a distance line and of its arrowheads, drawing units.
constexpr int32_t kTick = 15;

int32_t clamp32(int64_t V) {
    return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

/// The dimension line of a distance label: down the right tick, across, up the left tick.
std::array<TPoint, 4> labelLine(const TSchnitt::TDistanceLabel& L) {
    return {{{L.X2, L.Y - kTick}, {L.X2, L.Y}, {L.X1, L.Y}, {L.X1, L.Y - kTick}}};
}

/// The pieces of the distance label's dimension line that stay clear of the boxes of KeepClear (texts
/// that run below the columns' feet): the line breaks behind them.
std::vector<TLineSegment> labelLinePieces(const TSchnitt::TDistanceLabel& L,
                                          const std::vector<TClearBox>& KeepClear) {
    const std::array<TPoint, 4> line = labelLine(L);
    std::vector<TLineSegment> pieces;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const TLineSegment edge{double(line[i].X), double(line[i].Y), double(line[i + 1].X),
                                double(line[i + 1].Y)};
        for (const TLineSegment& piece : SegmentsOutside(edge, KeepClear))
            pieces.push_back(piece);
    }
    return pieces;
}

/// The two arrowheads of a distance label, their tips on the ticks.
std::array<std::array<TPoint, 3>, 2> labelArrows(const TSchnitt::TDistanceLabel& L) {
    return {{{{{L.X2, L.Y}, {L.X2 - kTick, L.Y - kTick}, {L.X2 - kTick, L.Y + kTick}}},
             {{{L.X1, L.Y}, {L.X1 + kTick, L.Y - kTick}, {L.X1 + kTick, L.Y + kTick}}}}};
}

/// The distance label's text: one line above its dimension line and between its ticks, centred; a
/// distance too short for it sets it smaller or cuts it, so that it does not run over its neighbours.
TRect distanceTextBox(const TSchnitt::TDistanceLabel& L, const TStreamFont& Font) {
    const int64_t h = int64_t(std::ceil(TextBoxLineHeight(Font)));
    return TRect{std::min(L.X1, L.X2), clamp32(int64_t{L.Y} - kTick - h), std::max(L.X1, L.X2),
                 clamp32(int64_t{L.Y} - kTick)};
}

/// The scale caption's line, centred on At and its top there: the caption is set whole on one line.
TRect scaleTextBox(const QString& Text, TPoint At, const TStreamFont& Font) {
    const int64_t w = int64_t(std::ceil(TextBoxWidth(Text, Font))) + 1;
    const int64_t h = int64_t(std::ceil(TextBoxLineHeight(Font)));
    return TRect{clamp32(At.X - w / 2), At.Y, clamp32(At.X - w / 2 + w), clamp32(int64_t{At.Y} + h)};
}

TTextBoxFormat scaleTextFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    f.CentreLines = true;
    return f;
}

TTextBoxFormat distanceTextFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = true;
    f.CentreLines = true;
    return f;
}

/// Everything a section changes on a borehole while it draws the borehole as one of its columns.
struct TColumnState {
    TSaveArray Measure;
    bool ShowPileOnly, ShowScale;
    int32_t Scale;
    TPoint Position;
    TAltSystem AltSystem;
    bool ShowRod;
    double Foot;
    std::pair<int64_t, int64_t> Sides;

    explicit TColumnState(TProfil& B)
        : Measure(B.Measure()), ShowPileOnly(B.ShowPileOnly()), ShowScale(B.ShowScale()), Scale(B.Scale()),
          Position(B.Position()), AltSystem(B.AltSystem()), ShowRod(B.ShowRod()), Foot(B.PlacedFoot()),
          Sides(B.PlacedSides()) {}
    void Restore(TProfil& B, bool OneRod) const {
        B.SetPlacedFoot(Foot);
        B.SetPlacedSides(Sides);
        B.SetShowPileOnly(ShowPileOnly);
        B.SetShowScale(ShowScale);
        B.SetAltSystem(AltSystem);
        B.SetPosition(Position);
        if (OneRod) B.SetShowRod(ShowRod);
        B.SetScale(Scale);
        B.SetMeasure(Measure);
    }
};

/// Puts the render target's transform back after every item and when the drawing leaves, also on
/// failure.
class TTransformKeeper {
public:
    explicit TTransformKeeper(TD2DRenderTarget& RT) : FRT(RT), FT0(RT.GetTransform()) {}
    ~TTransformKeeper() { FRT.SetTransform(FT0); }
    TTransformKeeper(const TTransformKeeper&) = delete;
    TTransformKeeper& operator=(const TTransformKeeper&) = delete;
    const TD2DMatrix3x2F& T0() const { return FT0; }
    void Restore() { FRT.SetTransform(FT0); }

private:
    TD2DRenderTarget& FRT;
    TD2DMatrix3x2F FT0;
};

TD2DMatrix3x2F translationMM10(int32_t X, int32_t Y) {
    return TD2DMatrix3x2F::Translation(MM10ToDIP(float(X)), MM10ToDIP(float(Y)));
}

} // namespace

// --- sizes ---

int32_t TSchnitt::rodOverhang() const {
    if (!FMessLatte || !FMessLatte->Visible()) return 0;
    return clamp32(std::max<int64_t>(0, int64_t(FMessLatte->Width()) * 10 - FMessLatte->XOffSet()));
}

int32_t TSchnitt::MetaWidth() const {
    int64_t w = int64_t(GetDrawWidth()) + rodOverhang();
    // the mirrored rod stands at the axis offset right of the drawing's end and reaches as far right
    // of it as the rod reaches left of the first column
    if (FMirrorAxis && FMessLatte && FMessLatte->Visible()) w += int64_t(GetAxisOffset()) + rodOverhang();
    return clamp32(w);
}

int32_t TSchnitt::MetaHeight() const {
    double top = 0, bottom = 0;
    GetAltitudeRange(top, bottom);
    const double v = FVertScale != 0 ? FVertScale : 1;
    return clamp32(int64_t{Round32((top - bottom) / v * 10000)} + FNameHeight + FBaseHeight + 200);
}

void TSchnitt::GetRectCurItem(TRect& R) {
    if (CurItem) {
        R = CurItem->DrawRect();
        return;
    }
    R = TRect{FXPos, FYPos, clamp32(int64_t(FXPos) + MetaWidth()), clamp32(int64_t(FYPos) + MetaHeight())};
}

QString TSchnitt::AltitudeText() const {
    switch (Altsystem()) {
    case taBenchmark:
        return QStringLiteral("Festpunkt");
    case taSealevel:
        return NNText;
    case taSite:
        return SiteText;
    default:
        return QString();
    }
}

TD2DRectF TSchnitt::DIP_Rect() const {
    const double h = FHorzScale != 0 ? FHorzScale : 1;
    const double v = FVertScale != 0 ? FVertScale : 1;
    return TD2DRectF{0, 0, MM10ToDIP(float(GetSectionLength() / h * 10000)),
                     MM10ToDIP(float(GetAltitudeSpan() / v * 10000))};
}

TD2DMatrix3x2F TSchnitt::Transformation() const {
    return translationMM10(FXPos, clamp32(int64_t(FYPos) + FNameHeight + 100));
}

int32_t TSchnitt::distanceLineY() const {
    double top = 0, bottom = 0;
    GetAltitudeRange(top, bottom);
    const double v = FVertScale != 0 ? FVertScale : 1;
    int64_t y = int64_t(FYPos) + 250 + Round32((top - bottom) * 10000 / v);
    if (FShowScale) y += 200;
    return clamp32(y);
}

bool TSchnitt::GetDistanceLabel(const TProfil* B, TDistanceLabel& L) const {
    const int32_t k = B ? IndexOf(B) : -1;
    const double p = GetProfilX(B);
    if (!FShowDistance || k < 0 || !(p > 0)) return false;
    const double before = k > 0 ? GetProfilX(Items(k - 1)) : 0;
    const double h = FHorzScale != 0 ? FHorzScale : 1;
    const int64_t axis = int64_t(FXPos) + GetAxisOffset();
    // bounded far out: the ticks, arrowheads and text are drawn a few steps from these
    L.X2 = ClampFar(axis + Round32(10000 * p / h));
    L.X1 = ClampFar(axis + Round32(10000 * before / h));
    L.Y = ClampFar(distanceLineY());
    L.Text = FloatToStrFixed(p - before, 12, 2) + QStringLiteral(" m");
    return true;
}

QString TSchnitt::scaleText() const {
    return ScaleText.isEmpty() ? AltitudeText() : ScaleText;
}

TPoint TSchnitt::scaleTextPos() const {
    return TPoint{clamp32(int64_t(FXPos) + FMessLatte->XOffSet()),
                  clamp32(int64_t(FYPos) + fTopTextHeight - 50 - FMessLatte->YShift())};
}

// --- drawing ---

int32_t TSchnitt::columnTextWidth(int64_t Left, int64_t RoomRight, int64_t Beside) const {
    const int32_t width = FTextWidthRight;
    if (FShowPileOnly || width <= 0 || RoomRight == INT64_MAX) return width;
    // the room up to its right end less what the column draws beside its texts; the texts keep at least
    // a narrow band (columns that overlap even so are noted)
    const int64_t excess = SatSub64(int64_t{GetColumnTotalWidth()} + Beside, SatSub64(RoomRight, Left));
    if (excess <= 0) return width;
    return Clamp32(std::max<int64_t>(std::min(width, LeastColumnText), int64_t{width} - excess));
}

void TSchnitt::drawItems(const std::function<void(TProfil&, TProfilImSchnitt&)>& Column,
                         const std::function<void(TDrawItem&)>& Other) {
    const double h = FHorzScale != 0 ? FHorzScale : 1;
    const double v = FVertScale != 0 ? FVertScale : 1;
    // The text band of the last column becomes the section's when the drawing ends; the columns of
    // this drawing use the band of the previous one.
    int32_t lastTextHeight = fTopTextHeight;
    auto columnX = [&](const TProfil& B) { return int64_t{Round32(10000 * GetProfilX(&B) / h)} + FXPos; };
    // Every column's room, texts, signs and diagrams included: from the end of what the column on its
    // left draws to ColumnGap before what the next column draws left of itself (its blow-count diagram
    // there), the last column's to the frame of the sheet the section is drawn on. A column's texts are
    // narrowed to leave its diagram the room beside them; a borehole without layers draws no texts and
    // takes the width of what it draws.
    struct TRoom {
        int64_t X = 0;
        bool Texts = true;
        /// What it draws left of its left edge and right of its texts (its blow-count diagram).
        int64_t LeftNeed = 0, RightNeed = 0;
        /// Its stratigraphy column's right edge from its left edge.
        int64_t StratRight = 0;
        int32_t TextWidth = 0;
        int64_t RoomRight = INT64_MAX;
    };
    std::vector<TRoom> rooms;
    for (int32_t i = 0; i < fDrawItems->Count(); ++i)
        if (auto* item = dynamic_cast<TProfilImSchnitt*>(fDrawItems->Items(i)); item && item->Profil()) {
            TProfil& b = *item->Profil();
            TRoom r;
            r.X = columnX(b);
            r.Texts = !FShowPileOnly && b.NumLayers() > 0;
            if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(b.Schlagzahldiagramm());
                d && !FShowPileOnly && b.ShowSchlagzahl()) {
                // at its own scale, not as the last drawing fitted it
                const int32_t fitted = d->FittedPunchesPerCM();
                d->SetFittedPunchesPerCM(0);
                const int64_t w = int64_t{d->Width()} + b.PenetrationDistance();
                d->SetFittedPunchesPerCM(fitted);
                if (b.PenetrationDiagramType() == spLeft) r.LeftNeed = w;
                if (b.PenetrationDiagramType() == spRight) r.RightNeed = w;
            }
            // its stratigraphy column stands as far right of its column as on its own sheet
            if (const int64_t own = b.StratColumnRight(); own > 0 && !FShowPileOnly) {
                const TSaveArray m = b.Measure();
                r.StratRight = own - (int64_t{m[0]} + m[6] + m[1]) +
                               (int64_t{FSignWidthLeft} + FTextWidthLeft + FProfilWidth);
            }
            rooms.push_back(r);
        }
    std::stable_sort(rooms.begin(), rooms.end(), [](const TRoom& A, const TRoom& B) { return A.X < B.X; });
    const std::optional<TRect> frame = sheetFrame();
    const int64_t base = int64_t{GetColumnTotalWidth()} - FTextWidthRight;
    for (size_t k = 0; k < rooms.size(); ++k) {
        TRoom& r = rooms[k];
        // the next column standing right of this one
        size_t n = k + 1;
        while (n < rooms.size() && rooms[n].X <= r.X)
            ++n;
        if (n < rooms.size())
            r.RoomRight = SatSub64(SatSub64(rooms[n].X, rooms[n].LeftNeed), ColumnGap);
        else if (frame)
            r.RoomRight = int64_t{frame->Right} - StaffGap; // off the frame's line
        r.TextWidth = r.Texts ? columnTextWidth(r.X, r.RoomRight, r.RightNeed) : 0;
    }
    auto roomOf = [&](int64_t ColumnX) -> const TRoom* {
        const auto at = std::lower_bound(rooms.begin(), rooms.end(), ColumnX,
                                         [](const TRoom& R, int64_t X) { return R.X < X; });
        return at == rooms.end() ? nullptr : &*at;
    };
    // a column keeps off what the column on its left draws, which ends before it
    auto endOfColumnBefore = [&](int64_t ColumnX) {
        const auto at = std::lower_bound(rooms.begin(), rooms.end(), ColumnX,
                                         [](const TRoom& R, int64_t X) { return R.X < X; });
        if (FShowPileOnly || at == rooms.begin()) return -std::numeric_limits<double>::infinity();
        const TRoom& before = *(at - 1);
        const int64_t right = std::max(base + before.TextWidth, before.StratRight) + before.RightNeed;
        return double(std::min(SatSub64(before.X, -right), before.RoomRight)) + StaffGap;
    };
    for (int32_t i = 0; i < fDrawItems->Count(); ++i) {
        TObject* o = fDrawItems->Items(i);
        auto* item = dynamic_cast<TProfilImSchnitt*>(o);
        if (!item) {
            if (auto* d = dynamic_cast<TDrawItem*>(o)) Other(*d);
            continue;
        }
        TProfil* b = item->Profil();
        if (!b) continue;
        const TRoom* room = roomOf(columnX(*b));
        const TColumnState saved(*b);
        try {
            TSaveArray m = Measure();
            m[10] = saved.Measure[10]; // the borehole keeps its well distance
            m[7] = room ? room->TextWidth : FTextWidthRight;
            b->SetMeasure(m);
            b->SetAltSystem(FAltsystem);
            b->SetShowPileOnly(FShowPileOnly);
            b->SetShowScale(FShowScale);
            lastTextHeight = b->TopTextHeight();
            const double p = GetProfilX(b);
            b->SetPosition(TPoint{clamp32(int64_t{Round32(10000 * p / h)} + FXPos),
                                  clamp32(int64_t{Round32((TopAlt - b->Altitude()) * 10000 / v)} + FYPos)});
            const TPoint pos = b->Position();
            item->SetDrawRect(TRect{pos.X, pos.Y, clamp32(int64_t(pos.X) + GetColumnTotalWidth()),
                                    clamp32(int64_t(pos.Y) + Round32(b->MaxDepth() * 10000 / v) +
                                            fTopTextHeight + FBaseHeight + FNameHeight)});
            if (FOneRod) b->SetShowRod(false);
            // the column's texts keep above the foot of that sheet, and right of its left edge and of
            // the altitude scale's room; all it draws keeps within its room on the right
            if (frame) b->SetPlacedFoot(double(frame->Bottom));
            const double left = std::max(columnLeftBound(pos.X, frame), endOfColumnBefore(pos.X));
            b->SetPlacedSides(
                {std::isfinite(left) ? int64_t(std::floor(std::clamp(left, -9e18, 9e18))) : INT64_MIN,
                 room ? room->RoomRight : INT64_MAX});
            b->SetScale(FVertScale);
            b->UpdateItems();
            Column(*b, *item);
        } catch (...) {
            saved.Restore(*b, FOneRod);
            fTopTextHeight = lastTextHeight;
            throw;
        }
        saved.Restore(*b, FOneRod);
    }
    fTopTextHeight = lastTextHeight;
}

std::optional<int64_t> TSchnitt::staffRoomRight() const {
    if (!FMessLatte || !FMessLatte->Visible()) return std::nullopt;
    // the staff itself with a gap; its labels stand left of it
    const TRect r = FMessLatte->GetDrawRect();
    return int64_t{FXPos} + std::max(r.Left, r.Right) + StaffGap;
}

double TSchnitt::columnLeftBound(int32_t ColumnX, const std::optional<TRect>& Frame) const {
    double bound = Frame ? double(Frame->Left) : -std::numeric_limits<double>::infinity();
    // a column right of the staff keeps its texts right of the staff's room
    if (const std::optional<int64_t> staff = staffRoomRight();
        staff && int64_t{FXPos} + FMessLatte->GetDrawRect().Left < ColumnX)
        bound = std::max(bound, double(*staff));
    return bound;
}

std::optional<TRect> TSchnitt::sheetFrame() const {
    if (FPlacedFrame) return FPlacedFrame;
    if (const TPageSetup* ps = PageSetup()) return ps->Frame();
    return std::nullopt;
}

void TSchnitt::drawKeepingClear(TDrawItem& Item, const std::vector<TClearBox>& KeepClear,
                                const std::function<void()>& Draw) {
    auto* line = dynamic_cast<TPolyLine*>(&Item);
    if (!line) {
        Draw();
        return;
    }
    line->SetKeepClear(KeepClear);
    try {
        Draw();
    } catch (...) {
        line->SetKeepClear({});
        throw;
    }
    line->SetKeepClear({});
}

std::vector<TClearBox> TSchnitt::linesKeepClear(std::optional<TRect> Visible) {
    // where the lines run: the section's own and the distance labels' dimension lines
    std::optional<TRect> reach;
    for (int32_t i = 0; i < Count(); ++i)
        if (TDistanceLabel l; GetDistanceLabel(Profil(i), l)) {
            // with a tick's room below, so that a text the line runs through is kept whole
            const TRect n{std::min(l.X1, l.X2), clamp32(int64_t{l.Y} - kTick), std::max(l.X1, l.X2),
                          clamp32(int64_t{l.Y} + kTick)};
            reach = !reach ? n
                           : TRect{std::min(reach->Left, n.Left), std::min(reach->Top, n.Top),
                                   std::max(reach->Right, n.Right), std::max(reach->Bottom, n.Bottom)};
        }
    for (int32_t i = 0; fDrawItems && i < fDrawItems->Count(); ++i)
        if (auto* line = dynamic_cast<TPolyLine*>(fDrawItems->Items(i)); line && line->PointCount() >= 2) {
            const TRect r = line->DrawRect();
            const TRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                          std::max(r.Top, r.Bottom)};
            reach = !reach ? n
                           : TRect{std::min(reach->Left, n.Left), std::min(reach->Top, n.Top),
                                   std::max(reach->Right, n.Right), std::max(reach->Bottom, n.Bottom)};
        }
    if (!reach) return {};
    // as far as the canvas shows; on a canvas of no bounds the sheet and a sheet's size around it
    if (!Visible) {
        const TRect sheet = FPlacedFrame ? *FPlacedFrame : FPageSetup ? FPageSetup->Sheet() : *reach;
        const int64_t w = int64_t{sheet.Right} - sheet.Left, h = int64_t{sheet.Bottom} - sheet.Top;
        Visible = TRect{clamp32(sheet.Left - w), clamp32(sheet.Top - h), clamp32(sheet.Right + w),
                        clamp32(sheet.Bottom + h)};
    }
    const TRect area{std::max(reach->Left, Visible->Left), std::max(reach->Top, Visible->Top),
                     std::min(reach->Right, Visible->Right), std::min(reach->Bottom, Visible->Bottom)};
    if (area.Left >= area.Right || area.Top >= area.Bottom) return {};
    // the section drawn there without its lines, on a canvas that keeps where each text went
    TBoundsCanvas texts;
    texts.IntersectClipRect(area.Left, area.Top, area.Right, area.Bottom);
    drawOnPaper(texts, nullptr);
    std::vector<TClearBox> boxes;
    for (const TRect& r : texts.TextCells())
        boxes.push_back({double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)});
    return boxes;
}

void TSchnitt::Draw(TCanvas& Canvas) {
    if (Count() == 0) return;
    // a borehole added to the list without an index update still gets its column
    updateColumnItems();
    UpdateTopAlt();
    const std::vector<TClearBox> clear = linesKeepClear(CanvasVisibleRect(Canvas));
    drawOnPaper(Canvas, &clear);
}

void TSchnitt::drawOnPaper(TCanvas& Canvas, const std::vector<TClearBox>* LinesKeepClear) {
    drawItems(
        [&](TProfil& b, TProfilImSchnitt& item) {
            if (TDistanceLabel l; GetDistanceLabel(&b, l)) {
                Canvas.Pen().Style = psSolid;
                Canvas.Pen().Width = 1;
                Canvas.Pen().Color = clBlack;
                for (const TLineSegment& piece :
                     labelLinePieces(l, LinesKeepClear ? *LinesKeepClear : std::vector<TClearBox>{})) {
                    Canvas.MoveTo(Round32(piece.X1), Round32(piece.Y1));
                    Canvas.LineTo(Round32(piece.X2), Round32(piece.Y2));
                }
                if (SchnittArrow) {
                    Canvas.Brush().Style = bsSolid;
                    Canvas.Brush().Color = clBlack;
                    for (const auto& a : labelArrows(l))
                        Canvas.Polygon(a.data(), a.size());
                }
                if (b.ProfilFont()) b.ProfilFont()->GetFont(Canvas.Font());
                Canvas.Brush().Style = bsClear;
                TStreamFont font;
                font.Assign(Canvas.Font());
                DrawTextBox(Canvas, l.Text, distanceTextBox(l, font), font, distanceTextFormat());
            }
            b.Draw(Canvas);
            if (item.Marked()) DrawSelectionHandles(item.DrawRect(), Canvas);
        },
        [&](TDrawItem& item) {
            if (!LinesKeepClear) {
                if (!dynamic_cast<TPolyLine*>(&item)) item.Draw(TPoint{0, 0}, Canvas);
                return;
            }
            drawKeepingClear(item, *LinesKeepClear, [&] { item.Draw(TPoint{0, 0}, Canvas); });
        });
    if (!FMessLatte) return;
    const int32_t staffY = clamp32(int64_t(FYPos) + fTopTextHeight);
    FMessLatte->Draw(TPoint{FXPos, staffY}, Canvas);
    if (SchnittScaleText) {
        const QString text = scaleText();
        Canvas.Brush().Style = bsClear;
        TStreamFont font;
        font.Assign(Canvas.Font());
        DrawTextBox(Canvas, text, scaleTextBox(text, scaleTextPos(), font), font, scaleTextFormat());
    }
    if (FMirrorAxis)
        FMessLatte->DrawMirror(TPoint{clamp32(int64_t(FXPos) + GetAxisOffset() + GetDrawWidth()), staffY}, Canvas);
}

void TSchnitt::Draw(TDirect2DCanvas& Canvas) {
    if (Count() == 0) return;
    // a borehole added to the list without an index update still gets its column
    updateColumnItems();
    UpdateTopAlt();
    // the lines break behind the texts where paper sets them, over the part of the sheet the target
    // shows
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    std::optional<TRect> visible;
    if (TD2DMatrix3x2F toPage = rt.GetTransform(); toPage.Invert()) {
        const TD2DSizeF size = rt.GetSize();
        const TD2DPoint2F a = toPage.TransformPoint({0, 0}), b = toPage.TransformPoint({size.width, size.height});
        auto mm10 = [](float V) { return clamp32(int64_t(std::floor(double(V) * 254 / 96))); };
        visible = TRect{mm10(std::min(a.x, b.x)), mm10(std::min(a.y, b.y)), mm10(std::max(a.x, b.x)) + 1,
                        mm10(std::max(a.y, b.y)) + 1};
    }
    const std::vector<TClearBox> clear = linesKeepClear(visible);
    TTransformKeeper keeper(rt);
    const TD2DMatrix3x2F& t0 = keeper.T0();
    const TD2DRectF frame = DIP_Rect();
    ShapeGeometry = D2DFactory().CreateRectangleGeometry(frame);
    if (FMarked) {
        rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(GetAxisOffset())), 0) * Transformation() *
                        t0);
        Canvas.Pen().Style = psSolid;
        Canvas.Pen().Width = 1;
        D2DMarkFrame(frame, Canvas);
        keeper.Restore();
    }
    drawItems(
        [&](TProfil& b, TProfilImSchnitt&) {
            if (TDistanceLabel l; GetDistanceLabel(&b, l)) {
                Canvas.Pen().Style = psSolid;
                Canvas.Pen().Color = clBlack;
                Canvas.Pen().Width = 0.5f;
                for (const TLineSegment& piece : labelLinePieces(l, clear))
                    Canvas.Polyline({TD2DPoint2F{MM10ToDIP(float(piece.X1)), MM10ToDIP(float(piece.Y1))},
                                     TD2DPoint2F{MM10ToDIP(float(piece.X2)), MM10ToDIP(float(piece.Y2))}});
                if (SchnittArrow) {
                    Canvas.Brush().Style = bsSolid;
                    Canvas.Brush().Color = clBlack;
                    for (const auto& a : labelArrows(l))
                        Canvas.Polygon({PointMM10ToDIP(a[0]), PointMM10ToDIP(a[1]), PointMM10ToDIP(a[2])});
                }
                D2DSetFont(b.ProfilFont(), &Canvas);
                // laid out as on paper
                TStreamFont font;
                if (b.ProfilFont())
                    font.Assign(*b.ProfilFont());
                else
                    font.Assign(StreamFontOfScreen(Canvas));
                const TRect box = distanceTextBox(l, font);
                const TD2DPoint2F a = PointMM10ToDIP(TPoint{box.Left, box.Top}),
                                  z = PointMM10ToDIP(TPoint{box.Right, box.Bottom});
                D2DDrawTextBox(Canvas, l.Text, TD2DRectF{a.x, a.y, z.x, z.y}, font, distanceTextFormat());
            }
            b.Draw(Canvas);
            keeper.Restore();
        },
        [&](TDrawItem& item) {
            if (auto* text = dynamic_cast<TFreeText*>(&item)) text->SetOnGetStandardFont(FOnGetStandradFont);
            drawKeepingClear(item, clear, [&] { item.Draw(Canvas); });
            keeper.Restore();
        });
    if (!FMessLatte) return;
    const int32_t staffY = clamp32(int64_t(FYPos) + fTopTextHeight);
    rt.SetTransform(translationMM10(FXPos, staffY) * t0);
    FMessLatte->Draw(Canvas);
    keeper.Restore();
    // The scale text above the staff, as on paper.
    if (SchnittScaleText) {
        const QString text = scaleText();
        const TStreamFont font = StreamFontOfScreen(Canvas);
        D2DDrawTextBox(Canvas, text, RectMM10ToDIP(scaleTextBox(text, scaleTextPos(), font)), font,
                       scaleTextFormat());
    }
    if (FMirrorAxis) {
        rt.SetTransform(translationMM10(clamp32(int64_t(GetPolygonOffset().X) + GetDrawWidth()), staffY) * t0);
        FMessLatte->DrawMirror(Canvas);
        keeper.Restore();
    }
}

void TSchnitt::DrawToMeta(TCanvas& Canvas) {
    Canvas.SetWindowOrgEx(clamp32(int64_t(FXPos) - rodOverhang()), FYPos);
    Draw(Canvas);
}

// --- hit tests and selection ---

bool TSchnitt::ActivateObject(TObject* AObject) {
    if (AObject == static_cast<TObject*>(this)) {
        const bool wasMarked = FMarked;
        FMarked = true;
        if (CurItem) {
            CurItem->SetMarked(false);
            CurItem = nullptr;
            return true;
        }
        return !wasMarked;
    }
    const bool result = TBaseDrawing::ActivateObject(AObject);
    if (FMarked) {
        FMarked = false;
        return true;
    }
    return result;
}

TCursorPos TSchnitt::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) {
    HitItem = nullptr;
    if (FMessLatte) {
        // The staff is asked in the frame it was drawn in.
        TDrawItem* hit = nullptr;
        const TCursorPos r =
            FMessLatte->D2IsHit(Coordinates, translationMM10(FXPos, clamp32(int64_t(FYPos) + fTopTextHeight)) * Transform,
                                hit);
        if (r != cpNone) {
            HitItem = hit;
            return r;
        }
    }
    if (fDrawItems)
        if (const TCursorPos r = D2HitItems(*fDrawItems, Coordinates, Transform, HitItem); r != cpNone)
            return r;
    if (ShapeGeometry &&
        ShapeGeometry->FillContainsPoint(Coordinates,
                                         TD2DMatrix3x2F::Translation(MM10ToDIP(float(GetAxisOffset())), 0) *
                                             Transformation() * Transform,
                                         0.25f)) {
        HitItem = this;
        return cpInSpecial;
    }
    return cpNone;
}

void TSchnitt::UnmarkItems() {
    for (int32_t i = 0; i < Count(); ++i)
        if (TProfil* b = Profil(i)) {
            // Marking a borehole first clears the marks of its items.
            b->SetMarked(true);
            b->SetMarked(false);
        }
    if (FMessLatte) FMessLatte->SetMarked(false);
    TBaseDrawing::UnmarkItems();
}

TSoilPolygon* TSchnitt::SoilPolygonAt(TPoint P) {
    if (!fDrawItems) return nullptr;
    for (int32_t i = fDrawItems->Count() - 1; i >= 0; --i) {
        auto* body = dynamic_cast<TSoilPolygon*>(fDrawItems->Items(i));
        if (!body) continue;
        // The hit test marks what it finds; asking must not change the selection.
        const bool marked = body->Marked();
        TRect r{};
        const TCursorPos hit = body->IsHit(P, r);
        body->SetMarked(marked);
        if (hit == cpInSpecial) return body;
    }
    return nullptr;
}

TRect TSchnitt::SetBA(TPoint Pos, int32_t AnID, TShiftState Shift) {
    TSoilPolygon* body = SoilPolygonAt(Pos);
    if (!body) return TRect{0, 0, 0, 0};
    const TRect r = body->DrawRect();
    body->SetBA(AnID, Shift);
    return r;
}

bool TSchnitt::AcceptDrop(TPoint Pos) {
    return SoilPolygonAt(Pos) != nullptr;
}

int32_t TSchnitt::ExecOverview() {
    CreateOwnedParts();
    // an item goes the way of the section's own delete: unmarked, kept for undo, the current one none
    const int32_t result = ExecuteObjectOverview(
        QStringLiteral("Übersicht: Zeichenobjekte"), fDrawItems.get(), [this](TObject* Object) {
            auto* item = dynamic_cast<TDrawItem*>(Object);
            if (!item || fDrawItems->IndexOf(item) < 0) return;
            // a borehole's column stands for the borehole: it leaves the section with its column, as
            // it does when it is unticked in the section's list; the others keep their stored places
            if (auto* column = dynamic_cast<TProfilImSchnitt*>(item)) {
                TObject* borehole = column->ItemToDisplay();
                const int32_t at = IndexOf(borehole);
                std::vector<int32_t> places = FProfilIndex;
                if (at >= 0 && size_t(at) < places.size()) places.erase(places.begin() + at);
                if (CurItem == column) CurItem = nullptr;
                RemoveProfilOrCS(borehole, nullptr);
                FProfilIndex = std::move(places);
                return;
            }
            TDrawItem* current = CurItem == item ? nullptr : CurItem;
            CurItem = item;
            DeleteCurItem();
            CurItem = current;
        });
    if (CurItem && fDrawItems->IndexOf(CurItem) < 0) CurItem = nullptr;
    return result;
}

} // namespace kv
