// The CAD export writers: what they add to the model space, and the DXF as an independent reader sees it.

#include "core/foundation/cad_export.h"
#include "core/foundation/stream_font.h"
#include "support/dxf_check.h"
#include "platform/gdi/system_colors.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace kv {
namespace {

using test::EntitiesOfType;
using test::EntityKinds;
using test::FirstOfType;
using test::ReadDxfWithEzdxf;
using test::XY;

// Draws with the AcadAdd functions and AcadDrawGrid into a drawing held in memory, then checks the
// result from two sides. Some checks look at the entities in the model space directly; others save
// the drawing as DXF and compare what ezdxf, or in the last test ogrinfo, reads back. The fixture
// owns the application and a temporary folder, and a document must be active before anything is
// drawn or saved. Entity order matters throughout, because fills are expected before their
// outlines and results are picked by index.
constexpr double kPi = std::numbers::pi;

class CadExportTest : public ::testing::Test {
protected:
    // The drawing functions are handed App rather than a document, so one has to be active before
    // a test body runs. GoogleTest builds a new fixture for each test, so no entities carry over
    // between tests.
    CadExportTest() { App.AddDocument(); }
    IAcadModelSpace& MS() { return App.ActiveDocument().ModelSpace(); }
    // Joins the entity names in model space order without saving, so it can be used halfway
    // through a test. EntityKinds gives the same kind of list, but from the saved file.
    std::string Kinds() {
        QStringList k;
        for (int i = 0; i < MS().Count(); ++i)
            k << MS().Item(i)->EntityName();
        return k.join(QLatin1Char(' ')).toStdString();
    }
    // Saves the active document into the temporary folder and returns ezdxf's view of it as JSON.
    // The audit check is an EXPECT, so audit errors fail the test but the caller still gets the
    // data for its own checks.
    QJsonObject SaveAndRead(const QString& Name = QStringLiteral("out.dxf")) {
        const QString file = Dir.filePath(Name);
        App.ActiveDocument().SaveAs(file, acSaveTypeDXF);
        QJsonObject dxf = ReadDxfWithEzdxf(file);
        EXPECT_TRUE(dxf[QStringLiteral("audit_errors")].toArray().isEmpty());
        return dxf;
    }
    // Deletes the folder and the saved drawings in it when the fixture is destroyed.
    QTemporaryDir Dir;
    IAcadApplication App;
};

TEST_F(CadExportTest, RectangleIsASolidUnderItsOutline) {
    AcadAddRectangle(AcadPoint(10, -20), AcadPoint(110, -60), clBlue, App, false, clRed, 2);
    const QJsonObject dxf = SaveAndRead();
    // The fill has to come first: entities are drawn in file order, so a later fill would cover
    // the inner half of the outline.
    EXPECT_EQ(EntityKinds(dxf), "SOLID LWPOLYLINE");
    // A DXF SOLID takes its corners in a Z pattern, top left, top right, bottom left, bottom
    // right. Listing them around the edge would give a bow tie instead of a rectangle.
    const QJsonArray corners = FirstOfType(dxf, "SOLID")["points"].toArray();
    ASSERT_EQ(corners.size(), 4);
    EXPECT_EQ(XY(corners[0]), std::make_pair(10.0, -20.0));
    EXPECT_EQ(XY(corners[1]), std::make_pair(110.0, -20.0));
    EXPECT_EQ(XY(corners[2]), std::make_pair(10.0, -60.0));
    EXPECT_EQ(XY(corners[3]), std::make_pair(110.0, -60.0));
    EXPECT_EQ(FirstOfType(dxf, "SOLID")["true_color"].toInt(), 0xFF0000); // clRed is $0000FF
    const QJsonObject outline = FirstOfType(dxf, "LWPOLYLINE");
    // A TColor holds blue in its high byte and red in its low byte, while a DXF true colour is
    // RRGGBB. clBlue, $FF0000, must therefore arrive as 0x0000FF.
    EXPECT_EQ(outline["true_color"].toInt(), 0x0000FF);
    EXPECT_EQ(outline["lineweight"].toInt(), 20); // pen width 2 = 0.2 mm
    const QJsonArray pts = outline["points"].toArray();
    // The outline is closed by repeating its first point, so four corners give five points.
    ASSERT_EQ(pts.size(), 5);
    EXPECT_EQ(XY(pts[2]), std::make_pair(110.0, -60.0));
    EXPECT_EQ(XY(pts[4]), std::make_pair(10.0, -20.0));
}

TEST_F(CadExportTest, WhiteFillsAreLeftOutOfRectanglesAndPolygonsButNotCircles) {
    AcadAddRectangle(AcadPoint(0, 0), AcadPoint(10, -10), clBlack, App, false, clWhite);
    // The flag before the fill colour suppresses the fill when true, whatever the colour: even red
    // adds no SOLID here.
    AcadAddRectangle(AcadPoint(0, 0), AcadPoint(10, -10), clBlack, App, true, clRed);
    AcadAddPolygon({{0, 0}, {10, 0}, {10, -10}}, clBlack, App, false, clWhite);
    EXPECT_EQ(Kinds(), "LWPOLYLINE LWPOLYLINE LWPOLYLINE");

    AcadAddCircle(AcadPoint(50, -50), 21, clBlack, App, false, clWhite);
    AcadAddCircle(AcadPoint(50, -50), 21, clBlack, App, true, clRed);
    const QJsonObject dxf = SaveAndRead();
    // Only the first circle has a HATCH, as its flag is false; the second has the flag set and
    // adds just its CIRCLE.
    EXPECT_EQ(EntityKinds(dxf), "LWPOLYLINE LWPOLYLINE LWPOLYLINE HATCH CIRCLE CIRCLE");
    const QJsonObject hatch = FirstOfType(dxf, "HATCH");
    EXPECT_EQ(hatch["pattern"].toString().toStdString(), "SOLID");
    EXPECT_EQ(hatch["true_color"].toInt(), 0xFFFFFF);
    // The boundary is a true arc edge, not a polygon approximating the circle, so centre and
    // radius can be compared exactly.
    const QJsonObject edge = hatch["paths"].toArray()[0].toObject()["edges"].toArray()[0].toObject();
    EXPECT_EQ(edge["kind"].toString().toStdString(), "arc");
    EXPECT_EQ(XY(edge["center"]), std::make_pair(50.0, -50.0));
    EXPECT_DOUBLE_EQ(edge["radius"].toDouble(), 21);
}

TEST_F(CadExportTest, EllipseLiesAlongTheLongerSideOfItsBox) {
    AcadAddEllipse(AcadPoint(0, 0), AcadPoint(100, -40), clBlack, App, true, clWhite);
    AcadAddEllipse(AcadPoint(0, 0), AcadPoint(40, -100), clBlack, App, false, clYellow);
    AcadAddEllipse(AcadPoint(0, 0), AcadPoint(0, -100), clBlack, App, false, clYellow); // no width: nothing
    const QJsonObject dxf = SaveAndRead();
    EXPECT_EQ(EntityKinds(dxf), "ELLIPSE HATCH ELLIPSE");
    const auto ellipses = EntitiesOfType(dxf, "ELLIPSE");
    ASSERT_EQ(ellipses.size(), 2);
    EXPECT_EQ(XY(ellipses[0]["center"]), std::make_pair(50.0, -20.0));
    // The major axis is a vector from the centre, half the longer side: the 100 x 40 box gives
    // (50, 0), and the ratio is 20 / 50 = 0.4.
    EXPECT_EQ(XY(ellipses[0]["major_axis"]), std::make_pair(50.0, 0.0));
    EXPECT_DOUBLE_EQ(ellipses[0]["ratio"].toDouble(), 0.4);
    // For the 40 x 100 box the axis turns upright instead of the ratio becoming 2.5, since DXF
    // wants a ratio of at most 1.
    EXPECT_EQ(XY(ellipses[1]["major_axis"]), std::make_pair(0.0, 50.0));
    EXPECT_DOUBLE_EQ(ellipses[1]["ratio"].toDouble(), 0.4);
    EXPECT_NEAR(ellipses[1]["end_param"].toDouble() - ellipses[1]["start_param"].toDouble(), 2 * kPi, 1e-9);
    const QJsonObject edge =
        FirstOfType(dxf, "HATCH")["paths"].toArray()[0].toObject()["edges"].toArray()[0].toObject();
    EXPECT_EQ(edge["kind"].toString().toStdString(), "ellipse");
    EXPECT_EQ(XY(edge["major_axis"]), std::make_pair(0.0, 50.0));
    EXPECT_EQ(FirstOfType(dxf, "HATCH")["true_color"].toInt(), 0xFFFF00);
}

TEST_F(CadExportTest, PolylinesNeedTwoPointsPolygonsOne) {
    AcadAddPolyline({{5, -5}}, clBlack, App);
    EXPECT_EQ(MS().Count(), 0);
    AcadAddPolygon({}, clBlack, App, false, clRed);
    EXPECT_EQ(MS().Count(), 0);
    // Closing repeats the one point, which gives the outline the two points it needs. An area
    // needs more, so the red fill is left out.
    AcadAddPolygon({{5, -5}}, clBlack, App, false, clRed);
    ASSERT_EQ(Kinds(), "LWPOLYLINE");
    auto* single = dynamic_cast<IAcadLWPolyline*>(MS().Item(0));
    // Coordinates is a flat list of x and y in turn, so four numbers are two points.
    EXPECT_EQ(single->Coordinates(), (std::vector<double>{5, -5, 5, -5}));

    AcadAddPolyline({{0, 0}, {10, -10}, {20, 0}}, clGreen, App, 3);
    AcadAddPolygon({{0, 0}, {10, 0}, {10, -10}}, clBlack, App, false, clLime);
    const QJsonObject dxf = SaveAndRead();
    EXPECT_EQ(EntityKinds(dxf), "LWPOLYLINE LWPOLYLINE HATCH LWPOLYLINE");
    // Index 0 is still the one-point polygon from above; the polyline is 1 and the filled polygon
    // 2.
    const auto polys = EntitiesOfType(dxf, "LWPOLYLINE");
    EXPECT_EQ(polys[1]["points"].toArray().size(), 3);
    EXPECT_EQ(polys[1]["true_color"].toInt(), 0x008000);
    EXPECT_EQ(polys[1]["lineweight"].toInt(), 30);
    EXPECT_EQ(polys[2]["points"].toArray().size(), 4); // closed: the first point again
    const QJsonObject fill = FirstOfType(dxf, "HATCH");
    EXPECT_EQ(fill["pattern"].toString().toStdString(), "SOLID");
    EXPECT_EQ(fill["paths"].toArray()[0].toObject()["kind"].toString().toStdString(), "polyline");
}

TEST_F(CadExportTest, PatternHatchCarriesItsPatternLinesAndNoOutline) {
    AcadAddPatternHatch({{0, 0}, {30, 0}, {30, -100}, {0, -100}}, QStringLiteral("ANSI37"), 9.0, App);
    // An unknown pattern name throws and must leave nothing behind; the single HATCH expected
    // below proves that too.
    EXPECT_THROW(AcadAddPatternHatch({{0, 0}, {1, 0}, {1, 1}}, QStringLiteral("ANSI99"), 1.0, App),
                 ECadError);
    const QJsonObject dxf = SaveAndRead();
    EXPECT_EQ(EntityKinds(dxf), "HATCH");
    const QJsonObject h = FirstOfType(dxf, "HATCH");
    EXPECT_EQ(h["pattern"].toString().toStdString(), "ANSI37");
    EXPECT_EQ(h["solid"].toInt(), 0);
    EXPECT_EQ(h["pattern_type"].toInt(), 1);
    EXPECT_DOUBLE_EQ(h["scale"].toDouble(), 9.0);
    const QJsonArray lines = h["pattern_lines"].toArray();
    // ANSI37 is a cross hatch, so its definition holds two line families at right angles, 45 and
    // 135 degrees.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].toObject()["angle"].toDouble(), 45);
    EXPECT_DOUBLE_EQ(lines[1].toObject()["angle"].toDouble(), 135);
    const QJsonArray pts = h["paths"].toArray()[0].toObject()["points"].toArray();
    // Unlike the outlines, the hatch boundary does not repeat its first point: four corners stay
    // four points.
    ASSERT_EQ(pts.size(), 4);
    EXPECT_EQ(XY(pts[2]), std::make_pair(30.0, -100.0));
}

TEST_F(CadExportTest, EllipseArcRunsCounterClockwiseBetweenTheRays) {
    // Box 100 x 40: major axis horizontal; from the right end (0) to the top (90 degrees).
    AcadAddEllipseArc(0, 0, 100, -40, 100, -20, 50, 0, clBlack, App);
    // Box 40 x 100: major axis vertical; the ray to the right lies 270 degrees from it.
    AcadAddEllipseArc(0, 0, 40, -100, 40, -50, 20, 0, clBlack, App);
    AcadAddEllipseArc(0, 0, 0, -100, 40, -50, 20, 0, clBlack, App); // no width: nothing
    // Only the two arcs with a real box count. After the box come the start and end points, which
    // give the directions of two rays from the box centre.
    ASSERT_EQ(MS().Count(), 2);
    auto* a = dynamic_cast<IAcadEllipse*>(MS().Item(0));
    EXPECT_NEAR(a->StartAngle(), 0, 1e-12);
    EXPECT_NEAR(a->EndAngle(), kPi / 2, 1e-12);
    auto* b = dynamic_cast<IAcadEllipse*>(MS().Item(1));
    // Angles run counter-clockwise from the major axis, here pointing up. The ray to the right is
    // thus at 270 degrees and the ray to the top at 0.
    EXPECT_NEAR(b->StartAngle(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(b->EndAngle(), 0, 1e-12);

    const QJsonObject dxf = SaveAndRead();
    const auto arcs = EntitiesOfType(dxf, "ELLIPSE");
    ASSERT_EQ(arcs.size(), 2);
    EXPECT_NEAR(arcs[0]["start_param"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(arcs[0]["end_param"].toDouble(), kPi / 2, 1e-9);
    EXPECT_NEAR(arcs[1]["start_param"].toDouble(), 3 * kPi / 2, 1e-9);
    // The end angle of 0 reads back as a full turn, which keeps the end greater than the start:
    // the arc runs from 270 to 360 degrees.
    EXPECT_NEAR(arcs[1]["end_param"].toDouble(), 2 * kPi, 1e-9);
}

TEST_F(CadExportTest, EllipseArcAnglesAreConvertedToTheEllipseParameter) {
    // The ray at 45 degrees meets a flat ellipse (ratio 0.5) at parameter atan(2).
    AcadAddEllipseArc(-100, 50, 100, -50, 100, 100, -100, 0, clBlack, App);
    const QJsonObject dxf = SaveAndRead();
    const QJsonObject arc = FirstOfType(dxf, "ELLIPSE");
    // The half axes are 100 and 50, so the tangent of the parameter is tan(45) / 0.5 = 2. The ray
    // point (100, 100) lies off the ellipse; only its direction counts.
    EXPECT_NEAR(arc["start_param"].toDouble(), std::atan(2.0), 1e-9);
    EXPECT_NEAR(arc["end_param"].toDouble(), kPi, 1e-9);
}

TEST_F(CadExportTest, GridHasGreyMinorAndBlackMajorLines) {
    // After the rectangle come the minor and major step in x, then the minor and major step in y.
    AcadDrawGrid(App, Rect(0, -100, 100, -140), 10, 50, 10, 20);
    const QJsonObject dxf = SaveAndRead();
    std::vector<std::pair<double, int>> vertical, horizontal;
    for (const QJsonObject& l : EntitiesOfType(dxf, "LINE")) {
        const auto [x1, y1] = XY(l["start"]);
        const auto [x2, y2] = XY(l["end"]);
        // Sorts lines into vertical and horizontal by their x values, and checks that each spans
        // the whole rectangle.
        if (x1 == x2) {
            EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(-100.0, -140.0));
            vertical.emplace_back(x1, l["true_color"].toInt());
        } else {
            EXPECT_EQ(std::make_pair(x1, x2), std::make_pair(0.0, 100.0));
            horizontal.emplace_back(y1, l["true_color"].toInt());
        }
    }
    const int grey = 0x808080, black = 0;
    // No lines are expected at x 0 and 100, where the frame runs. At 50 there is one black line,
    // not a grey one with a black one on top.
    EXPECT_EQ(vertical, (std::vector<std::pair<double, int>>{{10, grey},
                                                             {20, grey},
                                                             {30, grey},
                                                             {40, grey},
                                                             {50, black},
                                                             {60, grey},
                                                             {70, grey},
                                                             {80, grey},
                                                             {90, grey}}));
    // Top below zero: downwards from Top - MinorY while above Bottom.
    EXPECT_EQ(horizontal, (std::vector<std::pair<double, int>>{{-110, grey}, {-120, black}, {-130, grey}}));
    const QJsonObject frame = FirstOfType(dxf, "LWPOLYLINE");
    EXPECT_EQ(frame["true_color"].toInt(), 0);
    EXPECT_EQ(XY(frame["points"].toArray()[2]), std::make_pair(100.0, -140.0));
}

TEST_F(CadExportTest, GridStepsFallBackToTheOtherValueOfTheirAxis) {
    // Top not below zero: upwards from Top + MinorY while below Bottom; MinorX 0 takes MajorX.
    AcadDrawGrid(App, Rect(0, 0, 100, 30), 0, 40, -1, 10);
    EXPECT_EQ(Kinds(), "LINE LINE LINE LINE LWPOLYLINE"); // x 40, 80; y 10, 20
    auto* first = dynamic_cast<IAcadLine*>(MS().Item(0));
    EXPECT_EQ(first->StartPoint().X, 40);
    EXPECT_EQ(first->TrueColor(), 0); // every line is a major line
    auto* h = dynamic_cast<IAcadLine*>(MS().Item(2));
    EXPECT_EQ(h->StartPoint().Y, 10);

    // No step at all on an axis: that axis has no lines, the frame is still drawn.
    App.AddDocument();
    // The new document is now the active one, so Kinds sees only what this call draws.
    AcadDrawGrid(App, Rect(0, -10, 50, -60), 0, 0, 0, 0);
    EXPECT_EQ(Kinds(), "LWPOLYLINE");
}

TEST_F(CadExportTest, TextsTakeStyleHeightAndAlignment) {
    IAcadText* t =
        AcadAddText(AcadPoint(120, -300), QStringLiteral("BK 1"), App, 35 / 1.8, QStringLiteral("MainFont"));
    // An aligned text is placed by its alignment point instead of its insertion point, so the two
    // calls belong together.
    t->SetAlignment(acAlignmentTopCenter);
    t->SetTextAlignmentPoint(AcadPoint(120, -300));
    AcadAddText(AcadPoint(0, 0), QStringLiteral("ohne Stil"), App, 10, QString());

    TStreamFont font;
    font.SetFontHeight(36);
    IAcadMText* byFont = AcadAddMText(AcadPoint(10, -10), 400, QStringLiteral("Sand"), &font, App,
                                      QStringLiteral("ProfilFont"));
    // The height is derived from the font as 36 / 1.8 = 20, the same factor as in the 35 / 1.8
    // above.
    EXPECT_DOUBLE_EQ(byFont->Height(), 20);
    IAcadMText* both =
        AcadAddMText(AcadPoint(10, -100), 400, QStringLiteral("Kies"), &font, App, QString(), 16);
    // An explicit height wins over the one from the font, which would again be 20.
    EXPECT_DOUBLE_EQ(both->Height(), 16);
    IAcadMText* none = AcadAddMText(AcadPoint(10, -200), 400, QStringLiteral("Ton"), nullptr, App, QString());
    EXPECT_DOUBLE_EQ(none->Height(), 2.5); // the drawing's default

    // The style gets its font after the text that names it was added; the saved text must still
    // refer to it. The two true values are bold and italic.
    IAcadTextStyle* main = App.ActiveDocument().TextStyles().Add(QStringLiteral("MainFont"));
    main->SetFont(QStringLiteral("Arial"), true, true, 0, 1);
    main->SetHeight(35 / 1.8);

    const QJsonObject dxf = SaveAndRead();
    const auto texts = EntitiesOfType(dxf, "TEXT");
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]["style"].toString().toStdString(), "MainFont");
    // In DXF, horizontal 1 is centre and vertical 3 is top, which together make up
    // acAlignmentTopCenter.
    EXPECT_EQ(texts[0]["halign"].toInt(), 1);
    EXPECT_EQ(texts[0]["valign"].toInt(), 3);
    EXPECT_EQ(XY(texts[0]["align_point"]), std::make_pair(120.0, -300.0));
    EXPECT_NEAR(texts[0]["height"].toDouble(), 35 / 1.8, 1e-12);
    EXPECT_EQ(texts[0]["true_color"].toInt(), 0);
    EXPECT_EQ(texts[1]["style"].toString().toStdString(), "Standard");
    const auto mtexts = EntitiesOfType(dxf, "MTEXT");
    ASSERT_EQ(mtexts.size(), 3);
    EXPECT_EQ(mtexts[0]["attachment"].toInt(), 1);
    EXPECT_EQ(mtexts[0]["style"].toString().toStdString(), "ProfilFont");
    EXPECT_DOUBLE_EQ(mtexts[0]["height"].toDouble(), 20);
    const QJsonObject style = dxf["styles"].toObject()["MainFont"].toObject();
    EXPECT_TRUE(style["bold"].toBool());
    EXPECT_TRUE(style["italic"].toBool());
}

TEST_F(CadExportTest, ColoursAreGdiColoursTurnedIntoRgb) {
    // The low byte is red: 0x00563412 splits into red 0x12, green 0x34 and blue 0x56.
    EXPECT_EQ(AcadColor(App, 0x00563412)->Red(), 0x12);
    EXPECT_EQ(AcadColor(App, 0x00563412)->Blue(), 0x56);
    // System colours become the RGB of the desktop scheme.
    const TColor face = ColorToRGB(clBtnFace);
    // Makes sure clBtnFace really was resolved to another value; otherwise the comparison below
    // would prove nothing.
    ASSERT_NE(face, clBtnFace);
    const auto c = AcadColor(App, clBtnFace);
    EXPECT_EQ(std::make_tuple(c->Red(), c->Green(), c->Blue()),
              std::make_tuple(GetRValue(face), GetGValue(face), GetBValue(face)));
    IAcadLine* line = AcadAddLine(AcadPoint(0, 0), AcadPoint(10, -10), 0x00563412, App);
    EXPECT_EQ(line->TrueColor(), 0x123456);
    EXPECT_EQ(line->LineWeight(), acLnWtByLwDefault); // no pen width given

    double r = 0, a = 0;
    CartesianToPolar(-3, 4, r, a);
    EXPECT_DOUBLE_EQ(r, 5);
    // atan2 keeps the quadrant: (-3, 4) lies at about 2.21 radians, while a plain atan(4 / -3)
    // would give about -0.93.
    EXPECT_DOUBLE_EQ(a, std::atan2(4.0, -3.0));
}

TEST_F(CadExportTest, ASecondReaderOpensTheDrawing) {
    AcadAddRectangle(AcadPoint(0, 0), AcadPoint(300, -1000), clBlack, App, false, clSilver, 2);
    AcadAddCircle(AcadPoint(150, -500), 21, clBlack, App, true, clWhite);
    AcadAddText(AcadPoint(10, -10), QStringLiteral("Bohrung 1"), App, 20, QString());
    AcadAddPatternHatch({{300, 0}, {330, 0}, {330, -1000}, {300, -1000}}, QStringLiteral("ANSI37"), 6, App);
    const QString file = Dir.filePath(QStringLiteral("second.dxf"));
    App.ActiveDocument().SaveAs(file, acSaveTypeDXF);

    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), file});
    // Also fails when ogrinfo cannot be started, so the GDAL tools must be installed and on the
    // path. The limit is two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The rectangle counts twice, as SOLID and outline; the unfilled circle, the text and the
    // hatch add one each, which makes 5.
    EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: 5"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Bohrung 1")));
    EXPECT_TRUE(out.contains(QStringLiteral("SubClasses (String) = AcDbEntity:AcDbHatch")));
}

} // namespace
} // namespace kv
