// Blow counts and a measured-value diagram edited in the running window: the item clicked in the
// log, its panel's button, the dialog, the log drawn anew and the file saved; "Als Vorgabe
// speichern"; the diagram's data pasted, an axis changed, a fit line dragged in the preview, the
// diagram drawn beside the log and its picture on the clipboard.

#include "app/commands/diagram_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/chart/chart_widget.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/logsymbols/blow_count_dialog.h"
#include "gui/logsymbols/diagram_properties_dialog.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

using namespace kv;
using namespace kv::app;

namespace {

// Edits the two diagram kinds of a log through the real main window and checks the result in the
// drawing, in the objects and, for edits that are saved, in the reopened file. Each test writes a
// small project with saveProject and loads it with open, whose drawing pass creates the shapes
// that find needs for its hit tests. Selecting a diagram with click fills the inspector, and
// button then fetches the push button of an inspector item. Modal dialogs block the command that
// opens them, so whenOpen has to queue the dialog's steps before that command is triggered.
class TRecordedMessages : public IMessageService {
public:
    // Answers mrOk at once whichever buttons are offered, so no message box waits for a user in
    // the middle of a test.
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrOk;
    }
    QStringList Texts;
};

// Replaces process-wide state for each test: the symbol library, the format settings, the project
// factory and the registered editors. SetUp keeps the old library and format settings, and
// TearDown puts them back, so a global newly changed here needs its counterpart there.
class DiagramCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<TRecordedMessages>()));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        FFormat = DefaultFormatSettings();
        // A fixed decimal comma makes the tests independent of the machine's locale; the clipboard
        // text "0,5" of the diagram test counts on it.
        DefaultFormatSettings().DecimalSeparator = ',';
        SetProjectFactory({});
        RegisterDiagramEditors();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        // An empty name means that no file was chosen, so no file dialog opens.
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while the editors and the symbol library it was built with are
        // still in place.
        Form.reset();
        RegisterEditor(QString::fromLatin1(TSchlagzahldiagramm::StaticClassName), {});
        RegisterEditor(QString::fromLatin1(TKVChart::StaticClassName), {});
        SetProjectFactory({});
        // Lib still owns the test's library here and is destroyed only with the fixture, so the
        // global pointer must be turned away from it before that.
        SymbolLibrary = FOldLibrary;
        DefaultFormatSettings() = FFormat;
        Work.Restore();
    }

    /// "Baugrund Nord" with the borehole "B 1" of three layers, its blow-count diagram shown right of
    /// the log, and (WithDiagram) a diagram "Spitzendruck" beside it.
    QString saveProject(bool WithDiagram) {
        TProject p;
        p.SetName(QStringLiteral("Baugrund Nord"));
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("B 1"));
        for (int i = 0; i < 3; ++i)
            b->AddLayer();
        b->ResortLayers();
        b->SetShowSchlagzahl(true);
        // With the chart the blow counts go to the left of the log, without it to the right.
        b->SetPenetrationDiagramType(WithDiagram ? spLeft : spRight);
        if (WithDiagram) {
            auto* d = dynamic_cast<TKVChart*>(b->AddSymbol(ssDiagram));
            // The ASSERT macros need a function returning void, so a failed cast is only reported
            // here and the next line guards the access itself.
            EXPECT_NE(d, nullptr);
            if (d) d->SetSndText(QStringLiteral("Spitzendruck"));
        }
        const QString file = Dir.filePath(QStringLiteral("Nord.KVD"));
        p.SaveToStream(file);
        return file;
    }

    /// Opens the file and draws the borehole view.
    void open(const QString& File) {
        ASSERT_TRUE(Form->Open(File));
        Form->SetViewMode(vmProfil);
        // The fixed size also bounds the search in find: 900 by 1200 pixels at steps of 4 are 225
        // columns and 300 rows of probes.
        Form->PaintBoxD2->resize(900, 1200);
        Form->PaintBoxD2->grab(); // the drawing makes the shapes the hit test uses
    }

    /// A point of the view where the item of the class is hit; false when there is none.
    bool find(const QString& ClassName, QPointF& At, TObject*& Object) {
        for (int y = 0; y < Form->PaintBoxD2->height(); y += 4)
            for (int x = 0; x < Form->PaintBoxD2->width(); x += 4) {
                TObject* o = Form->Project()->HitTest(TD2DPoint2F{float(x), float(y)}, Form->Transform);
                if (o && o->ClassName() == ClassName) {
                    At = QPointF(x, y);
                    Object = o;
                    return true;
                }
            }
        return false;
    }

    // Calls the window's mouse handlers directly instead of sending events to the paint box. The
    // events processed at the end let queued updates run before a caller looks at the inspector.
    void click(QPointF At) {
        QMouseEvent press(QEvent::MouseButtonPress, At, At, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Form->PaintBoxD2MouseDown(&press);
        // On a release the last-but-one argument, the buttons still held, is empty, while on the
        // press it contains the left button.
        QMouseEvent release(QEvent::MouseButtonRelease, At, At, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        Form->PaintBoxD2MouseUp(&release);
        QApplication::processEvents();
    }

    /// The push button of a button item of the inspector.
    QPushButton* button(int Panel, int Item) {
        TInspectorPanel* p = Form->PropBar->Panel(Panel);
        if (!p || !p->Item(Item)) return nullptr;
        return qobject_cast<QPushButton*>(Form->IBProp->Editor(p->Item(Item)));
    }

    /// Runs Steps on the modal dialog of type T once it is open.
    template <class T> static void whenOpen(std::function<void(T&)> Steps) {
        QTimer::singleShot(0, [Steps] {
            auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Steps(*dlg);
        });
    }

    /// Types the blow counts into the first rows of the dialog's grid, as the user does.
    static void typeCounts(gui::TDlgSchlagzahlen& Dlg, const std::vector<int>& Counts) {
        for (int r = 0; r < int(Counts.size()); ++r) {
            Dlg.GridData->setCurrentCell(r, 0);
            Dlg.GridData->editItem(Dlg.GridData->item(r, 0));
            QLineEdit* editor = nullptr;
            // An editor closed for an earlier row may still be waiting for its deletion, so only
            // the visible one is taken.
            for (QLineEdit* e : Dlg.GridData->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) editor = e;
            ASSERT_NE(editor, nullptr);
            // Typing replaces the selected text: a 7 already in the cell becomes 11, not 711.
            editor->selectAll();
            QTest::keyClicks(editor, QString::number(Counts[r]));
            // Return commits the cell before the loop moves on to the next row.
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }

    /// The current view on paper, 0.2 mm a pixel, with a sheet's width to the right of the sheet (an
    /// item beside a log may reach beyond it).
    QImage paper() {
        const TSize sheet = Form->Project()->Sheet();
        // Two sheet units fall on one pixel in both directions. A sheet of 2100 by 2970 units
        // gives an image of 2100 by 1485 pixels that shows 4200 by 2970 units, the right half
        // lying beside the sheet. The lower bound of 1 keeps the image and the extents valid for
        // an empty sheet.
        QImage img(std::max(1, sheet.cx), std::max(1, sheet.cy / 2), QImage::Format_RGB32);
        // A new QImage holds uninitialised memory; without the fill, differing would count random
        // pixels.
        img.fill(Qt::white);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(std::max(1, 2 * sheet.cx), std::max(1, sheet.cy));
        c.SetViewportExtEx(img.width(), img.height());
        Form->Project()->DrawGDI(c);
        return img;
    }

    // Counts the unequal pixels in the area both images share; whatever one image has beyond the
    // other is ignored.
    static int differing(const QImage& A, const QImage& B) {
        int n = 0;
        for (int y = 0; y < std::min(A.height(), B.height()); ++y)
            for (int x = 0; x < std::min(A.width(), B.width()); ++x)
                if (A.pixel(x, y) != B.pixel(x, y)) ++n;
        return n;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;
    // Owns the symbols that the global SymbolLibrary points to while a test runs.
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
    TFormatSettings FFormat;
};

TEST_F(DiagramCommands, BlowCountsTypedAppearInTheLogAndTheFile) {
    const QString file = saveProject(false);
    open(file);
    QPointF at;
    TObject* obj = nullptr;
    ASSERT_TRUE(find(QStringLiteral("TSchlagzahldiagramm"), at, obj));
    click(at);
    ASSERT_EQ(Form->PropBar->Panel(0)->Caption, "Schlagzahldiagramm");
    QPushButton* enter = button(0, 0);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(Form->PropBar->Panel(0)->Item(0)->Caption, "Schlagzahlen eingeben...");
    const QImage before = paper();
    // Both pictures are taken after the click, so the selection is already in them and cannot
    // account for a later difference.
    const QImage beforeScreen = Form->PaintBoxD2->grab().toImage();

    // Queued before the button is clicked, because that click returns only when the dialog has
    // closed.
    whenOpen<gui::TDlgSchlagzahlen>([](gui::TDlgSchlagzahlen& Dlg) {
        EXPECT_EQ(Dlg.ProjectName, "Baugrund Nord");
        EXPECT_EQ(Dlg.BoreholeName, "B 1");
        typeCounts(Dlg, {3, 8, 15, 22, 40});
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    enter->click();
    QApplication::processEvents();
    EXPECT_TRUE(Form->IsModified());
    // At 0.2 mm a pixel and 1 mm a blow, the bars of 3 + 8 + 15 + 22 + 40 = 88 mm are together 440
    // pixels long, so a single pixel row along each of them already exceeds the limit.
    const QImage after = paper();
    // five bars of 1 mm height, 0.3 to 4 cm long
    EXPECT_GT(differing(before, after), 400) << "the bars are drawn in the log";
    EXPECT_GT(differing(beforeScreen, Form->PaintBoxD2->grab().toImage()), 0) << "and on the screen";

    ASSERT_TRUE(Form->Save());
    // Read into a second project, so the counts checked below come from the file and not from the
    // window's objects.
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(saved.Project->Activ()->Schlagzahldiagramm());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Blows(0), 3);
    EXPECT_EQ(d->Blows(4), 40);
    // Five counts fill the rows 0 to 4; the sixth was not typed and must still be 0.
    EXPECT_EQ(d->Blows(5), 0);
}

// Takes three routes to the same dialog and gives each its own count, 7, 11 and 30, so that a
// value left by an earlier route cannot pass for the new one.
TEST_F(DiagramCommands, TheBlowCountEntriesOfTheMenusAndTheContextMenuOpenTheDialog) {
    open(saveProject(false));
    TFrameForm& f = *Form;
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(f.Project()->Document()->Activ()->Schlagzahldiagramm());
    ASSERT_NE(d, nullptr);
    // Builds the dialog steps for one count. First is captured by value, since the steps run after
    // this lambda has returned.
    auto counted = [](int First) {
        return [First](gui::TDlgSchlagzahlen& Dlg) {
            typeCounts(Dlg, {First});
            Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
        };
    };
    // the borehole view's menu
    emit f.mnuProfilSymbol->aboutToShow();
    // The menu is not really opened; the emitted signal takes the place of the one Qt sends just
    // before a menu is shown.
    ASSERT_TRUE(f.mnuProfilSymbol->menuAction()->isVisible());
    ASSERT_TRUE(f.mnuProfilBoreholePenetrationdiagram->isVisible());
    ASSERT_TRUE(f.mnuProfilBoreholePenetrationdiagram->isEnabled());
    whenOpen<gui::TDlgSchlagzahlen>(counted(7));
    f.mnuProfilBoreholePenetrationdiagram->trigger();
    EXPECT_EQ(d->Blows(0), 7);
    EXPECT_TRUE(f.IsModified());

    // the context menu of the selected diagram: "Eigenschaften"
    QPointF at;
    TObject* obj = nullptr;
    ASSERT_TRUE(find(QStringLiteral("TSchlagzahldiagramm"), at, obj));
    click(at);
    // Cleared so that the check after the dialog proves this edit and not the previous one.
    f.SetIsModified(false);
    QMouseEvent right(QEvent::MouseButtonPress, at, f.PaintBoxD2->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    f.PaintBoxD2MouseDown(&right);
    ASSERT_TRUE(f.ProfilPopupMenu->isVisible());
    EXPECT_FALSE(f.mnuKarteBoreholePenetrationDiagram->isVisible());
    ASSERT_TRUE(f.ActionActiveItemProperties->isVisible());
    ASSERT_TRUE(f.ActionActiveItemProperties->isEnabled());
    // trigger() runs the action without closing the menu, so the menu is hidden by hand.
    f.ProfilPopupMenu->hide();
    whenOpen<gui::TDlgSchlagzahlen>(counted(11));
    f.ActionActiveItemProperties->trigger();
    EXPECT_EQ(d->Blows(0), 11);
    EXPECT_TRUE(f.IsModified());

    // the map's context menu; cancelled, nothing changes
    f.SetViewMode(vmKarte);
    EXPECT_FALSE(f.mnuProfilBoreholePenetrationdiagram->isVisible());
    f.SetIsModified(false);
    // Called directly, without a right click on the map, before the visibility of the entry is
    // read.
    f.ProfilPopupMenuPopup();
    ASSERT_TRUE(f.mnuKarteBoreholePenetrationDiagram->isVisible());
    ASSERT_TRUE(f.mnuKarteBoreholePenetrationDiagram->isEnabled());
    whenOpen<gui::TDlgSchlagzahlen>([](gui::TDlgSchlagzahlen& Dlg) {
        // Typed and then discarded: the count stays 11 and the project unmodified. The same 30
        // confirmed with OK further down does arrive, so it was Cancel that held it back.
        typeCounts(Dlg, {30});
        Dlg.Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    f.mnuKarteBoreholePenetrationDiagram->trigger();
    EXPECT_EQ(d->Blows(0), 11);
    EXPECT_FALSE(f.IsModified());
    whenOpen<gui::TDlgSchlagzahlen>(counted(30));
    f.mnuKarteBoreholePenetrationDiagram->trigger();
    EXPECT_EQ(d->Blows(0), 30);
    EXPECT_TRUE(f.IsModified());
}

TEST_F(DiagramCommands, BlowCountOptionsSavedAsDefaults) {
    open(saveProject(false));
    QPointF at;
    TObject* obj = nullptr;
    ASSERT_TRUE(find(QStringLiteral("TSchlagzahldiagramm"), at, obj));
    click(at);
    TInspectorPanel* look = Form->PropBar->Panel(1);
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->Caption, "Darstellung");
    look->Item(4)->TextValue = "90"; // "Max. Schläge"
    // The value is set directly rather than typed; EditDone then reports it to the inspector as a
    // finished entry.
    Form->PropBar->EditDone(look->Item(4));
    QApplication::processEvents();
    QPushButton* save = button(1, 14);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(look->Item(14)->Caption, "Als Vorgabe speichern");
    save->click();
    QApplication::processEvents();
    // A newly constructed diagram is asked, not the edited one, which would show 90 even if
    // nothing had been saved.
    EXPECT_EQ(TSchlagzahldiagramm().MaxPunches(), 90) << "new diagrams take the saved options";
}

TEST_F(DiagramCommands, DiagramEditedDrawnBesideTheLogAndCopied) {
    const QString file = saveProject(true);
    open(file);
    QPointF at;
    TObject* obj = nullptr;
    ASSERT_TRUE(find(QStringLiteral("TKVChart"), at, obj));
    click(at);
    ASSERT_EQ(Form->PropBar->Panel(0)->Caption, "Diagramm");
    QPushButton* edit = button(0, 0);
    ASSERT_NE(edit, nullptr);
    const QImage before = paper();
    bool applied = false;

    // Capturing by reference works because edit->click() returns only after the dialog has closed,
    // while the locals are still alive.
    whenOpen<gui::TDlgEditDiagram>([&](gui::TDlgEditDiagram& Dlg) {
        // Tabs separate the columns and line ends the rows. The second line, "1,5" and 6, is the
        // one looked up in the saved file at the end.
        QApplication::clipboard()->setText("0,5\t2\n1,5\t6\n2,5\t4\n");
        Dlg.GridData->setCurrentCell(0, 0);
        Dlg.BtnPaste->click();
        // the value axis up to 10
        Dlg.PageControl1->setCurrentIndex(1);
        Dlg.InspectorBar1->SetPanelExpanded(gui::TDlgEditDiagram::piValueAxis, true);
        auto* box = qobject_cast<QComboBox*>(
            Dlg.InspectorBar1->Editor(Dlg.ItemByTag(gui::TDlgEditDiagram::piValueAxis, 5)));
        ASSERT_NE(box, nullptr);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "10");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        Dlg.BtnApply->click();
        // Read while the dialog is still open, so the change can only come from the apply button
        // and not from OK.
        applied = Form->IsModified();
        // a fit line dragged in the preview
        gui::TChartWidget& w = *Dlg.TVChart1;
        TTVLine& line = *Dlg.PreviewChart()->FitLine();
        line.SetVisible(true);
        line.SetA(0);
        line.SetB(1);
        // The preview is drawn with the line in its new place before pixel positions are asked for
        // and the mouse is pressed on it.
        w.Grab();
        // With A = 0 and B = 1 the line runs through the point (5, 1). Pulling it there to (5, 2)
        // moves B to about 2; the tolerance of 0.05 allows for positions rounded to whole pixels.
        QTest::mousePress(&w, Qt::LeftButton, {}, w.ValueToPixel(5, 1));
        QTest::mouseMove(&w, w.ValueToPixel(5, 2));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, w.ValueToPixel(5, 2));
        EXPECT_NEAR(line.B(), 2, 0.05);
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    edit->click();
    QApplication::processEvents();
    EXPECT_TRUE(applied) << "\"Übernehmen\" redraws the log at once";
    EXPECT_GT(differing(before, paper()), 100) << "the curve beside the log";

    // the menu's copy of the marked diagram: the diagram's own picture (EMF and PNG) and the object
    auto* diagram = dynamic_cast<TKVChart*>(obj);
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(diagram->Marked());
    Form->UpdateUI();
    ASSERT_TRUE(Form->ActionEditCopy->isEnabled());
    Form->ActionEditCopy->trigger();
    const QMimeData* md = QApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    EXPECT_TRUE(md->hasFormat(QString::fromLatin1(KoralVistObjectMime)));
    // Copied out as byte arrays, because the clipboard owns the mime data and the next copy
    // replaces it; md is fetched again for the same reason.
    const QByteArray emf = md->data("image/x-emf"), png = md->data("image/png");
    diagram->CopyToClipboard();
    md = QApplication::clipboard()->mimeData();
    ASSERT_NE(md, nullptr);
    // Two empty pictures would also compare equal, so the first is checked for content.
    EXPECT_FALSE(emf.isEmpty());
    EXPECT_EQ(emf, md->data("image/x-emf"));
    EXPECT_EQ(png, md->data("image/png"));

    ASSERT_TRUE(Form->Save());
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    TKVChart* stored = nullptr;
    TMySortList* symbols = saved.Project->Activ()->SpSymbols();
    for (int i = 0; symbols && i < symbols->Count(); ++i)
        if (auto* c = dynamic_cast<TKVChart*>(symbols->DrawItem(i))) stored = c;
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Data()->Rows(), 3);
    EXPECT_EQ((*stored->Data())(1, 1), 6);
    EXPECT_EQ(stored->Chart()->TopAxis()->Max(), 10);
    // Typing a maximum must also have switched off the automatic one.
    EXPECT_FALSE(stored->Chart()->TopAxis()->MaxAuto());
}

TEST_F(DiagramCommands, ANewDiagramLiesOnTheSheet) {
    open(saveProject(false));
    TProfil* b = Form->Project()->Document()->Activ();
    ASSERT_NE(b, nullptr);
    const TPageSetup* ps = b->PageSetup();
    const TRect sheet = ps->Sheet();
    // The factor 10 brings the margins to the units of the sheet rectangle: a margin of 20 becomes
    // 200 units.
    const TRect area{sheet.Left + ps->MarginLeft() * 10, sheet.Top + ps->MarginTop() * 10,
                     sheet.Right - ps->MarginRight() * 10, sheet.Bottom - ps->MarginBottom() * 10};
    auto onSheet = [&](TRect R) {
        return R.Left >= area.Left && R.Right <= area.Right && R.Top >= area.Top && R.Bottom <= area.Bottom;
    };
    auto describe = [](TRect R) {
        return QStringLiteral("(%1, %2)-(%3, %4)").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).toStdString();
    };

    // "Einfügen > Diagramm...": beside the log, narrower when the sheet leaves less room
    Form->SymbolActions[ssDiagram]->trigger();
    auto* chart = dynamic_cast<TKVChart*>(b->ActivItem());
    ASSERT_NE(chart, nullptr);
    const int32_t left = b->Position().X + chart->XOffSet() + chart->XUserOffSet();
    // One unit high on purpose: the check covers the left, right and top edges, not how far down
    // the chart reaches.
    const TRect placed{left, b->DepthOrigin(), left + chart->Width(), b->DepthOrigin() + 1};
    EXPECT_TRUE(onSheet(placed)) << describe(placed) << " on " << describe(area);
    // where the sheet leaves no room beside the log, over the log's empty right columns, clear of the
    // layer descriptions
    EXPECT_GE(left, b->Position().X + b->SignWidthLeft() + b->TextWidthLeft() + b->TextDistLeft() + b->ProfilWidth() +
                        b->TextDistRight() + b->TextWidthRight());
    EXPECT_GE(chart->Width(), 300) << "no narrower than its labels need";
}

} // namespace
