// The navigator of the main window on the example project: its three panels list the boreholes,
// sections and drawing sheets in the project's order; clicking an entry switches to its object and
// view; the entry of the current object is the one selected; the navigator follows the project when
// objects are added, renamed or deleted; a borehole dropped onto another changes the project's order.
// The views' tool-bar buttons and the drawing-sheet panels change the project, the sheet or the
// log sheet's settings as the user sees them change.
#include "app/commands/insert_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/commands/toolbar_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "gui/common/check_list.h"
#include "gui/common/select_columns_dialog.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/projected_cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/project/background_picture.h"
#include "core/settings/settings_variables.h"
#include "core/documents/title_block.h"
#include "core/foundation/symbols/symbol.h"
#include "gui/documents/title_block_dialogs.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/drawing_sheet_panels.h"
#include "gui/project/print_windows.h"
#include "gui/settings/user_fields_dialog.h"
#include "core/foundation/page_setup.h"
#include "core/project/size_ruler.h"
#include "platform/ui/inspector.h"
#include "platform/ui/editor_registry.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/object_overview.h"
#include "core/foundation/object_list.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace kv;
using namespace kv::app;

namespace {

class Navigator : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<THeadlessMessages>();
        // Taken before the move below leaves m empty. The pointer does not own the object; tests
        // use it to set the next answer and to read the texts shown.
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        // The library is a program-wide pointer, so the old value is kept here and put back in
        // TearDown.
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        // The global only borrows the list; Lib keeps it alive for as long as the form may draw
        // symbols.
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // Answers at once in place of a file dialog, which would otherwise wait for a user and
        // block the test.
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1200, 800);
        // The form has to be shown: isVisible is true only below a shown window, and clicks need
        // widgets with a real layout. The events processed next let that layout settle.
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The form goes first, while the symbol library it was built with is still in place and
        // alive. Lib itself is destroyed only with the fixture, after the global pointer has been
        // put back.
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    // Uses EXPECT because an ASSERT may not stand in a function that returns a value. A failure is
    // therefore reported here, but the test goes on; callers have to check the result for null
    // themselves.
    TProject* openExample() {
        const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
        EXPECT_TRUE(QFileInfo::exists(example));
        EXPECT_TRUE(Form->Open(example));
        QApplication::processEvents();
        return Form->Project() ? Form->Project()->Document() : nullptr;
    }
    TNavigatorCommands& nav() { return Form->NavigatorCommands(); }
    /// The captions the navigator's widget shows in a panel.
    QStringList shown(int Panel) {
        // Hidden items are left out, so position i in the result matches Item(i) of the panel only
        // while no hidden item stands before it.
        QStringList s;
        TInspectorPanel* p = Form->NavBar->Panel(Panel);
        for (int32_t i = 0; i < p->ItemCount(); ++i)
            if (p->Item(i)->Visible) s << p->Item(i)->TextValue;
        return s;
    }
    /// Clicks the button of entry Index of Panel as the user does.
    void click(int Panel, int Index) {
        // Pending events run first, so that entries changed just before the click have their
        // buttons created and laid out.
        QApplication::processEvents();
        TInspectorItem* item = Form->NavBar->Panel(Panel)->Item(Index);
        // An ASSERT in a helper leaves only the helper: the test continues after a failed click,
        // and its later checks fail as well.
        ASSERT_NE(item, nullptr);
        auto* button = qobject_cast<QPushButton*>(Form->IBNav->Editor(item));
        ASSERT_NE(button, nullptr) << Panel << " " << Index;
        // Makes sure the button found belongs to the entry meant, and not to one left from an
        // earlier state of the panel.
        EXPECT_EQ(button->text(), item->TextValue);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        // A second round gives work that was queued while the first one ran the chance to finish
        // before the test looks at the result.
        QApplication::processEvents();
    }
    // The bold font is how the selected entry is told apart on screen, so this checks the widget
    // where Selected checks the command object. An entry without a button counts as not bold.
    bool shownBold(int Panel, int Index) {
        auto* b = qobject_cast<QPushButton*>(Form->IBNav->Editor(Form->NavBar->Panel(Panel)->Item(Index)));
        return b && b->font().bold();
    }

    QTemporaryDir Dir;
    // Not owned here. Answer decides what the next question returns, and Texts collects the
    // messages in the order they came.
    THeadlessMessages* Msgs = nullptr;
    // Must be reset in TearDown: members are destroyed in reverse order, so Lib, declared after
    // it, would otherwise go before the form.
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    // Install in SetUp and Restore in TearDown form a pair; Restore comes last, after the form is
    // gone.
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

// Names in index order, so comparing two such lists checks content and order in one step.
QStringList boreholeNames(const TProject& P) {
    QStringList s;
    for (int32_t i = 0; i < P.Count(); ++i) s << P.Profil(i)->Name();
    return s;
}

} // namespace

TEST_F(Navigator, ListsTheExampleProjectAndSwitchesByClick) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    // Index 1 is clicked below, so a project with a single borehole could not carry this test.
    ASSERT_GE(p->Count(), 2);
    // three panels in the project's order, empty before and after the project
    EXPECT_EQ(shown(0), boreholeNames(*p));
    ASSERT_EQ(shown(1).size(), p->CrossSections().Count());
    EXPECT_EQ(shown(1).value(0), static_cast<TSchnitt*>(p->CrossSections().Items(0))->Name());
    EXPECT_EQ(shown(2).value(0), static_cast<TDrawing*>(p->DrawingColl().Items(0))->Name());
    // the borehole view selects the active borehole only
    EXPECT_EQ(nav().Selected(0), p->GetIndexOfActiv());
    // -1 stands for no selected entry in the panel.
    EXPECT_EQ(nav().Selected(1), -1);
    EXPECT_TRUE(shownBold(0, p->GetIndexOfActiv()));

    // a second borehole becomes active; the view stays, the inspector and selection follow
    click(0, 1);
    EXPECT_EQ(p->Activ(), p->Profil(1));
    EXPECT_EQ(Form->ViewMode(), vmProfil);
    EXPECT_EQ(nav().Selected(0), 1);
    EXPECT_TRUE(shownBold(0, 1));
    EXPECT_FALSE(shownBold(0, 0));

    // from the site map a borehole switches to the single-borehole view
    Form->SetViewMode(vmKarte);
    // The active borehole is unchanged here, yet no entry is selected: the selection depends on
    // the view and not on the active borehole alone.
    EXPECT_EQ(nav().Selected(0), -1);
    click(0, 0);
    EXPECT_EQ(p->Activ(), p->Profil(0));
    EXPECT_EQ(Form->ViewMode(), vmProfil);

    // in the table the table shows the clicked borehole
    Form->SetViewMode(vmTable);
    click(0, 1);
    EXPECT_EQ(Form->ViewMode(), vmTable);
    EXPECT_EQ(p->Activ(), p->Profil(1));

    // a second section and a second sheet: the navigator follows the project
    p->AddSchnitt();
    TDrawing* sheet2 = p->AddDrawing();
    sheet2->SetName(QStringLiteral("Zweites Blatt"));
    Form->UpdateUI();
    ASSERT_EQ(nav().EntryCount(1), p->CrossSections().Count());
    // One sheet from the example and the one just added make two, so the new sheet has index 1.
    ASSERT_EQ(nav().EntryCount(2), 2);
    EXPECT_EQ(shown(2).value(1), QStringLiteral("Zweites Blatt"));

    // a section always shows the section view
    click(1, 0);
    EXPECT_EQ(Form->ViewMode(), vmSchnitt);
    EXPECT_EQ(p->Schnitt(), p->CrossSections().Items(0));
    EXPECT_EQ(nav().Selected(1), 0);
    EXPECT_EQ(nav().Selected(0), -1);
    // Index 1 exists because AddSchnitt above put a section behind those of the example.
    click(1, 1);
    EXPECT_EQ(p->Schnitt(), p->CrossSections().Items(1));
    EXPECT_EQ(nav().Selected(1), 1);

    // a sheet shows the drawing view; a second sheet switches within it
    click(2, 1);
    EXPECT_EQ(Form->ViewMode(), vmDrawing);
    EXPECT_EQ(p->Drawing(), sheet2);
    EXPECT_EQ(nav().Selected(2), 1);
    EXPECT_EQ(nav().Selected(1), -1);
    click(2, 0);
    EXPECT_EQ(p->Drawing(), p->DrawingColl().Items(0));
    EXPECT_EQ(nav().Selected(2), 0);

    // renaming and deleting reach the navigator
    p->Profil(0)->SetName(QStringLiteral("BK 1 neu"));
    Form->ModifiedAndRepaint();
    EXPECT_EQ(shown(0).value(0), QStringLiteral("BK 1 neu"));
    // Read before the deletion. Taking the last borehole leaves the indexes of the others as they
    // were.
    const int n = p->Count();
    p->DeleteProfil(p->Profil(n - 1));
    Form->UpdateUI();
    EXPECT_EQ(shown(0), boreholeNames(*p));
    EXPECT_EQ(nav().EntryCount(0), n - 1);

    Form->CloseProject();
    // The three panels outlive the project and only their entries go, so they can still be asked.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown(i).isEmpty()) << i;
}

// Calls the command behind the drop directly; the mouse path to it has its own test below. A
// QStringList moved in the same way serves as the expected order.
TEST_F(Navigator, ABoreholeDroppedOntoAnotherMovesInTheProject) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    // The target index is 2, so three boreholes are the least that will do.
    ASSERT_GE(p->Count(), 3);
    // Cleared first, so that the flag found set below can only come from the move.
    Form->SetIsModified(false);
    QStringList order = boreholeNames(*p);
    TProfil* first = p->Profil(0);
    ASSERT_TRUE(nav().MoveBorehole(0, 2));
    // QStringList::move puts the entry at its final index: A, B, C becomes B, C, A. MoveBorehole
    // has to use the same meaning of its second index, not "insert before".
    order.move(0, 2);
    EXPECT_EQ(boreholeNames(*p), order);
    EXPECT_EQ(shown(0), order);
    // Compares pointers: the same borehole object has moved, it was not replaced by a copy with
    // the same name.
    EXPECT_EQ(p->Profil(2), first);
    EXPECT_TRUE(Form->IsModified());
    // the section takes the boreholes' new positions: it still shows the same boreholes
    QStringList inSection;
    // A section that kept the old index numbers would now show other boreholes, and the moved one
    // could be missing from the checked entries.
    for (const TSectionEntry& e : Form->Project()->SectionBoreholes())
        if (e.Checked) inSection << e.Name;
    EXPECT_TRUE(inSection.contains(first->Name()));
    // invalid or equal indexes change nothing
    Form->SetIsModified(false);
    // The pairs are an index below the range, one just past its end (Count is not a valid index)
    // and a move onto itself. Only the first pair needs its type written out; the list takes its
    // element type from it.
    for (auto [from, to] : {std::pair{-1, 0}, {0, p->Count()}, {1, 1}}) EXPECT_FALSE(nav().MoveBorehole(from, to));
    EXPECT_EQ(boreholeNames(*p), order);
    EXPECT_FALSE(Form->IsModified());
}

// Sends press, move and release to the entry's button, so the drag distance, the cursor and the
// line between a drag and a click are covered along with the move itself.
TEST_F(Navigator, ABoreholeEntryDraggedWithTheMouseOntoAnotherMovesThere) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->Count(), 3);
    // A section entry is needed as a place where a borehole may not be dropped.
    ASSERT_GE(nav().EntryCount(TNavigatorCommands::npSections), 1);
    QApplication::processEvents();
    // Looks the button up anew on each call, because the editor of an entry can be another widget
    // after the navigator has been refreshed.
    auto button = [this](int Panel, int Index) {
        return qobject_cast<QPushButton*>(Form->IBNav->Editor(Form->NavBar->Panel(Panel)->Item(Index)));
    };
    // presses entry From and lets it go over the entry (Panel, To), as the user drags it
    auto drag = [&](int From, int Panel, int To) {
        QPushButton* source = button(0, From);
        QPushButton* target = button(Panel, To);
        ASSERT_TRUE(source && target);
        // During a drag Qt sends the mouse events to the widget that was pressed. All positions
        // are therefore in the source's coordinates, and the target's centre is mapped over the
        // screen into them.
        const QPoint start = source->rect().center();
        const QPoint end = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        // The first move passes the distance at which a press becomes a drag: with a start
        // distance of 10 pixels it goes 12 down. Without it the release would count as a click.
        QTest::mouseMove(source, start + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseMove(source, end);
        // Read while the button is still down, as the cursor tells the user during the drag
        // whether the entry below accepts the borehole.
        EXPECT_EQ(source->cursor().shape(), Panel == 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        QTest::mouseRelease(source, Qt::LeftButton, {}, end);
        QApplication::processEvents();
    };
    // A known view to start from, so that the check for an unchanged view further down has a
    // meaning.
    Form->SetViewMode(vmProfil);
    Form->SetIsModified(false);
    QStringList order = boreholeNames(*p);
    TProfil* first = p->Profil(0);
    const TViewMode view = Form->ViewMode();
    drag(0, 0, 2);
    order.move(0, 2);
    EXPECT_EQ(boreholeNames(*p), order);
    EXPECT_EQ(p->Profil(2), first);
    EXPECT_TRUE(Form->IsModified());
    // the navigator shows the new order; the drag was no click: the view stays
    QApplication::processEvents();
    // The captions are read from the buttons themselves, so a navigator that kept its old widgets
    // or texts would fail here although the project is right.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button(0, i)->text(), order[i]);
    EXPECT_EQ(Form->ViewMode(), view);
    // dropped onto a section's entry, or moved less than the drag distance, nothing moves
    Form->SetIsModified(false);
    // Panel 1 holds the sections: entry 0 of the boreholes is let go over the first section.
    drag(0, 1, 0);
    EXPECT_EQ(boreholeNames(*p), order);
    QPushButton* second = button(0, 1);
    // Without a position QTest presses the centre of the button. The move of one pixel stays under
    // the drag distance and inside the button, so the release is an ordinary click.
    QTest::mousePress(second, Qt::LeftButton);
    QTest::mouseMove(second, second->rect().center() + QPoint(1, 0));
    QTest::mouseRelease(second, Qt::LeftButton, {}, second->rect().center() + QPoint(1, 0));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(boreholeNames(*p), order);
    // Making another borehole active is no change of the document, so the flag cleared above stays
    // clear.
    EXPECT_FALSE(Form->IsModified());
    // that was a click: the borehole became the active one
    EXPECT_EQ(p->Activ(), p->Profil(1));
}

// Works in both directions: first the panels are compared with the sheet, then the controls are
// operated and the sheet is read.
TEST_F(Navigator, TheDrawingSheetPanelsShowAndChangeTheSheet) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(2, 0);
    ASSERT_EQ(Form->ViewMode(), vmDrawing);
    TDrawing* sheet = p->Drawing();
    gui::TDrawingSheetPanels* panels = Form->DrawingSheetPanels;
    // In the drawing view the sheet's panels take the place of the property inspector; only one of
    // the two is visible.
    EXPECT_TRUE(panels->isVisible());
    EXPECT_FALSE(Form->IBProp->isVisible());
    EXPECT_EQ(panels->EdtDrawingName->text(), sheet->Name());
    // The sheet keeps the width in tenths of the unit shown: a value of 50 on the sheet appears as
    // 5 in the box.
    EXPECT_EQ(panels->RzSpinGridWidth->value(), sheet->GridWidth() / 10);
    // The lists have a row for every object of the project, placed or not, in the project's order.
    // Row i therefore stands for Profil(i), which the loop below relies on.
    ASSERT_EQ(panels->LBDrawingBoreholes->count(), p->Count());
    ASSERT_EQ(panels->LBDrawingCrossSections->count(), p->CrossSections().Count());
    for (int i = 0; i < p->Count(); ++i) {
        // FindItem gives the place of an object on the sheet, or a negative number if it is not
        // there. Its second argument tells the two drawings of a borehole apart: false for the
        // log, true for the well sketch.
        EXPECT_EQ(panels->LBDrawingBoreholes->item(i)->checkState() == Qt::Checked,
                  sheet->FindItem(p->Profil(i), false) >= 0)
            << i;
        EXPECT_EQ(panels->LBDrawingWells->item(i)->checkState() == Qt::Checked, sheet->FindItem(p->Profil(i), true) >= 0)
            << i;
    }

    // checking and unchecking entries places and removes the objects
    Form->SetIsModified(false);
    // The state in the example is read and then reversed, so the test holds whether or not the
    // sketch was placed.
    const bool wasPlaced = sheet->FindItem(p->Profil(0), true) >= 0;
    panels->LBDrawingWells->item(0)->setCheckState(wasPlaced ? Qt::Unchecked : Qt::Checked);
    EXPECT_EQ(sheet->FindItem(p->Profil(0), true) >= 0, !wasPlaced);
    EXPECT_TRUE(Form->IsModified());
    // ListMenu and Columns count the lists as 0 boreholes, 1 well sketches and 2 sections. The
    // actions are picked by position, so a new menu entry put before them shifts these numbers.
    panels->ListMenu(0)->actions().at(0)->trigger(); // "Alle auswählen"
    for (int i = 0; i < p->Count(); ++i) EXPECT_GE(sheet->FindItem(p->Profil(i), false), 0) << i;
    panels->ListMenu(2)->actions().at(1)->trigger(); // "Alle abwählen"
    // Looks at every section, as the menu has to clear the whole list and not just the selected
    // row.
    for (TObject* s : p->CrossSections()) EXPECT_LT(sheet->FindItem(s, false), 0);
    EXPECT_EQ(panels->LBDrawingCrossSections->item(0)->checkState(), Qt::Unchecked);
    panels->ListMenu(1)->actions().at(4)->trigger(); // "2-spaltig"
    EXPECT_EQ(panels->Columns(1), 2);

    // the appearance: name (the navigator follows), enclosure, grid width in mm, staffs
    panels->EdtDrawingName->clear();
    QTest::keyClicks(panels->EdtDrawingName, QStringLiteral("Lageplan"));
    EXPECT_EQ(sheet->Name(), QStringLiteral("Lageplan"));
    EXPECT_EQ(shown(2).value(0), QStringLiteral("Lageplan"));
    // The keys are added to whatever the enclosure field already holds, so only the end of the
    // text is compared.
    QTest::keyClicks(panels->EdtDrawingEnc, QStringLiteral("7"));
    EXPECT_TRUE(sheet->Anlage().endsWith(QStringLiteral("7")));
    panels->RzSpinGridWidth->setValue(5);
    // 5 in the box is written to the sheet as 50, the reverse of the division by 10 above.
    EXPECT_EQ(sheet->GridWidth(), 50);
    // The old state is read before the click, since the check box reverses it rather than setting
    // a fixed value.
    const bool noBar = sheet->NoScaleBar();
    panels->CBoxNoScaleBar->click();
    EXPECT_EQ(sheet->NoScaleBar(), !noBar);
    const bool grid = sheet->UseGrid();
    panels->CBoxUseGrid->click();
    EXPECT_EQ(sheet->UseGrid(), !grid);

    // a new sheet becomes current and listed; deleting asks first
    Form->New1->trigger();
    ASSERT_EQ(p->DrawingColl().Count(), 2);
    EXPECT_EQ(p->Drawing(), p->DrawingColl().Items(1));
    EXPECT_EQ(nav().EntryCount(2), 2);
    EXPECT_EQ(nav().Selected(2), 1);
    Msgs->Answer = mrNo;
    Form->Delete1->trigger();
    EXPECT_EQ(p->DrawingColl().Count(), 2);
    EXPECT_TRUE(Msgs->Texts.last().startsWith(QStringLiteral("Zeichnung <")));
    Msgs->Answer = mrYes;
    Form->Delete1->trigger();
    EXPECT_EQ(p->DrawingColl().Count(), 1);
    EXPECT_EQ(nav().EntryCount(2), 1);
    // The panels must turn to the sheet that is left and not keep showing the deleted one.
    EXPECT_EQ(panels->EdtDrawingName->text(), p->Drawing()->Name());
}

// Typing a name refreshes navigator and panels while the field still has the focus. A refresh that
// wrote the text back could move the cursor or lose letters, which shows only with events
// processed between the keys.
TEST_F(Navigator, ASheetNameTypedKeyByKeyIsOneStepAndStaysAsTyped) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(2, 0);
    ASSERT_EQ(Form->ViewMode(), vmDrawing);
    TDrawing* sheet = p->Drawing();
    const QString before = sheet->Name();
    gui::TDrawingSheetPanels* panels = Form->DrawingSheetPanels;
    // A widget gets the keyboard focus only in the active window, so the form is made active
    // first; the wait below allows for the focus arriving late.
    QApplication::setActiveWindow(Form.get());
    panels->EdtDrawingName->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels->EdtDrawingName->hasFocus(); }));
    // With the old name selected, the first key replaces it instead of adding to it.
    panels->EdtDrawingName->selectAll();
    // a user's keys, the event loop turning between them
    for (const char c : QByteArray("Lageplan Nord")) {
        // Thirteen keys in all. Each one changes the sheet's name, and still they have to end up
        // as a single undo step.
        QTest::keyClick(panels->EdtDrawingName, c);
        QApplication::processEvents();
    }
    EXPECT_EQ(sheet->Name(), QStringLiteral("Lageplan Nord"));
    EXPECT_EQ(panels->EdtDrawingName->text(), QStringLiteral("Lageplan Nord"));
    EXPECT_EQ(shown(2).value(0), QStringLiteral("Lageplan Nord"));
    // "Rückgängig" gives back the name before the typing
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    QApplication::processEvents();
    // The sheet is fetched again through the form, because undo may have put other objects in
    // place of those that p and sheet point to.
    EXPECT_EQ(Form->Project()->Document()->Drawing()->Name(), before);
    EXPECT_EQ(panels->EdtDrawingName->text(), before);
}

// The grip belongs to the borehole's log, and the same log is drawn on a sheet. The test leads
// through such a drawing and back, to show that it does not leave the grip hidden while its button
// is still down.
TEST_F(Navigator, TheColumnWidthRulerIsBackAfterADrawingSheetShowedTheLog) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    TProfil* borehole = p->Activ();
    ASSERT_NE(borehole, nullptr);
    // SizeItem returns a more general type, and the cast also proves that the object is the ruler
    // whose visibility is tested.
    auto* ruler = dynamic_cast<TSizeItem*>(borehole->SizeItem());
    ASSERT_NE(ruler, nullptr);
    Form->BtnResizeProfil->trigger();
    ASSERT_TRUE(Form->BtnResizeProfil->isChecked());
    ASSERT_TRUE(ruler->Visible());
    // the sheet with the borehole's log placed on it, drawn
    click(2, 0);
    ASSERT_EQ(Form->ViewMode(), vmDrawing);
    // Looks for the row of the borehole by pointer, relying on the rows having the project's
    // order. If it is not found, at equals Count, item returns null and the ASSERT stops the test.
    int at = 0;
    while (at < p->Count() && p->Profil(at) != borehole) ++at;
    QListWidgetItem* entry = Form->DrawingSheetPanels->LBDrawingBoreholes->item(at);
    ASSERT_NE(entry, nullptr);
    // Checking a row places the log on the sheet; one that is checked already needs nothing.
    if (entry->checkState() != Qt::Checked) entry->setCheckState(Qt::Checked);
    ASSERT_GE(p->Drawing()->FindItem(borehole, false), 0);
    // grab paints the widget into a picture at once, so the sheet has certainly drawn the log
    // before the view changes.
    Form->PaintBoxD2->grab();
    // back to the borehole with the view's button: the ruler shows with its button still down
    QTest::mouseClick(Form->ViewButton[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(Form->ViewMode(), vmProfil);
    EXPECT_TRUE(Form->BtnResizeProfil->isChecked());
    EXPECT_TRUE(ruler->Visible());
}

// Goes through the views one after another with one project. The modified flag is cleared before
// the steps that have to set it, because a flag left from an earlier step would prove nothing.
TEST_F(Navigator, TheViewsToolBarsChangeWhatTheyShow) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    // log sheet: the ISO 22475 form turns the page to landscape, DIN 4022 back to portrait
    Form->SetViewMode(vmVerzeichnis);
    Form->BtnISO22475->click();
    // The chosen form is kept in a program-wide setting, whereas the orientation belongs to the
    // project's page setup; a button has to change both together.
    EXPECT_EQ(LayerListStyle, 3);
    EXPECT_EQ(p->LogPageSetUp()->Orientation(), poLandscape);
    Form->BtnDIN4022->click();
    EXPECT_EQ(LayerListStyle, 0);
    EXPECT_EQ(p->LogPageSetUp()->Orientation(), poPortrait);
    // 10 points are the height 34 and shown as 10 again; a size that is no number changes nothing
    auto& t = Form->ToolbarCommands();
    EXPECT_TRUE(t.LayerListFontSizeText(QStringLiteral("10")));
    EXPECT_EQ(LayerListFontHeight, 34);
    EXPECT_EQ(LayerListPoints(LayerListFontHeight), 10);
    EXPECT_FALSE(t.LayerListFontSizeText(QStringLiteral("zehn")));
    EXPECT_EQ(LayerListFontHeight, 34);
    // The setting may be on or off when the test starts, so the check is for its reversal.
    const bool bold = LayerListFontBold;
    Form->BtnLayerlistBold->click();
    EXPECT_EQ(LayerListFontBold, !bold);

    // borehole view: the column-width grip shows while the button is down
    Form->SetViewMode(vmProfil);
    auto* ruler = dynamic_cast<TSizeItem*>(p->Activ()->SizeItem());
    ASSERT_NE(ruler, nullptr);
    // setChecked does not send a click or a trigger, so the grip has to follow the button's
    // checked state itself.
    Form->BtnResizeProfil->setChecked(true);
    EXPECT_TRUE(ruler->Visible());
    // the grip follows a borehole chosen in the navigator
    click(0, 1);
    auto* ruler2 = dynamic_cast<TSizeItem*>(p->Profil(1)->SizeItem());
    ASSERT_NE(ruler2, nullptr);
    // The button was not touched in between: a change of the active borehole must bring up the
    // grip of the new one.
    EXPECT_TRUE(ruler2->Visible());
    Form->BtnResizeProfil->setChecked(false);
    EXPECT_FALSE(ruler2->Visible());
    // abbreviations and full text of the descriptions mark the project changed
    Form->SetIsModified(false);
    Form->BtnAbbrev->trigger();
    EXPECT_TRUE(Form->IsModified());
    Form->SetIsModified(false);
    Form->BtnFulltext->trigger();
    EXPECT_TRUE(Form->IsModified());
    // the blow-count diagram: selected by the button, placed by its drop-down, hidden again
    TProfil* active = p->Activ();
    // A known start: the button has to make a hidden diagram visible and select it.
    active->SetShowSchlagzahl(false);
    Form->SetIsModified(false);
    Form->BtnSchlagzahldiagramm->trigger();
    EXPECT_TRUE(active->ShowSchlagzahl());
    EXPECT_EQ(active->ActivItem(), active->Schlagzahldiagramm());
    EXPECT_TRUE(Form->IsModified());
    QMenu* blowCounts = Form->BtnSchlagzahldiagramm->menu();
    ASSERT_NE(blowCounts, nullptr);
    QAction* alone = nullptr;
    QAction* hide = nullptr;
    // The entries are found by their captions, so their order in the drop-down does not matter; a
    // changed caption is caught by the ASSERT after the loop.
    for (QAction* a : blowCounts->actions()) {
        if (a->text() == QStringLiteral("ohne Profil")) alone = a;
        if (a->text() == QStringLiteral("ausblenden")) hide = a;
    }
    ASSERT_TRUE(alone && hide);
    alone->trigger();
    EXPECT_EQ(active->PenetrationDiagramType(), spAlone);
    // The menu sets its check marks and enabled entries when it is about to open. Emitting the
    // signal runs that step without opening a popup, which would wait for the user.
    emit blowCounts->aboutToShow();
    EXPECT_TRUE(alone->isChecked());
    EXPECT_TRUE(hide->isEnabled());
    hide->trigger();
    EXPECT_FALSE(active->ShowSchlagzahl());
    // Hiding must also drop the selection, or an invisible diagram would remain the active item.
    EXPECT_EQ(active->ActivItem(), nullptr);
    emit blowCounts->aboutToShow();
    EXPECT_FALSE(hide->isEnabled());
    active->SetPenetrationDiagramType(spLeft);

    // the heat-extraction chart
    const int32_t before = p->Activ()->SymbolCount();
    Form->SetIsModified(false);
    Form->BtnPowerDiagram->trigger();
    EXPECT_TRUE(Form->IsModified());
    EXPECT_GT(p->Activ()->SymbolCount(), before);

    // site map: scaled to the boreholes; a picture that cannot be read is not taken; the picture goes
    Form->SetViewMode(vmKarte);
    // Set to 1 so that the command has to raise the scale, whatever the example's own value is.
    p->Map->SetScale(1);
    Form->SetIsModified(false);
    Form->ActionMapScaleToProfils->trigger();
    EXPECT_GT(p->Map->Scale(), 1);
    EXPECT_TRUE(Form->IsModified());
    // Takes the place of the file dialog and names a file that was not created in the test's own
    // directory. Loading fails, and the failure must leave the project unmodified.
    Form->ChooseMapImage = [this] { return Dir.filePath(QStringLiteral("fehlt.png")); };
    Form->SetIsModified(false);
    Form->ActionMapAddImage->trigger();
    EXPECT_FALSE(Form->IsModified());
    Form->ActionMapDeleteImage->trigger();
    EXPECT_TRUE(p->Map->Background().Filename().isEmpty());
    EXPECT_TRUE(Form->IsModified());

    // section view: the tool bar starts and ends a line; the environmental palette is there too
    Form->SetViewMode(vmSchnitt);
    const QList<QAction*> sectionButtons = Form->ToolbarCrossSection->actions();
    EXPECT_TRUE(sectionButtons.contains(Form->BtnEnviro));
    ASSERT_TRUE(sectionButtons.contains(Form->mnuSchnittCSFreeLine1));
    ASSERT_TRUE(sectionButtons.contains(Form->mnuSchnittCSLayer1));
    // Works on the button the tool bar made for the action, since its state and its click are what
    // the user sees.
    auto* lineButton = qobject_cast<QToolButton*>(Form->ToolbarCrossSection->widgetForAction(Form->mnuSchnittCSFreeLine1));
    ASSERT_NE(lineButton, nullptr);
    // Checked before the click, because a disabled button ignores the mouse and the next checks
    // would fail without saying why.
    EXPECT_TRUE(lineButton->isEnabled());
    QTest::mouseClick(lineButton, Qt::LeftButton);
    EXPECT_TRUE(Form->MouseCommands().DrawingLine());
    EXPECT_TRUE(lineButton->isChecked());
    // The second click on the same button ends the line begun by the first; mouse state and button
    // must both go back.
    QTest::mouseClick(lineButton, Qt::LeftButton);
    EXPECT_FALSE(Form->MouseCommands().DrawingLine());
    EXPECT_FALSE(lineButton->isChecked());

    // well view: fitting the labels
    Form->SetViewMode(vmAusbau);
    Form->SetIsModified(false);
    Form->TBBestFit->trigger();
    EXPECT_TRUE(Form->IsModified());
}

// Finds a transfer button in the inspector by its kind and presses it twice, first refusing and
// then agreeing to the question.
TEST_F(Navigator, TransferringASettingsGroupToEveryBoreholeAsksFirst) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    Form->SetViewMode(vmProfil);
    // With no item active in the borehole, the inspector shows the borehole itself, where the
    // transfer buttons are.
    p->Activ()->SetActivItem(nullptr);
    Form->ShowProperties();
    // the borehole's panel: its first transfer button
    TInspectorItem* button = nullptr;
    // The test on button in both loop conditions ends the search at the first match.
    for (int32_t i = 0; i < Form->PropBar->PanelCount() && !button; ++i) {
        TInspectorPanel* panel = Form->PropBar->Panel(i);
        if (!panel->Visible) continue;
        for (int32_t j = 0; j < panel->ItemCount() && !button; ++j) {
            // The entry tagged paSelectStratFile is a button too but not a transfer, so it is
            // passed over.
            TInspectorItem* it = panel->Item(j);
            if (it->Visible && it->PropertyType == ptButton && it->Tag != paSelectStratFile) button = it;
        }
    }
    ASSERT_NE(button, nullptr);
    Form->SetIsModified(false);
    Msgs->Answer = mrNo;
    Form->PropBar->ButtonClick(button);
    // Exactly one text: the question came, and nothing was reported beside it.
    EXPECT_EQ(Msgs->Texts.size(), 1);
    EXPECT_FALSE(Form->IsModified());
    Msgs->Answer = mrYes;
    Form->PropBar->ButtonClick(button);
    EXPECT_TRUE(Form->IsModified());
}

// Replaces the object dialog through the editor registry, once with a function that accepts and
// once with one that cancels.
TEST_F(Navigator, AFileBecomesAnEmbeddedObjectOfTheView) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    const QString file = Dir.filePath(QStringLiteral("notiz.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Bohrgut in Kisten gelagert\n");
    }
    // "&Objekt..." of the drawing menu; the object dialog stands in: it picks the file
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"),
                   [file](void* Item) { return static_cast<TOLEItem*>(Item)->InsertFromFile(file); });
    click(2, 0);
    const int32_t before = p->Drawing()->DrawItems().Count();
    Form->SetIsModified(false);
    Form->ActionInsertObject->trigger();
    EXPECT_EQ(p->Drawing()->DrawItems().Count(), before + 1);
    EXPECT_TRUE(Form->IsModified());
    // the dialog cancelled: nothing is added
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"), [](void*) { return 2; });
    Form->ActionInsertObject->trigger();
    EXPECT_EQ(p->Drawing()->DrawItems().Count(), before + 1);
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"), {});
}

TEST_F(Navigator, TheOverviewMenusShowTheListOfTheView) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    QStringList captions;
    QList<int> counts;
    // Captures the local lists by reference, so it must be taken out of the registry before they
    // go out of scope.
    RegisterEditor(QString::fromLatin1(OverviewEditorName), [&](void* Item) {
        auto* r = static_cast<TOverviewRequest*>(Item);
        captions << r->Caption;
        // -1 marks a request that came without a list, which an empty list with count 0 could not
        // be told from.
        counts << (r->ObjectList ? r->ObjectList->Count() : -1);
        return 2;
    });
    Form->SetViewMode(vmProfil);
    ASSERT_TRUE(Form->mnuProfilSymbolSummary->isVisible());
    ASSERT_TRUE(Form->mnuProfilSymbolSummary->isEnabled());
    Form->mnuProfilSymbolSummary->trigger();
    ASSERT_TRUE(Form->ActionLayerOverview->isEnabled());
    Form->ActionLayerOverview->trigger();
    Form->SetViewMode(vmSchnitt);
    // The overview of layers belongs to the single borehole; in the section view its action has to
    // be disabled.
    EXPECT_FALSE(Form->ActionLayerOverview->isEnabled());
    // The same menu action as above, now in the section view: it gives the third caption, the
    // drawing objects, instead of the symbols.
    Form->mnuProfilSymbolSummary->trigger();
    Form->SetViewMode(vmAusbau);
    ASSERT_TRUE(Form->mnuAusbauWellInstallationOverview1->isVisible());
    ASSERT_NE(Form->mnuAusbauWellInstallationOverview1->menu(), nullptr);
    // Runs the submenu from top to bottom. Its entries account for the last three captions
    // expected below, so their order in the menu is tested too.
    for (QAction* a : Form->mnuAusbauWellInstallationOverview1->menu()->actions()) a->trigger();
    RegisterEditor(QString::fromLatin1(OverviewEditorName), {});
    EXPECT_EQ(captions, (QStringList{"Übersicht: Symbole", "Übersicht: Schichten",
                                     "Übersicht: Zeichenobjekte", "Übersicht: Bohrabschnitte",
                                     "Übersicht: Bohrlochfüllungen", "Übersicht: Sonstige Ausbauelemente"}));
    // value returns 0 for a missing entry, so a request that never came gives a failed comparison
    // and not a read past the end.
    EXPECT_EQ(counts.value(0), p->Activ()->SymbolCount());
    EXPECT_EQ(counts.value(1), p->Activ()->NumLayers());
}

// Keeps the expected names in order and changes it alongside the list, then compares it with the
// section's own boreholes. The rows of the list and the order in the section are separate things:
// a row can move without the section changing.
TEST_F(Navigator, TheSectionsBoreholeListAddsRemovesAndReordersBoreholes) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(1, 0);
    ASSERT_EQ(Form->ViewMode(), vmSchnitt);
    TSchnitt* s = p->Schnitt();
    ASSERT_GE(s->Count(), 2);
    // At least one borehole must lie outside the section, as one is to be added later.
    ASSERT_GT(p->Count(), s->Count());
    auto sectionNames = [](const TSchnitt* S) {
        QStringList n;
        for (int32_t i = 0; i < S->Count(); ++i) n << S->Profil(i)->Name();
        return n;
    };
    QListWidget* list = Form->CheckListProfile;
    auto shownNames = [list] {
        QStringList n;
        for (int i = 0; i < list->count(); ++i) n << list->item(i)->text();
        return n;
    };
    // the list's entry Row as the user toggles it: chosen and the space bar pressed
    auto toggle = [list](int Row) {
        list->setFocus();
        list->setCurrentRow(Row);
        QTest::keyClick(list, Qt::Key_Space);
        QApplication::processEvents();
    };
    // entry From pressed and let go over entry To
    auto drag = [list](int From, int To) {
        // The rows are drawn on the viewport, so it receives the mouse events, and visualItemRect
        // gives positions in its coordinates.
        QWidget* vp = list->viewport();
        const QPoint start = list->visualItemRect(list->item(From)).center();
        const QPoint end = list->visualItemRect(list->item(To)).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        // A first short step of 6 pixels towards the target begins the drag before the jump to the
        // end. If both rows are the same, the step goes up 6 pixels and the second move comes back
        // to the start.
        QTest::mouseMove(vp, start + QPoint(0, end.y() > start.y() ? 6 : -6));
        QTest::mouseMove(vp, end);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, end);
        QApplication::processEvents();
    };
    QStringList order = sectionNames(s);
    const int n = s->Count();
    ASSERT_EQ(list->count(), p->Count());

    // unchecking the first entry removes its borehole and leaves it in its row; the view entered again
    // shows the section's boreholes first
    Form->SetIsModified(false);
    const QString first = list->item(0)->text();
    const QStringList before = shownNames();
    toggle(0);
    EXPECT_EQ(s->Count(), n - 1);
    EXPECT_TRUE(Form->IsModified());
    order.removeFirst();
    EXPECT_EQ(sectionNames(s), order);
    EXPECT_EQ(shownNames(), before);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    // Leaving and entering the view fills the list anew, which is when the rows are grouped with
    // the section's boreholes first.
    Form->SetViewMode(vmProfil);
    Form->SetViewMode(vmSchnitt);
    QApplication::processEvents();
    EXPECT_EQ(shownNames().mid(0, order.size()), order);
    // The section's boreholes take the rows from 0 to size - 1, so this is the first row outside:
    // the borehole unchecked above has gone there.
    EXPECT_EQ(list->item(order.size())->checkState(), Qt::Unchecked);

    // an entry outside the section dragged to the top stays there; checked there it joins the
    // section in front
    const int last = list->count() - 1;
    const QString outside = list->item(last)->text();
    Form->SetIsModified(false);
    // The row is unchecked, so the drag only arranges the list; neither the section nor the
    // modified flag may change.
    drag(last, 0);
    EXPECT_EQ(list->item(0)->text(), outside);
    EXPECT_EQ(sectionNames(s), order);
    EXPECT_FALSE(Form->IsModified());
    toggle(0);
    // A borehole takes its place in the section from its row. With no checked row above it, the
    // new one becomes the first.
    order.prepend(outside);
    EXPECT_EQ(sectionNames(s), order);
    EXPECT_TRUE(Form->IsModified());

    // a borehole of the section dragged below the next one moves behind it
    ASSERT_GE(order.size(), 3);
    Form->SetIsModified(false);
    // Both rows are checked, so this time the section's order changes with them: X, A, B becomes
    // A, X, B.
    drag(0, 1);
    order.move(0, 1);
    EXPECT_EQ(sectionNames(s), order);
    EXPECT_EQ(shownNames().mid(0, order.size()), order);
    EXPECT_TRUE(Form->IsModified());
    // a drag that ends where it began is no move; the checked borehole stays in the section
    drag(1, 1);
    EXPECT_EQ(sectionNames(s), order);
    EXPECT_TRUE(shownNames().contains(first));

    // in a projected section the boreholes keep their order, while checks still count
    auto* projected = new TProjectedCrossSection;
    projected->Add(p->Profil(0));
    projected->Add(p->Profil(1));
    projected->UpdateProfilIndex(p);
    p->CrossSections().Add(projected);
    p->SetSchnitt(projected);
    // The section was changed behind the form's back; entering the view again makes the list show
    // the new one.
    Form->SetViewMode(vmProfil);
    Form->SetViewMode(vmSchnitt);
    QApplication::processEvents();
    ASSERT_EQ(list->count(), p->Count());
    const QStringList projectedOrder = sectionNames(projected);
    drag(0, 1);
    // The drag must be without effect on the section and on the rows, although both rows are
    // checked.
    EXPECT_EQ(sectionNames(projected), projectedOrder);
    EXPECT_EQ(shownNames().mid(0, 2), projectedOrder);
    // Unchecks the second row, so that only the first borehole is left in the section.
    toggle(1);
    EXPECT_EQ(sectionNames(projected), projectedOrder.mid(0, 1));
}

// Clicks the check boxes with the mouse at their fixed rows. If the list regrouped itself after a
// tick, the next click at the same place would hit another borehole.
TEST_F(Navigator, TheSectionsBoreholeListKeepsItsOrderWhileTheUserTicks) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(1, 0);
    ASSERT_EQ(Form->ViewMode(), vmSchnitt);
    TSchnitt* s = p->Schnitt();
    ASSERT_GE(s->Count(), 2);
    ASSERT_GT(p->Count(), s->Count());
    QListWidget* list = Form->CheckListProfile;
    auto shownNames = [list] {
        QStringList n;
        for (int i = 0; i < list->count(); ++i) n << list->item(i)->text();
        return n;
    };
    // Compares by name, so it relies on the names of the boreholes being distinct.
    auto inSection = [s](const QString& Name) {
        for (int32_t i = 0; i < s->Count(); ++i)
            if (s->Profil(i)->Name() == Name) return true;
        return false;
    };
    // a click on the check box of the row Row, as the user gives it
    auto clickBox = [list](int Row) {
        // The style decides where the check box lies in a row, so it is asked for the place. It
        // needs the rectangle of the row and the features, since without HasCheckIndicator it
        // reserves no room for a box.
        QStyleOptionViewItem o;
        o.initFrom(list->viewport());
        o.rect = list->visualItemRect(list->item(Row));
        o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QApplication::processEvents();
    };
    // The rows as they stand at the beginning; every later comparison is with this list. The local
    // name hides the fixture's method shown.
    const QStringList shown = shownNames();
    const int last = list->count() - 1;
    // The clicks below reverse the boxes, so their states at the start must be known: the first
    // two on, the last one off.
    ASSERT_EQ(list->item(0)->checkState(), Qt::Checked);
    ASSERT_EQ(list->item(1)->checkState(), Qt::Checked);
    ASSERT_EQ(list->item(last)->checkState(), Qt::Unchecked);

    // the first two rows unticked one after the other, the last ticked: each click ticks its own row,
    // and every row stays where it was
    clickBox(0);
    EXPECT_FALSE(inSection(shown[0]));
    EXPECT_EQ(shownNames(), shown);
    clickBox(1);
    EXPECT_FALSE(inSection(shown[1]));
    EXPECT_EQ(shownNames(), shown);
    clickBox(last);
    EXPECT_TRUE(inSection(shown[last]));
    EXPECT_EQ(shownNames(), shown);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState() == Qt::Checked, inSection(shown[i])) << shown[i].toStdString();
    // ticked again in its row, the first borehole joins the section in front
    clickBox(0);
    ASSERT_GE(s->Count(), 1);
    // No ticked row stands above row 0, so the borehole goes to the front of the section although
    // it was ticked last.
    EXPECT_EQ(s->Profil(0)->Name(), shown[0]);
    EXPECT_EQ(shownNames(), shown);
}

// The section view stays open throughout, so the list has to follow the changes without the view
// being entered again.
TEST_F(Navigator, TheSectionsBoreholeListFollowsTheProjectsBoreholes) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(1, 0);
    ASSERT_EQ(Form->ViewMode(), vmSchnitt);
    QListWidget* list = Form->CheckListProfile;
    auto shown = [list] {
        QStringList n;
        for (int i = 0; i < list->count(); ++i) n << list->item(i)->text();
        return n;
    };
    ASSERT_EQ(list->count(), p->Count());

    // added (as the automation's CreateBorehole does), renamed (as its Name property), deleted
    Form->InsertCommands().NewBorehole();
    ASSERT_EQ(Form->ViewMode(), vmSchnitt);
    // A new borehole is put at the end of the project, which makes it the one with the highest
    // index.
    TProfil* added = p->Profil(p->Count() - 1);
    EXPECT_EQ(shown().size(), p->Count());
    EXPECT_TRUE(shown().contains(added->Name()));
    added->SetName(QStringLiteral("BK Neu"));
    Form->ModifiedAndRepaint();
    // The new borehole is not in the section and is the last in the project, so its row is the
    // last one.
    EXPECT_EQ(shown().last(), "BK Neu");
    // The name is copied before the deletion, since the borehole cannot be asked afterwards.
    const QString gone = p->Profil(0)->Name();
    Form->DeleteProfil(0);
    EXPECT_EQ(shown().size(), p->Count());
    EXPECT_FALSE(shown().contains(gone));
    // Exactly one row: the refreshes after renaming and deleting must not leave a second entry for
    // the same borehole.
    EXPECT_EQ(shown().count("BK Neu"), 1);
}

namespace {
// Gives the first row with this text, or -1 if there is none; callers check for that before using
// the row.
int shownRow(const QListWidget* List, const QString& Name) {
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->text() == Name) return i;
    return -1;
}
} // namespace

TEST_F(Navigator, TheSectionsBoreholeListIsWorkedByKeyboardAndAssistiveTools) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    click(1, 0);
    TSchnitt* s = p->Schnitt();
    gui::TCheckList* list = Form->CheckListProfile;
    auto inSection = [s](const QString& Name) {
        for (int32_t i = 0; i < s->Count(); ++i)
            if (s->Profil(i)->Name() == Name) return true;
        return false;
    };
    auto key = [list](Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QTest::keyClick(list, Key, Modifiers);
        QApplication::processEvents();
    };
    const int n = s->Count();
    ASSERT_GE(n, 3);
    ASSERT_GT(list->count(), n);
    list->setFocus();

    // several rows selected with Shift and the arrows are unticked at once
    list->setCurrentRow(0);
    // Starting at row 0, two steps with Shift extend the selection to rows 0, 1 and 2.
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(list->selectedItems().size(), 3);
    // The names are copied before the key is pressed, so the checks after it do not depend on the
    // list items or on the selection.
    QStringList picked;
    for (const QListWidgetItem* it : list->selectedItems()) picked << it->text();
    key(Qt::Key_Space);
    for (const QString& name : picked) EXPECT_FALSE(inSection(name)) << name.toStdString();
    EXPECT_EQ(s->Count(), n - 3);

    // Space ticks the current row, which stays current: Down then goes to the next row
    list->clearSelection();
    list->setCurrentRow(s->Count());
    const QString first = list->currentItem()->text();
    key(Qt::Key_Space);
    EXPECT_TRUE(inSection(first));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), first);
    // The step goes down from the current row. If ticking had moved the row or lost the current
    // one, Down would lead somewhere else.
    key(Qt::Key_Down);
    const QString second = list->currentItem()->text();
    EXPECT_NE(second, first);
    key(Qt::Key_Space);
    EXPECT_TRUE(inSection(second));
    EXPECT_TRUE(inSection(first));
    // Three boreholes were taken out and two put in: n - 3 + 2 = n - 1.
    EXPECT_EQ(s->Count(), n - 1);

    // the rows answer the accessibility "Toggle" action and tell their check state
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(a, nullptr);
    // The list offers one accessible child for each row, so a row number can be used as the
    // child's index.
    ASSERT_EQ(a->childCount(), list->count());
    const int last = list->count() - 1;
    QAccessibleInterface* row = a->child(last);
    ASSERT_NE(row, nullptr);
    const QString name = row->text(QAccessible::Name);
    EXPECT_EQ(name, list->item(last)->text());
    EXPECT_FALSE(row->state().checked);
    ASSERT_NE(row->actionInterface(), nullptr);
    EXPECT_TRUE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // With no row selected, the action has to work on the row it was called for and not on the
    // selection.
    list->clearSelection();
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_TRUE(inSection(name));
    // The row is looked up by name again before its state is read, so the check holds wherever the
    // row stands after the toggle.
    const int at = shownRow(list, name);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(a->child(at)->state().checked);
}

// A table of controls, each with the view it needs, a function that reads what it controls and the
// value expected after one toggle. The second part turns the direction round: values shown by the
// program must not be taken for the user's input.
TEST_F(Navigator, CheckableControlsToggledThroughTheAccessibilityInterfaceDoWhatAClickDoes) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    TDrawing* sheet = p->Drawing();
    ASSERT_NE(sheet, nullptr);
    gui::TDrawingSheetPanels* panels = Form->DrawingSheetPanels;
    TKopf kopf(QStringLiteral("Kopf"));
    TEditHeadDialogData head;
    kopf.FillDialog(head);
    gui::TEditHeadDlg headDlg(&kopf, head);
    // The picture before any change; the case for the style compares with it, as the preview has
    // to be drawn anew.
    const QImage firstPreview = headDlg.PreviewImage->pixmap().toImage();
    TSymbol symbol;
    gui::TEditSymbolDlg symbolDlg(&symbol);
    // Starts from a known log sheet, style 0 in portrait, so the first case really has something
    // to change.
    Form->SetViewMode(vmVerzeichnis);
    Form->BtnDIN4022->click();
    ASSERT_EQ(LayerListStyle, 0);
    // Values at the start; the expected results are their reversals, so the cases do not depend on
    // how the settings stand.
    const bool bold = LayerListFontBold, italic = LayerListFontItalic, grid = sheet->UseGrid(),
               noBar = sheet->NoScaleBar();
    // Puts style and orientation into one text such as "3 quer", so one comparison covers both
    // effects of a form button.
    auto logSheet = [&] {
        return QVariant(QStringLiteral("%1 %2")
                            .arg(LayerListStyle)
                            .arg(p->LogPageSetUp()->Orientation() == poLandscape ? "quer" : "hoch"));
    };
    // isVisibleTo asks whether the field would be visible when its form is, which leaves out the
    // state of the window itself.
    auto abbreviationField = [&] { return QVariant(Form->LEditAbk->isVisibleTo(Form.get())); };
    // a checkable action's tool-bar button checks the action without triggering it
    auto button = [](QToolBar* Bar, QAction* Action) {
        return qobject_cast<QAbstractButton*>(Bar->widgetForAction(Action));
    };
    auto drawingLine = [&] { return QVariant(Form->MouseCommands().DrawingLine()); };
    auto projected = [&] { return QVariant(Form->MouseCommands().DrawingProjectedSection()); };
    struct Case {
        const char* Name;
        // Left empty for controls of the two dialogs, which do not depend on a view of the main
        // form.
        std::optional<TViewMode> View;
        QAbstractButton* Control;
        // Called after the toggle, so it reads the present state from the place the control has to
        // change.
        std::function<QVariant()> Reached;
        QVariant Expected;
    };
    // The order matters, because cases share controls: an entry ending in "aus" toggles back what
    // the "an" entry before it switched on. For the heading style, (StyleIndex + 1) % 3 picks
    // another button than the current one; index 2, for example, leads to 0.
    const Case cases[] = {
        {"ISO 22475", vmVerzeichnis, Form->BtnISO22475, logSheet, QStringLiteral("3 quer")},
        {"BDG 1", vmVerzeichnis, Form->BtnBDG1, logSheet, QStringLiteral("1 hoch")},
        {"fett", vmVerzeichnis, Form->BtnLayerlistBold, [] { return QVariant(LayerListFontBold); }, !bold},
        {"kursiv", vmVerzeichnis, Form->BtnLayerlistItalic, [] { return QVariant(LayerListFontItalic); },
         !italic},
        {"Grafik generieren an", vmTable, Form->CBGenerateGrafik, abbreviationField, true},
        {"Grafik generieren aus", vmTable, Form->CBGenerateGrafik, abbreviationField, false},
        {"Abk. übersetzen", vmTable, Form->CBParser, abbreviationField, true},
        {"Raster", vmDrawing, panels->CBoxUseGrid, [&] { return QVariant(sheet->UseGrid()); }, !grid},
        {"Meßlatten", vmDrawing, panels->CBoxNoScaleBar, [&] { return QVariant(sheet->NoScaleBar()); },
         !noBar},
        {"Suchen", vmTable, button(Form->ToolbarLayersGrid, Form->BtnFind),
         [&] { return QVariant(Form->GridSearchBar->isVisibleTo(Form.get())); }, true},
        {"Neue Linie an", vmSchnitt, button(Form->ToolbarCrossSection, Form->mnuSchnittCSFreeLine1),
         drawingLine, true},
        {"Neue Linie aus", vmSchnitt, button(Form->ToolbarCrossSection, Form->mnuSchnittCSFreeLine1),
         drawingLine, false},
        {"Projizierter Schnitt an", vmKarte, button(Form->ToolbarMap, Form->ActionMapCreateProjCS), projected,
         true},
        {"Projizierter Schnitt aus", vmKarte, button(Form->ToolbarMap, Form->ActionMapCreateProjCS),
         projected, false},
        {"Schnitt erstellen", vmKarte, button(Form->ToolbarMap, Form->ActionMapCreateCS),
         [&] { return QVariant(Form->MouseCommands().CollectingSection()); }, true},
        {"Kopfstil", std::nullopt, headDlg.RadioGroupStyle->button((head.StyleIndex + 1) % 3),
         [&] { return QVariant(headDlg.PreviewImage->pixmap().toImage() != firstPreview); }, true},
        {"Zufällig", std::nullopt, symbolDlg.DrawMethod->button(dmRandom),
         [&] { return QVariant(static_cast<int>(symbol.DrawMethod)); }, static_cast<int>(dmRandom)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.View) Form->SetViewMode(*c.View);
        ASSERT_NE(c.Control, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.Control);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->actionInterface(), nullptr);
        // the action a screen reader offers for a checkable control
        ASSERT_EQ(a->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        // Read after the change of view, which may itself have set the control.
        const bool was = c.Control->isChecked();
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_NE(c.Control->isChecked(), was);
        // Both sides are compared as text, so truth values, numbers and the combined strings can
        // share one table.
        EXPECT_EQ(c.Reached().toString(), c.Expected.toString());
    }

    // the program showing the values in the controls changes none of them
    Form->SetIsModified(false);
    // Written straight to the setting, as if loaded, and then shown by the call below. The page
    // stood in portrait after the "BDG 1" case; a button reacting as to a click would turn it to
    // landscape.
    LayerListStyle = 3;
    Form->MirrorLayerListSettings();
    EXPECT_TRUE(Form->BtnISO22475->isChecked());
    EXPECT_EQ(p->LogPageSetUp()->Orientation(), poPortrait);
    EXPECT_FALSE(Form->IsModified());
    // Shows the old values of grid and scale bars while the sheet holds the reversed ones. If the
    // check boxes wrote back, the sheet would return to the old values.
    panels->ShowValues(sheet->Name(), sheet->Anlage(), grid, sheet->GridWidth() / 10, noBar);
    EXPECT_EQ(sheet->UseGrid(), !grid);
    EXPECT_EQ(sheet->NoScaleBar(), !noBar);
    TSymbolEditValues v = symbolDlg.Values();
    // The last case of the table left the symbol at dmRandom, so a dialog passing this value on
    // would be noticed.
    v.DrawMethod = dmRegular;
    symbolDlg.SetValues(v);
    EXPECT_EQ(symbol.DrawMethod, dmRandom);
}

// Covers checkable lists of the main form and of three dialogs with the same steps, reading the
// result behind each list through its own function.
TEST_F(Navigator, ListRowsToggledThroughTheAccessibilityInterfaceTickAsAClickDoes) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->CrossSections().Count(), 0);
    TDrawing* sheet = p->Drawing();
    gui::TDrawingSheetPanels* panels = Form->DrawingSheetPanels;
    Form->SetViewMode(vmDrawing);
    gui::TDlgFelder fields;
    gui::TDlgSelectColumns columns;
    // The two flags make the first column checked and fixed, the second neither. The table below
    // uses the free one, the end of the test the fixed one.
    columns.AddColumn(QStringLiteral("Tiefe [m]"), true, true);
    columns.AddColumn(QStringLiteral("Bemerkung"), false, false);
    gui::TPrintProjectDlg print;
    TPrintProjectData printed;
    printed.Boreholes = {QStringLiteral("B1"), QStringLiteral("B2")};
    // Goes with Boreholes entry by entry: B1 is checked, B2 is not.
    printed.Checked = {true, false};
    print.SetData(printed);
    struct Case {
        const char* Name;
        QListWidget* List;
        int Row;
        std::function<bool()> Reached;
    };
    const Case cases[] = {
        {"Bohrungen", panels->LBDrawingBoreholes, 0,
         [&] { return sheet->FindItem(p->Profil(0), false) >= 0; }},
        {"Ausbauskizzen", panels->LBDrawingWells, 0,
         [&] { return sheet->FindItem(p->Profil(0), true) >= 0; }},
        {"Profilschnitte", panels->LBDrawingCrossSections, 0,
         [&] { return sheet->FindItem(p->CrossSections().Items(0), false) >= 0; }},
        {"Zusatzfelder", fields.CheckListFields, 1, [&] { return fields.Fields().Field(1)->Enabled(); }},
        {"Spalten", columns.LBColumns, 1, [&] { return columns.Checked(1); }},
        {"Drucken", print.ProfilsLB, 0, [&]() -> bool { return print.Data().Checked.at(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.List);
        ASSERT_NE(a, nullptr);
        QAccessibleInterface* row = a->child(c.Row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(QAccessible::Name), c.List->item(c.Row)->text());
        ASSERT_NE(row->actionInterface(), nullptr);
        ASSERT_EQ(row->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        // Two rounds test both directions, on and off, and leave the row as it was at the start.
        for (int twice = 0; twice < 2; ++twice) {
            const bool was = c.List->item(c.Row)->checkState() == Qt::Checked;
            // Row and data must agree before the toggle, or the comparison after it would say
            // nothing.
            ASSERT_EQ(c.Reached(), was);
            QSignalSpy changed(c.List, &QListWidget::itemChanged);
            row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            EXPECT_EQ(c.List->item(c.Row)->checkState() == Qt::Checked, !was);
            EXPECT_EQ(row->state().checked, !was);
            EXPECT_EQ(c.Reached(), !was);
            // One toggle gives one signal. A second one would make the handlers run again, which
            // could undo or repeat the change.
            EXPECT_EQ(changed.count(), 1);
        }
    }
    // the depth column cannot be clicked off, nor toggled off
    QAccessibleInterface* fixed = QAccessible::queryAccessibleInterface(columns.LBColumns)->child(0);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(fixed->state().disabled);
    EXPECT_TRUE(fixed->actionInterface()->actionNames().isEmpty());
    // The action is called although it is not offered, because a tool may try it all the same; the
    // column has to stay checked.
    fixed->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(columns.Checked(0));
}
