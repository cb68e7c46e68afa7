// The ISO 14688-1/14689-1 form of the layer log sheet: a landscape page divided into five equal
// bands. Page 1: the header in band 0, the table heading in band 1 and the layers 1 to 3 in bands 2
// to 4. Every later page: a running line above the frame, the table heading in band 0 and four
// layers in bands 1 to 4. The bands follow the paper; only the column positions are fixed. The running
// line stands at the page's top edge and the frame of a later page below it, so that no ink passes the
// page's margins.
//
// Columns from the left edge L (1/10 mm): 1 depth 0-120, 2 designation 120-810, 3 colour and lime
// 810-1000, 4 sample description 1000-1540, 5 drilling progress 1540-1980, 6 samples and tests
// 1980-2180, 7 remarks 2180 to the right edge.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

/// The printed form of a lime content: "0", "+" and "++" in words, anything else nothing.
QString limeText(const QString& LimeCont) {
    if (LimeCont == QLatin1String("0")) return QStringLiteral("kalkfrei");
    if (LimeCont == QLatin1String("+")) return QStringLiteral("kalkhaltig");
    if (LimeCont == QLatin1String("++")) return QStringLiteral("stark kalkhaltig");
    return QString();
}

} // namespace

void TVerzeichnis::layoutISOPage(TLogSheetLayout& L, int32_t PageNr, const TLogSheetTexts& Texts) {
    // the frame's top: on a later page below the running line at the page's top edge
    const int32_t l = GetLeftEdge(), top = GetTopEdge(), t = isoFormTop(PageNr), r = GetRightEdge(),
                  b = GetBottomEdge();
    // formed in 64 bits: the bounded edges of a damaged page may lie 2^31 apart
    const int32_t band = static_cast<int32_t>((int64_t{b} - t) / 5);
    const int32_t line = static_cast<int32_t>((int64_t{b} - t) / 25);
    const int32_t x1 = l + 120, x2 = l + 810, x3 = l + 1000, x4 = l + 1540, x5 = l + 1980, x6 = l + 2180;
    const TStreamFont& normal = fNormalFont;
    const TStreamFont& entry = fWriteFont;
    // the headings: the bold font, made bold at the normal height for this page
    TStreamFont bold = fBoldFont;
    bold.SetBold(true);
    bold.SetFontHeight(normal.FontHeight());

    const QString blank = QStringLiteral(" ");
    // caption in the normal font, the value in the entry font after the caption and a blank; a value
    // that would run past Right (the cell's right edge) is set smaller
    auto captionValue = [&](double X, double Y, const QString& Caption, const QString& Value, double Right) {
        L.Text(X, Y, Caption, normal);
        const double x = X + L.Width(normal, Caption + blank);
        L.FittedText(x, Y, Right - 10 - x, Value, entry);
    };
    // the same with the value fitted from the top into a box W wide from X and one header line high, so
    // that a long value leaves the line below it readable; it ends a gap short of the next caption
    auto captionBox = [&](int32_t X, int32_t Y, const QString& Caption, const QString& Value, int32_t W) {
        L.Text(X, Y, Caption, normal);
        const int32_t left = X + static_cast<int32_t>(std::ceil(L.Width(normal, Caption + blank)));
        L.Box(TRect{left, Y, std::max(left, X + W - 10), Y + line}, Value, entry, 1);
    };

    L.Frame(l, t, r, b, HeavyPen);
    for (int32_t i = 1; i <= 4; ++i)
        L.Line(l, t + i * band, r - 2, t + i * band, HeavyPen);

    const int32_t pages = GetPageCount();
    TLogSheetPen headingPen = HeavyPen;
    const double hX = L.Height(normal, QStringLiteral("X"));
    if (PageNr == 1) {
        // --- header ---
        const QString company = QStringLiteral("Name des Unternehmens:");
        // the screen's instruction to click here stands in for a missing name; paper leaves it out
        const QString name = !FHeader      ? QString()
                             : L.Screen() ? FHeader->CompanyNameISOForm()
                                          : FHeader->PrintedCompanyName();
        if (!FHeader) {
            L.Text(l + 10, t + 10, company, normal);
        } else if (FHeader->CompanyNameShowLabel() && FHeader->CompanyNameUseDefaultFont()) {
            captionBox(l + 10, t + 10, company, name, 790);
        } else if (FHeader->CompanyNameShowLabel()) {
            L.Text(l + 10, t + 10, company, normal);
            const int32_t left = l + 10 + static_cast<int32_t>(L.Width(normal, company));
            L.Box(TRect{left, t + 10, l + 790, t + line + 10}, name, FHeader->CompanyNameFont(), 1);
        } else {
            L.Box(TRect{l + 10, t + 10, l + 790, t + line + 10}, name,
                  FHeader->CompanyNameUseDefaultFont() ? entry : FHeader->CompanyNameFont(), 1);
        }
        captionBox(l + 10, t + line + 10, QStringLiteral("Auftraggeber:"), Texts.Auftraggeber, 790);
        if (FProfil) {
            captionBox(l + 425, t + 2 * line + 10, QStringLiteral("Datum") + QStringLiteral(":"),
                       FProfil->DateText(), 380);
            captionBox(l + 10, t + 3 * line + 10, QStringLiteral("Durchmesser"), FProfil->Durchmesser(), 415);
            captionBox(l + 10, t + 2 * line + 10, QStringLiteral("Bohrverfahren:"), FProfil->Verfahren(),
                       415);
            captionBox(l + 425, t + 3 * line + 10, QStringLiteral("Neigung:"), FProfil->Neigung(), 380);
        } else {
            captionValue(l + 425, t + 2 * line + 10, QStringLiteral("Datum:"), Texts.Datum, x2);
            L.Text(l + 10, t + 3 * line + 10, QStringLiteral("Durchmesser"), normal);
            L.Text(l + 10, t + 2 * line + 10, QStringLiteral("Bohrverfahren:"), normal);
            L.Text(l + 425, t + 3 * line + 10, QStringLiteral("Neigung:"), normal);
        }
        const double hN = L.Height(normal, QStringLiteral("Xy"));
        const double hE = L.Height(entry, QStringLiteral("Xy"));
        const QString projekt = QStringLiteral("Projekt:");
        L.Text(l + 10, t + band - hN - 10, projekt, normal);
        const double projektX = l + 10 + L.Width(normal, projekt + blank);
        // the project's line ends at the band's foot; a long name takes the room above it too
        L.FittedText(projektX, t + 4 * line + 10, x2 - 10 - projektX, Texts.Projekt, entry,
                     std::max(hE, double(band) - 20 - 4 * line), true);

        const TLogSheetPen inner = InnerPen;
        L.Line(x2, t, x2, t + band, inner);
        const double bh = std::max(hN, hE) + 20;
        const double tech = t + band - bh;
        L.Line(x2, tech, r - 2, tech, inner);

        const double hB = L.Height(fBigFont, QStringLiteral("Xy"));
        const int32_t xm = static_cast<int32_t>((int64_t{x2} + x5) / 2);
        const double titleY = t + L.Half(band - bh);
        L.Text(xm, titleY - hB, QStringLiteral("Schichtenverzeichnis nach ISO 14688-1"), fBigFont, 2);
        L.Text(xm, titleY, QStringLiteral("und ISO 14689-1"), fBigFont, 2);

        const QString technician = QStringLiteral("Name und Unterschrift des Technikers:");
        if (FProfil)
            captionValue(x2 + 10, tech + 10, technician, FProfil->Bearbeiter(), r);
        else
            L.Text(x2 + 10, tech + 10, technician, normal);

        // the cell at the right: appendix and page, borehole and project number
        L.Polyline({{x5, t}, {x5, static_cast<int32_t>(tech)}, {r - 2, static_cast<int32_t>(tech)}}, inner);
        L.Line(x5, t + band - 2 * bh, r, t + band - 2 * bh, inner);
        L.Line(x5, t + band - 3 * bh, r, t + band - 3 * bh, inner);
        const QString seite = QStringLiteral("Seite:");
        const QString pageText = QStringLiteral("%1 von %2").arg(PageNr).arg(pages);
        if (FProfil && !FProfil->EnclosureForm().isEmpty()) {
            captionValue(x5 + 10, t + 10, QStringLiteral("Anlage"), FProfil->EnclosureForm(), r);
            captionValue(x5 + 10, t + hN + 10, seite, pageText, r);
        } else {
            captionValue(x5 + 10, t + 10, seite, pageText, r);
        }
        captionValue(x5 + 10, t + band - 3 * bh + 10, QStringLiteral("Aufschluss:"),
                     FProfil ? FProfil->GetName() : QString(), r);
        captionValue(x5 + 10, t + band - 2 * bh + 10, QStringLiteral("Projektnr.:"), Texts.Az, r);
        headingPen = inner;
    } else if (FProfil) {
        // the running line above the frame
        const QString name = FProfil->GetName(), enclosure = FProfil->EnclosureForm();
        const QString text = enclosure.isEmpty()
                                 ? QStringLiteral("%1, Seite %2 von %3").arg(name).arg(PageNr).arg(pages)
                                 : QStringLiteral("%1, Anlage %2, Seite %3 von %4")
                                       .arg(name, enclosure)
                                       .arg(PageNr)
                                       .arg(pages);
        // a long name is set smaller, then cut, before the page's edge
        L.FittedText(l, top, double(r) - l, text, entry);
    }

    // --- table heading ---
    const int32_t y0 = PageNr == 1 ? t + band : t;
    const double hT = hX + 20;
    L.Line(l, y0 + hT, r - 2, y0 + hT, headingPen);
    for (int32_t x : {x1, x2, x3, x4, x5, x6})
        L.Line(x, y0, x, b - 2, headingPen);
    const int32_t bounds[] = {l, x1, x2, x3, x4, x5, x6, r};
    for (int i = 0; i < 7; ++i)
        L.CentredText(bounds[i], bounds[i + 1], y0 + 10, QString::number(i + 1), normal);
    const double hb = L.Height(bold, QStringLiteral("X"));
    const double hn = L.Height(normal, QStringLiteral("X"));
    auto heading = [&](int Column, double Y, const char* Text) {
        L.CentredText(bounds[Column - 1], bounds[Column], Y, QString::fromUtf8(Text), bold);
    };
    // a line of a column's notes ends inside its column (the remarks' lines are wider than theirs)
    auto note = [&](int Column, double Y, const char* Text, double Indent = 0) {
        const double x = bounds[Column - 1] + 10 + Indent;
        L.FittedText(x, Y, bounds[Column] - 10 - x, QString::fromUtf8(Text), normal);
    };
    heading(1, y0 + hT + 10, "Tiefe");
    heading(1, y0 + hT + 10 + hb, "bis");
    L.CentredText(l, x1, y0 + hT + 3 * hb + 10, QStringLiteral("m"), normal);
    heading(2, y0 + hT + 10, "Bezeichnung der Boden- bzw. Felsart");
    heading(2, y0 + 2 * hT + 10, "Ergänzende Bemerkungen");
    heading(2, y0 + 5 * hT + 10, "Geol. Benennung (Stratigraphie)");
    heading(3, y0 + hT + 10, "Farbe");
    heading(3, y0 + 2 * hT + 10, "Kalk-");
    heading(3, y0 + 2 * hT + 10 + hb, "gehalt");
    heading(4, y0 + hT + 10, "Beschreibung der Probe");
    note(4, y0 + 2 * hT + 10, "- Konsistenz, Plastizität, Härte,");
    note(4, y0 + 2 * hT + 10 + hn, "einachsige Festigkeit", L.Width(normal, QStringLiteral("- ")));
    note(4, y0 + 3 * hT + hn + 10, "- Kornform, Matrix");
    note(4, y0 + 4 * hT + hn + 10, "- Verwitterung, Trennflächen usw.");
    heading(5, y0 + hT + 10, "Beschreibung des");
    heading(5, y0 + hT + 10 + hb, "Bohrfortschritts");
    note(5, y0 + 2 * hT + hn + 10, "- Bohrbarkeit/Kernform");
    note(5, y0 + 3 * hT + hn + 10, "- Meißeleinsatz");
    note(5, y0 + 4 * hT + hn + 10, "- Beobachtungen usw.");
    heading(6, y0 + hT + 10, "Proben");
    heading(6, y0 + hT + 10 + hb, "Versuche");
    note(6, y0 + 2 * hT + hn + 10, "- Typ");
    note(6, y0 + 3 * hT + hn + 10, "- Nr");
    note(6, y0 + 4 * hT + hn + 10, "- Tiefe");
    heading(7, y0 + hT + 10, "Bemerkungen");
    note(7, y0 + 2 * hT + 10, "- Wasserführung/Spülung");
    note(7, y0 + 3 * hT + 10, "- Bohrwerkzeuge/Verrohrung");
    note(7, y0 + 4 * hT + 10, "- Kernverlust");
    note(7, y0 + 5 * hT + 10, "- Kernlänge");

    // --- layer bands ---
    if (!FProfil) return;
    const TLogSheetRows rows = PageRows(PageNr);
    const int32_t count = FProfil->NumLayers();
    const int32_t f = band / 3;
    for (int32_t k = 0; k < rows.RowCount; ++k) {
        const int32_t y = rows.Top + k * rows.RowHeight;
        const int32_t index = rows.FirstLayer + k;
        L.Line(x1, y + f, x2 - 2, y + f, InnerPen);
        L.Line(x1, y + 2 * f, x2 - 2, y + 2 * f, InnerPen);
        if (index < 0 || index >= count) continue;
        layoutRowState(L, TRect{l, y, r, y + band}, index);

        const TLayer* layer = FProfil->Layer(index);
        L.Box(TRect{l + 20, y, x1, y + band}, FloatToStrFixed(layer->Depth(), 8, 2), entry, 0);
        // the three parts of column 2 each take their room up to a little short of their lines
        L.Wrapped(TRect{x1 + 10, y + 4, x2 - 10, y + f - 4}, layer->Name(), entry);
        L.Box(TRect{x1 + 10, y + f + 4, x2 - 10, y + 2 * f - 4}, layer->Remark(), entry, 0);
        QString geo = layer->GeoName();
        if (!geo.isEmpty() && !layer->UsualName().isEmpty())
            geo += QStringLiteral(", ") + layer->UsualName();
        else if (geo.isEmpty())
            geo = layer->UsualName();
        L.Box(TRect{x1 + 10, y + 2 * f + 4, x2 - 10, y + 3 * f - 4}, geo, entry, 0);
        L.Box(TRect{x2 + 10, y + 10, x3 - 10, y + 2 * f - 10}, layer->Color(), entry, 0);
        L.Box(TRect{x2 + 10, y + 2 * f + 10, x3 - 10, y + 3 * f - 10}, limeText(layer->LimeCont()), entry, 0);
        L.Box(TRect{x3 + 10, y + 10, x4 - 10, y + 3 * f - 10}, layer->CondMaterial(), entry, 0);
        L.Box(TRect{x4 + 10, y + 10, x5 - 10, y + 3 * f - 10}, layer->CondProgress(), entry, 0);
        L.Box(TRect{x6 + 10, y + 10, r - 10, y + 3 * f - 10}, layer->Row3(), entry, 0);
        // the samples keep to their layer's row
        layoutSamples(L, index, x5 + 10, 0, x6 - 10, 0, y + 10, entry, y + 3 * f - 10);
    }
}

void TVerzeichnis::DrawISOPage(TCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutISOPage(L, PageNr, Texts);
    play(L, Canvas);
}

void TVerzeichnis::D2DrawISOPage(TDirect2DCanvas& Canvas, int32_t PageNr, const TLogSheetTexts& Texts) {
    TLogSheetLayout L(Canvas);
    layoutISOPage(L, PageNr, Texts);
    play(L, Canvas);
}

} // namespace kv
