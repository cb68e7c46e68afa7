// The borehole view and the well sketch reached as a user reaches them: the inserts of the context
// menu, the draw order of its submenu, and the keys that move a well item's label.
#include "window_routes.h"

#include "app/commands/mouse_commands.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_element.h"
#include "core/borehole/well_sketch.h"
#include "core/column/sort_list.h"
#include "core/project/project.h"
#include "platform/ui/inspector.h"
#include "support/window_steps.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

// Tests work through the window's own menus and keys, then check the project objects directly.
// What a test needs of the sheet, the menu and the window comes from WindowRoutes.
class BoreholeRoutes : public WindowRoutes {
protected:
    /// A new project in the well view of its borehole.
    TAusbau* newWell() {
        newProjectWithLayers();
        Form->SetViewMode(vmAusbau);
        paint();
        // The cast is unchecked, so this relies on the active borehole's Ausbau() being a TAusbau.
        return static_cast<TAusbau*>(doc()->Activ()->Ausbau());
    }
    /// A key pressed in the window, where the focus is.
    void key(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        // focusWidget() is null while no window of the program is active. The key then goes to the
        // main window itself, so a test that depends on the focused widget has to activate the
        // window first.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Form.get(), Key, Modifiers);
    }
    /// Beside the column, where no item is: the menu of the view.
    static constexpr QPointF Beside{880, 900};
};

} // namespace

TEST_F(BoreholeRoutes, TheBoreholeViewsContextMenuInsertsTheSymbolItNames) {
    const struct {
        const char* Caption;
        const char* Class;
        int Id;
    } cases[] = {{"Neuer Wasserstand...", "TWaterlevelSymbol", ssWaterlevel},
                 {"Neue Probe ...", "TSampleSymbol", ssSample},
                 {"Neue Konsistenz...", "TConsistenceSymbol", ssConsistence},
                 {"Neue Lagerungsdichte ...", "TDensitySymbol", ssDensity},
                 {"Freier Text", "TFreeText", ssFreeText}};
    TProfil* b = newProjectWithLayers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        // The click comes before the count is taken and the flag cleared, so nothing it does can
        // be mistaken for an effect of the insert.
        clickSheet(layerPoint(b, 1));
        // One borehole serves all the cases, so the count is taken anew in each pass and the check
        // is for one more, not for a fixed total.
        const int32_t before = b->SpSymbols()->Count();
        Form->SetIsModified(false);
        ASSERT_TRUE(ChooseMenuItem(rightClickSheet(Beside), {QString::fromUtf8(c.Caption)}));
        ASSERT_EQ(b->SpSymbols()->Count(), before + 1);
        TDrawItem* added = b->ActivItem();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->ClassName(), c.Class);
        EXPECT_EQ(added->GetClassID(), c.Id);
        EXPECT_TRUE(Form->IsModified());
        // the inspector shows the new symbol
        EXPECT_EQ(Form->PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(added)));
    }
}

TEST_F(BoreholeRoutes, TheWellsContextMenuInsertsTheElementItNames) {
    const struct {
        const char* Caption;
        const char* Class;
    } cases[] = {{"Neuer Bohrabschnitt...", "THoleSymbol"},
                 {"Neue Bohrlochfüllung...", "TFillSymbol"},
                 {"Neues Rohr...", "TCasingSymbol"},
                 {"Neues Sonderzeichen...", "TAusbauSpecial"}};
    TAusbau* well = newWell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        Form->SetIsModified(false);
        // No count is taken here: the insert shows by the active item becoming another object.
        // From the second pass on, this is normally the element inserted in the pass before.
        const TDrawItem* before = well->ActivItem();
        ASSERT_TRUE(ChooseMenuItem(rightClickSheet(Beside), {QString::fromUtf8(c.Caption)}));
        TDrawItem* added = well->ActivItem();
        ASSERT_NE(added, nullptr);
        EXPECT_NE(added, before);
        EXPECT_EQ(added->ClassName(), c.Class);
        EXPECT_TRUE(Form->IsModified());
        // Both sides are compared as plain addresses. The item goes through TObject* first because
        // a base part may lie at another address than the whole object.
        EXPECT_EQ(Form->PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(added)));
    }
}

TEST_F(BoreholeRoutes, TheDrawOrderOfTheContextMenuMovesTheWellsPipe) {
    TAusbau* well = newWell();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ChooseMenuItem(rightClickSheet(Beside), {QStringLiteral("Neues Rohr...")}));
    TObjectList& pipes = *well->Casings();
    ASSERT_EQ(pipes.Count(), 3);
    TObject* current = well->ActivItem();
    // The pipe inserted last is the active one and stands at the end of the list, index 2 of 0 to
    // 2. The end of the list is the foreground.
    ASSERT_EQ(pipes.IndexOf(current), 2);
    // The steps build on each other and must stay in this order: from 2 the pipe goes to 0, 1, 2
    // and back to 1. Each index differs from the one before, so a command without effect fails.
    // With three pipes, one level forward from 0 gives 1 while the foreground gives 2, which tells
    // the two commands apart.
    const struct {
        const char* Caption;
        int Index;
    } steps[] = {{"In den Hintergrund", 0},
                 {"Eine Ebene nach vorne", 1},
                 {"In den Vordergrund", 2},
                 {"Eine Ebene nach hinten", 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Caption);
        Form->SetIsModified(false);
        ASSERT_TRUE(ChooseMenuItem(rightClickSheet(Beside),
                                   {QStringLiteral("Reihenfolge"), QString::fromUtf8(s.Caption)}));
        EXPECT_EQ(pipes.IndexOf(current), s.Index);
        EXPECT_TRUE(Form->IsModified());
    }
}

TEST_F(BoreholeRoutes, CtrlWithTheArrowKeysMovesTheLabelOfTheWellItem) {
    TAusbau* well = newWell();
    ASSERT_TRUE(ChooseMenuItem(rightClickSheet(Beside), {QStringLiteral("Neues Rohr...")}));
    auto* pipe = dynamic_cast<TAusbauItem*>(well->ActivItem());
    ASSERT_NE(pipe, nullptr);
    // A fixed start, so that the positions expected below do not depend on where a new pipe has
    // its label.
    pipe->SetBeschriftungsPos(bpLeftMid);
    Form->SetIsModified(false);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // left of the pipe, in the middle: to the right side, then up
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(pipe->BeschriftungsPos(), bpRightMid);
    EXPECT_TRUE(Form->IsModified());
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(pipe->BeschriftungsPos(), bpRight3Top);
    // a step that leads nowhere changes nothing
    Form->SetIsModified(false);
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(pipe->BeschriftungsPos(), bpRight3Top);
    // The moves before had set the flag, so it was cleared ahead of this key; otherwise this check
    // could not tell an idle key from an edit.
    EXPECT_FALSE(Form->IsModified());
}
