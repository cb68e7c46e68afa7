// "Rückgängig" after every command that changes the project: each is one step, undo takes back the
// last step only and gives back the project as it was saved before it, byte for byte. A census runs
// every command the menus and tool bars offer in every view, and every item of the inspector for the
// objects each view shows, over the example project whole and over generated projects in shares; the
// layer table's cell commands, an import, a delete on the sheet and the section's overview have tests
// of their own below.
#include "app/frame_form.h"
#include "app/layer_grid.h"
#include "app/layer_table_file.h"
#include "app/paint_box_d2d.h"
#include "app/program_start.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "gui/common/check_list.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/object_overview_dialog.h"
#include "support/offered_commands.h"
#include "support/generated_project.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using namespace kv::test;

namespace {

/// Answers whatever pops up as a user who goes on: menus are closed, the program's dialogs confirmed
/// with OK, the choice of a file, a printer or what to print cancelled (nothing leaves the program).
class TDialogConfirmer {
public:
    TDialogConfirmer() {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
            if (QWidget* m = QApplication::activeModalWidget()) {
                auto* d = qobject_cast<QDialog*>(m);
                if (!d)
                    m->close();
                else if (qobject_cast<QFileDialog*>(d) || qobject_cast<QPrintDialog*>(d) ||
                         QString::fromLatin1(d->metaObject()->className()).contains(QLatin1String("Print")) ||
                         d->windowTitle().contains(QLatin1String("ruck")))
                    d->reject();
                else
                    d->accept();
            }
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
};

/// Types into an inspector field as a user does, then Enter: another number within the item's
/// bounds in place of a number, more words after a text.
void typeInto(QLineEdit* Edit, const TInspectorItem& Item) {
    QApplication::setActiveWindow(Edit->window());
    Edit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Edit->window()));
    Edit->setFocus();
    switch (Item.PropertyType) {
    case ptInteger:
    case ptIntSpin: {
        const int32_t v = Item.IntValue(Item.MinWhole());
        Edit->selectAll();
        QTest::keyClicks(Edit, QString::number(v < Item.MaxWhole() ? v + 1 : v - 1));
        break;
    }
    case ptFloat: {
        double v = 0;
        if (!Item.TryFloatValue(v)) v = std::max(Item.MinValue, 0.0);
        Edit->selectAll();
        QTest::keyClicks(Edit, FloatToStr(v + 1 <= Item.MaxValue ? v + 1 : v - 1));
        break;
    }
    default:
        Edit->end(false);
        QTest::keyClicks(Edit, QStringLiteral(" neu"));
        break;
    }
    QTest::keyClick(Edit, Qt::Key_Return);
}

/// Types Text into a line edit as a user does, then Enter.
void typeInto(QLineEdit* Edit, const QString& Text) {
    QApplication::setActiveWindow(Edit->window());
    Edit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Edit->window()));
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QTest::keyClick(Edit, Qt::Key_Return);
}

class EveryEditUndoes : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<THeadlessMessages>();
        m->Answer = mrYes;
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        // the program's dialogs, as at its start
        RegisterProgramServices(true);
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QApplication::setActiveWindow(Form.get());
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// The example project as saved.
    static QByteArray exampleBytes() {
        QFile f(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /// A fresh copy of the project saved as Saved, opened in view V.
    void openBytes(const QByteArray& Saved, TViewMode V) {
        if (Form->Project()) Form->SetIsModified(false);
        const QString copy = Dir.filePath(QStringLiteral("Projekt.KVD"));
        QFile::remove(copy);
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(Saved), Saved.size());
        f.close();
        ASSERT_TRUE(Form->Open(copy));
        Form->SetViewMode(V);
        Form->PaintBoxD2->grab();
        settle();
    }
    /// The project saved as Saved in view V: the one open when Fresh (nothing was done to it since it
    /// was opened), else opened anew; Fresh then.
    void view(const QByteArray& Saved, TViewMode V, bool& Fresh) {
        if (!Fresh || !Form->Project() || Form->IsModified()) {
            openBytes(Saved, V);
            Fresh = true;
            return;
        }
        Form->SetViewMode(V);
        Form->PaintBoxD2->grab();
        settle();
    }
    /// The windows beside the main window (field book, overview, palettes) closed again.
    void closeOthers() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != Form.get() && w->isVisible() && !w->inherits("QMenu")) w->close();
        settle();
    }

    /// What a census found, for the failure message and the listing.
    struct TCensus {
        QStringList Undone, Unchanged, NotAnEdit, Unmarked, Cannot;
        QString Text() const {
            return QStringLiteral("undone: %1\nunchanged: %2\nnot an edit: %3\nchanged without marking the "
                                  "project modified: %4\ncannot be undone: %5")
                .arg(Undone.join(QStringLiteral(", ")), Unchanged.join(QStringLiteral(", ")),
                     NotAnEdit.join(QStringLiteral(", ")), Unmarked.join(QStringLiteral(", ")),
                     Cannot.join(QStringLiteral(", ")));
        }
    };
    /// After a change: one undo gives back Before; the change done again and followed by a second edit
    /// (a new borehole), undo takes back the second only.
    void expectUndoes(const QByteArray& Before, const std::function<void()>& Again) {
        settle();
        ASSERT_TRUE(Form->ActionEditUndo->isEnabled()) << "Rückgängig stays grey";
        Form->ActionEditUndo->trigger();
        settle();
        EXPECT_EQ(bytes(), Before) << "undo does not give back the bytes before";
        EXPECT_FALSE(Form->ActionEditUndo->isEnabled()) << "a second undo is offered";
        if (!Again) return;
        Again();
        settle();
        const QByteArray first = bytes();
        Form->BtnAddBorehole->trigger();
        settle();
        ASSERT_NE(bytes(), first);
        Form->ActionEditUndo->trigger();
        settle();
        EXPECT_EQ(bytes(), first) << "undo after a second edit does not give back the first's bytes";
    }

    /// Opens a project of one borehole "BK 1" whose Layers layers, 1 m each, are described
    /// "Schicht 1" ..., with samples at the depths given, in view V.
    void open(int Layers, const QList<double>& Samples, TViewMode V, int Boreholes = 1) {
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("BK 1"));
        p.Schnitt()->Add(b);
        for (int i = 2; i <= Boreholes; ++i) {
            TProfil* other = p.CreateNewBoreHole();
            other->SetName(QStringLiteral("BK %1").arg(i));
            p.Schnitt()->Add(other);
        }
        p.SetActiv(b);
        p.Schnitt()->UpdateProfilIndex(&p);
        for (int i = 0; i < Layers; ++i)
            b->AddLayer();
        b->ResortLayers();
        for (double depth : Samples) {
            auto* s = dynamic_cast<TSampleSymbol*>(b->AddSymbol(ssSample));
            ASSERT_NE(s, nullptr);
            s->SetDepth(depth);
        }
        b->SpSymbols()->Resort();
        const QString file = Dir.filePath(QStringLiteral("Projekt.KVD"));
        p.SaveToStream(file);
        ASSERT_TRUE(Form->Open(file));
        Form->SetViewMode(vmTable);
        for (int r = 0; r < Layers; ++r)
            Form->GridLayers->SetCellText(r, 2, QStringLiteral("Schicht %1").arg(r + 1));
        ASSERT_EQ(descriptions().value(Layers - 1), QStringLiteral("Schicht %1").arg(Layers));
        Form->SetViewMode(V);
        settle();
        QApplication::setActiveWindow(Form.get());
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    TProject* doc() const { return Form->Project()->Document(); }
    TProfil* borehole() const { return doc()->Activ(); }
    QByteArray bytes() const { return ProjectBytes(*doc()); }
    /// The window's event loop turns, as between two things a user does.
    void settle() {
        QApplication::processEvents();
        Form->UpdateUI();
    }
    /// "Rückgängig" as the user chooses it from the menu.
    void undo() {
        settle();
        ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
        Form->ActionEditUndo->trigger();
        settle();
    }
    /// Clicks a cell of the layer table, with Keys held.
    void click(int Row, int Column, Qt::KeyboardModifiers Keys = {}) {
        TLayerGrid& g = *Form->GridLayers;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Keys, g.visualRect(g.model()->index(Row, Column)).center());
    }
    /// Types Text into a cell of the layer table through its editor, then Enter.
    void type(int Row, int Column, const QString& Text) {
        QApplication::setActiveWindow(Form.get());
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        TLayerGrid& g = *Form->GridLayers;
        g.setCurrentCell(Row, Column);
        g.editItem(g.item(Row, Column));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    QStringList descriptions() const {
        QStringList d;
        for (const QStringList& row : Form->Project()->LayerRows().mid(1))
            d << row.value(2);
        return d;
    }

    /// Which of a census's commands a run checks, by their place in the census (counted over the views
    /// or the objects shown): all, or every Stride-th from Start.
    struct TShare {
        size_t Stride = 1, Start = 0;
        bool Takes(size_t Index) const { return Index % Stride == Start % Stride; }
    };

    /// Every command of the menus and tool bars in every view of the project saved as Project (those
    /// of Share), chosen as a user chooses it with whatever it asks confirmed: one undo gives back the
    /// bytes before it; done again and followed by a second edit, undo takes back the second only.
    void commandCensus(const QByteArray& Project, const TShare& Share, const QString& Label, TCensus& Census) {
        // ending the program is no edit; undo itself is what is checked
        const std::set<QString> notHere = {QStringLiteral("ActionFileExit"), QStringLiteral("ActionEditUndo")};
        // what undo cannot give back exactly, and why (each asks before it changes the project): none
        const std::map<QString, QString> cannot;
        size_t index = 0;
        bool fresh = false;
        for (TViewMode v : {vmProfil, vmVerzeichnis, vmTable, vmAusbau, vmSchnitt, vmDrawing, vmLegende, vmKarte}) {
            view(Project, v, fresh);
            std::vector<QString> names;
            for (const auto& [key, a] : OfferedCommands(*Form))
                if (!notHere.count(a->objectName())) names.push_back(key);
            ASSERT_FALSE(names.empty()) << int(v);
            for (const QString& name : names) {
                if (!Share.Takes(index++)) continue;
                openBytes(Project, v);
                fresh = false;
                QAction* a = OfferedCommand(*Form, name);
                if (!a) continue; // offered only after what a command before did
                const QString label = QStringLiteral("%1 v%2 %3").arg(Label).arg(int(v)).arg(name);
                SCOPED_TRACE(label.toStdString());
                const TProject* document = doc();
                const QByteArray before = bytes();
                ChooseCommand(a);
                closeOthers();
                // a new, opened or closed project is no edit of the project that was open
                if (!Form->Project() || doc() != document) {
                    Census.NotAnEdit << label;
                    continue;
                }
                if (bytes() == before) {
                    Census.Unchanged << label;
                    continue;
                }
                if (!Form->IsModified()) {
                    Census.Unmarked << label;
                    continue;
                }
                if (const auto c = cannot.find(name.section(QLatin1Char('|'), 0, 0)); c != cannot.end()) {
                    Census.Cannot << label + QStringLiteral(" (") + c->second + QLatin1Char(')');
                    continue;
                }
                Census.Undone << label;
                expectUndoes(before, [&] {
                    openBytes(Project, v);
                    if (QAction* again = OfferedCommand(*Form, name)) ChooseCommand(again);
                    closeOthers();
                });
            }
        }
    }

    /// Every item of the inspector (those of Share) for what the views of the project saved as Project
    /// show: the borehole, its first layer, the first sign of each kind beside the log, the well sketch,
    /// the section and the site map. The item is edited as a user does; one undo gives back the bytes
    /// before it; edited again and followed by a second edit, undo takes back the second only.
    void inspectorCensus(const QByteArray& Project, const TShare& Share, const QString& Label, TCensus& Census) {
        // what is shown: an object of the view picked by its place (the project is another object after
        // an undo), or the view's own (null); the drawing sheet edits in panels of its own, beside the
        // inspector, with their own tests
        using TPick = std::function<TObject*(TProject&)>;
        struct TTarget {
            TViewMode View;
            QString What;
            TPick Pick;
        };
        std::vector<TTarget> targets = {
            {vmProfil, QStringLiteral("Bohrung"), [](TProject& P) -> TObject* { return P.Activ(); }},
            {vmProfil, QStringLiteral("Schicht"),
             [](TProject& P) -> TObject* {
                 if (P.Activ()->NumLayers() == 0) return P.Activ();
                 return P.Activ()->Layer(0);
             }},
            {vmAusbau, QStringLiteral("Ausbau"), [](TProject&) -> TObject* { return nullptr; }},
            {vmSchnitt, QStringLiteral("Profilschnitt"), [](TProject&) -> TObject* { return nullptr; }},
            {vmKarte, QStringLiteral("Lageplan"), [](TProject&) -> TObject* { return nullptr; }},
        };
        // every kind of sign beside the log that the project holds, the first of each
        openBytes(Project, vmProfil);
        std::set<QString> kinds;
        for (int i = 0; i < borehole()->SpSymbols()->Count(); ++i) {
            const QString kind = borehole()->SpSymbols()->DrawItem(i)->ClassName();
            if (kinds.insert(kind).second)
                targets.push_back(
                    {vmProfil, kind, [i](TProject& P) -> TObject* { return P.Activ()->SpSymbols()->DrawItem(i); }});
        }
        size_t index = 0;
        bool fresh = true;
        for (const TTarget& t : targets) {
            view(Project, t.View, fresh);
            auto show = [&] {
                if (TObject* o = t.Pick(*doc())) Form->Project()->Activate(o);
                Form->ShowProperties();
                settle();
            };
            show();
            // the items shown, by their place in the panels
            std::vector<std::pair<int, int>> places;
            for (int p = 0; p < Form->PropBar->PanelCount(); ++p) {
                const TInspectorPanel* panel = Form->PropBar->Panel(p);
                if (!panel->Visible) continue;
                for (int i = 0; i < panel->ItemCount(); ++i)
                    if (panel->Item(i)->Visible) places.emplace_back(p, i);
            }
            EXPECT_FALSE(places.empty()) << t.What.toStdString();
            for (const auto& [p, i] : places) {
                if (!Share.Takes(index++)) continue;
                openBytes(Project, t.View);
                fresh = false;
                show();
                ASSERT_LT(p, Form->PropBar->PanelCount());
                ASSERT_LT(i, Form->PropBar->Panel(p)->ItemCount());
                const QString label = Label + QLatin1Char(' ') + t.What + QLatin1Char('/') +
                                      Form->PropBar->Panel(p)->Item(i)->Caption;
                SCOPED_TRACE(label.toStdString());
                const QByteArray before = bytes();
                if (!editItem(p, i)) continue;
                closeOthers();
                if (bytes() == before) {
                    Census.Unchanged << label;
                    continue;
                }
                Census.Undone << label;
                expectUndoes(before, [&] {
                    openBytes(Project, t.View);
                    show();
                    editItem(p, i);
                    closeOthers();
                });
            }
        }
    }
    /// Edits the inspector's item I of panel P as a user does: a box ticked, a number up, the next
    /// choice (a text of one's own where there is none), a dialog confirmed, more words or another
    /// number typed. False when the item has no editor a user can change.
    bool editItem(int P, int I) {
        TInspectorItem* item = Form->PropBar->Panel(P)->Item(I);
        Form->IBProp->SetPanelExpanded(P, true);
        Form->IBProp->Refresh();
        QWidget* editor = Form->IBProp->Editor(item);
        if (!editor) return false;
        if (auto* box = qobject_cast<QCheckBox*>(editor)) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setFocus();
            QTest::keyClick(spin, spin->value() < spin->maximum() ? Qt::Key_Up : Qt::Key_Down);
            QTest::keyClick(spin, Qt::Key_Return);
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->count() > 1) {
                combo->setFocus();
                QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
            } else if (combo->isEditable()) {
                typeInto(combo->lineEdit(), *item);
            } else {
                return false;
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(editor)) {
            // a dialog of the object, a colour or a font: chosen and confirmed
            button->click();
        } else {
            QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
            if (!edit) edit = editor->findChild<QLineEdit*>();
            if (!edit || edit->isReadOnly()) return false;
            typeInto(edit, *item);
        }
        return true;
    }
    /// The project of a seed: a few boreholes of a few layers, with a sign of every kind and a well,
    /// each of whose views opens quickly enough to be walked command by command.
    QByteArray generated(uint32_t Seed) {
        TGeneratedProjectOptions o = TGeneratedProjectOptions::Small();
        o.MaxBoreholes = 2;
        o.MaxLayers = 6;
        o.MaxSamples = 4;
        o.MaxSignsPerKind = 1;
        const auto project = GenerateProject(Seed, o);
        return SavedBytes(*project);
    }
    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

TEST_F(EveryEditUndoes, EveryCommandOfTheMenusAndToolBarsInEveryView) {
    TDialogConfirmer confirmer;
    TUrlCatcher urls;
    TCensus census;
    commandCensus(exampleBytes(), {}, QStringLiteral("Beispielprojekt"), census);
    RecordProperty("census", census.Text().toStdString());
    std::printf("%s\n", qPrintable(census.Text()));
    // the census reached the commands that change a project, and each of them is a step
    EXPECT_GE(census.Undone.size(), 10) << census.Text().toStdString();
    EXPECT_TRUE(census.Unmarked.isEmpty()) << census.Text().toStdString();
}

TEST_F(EveryEditUndoes, EveryInspectorItemOfWhatTheViewsShow) {
    TDialogConfirmer confirmer;
    TCensus census;
    inspectorCensus(exampleBytes(), {}, QStringLiteral("Beispielprojekt"), census);
    RecordProperty("census", census.Text().toStdString());
    std::printf("%s\n", qPrintable(census.Text()));
    EXPECT_GE(census.Undone.size(), 20) << census.Text().toStdString();
}

// The same over generated projects (KV_SEEDS for more): each seed checks a share of the commands and
// of the inspector's items, every Stride-th from a start of its own (the seed), so that the twenty
// seeds of a run check two thirds of them on generated projects while the run stays about as long as
// the census over the example; thirty seeds or more check each of them.
TEST_F(EveryEditUndoes, OverGeneratedProjects) {
    constexpr size_t Stride = 30;
    TDialogConfirmer confirmer;
    TUrlCatcher urls;
    TCensus commands, items;
    for (const uint32_t seed : GeneratedSeeds()) {
        const QByteArray project = generated(seed);
        ASSERT_FALSE(project.isEmpty());
        const QString label = QStringLiteral("seed %1").arg(seed);
        SCOPED_TRACE(label.toStdString());
        commandCensus(project, {Stride, seed}, label, commands);
        if (HasFatalFailure()) return;
        inspectorCensus(project, {Stride, seed}, label, items);
        if (HasFatalFailure()) return;
    }
    std::printf("%s\n%s\n", qPrintable(commands.Text()), qPrintable(items.Text()));
    EXPECT_GE(commands.Undone.size(), 10) << commands.Text().toStdString();
    EXPECT_TRUE(commands.Unmarked.isEmpty()) << commands.Text().toStdString();
    EXPECT_GE(items.Undone.size(), 20) << items.Text().toStdString();
}

TEST_F(EveryEditUndoes, TheLayerTablesCellCommandsAreOneStepEach) {
    struct Case {
        const char* What;
        std::function<void()> Do;
    };
    const Case cases[] = {
        {"Entf over a block of cells",
         [&] {
             click(1, 2);
             click(2, 3, Qt::ShiftModifier);
             Form->GridLayers->setFocus();
             QTest::keyClick(Form->GridLayers, Qt::Key_Delete);
         }},
        {"Löschen over a block of cells",
         [&] {
             click(1, 2);
             click(2, 3, Qt::ShiftModifier);
             Form->ActionEditDelete->trigger();
         }},
        {"Löschen of whole rows",
         [&] {
             click(1, 0);
             click(2, 0, Qt::ShiftModifier);
             Form->ActionEditDelete->trigger();
         }},
        {"Einfügen over cells",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("Kies\tnass\nSand\tfeucht"));
             click(0, 2);
             Form->ActionEditPaste->trigger();
         }},
        {"Einfügen below the last row",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("5\tTon\n6\tFels"));
             click(3, 1);
             Form->ActionEditPaste->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        open(4, {}, vmTable);
        const QByteArray before = bytes();
        const QStringList shown = descriptions();
        c.Do();
        settle();
        const QByteArray after = bytes();
        ASSERT_NE(after, before);
        undo();
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(descriptions(), shown);
        EXPECT_FALSE(Form->ActionEditUndo->isEnabled()) << "one step back only";

        // done again and followed by a typed cell: undo takes back the typing only
        c.Do();
        settle();
        ASSERT_EQ(bytes(), after);
        type(0, 3, QStringLiteral("korrigiert"));
        ASSERT_NE(bytes(), after);
        undo();
        EXPECT_EQ(bytes(), after);
    }
}

// The form buttons of the log sheet's tool bar: the form is a setting of the program, which the
// project's log page follows. A form that turns the page is one step: undo gives back the page and the
// form, and after a second edit undo takes back the second only.
TEST_F(EveryEditUndoes, TheLogSheetsFormTurnsThePageInOneStep) {
    open(2, {}, vmVerzeichnis);
    ASSERT_NE(InitInfo, nullptr);
    struct TForm {
        const char* Name;
        QToolButton* Button;
        int32_t Style;
    };
    const TForm forms[] = {{"DIN 4022", Form->BtnDIN4022, 0},
                          {"BDG 1", Form->BtnBDG1, 1},
                          {"BDG 2", Form->BtnBDG2, 2},
                          {"ISO 22475", Form->BtnISO22475, 3}};
    auto choose = [&](QToolButton* B) {
        QTest::mouseClick(B, Qt::LeftButton);
        settle();
    };
    auto landscape = [&] { return doc()->LogPageSetUp()->Orientation() == poLandscape; };
    auto printsLandscape = [] { return InitInfo->GetViewPrint(vmVerzeichnis)->Orientation == poLandscape; };
    for (const TForm& from : forms)
        for (const TForm& to : forms) {
            if (from.Style == to.Style) continue;
            SCOPED_TRACE(std::string(from.Name) + " -> " + to.Name);
            choose(from.Button);
            ASSERT_EQ(LayerListStyle, from.Style);
            settle();
            const bool turns = (from.Style == 3) != (to.Style == 3);
            const QByteArray before = bytes();
            const bool couldUndo = Form->ActionEditUndo->isEnabled();
            choose(to.Button);
            EXPECT_EQ(LayerListStyle, to.Style);
            EXPECT_EQ(landscape(), to.Style == 3);
            EXPECT_EQ(printsLandscape(), to.Style == 3);
            if (!turns) {
                // the page stays: the project is as it was, and what undo offered stays as it was
                EXPECT_EQ(bytes(), before);
                EXPECT_EQ(Form->ActionEditUndo->isEnabled(), couldUndo);
                continue;
            }
            ASSERT_NE(bytes(), before);
            const QByteArray turned = bytes();
            undo();
            EXPECT_EQ(bytes(), before);
            EXPECT_EQ(LayerListStyle, from.Style);
            EXPECT_EQ(printsLandscape(), from.Style == 3);
            EXPECT_TRUE(from.Button->isChecked());
            EXPECT_FALSE(Form->ActionEditUndo->isEnabled()) << "one step back only";

            // chosen again and followed by a typed cell: undo takes back the typing only
            choose(to.Button);
            ASSERT_EQ(bytes(), turned);
            Form->SetViewMode(vmTable);
            type(0, 2, QStringLiteral("Sand, korrigiert"));
            ASSERT_NE(bytes(), turned);
            undo();
            EXPECT_EQ(bytes(), turned);
            EXPECT_EQ(LayerListStyle, to.Style);
            EXPECT_EQ(printsLandscape(), to.Style == 3);
            Form->SetViewMode(vmVerzeichnis);
            settle();
            EXPECT_TRUE(to.Button->isChecked());
        }
}

TEST_F(EveryEditUndoes, AnEditAfterAnImportIsTakenBackWithoutTheImport) {
    open(2, {}, vmTable);
    const QString file = Dir.filePath(QStringLiteral("neu.txt"));
    WriteTableFile(file, {{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")},
                          {QString(), QStringLiteral("1.5"), QStringLiteral("Sand")},
                          {QString(), QStringLiteral("4"), QStringLiteral("Ton")}});
    const QByteArray before = bytes();
    Form->ImportLayerTable(file);
    settle();
    const QByteArray imported = bytes();
    ASSERT_EQ(descriptions(), (QStringList{"Sand", "Ton"}));
    // the user corrects a layer of the import
    type(1, 2, QStringLiteral("Ton, steif"));
    ASSERT_EQ(descriptions(), (QStringList{"Sand", "Ton, steif"}));
    undo();
    EXPECT_EQ(bytes(), imported);
    EXPECT_EQ(descriptions(), (QStringList{"Sand", "Ton"}));
    EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
    EXPECT_NE(bytes(), before);
}

TEST_F(EveryEditUndoes, ADeletedSampleComesBackAtItsPlace) {
    open(4, {0.5, 1.5, 2.5}, vmProfil);
    Form->PaintBoxD2->grab();
    const QByteArray before = bytes();
    TProfil* b = borehole();
    TDrawItem* middle = nullptr;
    for (int i = 0; i < b->SpSymbols()->Count(); ++i)
        if (auto* s = dynamic_cast<TSampleSymbol*>(b->SpSymbols()->DrawItem(i)); s && s->Depth() == 1.5) middle = s;
    ASSERT_NE(middle, nullptr);
    // the sample clicked on the sheet, then "Löschen"
    const TD2DRectF r = middle->GetDIP_Rect();
    const TD2DPoint2F at = (middle->GetTransformation() * b->GetZerolineTransformation() * Form->Transform)
                               .TransformPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    QTest::mouseClick(Form->PaintBoxD2, Qt::LeftButton, {}, QPoint(qRound(at.x), qRound(at.y)));
    ASSERT_EQ(b->MarkedItem(), middle);
    Form->UpdateUI();
    Form->ActionEditDelete->trigger();
    settle();
    ASSERT_NE(bytes(), before);
    undo();
    EXPECT_EQ(bytes(), before);
    // in depth order, as it was
    QList<double> depths;
    for (int i = 0; i < borehole()->SpSymbols()->Count(); ++i)
        if (auto* s = dynamic_cast<TSampleSymbol*>(borehole()->SpSymbols()->DrawItem(i))) depths << s->Depth();
    EXPECT_EQ(depths, (QList<double>{0.5, 1.5, 2.5}));
    // the bytes a step keeps are those a save writes
    const QString file = Dir.filePath(QStringLiteral("Gespeichert.KVD"));
    doc()->SaveToStream(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes());
}

TEST_F(EveryEditUndoes, ABoreholesColumnDeletedInTheSectionsOverviewLeavesTheSectionInOneStep) {
    open(2, {}, vmSchnitt, 2);
    TSchnitt* s = doc()->Schnitt();
    ASSERT_EQ(s->Count(), 2);
    const QByteArray before = bytes();
    // "Symbolübersicht": the row of the column of "BK 2" marked, Entf, the question answered Yes
    QString deleted;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<gui::TOverviewForm*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Übersicht: Zeichenobjekte"));
        for (int i = 0; i < f->ListView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = f->ListView1->topLevelItem(i);
            auto* column = dynamic_cast<TProfilImSchnitt*>(
                static_cast<TObject*>(row->data(0, Qt::UserRole + 1).value<void*>()));
            auto* shown = column ? dynamic_cast<TProfil*>(column->ItemToDisplay()) : nullptr;
            if (shown && shown->Name() == QStringLiteral("BK 2")) f->ListView1->setCurrentItem(row);
        }
        ASSERT_NE(f->ListView1->currentItem(), nullptr);
        deleted = f->ListView1->currentItem()->text(0);
        QTest::keyClick(f->ListView1, Qt::Key_Delete);
        f->reject();
    });
    Form->findChild<QAction*>(QStringLiteral("mnuProfilSymbolSummary"))->trigger();
    settle();
    ASSERT_FALSE(deleted.isEmpty());
    // the borehole left the section, as unticking it does, and its column does not come back
    s = doc()->Schnitt();
    ASSERT_EQ(s->Count(), 1);
    EXPECT_EQ(static_cast<TProfil*>(s->Items(0))->Name(), QStringLiteral("BK 1"));
    Form->PaintBoxD2->grab();
    int columns = 0;
    for (TObject* o : s->DrawItems())
        if (dynamic_cast<TProfilImSchnitt*>(o)) ++columns;
    EXPECT_EQ(columns, 1);
    for (const auto& row : Form->CheckListProfile->Rows())
        EXPECT_EQ(row.Checked, row.Text == QStringLiteral("BK 1")) << row.Text.toStdString();
    EXPECT_EQ(doc()->Count(), 2) << "the borehole stays in the project";
    undo();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(doc()->Schnitt()->Count(), 2);
}

// A line drawn in the section: its start, each point clicked and its end are steps, so that an edit
// after it is taken back alone and leaves the line as it was drawn.
TEST_F(EveryEditUndoes, ALineDrawnInTheSectionStaysWhenTheEditAfterItIsTakenBack) {
    open(2, {}, vmSchnitt, 2);
    Form->PaintBoxD2->grab();
    const QByteArray before = bytes();
    for (const char* name : {"mnuSchnittCSFreeLine1", "mnuSchnittCSLayer1"}) {
        SCOPED_TRACE(name);
        QAction* line = Form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr);
        line->trigger();
        settle();
        ASSERT_TRUE(Form->IsModified());
        for (const QPoint at : {QPoint(200, 200), QPoint(400, 300), QPoint(500, 200)}) {
            QTest::mouseClick(Form->PaintBoxD2, Qt::LeftButton, {}, at);
            settle();
        }
        // the command again ends the line
        line->trigger();
        settle();
        const QByteArray drawn = bytes();
        ASSERT_NE(drawn, before);
        Form->BtnAddBorehole->trigger();
        settle();
        undo();
        EXPECT_EQ(bytes(), drawn);
    }
}

TEST_F(EveryEditUndoes, ANewSampleWhoseFirstTypedDepthIsRefusedIsNotMade) {
    open(3, {}, vmProfil);
    auto samples = [this] {
        QList<double> depths;
        for (int i = 0; i < borehole()->SpSymbols()->Count(); ++i)
            if (auto* s = dynamic_cast<TSampleSymbol*>(borehole()->SpSymbols()->DrawItem(i))) depths << s->Depth();
        return depths;
    };
    /// The inspector's field of the sample's depth.
    auto depthField = [this]() -> QLineEdit* {
        for (int p = 0; p < Form->PropBar->PanelCount(); ++p)
            for (int i = 0; i < Form->PropBar->Panel(p)->ItemCount(); ++i) {
                TInspectorItem* item = Form->PropBar->Panel(p)->Item(i);
                if (item->PropertyType != ptFloat || !item->Caption.startsWith(QStringLiteral("Tiefe UK"))) continue;
                Form->IBProp->SetPanelExpanded(p, true);
                Form->IBProp->Refresh();
                return qobject_cast<QLineEdit*>(Form->IBProp->Editor(item));
            }
        return nullptr;
    };
    QAction* newSample = Form->findChild<QAction*>(QStringLiteral("mnuProfilSymbolSamplingPoints"));
    ASSERT_NE(newSample, nullptr);
    const QByteArray before = bytes();
    newSample->trigger();
    settle();
    ASSERT_EQ(samples().size(), 1);
    QLineEdit* depth = depthField();
    ASSERT_NE(depth, nullptr);
    Msgs->Texts.clear();
    typeInto(depth, QStringLiteral("zwei"));
    settle();
    EXPECT_EQ(samples(), QList<double>{}) << "a sample at the depth it was made with stays";
    EXPECT_EQ(bytes(), before);
    ASSERT_FALSE(Msgs->Texts.isEmpty());
    EXPECT_TRUE(Msgs->Texts.last().contains(QStringLiteral("nicht angelegt"))) << Msgs->Texts.last().toStdString();

    // a first value taken makes the sample; a refused value after it changes nothing
    newSample->trigger();
    settle();
    ASSERT_NE(depthField(), nullptr);
    typeInto(depthField(), QStringLiteral("3"));
    settle();
    ASSERT_EQ(samples(), QList<double>{3.0});
    ASSERT_NE(depthField(), nullptr);
    typeInto(depthField(), QStringLiteral("zwei"));
    settle();
    EXPECT_EQ(samples(), QList<double>{3.0});
}

} // namespace
