/*
 * Draws, stores and lists a soil or water sample taken at one depth or over a stretch with a top.
 * The kind picks the glyph, and whether the glyph may stretch up to the top. The two Draw methods
 * build the same picture, one in page units of 1/10 mm and one in a frame whose origin is the left
 * end of the depth line, and share the label, shift and leader path. For the legend the symbol's
 * own values are replaced for a while and then put back. LogSheetTexts lays out the row of the
 * sample list for both WriteLine methods.
 */
#include "core/logsymbols/sample_symbol.h"

#include "core/column/label_text.h"
#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kv {

namespace {

// Indexed by the sample kind, so the order must follow TSampleType; the same holds for
// SampleLetters.
const char* const SampleNames[] = {"Sonderprobe", "Bohrkern",      "Wasserprobe",    "Glas",
                                   "Head-Space",  "Stechzylinder", "Kunststoffeimer"};
const char* const SampleLetters[] = {"A", "B", "W", "C", "HS", "SZ", "KE"};

// Guards the two tables above, which have entries for exactly the kinds from stSonderprobe to
// stEimer.
bool knownKind(int32_t Kind) {
    return Kind >= stSonderprobe && Kind <= stEimer;
}

} // namespace

// Finds the font height whose line pitch equals LineHeight by measuring a font of height 1000 and
// scaling. If that font has a pitch of 1200, a LineHeight of 30 gives 1000 * 30 / 1200 = 25. A
// LineHeight that is zero, negative or not finite leaves the height at 1000.
TTextBoxLayout TSampleSymbol::LogLabelFit(double LineHeight) const {
    TStreamFont font;
    font.SetFontHeight(1000);
    const double pitch = TextBoxLineHeight(font);
    // The cap of 1e6 keeps the value within what Round32 can return, and the lower bound keeps a
    // tiny LineHeight from giving a font of height 0.
    if (pitch > 0 && std::isfinite(LineHeight) && LineHeight > 0)
        font.SetFontHeight(std::max<int32_t>(1, Round32(std::min(1000.0 * LineHeight / pitch, 1e6))));
    return FitLabelText(LogLabel(), font, LogLabelPlace());
}

// The label's lines count upwards from the depth line, at least one even for an empty label; a
// sample with a top has one more text below the line. A label of two lines at a LineHeight of 30
// gives Above 60, and Below 30 with a top or 0 without.
bool TSampleSymbol::TextSpan(double LineHeight, double& Above, double& Below) const {
    const size_t lines = std::max<size_t>(1, LogLabelFit(LineHeight).Lines.size());
    Above = LineHeight * double(lines);
    Below = HasTop() ? LineHeight : 0;
    return true;
}

// Points are relative to the left end of the depth line, with Y growing downwards. With FTextDist
// 25 and a shift of 40 the path is (0, 0), (-12, 12), (-12, 28), (-25, 40): a slant, an upright
// part and a second slant to the label.
std::vector<TLeaderPoint> TSampleSymbol::labelLeaderPath() const {
    const int64_t shift = TextShift();
    // no line to a name left out (a mark in place of the texts stands right of the glyph)
    if (shift == 0 || TextsCut() != TLabelCut::Shown) return {};
    // Limiting the bend to half the shift keeps the two slants from overlapping: a shift of 10
    // gives a bend of 5, and the upright part shrinks to nothing.
    const int64_t lane = -int64_t{FTextDist} / 2,
                  bend = std::min<int64_t>(FTextDist / 2, std::abs(shift) / 2);
    const int64_t down = shift > 0 ? bend : -bend;
    return {{0, 0}, {lane, down}, {lane, shift - down}, {-int64_t{FTextDist}, shift}};
}

TSampleSymbol::TSampleSymbol() {
    SetDefaults(1720, 100, 25, 210);
    FSampleType = stSonderprobe;
    F2ndDepth = NoSampleTop;
    FStretch = StretchContainer;
    FSampleNumber.clear();
    // The kv:: is needed because the member function ShowCategory hides the program-wide setting
    // of the same name.
    FShowCategory = kv::ShowCategory;
}

// The numbers stand for stSonderprobe, stBohrkern and stGlas, whose glyph is a plain box. The
// other kinds keep their fixed height of 40 even when FStretch is set.
bool TSampleSymbol::StretchedGlyph() const {
    const int32_t n = GlyphNumber();
    return FStretch && HasTop() && (n == 300 || n == 301 || n == 253);
}

// Text is left as it was for an unknown kind, so callers hand in an empty string.
void TSampleSymbol::SampleTypeLetter(TSampleType AType, QString& Text) const {
    if (knownKind(AType)) Text = QString::fromLatin1(SampleLetters[AType]);
}

// The first three kinds map to 300 to 302, the later ones continue at 253: kind 3 gives 303 and
// then 253, kind 6 gives 306 and then 256.
int32_t TSampleSymbol::GlyphNumber() const {
    const int32_t n = FSampleType + 300;
    return n > 302 ? n - 50 : n;
}

// Page Y grows downwards, so yD - 50 lies above the depth line. The 50 below it is added when
// there is a top, since a second depth text then stands under the line. The first case asks for
// FStretch alone, so it covers the whole stretch for kinds with a fixed glyph too.
TRect TSampleSymbol::GetDrawRect() const {
    const int64_t x0 = LeftX();
    const int64_t yD = PageY(GetDepth());
    if (HasTop() && FStretch) return ClampedRect(x0, PageY(GetSndDepth()), x0 + GetWidth(), yD + 50);
    if (HasTop()) return ClampedRect(x0, yD - 50, x0 + GetWidth(), yD + 50);
    return ClampedRect(x0, yD - 50, x0 + GetWidth(), yD);
}

// The measuring function goes unused because the glyph's size does not depend on any text.
TRect TSampleSymbol::GlyphRect(const std::function<double(const QString&)>&) const {
    const int64_t x = int64_t{LeftX()} + GlyphLead();
    const int64_t y = PageY(GetDepth());
    if (StretchedGlyph()) {
        const int64_t t = PageY(GetSndDepth());
        return ClampedRect(x, std::min(y, t), x + 25, std::max(y, t));
    }
    return ClampedRect(x, y - 40, x + std::max<int64_t>(25, FSymbolWidth), y);
}

QString TSampleSymbol::GetListName() const {
    return knownKind(FSampleType) ? QString::fromUtf8(SampleNames[FSampleType]) : QString();
}

// Load holds the stored kind to this same range.
const TNumberRange* TSampleSymbol::SubTypeRange() const {
    return &ranges::SampleType;
}

// Load reads these fields in this order; the base record has to come first.
void TSampleSymbol::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, FContainerName);
    if (FileAtLeast30) {
        WriteStr(S, GetSampleNumber());
    } else {
        // The older form holds a whole number. An empty number or one such as "12a" is written as
        // -10000, which Load turns into an empty string.
        S.WriteInt32(StrToIntDef(GetSampleNumber(), -10000));
    }
    S.WriteByte(FSampleType);
    S.WriteBool(FStretch);
    S.WriteBool(FShowCategory);
}

void TSampleSymbol::Load(TStream& S) {
    fLegendHeight = 210;
    TSpecialSymbol::Load(S);
    FContainerName = ReadSymbolText(S, 10);
    if (FileAtLeast30) {
        SetSampleNumber(ReadStr(S, FileAtLeast70));
    } else {
        const int32_t n = ReadHeldWhole(S, ranges::OldSampleNumber, TStored::Small);
        SetSampleNumber(n < -9999 ? QString() : QString::number(n));
    }
    FSampleType = static_cast<TSampleType>(ReadHeldWhole(S, ranges::SampleType, TStored::Byte));
    FStretch = S.ReadBool();
    // Where the flag is not read, the program-wide setting stands in for it.
    FShowCategory = FileAtLeast64 ? S.ReadBool() : kv::ShowCategory;
}

// Positions are added in 64 bits and clamped to 32, so a far-off depth or offset saturates instead
// of overflowing. The depth line and leader start at x0, while the glyph and the depth texts start
// from x, which includes the lead.
void TSampleSymbol::Draw(TPoint OffSet, TCanvas& Canvas) {
    const int32_t n = GlyphNumber();
    const TRect R = ShiftedRect(OffSet, GetDrawRect());
    const int32_t y = Clamp32(int64_t{PageY(GetDepth())} + OffSet.Y);
    const int32_t x0 = R.Left;
    // the glyph on by its lead along the line, beside the glyph of a sign just above
    const int32_t x = Clamp32(int64_t{x0} + GlyphLead());
    const int32_t t = StretchedGlyph() ? Clamp32(int64_t{PageY(GetSndDepth())} + OffSet.Y) : Clamp32(int64_t{y} - 40);
    // the glyph's corners, saturated like its position
    auto X = [x](int32_t D) { return Clamp32(int64_t{x} + D); };
    const int32_t y40 = Clamp32(int64_t{y} - 40);
    Canvas.Pen() = TPen{clBlack, LineWidth, psSolid};
    // The edges are sorted so that the box is valid whichever of the two depths lies higher on the
    // page.
    const TRect bar = Rect(x, std::min(y, t), X(25), std::max(y, t));
    switch (FSampleType) {
    case stSonderprobe:
        Canvas.Brush() = TBrush{clBlack, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        break;
    case stBohrkern:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        Canvas.MoveTo(x, y);
        // The diagonals end at 24 because a GDI rectangle leaves out its right edge, which puts
        // the last drawn column at x + 24.
        Canvas.LineTo(X(24), t);
        Canvas.MoveTo(X(24), y);
        Canvas.LineTo(x, t);
        break;
    case stWasserprobe:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        // The first point is repeated because a polyline does not close itself.
        Canvas.Polyline(std::vector<TPoint>{{x, y}, {X(25), y}, {X(12), y40}, {x, y}});
        break;
    case stGlas:
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.Rectangle(bar.Left, bar.Top, bar.Right, bar.Bottom);
        break;
    case stHeadSpace:
    case stStechzylinder:
    case stEimer:
        if (SymbolLibrary) SymbolLibrary->DrawSymbol(x, y40, n, Canvas);
        break;
    }
    // Ends the fill chosen for the glyph before the line and the texts are drawn.
    Canvas.Brush().Style = bsClear;
    DrawDepthLine(Canvas, x0, y, R.Right);
    // the texts stand at ys, below the depth when a sign just above keeps them down
    const int32_t ys = Clamp32(int64_t{y} + TextShift());
    if (const std::vector<TLeaderPoint> leader = labelLeaderPath(); !leader.empty()) {
        std::vector<TPoint> points;
        for (const TLeaderPoint& p : leader)
            points.push_back({Clamp32(int64_t{x0} + p.X), Clamp32(int64_t{y} + p.Y)});
        Canvas.Polyline(points);
    }
    DrawLabelText(Canvas, ShownText(LogLabel()), Clamp32(int64_t{x0} - FTextDist), ys, LogLabelPlace());
    const int32_t xt = Clamp32(int64_t{x} + FSymbolWidth + FTextDist);
    // With a top, its depth stands above the line and the sample's own depth below it; without one
    // the single depth takes the upper place.
    if (HasTop()) {
        DrawLabelText(Canvas, ShownText(SndDepthString(), true), xt, ys, columnText(1));
        DrawLabelText(Canvas, ShownText(DepthString()), xt, ys, columnText(0));
    } else {
        DrawLabelText(Canvas, ShownText(DepthString(), true), xt, ys, columnText(1));
    }
    DrawMarked(OffSet, Canvas);
}

// Between BeginD2DFrame and EndD2DFrame, Y 0 is the sample's depth and X 0 the left end of its
// line. Both ways out have to pass through EndD2DFrame with the saved matrix.
void TSampleSymbol::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    // Offsets from the depth line, negative upwards: the fixed height of 4 mm becomes about -15.1
    // DIP.
    const float t = StretchedGlyph() ? DIPLength(GetSndDepth() - GetDepth()) : MM10ToDIP(-40);
    // the glyph on by its lead along the line, beside the glyph of a sign just above
    const float g = MM10ToDIP(static_cast<float>(GlyphLead()));
    const float w = MM10ToDIP(25);
    const TD2DRectF bar{g, std::min(0.0f, t), g + w, std::max(0.0f, t)};
    const TD2DSolidColorBrushPtr pen = Canvas.Pen().Brush();
    switch (FSampleType) {
    case stSonderprobe:
        rt.FillRectangle(bar, BlackBrush().get());
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        break;
    case stBohrkern:
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        Canvas.DrawLine({g, 0}, {g + w, t});
        Canvas.DrawLine({g + w, 0}, {g, t});
        break;
    case stWasserprobe:
        D2DPolyline(Canvas, {{g, 0}, {g + w, 0}, {g + MM10ToDIP(12.5f), MM10ToDIP(-40)}, {g, 0}});
        break;
    case stGlas:
        rt.DrawRectangle(bar, pen.get(), 1.0f);
        break;
    case stHeadSpace:
    case stStechzylinder:
    case stEimer:
        if (SymbolLibrary) SymbolLibrary->DrawSymbol(GlyphNumber(), TD2DPoint2F{g, MM10ToDIP(-40)}, Canvas);
        break;
    }
    const float right = GetDIP_Rect().right;
    DrawDepthLine(Canvas, int64_t{GetWidth()});
    const float td = MM10ToDIP(static_cast<float>(FTextDist));
    // the texts stand at ys, below the depth when a sign just above keeps them down
    const float ys = MM10ToDIP(static_cast<float>(TextShift()));
    if (const std::vector<TLeaderPoint> leader = labelLeaderPath(); !leader.empty()) {
        TD2Pointslist points;
        for (const TLeaderPoint& p : leader)
            points.push_back({MM10ToDIP(static_cast<float>(p.X)), MM10ToDIP(static_cast<float>(p.Y))});
        D2DPolyline(Canvas, points, 1.0f);
    }
    const TTextBoxLayout label = D2DDrawLabelText(Canvas, ShownText(LogLabel()), {-td, ys}, LogLabelPlace());
    float labelWidth = 0;
    {
        // The width is measured at the font height the label was actually drawn with, as fitting
        // may have made it smaller; the click areas below depend on it.
        TStreamFont set = StreamFontOfScreen(Canvas);
        set.SetFontHeight(label.FontHeight);
        for (const TTextBoxLine& line : label.Lines)
            labelWidth = std::max(labelWidth, MM10ToDIP(static_cast<float>(TextBoxWidth(line.Text, set))));
    }
    const float xt = MM10ToDIP(static_cast<float>(int64_t{FSymbolWidth} + FTextDist + GlyphLead()));
    if (HasTop()) {
        D2DDrawLabelText(Canvas, ShownText(SndDepthString(), true), {xt, ys}, columnText(1));
        D2DDrawLabelText(Canvas, ShownText(DepthString()), {xt, ys}, columnText(0));
    } else {
        D2DDrawLabelText(Canvas, ShownText(DepthString(), true), {xt, ys}, columnText(1));
    }
    const float th = Canvas.TextHeight(QStringLiteral("Xy"));
    if (TextShift() == 0) {
        EndD2DFrame(Canvas, TD2DRectF{-(labelWidth + td), MM10ToDIP(-50), right, ys + (HasTop() ? th : 0.0f)},
                    saved);
        return;
    }
    // texts moved down stand among other signs: the glyph's row and the moved texts take the clicks then,
    // not the way between them, so that the signs it passes stay within reach
    std::vector<TD2DRectF> moved{movedTextsBox(xt, right, th)};
    // An empty label gets no click area.
    if (labelWidth > 0) moved.push_back(movedTextsBox(-(labelWidth + td), -td, th));
    EndD2DFrame(Canvas, TD2DRectF{-td, MM10ToDIP(-50), right, MM10ToDIP(10)}, saved, moved);
}

// Puts typical values in place for the legend: the kind's letter as container, number 1, no
// stretch. The old values are copied into the returned guard before anything changes. The guard
// holds a pointer to this symbol, so the symbol must outlive it.
TRestore TSampleSymbol::LegendValues() {
    TRestore restore([this, container = FContainerName, number = FSampleNumber, stretch = FStretch,
                      textWidth = FTextWidth] {
        FContainerName = container;
        SetSampleNumber(number);
        FStretch = stretch;
        FTextWidth = textWidth;
    });
    FTextWidth = 60;
    QString letter;
    SampleTypeLetter(FSampleType, letter);
    FContainerName = letter;
    SetSampleNumber(QStringLiteral("1"));
    FStretch = false;
    return restore;
}

QString TSampleSymbol::LegendCaption() const {
    const QString depth = DepthText(GetDepth());
    switch (FSampleType) {
    case stWasserprobe:
        return QStringLiteral("Wasserprobe Nr %1 aus %2 m Tiefe").arg(GetSampleNumber(), depth);
    case stHeadSpace:
        return QStringLiteral("Head-Space Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    case stStechzylinder:
        return QStringLiteral("Stechzylinder Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    case stEimer:
        return QStringLiteral("Kunststoffeimer Nr %1 aus %2 Tiefe").arg(GetSampleNumber(), depth);
    default: {
        QString letter;
        SampleTypeLetter(FSampleType, letter);
        // Both texts go into one arg call, which fills the places in a single pass; with chained
        // calls a sample number containing "%2" would be taken for a place.
        return QStringLiteral(
                   "Probe Nr %1, entnommen mit einem Verfahren der Entnahmekategorie %2 aus %3 m Tiefe")
            .arg(GetSampleNumber(), letter, depth);
    }
    }
}

// The label width is rounded up before the distance comes off: 59.2 with FTextDist 25 gives 60 -
// 25 = 35. The result is negative for a label narrower than that distance.
int32_t TSampleSymbol::LegendGlyphShift(const TStreamFont& Font) const {
    return Clamp32(int64_t{Round32(std::ceil(TextBoxWidth(LogLabel(), Font)))} - FTextDist);
}

void TSampleSymbol::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    // Has to come before the shift and the caption, since both read the number or container it
    // replaces, and has to stay alive until the entry is drawn.
    const TRestore restore = LegendValues();
    TStreamFont font;
    font.Assign(Canvas.Font());
    const int32_t shift = LegendGlyphShift(font);
    DrawLegendEntry(OutRect, Canvas, LegendCaption(), int64_t{shift} + GetWidth() + 25, shift);
}

// Lays out one row of the sample list without drawing it. LayerListStyle decides which columns the
// texts share; Height becomes that of the tallest text, rounded up and at least one line.
std::vector<TSampleLineText> TSampleSymbol::LogSheetTexts(const TStreamFont& Font, int32_t x1, int32_t x2,
                                                          int32_t x3, int32_t x4, int32_t y,
                                                          int32_t& Height) const {
    const QString D = FloatToStrFixed(Depth(), 8, 2);
    const QString Snd = FloatToStrFixed(GetSndDepth(), 8, 2);
    const int32_t kind = SampleType();
    const double line = TextBoxLineHeight(Font);
    std::vector<TSampleLineText> texts;
    // each text in its cell, from the line's top, at most Lines lines of the font high
    auto cell = [&](int64_t Left, int64_t Right, double Lines, const QString& Text,
                    bool Centre = false) -> const TTextBoxLayout& {
        TSampleLineText t;
        t.Box = TRect{Clamp32(Left), y, Clamp32(std::max(Left, Right)), Clamp32(y + int64_t(std::ceil(Lines * line)))};
        TTextBoxFormat f = TextBoxMode(1);
        f.CentreLines = Centre;
        t.Fit = FitTextBox(Text, double(int64_t{t.Box.Right} - t.Box.Left), double(int64_t{t.Box.Bottom} - t.Box.Top),
                           Font, f);
        t.Text = Text;
        texts.push_back(std::move(t));
        return texts.back().Fit;
    };
    double used = line;
    auto take = [&](const TTextBoxLayout& L) { used = std::max(used, L.TextHeight); };
    if (LayerListStyle == 1 || LayerListStyle == 2) {
        // container and number in the sample column, the depths in the depth column
        take(cell(x1, int64_t{x3} - 20, 3, ContainerName() + QStringLiteral(" ") + GetSampleNumber()));
        if (HasTop()) {
            const QString s = Snd + QStringLiteral("-") + D;
            // The range is first tried on a single line. If it had to be shrunk, broken or cut for
            // that, it is split after the dash, the top on the first line and the depth on the
            // second.
            const TTextBoxLayout whole = FitTextBox(s, double(int64_t{x4} - x3), line, Font, TextBoxMode(1));
            take(cell(x3, x4, 3, whole.Shrunk || whole.Broken || whole.Cut
                                     ? Snd + QStringLiteral(" -\r\n") + D
                                     : s));
        } else {
            take(cell(x3, x4, 3, D + QStringLiteral(" (UK)")));
        }
    } else if (LayerListStyle == 3) {
        QString text = GetSampleNumber();
        if (HasTop())
            text += QStringLiteral("  ") + Snd + QStringLiteral("-") + D;
        else if (kind == stWasserprobe)
            text += QStringLiteral("  ") + D;
        else
            text += QStringLiteral("  ") + D + QStringLiteral(" (UK)");
        if (ShowCategory()) {
            static const char* const cats[] = {" (Kat. A)", " (Kat. B)", " (Wasserprobe)", " (Kat. C)"};
            // The table has four entries, so the kinds after stGlas get no category.
            if (kind >= stSonderprobe && kind <= stGlas) text += QString::fromLatin1(cats[kind]);
        }
        // Gives a cell 250 high whatever the font: at a line height of 50 this is 5 lines, which
        // cell multiplies back to 250. The lower bound of 1 prevents a division by zero.
        take(cell(x1, x3, 250 / std::max(line, 1.0), text));
    } else {
        QString text = ContainerName();
        // Any other style value lands here, with the category as a short letter after the
        // container name.
        if (ShowCategory() && kind >= stSonderprobe && kind <= stGlas) {
            static const char* const cats[] = {"A", "B", "WP", "C"};
            if (!text.isEmpty()) text += QStringLiteral(" ");
            text += QString::fromLatin1(cats[kind]);
        }
        // kind, number and depth each in its own column
        take(cell(x1, int64_t{x2} - 20, 3, text));
        take(cell(x2, int64_t{x3} - 20, 200 / std::max(line, 1.0), GetSampleNumber()));
        take(cell(x3, x4, 3, D));
    }
    Height = Clamp32(static_cast<int64_t>(std::ceil(used)));
    return texts;
}

void TSampleSymbol::WriteLine(TCanvas& Canvas, int32_t x1, int32_t x2, int32_t x3, int32_t x4, int32_t y,
                              int32_t& th) {
    TStreamFont font;
    font.Assign(Canvas.Font());
    // LogSheetTexts runs once, before the first pass of the loop, and sets th even though the loop
    // itself does not use it.
    for (const TSampleLineText& t : LogSheetTexts(font, x1, x2, x3, x4, y, th))
        DrawTextBoxLayout(Canvas, t.Fit, font, t.Box.Left, t.Box.Top, false);
}

void TSampleSymbol::WriteLine(TDirect2DCanvas& Canvas, float x1, float x2, float x3, float x4, float y,
                              float& th) {
    // the line is laid out in 1/10 mm as on paper
    const TStreamFont font = StreamFontOfScreen(Canvas);
    // 96 DIP are one inch or 254 tenths of a millimetre. Laying out in paper units and converting
    // the positions back keeps one layout routine for both canvases.
    auto mm = [](float V) { return Round32(V * 254.0 / 96.0); };
    int32_t h = 0;
    for (const TSampleLineText& t : LogSheetTexts(font, mm(x1), mm(x2), mm(x3), mm(x4), mm(y), h))
        D2DDrawTextBoxLayout(Canvas, t.Fit, font, PointMM10ToDIP(TPoint{t.Box.Left, t.Box.Top}), false);
    th = MM10ToDIP(static_cast<float>(h));
}

void TSampleSymbol::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("ShowCategory"), FShowCategory);
    // Written as a number, so a kind without a name in the tables would still show.
    D.Field(QStringLiteral("SampleType"), static_cast<int>(FSampleType));
    D.Field(QStringLiteral("ContainerName"), FContainerName);
    D.Field(QStringLiteral("SampleNumber"), FSampleNumber);
    D.Field(QStringLiteral("Stretch"), FStretch);
}

} // namespace kv
