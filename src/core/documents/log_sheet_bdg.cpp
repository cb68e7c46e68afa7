// The five-column BDG form of the layer log sheet, with the page and row grid of the DIN 4022 form
// (five rows of 36 mm under a 75 mm head). "BDG 1" draws the head of the DIN 4022 form and a row of
// column numbers; "BDG 2" leaves everything above T + 400 to the project's title block.
//
// Columns from the left edge L (1/10 mm): 1 depth 0-120, 2 description fields a) to g) 120-1120
// (split at 470 and 820), 3 remarks 1120-1400, 4 sample kind and number 1400-1560, 5 sample depths
// 1560 to the right edge.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/d2d_tools.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/format_settings.h"

namespace kv {

void TVerzeichnis::layoutBDGPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts,
                                 bool OwnHead) {
    const int32_t l = GetLeftEdge(), t = GetTopEdge(), r = GetRightEdge(), b = GetBottomEdge();
    const int32_t w = r - l;
    const TStreamFont& normal = fNormalFont;
    const TLogSheetPen heavy = HeavyPen, thin = ThinPen;
    // on screen the frame is 0.4 mm wide and the lines of the head's cells 1 DIP
    const TLogSheetPen frame{heavy.Paper, MM10ToDIP(4)};
    const TLogSheetPen cells{heavy.Paper, 1.0f};

    L.Frame(l, t, r, b, frame);
    if (OwnHead) {
        layoutDINHead(L, PageNr, Texts, cells);
        L.Line(l + 120, t + 380, l + 120, b - heavy.Paper / 2, heavy);
    } else {
        L.Line(l + 120, t + 400, l + 120, b - heavy.Paper / 2, heavy);
    }
    for (int32_t i = 0; i <= 5; ++i) {
        const int32_t y = t + 750 + 360 * i;
        L.Line(l + heavy.Paper / 2, y, r - heavy.Paper / 2, y, heavy);
    }

    if (OwnHead) {
        L.Line(l, t + 430, r, t + 430, thin);
        const int32_t bounds[] = {0, 120, 1120, 1400, 1560, w};
        for (int i = 0; i < 5; ++i)
            L.CentredText(l + bounds[i], l + bounds[i + 1], t + 390, QString::number(i + 1), normal);
        for (int32_t x : {1120, 1400})
            L.Line(l + x, t + 380, l + x, b, thin);
        L.Line(l + 1560, t + 380, l + 1560, t + 430, thin);
    } else {
        for (int32_t x : {1120, 1400})
            L.Line(l + x, t + 400, l + x, b, thin);
    }
    L.Line(l + 1560, t + 480, l + 1560, b, thin);
    L.Line(l + 1400, t + 480, r, t + 480, thin);
    for (int32_t y : {590, 670})
        L.Line(l + 120, t + y, l + 1120, t + y, thin);
    for (int32_t x : {470, 820})
        L.Line(l + x, t + 590, l + x, t + 750, thin);

    auto lineHeight = [&](const QString& Text) { return L.Height(normal, Text); };

    // heading of column 1
    L.Text(l + 60, t + 500, QStringLiteral("Bis"), normal, 2);
    const QString depthUnit = QStringLiteral(". . . . m");
    L.Text(l + 60, t + 565, depthUnit, normal, 2);
    {
        double y = t + 565 + lineHeight(depthUnit);
        for (const char* s : {"unter", "Ansatz-", "punkt"}) {
            const QString line = QString::fromUtf8(s);
            L.Text(l + 60, y, line, normal, 2);
            y += lineHeight(line);
        }
    }

    // heading of column 2: label at x, caption lines from x + 45, one line apart
    auto caption = [&](int32_t X, int32_t Y, const char* Label, std::initializer_list<const char*> Lines) {
        L.Text(l + X, t + Y, QString::fromLatin1(Label), normal);
        double y = t + Y;
        for (const char* s : Lines) {
            const QString line = QString::fromUtf8(s);
            L.Text(l + X + 45, y, line, normal);
            y += lineHeight(line);
        }
    };
    caption(140, 440, "a)",
            {"Benennung und Beschreibung der Schicht /", "ergänzende Bemerkungen /",
             "organoleptische Auffälligkeiten"});
    caption(140, 600, "b)", {"Beschaffenheit", "nach Bohrgut"});
    caption(140, 680, "e)", {"Geologische", "Bezeichnung"});
    caption(490, 600, "c)", {"Beschaffenheit", "nach Bohrvorgang"});
    caption(490, 680, "f)", {"Gruppe"});
    caption(840, 600, "d)", {"Farbe"});
    caption(840, 680, "g)", {"Kalkgehalt"});

    // heading of column 3
    {
        const QString first = QStringLiteral("Wasserführung");
        double y = t + 440 + lineHeight(first);
        for (const char* s :
             {"Wasserführung", "Kernverlust", "Bohrdurchmesser", "Bohrfortschritt", "(Sonstiges)"}) {
            const QString line = QString::fromUtf8(s);
            L.CentredText(l + 1120, l + 1400, y, line, normal);
            y += lineHeight(line);
        }
    }

    // heading of columns 4 and 5
    L.CentredText(l + 1400, l + w, t + 440, QStringLiteral("Probenahme"), normal);
    L.Text(l + 1480, t + 490, QStringLiteral("Art/Nr."), normal, 2);
    {
        const QString depth = QStringLiteral("Tiefe [m]");
        L.CentredText(l + 1560, l + w, t + 490, depth, normal);
        L.CentredText(l + 1560, l + w, t + 490 + lineHeight(depth), QStringLiteral("OK-UK"), normal);
    }

    // the five rows
    const TLogSheetRows rows = PageRows(PageNr);
    const int32_t count = FProfil ? FProfil->NumLayers() : 0;
    for (int32_t k = 0; k < rows.RowCount; ++k) {
        const int32_t y0 = rows.Top + k * rows.RowHeight;
        const int32_t index = rows.FirstLayer + k;
        const bool filled = index >= 0 && index < count;
        if (filled) layoutRowState(L, TRect{l, y0, r, y0 + rows.RowHeight}, index);
        const struct {
            int32_t X, Y;
            const char* Label;
        } labels[] = {{140, 10, "a)"},  {140, 190, "b)"}, {140, 280, "e)"}, {490, 190, "c)"},
                      {490, 280, "f)"}, {840, 190, "d)"}, {840, 280, "g)"}};
        for (const auto& lb : labels)
            L.Text(l + lb.X, y0 + lb.Y, QString::fromLatin1(lb.Label), normal);
        for (int32_t y : {180, 270})
            L.Line(l + 120, y0 + y, l + 1120, y0 + y, thin);
        for (int32_t x : {470, 820})
            L.Line(l + x, y0 + 180, l + x, y0 + 360, thin);
        if (!filled) continue;

        const TLayer* layer = FProfil->Layer(index);
        const TStreamFont& e = fWriteFont;
        L.Wrapped(TRect{l + 185, y0 + 10, l + 1110, y0 + 90}, layer->Name(), e);
        L.Box(TRect{l + 185, y0 + 180, l + 460, y0 + 270}, layer->CondMaterial(), e, 0);
        L.Box(TRect{l + 535, y0 + 180, l + 810, y0 + 270}, layer->CondProgress(), e, 0);
        L.Box(TRect{l + 885, y0 + 180, l + 1110, y0 + 270}, layer->Color(), e, 0);
        L.Box(TRect{l + 185, y0 + 270, l + 460, y0 + 360}, layer->GeoName(), e, 0);
        L.Box(TRect{l + 535, y0 + 270, l + 810, y0 + 360}, layer->SoilGroup(), e, 0);
        L.Box(TRect{l + 885, y0 + 270, l + 1110, y0 + 360}, layer->LimeCont(), e, 0);
        L.Box(TRect{l + 20, y0, l + 120, y0 + 360}, FloatToStrFixed(layer->Depth(), 8, 2), e, 0);
        L.Box(TRect{l + 1130, y0, l + 1390, y0 + 360}, layer->Row3(), e, 0);
        L.Samples(layer->Depth(), layer->SndDepth(), l + 1410, l + 1490, l + 1570, r - 10, y0 + 10, e);
    }
}

void TVerzeichnis::DrawBDGPage(TCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutBDGPage(L, PageNr, Texts, LayerListForm(LayerListStyle) != lfBDG2);
    L.Draw(Canvas, FProfil);
}

void TVerzeichnis::D2DrawBDGPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutBDGPage(L, PageNr, Texts, LayerListForm(LayerListStyle) != lfBDG2);
    L.Draw(Canvas, FProfil);
}

} // namespace kv
