// The title block drawn in its three styles on paper and on screen, and the head of the layer log
// pages. With KV_SAVE_PICTURES naming a folder the pictures are saved there for looking at them.

#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/test_support.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtMath>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kv {
namespace {

// Draws TKopf into pictures in memory and probes them, mostly at places computed from the sheet
// size, the margins and the block's proportions. The helpers paper() and screen() run a drawing
// callback on one canvas each and hand back the picture with its scale, so that hLine, vLine and
// ink take 1/10 mm for both. Some tests look for lines, text or a logo colour at a known place,
// others compare a drawing with a long text against one without it, and some record the text calls
// instead of pixels. The frame round the printable area hangs on the global OuterFrame, which a
// test sets before it draws and the fixture puts back.
const TPoint Paper{2970, 2100}; // DIN A4 landscape, 1/10 mm
// In the order left, top, right, bottom. With Paper this leaves 2970 - 250 - 180 = 2540 by 2100 -
// 180 - 100 = 1820 units, and 2540 is the width W the tests below work with.
const TRect Margins{250, 180, 180, 100};

// Only the view depends on the caller. Tests that need an empty or an overlong text change the
// returned copy.
THeadInfo headInfo(TViewMode View) {
    THeadInfo i;
    i.Ansicht = View;
    i.Anlage = QStringLiteral("3.1");
    i.Datum = QStringLiteral("13.12.2026");
    i.Projekt = QStringLiteral("Neubau Lagerhalle Nord, Baugrunderkundung");
    i.ProjektNr = QStringLiteral("2026-117");
    i.Bohrung = QStringLiteral("BK 1");
    i.Bearbeiter = QStringLiteral("M. Keller");
    i.Client = QStringLiteral("Stadtwerke Beispielstadt");
    return i;
}

void fillCompany(TKopf& K) {
    // The street name holds a letter outside ASCII, so the lines go through fromUtf8 below.
    const char* lines[] = {"Erdbau Musterfirma GmbH", "Hauptstraße 1", "12345 Musterstadt",
                           "Tel. 0123 456789"};
    for (int i = 0; i < 4; ++i)
        K.SetCompanyLine(i, QString::fromUtf8(lines[i]));
    // Only the first line gets its own height and weight; the fonts of the other three stay as the
    // block was built with them.
    K.CompanyFont(0).SetFontHeight(45);
    K.CompanyFont(0).SetBold(true);
}

/// One picture of a sheet drawn on paper (0.4 pixel per 1/10 mm) or on screen (1 pixel per DIP).
struct Sheet {
    QImage Img;
    // The sheet is 2970 x 2100 units: times 0.4 that is 1188 x 840 pixels, times 96/254 it is
    // about 1123 x 794. A change of either picture size needs the matching scale here, or every
    // probe shifts.
    double Scale; // pixels per 1/10 mm
    // Rounds to the nearest pixel by cutting off after adding 0.5, which is right for values from
    // zero up. 250 units give pixel 100 on paper and 94 on screen (94.49 + 0.5, cut). It serves
    // for lengths as well as positions.
    int px(double MM10) const { return static_cast<int>(MM10 * Scale + 0.5); }
};

Sheet paper(const std::function<void(TCanvas&)>& Draw) {
    Sheet s{QImage(1188, 840, QImage::Format_RGB32), 0.4};
    s.Img.fill(Qt::white);
    TPainterCanvas c(&s.Img);
    // The window and viewport extents set a free scale only in this mode, so it is chosen first.
    // They map 2970 units to 1188 pixels, the same 0.4 the Sheet carries.
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(Paper.X, Paper.Y);
    c.SetViewportExtEx(1188, 840);
    Draw(c);
    return s;
}

Sheet screen(const std::function<void(TDirect2DCanvas&)>& Draw) {
    Sheet s{QImage(1123, 794, QImage::Format_ARGB32_Premultiplied), 96.0 / 254.0};
    s.Img.fill(Qt::white);
    TDirect2DCanvas c(&s.Img, 1.0f);
    c.BeginDraw();
    Draw(c);
    // EndDraw reports whether the drawing succeeded. It is an EXPECT because a gtest ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_TRUE(c.EndDraw());
    return s;
}

bool dark(const QImage& Img, int X, int Y) {
    // The range check comes first, so a probe beyond the picture counts as not dark and never
    // reads an invalid pixel. The limit takes in saturated logo colours too: pure red has grey
    // value 87 and pure blue 39.
    return Img.rect().contains(X, Y) && qGray(Img.pixel(X, Y)) < 140;
}

/// Lines of half a DIP on screen are grey.
bool inked(const QImage& Img, int X, int Y) {
    return Img.rect().contains(X, Y) && qGray(Img.pixel(X, Y)) < 230;
}

/// True when one of the rows Y-1..Y+1 is dark over at least 90 % of X0..X1.
bool hLine(const Sheet& S, double Y, double X0, double X1) {
    // One pixel of play on either side absorbs the rounding of px() and of the canvas. X0 must lie
    // left of X1: an empty span would need no ink at all and pass as a line.
    const int y = S.px(Y), x0 = S.px(X0), x1 = S.px(X1);
    for (int yy = y - 1; yy <= y + 1; ++yy) {
        int n = 0;
        // Both ends count, hence the + 1 in the share. From 260 to 2780 units on paper these are
        // pixels 104 to 1112, 1009 in all, of which 909 must be inked within a single row; rows
        // are not added together.
        for (int x = x0; x <= x1; ++x)
            n += inked(S.Img, x, yy);
        if (n >= 0.9 * (x1 - x0 + 1)) return true;
    }
    return false;
}

// The counterpart of hLine for columns X-1..X+1, with the same share of 90 % and the same need for
// Y0 above Y1. Callers start and end some units inside a cell, clear of its corners.
bool vLine(const Sheet& S, double X, double Y0, double Y1) {
    const int x = S.px(X), y0 = S.px(Y0), y1 = S.px(Y1);
    for (int xx = x - 1; xx <= x + 1; ++xx) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += inked(S.Img, xx, y);
        if (n >= 0.9 * (y1 - y0 + 1)) return true;
    }
    return false;
}

/// Dark pixels inside the rectangle (1/10 mm).
int ink(const Sheet& S, double X0, double Y0, double X1, double Y1) {
    // The right and bottom pixels are left out, unlike in hLine, so rectangles that share an edge
    // count no pixel twice.
    int n = 0;
    for (int y = S.px(Y0); y < S.px(Y1); ++y)
        for (int x = S.px(X0); x < S.px(X1); ++x)
            n += dark(S.Img, x, y);
    return n;
}

class TitleBlockDrawing : public ::testing::Test {
protected:
    // OuterFrame is global to the process. Keeping it here and restoring it in TearDown, which
    // also runs after a failed ASSERT, stops one test's setting from reaching the next.
    void SetUp() override { savedOuterFrame = OuterFrame; }
    void TearDown() override { OuterFrame = savedOuterFrame; }
    bool savedOuterFrame = true;
};

TEST_F(TitleBlockDrawing, EveryStyleOnPaperAndScreen) {
    OuterFrame = true;
    struct Style {
        THeadStyle Style;
        const char* Name;
        TViewMode View;
    };
    // Each style goes with another view, so the three styles are drawn with three different
    // titles.
    for (const Style& st : {Style{hsBDG, "bdg", vmSchnitt}, Style{hsTarnolt, "classic", vmProfil},
                            Style{hsNewStyle, "modern", vmLegende}}) {
        SCOPED_TRACE(st.Name);
        for (bool onScreen : {false, true}) {
            // A new block for every pass, so nothing a drawing leaves in the block reaches the
            // next canvas.
            TKopf k(QStringLiteral("Kopf"));
            fillCompany(k);
            k.SetStyle(st.Style);
            k.SetTopAlign(alBottom);
            const THeadInfo info = headInfo(st.View);
            const Sheet s = onScreen ? screen([&](TDirect2DCanvas& c) { k.Draw(c, Paper, Margins, info); })
                                     : paper([&](TCanvas& c) { k.Draw(c, Paper, Margins, info); });
            // Saved ahead of the checks, so the picture is there to look at when one of them
            // fails.
            test::SavePicture(
                s.Img, QStringLiteral("title_block_%1_%2").arg(st.Name, onScreen ? "screen" : "paper"));

            const double W = Paper.X - Margins.Left - Margins.Right;
            const double H = k.BoxHeight();
            // The block sits on the bottom margin, so its top follows from its height: 1600 for
            // the BDG style (400 high), 1739 for the classic one (261) and 1700 for the modern one
            // (300).
            const double x0 = Margins.Left, y0 = Paper.Y - Margins.Bottom - H;
            // The sheet and margins were handed to Draw alone, so this also checks that Draw
            // leaves them with the block for later questions about its place.
            EXPECT_EQ(k.GetOrigin(), (TPoint{Margins.Left, static_cast<int32_t>(y0)}));
            // Printable-area frame and the block's frame.
            EXPECT_TRUE(vLine(s, Margins.Left, Margins.Top + 10, Paper.Y - Margins.Bottom - 10));
            EXPECT_TRUE(hLine(s, y0, x0 + 10, x0 + W - 10));
            EXPECT_TRUE(vLine(s, x0 + W, y0 + 10, y0 + H - 10));
            // Inner lines of the style, and text in the cell of the project.
            switch (st.Style) {
            case hsBDG: {
                // 2540 / 13.7 * 8.7 is 1612.99, so the dividing line stands 1613 units from the
                // block's left edge.
                const double c = std::round(W / 13.7 * 8.7);
                EXPECT_TRUE(vLine(s, x0 + c, y0 + 10, y0 + H - 10));
                EXPECT_TRUE(hLine(s, y0 + 200, x0 + 10, x0 + W - 10));
                EXPECT_TRUE(hLine(s, y0 + 100, x0 + c + 10, x0 + W - 10));
                // The title's cell is two rows high: the line at 100 runs only right of the
                // divider and must not cross the title.
                EXPECT_FALSE(hLine(s, y0 + 100, x0 + 10, x0 + c - 10));
                EXPECT_GT(ink(s, x0 + 300, y0 + 205, x0 + c - 20, y0 + 295), 20); // the project
                EXPECT_GT(ink(s, x0 + 30, y0 + 10, x0 + c - 30, y0 + 190), 100);  // the title
                break;
            }
            case hsTarnolt: {
                // the box in whole ninths, on paper and on screen alike
                EXPECT_EQ(H, 261);
                // 2540 / 6 cut to 423 and 261 / 9 = 29: the dividers stand at 846 and 1692, and
                // the line above the last row of the right column at 7 * 29 = 203.
                const double r = std::floor(W / 6), ss = std::floor(H / 9);
                EXPECT_TRUE(vLine(s, x0 + 2 * r, y0 + 10, y0 + H - 10));
                EXPECT_TRUE(vLine(s, x0 + 4 * r, y0 + 10, y0 + H - 10));
                EXPECT_TRUE(hLine(s, y0 + 7 * ss, x0 + 4 * r + 10, x0 + W - 10));
                EXPECT_GT(ink(s, x0 + 20, y0 + 20, x0 + 2 * r - 20, y0 + 100), 50);       // company lines
                EXPECT_GT(ink(s, x0 + 2 * r + 20, y0 + 20, x0 + 4 * r - 20, y0 + H), 50); // title
                break;
            }
            case hsNewStyle: {
                // 2540 / 2.618 rounds to 970. The second divider takes two thirds of the remaining
                // 1570, rounded to 1047, and so stands at 2017.
                const double g = std::round(W / 2.618);
                const double p = g + std::round((W - g) / 3 * 2);
                // The dividers end at 240, where the title's row begins across the whole width, so
                // they are followed only to 230.
                EXPECT_TRUE(vLine(s, x0 + g, y0 + 10, y0 + 230));
                EXPECT_TRUE(vLine(s, x0 + p, y0 + 10, y0 + 230));
                EXPECT_TRUE(hLine(s, y0 + 240, x0 + 10, x0 + W - 10));
                EXPECT_TRUE(hLine(s, y0 + 120, x0 + g + 10, x0 + W - 10));
                // The title is centred in its row, hence a strip 300 units to either side of the
                // middle.
                EXPECT_GT(ink(s, x0 + W / 2 - 300, y0 + 245, x0 + W / 2 + 300, y0 + 295), 50); // title
                EXPECT_GT(ink(s, x0 + 20, y0 + 20, x0 + g - 20, y0 + 100), 50);                // company
                EXPECT_GT(ink(s, x0 + g + 10, y0 + 5, x0 + p - 10, y0 + 115), 50);             // project
                break;
            }
            }
        }
    }
}

TEST_F(TitleBlockDrawing, SheetsAndMarginsAtTheEndsOfTheRangeDraw) {
    // the sheet size and the margins come from a page setup as a damaged file gives them (saturated in
    // tenths of a millimetre), and so may a company font's height: every style draws with each of them
    // at either end of the range, on paper and on the screen, without wrapping a coordinate round (the
    // test build aborts on a wrapped sum)
    OuterFrame = true;
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    for (THeadStyle style : {hsBDG, hsTarnolt, hsNewStyle})
        for (int field = 0; field < 7; ++field)
            for (int32_t v : {Max, Min}) {
                SCOPED_TRACE(std::to_string(style) + " field " + std::to_string(field) + " = " + std::to_string(v));
                TPoint paperSize = Paper;
                TRect margins = Margins;
                // The pointers lead to the two local copies made for this pass, so the constants
                // Paper and Margins stay untouched.
                int32_t* fields[] = {&paperSize.X, &paperSize.Y, &margins.Left, &margins.Top, &margins.Right,
                                     &margins.Bottom};
                TKopf k(QStringLiteral("Kopf"));
                fillCompany(k);
                k.SetStyle(style);
                if (field < 6)
                    *fields[field] = v;
                else
                    k.CompanyFont(0).SetFontHeight(v);
                const THeadInfo info = headInfo(vmProfil);
                for (bool autoScale : {true, false}) {
                    k.SetAutoScale(autoScale);
                    // Ties each vertical placement to one scaling mode, so the origin is worked
                    // out from the top and from the bottom without another loop.
                    k.SetTopAlign(autoScale ? alBottom : alTop);
                    k.SetLeftAlign(alRight);
                    // The pictures are thrown away: what counts is that the calls come back, and
                    // for the screen that EndDraw succeeds.
                    paper([&](TCanvas& c) { k.Draw(c, paperSize, margins, info); });
                    screen([&](TDirect2DCanvas& c) { k.Draw(c, paperSize, margins, info); });
                }
            }
}

TEST_F(TitleBlockDrawing, CompanyLinesStayWhenTheLogoFailedToLoad) {
    OuterFrame = false;
    QTemporaryDir dir;
    for (THeadStyle style : {hsTarnolt, hsNewStyle}) {
        for (bool onScreen : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(style) << (onScreen ? " screen" : " paper"));
            TKopf k(QStringLiteral("Kopf"));
            fillCompany(k);
            k.SetStyle(style);
            k.SetUseLogo(true);
            // A new block starts with the small logo, which keeps the text beside it. Only the big
            // one competes with the company lines for the same place.
            k.SetSmallLogo(false);
            // The folder is new and empty, so this file cannot exist.
            k.SetLogoFilename(dir.filePath("fehlt.png"));
            k.LoadLogos();
            ASSERT_EQ(k.Logo(), nullptr);
            const THeadInfo info = headInfo(vmProfil);
            // Draws the block as it is at the moment of the call, so the same lambda shows the
            // later changes of the logo.
            auto draw = [&] {
                return onScreen ? screen([&](TDirect2DCanvas& c) { k.Draw(c, Paper, Margins, info); })
                                : paper([&](TCanvas& c) { k.Draw(c, Paper, Margins, info); });
            };
            const double x0 = Margins.Left, y0 = Margins.Top;
            const Sheet s = draw();
            EXPECT_GT(ink(s, x0 + 20, y0 + 20, x0 + 600, y0 + 100), 50);

            // With the big logo loaded, the logo takes the place of the company lines.
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(qRgb(0, 0, 255));
            k.SetLogo(std::make_unique<TMyBitmap>(logo));
            const Sheet withLogo = draw();
            // The probe lies 150 units right of and 60 below the block's corner, where the company
            // lines stood before. The logo has one flat colour, so scaling cannot change a pixel
            // inside it and an exact comparison holds.
            EXPECT_EQ(withLogo.Img.pixel(withLogo.px(x0 + 150), withLogo.px(y0 + 60)), qRgb(0, 0, 255));
            // Only the screen canvas makes the block keep a screen copy of the logo. Each canvas
            // has its own block here, so the paper pass must still report none.
            EXPECT_EQ(onScreen, k.HasScreenLogo());
            test::SavePicture(withLogo.Img,
                              QStringLiteral("title_block_logo_%1_%2").arg(int(style)).arg(onScreen));
            // A small logo keeps the company lines beside it.
            k.SetSmallLogo(true);
            const Sheet small = draw();
            // The side of the square at the left that holds the small logo: the full 261 of the
            // classic block, but in the modern one only the 240 above the title's row. The probe
            // takes its centre, which a picture fitted in the middle covers whatever its
            // proportions.
            const double side = style == hsTarnolt ? k.BoxHeight() : 240;
            EXPECT_EQ(small.Img.pixel(small.px(x0 + side / 2), small.px(y0 + side / 2)), qRgb(0, 0, 255));
            EXPECT_GT(ink(small, x0 + side + 20, y0 + 20, x0 + side + 600, y0 + 100), 50);
        }
    }
}

TEST_F(TitleBlockDrawing, LongCompanyLinesAndClientStayInTheirCells) {
    // a company line and a client too long for their cells are set smaller: the cells beside them
    // look as without them
    THeadInfo info = headInfo(vmProfil);
    for (THeadStyle style : {hsTarnolt, hsNewStyle}) {
        for (bool onScreen : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(style) << (onScreen ? " screen" : " paper"));
            auto draw = [&](const QString& Company, const QString& Client) {
                TKopf k(QStringLiteral("Kopf"));
                fillCompany(k);
                k.SetCompanyLine(1, Company);
                k.SetStyle(style);
                // Changes the info captured from outside, so each call has to set the client anew,
                // and both calls below do.
                info.Client = Client;
                return onScreen ? screen([&](TDirect2DCanvas& c) { k.Draw(c, Paper, Margins, info); })
                                : paper([&](TCanvas& c) { k.Draw(c, Paper, Margins, info); });
            };
            const QString longLine =
                QStringLiteral("Baugrund - Geotechnik - Hydrogeologie - Umweltgeologie - Vermessung");
            const QString longClient =
                QStringLiteral("Zweckverband Abwasserbeseitigung Oberes Lindenauer Land, Bauamt");
            // Both pictures come from blocks that differ only in these two texts. Lines, frame and
            // the other texts are equal in both and drop out of the comparison.
            const Sheet with = draw(longLine, longClient), without = draw(QString(), QString());
            test::SavePicture(with.Img, QStringLiteral("title_block_long_lines_%1_%2")
                                            .arg(int(style))
                                            .arg(onScreen ? "screen" : "paper"));
            const double W = Paper.X - Margins.Left - Margins.Right;
            // This block is only asked for its height and keeps the default classic style, so H is
            // 261 in both passes.
            TKopf k(QStringLiteral("Kopf"));
            const double H = k.BoxHeight();
            const double x0 = Margins.Left, y0 = Margins.Top;
            // 250 + 846 = 1096 in the classic style and 250 + 970 = 1220 in the modern one.
            const double cellRight =
                style == hsTarnolt ? x0 + 2 * std::floor(W / 6) : x0 + std::round(W / 2.618);
            // the cell right of the company lines (in the modern style its upper half, the project's)
            const double bottom = style == hsTarnolt ? y0 + H - 10 : y0 + 115;
            // The last two arguments are a width and a height, not a corner. The area starts 3
            // units past the divider. In the modern style it ends above 120, because the lower
            // half holds the client, which differs between the pictures by intent.
            const QRect beside(with.px(cellRight + 3), with.px(y0 + 10), with.px(300), with.px(bottom - y0 - 20));
            EXPECT_EQ(with.Img.copy(beside), without.Img.copy(beside));
            // the company line itself is drawn
            EXPECT_GT(ink(with, x0 + 20, y0 + 20, cellRight - 10, y0 + 120),
                      ink(without, x0 + 20, y0 + 20, cellRight - 10, y0 + 120));
            // nothing runs past the block's right edge
            const QRect outside(with.px(x0 + W + 3), with.px(y0), with.px(150), with.px(H));
            EXPECT_EQ(with.Img.copy(outside), without.Img.copy(outside));
        }
    }
}

/// The title block alone at a printer's resolution (600 dots an inch) through the paper canvas, from 20
/// units left of and above the block.
QImage printed(TKopf& K, const THeadInfo& Info) {
    constexpr int Dpi = 600;
    // 2580 units across and 440 down give 6094 x 1039 pixels. 440 holds the tallest block, 400,
    // with 20 units on either side. Multiplying before dividing keeps the whole-number arithmetic
    // exact until the last step.
    const int w = (Paper.X - Margins.Left - Margins.Right + 40) * Dpi / 254;
    const int h = (400 + 40) * Dpi / 254;
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(Dpi / 0.0254));
    img.setDotsPerMeterY(qRound(Dpi / 0.0254));
    img.fill(Qt::white);
    TPainterCanvas c(&img);
    c.SetMapMode(MM_ANISOTROPIC);
    // 254 units of 1/10 mm are one inch, which is 600 dots.
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(Dpi, Dpi);
    // Puts sheet position (230, 160) at pixel (0, 0), so the block's corner lands 20 units, about
    // 47 pixels, inside the picture. That holds for a block at the top left, where a new one
    // stands.
    c.SetWindowOrgEx(Margins.Left - 20, Margins.Top - 20);
    K.Draw(c, Paper, Margins, Info);
    return img;
}

TEST_F(TitleBlockDrawing, LongTextsStayInTheirCellsOnAPrinterPage) {
    OuterFrame = false;
    THeadInfo info = headInfo(vmProfil);
    // Blanks the texts but keeps the view, so the block's title is in both pictures and cancels
    // out.
    const THeadInfo empty = [&] {
        THeadInfo e = info;
        e.Anlage = e.Datum = e.Projekt = e.ProjektNr = e.Bohrung = e.Bearbeiter = e.Client = QString();
        return e;
    }();
    const QString longDate = QStringLiteral("Mittwoch, 13. Dezember 2026, Nachtrag vom 4. Januar 2027");
    const QString longAuthor = QStringLiteral("Dipl.-Geol. Maximiliane Beispiel-Musterfrau, Büro Nord");
    const QString longProject = QStringLiteral("Neubau der Ortsumgehung Lindenau mit Brücke über die Talaue, "
                                               "Baugrunderkundung und Gründungsberatung, "
                                               "zweiter Bauabschnitt");
    const QString longClient =
        QStringLiteral("Zweckverband Abwasserbeseitigung Oberes Lindenauer Land, Bauamt");
    const QString longNumber = QStringLiteral("2026-117-B-Nachtrag-03-Rev-2026-12-13-geprüft");
    const double W = Paper.X - Margins.Left - Margins.Right;
    // the cells of each style (1/10 mm from the block's top left) and the text of the head in each
    struct TCell {
        const char* Name;
        // A pointer to a member, so the loop below can fill any one field of the info from this
        // table.
        QString THeadInfo::*Field;
        QString Text;
        double X1, Y1, X2, Y2;
    };
    // The sum 261 / 9 is done in whole numbers and comes out even at 29. With r = 423 the classic
    // author's cell, for example, runs from 1692 to 2115 and from 203 to 261.
    const double r = std::floor(W / 6), s = 261 / 9;
    const double g = std::round(W / 2.618), p = g + std::round((W - g) / 3 * 2);
    const double c = std::round(W / 13.7 * 8.7);
    const std::vector<std::pair<THeadStyle, std::vector<TCell>>> styles = {
        {hsTarnolt,
         {{"Anlage", &THeadInfo::Anlage, longNumber, 4 * r, 0, W, 2 * s},
          {"Projekt", &THeadInfo::Projekt, longProject, 4 * r, 2 * s, W, 5 * s},
          {"Auftraggeber", &THeadInfo::Client, longClient, 4 * r, 5 * s, W, 7 * s},
          {"Bearbeiter", &THeadInfo::Bearbeiter, longAuthor, 4 * r, 7 * s, 5 * r, 9 * s},
          {"Datum", &THeadInfo::Datum, longDate, 5 * r, 7 * s, W, 9 * s}}},
        {hsNewStyle,
         {{"Anlage", &THeadInfo::Anlage, longNumber, p, 0, W, 60},
          {"Datum", &THeadInfo::Datum, longDate, p, 60, W, 120},
          {"Bearbeiter", &THeadInfo::Bearbeiter, longAuthor, p, 120, W, 180},
          {"Projekt", &THeadInfo::Projekt, longProject, g, 0, p, 120},
          {"Auftraggeber", &THeadInfo::Client, longClient, g, 120, p, 240}}},
        {hsBDG,
         {{"Projekt", &THeadInfo::Projekt, longProject, 0, 200, c, 300},
          {"Anlage", &THeadInfo::Anlage, longNumber, c, 0, W, 100},
          {"Datum", &THeadInfo::Datum, longDate, c, 100, W, 200},
          {"Projektnummer", &THeadInfo::ProjektNr, longNumber, c, 200, W, 300},
          {"Bearbeiter", &THeadInfo::Bearbeiter, longAuthor, c, 300, W, 400}}},
    };
    constexpr double PerUnit = 600.0 / 254;
    for (const auto& [style, cells] : styles) {
        TKopf k(QStringLiteral("Kopf"));
        k.SetStyle(style);
        // One reference for all cells of a style; each picture compared with it differs by a
        // single field.
        const QImage without = printed(k, empty);
        for (const TCell& cell : cells) {
            SCOPED_TRACE(testing::Message() << int(style) << " " << cell.Name);
            THeadInfo one = empty;
            one.*cell.Field = cell.Text;
            const QImage with = printed(k, one);
            test::SavePicture(with,
                              QStringLiteral("title_block_600dpi_%1_%2").arg(int(style)).arg(cell.Name));
            // the text's ink: what the block with the text has that the block without it has not (the
            // smoothed edges of the other texts may come out a little lighter or darker)
            const QRect inside(qCeil((20 + cell.X1) * PerUnit), qCeil((20 + cell.Y1) * PerUnit),
                               qFloor((cell.X2 - cell.X1) * PerUnit), qFloor((cell.Y2 - cell.Y1) * PerUnit));
            int drawn = 0, outside = 0;
            QRect spill;
            for (int y = 0; y < with.height(); ++y) {
                // The pictures are Format_RGB32, four bytes a pixel, so a row can be read as QRgb.
                const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
                for (int x = 0; x < with.width(); ++x) {
                    if (std::abs(qGray(a[x]) - qGray(b[x])) < 96) continue;
                    ++drawn;
                    if (!inside.contains(x, y)) {
                        ++outside;
                        // Grows from an empty rectangle to the bounds of everything found outside,
                        // for the failure message alone.
                        spill |= QRect(x, y, 1, 1);
                    }
                }
            }
            // Without this a text that was not drawn at all would pass the next check.
            EXPECT_GT(drawn, 1000);
            EXPECT_EQ(outside, 0) << "cell " << inside.x() << "," << inside.y() << " " << inside.width()
                                  << "x" << inside.height() << ", ink beyond it at " << spill.x() << ","
                                  << spill.y() << " " << spill.width() << "x" << spill.height();
        }
    }
}

TEST_F(TitleBlockDrawing, HiddenBlockDrawsOnlyTheOuterFrame) {
    OuterFrame = true;
    TKopf k(QStringLiteral("Kopf"));
    k.SetVisible(false);
    for (bool onScreen : {false, true}) {
        const THeadInfo info = headInfo(vmKarte);
        const Sheet s = onScreen ? screen([&](TDirect2DCanvas& c) { k.Draw(c, Paper, Margins, info); })
                                 : paper([&](TCanvas& c) { k.Draw(c, Paper, Margins, info); });
        EXPECT_TRUE(hLine(s, Margins.Top, Margins.Left + 10, Paper.X - Margins.Right - 10));
        // The checked area starts 20 units inside the printable one, clear of the frame's own
        // lines, so not one dark pixel may remain.
        EXPECT_EQ(ink(s, Margins.Left + 20, Margins.Top + 20, Paper.X - Margins.Right - 20,
                      Paper.Y - Margins.Bottom - 20),
                  0);
    }
}

TEST_F(TitleBlockDrawing, LayerLogHead) {
    TKopf k(QStringLiteral("Kopf"));
    const THeadInfo info = headInfo(vmVerzeichnis);
    const TPoint origin{250, 180};
    const int32_t width = 2540;
    const Sheet onPaper = paper([&](TCanvas& c) { k.BDGListDraw(c, info, 7, origin, width); });
    const Sheet onScreen = screen([&](TDirect2DCanvas& c) {
        // The paper form takes the head's origin as an argument, the screen form draws from the
        // target's own origin. The translation, about 94.5 and 68.0 DIP, brings both heads to the
        // same place, and one set of checks serves both.
        const TD2DPoint2F o = PointMM10ToDIP(origin);
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(o.x, o.y));
        k.BDGListDraw(c, info, 7, static_cast<float>(width));
    });
    test::SavePicture(onPaper.Img, QStringLiteral("layer_log_head_paper"));
    test::SavePicture(onScreen.Img, QStringLiteral("layer_log_head_screen"));
    for (const Sheet* s : {&onPaper, &onScreen}) {
        EXPECT_TRUE(hLine(*s, 180, 260, 250 + width - 10));
        EXPECT_TRUE(vLine(*s, 250 + 1120, 190, 570));
        EXPECT_TRUE(hLine(*s, 180 + 100, 250 + 1130, 250 + width - 10));
        // As in the BDG title block, the title's cell spans both rows, so the line at 100 begins
        // only at the divider 1120 units from the left.
        EXPECT_FALSE(hLine(*s, 180 + 100, 260, 250 + 1110));
        EXPECT_GT(ink(*s, 250 + 30, 190, 250 + 1090, 370), 100);  // the title
        EXPECT_GT(ink(*s, 250 + 1600, 180, 250 + width, 280), 5); // "Blatt:" and the page number
    }
}

/// A paper canvas that keeps every text drawn with the height of its font.
class TTextRecorder : public TBoundsCanvas {
public:
    struct TText {
        QString Text;
        int32_t Height;
        TPoint At;
    };
    std::vector<TText> Texts;
    void TextOut(int32_t X, int32_t Y, const QString& Text) override {
        // Taken before the base class draws. A font height may be negative, where GDI means the
        // character height by it, so only its size is kept.
        Texts.push_back({Text, std::abs(Font().Height), {X, Y}});
        TBoundsCanvas::TextOut(X, Y, Text);
    }
};

TEST_F(TitleBlockDrawing, LayerLogHeadSheetNumberIsWholeAndReadable) {
    // the number after "Blatt:" where the cell holds it, under the label where it does not; never
    // broken into digits, never below 2 mm
    TKopf k(QStringLiteral("Kopf"));
    const THeadInfo info = headInfo(vmVerzeichnis);
    for (const int32_t width : {1700, 1750, 1800, 1900, 2540}) {
        for (const int32_t page : {7, 12, 123}) {
            // A recorder for each head, so the texts of another width or page cannot be found by
            // mistake.
            TTextRecorder c;
            k.BDGListDraw(c, info, page, TPoint{0, 0}, width);
            const QString number = QString::number(page);
            const TTextRecorder::TText* found = nullptr;
            // Compares the whole text, so a number drawn digit by digit finds no match. The limit
            // on X keeps to the right part of the head; since the head starts at 0, At is measured
            // from its left edge.
            for (const auto& t : c.Texts)
                if (t.Text.trimmed() == number && t.At.X >= 1560) found = &t;
            // Has to stop the test here, as the checks below follow the pointer.
            ASSERT_NE(found, nullptr) << "page " << page << " in a head " << width << " wide";
            EXPECT_GE(found->Height, 20) << "page " << page << " in a head " << width << " wide";
            EXPECT_LT(found->At.X, width) << "page " << page << " in a head " << width << " wide";
        }
    }
}

TEST_F(TitleBlockDrawing, LayerLogHeadHoldsTheLayerLogLogoBesideItsTitle) {
    // with the layer-log logo shown, the head of the BDG 2 form draws it at the left of its title cell and
    // sets the title beside it, never under it
    TKopf k(QStringLiteral("Kopf"));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(qRgb(255, 0, 0));
    k.SetVerzLogo(std::make_unique<TMyBitmap>(logo));
    k.SetUseVerzLogo(true);
    const THeadInfo info = headInfo(vmVerzeichnis);
    const Sheet onPaper = paper([&](TCanvas& c) { k.BDGListDraw(c, info, 1, TPoint{0, 0}, 2540); });
    // Position (130, 100) lies inside the left part of the title's cell, the part the titles must
    // keep clear of below.
    EXPECT_EQ(onPaper.Img.pixel(onPaper.px(130), onPaper.px(100)), qRgb(255, 0, 0));
    // The same head once more into the recorder, since pixels cannot tell where a text begins.
    TTextRecorder c;
    k.BDGListDraw(c, info, 1, TPoint{0, 0}, 2540);
    int titles = 0;
    for (const auto& t : c.Texts)
        if (t.At.Y < 190 && t.At.X < 1120) {
            ++titles;
            EXPECT_GE(t.At.X, 260) << t.Text.toStdString() << " under the logo";
        }
    // Makes sure the loop has met at least one title; otherwise its check would pass without
    // testing anything.
    EXPECT_GT(titles, 0);
}

TEST_F(TitleBlockDrawing, SecondLogo) {
    TKopf k(QStringLiteral("Kopf"));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(qRgb(255, 0, 0));
    k.SetVerzLogo(std::make_unique<TMyBitmap>(logo));
    const TRect r{500, 500, 1000, 800};
    auto drawBoth = [&] {
        return std::pair{paper([&](TCanvas& c) { k.DrawVerzeichnisLogo(c, r); }),
                         screen([&](TDirect2DCanvas& c) { k.DrawVerzeichnisLogo(c, RectMM10ToDIP(r)); })};
    };
    // The picture is already set, so this shows that the switch alone decides.
    auto [off1, off2] = drawBoth(); // switched off: nothing
    // Red counts as dark for ink(), so a sum of zero rules out the logo anywhere on either sheet.
    EXPECT_EQ(ink(off1, 0, 0, Paper.X, Paper.Y) + ink(off2, 0, 0, Paper.X, Paper.Y), 0);
    EXPECT_EQ(off1.Img.pixel(off1.px(750), off1.px(650)), qRgb(255, 255, 255));
    k.SetUseVerzLogo(true);
    auto [on1, on2] = drawBoth();
    // (750, 650) is the centre of the rectangle 500..1000 by 500..800, which the logo covers even
    // if it keeps its square shape.
    EXPECT_EQ(on1.Img.pixel(on1.px(750), on1.px(650)), qRgb(255, 0, 0));
    EXPECT_EQ(on2.Img.pixel(on2.px(750), on2.px(650)), qRgb(255, 0, 0));
    EXPECT_TRUE(k.HasScreenVerzLogo());
    // Taking the logo away must drop the screen copy made from it as well, or the next screen
    // drawing could show the old picture.
    k.SetVerzLogo(nullptr);
    EXPECT_FALSE(k.HasScreenVerzLogo());
}

} // namespace
} // namespace kv
