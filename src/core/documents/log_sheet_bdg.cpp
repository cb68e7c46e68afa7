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
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"

namespace kv {

void TVerzeichnis::layoutBDGPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts,
                                 bool OwnHead) {
    const int32_t l = GetLeftEdge(), t = GetTopEdge(), r = GetRightEdge(), b = GetBottomEdge();
    const int32_t w = Clamp32(int64_t{r} - l);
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
    // the depth column's heading keeps inside its column (it is narrower than "Tiefe [m]" on A4)
    L.Box(TRect{l + 1565, t + 490, r - 5, t + 745}, QStringLiteral("Tiefe [m]\r\nOK-UK"), normal, TextBoxMode(2));

    // the five rows
    static const TRowForm form{
        {{140, 10, "a)"}, {140, 190, "b)"}, {140, 280, "e)"}, {490, 190, "c)"}, {490, 280, "f)"},
         {840, 190, "d)"}, {840, 280, "g)"}},
        {{120, 180, 1120, 180}, {120, 270, 1120, 270}, {470, 180, 470, 360}, {820, 180, 820, 360}},
        // a) takes the top half of the row
        {{TRect{185, 10, 1110, 175}, &TLayer::Name, true},
         {TRect{185, 180, 460, 270}, &TLayer::CondMaterial, false},
         {TRect{535, 180, 810, 270}, &TLayer::CondProgress, false},
         {TRect{885, 180, 1110, 270}, &TLayer::Color, false},
         {TRect{185, 270, 460, 360}, &TLayer::GeoName, false},
         {TRect{535, 270, 810, 360}, &TLayer::SoilGroup, false},
         {TRect{885, 270, 1110, 360}, &TLayer::LimeCont, false}}};
    layoutLayerRows(L, PageNr, form);
}

void TVerzeichnis::DrawBDGPage(TCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutBDGPage(L, PageNr, Texts, LayerListForm(LayerListStyle) != lfBDG2);
    play(L, Canvas);
}

void TVerzeichnis::D2DrawBDGPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutBDGPage(L, PageNr, Texts, LayerListForm(LayerListStyle) != lfBDG2);
    play(L, Canvas);
}

} // namespace kv
