// The layer table of the main window: the active borehole's layers as rows, cells edited back into
// the layers, the abbreviation field, rows appended, export and import of the table as text, and the
// choice of the columns shown.
#include "app/frame_form.h"
#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/user_fields.h"
#include "app/commands/exchange_commands.h"
#include "gui/common/select_columns_dialog.h"
#include "gui/project/sep_import_dialog.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"
#include "support/file_faults.h"
#include "support/old_workbook.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace {

/// Records the messages; questions take the queued answers, then the default.
class TQueuedAnswers : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons B) override {
        Texts << Text;
        Buttons << B;
        if (Answers.empty()) return Default;
        const TMsgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    QStringList Texts;
    QList<TMsgButtons> Buttons;
    std::deque<TMsgAnswer> Answers;
    TMsgAnswer Default = mrCancel;
};

class LayerTable : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TQueuedAnswers>();
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        ResetFieldsList();
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
    }
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
        ResetFieldsList();
    }

    /// The example project (or, when the build made none, a project of one borehole "BK 1" with two
    /// layers) in the table view.
    void openExample() {
        const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
        ASSERT_TRUE(Form->Open(QFileInfo::exists(example) ? example : saveProject(2)));
        Form->SetViewMode(vmTable);
    }

    /// A project with one borehole "BK 1" of Layers layers, 1 m each.
    QString saveProject(int Layers) {
        TProject p;
        TProfil* b = p.CreateNewBoreHole();
        b->SetName(QStringLiteral("BK 1"));
        for (int i = 0; i < Layers; ++i)
            b->AddLayer();
        b->ResortLayers();
        const QString file = Dir.filePath(QStringLiteral("Projekt%1.KVD").arg(Layers));
        p.SaveToStream(file);
        return file;
    }

    QList<QStringList> layerRows() const { return Form->Project()->LayerRows(); }

    /// The window shown with a project of one borehole "BK 1" of two layers in the table view, the
    /// abbreviation field switched on and the window active, as a user has it before typing.
    void showAbbreviationField() {
        ASSERT_TRUE(Form->Open(saveProject(2)));
        Form->resize(1200, 800);
        Form->show();
        Form->SetViewMode(vmTable);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->CBParser->click();
        QApplication::setActiveWindow(Form.get());
    }

    QTemporaryDir Dir;
    TQueuedAnswers* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};


} // namespace

TEST_F(LayerTable, ShowsTheActiveBoreholesLayersAndWritesAnEditedCellBack) {
    openExample();
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    const QList<QStringList> rows = layerRows();
    ASSERT_GT(rows.size(), 1);
    ASSERT_EQ(g.rowCount(), rows.size() - 1);
    for (int r = 0; r < g.rowCount(); ++r) {
        EXPECT_EQ(g.CellText(r, 0), QString::number(r + 1));
        EXPECT_EQ(g.RowStrings(r).mid(1), rows[r + 1].mid(1)) << r;
    }
    if (g.rowCount() == 8) { // the example's BK 1
        EXPECT_EQ(g.CellText(0, 1), FloatToStr(0.3));
        EXPECT_EQ(g.CellText(7, 1), FloatToStr(12.0));
        EXPECT_EQ(g.CellText(3, 6), "graubraun");
        EXPECT_EQ(g.CellText(3, 8), "GU");
    }
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), "Tiefe [m]");
    EXPECT_EQ(g.horizontalHeaderItem(5)->text(), "Beschaffenheit nach Bohrvorgang");
    EXPECT_EQ(g.horizontalHeaderItem(13)->text(), "Stratigraphie");
    // the default columns: all standard columns, no user field
    for (int c = 0; c < LayerTableColumns; ++c)
        EXPECT_EQ(g.isColumnHidden(c), c >= FirstUserFieldColumn) << c;
    EXPECT_FALSE(f.IsModified());

    g.item(1, 3)->setText(QStringLiteral("mit Wurzelresten"));
    EXPECT_EQ(layerRows()[2][3], "mit Wurzelresten");
    EXPECT_TRUE(f.IsModified());
    g.item(1, 1)->setText(FloatToStr(1.75));
    EXPECT_EQ(layerRows()[2][1], FloatToStr(1.75));
    // the row number column is not editable
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsEditable);
    // the search bar finds the next cell holding the text, wrapping around
    f.BtnFind->trigger();
    EXPECT_TRUE(f.GridSearchBar->isVisibleTo(&f));
    g.setCurrentCell(0, 0);
    ASSERT_TRUE(f.FindInGrid(QStringLiteral("WURZELREST")));
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.currentColumn(), 3);
    ASSERT_TRUE(f.FindInGrid(QStringLiteral("wurzelrest")));
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_FALSE(f.FindInGrid(QStringLiteral("nirgends")));
    f.BtnFind->trigger();
    EXPECT_FALSE(f.GridSearchBar->isVisibleTo(&f));

    f.resize(1100, 600);
    f.show();
    QApplication::processEvents();
    const QImage shot = f.grab().toImage();
    test::SavePicture(shot, QStringLiteral("layer_table"));
    // the table shows text: the grid area has dark pixels beside its white cells
    const QRect grid(g.mapTo(&f, QPoint(0, 0)), g.size());
    int dark = 0;
    for (int y = grid.top(); y < grid.bottom(); ++y)
        for (int x = grid.left(); x < grid.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 500);
    f.hide();
}

TEST_F(LayerTable, ADepthCellRefusesTextThatIsNoNumberByNameAndKeepsTheLayersDepth) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    Form->SetViewMode(vmTable);
    Form->show();
    TLayerGrid& g = *Form->GridLayers;
    // types into the depth cell of the first row as a user does: the cell's editor, then Enter
    auto type = [&](const QString& Text) {
        g.setCurrentCell(0, 1);
        g.editItem(g.item(0, 1));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    type(QStringLiteral("0,5"));
    ASSERT_EQ(layerRows()[1][1], FloatToStr(0.5));
    for (const char* bad : {"acht", "nan", "inf", "-inf", "1e300", "$10", "1.234,5"}) {
        SCOPED_TRACE(bad);
        Msgs->Texts.clear();
        type(QString::fromUtf8(bad));
        EXPECT_EQ(layerRows()[1][1], FloatToStr(0.5)) << "the layer keeps its depth";
        ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
        EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("\"Tiefe [m]\""))) << Msgs->Texts[0].toStdString();
    }
    Form->hide();
}

TEST_F(LayerTable, ShowingABoreholeWithoutLayersChangesNothingUntilTheUserAddsOne) {
    // a probing has no layers: the table shows none and the project stays unchanged
    ASSERT_TRUE(Form->Open(saveProject(0)));
    EXPECT_FALSE(Form->IsModified());
    Form->SetViewMode(vmTable);
    QApplication::processEvents();
    TLayerGrid& g = *Form->GridLayers;
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(layerRows().size(), 1);
    EXPECT_FALSE(Form->IsModified());
    EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
    // the user adds one: the Down key in the empty table
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    ASSERT_EQ(g.rowCount(), 1);
    ASSERT_EQ(layerRows().size(), 2);
    EXPECT_EQ(g.CellText(0, 2), "Schicht 0");
    EXPECT_EQ(g.CellText(0, 0), "1");
    EXPECT_TRUE(Form->IsModified());
}

TEST_F(LayerTable, TextTypedIntoTheAbbreviationFieldKeyByKeyStaysAsTypedAndUndoesAsOneStep) {
    ASSERT_NO_FATAL_FAILURE(showAbbreviationField());
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    ASSERT_TRUE(f.LEditAbk->isVisible());
    ASSERT_NE(f.Parser(), nullptr);
    // a user's keys: the event loop turns between two keys, and what it does then (the grid and
    // the window shown anew, the undo step ended) comes before the next key
    auto typeKeyByKey = [&](const QString& Text) {
        for (const QChar c : Text) {
            QTest::keyClick(f.LEditAbk, c.toLatin1());
            QApplication::processEvents();
        }
    };
    for (const QString typed : {QStringLiteral("G, gs"), QStringLiteral("steif")}) {
        SCOPED_TRACE(typed.toStdString());
        g.setCurrentCell(0, 2);
        f.LEditAbk->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.LEditAbk->hasFocus(); }));
        const QString before = layerRows()[1][2];
        f.LEditAbk->selectAll();
        typeKeyByKey(typed);
        EXPECT_EQ(f.LEditAbk->text(), typed);
        EXPECT_EQ(layerRows()[1][2], f.Parser()->Parse(typed));
        EXPECT_EQ(g.CellText(0, 2), f.Parser()->Parse(typed));
        // "Rückgängig" gives back the text before the typing, not before the last key
        ASSERT_TRUE(f.ActionEditUndo->isEnabled());
        f.ActionEditUndo->trigger();
        QApplication::processEvents();
        EXPECT_EQ(layerRows()[1][2], before);
        EXPECT_EQ(g.CellText(0, 2), before);
        EXPECT_EQ(f.LEditAbk->text(), before);
    }
}

TEST_F(LayerTable, ADepthRefusedWhenTheAbbreviationFieldIsLeftKeepsTheValueBeforeTheTyping) {
    ASSERT_NO_FATAL_FAILURE(showAbbreviationField());
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    g.setCurrentCell(0, 1);
    f.LEditAbk->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.LEditAbk->hasFocus(); }));
    const QString depth = layerRows()[1][1];
    Msgs->Texts.clear();
    // "9", "9,", "9,2" read as depths on the way; "9,2x" does not
    f.LEditAbk->selectAll();
    for (const char c : {'9', ',', '2', 'x'}) {
        QTest::keyClick(f.LEditAbk, c);
        QApplication::processEvents();
    }
    QTest::keyClick(f.LEditAbk, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(layerRows()[1][1], depth) << "the message says the value before was kept";
    EXPECT_EQ(g.CellText(0, 1), depth);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("9,2x"))) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("bisherige Wert"))) << Msgs->Texts[0].toStdString();
    // the field moved on with Enter; back on the depth it shows the depth kept
    g.setCurrentCell(0, 1);
    EXPECT_EQ(f.LEditAbk->text(), depth);
}

TEST_F(LayerTable, RowsAreAppendedByTheLayerCommandEnterAndTheDownArrow) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    Form->SetViewMode(vmTable);
    TLayerGrid& g = *Form->GridLayers;
    Form->BtnAddLayer->trigger();
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(g.CellText(2, 2), "Schicht 2");
    EXPECT_EQ(g.CellText(2, 0), "3");
    EXPECT_EQ(layerRows().size(), 4);

    // Enter moves to the next shown cell, from the last of a row to the first of the next
    LayerColumns = 0b110; // depth, description, remark
    Form->ApplyLayerColumns();
    auto key = [&](int Key) {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
    };
    g.setCurrentCell(1, 2);
    key(Qt::Key_Return);
    EXPECT_EQ(g.currentColumn(), 3);
    key(Qt::Key_Return);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
    // past the last cell and below the last row a layer is appended
    g.setCurrentCell(2, 3);
    key(Qt::Key_Return);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.currentRow(), 3);
    key(Qt::Key_Down);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(layerRows().size(), 6);
    EXPECT_EQ(g.RowStrings(4).mid(1), layerRows()[5].mid(1));
}

TEST_F(LayerTable, EnterInTheAbbreviationFieldWalksTheCellsAndAppendsALayerAfterTheLast) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    TFrameForm& f = *Form;
    f.resize(1200, 800);
    f.show();
    f.SetViewMode(vmTable);
    TLayerGrid& g = *f.GridLayers;
    LayerColumns = 0b110; // depth, description, remark
    f.ApplyLayerColumns();
    f.CBParser->click();
    ASSERT_TRUE(f.LEditAbk->isVisible());
    g.setCurrentCell(0, 1);
    QApplication::setActiveWindow(&f);
    f.LEditAbk->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.LEditAbk);
    f.SetIsModified(false);
    struct Step {
        Qt::KeyboardModifiers Keys;
        int Row, Column;
    } steps[] = {
        {Qt::ShiftModifier, 0, 1}, // the first cell of the table stays
        {Qt::NoModifier, 0, 2},    {Qt::NoModifier, 0, 3},
        {Qt::NoModifier, 1, 1},    // from the last shown column to the first of the next row
        {Qt::ShiftModifier, 0, 3}, // and back to the last shown column of the row above
        {Qt::NoModifier, 1, 1},    {Qt::NoModifier, 1, 2},
        {Qt::ShiftModifier, 1, 1},
    };
    for (const Step& s : steps) {
        QTest::keyClick(f.LEditAbk, Qt::Key_Return, s.Keys);
        SCOPED_TRACE(testing::Message() << "to " << s.Row << ", " << s.Column);
        EXPECT_EQ(g.currentRow(), s.Row);
        EXPECT_EQ(g.currentColumn(), s.Column);
        // the field shows the new cell's text, selected, to be typed over
        EXPECT_EQ(f.LEditAbk->text(), g.CellText(s.Row, s.Column));
        EXPECT_EQ(f.LEditAbk->selectedText(), f.LEditAbk->text());
    }
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_FALSE(f.IsModified());

    // after the last cell of the last row a new layer follows, and typing goes on into it
    g.setCurrentCell(1, 3);
    QTest::keyClick(f.LEditAbk, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(layerRows().size(), 4);
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(QApplication::focusWidget(), f.LEditAbk);
    QTest::keyClick(f.LEditAbk, Qt::Key_Return);
    QTest::keyClicks(f.LEditAbk, QStringLiteral("Mergel"));
    EXPECT_EQ(layerRows()[3][2], f.Parser()->Parse(QStringLiteral("Mergel")));
}

TEST_F(LayerTable, TheAbbreviationFieldGivesARefusedValueBackWithItsReasonAndShowsWhatAPasteWrote) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    TFrameForm& f = *Form;
    f.resize(1200, 800);
    f.show();
    f.SetViewMode(vmTable);
    TLayerGrid& g = *f.GridLayers;
    f.CBParser->click();
    ASSERT_TRUE(f.LEditAbk->isVisible());
    QApplication::setActiveWindow(&f);
    g.setCurrentCell(0, 1);
    f.LEditAbk->setFocus();
    const QString depth = layerRows()[1][1];
    Msgs->Texts.clear();
    // a depth that is no number, typed into the field and left with Enter
    f.LEditAbk->selectAll();
    QTest::keyClicks(f.LEditAbk, QStringLiteral("acht"));
    QTest::keyClick(f.LEditAbk, Qt::Key_Return);
    EXPECT_EQ(layerRows()[1][1], depth);
    EXPECT_EQ(g.CellText(0, 1), depth) << "the cell shows the layer's depth again";
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Tiefe"))) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("acht"))) << Msgs->Texts[0].toStdString();

    // text pasted into the current cell: the field shows it
    g.setCurrentCell(1, 2);
    g.setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("Kies, sandig"));
    f.ActionEditPaste->trigger();
    ASSERT_EQ(g.CellText(1, 2), QStringLiteral("Kies, sandig"));
    EXPECT_EQ(f.LEditAbk->text(), QStringLiteral("Kies, sandig"));
}

TEST_F(LayerTable, TheAbbreviationFieldExpandsDescriptionsButNotDepthOrLimeContent) {
    openExample();
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    ASSERT_NE(f.Parser(), nullptr);
    const QString typed = QStringLiteral("S, u");
    const QString expanded = f.Parser()->Parse(typed);
    ASSERT_NE(expanded, typed);

    f.CBParser->click();
    EXPECT_TRUE(f.LEditAbk->isVisibleTo(&f));
    g.setCurrentCell(0, 2);
    EXPECT_EQ(f.LEditAbk->text(), g.CellText(0, 2));
    struct Case {
        int Column;
        QString Text, Expected;
    } cases[] = {{2, typed, expanded},
                 {3, typed, expanded},
                 {7, QStringLiteral("S"), QStringLiteral("S")},
                 {1, FloatToStr(0.35), FloatToStr(0.35)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Column);
        g.setCurrentCell(0, c.Column);
        f.LEditAbkChange(c.Text);
        EXPECT_EQ(g.CellText(0, c.Column), c.Expected);
        EXPECT_EQ(layerRows()[1][c.Column], c.Expected);
    }
    // without the switch the text is written as typed; programmatic text does not write back
    f.CBParser->click();
    f.CBGenerateGrafik->click();
    EXPECT_TRUE(f.LEditAbk->isVisibleTo(&f));
    g.setCurrentCell(0, 2);
    f.LEditAbkChange(typed);
    EXPECT_EQ(layerRows()[1][2], typed);
    f.LEditAbk->setText(QStringLiteral("nicht geschrieben"));
    EXPECT_EQ(layerRows()[1][2], typed);
    f.CBGenerateGrafik->click();
    EXPECT_FALSE(f.LEditAbk->isVisibleTo(&f));
}

TEST_F(LayerTable, ExportKeepsHiddenColumnsAndARowWithoutDepthContinuesTheLayerAbove) {
    openExample();
    TFrameForm& f = *Form;
    LayerColumns = 0b10; // only depth and description shown
    f.ApplyLayerColumns();
    const int layers = f.GridLayers->rowCount();
    const QString out = Dir.filePath(QStringLiteral("tabelle.txt"));
    ASSERT_TRUE(f.ExportLayerTable(out));
    QList<QStringList> rows = ReadTableFile(out);
    ASSERT_EQ(rows.size(), layers + 1);
    EXPECT_EQ(rows[0].size(), LayerTableColumns);
    EXPECT_EQ(rows[0][1], "Tiefe [m]");
    EXPECT_EQ(rows[1].mid(1), layerRows()[1].mid(1)); // hidden cells included

    // the file back with a description continued on a row without depth, an empty row and rows of
    // other lengths
    rows.insert(2, QStringList{QString(), QString(), QStringLiteral("mit Wurzelresten")});
    rows.insert(3, QStringList{});
    rows << QStringList{QString(), FloatToStr(20.0), QStringLiteral("Fels")};
    WriteTableFile(out, rows);
    f.SetIsModified(false);
    Msgs->Answers = {mrNo};
    f.ImportLayerTable(out);
    EXPECT_EQ(f.GridLayers->rowCount(), layers); // refused: nothing changed
    EXPECT_FALSE(f.IsModified());
    Msgs->Answers = {mrYes};
    f.ImportLayerTable(out);
    EXPECT_EQ(Msgs->Texts.last(), "Achtung, bestehende Schichten werden gelöscht. Fortfahren?");
    ASSERT_EQ(f.GridLayers->rowCount(), layers + 1); // every layer and one more
    EXPECT_EQ(layerRows()[1][2], rows[1][2] + QStringLiteral(" mit Wurzelresten"));
    EXPECT_EQ(layerRows()[1].mid(3), rows[1].mid(3));
    EXPECT_EQ(layerRows()[2].mid(1), rows[4].mid(1));
    EXPECT_EQ(layerRows()[layers + 1][1], FloatToStr(20.0));
    EXPECT_EQ(layerRows()[layers + 1][2], "Fels");
    EXPECT_EQ(layerRows()[layers + 1][17], "0"); // no warning about the missing number cells
    EXPECT_EQ(Msgs->Texts.size(), 2);
    EXPECT_TRUE(f.IsModified());
}

TEST_F(LayerTable, AnImportThatCannotReadOffersRetryUntilCancelAndChangesNoLayer) {
    ASSERT_TRUE(Form->Open(saveProject(3)));
    Form->SetViewMode(vmTable);
    const QList<QStringList> before = layerRows();
    // a file over the size bound, a missing one, a folder and a named pipe: each is refused with its
    // reason before a layer changes (the pipe does not block the window)
    const QString large = Dir.filePath(QStringLiteral("gross.csv"));
    {
        QFile out(large);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Nr;Tiefe [m]\n");
        ASSERT_TRUE(out.resize(17 * 1024 * 1024));
    }
    const std::vector<kv::test::TSpecialName> special =
        kv::test::SpecialNames(Dir.path(), QStringLiteral(".csv"));
    const kv::test::TPipeGuard guard(special);
    struct Case {
        QString File;
        QString Reason;
    };
    std::vector<Case> cases = {{large, QStringLiteral("zu groß (mehr als 16 MB)")},
                               {Dir.filePath(QStringLiteral("fehlt.txt")), QStringLiteral("gibt es nicht")}};
    for (const kv::test::TSpecialName& n : special)
        cases.push_back({n.Path, n.Type == S_IFDIR   ? QStringLiteral("Ordner")
                                 : n.Type == S_IFIFO ? QStringLiteral("Pipe")
                                                     : QStringLiteral("Gerät")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Msgs->Texts.clear();
        Msgs->Buttons.clear();
        Msgs->Answers = {mrYes, mrRetry, mrCancel};
        Form->SetIsModified(false);
        Form->ImportLayerTable(c.File);
        ASSERT_EQ(Msgs->Texts.size(), 3);
        EXPECT_EQ(Msgs->Texts[1], Msgs->Texts[2]);
        EXPECT_EQ(Msgs->Buttons[1], TMsgButtons::RetryCancel);
        EXPECT_TRUE(Msgs->Texts[1].startsWith(QStringLiteral("Die Datei ") + c.File +
                                              " kann nicht importiert werden."))
            << Msgs->Texts[1].toStdString();
        EXPECT_TRUE(Msgs->Texts[1].contains(c.Reason)) << Msgs->Texts[1].toStdString();
        EXPECT_FALSE(Msgs->Texts[1].contains(QStringLiteral("anderen Anwendung")));
        // the borehole keeps its layers; nothing to undo
        EXPECT_EQ(layerRows(), before);
        EXPECT_FALSE(Form->IsModified());
        EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
    }
    EXPECT_FALSE(guard.Fired());
}

TEST_F(LayerTable, AnImportReplacesTheLayersInOneStepThatUndoTakesBack) {
    ASSERT_TRUE(Form->Open(saveProject(3)));
    Form->SetViewMode(vmTable);
    Form->GridLayers->setCurrentCell(0, 2);
    const QList<QStringList> before = layerRows();
    const QString file = Dir.filePath(QStringLiteral("neu.txt"));
    WriteTableFile(file, {{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Beschreibung")},
                          {QString(), FloatToStr(1.5), QStringLiteral("Sand")},
                          {QString(), FloatToStr(4.0), QStringLiteral("Ton")}});
    Msgs->Answers = {mrYes};
    Form->ImportLayerTable(file);
    ASSERT_EQ(layerRows().size(), 3);
    EXPECT_EQ(layerRows()[1][2], "Sand");
    EXPECT_EQ(layerRows()[2][2], "Ton");
    EXPECT_TRUE(Form->IsModified());
    // "Rückgängig" as the user chooses it: the three layers before the import, in one step
    ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
    Form->ActionEditUndo->trigger();
    EXPECT_EQ(layerRows(), before);
    EXPECT_EQ(Form->GridLayers->rowCount(), 3);
    EXPECT_FALSE(Form->ActionEditUndo->isEnabled());
}

TEST_F(LayerTable, TheColumnSelectionKeepsTheDepthAndListsTheUserFieldsShown) {
    FieldsList().Field(1)->SetEnabled(true);
    FieldsList().Field(1)->SetCaption(QStringLiteral("Bodenart"));
    FieldsList().Field(4)->SetEnabled(true);
    FieldsList().Field(4)->SetCaption(QStringLiteral("Probe Nr."));
    openExample();
    TFrameForm& f = *Form;
    EXPECT_EQ(f.GridLayers->horizontalHeaderItem(15)->text(), "Bodenart");
    EXPECT_EQ(LayerColumns, 8190);
    QStringList shown;
    f.ExecSelectColumns = [&](gui::TDlgSelectColumns& d) {
        for (int i = 0; i < d.LBColumns->count(); ++i)
            shown << d.LBColumns->item(i)->text() + (d.Checked(i) ? "+" : "-");
        EXPECT_FALSE(d.LBColumns->item(0)->flags() & Qt::ItemIsEnabled);
        d.BtnNone->click();
        EXPECT_TRUE(d.Checked(0));
        d.LBColumns->item(2)->setCheckState(Qt::Checked);  // remarks
        d.LBColumns->item(14)->setCheckState(Qt::Checked); // user field 4
        d.CBDefault->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    };
    f.ActionSelectColumns->trigger();
    // saved as the default
    ASSERT_TRUE(InitInfo);
    EXPECT_EQ(InitInfo->ReadInteger(QStringLiteral("Program"), QStringLiteral("LayerColumns"), 0),
              (1 << 2) | (1 << 17));
    ASSERT_EQ(shown.size(), 15);
    EXPECT_EQ(shown[0], "Tiefe [m]+");
    EXPECT_EQ(shown[4], "Beschaffenheit nach Bohrfortschritt+");
    EXPECT_EQ(shown[13], "Bodenart-");
    EXPECT_EQ(shown[14], "Probe Nr.-");
    EXPECT_EQ(LayerColumns, (1 << 2) | (1 << 17));
    for (int c = 0; c < LayerTableColumns; ++c)
        EXPECT_EQ(f.GridLayers->isColumnHidden(c), !(c <= 1 || c == 3 || c == 18)) << c;

    // cancelled: nothing changes
    f.ExecSelectColumns = [](gui::TDlgSelectColumns& d) {
        d.BtnAll->click();
        return static_cast<int>(QDialog::Rejected);
    };
    f.ActionSelectColumns->trigger();
    EXPECT_EQ(LayerColumns, (1 << 2) | (1 << 17));
}

// A table takes every value it holds or is refused naming the line: a row without depth continues the
// texts of the layer above; one that cannot, and a table without any layer, are refused.
TEST(LayerTableFile, RowsWithoutDepthContinueTheLayerAboveOrTheTableIsRefused) {
    const QStringList head{QString(), QStringLiteral("Tiefe [m]"), QStringLiteral("Benennung")};
    const QStringList sand{QStringLiteral("1"), QStringLiteral("1,2"), QStringLiteral("Sand, kiesig,"),
                           QStringLiteral("Kernverlust")};
    const QList<QStringList> continued =
        CheckedLayerRows({head, sand, {QString(), QString(), QStringLiteral("braun, nass"), QStringLiteral("ab 1 m")},
                          {QString(), QString(), QStringLiteral("   ")},
                          {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Ton")}});
    ASSERT_EQ(continued.size(), 2);
    EXPECT_EQ(continued[0].value(2), "Sand, kiesig, braun, nass");
    EXPECT_EQ(continued[0].value(3), "Kernverlust ab 1 m");
    EXPECT_EQ(continued[1].value(2), "Ton");

    const struct {
        QList<QStringList> Rows;
        const char* Said;
    } refused[] = {
        {{head, {QString(), QString(), QStringLiteral("ohne Schicht darüber")}, sand}, "Zeile 2:"},
        {{head, sand, {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                       QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                       QString(), QStringLiteral("4")}},
         "Zeile 3:"},
        {{head}, "keine Zeile mit einer Schicht"},
        {{head, {}, {QString(), QString()}}, "keine Zeile mit einer Schicht"},
    };
    for (const auto& c : refused) {
        try {
            CheckedLayerRows(c.Rows);
            ADD_FAILURE() << "not refused: " << c.Said;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Said))) << e.Message().toStdString();
        }
    }
}

TEST(LayerTableFile, ReadsTabsSemicolonsQuotesAndWindowsText) {
    struct Case {
        QByteArray Bytes;
        QList<QStringList> Rows;
    } cases[] = {
        {"a\tb\r\n1\t\"x\ty\"\n", {{"a", "b"}, {"1", "x\ty"}}},
        {"a;b;c\n\"say \"\"hi\"\"\";;\"two\nlines\"", {{"a", "b", "c"}, {"say \"hi\"", "", "two\nlines"}}},
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"\xEF\xBB\xBFGr\xC3\xBC"
         "n\t1\n",
         {{"Grün", "1"}}},
        {"Gr\xFCn;1\n", {{"Grün", "1"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes.toStdString());
        EXPECT_EQ(ParseTableText(c.Bytes), c.Rows);
    }
    const QList<QStringList> rows{{"", "Tiefe [m]"}, {"1", "0,3", "Ton \"fett\"\tnass"}, {}};
    EXPECT_EQ(ParseTableText(TableText(rows)), (QList<QStringList>{rows[0], rows[1], {""}}));
}

TEST(LayerTableFile, AWorkbookKeepsTheCellsAndADamagedOneIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QStringList> rows{{"", "Tiefe [m]", "Beschreibung"},
                                  {"1", FloatToStr(0.3), "Grün & <rot>", "", "x"},
                                  {},
                                  {"3", "kein Wert", "", "", "", "", "", "",   "", "",
                                   "",  "",          "", "", "", "", "", "17", "", FloatToStr(2.5)}};
    const QString book = dir.filePath("tabelle.xlsx");
    WriteTableFile(book, rows, {1, 17, 18, 19});
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.peek(2), "PK");
    f.close();
    QList<QStringList> back = ReadTableFile(book);
    // empty cells inside a row and empty rows stay; the number cells read as the table writes them
    EXPECT_EQ(back, rows);

    struct Damaged {
        const char* Name;
        QByteArray Bytes;
    } damaged[] = {{"kaputt.xls", QByteArray("\xD0\xCF\x11\xE0", 4) + QByteArray(600, '\x01')},
                   {"kaputt.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(600, '\x02')}};
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.Name);
        const QString file = dir.filePath(d.Name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(d.Bytes);
        out.close();
        EXPECT_THROW(ReadTableFile(file), EFOpenError);
    }
    EXPECT_THROW(ReadTableFile(dir.filePath("fehlt.txt")), EFOpenError);
}

TEST(LayerTableFile, ATextTableUpToTheSizeBoundIsReadWholeAndALargerOneRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        qint64 Size;
        bool Read;
    } cases[] = {{MaxLayerTableFileSize, true}, {MaxLayerTableFileSize + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        // one row: a heading cell and a cell that fills the file
        const QString file = dir.filePath(QStringLiteral("gross.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("Kopf\t");
        out.write(QByteArray(c.Size - 5, 'x'));
        out.close();
        if (!c.Read) {
            EXPECT_THROW(ReadTableFile(file), EFOpenError);
            continue;
        }
        const QList<QStringList> rows = ReadTableFile(file);
        ASSERT_EQ(rows.size(), 1);
        ASSERT_EQ(rows[0].size(), 2);
        EXPECT_EQ(rows[0][1].size(), c.Size - 5);
    }
}

TEST(LayerTableFile, AnOldWorkbookIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("alt.xls");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        kv::test::OldWorkbook({{0, 1, "Tiefe [m]"}, {1, 1, {}, 0.3}, {1, 2, "Grün"}, {2, 1, {}, 12}, {2, 17, {}, -4}}));
    out.close();
    const QList<QStringList> rows = ReadTableFile(file);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(1), "Tiefe [m]");
    EXPECT_EQ(rows[1].value(1), FloatToStr(0.3));
    EXPECT_EQ(rows[1].value(2), "Grün");
    EXPECT_EQ(rows[2].value(1), FloatToStr(12));
    EXPECT_EQ(rows[2].value(17), "-4");
}

TEST(LayerTableFile, AnOldWorkbookClaimingMoreDifatSectorsThanItHasIsRefused) {
    // the workbook above (a header sector and ten more), its DIFAT chain starting at sector 0 and led
    // back to it: with four billion DIFAT sectors claimed it is refused at once instead of read while
    // memory lasts; up to as many as the file has, the reader takes it as before
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto put = [](QByteArray b, qsizetype At, quint32 V) {
        for (int i = 0; i < 4; ++i) b[At + i] = char((V >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray circle =
        put(put(kv::test::OldWorkbook({{0, 1, "Tiefe [m]"}, {1, 1, {}, 0.3}}), 0x44, 0), 512 + 508, 0);
    ASSERT_EQ(circle.size(), 11 * 512);
    struct Case {
        quint32 Claimed;
        bool Refused;
    } cases[] = {{0xFFFFFFFE, true}, {11, true}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Claimed);
        const QString file = dir.filePath("kaputt.xls");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(put(circle, 0x48, c.Claimed));
        out.close();
        if (c.Refused)
            EXPECT_THROW(ReadTableFile(file), EFOpenError);
        else
            EXPECT_EQ(ReadTableFile(file).value(0).value(1), "Tiefe [m]");
    }
}

TEST(LayerTableFile, AWorkbookThatTakesItsReaderDownIsRefusedAndTheProgramGoesOn) {
    // this workbook makes the reader of old workbooks overrun a buffer of its own: it runs apart, and
    // the import is refused with the message
    const QString damaged = QStringLiteral(KV_FIXTURES_DIR "/app/damaged-workbook.xls");
    try {
        ReadTableFile(damaged);
        ADD_FAILURE() << "the damaged workbook was read";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("kann nicht als Excel-Datei gelesen werden"))) << e.Message().toStdString();
    }
    // a picture named as a workbook is no workbook, said as clearly
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("bild.xls"));
    QImage(4, 4, QImage::Format_RGB32).save(picture, "PNG");
    try {
        ReadXlsFile(picture);
        ADD_FAILURE() << "the picture was read as a workbook";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Datei %1 kann nicht als Excel-Datei gelesen werden.").arg(picture));
    }
    // and the next workbook is read as before
    const QString file = dir.filePath(QStringLiteral("alt.xls"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kv::test::OldWorkbook({{0, 1, "Tiefe [m]"}}));
    out.close();
    EXPECT_EQ(ReadTableFile(file).value(0).value(1), "Tiefe [m]");
}

TEST_F(LayerTable, TypingAfterTheToolButtonFillsTheTableAndClearingKeepsWhatLayersCannotLoseSilently) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    LayerColumns = (1 << (LayerTableColumns - 1)) - 1; // every column, the user fields too
    f.resize(1100, 600);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // key by key to where the focus is: the first key opens the cell's editor, the others go to it
    auto type = [](const QString& Text) {
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    };

    // headings too narrow for their text end in "…" (in the window's tables and lists alike)
    for (const QHeaderView* h : f.findChildren<QHeaderView*>()) EXPECT_EQ(h->textElideMode(), Qt::ElideRight);

    // the tool button "Schichtentabelle": the keyboard is in the table, in its first cell
    QTest::mouseClick(f.ViewButton[ButtonTagOfView(vmTable)], Qt::LeftButton);
    ASSERT_EQ(f.ViewMode(), vmTable);
    EXPECT_EQ(QApplication::focusWidget(), &g);
    type(FloatToStr(0.8));
    EXPECT_EQ(layerRows()[1][1], FloatToStr(0.8));
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 2);

    // what is typed into a list cell replaces its value, as in a text cell
    for (int col : {2, 6}) {
        SCOPED_TRACE(col);
        g.setCurrentCell(1, col);
        type(QStringLiteral("braun"));
        g.setCurrentCell(1, col);
        type(QStringLiteral("grau"));
        EXPECT_EQ(g.CellText(1, col), "grau");
        EXPECT_EQ(layerRows()[2][col], "grau");
    }

    // a block over the user numbers cleared: the whole numbers stay, with one message naming their
    // columns, and the table shows what the layers hold
    for (int r = 0; r < 2; ++r) {
        g.item(r, 17)->setText(QString::number(5 + r));
        g.item(r, 18)->setText(QStringLiteral("7"));
        g.item(r, 19)->setText(FloatToStr(2.5));
        g.item(r, 14)->setText(QStringLiteral("Notiz"));
    }
    ASSERT_EQ(layerRows()[2][17], "6");
    Msgs->Texts.clear();
    g.setFocus();
    g.clearSelection();
    g.setRangeSelected(QTableWidgetSelectionRange(0, 14, 1, 19), true);
    QTest::keyClick(&g, Qt::Key_Delete);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(g.horizontalHeaderItem(17)->text()));
    EXPECT_TRUE(Msgs->Texts[0].contains(g.horizontalHeaderItem(18)->text()));
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g.RowStrings(r).mid(1), layerRows()[r + 1].mid(1));
        EXPECT_EQ(g.CellText(r, 17), QString::number(5 + r));
        EXPECT_EQ(g.CellText(r, 18), "7");
        EXPECT_EQ(g.CellText(r, 19), "");
        EXPECT_EQ(g.CellText(r, 14), "");
    }
    f.hide();
}

// --- the table is a view of the layers ---

namespace {

class LayerTableTruth : public LayerTable {
protected:
    /// The table shows every layer of the active borehole as it is, and nothing else.
    void expectTableShowsLayers() {
        const QList<QStringList> rows = layerRows();
        TLayerGrid& g = *Form->GridLayers;
        ASSERT_EQ(g.rowCount(), rows.size() - 1);
        for (int r = 0; r < g.rowCount(); ++r) {
            SCOPED_TRACE(r);
            QStringList layer = rows[r + 1].mid(1);
            while (layer.size() < LayerTableColumns - 1)
                layer << QString();
            EXPECT_EQ(g.RowStrings(r).mid(1), layer);
        }
    }
    /// A project of one borehole whose Count layers are described "Schicht 1" ...
    void openDescribed(int Count) {
        ASSERT_TRUE(Form->Open(saveProject(Count)));
        Form->SetViewMode(vmTable);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        for (int r = 0; r < Count; ++r)
            Form->GridLayers->SetCellText(r, 2, QStringLiteral("Schicht %1").arg(r + 1));
        ASSERT_EQ(layerRows()[Count][2], QStringLiteral("Schicht %1").arg(Count));
    }
    QStringList descriptions() const {
        QStringList d;
        for (const QStringList& row : layerRows().mid(1))
            d << row.value(2);
        return d;
    }
    /// Clicks a cell of the table, with Keys held.
    void click(int Row, int Column, Qt::KeyboardModifiers Keys = {}) {
        TLayerGrid& g = *Form->GridLayers;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Keys,
                          g.visualRect(g.model()->index(Row, Column)).center());
    }
    int lastShownColumn() const {
        int c = LayerTableColumns - 1;
        while (Form->GridLayers->isColumnHidden(c))
            --c;
        return c;
    }
};

template <class D> void whenOpen(std::function<void(D*)> Step) {
    QTimer::singleShot(0, [Step] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "no such dialog open";
        Step(dlg);
    });
}

} // namespace

TEST_F(LayerTableTruth, DeleteTakesTheRowsWhoseShownCellsAreSelectedAsOneStepThatUndoBringsBack) {
    openDescribed(6);
    ASSERT_TRUE(Form->GridLayers->isColumnHidden(LayerTableColumns - 1)) << "a hidden user field";
    const QStringList all = descriptions();
    struct Case {
        const char* How;
        std::function<void()> Select;
        QStringList Left;
    } cases[] = {
        {"Shift+click to the last shown column",
         [&] {
             click(1, 1);
             click(2, lastShownColumn(), Qt::ShiftModifier);
         },
         {all[0], all[3], all[4], all[5]}},
        {"clicks on the row numbers",
         [&] {
             click(3, 0);
             click(5, 0, Qt::ShiftModifier);
         },
         {all[0], all[1], all[2]}},
        {"a drag across the rows",
         [&] {
             TLayerGrid& g = *Form->GridLayers;
             QTest::mousePress(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(0, 1)).center());
             QTest::mouseMove(g.viewport(), g.visualRect(g.model()->index(5, lastShownColumn())).center());
             QTest::mouseRelease(g.viewport(), Qt::LeftButton, {},
                                 g.visualRect(g.model()->index(5, lastShownColumn())).center());
         },
         {}},
        {"Ctrl+A",
         [&] {
             click(0, 1);
             QTest::keyClick(Form->GridLayers, Qt::Key_A, Qt::ControlModifier);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        c.Select();
        Form->ActionEditDelete->trigger();
        EXPECT_EQ(descriptions(), c.Left);
        expectTableShowsLayers();
        // "Rückgängig" brings every row back in one step
        ASSERT_TRUE(Form->ActionEditUndo->isEnabled());
        Form->ActionEditUndo->trigger();
        EXPECT_EQ(descriptions(), all);
        expectTableShowsLayers();
    }

    // a range short of whole rows is cleared, the rows stay
    click(1, 2);
    click(2, 3, Qt::ShiftModifier);
    Form->ActionEditDelete->trigger();
    EXPECT_EQ(descriptions(), (QStringList{all[0], "", "", all[3], all[4], all[5]}));
    expectTableShowsLayers();
    Form->hide();
}

TEST_F(LayerTableTruth, TheTableShowsTheImportedBoreholeAndEditsItsLayers) {
    openDescribed(3);
    QString chosen;
    Form->ExchangeCommands().ChooseFile = [&chosen](bool, const QString&, const QString&, const QString&) {
        return chosen;
    };
    // a SEP file of one borehole with one layer at 3 m
    QByteArray name(80, ' ');
    name.replace(10, 3, "  2");
    name.replace(14, 11, ToCP850(QStringLiteral("Brunnen Süd")));
    const QByteArray layer = "          100" + ToCP850(QStringLiteral("3.0//T/Ton/grün//"));
    chosen = Dir.filePath(QStringLiteral("B.SEP"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Kopf\r\n" + name + "\r\n" + layer + "\r\n");
    f.close();
    whenOpen<gui::TSepImportDlg>([](gui::TSepImportDlg* D) {
        D->LoadPRNCB->setChecked(false);
        D->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    Form->ActionImportSEP->trigger();
    ASSERT_EQ(Form->Project()->ActiveBoreholeName(), QStringLiteral("Brunnen Süd"));
    expectTableShowsLayers();
    // an edit reaches the imported layer, that cell only
    const QStringList before = layerRows()[1];
    Form->GridLayers->SetCellText(0, 3, QStringLiteral("feucht"));
    QStringList after = before;
    after[3] = QStringLiteral("feucht");
    EXPECT_EQ(layerRows()[1], after);

    // the XML exchange alike
    chosen = Dir.filePath(QStringLiteral("austausch.xml"));
    Form->ActionExportXML->trigger();
    ASSERT_TRUE(QFileInfo::exists(chosen));
    Form->Project()->Document()->SetActiv(Form->Project()->Document()->Profil(0));
    Form->UpdateLayerGrid();
    ASSERT_EQ(Form->GridLayers->rowCount(), 3);
    Form->ActionImportXML->trigger();
    ASSERT_EQ(Form->Project()->Document()->Count(), 4);
    expectTableShowsLayers();
    EXPECT_EQ(Form->GridLayers->rowCount(), 1);
    Form->hide();
}

TEST_F(LayerTableTruth, ARefusedCellShowsTheLayersValueNamesRowAndColumnAndIsNotExported) {
    openDescribed(2);
    TLayerGrid& g = *Form->GridLayers;
    const QString depth = layerRows()[2][1];
    // typed as a user does: to the depth of the second row, then over it
    click(1, 1);
    Msgs->Texts.clear();
    for (const QChar ch : QStringLiteral("abc"))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(Msgs->Texts.size(), 1) << Msgs->Texts.join('|').toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Zeile 2"))) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains(QStringLiteral("Tiefe [m]"))) << Msgs->Texts[0].toStdString();
    EXPECT_EQ(g.CellText(1, 1), depth);
    EXPECT_EQ(layerRows()[2][1], depth);
    // a later edit in that row is taken without a word
    Msgs->Texts.clear();
    g.SetCellText(1, 2, QStringLiteral("Kies"));
    EXPECT_TRUE(Msgs->Texts.isEmpty()) << Msgs->Texts.join('|').toStdString();
    EXPECT_EQ(layerRows()[2][2], "Kies");

    const QString file = Dir.filePath(QStringLiteral("Export.TXT"));
    ASSERT_TRUE(Form->ExportLayerTable(file));
    const QList<QStringList> written = ReadTableFile(file);
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[2][1], depth);
    EXPECT_EQ(written[2][2], "Kies");
    Form->hide();
}

// --- the layer table among the grids ---

namespace {
class EditGrids : public LayerTable {};
} // namespace

TEST_F(EditGrids, TheLayerTableTakesTypedValuesAndMovesOneShownCellOnEnter) {
    ASSERT_TRUE(Form->Open(saveProject(2)));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    TFrameForm& f = *Form;
    TLayerGrid& g = *f.GridLayers;
    // the view's tool button: the keyboard is in the table, in its first cell
    QTest::mouseClick(f.ViewButton[ButtonTagOfView(vmTable)], Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &g);
    auto type = [](const QString& Text) {
        for (const QChar c : Text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const QString old = layerRows()[1][1];
    type(FloatToStr(0.7));
    EXPECT_EQ(layerRows()[1][1], FloatToStr(0.7)) << "typed over " << old.toStdString();
    EXPECT_EQ(g.currentColumn(), 2);
    type(QStringLiteral("Sand"));
    type(QStringLiteral("trocken"));
    EXPECT_EQ(layerRows()[1][2], "Sand");
    EXPECT_EQ(layerRows()[1][3], "trocken");
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.currentColumn(), 4);
    // typed over again, the value is replaced, not added to
    g.setCurrentCell(0, 2);
    type(QStringLiteral("Kies"));
    EXPECT_EQ(layerRows()[1][2], "Kies");
    f.hide();
}
