// Where things land in the window, as the user meets them: items ticked in the drawing sheet's lists
// are placed apart on the sheet; a new project's "Speichern unter..." and the XML and KML exports
// propose a file in a folder that is there; dialogs are sized by their texts and fit the screen; a
// symbol palette's close button and its tool button agree; the legend dialog comes back where the user
// put it; the stratigraphy's depth label is switched on and sized in the inspector; the example
// project's logs name their stratigraphic units.
#include "app/commands/exchange_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/documents/title_block.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/stratigraphy.h"
#include "gui/column/symbol_palette.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/documents/title_block_dialogs.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/drawing_sheet_panels.h"
#include "gui/project/point_dialogs.h"
#include "platform/printing/printer.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/pdf_pages.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

class TPlacesMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrNo;
    }
    QStringList Texts;
};

/// Runs Steps on the modal window of type T once it is the one open (polled: it opens inside the command).
template <class T> void whenWindowOpen(std::function<void(T&)> Steps) {
    auto* timer = new QTimer(qApp);
    auto left = std::make_shared<int>(500);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Steps, left] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w && --*left > 0) return;
        timer->stop();
        timer->deleteLater();
        if (w)
            Steps(*w);
        else
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " opened";
    });
    timer->start(20);
}

bool rectsMeet(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

class WindowPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TPlacesMessages>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }
    /// The example project, from a folder of its own.
    void openExample() {
        const QString file = Dir.filePath(QStringLiteral("Projekt/Beispielprojekt.KVD"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), file));
        ASSERT_TRUE(Form->Open(file));
        QApplication::processEvents();
    }
    TProject& doc() { return *Form->Project()->Document(); }
    /// The inspector's editor of an item of the current panels.
    QWidget* editor(int Panel, int Item) {
        TInspectorPanel* p = Form->PropBar->Panel(Panel);
        return p && p->Item(Item) ? Form->IBProp->Editor(p->Item(Item)) : nullptr;
    }

    QTemporaryDir Dir;
    TPlacesMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

// --- the drawing sheet ---

TEST_F(WindowPlaces, ItemsTickedInTheSheetsListsArePlacedApartOnTheSheet) {
    openExample();
    Form->New1->trigger();
    QApplication::processEvents();
    TDrawing* sheet = doc().Drawing();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Count(), 0);
    // a sheet with room for them
    ASSERT_TRUE(sheet->PageSetup()->SetPaperSize(pdDINA0));
    sheet->PageSetup()->SetOrientation(poLandscape);
    auto* panels = Form->DrawingPanels->findChild<gui::TDrawingSheetPanels*>();
    if (!panels) panels = qobject_cast<gui::TDrawingSheetPanels*>(Form->DrawingPanels);
    ASSERT_NE(panels, nullptr);
    // a click on the check box of an entry, as the user ticks it
    auto tick = [](QListWidget* List, int Row) {
        QListWidgetItem* item = List->item(Row);
        ASSERT_NE(item, nullptr);
        List->scrollToItem(item);
        QStyleOptionViewItem opt;
        opt.initFrom(List);
        opt.rect = List->visualItemRect(item);
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = List->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, List);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, box.center());
        ASSERT_EQ(item->checkState(), Qt::Checked);
    };
    for (int row : {0, 1, 2})
        tick(panels->LBDrawingBoreholes, row);
    tick(panels->LBDrawingCrossSections, 0);
    ASSERT_EQ(sheet->Count(), 4);
    const TRect paper = sheet->PageSetup()->Sheet();
    std::vector<TRect> placed;
    for (int32_t i = 0; i < sheet->Count(); ++i) {
        TKVItem* item = sheet->PlacedItem(i);
        ASSERT_NE(item, nullptr);
        const TRect r = item->GetDrawRect();
        SCOPED_TRACE(item->GetListName().toStdString());
        EXPECT_GT(r.Width(), 0);
        EXPECT_GE(r.Left, paper.Left);
        EXPECT_GE(r.Top, paper.Top);
        EXPECT_LE(r.Right, paper.Right);
        EXPECT_LE(r.Bottom, paper.Bottom);
        for (const TRect& other : placed)
            EXPECT_FALSE(rectsMeet(r, other));
        placed.push_back(r);
    }
}

// --- file dialogs ---

TEST_F(WindowPlaces, SaveAsOfANewProjectProposesANameInAFolderThatIsThere) {
    // a home without a documents folder
    const QString home = Dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral(".config")).toUtf8());
    struct TRestore {
        QByteArray Home, Config;
        ~TRestore() {
            qputenv("HOME", Home);
            if (Config.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", Config);
        }
    } restore{oldHome, oldConfig};
    Form->NewProject();
    QString proposed, folder;
    whenWindowOpen<QFileDialog>([&](QFileDialog& D) {
        folder = D.directory().absolutePath();
        auto* name = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        QTest::keyClick(name, Qt::Key_Return);
    });
    Form->ActionFileSaveAs->trigger();
    EXPECT_EQ(folder, QDir(home).absolutePath());
    EXPECT_FALSE(proposed.contains(QLatin1Char('/'))) << proposed.toStdString();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".KVD"))) << proposed.toStdString();
    EXPECT_EQ(QFileInfo(Form->Filename()).absolutePath(), QDir(home).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(Form->Filename()));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
}

TEST_F(WindowPlaces, TheXmlAndKmlExportsStartInTheProjectsFolder) {
    openExample();
    const QString folder = QFileInfo(Form->Filename()).absolutePath();
    for (QAction* command : {Form->ActionExportXML, Form->ActionExportKML}) {
        SCOPED_TRACE(command->text().toStdString());
        QString shown;
        whenWindowOpen<QFileDialog>([&](QFileDialog& D) {
            shown = D.directory().absolutePath();
            D.reject();
        });
        command->trigger();
        EXPECT_EQ(shown, folder);
    }
}

// --- dialog sizes ---

TEST_F(WindowPlaces, ThePointDialogShowsItsHookStateWhole) {
    openExample();
    TProfil* b = doc().Profil(0);
    b->SetName(QStringLiteral("Kernbohrung am Nordufer des Altarms 12"));
    THookPoint point(10, 20);
    point.HookTo(b, b->Layer(1), true, false);
    gui::TDialogHookPoint dlg(Form.get());
    dlg.LoadPoint(point);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(dlg.LabelBorehole->text().contains(b->Name()));
    EXPECT_GE(dlg.LabelBorehole->width(), dlg.LabelBorehole->sizeHint().width());
    // released, the shorter text; hooked again, the whole longer one
    QTest::mouseClick(dlg.BtnHook, Qt::LeftButton);
    QTest::mouseClick(dlg.BtnHook, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GE(dlg.LabelBorehole->width(), dlg.LabelBorehole->sizeHint().width());
}

TEST_F(WindowPlaces, ADialogTallerThanTheScreenScrollsAndKeepsItsButtonsOnTheScreen) {
    openExample();
    const QFont oldFont = QApplication::font();
    QFont big = oldFont;
    big.setPointSize(24);
    QApplication::setFont(big);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    bool seen = false;
    gui::RegisterTitleBlockEditors();
    whenWindowOpen<gui::TEditHeadDlg>([&](gui::TEditHeadDlg& D) {
        seen = true;
        EXPECT_LE(D.frameGeometry().height(), area.height());
        EXPECT_TRUE(area.contains(D.frameGeometry())) << D.frameGeometry().x() << "," << D.frameGeometry().y();
        QPushButton* cancel = nullptr;
        for (auto* box : D.findChildren<QDialogButtonBox*>())
            if (box->button(QDialogButtonBox::Cancel)) cancel = box->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        const QRect button(cancel->mapToGlobal(QPoint(0, 0)), cancel->size());
        EXPECT_TRUE(area.contains(button));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    Form->ActionTitleBlock->trigger();
    RegisterEditor(QString::fromLatin1(TKopf::EditorName), {});
    RegisterEditor(QString::fromLatin1(TKopf::ISOCompanyEditorName), {});
    QApplication::setFont(oldFont);
    EXPECT_TRUE(seen);
}

// --- palettes and the legend dialog ---

TEST_F(WindowPlaces, APaletteClosedByItsCloseButtonReleasesItsToolButton) {
    openExample();
    Form->ViewActions[vmProfil]->trigger();
    QApplication::processEvents();
    QWidget* button = Form->ToolbarProfil->widgetForAction(Form->BtnSoftrock);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* palette = nullptr;
    for (auto* w : Form->findChildren<gui::TNewSymbolToolsWnd*>())
        if (w->windowTitle() == QStringLiteral("Lockergesteine")) palette = w;
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
    EXPECT_TRUE(Form->BtnSoftrock->isChecked());
    // the title bar's close button: the desktop asks the window to close
    palette->windowHandle()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !palette->isVisible(); }));
    EXPECT_FALSE(Form->BtnSoftrock->isChecked());
    // the next click shows it again
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(Form->BtnSoftrock->isChecked());
}

TEST_F(WindowPlaces, TheLegendDialogComesBackWhereTheUserPutIt) {
    openExample();
    gui::RegisterLegendSelectionEditors();
    Form->ViewActions[vmLegende]->trigger();
    QApplication::processEvents();
    Form->ActionFileLegend->trigger();
    gui::TLegendeDlg* dlg = gui::LegendeDlg();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    // moved by the user: the desktop moves the window, the program did not place it there
    const QPoint place = dlg->pos() + QPoint(37, 23);
    dlg->move(place);
    dlg->setAttribute(Qt::WA_Moved, false);
    // hidden by another view and shown again with the legend's; closed and opened again
    Form->ViewActions[vmProfil]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }));
    Form->ViewActions[vmLegende]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isVisible(); }));
    EXPECT_EQ(dlg->pos(), place);
    dlg->windowHandle()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }));
    Form->ActionFileLegend->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isVisible(); }));
    EXPECT_EQ(dlg->pos(), place);
    dlg->hide();
    for (const char* name : {"TLegendeDlg", "TLegendeDlg.Hide"})
        RegisterEditor(QString::fromLatin1(name), {});
}

// --- the borehole inspector ---

TEST_F(WindowPlaces, TheStratigraphysDepthLabelIsSwitchedOnAndSizedInTheInspector) {
    openExample();
    Form->ViewActions[vmProfil]->trigger();
    Form->ActionActiveProperties->trigger();
    QApplication::processEvents();
    TProfil* b = doc().Activ();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Form->PropBar->Panel(2)->Item(18)->Caption, "Teufenangabe");
    auto side = [&] { return qobject_cast<QComboBox*>(editor(2, 18)); };
    auto width = [&] { return qobject_cast<QLineEdit*>(editor(2, 19)); };
    auto choose = [&](const QString& Text) {
        QComboBox* box = side();
        ASSERT_NE(box, nullptr);
        const int i = box->findText(Text);
        ASSERT_GE(i, 0);
        box->setFocus();
        while (box->currentIndex() != i)
            QTest::keyClick(box, box->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
    };
    auto type = [&](const QString& Text) {
        QLineEdit* edit = width();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    b->SetStratDepthWidth(0);
    Form->ShowProperties();
    QApplication::processEvents();
    ASSERT_EQ(side()->currentText(), "ohne");
    // a side chosen switches the label on, with a width
    choose(QStringLiteral("links"));
    EXPECT_GT(b->StratDepthWidth(), 0);
    EXPECT_EQ(side()->currentText(), "links");
    EXPECT_NE(width()->text(), "0");
    // sized, then moved to the right
    type(QStringLiteral("15"));
    EXPECT_EQ(b->StratDepthWidth(), 150);
    choose(QStringLiteral("rechts"));
    EXPECT_EQ(b->StratDepthWidth(), -150);
    // switched off, and on again by a width typed
    choose(QStringLiteral("ohne"));
    EXPECT_EQ(b->StratDepthWidth(), 0);
    type(QStringLiteral("12"));
    EXPECT_EQ(b->StratDepthWidth(), 120);
    EXPECT_EQ(side()->currentText(), "links");
}

// --- the example project ---

TEST_F(WindowPlaces, TheExampleProjectsLogsNameTheirStratigraphicUnits) {
    openExample();
    Form->ViewActions[vmProfil]->trigger();
    Form->ActionActiveProperties->trigger();
    QApplication::processEvents();
    TProfil* b = doc().Activ();
    ASSERT_NE(b, nullptr);
    // the log's stratigraphy column switched on, with the units' full names
    for (int item : {12, 17}) {
        auto* box = qobject_cast<QCheckBox*>(editor(2, item));
        ASSERT_NE(box, nullptr) << item;
        if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QApplication::processEvents();
    }
    ASSERT_TRUE(b->ShowStratigraphie());
    ASSERT_TRUE(b->StratFullname());
    // every layer's unit is one of the shipped stratigraphy, by its name
    QStringList names;
    for (int32_t i = 0; i < b->NumLayers(); ++i) {
        TStrata* unit = b->GetStrata(b->Layer(i));
        ASSERT_NE(unit, nullptr) << "layer " << i << ": " << b->Layer(i)->Stratigraphie().toStdString();
        EXPECT_EQ(b->Layer(i)->Stratigraphie(), unit->Fullname());
        names << unit->Fullname();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Holozän"))) << names.join('|').toStdString();
    // the printed log's stratigraphy column shows them
    const QString file = Dir.filePath(QStringLiteral("Log.pdf"));
    Printer().OnAskPdfFileName = [&](const QString&) { return file; };
    Form->ActionFilePDF->trigger();
    Printer().OnAskPdfFileName = {};
    // (a name wider than its box is set on two lines, after the hyphen of a compound)
    const QString text = test::PdfPageText(file, 1).remove(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Holozän"))) << text.toStdString();
    // (the text reader joins a line ending in a hyphen to the next without it)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Weichsel-?Kaltzeit")))) << text.toStdString();
}

} // namespace
