// The borehole log on paper (printer, PDF, pictures, metafiles, sheets that place a borehole) and on the
// screen. Both follow one plan: title, altitude texts, items beside the log, layers with their texts and
// the end line, staff, blow-count diagram, well sketch, stratigraphy column, size ruler, selection.

#include "core/borehole/borehole.h"
#include "core/borehole/borehole_parts.h"
#include "core/column/label_spread.h"
#include "core/column/layer.h"
#include "core/column/staff_labels.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/foundation/utilities.h"
#include "core/logsymbols/depth_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/log_drawing.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/special_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/saturating.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace kv {

namespace {

int32_t clamp32(int64_t V) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t depthUnits(double Depth, int32_t Scale) {
    const double v = Depth * UnitsPerMeter / (Scale != 0 ? Scale : 1);
    if (!std::isfinite(v)) return 0;
    return Round32(std::clamp(v, -2e9, 2e9));
}

float depthDIP(double Depth, int32_t Scale) {
    const double v = Depth * UnitsPerMeter / (Scale != 0 ? Scale : 1);
    return std::isfinite(v) ? MM10ToDIP(static_cast<float>(v)) : 0.0f;
}

bool isClass(const TObject* Item, const char* Name) {
    return Item && Item->ClassName() == QLatin1String(Name);
}

bool isOneOf(const TObject* Item, std::initializer_list<const char*> Names) {
    for (const char* n : Names)
        if (isClass(Item, n)) return true;
    return false;
}

/// Which items the normal rule draws: every item when both sign columns have a width, else the free
/// texts, cored runs, embedded objects and diagrams, and the signs of a side that has a width.
bool drawnByNormalRule(const TObject* Item, int32_t SignWidthLeft, int32_t SignWidthRight) {
    if (SignWidthLeft >= 1 && SignWidthRight >= 1) return true;
    if (isOneOf(Item, {"TFreeText", "TCored", "TOLEItem", "TKVChart"})) return true;
    if (SignWidthLeft > 0 && isOneOf(Item, {"TWaterlevelSymbol", "TSampleSymbol", "TInklinSymbol"}))
        return true;
    if (SignWidthRight > 0 && isOneOf(Item, {"TConsistenceSymbol", "TSPTSymbol", "TWetSymbol", "TFracSymbol",
                                             "TDensitySymbol", "TWeatheringSymbol"}))
        return true;
    return false;
}

/// Which items the diagram-only case draws.
bool drawnWithDiagramOnly(const TObject* Item, int32_t SignWidthLeft) {
    if (isOneOf(Item, {"TKVChart", "TFreeText", "TOLEItem"})) return true;
    return SignWidthLeft > 0 && isOneOf(Item, {"TWaterlevelSymbol", "TSampleSymbol", "TInklinSymbol"});
}

/// Which items the alone case draws.
bool drawnWithDiagramAlone(const TObject* Item, bool WL, bool FreeText, bool OLE) {
    return (WL && isClass(Item, "TWaterlevelSymbol")) || (FreeText && isClass(Item, "TFreeText")) ||
           (OLE && isClass(Item, "TOLEItem"));
}

QString altitudeCaption(TAltSystem A) {
    switch (A) {
    case taBenchmark:
        return BenchmarkText;
    case taSealevel:
        return NNText;
    case taSite:
        return SiteText;
    case taSurface:
        break;
    }
    return QString();
}

/// Room between the lowest layer text and the scale caption, and between the end line and the end
/// depth (drawing units).
constexpr int32_t CaptionGap = 10;
constexpr int32_t EndDepthGap = 2;
/// Room between the altitude text and the log's top line (drawing units).
constexpr int32_t AltitudeGap = 5;
/// How far a leader running down keeps left of the texts it passes.
constexpr int64_t LeaderClearance = 5;

/// Font, or the default font where it is not given.
const TStreamFont& fontOr(const TStreamFont* Font) {
    static const TStreamFont fallback;
    return Font ? *Font : fallback;
}

/// One line from the top of its box.
TTextBoxFormat lineFormat(bool CentreLines = false, bool Bottom = false) {
    TTextBoxFormat f;
    f.Centred = false;
    f.Bottom = Bottom;
    f.CentreLines = CentreLines;
    return f;
}

/// Screen: Text fitted into Rect (DIP); Opaque: on white, where it stands on the log cut at the sheet's foot.
void drawLineD2D(TDirect2DCanvas& Canvas, const QString& Text, const TD2DRectF& Rect, const TStreamFont& Font,
                 const TTextBoxFormat& Format, bool Opaque) {
    constexpr double ToPage = 254.0 / 96.0;
    const TTextBoxLayout l = FitTextBox(Text, std::max(0.0, double(Rect.right - Rect.left) * ToPage),
                                        std::max(0.0, double(Rect.bottom - Rect.top) * ToPage), Font, Format);
    if (Opaque)
        for (const TTextBoxLine& line : l.Lines) {
            const float x = Rect.left + MM10ToDIP(float(line.X)), y = Rect.top + MM10ToDIP(float(line.Y));
            Canvas.RenderTarget().FillRectangle(
                TD2DRectF{x, y,
                          x + MM10ToDIP(float(TextBoxWidth(line.Text, Font) * std::abs(l.FontHeight) /
                                              std::max(1, std::abs(Font.FontHeight())))),
                          y + MM10ToDIP(float(l.LineHeight))},
                Canvas.RenderTarget().CreateSolidColorBrush(D2DColor(clWhite), 1.0f).get());
        }
    D2DDrawTextBoxLayout(Canvas, l, Font, TD2DPoint2F{Rect.left, Rect.top}, false);
}

/// A box of one line of Font: from Left to Right, its top at Top (drawing units).
TRect lineBox(int64_t Left, int64_t Top, int64_t Right, const TStreamFont& Font) {
    const int64_t h = int64_t(std::ceil(TextBoxLineHeight(Font)));
    return TRect{clamp32(Left), clamp32(Top), clamp32(std::max(Left, Right)), clamp32(Top + h)};
}

/// The least room an SPT's glyph is given beside others in the room of the right signs: its axis and
/// a short bar (drawing units).
constexpr int64_t LeastSPTRoom = 60;

/// Draws the SPT's bars to the smallest scale (blows per cm) above its own that keeps its glyph (with
/// its counts, measured by Width) left of Right, or as small as a few steps take it; returns its glyph.
TRect fitSPT(TSPTSymbol& S, int64_t Right, const std::function<double(const QString&)>& Width) {
    TRect r = S.GlyphRect(Width);
    if (r.Right <= Right) return r;
    const int64_t most = std::max<int64_t>(
        {S.GetBlows(0), S.GetBlows(1), S.GetBlows(2), int64_t{S.GetBlows(1)} + S.GetBlows(2)});
    // what the glyph takes besides its longest bar: the axis's arrow, the counts written after the bars
    const int64_t besides = std::max<int64_t>(int64_t{r.Right} - r.Left - (int64_t{S.Width()} - 20), 20);
    const int64_t bars = std::max<int64_t>(Right - r.Left - besides, 1);
    int64_t perCM = std::max<int64_t>(S.EffectivePunchesPerCM() + 1, (most * 100 + bars - 1) / bars);
    for (int tries = 0; tries < 24; ++tries) {
        S.SetFittedPunchesPerCM(clamp32(perCM));
        r = S.GlyphRect(Width);
        if (r.Right <= Right) break;
        perCM += std::max<int64_t>(1, perCM / 4);
    }
    return r;
}

/// Far enough past any sheet to stand for "no bound" in a clip (drawing units).
constexpr int32_t FarAway = 1 << 26;

/// The bottom of the clip at the log's cut: the end line drawn there keeps its whole width.
int64_t cutClipBottom(int64_t Cut) {
    return Cut + (int64_t{LineWidth} + 1) / 2;
}

/// The paper canvas clipped at the log's cut while the object lives (nothing without a cut): the lines
/// of the column, the signs, the staff and the diagrams stop at the log's foot.
class TCutClip {
public:
    TCutClip(TCanvas& Canvas, std::optional<int64_t> Cut) : FCanvas(Canvas) {
        if (!Cut) return;
        FLevel = Canvas.SaveDC();
        Canvas.IntersectClipRect(-FarAway, -FarAway, FarAway,
                                 clamp32(std::min<int64_t>(cutClipBottom(*Cut), FarAway)));
    }
    ~TCutClip() {
        if (FLevel > 0) FCanvas.RestoreDC(FLevel);
    }
    TCutClip(const TCutClip&) = delete;
    TCutClip& operator=(const TCutClip&) = delete;

private:
    TCanvas& FCanvas;
    int32_t FLevel = 0;
};

/// The same on the screen: Sheet is the canvas's transformation to the page (DIP of page units).
class TCutClipD2D {
public:
    TCutClipD2D(TD2DRenderTarget& RT, const TD2DMatrix3x2F& Sheet, std::optional<int64_t> Cut) : FRT(RT) {
        if (!Cut) return;
        const TD2DMatrix3x2F kept = RT.GetTransform();
        RT.SetTransform(Sheet);
        const float far = MM10ToDIP(float(FarAway));
        RT.PushAxisAlignedClip(
            TD2DRectF{-far, -far, far, MM10ToDIP(float(std::min<int64_t>(cutClipBottom(*Cut), FarAway)))});
        RT.SetTransform(kept);
        FPushed = true;
    }
    ~TCutClipD2D() {
        if (FPushed) FRT.PopAxisAlignedClip();
    }
    TCutClipD2D(const TCutClipD2D&) = delete;
    TCutClipD2D& operator=(const TCutClipD2D&) = delete;

private:
    TD2DRenderTarget& FRT;
    bool FPushed = false;
};

/// The top of the scale caption: the foot of the log, or below the lowest layer text with a gap.
template <class T> T scaleCaptionTop(T LogBottom, T LowestText, T Gap) {
    return std::max(LogBottom, LowestText + Gap);
}

/// The stratigraphy boxes: runs of layers drawn as one box each.
struct TStratBox {
    int32_t First = 0;
    int32_t Last = 0;
    bool IsLast = false;
};

/// The boxes of the stratigraphy column, paper and screen alike: one a layer, or (merged) one a run of
/// layers of the same unit.
std::vector<TStratBox> stratBoxes(const TProfil& P) {
    const int32_t n = P.NumLayers();
    std::vector<TStratBox> boxes;
    if (!P.StratZusammenfassen()) {
        for (int32_t i = 0; i < n; ++i)
            boxes.push_back({i, i, i == n - 1});
        return boxes;
    }
    int32_t first = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i == n - 1) {
            boxes.push_back({first, i, true});
        } else if (P.StratName(P.Layer(i + 1)) != P.StratName(P.Layer(i))) {
            boxes.push_back({first, i, false});
            first = i + 1;
        }
    }
    return boxes;
}

/// The depth (m) of a line across the log at Depth, and the altitude there in the log's system: what
/// stands under a log cut at its sheet's foot.
QString cutDepthText(const TProfil& P, double Depth) {
    const auto fixed2 = [](double V) { return FloatToStrFixed(V, 8, 2); };
    const QString text = fixed2(Depth) + QStringLiteral(" m");
    const double e = P.Altitude() - Depth;
    switch (P.AltSystem()) {
    case taSealevel:
        return text + QStringLiteral(" = ") + NNText + (e >= 0 ? QStringLiteral(" + ") : QStringLiteral(" - ")) +
               fixed2(std::fabs(e)) + QStringLiteral(" m");
    case taSite:
    case taBenchmark:
        return text + QStringLiteral(" = ") + (e >= 0 ? QStringLiteral("+") : QString()) + fixed2(e) +
               QStringLiteral(" m ") + (P.AltSystem() == taSite ? SiteText : BenchmarkText);
    case taSurface:
        break;
    }
    return text;
}

/// What stands under the log's end line: its end depth, or where it is cut at its sheet's foot (Cut, in
/// drawing units from the column's top) the depth and altitude of the cut.
QString footText(const TProfil& P, std::optional<int64_t> Cut) {
    if (!Cut) return P.GetEndDepthText();
    const double depth = double(*Cut - P.DepthOrigin()) * P.Scale() / UnitsPerMeter;
    return cutDepthText(P, std::floor(depth * 100.0 + 1e-6) / 100.0);
}

/// The texts of the model a sign beside the log shows in words: a sample's name, a water level's date.
QStringList signTextsOf(const TTextColumnSymbol* T) {
    if (const auto* s = dynamic_cast<const TSampleSymbol*>(T)) return {s->LogLabel()};
    if (const auto* w = dynamic_cast<const TWaterlevelSymbol*>(T)) return {w->DateText()};
    return {};
}

} // namespace

// --- paper ---

int64_t TProfil::sheetLeft() const {
    const TPageSetup* ps = PageSetup();
    if (FViewMode != vmProfil || !ps)
        return FPlacedSides.first == INT64_MIN ? INT64_MIN : SatSub64(FPlacedSides.first, FPosition.X);
    return int64_t(ps->Sheet().Left) + int64_t(ps->MarginLeft()) * 10 - FPosition.X;
}

void TProfil::prepareStaff() {
    if (!FMessLatte) return;
    // the staff's depth is the column's (its OnGetDepthValue), not set here
    FMessLatte->SetLabelLeft(sheetLeft());
    // the labels end where the log's texts do (the log is cut there when it runs past)
    const double foot = textFoot() - double(GetDepthOrigin());
    const int64_t labelFoot =
        std::isfinite(foot) ? int64_t(std::floor(std::clamp(foot, -9e18, 9e18))) : INT64_MAX;
    FMessLatte->SetLabelFoot(labelFoot);
    // a label without room beside the staff is left out, and the sheet's notes say the texts do not fit
    if (!StaffLabelsFit(*FMessLatte, sheetLeft(), labelFoot, fontOr(fProfilFont))) FTextsCut = true;
}

double TProfil::sheetFoot() const {
    const TPageSetup* ps = PageSetup();
    if (FViewMode != vmProfil || !ps) return FPlacedFoot;
    return double(ps->Sheet().Bottom) - double(ps->MarginBottom()) * 10;
}

bool TProfil::endDepthShown() const {
    return !(FAltSystem == taSealevel && !FShowAltitude) && !GetEndDepthText().isEmpty();
}

double TProfil::captionRoom() const {
    return FShowScale ? CaptionGap + std::ceil(TextBoxLineHeight(fontOr(fMainFont))) : 0.0;
}

std::optional<int64_t> TProfil::cutFoot() const {
    const double foot = textFoot();
    if (!std::isfinite(foot)) return std::nullopt;
    const int64_t bottom = int64_t(GetDepthOrigin()) + depthUnits(GetMaxDepth(), FScale);
    if (double(bottom) <= foot) return std::nullopt;
    return int64_t(std::floor(std::max(foot, -9e18)));
}

double TProfil::textFoot() const {
    // the end depth and the scale caption follow the descriptions and stay on the sheet as well
    const double end =
        endDepthShown() ? EndDepthGap + std::ceil(TextBoxLineHeight(fontOr(fProfilFont))) : 0.0;
    return sheetFoot() - end - captionRoom();
}

QString TProfil::TextsCutMessage() const {
    return QStringLiteral("Die Texte der Bohrung \u201E%1\u201C passen nicht ganz auf das Blatt; eine größere "
                          "Papierlänge oder ein größerer Maßstab würde sie aufnehmen.")
        .arg(GetName());
}

void TProfil::DrawScaleText(TCanvas& Canvas) {
    if (!FShowScale) return;
    Canvas.Brush().Color = clWhite;
    Canvas.Brush().Style = bsClear;
    const TStreamFont& font = fontOr(fMainFont);
    // centred under the column in a box of the log's width, on the sheet
    const auto [left, right] = ScaleCaptionSpan(GetMiddle(), GetWidth(), sheetLeft(), sheetRight());
    int64_t top = scaleCaptionTop<int64_t>(int64_t(FPosition.Y) + GetHeight(), FLowestText, CaptionGap);
    const double foot = sheetFoot() - std::ceil(TextBoxLineHeight(font));
    if (double(top) > foot) {
        // the log runs past the sheet: the caption stands on it at the foot
        top = int64_t(std::floor(foot));
        Canvas.Brush().Style = bsSolid;
    }
    const TTextBoxLayout l = DrawTextBox(
        Canvas, ScaleText(), lineBox(int64_t{FPosition.X} + left, top, int64_t{FPosition.X} + right, font),
        font, lineFormat(true));
    FTextsCut = FTextsCut || l.Cut;
    Canvas.Brush().Style = bsClear;
}

int32_t TProfil::aloneAltitudeLift() const {
    if (!FSchlagzahldiagramm) return 0;
    return clamp32(int64_t(std::ceil(BlowCountTopLabelsHeight(*FSchlagzahldiagramm, fontOr(fProfilFont)))));
}

void TProfil::drawAltitudeTexts(TCanvas& Canvas, int32_t Lift, bool Alone) {
    if (!FShowAltitude) return;
    if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
    const int32_t x = FPosition.X;
    const int32_t z = GetDepthOrigin();
    if (UseAltSymbol) {
        DrawAltitudeMark(Canvas, x, z, Altitude(), altitudeCaption(FAltSystem), Lift);
        if (Alone) {
            Canvas.MoveTo(x, z);
            Canvas.LineTo(clamp32(int64_t(x) + FSignWidthLeft + 150), z);
        }
        return;
    }
    Canvas.Brush().Style = bsClear;
    // on the log's top line, in a line of the log's width
    const TStreamFont& font = fontOr(fProfilFont);
    const int64_t bottom = int64_t(z) - Lift - AltitudeGap;
    DrawTextBox(
        Canvas, GetTopAltitudeText(),
        lineBox(x, bottom - int64_t(std::ceil(TextBoxLineHeight(font))), int64_t(x) + GetWidth(), font), font,
        lineFormat(false, true));
}

void TProfil::spreadSignTexts(const std::function<double(const QString&)>& TextWidth, double LineHeight) {
    // What stays where it is comes first: the altitude caption over the log's top left corner, its top
    // line, the glyphs of the signs at their depths and the texts of a rising water level at its two
    // lines. Then the text blocks top to bottom in depth order, each moved below what it would
    // meet. A sign's own glyph never keeps its texts away, and a sample's name and depths stand on both
    // sides of the glyphs.
    struct TEntry {
        TTextColumnSymbol* Sign = nullptr;
        /// where the texts right of the glyph start (INT64_MIN: none)
        int64_t TextLeft = INT64_MIN;
        /// the depth's y, and the texts' foot line above which the leader runs down
        int64_t Y = 0;
        int64_t Above = 0;
        /// how far the texts' block stands from the depth before it is spread (a fluctuating level's texts
        /// moved below the log's top line, the mark that stands above the log's cut)
        int64_t Lift = 0;
    };
    std::vector<TEntry> entries;
    std::vector<TLabelBlock> blocks;
    FAltitudeLift = 0;
    int64_t captionRight = INT64_MIN;
    if (FShowAltitude) {
        const QString caption =
            UseAltSymbol ? AltitudeMarkText(Altitude(), altitudeCaption(FAltSystem)) : GetTopAltitudeText();
        const int64_t mark = UseAltSymbol ? int64_t(std::lround(LineHeight * 2.0 / 3.0)) + 10 : 0;
        captionRight = mark + int64_t(std::ceil(TextWidth(caption)));
        entries.push_back({});
        blocks.push_back({0, captionRight, -int64_t(std::ceil(LineHeight)) - 5, 0, false});
    }
    // the log's top line across the signs' room: texts stand above or below it, never on it
    entries.push_back({});
    blocks.push_back({INT64_MIN / 4, int64_t{FSignWidthLeft}, -1, 1, false});
    std::vector<TTextColumnSymbol*> signs;
    for (TObject* o : *FSpSymbols) {
        auto* t = dynamic_cast<TTextColumnSymbol*>(o);
        if (!t || !LeftSign(t)) continue;
        t->SetTextShift(0);
        t->SetTextsCut(TLabelCut::Shown);
        t->SetLineRoom(0);
        t->SetLeaderLane(0);
        if (drawnByNormalRule(t, FSignWidthLeft, FSignWidthRight)) signs.push_back(t);
    }
    const auto noWidth = [](const QString&) { return 0.0; };
    int64_t topFixed = 0;
    for (size_t k = 0; k < signs.size(); ++k) {
        TTextColumnSymbol* t = signs[k];
        TRect g = t->GlyphRect(noWidth);
        if (g.Top > g.Bottom) std::swap(g.Top, g.Bottom);
        const size_t glyph = blocks.size();
        entries.push_back({});
        blocks.push_back({g.Left, g.Right, g.Top, g.Bottom, false, 0, 0, int64_t(k)});
        if (g.Left < captionRight && 0 < g.Right) topFixed = std::min<int64_t>(topFixed, g.Top);
        const int64_t x = int64_t(t->XOffSet()) + t->XUserOffSet();
        const int64_t y = depthUnits(t->Depth(), t->Scale());
        // a sign moved towards the log ends its line at the signs' room, not in the log (under its texts
        // at least)
        t->SetLineRoom(clamp32(
            std::max<int64_t>(int64_t{FSignWidthLeft} - x, int64_t{t->UsedWidth(TextWidth)} + t->GlyphLead())));
        auto* level = dynamic_cast<TWaterlevelSymbol*>(t);
        if (level) level->SetTextLineHeight(LineHeight);
        if (!level || !level->Layout(false).Rising) continue;
        // the arrows between the two lines and the depth over the second line stay where they are
        const TWaterLevelLayout L = level->Layout(false);
        const int64_t y2 = y + int64_t(std::lround(L.SecondLine));
        for (const auto& line : L.Arrows) {
            for (const TD2DPoint2F& p : line) {
                const int64_t px = x + int64_t(std::lround(p.x)), py = y + int64_t(std::lround(p.y));
                blocks[glyph].Left = std::min<int64_t>(blocks[glyph].Left, px);
                blocks[glyph].Right = std::max<int64_t>(blocks[glyph].Right, px + 1);
                blocks[glyph].Top = std::min<int64_t>(blocks[glyph].Top, py);
                blocks[glyph].Bottom = std::max<int64_t>(blocks[glyph].Bottom, py + 1);
            }
        }
        if (blocks[glyph].Left < captionRight && 0 < blocks[glyph].Right)
            topFixed = std::min<int64_t>(topFixed, blocks[glyph].Top);
        // the texts at its first line (and a second depth under them) move down below the log's top line
        // where they would reach over it
        const int64_t line = int64_t(std::ceil(LineHeight));
        level->SetTextShift(clamp32(std::max<int64_t>(0, 1 + LabelGap - (y - line))));
        // a second depth above the first with no room over its line under the top line stands under it in
        // the first's text column, the first's texts below it
        if (level->SecondTextUnder()) {
            level->SetTextShift(clamp32(
                std::max<int64_t>(level->TextShift(), y2 + level->SecondTextShift() + LabelGap + line - y)));
        }
        const int64_t left = x + level->SecondTextStart();
        const int64_t right = left + int64_t(std::ceil(TextWidth(level->SndDepthString())));
        const int64_t y2s = y2 + level->SecondTextShift();
        entries.push_back({t, left, y2s, line});
        blocks.push_back({left, right, y2s - line, y2s, false, 0, 0, int64_t(k)});
        if (left < captionRight && 0 < right) topFixed = std::min<int64_t>(topFixed, y2s - line);
    }
    // the altitude caption (not the mark, which stands on the top line) rises above what reaches up there
    if (FShowAltitude && !UseAltSymbol && topFixed < 0) {
        FAltitudeLift = clamp32(-topFixed);
        blocks.front().Top -= FAltitudeLift;
        blocks.front().Bottom -= FAltitudeLift;
    }
    const size_t firstText = blocks.size();
    std::vector<TLabelBlock> marks(firstText);
    // the signs whose names find no room beside the log, short of the frame's edge of the drawing sheet
    // it is placed on
    std::vector<bool> noRoomFor(firstText);
    const int64_t sheetL = FViewMode == vmDrawing ? sheetLeft() : INT64_MIN;
    // the texts that stay at their lines (a rising level's) before those that move, so that a text
    // moved down keeps off them as it keeps off the glyphs; those that move top down by their depths,
    // whatever the order of the list (it holds the water levels apart from the samples): a text placed
    // before one above it would push that one down past it
    std::vector<size_t> order(signs.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // texts are spread top down by depth; a section's column keeps the order of the list and moves its
    // texts as far as its room takes them (its neighbours bound it). The room below the last signs is
    // the log's own sheet's
    const bool ownSheet = FViewMode == vmProfil;
    const bool section = FViewMode == vmSchnitt;
    const bool byDepth = !section;
    std::vector<std::pair<bool, int64_t>> rank(signs.size());
    for (size_t k = 0; k < signs.size(); ++k) {
        double above = 0, below = 0;
        rank[k] = {signs[k]->TextSpan(LineHeight, above, below),
                   byDepth ? depthUnits(signs[k]->Depth(), signs[k]->Scale()) : 0};
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t A, size_t B) { return rank[A] < rank[B]; });
    // where the log is cut at its sheet's foot, the signs below the cut are cut with it: their texts are
    // left out, the first one's mark "…" standing above the cut for them all (the sheet's notes say the
    // log is cut); they push no text above the cut
    const std::optional<int64_t> cut = cutFoot();
    bool belowCut = false;
    // the texts of the model shown cut or left out, for the sheet's notes
    QStringList cutTexts;
    std::vector<bool> markAtCut(blocks.size());
    // free texts placed in the signs' column are spread with the signs' texts, top down among them: the
    // block of each text where it is placed, its mark a line high at its top
    std::vector<TFreeText*> frees(blocks.size(), nullptr);
    std::vector<std::pair<TFreeText*, TLabelBlock>> freeTexts;
    for (TObject* o : *FSpSymbols) {
        auto* f = dynamic_cast<TFreeText*>(o);
        if (!f) continue;
        f->SetTextShift(0);
        f->SetTextsCut(TLabelCut::Shown);
        const TPoint at = f->Position();
        if (!drawnByNormalRule(f, FSignWidthLeft, FSignWidthRight) || at.X >= FSignWidthLeft || at.Y < 0 ||
            f->GetText().isEmpty())
            continue;
        freeTexts.push_back({f, TLabelBlock{at.X, int64_t(at.X) + std::max(1, f->Width()), at.Y,
                                            int64_t(at.Y) + std::max(1, f->TextHeight()), true}});
    }
    std::stable_sort(freeTexts.begin(), freeTexts.end(),
                     [](const auto& A, const auto& B) { return A.second.Top < B.second.Top; });
    size_t nextFree = 0;
    const auto addFreeTexts = [&](int64_t Above) {
        for (; nextFree < freeTexts.size() && freeTexts[nextFree].second.Top < Above; ++nextFree) {
            const auto& [f, b] = freeTexts[nextFree];
            entries.push_back({nullptr, b.Left, b.Top, 0});
            blocks.push_back(b);
            frees.resize(blocks.size(), nullptr);
            frees.back() = f;
            marks.resize(blocks.size());
            const double line = std::ceil(TextBoxLineHeight(f->FontText()));
            marks.back() = {b.Left, b.Left + int64_t(std::ceil(TextBoxWidth(TTextColumnSymbol::CutMark(), f->FontText()))) + 1,
                            b.Top, b.Top + int64_t(line), true};
        }
    };
    // a text moved to make room stays within a few lines of its depth: farther, it is cut. The texts of
    // the last signs (no other sign stands farther than that below them) take the room below them down
    // to the foot before any is cut
    const int64_t bound = LabelBoundLines * int64_t(std::ceil(LineHeight));
    int64_t deepest = INT64_MIN / 4;
    for (const TTextColumnSymbol* t : signs)
        deepest = std::max<int64_t>(deepest, depthUnits(t->Depth(), t->Scale()));
    const auto reachBelow = [&](int64_t Y) -> int64_t {
        return !ownSheet || deepest > Y + bound ? 0 : INT64_MAX / 4;
    };
    for (const size_t k : order) {
        TTextColumnSymbol* t = signs[k];
        double above = 0, below = 0;
        const bool movable = t->TextSpan(LineHeight, above, below);
        const int64_t x = int64_t(t->XOffSet()) + t->XUserOffSet();
        const int64_t y = depthUnits(t->Depth(), t->Scale());
        // the column's texts start after the glyph where it stands, within the column
        const int64_t textLeft = x + t->TextStart();
        const int64_t markWidth = int64_t(std::ceil(TextWidth(TTextColumnSymbol::CutMark()))) + 1;
        const int64_t line = int64_t(std::ceil(LineHeight));
        if (cut && y >= *cut - GetDepthOrigin()) {
            const bool first = !belowCut && movable;
            belowCut = true;
            if (!first) {
                t->SetTextsCut(TLabelCut::LeftOut);
                cutTexts << signTextsOf(t);
                continue;
            }
            // above the line that closes the log at the cut, its descenders and a gap clear of it
            const int64_t at = *cut - GetDepthOrigin() - LabelGap - (line + 1) / 2;
            const TLabelBlock mark{textLeft, textLeft + markWidth, at - line, at, true, 0, 0, int64_t(k)};
            entries.push_back({t, textLeft, y, line, at - y});
            blocks.push_back(mark);
            marks.resize(blocks.size());
            marks.back() = mark;
            noRoomFor.resize(blocks.size());
            markAtCut.resize(blocks.size());
            markAtCut.back() = true;
            continue;
        }
        int64_t left = textLeft, holeLeft = 0, holeRight = 0;
        bool noRoom = false;
        if (auto* sample = dynamic_cast<TSampleSymbol*>(t)) {
            const QString label = sample->LogLabel();
            // a name whose room to the frame's edge is narrower than a letter is left out: the sample's
            // texts are cut to their mark
            noRoom = !label.isEmpty() && sheetL != INT64_MIN && x - sample->TextDist() - sheetL < markWidth;
            if (!label.isEmpty() && !noRoom) {
                const double w = TextWidth(label);
                left = x - sample->TextDist() -
                       int64_t(std::ceil(sample->LabelRoom() > 0 ? std::min<double>(w, sample->LabelRoom()) : w));
                holeLeft = x - sample->TextDist();
                holeRight = textLeft;
            }
        }
        const int64_t used = std::min<int64_t>(t->UsedWidth(TextWidth) + int64_t(t->GlyphLead()), t->Width());
        if (movable) addFreeTexts(y - int64_t(std::ceil(above)));
        // the texts of a fluctuating level stand where its layout put them, moved down by their lift
        const int64_t lift = movable ? 0 : t->TextShift();
        const int64_t ys = y + lift;
        entries.push_back({t, textLeft, y, int64_t(std::ceil(above)), lift});
        const int64_t reach = reachBelow(y);
        // where the texts do not fit, the mark that says so stands in their place on the depth line
        TLabelBlock mark{textLeft, textLeft + markWidth, ys - line, ys, movable};
        mark.Owner = int64_t(k);
        mark.Reach = reach;
        blocks.push_back(noRoom ? mark
                                : TLabelBlock{left, std::max<int64_t>(x + used, textLeft + 1),
                                              ys - int64_t(std::ceil(above)), ys + int64_t(std::ceil(below)),
                                              movable, holeLeft, holeRight, int64_t(k), reach});
        marks.resize(blocks.size());
        marks.back() = mark;
        noRoomFor.resize(blocks.size());
        noRoomFor.back() = noRoom;
    }
    addFreeTexts(INT64_MAX);
    frees.resize(blocks.size(), nullptr);
    markAtCut.resize(blocks.size());
    // the texts keep above the end line under the last layer (or the line of the lowest sign below it)
    // and within the sheet's room for the log's texts: those that would pass it are pushed back up
    int64_t foot = depthUnits(NumLayers() > 0 ? Layer(NumLayers() - 1)->Depth() : GetMaxDepth(), FScale);
    for (const TTextColumnSymbol* t : signs)
        foot = std::max<int64_t>(foot, depthUnits(t->Depth(), t->Scale()));
    // the lower half of a line's box holds its descenders: that much and the gap above the foot
    foot -= LabelGap + int64_t(std::ceil(LineHeight / 2));
    // the mark that says texts are left out may stand below the end line, within the sheet's room
    int64_t markFoot = INT64_MAX / 4;
    if (const double sheet = textFoot(); std::isfinite(sheet)) {
        markFoot = int64_t(std::floor(std::clamp(sheet, -9e18, 9e18))) - GetDepthOrigin() - LabelGap -
                   int64_t(std::ceil(LineHeight / 2));
        foot = std::min<int64_t>(foot, int64_t(std::floor(std::clamp(sheet, -9e18, 9e18))) - GetDepthOrigin());
    }
    // texts that find no room above it are left out from the lowest up, the mark "…" in place of the
    // first left out, and the sheet's notes say so
    const TLabelSpread spread = SpreadLabelBlocks(blocks, LabelGap, foot, LabelGap, marks, markFoot,
                                                         section ? INT64_MAX / 4 : bound);
    const std::vector<int64_t>& shifts = spread.Shifts;
    FSignTextsCut = spread.Cut() || belowCut;
    FLabelsCut = false;
    noRoomFor.resize(blocks.size());
    std::vector<bool> present(blocks.size(), true);
    for (size_t i = firstText; i < blocks.size(); ++i) {
        if (TFreeText* f = frees[i]) {
            f->SetTextsCut(spread.Cuts[i]);
            if (spread.Cuts[i] != TLabelCut::Shown) cutTexts << f->GetText();
            f->SetTextShift(spread.Cuts[i] == TLabelCut::LeftOut ? 0 : clamp32(spread.Shifts[i]));
            if (spread.Cuts[i] == TLabelCut::Mark) blocks[i] = marks[i];
            present[i] = spread.Cuts[i] != TLabelCut::LeftOut;
            continue;
        }
        // a name left out for want of room shows its mark where its texts would have stood; a name set in
        // its room with "…" is cut
        TLabelCut shown = spread.Cuts[i];
        if (noRoomFor[i] && shown == TLabelCut::Shown) {
            shown = TLabelCut::Mark;
            FLabelsCut = true;
        }
        if (markAtCut[i] && shown == TLabelCut::Shown) shown = TLabelCut::Mark;
        const auto* sample = dynamic_cast<const TSampleSymbol*>(entries[i].Sign);
        const bool nameCut = sample && shown == TLabelCut::Shown && sample->LabelRoom() > 0 &&
                             sample->LogLabelFit(LineHeight).Cut;
        if (nameCut) FLabelsCut = true;
        entries[i].Sign->SetTextsCut(shown);
        if (nameCut || shown != TLabelCut::Shown) cutTexts << signTextsOf(entries[i].Sign);
        if (shown == TLabelCut::Mark) blocks[i] = marks[i];
        // a sign whose texts are left out keeps its glyph and the line at its depth, up to where its
        // texts would start
        if (shown == TLabelCut::LeftOut) {
            present[i] = false;
            blocks[i].Left = blocks[i].Right = entries[i].TextLeft;
            blocks[i].HoleLeft = blocks[i].HoleRight = 0;
        }
    }
    cutTexts.removeAll(QString());
    cutTexts.removeDuplicates();
    FCutTexts = cutTexts;
    // each leader to texts moved runs down (or up) left of the texts it passes
    for (size_t i = firstText; i < blocks.size(); ++i) {
        TTextColumnSymbol* t = entries[i].Sign;
        if (!t) continue;
        const int64_t shift = entries[i].Lift + shifts[i];
        t->SetTextShift(clamp32(shift));
        if (shift == 0) continue;
        const int64_t x = int64_t(t->XOffSet()) + t->XUserOffSet();
        const int64_t from = std::min(entries[i].Y, entries[i].Y + shift - entries[i].Above),
                      to = std::max(entries[i].Y, entries[i].Y + shift);
        int64_t lane = entries[i].TextLeft - t->TextDist() / 2;
        for (size_t j = 0; j < blocks.size(); ++j) {
            if (j == i || !present[j] || (!entries[j].Sign && !frees[j]) || entries[j].TextLeft <= x) continue;
            const int64_t top = blocks[j].Top + shifts[j], bottom = blocks[j].Bottom + shifts[j];
            if (top < to && from < bottom) lane = std::min(lane, entries[j].TextLeft - LeaderClearance);
        }
        t->SetLeaderLane(clamp32(std::max<int64_t>(lane - x, 1)));
    }
    // the line under a sign's texts runs on past them only as far as the texts of the other signs there
    // leave it free: it ends a gap short of the first it would run through
    for (size_t i = firstText; i < blocks.size(); ++i) {
        TTextColumnSymbol* t = entries[i].Sign;
        if (!t) continue;
        const int64_t x = int64_t(t->XOffSet()) + t->XUserOffSet();
        const int64_t own = blocks[i].Right, y = entries[i].Y + entries[i].Lift + shifts[i];
        const int64_t end = x + std::min<int64_t>(int64_t{t->Width()} + t->TextLead(), t->LineRoom());
        if (end <= own) continue;
        int64_t cut = end;
        for (size_t j = 0; j < blocks.size(); ++j) {
            if (j == i || !present[j] || (!entries[j].Sign && !frees[j])) continue;
            TLabelBlock there = blocks[j];
            there.Top += shifts[j];
            there.Bottom += shifts[j];
            if (!LabelBlocksMeet(there, TLabelBlock{own, end, y - 1, y + 1})) continue;
            const bool hole = there.HoleLeft < there.HoleRight;
            const int64_t left = there.Left >= own ? there.Left
                                 : hole && there.HoleLeft >= own ? there.Left
                                 : hole && there.HoleRight >= own ? there.HoleRight
                                                                   : own;
            cut = std::min(cut, left - LabelGap);
        }
        if (cut < end) t->SetLineRoom(clamp32(std::max(cut, own) - x));
    }
}

void TProfil::spreadSignGlyphs() {
    // glyphs of the signs right of the column (the ranges and SPTs) that would overprint stand side by
    // side at their depths, top down; their places as stored stay. The signs on the left keep their glyphs
    // at their places (their texts are spread, and a glyph moved there takes the room of the texts and
    // labels beside it). Measured in the sign font alone, so that paper, screen and CAD take the same
    // places.
    TStreamFont font;
    if (fProfilFont) font.Assign(*fProfilFont);
    const auto width = [&](const QString& Text) { return TextBoxWidth(Text, font); };
    std::vector<std::pair<TDepthSymbol*, TRect>> boxes;
    for (TObject* o : *FSpSymbols) {
        auto* s = dynamic_cast<TDepthSymbol*>(o);
        if (!s) continue;
        s->SetGlyphLead(0);
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s)) spt->SetFittedPunchesPerCM(0);
        if (!RightSign(s) || !drawnByNormalRule(s, FSignWidthLeft, FSignWidthRight)) continue;
        TRect r = s->GlyphRect(width);
        if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
        boxes.push_back({s, r});
    }
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const auto& a, const auto& b) { return a.first->Depth() < b.first->Depth(); });
    std::vector<TLabelBlock> glyphs;
    for (const auto& [s, r] : boxes)
        glyphs.push_back({r.Left, r.Right, r.Top, r.Bottom, true});
    const std::vector<int64_t> leads = SpreadGlyphsAcross(glyphs);
    // the texts of the signs right of the column (an SPT's counts) get their room: an SPT set where it
    // stands beside the others needs its axis, a short bar and its counts, and the lane at the room's end
    // in which the descriptions' leaders slant down to their texts. Where the column's own room is
    // narrower, the signs take up to a third of the descriptions' column (the log keeps its width, the
    // descriptions start further right); bars and glyphs without texts are fitted into the room as it is.
    const int64_t roomLeft = int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth;
    int64_t needed = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (auto* spt = dynamic_cast<TSPTSymbol*>(boxes[i].first)) {
            int64_t counts = 0;
            for (const TRect& t : spt->CountRects(width))
                counts = std::max<int64_t>(counts, int64_t(t.Right) - t.Left);
            if (counts > 0)
                needed = std::max<int64_t>(needed, int64_t(boxes[i].second.Left) + leads[i] + LeastSPTRoom + counts -
                                                       roomLeft + DescriptionLeaderLane);
        }
    FSignRoomGrowth = clamp32(
        std::clamp<int64_t>(needed - FSignWidthRight, 0, std::max<int64_t>(0, FTextWidthRight / 3)));
    const int64_t room = int64_t(FSignWidthRight) + FSignRoomGrowth;
    // every glyph stays within that room, short of the lane and the descriptions: an SPT's bars are drawn
    // to a smaller scale where they would reach past it, and a glyph set beside others stops at its edge
    const int64_t roomEnd = roomLeft + room - (room >= 2 * DescriptionLeaderLane ? DescriptionLeaderLane : 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto& [s, r] = boxes[i];
        int64_t lead = leads[i];
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s); spt && r.Right + lead > roomEnd) {
            lead = std::min(lead, std::max<int64_t>(0, roomEnd - r.Left - LeastSPTRoom));
            r = fitSPT(*spt, roomEnd - lead, width);
        }
        s->SetGlyphLead(clamp32(std::clamp<int64_t>(lead, 0, std::max<int64_t>(0, roomEnd - r.Right))));
    }
    // the SPTs of one log keep one scale, so that their bars compare: the smallest that any of them needed
    int32_t common = 0;
    for (const auto& [s, r] : boxes)
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s)) common = std::max(common, spt->FittedPunchesPerCM());
    for (const auto& [s, r] : boxes)
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s); spt && spt->EffectivePunchesPerCM() < common)
            spt->SetFittedPunchesPerCM(common);
    // the layers' leaders run past the signs where they stand now, in the layers' frame
    const auto inLayers = [this](TRect g) {
        if (g.Top > g.Bottom) std::swap(g.Top, g.Bottom);
        return TRect{clamp32(int64_t(g.Left) - FSignWidthLeft), g.Top, clamp32(int64_t(g.Right) - FSignWidthLeft),
                     g.Bottom};
    };
    std::vector<TRect> placed, texts;
    for (const auto& [s, r] : boxes) {
        placed.push_back(inLayers(s->GlyphRect(width)));
        if (auto* spt = dynamic_cast<TSPTSymbol*>(s))
            for (const TRect& t : spt->CountRects(width))
                texts.push_back(inLayers(t));
    }
    for (int32_t i = 0; i < NumLayers(); ++i) {
        Layer(i)->RightSignBoxes = placed;
        Layer(i)->RightSignTexts = texts;
        Layer(i)->SignRoomGrowth = FSignRoomGrowth;
    }
}

void TProfil::prepareDiagrams(const std::function<double(const QString&)>& TextWidth, double LineHeight) {
    // the layers' soil-group ovals and soil-class boxes keep within the sheet's frame, their ink too; the
    // leaders keep clear of the signs right of the column, none without them
    const int64_t frame = sheetRight();
    for (int32_t i = 0; i < NumLayers(); ++i) {
        Layer(i)->ShapesRight = frame == INT64_MAX ? std::numeric_limits<double>::infinity()
                                                   : double(frame - FSignWidthLeft - (LineWidth + 1) / 2);
        Layer(i)->RightSignBoxes.clear();
        Layer(i)->RightSignTexts.clear();
        Layer(i)->SignRoomGrowth = 0;
    }
    FSignRoomGrowth = 0;
    if (!FSpSymbols) return;
    // the staff's right edge with a small gap, when a staff stands left of the column
    const bool staff = FMessLatte && FMessLatte->Visible();
    const int64_t staffLeft = staff ? FMessLatte->XOffSet() : 0;
    const int64_t staffRight = staff ? staffLeft + FMessLatte->DrawRect().Width() + 10 : 0;
    const int64_t sheetLeft = this->sheetLeft();
    for (TObject* o : *FSpSymbols) {
        if (auto* sample = dynamic_cast<TSampleSymbol*>(o)) {
            // the label ends short of the staff and of the sheet's edge; texts of other signs at near depths
            // are moved apart below (spreadSignTexts), not squeezed beside each other
            const int64_t x = int64_t(sample->XOffSet()) + sample->XUserOffSet();
            const bool staffLeftOfIt = staff && staffLeft < x;
            int64_t limit = staffLeftOfIt ? std::max(staffRight, sheetLeft) : sheetLeft;
            sample->SetLabelRoom(limit == INT64_MIN ? 0
                                                     : clamp32(std::max<int64_t>(x - sample->TextDist() - limit, 1)));
        }
    }
    spreadSignGlyphs();
    spreadSignTexts(TextWidth, LineHeight);
}

void TProfil::prepareDiagrams() {
    const TStreamFont& font = fontOr(fProfilFont);
    prepareDiagrams(
        [&font](const QString& Text) { return TextBoxWidth(Text, font); }, TextBoxLineHeight(font));
}

void TProfil::drawSpecialItems(TCanvas& Canvas, bool Alone) {
    if (!FSpSymbols) return;
    prepareDiagrams();
    const TPoint at{FPosition.X, GetDepthOrigin()};
    for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
        TDrawItem* item = FSpSymbols->DrawItem(i);
        if (Alone) {
            if (!drawnByAlone(item)) continue;
            auto* s = dynamic_cast<TSpecialSymbol*>(item);
            if (s && isClass(item, "TWaterlevelSymbol")) {
                // at the left edge of the diagram for this drawing only
                const int32_t user = s->XUserOffSet();
                s->SetXUserOffSet(-s->XOffSet());
                s->Draw(at, Canvas);
                s->SetXUserOffSet(user);
                continue;
            }
        } else if (!drawnByNormalRule(item, FSignWidthLeft, FSignWidthRight)) {
            continue;
        }
        item->Draw(at, Canvas);
    }
}

bool TProfil::drawnByAlone(const TObject* Item) const {
    return drawnWithDiagramAlone(Item, FWLWithPD, FFreeTextWithPD, FOLEItemWithPD);
}

void TProfil::drawBlowCountBeside(TCanvas& Canvas) {
    if (!FSchlagzahldiagramm) return;
    if (FPenetrationDiagramType == spLeft || FPenetrationDiagramType == spRight)
        FSchlagzahldiagramm->Draw(TPoint{clamp32(int64_t(FPosition.X) + placeBlowCount()), GetDepthOrigin()},
                                  Canvas);
}

void TProfil::drawWellBeside(TCanvas& Canvas, bool* CaptionsCut) {
    if (!WellSketchVisible(FAusbau.get())) return;
    const std::unique_ptr<TAbstractProfil> well =
        wellBeside({clamp32(int64_t(FPosition.X) + wellSketchOffset(FWellDistance)), FPosition.Y}, FNameHeight);
    well->Draw(Canvas);
    if (CaptionsCut) *CaptionsCut = WellSketchCaptionsCut(well.get());
}

std::optional<TRect> TProfil::WellBesideBounds(bool* CaptionsCut) {
    if (CaptionsCut) *CaptionsCut = false;
    if (FViewMode != vmProfil || !WellSketchVisible(FAusbau.get())) return std::nullopt;
    TBoundsCanvas c;
    c.Pen() = TPen{clBlack, LineWidth, psSolid};
    drawWellBeside(c, CaptionsCut);
    return c.Bounds();
}

void TProfil::DrawAusbau(TCanvas& Canvas) {
    if (FAusbau) FAusbau->Draw(Canvas);
}

void TProfil::DrawDepthTexts(TCanvas& Canvas) {
    const int32_t x = FPosition.X;
    const int32_t z = GetDepthOrigin();
    const TPoint at{clamp32(int64_t(x) + FSignWidthLeft), z};
    const std::optional<int64_t> cut = cutFoot();
    int32_t yE = 0;
    {
        // the layers' lines stop at the log's cut, the end line closes the log there
        TCutClip clip(Canvas, cut);
        const int32_t o =
            FLayers ? DrawLayerTexts(*FLayers, at, Canvas, FAltSystem, textFoot(), &FTextsCut) : 0;
        int64_t end = int64_t(z) + depthUnits(EndDepth(), FScale) + o;
        int64_t onColumn = end - o;
        if (cut) {
            end = std::min(end, *cut);
            onColumn = std::min(onColumn, *cut);
        }
        yE = clamp32(end);
        const int32_t xD = clamp32(int64_t(x) + FSignWidthLeft + FTextWidthLeft);
        const int32_t yO = clamp32(onColumn);
        const TPoint line[6] = {{x, yE},
                                {clamp32(int64_t(xD) - 50), yE},
                                {xD, yO},
                                {clamp32(int64_t(xD) + FProfilWidth), yO},
                                {clamp32(int64_t(xD) + FProfilWidth + FSignWidthRight + FSignRoomGrowth), yE},
                                {clamp32(int64_t(x) + GetWidth()), yE}};
        Canvas.Polyline(line, 6);
    }
    FLowestText = yE;
    if (endDepthShown()) {
        Canvas.Brush().Style = bsClear;
        // below the end line, or at the sheet's foot above the scale caption when the log runs past it
        const TStreamFont& font = fontOr(fProfilFont);
        const double h = std::ceil(TextBoxLineHeight(font));
        int64_t top = int64_t(yE) + EndDepthGap;
        const double foot = sheetFoot() - captionRoom() - h;
        if (double(top) > foot) {
            // the log runs past the sheet: the end depth stands on it at the foot
            top = int64_t(std::floor(foot));
            Canvas.Brush().Color = clWhite;
            Canvas.Brush().Style = bsSolid;
        }
        const TRect box = lineBox(at.X, top, int64_t(x) + GetWidth(), font);
        DrawTextBox(Canvas, footText(*this, cut), box, font, lineFormat());
        Canvas.Brush().Style = bsClear;
        FLowestText = box.Bottom;
    }
    if (FTextWidthLeft > 0 && FLayers) {
        TCutClip clip(Canvas, cut);
        DrawLayerDepths(*FLayers, at, Canvas, FAltSystem, textFoot());
    }
}

void TProfil::drawStratigraphy(TCanvas& Canvas) {
    const int32_t n = NumLayers();
    if (!FShowStratigraphie || n == 0) return;
    const int32_t x0 =
        clamp32(int64_t(FPosition.X) + FSignWidthLeft + FTextWidthLeft + FProfilWidth + FStratPos);
    const int32_t z = GetDepthOrigin();
    // each depth label below the one before it where that was pushed down (TextTop)
    int32_t overflow = 0;
    for (const TStratBox& b : stratBoxes(*this)) {
        TStrata* unit = GetStrata(Layer(b.Last));
        if (!unit) continue;
        const TRect r =
            Rect(x0, clamp32(int64_t(z) + Layer(b.First)->DrawRect().Top), clamp32(int64_t(x0) + FStratWidth),
                 clamp32(int64_t(z) + Layer(b.Last)->DrawRect().Bottom));
        // a name its box is too low for is left out, and the sheet's notes say so
        bool leftOut = false;
        overflow = unit->DrawRect(Canvas, r, FStratFullname, FStratShortname, Layer(b.Last)->DepthString(),
                                  FStratDepthWidth, b.IsLast, overflow, &leftOut);
        FTextsCut = FTextsCut || leftOut;
    }
    if (FStratMarked) DrawSelectionHandles(GetStratRect(), Canvas);
}

void TProfil::Draw(TCanvas& Canvas) {
    drawLog(Canvas, false);
}

void TProfil::drawLog(TCanvas& Canvas, bool Picture) {
    if (FViewMode != vmProfil && FViewMode != vmSchnitt && FViewMode != vmDrawing) return;
    FLowestText = INT32_MIN;
    FTextsCut = false;
    FSignTextsCut = false;
    FLabelsCut = false;
    FCutTexts.clear();
    const int32_t x = FPosition.X;
    const int32_t z = GetDepthOrigin();
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = LineWidth;
    Canvas.Pen().Color = clBlack;
    if (FSchlagzahldiagramm) SetBlowCountSide(*FSchlagzahldiagramm, FPenetrationDiagramType);

    if (FShowSchlagzahl && FPenetrationDiagramType == spAlone && FSchlagzahldiagramm) {
        DrawName(Canvas);
        DrawScaleText(Canvas);
        if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
        // the caption rises above the diagram's labels over its top line
        drawAltitudeTexts(Canvas, aloneAltitudeLift(), true);
        if (FMessLatte) {
            prepareStaff();
            FMessLatte->Draw(TPoint{x, z}, Canvas);
        }
        drawSpecialItems(Canvas, true);
        FSchlagzahldiagramm->Draw(TPoint{clamp32(int64_t(x) + placeBlowCount()), z}, Canvas);
    } else {
        if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
        if (DiagramOnly()) {
            DrawName(Canvas);
            DrawScaleText(Canvas);
            Canvas.Pen().Width = LineWidth;
            if (FSignWidthLeft > 0) {
                Canvas.MoveTo(x, z);
                Canvas.LineTo(clamp32(int64_t(x) + FSignWidthLeft), z);
            }
            drawAltitudeTexts(Canvas, 0, false);
            const TPoint at{x, z};
            TCutClip clip(Canvas, cutFoot());
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* item = FSpSymbols->DrawItem(i);
                if (!drawnWithDiagramOnly(item, FSignWidthLeft)) continue;
                item->Draw(at, Canvas);
            }
            if (FMessLatte) {
                prepareStaff();
                FMessLatte->Draw(at, Canvas);
            }
            drawWellBeside(Canvas);
            if (FShowSchlagzahl) drawBlowCountBeside(Canvas);
        } else {
            const std::optional<int64_t> cut = cutFoot();
            const TPoint soilAt{clamp32(int64_t(x) + FSignWidthLeft), z};
            {
                TCutClip clip(Canvas, cut);
                for (int32_t i = 0; i < NumLayers(); ++i)
                    Layer(i)->DrawSoil(soilAt, Canvas);
            }
            if (!FShowPileOnly) {
                DrawName(Canvas);
                Canvas.Pen().Width = LineWidth;
                Canvas.Pen().Color = clBlack;
                Canvas.MoveTo(x, z);
                Canvas.LineTo(clamp32(int64_t(x) + GetWidth()), z);
                if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
                // the caption after the signs, which set how far it rises over them
                {
                    TCutClip clip(Canvas, cut);
                    drawSpecialItems(Canvas, false);
                }
                if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
                drawAltitudeTexts(Canvas, FSpSymbols ? FAltitudeLift : 0, false);
                if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
                Canvas.Pen().Width = LineWidth;
                Canvas.Pen().Color = clBlack;
                DrawDepthTexts(Canvas);
                // under the texts that run on below the log
                if (fMainFont) fMainFont->GetFont(Canvas.Font());
                DrawScaleText(Canvas);
                if (fProfilFont) fProfilFont->GetFont(Canvas.Font());
                TCutClip clip(Canvas, cut);
                if (FMessLatte) {
                    prepareStaff();
                    FMessLatte->Draw(TPoint{x, z}, Canvas);
                }
                drawWellBeside(Canvas);
                if (FShowSchlagzahl) drawBlowCountBeside(Canvas);
            }
        }
        {
            TCutClip clip(Canvas, cutFoot());
            drawStratigraphy(Canvas);
        }
        // the column-width ruler is a handle of the log's view on screen: never on paper
        UpdateSizeItem();
    }
    if (!Picture) TAbstractProfil::Draw(Canvas);
}

void TProfil::drawPicture(TCanvas& Canvas) {
    // the picture shows neither the borehole's marking nor its width ruler
    drawLog(Canvas, true);
}

TRect TProfil::PictureBounds() {
    TBoundsCanvas c;
    c.Pen() = TPen{clBlack, LineWidth, psSolid};
    drawPicture(c);
    return c.Bounds().value_or(GetDrawRect());
}

void TProfil::DrawToMeta(TCanvas& Canvas) {
    switch (FViewMode) {
    case vmProfil: {
        if (diagramMarked()) {
            BlowCountPicture(*FSchlagzahldiagramm)->Draw(TPoint{100, 100}, Canvas);
            return;
        }
        // the picture starts where the drawing does: a staff, a diagram on the left or texts running
        // past the column are all inside it
        const TRect b = PictureBounds();
        Canvas.SetWindowOrgEx(b.Left, b.Top);
        drawPicture(Canvas);
        return;
    }
    case vmAusbau:
        if (FAusbau) FAusbau->DrawToMeta(Canvas);
        return;
    default:
        return;
    }
}

void TProfil::WriteSamples(TCanvas& Canvas, int32_t, double Base, double Top, int32_t& Y, int32_t XKind,
                           int32_t XNr, int32_t XDepth, int32_t XRight) {
    if (!FSpSymbols) return;
    for (TObject* o : *FSpSymbols) {
        auto* s = dynamic_cast<TSampleSymbol*>(o);
        if (!s || !(s->Depth() > Top && s->Depth() <= Base)) continue;
        int32_t h = 0;
        s->WriteLine(Canvas, XKind, XNr, XDepth, XRight, Y, h);
        Y = clamp32(int64_t(Y) + h);
    }
}

void TProfil::WriteSamples(TDirect2DCanvas& Canvas, double Base, double Top, float& Y, float XKind, float XNr,
                           float XDepth, float XRight) {
    if (!FSpSymbols) return;
    for (TObject* o : *FSpSymbols) {
        auto* s = dynamic_cast<TSampleSymbol*>(o);
        if (!s || !(s->Depth() > Top && s->Depth() <= Base)) continue;
        float h = 0;
        s->WriteLine(Canvas, XKind, XNr, XDepth, XRight, Y, h);
        Y += h;
    }
}

// --- screen ---

void TProfil::drawTitleD2D(TDirect2DCanvas& Canvas, bool Scale, float CaptionTop) {
    D2DSetFont(fMainFont, &Canvas);
    {
        const TStreamFont fallback;
        TTextBoxFormat centred;
        centred.Centred = false;
        centred.CentreLines = true;
        D2DDrawTextBox(Canvas, GetName(), RectMM10ToDIP(NameBox()), fMainFont ? *fMainFont : fallback, centred);
        D2DSetFont(fMainFont, &Canvas);
    }
    if (Scale) drawScaleTextD2D(Canvas, CaptionTop);
    D2DSetFont(fProfilFont, &Canvas);
}

void TProfil::drawScaleTextD2D(TDirect2DCanvas& Canvas, float Top) {
    if (!FShowScale) return;
    // as on paper: centred under the column in a box of the log's width, on the sheet
    const TStreamFont& font = fontOr(fMainFont);
    const float h = MM10ToDIP(float(std::ceil(TextBoxLineHeight(font))));
    const double foot = sheetFoot() - double(FPosition.Y);
    const bool atFoot = std::isfinite(foot) && Top > MM10ToDIP(float(foot)) - h;
    if (atFoot) Top = MM10ToDIP(float(foot)) - h;
    const auto [left, right] = ScaleCaptionSpan(GetMiddle(), GetWidth(), sheetLeft(), sheetRight());
    drawLineD2D(Canvas, ScaleText(), TD2DRectF{MM10ToDIP(float(left)), Top, MM10ToDIP(float(right)), Top + h},
                font, lineFormat(true), atFoot);
    D2DSetFont(fMainFont, &Canvas);
}

void TProfil::drawAltitudeTextsD2D(TDirect2DCanvas& Canvas, bool Alone, int32_t Lift) {
    const float h = MM10ToDIP(float(Alone ? aloneAltitudeLift() : Lift));
    if (!FShowAltitude) return;
    D2DSetFont(fProfilFont, &Canvas);
    if (UseAltSymbol) {
        D2DAltitudeMarker(Canvas, altitudeCaption(FAltSystem), Altitude(), 0, 0, h);
        if (Alone) {
            Canvas.Pen().Width = 1;
            Canvas.Pen().Color = clBlack;
            Canvas.DrawLine(TD2DPoint2F{0, 0}, TD2DPoint2F{MM10ToDIP(float(int64_t(FSignWidthLeft) + 150)), 0});
        }
        return;
    }
    // as on paper: on the log's top line, in a line of the log's width
    const TStreamFont& font = fontOr(fProfilFont);
    const float bottom = -h - MM10ToDIP(float(AltitudeGap));
    D2DDrawTextBox(Canvas, GetTopAltitudeText(),
                   TD2DRectF{0, bottom - MM10ToDIP(float(std::ceil(TextBoxLineHeight(font)))),
                             MM10ToDIP(float(GetWidth())), bottom},
                   font, lineFormat(false, true));
    D2DSetFont(fProfilFont, &Canvas);
}

float TProfil::drawLayersD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F zero = GetZerolineTransformation() * T0;
    const int32_t n = NumLayers();
    if (FShowPileOnly) {
        TCutClipD2D clip(rt, T0, cutFoot());
        rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(int64_t(FSignWidthLeft) + FTextWidthLeft)), 0) *
                        zero);
        for (int32_t i = 0; i < n; ++i) {
            TLayer* l = Layer(i);
            Layer(i)->DrawSoilRectangle(Canvas, TD2DRectF{0, depthDIP(l->SndDepth(), FScale),
                                                          MM10ToDIP(float(FProfilWidth)),
                                                          depthDIP(l->Depth(), FScale)});
        }
        return 0;
    }
    const TD2DMatrix3x2F shifted = TD2DMatrix3x2F::Translation(MM10ToDIP(float(FSignWidthLeft)), 0) * zero;
    const double foot = textFoot();
    const std::optional<int64_t> cut = cutFoot();
    float y0 = 0;
    {
        // as on paper: the layers' lines stop at the log's cut, the end line closes the log there
        TCutClipD2D clip(rt, T0, cut);
        rt.SetTransform(shifted);
        const float o = FLayers ? DrawLayerTexts(*FLayers, Canvas, FAltSystem,
                                                 foot - double(GetDepthOrigin()), &FTextsCut)
                                : 0;
        rt.SetTransform(zero);
        y0 = depthDIP(EndDepth(), FScale) + o;
        float onColumn = y0 - o;
        if (cut) {
            const float c = MM10ToDIP(float(*cut - GetDepthOrigin()));
            y0 = std::min(y0, c);
            onColumn = std::min(onColumn, c);
        }
        const float xD = MM10ToDIP(float(int64_t(FSignWidthLeft) + FTextWidthLeft - 50));
        const float x2 = xD + MM10ToDIP(50);
        const float x3 = x2 + MM10ToDIP(float(FProfilWidth));
        const float x4 = x3 + MM10ToDIP(float(int64_t(FSignWidthRight) + FSignRoomGrowth));
        Canvas.Pen().Width = 1;
        Canvas.Pen().Color = clBlack;
        Canvas.Pen().Style = psSolid;
        D2DPolyline(
            Canvas,
            {{0, y0}, {xD, y0}, {x2, onColumn}, {x3, onColumn}, {x4, y0}, {MM10ToDIP(float(GetWidth())), y0}},
            1);
    }
    float lowest = y0;
    if (endDepthShown()) {
        // as on paper: below the end line, or at the sheet's foot above the scale caption
        const TStreamFont& font = fontOr(fProfilFont);
        const double h = std::ceil(TextBoxLineHeight(font));
        float top = y0 + MM10ToDIP(float(EndDepthGap));
        const double room = sheetFoot() - double(GetDepthOrigin()) - captionRoom() - h;
        const bool atFoot = std::isfinite(room) && top > MM10ToDIP(float(std::floor(room)));
        if (atFoot) top = MM10ToDIP(float(std::floor(room)));
        lowest = top + MM10ToDIP(float(h));
        drawLineD2D(Canvas, footText(*this, cut),
                    TD2DRectF{MM10ToDIP(float(FSignWidthLeft)), top, MM10ToDIP(float(GetWidth())), lowest},
                    font, lineFormat(), atFoot);
        D2DSetFont(fProfilFont, &Canvas);
    }
    if (FLayers) {
        TCutClipD2D clip(rt, T0, cut);
        rt.SetTransform(shifted);
        DrawLayerDepths(*FLayers, Canvas, FAltSystem, foot - double(GetDepthOrigin()));
    }
    return lowest;
}

void TProfil::drawBlowCountD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0) {
    if (!FSchlagzahldiagramm) return;
    const int64_t s = placeBlowCount();
    Canvas.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(s)), 0) *
                                       GetZerolineTransformation() * T0);
    FSchlagzahldiagramm->Draw(Canvas);
}

void TProfil::drawStratigraphyD2D(TDirect2DCanvas& Canvas, const TD2DMatrix3x2F& T0) {
    const int32_t n = NumLayers();
    if (!FShowStratigraphie || n == 0) return;
    Canvas.RenderTarget().SetTransform(
        TD2DMatrix3x2F::Translation(
            MM10ToDIP(float(int64_t(FSignWidthLeft) + FTextWidthLeft + FProfilWidth + FStratPos)), 0) *
        GetZerolineTransformation() * T0);
    const float w = MM10ToDIP(float(FStratWidth));
    // as on paper: the same boxes, each depth label pushed below the one before it
    float overflow = 0;
    for (const TStratBox& b : stratBoxes(*this)) {
        TStrata* unit = GetStrata(Layer(b.Last));
        if (!unit) continue;
        const TD2DRectF r{0, MM10ToDIP(float(Layer(b.First)->DrawRect().Top)), w,
                          MM10ToDIP(float(Layer(b.Last)->DrawRect().Bottom))};
        bool leftOut = false;
        overflow = unit->DrawRect(Canvas, r, FStratFullname, FStratShortname, Layer(b.Last)->DepthString(),
                                  MM10ToDIP(float(FStratDepthWidth)), b.IsLast, overflow, &leftOut);
        FTextsCut = FTextsCut || leftOut;
    }
    if (FStratMarked) D2DMarkFrame(GetStratDIP_Rect(), Canvas);
}

void TProfil::Draw(TDirect2DCanvas& Canvas) {
    TD2DRenderTarget& rt = Canvas.RenderTarget();
    const TD2DMatrix3x2F t0 = rt.GetTransform();
    const TD2DMatrix3x2F own = GetTransformation() * t0;
    const TD2DMatrix3x2F zero = GetZerolineTransformation() * t0;
    rt.SetTransform(own);
    FTextsCut = false;
    FSignTextsCut = false;
    FLabelsCut = false;
    FCutTexts.clear();
    if (FSchlagzahldiagramm) SetBlowCountSide(*FSchlagzahldiagramm, FPenetrationDiagramType);

    auto drawStaff = [&] {
        if (!FMessLatte) return;
        prepareStaff();
        FMessLatte->Draw(Canvas);
    };
    auto drawItem = [&](TDrawItem* item) {
        item->Draw(Canvas);
        D2DSetFont(fProfilFont, &Canvas);
    };

    const float foot = MM10ToDIP(float(GetHeight()));
    if (FShowSchlagzahl && FPenetrationDiagramType == spAlone && FSchlagzahldiagramm) {
        drawTitleD2D(Canvas, true, foot);
        rt.SetTransform(zero);
        drawAltitudeTextsD2D(Canvas, true);
        drawStaff();
        if (FSpSymbols)
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* item = FSpSymbols->DrawItem(i);
                if (!drawnByAlone(item)) continue;
                auto* s = dynamic_cast<TSpecialSymbol*>(item);
                if (s && isClass(item, "TWaterlevelSymbol")) {
                    const int32_t user = s->XUserOffSet();
                    s->SetXUserOffSet(0);
                    drawItem(s);
                    s->SetXUserOffSet(user);
                } else {
                    drawItem(item);
                }
            }
        rt.SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(float(placeBlowCount())), 0) * zero);
        FSchlagzahldiagramm->Draw(Canvas);
        rt.SetTransform(own);
        DrawHoverRect(Canvas);
    } else if (DiagramOnly()) {
        drawTitleD2D(Canvas, true, foot);
        rt.SetTransform(zero);
        drawAltitudeTextsD2D(Canvas, false);
        {
            TCutClipD2D clip(rt, t0, cutFoot());
            drawStaff();
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* item = FSpSymbols->DrawItem(i);
                if (!drawnWithDiagramOnly(item, FSignWidthLeft)) continue;
                drawItem(item);
            }
            if (FShowSchlagzahl) drawBlowCountD2D(Canvas, t0);
        }
        rt.SetTransform(own);
        DrawHoverRect(Canvas);
    } else {
        if (!FShowPileOnly) {
            if (!FStratMarked) DrawHoverRect(Canvas);
            drawTitleD2D(Canvas, false, 0);
        }
        rt.SetTransform(zero);
        if (!FShowPileOnly) {
            // the signs set how far the caption rises over them
            if (FSpSymbols) prepareDiagrams();
            drawAltitudeTextsD2D(Canvas, false, FSpSymbols ? FAltitudeLift : 0);
            TCutClipD2D clip(rt, t0, cutFoot());
            drawStaff();
            if (FSpSymbols) {
                for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                    TDrawItem* item = FSpSymbols->DrawItem(i);
                    if (drawnByNormalRule(item, FSignWidthLeft, FSignWidthRight)) drawItem(item);
                }
            }
        }
        const float lowest = drawLayersD2D(Canvas, t0);
        if (!FShowPileOnly) {
            // the scale caption under the texts that run on below the log
            rt.SetTransform(own);
            drawScaleTextD2D(Canvas, scaleCaptionTop(foot, MM10ToDIP(float(TopTextHeight())) + lowest,
                                                     MM10ToDIP(float(CaptionGap))));
            D2DSetFont(fProfilFont, &Canvas);
            rt.SetTransform(zero);
            Canvas.Pen().Width = 1;
            Canvas.Pen().Color = clBlack;
            Canvas.Pen().Style = psSolid;
            Canvas.DrawLine(TD2DPoint2F{0, 0}, TD2DPoint2F{MM10ToDIP(float(GetWidth())), 0});
        }
        TCutClipD2D clip(rt, t0, cutFoot());
        if (FShowSchlagzahl) drawBlowCountD2D(Canvas, t0);
        if (!FShowPileOnly) drawStratigraphyD2D(Canvas, t0);
    }
    rt.SetTransform(own);
    // the column-width ruler in the log's own view only, not in a section's column or on a drawing sheet
    if (FViewMode == vmProfil && FSizeItem && RulerVisible(FSizeItem.get())) {
        UpdateSizeItem();
        FSizeItem->Draw(Canvas);
    }
    TAbstractProfil::Draw(Canvas);
    rt.SetTransform(t0);
    if (!FShowPileOnly && WellSketchVisible(FAusbau.get())) {
        TCutClipD2D clip(rt, t0, cutFoot());
        wellBeside({clamp32(int64_t(FPosition.X) + wellSketchOffset(FWellDistance)), FPosition.Y}, FNameHeight)
            ->Draw(Canvas);
    }
}

} // namespace kv
