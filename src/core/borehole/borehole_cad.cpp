// The borehole log into a CAD drawing (DXF), and the picture exports of the borehole and its well
// sketch. The CAD plan follows the paper drawing with CAD coordinates: x as on the page, y negated;
// at the end the whole drawing is moved so that the top of the soil column's axis lies at the origin.

#include "core/borehole/borehole.h"
#include "core/borehole/borehole_parts.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/special_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kv {

namespace {

bool isClass(const TObject* Item, const char* Name) {
    return Item && Item->ClassName() == QLatin1String(Name);
}

bool isOneOf(const TObject* Item, std::initializer_list<const char*> Names) {
    for (const char* n : Names)
        if (isClass(Item, n)) return true;
    return false;
}

/// Which items the CAD export writes beside a log.
bool exportedByNormalRule(const TObject* Item, int32_t SignWidthLeft, int32_t SignWidthRight) {
    if (isOneOf(Item, {"TCored", "TFreeText", "TSPTSymbol"})) return true;
    if (SignWidthLeft > 0 && isOneOf(Item, {"TWaterlevelSymbol", "TSampleSymbol", "TInklinSymbol"}))
        return true;
    if (SignWidthRight > 0 && isOneOf(Item, {"TConsistenceSymbol", "TFracSymbol", "TDensitySymbol",
                                             "TWeatheringSymbol", "TWetSymbol"}))
        return true;
    return false;
}

/// Room between the lowest layer text and the scale caption (drawing units).
constexpr double CadCaptionGap = 10;

double textHeight(const TStreamFont* Font) {
    return (Font ? Font->FontHeight() : TStreamFont().FontHeight()) / 1.8;
}

/// One line of Font fitted into a box from Left to Right with its top at Top (drawing units, y down), as
/// on paper.
void addLine(IAcadApplication& App, const QString& Text, const TStreamFont* Font, double Left, double Top,
             double Right, bool Centre, bool Bottom, const QString& Style) {
    const TStreamFont fallback;
    const TStreamFont& font = Font ? *Font : fallback;
    TTextBoxFormat f;
    f.Centred = false;
    f.CentreLines = Centre;
    f.Bottom = Bottom;
    const double h = std::ceil(TextBoxLineHeight(font));
    AcadAddTextBox(FitTextBox(Text, std::max(0.0, Right - Left), h, font, f), Left, Top, App, Style);
}

double lineHeight(const TStreamFont* Font) {
    return std::ceil(TextBoxLineHeight(Font ? *Font : TStreamFont()));
}

} // namespace

void TProfil::DrawScaleDWG(IAcadApplication& ACADapp) {
    if (!FShowScale) return;
    // as on paper: at the foot of the log, or under the layer texts that run on below it
    const double top = std::max(double(FPosition.Y) + GetHeight(),
                                FLowestText == INT32_MIN ? -1e300 : double(FLowestText) + CadCaptionGap);
    const auto [left, right] = ScaleCaptionSpan(GetMiddle(), GetWidth(), sheetLeft(), sheetRight());
    addLine(ACADapp, ScaleText(), fMainFont, double(FPosition.X) + double(left), top,
            double(FPosition.X) + double(right), true, false, QStringLiteral("MainFont"));
}

void TProfil::DrawToDWG(TCanvas*, IAcadApplication& ACADapp) {
    if (FViewMode != vmProfil && FViewMode != vmSchnitt && FViewMode != vmDrawing) return;
    FLowestText = INT32_MIN;
    // fills are tiled on the log's sheet only
    const TCadSheetLimits limits(ACADapp, FViewMode == vmProfil ? PageSetup() : nullptr);
    IAcadModelSpace& space = ACADapp.ActiveDocument().ModelSpace();
    const int32_t X = FPosition.X;
    const int32_t Y = FPosition.Y;
    const int32_t Z = GetDepthOrigin();
    const double fh = textHeight(fProfilFont);
    const TPoint at{X, Z};
    const int32_t n = NumLayers();
    if (FSchlagzahldiagramm) SetBlowCountSide(*FSchlagzahldiagramm, FPenetrationDiagramType);

    auto exportStaff = [&] {
        if (!FMessLatte) return;
        FMessLatte->DrawToDWG(at, ACADapp, fh);
    };

    if (FShowSchlagzahl && FPenetrationDiagramType == spAlone && FSchlagzahldiagramm) {
        DrawNameDWG(ACADapp);
        DrawScaleDWG(ACADapp);
        exportStaff();
        if (FSpSymbols)
            for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                TDrawItem* item = FSpSymbols->DrawItem(i);
                if (FWLWithPD && isClass(item, "TWaterlevelSymbol")) {
                    // at the diagram's left edge, as the paper drawing puts it
                    auto* s = dynamic_cast<TSpecialSymbol*>(item);
                    const int32_t user = s ? s->XUserOffSet() : 0;
                    if (s) s->SetXUserOffSet(-s->XOffSet());
                    item->DrawToDWG(at, ACADapp, fh);
                    if (s) s->SetXUserOffSet(user);
                } else if (FFreeTextWithPD && isClass(item, "TFreeText")) {
                    item->DrawToDWG(at, ACADapp, fh);
                }
            }
        FSchlagzahldiagramm->DrawToDWG(TPoint{Clamp32(int64_t{X} + placeBlowCount()), Z}, ACADapp, fh);
    } else {
        const TPoint soilAt{Clamp32(int64_t{X} + FSignWidthLeft), Z};
        for (int32_t i = 0; i < n; ++i)
            Layer(i)->DrawSoilDWG(soilAt, ACADapp, false);
        if (!FShowPileOnly) {
            DrawNameDWG(ACADapp);
            AcadAddLine(AcadPoint(X, -double(Z)), AcadPoint(double(X) + GetWidth(), -double(Z)), clBlack,
                        ACADapp, LineWidth);
            // the signs' texts are kept apart first: they set how far the caption rises over the signs
            prepareDiagrams();
            if (FShowAltitude)
                addLine(ACADapp, GetTopAltitudeText(), fProfilFont, X,
                        double(Z) - 5 - (FSpSymbols ? FAltitudeLift : 0) - lineHeight(fProfilFont),
                        double(X) + GetWidth(), false, true, QStringLiteral("ProfilFont"));
            // layer texts, end line and end-depth text
            const int32_t o = FLayers ? DrawLayerTextsToDWG(*FLayers, soilAt, ACADapp, fh, FAltSystem) : 0;
            const int32_t yE =
                Clamp32(int64_t{Y} + FNameHeight + FAltitudeHeight +
                        Round32(EndDepth() * 10000.0 / std::max(FScale, 1)) + o);
            const int64_t xD = Clamp32(int64_t{X} + FSignWidthLeft + FTextWidthLeft);
            const int32_t right = CadX(xD + FProfilWidth + FSignWidthRight + FSignRoomGrowth);
            const std::vector<TPoint> endLine{{X, CadY(yE)},
                                              {CadX(xD - 50), CadY(yE)},
                                              {CadX(xD), CadY(int64_t{yE} - o)},
                                              {CadX(xD + FProfilWidth), CadY(int64_t{yE} - o)},
                                              {right, CadY(yE)},
                                              {right, CadY(yE)}};
            AcadAddPolyline(endLine, clBlack, ACADapp, LineWidth);
            FLowestText = yE;
            if (endDepthShown()) {
                addLine(ACADapp, GetEndDepthText(), fProfilFont, double(X) + FSignWidthLeft, double(yE) + 5,
                        double(X) + GetWidth(), false, false, QStringLiteral("ProfilFont"));
                FLowestText = Clamp32(int64_t{yE} + 5 + int64_t(lineHeight(fProfilFont)));
            }
            DrawScaleDWG(ACADapp);
            // depth texts
            if (FTextWidthLeft > 0 && FLayers) DrawLayerDepthsToDWG(*FLayers, soilAt, ACADapp, fh, FAltSystem);
            // items beside the log (diagrams and embedded objects stay out of the drawing), their texts
            // kept apart as on paper
            if (FSpSymbols)
                for (int32_t i = 0; i < FSpSymbols->Count(); ++i) {
                    TDrawItem* item = FSpSymbols->DrawItem(i);
                    if (exportedByNormalRule(item, FSignWidthLeft, FSignWidthRight))
                        item->DrawToDWG(at, ACADapp, fh);
                }
        }
        exportStaff();
        if (WellSketchVisible(FAusbau.get()))
            wellBeside(TPoint{Clamp32(int64_t{X} + wellSketchOffset(100)), Y}, FAusbau->NameHeight())
                ->DrawToDWG(nullptr, ACADapp);
        if (FShowSchlagzahl && FSchlagzahldiagramm) {
            FSchlagzahldiagramm->DrawToDWG(TPoint{Clamp32(int64_t{X} + placeBlowCount()), Z}, ACADapp, fh);
        }
    }

    // the top of the soil column's axis to the origin
    const TCadPoint from = AcadPoint(0, 0);
    const TCadPoint to =
        AcadPoint(-(double(X) + FSignWidthLeft + FTextWidthLeft + FTextDistLeft + FProfilWidth / 2), Z);
    for (int32_t i = 0; i < space.Count(); ++i)
        space.Item(i)->Move(from, to);
}

void TProfil::SaveGraphic(const QString& AFilename, int32_t PixelPerCm) {
    if (auto* well = dynamic_cast<TAusbau*>(FAusbau.get()); well && WellSketchVisible(well)) well->ResortItems();
    TAbstractProfil::SaveGraphic(AFilename, PixelPerCm);
}

void TAusbau::SaveGraphic(const QString& AFilename, int32_t PixelPerCm) {
    UpdateItems();
    ResortItems();
    SetMarked(true);
    SetMarked(false);
    TAbstractProfil::SaveGraphic(AFilename, PixelPerCm);
}

} // namespace kv
