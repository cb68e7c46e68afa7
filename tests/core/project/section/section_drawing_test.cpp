// The cross-section drawn on paper and on screen (four boreholes, strata lines, a soil body, distance
// labels, the staff), its sizes, hit tests, selection, dropped soil symbols, the object overview and
// the inspector panel.

#include "core/column/levelling_staff.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/project/object_overview.h"
#include "core/project/placed_items.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/polylines.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "section_fixture.h"
#include "support/inspector_edits.h"
#include "support/pdf_words.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <string>

using namespace kv;

namespace {

/// Pixels darker than mid-grey in Area.
int darkCount(const QImage& Img, QRect Area) {
    int n = 0;
    Area = Area.intersected(Img.rect());
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += qGray(Img.pixel(x, y)) < 128;
    return n;
}

/// Pixels that are not white in Area.
int inkCount(const QImage& Img, QRect Area) {
    int n = 0;
    Area = Area.intersected(Img.rect());
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += Img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

/// Page units (1/10 mm) to pixels at 96 dpi, as both test canvases map them.
QPoint px(TPoint P) {
    return QPoint(int(P.X * 96.0 / 254), int(P.Y * 96.0 / 254));
}

/// A small square of pixels around P.
QRect around(TPoint P, int Radius = 2) {
    const QPoint c = px(P);
    return QRect(c.x() - Radius, c.y() - Radius, 2 * Radius + 1, 2 * Radius + 1);
}

/// Everything a section lends a borehole while drawing it.
struct TBorrowed {
    TSaveArray Measure;
    TPoint Position;
    bool ShowRod, ShowPileOnly, ShowScale;
    TAltSystem AltSystem;
    int32_t Scale;
    explicit TBorrowed(const TProfil& B)
        : Measure(B.Measure()), Position(B.Position()), ShowRod(B.ShowRod()), ShowPileOnly(B.ShowPileOnly()),
          ShowScale(B.ShowScale()), AltSystem(B.AltSystem()), Scale(B.Scale()) {}
    bool operator==(const TBorrowed&) const = default;
};

/// A free item whose drawing fails.
class TFailingItem : public TDrawItem {
    KV_CLASS(TFailingItem)
public:
    TFailingItem() = default;
    void Draw(TPoint, TCanvas&) override { throw std::runtime_error("kaputt"); }
    void Draw(TDirect2DCanvas&) override { throw std::runtime_error("kaputt"); }
};

class SectionDrawing : public test::SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        b4 = addBorehole("B 4", 30, 160, 99.8);
        s = std::make_unique<TSchnitt>();
        s->SetXPos(200);
        s->SetYPos(100);
        s->MessLatte()->SetVisible(true);
        s->SetHorzScale(500);
        TSaveArray m = s->Measure();
        m[3] = 0; // no soil-group column
        m[8] = 0; // no soil-class column
        s->SetMeasure(m);
        fill(*s, {b1, b2, b3, b4});
        w = s->GetColumnWidth() / 2;
        // The base of the sand (2.5 m) through all four columns, red.
        sand = line({{w / 2, z(b1, 2.4)},
                     {50 - w / 2, z(b2, 2.4)},
                     {50 + w / 2, z(b2, 2.4)},
                     {110 - w / 2, z(b3, 2.4)},
                     {110 + w / 2, z(b3, 2.4)},
                     {170 - w / 2, z(b4, 2.4)}});
        sand->SetColor(clRed);
        sand->SetLineWidth(6);
        // The gravelly sand between B 1 and B 2 as a soil body with the sand pattern.
        ASSERT_TRUE(s->StartLine(ltCrossLayer));
        body = dynamic_cast<TSoilPolygon*>(s->CurItem);
        ASSERT_TRUE(body);
        hookAll(
            body,
            {{w / 2, z(b1, 2.6)}, {50 - w / 2, z(b2, 2.6)}, {50 - w / 2, z(b2, 3.9)}, {w / 2, z(b1, 3.9)}});
        TPatternStruc pattern = body->Pattern();
        pattern[0].Pattern = 5;
        body->SetPattern(pattern);
        body->SetColor(clBlue);
        s->UnmarkItems();
    }

    double z(TProfil* B, double Depth) const { return B->FPAltitude() - s->TopAlt - Depth; }

    void hookAll(TRealPolygon* L, std::initializer_list<std::pair<double, double>> Points) {
        for (auto [x, zz] : Points) {
            L->LinePoints().Add(L->MakePoint(x, zz));
            ASSERT_TRUE(s->HookLayer(s->RealToLog(x, zz), true,
                                     dynamic_cast<THookPoint*>(L->Point(L->PointCount() - 1))));
        }
    }
    TRealPolyLine* line(std::initializer_list<std::pair<double, double>> Points) {
        EXPECT_TRUE(s->StartLine(ltRealPolyline));
        auto* l = dynamic_cast<TRealPolyLine*>(s->CurItem);
        hookAll(l, Points);
        return l;
    }

    QImage paper() {
        QImage img = test::BlankImage(2100, 700);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        s->Draw(c);
        return img;
    }
    QImage screen() {
        QImage img = test::BlankImage(2100, 700);
        TDirect2DCanvas d(&img);
        d.BeginDraw();
        D2DCreateBrushes(&d);
        s->Draw(d);
        EXPECT_EQ(d.RenderTarget().GetTransform(), TD2DMatrix3x2F::Identity());
        d.EndDraw();
        return img;
    }
    /// The symbol of pattern K of a soil body (read out of the packed record).
    static int32_t pattern(const TSoilPolygon* P, size_t K) {
        const int32_t id = P->Pattern()[K].Pattern;
        return id;
    }
    std::vector<TBorrowed> borrowed() const {
        return {TBorrowed(*b1), TBorrowed(*b2), TBorrowed(*b3), TBorrowed(*b4)};
    }

    std::unique_ptr<TSchnitt> s;
    TProfil* b4 = nullptr;
    double w = 0;
    TRealPolyLine* sand = nullptr;
    TSoilPolygon* body = nullptr;
};

TEST_F(SectionDrawing, PaperAndScreenShowTheSameSection) {
    SchnittArrow = true;
    SchnittScaleText = true;
    ScaleText = QStringLiteral("m NN");
    // The boreholes keep their own layout: another system, scale and widths than the section's->
    b2->SetAltSystem(taSealevel);
    b2->SetScale(50);
    TSaveArray m = b3->Measure();
    m[1] = 900;
    m[10] = 77;
    b3->SetMeasure(m);
    const std::vector<TBorrowed> before = borrowed();

    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(onScreen ? "screen" : "paper");
        const QImage img = onScreen ? screen() : paper();
        test::SavePicture(img, onScreen ? "section_four_screen" : "section_four_paper");
        EXPECT_EQ(borrowed(), before);

        // The distance lines: B 2 is 50 m from B 1, B 4 60 m from B 3.
        TSchnitt::TDistanceLabel l2, l4;
        ASSERT_TRUE(s->GetDistanceLabel(b2, l2));
        ASSERT_TRUE(s->GetDistanceLabel(b4, l4));
        EXPECT_EQ(l2.Text, "50.00 m");
        EXPECT_EQ(l4.Text, "60.00 m");
        EXPECT_EQ(l2.X2 - l2.X1, 1000); // 50 m at 1:500
        EXPECT_EQ(l4.X1, l2.X1 + 2200);
        // 250 below the lowest bottom (93.6 m, 8.75 m below the top), 200 more for the altitude scale.
        EXPECT_EQ(l2.Y, s->YPos() + 250 + 875 + 200);
        // (On screen the line is half a pixel wide: grey.)
        EXPECT_GT(inkCount(img, around(TPoint{(l2.X1 + l2.X2) / 2, l2.Y}, 1)), 0);
        EXPECT_GT(inkCount(img, around(TPoint{l2.X1, l2.Y - 8}, 1)), 0); // the left tick
        // The arrowheads fill the space below the line at both ends; the middle stays empty.
        EXPECT_GT(darkCount(img, around(TPoint{l2.X2 - 11, l2.Y + 6}, 1)), 0);
        EXPECT_GT(darkCount(img, around(TPoint{l2.X1 + 11, l2.Y + 6}, 1)), 0);
        EXPECT_EQ(inkCount(img, around(TPoint{(l2.X1 + l2.X2) / 2, l2.Y + 10}, 1)), 0);
        // The text stands above the line, in the middle.
        EXPECT_GT(darkCount(img, QRect(px({(l2.X1 + l2.X2) / 2, l2.Y - 60}) - QPoint(12, 0), QSize(25, 18))),
                  0);

        // The red strata line between B 3 and B 4, and the soil body's hatch between B 1 and B 2.
        const TPoint redMid = s->RealToLog(140, (sand->Point(4)->Z() + sand->Point(5)->Z()) / 2);
        EXPECT_GT(test::CountColor(img, qRgb(255, 0, 0), around(redMid, 3)), 0);
        const TPoint bodyMid = s->RealToLog(25, (body->Point(0)->Z() + body->Point(2)->Z()) / 2);
        EXPECT_GT(inkCount(img, around(bodyMid, 8)), 10);

        // One staff for the section, left of the first column, with the scale text above it.
        const TPoint rod{s->XPos() + s->MessLatte()->XOffSet() + 7, s->YPos() + s->TopTextHeight()};
        EXPECT_GT(darkCount(img, QRect(px(rod) - QPoint(1, 0), QSize(3, 300))), 100);
        EXPECT_GT(darkCount(img, QRect(px({s->XPos() + s->MessLatte()->XOffSet(),
                                           s->YPos() + s->TopTextHeight() - 50 - s->MessLatte()->YShift()}) -
                                           QPoint(10, 0),
                                       QSize(21, 12))),
                  0);
    }
    // The text band of the columns became the section's->
    EXPECT_EQ(s->TopTextHeight(), b1->TopTextHeight());
}

TEST_F(SectionDrawing, StoredWidthsAtTheEndsOfTheRangeSaturate) {
    // the column widths of the section and the heights of a borehole's text band are kept as a damaged
    // file gives them: the column width, the axis and the drawing width the section is laid out with,
    // and the text band above a column, saturate instead of wrapping round, and the section with its
    // columns draws on paper and on the screen (the test build aborts on a wrapped sum)
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    const TSaveArray sound = s->Measure(), soundBorehole = b1->Measure();
    for (size_t i = 0; i < 10; ++i)
        for (int32_t v : {Max, Min}) {
            SCOPED_TRACE("width " + std::to_string(i) + " = " + std::to_string(v));
            TSaveArray m = sound;
            m[i] = v;
            s->SetMeasure(m);
            const bool inTotal = i != 4 && i != 5; // the name and base heights are no widths
            if (inTotal) EXPECT_EQ(s->GetColumnTotalWidth() > 0, v == Max);
            if (i == 0 || i == 6) EXPECT_EQ(s->GetAxisOffset() > 0, v == Max);
            EXPECT_EQ(s->GetDrawWidth() > 0, !inTotal || v == Max);
            paper();
            screen();
        }
    s->SetMeasure(sound);
    for (int32_t v : {Max, Min}) {
        TSaveArray m = soundBorehole;
        m[4] = v; // the name's height
        b1->SetMeasure(m);
        EXPECT_EQ(b1->TopTextHeight() > 0, v == Max);
    }
}

TEST_F(SectionDrawing, OneStaffForTheSectionOrOneForEachColumn) {
    // B 2's own staff would stand left of its column, beside B 1's descriptions.
    b2->SetShowRod(true);
    const int32_t b2X = s->XPos() + 1000; // 50 m at 1:500
    const QRect b2Rod(px({b2X - 120, s->YPos() + 500}), px({b2X - 70, s->YPos() + 900}));
    paper();
    const int withOne = darkCount(paper(), b2Rod);
    s->SetOneRod(false);
    const QImage own = paper();
    test::SavePicture(own, "section_own_staffs");
    EXPECT_GT(darkCount(own, b2Rod), withOne + 100);
    EXPECT_TRUE(b2->ShowRod());
}

TEST_F(SectionDrawing, DistanceTextsKeepBetweenTheirTicks) {
    // at 1:500 the distances stand whole between their ticks; at 1:20000 the columns stand close and
    // the texts are set smaller or cut with an ellipsis, never running past their ticks
    for (const int32_t scale : {500, 20000}) {
        SCOPED_TRACE(scale);
        s->SetHorzScale(scale);
        test::TRecordingCanvas c;
        s->Draw(c);
        for (TProfil* b : {b2, b3, b4}) {
            TSchnitt::TDistanceLabel l;
            ASSERT_TRUE(s->GetDistanceLabel(b, l));
            int found = 0;
            for (const auto& t : c.Texts) {
                TStreamFont f;
                f.SetFontName(c.Font().Name);
                f.SetFontHeight(t.FontHeight);
                if (t.Y >= l.Y || t.Y < l.Y - 100 || t.X + 1 < l.X1 || t.X > l.X2) continue;
                ++found;
                EXPECT_LE(t.X + TextBoxWidth(t.Text, f), l.X2 + 2) << t.Text.toStdString();
                if (scale == 500) EXPECT_EQ(t.Text, l.Text);
            }
            EXPECT_GE(found, 1) << l.Text.toStdString();
        }
    }
}

TEST_F(SectionDrawing, LayerTextsEndBeforeTheNextColumn) {
    // Long layer texts in every column, the columns closer than their width at the chosen scale: each
    // column's texts are fitted into the room up to the next column, which keeps its own; the last
    // column keeps the full text width. The section still notes the columns that overlap.
    const QString longText = QStringLiteral("Sand, schwach schluffig, kiesig, mit Steinen und Holzresten, "
                                            "erdfeucht, mitteldicht gelagert, braun bis dunkelbraun");
    for (TProfil* b : {b1, b2, b3, b4})
        for (int32_t i = 0; i < b->Layers()->Count(); ++i)
            b->Layers()->ItemAs<TLayer>(i)->SetDescriptionText(longText);
    TSaveArray m = s->Measure();
    m[7] = 500; // 5 cm of layer text right of the log
    s->SetMeasure(m);
    const int64_t total = s->GetColumnTotalWidth();
    // B 1 and B 2 are 50 m apart: at this scale their columns are 3 cm closer than a column is wide
    s->SetHorzScale(Round32(50.0 * 10000 / double(total - 300)));
    test::TRecordingCanvas c;
    s->Draw(c);
    std::vector<int32_t> lefts;
    for (int32_t i = 0; i < s->DrawItems().Count(); ++i)
        if (auto* item = dynamic_cast<const TProfilImSchnitt*>(s->DrawItems().Items(i)); item && item->Profil())
            lefts.push_back(item->DrawRect().Left);
    std::sort(lefts.begin(), lefts.end());
    ASSERT_EQ(lefts.size(), 4u);
    ASSERT_LT(lefts[1] - lefts[0], total) << "the columns overlap at this scale";
    int texts = 0, lastColumn = 0;
    for (const auto& t : c.Texts) {
        QString line = t.Text;
        line.remove(QChar(0x2026));
        if (line.trimmed().size() < 3 || !longText.contains(line.trimmed())) continue; // not a layer text
        TStreamFont f;
        f.SetFontName(c.Font().Name);
        f.SetFontHeight(t.FontHeight);
        const auto next = std::upper_bound(lefts.begin(), lefts.end(), t.X);
        if (next == lefts.end()) {
            ++lastColumn;
            continue;
        }
        ++texts;
        EXPECT_LE(t.X + TextBoxWidth(t.Text, f), *next + 2) << t.Text.toStdString() << " at " << t.X;
    }
    EXPECT_GT(texts, 0);
    EXPECT_GT(lastColumn, 0);
    // the section's own widths stay as they were
    EXPECT_EQ(s->Measure()[7], 500);
}

TEST_F(SectionDrawing, StrataLinesBreakBehindTheColumnsTexts) {
    // Every layer described at length: the texts fill the band right of each column, which the strata
    // line and the soil body's edges cross on their way from one column's edge to the next. The lines
    // break behind the texts: no word is crossed that the columns alone do not cross.
    const QString longText = QStringLiteral("Sand, schwach schluffig, kiesig, mit Steinen und Holzresten, "
                                            "erdfeucht, mitteldicht gelagert, braun bis dunkelbraun");
    for (TProfil* b : {b1, b2, b3, b4})
        for (int32_t i = 0; i < b->Layers()->Count(); ++i)
            b->Layers()->ItemAs<TLayer>(i)->SetDescriptionText(longText);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto crossed = [&](bool Screen) {
        const QString file = dir.filePath(Screen ? QStringLiteral("screen.pdf") : QStringLiteral("paper.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setResolution(254);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setPageSize(QPageSize(QSizeF(500, 250), QPageSize::Millimeter));
            if (Screen) {
                TDirect2DCanvas c(&pdf, 254.0f / 96.0f);
                c.BeginDraw();
                D2DCreateBrushes(&c);
                s->Draw(c);
                c.EndDraw();
            } else {
                TPainterCanvas c(&pdf);
                c.SetMapMode(MM_ANISOTROPIC);
                c.SetWindowExtEx(254, 254);
                c.SetViewportExtEx(254, 254);
                s->Draw(c);
            }
        }
        return test::WordsCrossedByLines(test::ReadPdfPage(file));
    };
    paper(); // the text band is known from the second drawing on
    const QStringList withLines[] = {crossed(false), crossed(true)};
    for (TDrawItem* line : std::initializer_list<TDrawItem*>{sand, body}) {
        s->CurItem = line;
        s->DeleteCurItem();
    }
    const QStringList alone[] = {crossed(false), crossed(true)};
    for (int screen : {0, 1}) {
        SCOPED_TRACE(screen ? "screen" : "paper");
        ASSERT_FALSE(test::ReadPdfPage(dir.filePath(screen ? QStringLiteral("screen.pdf")
                                                           : QStringLiteral("paper.pdf")))
                         .Words.empty());
        QStringList added;
        for (const QString& w : withLines[screen])
            if (!alone[screen].contains(w)) added << w;
        EXPECT_TRUE(added.isEmpty()) << added.join(QChar('\n')).toStdString();
    }
}

TEST_F(SectionDrawing, DistanceLabelsOnlyForColumnsApart) {
    // A borehole at the same place as the one before it stands at distance 0 from it but not from
    // the first one; a section of boreholes at one place labels nothing.
    TSchnitt same;
    TProfil* twin = addBorehole("B 1a", 0, 0, 101);
    fill(same, {b1, twin});
    TSchnitt::TDistanceLabel l;
    EXPECT_FALSE(same.GetDistanceLabel(b1, l));
    EXPECT_FALSE(same.GetDistanceLabel(twin, l));
    EXPECT_FALSE(s->GetDistanceLabel(b1, l));
    EXPECT_FALSE(s->GetDistanceLabel(twin, l)); // not in the section
    s->SetShowDistance(false);
    EXPECT_FALSE(s->GetDistanceLabel(b2, l));
    s->SetShowDistance(true);
    s->SetShowScale(false);
    ASSERT_TRUE(s->GetDistanceLabel(b3, l));
    EXPECT_EQ(l.Y, s->YPos() + 250 + 875);
    EXPECT_EQ(l.Text, "60.00 m");
}

TEST_F(SectionDrawing, SizesAndFrame) {
    const int32_t drawWidth = s->GetColumnTotalWidth() + 3400; // 170 m at 1:500
    EXPECT_EQ(s->GetDrawWidth(), drawWidth);
    // The staff reaches 15 x 10 + 100 left of the section.
    EXPECT_EQ(s->MetaWidth(), drawWidth + 250);
    // the mirrored staff stands the axis offset right of the drawing and reaches as far right
    s->SetMirrorAxis(true);
    EXPECT_EQ(s->MetaWidth(), drawWidth + 250 + s->GetAxisOffset() + 250);
    s->MessLatte()->SetVisible(false);
    EXPECT_EQ(s->MetaWidth(), drawWidth);
    s->MessLatte()->SetVisible(true);
    s->SetMirrorAxis(false);
    EXPECT_EQ(s->MetaHeight(), 875 + 100 + 100 + 200);
    TRect r;
    s->GetRectCurItem(r);
    EXPECT_EQ(r, (TRect{200, 100, 200 + drawWidth + 250, 100 + 1275}));
    s->CurItem = sand;
    s->GetRectCurItem(r);
    EXPECT_EQ(r, sand->DrawRect());
    s->CurItem = nullptr;

    // A blow-count diagram on the right of the last borehole widens the section.
    b4->SetShowSchlagzahl(true);
    b4->SetPenetrationDiagramType(spRight);
    EXPECT_EQ(s->GetDrawWidth(),
              drawWidth + b4->Schlagzahldiagramm()->Width() + b4->PenetrationDistance() + 100);
    b4->SetShowSchlagzahl(false);

    const TD2DRectF f = s->DIP_Rect();
    EXPECT_FLOAT_EQ(f.right, MM10ToDIP(3400.0f));
    EXPECT_FLOAT_EQ(f.bottom, MM10ToDIP(875.0f));
    EXPECT_EQ(s->Transformation(), TD2DMatrix3x2F::Translation(MM10ToDIP(200.0f), MM10ToDIP(300.0f)));

    // A metafile starts at the staff's left end.
    QImage img = test::BlankImage(10, 10);
    TPainterCanvas c(&img);
    s->DrawToMeta(c);
    EXPECT_EQ(c.Mapping().WindowOrg, (TPoint{200 - 250, 100}));
}

TEST_F(SectionDrawing, AltitudeTextFollowsTheSystem) {
    NNText = QStringLiteral("m ü. NN");
    SiteText = QStringLiteral("Baustelle");
    const std::pair<TAltSystem, QString> cases[] = {
        {taBenchmark, "Festpunkt"}, {taSealevel, "m ü. NN"}, {taSite, "Baustelle"}, {taSurface, ""}};
    for (const auto& [system, text] : cases) {
        s->SetAltsystem(system);
        EXPECT_EQ(s->AltitudeText(), text);
    }
}

TEST_F(SectionDrawing, MirroredStaffRightOfTheLastColumn) {
    // The mirrored staff stands 100 right of its origin, 15 wide.
    auto staffPixels = [&](const QImage& img) {
        const int32_t x = s->GetPolygonOffset().X + s->GetDrawWidth() + 100;
        const int32_t y = s->YPos() + s->TopTextHeight();
        return darkCount(img, QRect(px({x, y}), px({x + 15, y + 800})));
    };
    paper(); // the text band is known from the second drawing on
    EXPECT_EQ(staffPixels(paper()), 0);
    s->SetMirrorAxis(true);
    const QImage p = paper();
    const QImage d = screen();
    test::SavePicture(d, "section_mirrored_screen");
    EXPECT_GT(staffPixels(p), 20);
    EXPECT_GT(staffPixels(d), 20);

    // the picture of the section holds the mirrored staff with its labels, and nothing lies beyond it
    const int32_t width = s->MetaWidth();
    QImage meta = test::BlankImage(width * 96 / 254 + 60, 700);
    {
        TPainterCanvas c(&meta);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        s->DrawToMeta(c);
    }
    test::SavePicture(meta, "section_mirrored_meta");
    const int right = width * 96 / 254;
    EXPECT_GT(inkCount(meta, QRect(right - 100 * 96 / 254, 0, 100 * 96 / 254, 700)), 20); // the labels
    EXPECT_EQ(inkCount(meta, QRect(right + 1, 0, 60, 700)), 0);
}

TEST_F(SectionDrawing, SoilBodyIsColouredOnPaperAsOnScreen) {
    const TColor colour = SymbolLibrary->GetSymbolColor(5);
    ASSERT_NE(colour, clNone);
    const QRgb rgb = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    const TRect r = body->DrawRect();
    const QRect area = QRect(px({r.Left, r.Top}), px({r.Right, r.Bottom})).normalized();
    const bool keep = ColorPrint;
    paper(); // the text band is known from the second drawing on
    ColorPrint = false;
    EXPECT_EQ(test::CountColor(paper(), rgb, area), 0);
    ColorPrint = true;
    const QImage p = paper();
    test::SavePicture(p, "section_soil_body_colour_paper");
    EXPECT_GT(test::CountColor(p, rgb, area), 100);
    EXPECT_GT(test::CountColor(screen(), rgb, area), 100);
    ColorPrint = keep;
}

TEST_F(SectionDrawing, FailingItemLeavesBoreholesAndTransformIntact) {
    const std::vector<TBorrowed> before = borrowed();
    // The failing item lies between the columns of B 2 and B 3 in the draw order.
    s->DrawItems().Insert(2, new TFailingItem);
    QImage img = test::BlankImage(100, 100);
    TPainterCanvas c(&img);
    EXPECT_THROW(s->Draw(c), std::runtime_error);
    EXPECT_EQ(borrowed(), before);
    TDirect2DCanvas d(&img);
    d.BeginDraw();
    const TD2DMatrix3x2F t0 = TD2DMatrix3x2F::Translation(3, 4);
    d.RenderTarget().SetTransform(t0);
    EXPECT_THROW(s->Draw(d), std::runtime_error);
    EXPECT_EQ(d.RenderTarget().GetTransform(), t0);
    d.EndDraw();
    EXPECT_EQ(borrowed(), before);
}

TEST_F(SectionDrawing, ScreenHitTests) {
    screen();
    auto at = [&](TPoint P) { return PointMM10ToDIP(P); };
    const TD2DMatrix3x2F id = TD2DMatrix3x2F::Identity();
    TObject* hit = nullptr;
    // Inside the frame, above the lines: the section itself.
    EXPECT_EQ(s->D2IsHit(at(s->RealToLog(80, -0.5)), id, hit), cpInSpecial);
    EXPECT_EQ(hit, s.get());
    // On the red line between B 3 and B 4.
    const TPoint onLine = s->RealToLog((sand->Point(4)->X() + sand->Point(5)->X()) / 2,
                                       (sand->Point(4)->Z() + sand->Point(5)->Z()) / 2);
    EXPECT_EQ(s->D2IsHit(at(onLine), id, hit), cpInSpecial);
    EXPECT_EQ(hit, sand);
    // A marked line answers with its point.
    sand->SetMarked(true);
    screen();
    const TPoint corner = s->RealToLog(sand->Point(4)->X(), sand->Point(4)->Z());
    EXPECT_EQ(s->D2IsHit(at(corner), id, hit), cpInCrossLayerPoint);
    EXPECT_EQ(hit, sand->Point(4));
    sand->SetMarked(false);
    // Inside the soil body.
    EXPECT_EQ(s->D2IsHit(at(s->RealToLog(25, (body->Point(0)->Z() + body->Point(2)->Z()) / 2)), id, hit),
              cpInSpecial);
    EXPECT_EQ(hit, body);
    // The staff comes first.
    const TPoint rod{s->XPos() + s->MessLatte()->XOffSet() + 7, s->YPos() + s->TopTextHeight() + 150};
    EXPECT_EQ(s->D2IsHit(at(rod), id, hit), cpInSpecial);
    EXPECT_EQ(hit, s->MessLatte());
    // Outside everything.
    EXPECT_EQ(s->D2IsHit(TD2DPoint2F{2, 2}, id, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
    // Under a view transform the same page point is found where the view shows it.
    const TD2DMatrix3x2F view = TD2DMatrix3x2F::Translation(40, 30);
    const TD2DPoint2F inFrame = at(s->RealToLog(80, -0.5));
    EXPECT_EQ(s->D2IsHit(TD2DPoint2F{inFrame.x + 40, inFrame.y + 30}, view, hit), cpInSpecial);
    EXPECT_EQ(hit, s.get());

    // Without boreholes the staff and the free items are still found.
    for (TProfil* b : {b1, b2, b3, b4})
        s->RemoveProfilOrCS(b, &boreholes);
    ASSERT_EQ(s->Count(), 0);
    // An empty section draws nothing and keeps the values of its last drawing.
    const double topAlt = s->TopAlt;
    const int32_t band = s->TopTextHeight();
    const QImage empty = paper();
    EXPECT_EQ(inkCount(empty, empty.rect()), 0);
    EXPECT_EQ(inkCount(screen(), empty.rect()), 0);
    EXPECT_EQ(s->TopAlt, topAlt);
    EXPECT_EQ(s->TopTextHeight(), band);
    EXPECT_EQ(s->D2IsHit(at(rod), id, hit), cpInSpecial);
    EXPECT_EQ(hit, s->MessLatte());
    EXPECT_EQ(s->D2IsHit(at(onLine), id, hit), cpInSpecial);
    EXPECT_EQ(hit, sand);
}

TEST_F(SectionDrawing, SelectingTheSectionAndItsItems) {
    // The section itself: selected once, then nothing changes.
    EXPECT_TRUE(s->ActivateObject(s.get()));
    EXPECT_TRUE(s->Marked());
    EXPECT_FALSE(s->ActivateObject(s.get()));
    // An item: the section loses its mark.
    EXPECT_TRUE(s->ActivateObject(sand));
    EXPECT_FALSE(s->Marked());
    EXPECT_EQ(s->CurItem, sand);
    EXPECT_TRUE(sand->Marked());
    EXPECT_FALSE(s->ActivateObject(sand));
    // Back to the section: the item loses its mark.
    EXPECT_TRUE(s->ActivateObject(s.get()));
    EXPECT_EQ(s->CurItem, nullptr);
    EXPECT_FALSE(sand->Marked());
    // Nothing: only the section's mark goes.
    EXPECT_TRUE(s->ActivateObject(nullptr));
    EXPECT_FALSE(s->Marked());
    EXPECT_FALSE(s->ActivateObject(nullptr));

    // Unmarking: the boreholes and their items, the staff and the free items.
    s->ActivateObject(body);
    b2->SetMarked(true);
    s->MessLatte()->SetMarked(true);
    s->UnmarkItems();
    EXPECT_FALSE(b2->Marked());
    EXPECT_FALSE(s->MessLatte()->Marked());
    EXPECT_FALSE(body->Marked());
    EXPECT_EQ(s->CurItem, nullptr);
}

TEST_F(SectionDrawing, DroppedSoilSymbols) {
    const TPoint inside = s->RealToLog(25, (body->Point(0)->Z() + body->Point(2)->Z()) / 2);
    const TPoint outside = s->RealToLog(80, -0.5);
    s->ActivateObject(sand);
    EXPECT_EQ(s->SoilPolygonAt(inside), body);
    EXPECT_EQ(s->SoilPolygonAt(outside), nullptr);
    EXPECT_TRUE(s->AcceptDrop(inside));
    EXPECT_FALSE(s->AcceptDrop(outside));
    // Asking changes no marks.
    EXPECT_FALSE(body->Marked());
    EXPECT_TRUE(sand->Marked());

    EXPECT_EQ(s->SetBA(inside, 10, ssLeft), body->DrawRect());
    EXPECT_EQ(pattern(body, 0), 10);
    s->SetBA(inside, 61, ssShift | ssCtrl | ssLeft);
    EXPECT_EQ(pattern(body, 3), 61);
    EXPECT_EQ(s->SetBA(outside, 20, ssLeft), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(pattern(body, 0), 10);

    // Of two bodies at the point the topmost takes the drop.
    ASSERT_TRUE(s->StartLine(ltCrossLayer));
    auto* top = dynamic_cast<TSoilPolygon*>(s->CurItem);
    for (auto [x, zz] : {std::pair{0.0, -3.0}, {40.0, -3.0}, {40.0, -6.0}, {0.0, -6.0}})
        top->LinePoints().Add(top->MakePoint(x, zz));
    ASSERT_EQ(s->SoilPolygonAt(s->RealToLog(20, -4.5)), top);
    s->SetBA(s->RealToLog(20, -4.5), 5, ssLeft);
    EXPECT_EQ(pattern(top, 0), 5);
    EXPECT_EQ(pattern(body, 0), 10);
}

TEST_F(SectionDrawing, ObjectOverview) {
    EXPECT_EQ(s->ExecOverview(), EditNothingDone);
    TOverviewRequest seen;
    RegisterEditor(QString::fromLatin1(OverviewEditorName), [&](void* Item) {
        auto* r = static_cast<TOverviewRequest*>(Item);
        seen = *r;
        r->ObjectList->FreeObject(sand); // the user deletes the current line
        return 1;
    });
    s->ActivateObject(sand);
    EXPECT_EQ(s->ExecOverview(), 1);
    RegisterEditor(QString::fromLatin1(OverviewEditorName), {});
    EXPECT_EQ(seen.Caption, "Übersicht: Zeichenobjekte");
    EXPECT_EQ(seen.ObjectList, &s->DrawItems());
    EXPECT_EQ(s->CurItem, nullptr);
    EXPECT_EQ(s->DrawItems().IndexOf(body), s->DrawItems().Count() - 1);
}

TEST_F(SectionDrawing, PlacedOnADrawingSheetAtTheEndsOfTheRange) {
    // a damaged file places the section on a drawing sheet at either end of the range: it is drawn
    // (and marked) at the far bound on paper and on the screen without wrapping a coordinate round
    // (the test build aborts on that), and keeps its own position
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    for (TPoint at : {TPoint{Max, 100}, TPoint{100, Max}, TPoint{Min, Min}}) {
        SCOPED_TRACE(testing::Message() << at.X << ", " << at.Y);
        TCrossSectionItem item;
        item.SetItemToDisplay(s.get());
        item.SetPosition(at);
        item.SetMarked(true);
        const TRect r = item.DrawRect();
        for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
            EXPECT_LE(std::abs(int64_t{v}), FarCoordinate);
        QImage img = test::BlankImage(60, 60);
        {
            TPainterCanvas c(&img);
            item.Draw(TPoint{0, 0}, c);
        }
        TDirect2DCanvas d(&img);
        d.BeginDraw();
        D2DCreateBrushes(&d);
        item.Draw(d);
        d.EndDraw();
        EXPECT_EQ(s->XPos(), 200);
        EXPECT_EQ(s->YPos(), 100);
    }
}

// The rightmost column 300 km along the section at 1:1, far past the 32-bit range of the sheet, with a
// blow-count diagram right of it: the diagram is placed against a side without a bound (a neighbour bound
// of INT64_MAX), and how far it reaches past that side saturates instead of wrapping round (the test
// build ends on a wrapped sum); the section draws on paper and on the screen.
TEST_F(SectionDrawing, ABlowCountDiagramFarPastTheSheetIsPlacedWithoutWrapping) {
    b4->SetX(30);
    b4->SetY(300000);
    b4->SetRechts(1030);
    b4->SetHoch(602000);
    s->SetHorzScale(1);
    // as the project shows them while the section is its view
    for (TProfil* b : {b1, b2, b3, b4})
        b->SetViewMode(vmSchnitt);
    b4->SetShowSchlagzahl(true);
    b4->SetPenetrationDiagramType(spRight);
    auto* d = static_cast<TSchlagzahldiagramm*>(b4->Schlagzahldiagramm());
    for (int32_t row = 0; row < 40; ++row)
        d->SetBlows(row, 5 + row);
    EXPECT_EQ(s->GetDrawWidth(), std::numeric_limits<int32_t>::max());
    paper();
    screen();
    EXPECT_TRUE(b4->ShowSchlagzahl());
    EXPECT_EQ(d->Blows(39), 44); // drawing changes nothing
}

class SectionPanel : public SectionDrawing {
protected:
    TInspectorBar bar{3, 20};
    TInspectorItem* item(int32_t Panel, int32_t Index) { return bar.Panel(Panel)->Item(Index); }
};

TEST_F(SectionPanel, ShowsEveryField) {
    s->SetName("Schnitt A-A");
    s->SetBearbeiter("Kl");
    s->SetAnlage("3.1");
    s->SetAltsystem(taSite);
    s->SetXYValues(false);
    s->SetShowPileOnly(true);
    s->SetupPanel(&bar);
    EXPECT_TRUE(bar.Panel(0)->Visible);
    EXPECT_TRUE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    EXPECT_EQ(bar.Panel(0)->Caption, "Profilschnitt");
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 8);
    EXPECT_EQ(bar.Panel(1)->Caption, "Darstellung");
    EXPECT_EQ(bar.Panel(1)->VisibleItemCount(), 18);

    EXPECT_EQ(item(0, 0)->TextValue, "Schnitt A-A");
    EXPECT_EQ(item(0, 1)->TextValue, "Kl");
    EXPECT_EQ(item(0, 3)->Hint, "Anlagenbezeichnung");
    EXPECT_EQ(item(0, 3)->TextValue, "3.1");
    EXPECT_EQ(item(0, 4)->PropertyType, ptValuesList);
    EXPECT_EQ(item(0, 4)->Values.Count(), 3);
    EXPECT_EQ(item(0, 4)->TextValue, "Baukote");
    EXPECT_EQ(item(0, 5)->TextValue, "Rechts-Hoch");
    EXPECT_EQ(item(0, 6)->Caption, "Horz. Maßstab 1:");
    EXPECT_EQ(item(0, 6)->IntValue(), 500);
    EXPECT_EQ(item(0, 7)->IntValue(), 100);
    // Millimetres: XPos 200 shows 20.
    EXPECT_EQ(item(1, 0)->Caption, "links [mm]");
    EXPECT_EQ(item(1, 0)->IntValue(), 20);
    EXPECT_EQ(item(1, 4)->Caption, "Säule [mm]");
    EXPECT_EQ(item(1, 4)->IntValue(), s->ProfilWidth() / 10);
    EXPECT_EQ(item(1, 11)->Hint, "vertikaler Abstand Maßstab-Bohrsäule");
    EXPECT_TRUE(item(1, 12)->BoolValue);
    EXPECT_EQ(item(1, 15)->PropertyType, ptButton);
    EXPECT_EQ(item(1, 15)->Caption, "Messlatte bearbeiten...");
    EXPECT_EQ(static_cast<TObject*>(item(1, 15)->Object), s->MessLatte());
    EXPECT_EQ(item(1, 17)->Caption, "Höhenmaßstab anzeigen");
}

TEST_F(SectionPanel, ReadsEveryFieldBack) {
    s->SetupPanel(&bar);
    const TSaveArray unchanged = s->Measure();
    // Every item confirmed as shown, everything comes back as it was.
    test::MarkAllEdited(bar);
    s->ReadPanel(&bar);
    EXPECT_EQ(s->Measure(), unchanged);
    EXPECT_EQ(s->XPos(), 200);

    item(0, 0)->TextValue = "Schnitt B-B";
    item(0, 2)->TextValue = "1.2.2026";
    item(0, 4)->TextValue = "NN-Höhe";
    item(0, 5)->TextValue = "Rechts-Hoch";
    item(0, 6)->TextValue = "2000";
    item(0, 7)->TextValue = "0"; // no scale: kept
    item(1, 0)->TextValue = "35";
    item(1, 4)->TextValue = "abc"; // no number: kept
    item(1, 10)->TextValue = "15";
    item(1, 13)->BoolValue = false;
    item(1, 14)->BoolValue = false;
    item(1, 16)->BoolValue = true;
    item(1, 17)->BoolValue = false;
    test::MarkAllEdited(bar);
    s->ReadPanel(&bar);
    EXPECT_EQ(s->Name(), "Schnitt B-B");
    EXPECT_EQ(s->DateText(), "1.2.2026");
    EXPECT_EQ(s->Altsystem(), taSealevel);
    EXPECT_FALSE(s->XYValues());
    EXPECT_EQ(s->HorzScale(), 2000);
    EXPECT_EQ(s->VertScale(), 100);
    EXPECT_EQ(s->XPos(), 350);
    EXPECT_EQ(s->ProfilWidth(), unchanged[1]);
    EXPECT_EQ(s->NameHeight(), 150);
    EXPECT_FALSE(s->ShowDistance());
    EXPECT_FALSE(s->OneRod());
    EXPECT_TRUE(s->MirrorAxis());
    EXPECT_FALSE(s->ShowScale());

    // A height reference outside the list keeps the section's->
    item(0, 4)->TextValue = "Gelände";
    test::MarkAllEdited(bar);
    s->ReadPanel(&bar);
    EXPECT_EQ(s->Altsystem(), taSealevel);
}

// The panel shows whole millimetres; an edit of another item keeps the tenths a width is stored in.
TEST_F(SectionPanel, AnEditKeepsWhatTheOtherItemsCannotShow) {
    s->SetClassWidth(155);
    s->SetBaseLineWidth(-33);
    s->SetupPanel(&bar);
    bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) {
        s->ReadPanel(&bar);
        s->SetupPanel(&bar);
    };
    test::TypeInto(bar, item(0, 1), "Kl");
    test::TypeInto(bar, item(1, 4), "25");
    EXPECT_EQ(s->Bearbeiter(), "Kl");
    EXPECT_EQ(s->ProfilWidth(), 250);
    EXPECT_EQ(s->ClassWidth(), 155);
    EXPECT_EQ(s->BaseLineWidth(), -33);
}

TEST_F(SectionPanel, BarWithOnePanelIsLeftAlone) {
    TInspectorBar one(1, 20);
    one.Panel(0)->Caption = "Bohrung";
    s->SetupPanel(&one);
    EXPECT_EQ(one.Panel(0)->Caption, "Bohrung");
    EXPECT_EQ(one.Panel(0)->Item(0)->TextValue, "");
    one.Panel(0)->Item(0)->TextValue = "anders";
    one.Panel(0)->Item(6)->TextValue = "5";
    test::MarkAllEdited(one);
    s->ReadPanel(&one);
    EXPECT_EQ(s->Name(), "Neuer Profilschnitt");
    EXPECT_EQ(s->HorzScale(), 500);
}

} // namespace
