#include "core/column/levelling_staff.h"
#include "core/column/staff_labels.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_fill.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::StaffStyle.Max == double(rtLineal));

namespace {

constexpr int32_t StaffWidth = 15;
constexpr int32_t DefaultStaffScale = 100;
constexpr double DefaultInterval = 1.0; ///< metres
constexpr int32_t AutoStep = 100;       ///< 10 mm on paper
constexpr int32_t TickLength = 10;
constexpr int32_t LabelGap = 15;
constexpr int32_t MostStaffMarks = 1 << 16;
/// The room of labels with no sheet's edge beside them (1/10 mm): wider than any label.
constexpr int64_t OpenLabelRoom = 100000;

/// A staff label in its box: one line, ending at the staff (starting there when mirrored).
TTextBoxFormat staffLabelFormat(bool Mirror) {
    TTextBoxFormat f;
    f.Centred = true;
    f.RightLines = !Mirror;
    return f;
}

/// A staff label fitted into the room beside the staff (Width, 1/10 mm) in a box one line high: whole or
/// set smaller. A label that would be cut or broken is left out (a figure cut is no figure, and its
/// ellipsis would stand where the room ends, on what stands there): none. Paper, screen and CAD take the
/// same room, so the same labels.
std::optional<TTextBoxLayout> fitStaffLabel(const QString& Text, double Width, double Height,
                                            const TStreamFont& Font, bool Mirror) {
    if (!(Width > 0) || !(Height > 0)) return std::nullopt;
    TTextBoxLayout l = FitTextBox(Text, Width, Height, Font, staffLabelFormat(Mirror));
    if (l.Cut || l.Broken || l.Lines.size() != 1) return std::nullopt;
    return l;
}

/// The width the labels have beside a staff whose left edge is StaffLeft (1/10 mm, from where the staff
/// is drawn): to the sheet's edge LabelLeft on the normal side (0 when the edge lies right of it),
/// unbounded when mirrored or without an edge.
int64_t labelRoom(bool Mirror, int64_t LabelLeft, int64_t StaffLeft) {
    if (Mirror || LabelLeft == INT64_MIN) return OpenLabelRoom;
    return std::clamp<int64_t>(StaffLeft - LabelGap - LabelLeft, INT64_C(0), OpenLabelRoom);
}

/// Walks the marks of a staff and hands each part to a painter: the segments (box or ruler line),
/// their ticks and labels, and unless left out the closing mark with its label. Marks closer than a
/// label's height keep every n-th label only, so that no two overprint (the closing label too).
template <class P>
void layoutStaff(const TRodGraduation& G, TRodType Type, P& Painter, int32_t Decimals, bool ClosingMark) {
    const double pitch = Painter.LabelPitch();
    const int32_t every =
        G.Step > 0 && pitch > G.Step ? static_cast<int32_t>(std::min(std::ceil(pitch / G.Step), 1e6)) : 1;
    bool dark = false;
    int32_t i = 0;
    for (; i < G.Count; ++i) {
        const auto y = Painter.Y(i), next = Painter.Y(i + 1);
        if (!Painter.Shows(y, next)) {
            dark = !dark;
            continue;
        }
        Painter.Segment(Type, y, next, dark);
        Painter.Tick(Type, y);
        if (i % every == 0) Painter.Label(y, G.Label(i, Decimals), true);
        dark = !dark;
    }
    if (!ClosingMark) return;
    const auto y = Painter.Y(i);
    Painter.Closing(Type, y);
    if (i % every == 0 || (i % every) * G.Step >= pitch) Painter.Label(y, G.Label(i, Decimals), false);
}

/// Paper: page coordinates, xl and xr the staff's edges. Marks that lie wholly outside what the
/// canvas shows are left out: a long staff has tens of thousands.
class TPaperStaff {
public:
    TPaperStaff(TCanvas& C, const TRodGraduation& G, int32_t Xl, int32_t Xr, int32_t OffSetY, bool Mirror,
                int64_t LabelRoom, int64_t LabelFoot)
        : FC(C), FG(G), FXl(Xl), FXr(Xr), FOffSetY(OffSetY), FMirror(Mirror), FLabelRoom(LabelRoom),
          FLabelFoot(LabelFoot) {
        FFont.Assign(C.Font());
        if (const std::optional<TRect> v = CanvasVisibleRect(C)) {
            // a label reaches half its height above and below its mark, the lines their pen's width
            const int64_t margin = int64_t{std::abs(C.TextHeight(QStringLiteral("1")))} + std::abs(C.Pen().Width) + 1;
            FTop = v->Top - margin;
            FBottom = v->Bottom + margin;
        }
    }

    int32_t Y(int32_t I) const { return ClampFar(int64_t(Round32(I * FG.Step)) + FOffSetY - FG.Shift); }
    bool Shows(int32_t Y0, int32_t Y1) const { return std::max(Y0, Y1) >= FTop && std::min(Y0, Y1) <= FBottom; }
    void Segment(TRodType Type, int32_t Y0, int32_t Y1, bool Dark) {
        if (Type == rtNormal) {
            FC.Brush().Style = bsSolid;
            FC.Brush().Color = Dark ? clBlack : clWhite;
            PolygonRect(FC, FXl, Y0, FXr, Y1);
        } else {
            line(FXl, Y0, FXl, Y1);
        }
    }
    void Tick(TRodType Type, int32_t Y) {
        if (!FMirror)
            line(FXl, Y, FXl - TickLength, Y);
        else if (Type == rtNormal)
            line(FXr, Y, FXr + TickLength, Y);
        else
            line(FXl, Y, FXl + TickLength, Y);
    }
    void Closing(TRodType Type, int32_t Y) {
        if (!FMirror)
            line(Type == rtNormal ? FXr : FXl, Y, FXl - TickLength, Y);
        else
            line(FXl, Y, (Type == rtNormal ? FXr : FXl) + TickLength, Y);
    }
    /// A label's height, 1/10 mm.
    double LabelPitch() const { return TextBoxLineHeight(FFont); }
    void Label(int32_t Y, const QString& Text, bool Opaque) {
        FC.Pen().Color = clBlack;
        FC.Pen().Style = psSolid;
        FC.Brush().Color = clWhite;
        FC.Brush().Style = Opaque ? bsSolid : bsClear;
        // fitted between the sheet's edge (when known) and the staff, centred on its mark
        const double h = TextBoxLineHeight(FFont);
        const int64_t top = int64_t{Y} - Round32(h / 2), bottom = top + Round32(std::ceil(h));
        if (bottom > FLabelFoot) return;
        const std::optional<TTextBoxLayout> l =
            fitStaffLabel(Text, double(FLabelRoom), double(bottom - top), FFont, FMirror);
        if (!l) return;
        const int64_t left = FMirror ? int64_t{FXr} + LabelGap : int64_t{FXl} - LabelGap - FLabelRoom;
        DrawTextBoxLayout(FC, *l, FFont, ClampFar(left), ClampFar(top), false);
        FFont.GetFont(FC.Font());
    }

private:
    void line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        FC.MoveTo(X1, Y1);
        FC.LineTo(X2, Y2);
    }
    TCanvas& FC;
    const TRodGraduation& FG;
    int32_t FXl, FXr, FOffSetY;
    bool FMirror;
    int64_t FLabelRoom, FLabelFoot;
    TStreamFont FFont;
    int64_t FTop = INT64_MIN, FBottom = INT64_MAX;
};

/// Screen: the staff's own frame in DIP, left edge at 0. As on paper, marks wholly outside the target
/// are left out; the widest label, which the frame's shape takes, is the first or the closing one.
class TScreenStaff {
public:
    TScreenStaff(TDirect2DCanvas& C, const TRodGraduation& G, bool Mirror, int64_t LabelRoom,
                 double LabelFoot)
        : FC(C), FStep(MM10ToDIP(static_cast<float>(G.Step))), FShift(MM10ToDIP(static_cast<float>(G.Shift))),
          FMirror(Mirror), FLabelRoom(LabelRoom), FLabelFoot(LabelFoot), FFont(StreamFontOfScreen(C)) {
        TD2DMatrix3x2F back = C.RenderTarget().GetTransform();
        if (!back.Invert()) return;
        const TD2DSizeF size = C.RenderTarget().GetSize();
        float lo = HUGE_VALF, hi = -HUGE_VALF;
        for (TD2DPoint2F c : {TD2DPoint2F{0, 0}, TD2DPoint2F{size.width, 0}, TD2DPoint2F{0, size.height},
                              TD2DPoint2F{size.width, size.height}}) {
            const float y = back.TransformPoint(c).y;
            lo = std::min(lo, y), hi = std::max(hi, y);
        }
        const float margin = std::fabs(C.TextHeight(QStringLiteral("1"))) + 2;
        FTop = lo - margin;
        FBottom = hi + margin;
    }

    static constexpr float Left = 0;
    float Right() const { return MM10ToDIP(StaffWidth); }
    float Y(int32_t I) const { return I * FStep - FShift; }
    bool Shows(float Y0, float Y1) const { return !(std::max(Y0, Y1) < FTop || std::min(Y0, Y1) > FBottom); }
    void MeasureLabel(const QString& Text) { FLabelWidth = std::max(FLabelWidth, FC.TextWidth(Text) + LabelGap); }
    void Segment(TRodType Type, float Y0, float Y1, bool Dark) {
        if (Type == rtNormal) {
            const TD2DRectF box{Left, Y0, Right(), Y1};
            if (Dark) FC.RenderTarget().FillRectangle(box, BlackBrush().get());
            FC.DrawRectangle(box);
        } else {
            FC.DrawLine({Left, Y0}, {Left, Y1});
        }
    }
    /// A tick's length as on paper (the ticks are 1/10 mm long, the screen draws in DIP).
    static float Tick() { return MM10ToDIP(static_cast<float>(TickLength)); }
    void Tick(TRodType Type, float Y) {
        if (!FMirror)
            FC.DrawLine({Left, Y}, {Left - Tick(), Y});
        else if (Type == rtNormal)
            FC.DrawLine({Right(), Y}, {Right() + Tick(), Y});
        else
            FC.DrawLine({Left, Y}, {Left + Tick(), Y});
    }
    void Closing(TRodType Type, float Y) {
        if (!FMirror)
            FC.DrawLine({Type == rtNormal ? Right() : Left, Y}, {Left - Tick(), Y});
        else
            FC.DrawLine({Left, Y}, {(Type == rtNormal ? Right() : Left) + Tick(), Y});
    }
    /// A label's height, 1/10 mm.
    double LabelPitch() const { return TextBoxLineHeight(FFont); }
    void Label(float Y, const QString& Text, bool) {
        FLabelWidth = std::max(FLabelWidth, FC.TextWidth(Text) + LabelGap);
        // as on paper: the same room, the same box one line high centred on the mark
        const double h10 = TextBoxLineHeight(FFont);
        if (std::isfinite(FLabelFoot) &&
            Y * 254.0 / 96.0 - Round32(h10 / 2) + Round32(std::ceil(h10)) > FLabelFoot)
            return;
        const std::optional<TTextBoxLayout> l =
            fitStaffLabel(Text, double(FLabelRoom), std::ceil(h10), FFont, FMirror);
        if (!l) return;
        const float gap = MM10ToDIP(static_cast<float>(LabelGap));
        const float left = FMirror ? Right() + gap : Left - gap - MM10ToDIP(static_cast<float>(FLabelRoom));
        D2DDrawTextBoxLayout(FC, *l, FFont,
                             TD2DPoint2F{left, Y - MM10ToDIP(static_cast<float>(Round32(h10 / 2)))}, false);
        D2DSetFont(&FFont, &FC);
    }
    /// The staff with its labels from the first to the last mark, for hit tests.
    TD2DRectF Shape(int32_t Marks) const {
        const float h = FC.TextHeight(QStringLiteral("1")) / 2;
        return FMirror ? TD2DRectF{Left, -h - FShift, Right() + FLabelWidth, h + Marks * FStep - FShift}
                       : TD2DRectF{Left - FLabelWidth, -h - FShift, Right(), h + Marks * FStep - FShift};
    }

private:
    TDirect2DCanvas& FC;
    float FStep, FShift;
    bool FMirror;
    float FLabelWidth = 0;
    int64_t FLabelRoom; ///< 1/10 mm, as on paper
    double FLabelFoot; ///< 1/10 mm below the staff's origin, as on paper
    TStreamFont FFont;
    float FTop = -HUGE_VALF, FBottom = HUGE_VALF;
};

/// CAD: page coordinates with y negated.
class TCadStaff {
public:
    TCadStaff(IAcadApplication& App, const TRodGraduation& G, int32_t Xl, int32_t Xr, int32_t OffSetY,
              double FontHeight, int64_t LabelRoom)
        : FApp(App), FG(G), FXl(Xl), FXr(Xr), FOffSetY(OffSetY), FFontHeight(FontHeight),
          FLabelRoom(LabelRoom) {}

    int32_t Y(int32_t I) const { return ClampFar(int64_t(FG.Shift) - Round32(I * FG.Step) - FOffSetY); }
    static bool Shows(int32_t, int32_t) { return true; }
    void Segment(TRodType Type, int32_t Y0, int32_t Y1, bool Dark) {
        if (Type == rtNormal)
            AcadAddRectangle(AcadPoint(FXl, Y0), AcadPoint(FXr, Y1), clBlack, FApp, false,
                             Dark ? clBlack : clWhite, LineWidth);
        else
            AcadAddLine(AcadPoint(FXl, Y0), AcadPoint(FXl, Y1), clBlack, FApp, LineWidth);
    }
    void Tick(TRodType, int32_t Y) {
        AcadAddLine(AcadPoint(FXl, Y), AcadPoint(FXl - TickLength, Y), clBlack, FApp, LineWidth);
    }
    void Closing(TRodType, int32_t) {}
    /// A label's height, 1/10 mm: the text's height is the font's height / 1.8.
    double LabelPitch() const { return FFontHeight * 1.8; }
    void Label(int32_t Y, const QString& Text, bool) {
        // as on paper: one line ending short of the staff, centred on its mark, within the sheet's edge when
        // known (a CAD text's height is its font's / 1.8)
        TStreamFont font;
        font.SetFontHeight(Round32(FFontHeight * 1.8));
        const double h = std::ceil(TextBoxLineHeight(font));
        const std::optional<TTextBoxLayout> l = fitStaffLabel(Text, double(FLabelRoom), h, font, false);
        if (!l) return;
        AcadAddTextBox(*l, double(FXl) - LabelGap - double(FLabelRoom), -double(Y) - h / 2, FApp,
                       QStringLiteral("ProfilFont"));
    }

private:
    IAcadApplication& FApp;
    const TRodGraduation& FG;
    int32_t FXl, FXr, FOffSetY;
    double FFontHeight;
    int64_t FLabelRoom;
};

/// Walks the labels as the paper draws them, drawing nothing: whether each one drawn fits its room.
class TFitStaff {
public:
    TFitStaff(const TRodGraduation& G, const TStreamFont& Font, int64_t Room, int64_t LabelFoot)
        : FG(G), FFont(Font), FRoom(Room), FLabelFoot(LabelFoot) {}
    int64_t Y(int32_t I) const { return int64_t(Round32(I * FG.Step)) - FG.Shift; }
    static bool Shows(int64_t, int64_t) { return true; }
    static void Segment(TRodType, int64_t, int64_t, bool) {}
    static void Tick(TRodType, int64_t) {}
    static void Closing(TRodType, int64_t) {}
    double LabelPitch() const { return TextBoxLineHeight(FFont); }
    void Label(int64_t Y, const QString& Text, bool) {
        const double h = TextBoxLineHeight(FFont);
        const int64_t top = Y - Round32(h / 2), bottom = top + Round32(std::ceil(h));
        if (bottom > FLabelFoot) return;
        if (!fitStaffLabel(Text, double(FRoom), double(bottom - top), FFont, false)) LeftOut = true;
    }
    bool LeftOut = false;

private:
    const TRodGraduation& FG;
    const TStreamFont& FFont;
    int64_t FRoom, FLabelFoot;
};

} // namespace

bool StaffLabelsFit(const TStadiaRod& Staff, int64_t LabelLeft, int64_t LabelFoot, const TStreamFont& Font) {
    if (!Staff.Visible()) return true;
    const TRodGraduation g = Staff.Graduation();
    TFitStaff fit(g, Font, labelRoom(false, LabelLeft, Staff.GetDrawRect().Left), LabelFoot);
    layoutStaff(g, Staff.RodType(), fit, g.Decimals(false), true);
    return !fit.LeftOut;
}

void RegisterLevellingStaffClass() {
    RegisterObjectClass<TStadiaRod>(&TStadiaRod::Load, &TStadiaRod::Store);
}

// --- graduation ---

int32_t TRodGraduation::Decimals(bool Screen) const {
    const double frac = Unit - std::trunc(Unit);
    if (Screen) return std::fabs(frac) < 0.001 ? 0 : 2;
    return frac == 0 ? 0 : 2;
}

QString TRodGraduation::Label(int32_t I, int32_t Decimals) const {
    const double v = Surface ? I * Unit - First : First - I * Unit;
    return FloatToStrFixed(v, 8, Decimals);
}

TRodGraduation TStadiaRod::Graduation() const {
    TRodGraduation g;
    g.Scale = GetScale() > 0 ? GetScale() : DefaultStaffScale;
    const double interval = std::isfinite(FScaleUnit) && FScaleUnit > 0 ? FScaleUnit : DefaultInterval;
    g.Step = FAutoScale ? AutoStep : double(UnitsPerMeter) * interval / g.Scale;
    g.Unit = g.Step * g.Scale / UnitsPerMeter;
    const TAltSystem system = AltSystem();
    g.Surface = system == taSurface;
    g.Alt = OnGetAltValue ? OnGetAltValue(system) : 0.0;
    if (!std::isfinite(g.Alt)) g.Alt = 0;
    const double q = g.Alt / g.Unit;
    if (q == std::trunc(q))
        g.First = g.Alt;
    else
        g.First = std::trunc(q) * g.Unit + (g.Alt < 0 ? 0.0 : g.Unit);
    g.Shift = Round32((g.First - g.Alt) * UnitsPerMeter / g.Scale);
    double depth = GetDepth();
    if (!std::isfinite(depth)) depth = 0;
    // as many segments as reach the depth, and one more when the last mark still lies above it; at
    // most as many as fit twice the far coordinate (past it every mark lands on the bound) and never
    // more than 65,536 (655 m of staff at the automatic 10 mm), for a damaged depth or
    // interval
    const double fit = 2.0 * FarCoordinate / std::max(g.Step, 1.0);
    const int32_t most = static_cast<int32_t>(std::min(fit, double(MostStaffMarks)));
    double cur = 0;
    int32_t n = 0;
    while (depth > cur && n < most) {
        cur += g.Unit;
        ++n;
    }
    if (n < most && depth * UnitsPerMeter / g.Scale > n * g.Step - g.Shift) ++n;
    g.Count = n;
    return g;
}

// --- the staff ---

TStadiaRod::TStadiaRod() {
    FScale = 100;
    SetWidth(30);
    SetHeight(100);
    FSymbolWidth = 15;
    FTextDist = 20;
    FTextWidth = 105;
    SetDepth(1.0);
    SetSndDepth(2.0);
    FRodType = rtNormal;
    FDisplay = true;
    FAutoScale = true;
    FHooked = true;
    FAltSystem = taSurface;
    FScaleUnit = 1.0;
}

TStadiaRod::TStadiaRod(TBlank b) : TSpecialSymbol(b) {}

std::unique_ptr<TStadiaRod> TStadiaRod::CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                         int32_t AXOffSet) {
    auto r = std::make_unique<TStadiaRod>();
    r->InitValues(ADepth, AScale, AWidth, AXOffSet);
    return r;
}

TAltSystem TStadiaRod::AltSystem() const {
    return FHooked && OnGetAltSystem ? OnGetAltSystem() : FAltSystem;
}

int32_t TStadiaRod::GetScale() const {
    return OnGetScaleValue ? OnGetScaleValue() : FScale;
}

double TStadiaRod::GetDepth() const {
    return OnGetDepthValue ? OnGetDepthValue() : FDepth;
}

QString TStadiaRod::GetListName() const {
    return QStringLiteral("Meßlatte");
}

TRect TStadiaRod::GetDrawRect() const {
    const int32_t scale = GetScale() > 0 ? GetScale() : DefaultStaffScale;
    const int64_t bottom = int64_t(Round32(GetDepth() * UnitsPerMeter / scale)) + 50;
    return Rect(FXOffSet, 0,
                static_cast<int32_t>(std::min<int64_t>(int64_t(FXOffSet) + StaffWidth, INT32_MAX)),
                static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX)));
}

TD2DMatrix3x2F TStadiaRod::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(FXOffSet)), 0);
}

void TStadiaRod::Store(TStream& S) {
    // the depth as the column gives it now, not as it was when last drawn
    if (OnGetDepthValue) SetDepth(OnGetDepthValue());
    TSpecialSymbol::Store(S);
    S.WriteByte(FRodType);
    S.WriteDouble(FScaleUnit);
    S.WriteBool(FDisplay);
    S.WriteBool(FAutoScale);
    if (FileAtLeast30) {
        S.WriteByte(FAltSystem);
        S.WriteDouble(0);
        S.WriteDouble(0);
        S.WriteBool(FHooked);
    } else {
        S.WriteByte(AltSystem() == taSealevel ? 1 : 0);
    }
}

void TStadiaRod::Load(TStream& S) {
    TSpecialSymbol::Load(S);
    FRodType = static_cast<TRodType>(ReadCheckedWhole(S, ranges::StaffStyle, TStored::Byte));
    FScaleUnit = ReadHeldNumber(S, ranges::StaffInterval, 1.0);
    FDisplay = S.ReadBool();
    FAutoScale = S.ReadBool();
    if (FileAtLeast30) {
        FAltSystem = static_cast<TAltSystem>(ReadCheckedWhole(S, ranges::AltSystem, TStored::Byte));
        SkipStored(S, TStored::Double, 2);
        FHooked = S.ReadBool();
    } else {
        FAltSystem = S.ReadBool() ? taSealevel : taSurface;
        FHooked = false;
    }
}

void TStadiaRod::Draw(TPoint OffSet, TCanvas& Canvas) {
    drawPaper(OffSet, Canvas, false);
}

void TStadiaRod::DrawMirror(TPoint OffSet, TCanvas& Canvas) {
    drawPaper(TPoint{ClampFar(int64_t(OffSet.X) - 2 * int64_t(FXOffSet)), OffSet.Y}, Canvas, true);
}

void TStadiaRod::drawPaper(TPoint OffSet, TCanvas& Canvas, bool Mirror) {
    if (!FDisplay) return;
    const TRodGraduation g = Graduation();
    const TRect r = GetDrawRect();
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = LineWidth;
    TPaperStaff painter(Canvas, g, ClampFar(int64_t(OffSet.X) + r.Left),
                        ClampFar(int64_t(OffSet.X) + r.Right), OffSet.Y, Mirror,
                        labelRoom(Mirror, FLabelLeft, GetDrawRect().Left),
                        FLabelFoot == INT64_MAX ? INT64_MAX : int64_t(OffSet.Y) + FLabelFoot);
    layoutStaff(g, FRodType, painter, g.Decimals(false), true);
    DrawMarked(OffSet, Canvas);
}

void TStadiaRod::Draw(TDirect2DCanvas& Canvas) {
    drawScreen(Canvas, false);
}

void TStadiaRod::DrawMirror(TDirect2DCanvas& Canvas) {
    drawScreen(Canvas, true);
}

void TStadiaRod::drawScreen(TDirect2DCanvas& Canvas, bool Mirror) {
    if (!FDisplay) return;
    const TRodGraduation g = Graduation();
    const TD2DMatrix3x2F frame =
        Mirror ? TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(-FXOffSet)), 0)
               : GetTransformation();
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, frame);
    TScreenStaff painter(Canvas, g, Mirror, labelRoom(Mirror, FLabelLeft, GetDrawRect().Left),
                         FLabelFoot == INT64_MAX ? HUGE_VAL : double(FLabelFoot));
    layoutStaff(g, FRodType, painter, g.Decimals(true), true);
    painter.MeasureLabel(g.Label(0, g.Decimals(true)));
    EndD2DFrame(Canvas, painter.Shape(g.Count), saved);
}

void TStadiaRod::DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) {
    if (!FDisplay) return;
    const TRodGraduation g = Graduation();
    const TRect r = GetDrawRect();
    TCadStaff painter(ACADapp, g, ClampFar(int64_t(OffSet.X) + r.Left), ClampFar(int64_t(OffSet.X) + r.Right),
                      OffSet.Y, FontHeight, labelRoom(false, FLabelLeft, GetDrawRect().Left));
    layoutStaff(g, FRodType, painter, g.Decimals(false), false);
}

TCursorPos TStadiaRod::D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                               TDrawItem*& HitItem) {
    if (!FDisplay) {
        HitItem = nullptr;
        return cpNone;
    }
    return TSpecialSymbol::D2IsHit(Coordinates, Transform, HitItem);
}

void TStadiaRod::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("RodType"), static_cast<int>(FRodType));
    D.Field(QStringLiteral("ScaleUnit"), FScaleUnit);
    D.Field(QStringLiteral("Display"), FDisplay);
    D.Field(QStringLiteral("AutoScale"), FAutoScale);
    D.Field(QStringLiteral("AltSystem"), static_cast<int>(FAltSystem));
    D.Field(QStringLiteral("Hooked"), FHooked);
}

} // namespace kv
