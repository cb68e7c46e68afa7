// The site map, the cross-section and the drawing sheet reached as a user reaches them: sections made
// from the map's context menu, lines and soil bodies begun from the section's context menu, a vertex
// hooked to a borehole and given a water-level symbol from the polygon menu, a line's points from its
// panel's button, a placed log moved with the middle button, a column's width dragged on the ruler.
#include "window_routes.h"

#include "app/commands/mouse_commands.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/point_dialogs.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/window_steps.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <optional>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

// Fixture for routes through the map, section and drawing sheet. The helpers give back screen
// points and project objects, so a test acts by mouse and menu and then checks the model. drawLine
// and overALayer work on the current section, so they need the section view to be shown first.
class SheetRoutes : public WindowRoutes {
protected:
    void TearDown() override {
        Form.reset(); // while the editors are there that its objects call as they go
        // An empty entry takes the place of whatever a test registered for the class. The registry
        // is reached through free functions, not through the window, so an entry would otherwise
        // outlast this test. The window must be gone by then, which is why the reset stands first.
        RegisterEditor(QStringLiteral("TRealPolygon"), {});
        RegisterEditor(QStringLiteral("THookPoint"), {});
        WindowRoutes::TearDown();
    }
    /// The example project in the view, chosen with its button.
    TProject* exampleIn(TViewMode View) {
        // Null when the example did not open, so each caller asserts on the result before using
        // it. A wrong view is only recorded as a failure, and the project is still returned.
        TProject* p = openExample();
        if (!p) return nullptr;
        QTest::mouseClick(Form->ViewButton[ButtonTagOfView(View)], Qt::LeftButton);
        EXPECT_EQ(Form->ViewMode(), View);
        // Drawn once in the new view, because the hit tests behind the later clicks work on shapes
        // that the drawing makes.
        paint();
        return p;
    }
    /// Draws a line of the section through the points, begun with the context menu's Caption.
    TRealPolygon* drawLine(const char* Caption, const std::vector<QPointF>& Points) {
        // a click beside everything lets go of a polygon, whose right click is the polygon menu
        clickSheet(pointWhere([this] { return !Form->MouseCommands().Hovered(); }));
        // The caption arrives as a narrow UTF-8 literal, hence fromUtf8. The mode is checked right
        // after the choice, before the first point, so a menu entry that did nothing is told apart
        // from clicks that went wrong.
        EXPECT_TRUE(ChooseMenuItem(rightClickSheet({60, 60}), {QString::fromUtf8(Caption)}));
        EXPECT_TRUE(Form->MouseCommands().DrawingLine());
        for (const QPointF& p : Points)
            clickSheet(p);
        // The loop has already clicked the last point, so the double click there ends the line and
        // adds no vertex: three points given make a line of three. Press, release, double click,
        // release is also the order Qt delivers for a real double click. Points must not be empty,
        // since back() is taken from it.
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton,
                  Points.back());
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Points.back());
        EXPECT_FALSE(Form->MouseCommands().DrawingLine());
        // The finished line is left as the section's current item. The cast takes both an open
        // line and a soil body, and gives null when something else or nothing is current.
        return dynamic_cast<TRealPolygon*>(doc()->Schnitt()->CurItem);
    }
    /// A point of the section's picture over a layer of one of its boreholes, where a vertex can be
    /// hooked.
    QPointF overALayer() {
        // Searches the picture in steps of 6 pixels, from 40 pixels inside the top left corner,
        // and asks the section itself whether a vertex could be hooked there. The result is in
        // pixels of the paint box, ready for a click, although the question is put in world
        // coordinates.
        TSchnitt* s = doc()->Schnitt();
        for (int y = 40; y < Form->PaintBoxD2->height(); y += 6)
            for (int x = 40; x < Form->PaintBoxD2->width(); x += 6) {
                const TD2DPoint2F w = Form->DeviceToWorldD2D(float(x), float(y));
                // A throwaway point, new for each try, takes the hook, so the search leaves no
                // vertex of the section hooked.
                THookPoint probe(0, 0);
                if (s->HookLayer({qRound(w.x), qRound(w.y)}, true, &probe)) return {double(x), double(y)};
            }
        // The failure does not stop the test; it goes on with the point (0, 0).
        ADD_FAILURE() << "no borehole layer in the section's picture";
        return {};
    }
};

} // namespace

TEST_F(SheetRoutes, TheMapsContextMenuMakesASectionOfTheBoreholesClicked) {
    TProject* p = exampleIn(vmKarte);
    ASSERT_NE(p, nullptr);
    TMap* map = p->Map.get();
    const QPointF first = pointOn(p->Profil(0)), second = pointOn(p->Profil(1));
    // The count before is also the index at which the new section is expected: with 2 sections
    // there, the new one is Items(2).
    const int32_t before = p->CrossSections().Count();
    QMenu* menu = rightClickSheet({5, 5});
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Form->PopupMapEndCS->isEnabled());
    ASSERT_TRUE(ChooseMenuItem(menu, {QStringLiteral("Schnitt erstellen")}));
    EXPECT_TRUE(map->AddSlices());
    EXPECT_TRUE(Form->ActionMapCreateCS->isChecked());
    // Clicked in the reverse of the project's order, so the checks below show that the section
    // follows the clicks and not the borehole list.
    for (QPointF at : {second, first}) {
        paint();
        clickSheet(at);
    }
    menu = rightClickSheet({5, 5});
    ASSERT_NE(menu, nullptr);
    // Creating and ending exclude each other: before the start only ending was disabled, now
    // creating is.
    EXPECT_FALSE(Form->PopupMapCreateCS->isEnabled());
    ASSERT_TRUE(ChooseMenuItem(menu, {QStringLiteral("Schnitt beenden")}));
    EXPECT_FALSE(map->AddSlices());
    EXPECT_FALSE(Form->ActionMapCreateCS->isChecked());
    ASSERT_EQ(p->CrossSections().Count(), before + 1);
    auto* made = static_cast<TSchnitt*>(p->CrossSections().Items(before));
    ASSERT_EQ(made->Count(), 2);
    EXPECT_EQ(made->Profil(0), p->Profil(1));
    EXPECT_EQ(made->Profil(1), p->Profil(0));
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(SheetRoutes, TheSectionsContextMenuBeginsALineOrASoilBody) {
    TProject* p = exampleIn(vmSchnitt);
    ASSERT_NE(p, nullptr);
    const struct {
        const char* Caption;
        const char* Class;
    } cases[] = {{"Neue Linie", "TRealPolyLine"}, {"Neue Schicht", "TSoilPolygon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        // Counted anew in each round, because the line of the round before stays in the section.
        // The modified flag is cleared for the same reason: it must come from this drawing.
        const int32_t before = p->Schnitt()->DrawItems().Count();
        Form->SetIsModified(false);
        TRealPolygon* line = drawLine(c.Caption, {{200, 300}, {300, 340}, {400, 300}});
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ClassName(), c.Class);
        EXPECT_EQ(line->PointCount(), 3);
        EXPECT_EQ(p->Schnitt()->DrawItems().Count(), before + 1);
        EXPECT_TRUE(Form->IsModified());
    }
}

TEST_F(SheetRoutes, AVertexIsHookedGivenAWaterLevelAndReleasedFromThePolygonMenu) {
    TProject* p = exampleIn(vmSchnitt);
    ASSERT_NE(p, nullptr);
    const QPointF onLayer = overALayer();
    TRealPolygon* line = drawLine("Neue Linie", {onLayer, onLayer + QPointF(150, 40)});
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PointCount(), 2);
    auto* vertex = dynamic_cast<THookPoint*>(line->Point(0));
    ASSERT_NE(vertex, nullptr);
    // Drawing a vertex over a layer does not hook it by itself; that takes the menu command below.
    ASSERT_FALSE(vertex->Hooked());
    auto polygonMenu = [&](std::optional<QPointF> At = {}) {
        // Without a point given, the vertex is looked up at each call, so the click follows it if
        // a command has moved it.
        const QPointF at = At ? *At : pointOn(vertex);
        QMenu* menu = rightClickSheet(at);
        EXPECT_EQ(menu, Form->PopupMenuPolygon);
        return menu;
    };

    Form->SetIsModified(false);
    // the right click on the vertex where it lies over the layer
    ASSERT_TRUE(ChooseMenuItem(polygonMenu(onLayer), {QStringLiteral("In Bohrprofil einhängen")}));
    EXPECT_TRUE(vertex->Hooked());
    EXPECT_TRUE(Form->IsModified());

    Form->SetIsModified(false);
    ASSERT_TRUE(
        ChooseMenuItem(polygonMenu(), {QStringLiteral("Wasserspiegelsymbol"), QStringLiteral("Angebohrt")}));
    EXPECT_EQ(vertex->WaterLevelSymbol(), 2);
    EXPECT_TRUE(Form->IsModified());
    // the menu shows the symbol chosen
    QMenu* menu = polygonMenu();
    ASSERT_NE(menu, nullptr);
    // Exactly the chosen entry may be checked, so a mark left on another symbol fails too.
    for (QAction* a : Form->PopupWaterLevelSymbol->actions())
        EXPECT_EQ(a->isChecked(), a->text() == "Angebohrt") << a->text().toStdString();

    Form->SetIsModified(false);
    ASSERT_TRUE(ChooseMenuItem(menu, {QStringLiteral("Vom Bohrprofil lösen")}));
    EXPECT_FALSE(vertex->Hooked());
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(SheetRoutes, TheLinesPanelButtonOpensItsPointsDialog) {
    TProject* p = exampleIn(vmSchnitt);
    ASSERT_NE(p, nullptr);
    // Done before the line is clicked, so the editor is known when the inspector builds the panel.
    // TearDown clears the entries again.
    gui::RegisterPointDialogs();
    TRealPolygon* line = drawLine("Neue Linie", {{200, 300}, {300, 340}, {400, 300}});
    ASSERT_NE(line, nullptr);
    // the line clicked: the inspector shows its panels
    clickSheet(pointOn(line));
    QApplication::processEvents();
    QPushButton* points = nullptr;
    // Both loops run until Panel or Item gives null past the last index. An editor that is no push
    // button leaves points null, and the assertion below reports it.
    for (int panel = 0; Form->PropBar->Panel(panel) && !points; ++panel)
        for (int i = 0; Form->PropBar->Panel(panel)->Item(i); ++i)
            if (TInspectorItem* it = Form->PropBar->Panel(panel)->Item(i);
                it->Visible && it->Caption == "Punkte...")
                points = qobject_cast<QPushButton*>(Form->IBProp->Editor(it));
    ASSERT_NE(points, nullptr) << "the line's panel has no button \"Punkte...\"";
    Form->SetIsModified(false);
    bool opened = false;
    // Set up before the button is clicked, since the checks right after that click expect the
    // dialog to have been handled and closed. The flag shows that this code ran at all.
    WhenOpen<gui::TDialogRealPolyline>([&](gui::TDialogRealPolyline& D) {
        opened = true;
        EXPECT_EQ(D.LBPoints->count(), 3);
        // Deleting the first of 3 rows and confirming leaves the 2 points checked at the end.
        D.LBPoints->setCurrentRow(0);
        QTest::mouseClick(D.BtnDelete, Qt::LeftButton);
        for (QPushButton* b : D.findChildren<QPushButton*>())
            if (b->text() == "OK") QTest::mouseClick(b, Qt::LeftButton);
    });
    QTest::mouseClick(points, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(line->PointCount(), 2);
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(SheetRoutes, APlacedLogIsMovedOnTheDrawingSheetWithTheMiddleButton) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->DrawingColl().Count(), 0);
    QTest::mouseClick(Form->ViewButton[ButtonTagOfView(vmDrawing)], Qt::LeftButton);
    ASSERT_EQ(Form->ViewMode(), vmDrawing);
    TDrawing* sheet = p->Drawing();
    ASSERT_NE(sheet, nullptr);
    // With the grid on, the position could snap to it and miss the distance dragged.
    sheet->SetUseGrid(false);
    TKVItem* log = nullptr;
    for (int32_t i = 0; i < sheet->Count() && !log; ++i)
        if (TKVItem* item = sheet->PlacedItem(i); item && dynamic_cast<TProfil*>(item->ItemToDisplay()))
            log = item;
    ASSERT_NE(log, nullptr);
    const QPointF from = pointOn(log), to = from + QPointF(30, 20);
    const TPoint before = log->Position();
    // Both ends are converted and subtracted, so the scroll offset drops out and only the scale
    // counts. If a pixel were 4 units, the drag of 30 by 20 pixels would have to move the log by
    // 120 and 80, give or take 2 for rounding.
    const TD2DPoint2F a = Form->DeviceToWorldD2D(float(from.x()), float(from.y())),
                      b = Form->DeviceToWorldD2D(float(to.x()), float(to.y()));
    Form->SetIsModified(false);
    DragWith(Form->PaintBoxD2, Qt::MiddleButton, from, to);
    EXPECT_NEAR(log->Position().X - before.X, b.x - a.x, 2);
    EXPECT_NEAR(log->Position().Y - before.Y, b.y - a.y, 2);
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(SheetRoutes, AColumnsWidthIsDraggedOnTheRuler) {
    TProfil* b = newProjectWithLayers();
    // A snapshot of every width the ruler test watches; the place in the array is the number in
    // the failure message, so "column 3" is ProfilWidth.
    auto widths = [b] {
        return std::array<int32_t, 10>{b->SignWidthLeft(),  b->TextWidthLeft(), b->TextDistLeft(),
                                       b->ProfilWidth(),    b->TextDistRight(), b->SignWidthRight(),
                                       b->TextWidthRight(), b->GroupWidth(),    b->ClassWidth(),
                                       b->BaselineWidth()};
    };
    // the ruler is shown with the tool bar's button
    QWidget* button = Form->ToolbarProfil->widgetForAction(Form->BtnResizeProfil);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Form->BtnResizeProfil->isChecked());
    // The edge is found by what the window reports under the mouse, so which column it belongs to
    // is left open. The cursor check that follows relies on the mouse still being there.
    const QPointF edge = pointWhere([this] { return Form->MouseCommands().CursorPos() == cpSizeProfil; });
    EXPECT_EQ(Form->PaintBoxD2->cursor().shape(), Qt::SizeHorCursor);
    const auto before = widths();
    Form->SetIsModified(false);
    DragWith(Form->PaintBoxD2, Qt::LeftButton, edge, edge + QPointF(30, 0));
    const auto after = widths();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_GT(after[i], before[i]) << "column " << i;
        }
    // One edge sets one width: a drag to the right must widen a single column and leave the other
    // nine as they were.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(Form->IsModified());
}
