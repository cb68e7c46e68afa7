// The CAD layer: entities, styles, line types, and the DXF file as an independent reader sees it.

#include "platform/cad/cad_application.h"
#include "platform/cad/cad_messages.h"
#include "support/dxf_check.h"
#include "platform/cad/dxf_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace kv {
namespace {

using test::EntitiesOfType;
using test::EntityKinds;
using test::FirstOfType;
using test::ExpectValidDxf;
using test::ReadDxfWithEzdxf;
using test::XY;

constexpr double kPi = std::numbers::pi;

// The result is owned by the caller. Used as *Color(...) in an argument, the object lives until
// the end of that full statement and no longer.
std::unique_ptr<IAcadAcCmColor> Color(IAcadApplication& App, int R, int G, int B) {
    auto c = App.CreateColor();
    c->SetRGB(R, G, B);
    return c;
}

// The members are initialised in the order they are declared, and each one needs those before it:
// App creates the document, and MS refers to the model space of Doc. Moving MS above Doc would
// read an uninitialised pointer.
class CadDocumentTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    IAcadApplication App;
    IAcadDocument* Doc = App.AddDocument();
    IAcadModelSpace& MS = Doc->ModelSpace();
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
};

TEST_F(CadDocumentTest, EveryEntityKindReadsBackWithItsValues) {
    Doc->SetSummaryTitle(QStringLiteral("Koral Vist Export"));
    IAcadTextStyle* style = Doc->TextStyles().Add(QStringLiteral("ProfilFont"));
    style->SetFont(QStringLiteral("Times New Roman"), true, false, 0, 1);
    // 35 / 1.8 has no short decimal form. Read back to within 1e-12, it shows that the writer does
    // not round heights to a few places.
    style->SetHeight(35 / 1.8);

    IAcadLine* line = MS.AddLine({10, -20, 0}, {110, -70, 0});
    // Three different bytes reveal swapped channels: the value has to come back as 0x123456.
    line->SetTrueColor(*Color(App, 0x12, 0x34, 0x56));
    line->SetLineWeight(20);

    // The letters ö and ß exist in the code page of the file, while ≤ does not and must be
    // escaped. Both kinds have to arrive unchanged.
    IAcadText* text = MS.AddText(QStringLiteral("Größe ≤ 5"), {200, -300, 0}, 16);
    text->SetStyleName(QStringLiteral("ProfilFont"));
    text->SetAlignment(acAlignmentMiddleLeft);
    // The alignment point differs from the insertion point on purpose, so the value read back
    // shows that this one was written as the point of alignment.
    text->SetTextAlignmentPoint({205, -310, 0});

    // Line break, braces and backslash all have a meaning of their own in MTEXT. They have to be
    // escaped so that the reader gets them back as plain text, with the pair \r\n turned into a
    // single \n.
    IAcadMText* mtext = MS.AddMText({300, -400, 0}, 500, QStringLiteral("Sand, schluffig\r\n{Kies} a\\b"));
    mtext->SetHeight(20);
    mtext->SetAttachmentPoint(acAttachmentPointMiddleLeft);
    mtext->SetStyleName(QStringLiteral("ProfilFont"));

    // The coordinates are flat x, y, z triples: nine numbers make three points.
    MS.AddPolyline({0, 0, 0, 100, 0, 0, 100, -50, 0});
    // The corners of a SOLID run in a zigzag, not round the outline: the third lies below the
    // first and the fourth below the second. The fourth is checked below as (40, -30).
    MS.AddSolid({0, 0, 0}, {40, 0, 0}, {0, -30, 0}, {40, -30, 0})->SetTrueColor(*Color(App, 255, 0, 0));
    MS.AddCircle({500, -500, 0}, 21);
    // The axis is a vector from the centre, not a point in the drawing. With length 50 and ratio
    // 0.4 the short half axis is 20.
    IAcadEllipse* ellipse = MS.AddEllipse({600, -600, 0}, {50, 0, 0}, 0.4);
    ellipse->SetStartAngle(kPi / 2);
    ellipse->SetEndAngle(kPi);

    IAcadCircle* boundary = MS.AddCircle({700, -700, 0}, 30);
    IAcadHatch* solid = MS.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("SOLID"), true);
    solid->AppendOuterLoop({boundary});
    solid->SetTrueColor(*Color(App, 0, 255, 0));
    // The boundary is deleted after the hatch has taken it as its loop. The hatch must keep the
    // shape itself, as the arc of radius 30 read from the file shows.
    boundary->Delete();

    // The first point is repeated at the end to close the box. Since the box is deleted before
    // saving, only the polyline drawn earlier remains as an LWPOLYLINE in the file.
    IAcadLWPolyline* box =
        MS.AddPolyline({0, -1000, 0, 30, -1000, 0, 30, -1200, 0, 0, -1200, 0, 0, -1000, 0});
    IAcadHatch* ansi = MS.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("ANSI37"), true);
    ansi->AppendOuterLoop({box});
    ansi->SetPatternScale(6);
    box->Delete();

    // This boundary is not deleted, so an ELLIPSE stands before the last HATCH in the file. The
    // pattern name in small letters must be found as well.
    IAcadEllipse* eb = MS.AddEllipse({800, -800, 0}, {0, 50, 0}, 0.5);
    MS.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("solid"), true)->AppendOuterLoop({eb});

    const QString file = Path(QStringLiteral("all.dxf"));
    Doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = ReadDxfWithEzdxf(file);

    EXPECT_EQ(dxf["version"].toString().toStdString(), "AC1015");
    EXPECT_EQ(dxf["codepage"].toString().toStdString(), "ANSI_1252");
    // The audit of the reader covers the structure of the whole file; its findings are printed if
    // there are some.
    EXPECT_TRUE(dxf["audit_errors"].toArray().isEmpty())
        << QJsonDocument(dxf["audit_errors"].toArray()).toJson().toStdString();
    EXPECT_EQ(dxf["title"].toString().toStdString(), "Koral Vist Export");

    // The entities come in the order they were added, and the two deleted boundaries are absent.
    EXPECT_EQ(EntityKinds(dxf), "LINE TEXT MTEXT LWPOLYLINE SOLID CIRCLE ELLIPSE HATCH HATCH ELLIPSE HATCH");

    const QJsonObject l = FirstOfType(dxf, "LINE");
    EXPECT_EQ(XY(l["start"]), std::make_pair(10.0, -20.0));
    EXPECT_EQ(XY(l["end"]), std::make_pair(110.0, -70.0));
    EXPECT_EQ(l["true_color"].toInt(), 0x123456);
    EXPECT_EQ(l["lineweight"].toInt(), 20);

    const QJsonObject t = FirstOfType(dxf, "TEXT");
    EXPECT_EQ(t["text"].toString().toStdString(), std::string("Größe ≤ 5"));
    EXPECT_EQ(t["style"].toString().toStdString(), "ProfilFont");
    EXPECT_DOUBLE_EQ(t["height"].toDouble(), 16);
    EXPECT_EQ(t["halign"].toInt(), 0); // middle left: left, middle
    EXPECT_EQ(t["valign"].toInt(), 2);
    EXPECT_EQ(XY(t["align_point"]), std::make_pair(205.0, -310.0));
    // No colour was set on the text, so no colour value may be written; a default such as black
    // would override the colour of the layer.
    EXPECT_FALSE(t.contains("true_color"));

    const QJsonObject m = FirstOfType(dxf, "MTEXT");
    EXPECT_EQ(m["plain"].toString().toStdString(), std::string("Sand, schluffig\n{Kies} a\\b"));
    EXPECT_DOUBLE_EQ(m["height"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(m["width"].toDouble(), 500);
    // Attachment points count row by row from the top left, three to a row, so middle left is 4.
    EXPECT_EQ(m["attachment"].toInt(), 4);
    EXPECT_EQ(XY(m["insert"]), std::make_pair(300.0, -400.0));

    const QJsonArray pts = FirstOfType(dxf, "LWPOLYLINE")["points"].toArray();
    ASSERT_EQ(pts.size(), 3);
    EXPECT_EQ(XY(pts[2]), std::make_pair(100.0, -50.0));

    const QJsonObject s = FirstOfType(dxf, "SOLID");
    EXPECT_EQ(XY(s["points"].toArray()[3]), std::make_pair(40.0, -30.0));
    EXPECT_EQ(s["true_color"].toInt(), 0xFF0000);

    const QJsonObject c = FirstOfType(dxf, "CIRCLE");
    EXPECT_EQ(XY(c["center"]), std::make_pair(500.0, -500.0));
    EXPECT_DOUBLE_EQ(c["radius"].toDouble(), 21);

    const QJsonObject e = FirstOfType(dxf, "ELLIPSE");
    EXPECT_EQ(XY(e["major_axis"]), std::make_pair(50.0, 0.0));
    EXPECT_DOUBLE_EQ(e["ratio"].toDouble(), 0.4);
    EXPECT_NEAR(e["start_param"].toDouble(), kPi / 2, 1e-9); // on the axes angle and parameter agree
    EXPECT_NEAR(e["end_param"].toDouble(), kPi, 1e-9);

    const auto hatches = EntitiesOfType(dxf, "HATCH");
    ASSERT_EQ(hatches.size(), 3);
    EXPECT_EQ(hatches[0]["pattern"].toString(), "SOLID");
    EXPECT_EQ(hatches[0]["solid"].toInt(), 1);
    EXPECT_EQ(hatches[0]["true_color"].toInt(), 0x00FF00);
    // A circle as boundary becomes an edge path with an arc, whereas the box below becomes a
    // polyline path.
    const QJsonObject arc = hatches[0]["paths"].toArray()[0].toObject()["edges"].toArray()[0].toObject();
    EXPECT_EQ(arc["kind"].toString().toStdString(), "arc");
    EXPECT_EQ(XY(arc["center"]), std::make_pair(700.0, -700.0));
    EXPECT_DOUBLE_EQ(arc["radius"].toDouble(), 30);

    EXPECT_EQ(hatches[1]["pattern"].toString(), "ANSI37");
    EXPECT_EQ(hatches[1]["solid"].toInt(), 0);
    EXPECT_DOUBLE_EQ(hatches[1]["scale"].toDouble(), 6);
    const QJsonArray lines = hatches[1]["pattern_lines"].toArray();
    // The pattern consists of two families of parallel lines that cross at right angles.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].toObject()["angle"].toDouble(), 45);
    EXPECT_DOUBLE_EQ(lines[1].toObject()["angle"].toDouble(), 135);
    for (const QJsonValue& v : lines) {
        // The offset is the step from one line to the next. Its length is the distance between the
        // lines, here 3.175 x 6 = 19.05, whatever its direction.
        const auto [ox, oy] = XY(v.toObject()["offset"]);
        EXPECT_NEAR(std::hypot(ox, oy), 3.175 * 6, 1e-9); // line distance at scale 6
    }
    const QJsonObject path = hatches[1]["paths"].toArray()[0].toObject();
    EXPECT_EQ(path["kind"].toString().toStdString(), "polyline");
    EXPECT_EQ(path["points"].toArray().size(), 4); // the repeated closing point is dropped
    EXPECT_TRUE(path["closed"].toBool());

    const QJsonObject ell = hatches[2]["paths"].toArray()[0].toObject()["edges"].toArray()[0].toObject();
    EXPECT_EQ(ell["kind"].toString().toStdString(), "ellipse");
    // The upright axis must be kept as it is; swapping the axes would need another ratio than 0.5.
    EXPECT_EQ(XY(ell["major_axis"]), std::make_pair(0.0, 50.0));
    EXPECT_DOUBLE_EQ(ell["ratio"].toDouble(), 0.5);

    const QJsonObject st = dxf["styles"].toObject()["ProfilFont"].toObject();
    EXPECT_EQ(st["family"].toString().toStdString(), "Times New Roman");
    EXPECT_TRUE(st["bold"].toBool());
    EXPECT_FALSE(st["italic"].toBool());
    EXPECT_NEAR(st["height"].toDouble(), 35 / 1.8, 1e-12);
}

TEST_F(CadDocumentTest, LineTypesAreLoadedByNameAndGoToNewEntities) {
    for (const char* name : {"DASHED", "DOT", "DOT2"})
        Doc->LoadLinetype(QString::fromLatin1(name));
    Doc->LoadLinetype(QStringLiteral("dashed")); // a second load changes nothing
    // Only the loaded types are counted. Continuous, used further down without being loaded, is
    // not among them.
    EXPECT_EQ(Doc->Linetypes().size(), 3u);
    EXPECT_THROW(Doc->LoadLinetype(QStringLiteral("ZIGZAG")), ECadError);
    // A type has to be loaded before it can be made the active one.
    EXPECT_THROW(Doc->SetActiveLinetype(QStringLiteral("HIDDEN")), ECadError);

    MS.AddLine({0, 0, 0}, {0, -100, 0});
    // The active type applies to entities added from now on. The line above was drawn before one
    // was set and therefore stays BYLAYER.
    Doc->SetActiveLinetype(QStringLiteral("DASHED"));
    MS.AddLine({10, 0, 0}, {10, -100, 0});
    Doc->SetActiveLinetype(QStringLiteral("Continuous"));
    MS.AddLine({20, 0, 0}, {20, -100, 0});

    const QString file = Path(QStringLiteral("lt.dxf"));
    Doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = ReadDxfWithEzdxf(file);
    EXPECT_TRUE(dxf["audit_errors"].toArray().isEmpty());
    const auto lines = EntitiesOfType(dxf, "LINE");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]["linetype"].toString().toUpper(), "BYLAYER");
    EXPECT_EQ(lines[1]["linetype"].toString(), "DASHED");
    EXPECT_EQ(lines[2]["linetype"].toString().toUpper(), "CONTINUOUS");
    const QJsonObject types = dxf["linetypes"].toObject();
    // Positive numbers are drawn lengths, negative ones gaps, and zero is a dot. DOT2 has half the
    // gap of DOT: 12.5 instead of 25.
    EXPECT_EQ(types["DASHED"].toObject()["dashes"].toArray(), (QJsonArray{50.0, -25.0}));
    EXPECT_EQ(types["DOT"].toObject()["dashes"].toArray(), (QJsonArray{0.0, -25.0}));
    EXPECT_EQ(types["DOT2"].toObject()["dashes"].toArray(), (QJsonArray{0.0, -12.5}));
}

TEST_F(CadDocumentTest, DwgIsRefusedWithTheMessageAndNothingIsWritten) {
    MS.AddLine({0, 0, 0}, {1, 1, 0});
    const QString dwg = Path(QStringLiteral("a.dwg"));
    // A plain EXPECT_THROW would not give access to the exception, whose message is checked here.
    try {
        Doc->SaveAs(dwg, acSaveTypeDWG);
        FAIL() << "DWG was accepted";
    } catch (const ECadError& e) {
        EXPECT_EQ(e.Message(), cad_messages::DwgNotSupported());
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DXF")));
    }
    // An unknown type is refused although the name ends in .dxf: the type argument decides, not
    // the extension.
    EXPECT_THROW(Doc->SaveAs(Path(QStringLiteral("b.dxf")), 7), ECadError);
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CadDocumentTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const QString file = Path(QStringLiteral("keep.dxf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The folder "missing" does not exist, so the file cannot be created there and the save has to
    // fail.
    EXPECT_THROW(Doc->SaveAs(Path(QStringLiteral("missing/x.dxf")), acSaveTypeDXF), ECadError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A successful save replaces the file.
    MS.AddCircle({0, 0, 0}, 5);
    Doc->SaveAs(file, acSaveTypeDXF);
    // The file is opened anew by its name, since a handle from before the save may still refer to
    // the replaced content.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("CIRCLE"));
    // One entry means that keep.dxf is the only file and the successful save left no temporary
    // file behind either.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    ExpectValidDxf(file);
}

TEST_F(CadDocumentTest, MultiLineTextReportsTheHeightOfItsLines) {
    IAcadMText* one = MS.AddMText({100, -100, 0}, 1000, QStringLiteral("kurz"));
    one->SetHeight(20);
    // A single line is as high as the text itself, without any line spacing.
    EXPECT_DOUBLE_EQ(one->BoundingBoxHeight(), 20);

    IAcadMText* breaks = MS.AddMText({0, 0, 0}, 0, QStringLiteral("a\r\nb\nc"));
    breaks->SetHeight(12);
    EXPECT_EQ(breaks->Lines(), (QStringList{"a", "b", "c"}));
    // Each further line adds 5/3 of the text height: 12 x 5 / 3 = 20, so three lines give 12 + 20
    // + 20 = 52. The width of 0 means no wrapping, and \r\n counts as one break.
    EXPECT_DOUBLE_EQ(breaks->BoundingBoxHeight(), 12 + 2 * 20);

    // A narrow width wraps between words; a word longer than the width stays whole.
    IAcadMText* wrapped = MS.AddMText({0, 0, 0}, 150, QStringLiteral("Sand schluffig kiesig Steine"));
    wrapped->SetHeight(20);
    const QStringList lines = wrapped->Lines();
    // The exact number of lines depends on the measured widths of the font, so only a minimum is
    // asked for. Joining the lines with spaces proves that no word was lost or split.
    EXPECT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QStringLiteral("Sand schluffig kiesig Steine"));
    IAcadMText* wide = MS.AddMText({0, 0, 0}, 5000, QStringLiteral("Sand schluffig kiesig Steine"));
    wide->SetHeight(20);
    EXPECT_EQ(wide->Lines().size(), 1);

    // Top-left attachment: the box hangs below the insertion point; middle-left: centred on it.
    TCadPoint a, b;
    // The first point receives the lower left corner and the second the upper right one. With a
    // height of 20 the box runs from -100 down to -120.
    one->GetBoundingBox(a, b);
    EXPECT_DOUBLE_EQ(b.Y, -100);
    EXPECT_DOUBLE_EQ(a.Y, -120);
    EXPECT_DOUBLE_EQ(a.X, 100);
    one->SetAttachmentPoint(acAttachmentPointMiddleLeft);
    one->GetBoundingBox(a, b);
    // Now half of the height lies on either side of -100, so the upper edge is at -90.
    EXPECT_DOUBLE_EQ(b.Y, -90);
    // There are nine attachment points, so 10 is just outside the range.
    EXPECT_THROW(one->SetAttachmentPoint(10), ECadError);
}

TEST_F(CadDocumentTest, EntitiesMoveAndDelete) {
    IAcadLine* line = MS.AddLine({0, 0, 0}, {10, 0, 0});
    // This call takes x, y pairs without z, so index 3 is the y of the second point: 5 - 50 = -45
    // after the move.
    IAcadLWPolyline* poly = MS.AddLightWeightPolyline({0, 0, 5, 5});
    IAcadCircle* circle = MS.AddCircle({1, 1, 0}, 2);
    for (int i = 0; i < MS.Count(); ++i)
        MS.Item(i)->Move({0, 0, 0}, {100, -50, 0});
    EXPECT_DOUBLE_EQ(line->EndPoint().X, 110);
    EXPECT_DOUBLE_EQ(poly->Coordinates()[3], -45);
    EXPECT_DOUBLE_EQ(circle->Center().Y, -49);
    line->Delete();
    // Deleting closes the gap: the polyline moves up to index 0 and its pointer remains the same,
    // while index 2 now lies past the end.
    EXPECT_EQ(MS.Count(), 2);
    EXPECT_EQ(MS.Item(0), poly);
    EXPECT_THROW(MS.Item(2), ECadError);
}

TEST_F(CadDocumentTest, ValuesOutsideTheirRangeAreRefused) {
    // The ratio is short to long axis and cannot exceed 1. An axis of length zero has no direction
    // and is refused as well.
    EXPECT_THROW(MS.AddEllipse({0, 0, 0}, {10, 0, 0}, 1.5), ECadError);
    EXPECT_THROW(MS.AddEllipse({0, 0, 0}, {0, 0, 0}, 0.5), ECadError);
    EXPECT_THROW(MS.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("NOPATTERN"), true), ECadError);
    // Two numbers are a single point, which makes no line.
    EXPECT_THROW(MS.AddLightWeightPolyline({1, 2}), ECadError);
    EXPECT_THROW(MS.AddCircle({0, 0, 0}, 0), ECadError);
    EXPECT_THROW(App.CreateColor()->SetRGB(256, 0, 0), ECadError);
    IAcadHatch* h = MS.AddHatch(acHatchPatternTypePreDefined, QStringLiteral("SOLID"), true);
    // A text encloses no area and cannot be a boundary. The text itself was added before the
    // refusal, so together with the hatch two entities exist.
    EXPECT_THROW(h->AppendOuterLoop({MS.AddText(QStringLiteral("x"), {}, 1)}), ECadError);
    EXPECT_EQ(MS.Count(), 2); // nothing half-made was added

    // A new application has no document, and asking for the active one throws instead of returning
    // null.
    IAcadApplication empty;
    EXPECT_THROW(empty.ActiveDocument(), ECadError);
}

TEST_F(CadDocumentTest, LineWeightsSnapToTheFormatsSteps) {
    IAcadLine* l = MS.AddLine({}, {1, 1, 0});
    // Values go to the nearest step: 22 to 20, 23 to 25, 2 to 0, and anything too large to the top
    // step 211. The special values -1, -2 and -3 are kept, and numbers below them end at -3.
    const std::pair<int, int> cases[] = {{20, 20}, {22, 20}, {23, 25}, {2, 0},  {1000, 211},
                                         {-1, -1}, {-2, -2}, {-3, -3}, {-7, -3}};
    for (auto [in, out] : cases) {
        l->SetLineWeight(in);
        EXPECT_EQ(l->LineWeight(), out) << in;
    }
}

TEST_F(CadDocumentTest, StylesNamedButNotAddedAreWrittenWithTheDefaultFont) {
    IAcadText* t = MS.AddText(QStringLiteral("x"), {0, 0, 0}, 10);
    // The style is only named, never added to TextStyles. The save has to define it all the same,
    // or the text would refer to a style the file does not contain.
    t->SetStyleName(QStringLiteral("SoilGroupFont"));
    const QString file = Path(QStringLiteral("style.dxf"));
    Doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = ReadDxfWithEzdxf(file);
    EXPECT_TRUE(dxf["audit_errors"].toArray().isEmpty());
    EXPECT_EQ(dxf["styles"].toObject()["SoilGroupFont"].toObject()["family"].toString().toStdString(),
              "Arial");
}

TEST_F(CadDocumentTest, LongMultiLineTextsArriveWhole) {
    QString text;
    // The 60 pieces make 1130 characters. DXF stores long MTEXT contents in chunks of up to 250
    // characters, so the text spans several and must be joined without loss, including its last
    // space.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Schluff, tonig %1; ").arg(i);
    MS.AddMText({0, 0, 0}, 800, text)->SetHeight(20);
    const QString file = Path(QStringLiteral("long.dxf"));
    Doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = ReadDxfWithEzdxf(file);
    EXPECT_EQ(FirstOfType(dxf, "MTEXT")["plain"].toString().toStdString(), text.toStdString());
}

TEST(DxfTextTest, CharactersOutsideTheCodePageAreEscaped) {
    // The code page has a byte for ü, namely FC, so it is written directly and not escaped.
    EXPECT_EQ(DxfText(QStringLiteral("Ton, ü")), std::string("Ton, \xFC"));
    EXPECT_EQ(DxfText(QStringLiteral("≤ 5")), std::string("\\U+2264 5"));
    // A single-line text cannot hold a break, so the pair \r\n becomes one space, not two.
    EXPECT_EQ(DxfText(QStringLiteral("a\r\nb")), std::string("a b"));
    // In multi-line text the break becomes \P, the backslash is doubled and each brace gets a
    // backslash, so that none of them is read as formatting.
    EXPECT_EQ(DxfMText(QStringLiteral("a\r\nb\\{c}")), std::string("a\\Pb\\\\\\{c\\}"));
}

} // namespace
} // namespace kv
