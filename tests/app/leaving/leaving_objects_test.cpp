// Objects leaving the model through the main window: whatever held them lets go first. A layer deleted
// in the layer table releases the points of the section's lines hooked to it; a change of the symbol
// library leaves the inspector's pattern lists without the old library's symbols; a draw item that the
// page refuses on paste is freed with a message and changes nothing. The sanitized test build reports
// any read of a freed object and any object left behind.
#include "app/commands/clipboard_object.h"
#include "app/consistency_check.h"
#include "app/frame_form.h"
#include "app/layer_table_file.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/common/file_name_edit.h"
#include "gui/settings/preferences_dialog.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace leaving_objects_test {

/// Records the messages; questions take the queued answers, then Yes.
class TScriptedAnswers : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        if (Answers.empty()) return mrYes;
        const TMsgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    QStringList Texts;
    std::deque<TMsgAnswer> Answers;
};

void mouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

class LeavingObjects : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TScriptedAnswers>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        SetProjectFactory({});
        gui::RegisterPreferencesEditor();
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->NewProject();
        for (int i = 0; i < 3; ++i)
            Form->BtnAddLayer->trigger();
        B = doc()->Activ();
        ASSERT_EQ(B->NumLayers(), 3);
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        RegisterEditor(QStringLiteral("TInitInfo"), {});
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    TProject* doc() const { return Form->Project() ? Form->Project()->Document() : nullptr; }
    /// Nothing of the project or the window points to an object that is gone.
    void expectConsistent() const { EXPECT_EQ(CheckConsistency(*Form).join(QLatin1Char('\n')).toStdString(), ""); }

    /// The view drawn as the screen shows it (the shapes of the hit tests with it).
    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        Form->PaintBoxD2->grab();
    }

    /// The borehole stands in the current section, and a strata line of two points runs there whose
    /// first point hangs on the top of the borehole's second layer.
    TRealPolygon* hookedLine() {
        TSchnitt* s = doc()->Schnitt();
        s->Add(B);
        s->UpdateProfilIndex(doc());
        EXPECT_TRUE(s->StartLine(ltRealPolyline));
        for (const TPoint& p : {TPoint{1000, 1500}, TPoint{3000, 1800}, TPoint{3500, 1800}})
            s->AddLinePoint(p);
        s->StopLine();
        auto* line = dynamic_cast<TRealPolygon*>(s->CurItem);
        EXPECT_NE(line, nullptr);
        if (!line || line->PointCount() != 2) return nullptr;
        line->Point(0)->HookTo(B, B->Layer(1), true, true);
        EXPECT_TRUE(line->Point(0)->Hooked());
        return line;
    }

    /// A point of layer Index of the active borehole on the screen.
    QPointF layerPoint(int Index) const {
        const TLayer* l = B->Layer(Index);
        const TD2DMatrix3x2F m = TD2DMatrix3x2F::Translation(MM10ToDIP(float(B->SignWidthLeft())), 0) *
                                 B->GetZerolineTransformation() * Form->Transform;
        const double depth = (l->SndDepth() + l->Depth()) / 2;
        const TD2DPoint2F p = m.TransformPoint({MM10ToDIP(float(l->DepthWidth() + B->ProfilWidth() / 2)),
                                                MM10ToDIP(float(depth * UnitsPerMeter / B->Scale()))});
        return {p.x, p.y};
    }
    void clickAt(QPointF At) {
        QWidget* w = Form->PaintBoxD2;
        mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
        mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
        mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
    }

    QTemporaryDir Dir;
    TScriptedAnswers* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    TProfil* B = nullptr;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace leaving_objects_test

using namespace leaving_objects_test;

TEST_F(LeavingObjects, ALayerDeletedInTheLayerTableReleasesThePointsHookedToIt) {
    // both ways the table deletes layers: "Löschen" on whole rows, and the import, which first
    // deletes every row
    const QString file = Dir.filePath(QStringLiteral("schichten.txt"));
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "import" : "delete");
        if (import) {
            Form->SetIsModified(false);
            Form->NewProject();
            for (int i = 0; i < 3; ++i)
                Form->BtnAddLayer->trigger();
            B = doc()->Activ();
        }
        TRealPolygon* line = hookedLine();
        ASSERT_NE(line, nullptr);
        Form->SetViewMode(vmTable);
        QTableWidget* grid = Form->GridLayers;
        ASSERT_EQ(grid->rowCount(), 3);
        if (import) {
            // headings the import can tell the separator by, and one layer
            WriteTableFile(file, {{QStringLiteral("Nr."), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")},
                                  {QString(), QStringLiteral("4"), QStringLiteral("Kies")}});
            Form->ChooseTableFile = [&](bool, const QString&, const QString&) { return file; };
            Msgs->Answers = {mrYes};
            Form->BtnImport->trigger();
            ASSERT_EQ(B->NumLayers(), 1) << Msgs->Texts.join(" / ").toStdString();
        } else {
            grid->setFocus();
            grid->clearSelection();
            grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, grid->columnCount() - 1), true);
            ASSERT_TRUE(Form->ActionEditDelete->isEnabled());
            Form->ActionEditDelete->trigger();
            ASSERT_EQ(B->NumLayers(), 2);
        }
        expectConsistent();
        // the point lost its layer: it reads as not hooked, and the section draws it where it was
        EXPECT_FALSE(line->Point(0)->Hooked());
        Form->SetViewMode(vmSchnitt);
        paint();
        EXPECT_EQ(line->PointCount(), 2);
        expectConsistent();
    }
}

TEST_F(LeavingObjects, AnotherSymbolLibraryLeavesTheLayerPanelWithTheNewLibrarysPatterns) {
    const QString copy = Dir.filePath(QStringLiteral("Andere.SYB"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"), copy));
    Form->SetViewMode(vmProfil);
    paint();
    clickAt(layerPoint(1));
    ASSERT_EQ(B->ActivItem(), B->Layer(1));
    TInspectorBar& bar = *Form->PropBar;
    ASSERT_NE(bar.Panel(1), nullptr);
    ASSERT_GT(bar.Panel(1)->Item(0)->Values.Count(), 1);
    const TSymbolList* old = SymbolLibrary;

    // Extras > Optionen: another symbol file, OK
    QTimer::singleShot(0, [copy] {
        auto* dlg = qobject_cast<gui::TPreferencesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->SymbolFilenameEditAdv->SetFileName(copy);
        dlg->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    Form->ActionFilePreferences->trigger();
    ASSERT_NE(SymbolLibrary, old);
    // the four soils' choices carry the new library's symbols only
    for (const int soil : {0, 2, 4, 5}) {
        const TInspectorItem* item = bar.Panel(1)->Item(soil);
        for (int i = 0; i < item->Values.Count(); ++i)
            if (const void* o = item->Values.Objects(i))
                EXPECT_GE(SymbolLibrary->IndexOf(static_cast<const TObject*>(o)), 0) << soil << " " << i;
    }

    // the user picks the first main soil in the panel the window shows now
    TInspectorItem* pattern = bar.Panel(1)->Item(0);
    ASSERT_TRUE(bar.Panel(1)->Visible);
    ASSERT_GT(pattern->Values.Count(), 1);
    const int entry = pattern->Values.Count() - 1;
    const auto* symbol = pattern->Values.ObjectAs<TSymbol>(entry);
    ASSERT_NE(symbol, nullptr);
    EXPECT_GE(SymbolLibrary->IndexOf(symbol), 0);
    pattern->TextValue = pattern->Values.Strings(entry);
    bar.EditDone(pattern);
    EXPECT_EQ(B->Layer(1)->HBA1(), symbol->ID);
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(LeavingObjects, ALayerPastedWhereThePageRefusesItIsFreedWithAMessage) {
    Form->SetViewMode(vmProfil);
    B->SelectLayer(0);
    Form->UpdateUI();
    ASSERT_TRUE(Form->ActionEditCopy->isEnabled());
    Form->ActionEditCopy->trigger();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(KoralVistObjectMime)));
    for (const TViewMode view : {vmSchnitt, vmDrawing}) {
        SCOPED_TRACE(int(view));
        Form->SetViewMode(view);
        TBaseDrawing* page = view == vmSchnitt ? static_cast<TBaseDrawing*>(doc()->Schnitt()) : doc()->Drawing();
        const int32_t items = page->DrawItems().Count();
        Form->SetIsModified(false);
        Msgs->Texts.clear();
        Form->UpdateUI();
        Form->ActionEditPaste->trigger();
        EXPECT_EQ(page->DrawItems().Count(), items);
        EXPECT_EQ(B->NumLayers(), 3);
        EXPECT_FALSE(Form->IsModified());
        ASSERT_EQ(Msgs->Texts.size(), 1);
        EXPECT_TRUE(Msgs->Texts[0].startsWith(QStringLiteral("Einfügen nicht möglich. "))) << Msgs->Texts[0].toStdString();
        expectConsistent();
    }
}
