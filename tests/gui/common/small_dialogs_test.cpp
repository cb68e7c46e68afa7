// The column selection ("Alle" and "Keine" never change the first entry) and the text entry dialog
// (the memo gets the focus, OK and "Abbrechen", the text as edited).

#include "gui/common/edit_text_dialog.h"
#include "gui/common/select_columns_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv::gui;

TEST(SelectColumnsDialog, AllAndNoneLeaveTheFirstEntry) {
    for (bool firstChecked : {true, false}) {
        TDlgSelectColumns d;
        d.AddColumn("Tiefe [m]", firstChecked, true);
        d.AddColumn("Beschreibung", true);
        d.AddColumn("Farbe", false);
        d.BtnNone->click();
        EXPECT_EQ(d.Checked(0), firstChecked);
        EXPECT_FALSE(d.Checked(1));
        EXPECT_FALSE(d.Checked(2));
        d.BtnAll->click();
        EXPECT_EQ(d.Checked(0), firstChecked);
        EXPECT_TRUE(d.Checked(1));
        EXPECT_TRUE(d.Checked(2));
    }
    TDlgSelectColumns d;
    EXPECT_EQ(d.windowTitle(), "Spalten in der Tabelle");
    EXPECT_EQ(d.CBDefault->text(), "als Vorgabe speichern");
    EXPECT_FALSE(d.Checked(5)); // no such entry
}

TEST(EditTextDialog, TheMemoHasTheFocusAndOkGivesTheEditedText) {
    TEditTextDlg d;
    EXPECT_EQ(d.windowTitle(), "Text eingeben");
    EXPECT_EQ(d.minimumSize(), QSize(200, 150));
    d.SetText("Zeile 1\nZeile 2");
    EXPECT_EQ(d.Memo1->textCursor().selectedText().size(), 15);
    bool focused = false;
    QString ok, cancel;
    QTimer::singleShot(0, &d, [&] {
        focused = d.focusWidget() == d.Memo1;
        ok = d.Buttons->button(QDialogButtonBox::Ok)->text();
        cancel = d.Buttons->button(QDialogButtonBox::Cancel)->text();
        d.Memo1->insertPlainText("neu\nzweite Zeile");
        d.Buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(focused);
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Abbrechen");
    // lines are separated as in the documents, which the paper drawing breaks at
    EXPECT_EQ(d.Text(), "neu\r\nzweite Zeile");
    d.SetText("a\r\nb");
    EXPECT_EQ(d.Memo1->toPlainText(), "a\nb");
    EXPECT_EQ(d.Text(), "a\r\nb");
}
