// Opening a project file through the window: the project saved beforehand comes back and the paint
// box shows its active borehole's log on the page; a file that is no project is refused with its
// message and opens nothing. With the project open: the views switch by their actions and buttons,
// the wheel zooms about the mouse, the status bar's links change the page, and a layer clicked in the
// view is edited in the property inspector.
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "app/welcome_panel.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/legend.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

class TRecordedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return Answer;
    }
    QStringList Texts;
    TMsgAnswer Answer = mrCancel;
};

class ProjectOpen : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecordedMessages>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
    }
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    TFrameForm& start() {
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
        return *Form;
    }

    /// A project "Baugrund Nord" with the borehole "B 1": fill, sand, clay down to 6 m.
    /// GridWidth: the grid of the drawing sheet in 1/10 mm (0: none).
    QString saveSampleProject(int32_t GridWidth = 100) {
        TProject p;
        if (p.Drawing()) {
            p.Drawing()->SetUseGrid(true);
            p.Drawing()->SetGridWidth(GridWidth);
        }
        p.SetName(QStringLiteral("Baugrund Nord"));
        TProfil* b = p.CreateNewBoreHole();
        EXPECT_NE(b, nullptr);
        b->SetName(QStringLiteral("B 1"));
        struct L {
            double top, bottom;
            const char* sign;
        } layers[] = {{0, 0.4, "A"}, {0.4, 2.5, "S"}, {2.5, 6.0, "T"}};
        for (const L& l : layers) {
            int32_t id = 0;
            bool hba = true;
            Lib->GetSymbolByShortcut(l.sign, id, hba);
            EXPECT_GT(id, 0) << l.sign;
            auto* layer = new TLayer(b->Scale(), l.top, l.bottom);
            layer->SetHBA1(id);
            b->Layers()->Add(layer);
        }
        b->ResortLayers();
        b->UpdateItems();
        const QString file = Dir.filePath(QStringLiteral("Nord.KVD"));
        p.SaveToStream(file);
        return file;
    }

    QTemporaryDir Dir;
    TRecordedMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

/// Pixels of Area that are neither white nor the page's grey shadow.
int inkIn(const QImage& Img, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb c = Img.pixel(x, y);
            n += c != qRgb(255, 255, 255) && c != qRgb(128, 128, 128);
        }
    return n;
}

/// Pixels of Area that are not grey (red, green and blue differ).
int colouredIn(const QImage& Img, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb c = Img.pixel(x, y);
            n += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
        }
    return n;
}

} // namespace

TEST_F(ProjectOpen, ASavedProjectOpensAndThePaintBoxShowsItsBorehole) {
    const QString file = saveSampleProject();
    TFrameForm& f = start();
    TTVPaintBoxD2D box;
    box.OnPaint = [&f](TTVPaintBoxD2D* Sender) { f.PaintBoxD2Paint(Sender); };
    box.resize(900, 1200);

    ASSERT_TRUE(f.Open(file));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    ASSERT_NE(f.Project(), nullptr);
    EXPECT_EQ(f.Project()->ProjectName(), "Baugrund Nord");
    EXPECT_TRUE(f.Project()->HasActiveBorehole());
    EXPECT_EQ(f.Project()->ViewMode(), vmProfil);
    // the borehole's own page: DIN A4 portrait with 20 mm margins
    EXPECT_EQ(f.Project()->Sheet(), (TSize{2100, 2970}));
    EXPECT_EQ(f.Project()->Margin(), (TRect{200, 200, 200, 200}));

    QImage img = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(img, "app_opened_project");
    // the title block heads the frame inside the margins (20 mm = 75.6 DIP) ...
    EXPECT_GT(inkIn(img, QRect(90, 85, 620, 90)), 200);
    // ... and below it the log's column 1:100 from 0 to 6 m (226.8 DIP), filled with the layers'
    // colours: sand yellow above 2.5 m, clay below
    const QRect log(385, 290, 28, 195);
    EXPECT_GT(colouredIn(img, log), log.width() * log.height() / 2);
    EXPECT_GT(colouredIn(img, QRect(385, 290, 28, 60)), 28 * 60 / 2);
    EXPECT_GT(colouredIn(img, QRect(385, 380, 28, 100)), 28 * 100 / 2);
    EXPECT_EQ(inkIn(img, QRect(100, 600, 600, 400)), 0); // nothing below the scale text

    // another view draws nothing of the borehole yet
    f.SetViewMode(vmSchnitt);
    QImage other = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(colouredIn(other, log), 0);
}

TEST_F(ProjectOpen, AFileThatIsNoProjectIsRefusedWithItsMessage) {
    const QString file = Dir.filePath(QStringLiteral("Kein.KVD"));
    test::WriteBytes(file, "Dies ist kein Projekt, nur Text.");
    const QString expected = TProject::Open(file).Message;
    ASSERT_FALSE(expected.isEmpty());
    TFrameForm& f = start();
    Msgs->Texts.clear();
    EXPECT_FALSE(f.Open(file));
    EXPECT_EQ(f.Project(), nullptr);
    EXPECT_EQ(Msgs->Texts, QStringList({expected}));
}

TEST_F(ProjectOpen, AViewButtonPressedThroughTheAccessibilityInterfaceSwitchesTheView) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(saveSampleProject()));
    // a screen reader toggles a checkable button (the action it offers), a test driver may press it
    int n = 0;
    for (int tag : {1, 2, 3, 4, 5, 6, 7, 0}) {
        for (const QString& action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(tag).arg(action).toStdString());
            // every other step from another view first, by the menu
            if (n++ % 2) f.ViewActions[tag == 0 ? vmKarte : vmProfil]->trigger();
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.ViewButton[tag]);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(a->actionInterface(), nullptr);
            EXPECT_EQ(a->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
            a->actionInterface()->doAction(action);
            const TViewMode wanted = *ViewOfButtonTag(tag);
            // a press clicks the button once it has been shown down
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.ViewMode() == wanted; }));
            EXPECT_TRUE(f.ViewButton[tag]->isChecked());
            EXPECT_TRUE(f.ViewActions[wanted]->isChecked());
        }
    }
}

TEST_F(ProjectOpen, ViewsSwitchByActionsAndButtonsWithTheirAreas) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(saveSampleProject()));
    EXPECT_TRUE(f.ActionViewBorehole->isChecked());
    EXPECT_TRUE(f.ViewButton[0]->isChecked());
    EXPECT_TRUE(f.ToolbarProfil->isVisibleTo(&f));
    EXPECT_TRUE(f.mnuProfilSymbol->menuAction()->isVisible());

    // the button with Tag 2 is the layer table: the table shows, the sheet and the zoom do not
    f.ViewButton[2]->click();
    EXPECT_EQ(f.ViewMode(), vmTable);
    EXPECT_TRUE(f.GridLayers->isVisibleTo(&f));
    EXPECT_TRUE(f.ToolbarLayersGrid->isVisibleTo(&f));
    EXPECT_FALSE(f.RzSplitterGraphic->isVisibleTo(&f));
    EXPECT_FALSE(f.ActionViewZoomIn->isEnabled());
    EXPECT_FALSE(f.ActionViewZoomOut->isEnabled());
    EXPECT_FALSE(f.ActionView100->isEnabled());
    EXPECT_TRUE(f.ActionViewTable->isChecked());
    EXPECT_TRUE(f.ActionEditCopy->isEnabled());

    f.ActionViewWell->trigger();
    EXPECT_EQ(f.ViewMode(), vmAusbau);
    EXPECT_TRUE(f.ViewButton[3]->isChecked());
    EXPECT_TRUE(f.ActionViewWell->isChecked());
    EXPECT_FALSE(f.ActionViewTable->isChecked());
    EXPECT_TRUE(f.ToolbarWell->isVisibleTo(&f));
    EXPECT_FALSE(f.ToolbarProfil->isVisibleTo(&f));
    EXPECT_TRUE(f.mnuAusbauWellInstallation1->menuAction()->isVisible());
    EXPECT_FALSE(f.mnuProfilSymbol->menuAction()->isVisible());
    EXPECT_TRUE(f.RzSplitterGraphic->isVisibleTo(&f));
    EXPECT_TRUE(f.ActionViewZoomIn->isEnabled());

    // the cross-section lists the project's boreholes, those of the section checked
    f.ActionViewCrossSection->trigger();
    EXPECT_TRUE(f.CrossSectionPanel->isVisibleTo(&f));
    ASSERT_EQ(f.CheckListProfile->count(), 1);
    EXPECT_EQ(f.CheckListProfile->item(0)->text(), "B 1");
    EXPECT_EQ(f.CheckListProfile->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(f.CheckListProfileCaption->text().contains("<B>Schnitt: Bohrungen</B>"));

    // the log-sheet tool bar shows the log-sheet settings
    LayerListStyle = 3;
    LayerListFontHeight = 34;
    LayerListFontBold = true;
    f.ActionViewLogSheet->trigger();
    EXPECT_TRUE(f.BtnISO22475->isChecked());
    EXPECT_FALSE(f.BtnDIN4022->isChecked());
    EXPECT_EQ(f.FontSizeSelectorLayerList->currentText(), "10");
    EXPECT_TRUE(f.BtnLayerlistBold->isChecked());
    EXPECT_FALSE(f.BtnLayerlistItalic->isChecked());
    EXPECT_FALSE(f.CrossSectionPanel->isVisibleTo(&f));

    f.ActionViewDrawing->trigger();
    EXPECT_EQ(f.ViewMode(), vmDrawing);
    EXPECT_TRUE(f.DrawingPanels->isVisibleTo(&f));
    EXPECT_FALSE(f.IBProp->isVisibleTo(&f));
    f.ViewButton[7]->click();
    EXPECT_EQ(f.ViewMode(), vmKarte);
    EXPECT_TRUE(f.ToolbarMap->isVisibleTo(&f));

    // closing the project: no menu, no tool bar, the welcome panel, no paste
    f.CloseProject();
    QApplication::processEvents();
    EXPECT_FALSE(f.RzToolbarMain->isVisibleTo(&f));
    EXPECT_FALSE(f.ActionEditPaste->isEnabled());
    EXPECT_TRUE(f.PanelWelcome->isVisibleTo(&f));
}

TEST_F(ProjectOpen, TheWheelZoomsAboutTheMouseAndTheStatusLinksChangeThePage) {
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(saveSampleProject()));
    f.PaintBoxD2->resize(800, 1000);

    // half a notch of a fine wheel: half the zoom step, the point under the mouse stays
    const QPointF mouse(300, 400);
    TD2DMatrix3x2F inverse = f.Transform;
    ASSERT_TRUE(inverse.Invert());
    const TD2DPoint2F world = inverse.TransformPoint({300, 400});
    QWheelEvent wheel(mouse, f.PaintBoxD2->mapToGlobal(mouse), QPoint(), QPoint(0, 60), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    f.PaintBoxD2MouseWheel(&wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_NEAR(f.Transform._11, std::sqrt(1.1f), 1e-5f);
    const TD2DPoint2F after = f.Transform.TransformPoint(world);
    EXPECT_NEAR(after.x, 300, 1e-3);
    EXPECT_NEAR(after.y, 400, 1e-3);
    f.ActionViewZoomIn->trigger();
    EXPECT_NEAR(f.Transform._11, std::sqrt(1.1f) * 1.1f, 1e-5f);
    f.ActionView100->trigger();
    EXPECT_EQ(f.Transform, TD2DMatrix3x2F::Translation(2, 2));

    // a left drag on empty paper pans the view
    auto mouseAt = [&f](QEvent::Type Type, QPointF P) {
        QMouseEvent e(Type, P, f.PaintBoxD2->mapToGlobal(P), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        if (Type == QEvent::MouseButtonPress) f.PaintBoxD2MouseDown(&e);
        if (Type == QEvent::MouseMove) f.PaintBoxD2MouseMove(&e);
        if (Type == QEvent::MouseButtonRelease) f.PaintBoxD2MouseUp(&e);
    };
    mouseAt(QEvent::MouseButtonPress, {700, 950});
    mouseAt(QEvent::MouseMove, {680, 900});
    mouseAt(QEvent::MouseButtonRelease, {680, 900});
    mouseAt(QEvent::MouseMove, {600, 800});
    EXPECT_EQ(f.Transform, TD2DMatrix3x2F::Translation(-18, -48));

    // status panel 2: the page size with its links; "Landscape" turns the page
    f.PaintBoxD2->grab();
    const QString text = f.StatusPanel[2]->text();
    EXPECT_TRUE(text.contains("<A href=\"PageSetup\">210 x 297 mm</A>")) << text.toStdString();
    EXPECT_TRUE(text.contains("href=\"Landscape\""));
    EXPECT_FALSE(f.IsModified());
    f.StatusBar1AnchorClick("Landscape");
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.Sheet(), (TSize{2970, 2100}));
    EXPECT_TRUE(f.StatusPanel[2]->text().contains("297 x 210 mm"));
    f.StatusBar1AnchorClick("Portrait");
    EXPECT_EQ(f.Sheet(), (TSize{2100, 2970}));

    // the paged views show the page numbers
    f.SetViewMode(vmVerzeichnis);
    f.PaintBoxD2->grab();
    EXPECT_TRUE(f.StatusPanel[2]->text().contains("Seite 1 von 1")) << f.StatusPanel[2]->text().toStdString();
    EXPECT_TRUE(f.StatusPanel[2]->text().contains("href=\"Next\""));
}

TEST_F(ProjectOpen, ALayerClickedInTheViewIsEditedInTheInspector) {
    const test::TFormatPin point; // the texts below are written with a decimal point
    const QString file = saveSampleProject();
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    f.PaintBoxD2->resize(900, 1200);
    f.PaintBoxD2->grab(); // the drawing makes the layers' shapes the hit test uses
    EXPECT_FALSE(f.ActionEditCopy->isEnabled());

    // the middle of the sand (0.4 to 2.5 m) on the screen, from the borehole's own geometry
    TProjectOpenResult r = TProject::Open(file);
    ASSERT_EQ(r.Status, lsOk);
    TProfil* b = r.Project->Activ();
    const TD2DMatrix3x2F layers = TD2DMatrix3x2F::Translation(MM10ToDIP(float(b->SignWidthLeft())), 0) *
                                  b->GetZerolineTransformation() * f.Transform;
    const TD2DPoint2F sand = layers.TransformPoint({MM10ToDIP(50), MM10ToDIP(145)});
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(sand.x, sand.y), QPointF(sand.x, sand.y),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    f.PaintBoxD2MouseDown(&click);

    // the inspector shows the sand layer; copy and delete now have something to act on
    TInspectorPanel* p = f.PropBar->Panel(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Visible);
    EXPECT_EQ(p->Caption, "Schichtbeschreibung");
    EXPECT_EQ(p->Item(0)->TextValue, "2.5");
    ASSERT_NE(f.IBProp->Editor(p->Item(1)), nullptr);
    EXPECT_TRUE(f.ActionEditCopy->isEnabled());
    EXPECT_TRUE(f.ActionEditDelete->isEnabled());

    // an edit changes the layer and marks the project changed; saved, the file holds it
    p->Item(1)->TextValue = "Sand, kiesig";
    f.PropBar->EditDone(p->Item(1));
    EXPECT_TRUE(f.IsModified());
    p->Item(0)->TextValue = "3.0";
    f.PropBar->EditDone(p->Item(0));
    QApplication::processEvents();
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->TextValue, "3.0");
    ASSERT_TRUE(f.Save());
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    TProfil* s = saved.Project->Activ();
    ASSERT_EQ(s->NumLayers(), 3);
    EXPECT_EQ(s->Layer(1)->Name(), "Sand, kiesig");
    EXPECT_DOUBLE_EQ(s->Layer(1)->Depth(), 3.0);
    EXPECT_DOUBLE_EQ(s->Layer(2)->SndDepth(), 3.0); // the clay below starts at the new depth

    // a click beside the log selects nothing and leaves the layer shown
    QMouseEvent beside(QEvent::MouseButtonPress, QPointF(850, 1150), QPointF(850, 1150), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    f.PaintBoxD2MouseDown(&beside);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, "Schichtbeschreibung");
}

TEST_F(ProjectOpen, EveryViewShowsItsSheetOrTheLayerTable) {
    TFrameForm& f = start();
    // the example project when the build made one
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    ASSERT_TRUE(f.Open(QFileInfo::exists(example) ? example : saveSampleProject()));
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    for (int v = vmProfil; v <= vmTable; ++v) {
        SCOPED_TRACE(v);
        f.SetViewMode(static_cast<TViewMode>(v));
        QApplication::processEvents();
        const QImage window = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::SavePicture(window, QStringLiteral("app_view_%1").arg(v));
        // the right column, shown again, is laid out: the section's list, the property inspector
        if (v == vmSchnitt) EXPECT_GT(f.CheckListProfile->height(), 50);
        // a log sheet of two pages (the example's first borehole) pages on with "Next" and stays on the last
        if (v == vmVerzeichnis && QFileInfo::exists(example)) {
            ASSERT_TRUE(f.StatusPanel[2]->text().contains("Seite 1 von 2"))
                << f.StatusPanel[2]->text().toStdString();
            f.StatusBar1AnchorClick("Next");
            EXPECT_TRUE(f.StatusPanel[2]->text().contains("Seite 2 von 2"));
            f.StatusBar1AnchorClick("Next");
            EXPECT_TRUE(f.StatusPanel[2]->text().contains("Seite 2 von 2"));
            f.StatusBar1AnchorClick("Previous");
            EXPECT_TRUE(f.StatusPanel[2]->text().contains("Seite 1 von 2"));
        }
        if (v == vmProfil || v == vmKarte) EXPECT_GT(f.IBProp->height(), 100);
        if (v == vmTable) {
            EXPECT_TRUE(f.GridLayers->isVisible());
            EXPECT_FALSE(f.PaintBoxD2->isVisible());
            continue;
        }
        ASSERT_TRUE(f.PaintBoxD2->isVisible());
        const QImage sheet = f.PaintBoxD2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // the page fills most of the paint box
        EXPECT_GT(test::CountColor(sheet, qRgb(255, 255, 255), sheet.rect()),
                  sheet.width() * sheet.height() / 2);
    }
    f.hide();
}

TEST_F(ProjectOpen, ThePaperRenderingShowsThePageAndTheLogAtItsZoom) {
    TFrameFormOptions o;
    o.Arguments = QStringList{"-DebugGDI"};
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    Form = std::make_unique<TFrameForm>(std::move(o));
    TFrameForm& f = *Form;
    ASSERT_TRUE(f.Open(saveSampleProject()));
    EXPECT_TRUE(f.ScrollBox1->isVisibleTo(&f));
    f.RatioCB->setCurrentText("100%");
    EXPECT_EQ(f.Ratio(), 100);
    f.WorkSheet->grab(); // the first paint sizes the sheet to its zoom
    QImage img = f.WorkSheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(img, "app_paper_rendering");
    // 100 %: the sheet and its shadow (212 x 299 mm) at the screen's millimetres
    const double dpmm = f.WorkSheet->logicalDpiX() / 25.4;
    EXPECT_NEAR(img.width(), 212 * dpmm, 2);
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), qRgb(255, 255, 255));
    // the shadow bar right of the page, and the log's coloured column
    EXPECT_EQ(img.pixel(img.width() - 3, img.height() / 2), qRgb(0, 0, 0));
    EXPECT_GT(colouredIn(img, QRect(0, 0, img.width(), img.height())), 1000);
    // "Ganze Seite" fits the page into the scroll box
    f.ScrollBox1->resize(400, 300);
    f.RatioCB->setCurrentText("Ganze Seite");
    f.WorkSheet->grab();
    EXPECT_LT(f.Ratio(), 40);
}

TEST_F(ProjectOpen, TheDrawingSheetShowsItsGridOnlyWithAWidth) {
    int silver[2] = {};
    for (int i : {0, 1}) {
        const int32_t grid = i == 0 ? 100 : 0;
        TFrameForm& f = start();
        ASSERT_TRUE(f.Open(saveSampleProject(grid)));
        f.SetViewMode(vmDrawing);
        TTVPaintBoxD2D box;
        box.OnPaint = [&f](TTVPaintBoxD2D* Sender) { f.PaintBoxD2Paint(Sender); };
        box.resize(800, 1000);
        const QImage img = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        test::SavePicture(img, QStringLiteral("app_drawing_grid_%1").arg(grid));
        // the silver lines, blended where they fall between pixels, inside the frame below the title block
        for (int y = 300; y < 900; ++y)
            for (int x = 150; x < 650; ++x) {
                const QRgb c = img.pixel(x, y);
                silver[i] +=
                    qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 170 && qRed(c) <= 235;
            }
        Form.reset();
    }
    // 10 mm = 37.8 DIP: 13 lines across and 16 down in the area
    EXPECT_GT(silver[0], 13 * 600 + 16 * 500);
    EXPECT_EQ(silver[1], 0);
}

TEST_F(ProjectOpen, WithNothingSelectedTheInspectorEditsTheBoreholeAndInTheLegendViewTheLegend) {
    gui::RegisterLegendSelectionEditors();
    const QString file = saveSampleProject();
    TFrameForm& f = start();
    ASSERT_TRUE(f.Open(file));
    f.resize(1280, 900);
    f.show();
    f.SetViewMode(vmProfil);
    QApplication::processEvents();
    const QImage window = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(window, QStringLiteral("app_borehole_panel"));

    // the borehole's four panels; a new name is taken and marks the project changed
    TInspectorPanel* p = f.PropBar->Panel(0);
    EXPECT_EQ(p->Caption, "Bohrprofil");
    EXPECT_EQ(f.PropBar->Panel(3)->Caption, "Säulenbeschriftung");
    EXPECT_TRUE(f.PropBar->Panel(3)->Visible);
    EXPECT_FALSE(f.PropBar->Panel(4)->Visible);
    ASSERT_NE(f.IBProp->Editor(p->Item(1)), nullptr);
    p->Item(1)->TextValue = "B 7";
    f.PropBar->EditDone(p->Item(1));
    QApplication::processEvents();
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.PropBar->Panel(0)->Item(1)->TextValue, "B 7");

    // "Auf alle anwenden" of the description parts goes to the project
    f.PropBar->Panel(3)->Item(3)->BoolValue = true;
    f.PropBar->EditDone(f.PropBar->Panel(3)->Item(3));
    QApplication::processEvents();
    // it overwrites that group in every borehole: only after the question
    f.SetIsModified(false);
    Msgs->Answer = mrYes;
    f.PropBar->ButtonClick(f.PropBar->Panel(3)->Item(11));
    Msgs->Answer = mrCancel;
    EXPECT_TRUE(Msgs->Texts.last().endsWith(QStringLiteral("Fortsetzen?")));
    EXPECT_TRUE(f.IsModified());
    ASSERT_TRUE(f.Save());
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    EXPECT_EQ(saved.Project->Activ()->Name(), "B 7");
    EXPECT_TRUE(saved.Project->Activ()->DescOpt()[3]);

    // "Als Vorgabe speichern" of the three groups: the defaults of new boreholes, clicked in the
    // inspector; no question, and the project stays unchanged
    {
        TProfil* b = f.Project()->Document()->Activ();
        int32_t descBits = 0;
        for (size_t i = 0; i < b->DescOpt().size(); ++i)
            if (b->DescOpt()[i]) descBits |= 1 << i;
        struct Case {
            int Panel, Item;
            int32_t* Default;
            int32_t Expected;
        };
        const Case cases[] = {{1, 14, &kv::ProfilWidth, b->ProfilWidth()},
                              {2, 22, &StratigraphieWidth, b->StratWidth()},
                              {3, 12, &ColumnText, descBits}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Panel);
            TInspectorItem* item = f.PropBar->Panel(c.Panel)->Item(c.Item);
            ASSERT_EQ(item->Caption, "Als Vorgabe speichern");
            f.IBProp->SetPanelExpanded(c.Panel, true);
            QApplication::processEvents();
            auto* button = qobject_cast<QAbstractButton*>(f.IBProp->Editor(item));
            ASSERT_NE(button, nullptr);
            *c.Default = -7;
            Msgs->Texts.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(*c.Default, c.Expected);
            EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
            EXPECT_FALSE(f.IsModified());
        }
    }

    // the legend view: its panels; the button opens the selection dialog and ends the automatic mode
    f.SetViewMode(vmLegende);
    QApplication::processEvents();
    test::SavePicture(f.grab().toImage().convertToFormat(QImage::Format_RGB32),
                      QStringLiteral("app_legend_panel"));
    p = f.PropBar->Panel(0);
    EXPECT_EQ(p->Caption, "Legende");
    EXPECT_EQ(f.PropBar->Panel(1)->Caption, "Stratigraphie");
    EXPECT_TRUE(p->Item(0)->BoolValue);
    f.PropBar->ButtonClick(p->Item(1));
    QApplication::processEvents();
    ASSERT_NE(gui::LegendeDlg(), nullptr);
    EXPECT_TRUE(gui::LegendeDlg()->isVisible());
    EXPECT_FALSE(f.PropBar->Panel(0)->Item(0)->BoolValue);
    test::SavePicture(gui::LegendeDlg()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                      QStringLiteral("app_legend_selection"));

    // the view buttons: in every other view the dialog is hidden, back in the legend's it shows again;
    // closed by the user it stays closed
    auto viewButton = [&f](TViewMode View) {
        QTest::mouseClick(f.ViewButton[ButtonTagOfView(View)], Qt::LeftButton);
        QApplication::processEvents();
    };
    for (TViewMode other : {vmProfil, vmKarte, vmTable}) {
        viewButton(other);
        ASSERT_EQ(f.ViewMode(), other);
        EXPECT_FALSE(gui::LegendeDlg()->isVisible()) << int(other);
        viewButton(vmLegende);
        EXPECT_TRUE(gui::LegendeDlg()->isVisible()) << int(other);
    }
    gui::LegendeDlg()->close();
    viewButton(vmSchnitt);
    viewButton(vmLegende);
    EXPECT_FALSE(gui::LegendeDlg()->isVisible());
    f.PropBar->ButtonClick(f.PropBar->Panel(0)->Item(1));
    ASSERT_TRUE(gui::LegendeDlg()->isVisible());

    // the dialog goes away with the project's legend
    f.hide();
    Form.reset();
    EXPECT_FALSE(gui::LegendeDlg()->isVisible());
    EXPECT_EQ(gui::LegendeDlg()->BoundLegend(), nullptr);
    delete gui::LegendeDlg();
    RegisterEditor(QStringLiteral("TLegendeDlg"), {});
    RegisterEditor(QStringLiteral("TLegendeDlg.Hide"), {});
    RegisterEditor(QString::fromLatin1(TSoilListEntry::EditorName), {});
}
