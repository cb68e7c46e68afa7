// Working on the sheet through the window as a user does: symbols dragged from a palette onto layers
// (and the last-used pattern buttons they feed), a layer boundary dragged to a new depth, objects
// moved with the middle button, copy and paste of an object (a damaged clipboard record refused),
// the layer table's paste, deleting a cross-section, the window's shortcuts.
#include "app/commands/clipboard_object.h"
#include "app/commands/edit_commands.h"
#include "app/commands/insert_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/tools_commands.h"
#include "app/frame_form.h"
#include "app/layer_grid.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/string_editor.h"
#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_element.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_sketch.h"
#include "core/column/last_used_patterns.h"
#include "core/column/layer.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/special_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/settings/choice_lists.h"
#include "core/settings/settings_variables.h"
#include "gui/column/drag_image.h"
#include "gui/column/symbol_palette.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/point_dialogs.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/canvas.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

using namespace kv;
using namespace kv::app;
using kv::test::DragWith;
using kv::test::SendMouse;

namespace {

class TAnsweringMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return Answer;
    }
    QStringList Texts;
    TMsgAnswer Answer = mrYes;
};

class SheetWork : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TAnsweringMessages>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
    }
    void TearDown() override {
        gui::TDragImage::DragStarter() = nullptr;
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    TFrameForm& start(const QStringList& Arguments = {}) {
        TFrameFormOptions o;
        o.Arguments = Arguments;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        QApplication::processEvents();
        return *Form;
    }

    /// A new project in the window whose active borehole has three layers of 1 m each.
    TProfil* newProjectWithLayers() {
        TFrameForm& f = *Form;
        f.NewProject();
        for (int i = 0; i < 3; ++i)
            f.BtnAddLayer->trigger();
        TProfil* b = doc()->Activ();
        EXPECT_EQ(b->NumLayers(), 3);
        paint();
        return b;
    }

    TProject* doc() const { return Form->Project() ? Form->Project()->Document() : nullptr; }

    /// The drawing makes the shapes that the screen's hit tests use.
    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        Form->PaintBoxD2->grab();
    }

    /// A point of layer Index on the screen, at Fraction of its height (1 is its lower boundary).
    QPointF layerPoint(TProfil* B, int Index, double Fraction = 0.5) const {
        return test::LayerPointOnScreen(*B, Form->Transform, Index, Fraction);
    }

    /// The middle of a draw item beside the log on the screen.
    QPointF itemPoint(TProfil* B, TDrawItem* Item) const {
        return test::ItemPointOnScreen(*B, *Item, Form->Transform);
    }

    /// The symbol picture of the soft-rock palette for a sign ("S" sand ...).
    gui::TDragImage* picture(const char* Sign) const {
        int32_t id = 0;
        bool hba = true;
        Lib->GetSymbolByShortcut(Sign, id, hba);
        gui::TSymbolToolWnd* w = Form->Palettes()->Window(gui::TSymbolPalettes::Softrock);
        for (gui::TDragImage* p : w->Pictures())
            if (p->Tag == id) return p;
        return nullptr;
    }

    /// Drags a palette picture onto the paint box (or Target) at At as the mouse does; true when the
    /// sheet took it.
    bool dropFromPalette(gui::TDragImage* Picture, QPointF At, QWidget* Target = nullptr) {
        bool accepted = false;
        QWidget* onto = Target ? Target : Form->PaintBoxD2;
        gui::TDragImage::DragStarter() = [&](gui::TDragImage&, std::unique_ptr<QMimeData> Mime) {
            QDragEnterEvent enter(At.toPoint(), Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(onto, &enter);
            QDragMoveEvent move(At.toPoint(), Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(onto, &move);
            accepted = move.isAccepted();
            if (!accepted) return;
            QDropEvent drop(At, Qt::CopyAction, Mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(onto, &drop);
        };
        DragWith(Picture, Qt::LeftButton, {10, 10}, {40, 40}, 2);
        gui::TDragImage::DragStarter() = nullptr;
        return accepted;
    }

    /// A left click at At, the mouse moved there first.
    void clickAt(QPointF At) {
        SendMouse(Form->PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
    }

    /// A right click on the sheet at At; true when Menu opened. It is closed again, the test then
    /// chooses its items.
    bool rightClick(QPointF At, QMenu* Menu) {
        paint();
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, At);
        const bool shown = Menu->isVisible();
        Menu->hide();
        return shown;
    }

    QTemporaryDir Dir;
    TAnsweringMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace

TEST(ClipboardObject, ARecordIsReadBackAndADamagedOneIsRefused) {
    TProject p;
    TProfil* b = p.CreateNewBoreHole();
    ASSERT_NE(b, nullptr);
    b->SetName(QStringLiteral("BK 7"));
    b->AddLayer();
    const QByteArray record = EncodeClipboardObject(b);
    TDecodedObject d = DecodeClipboardObject(record);
    ASSERT_NE(d.Object, nullptr) << d.Error.toStdString();
    auto* back = dynamic_cast<TProfil*>(d.Object.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "BK 7");
    EXPECT_EQ(back->NumLayers(), 1);

    QByteArray badClass = record;
    badClass[4] = 'X';
    // the name's length made far larger than the data
    QByteArray hugeCount = record;
    qsizetype name = hugeCount.indexOf("BK 7");
    if (name < 0) name = hugeCount.indexOf(QByteArray("B\0K\0 \0" "7\0", 8));
    ASSERT_GE(name, 4);
    for (qsizetype i = name - 4; i < name; ++i)
        hugeCount[i] = char(0x7F);
    const std::map<std::string, QByteArray> damaged = {
        {"empty", QByteArray()},
        {"truncated", record.left(record.size() / 2)},
        {"one byte", record.left(1)},
        {"unknown class", badClass},
        {"a length beyond the data", hugeCount},
        {"noise", QByteArray(64, char(0xA5))},
    };
    for (const auto& [name, data] : damaged) {
        TDecodedObject r = DecodeClipboardObject(data);
        EXPECT_EQ(r.Object, nullptr) << name;
        EXPECT_FALSE(r.Error.isEmpty()) << name;
    }
}

TEST(GridMove, ADragOnAGridMovesInWholeSteps) {
    struct C {
        TD2DPoint2F delta;
        int32_t grid;
        TPoint expected;
    } cases[] = {
        {{149.6f, -20.2f}, 0, {150, -20}},  // without a grid: the rounded delta
        {{49.0f, 30.0f}, 100, {0, 0}},      // below half a step: nothing
        {{51.0f, -160.0f}, 100, {100, -200}}, // whole steps
        {{260.0f, 0.0f}, 100, {300, 0}},
    };
    for (const C& c : cases) {
        const TPoint d = GridMoveDelta(c.delta, c.grid);
        EXPECT_EQ(d.X, c.expected.X) << c.delta.x << " " << c.grid;
        EXPECT_EQ(d.Y, c.expected.Y) << c.delta.y << " " << c.grid;
    }
    EXPECT_EQ(DepthLabelText(2.5), "2.50 m");
}

TEST_F(SheetWork, SymbolsDroppedOnLayersFillTheLastUsedButtons) {
    TFrameForm& f = start();
    TProfil* b = newProjectWithLayers();
    f.SetIsModified(false);
    const char* signs[] = {"S", "T", "G"};
    for (int i = 0; i < 3; ++i) {
        gui::TDragImage* pic = picture(signs[i]);
        ASSERT_NE(pic, nullptr) << signs[i];
        EXPECT_TRUE(dropFromPalette(pic, layerPoint(b, i))) << signs[i];
        EXPECT_EQ(b->Layer(i)->HBA1(), pic->Tag) << signs[i];
    }
    EXPECT_TRUE(f.IsModified());
    // newest first, one button each
    ASSERT_EQ(f.LastUsed()->Count(), 3);
    const int32_t newest = f.LastUsed()->Item(0)->Pattern()[0].Pattern;
    EXPECT_EQ(newest, picture("G")->Tag);
    EXPECT_EQ(f.LastUsedPanel->findChildren<QToolButton*>().size(), 3);
    EXPECT_TRUE(f.LastUsedPanel->isVisibleTo(&f));
    // the same symbol again adds no entry
    EXPECT_TRUE(dropFromPalette(picture("S"), layerPoint(b, 2)));
    EXPECT_EQ(f.LastUsed()->Count(), 3);

    // a button gives its pattern set to the current layer
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, layerPoint(b, 0));
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, layerPoint(b, 0));
    ASSERT_EQ(b->GetCurrent(), b->Layer(0));
    f.LastUsedPanel->findChild<QToolButton*>(QStringLiteral("LastUsedButton1"))->click();
    EXPECT_EQ(b->Layer(0)->HBA1(), picture("T")->Tag);

    // beside the log and in the legend the sheet takes no symbol
    EXPECT_FALSE(dropFromPalette(picture("S"), {880, 1280}));
    f.SetViewMode(vmLegende);
    paint();
    EXPECT_FALSE(dropFromPalette(picture("S"), layerPoint(b, 0)));
}

TEST_F(SheetWork, ALayerBoundaryDraggedTakesTheDepthUnderTheMouse) {
    TFrameForm& f = start();
    TProfil* b = newProjectWithLayers();
    f.SetIsModified(false);
    // the layer is selected first; its lower boundary is then dragged 0.5 m down
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, layerPoint(b, 0));
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, layerPoint(b, 0));
    paint();
    const QPointF border = layerPoint(b, 0, 1.0);
    const QPointF target = layerPoint(b, 1, 0.5);
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, border);
    EXPECT_EQ(f.MouseCommands().CursorPos(), cpOnBorder);
    EXPECT_EQ(f.PaintBoxD2->cursor().shape(), Qt::SizeVerCursor);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, border);
    EXPECT_TRUE(f.MouseCommands().SizingLayer());
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, target);
    EXPECT_TRUE(f.DepthPanel->isVisibleTo(f.PaintBoxD2));
    EXPECT_EQ(f.DepthPanel->text(), "1.50 m");
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, target);
    EXPECT_FALSE(f.DepthPanel->isVisibleTo(f.PaintBoxD2));
    EXPECT_DOUBLE_EQ(b->Layer(0)->Depth(), 1.5);
    EXPECT_DOUBLE_EQ(b->Layer(1)->SndDepth(), 1.5); // the layer below starts there
    EXPECT_TRUE(f.IsModified());

    // a boundary cannot be dragged above its layer's top
    paint();
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, layerPoint(b, 0, 1.0));
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
              layerPoint(b, 0, 0.0) - QPointF(0, 40));
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, layerPoint(b, 0, 0.0));
    EXPECT_GT(b->Layer(0)->Depth(), b->Layer(0)->SndDepth());
}

TEST_F(SheetWork, ThePaperRenderingIsWorkedAsTheSheetIs) {
    TFrameForm& f = start({"-DebugGDI"});
    TProfil* b = newProjectWithLayers();
    f.SetIsModified(false);
    QWidget* paper = f.WorkSheet;
    ASSERT_TRUE(f.ScrollBox1->isVisibleTo(&f));
    paper->grab();
    // a point of the screen as a pixel of the paper: through the sheet's 1/10 mm
    auto onPaper = [&f](QPointF Screen) {
        const TD2DPoint2F w = f.DeviceToWorldD2D(float(Screen.x()), float(Screen.y()));
        const TPoint p = f.PaperCanvas()->LPtoDP(TPoint{qRound(w.x), qRound(w.y)});
        return QPointF(p.X, p.Y);
    };
    const QPointF inLayer = onPaper(layerPoint(b, 0));

    // a click selects the layer; its lower boundary dragged 0.5 m down shows the depth on the paper
    // and in the status bar
    SendMouse(paper, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, inLayer);
    SendMouse(paper, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, inLayer);
    ASSERT_EQ(b->GetCurrent(), b->Layer(0));
    paint();
    const QPointF border = onPaper(layerPoint(b, 0, 1.0));
    const QPointF target = onPaper(layerPoint(b, 1, 0.5));
    SendMouse(paper, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, border);
    EXPECT_EQ(f.MouseCommands().CursorPos(), cpOnBorder);
    EXPECT_EQ(paper->cursor().shape(), Qt::SizeVerCursor);
    SendMouse(paper, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, border);
    ASSERT_TRUE(f.MouseCommands().SizingLayer());
    SendMouse(paper, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, target);
    EXPECT_TRUE(f.DepthPanel->isVisibleTo(paper));
    EXPECT_EQ(f.DepthPanel->text(), "1.50 m");
    EXPECT_EQ(f.StatusPanel[2]->text(), "1.50 m");
    SendMouse(paper, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, target);
    EXPECT_FALSE(f.DepthPanel->isVisible());
    EXPECT_DOUBLE_EQ(b->Layer(0)->Depth(), 1.5);
    EXPECT_DOUBLE_EQ(b->Layer(1)->SndDepth(), 1.5);
    EXPECT_TRUE(f.IsModified());
    EXPECT_NE(f.StatusPanel[2]->text(), "1.50 m");

    // a palette symbol dropped on the paper fills the layer under it; beside the log nothing takes it
    paint();
    gui::TDragImage* sand = picture("S");
    ASSERT_NE(sand, nullptr);
    EXPECT_TRUE(dropFromPalette(sand, onPaper(layerPoint(b, 2)), paper));
    EXPECT_EQ(b->Layer(2)->HBA1(), sand->Tag);
    EXPECT_EQ(f.LastUsed()->Count(), 1);
    EXPECT_FALSE(dropFromPalette(picture("T"), onPaper({880, 1280}), paper));

    // a drag on empty paper does not pan the screen's view
    const TD2DMatrix3x2F before = f.Transform;
    DragWith(paper, Qt::LeftButton, onPaper({880, 1280}), onPaper({700, 1100}));
    EXPECT_EQ(f.Transform._31, before._31);
    EXPECT_EQ(f.Transform._32, before._32);

    // a water level moved sideways with Ctrl and the left button
    SendMouse(paper, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onPaper(layerPoint(b, 1)));
    SendMouse(paper, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onPaper(layerPoint(b, 1)));
    f.SymbolActions[ssWaterlevel]->trigger();
    auto* level = dynamic_cast<TDrawItem*>(b->SpSymbols()->Items(b->SpSymbols()->Count() - 1));
    ASSERT_NE(level, nullptr);
    paint();
    const int32_t offset = dynamic_cast<TSpecialSymbol*>(level)->XUserOffSet();
    const QPointF from = onPaper(itemPoint(b, level));
    const QPointF to = onPaper(itemPoint(b, level) + QPointF(40, 0));
    auto ctrlMouse = [paper](QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At) {
        QMouseEvent e(Type, At, paper->mapToGlobal(At), Button, Buttons, Qt::ControlModifier);
        QApplication::sendEvent(paper, &e);
    };
    ctrlMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    EXPECT_TRUE(f.MouseCommands().Moving());
    ctrlMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    ctrlMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    EXPECT_NEAR(dynamic_cast<TSpecialSymbol*>(level)->XUserOffSet(), offset + 40 * 254.0 / 96.0, 4);
}

TEST_F(SheetWork, ADamagedObjectOnTheClipboardIsRefusedWithAMessage) {
    TFrameForm& f = start();
    f.NewProject();
    f.SetIsModified(false);
    const int32_t before = doc()->Count();
    auto* md = new QMimeData;
    md->setData(QString::fromLatin1(KoralVistObjectMime), QByteArray("\x07TProfil\xff\xff\xff\x7f", 12));
    QApplication::clipboard()->setMimeData(md);
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditPaste->isEnabled());
    f.ActionEditPaste->trigger();
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].startsWith(PasteFailedText)) << Msgs->Texts[0].toStdString();
    EXPECT_EQ(doc()->Count(), before);
    EXPECT_FALSE(f.IsModified());
}

TEST_F(SheetWork, ACopiedBoreholeIsPastedAsANewOne) {
    TFrameForm& f = start();
    TProfil* b = newProjectWithLayers();
    b->SetName(QStringLiteral("BK 1"));
    b->SetMarked(true);
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditCopy->isEnabled());
    f.ActionEditCopy->trigger();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip->hasFormat(QString::fromLatin1(KoralVistObjectMime)));
    EXPECT_TRUE(clip->hasImage()); // a picture of the borehole goes with it
    const int32_t before = doc()->Count();
    f.ActionEditPaste->trigger();
    ASSERT_EQ(doc()->Count(), before + 1);
    TProfil* pasted = doc()->Activ();
    EXPECT_NE(pasted, b);
    EXPECT_EQ(pasted->Name(), "BK 1");
    EXPECT_EQ(pasted->NumLayers(), 3);
    EXPECT_TRUE(f.IsModified());
}

TEST_F(SheetWork, TextPastedInTheLayerTableAddsLayers) {
    TFrameForm& f = start();
    TProfil* b = newProjectWithLayers();
    f.SetViewMode(vmTable);
    f.SetIsModified(false);
    // four lines from the depth of the last row on: it is overwritten, three rows and layers are added
    f.GridLayers->setCurrentCell(2, 1);
    QApplication::clipboard()->setText(QStringLiteral("3.0\tSchluff\r\n4.0\tSand\r\n5.0\tKies\r\n6.5\tTon\r\n"));
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditPaste->isEnabled());
    f.ActionEditPaste->trigger();
    ASSERT_EQ(b->NumLayers(), 6);
    EXPECT_EQ(f.GridLayers->rowCount(), 6);
    EXPECT_EQ(b->Layer(2)->Name(), "Schluff");
    EXPECT_EQ(b->Layer(5)->Name(), "Ton");
    EXPECT_DOUBLE_EQ(b->Layer(5)->Depth(), 6.5);
    EXPECT_TRUE(f.IsModified());

    // whole rows selected and deleted take their layers with them
    f.GridLayers->clearSelection();
    f.GridLayers->setRangeSelected(QTableWidgetSelectionRange(4, 0, 5, f.GridLayers->columnCount() - 1), true);
    f.EditCommands().Delete();
    EXPECT_EQ(b->NumLayers(), 4);
    EXPECT_EQ(f.GridLayers->rowCount(), 4);
}

TEST_F(SheetWork, DeletingTheOnlySectionAsksFirstAndLeavesANewOne) {
    TFrameForm& f = start();
    f.NewProject();
    f.SetViewMode(vmSchnitt);
    ASSERT_NE(doc()->Schnitt(), nullptr);
    // named as in the inspector: a change of the project
    doc()->Schnitt()->SetName(QStringLiteral("A-A"));
    f.SetIsModified(true);
    QApplication::processEvents();
    Msgs->Answer = mrNo;
    f.EditCommands().Delete();
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_EQ(Msgs->Texts[0], "Profilschnitt <A-A> wirklich löschen?");
    EXPECT_EQ(doc()->Schnitt()->Name(), "A-A");
    Msgs->Answer = mrYes;
    f.EditCommands().Delete();
    ASSERT_NE(doc()->Schnitt(), nullptr);
    EXPECT_NE(doc()->Schnitt()->Name(), "A-A");
    EXPECT_EQ(doc()->CrossSections().Count(), 1);
    // one step, which undo takes back
    ASSERT_TRUE(f.EditCommands().CanUndo());
    f.EditCommands().Undo();
    EXPECT_EQ(doc()->CrossSections().Count(), 1);
    EXPECT_EQ(doc()->Schnitt()->Name(), "A-A");
}

TEST_F(SheetWork, NoTwoCommandsShareAShortcut) {
    TFrameForm& f = start();
    f.NewProject();
    std::map<QString, QString> seen;
    for (QAction* a : f.findChildren<QAction*>()) {
        if (a->shortcut().isEmpty()) continue;
        const QString key = a->shortcut().toString();
        EXPECT_FALSE(seen.count(key)) << key.toStdString() << ": " << seen[key].toStdString() << " and "
                                      << a->objectName().toStdString();
        seen[key] = a->objectName();
    }
    auto* backfill = f.findChild<QAction*>(QStringLiteral("mnuAusbauWellInstallationBackFill1"));
    ASSERT_NE(backfill, nullptr);
    EXPECT_NE(backfill->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    // paste special is offered, with its own access key
    EXPECT_TRUE(f.ActionEditPasteSpecial->isVisible());
    EXPECT_EQ(f.ActionEditPasteSpecial->text(), "I&nhalte einfügen...");
}

TEST_F(SheetWork, ALineInASectionIsPartOfTheProjectFromItsStartAndGoesWithoutPoints) {
    TFrameForm& f = start();
    // the example project's section with its boreholes
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    f.SetViewMode(vmSchnitt);
    paint();
    TSchnitt* section = doc()->Schnitt();
    ASSERT_NE(section, nullptr);
    const int32_t before = section->DrawItems().Count();
    f.SetIsModified(false);

    // the begun line is in the section (and in what a save writes) from its start, so the start marks
    // the project; ended with Escape before any point, the line goes again
    f.mnuSchnittCSFreeLine1->trigger();
    EXPECT_TRUE(f.MouseCommands().DrawingLine());
    EXPECT_TRUE(f.mnuSchnittCSFreeLine1->isChecked());
    EXPECT_EQ(f.StatusPanel[2]->text(), DrawLineHint);
    EXPECT_EQ(f.PaintBoxD2->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(section->DrawItems().Count(), before + 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(f.MouseCommands().KeyDown(&esc));
    EXPECT_FALSE(f.MouseCommands().DrawingLine());
    EXPECT_FALSE(f.mnuSchnittCSFreeLine1->isChecked());
    EXPECT_NE(f.StatusPanel[2]->text(), DrawLineHint);
    EXPECT_EQ(section->DrawItems().Count(), before);
    f.SetIsModified(false);

    // three clicks and a double click draw a line of three points
    f.mnuSchnittCSFreeLine1->trigger();
    const QPointF pts[] = {{200, 300}, {300, 320}, {400, 280}};
    for (const QPointF& p : pts)
        clickAt(p);
    EXPECT_TRUE(f.IsModified());
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pts[2]);
    EXPECT_FALSE(f.MouseCommands().DrawingLine());
    ASSERT_EQ(section->DrawItems().Count(), before + 1);
    auto* line = dynamic_cast<TRealPolygon*>(section->CurItem);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PointCount(), 3);

    // the polygon menu on a vertex: the vertex can go; beside the vertices it cannot
    paint();
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, pts[1]);
    ASSERT_NE(f.MouseCommands().MenuPoint(), nullptr);
    EXPECT_EQ(f.MouseCommands().MenuPoint(), line->Point(1));
    EXPECT_TRUE(f.ActionCSDeletePoint->isEnabled());
    f.PopupMenuPolygon->hide();
    f.ActionCSDeletePoint->trigger();
    EXPECT_EQ(line->PointCount(), 2);
    paint();
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {300, 600});
    EXPECT_EQ(f.MouseCommands().MenuPoint(), nullptr);
    EXPECT_FALSE(f.ActionCSDeletePoint->isEnabled());
    EXPECT_FALSE(f.PopupWaterLevelSymbol->isEnabled());
    f.PopupMenuPolygon->hide();
    // "Punkt einfügen": the next click inserts a vertex
    f.ActionCSInsertPoint->trigger();
    EXPECT_TRUE(f.MouseCommands().InsertingPoint());
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {300, 310});
    EXPECT_FALSE(f.MouseCommands().InsertingPoint());
    EXPECT_EQ(line->PointCount(), 3);
}

namespace {

/// Where the first Count boreholes' map symbols lie on the screen.
std::vector<QPointF> boreholesOnTheMap(TFrameForm& F, TProject& P, size_t Count) {
    std::vector<QPointF> at;
    for (int32_t i = 0; i < P.Count() && at.size() < Count; ++i) {
        for (int y = 0; y < 1300 && at.size() <= size_t(i); y += 4)
            for (int x = 0; x < 900 && at.size() <= size_t(i); x += 4) {
                TObject* hit = nullptr;
                if (P.Map->D2IsHit({float(x), float(y)}, F.Transform, hit) == cpMapInProfil && hit == P.Profil(i))
                    at.push_back({x + 2.0, y + 2.0});
            }
    }
    return at;
}

} // namespace

TEST_F(SheetWork, ALineDrawnOnTheMapMakesAProjectedSection) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    f.SetViewMode(vmKarte);
    paint();
    TMap* map = doc()->Map.get();
    ASSERT_NE(map, nullptr);
    // the line from one borehole to another, as their map symbols lie on the screen
    const std::vector<QPointF> at = boreholesOnTheMap(f, *doc(), 2);
    ASSERT_EQ(at.size(), 2u);
    const int32_t before = doc()->CrossSections().Count();
    f.SetIsModified(false);
    // "Projizierter Schnitt" toggled on and off draws nothing
    f.ActionMapCreateProjCS->trigger();
    EXPECT_TRUE(map->DrawCrossSection());
    f.ActionMapCreateProjCS->trigger();
    EXPECT_FALSE(map->DrawCrossSection());
    EXPECT_EQ(doc()->CrossSections().Count(), before);
    f.ActionMapCreateProjCS->trigger();
    EXPECT_TRUE(f.ActionMapCreateProjCS->isChecked());
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at[0]);
    EXPECT_TRUE(map->HasCSFirstPoint);
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at[1]);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at[1]);
    EXPECT_FALSE(map->DrawCrossSection());
    EXPECT_FALSE(map->HasCSFirstPoint);
    EXPECT_EQ(doc()->CrossSections().Count(), before + 1);
    EXPECT_TRUE(f.IsModified());
    // the button pops up; the navigator lists the new section
    EXPECT_FALSE(f.ActionMapCreateProjCS->isChecked());
    EXPECT_EQ(f.NavBar->Panel(1)->VisibleItemCount(), before + 1);
}

TEST_F(SheetWork, BoreholesClickedOnTheMapMakeASection) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    f.SetViewMode(vmKarte);
    paint();
    TMap* map = doc()->Map.get();
    const std::vector<QPointF> at = boreholesOnTheMap(f, *doc(), 2);
    ASSERT_EQ(at.size(), 2u);
    const int32_t before = doc()->CrossSections().Count();
    // only in the map view the context menu offers the two; "Schnitt beenden" while collecting
    f.ProfilPopupMenuPopup();
    emit f.ProfilPopupMenu->aboutToShow();
    EXPECT_TRUE(f.PopupMapCreateCS->isVisible());
    EXPECT_TRUE(f.PopupMapCreateCS->isEnabled());
    EXPECT_FALSE(f.PopupMapEndCS->isEnabled());
    EXPECT_FALSE(f.ActionMapEndCS->isEnabled());

    // "Schnitt erstellen", two boreholes clicked (the second one twice), "Schnitt beenden"
    f.SetIsModified(false);
    f.ActionMapCreateCS->trigger();
    EXPECT_TRUE(map->AddSlices());
    EXPECT_TRUE(f.ActionMapCreateCS->isChecked());
    EXPECT_TRUE(f.ActionMapEndCS->isEnabled());
    EXPECT_FALSE(f.PopupMapCreateCS->isEnabled());
    EXPECT_TRUE(f.PopupMapEndCS->isEnabled());
    for (const QPointF& p : {at[1], at[0], at[1]}) {
        paint();
        SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
        SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
        SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
    }
    f.ActionMapEndCS->trigger();
    EXPECT_FALSE(map->AddSlices());
    EXPECT_FALSE(f.ActionMapCreateCS->isChecked());
    EXPECT_FALSE(f.ActionMapEndCS->isEnabled());
    ASSERT_EQ(doc()->CrossSections().Count(), before + 1);
    auto* made = static_cast<TSchnitt*>(doc()->CrossSections().Items(before));
    ASSERT_EQ(made->Count(), 2);
    EXPECT_EQ(made->Profil(0), doc()->Profil(1));
    EXPECT_EQ(made->Profil(1), doc()->Profil(0));
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.NavBar->Panel(1)->VisibleItemCount(), before + 1);

    // "Schnitt erstellen" pressed twice ends the collection; with no borehole clicked no section is made
    f.ActionMapCreateCS->trigger();
    f.ActionMapCreateCS->trigger();
    EXPECT_FALSE(map->AddSlices());
    EXPECT_EQ(doc()->CrossSections().Count(), before + 1);
    // Escape ends it too, keeping what was collected
    f.ActionMapCreateCS->trigger();
    paint();
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at[0]);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at[0]);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at[0]);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f, &esc);
    EXPECT_FALSE(map->AddSlices());
    EXPECT_EQ(doc()->CrossSections().Count(), before + 2);
    // each new section has a name of its own ("Neuer Profilschnitt", "Neuer Profilschnitt 2", ...)
    QStringList names;
    for (TObject* o : doc()->CrossSections())
        names << static_cast<TSchnitt*>(o)->Name();
    EXPECT_TRUE(names.last().startsWith(QStringLiteral("Neuer Profilschnitt"))) << names.last().toStdString();
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(QLatin1Char('|')).toStdString();
    // the two are offered only on the map
    f.SetViewMode(vmProfil);
    EXPECT_FALSE(f.PopupMapCreateCS->isVisible());
    EXPECT_FALSE(f.PopupMapEndCS->isVisible());
}

// --- properties, the inspector's menus and the context menu's submenus ---

TEST_F(SheetWork, PropertiesShowTheBoreholeOrTheSectionWhereTheViewHasAnInspector) {
    TFrameForm& f = start();
    f.show();
    TProfil* b = newProjectWithLayers();
    const std::pair<TViewMode, bool> offered[] = {
        {vmProfil, true},       {vmAusbau, true}, {vmSchnitt, true}, {vmLegende, true},
        {vmVerzeichnis, false}, {vmTable, false}, {vmKarte, true},   {vmDrawing, false}};
    for (const auto& [view, enabled] : offered) {
        f.SetViewMode(view);
        EXPECT_TRUE(f.ActionActiveProperties->isVisible()) << int(view);
        EXPECT_EQ(f.ActionActiveProperties->isEnabled(), enabled) << int(view);
    }

    // a layer is selected; Alt+E selects the borehole as a whole and the inspector shows it
    f.SetViewMode(vmProfil);
    paint();
    clickAt(layerPoint(b, 1));
    ASSERT_EQ(b->ActivItem(), b->Layer(1));
    f.SetIsModified(false);
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(b->GetMarked());
    EXPECT_EQ(b->ActivItem(), nullptr);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrprofil");
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(b)));
    EXPECT_FALSE(f.IsModified());
    // an edit there reaches the borehole
    TInspectorItem* name = f.PropBar->Panel(0)->Item(1);
    ASSERT_EQ(name->Caption, "Bezeichnung");
    auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(name));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("BK 12"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(b->Name(), "BK 12");
    EXPECT_TRUE(f.IsModified());

    // in the section view the section itself, with nothing of it selected
    f.SetViewMode(vmSchnitt);
    TSchnitt* section = doc()->Schnitt();
    ASSERT_NE(section, nullptr);
    section->PasteItem(new TFreeText);
    ASSERT_NE(section->CurItem, nullptr);
    f.ActionActiveProperties->trigger();
    EXPECT_EQ(section->CurItem, nullptr);
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(section)));
}

TEST_F(SheetWork, ABoreholeClickedOnTheMapIsActiveAndShownInTheInspector) {
    TFrameForm& f = start();
    f.show();
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    f.SetViewMode(vmKarte);
    paint();
    TMap* map = doc()->Map.get();
    ASSERT_NE(map, nullptr);
    const std::vector<QPointF> at = boreholesOnTheMap(f, *doc(), 2);
    ASSERT_EQ(at.size(), 2u);
    TProfil* b = doc()->Profil(1);
    ASSERT_NE(doc()->Activ(), b);
    ASSERT_TRUE(f.ActionActiveProperties->isEnabled());
    f.activateWindow();

    // nothing selected on the map yet: the map says so and keeps its own panels
    ASSERT_EQ(map->SelectedProfil, nullptr);
    f.SetIsModified(false);
    Msgs->Texts.clear();
    QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(Msgs->Texts, QStringList{"Kein Profil ausgewählt!"});
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrpunktkarte");
    EXPECT_FALSE(f.IsModified());

    // a borehole clicked on the map is the active one, its properties in the inspector at once
    paint();
    clickAt(at[1]);
    EXPECT_EQ(map->SelectedProfil, b);
    EXPECT_EQ(doc()->Activ(), b);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrprofil");
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(b)));
    EXPECT_FALSE(f.IsModified());
    // a click on the empty map shows its panels again, "&Eigenschaften" of the menu the borehole's
    paint();
    clickAt({5, 5});
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrpunktkarte");
    ASSERT_TRUE(f.EditMenu->actions().contains(f.ActionActiveProperties));
    f.ActionActiveProperties->trigger();
    EXPECT_EQ(Msgs->Texts.size(), 1);
    EXPECT_EQ(f.ViewMode(), vmKarte);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrprofil");
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(b)));
    // a new name typed there reaches the borehole and stays shown after the edit
    TInspectorItem* name = f.PropBar->Panel(0)->Item(1);
    ASSERT_EQ(name->Caption, "Bezeichnung");
    auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(name));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("KB 7 neu"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(b->Name(), "KB 7 neu");
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(b)));

    // a click on the map shows the map's panels again
    paint();
    clickAt({5, 5});
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrpunktkarte");
}

TEST_F(SheetWork, TheMapsInspectorShowsTheScaleTheMapIsDrawnAt) {
    TFrameForm& f = start();
    f.show();
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    TMap* map = doc()->Map.get();
    ASSERT_NE(map, nullptr);
    // the map follows the boreholes; its stored scale is another
    map->SetAutoscale(true);
    map->SetScale(10000);
    QTest::mouseClick(f.ViewButton[ButtonTagOfView(vmKarte)], Qt::LeftButton);
    ASSERT_EQ(f.ViewMode(), vmKarte);
    paint();
    const int32_t drawn = map->Frame().Scale;
    ASSERT_NE(drawn, 10000);
    TInspectorItem* scale = f.PropBar->Panel(0)->Item(2);
    ASSERT_EQ(scale->Caption, "Maßstab");
    EXPECT_EQ(scale->TextValue, QString::number(drawn));
    EXPECT_EQ(map->ScaleText(), "Maßstab 1:" + scale->TextValue);
    auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(scale));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::number(drawn));

    // a scale typed there is the scale the map is drawn and labelled at, and the inspector shows it
    const double originX = map->Frame().OriginX;
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2500"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    paint();
    EXPECT_FALSE(map->Autoscale());
    EXPECT_EQ(map->Frame().Scale, 2500);
    EXPECT_EQ(map->Frame().OriginX, originX);
    EXPECT_EQ(map->ScaleText(), "Maßstab 1:2500");
    EXPECT_EQ(f.PropBar->Panel(0)->Item(2)->TextValue, "2500");
}

TEST_F(SheetWork, TheMapSaysWhenNoBoreholeHasCoordinatesInItsSystem) {
    TFrameForm& f = start();
    f.show();
    f.NewProject();
    f.BtnAddBorehole->trigger();
    ASSERT_EQ(doc()->Count(), 2);
    // the boreholes were measured in "Rechts/Hoch" only
    for (int i = 0; i < 2; ++i) {
        doc()->Profil(i)->SetRechts(3500100 + 20 * i);
        doc()->Profil(i)->SetHoch(5600200 + 10 * i);
    }
    TMap* map = doc()->Map.get();
    ASSERT_NE(map, nullptr);
    map->SetXYValues(true);
    QTest::mouseClick(f.ViewButton[ButtonTagOfView(vmKarte)], Qt::LeftButton);
    ASSERT_EQ(f.ViewMode(), vmKarte);
    paint();
    ASSERT_TRUE(f.MapHint->isVisible());
    EXPECT_TRUE(f.MapHint->text().contains(QStringLiteral("„X,Y-Werte“"))) << f.MapHint->text().toStdString();
    EXPECT_TRUE(f.MapHint->text().startsWith(QStringLiteral("Keine Bohrung hat Koordinaten")));

    // the map's system chosen in the inspector as "Rechts-Hoch": the boreholes are there, no note
    TInspectorItem* system = f.PropBar->Panel(0)->Item(4);
    ASSERT_EQ(system->Caption, "Koordinatensystem");
    system->TextValue = QStringLiteral("Rechts-Hoch");
    f.PropBar->EditDone(system);
    QApplication::processEvents();
    ASSERT_FALSE(map->XYValues());
    paint();
    EXPECT_FALSE(f.MapHint->isVisible());

    // a borehole with X and Y in the X,Y system: no note either; none in another view
    map->SetXYValues(true);
    doc()->Profil(1)->SetX(12.5);
    paint();
    EXPECT_FALSE(f.MapHint->isVisible());
    doc()->Profil(1)->SetX(0);
    paint();
    EXPECT_TRUE(f.MapHint->isVisible());
    QTest::mouseClick(f.ViewButton[ButtonTagOfView(vmProfil)], Qt::LeftButton);
    paint();
    EXPECT_FALSE(f.MapHint->isVisible());
}

TEST_F(SheetWork, TheContextMenusPropertiesOfAWellElementFileItAnew) {
    TFrameForm& f = start();
    f.NewProject();
    f.SetViewMode(vmAusbau);
    auto* well = static_cast<TAusbau*>(doc()->Activ()->Ausbau());
    f.WellActions[1]->trigger();
    auto* lower = static_cast<TFillSymbol*>(well->ActivItem());
    f.WellActions[1]->trigger();
    auto* upper = static_cast<TFillSymbol*>(well->ActivItem());
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, lower);
    // their depths were changed where the sketch was not told (as an automation client may)
    lower->SetDepth(3.0);
    upper->SetDepth(0.5);
    f.SetIsModified(false);
    ASSERT_TRUE(rightClick({300, 300}, f.ProfilPopupMenu));
    ASSERT_TRUE(f.ActionActiveItemProperties->isVisible());
    ASSERT_TRUE(f.ActionActiveItemProperties->isEnabled());
    f.ActionActiveItemProperties->trigger();
    ASSERT_EQ(well->Fillings()->Count(), 2);
    EXPECT_EQ(well->Fillings()->Items(0), upper);
    EXPECT_DOUBLE_EQ(lower->SndDepth(), 0.5);
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrlochfüllung");

    // not offered in the legend and the log sheet
    for (TViewMode v : {vmLegende, vmVerzeichnis}) {
        f.SetViewMode(v);
        f.ProfilPopupMenuPopup();
        EXPECT_FALSE(f.ActionActiveItemProperties->isVisible()) << int(v);
    }
}

TEST_F(SheetWork, TheLogSheetShowsTheBoreholeChosenInTheNavigatorAndTheLayerClicked) {
    TFrameForm& f = start();
    f.show();
    TProfil* first = newProjectWithLayers();
    f.BtnAddBorehole->trigger();
    ASSERT_NE(doc()->Activ(), first);
    f.SetViewMode(vmVerzeichnis);
    paint();
    auto shows = [&](TObject* Object) {
        const TInspectorPanel* panel = f.PropBar->Panel(0);
        return panel && panel->Visible && panel->Item(0) &&
               panel->Item(0)->Object == static_cast<void*>(Object);
    };

    // the first borehole's entry in the navigator: the inspector shows that borehole
    QApplication::processEvents();
    auto* entry = qobject_cast<QPushButton*>(f.IBNav->Editor(f.NavBar->Panel(0)->Item(0)));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(doc()->Activ(), first);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Bohrprofil");
    EXPECT_TRUE(shows(first));

    // a click on the second row of the sheet: its layer
    paint();
    TVerzeichnis* sheet = doc()->Verzeichnis.get();
    const TLogSheetRows rows = sheet->PageRows(sheet->GetPage());
    const TD2DPoint2F row =
        f.Transform.TransformPoint({MM10ToDIP((sheet->GetLeftEdge() + sheet->GetRightEdge()) / 2.0f),
                                    MM10ToDIP(rows.Top + 1.5f * rows.RowHeight)});
    clickAt({row.x, row.y});
    ASSERT_EQ(first->ActivItem(), first->Layer(1));
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Schichtbeschreibung");
    EXPECT_TRUE(shows(first->Layer(1)));

    // going on to the table changes nothing there
    f.SetViewMode(vmTable);
    EXPECT_TRUE(shows(first->Layer(1)));
}

TEST_F(SheetWork, EveryMenuOfTheMenuBarHasAKeyOfItsOwnInEveryView) {
    TFrameForm& f = start();
    f.show();
    f.NewProject();
    for (TViewMode v :
         {vmProfil, vmVerzeichnis, vmAusbau, vmSchnitt, vmLegende, vmKarte, vmDrawing, vmTable}) {
        f.SetViewMode(v);
        QMap<int, QString> keys;
        for (QAction* a : f.menuBar()->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << a->text().toStdString();
            if (key.isEmpty()) continue;
            EXPECT_FALSE(keys.contains(key[0].toCombined()))
                << int(v) << ": " << a->text().toStdString() << " and "
                << keys.value(key[0].toCombined()).toStdString();
            keys.insert(key[0].toCombined(), a->text());
        }
    }

    // in the well view Alt+A opens "Ansicht" and Alt+U the well's menu
    f.SetViewMode(vmAusbau);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::pair<Qt::Key, QMenu*> opens[] = {{Qt::Key_A, f.ViewMenu},
                                                {Qt::Key_U, f.mnuAusbauWellInstallation1}};
    for (const auto& [key, menu] : opens) {
        QTest::keyClick(&f, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([m = menu] { return m->isVisible(); })) << menu->title().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        menu->hide();
    }
}

TEST_F(SheetWork, TheWellInspectorShowsTheSketchAndKeepsFillingsInDepthOrder) {
    TFrameForm& f = start();
    f.show();
    f.NewProject();
    f.SetViewMode(vmAusbau);
    auto* well = static_cast<TAusbau*>(doc()->Activ()->Ausbau());
    auto item = [&](int Panel, int Index) { return f.PropBar->Panel(Panel)->Item(Index); };
    auto type = [&](TInspectorItem* Item, const QString& Text) {
        auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(Item));
        ASSERT_NE(edit, nullptr) << Item->Caption.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    auto choose = [&](TInspectorItem* Item, const QString& Text) {
        auto* box = qobject_cast<QComboBox*>(f.IBProp->Editor(Item));
        ASSERT_NE(box, nullptr) << Item->Caption.toStdString();
        const int i = box->findText(Text);
        ASSERT_GE(i, 0) << Text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
        QApplication::processEvents();
    };

    // nothing selected: the sketch's own values, read back when edited
    ASSERT_TRUE(f.IBProp->isVisible());
    ASSERT_EQ(f.PropBar->Panel(0)->Caption, "Ausbauskizze");
    type(item(0, 1), QStringLiteral("20"));
    EXPECT_EQ(well->HorzScale(), 20);
    EXPECT_TRUE(f.IsModified());

    // a Tonsperre down to 2.5 m, then Filterkies down to 7.0 m, each set in the inspector
    for (const auto& [material, depth] : {std::pair{"Tonsperre", 2.5}, std::pair{"Filterkies", 7.0}}) {
        f.WellActions[1]->trigger();
        QApplication::processEvents();
        ASSERT_EQ(f.PropBar->Panel(0)->Caption, "Bohrlochfüllung");
        choose(item(0, 1), QString::fromUtf8(material));
        type(item(0, 0), WellDepthText(depth));
    }
    // the seal from the surface, the gravel below it: no gravel path past the seal
    auto check = [](const TAusbau& Well) {
        ASSERT_EQ(Well.Fillings()->Count(), 2);
        const auto* seal = static_cast<const TFillSymbol*>(Well.Fillings()->Items(0));
        const auto* gravel = static_cast<const TFillSymbol*>(Well.Fillings()->Items(1));
        EXPECT_EQ(seal->FillType(), asTon);
        EXPECT_DOUBLE_EQ(seal->SndDepth(), 0.0);
        EXPECT_DOUBLE_EQ(seal->Depth(), 2.5);
        EXPECT_EQ(gravel->FillType(), asFilterkies);
        EXPECT_DOUBLE_EQ(gravel->SndDepth(), 2.5);
        EXPECT_DOUBLE_EQ(gravel->Depth(), 7.0);
    };
    check(*well);
    // and so it is saved
    const QString file = Dir.filePath(QStringLiteral("Brunnen.KVD"));
    ASSERT_TRUE(f.Project()->Save(file));
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    check(*static_cast<TAusbau*>(saved.Project->Activ()->Ausbau()));
}

TEST_F(SheetWork, ThePointsOfALineAreEditedFromThePolygonMenu) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    f.SetViewMode(vmSchnitt);
    paint();
    f.mnuSchnittCSFreeLine1->trigger();
    for (const QPointF& p : {QPointF(200, 300), QPointF(300, 320), QPointF(400, 280)})
        clickAt(p);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {400, 280});
    auto* line = dynamic_cast<TRealPolygon*>(doc()->Schnitt()->CurItem);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PointCount(), 3);
    f.SetIsModified(false);
    ASSERT_TRUE(rightClick({300, 600}, f.PopupMenuPolygon));
    ASSERT_TRUE(f.ActionCSEdit->isEnabled());

    // the dialog: the first point deleted, "Übernehmen" (shown at once), OK
    gui::RegisterPointDialogs();
    bool appliedAtOnce = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<gui::TDialogRealPolyline*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->LBPoints->setCurrentRow(0);
        dlg->BtnDelete->click();
        dlg->BtnApply->click();
        appliedAtOnce = f.IsModified() && line->PointCount() == 2;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
    });
    f.ActionCSEdit->trigger();
    RegisterEditor(QStringLiteral("TRealPolygon"), {});
    RegisterEditor(QStringLiteral("THookPoint"), {});
    EXPECT_TRUE(appliedAtOnce);
    EXPECT_EQ(line->PointCount(), 2);
    EXPECT_TRUE(f.IsModified());
}

TEST_F(SheetWork, TheObjectMenuOffersTheVerbsOfTheSelectedEmbeddedObject) {
    TFrameForm& f = start();
    TProfil* b = newProjectWithLayers();
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", Dir.path().toUtf8()); // the opened content goes into the test's folder
    const QString content = Dir.filePath(QStringLiteral("Notiz.txt"));
    kv::test::WriteBytes(content, "Pegel 3,2 m");
    auto* object = new TOLEItem;
    ASSERT_EQ(object->InsertFromFile(content), 1);
    b->PasteItem(object);
    ASSERT_EQ(b->MarkedItem(), object);
    QStringList opened;
    SetOleOpenHook([&](const QString& File) {
        QFile in(File);
        opened << (in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString());
        return true;
    });
    f.SetIsModified(false);
    ASSERT_TRUE(rightClick({880, 1280}, f.ProfilPopupMenu));
    ASSERT_TRUE(f.OLEPopupItem->menuAction()->isVisible());
    const QList<QAction*> verbs = f.OLEPopupItem->actions();
    ASSERT_EQ(verbs.size(), object->VerbList().size());
    EXPECT_EQ(verbs[0]->text(), object->VerbList()[0]);
    verbs[0]->trigger();
    EXPECT_EQ(opened, QStringList{"Pegel 3,2 m"});
    EXPECT_TRUE(f.IsModified());

    // an object without content has no verbs; a layer is no object: no submenu
    b->PasteItem(new TOLEItem);
    ASSERT_TRUE(rightClick({880, 1280}, f.ProfilPopupMenu));
    EXPECT_FALSE(f.OLEPopupItem->menuAction()->isVisible());
    clickAt(layerPoint(b, 0));
    ASSERT_EQ(b->MarkedItem(), b->Layer(0));
    ASSERT_TRUE(rightClick({880, 1280}, f.ProfilPopupMenu));
    EXPECT_FALSE(f.OLEPopupItem->menuAction()->isVisible());
    SetOleOpenHook({});
    qputenv("TMPDIR", oldTemp);
}

TEST_F(SheetWork, TheInspectorsMenuOfALayerEditsItsChoiceLists) {
    TFrameForm& f = start();
    f.show();
    TProfil* b = newProjectWithLayers();
    clickAt(layerPoint(b, 0));
    ASSERT_EQ(b->ActivItem(), b->Layer(0));
    auto menuAsked = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f.IBProp->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.IBProp->viewport(), &e);
        const bool shown = f.PopupMenuListen->isVisible();
        f.PopupMenuListen->hide();
        return shown;
    };
    ASSERT_TRUE(menuAsked());
    const QList<QAction*> entries = f.PopupMenuListen->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "Bohrgut...");
    f.ToolsCommands().ExecModal = [](QDialog& D) {
        auto& form = static_cast<TStringEditDlg&>(D);
        form.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClicks(form.Memo1, QStringLiteral("Bohrkern"));
        QTest::mouseClick(form.BtnOK, Qt::LeftButton);
        return form.result();
    };
    entries[0]->trigger();
    EXPECT_TRUE(CondMaterialList.ToStringList().contains("Bohrkern"));
    EXPECT_TRUE(f.PropBar->Panel(0)->Item(3)->Values.ToStringList().contains("Bohrkern"));

    // the borehole shown: no menu
    f.ActionActiveProperties->trigger();
    EXPECT_FALSE(menuAsked());
}
