// Every grid of the dialogs, typed into as a user does from the dialog's opening: the grid has the
// keyboard (or is reached as the dialog's order of keys reaches it), a key typed over a cell replaces
// its value, Enter moves one cell and never closes the dialog, and no editor is handed to the grid
// twice.

#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/draw_actions.h"
#include "core/logsymbols/legend_tables.h"
#include "gui/foundation/symbols/edit_graph_item_dialog.h"
#include "gui/logsymbols/blow_count_dialog.h"
#include "gui/logsymbols/diagram_properties_dialog.h"
#include "gui/logsymbols/legend_table_dialogs.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

/// Collects what Qt warns about the grids' editors while it lives.
struct TQtWarnings {
    TQtWarnings() { FOld = qInstallMessageHandler(&TQtWarnings::handler); }
    ~TQtWarnings() { qInstallMessageHandler(FOld); }
    static void handler(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
        if (Type != QtDebugMsg && Type != QtInfoMsg && Text.contains(QLatin1String("editor"))) Texts() << Text;
    }
    static QStringList& Texts() {
        static QStringList texts;
        return texts;
    }
    QtMessageHandler FOld;
};

/// Types Text key by key into whatever has the keyboard.
void type(const QString& Text) {
    for (const QChar c : Text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void enter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

QString cell(const QTableWidget* G, int Row, int Col) {
    const QTableWidgetItem* it = G->item(Row, Col);
    return it ? it->text() : QString();
}

struct OwnDataFolder {
    OwnDataFolder() : Saved(kv::DataFolder()) {
        SetDataFolder(Dir.path());
        for (const char* name : {"soilgrp1.TXT", "soilgrp2.TXT"})
            QFile::copy(QStringLiteral(KV_DATA_DIR "/") + name, Dir.filePath(name));
    }
    ~OwnDataFolder() { SetDataFolder(Saved); }
    QTemporaryDir Dir;
    QString Saved;
};

/// One grid: its dialog, made and filled; the grid; what a user does after the dialog opened to
/// reach it; the cell typing starts in.
struct TGridCase {
    const char* Name;
    std::function<QDialog*()> Make;
    std::function<QTableWidget*(QDialog*)> Grid;
    std::function<void(QDialog*)> Reach;
    int Row, Column;
};

} // namespace

TEST(EditGrids, EveryGridTakesTypedValuesAndMovesOneCellOnEnterFromItsOpening) {
    OwnDataFolder data;
    TRamTable ram;
    TSoilGroupTable soil;
    TSizeAndShare sizes;
    const QList<TGridCase> cases = {
        {"Schlagzahlen eingeben", [] { return new TDlgSchlagzahlen; },
         [](QDialog* D) { return static_cast<TDlgSchlagzahlen*>(D)->GridData; }, nullptr, 0, 0},
        {"Eigenschaften des Diagramms",
         [] {
             auto* d = new TDlgEditDiagram;
             d->SetGridRows({{"1", "5"}, {"2", "6"}, {"3", "7"}}, 4);
             return d;
         },
         [](QDialog* D) { return static_cast<TDlgEditDiagram*>(D)->GridData; },
         // the data are on the page "Daten"
         [](QDialog* D) {
             QTabBar* tabs = static_cast<TDlgEditDiagram*>(D)->PageControl1->tabBar();
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
         },
         0, 0},
        {"Eigenschaften Sondiergerätetabelle", [&ram] { return new TRamTableDlg(ram); },
         [](QDialog* D) { return static_cast<TRamTableDlg*>(D)->TableGrid; },
         // the title has the keyboard first; Tab leads into the table
         [](QDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, 0, 0},
        {"Eigenschaften der Bodengruppentabelle", [&soil] { return new TSoilGrpDlg(soil); },
         [](QDialog* D) { return static_cast<TSoilGrpDlg*>(D)->TableGrid; }, nullptr, 0, 0},
        {"Korngrößenbereich und Nebenanteile", [&sizes] { return new TSizeAndShareDlg(sizes); },
         [](QDialog* D) { return static_cast<TSizeAndShareDlg*>(D)->SizeGrid; }, nullptr, 0, 0},
        {"Markwerk: Linie hinzufügen",
         [] {
             auto* d = new TEditGraphItemDlg;
             TDrawActionEditValues v;
             v.Caption = QStringLiteral("Linie hinzufügen");
             v.Rows = {{"Anfang", "10", "20"}, {"Ende", "30", "40"}, {"Mitte", "50", "60"}};
             d->SetValues(v);
             return d;
         },
         // the labels are no cells to type into: the first coordinate is
         [](QDialog* D) { return static_cast<TEditGraphItemDlg*>(D)->Grid; }, nullptr, 0, 1},
    };
    TQtWarnings warnings;
    for (const TGridCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQtWarnings::Texts().clear();
        std::unique_ptr<QDialog> dlg(c.Make());
        QTableWidget* grid = c.Grid(dlg.get());
        const QString before = cell(grid, c.Row, c.Column);
        ASSERT_FALSE(before.isEmpty()) << "a value to type over";
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        if (c.Reach) c.Reach(dlg.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
        EXPECT_EQ(grid->currentRow(), c.Row);
        EXPECT_EQ(grid->currentColumn(), c.Column);

        type(QStringLiteral("71"));
        enter();
        type(QStringLiteral("8"));
        enter();
        EXPECT_EQ(cell(grid, c.Row, c.Column), "71") << "typing replaces " << before.toStdString();
        EXPECT_EQ(cell(grid, c.Row + 1, c.Column), "8");
        EXPECT_EQ(grid->currentRow(), c.Row + 2) << "Enter moves one row";
        EXPECT_EQ(grid->currentColumn(), c.Column);
        EXPECT_TRUE(dlg->isVisible()) << "Enter does not close the dialog";
        EXPECT_EQ(TQtWarnings::Texts(), QStringList());
    }
}

TEST(EditGrids, BlowCountsTypedFromAFieldSheetFillConsecutiveRows) {
    TQtWarnings warnings;
    TQtWarnings::Texts().clear();
    TDlgSchlagzahlen dlg;
    dlg.SetCells(QStringList(BlowCountRows, QStringLiteral("0")));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(QApplication::focusWidget(), dlg.GridData);
    for (const char* count : {"11", "12", "41"}) {
        type(QString::fromLatin1(count));
        enter();
    }
    // a wrong count mended: back up to it and type it again
    QTest::keyClick(dlg.GridData, Qt::Key_Up);
    type(QStringLiteral("14"));
    // the keypad's Enter as well
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    type(QStringLiteral("9"));
    dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ((std::vector<int32_t>(dlg.Counts().begin(), dlg.Counts().begin() + 6)),
              (std::vector<int32_t>{11, 12, 14, 9, 0, 0}));
    EXPECT_EQ(TQtWarnings::Texts(), QStringList());
}

TEST(EditGrids, TheDiagramTableAddsARowBelowItsLast) {
    TDlgEditDiagram dlg;
    dlg.SetGridRows({{"1", "5"}}, 2);
    ASSERT_EQ(dlg.GridData->rowCount(), 1);
    dlg.PageControl1->setCurrentIndex(0);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(QApplication::focusWidget(), dlg.GridData);
    for (const char* depth : {"2", "3"}) {
        type(QString::fromLatin1(depth));
        enter();
    }
    EXPECT_EQ(dlg.GridData->rowCount(), 3);
    EXPECT_EQ(cell(dlg.GridData, 0, 0), "2");
    EXPECT_EQ(cell(dlg.GridData, 1, 0), "3");
    EXPECT_EQ(dlg.GridData->currentRow(), 2);
}
