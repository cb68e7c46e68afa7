// The DIN 4022 form of the layer log sheet: a portrait page with a head, six numbered columns and five
// layer rows of 36 mm, each split into the description fields a) to i). Its head is also the head of
// the "BDG 1" form.
//
// Columns from the left edge L (1/10 mm): 1 depth 0-120, 2 description 120-1120 (split at 470, 820
// and 970), 3 remarks 1120-1400, 4 sample kind 1400-1480, 5 sample number 1480-1560, 6 sample depth
// 1560 to the right edge.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>

namespace kv {

namespace {

/// The footnote mark after a text that ends at X: a small "1" at X + 10 and ")" right after it.
void footnoteMark(TLogSheetLayout& L, double X, double Y, const TStreamFont& Small,
                  const TStreamFont& Normal) {
    const QString one = QStringLiteral("1");
    L.Text(X + 10, Y, one, Small);
    L.Text(X + 10 + L.Width(Small, one), Y, QStringLiteral(")"), Normal);
}

} // namespace

void TVerzeichnis::layoutDINHead(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts,
                                 TLogSheetPen Pen) {
    const int32_t l = GetLeftEdge(), t = GetTopEdge(), r = GetRightEdge();
    const TStreamFont& normal = fNormalFont;
    // the logo cell at the left, the title cell and the text cell at the right
    L.Polyline({{l + 250, t}, {l + 250, t + 200}, {r - 310, t + 200}, {r - 310, t}}, Pen);
    const int32_t xm = static_cast<int32_t>(l + (int64_t{r} - l) / 2);
    L.Text(xm, t + 50, QStringLiteral("Schichtenverzeichnis"), fBigFont, 2);
    {
        // the second title line, centred in the title cell
        TTextBoxFormat centred = TextBoxMode(2);
        L.Box(TRect{l + 260, t + 130, r - 320, t + 195}, Texts.TitleLine2, normal, centred);
    }
    // the right cell's texts end inside it, each over the room down to the next
    const double cell = 280;
    L.FittedText(r - 290, t + 15, cell, QStringLiteral("Anlage") + QStringLiteral(" ") + Texts.Anlage, normal, 70);
    L.FittedText(r - 290, t + 90, cell, QStringLiteral("Bericht: ") + Texts.Bericht, normal, 55);
    L.FittedText(r - 290, t + 150, cell, QStringLiteral("Az.: ") + Texts.Az, normal, 45);

    L.Frame(l, t + 200, r, t + 260, Pen);
    L.FittedText(l + 20, t + 205, double(r) - 10 - (double(l) + 20), QStringLiteral("Bauvorhaben: ") + Texts.Projekt,
                 normal, 50);
    L.Frame(l, t + 260, r, t + 380, Pen);
    L.Line(r - 310, t + 260, r - 310, t + 380 - Pen.Paper / 2, Pen);
    L.Text(r - 290, t + 265, QStringLiteral("Datum:"), normal);

    const int32_t yc = t + 320;
    const QString bohrung = QStringLiteral("Bohrung"), schurf = QStringLiteral("Schurf"),
                  nr = QStringLiteral("Nr"), blatt = QStringLiteral("/Blatt");
    if (FProfil) {
        L.Box(TRect{r - 260, t + 305, r - 5, t + 390}, FProfil->DateText(), fWriteFont, 1);
        const QString kind = FProfil->IsDrilled() ? bohrung : schurf;
        const double h = L.Height(fBoldFont, kind);
        L.Text(l + 20, yc - L.Half(h), kind, fBoldFont);
        L.Text(l + 215, yc - L.Half(L.Height(fBoldFont, nr)), nr, fBoldFont);
        // name, "/Blatt" and the page number stand on the bottom of the bold line; a long name is fitted
        // into what the cell leaves before the date's cell
        const double bottom = yc - L.Half(h) + h;
        const QString name = FProfil->GetName(), number = QString::number(PageNr);
        const double room = (double(r) - 320) - (double(l) + 280) - 40 - L.Width(normal, blatt) - 15 -
                            L.Width(fWriteFont, number);
        const double line = L.LineHeight(fWriteFont);
        L.FittedText(l + 280, bottom - line, room, name, fWriteFont);
        const double x = l + 320 + std::min(room, L.Width(fWriteFont, name));
        L.Text(x, bottom, blatt, normal, 0, 1);
        L.Text(x + L.Width(normal, blatt) + 15, bottom, number, fWriteFont, 0, 1);
    } else {
        const double h = L.Height(fBoldFont, bohrung);
        L.Text(l + 20, yc - h - 10, bohrung, fBoldFont);
        L.Text(l + 215, yc - L.Half(L.Height(fBoldFont, nr)), nr, fBoldFont);
        L.Text(l + 20, yc + 10, schurf, fBoldFont);
        L.Text(l + 370, yc - L.Half(h) + h, blatt, normal, 0, 1);
    }
}

void TVerzeichnis::layoutDINPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts) {
    const int32_t l = GetLeftEdge(), t = GetTopEdge(), r = GetRightEdge(), b = GetBottomEdge();
    const int32_t w = Clamp32(int64_t{r} - l);
    const TStreamFont& normal = fNormalFont;
    const TLogSheetPen heavy = HeavyPen, thin = ThinPen;

    // head
    L.Frame(l, t, r, b, heavy);
    layoutDINHead(L, PageNr, Texts, heavy);

    // heavy lines: the depth column and the six row lines
    L.Line(l + 120, t + 380, l + 120, t + 2548, heavy);
    for (int32_t i = 0; i <= 5; ++i) {
        const int32_t y = t + 750 + 360 * i;
        L.Line(l + heavy.Paper / 2, y, r - heavy.Paper / 2, y, heavy);
    }

    // column numbers
    L.Line(l, t + 430, r, t + 430, thin);
    const int32_t bounds[] = {0, 120, 1120, 1400, 1480, 1560, w};
    for (int i = 0; i < 6; ++i)
        L.CentredText(l + bounds[i], l + bounds[i + 1], t + 390, QString::number(i + 1), normal);

    // column lines and the heading grid of column 2
    for (int32_t x : {1120, 1400})
        L.Line(l + x, t + 380, l + x, t + 2550, thin);
    for (int32_t x : {1480, 1560}) {
        L.Line(l + x, t + 510, l + x, t + 2550, thin);
        L.Line(l + x, t + 380, l + x, t + 430, thin);
    }
    L.Line(l + 1400, t + 510, r, t + 510, thin);
    for (int32_t y : {510, 590, 670})
        L.Line(l + 120, t + y, l + 1120, t + y, thin);
    for (int32_t x : {470, 820})
        L.Line(l + x, t + 590, l + x, t + 750, thin);
    L.Line(l + 970, t + 670, l + 970, t + 750, thin);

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

    // heading of column 2: label at x, caption at x + 45, a second caption line one line lower
    auto caption = [&](int32_t X, int32_t Y, const char* Label, const QString& First, const QString& Second) {
        L.Text(l + X, t + Y, QString::fromUtf8(Label), normal);
        L.Text(l + X + 45, t + Y, First, normal);
        L.Text(l + X + 45, t + Y + lineHeight(First), Second, normal);
    };
    caption(140, 440, "a)", QStringLiteral("Benennung der Bodenart"), QStringLiteral("und Beimengungen"));
    {
        const QString b = QStringLiteral("Ergänzende Bemerkungen");
        caption(140, 520, "b)", b, QString());
        footnoteMark(L, l + 185 + L.Width(normal, b), t + 520, fSmallFont, normal);
    }
    caption(140, 600, "c)", QStringLiteral("Beschaffenheit"), QStringLiteral("nach Bohrgut"));
    caption(140, 680, "f)", QStringLiteral("Übliche"), QStringLiteral("Benennung"));
    caption(490, 600, "d)", QStringLiteral("Beschaffenheit"), QStringLiteral("nach Bohrvorgang"));
    {
        const QString g = QStringLiteral("Geologische");
        caption(490, 680, "g)", g, QStringLiteral("Benennung"));
        footnoteMark(L, l + 535 + L.Width(normal, g), t + 680, fSmallFont, normal);
    }
    caption(840, 600, "e)", QStringLiteral("Farbe"), QString());
    L.Text(l + 840, t + 680, QStringLiteral("h)"), normal);
    footnoteMark(L, l + 885, t + 680, fSmallFont, normal);
    L.Text(l + 865, t + 680 + lineHeight(QStringLiteral("h)")), QStringLiteral("Gruppe"), normal);
    caption(990, 680, "i)", QStringLiteral("Kalk-"), QStringLiteral("gehalt"));

    // heading of column 3
    {
        const QString first = QStringLiteral("Bemerkungen");
        L.CentredText(l + 1120, l + 1400, t + 440 + lineHeight(first), first, normal);
        double y = t + 520;
        for (const char* s : {"Sonderprobe", "Wasserführung", "Bohrwerkzeuge", "Kernverlust", "Sonstiges"}) {
            const QString line = QString::fromUtf8(s);
            L.CentredText(l + 1120, l + 1400, y, line, normal);
            y += lineHeight(line);
        }
    }

    // heading of columns 4 to 6
    {
        const QString first = QStringLiteral("Entnommene");
        L.CentredText(l + 1400, l + w, t + 440, first, normal);
        L.CentredText(l + 1400, l + w, t + 440 + lineHeight(first), QStringLiteral("Proben"), normal);
        L.CentredText(l + 1400, l + 1480, t + 600, QStringLiteral("Art"), normal);
        L.CentredText(l + 1480, l + 1560, t + 600, QStringLiteral("Nr."), normal);
        const QString depth = QStringLiteral("Tiefe");
        double y = t + 520 + lineHeight(depth);
        for (const char* s : {"Tiefe", "in m", "(Unter-", "kante)"}) {
            const QString line = QString::fromUtf8(s);
            L.CentredText(l + 1560, l + w, y, line, normal);
            y += lineHeight(line);
        }
    }

    // footer
    footnoteMark(L, l + 30, b - 40, fSmallFont, normal);
    L.Text(l + 80, b - 40, QStringLiteral("Eintragung nimmt der wissenschaftliche Bearbeiter vor."), normal);

    // the five rows
    static const TRowForm form{
        {{140, 10, "a)"},
         {140, 100, "b)"},
         {140, 190, "c)"},
         {140, 280, "f)"},
         {490, 190, "d)"},
         {490, 280, "g)"},
         {840, 190, "e)"},
         {840, 280, "h)"},
         {990, 280, "i)"}},
        {{120, 90, 1120, 90},
         {120, 180, 1120, 180},
         {120, 270, 1120, 270},
         {470, 180, 470, 360},
         {820, 180, 820, 360},
         {970, 270, 970, 360}},
        // a) and b) take their rows' room down to the lines below them
        {{TRect{185, 3, 1110, 87}, &TLayer::Name, true},
         {TRect{185, 93, 1110, 177}, &TLayer::Remark, true},
         {TRect{185, 180, 460, 270}, &TLayer::CondMaterial, false},
         {TRect{535, 180, 810, 270}, &TLayer::CondProgress, false},
         {TRect{885, 180, 1110, 270}, &TLayer::Color, false},
         {TRect{185, 270, 460, 360}, &TLayer::UsualName, false},
         {TRect{535, 270, 810, 360}, &TLayer::GeoName, false},
         {TRect{885, 270, 960, 360}, &TLayer::SoilGroup, false},
         {TRect{1035, 270, 1110, 360}, &TLayer::LimeCont, false}}};
    layoutLayerRows(L, PageNr, form);
}

void TVerzeichnis::D2DrawDINPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutDINPage(L, PageNr, Texts);
    play(L, Canvas);
}

} // namespace kv
