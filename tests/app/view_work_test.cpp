// Work in the views of the main window as a user does it: the site map's background picture and
// inspector, the context menu of the layer table, and deleting a borehole that a section shows.
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/layer_grid.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/background_picture.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "gui/project/georeference_dialog.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

// Runs a real main window against replaced global services: the message service, the symbol
// library, the project factory and the georeference editor. What SetUp replaces, TearDown has to
// put back, or later tests in the same process would see it.
class ViewWork : public ::testing::Test {
protected:
    void SetUp() override {
        // The messages are collected instead of shown, so no box waits for a click. A failed
        // assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        // The library is a global plain pointer. The old one is remembered here, and Lib owns the
        // replacement for as long as the pointer refers to it.
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        // Tests register their own function under this name, and one of them captures a local
        // variable by reference. It must not outlive the test, so TearDown needs to know what was
        // there before.
        FHadGeoRefEditor = HasEditor(QStringLiteral("TGeoRefDlg"));
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // An empty name answers the question for a symbol file without opening a dialog.
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1200, 800);
        Form->show();
        // Delivers the pending show and resize events, so the tests start with a laid out window.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the library, the editor and the message service it may
        // still use are in place. The library pointer is restored before Lib is freed with the
        // fixture.
        Form.reset();
        if (FHadGeoRefEditor)
            gui::RegisterGeoRefEditor();
        else
            RegisterEditor(QStringLiteral("TGeoRefDlg"), {});
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// A writable copy of the example project, opened.
    TProject* openExample() {
        // The tests edit the project, so they work on a copy in the temporary folder and leave the
        // shipped example as it is.
        const QString file = Dir.filePath(QStringLiteral("Beispiel.KVD"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), file));
        // QFile::copy takes over the permissions of the source, so a read-only example would give
        // a copy that cannot be written.
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(Form->Open(file));
        QApplication::processEvents();
        // The result is null if nothing was opened. The checks above cannot end a function that
        // returns a value, so the callers assert on the pointer.
        return Form->Project() ? Form->Project()->Document() : nullptr;
    }

    // Declared before the window, so the folder is removed after the window is gone.
    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
    bool FHadGeoRefEditor = false;
};

} // namespace

TEST_F(ViewWork, APictureLoadedOnTheMapIsShownInTheInspectorAndSurvivesTheNextEdit) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Map);
    Form->SetViewMode(vmKarte);
    ASSERT_FALSE(p->Map->ShowBackground());
    // a picture without world file: the user types its corners into the georeference dialog
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString picture = Dir.filePath(QStringLiteral("plan.png"));
    ASSERT_TRUE(img.save(picture));
    int asked = 0;
    // Stands in for the dialog: it gets the picture as an untyped pointer, sets the corners and
    // reports a change. The corners span 200 x 100 units for 200 x 100 pixels, one unit per pixel.
    RegisterEditor(QStringLiteral("TGeoRefDlg"), [&asked](void* Item) {
        ++asked;
        static_cast<TBackgroundPict*>(Item)->SetCorners(3535300, 5630000, 3535500, 5630100);
        return EditChanged;
    });
    Form->ChooseMapImage = [&picture] { return picture; };
    // Cleared after opening the project and switching the view, so the flag checked below can only
    // come from adding the picture.
    Form->SetIsModified(false);
    Form->ActionMapAddImage->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form->IsModified());
    EXPECT_TRUE(p->Map->ShowBackground());

    // the inspector shows the map as it is now: "anzeigen" of the background picture is checked
    TInspectorPanel* pictPanel = Form->PropBar->Panel(2);
    ASSERT_NE(pictPanel, nullptr);
    ASSERT_NE(pictPanel->Item(0), nullptr);
    EXPECT_TRUE(pictPanel->Item(0)->BoolValue);
    // so another edit in the inspector (here the enclosure) keeps the picture shown
    TInspectorItem* enclosure = Form->PropBar->Panel(0)->Item(1);
    ASSERT_NE(enclosure, nullptr);
    // Setting the value and then calling EditDone plays the part of a finished entry by the user.
    enclosure->TextValue = QStringLiteral("1.1");
    Form->PropBar->EditDone(enclosure);
    EXPECT_EQ(p->Map->Anlage(), "1.1");
    EXPECT_TRUE(p->Map->ShowBackground());
    EXPECT_EQ(p->Map->Background().Filename(), picture);

    // the same for a picture dropped on the map from the file manager
    ASSERT_TRUE(p->Map->ShowBackground());
    // The picture is hidden through the inspector first. Otherwise the check after the drop would
    // pass on the state left by the first half.
    pictPanel->Item(0)->BoolValue = false;
    Form->PropBar->EditDone(pictPanel->Item(0));
    ASSERT_FALSE(p->Map->ShowBackground());
    QApplication::processEvents(); // the inspector shows the map again
    ASSERT_TRUE(Form->FileCommands().DropFiles({picture}));
    // The count goes from 1 to 2, so a dropped file takes the same way through the georeference
    // editor as one chosen from the menu.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(p->Map->ShowBackground());
    // The panel is fetched anew instead of trusting the pointer from before the drop, as the
    // inspector has been filled again since.
    pictPanel = Form->PropBar->Panel(2);
    ASSERT_NE(pictPanel, nullptr);
    EXPECT_TRUE(pictPanel->Item(0)->BoolValue);
}

TEST_F(ViewWork, AFolderPipeOrDeviceDroppedOnTheMapIsRefusedWithTheReason) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    Form->SetViewMode(vmKarte);
    // The cast holds because SetUp installed this very type.
    auto& msgs = static_cast<THeadlessMessages&>(Messages());
    const QString folder = Dir.filePath(QStringLiteral("knoten"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::vector<test::TSpecialName> names = test::SpecialNames(folder, QStringLiteral(".png"));
    // Set up before the first drop, so that it notices a pipe being opened at any point in the
    // loop.
    test::TPipeGuard guard(names);
    for (const test::TSpecialName& n : names) {
        // Emptied in each round, so the count of 1 below means one message for this drop and none
        // left from the one before.
        msgs.Texts.clear();
        EXPECT_FALSE(Form->FileCommands().DropFiles({n.Path})) << n.What.toStdString();
        ASSERT_EQ(msgs.Texts.size(), 1) << n.What.toStdString();
        EXPECT_TRUE(msgs.Texts[0].startsWith(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. Das ist ").arg(n.Path)))
            << msgs.Texts[0].toStdString();
        EXPECT_FALSE(p->Map->ShowBackground());
        // The entry still has its old type, so the refusal has neither removed nor replaced it.
        EXPECT_EQ(test::FileTypeOf(n.Path), n.Type);
    }
    EXPECT_FALSE(guard.Fired()) << "a dropped pipe was opened";
}

TEST_F(ViewWork, AnSvgBackgroundIsDrawnFromItsOwnBytesAlone) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    Form->SetViewMode(vmKarte);
    auto& msgs = static_cast<THeadlessMessages&>(Messages());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = Dir.filePath(QStringLiteral("rot.png"));
    ASSERT_TRUE(red.save(png));
    // Wraps a body in a 40 x 40 document, so the two pictures below differ in nothing but their
    // content.
    const auto svg = [](const QByteArray& Body) {
        return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='40' height='40'>" +
               Body + "</svg>";
    };
    // a picture that names a file outside itself is not read: the message says why
    const QString outside = Dir.filePath(QStringLiteral("plan.svg"));
    // The file referred to exists and is a valid picture. The refusal is therefore due to the
    // reference itself, not to a missing file.
    test::WriteBytes(outside,
                     svg("<image xlink:href='" + QFile::encodeName(png) + "' width='40' height='40'/>"));
    Form->ChooseMapImage = [&outside] { return outside; };
    msgs.Texts.clear();
    Form->ActionMapAddImage->trigger();
    // Either outcome is accepted, a background that is off or one without a bitmap. What must not
    // happen is a bitmap being shown.
    EXPECT_FALSE(p->Map->ShowBackground() && p->Map->Background().Bitmap());
    ASSERT_EQ(msgs.Texts.size(), 1);
    EXPECT_TRUE(msgs.Texts[0].contains(QStringLiteral("verweist auf \"%1\"").arg(png)))
        << msgs.Texts[0].toStdString();
    // one that holds what it draws is the background
    const QString within = Dir.filePath(QStringLiteral("eigen.svg"));
    test::WriteBytes(within, svg("<rect width='40' height='40' fill='#0000ff'/>"));
    // Reports a change without touching the picture, so the import runs to its end without a
    // dialog.
    RegisterEditor(QStringLiteral("TGeoRefDlg"), [](void*) { return EditChanged; });
    Form->ChooseMapImage = [&within] { return within; };
    msgs.Texts.clear();
    Form->ActionMapAddImage->trigger();
    EXPECT_TRUE(msgs.Texts.isEmpty()) << msgs.Texts.join('|').toStdString();
    ASSERT_NE(p->Map->Background().Bitmap(), nullptr);
    // The middle of the picture has the blue of its own rectangle, which shows that the bitmap was
    // really drawn.
    EXPECT_EQ(p->Map->Background().Bitmap()->pixel(20, 20), qRgb(0, 0, 255));
}

TEST_F(ViewWork, ARightClickInTheLayerTableOffersANewLayer) {
    ASSERT_NE(openExample(), nullptr);
    Form->SetViewMode(vmTable);
    TLayerGrid& g = *Form->GridLayers;
    const int rows = g.rowCount();
    ASSERT_GT(rows, 0);
    // The position is taken from a cell of the first row and counts from the viewport's corner.
    // The event therefore goes to the viewport and not to the table, and carries the global
    // position as well.
    const QPoint at = g.visualItemRect(g.item(0, 2)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
    QApplication::sendEvent(g.viewport(), &click);
    QApplication::processEvents();
    ASSERT_TRUE(Form->ProfilPopupMenu->isVisible());
    EXPECT_TRUE(Form->PopupLayerNew->isVisible());
    EXPECT_FALSE(Form->PopupLegend->isVisible());
    Form->PopupLayerNew->trigger();
    // Triggering the action in code does not close the menu, so it is hidden by hand.
    Form->ProfilPopupMenu->hide();
    EXPECT_EQ(g.rowCount(), rows + 1);
    // Rows count from 0, so the old row count is the index of the new last row, which is now the
    // current one.
    EXPECT_EQ(g.currentRow(), rows);
    // The project's list has one entry more than the grid shows. With 10 rows before, the grid now
    // has 11 and the list 12.
    EXPECT_EQ(Form->Project()->LayerRows().size(), rows + 2);
}

TEST_F(ViewWork, DeletingABoreholeASectionShowsAsksFirstAndCanBeUndone) {
    TProject* p = openExample();
    ASSERT_NE(p, nullptr);
    auto& msgs = static_cast<THeadlessMessages&>(Messages());
    // a borehole of the example's section, marked in the borehole view
    TProfil* b = nullptr;
    // Stops at the first borehole that appears on at least one page. If there is none, b stays
    // null and the assertion below ends the test.
    for (int32_t i = 0; i < p->Count() && !b; ++i)
        if (!p->PagesShowing(p->Profil(i)).isEmpty()) b = p->Profil(i);
    ASSERT_NE(b, nullptr) << "the example's section shows boreholes";
    const QStringList pages = p->PagesShowing(b);
    const int32_t count = p->Count(), layers = b->NumLayers();
    Form->SetViewMode(vmProfil);
    p->SetActiv(b);
    b->SetMarked(true);
    // The enabled state of the actions follows the active borehole and its mark only once UpdateUI
    // has run again.
    Form->UpdateUI();
    ASSERT_TRUE(Form->ActionEditDelete->isEnabled());

    // No: nothing changes; the question names the pages
    msgs.Answer = mrNo;
    Form->ActionEditDelete->trigger();
    ASSERT_FALSE(msgs.Texts.isEmpty());
    for (const QString& page : pages) EXPECT_TRUE(msgs.Texts.last().contains(page)) << page.toStdString();
    EXPECT_EQ(p->Count(), count);
    EXPECT_EQ(p->PagesShowing(b), pages);

    // Yes: gone from the list and the pages; undo brings it back where it was: into the list with its
    // layers, active, and onto its pages
    msgs.Answer = mrYes;
    // Name and index are copied before the deletion, as b is not to be read afterwards. From then
    // on the pointer merely serves to look for the borehole in the list.
    const QString name = b->Name();
    const int32_t index = p->IndexOf(b);
    Form->ActionEditDelete->trigger();
    EXPECT_EQ(p->Count(), count - 1);
    EXPECT_LT(p->IndexOf(b), 0);
    Form->UpdateUI();
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    // The document and the borehole are both fetched again, since undo may have put other objects
    // in place of p and b. For the same reason the comparison is by name, layers and pages, not by
    // address.
    TProject* q = Form->Project()->Document();
    ASSERT_EQ(q->Count(), count);
    TProfil* back = q->Profil(index);
    EXPECT_EQ(back->Name(), name);
    EXPECT_EQ(back->NumLayers(), layers);
    EXPECT_EQ(q->Activ(), back);
    EXPECT_EQ(q->PagesShowing(back), pages);
}
