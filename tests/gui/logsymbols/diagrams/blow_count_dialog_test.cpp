// The blow-count table: counts typed and pasted, cells deleted, what is no count refused on OK,
// Cancel, and the printout to a PDF file.

#include "core/logsymbols/blow_count_diagram.h"
#include "gui/logsymbols/blow_count_dialog.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

// Records the text of a message and answers at once, so that no message box opens and blocks the
// test.
class TRecordedMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrOk;
    }
    QStringList Texts;
};

class BlowCountDialog : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecordedMessages>();
        // The raw pointer is taken before ownership moves to the message service; it is valid
        // until TearDown installs the old service again.
        Msgs = m.get();
        FOld = SetMessageService(std::move(m));
        // The settings are shared, so a copy is kept for TearDown. The comma set next is what the
        // row headings such as "0,0 - 0,1 m" are compared with.
        FFormat = DefaultFormatSettings();
        DefaultFormatSettings().DecimalSeparator = ',';
        RegisterBlowCountEditor([] { return QStringList{"Neubau", "BK 1"}; });
    }
    void TearDown() override {
        // An empty editor replaces the registered one under the class name of the diagram.
        RegisterEditor(QString::fromLatin1(TSchlagzahldiagramm::StaticClassName), {});
        SetMessageService(std::move(FOld));
        DefaultFormatSettings() = FFormat;
    }
    /// Runs Steps on the open dialog, then the diagram's Edit returns.
    int edit(TSchlagzahldiagramm& D, std::function<void(TDlgSchlagzahlen&)> Steps) {
        // Queued before Edit, because Edit blocks in the dialog's event loop. Steps therefore has
        // to end by closing the dialog, or Edit would not return.
        QTimer::singleShot(0, [Steps] {
            auto* dlg = qobject_cast<TDlgSchlagzahlen*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Steps(*dlg);
        });
        return D.Edit();
    }
    /// Types Text into the cell of Row as a user does (the cell's editor) and presses Return.
    static void type(TDlgSchlagzahlen& Dlg, int Row, const QString& Text) {
        Dlg.GridData->setCurrentCell(Row, 0);
        // Opens the editor inside the cell, so the text takes the same way as a user's input
        // instead of being set on the item.
        Dlg.GridData->editItem(Dlg.GridData->item(Row, 0));
        QLineEdit* editor = nullptr;
        // The open cell editor is looked up among the children of the viewport. Editors of cells
        // typed into before may still be there, so only a visible one counts.
        for (QLineEdit* e : Dlg.GridData->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Text);
        // Return commits the editor's text to the cell and closes the editor.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    TRecordedMessages* Msgs = nullptr;

private:
    std::unique_ptr<IMessageService> FOld;
    TFormatSettings FFormat;
};

TEST_F(BlowCountDialog, TypedCountsAreTakenOnOk) {
    TSchlagzahldiagramm d;
    d.SetBlows(5, 9);
    const int r = edit(d, [](TDlgSchlagzahlen& Dlg) {
        EXPECT_EQ(Dlg.windowTitle(), "Schlagzahlen eingeben");
        EXPECT_EQ(Dlg.GridData->rowCount(), 300);
        EXPECT_EQ(Dlg.GridData->verticalHeaderItem(0)->text(), "0,0 - 0,1 m");
        // 300 rows of 0.1 m each: row r covers r/10 to (r+1)/10 metres, so row 299 ends at 30,0.
        EXPECT_EQ(Dlg.GridData->verticalHeaderItem(299)->text(), "29,9 - 30,0 m");
        EXPECT_EQ(Dlg.GridData->horizontalHeaderItem(0)->text(), "Schlagzahl pro 0,1 m");
        EXPECT_EQ(Dlg.GridData->item(5, 0)->text(), "9");
        type(Dlg, 0, "12");
        EXPECT_EQ(Dlg.GridData->currentRow(), 1) << "Enter moves to the next cell";
        type(Dlg, 1, "7");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    EXPECT_EQ(d.Blows(0), 12);
    EXPECT_EQ(d.Blows(1), 7);
    EXPECT_EQ(d.Blows(5), 9);
}

TEST_F(BlowCountDialog, WhatIsNoCountIsNamedAndTheDialogStays) {
    TSchlagzahldiagramm d;
    d.SetBlows(0, 3);
    const int r = edit(d, [this](TDlgSchlagzahlen& Dlg) {
        Dlg.GridData->item(0, 0)->setText("20");
        // Row 4 is the one headed "0,4 - 0,5 m", the text the message has to contain.
        Dlg.GridData->item(4, 0)->setText("zwölf");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(Dlg.isVisible());
        ASSERT_EQ(Msgs->Texts.size(), 1);
        EXPECT_TRUE(Msgs->Texts[0].contains("0,4 - 0,5 m")) << Msgs->Texts[0].toStdString();
        EXPECT_EQ(Dlg.GridData->currentRow(), 4) << "the bad cell is shown";
        Dlg.GridData->item(4, 0)->setText("-2");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(Dlg.isVisible());
        // value(1) yields an empty string if there was no second message, so the check fails
        // instead of reading past the end.
        EXPECT_TRUE(Msgs->Texts.value(1).contains("Negative"));
        // An empty cell is accepted and counts as 0 blows.
        Dlg.GridData->item(4, 0)->setText("");
        Dlg.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(r, EditChanged);
    EXPECT_EQ(d.Blows(0), 20);
    EXPECT_EQ(d.Blows(4), 0);
}

TEST_F(BlowCountDialog, PasteCopyDeleteAndCancel) {
    TSchlagzahldiagramm d;
    d.SetBlows(0, 1);
    const int r = edit(d, [](TDlgSchlagzahlen& Dlg) {
        // pasted from row 297 on: four lines, the last one cut at the table's end
        QApplication::clipboard()->setText("5\t0,1 m\n6\n7\n8\n");
        Dlg.GridData->setCurrentCell(297, 0);
        Dlg.BtnPaste->click();
        // The table must not grow: rows 297 to 299 take 5, 6 and 7, and the 8 is dropped. Of the
        // first line only the part before the tab is used.
        EXPECT_EQ(Dlg.GridData->rowCount(), 300);
        EXPECT_EQ(Dlg.GridData->item(297, 0)->text(), "5");
        EXPECT_EQ(Dlg.GridData->item(299, 0)->text(), "7");
        // copied and deleted
        Dlg.GridData->setRangeSelected(QTableWidgetSelectionRange(297, 0, 298, 0), true);
        Dlg.BtnCopy->click();
        // One line for each selected row, every line with its own line break.
        EXPECT_EQ(QApplication::clipboard()->text(), "5\n6\n");
        Dlg.GridData->setFocus();
        QTest::keyClick(Dlg.GridData, Qt::Key_Delete);
        EXPECT_EQ(Dlg.GridData->item(297, 0)->text(), "");
        // Row 299 lies outside the selection, so Delete leaves it alone.
        EXPECT_EQ(Dlg.GridData->item(299, 0)->text(), "7");
        Dlg.Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(r, EditNothingDone);
    EXPECT_EQ(d.Blows(0), 1);
    EXPECT_EQ(d.Blows(299), 0) << "Cancel keeps every count";
}

// Counts the page objects in the raw bytes of a PDF file, or returns -1 if it cannot be opened.
// The character after "/Page" must not be an s, which keeps the "/Type /Pages" node of the page
// tree out of the count. Latin-1 turns each byte into one character, so binary parts do no harm.
int pdfPages(const QString& File) {
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

TEST_F(BlowCountDialog, PrintsToPdfDownToTheLastCount) {
    QTemporaryDir dir;
    // The dialog is used directly, without Edit or an event loop, because printing needs neither.
    TDlgSchlagzahlen dlg;
    dlg.ProjectName = "Neubau";
    dlg.BoreholeName = "BK 1";
    QStringList cells;
    for (int i = 0; i < 300; ++i)
        cells << "0";
    cells[0] = "4";
    // The last count is in row 12, so the rows after it are not printed and one page is enough.
    cells[12] = "9";
    dlg.SetCells(cells);
    const QString file = dir.filePath("schlag.pdf");
    // Takes the place of the printer dialog: it directs the output to a file, and returning true
    // lets the printing go on.
    dlg.ChoosePrinter = [&](QPrinter& P, QWidget*) {
        P.setOutputFormat(QPrinter::PdfFormat);
        P.setOutputFileName(file);
        return true;
    };
    dlg.BtnPrint->click();
    EXPECT_EQ(pdfPages(file), 1);

    // A count in the very last row makes the printout run through all 300 rows.
    cells[299] = "30";
    dlg.SetCells(cells);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("alle.pdf"));
    // PrintTo returns the number of pages, which is compared with the pages found in the file.
    const int pages = dlg.PrintTo(printer);
    EXPECT_GT(pages, 1) << "300 rows do not fit one page";
    EXPECT_EQ(pdfPages(dir.filePath("alle.pdf")), pages);

    // a cancelled printer choice prints nothing
    QFile::remove(file);
    dlg.ChoosePrinter = [](QPrinter&, QWidget*) { return false; };
    dlg.Print();
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
