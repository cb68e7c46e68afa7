// The section-line pen and the generic map transform.
#include "core/foundation/object_dumper.h"
#include "core/project/map_transform.h"
#include "core/project/section_line_pen.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Copies the whole buffer from its start whatever the stream's position is, so it can be called
// straight after Save without rewinding.
std::vector<uint8_t> bytesOf(TMemoryStream& S) {
    const uint8_t* p = static_cast<const uint8_t*>(S.Memory());
    return std::vector<uint8_t>(p, p + S.Size());
}

TEST(SectionLinePen, PenBlockRoundTripsAndRefusesUnknownStyles) {
    TMyPen pen;
    pen.Width = 3;
    pen.Style = psDashDot;
    pen.Color = 0x00123456;
    TMemoryStream s;
    pen.Save(s);
    // Nine bytes, little-endian: the width 3 in four bytes, the style psDashDot (3) in one byte,
    // the colour 0x00123456 in four as 56 34 12 00.
    EXPECT_EQ(ToHex(bytesOf(s)), ToHex(Hex("03 00 00 00 03 56 34 12 00")));
    // Save leaves the position behind the block, so the stream is rewound before it is loaded.
    s.SetPosition(0);
    TMyPen back;
    back.Load(s);
    // The casts compare the TPen part, which holds width, style and colour.
    EXPECT_EQ(static_cast<const TPen&>(back), static_cast<const TPen&>(pen));
    TMemoryStream again;
    back.Save(again);
    EXPECT_EQ(bytesOf(again), bytesOf(s));

    TObjectDumper d;
    back.DumpFields(d);
    EXPECT_EQ(d.Text(), QString("Width = 3\nStyle = 3\nColor = \"$00123456\"\n"));

    // Complete in length, but the fifth byte gives style 9, which Load refuses. The width 3 before
    // it is valid, so the check of kept below shows that nothing is taken over until the whole
    // block has passed.
    TMemoryStream bad = HexStream("03 00 00 00 09 00 00 00 00");
    TMyPen kept;
    EXPECT_THROW(kept.Load(bad), EReadError);
    EXPECT_EQ(static_cast<const TPen&>(kept), TPen{}); // a damaged record changes nothing
    // Ends after the style byte: five of the nine bytes, the colour is absent.
    TMemoryStream cut = HexStream("03 00 00 00 01");
    EXPECT_THROW(kept.Load(cut), EReadError);
}

TEST(SectionLinePen, SettingsKeepWidthStyleAndColourUnderTheName) {
    // The store lives in memory, so the test leaves the real registry alone.
    auto store = TRegistryStore::CreateMemory();
    TRegistryIniFile ini("Software\\Test\\Pen", KEY_ALL_ACCESS, store);
    TMyPen pen;
    pen.Width = 5;
    pen.Style = psDot;
    pen.Color = clRed;
    pen.WriteToIniFile(ini, "Map", "Sliceline");
    // The value names are the given prefix with Width, Style or Color appended, all in the section
    // "Map". Saved settings are found again by these names, so changing one loses the stored
    // value.
    EXPECT_EQ(ini.ReadInteger("Map", "SlicelineWidth", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Map", "SlicelineStyle", 0), psDot);
    EXPECT_EQ(ini.ReadInteger("Map", "SlicelineColor", 0), clRed);

    TMyPen read;
    // Set to something other than the stored psDot, so that equality below proves the style was
    // read.
    read.Style = psDash;
    read.ReadFromIniFile(ini, "Map", "Sliceline");
    EXPECT_EQ(static_cast<const TPen&>(read), static_cast<const TPen&>(pen));

    // missing values: the current width and colour, style solid; a foreign style is solid too
    TMyPen defaults;
    // The values present before the read act as the defaults for width and colour, so they are set
    // here to recognisable ones. The style has a fixed default, psSolid, and its psDash must
    // disappear.
    defaults.Width = 3;
    defaults.Style = psDash;
    defaults.Color = clBlue;
    defaults.ReadFromIniFile(ini, "Map", "Other");
    EXPECT_EQ(defaults.Width, 3);
    EXPECT_EQ(defaults.Style, psSolid);
    EXPECT_EQ(defaults.Color, clBlue);
    ini.WriteInteger("Map", "OtherStyle", 77);
    // The read before left psSolid behind; without psDash here the next check would hold even if
    // the foreign 77 were ignored.
    defaults.Style = psDash;
    defaults.ReadFromIniFile(ini, "Map", "Other");
    EXPECT_EQ(defaults.Style, psSolid);

    // the program's settings key
    pen.WriteToRegistry(RegistryKey, "Map", "Sliceline");
    TMyPen fromKey;
    fromKey.ReadFromRegistry(RegistryKey, "Map", "Sliceline");
    EXPECT_EQ(static_cast<const TPen&>(fromKey), static_cast<const TPen&>(pen));
}

TEST(SectionLinePen, EditAnswersOneWithOrWithoutADialog) {
    TMyPen pen;
    // No editor is registered for the class name yet, and the answer is 1 all the same.
    EXPECT_EQ(pen.Edit(), 1);
    // The editor gets the pen as an untyped pointer and changes it in place. Its own result,
    // EditNothingDone, does not reach the caller: Edit still answers 1, while the new width stays
    // in the pen.
    RegisterEditor("TMyPen", [](void* Item) {
        static_cast<TMyPen*>(Item)->Width = 9;
        return EditNothingDone;
    });
    EXPECT_EQ(pen.Edit(), 1);
    EXPECT_EQ(pen.Width, 9);
    // Registration outlasts the pen, so an empty function replaces the editor to keep later tests
    // from finding it.
    RegisterEditor("TMyPen", {});
}

TEST(GenericMap, NewMapAndItsConversions) {
    TTVGenericMap m;
    EXPECT_EQ(m.Scale(), 1000);
    // Picture units are tenths of a millimetre: 1000 units are 100 mm, which at 1:1000 are 100 m
    // of world width, and 500 units are 50 m of height.
    EXPECT_EQ(m.Pict(), (TD2DRectF{0, 0, 1000, 500}));
    EXPECT_EQ(m.WorldWidth(), 100);
    EXPECT_EQ(m.WorldHeight(), 50);
    // World y grows upwards and picture y downwards, so the world origin is the lower left corner
    // of the picture.
    EXPECT_EQ(m.WorldToPict({0, 0}), (TD2DPoint2F{0, 500}));
    m.SetWorldOrigin({3500000, 5500000});
    const TD2DPoint2F p = m.WorldToPict({3500050, 5500025});
    // At 0.1 m a unit, 50 m east is 500 units, and 25 m north is 250 units up from the foot at
    // 500.
    EXPECT_EQ(p, (TD2DPoint2F{500, 250}));
    EXPECT_EQ(m.PictToWorld(p), (TDoublePoint{3500050, 5500025}));
    // a point of a national grid comes back to the millimetre
    const TD2DPoint2F gk = m.WorldToPict({3500012.345, 5500023.456});
    // Picture points are single precision, whose steps near 3500000 are 0.25 m. The millimetre is
    // kept only because the origin is subtracted in double before the result is narrowed.
    EXPECT_NEAR(m.PictToWorld(gk).x, 3500012.345, 0.001);
    EXPECT_NEAR(m.PictToWorld(gk).y, 5500023.456, 0.001);
    m.SetScale(0);
    EXPECT_EQ(m.WorldToPict({3500050, 5500025}), (TD2DPoint2F{0, 500})); // no division by zero
}

TEST(GenericMap, ZoomingAboutAPointKeepsItsWorldPoint) {
    TTVGenericMap m;
    m.SetWorldOrigin({100, 200});
    const TD2DPoint2F p{250, 100};
    // At 1:1000 the point is 25 m right of and 40 m above the origin, so w is (125, 240). At
    // 1:2500 a unit is 0.25 m, and keeping w in place takes the origin to (62.5, 140).
    const TDoublePoint w = m.PictToWorld(p);
    m.SetScalePictPoint(p, 2500);
    EXPECT_EQ(m.Scale(), 2500);
    EXPECT_DOUBLE_EQ(m.PictToWorld(p).x, w.x);
    EXPECT_DOUBLE_EQ(m.PictToWorld(p).y, w.y);

    m.SetScaleWorldPoint({150, 210}, 500);
    const TD2DPoint2F q = m.WorldToPict({150, 210});
    m.SetScale(500);
    // q went through single precision, so the comparison allows float rounding instead of asking
    // for double equality.
    EXPECT_FLOAT_EQ(m.PictToWorld(q).x, 150);
    EXPECT_FLOAT_EQ(m.PictToWorld(q).y, 210);

    // about the centre: the centre of the world window stays
    const double cx = m.WorldOrigin().x + m.WorldWidth() / 2, cy = m.WorldOrigin().y + m.WorldHeight() / 2;
    // From 1:500 to 1:2000 the window grows from 50 x 25 m to 200 x 100 m, so the origin has to
    // move by half the growth, 75 m left and 37.5 m down.
    m.SetScaleCenter(2000);
    EXPECT_DOUBLE_EQ(m.WorldOrigin().x + m.WorldWidth() / 2, cx);
    EXPECT_DOUBLE_EQ(m.WorldOrigin().y + m.WorldHeight() / 2, cy);
}

TEST(GenericMap, FittingToPoints) {
    // one point: centred, the scale stays
    TTVGenericMap m;
    m.ScaleToPoints({{400, 300}}, 50);
    // A single point has no extent to derive a scale from, so only the origin moves: half of the
    // 100 x 50 m window is taken off (400, 300).
    EXPECT_EQ(m.Scale(), 1000);
    EXPECT_EQ(m.WorldOrigin(), (TDoublePoint{350, 275}));

    // two points on one horizontal line: the scale from the x range, centred vertically
    TTVGenericMap h;
    // The margin of 50 units applies on both sides, leaving 900 of 1000 units across and 400 of
    // 500 upwards.
    h.ScaleToPoints({{100, 20}, {190, 20}}, 50);
    EXPECT_FLOAT_EQ(h.Scale(), 1000); // 90 m over 900 units
    // The left margin of 50 units is 5 m at this scale, so the window starts 5 m before x = 100.
    EXPECT_FLOAT_EQ(h.WorldOrigin().x, 95);
    EXPECT_FLOAT_EQ(h.WorldOrigin().y, 20 - h.WorldHeight() / 2);

    // a tall set: the scale from the y range, centred across
    TTVGenericMap t;
    // Across, 10 m over 900 units would fit a far smaller scale number; the y range needs 0.2 m a
    // unit, and the larger demand decides so that both ranges fit.
    t.ScaleToPoints({{0, 0}, {10, 80}}, 50);
    EXPECT_FLOAT_EQ(t.Scale(), 2000); // 80 m over 400 units
    EXPECT_FLOAT_EQ(t.WorldOrigin().y, -10);
    // The window is 200 m wide for 10 m of points, which leaves 95 m on either side.
    EXPECT_FLOAT_EQ(t.WorldOrigin().x, -(t.WorldWidth() - 10) / 2);

    // points that all coincide act as one point
    TTVGenericMap same;
    same.ScaleToPoints({{400, 300}, {400, 300}}, 50);
    EXPECT_EQ(same.Scale(), 1000);
    EXPECT_EQ(same.WorldOrigin(), (TDoublePoint{350, 275}));

    // margins that leave no room, or no points: nothing changes
    for (float margin : {260.0f, 250.0f}) {
        // Two margins of 250 use up the height of 500 exactly, and 260 makes the room negative.
        // The width would still have room, so one exhausted direction is enough to refuse the fit.
        TTVGenericMap n;
        n.ScaleToPoints({{0, 0}, {10, 80}}, margin);
        EXPECT_EQ(n.Scale(), 1000);
        EXPECT_EQ(n.WorldOrigin(), (TDoublePoint{0, 0}));
    }
    TTVGenericMap e;
    e.ScaleToPoints(std::vector<TDoublePoint>{}, 50);
    EXPECT_EQ(e.WorldOrigin(), (TDoublePoint{0, 0}));
}

TEST(MiniMap, DefaultsAndItsOnlyDrawingEffect) {
    TMiniMap mm;
    EXPECT_FALSE(mm.Visible());
    EXPECT_EQ(mm.MarkerSize(), 12);
    EXPECT_EQ(mm.CoordinateSystem(), csXY);
    EXPECT_EQ(mm.Scale(), 1000);
    TMemoryStream s;
    mm.Store(s);
    EXPECT_EQ(s.Size(), 0); // not part of the project file

    QImage img = BlankImage(10, 10);
    TPainterCanvas canvas(&img);
    // A solid brush to start with makes the change visible: a hidden map must leave it, a shown
    // one turns it to bsClear.
    canvas.Brush().Style = bsSolid;
    mm.Draw(TPoint{0, 0}, canvas);
    EXPECT_EQ(canvas.Brush().Style, bsSolid);
    mm.SetVisible(true);
    mm.Draw(TPoint{0, 0}, canvas);
    EXPECT_EQ(canvas.Brush().Style, bsClear);
}

} // namespace
