// The main window's rules apart from its widgets: the view Tags, the areas of each view, the enable
// and visibility rules of UpdateUI, the zoom of the screen view and the status texts with links.
#include "app/view_rules.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

// An action's Tag is the numeric value of the view itself, while a button's Tag goes through an
// order of its own, so the two lookups must not be swapped for one another.
TEST(ViewRules, ActionTagsAreTheViewsAndButtonTagsHaveTheirOwnOrder) {
    for (int tag = 0; tag < 8; ++tag)
        EXPECT_EQ(ViewOfActionTag(tag), static_cast<TViewMode>(tag));
    // The index in this array is the button Tag. Moving a button means changing its place here as
    // well as in the lookup.
    const TViewMode buttons[] = {vmProfil,  vmVerzeichnis, vmTable,   vmAusbau,
                                 vmSchnitt, vmDrawing,     vmLegende, vmKarte};
    // Both directions are checked, so the Tag of a view leads back to the same view: Tag 3 gives
    // vmAusbau and vmAusbau gives 3.
    for (int tag = 0; tag < 8; ++tag) {
        EXPECT_EQ(ViewOfButtonTag(tag), buttons[tag]) << tag;
        EXPECT_EQ(ButtonTagOfView(buttons[tag]), tag);
    }
    // the button with Tag 2 is the layer table, not the well sketch
    EXPECT_EQ(ViewOfButtonTag(2), vmTable);
    // Tag 0 is a valid view, so zero cannot stand for "no view". A Tag outside 0 to 7 must give an
    // empty result: just below the range, just past it and far past it.
    for (int tag : {-1, 8, 100}) {
        EXPECT_FALSE(ViewOfActionTag(tag)) << tag;
        EXPECT_FALSE(ViewOfButtonTag(tag)) << tag;
    }
}

// The expected areas are written out as a table of eight rows, so a rule changed for one view
// shows up as one failing row.
TEST(ViewRules, EachViewShowsItsOwnAreas) {
    struct Row {
        TViewMode View;
        bool Grid, Profil, Well, Section, Layerlist, Map, Props, Drawing, Drops;
    } rows[] = {
        {vmProfil, false, true, false, false, false, false, true, false, false},
        {vmVerzeichnis, false, false, false, false, true, false, false, false, false},
        {vmAusbau, false, false, true, false, false, false, true, false, false},
        {vmSchnitt, false, false, false, true, false, false, true, false, false},
        {vmLegende, false, false, false, false, false, false, true, false, false},
        {vmKarte, false, false, false, false, false, true, true, false, true},
        {vmDrawing, false, false, false, false, false, false, false, true, false},
        {vmTable, true, false, false, false, false, false, false, false, false},
    };
    for (const Row& r : rows) {
        const TViewAreas a = ViewAreas(r.View);
        // Without the trace a failure would name the area but not the view, because the checks are
        // shared by all rows.
        SCOPED_TRACE(int(r.View));
        EXPECT_EQ(a.GridLayers, r.Grid);
        // The graphic area is the opposite of the grid and needs no column. In the table, vmTable
        // alone has the grid, so it is the one row without a graphic area.
        EXPECT_EQ(a.GraphicArea, !r.Grid);
        EXPECT_EQ(a.ToolbarProfil, r.Profil);
        EXPECT_EQ(a.ToolbarWell, r.Well);
        EXPECT_EQ(a.ToolbarCrossSection, r.Section);
        EXPECT_EQ(a.ToolbarLayerlist, r.Layerlist);
        EXPECT_EQ(a.ToolbarMap, r.Map);
        EXPECT_EQ(a.PropertyColumn, r.Props);
        EXPECT_EQ(a.DrawingPanels, r.Drawing);
        EXPECT_EQ(a.AcceptsDroppedFiles, r.Drops);
        // Another value derived from the view instead of a column: the legend dialog may stay in
        // vmLegende and in no other row.
        EXPECT_EQ(a.LegendDialogStays, r.View == vmLegende);
    }
}

// The state has all the reasons to enable Save, Paste and Copy, but no project. This relies on
// Project being false in a fresh TUIState, and it shows that a missing project outweighs the other
// flags.
TEST(UpdateUIRules, WithoutAProjectOnlyTheWelcomePanelShows) {
    TUIState s;
    s.Modified = true;
    s.ClipboardObject = true;
    s.ClipboardText = true;
    s.OLECanPaste = true;
    s.ActiveBorehole = true;
    s.MarkedLayer = true;
    const TUIRules r = ComputeUIRules(s);
    EXPECT_FALSE(r.MainAreas);
    EXPECT_FALSE(r.ProjectCommands);
    EXPECT_FALSE(r.Save);
    EXPECT_FALSE(r.ProjectMenuItems);
    EXPECT_FALSE(r.Paste);
    EXPECT_FALSE(r.PasteSpecial);
    EXPECT_FALSE(r.CopyDelete);
    EXPECT_FALSE(r.InsertObject);
    // The state still carries a view by default, but without a project the result is empty, not
    // that default.
    EXPECT_FALSE(r.CheckedView);
    EXPECT_FALSE(r.View100);
    EXPECT_TRUE(r.Welcome);
}

// The state sets nothing but the project and the view; the other fields keep their defaults. What
// differs between the rows therefore comes from the view alone.
TEST(UpdateUIRules, WithAProjectTheViewDecidesMenusAndCommands) {
    struct Row {
        TViewMode View;
        bool Summary, WellOverview, InsertObject, InsBorehole, InsWell, InsDrawing, InsSection, ToolbarProfil,
            Zoom;
    } rows[] = {
        {vmProfil, true, false, true, true, false, false, false, true, true},
        {vmVerzeichnis, false, false, false, true, false, false, false, false, true},
        {vmAusbau, false, true, true, false, true, false, false, false, true},
        {vmSchnitt, true, false, true, false, false, false, true, false, true},
        {vmLegende, false, false, false, false, false, false, false, false, true},
        {vmKarte, false, false, false, false, false, false, false, false, true},
        {vmDrawing, false, false, true, false, false, true, false, false, true},
        {vmTable, false, false, false, true, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.View));
        // A fresh state for each row keeps PaintBoxVisible, which is cleared at the end of the
        // loop, from reaching the next view.
        TUIState s;
        s.Project = true;
        s.View = row.View;
        const TUIRules r = ComputeUIRules(s);
        EXPECT_TRUE(r.MainAreas);
        EXPECT_TRUE(r.ProjectCommands);
        EXPECT_TRUE(r.ProjectMenuItems);
        EXPECT_FALSE(r.Welcome);
        // An empty CheckedView fails here too, as it equals no view.
        EXPECT_EQ(r.CheckedView, row.View);
        EXPECT_EQ(r.SymbolSummary, row.Summary);
        EXPECT_EQ(r.WellOverview, row.WellOverview);
        EXPECT_EQ(r.InsertObject, row.InsertObject);
        EXPECT_EQ(r.InsertBoreholeMenu, row.InsBorehole);
        EXPECT_EQ(r.InsertWellMenu, row.InsWell);
        EXPECT_EQ(r.InsertDrawingMenu, row.InsDrawing);
        EXPECT_EQ(r.InsertSectionMenu, row.InsSection);
        EXPECT_EQ(r.ToolbarProfil, row.ToolbarProfil);
        // zoom in, zoom out and reset are off in the layer table
        EXPECT_EQ(r.ZoomInOut, row.Zoom);
        EXPECT_EQ(r.View100, row.Zoom);
        // View100 needs two things, a view that can be zoomed and a visible paint box. Hiding the
        // box must switch it off even where the check above found it on, such as in vmProfil.
        s.PaintBoxVisible = false;
        EXPECT_FALSE(ComputeUIRules(s).View100);
    }
}

// Together with the test without a project this fixes both halves of the rule: a project without
// changes gives no Save, and neither do changes without a project.
TEST(UpdateUIRules, SaveNeedsChanges) {
    TUIState s;
    s.Project = true;
    EXPECT_FALSE(ComputeUIRules(s).Save);
    s.Modified = true;
    EXPECT_TRUE(ComputeUIRules(s).Save);
}

// What counts as something to act on depends on the view. The profile needs an active borehole and
// a marked layer or item, the section and the layer table need just the active borehole, and the
// drawing needs a text or OLE object. In the legend even that last flag enables nothing.
TEST(UpdateUIRules, CopyAndDeleteNeedSomethingToActOn) {
    struct Row {
        // The first four flags go into the state, the last two are expected results. SectionList
        // is true in one row, the section with an active borehole.
        TViewMode View;
        bool Active, Layer, Item, DrawingText;
        bool CopyDelete, SectionList;
    } rows[] = {
        {vmProfil, true, false, false, false, false, false},
        {vmProfil, true, true, false, false, true, false},
        {vmProfil, true, false, true, false, true, false},
        {vmProfil, false, true, true, false, false, false}, // no active borehole
        {vmAusbau, true, false, false, false, false, false},
        {vmSchnitt, true, false, false, false, true, true},
        {vmSchnitt, false, false, false, false, false, false},
        {vmDrawing, true, false, false, false, false, false},
        {vmDrawing, true, false, false, true, true, false},
        {vmTable, true, false, false, false, true, false},
        {vmLegende, true, false, false, true, false, false},
    };
    for (const Row& row : rows) {
        // Several rows share a view, so the trace adds the borehole and mark flags to tell them
        // apart.
        SCOPED_TRACE(testing::Message() << int(row.View) << row.Active << row.Layer << row.Item);
        TUIState s;
        s.Project = true;
        s.View = row.View;
        s.ActiveBorehole = row.Active;
        s.MarkedLayer = row.Layer;
        s.MarkedItem = row.Item;
        s.DrawingTextOrOLE = row.DrawingText;
        const TUIRules r = ComputeUIRules(s);
        EXPECT_EQ(r.CopyDelete, row.CopyDelete);
        EXPECT_EQ(r.CrossSectionList, row.SectionList);
    }
}

// Each kind of clipboard content has its own views. An OLE object goes into the profile and the
// drawing, but not into the legend or the directory. The internal object is accepted by the map,
// and plain text by the layer table but not by the profile.
TEST(UpdateUIRules, PasteByClipboardAndView) {
    struct Row {
        TViewMode View;
        bool OLE, Object, Text;
        // In these rows PasteSpecial comes with Paste, but not the other way round: an internal
        // object on the map or text in the table allows Paste alone.
        bool PasteSpecial, Paste;
    } rows[] = {
        {vmProfil, false, false, false, false, false}, {vmProfil, true, false, false, true, true},
        {vmLegende, true, false, false, false, false}, {vmDrawing, true, false, false, true, true},
        {vmKarte, false, true, false, false, true},    {vmTable, false, false, true, false, true},
        {vmProfil, false, false, true, false, false},  {vmVerzeichnis, true, false, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.View));
        TUIState s;
        s.Project = true;
        s.View = row.View;
        s.OLECanPaste = row.OLE;
        s.ClipboardObject = row.Object;
        s.ClipboardText = row.Text;
        const TUIRules r = ComputeUIRules(s);
        EXPECT_EQ(r.PasteSpecial, row.PasteSpecial);
        EXPECT_EQ(r.Paste, row.Paste);
    }
}

// No project is set here, so the check mark has to come from the setting itself and not from the
// project rules.
TEST(UpdateUIRules, WellLabelsBoxFollowsTheSetting) {
    TUIState s;
    s.WellLabels = true;
    EXPECT_TRUE(ComputeUIRules(s).ShowWellLabelsChecked);
    s.WellLabels = false;
    EXPECT_FALSE(ComputeUIRules(s).ShowWellLabelsChecked);
}

namespace {
// The offsets get a hundred times the tolerance of the scale terms, 0.01 instead of 0.0001. They
// are sums of screen coordinates in the hundreds, where float rounding is larger than in factors
// near 1.
void expectNear(const TD2DMatrix3x2F& A, const TD2DMatrix3x2F& B, float Tolerance = 1e-4f) {
    EXPECT_NEAR(A._11, B._11, Tolerance);
    EXPECT_NEAR(A._12, B._12, Tolerance);
    EXPECT_NEAR(A._21, B._21, Tolerance);
    EXPECT_NEAR(A._22, B._22, Tolerance);
    EXPECT_NEAR(A._31, B._31, Tolerance * 100);
    EXPECT_NEAR(A._32, B._32, Tolerance * 100);
}
} // namespace

TEST(ViewZoom, ANotchUpAndDownReturnsAndThePointUnderTheMouseStays) {
    TWheelZoom wheel;
    // The start is shifted by 2, so a zoom about the origin would not pass for a zoom about the
    // mouse.
    const TD2DMatrix3x2F start = TD2DMatrix3x2F::Translation(2, 2);
    const TD2DPoint2F mouse{300, 420};
    TD2DMatrix3x2F inverse = start;
    // Invert works in place and reports failure for a matrix without an inverse, hence the copy
    // and the assertion.
    ASSERT_TRUE(inverse.Invert());
    // The point under the mouse before the zoom: 300 - 2 = 298 and 420 - 2 = 418.
    const TD2DPoint2F world = inverse.TransformPoint(mouse);

    // The scale becomes 1.1 and the offset has to make up for it: 300 - 298 * 1.1 = -27.8 across
    // and 420 - 418 * 1.1 = -39.8 down. The world point (298, 418) then still lands on (300, 420).
    const TD2DMatrix3x2F in = ZoomAbout(start, wheel.Factor(WheelNotch), mouse);
    EXPECT_NEAR(in._11, 1.1f, 1e-6f);
    const TD2DPoint2F after = in.TransformPoint(world);
    EXPECT_NEAR(after.x, mouse.x, 1e-3f);
    EXPECT_NEAR(after.y, mouse.y, 1e-3f);
    // The notch down goes through the same wheel object and must give the exact inverse factor, 1
    // / 1.1. A fixed 0.9 would leave a scale of 0.99.
    expectNear(ZoomAbout(in, wheel.Factor(-WheelNotch), mouse), start);
}

TEST(ViewZoom, AFineWheelZoomsInProportionToItsAngle) {
    // a touchpad sends a notch in eight parts of 15 eighths of a degree: together they make one notch
    TWheelZoom fine;
    TD2DMatrix3x2F t = TD2DMatrix3x2F::Translation(2, 2);
    const TD2DPoint2F mouse{100, 50};
    for (int i = 0; i < 8; ++i) {
        // The factor is 1.1 to the power of angle / 120. For 15 that is 1.1 to the power of 0.125,
        // about 1.012, and eight of them multiply to 1.1 again.
        const float f = fine.Factor(15);
        EXPECT_NEAR(f, std::pow(1.1f, 0.125f), 1e-6f) << "one part of a notch, not a whole step";
        t = ZoomAbout(t, f, mouse);
    }
    TWheelZoom notch;
    expectNear(t, ZoomAbout(TD2DMatrix3x2F::Translation(2, 2), notch.Factor(WheelNotch), mouse));
    // The total is the plain sum of the angles, 8 * 15 = 120.
    EXPECT_EQ(fine.Total(), WheelNotch);

    // many tiny movements back and forth add up to nothing
    TWheelZoom jitter;
    // The product is kept in double so that multiplying a thousand factors adds next to no
    // rounding of its own.
    double product = 1;
    for (int i = 0; i < 1000; ++i)
        product *= jitter.Factor(i % 2 ? -1 : 3);
    // 500 steps of 3 and 500 steps of -1 leave 1500 - 500 = 1000, so one movement of -1000 brings
    // the sum back to zero and the product back to 1. The tolerance leaves room for the rounding
    // of the float factors.
    product *= jitter.Factor(-1000);
    EXPECT_NEAR(product, 1.0, 5e-4);
    // half a notch is half the zoom, in the exponent
    TWheelZoom half;
    EXPECT_NEAR(half.Factor(60), std::sqrt(1.1f), 1e-6f);
}

TEST(ViewZoom, DeviceToWorldUndoesTheViewAndGivesTenthsOfAMillimetre) {
    // Doubling about the origin turns x + 2 into 2x + 4, so the point (96, 192) is drawn at (196,
    // 388). The way back gives 96 and 192 again, which times 254 / 96 are 254 and 508.
    const TD2DMatrix3x2F t = ZoomAbout(TD2DMatrix3x2F::Translation(2, 2), 2.0f, {0, 0});
    // 96 DIP are 254 tenths of a millimetre
    const TD2DPoint2F w = DeviceToWorld(t, t.TransformPoint({96, 192}));
    EXPECT_NEAR(w.x, 254, 1e-3);
    EXPECT_NEAR(w.y, 508, 1e-3);
}

// The texts carry their pictures as IMG tags with an index. StatusLinkHtml puts a character in
// place of the picture but must leave the href alone, because the target tells which link was
// clicked.
TEST(StatusText, LinksKeepTheirTargetsAndImagesBecomeSymbols) {
    EXPECT_EQ(PageNumberText(2, 5),
              "<A href=\"Previous\"><IMG src=\"idx:0\" align=\"top\"></A>   Seite 2 von 5   "
              "<A href=\"Next\"><IMG src=\"idx:1\" align=\"top\"></A>");
    const QString pages = StatusLinkHtml(PageNumberText(2, 5));
    // The search ignores case, so a tag that is left over in lower case is found as well.
    EXPECT_FALSE(pages.contains("IMG", Qt::CaseInsensitive));
    EXPECT_TRUE(pages.contains("<A href=\"Previous\">&#9664;</A>")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("<A href=\"Next\">&#9654;</A>")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("Seite 2 von 5"));

    // A link with plain text passes through unchanged next to links that hold a picture. These
    // images have no align attribute, unlike those of the page numbers, and must be replaced all
    // the same.
    const QString setup = StatusLinkHtml("<A href=\"PageSetup\">210 x 297 mm</A>  <A href=\"Portrait\"><IMG "
                                         "src=\"idx:5\"></A>  <A href=\"Landscape\"><IMG src=\"idx:4\"></A>");
    EXPECT_TRUE(setup.contains("<A href=\"PageSetup\">210 x 297 mm</A>"));
    EXPECT_TRUE(setup.contains("<A href=\"Portrait\">&#9647;</A>"));
    EXPECT_TRUE(setup.contains("<A href=\"Landscape\">&#9645;</A>"));
    EXPECT_EQ(StatusLinkHtml(QString()), QString());

    EXPECT_TRUE(ShowsPageNumbers(vmLegende));
    EXPECT_TRUE(ShowsPageNumbers(vmVerzeichnis));
    EXPECT_FALSE(ShowsPageNumbers(vmProfil));
    EXPECT_FALSE(ShowsPageNumbers(vmDrawing));
}

TEST(PaperRendering, FittingTakesTheWidthOrTheSmallerOfWidthAndHeight) {
    const TSize a4{2100, 2970}; // 212 x 299 mm with the shadow
    // 96 pixels per inch over 25.4 mm per inch, about 3.78 pixels per mm.
    const double dpmm = 96 / 25.4;
    // a wide, low box: the width alone would need more than the height allows
    const QSize box(1020, 620);
    // 20 pixels are taken off the box in each direction first, so 1020 x 620 leaves 1000 x 600.
    // The exact result is 124.8, so the zoom is rounded and not cut off.
    const int width = WorkSheetFitRatio(false, box, a4, dpmm, dpmm);
    // With the flag set the smaller of the two zooms wins, here 53 from the height against 125
    // from the width.
    const int full = WorkSheetFitRatio(true, box, a4, dpmm, dpmm);
    EXPECT_EQ(width, 125); // 1000 px / 212 mm / 3.78 px per mm
    EXPECT_EQ(full, 53);   // 600 px / 299 mm / 3.78
    // a narrow, tall box: both give the width's zoom
    EXPECT_EQ(WorkSheetFitRatio(true, QSize(420, 2000), a4, dpmm, dpmm),
              WorkSheetFitRatio(false, QSize(420, 2000), a4, dpmm, dpmm));
    // a box smaller than 20 pixels counts as 20
    EXPECT_EQ(WorkSheetFitRatio(false, QSize(5, 5), a4, dpmm, dpmm),
              WorkSheetFitRatio(false, QSize(40, 40), a4, dpmm, dpmm));

    // The width grows by one at each multiple of 500. All five values fit 1 + value / 500 in whole
    // numbers: 499 gives 1, 500 gives 2 and 1000 gives 3. The pairs around 500 and 1000 pin down
    // the side on which the step falls.
    EXPECT_EQ(WorkSheetPenWidth(10), 1);
    EXPECT_EQ(WorkSheetPenWidth(499), 1);
    EXPECT_EQ(WorkSheetPenWidth(500), 2);
    EXPECT_EQ(WorkSheetPenWidth(999), 2);
    EXPECT_EQ(WorkSheetPenWidth(1000), 3);
}
