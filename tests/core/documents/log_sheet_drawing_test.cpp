// The layer log sheet drawn in its forms on paper and on screen: which layer stands in which row of
// which page, the entries in their cells, the heads of the forms, and the screen's row marks. With
// KV_SAVE_PICTURES naming a folder the pages are saved there for looking at them.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/text_box.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "support/test_support.h"

#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <memory>

namespace kv {
namespace {

constexpr int32_t Layers = 8;

/// The name of layer Index (0-based) as the sheet prints it.
QString layerName(int32_t Index) {
    return QStringLiteral("Lage%1 Sand, schluffig").arg(Index + 1, 2, 10, QLatin1Char('0'));
}

const TLogSheetTexts Texts{QStringLiteral("2.1"),
                           QStringLiteral("Neubau Lagerhalle Nord"),
                           QStringLiteral("13.12.2026"),
                           QStringLiteral("B-117"),
                           QStringLiteral("AZ 4711"),
                           QStringLiteral("Bohrung nach DIN 4022"),
                           QStringLiteral("Stadtwerke Beispielstadt")};

class LogSheetDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        profil = std::make_unique<TProfil>(&font, &font);
        profil->SetName(QStringLiteral("BK 1"));
        profil->SetDateText(QStringLiteral("02.11.2026"));
        profil->SetEnclosureForm(QStringLiteral("2.1"));
        profil->SetBearbeiter(QStringLiteral("M. Keller"));
        profil->SetVerfahren(QStringLiteral("Rammkern"));
        for (int32_t i = 0; i < Layers; ++i) {
            auto* l = new TLayer(profil->Scale(), i * 0.8, (i + 1) * 0.8);
            l->SetName(layerName(i));
            l->SetRemark(QStringLiteral("Bem%1").arg(i + 1));
            l->SetCondMaterial(QStringLiteral("feucht"));
            l->SetCondProgress(QStringLiteral("leicht"));
            l->SetColor(QStringLiteral("braun"));
            l->SetGeoName(QStringLiteral("Auelehm"));
            l->SetUsualName(QStringLiteral("Lehm"));
            l->SetSoilGroup(QStringLiteral("UL"));
            l->SetLimeCont(i % 2 ? QStringLiteral("+") : QStringLiteral("0"));
            l->SetRow3(QStringLiteral("Spalte%1").arg(i + 1));
            profil->Layers()->Add(l);
        }
        profil->ResortLayers();
        // a sample in layer 7 (4.80 .. 5.60 m), from 5.10 to 5.30 m
        auto sample = TSampleSymbol::CreateWithValues(5.3, 100, profil->SignWidthLeft(), 0);
        sample->SetSndDepth(5.1);
        sample->SetSampleNumber(QStringLiteral("P7"));
        sample->SetContainerName(QStringLiteral("Gl"));
        profil->SpSymbols()->Add(sample.release());
        profil->SetViewMode(vmVerzeichnis);
        sheet.SetProfil(profil.get());
        sheet.SetHeader(&kopf);
    }
    void TearDown() override { ResetSettingsVariables(); }

    void setStyle(int32_t Style) {
        LayerListStyle = Style;
        sheet.PageSetup()->SetPaperSize(pdDINA4);
        sheet.PageSetup()->SetOrientation(Style == 3 ? poLandscape : poPortrait);
    }

    /// The texts of a page drawn on a canvas that records them (1/10 mm, characters half the font
    /// height wide).
    std::vector<test::TRecordingCanvas::TText> record(int32_t Page) {
        test::TRecordingCanvas c;
        c.Font().Height = 77;
        sheet.DrawPage(c, Page, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az,
                       Texts.TitleLine2, Texts.Auftraggeber);
        EXPECT_EQ(c.Font().Height, 77) << "the canvas keeps its font height";
        return c.Texts;
    }

    TStreamFont font;
    TKopf kopf{QStringLiteral("Kopf")};
    TVerzeichnis sheet;
    std::unique_ptr<TProfil> profil;
};

const test::TRecordingCanvas::TText* find(const std::vector<test::TRecordingCanvas::TText>& Texts,
                                          const QString& Text) {
    for (const auto& t : Texts)
        if (t.Text == Text) return &t;
    return nullptr;
}

bool contains(const std::vector<test::TRecordingCanvas::TText>& Texts, const QString& Part) {
    for (const auto& t : Texts)
        if (t.Text.contains(Part)) return true;
    return false;
}

/// Where an entry box of a row lies, relative to the row's top and the left edge.
struct TCell {
    int32_t Left, Top, Right, Bottom;
};

TEST_F(LogSheetDrawing, EveryLayerStandsInItsRowOnItsPage) {
    // name box, depth box and remark-column box of a row, relative to (L, row top)
    struct Form {
        int32_t Style;
        TCell Name, Depth, Row3;
    };
    const Form forms[] = {
        {0, {185, 10, 1110, 90}, {20, 0, 120, 360}, {1130, 0, 1390, 360}},
        {1, {185, 10, 1110, 175}, {20, 0, 120, 360}, {1130, 0, 1390, 360}},
        {2, {185, 10, 1110, 175}, {20, 0, 120, 360}, {1130, 0, 1390, 360}},
        // ISO on A4 landscape: band 346, f = 115
        {3, {130, 10, 800, 105}, {20, 0, 120, 346}, {2190, 10, 2530, 335}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(testing::Message() << "style " << f.Style);
        setStyle(f.Style);
        const int32_t l = sheet.GetLeftEdge();
        const int32_t pages = sheet.PageCount();
        EXPECT_EQ(pages, f.Style == 3 ? 3 : 2);
        std::vector<int> seen(Layers, 0);
        for (int32_t page = 1; page <= pages; ++page) {
            const auto texts = record(page);
            const TLogSheetRows rows = sheet.PageRows(page);
            for (int32_t i = 0; i < Layers; ++i) {
                const auto* name = find(texts, layerName(i));
                const int32_t row = i - rows.FirstLayer;
                if (row < 0 || row >= rows.RowCount) {
                    EXPECT_EQ(name, nullptr) << "layer " << i << " on page " << page;
                    continue;
                }
                ++seen[static_cast<size_t>(i)];
                const int32_t top = rows.Top + row * rows.RowHeight;
                ASSERT_NE(name, nullptr) << "layer " << i << " on page " << page;
                EXPECT_GE(name->X, l + f.Name.Left);
                EXPECT_LE(name->X + name->Text.size() * 20, l + f.Name.Right);
                EXPECT_GE(name->Y, top + f.Name.Top) << "layer " << i;
                EXPECT_LE(name->Y + 40, top + f.Name.Bottom) << "layer " << i;
                // the base depth, and the remark column
                const QString depth = FloatToStrFixed((i + 1) * 0.8, 8, 2);
                const auto* d = find(texts, depth);
                ASSERT_NE(d, nullptr) << depth.toStdString();
                EXPECT_GE(d->X, l + f.Depth.Left);
                EXPECT_GE(d->Y, top + f.Depth.Top);
                EXPECT_LE(d->Y + 40, top + f.Depth.Bottom);
                const auto* r3 = find(texts, QStringLiteral("Spalte%1").arg(i + 1));
                ASSERT_NE(r3, nullptr);
                EXPECT_GE(r3->X, l + f.Row3.Left);
                EXPECT_GE(r3->Y, top + f.Row3.Top);
                EXPECT_LE(r3->Y + 40, top + f.Row3.Bottom);
            }
        }
        for (int32_t i = 0; i < Layers; ++i)
            EXPECT_EQ(seen[static_cast<size_t>(i)], 1) << "layer " << i;
    }
}

TEST_F(LogSheetDrawing, SamplesStandInTheRowOfTheirLayer) {
    // layer 6 (0-based) holds the sample; DIN and BDG: row 2 of page 2, ISO: band 4 of page 2
    for (int32_t style : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        setStyle(style);
        const TLogSheetRows rows = sheet.PageRows(2);
        const int32_t top = rows.Top + (6 - rows.FirstLayer) * rows.RowHeight;
        const auto texts = record(2);
        const auto* sample = [&]() -> const test::TRecordingCanvas::TText* {
            for (const auto& t : texts)
                if (t.Text.contains(QStringLiteral("P7"))) return &t;
            return nullptr;
        }();
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->Y, top + 10);
        const int32_t l = sheet.GetLeftEdge();
        // DIN: the number in its own column; BDG: container and number; ISO: number and depths
        EXPECT_EQ(sample->X, style == 3 ? l + 1990 : style == 1 ? l + 1410 : l + 1490);
        EXPECT_FALSE(contains(record(1), QStringLiteral("P7")));
    }
}

TEST_F(LogSheetDrawing, ManySamplesKeepToTheirRowAndOneBelowTheLastLayerIsListed) {
    // ten samples with top depths in layer 2 (1.60 .. 2.40 m) keep to that layer's row in every form,
    // the texts that find no room cut with an ellipsis; a sample below the last layer (6.40 m) is listed
    // in the last layer's row
    for (int i = 0; i < 10; ++i) {
        auto sample = TSampleSymbol::CreateWithValues(1.7 + 0.07 * i, 100, profil->SignWidthLeft(), 0);
        sample->SetSndDepth(1.65 + 0.07 * i);
        sample->SetSampleNumber(QStringLiteral("Q%1").arg(i));
        sample->SetContainerName(QStringLiteral("Gl"));
        profil->SpSymbols()->Add(sample.release());
    }
    auto below = TSampleSymbol::CreateWithValues(7.2, 100, profil->SignWidthLeft(), 0);
    below->SetSndDepth(7.0);
    below->SetSampleNumber(QStringLiteral("Z9"));
    profil->SpSymbols()->Add(below.release());
    for (int32_t style : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        setStyle(style);
        bool belowListed = false;
        for (int32_t page = 1; page <= sheet.PageCount(); ++page) {
            const TLogSheetRows rows = sheet.PageRows(page);
            const auto texts = record(page);
            for (const auto& t : texts)
                if (t.Text.contains(QStringLiteral("Z9"))) {
                    belowListed = true;
                    const int32_t last = Layers - 1 - rows.FirstLayer;
                    ASSERT_TRUE(last >= 0 && last < rows.RowCount) << "on the last layer's page";
                    EXPECT_GE(t.Y, rows.Top + last * rows.RowHeight);
                    EXPECT_LE(t.Y + std::abs(t.FontHeight), rows.Top + (last + 1) * rows.RowHeight);
                }
            const int32_t row = 2 - rows.FirstLayer;
            if (row < 0 || row >= rows.RowCount) {
                EXPECT_FALSE(contains(texts, QStringLiteral("Q"))) << "page " << page;
                continue;
            }
            const int32_t top = rows.Top + row * rows.RowHeight, foot = top + rows.RowHeight;
            int shown = 0;
            bool cut = false;
            // the samples' texts: their numbers, and their depths (1.65 to 2.33 m) in the sample columns
            const QRegularExpression depth(QStringLiteral("(^|\\s)(1[.,][6-9]\\d|2[.,][0-3]\\d)"));
            const int32_t samplesLeft = sheet.GetLeftEdge() + (style == 3 ? 1980 : 1400);
            for (const auto& t : texts) {
                if (t.X < samplesLeft || t.Y < rows.Top) continue;
                if (!t.Text.contains(QLatin1Char('Q')) && !depth.match(t.Text).hasMatch()) continue;
                EXPECT_GE(t.Y, top) << t.Text.toStdString();
                EXPECT_LE(t.Y + std::abs(t.FontHeight), foot) << t.Text.toStdString() << " leaves its row";
                shown += int(t.Text.count(QLatin1Char('Q')));
                cut = cut || t.Text.endsWith(QChar(0x2026));
            }
            EXPECT_TRUE(shown == 10 || cut) << shown << " of 10 samples shown and no cut";
        }
        EXPECT_TRUE(belowListed);
    }
}

TEST_F(LogSheetDrawing, HeadsOfTheForms) {
    const struct {
        int32_t Style, Page;
        std::vector<QString> Present, Absent;
    } cases[] = {
        // DIN 4022: title, texts of the head, the borehole with its sheet number, the footnote
        {0,
         2,
         {"Schichtenverzeichnis", "Bohrung nach DIN 4022", "Anlage 2.1", "Bericht: B-117", "Az.: AZ 4711",
          "Bauvorhaben: Neubau Lagerhalle Nord", "Bohrung", "Nr", "BK 1", "/Blatt", "2", "02.11.2026",
          "Eintragung nimmt der wissenschaftliche Bearbeiter vor.", "Ergänzende Bemerkungen", "6",
          "Sonderprobe", "0"},
         {"Schurf", "kalkfrei", "Lage01 Sand, schluffig"}},
        // BDG 1: the same head, five columns
        {1,
         1,
         {"Schichtenverzeichnis", "Bauvorhaben: Neubau Lagerhalle Nord", "Probenahme", "5", "Tiefe", "[m]",
          "OK-UK"},
         {"6", "Eintragung nimmt der wissenschaftliche Bearbeiter vor."}},
        // BDG 2: the head above T + 400 is the project's
        {2,
         1,
         {"Probenahme", "Wasserführung", "Bis"},
         {"Schichtenverzeichnis", "Anlage 2.1", "Datum:", "1", "5"}},
        // ISO, page 1: the header
        {3,
         1,
         {"Name des Unternehmens:",
          "Auftraggeber:",
          "Stadtwerke Beispielstadt",
          "Bohrverfahren:",
          "Rammkern",
          "Schichtenverzeichnis nach ISO 14688-1",
          "und ISO 14689-1",
          "M. Keller",
          "Anlage",
          "Seite:",
          "1 von 3",
          "Aufschluss:",
          "BK 1",
          "Projektnr.:",
          "AZ 4711",
          "Neubau Lagerhalle Nord",
          "kalkfrei",
          "Auelehm, Lehm",
          "Bezeichnung der Boden- bzw. Felsart"},
         {"BK 1, Anlage 2.1, Seite 1 von 3"}},
        // ISO, page 2: the running line and the heading, no header
        {3,
         2,
         {"BK 1, Anlage 2.1, Seite 2 von 3", "Bezeichnung der Boden- bzw. Felsart", "- Kernlänge"},
         {"Name des Unternehmens:", "Auftraggeber:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style << ", page " << c.Page);
        setStyle(c.Style);
        const auto texts = record(c.Page);
        for (const QString& s : c.Present)
            EXPECT_NE(find(texts, s), nullptr) << s.toStdString();
        for (const QString& s : c.Absent)
            EXPECT_EQ(find(texts, s), nullptr) << s.toStdString();
        // "kalkhaltig" is wider than its box at this canvas's metrics: it is broken at the box's edge
        if (c.Style == 3 && c.Page == 1) EXPECT_TRUE(contains(texts, QStringLiteral("kalkhalt")));
    }
}

TEST_F(LogSheetDrawing, LongHeadTextsEndInsideTheirCells) {
    // a long project name in the ISO header stops short of the title cell (at L + 810), a long report
    // in the DIN head short of the frame (at R): set smaller, over two lines where one does not hold
    // them; what even that does not hold ends in an ellipsis
    const QString project = QStringLiteral("Erschließung Wohngebiet \"Am Mühlbach\", Lindenau, 2. Bauabschnitt");
    const QString report = QStringLiteral("Baugrundgutachten Teil 2");
    for (int32_t style : {3, 0}) {
        SCOPED_TRACE(style);
        setStyle(style);
        test::TRecordingCanvas c;
        c.Font().Height = 77;
        sheet.DrawPage(c, 1, Texts.Anlage, project, Texts.Datum, report, Texts.Az, Texts.TitleLine2,
                       Texts.Auftraggeber);
        const int32_t l = sheet.GetLeftEdge(), t = sheet.GetTopEdge(), r = sheet.GetRightEdge();
        const int32_t band = (sheet.GetBottomEdge() - t) / 5, line = (sheet.GetBottomEdge() - t) / 25;
        const QString text = style == 3 ? project : QStringLiteral("Bericht: ") + report;
        // the cell: its left, top, bottom and the right its lines end before
        const TRect cell = style == 3 ? TRect{l + 100, t + 4 * line + 10, l + 810 - 10, t + band - 10}
                                      : TRect{r - 290, t + 90, r - 10, t + 145};
        QStringList lines;
        for (const auto& s : c.Texts) {
            if (s.X < cell.Left || s.X >= cell.Right || s.Y < cell.Top || s.Y >= cell.Bottom) continue;
            lines << s.Text;
            TStreamFont f;
            f.SetFontHeight(s.FontHeight);
            EXPECT_LE(s.X + TextBoxWidth(s.Text, f), cell.Right + 0.5) << s.Text.toStdString();
        }
        ASSERT_FALSE(lines.isEmpty());
        QString shown = lines.join(u' ');
        if (shown.endsWith(QChar(0x2026))) shown.chop(1);
        else EXPECT_EQ(shown, text);
        EXPECT_TRUE(text.startsWith(shown)) << shown.toStdString();
        EXPECT_GE(shown.size(), text.size() / 2) << shown.toStdString();
    }
}

TEST_F(LogSheetDrawing, IsoHeaderValuesKeepClearOfTheirNeighbours) {
    // the drilling method's value ends a gap short of "Datum:" beside it, a word broken inside it ends its
    // piece with a hyphen; "Projekt:" stands a blank apart from its value
    setStyle(3);
    profil->SetVerfahren(QStringLiteral("Rammkernbohrung Rammkernbohrung Rammkernbohrung"));
    test::TRecordingCanvas c;
    c.Font().Height = 77;
    sheet.DrawPage(c, 1, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az, Texts.TitleLine2,
                   Texts.Auftraggeber);
    const int32_t l = sheet.GetLeftEdge(), t = sheet.GetTopEdge();
    const int32_t line = (sheet.GetBottomEdge() - t) / 25;
    const auto* date = find(c.Texts, QStringLiteral("Datum:"));
    ASSERT_NE(date, nullptr);
    int pieces = 0;
    for (const auto& s : c.Texts) {
        if (s.Y < t + 2 * line + 10 || s.Y >= t + 3 * line + 10 || s.X >= date->X || s.X <= l + 10) continue;
        ++pieces;
        TStreamFont f;
        f.SetFontHeight(s.FontHeight);
        EXPECT_LE(s.X + TextBoxWidth(s.Text, f), date->X - 5) << s.Text.toStdString() << " touches \"Datum:\"";
        // the line ends with a word's end, a hyphen or the ellipsis of a cut, never inside a word
        const QString word = QStringLiteral("Rammkernbohrung"), last = s.Text.section(u' ', -1);
        EXPECT_TRUE(word.endsWith(last) || last.endsWith(u'-') || last.endsWith(QChar(0x2026)))
            << s.Text.toStdString();
    }
    EXPECT_GT(pieces, 0);
    const auto* projekt = find(c.Texts, QStringLiteral("Projekt:"));
    const auto* value = find(c.Texts, Texts.Projekt);
    ASSERT_NE(projekt, nullptr);
    ASSERT_NE(value, nullptr);
    TStreamFont normal;
    normal.SetFontHeight(projekt->FontHeight);
    EXPECT_GE(value->X - (projekt->X + TextBoxWidth(QStringLiteral("Projekt:"), normal)),
              0.8 * TextBoxWidth(QStringLiteral(" "), normal));
}

TEST_F(LogSheetDrawing, TrialPitAndNoBorehole) {
    setStyle(0);
    profil->SetBoreholeType(btTrailPit);
    auto texts = record(1);
    EXPECT_NE(find(texts, QStringLiteral("Schurf")), nullptr);
    EXPECT_EQ(find(texts, QStringLiteral("Bohrung")), nullptr);
    const int32_t l = sheet.GetLeftEdge(), t = sheet.GetTopEdge();
    // name, "/Blatt" and the page number stand on one bottom line, in that order
    const auto *name = find(texts, QStringLiteral("BK 1")), *blatt = find(texts, QStringLiteral("/Blatt"));
    ASSERT_TRUE(name && blatt);
    // each a line of its font (the recording canvas sets a caption smaller where its crude widths
    // exceed the line's box, so the sheet's own fonts give the lines)
    const TStreamFont& entry = sheet.WriteFont();
    const TStreamFont& normal = sheet.NormalFont();
    const double bottom = name->Y + TextBoxLineHeight(entry);
    EXPECT_EQ(name->X, l + 280);
    EXPECT_NEAR(bottom, blatt->Y + TextBoxLineHeight(normal), 1);
    EXPECT_EQ(blatt->X, l + 320 + Round32(TextBoxWidth(QStringLiteral("BK 1"), entry)));
    bool numbered = false;
    const int32_t numberX = Round32(l + 320 + TextBoxWidth(QStringLiteral("BK 1"), entry) +
                                    TextBoxWidth(QStringLiteral("/Blatt"), normal) + 15);
    for (const auto& s : texts)
        numbered |= s.Text == QStringLiteral("1") && std::abs(s.X - numberX) <= 1 &&
                    std::abs(s.Y + TextBoxLineHeight(entry) - bottom) <= 1;
    EXPECT_TRUE(numbered) << "the sheet number after \"/Blatt\"";

    // without a borehole: both kinds, no sheet number, empty rows; Draw asks for page 0
    sheet.SetProfil(nullptr);
    test::TRecordingCanvas c;
    sheet.Draw(c, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az, Texts.TitleLine2,
               Texts.Auftraggeber);
    texts = c.Texts;
    const auto *bohrung = find(texts, QStringLiteral("Bohrung")),
               *schurf = find(texts, QStringLiteral("Schurf"));
    ASSERT_TRUE(bohrung && schurf);
    EXPECT_LT(bohrung->Y, t + 320);
    EXPECT_GT(schurf->Y, t + 320);
    EXPECT_FALSE(contains(texts, QStringLiteral("schluffig")));
    EXPECT_EQ(find(texts, QStringLiteral("a)")) != nullptr, true);

    // the ISO form without a borehole: the table heading in band 0, no header, no running line
    setStyle(3);
    test::TRecordingCanvas iso;
    sheet.Draw(iso, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az, Texts.TitleLine2,
               Texts.Auftraggeber);
    const auto* heading = find(iso.Texts, QStringLiteral("Bemerkungen"));
    ASSERT_NE(heading, nullptr);
    EXPECT_LT(heading->Y, sheet.GetTopEdge() + (sheet.GetBottomEdge() - sheet.GetTopEdge()) / 5);
    EXPECT_FALSE(contains(iso.Texts, QStringLiteral("Seite")));
    EXPECT_FALSE(contains(iso.Texts, QStringLiteral("Name des Unternehmens")));
}

TEST_F(LogSheetDrawing, CompanyNameOfTheIsoHeader) {
    setStyle(3);
    kopf.SetCompanyNameISOForm(QStringLiteral("Erdbau GmbH"));
    kopf.CompanyNameFont().SetFontHeight(50);
    const struct {
        bool ShowLabel, DefaultFont;
        bool Caption;
        int32_t Height;
    } cases[] = {
        {true, true, true, 40}, {true, false, true, 50}, {false, true, false, 40}, {false, false, false, 50}};
    for (const auto& c : cases) {
        kopf.SetCompanyNameShowLabel(c.ShowLabel);
        kopf.SetCompanyNameUseDefaultFont(c.DefaultFont);
        const auto texts = record(1);
        EXPECT_EQ(find(texts, QStringLiteral("Name des Unternehmens:")) != nullptr, c.Caption);
        const auto* name = find(texts, QStringLiteral("Erdbau GmbH"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::abs(name->FontHeight), c.Height);
        EXPECT_EQ(name->Y, sheet.GetTopEdge() + 10);
    }
    // the screen's instruction that stands in for a name not given is not printed
    kopf.SetCompanyNameISOForm(TKopf::CompanyNamePrompt());
    kopf.SetCompanyNameShowLabel(true);
    const auto texts = record(1);
    EXPECT_NE(find(texts, QStringLiteral("Name des Unternehmens:")), nullptr);
    EXPECT_FALSE(contains(texts, QStringLiteral("klicken")));
}

// --- pictures ---

/// A page picture: paper at 0.4 pixel per 1/10 mm, screen at one pixel per DIP.
struct Page {
    QImage Img;
    double Scale;
    int px(double MM10) const { return static_cast<int>(MM10 * Scale + 0.5); }
};

int ink(const Page& P, double X0, double Y0, double X1, double Y1) {
    int n = 0;
    for (int y = P.px(Y0); y < P.px(Y1); ++y)
        for (int x = P.px(X0); x < P.px(X1); ++x)
            n += P.Img.rect().contains(x, y) && qGray(P.Img.pixel(x, y)) < 140;
    return n;
}

bool hLine(const Page& P, double Y, double X0, double X1) {
    const int y = P.px(Y), x0 = P.px(X0), x1 = P.px(X1);
    for (int yy = y - 1; yy <= y + 1; ++yy) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += qGray(P.Img.pixel(x, yy)) < 230;
        if (n >= 0.9 * (x1 - x0 + 1)) return true;
    }
    return false;
}

TEST_F(LogSheetDrawing, PagesOnPaperAndScreen) {
    profil->SetActivItem(profil->Layer(6));
    profil->SetCurrent(profil->Layer(7));
    const QRgb mark = qRgb(GetRValue(MarkColor), GetGValue(MarkColor), GetBValue(MarkColor));
    for (int32_t style : {0, 1, 2, 3}) {
        setStyle(style);
        const bool iso = style == 3;
        const int32_t paperW = iso ? 2970 : 2100, paperH = iso ? 2100 : 2970;
        const int32_t l = sheet.GetLeftEdge(), t = sheet.GetTopEdge(), r = sheet.GetRightEdge();
        for (bool onScreen : {false, true}) {
            for (int32_t pageNr = 1; pageNr <= sheet.PageCount(); ++pageNr) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << (onScreen ? " screen" : " paper") << " page " << pageNr);
                Page p{QImage(), onScreen ? 96.0 / 254.0 : 0.4};
                p.Img = test::BlankImage(p.px(paperW), p.px(paperH));
                if (onScreen) {
                    TDirect2DCanvas c(&p.Img, 1.0f);
                    c.BeginDraw();
                    sheet.DrawPage(c, pageNr, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht,
                                   Texts.Az, Texts.TitleLine2, Texts.Auftraggeber);
                    EXPECT_TRUE(c.EndDraw());
                } else {
                    TPainterCanvas c(&p.Img);
                    c.SetMapMode(MM_ANISOTROPIC);
                    c.SetWindowExtEx(paperW, paperH);
                    c.SetViewportExtEx(p.Img.width(), p.Img.height());
                    sheet.DrawPage(c, pageNr, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht,
                                   Texts.Az, Texts.TitleLine2, Texts.Auftraggeber);
                }
                test::SavePicture(p.Img, QStringLiteral("log_sheet_%1_%2_page%3")
                                             .arg(style)
                                             .arg(onScreen ? "screen" : "paper")
                                             .arg(pageNr));
                // the frame's top and the rows' lines; the name cell of every row holds ink exactly
                // when the row holds a layer. A later ISO page's frame stands below its running line,
                // which keeps within the page's top edge as everything else does
                const TLogSheetRows rows = sheet.PageRows(pageNr);
                const int32_t frameTop = iso && pageNr > 1 ? rows.Top - rows.RowHeight : t;
                EXPECT_TRUE(hLine(p, frameTop, l + 10, r - 10));
                EXPECT_EQ(ink(p, 0, 0, paperW, t - 3), 0);
                if (iso && pageNr > 1) EXPECT_GT(ink(p, l, t, r, frameTop - 3), 40) << "the running line";
                for (int32_t k = 0; k < rows.RowCount; ++k) {
                    const int32_t top = rows.Top + k * rows.RowHeight;
                    EXPECT_TRUE(hLine(p, top, l + 10, r - 10)) << "row " << k;
                    const int32_t index = rows.FirstLayer + k;
                    const int n = iso ? ink(p, l + 140, top + 12, l + 790, top + 100)
                                      : ink(p, l + 190, top + 12, l + 1100, top + 88);
                    if (index < Layers)
                        EXPECT_GT(n, 40) << "row " << k;
                    else
                        EXPECT_EQ(n, 0) << "row " << k;
                    // the screen marks the selected layer's row and fills the hovered one's
                    const QRgb inRow = p.Img.pixel(p.px(l + (iso ? 2100 : 1620)), p.px(top + 300));
                    const QRgb edge = p.Img.pixel(p.px(l), p.px(top + rows.RowHeight / 2));
                    EXPECT_EQ(onScreen && index == 7, inRow != qRgb(255, 255, 255)) << "hover, row " << k;
                    EXPECT_EQ(onScreen && index == 6, edge == mark) << "row " << k;
                }
            }
        }
    }
}

/// Page 1 of the ISO form on A4 landscape, on paper (0.4 pixel per 1/10 mm) or on screen.
Page isoPage(TVerzeichnis& Sheet, bool OnScreen) {
    Page p{QImage(), OnScreen ? 96.0 / 254.0 : 0.4};
    p.Img = test::BlankImage(p.px(2970), p.px(2100));
    if (OnScreen) {
        TDirect2DCanvas c(&p.Img, 1.0f);
        c.BeginDraw();
        Sheet.DrawPage(c, 1, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az, Texts.TitleLine2,
                       Texts.Auftraggeber);
        EXPECT_TRUE(c.EndDraw());
    } else {
        TPainterCanvas c(&p.Img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(2970, 2100);
        c.SetViewportExtEx(p.Img.width(), p.Img.height());
        Sheet.DrawPage(c, 1, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az, Texts.TitleLine2,
                       Texts.Auftraggeber);
    }
    return p;
}

TEST_F(LogSheetDrawing, LongCompanyNameKeepsToItsBoxInTheIsoHeader) {
    // A name that wraps over three lines of its one-line box: the client and borehole lines below it
    // look exactly as under a short name, and the name's first line is there.
    setStyle(3);
    const int32_t l = sheet.GetLeftEdge(), t = sheet.GetTopEdge();
    const int32_t line = (sheet.GetBottomEdge() - t) / 25, band = (sheet.GetBottomEdge() - t) / 5;
    const QString longName = QStringLiteral("Ingenieurgesellschaft für Baugrund, Grundbau und Umwelttechnik "
                                            "Dr. Hartmann-Wiesenthal & Partner mbB, Niederlassung Süd");
    kopf.CompanyNameFont().SetFontHeight(50);
    const struct {
        bool ShowLabel, DefaultFont;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        kopf.SetCompanyNameShowLabel(c.ShowLabel);
        kopf.SetCompanyNameUseDefaultFont(c.DefaultFont);
        for (bool onScreen : {false, true}) {
            SCOPED_TRACE(testing::Message() << "label " << c.ShowLabel << " default font " << c.DefaultFont
                                            << (onScreen ? " screen" : " paper"));
            kopf.SetCompanyNameISOForm(QStringLiteral("Erdbau GmbH"));
            const Page shortName = isoPage(sheet, onScreen);
            kopf.SetCompanyNameISOForm(longName);
            const Page wrapped = isoPage(sheet, onScreen);
            test::SavePicture(wrapped.Img, QStringLiteral("log_sheet_iso_long_company_%1%2_%3")
                                               .arg(c.ShowLabel)
                                               .arg(c.DefaultFont)
                                               .arg(onScreen ? "screen" : "paper"));
            EXPECT_GT(ink(wrapped, l + 10, t + 10, l + 790, t + line + 10), 40);
            // the lines below the name's box, left of the title cell (one pixel of room under the box)
            const QRect below(wrapped.px(l + 5), wrapped.px(t + line + 10) + 1,
                              wrapped.px(l + 800) - wrapped.px(l + 5),
                              wrapped.px(t + band - 5) - wrapped.px(t + line + 10) - 1);
            EXPECT_TRUE(wrapped.Img.copy(below) == shortName.Img.copy(below));
        }
    }
}

TEST_F(LogSheetDrawing, MarginsAtTheEndsOfTheRangeDraw) {
    // a damaged file's margins put the page's edges far past any sheet, one at a time and all at once
    // (then the edges lie as far apart as they can): every form draws all its pages on paper and on the
    // screen, and finds its rows, without wrapping a coordinate round (the test build aborts on that)
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    profil->SetCurrent(profil->Layer(1));
    profil->SetActivItem(profil->Layer(2));
    for (int32_t style : {0, 1, 2, 3})
        for (int field = 0; field < 5; ++field)
            for (int32_t v : {Max, Min}) {
                SCOPED_TRACE(testing::Message() << "style " << style << " field " << field << " = " << v);
                setStyle(style);
                TPageSetup& ps = *sheet.PageSetup();
                const TRect normal = ps.Margin();
                TRect m = normal;
                int32_t* fields[] = {&m.Left, &m.Top, &m.Right, &m.Bottom};
                if (field < 4)
                    *fields[field] = v;
                else
                    m = TRect{v, v, v, v};
                ps.SetMargin(m);
                EXPECT_LE(std::abs(int64_t{sheet.GetLeftEdge()}), FarCoordinate);
                EXPECT_LE(std::abs(int64_t{sheet.GetBottomEdge()}), FarCoordinate);
                sheet.LogoArea();
                for (int32_t pageNr = 0; pageNr <= sheet.PageCount(); ++pageNr) {
                    sheet.SetPage(pageNr);
                    sheet.LayerIndexAt(TPoint{Max, sheet.GetBottomEdge()});
                    sheet.LayerIndexAt(TPoint{sheet.GetRightEdge(), sheet.GetBottomEdge()});
                    test::TRecordingCanvas paper;
                    sheet.DrawPage(paper, pageNr, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht,
                                   Texts.Az, Texts.TitleLine2, Texts.Auftraggeber);
                    QImage img = test::BlankImage(60, 80);
                    TDirect2DCanvas screen(&img, 1.0f);
                    screen.BeginDraw();
                    sheet.DrawPage(screen, pageNr, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht,
                                   Texts.Az, Texts.TitleLine2, Texts.Auftraggeber);
                    EXPECT_TRUE(screen.EndDraw());
                }
                ps.SetMargin(normal);
            }
}

} // namespace
} // namespace kv

namespace kv {
namespace {

/// Page 1 of the current form drawn on paper (0.4 pixel per 1/10 mm, as a picture export) or on screen.
Page drawnPage(TVerzeichnis& Sheet, bool OnScreen) {
    const bool iso = LayerListStyle == 3;
    const int32_t w = iso ? 2970 : 2100, h = iso ? 2100 : 2970;
    Page p{QImage(), OnScreen ? 96.0 / 254.0 : 0.4};
    p.Img = test::BlankImage(p.px(w), p.px(h));
    if (OnScreen) {
        TDirect2DCanvas c(&p.Img, 1.0f);
        c.BeginDraw();
        Sheet.DrawPage(c, 1, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az,
                       Texts.TitleLine2, Texts.Auftraggeber);
        EXPECT_TRUE(c.EndDraw());
    } else {
        TPainterCanvas c(&p.Img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(w, h);
        c.SetViewportExtEx(p.Img.width(), p.Img.height());
        Sheet.DrawPage(c, 1, Texts.Anlage, Texts.Projekt, Texts.Datum, Texts.Bericht, Texts.Az,
                       Texts.TitleLine2, Texts.Auftraggeber);
    }
    return p;
}

/// The entry fields of the first row of a form (1/10 mm from the left edge and the row's top).
std::vector<TCell> rowFields(int32_t Style, int32_t Band) {
    if (Style == 3) {
        const int32_t f = Band / 3;
        return {{20, 0, 120, Band},
                {130, 4, 800, f - 4},
                {130, f + 4, 800, 2 * f - 4},
                {130, 2 * f + 4, 800, 3 * f - 4},
                {820, 10, 990, 2 * f - 10},
                {1010, 10, 1530, 3 * f - 10},
                {1550, 10, 1970, 3 * f - 10},
                {2190, 10, 2540 - 10, 3 * f - 10}};
    }
    std::vector<TCell> cells = {{20, 0, 120, 360}, {1130, 0, 1390, 360}};
    if (Style == 0) {
        const std::vector<TCell> din = {{185, 3, 1110, 87}, {185, 93, 1110, 177}, {185, 180, 460, 270},  {535, 180, 810, 270},
                                        {885, 180, 1110, 270}, {185, 270, 460, 360},  {535, 270, 810, 360},
                                        {885, 270, 960, 360},  {1035, 270, 1110, 360}};
        cells.insert(cells.end(), din.begin(), din.end());
    } else {
        const std::vector<TCell> bdg = {{185, 10, 1110, 175}, {185, 180, 460, 270}, {535, 180, 810, 270}, {885, 180, 1110, 270},
                                        {185, 270, 460, 360}, {535, 270, 810, 360}, {885, 270, 1110, 360}};
        cells.insert(cells.end(), bdg.begin(), bdg.end());
    }
    return cells;
}

TEST_F(LogSheetDrawing, LongEntriesKeepToTheirFieldsOnPaperAndScreen) {
    // Every text field of the first layer filled with a long description and then with one word of 120
    // characters: what the page shows more than with the short entries lies inside the fields.
    QString word;
    while (word.size() < 120)
        word += QStringLiteral("Kalkkonkretion");
    const QString texts[] = {
        QStringLiteral("Schluff, stark feinsandig, schwach tonig, schwach kiesig, mit "
                       "Pflanzenresten und einzelnen Steinen, Kalkkonkretionen bis 2 cm"),
        word.left(120)};
    TLayer* first = profil->Layer(0);
    auto fill = [&](const QString& Text) {
        for (auto set : {&TLayer::SetName, &TLayer::SetRemark, &TLayer::SetCondMaterial,
                         &TLayer::SetCondProgress, &TLayer::SetColor, &TLayer::SetUsualName,
                         &TLayer::SetGeoName, &TLayer::SetSoilGroup, &TLayer::SetLimeCont, &TLayer::SetRow3})
            (first->*set)(Text);
    };
    for (int32_t style : {0, 1, 2, 3}) {
        setStyle(style);
        const int32_t l = sheet.GetLeftEdge();
        const TLogSheetRows rows = sheet.PageRows(1);
        const int32_t top = rows.Top;
        const std::vector<TCell> cells = rowFields(style, rows.RowHeight);
        for (bool onScreen : {false, true}) {
            fill(QString());
            const Page empty = drawnPage(sheet, onScreen);
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message() << "style " << style << (onScreen ? " screen " : " paper ")
                                                << text.left(12).toStdString());
                fill(text);
                const Page full = drawnPage(sheet, onScreen);
                test::SavePicture(full.Img, QStringLiteral("log_sheet_long_entries_%1_%2_%3")
                                                .arg(style)
                                                .arg(onScreen ? "screen" : "paper")
                                                .arg(text.size()));
                // one pixel of room round a field for anti-aliasing
                auto inField = [&](int x, int y) {
                    for (const TCell& c : cells)
                        if (x >= full.px(l + c.Left) - 1 && x <= full.px(l + c.Right) + 1 &&
                            y >= full.px(top + c.Top) - 1 && y <= full.px(top + c.Bottom) + 1)
                            return true;
                    return false;
                };
                int changed = 0, outside = 0;
                for (int y = 0; y < full.Img.height(); ++y)
                    for (int x = 0; x < full.Img.width(); ++x) {
                        if (full.Img.pixel(x, y) == empty.Img.pixel(x, y)) continue;
                        ++changed;
                        if (!inField(x, y) && outside++ < 3)
                            ADD_FAILURE() << "ink outside the fields at " << x / full.Scale / 10 << ", "
                                          << y / full.Scale / 10 << " mm";
                    }
                EXPECT_EQ(outside, 0);
                EXPECT_GT(changed, 500);
            }
        }
    }
}

} // namespace
} // namespace kv
