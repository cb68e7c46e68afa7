// The property dialogs of the legend tables: what they show, OK and cancel, and a data file that
// cannot be written.

#include "core/foundation/kvd_types.h"
#include "core/logsymbols/legend_tables.h"
#include "gui/logsymbols/legend_table_dialogs.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

// Swaps the data folder for a temporary copy as long as it lives, so a test that presses OK
// changes only its own files. Create it before the table under test, because tables get their
// contents from the data folder. Dir is declared before Saved and removed after the destructor's
// body, so the old folder is set again before the temporary one disappears.
struct OwnDataFolder {
    OwnDataFolder() : Saved(kv::DataFolder()) {
        SetDataFolder(Dir.path());
        for (const char* name : {"soilgrp1.TXT", "soilgrp2.TXT", "soilcls1.TXT", "soilcls2.TXT"})
            QFile::copy(QStringLiteral(KV_DATA_DIR "/") + name, Dir.filePath(name));
    }
    ~OwnDataFolder() { SetDataFolder(Saved); }
    QTemporaryDir Dir;
    QString Saved;
};

// Call this before Edit(), which blocks in the dialog's own event loop: the zero timer fires only
// inside that loop, when the dialog is the active modal widget. Change is copied into the timer's
// lambda and has to end by closing the dialog, otherwise Edit() does not return.
template <class D> void whenOpen(std::function<void(D*)> Change) {
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Change(dlg);
    });
}

void press(QDialog* Dlg, QDialogButtonBox::StandardButton Button) {
    Dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
}

// Sets a new item instead of changing the old one's text, because an empty grid cell may have no
// item at all. The grid owns the new item and deletes the one it replaces.
void setCell(QTableWidget* G, int R, int C, const QString& Text) {
    G->setItem(R, C, new QTableWidgetItem(Text));
}

} // namespace

TEST(LegendTableDialogs, ProbingDevices) {
    OwnDataFolder data;
    RegisterLegendTableEditors();
    TRamTable t;
    whenOpen<TRamTableDlg>([](TRamTableDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Eigenschaften Sondiergerätetabelle");
        EXPECT_EQ(dlg->TitelEdit->text(), "Sondiergeräte nach DIN 4094");
        EXPECT_EQ(dlg->TableGrid->rowCount(), 6);
        EXPECT_EQ(dlg->TableGrid->columnCount(), 7);
        EXPECT_EQ(dlg->TableGrid->item(4, 0)->text(), "Fallhöhe [m]");
        dlg->TitelEdit->setText("anders");
        press(dlg, QDialogButtonBox::Cancel);
    });
    // Edit() answers 2 after Cancel and 1 after OK. The title typed before Cancel must not reach
    // the table.
    EXPECT_EQ(t.Edit(), 2);
    EXPECT_EQ(t.Titel(), "Sondiergeräte nach DIN 4094");
    whenOpen<TRamTableDlg>([](TRamTableDlg* dlg) {
        dlg->TitelEdit->setText("Geräte");
        setCell(dlg->TableGrid, 1, 1, "11");
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(t.Edit(), 1);
    EXPECT_EQ(t.Titel(), "Geräte");
    EXPECT_EQ(t.Cell(1, 1), "11");
    EXPECT_EQ(TRamTable().Cell(1, 1), "11"); // kept in the data file
}

TEST(LegendTableDialogs, SoilGroupsAndClasses) {
    OwnDataFolder data;
    RegisterLegendTableEditors();
    TSoilClassTable c;
    whenOpen<TSoilGrpDlg>([](TSoilGrpDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Eigenschaften der Bodenklasse-Tabelle");
        EXPECT_EQ(dlg->TableGrid->rowCount(), 50);
        EXPECT_EQ(dlg->TableGrid->item(0, 1)->text(), "Oberboden");
        // Index 7 is the eighth row, so eight codes are expected after OK. The blank rows among
        // the grid's 50 do not count as codes.
        setCell(dlg->TableGrid, 7, 0, "8");
        setCell(dlg->TableGrid, 7, 1, "neu");
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(c.Edit(), 1);
    EXPECT_EQ(c.Codes().size(), 8);
    EXPECT_EQ(TSoilClassTable().Description(7), "neu");

    // the data file cannot be written: the error is shown, the dialog stays open, nothing changes
    test::TMessageCapture capture;
    TSoilGroupTable g;
    // A directory with the file's name makes opening it for writing fail whatever rights the user
    // running the test has. The table g is built before that, while the file is still in place.
    QFile::remove(data.Dir.filePath("soilgrp2.TXT"));
    ASSERT_TRUE(QDir(data.Dir.path()).mkdir("soilgrp2.TXT"));
    whenOpen<TSoilGrpDlg>([&capture](TSoilGrpDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Eigenschaften der Bodengruppentabelle");
        setCell(dlg->TableGrid, 0, 0, "XX");
        press(dlg, QDialogButtonBox::Ok);
        // The click on OK returns with the dialog still open, so the same lambda can look at the
        // captured message and then has to press Cancel itself to let Edit() return.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(capture.Messages->Texts.size(), 1);
        press(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(g.Edit(), 2);
    EXPECT_EQ(g.Codes().value(0), "GE");
}

TEST(LegendTableDialogs, SizeAndShare) {
    RegisterLegendTableEditors();
    TSizeAndShare s;
    whenOpen<TSizeAndShareDlg>([](TSizeAndShareDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Korngrößenbereich und Nebenanteile");
        EXPECT_EQ(dlg->SizeGrid->rowCount(), 3);
        EXPECT_EQ(dlg->ShareGrid->item(1, 0)->text(), QString(QChar(0xAF)));
        dlg->ShareTitelEdit->setText("Anteile");
        setCell(dlg->SizeGrid, 2, 1, "- gröber");
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(s.Edit(), 1);
    // Both changed values arrive in the object, one from each half of the dialog, while the size
    // title, which was not touched, keeps its text.
    EXPECT_EQ(s.ShareTitel, "Anteile");
    EXPECT_EQ(s.SizeTable[2].value(1), "- gröber");
    EXPECT_EQ(s.SizeTitel, "Korngrößenbereich");
}
