/*
 * Drives the modal page setup dialog from inside its own event loop and then checks what
 * TPageSetup holds. A test queues its steps with whenOpen and then calls Execute, which does not
 * return until those steps have closed the dialog, so the steps have to be queued first.
 * SamplePage supplies the starting values and expectUnchanged compares with the same numbers, so
 * the two must change together. The editor has to be registered before Execute, and the last test
 * takes the registration back.
 */
#include "gui/foundation/page_setup_dialog.h"
#include "gui/foundation/paper_size_dialog.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

/// Runs Change on the page dialog once it is open.
void whenOpen(std::function<void(TPageSetupDlg*)> Change) {
    // The timer fires once the dialog's event loop runs. By then whenOpen has returned, so Change
    // is captured by copy.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<TPageSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Change(dlg);
    });
}

// The click is handled synchronously: when press returns, the dialog has already closed or refused
// the values.
void press(QDialog* Dlg, QDialogButtonBox::StandardButton Button) {
    Dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
}

TPageSetup SamplePage() {
    TPageSetup p;
    // Four different numbers, so that two swapped sides would be noticed.
    p.SetMargin(TRect{11, 12, 13, 14});
    p.SetOrientation(poLandscape);
    p.SetPaperSize(pdDINA3);
    p.SetUserSize(100, 150);
    p.SetHelpContext(42);
    return p;
}

void expectUnchanged(const TPageSetup& P) {
    EXPECT_EQ(P.Margin(), (TRect{11, 12, 13, 14}));
    EXPECT_EQ(P.Orientation(), poLandscape);
    EXPECT_EQ(P.PaperSize(), pdDINA3);
    EXPECT_EQ(P.UserSizeX(), 100);
    EXPECT_EQ(P.UserSizeY(), 150);
}

} // namespace

TEST(PageSetupDialog, ShowsThePageAndTakesEverythingOnOk) {
    RegisterPageSetupEditor();
    TPageSetup page = SamplePage();
    whenOpen([](TPageSetupDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Seite einrichten");
        EXPECT_EQ(dlg->PaperSizeCB->count(), 11);
        // The paper size constants double as row numbers of the combo box, so its entries have to
        // keep the order of the constants.
        EXPECT_EQ(dlg->PaperSizeCB->itemText(pdUser), "Benutzerdefinierte Größe...");
        EXPECT_EQ(dlg->PaperSizeCB->currentIndex(), pdDINA3);
        EXPECT_EQ(dlg->MarginLeftEdit->text(), "11");
        EXPECT_EQ(dlg->MarginTopEdit->text(), "12");
        EXPECT_EQ(dlg->MarginRightEdit->text(), "13");
        EXPECT_EQ(dlg->MarginBottomEdit->text(), "14");
        EXPECT_TRUE(dlg->LandscapeRB->isChecked());
        EXPECT_EQ(dlg->UserSizeX, 100);
        EXPECT_EQ(dlg->HelpContext, 42);
        // Blanks around a number are tolerated: " 25 " arrives as margin 25. A negative margin
        // such as -3 is accepted too.
        dlg->MarginLeftEdit->setText(" 25 ");
        dlg->MarginBottomEdit->setText("-3");
        dlg->PortraitRB->setChecked(true);
        dlg->PaperSizeCB->setCurrentIndex(pdLetter);
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(page.Execute());
    EXPECT_EQ(page.Margin(), (TRect{25, 12, 13, -3}));
    EXPECT_EQ(page.Orientation(), poPortrait);
    EXPECT_EQ(page.PaperSize(), pdLetter);
    // SizeX follows the chosen paper, 216 for pdLetter, while the stored user size stays at 100
    // although it is not in use.
    EXPECT_EQ(page.SizeX(), 216);
    EXPECT_EQ(page.UserSizeX(), 100);
}

TEST(PageSetupDialog, CancelChangesNothing) {
    RegisterPageSetupEditor();
    TPageSetup page = SamplePage();
    whenOpen([](TPageSetupDlg* dlg) {
        dlg->MarginLeftEdit->setText("99");
        dlg->PortraitRB->setChecked(true);
        dlg->PaperSizeCB->setCurrentIndex(pdDINA0);
        press(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(page.Execute());
    expectUnchanged(page);
}

TEST(PageSetupDialog, InvalidMarginKeepsTheDialogOpenAndTakesNothing) {
    RegisterPageSetupEditor();
    TPageSetup page = SamplePage();
    // The page is captured by reference so that it can be examined while the dialog is still open.
    whenOpen([&page](TPageSetupDlg* dlg) {
        dlg->MarginLeftEdit->setText("30");    // valid, before the bad field
        dlg->MarginBottomEdit->setText("1,5"); // not an integer
        dlg->PortraitRB->setChecked(true);
        press(dlg, QDialogButtonBox::Ok);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->ErrorLabel->isHidden());
        EXPECT_TRUE(dlg->ErrorLabel->text().contains("Unten")) << dlg->ErrorLabel->text().toStdString();
        EXPECT_TRUE(dlg->ErrorLabel->text().contains("1,5"));
        expectUnchanged(page); // not even the margins before it
        // An empty field is refused as well. The bottom field still holds "1,5", yet the message
        // now has to name the top margin.
        dlg->MarginTopEdit->setText("");
        press(dlg, QDialogButtonBox::Ok);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->ErrorLabel->text().contains("Oben"));
        // Without this Cancel the dialog would stay open and Execute would not return.
        press(dlg, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(page.Execute());
    expectUnchanged(page);

    // A second run on the same page: a refused OK must not stop a later OK once the field is
    // corrected.
    whenOpen([](TPageSetupDlg* dlg) {
        dlg->MarginBottomEdit->setText("abc");
        press(dlg, QDialogButtonBox::Ok);
        ASSERT_TRUE(dlg->isVisible());
        dlg->MarginBottomEdit->setText("7");
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(page.Execute());
    EXPECT_EQ(page.MarginBottom(), 7);
}

TEST(PageSetupDialog, UserSizeChoiceOpensTheSizeDialog) {
    RegisterPageSetupEditor();
    TPageSetup page = SamplePage();
    whenOpen([](TPageSetupDlg* dlg) {
        // Queued before the signal below, because the size dialog opens modally inside the handler
        // of activated and has to be closed from its own event loop.
        QTimer::singleShot(0, [] {
            auto* size = qobject_cast<TSizeDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(size, nullptr);
            EXPECT_EQ(size->windowTitle(), "Papiergröße");
            EXPECT_EQ(size->WidthEdit->value(), 100);
            EXPECT_EQ(size->HeightEdit->value(), 150);
            size->WidthEdit->setValue(5000); // the spinners stop at 0 and 1638
            EXPECT_EQ(size->WidthEdit->value(), 1638);
            size->HeightEdit->setValue(-5);
            EXPECT_EQ(size->HeightEdit->value(), 0);
            size->HeightEdit->setValue(420);
            size->reject(); // closed without OK: the values count all the same
        });
        dlg->PaperSizeCB->setCurrentIndex(pdUser);
        // Qt sends activated for a user's choice, not for setCurrentIndex, so the test emits it by
        // hand.
        emit dlg->PaperSizeCB->activated(pdUser);
        EXPECT_EQ(dlg->UserSizeX, 1638);
        EXPECT_EQ(dlg->UserSizeY, 420);
        // This emits the signal without moving the current row, so the combo box still stands on
        // pdUser when OK reads it.
        emit dlg->PaperSizeCB->activated(pdDINA5); // other entries open nothing
        press(dlg, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(page.Execute());
    EXPECT_EQ(page.PaperSize(), pdUser);
    EXPECT_EQ(page.SizeX(), 1638);
    EXPECT_EQ(page.SizeY(), 420);
    // An empty editor replaces the registered one, so the registration does not carry over into
    // later tests.
    RegisterEditor("TPageSetup", {});
}
