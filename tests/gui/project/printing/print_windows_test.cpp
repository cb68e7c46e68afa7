// The windows of printing: the tile preview's figures and picture, the print-project dialog's list,
// "Alle auswählen" and the PDF box, the abort window's flag.
#include "gui/project/print_windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

// The sheet is given in tenths of a millimetre and the paper in whole millimetres: a PageWidth of
// 2970 must appear as "Breite: 297 mm" and an overlap of 200 as "20 mm". Two rows by two columns
// give the 4 pages named in the label.
TEST(PrintWindows, TilePreviewShowsTheSheetThePaperAndTheTiles) {
    TTilePreviewData d;
    d.PageWidth = 2970;
    d.PageHeight = 4200;
    d.PageOverlap = 200;
    d.NumberPageRows = 2;
    d.NumberPageCol = 2;
    d.PrinterName = "Koral Vist PDF";
    d.PaperWidthMM = 210;
    d.PaperHeightMM = 297;
    d.PrintableWidthMM = 200;
    d.PrintableHeightMM = 287;
    d.MarginLeftMM = d.MarginRightMM = d.MarginTopMM = d.MarginBottomMM = 5;
    d.Preview = QImage(297, 420, QImage::Format_RGB32);
    d.Preview.fill(Qt::white);
    TTilePrintPreview w(d);
    EXPECT_EQ(w.windowTitle(), "Kacheldruck");
    EXPECT_EQ(w.PageCountLabel->text(), "Die Druckausgabe erfolgt auf 4 Seiten");
    EXPECT_EQ(w.OKBtn->text(), "Drucken");
    QStringList texts;
    // The figures are looked up among all child labels, so the test does not depend on which label
    // carries which figure.
    for (QLabel* l : w.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("Überlappung: 20 mm"));
    EXPECT_TRUE(texts.contains("Breite: 297 mm"));
    EXPECT_TRUE(texts.contains("oben: 5.0 mm   unten: 5.0 mm"));
    w.resize(700, 500);
    w.show();
    QApplication::processEvents();
    // RGB32 has no alpha to differ, so pixels can be compared exactly with the qRgb values below.
    const QImage box = w.PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(w.grab().toImage(), "tile_preview");
    // the silver area and the white sheet are there
    EXPECT_GT(test::CountColor(box, qRgb(192, 192, 192), box.rect()), 100);
    EXPECT_GT(test::CountColor(box, qRgb(255, 255, 255), box.rect()), 1000);
}

TEST(PrintWindows, PrintProjectDialogListsCheckedBoreholesAndHidesThePdfBox) {
    TPrintProjectDlg dlg;
    TPrintProjectData d;
    d.Boreholes = QStringList{"BK 1", "BK 2", "BK 3"};
    d.Checked = {false, true, false};
    d.ShowPDF = false;
    dlg.SetData(d);
    EXPECT_TRUE(dlg.PrintProfilCB->isChecked());
    // isHidden tells that the box itself was hidden. isVisible would be false for every child
    // here, because the dialog is never shown.
    EXPECT_TRUE(dlg.CBoxPDF->isHidden());
    EXPECT_EQ(dlg.SECopies->maximum(), 100);
    TPrintProjectData out = dlg.Data();
    EXPECT_EQ(out.Checked, (std::vector<bool>{false, true, false}));
    // The button ticks all entries and does not toggle them: BK 2 is already ticked and has to
    // stay so.
    dlg.BtnSelecttAll->click();
    dlg.PrintAusbauCB->setChecked(true);
    dlg.SECopies->setValue(3);
    out = dlg.Data();
    EXPECT_EQ(out.Checked, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(out.PrintAusbau);
    EXPECT_EQ(out.Copies, 3);
    EXPECT_FALSE(out.ShowPDF);
}

TEST(PrintWindows, AbortWindowClearsItsFlagWhenShownAndSetsItOnCancel) {
    TAbortPrintingWnd w;
    // Stale values from an earlier run are set up first, so that only a reset on showing can
    // explain the false flag and the 0 below.
    w.FAborted = true;
    w.ProgressBar1->setValue(50);
    w.show();
    EXPECT_FALSE(w.FAborted);
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    w.CancelBtn->click();
    EXPECT_TRUE(w.FAborted);
    EXPECT_FALSE(w.isVisible());
}
