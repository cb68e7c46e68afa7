// The dialog "Felder": Cancel changes nothing, OK takes everything over and writes the entries files
// once, an import shows the imported definitions and keeps this computer's entries files.

#include "core/foundation/kvd_types.h"
#include "gui/settings/user_fields_dialog.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;
using namespace Qt::StringLiterals;

namespace {

/// Runs Change on the dialog that opens next, then presses the button.
void whenOpen(std::function<void(TDlgFelder*)> Change, QDialogButtonBox::StandardButton Button) {
    // Execute blocks in the dialog's own event loop, so the edit has to be queued before it is
    // called; the zero timer fires once that loop runs. Both arguments are captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<TDlgFelder*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda, so the null pointer is never used.
        ASSERT_NE(dlg, nullptr);
        Change(dlg);
        dlg->Buttons->button(Button)->click();
    });
}

QByteArray readFile(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The cast is unchecked: the index must belong to a list field. The tests use it with 1 and 2.
TUserListField* listField(int I) {
    return static_cast<TUserListField*>(FieldsList().Field(I));
}

/// The user's edits: tick "Dezimalzahl", caption and entries of "Text mit Auswahlliste".
void edit(TDlgFelder* D) {
    EXPECT_EQ(D->windowTitle(), "Felder");
    ASSERT_EQ(D->CheckListFields->count(), 6);
    EXPECT_EQ(D->CheckListFields->item(1)->text(), "Text mit Auswahlliste");
    // Row 3 is ticked because SetUp enabled that field; the dialog must show the state of the
    // global list.
    EXPECT_EQ(D->CheckListFields->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(D->CheckListFields->item(4)->checkState(), Qt::Unchecked);
    D->CheckListFields->item(5)->setCheckState(Qt::Checked);
    // Selecting a row loads its caption and entries into the two editors, so the row has to be
    // chosen before anything is typed.
    D->CheckListFields->setCurrentRow(1);
    EXPECT_TRUE(D->MemoFieldItems->isEnabled());
    EXPECT_EQ(D->MemoFieldItems->toPlainText(), "alt");
    D->EditFieldCaption->setText(u"Farbe"_s);
    // The line break at the end must not become a fourth, empty entry: the OK test expects exactly
    // three strings.
    D->MemoFieldItems->setPlainText(u"braun\ngrau\ngelb\n"_s);
    // Nothing reaches the program's fields or the entries file while the dialog is open.
    EXPECT_EQ(FieldsList().Field(1)->Caption(), "");
    EXPECT_EQ(readFile(listField(1)->StringsFilename()), "alt\r\n");
    // Leaving row 1 must keep what was typed there. The button is pressed with row 3 current, and
    // OK still has to take over "Farbe" and the three colours.
    D->CheckListFields->setCurrentRow(3);
    EXPECT_FALSE(D->MemoFieldItems->isEnabled());
    EXPECT_FALSE(D->Label2->isEnabled());
    EXPECT_TRUE(D->MemoFieldItems->toPlainText().isEmpty());
}

// The field list and the data folder are global, so each test starts from a reset list in its own
// temporary folder and puts the old folder back at the end.
class FieldsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SavedDataFolder = DataFolder();
        // The folder is switched before the list is reset and the entries are saved, so that the
        // test works on the temporary folder and not on the user's data.
        SetDataFolder(Dir.filePath("data"));
        ResetFieldsList();
        listField(1)->SetStrings({u"alt"_s});
        listField(1)->SaveItems();
        FieldsList().Field(3)->SetEnabled(true);
    }
    void TearDown() override {
        // The folder goes back first, so that the list left for the next test is reset under the
        // original folder.
        SetDataFolder(SavedDataFolder);
        ResetFieldsList();
    }
    QTemporaryDir Dir;
    QString SavedDataFolder;
};

} // namespace

TEST_F(FieldsDialog, CancelChangesNothing) {
    whenOpen(edit, QDialogButtonBox::Cancel);
    EXPECT_EQ(TDlgFelder::Execute(), EditNothingDone);
    EXPECT_FALSE(FieldsList().Field(5)->Enabled());
    EXPECT_EQ(FieldsList().Field(1)->Caption(), "");
    EXPECT_EQ(listField(1)->Strings(), QStringList{u"alt"_s});
    EXPECT_EQ(readFile(listField(1)->StringsFilename()), "alt\r\n");
    // Field 2 was never saved, so a file appearing here would mean that Cancel had written
    // entries.
    EXPECT_EQ(readFile(listField(2)->StringsFilename()), "<none>");
}

TEST_F(FieldsDialog, OkTakesTheEditsOverAndWritesTheChangedEntriesFile) {
    whenOpen(edit, QDialogButtonBox::Ok);
    EXPECT_EQ(TDlgFelder::Execute(), EditChanged);
    EXPECT_TRUE(FieldsList().Field(5)->Enabled());
    EXPECT_TRUE(FieldsList().Field(3)->Enabled());
    EXPECT_EQ(FieldsList().Field(1)->Caption(), "Farbe");
    EXPECT_EQ(listField(1)->Strings(), (QStringList{u"braun"_s, u"grau"_s, u"gelb"_s}));
    EXPECT_EQ(readFile(listField(1)->StringsFilename()), "braun\r\ngrau\r\ngelb\r\n");
    EXPECT_EQ(readFile(listField(2)->StringsFilename()), "<none>"); // unchanged entries: no file written
}

TEST_F(FieldsDialog, ImportShowsTheFileAndOkKeepsOurEntriesFiles) {
    const QString kvf = Dir.filePath("fremd.KVF");
    {
        // The inner block closes the file, which flushes it before the dialog reads it.
        QFile f(kvf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Section Str1 belongs to field 0 and List to field 2, with the entries of the latter in
        // ListItems. The Filename comes from another computer and must not replace the local path.
        f.write("[Str1]\nVisible=1\nCaption=Bohrmeister\n"
                "[List]\nVisible=1\nCaption=Wetter\nFilename=C:\\ProgramData\\Terravon\\listbox.txt\n"
                "[ListItems]\nItem1=sonnig\nItem2=Regen\n");
    }
    const QString ourList = listField(2)->StringsFilename();
    // Capturing by reference is possible here because the lambda runs inside Execute, while the
    // locals of the test still exist.
    whenOpen(
        [&](TDlgFelder* d) {
            // The row is selected before the import, so the checks show that the editors are
            // refreshed for the row already current.
            d->CheckListFields->setCurrentRow(2);
            d->ImportFrom(kvf);
            EXPECT_EQ(d->CheckListFields->currentRow(), 2);
            EXPECT_EQ(d->EditFieldCaption->text(), "Wetter");
            EXPECT_EQ(d->MemoFieldItems->toPlainText(), "sonnig\nRegen");
            EXPECT_EQ(d->CheckListFields->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(d->CheckListFields->item(2)->checkState(), Qt::Checked);
            // The file has no section for this field, so its row is unticked after the import.
            EXPECT_EQ(d->CheckListFields->item(1)->checkState(), Qt::Unchecked);
            // Export of what is shown.
            d->ExportTo(Dir.filePath("wieder.KVF"));
        },
        QDialogButtonBox::Ok);
    EXPECT_EQ(TDlgFelder::Execute(), EditChanged);
    EXPECT_EQ(FieldsList().Field(0)->Caption(), "Bohrmeister");
    EXPECT_EQ(listField(2)->StringsFilename(), ourList);
    EXPECT_EQ(readFile(ourList), "sonnig\r\nRegen\r\n");
    // A fresh list reads the export back, independent of the global one. The export was made
    // before OK was pressed, so it must hold what the dialog showed and not the program's fields.
    TFieldsList again;
    again.LoadFromIniFile(Dir.filePath("wieder.KVF"));
    EXPECT_EQ(again.Field(2)->Caption(), "Wetter");
    EXPECT_EQ(static_cast<TUserListField*>(again.Field(2))->Strings(),
              (QStringList{u"sonnig"_s, u"Regen"_s}));
}

TEST_F(FieldsDialog, InformationTextLinksToExportAndImport) {
    // The dialog is only constructed, not executed: text, selected row and button captions must be
    // ready after the constructor.
    TDlgFelder d;
    // The href is what the label hands on when the link is clicked, so it has to stay fixed even
    // if the visible word changes.
    EXPECT_TRUE(d.InfoPanel->text().contains(u"<A href=\"Export\">exportieren</A>"_s));
    EXPECT_TRUE(d.InfoPanel->text().contains(u"<A href=\"Import\">importieren</A>"_s));
    EXPECT_EQ(d.CheckListFields->currentRow(), 0);
    EXPECT_EQ(d.Buttons->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
}
