// The diagram's properties dialog: data pasted, an axis changed in its panels, "Übernehmen", a fit
// line dragged in the preview, Cancel after "Übernehmen", OK keeping a spline, the import of a
// text file, undo and redo of the table, and rows inserted into it, also while a cell is edited.

#include "core/logsymbols/diagram_symbol.h"
#include "gui/chart/chart_widget.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/logsymbols/diagram_properties_dialog.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

class DiagramDialog : public ::testing::Test {
protected:
    void SetUp() override {
        FFormat = DefaultFormatSettings();
        DefaultFormatSettings().DecimalSeparator = ',';
        RegisterDiagramEditor({});
        D.SetDepth(0);
        D.SetSndDepth(3);
        D.SetSndText("Spitzendruck");
        D.OnApplySettings = [this](TObject*) { ++Applied; };
    }
    void TearDown() override {
        RegisterEditor(QString::fromLatin1(TKVChart::StaticClassName), {});
        DefaultFormatSettings() = FFormat;
    }
    int edit(std::function<void(TDlgEditDiagram&)> Steps) {
        QTimer::singleShot(0, [Steps] {
            auto* dlg = qobject_cast<TDlgEditDiagram*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Steps(*dlg);
        });
        return D.Edit();
    }
    /// Types Text into the panel's text-with-choices item and presses Return.
    static void typeInto(TDlgEditDiagram& Dlg, int Panel, int Tag, const QString& Text) {
        Dlg.PageControl1->setCurrentIndex(1);
        Dlg.InspectorBar1->SetPanelExpanded(Panel, true);
        auto* box = qobject_cast<QComboBox*>(Dlg.InspectorBar1->Editor(Dlg.ItemByTag(Panel, Tag)));
        ASSERT_NE(box, nullptr);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), Text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }

    TKVChart D;
    int Applied = 0;

private:
    TFormatSettings FFormat;
};

TEST_F(DiagramDialog, PastedDataAndAxesApplyThenCancelKeepsThem) {
    const int r = edit([this](TDlgEditDiagram& Dlg) {
        EXPECT_EQ(Dlg.windowTitle(), "Eigenschaften des Diagramms");
        EXPECT_EQ(Dlg.GridData->rowCount(), 50);
        EXPECT_EQ(Dlg.GridData->horizontalHeaderItem(0)->text(), "Tiefe [m]");
        EXPECT_TRUE(Dlg.RBLine->isChecked());
        // rows out of depth order, one without a value
        QApplication::clipboard()->setText("2\t3\n0,5\t12,5\n1\t\n0\t4\n");
        Dlg.GridData->setCurrentCell(0, 0);
        Dlg.BtnPaste->click();
        typeInto(Dlg, TDiagramDialogModel::piValueAxis, 5, "20");
        typeInto(Dlg, TDiagramDialogModel::piDepthAxis, 3, "0,5");
        Dlg.BtnApply->click();
        EXPECT_EQ(Applied, 1);
        ASSERT_EQ(D.Data()->Rows(), 3);
        EXPECT_EQ((*D.Data())(0, 0), 0);
        EXPECT_EQ((*D.Data())(1, 1), 12.5);
        EXPECT_EQ((*D.Data())(2, 0), 2);
        EXPECT_EQ(D.Chart()->TopAxis()->Max(), 20);
        EXPECT_FALSE(D.Chart()->TopAxis()->MaxAuto());
        EXPECT_EQ(D.Chart()->LeftAxis()->Min(), 0.5);
        // the preview took the same
        EXPECT_EQ(Dlg.PreviewChart()->TopAxis()->Max(), 20);

        // the fit line of the preview follows the mouse
        TChartWidget& w = *Dlg.TVChart1;
        TTVLine& line = *Dlg.PreviewChart()->FitLine();
        line.SetVisible(true);
        line.SetA(0);
        line.SetB(1.5);
        w.Grab();
        QTest::mousePress(&w, Qt::LeftButton, {}, w.ValueToPixel(10, 1.5));
        QTest::mouseMove(&w, w.ValueToPixel(10, 2));
        QTest::mouseRelease(&w, Qt::LeftButton, {}, w.ValueToPixel(10, 2));
        EXPECT_NEAR(line.B(), 2, 0.05);
        line.SetVisible(false);

        Dlg.Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(r, EditNothingDone);
    EXPECT_EQ(D.Data()->Rows(), 3) << "what was applied stays after Cancel";
    EXPECT_EQ(Applied, 1);
}

TEST_F(DiagramDialog, OkAppliesAndKeepsASpline) {
    D.SetText("0;1,1;2,2;3");
    D.SetStyle(dlSpline);
    const int r = edit([](TDlgEditDiagram& Dlg) {
        EXPECT_TRUE(Dlg.RBLine->isChecked());
        EXPECT_EQ(Dlg.GridData->rowCount(), 53);
        EXPECT_EQ(Dlg.GridData->item(2, 1)->text(), "3");
        Dlg.GridData->item(2, 1)->setText("4");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    EXPECT_EQ(Applied, 1);
    EXPECT_EQ(D.Style(), dlSpline);
    EXPECT_EQ((*D.Data())(2, 1), 4);

    edit([](TDlgEditDiagram& Dlg) {
        Dlg.RBHisto->click();
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(D.Style(), dlHistogram);
}

TEST_F(DiagramDialog, TheTableUndoesAndRedoesTypingPastingAndClearing) {
    D.SetText("0;1,1;2");
    const int r = edit([](TDlgEditDiagram& Dlg) {
        QTableWidget& g = *Dlg.GridData;
        auto cell = [&g](int Row, int Col) {
            return g.item(Row, Col) ? g.item(Row, Col)->text() : QString();
        };
        g.setFocus();
        EXPECT_FALSE(Dlg.Undo()) << "what the dialog was opened with is no change";
        // typed into a cell
        g.setCurrentCell(1, 1);
        QTest::keyClicks(&g, "7");
        QTest::keyClick(g.focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor closes and the next row is current
        ASSERT_EQ(cell(1, 1), "7");
        // pasted over two rows, then a cell cleared
        QApplication::clipboard()->setText("3\t9\n4\t8\n");
        g.setCurrentCell(2, 0);
        Dlg.PasteSelection();
        g.setCurrentCell(0, 1);
        QTest::keyClick(&g, Qt::Key_Delete);
        EXPECT_EQ(cell(0, 1), "");
        EXPECT_EQ(cell(3, 1), "8");

        // each change is taken back in turn, with Ctrl+Z in the table
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(0, 1), "1");
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(2, 0), "");
        EXPECT_EQ(cell(3, 1), "");
        EXPECT_EQ(cell(1, 1), "7");
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), "2");
        EXPECT_FALSE(Dlg.Undo());
        // and made again with Ctrl+Y
        QTest::keyClick(&g, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), "7");
        QTest::keyClick(&g, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(cell(3, 1), "8");
        // a new change after an undo ends what could be redone
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        g.setCurrentCell(0, 0);
        QTest::keyClick(&g, Qt::Key_Delete);
        EXPECT_FALSE(Dlg.Redo());
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    // the table as left: the first row's depth cleared, the second row's value typed
    ASSERT_EQ(D.Data()->Rows(), 1);
    EXPECT_EQ((*D.Data())(0, 0), 1);
    EXPECT_EQ((*D.Data())(0, 1), 7);
}

TEST_F(DiagramDialog, RowsAreInsertedWithTheKeysAndTheContextMenuAndCanBeUndone) {
    D.SetText("0;1,1;2,2;3");
    const int r = edit([](TDlgEditDiagram& Dlg) {
        QTableWidget& g = *Dlg.GridData;
        auto cell = [&g](int Row, int Col) {
            return g.item(Row, Col) ? g.item(Row, Col)->text() : QString();
        };
        // the first key opens the cell's editor, the others go to it
        auto type = [&g](const QString& Text) {
            QTest::keyClicks(&g, Text.left(1));
            QTest::keyClicks(g.focusWidget(), Text.mid(1));
        };
        const int rows = g.rowCount();
        g.setFocus();
        // Insert puts an empty row above the current one
        g.setCurrentCell(1, 0);
        QTest::keyClick(&g, Qt::Key_Insert);
        EXPECT_EQ(g.rowCount(), rows + 1);
        EXPECT_EQ(g.currentRow(), 1);
        EXPECT_EQ(cell(1, 0), "");
        EXPECT_EQ(cell(2, 0), "1");
        EXPECT_EQ(g.model()->headerData(2, Qt::Vertical).toString(), "3");
        // a cell being typed keeps its text when Insert comes while it is edited
        type("0,5");
        QTest::keyClick(g.focusWidget(), Qt::Key_Insert);
        EXPECT_EQ(cell(1, 0), "");
        EXPECT_EQ(cell(2, 0), "0,5");
        EXPECT_EQ(cell(3, 0), "1");
        // Ctrl+Z takes the row back, the typed text stays
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 0), "0,5");
        EXPECT_EQ(cell(2, 0), "1");
        g.setCurrentCell(1, 1);
        QTest::keyClicks(&g, "7");
        QTest::keyClick(g.focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor closes and the next row is current

        // Ctrl++ above the first row
        g.setFocus();
        g.setCurrentCell(0, 1);
        QTest::keyClick(&g, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(cell(0, 0), "");
        EXPECT_EQ(cell(1, 0), "0");
        EXPECT_EQ(g.currentRow(), 0);

        // "Zeile einfügen" of the context menu, at the row clicked with the right button
        const QPoint at = g.visualItemRect(g.item(3, 0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(g.viewport(), &click);
        ASSERT_TRUE(Dlg.GridMenu->isVisible());
        EXPECT_EQ(g.currentRow(), 3);
        ASSERT_EQ(Dlg.GridMenu->actions().value(0), Dlg.ActionInsertRow);
        EXPECT_EQ(Dlg.ActionInsertRow->text(), "Zeile einfügen");
        Dlg.ActionInsertRow->trigger();
        Dlg.GridMenu->hide();
        EXPECT_EQ(cell(3, 0), "");
        EXPECT_EQ(cell(4, 0), "1");
        g.setFocus();
        type("1,5");
        QTest::keyClick(g.focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor closes and the next row is current
        g.setCurrentCell(3, 1);
        QTest::keyClicks(&g, "9");
        QTest::keyClick(g.focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor closes and the next row is current
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    // the empty row from Ctrl++ is no data; the typed rows are
    ASSERT_EQ(D.Data()->Rows(), 5);
    const double expected[][2] = {{0, 1}, {0.5, 7}, {1, 2}, {1.5, 9}, {2, 3}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ((*D.Data())(i, 0), expected[i][0]) << i;
        EXPECT_EQ((*D.Data())(i, 1), expected[i][1]) << i;
    }
}

TEST_F(DiagramDialog, TheTablesKeysActWhileACellIsBeingEdited) {
    D.SetText("0;1,1;2");
    const int r = edit([](TDlgEditDiagram& Dlg) {
        QTableWidget& g = *Dlg.GridData;
        auto cell = [&g](int Row, int Col) {
            return g.item(Row, Col) ? g.item(Row, Col)->text() : QString();
        };
        // keys go where the user is: the table, or the editor a cell has opened
        auto key = [&Dlg](Qt::Key Key, Qt::KeyboardModifiers Mods = {}) {
            QTest::keyClick(Dlg.focusWidget(), Key, Mods);
            QApplication::processEvents(); // the editor closes after Enter
        };
        auto cellsWith = [&](const QString& Text) {
            int n = 0;
            for (int row = 0; row < g.rowCount(); ++row)
                n += cell(row, 0).contains(Text) + cell(row, 1).contains(Text);
            return n;
        };
        Dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg));
        Dlg.PageControl1->setCurrentIndex(0); // "Daten"
        g.setFocus();
        g.setCurrentCell(2, 0);

        // values typed with Enter go into the rows one below the other
        for (const char* depth : {"2", "3", "4"}) {
            QTest::keyClicks(Dlg.focusWidget(), QString::fromLatin1(depth));
            key(Qt::Key_Return);
        }
        EXPECT_EQ(cell(2, 0), "2");
        EXPECT_EQ(cell(3, 0), "3");
        EXPECT_EQ(cell(4, 0), "4");
        EXPECT_EQ(g.currentRow(), 5);

        // Ctrl++ on the keypad with a cell's editor open: a row, no "+" in any cell
        g.setCurrentCell(1, 1);
        key(Qt::Key_F2);
        ASSERT_NE(g.indexWidget(g.currentIndex()), nullptr) << "F2 opens the cell's editor";
        ASSERT_EQ(Dlg.focusWidget(), g.indexWidget(g.currentIndex()));
        key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(cell(1, 1), "");
        EXPECT_EQ(cell(2, 1), "2");
        EXPECT_EQ(cellsWith("+"), 0);
        EXPECT_EQ(g.currentRow(), 1);
        // Ctrl+Z and Ctrl+Y right after it, where the focus is, take the row back and make it again
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), "2");
        EXPECT_EQ(cell(4, 0), "4");
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), "");
        EXPECT_EQ(cell(2, 1), "2");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(1, 1), "2");

        // typing in an editor is taken back first, then the table's last step
        g.setCurrentCell(0, 1);
        QTest::keyClicks(Dlg.focusWidget(), "7");
        auto* line = qobject_cast<QLineEdit*>(Dlg.focusWidget());
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, "7");
        EXPECT_EQ(line->text(), "77");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(line->text(), "1");
        EXPECT_EQ(cell(4, 0), "4");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(4, 0), "");
        EXPECT_EQ(cell(0, 1), "1");
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(cell(4, 0), "4");

        // a right click inside a selection: the row goes in at the clicked row
        g.setCurrentCell(2, 0);
        g.setRangeSelected(QTableWidgetSelectionRange(2, 0, 4, 1), true);
        const QPoint at = g.visualItemRect(g.item(4, 0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
        QApplication::sendEvent(g.viewport(), &click);
        ASSERT_TRUE(Dlg.GridMenu->isVisible());
        Dlg.ActionInsertRow->trigger();
        Dlg.GridMenu->hide();
        EXPECT_EQ(cell(3, 0), "3");
        EXPECT_EQ(cell(4, 0), "");
        EXPECT_EQ(cell(5, 0), "4");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    // the typed rows have depths and no values: no data; the rows opened with are kept
    ASSERT_EQ(D.Data()->Rows(), 2);
    EXPECT_EQ((*D.Data())(1, 1), 2);
}

TEST_F(DiagramDialog, ImportsATextFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("werte.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Nr;Tiefe;Wert\n1;0,5;10\n2;1,5;20\n3;2,5;15\n");
    }
    edit([&](TDlgEditDiagram& Dlg) {
        Dlg.ChooseFile = [&](QWidget*) { return file; };
        Dlg.BtnImport->click();
        EXPECT_EQ(Dlg.GridData->item(1, 0)->text(), "0,5");
        EXPECT_EQ(Dlg.GridData->item(3, 1)->text(), "15");
        EXPECT_EQ(Dlg.GridData->horizontalHeaderItem(1)->text(), "Wert");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(D.Data()->Rows(), 3) << "the heading row is no data";
    EXPECT_EQ((*D.Data())(2, 0), 2.5);

    // a workbook without a reader is refused with a message
    TDlgEditDiagram dlg;
    EXPECT_FALSE(dlg.ImportFile(dir.filePath("mappe.xls")));
}

} // namespace
