/*
 * Checks what a drawing item gets from its base class, through a subclass whose own drawing is
 * empty: label texts, geometry, the stored record, hit tests, highlighting and inspector set-up.
 * Depth labels are tested on paper, on screen and in CAD, where each call returns the y of its
 * label's line and the next call takes it, so that crowded labels move down. The fixture restores
 * the global number format and label template, which the tests change as they go.
 */
#include "core/column/draw_item.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/rtl/arith.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;

namespace {

/// The base as a concrete item: it fills nothing but the two paper and screen draws.
class TTestItem : public TDrawItem {
public:
    // At the default scale of 100 one metre of depth is 100 drawing units; at 50 it is 200.
    TTestItem(double Depth, int32_t Width, int32_t Scale = 100) {
        SetDepth(Depth);
        SetWidth(Width);
        SetScale(Scale);
    }
    QString ClassName() const override { return QStringLiteral("TTestItem"); }
    void Draw(TPoint, TCanvas&) override {}
    void Draw(TDirect2DCanvas&) override {}
};

/// Restores the decimal separator and the depth mask.
class DrawItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFormat = DefaultFormatSettings();
        savedMask = DepthMask;
        DefaultFormatSettings().DecimalSeparator = '.';
        DepthMask = QStringLiteral("<DEPTH>");
    }
    void TearDown() override {
        DefaultFormatSettings() = savedFormat;
        DepthMask = savedMask;
    }
    TFormatSettings savedFormat;
    QString savedMask;
};

} // namespace

TEST_F(DrawItemTest, NamesAndLabels) {
    TTestItem item(2.5, 100);
    EXPECT_EQ(item.ListName(), "Abstraktes Objekt bei Tiefe 2.50 m");
    DefaultFormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(item.ListName(), "Abstraktes Objekt bei Tiefe 2,50 m");
    // A negative depth lies above the zero level and is written with a plus sign.
    EXPECT_EQ(FormatDepthLabel(-1.25), "+1,25");
    DefaultFormatSettings().DecimalSeparator = '.';
    EXPECT_EQ(FormatDepthLabel(-1.25), "+1.25");
    EXPECT_EQ(FormatDepthLabel(0), "0.00");
    // Rounds to zero at two decimals, and a zero must carry no plus sign.
    EXPECT_EQ(FormatDepthLabel(-0.001), "0.00");
    EXPECT_EQ(FormatDepthLabel(12.5), "12.50");
    // the label template with the owner's altitudes
    DepthMask = QStringLiteral("<DEPTH> m / <MSL> mNN");
    EXPECT_EQ(item.DepthString(), "2.50 m / -2.50 mNN"); // no altitude callback: 0
    item.OnGetMSLProfil = [](TObject*) { return 100.0; };
    // The altitude of the profile less the depth: 100 - 2.5 = 97.50. SndDepthString fills the same
    // template from the second depth, 100 - 1 = 99.00.
    EXPECT_EQ(item.DepthString(), "2.50 m / 97.50 mNN");
    item.SetSndDepth(1.0);
    EXPECT_EQ(item.SndDepthString(), "1.00 m / 99.00 mNN");
}

TEST_F(DrawItemTest, GeometryRecordAndPaperHits) {
    TTestItem item(1.5, 300, 50);
    // 1.5 m at 200 units a metre puts the depth at 300, and the rectangle reaches 50 above and
    // below it.
    EXPECT_EQ(item.DrawRect(), Rect(0, 250, 300, 350));
    const TD2DRectF dip = item.DIP_Rect();
    // DIP_Rect is relative to the item's own depth, so its top is -50; Transformation carries the
    // 300 down to that depth. DIPShiftedRect has the depth already in it and adds only the given
    // offset.
    EXPECT_FLOAT_EQ(dip.top, MM10ToDIP(-50));
    EXPECT_FLOAT_EQ(dip.right, MM10ToDIP(300));
    EXPECT_FLOAT_EQ(item.Transformation()._32, MM10ToDIP(300));
    const TD2DRectF shifted = item.DIPShiftedRect({10, 20});
    EXPECT_FLOAT_EQ(shifted.left, 10);
    EXPECT_FLOAT_EQ(shifted.bottom, MM10ToDIP(350) + 20);

    TRect r;
    // Left and top edges belong to the item, right and bottom edges do not, so items that touch
    // never both claim a point.
    EXPECT_EQ(item.IsHit({0, 250}, r), cpInSpecial);
    EXPECT_EQ(r, item.DrawRect());
    EXPECT_EQ(item.IsHit({299, 349}, r), cpInSpecial);
    EXPECT_EQ(item.IsHit({300, 300}, r), cpNone); // right edge
    EXPECT_EQ(item.IsHit({100, 350}, r), cpNone); // bottom edge
    // The rectangle is filled in on a miss as well.
    EXPECT_EQ(r, item.DrawRect());

    item.SetSndDepth(0.25);
    TMemoryStream s;
    item.Store(s);
    // Two little-endian doubles, the depth 1.5 and then the second depth 0.25. Width and scale are
    // not in the record, so a loaded item has to get them elsewhere.
    EXPECT_EQ(test::ToHex(s.Data()), "00 00 00 00 00 00 f8 3f 00 00 00 00 00 00 d0 3f");
    // Storing left the position at the end of the stream; loading reads from the current position.
    s.SetPosition(0);
    TTestItem back(0, 0);
    back.Load(s);
    EXPECT_EQ(back.Depth(), 1.5);
    EXPECT_EQ(back.SndDepth(), 0.25);
}

TEST_F(DrawItemTest, ScreenHitBuildsTheShapeThatIsHighlighted) {
    TTestItem item(1.0, 200);
    // No shape exists until the first screen hit test builds one.
    EXPECT_FALSE(item.ShapeGeometry);
    TDrawItem* hit = &item;
    const TD2DMatrix3x2F view = TD2DMatrix3x2F::Translation(10, 5);
    const float y = MM10ToDIP(100) + 5; // the depth on the view
    EXPECT_EQ(item.D2IsHit({20, y}, view, hit), cpInSpecial);
    EXPECT_EQ(hit, &item);
    ASSERT_TRUE(item.ShapeGeometry);
    // 60 units below the depth is past the half height of 50. A miss also clears the hit pointer,
    // which still held the item from the call before.
    EXPECT_EQ(item.D2IsHit({20, y + MM10ToDIP(60)}, view, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(item.D2IsHit({5, y}, view, hit), cpNone); // left of the item

    // hovered: the rectangle is filled with the hover colour; marked: its outline
    QImage img = test::BlankImage(120, 80);
    {
        TDirect2DCanvas canvas(&img);
        canvas.BeginDraw();
        // The highlight is drawn around the origin of the current transform, not at the item's
        // depth: its middle is at y = 30 and its top edge about 19 pixels higher, near 11, which
        // is why rows 9 to 13 are searched below.
        canvas.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(10, 30));
        item.SetHovered(true);
        item.DrawHovered(canvas);
        item.SetMarked(true);
        item.DrawMarked(canvas);
        canvas.EndDraw();
    }
    test::SavePicture(img, "draw_item_hover");
    EXPECT_NE(img.pixel(30, 30), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 30), qRgb(255, 255, 255));
    bool marked = false; // the blue mark colour on the top edge
    for (int y = 9; y <= 13; ++y) {
        const QColor c(img.pixel(40, y));
        marked = marked || (c.blue() > 200 && c.red() < 120);
    }
    EXPECT_TRUE(marked);
}

TEST_F(DrawItemTest, DepthLabelsMoveBelowTheLabelAboveAlikeOnPaperAndScreen) {
    // One centimetre apart is one unit at this scale, so the second label cannot stand at its own
    // depth without covering the first.
    TTestItem first(1.00, 100), second(1.01, 100);
    QImage img = test::BlankImage(300, 200);
    TPainterCanvas canvas(&img);
    canvas.Font().Name = "Arial";
    canvas.Font().Height = -20;
    TStreamFont font;
    font.Assign(canvas.Font());
    // the text takes one line of the font as the text boxes set it
    const int32_t h = int32_t(std::ceil(TextBoxLineHeight(font)));
    const int32_t last = first.DrawDepth({10, 0}, canvas, 0);
    EXPECT_EQ(last, 100); // fits above its line: the line's y
    const int32_t next = second.DrawDepth({10, 0}, canvas, last);
    // A gap of 5 below the first line, the text's height, and 5 more down to the moved line.
    EXPECT_EQ(next, last + 5 + h + 5); // moved: below the first label
    test::SavePicture(img, "draw_item_depth_labels");
    // the straight line of the first label, the run of the second below its moved text
    EXPECT_EQ(img.pixel(10 + 140, 100), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10 + 50, next), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10 + 140, 101), qRgb(0, 0, 0)); // the tail at the second depth

    // the screen sets its labels where the paper does, whatever height its own measure gives the text
    QImage screen = test::BlankImage(300, 200);
    TDirect2DCanvas d2(&screen);
    d2.BeginDraw();
    D2DSetFont(&font, &d2);
    // The chain starts again from 0, and the returned values are drawing units as on paper, not
    // screen units, so the two can be compared directly.
    const int32_t l1 = first.DrawDepthLabel(d2, 0);
    const int32_t l2 = second.DrawDepthLabel(d2, l1);
    d2.EndDraw();
    EXPECT_EQ(l1, last);
    EXPECT_EQ(l2, next);
}

TEST_F(DrawItemTest, DepthLabelIntoCad) {
    TTestItem first(-1.25, 100), second(-1.24, 100);
    IAcadApplication app;
    app.AddDocument();
    // The depth of -1.25 m lies at -125, so the label above has to be given as something far
    // higher; the 0 used on paper would lie below this label.
    const int32_t last = first.DrawToDWGDepth({10, 20}, app, 25, -1000);
    EXPECT_EQ(last, -125);
    const int32_t next = second.DrawToDWGDepth({10, 20}, app, 25, last);
    // Moved by the same rule as on paper, here to -89.
    EXPECT_EQ(next, -125 + 5 + 26 + 5);
    IAcadModelSpace& ms = app.ActiveDocument().ModelSpace();
    // Two entities for each label, in drawing order: line and text for the first, leader and text
    // for the moved one. The indexes below depend on that order.
    ASSERT_EQ(ms.Count(), 4);
    auto* line = dynamic_cast<IAcadLine*>(ms.Item(0));
    ASSERT_NE(line, nullptr);
    // Y grows upwards in CAD and downwards on paper, so the sum of offset and depth changes its
    // sign: 20 - 125 = -105 becomes 105.
    EXPECT_DOUBLE_EQ(line->StartPoint().Y, -(20 - 125));
    auto* text = dynamic_cast<IAcadText*>(ms.Item(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->TextString(), "+1.25");
    // fitted as on paper: its box's foot on the depth line
    TStreamFont font;
    font.SetFontHeight(Round32(25 * 1.8));
    EXPECT_EQ(text->Alignment(), acAlignmentTopLeft);
    // The text hangs from its top left corner, so its anchor is one line height above the depth
    // line.
    EXPECT_NEAR(text->TextAlignmentPoint().Y, -(20 - 125) + TextBoxLineHeight(font), 1);
    EXPECT_EQ(text->StyleName(), "ProfilFont");
    auto* leader = dynamic_cast<IAcadLWPolyline*>(ms.Item(2));
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->VertexCount(), 4);
    auto* moved = dynamic_cast<IAcadText*>(ms.Item(3));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Alignment(), acAlignmentTopLeft);
    EXPECT_DOUBLE_EQ(moved->TextAlignmentPoint().Y, -(20 + last + 5));
}

TEST_F(DrawItemTest, BaseOperationsAndInspectorRoutines) {
    TTestItem item(1, 100);
    item.SetHelpID(1234);
    EXPECT_EQ(item.Edit(), 1);
    QStringList xml;
    EXPECT_THROW(item.WriteXML(xml), Exception); // a slot the class does not fill
    EXPECT_THROW(item.ReadPanel(nullptr), Exception);
    EXPECT_EQ(item.ClassID(), -1);
    EXPECT_TRUE(item.Valid());
    EXPECT_EQ(item.AusbauDepth(), 1);

    TInspectorBar bar(4, 3);
    // The panels start the opposite way round from what is expected, so the checks fail unless
    // both pairs are switched.
    for (int i = 0; i < 4; ++i)
        bar.Panel(i)->Visible = i >= 2;
    item.SetupPanel(&bar);
    // A null bar is accepted and does nothing.
    item.SetupPanel(nullptr);
    EXPECT_EQ(bar.HelpContext, 1234);
    EXPECT_TRUE(bar.Panel(0)->Visible);
    EXPECT_TRUE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    EXPECT_FALSE(bar.Panel(3)->Visible);

    TInspectorPanel* p = bar.Panel(0);
    // Text that is no number is kept as typed even in an integer item.
    SetupInspectorItem(p->Item(0), "Anzahl", "Hinweis", "12a", ptInteger, &item, true, 1);
    EXPECT_EQ(p->Item(0)->TextValue, "12a");
    EXPECT_EQ(p->Item(0)->Caption, "Anzahl");
    EXPECT_EQ(p->Item(0)->Level, 1);
    EXPECT_EQ(p->Item(0)->Object, &item);
    SetupInspectorItem(p->Item(1), "Zahl", "", "12", ptInteger, nullptr, false, 0);
    EXPECT_EQ(p->Item(1)->IntValue(), 12);
    EXPECT_FALSE(p->Item(1)->Visible);
    // A null item is skipped, which lets callers pass on a lookup that found nothing.
    SetupInspectorItem(nullptr, "x", "", "", ptText, nullptr, true, 0);
    HideInspectorItemsFrom(p, 1);
    EXPECT_TRUE(p->Item(0)->Visible);
    EXPECT_FALSE(p->Item(2)->Visible);
    // A start index past the last item, or no panel at all, is harmless.
    HideInspectorItemsFrom(p, 7);
    HideInspectorItemsFrom(nullptr, 0);
}
