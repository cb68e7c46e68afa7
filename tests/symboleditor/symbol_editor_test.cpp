/*
 * Drives the symbol editor's window and its dialogs as a user would, and checks the result in the
 * library, the tree, the saved file, the clipboard and the messages shown. The fixture swaps the
 * file dialogs, clipboard and message service for scripted ones, so a test sets an answer or a
 * file name before the step that asks for it. Real modal dialogs block the call that opens them;
 * whenOpen and whenModal therefore queue the reaction first, and the dialog's own event loop runs
 * it. Saved libraries are read back through TSymbolList::CreateFromStream.
 */
#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/edit_graph_item_dialog.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "platform/clipboard/clipboard.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"
#include "symboleditor/language_menu.h"
#include "symboleditor/symbol_editor_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::symed;
using kv::gui::TEditGraphItemDlg;
using kv::gui::TEditSymbolDlg;

namespace {

/// Runs Change on the dialog that opens next, then presses the button.
void whenOpen(std::function<void(QDialog*)> Change, QDialogButtonBox::StandardButton Button) {
    // The timer fires in the event loop of the dialog that the caller opens next, so the call goes
    // before that step. It looks once; with no dialog open the assertion ends just the lambda. The
    // capture is by value because whenOpen has returned by then.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Change(dlg);
        dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
    });
}

/// Runs Step on the modal window of type W once it is the active one (a nested dialog, a warning).
template <class W> void whenModal(std::function<void(W*)> Step, int Tries = 200) {
    // Looks again on a later turn of the event loop until a W is on top, so a window of another
    // type may still be closing or opening. The default 200 allows 201 looks, the last with Tries
    // at 0, which then fails.
    QTimer::singleShot(0, [=] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) return Step(w);
        ASSERT_GT(Tries, 0) << "no such window opened";
        whenModal<W>(Step, Tries - 1);
    });
}

void pressButton(QWidget* Dlg, QDialogButtonBox::StandardButton Button) {
    Dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
}

std::unique_ptr<TSymbol> symbol(int32_t Id, const QString& Name, TSymbolKind Kind) {
    auto s = std::make_unique<TSymbol>();
    s->ID = Id;
    s->NameHBA = Name;
    // The abbreviation is the first letter, "Kies" giving "K"; the table test reads it back.
    s->ShortNameHBA = Name.left(1);
    s->Kind = Kind;
    auto* line = new TDrawLine;
    line->X1 = 10, line->Y1 = 10, line->X2 = 90, line->Y2 = 90;
    s->Add(line);
    return s;
}

/// A small library: Kies (soft rock), Sand (soft rock), Granit (hard rock), Brunnen (well).
QString writeLibrary(const QString& Path) {
    TSymbolList lib;
    lib.Add(symbol(1, "Kies", skSoftrock).release());
    lib.Add(symbol(2, "Sand", skSoftrock).release());
    lib.Add(symbol(30, "Granit", skHardrock).release());
    // Number 7 comes last, so the highest number, 30, is not the last symbol's: a next number
    // taken from the last entry would give 8 instead of 31.
    lib.Add(symbol(7, "Filterkies", skAusbau).release());
    lib.SaveToStream(Path);
    return Path;
}

// Gives each test a fresh window with a private clipboard, recorded messages and a temporary
// folder. What a user would answer is set in Msgs->Answer, SaveName and OpenName.
struct SymbolEditor : ::testing::Test {
    void SetUp() override {
        RegisterSymbolEditor();
        gui::RegisterDrawActionEditors();
        SetClipboardBackend(NewMemoryClipboard());
        auto m = std::make_unique<THeadlessMessages>();
        // The service takes ownership on the next line, so this plain pointer is for reading and
        // scripting and holds until TearDown replaces the service.
        Msgs = m.get();
        SetMessageService(std::move(m));
        Form = std::make_unique<TMainForm>();
        // The lambda reads SaveName when it is called, so a test can change it between two saves;
        // empty stands for a cancelled dialog.
        Form->ChooseSaveFile = [this](const QString&) { return SaveName; };
        Form->ChooseOpenFile = [this](bool& isV97) {
            isV97 = true;
            ++OpenDialogs;
            return OpenName;
        };
    }
    void TearDown() override {
        // The window goes first, while the messages and the clipboard it may still use are in
        // place.
        Form.reset();
        SetMessageService(nullptr);
        SetClipboardBackend(nullptr);
    }
    static void RegisterSymbolEditor() { gui::RegisterSymbolEditor(); }
    TSymbol* find(const QString& Name) const {
        // The first symbol with this main name wins, and null comes back when none has it; after a
        // rename, look for the new name.
        for (int32_t i = 0; i < Form->Symbollist()->Count(); ++i)
            if (Form->Symbollist()->Symbol(i)->NameHBA == Name) return Form->Symbollist()->Symbol(i);
        return nullptr;
    }

    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<TMainForm> Form;
    QString SaveName, OpenName;
    int OpenDialogs = 0;
};

} // namespace

TEST_F(SymbolEditor, OpensEditsSavesAndTheFileReadsBack) {
    QString file = writeLibrary(Dir.filePath("lib.syb"));
    ASSERT_TRUE(Form->Open(file, true));
    EXPECT_EQ(Form->windowTitle(), "lib.syb");
    EXPECT_FALSE(Form->IsModified());

    // grouped by kind: "Lockergesteine" holds Kies and Sand in library order
    QTreeWidgetItem* soft = Form->SymbolListView->topLevelItem(skSoftrock);
    EXPECT_EQ(soft->text(0), "Lockergesteine");
    ASSERT_EQ(soft->childCount(), 2);
    EXPECT_EQ(soft->child(1)->text(0), "Sand");
    EXPECT_EQ(soft->child(1)->text(1), "2");
    EXPECT_TRUE(Form->SymbolListView->topLevelItem(skLayer)->isHidden()); // empty groups stay out of sight
    EXPECT_FALSE(Form->ActSymbolProps->isEnabled());

    Form->SelectSymbol(find("Sand"));
    EXPECT_TRUE(Form->ActSymbolProps->isEnabled());
    whenOpen(
        [](QDialog* d) {
            auto* dlg = static_cast<TEditSymbolDlg*>(d);
            dlg->NameHBA->setText("Feinsand");
            dlg->SymWidth->setText("120");
        },
        QDialogButtonBox::Ok);
    Form->EditProperties();
    EXPECT_TRUE(Form->IsModified());
    EXPECT_EQ(soft->child(1)->text(0), "Feinsand");

    ASSERT_TRUE(Form->Save());
    EXPECT_FALSE(Form->IsModified());
    auto back = TSymbolList::CreateFromStream(file);
    ASSERT_EQ(back->Count(), 4);
    EXPECT_EQ(back->Symbol(1)->NameHBA, "Feinsand");
    EXPECT_EQ(back->Symbol(1)->GetRealwidth(), 120);
    EXPECT_EQ(back->Symbol(1)->Count(), 1); // its line is still there
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 23 bytes are the 19 of the magic and the 4 of the version after it.
    QByteArray head = f.read(23);
    EXPECT_EQ(head.left(19), SymbolFileMagic);
    EXPECT_EQ(test::ToHex({head.begin() + 19, head.end()}), "04 00 00 00"); // version 4.0
    EXPECT_FALSE(QFileInfo::exists(file + ".tmp"));
}

TEST_F(SymbolEditor, CancelledPropertiesLeaveTheSymbolAlone) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("lib.syb")), true));
    TSymbol* sand = find("Sand");
    // Set straight on the symbol, so the library still counts as unmodified and the check after
    // Cancel sees the dialog's effect alone.
    sand->SepShortCut = "S";
    Form->SelectSymbol(sand);
    whenOpen(
        [](QDialog* d) {
            auto* dlg = static_cast<TEditSymbolDlg*>(d);
            dlg->SymWidth->setText("300"); // acts on the edited copy at once
            dlg->DeleteAllElements();
        },
        QDialogButtonBox::Cancel);
    Form->EditProperties();
    EXPECT_FALSE(Form->IsModified());
    // 100 is the width the symbol had: both the new width and the deletion happened on the copy
    // that Cancel threw away.
    EXPECT_EQ(sand->GetRealwidth(), 100);
    EXPECT_EQ(sand->Count(), 1);

    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->NameNBA->setText("sandig"); },
             QDialogButtonBox::Ok);
    Form->EditProperties();
    // OK writes the copy's values back into the same symbol object, so the pointer sand stays
    // good.
    EXPECT_EQ(sand->NameNBA, "sandig");
    EXPECT_EQ(sand->SepShortCut, "S"); // the SEP code survives the edit of a copy
}

TEST_F(SymbolEditor, PropertiesKeepTheNumbersUnique) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("lib.syb")), true));
    TSymbol* sand = find("Sand");
    Form->SelectSymbol(sand);
    // 30 is Granit's and also the highest number in use, so the replacement is 31.
    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->ID->setText("30"); }, QDialogButtonBox::Ok);
    Form->EditProperties();
    EXPECT_EQ(find("Granit")->ID, 30);
    EXPECT_EQ(sand->ID, 31); // Granit's number is taken: the next free one, and the user is told
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains("Granit")) << Msgs->Texts[0].toStdString();
    EXPECT_EQ(Form->ItemOf(sand)->text(1), "31");

    // its own number, or a free one, stays as typed
    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->ID->setText("31"); }, QDialogButtonBox::Ok);
    Form->EditProperties();
    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->ID->setText("40"); }, QDialogButtonBox::Ok);
    Form->EditProperties();
    EXPECT_EQ(sand->ID, 40);
    // Still the one message from the first edit: neither 31, its own number, nor the free 40
    // caused another.
    EXPECT_EQ(Msgs->Texts.size(), 1);
}

TEST_F(SymbolEditor, AFirstStartTakesTheShippedSepTable) {
    // the shipped data: the library and its SEP table; the user's data folder does not exist yet
    QDir shipped(Dir.filePath("shipped"));
    ASSERT_TRUE(shipped.mkpath("."));
    writeLibrary(shipped.filePath("KV7Symbole.SYB"));
    // A row is a code, a tab and a symbol number, ended by CR LF: G goes to number 1, Kies, and S
    // to number 2, Sand.
    test::WriteBytes(shipped.filePath("SEPTABLE.TXT"), "G\t1\r\nS\t2\r\n");
    // The data folder and the environment variable belong to the whole process, so both are kept
    // here and put back at the end for the tests that follow.
    const QString savedFolder = DataFolder();
    const QByteArray savedShipped = qgetenv("KV_SHIPPED_DATA");
    qputenv("KV_SHIPPED_DATA", shipped.path().toUtf8());
    SetDataFolder(Dir.filePath("user"));

    InstallUserData();
    ASSERT_TRUE(Form->Open(QDir(DataFolder()).filePath("KV7Symbole.SYB"), true));
    EXPECT_EQ(find("Kies")->SepShortCut, "G");
    EXPECT_EQ(find("Sand")->SepShortCut, "S");

    // a code added and the table written: the shipped codes are still in it
    Form->SelectSymbol(find("Granit"));
    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->SepShortCut->setText("Gr"); },
             QDialogButtonBox::Ok);
    Form->EditProperties();
    Form->CreateSEPTable();
    QFile table(QDir(DataFolder()).filePath("SEPTABLE.TXT"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The rows follow the library's order, and Filterkies, which has no code, gets none.
    EXPECT_EQ(table.readAll(), QByteArray("G\t1\r\nS\t2\r\nGr\t30\r\n"));

    SetDataFolder(savedFolder);
    // qgetenv gives an empty array for a variable that is not set, so an empty one is taken as
    // unset.
    if (savedShipped.isEmpty())
        qunsetenv("KV_SHIPPED_DATA");
    else
        qputenv("KV_SHIPPED_DATA", savedShipped);
}

TEST_F(SymbolEditor, OldLayoutAndDamagedFiles) {
    // a headerless 1.x library: 16-bit count and numbers, fixed-width names
    TMemoryStream old;
    old.WriteBool(true);
    old.WriteInt16(1);
    old.WriteByte(7);
    old.WriteBuffer("TSymbol", 7);
    old.WriteBool(true);
    old.WriteInt16(0); // no elements
    old.WriteBool(false);
    // Writes a length byte and then Cap bytes filled up with zeros, so the field takes Cap + 1
    // bytes whatever the text: "Lg" with Cap 7 is a 2, two letters and five zeros. B must not be
    // longer than Cap, or the length byte would claim more than is written.
    auto fixed = [&](const QByteArray& B, int Cap) {
        QByteArray b(Cap + 1, '\0');
        b[0] = static_cast<char>(B.size());
        b.replace(1, B.size(), B);
        old.WriteBuffer(b.constData(), Cap + 1);
    };
    // In Windows-1252 the ö is one byte, so the length byte is 15; UTF-8 would make it 16.
    fixed(ToWin1252(QString::fromUtf8("Geschiebelehm ö")), 40);
    fixed("Lg", 7);
    fixed("", 40);
    fixed("", 7);
    old.WriteByte(dmRegular);
    // Three 16-bit values in file order; the last, 12, comes back below as the symbol's ID.
    for (int16_t v : {100, 50, 12})
        old.WriteInt16(v);
    old.WriteByte(skSoftrock);
    old.WriteInt32(clRed);
    QString oldFile = Dir.filePath("alt.syb");
    old.SaveToFile(oldFile);

    ASSERT_TRUE(Form->Open(oldFile, false));
    ASSERT_EQ(Form->Symbollist()->Count(), 1);
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->NameHBA, QString::fromUtf8("Geschiebelehm ö"));
    // These two are globals that steer reading. Left at the old layout, they would make the paste
    // below read a current symbol wrongly.
    EXPECT_TRUE(FileAtLeast20);
    EXPECT_EQ(SymbolFileVersionMajor, 4);

    // a symbol copied from a current library pastes in the current layout after the old file
    auto modern = symbol(40, "Mergel", skSoftrock);
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, modern.get()));
    Form->PasteSymbol();
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->NameHBA, "Mergel");
    // A pasted symbol is put in front, at index 0. Its element's description shows that the
    // elements were read in step too, not just the name.
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->Action(0)->Description(), modern->Action(0)->Description());

    // saved, it carries version 4.0 and reads in the current layout
    SaveName = Dir.filePath("neu.syb");
    ASSERT_TRUE(Form->SaveAs());
    auto back = TSymbolList::CreateFromStream(SaveName);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Symbol(1)->ID, 12);

    // damaged or missing files: reported, the library shown stays, the flags are back at rest
    QFile bad(Dir.filePath("bad.syb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The length 9 is given because the literal holds zero bytes, at which a plain C string would
    // end.
    bad.write(SymbolFileMagic + QByteArray("\x04\x00\x00\x00\x01\xff\xff\xff\x7f", 9));
    bad.close();
    Form->SelectSymbol(Form->Symbollist()->Symbol(0));
    Form->DeleteSymbol(); // headless answer Cancel: nothing deleted, still unmodified after the save
    EXPECT_EQ(Form->Symbollist()->Count(), 2);
    for (QString name : {bad.fileName(), Dir.filePath("none.syb")}) {
        // Cleared for each file, so the one message counted below belongs to this Open.
        Msgs->Texts.clear(), Msgs->Kinds.clear();
        EXPECT_FALSE(Form->Open(name, true));
        EXPECT_EQ(Msgs->Texts.size(), 1);
        EXPECT_EQ(Msgs->Kinds.value(0), TMsgKind::Error);
        EXPECT_EQ(Form->Symbollist()->Count(), 2);
        EXPECT_EQ(Form->FileName(), SaveName);
        EXPECT_TRUE(FileAtLeast20);
        EXPECT_EQ(SymbolFileVersionMajor, 4);
    }
    Msgs->Texts.clear(), Msgs->Kinds.clear();
    EXPECT_FALSE(Form->Open(oldFile, true)); // the old file in the current layout fails cleanly
    EXPECT_EQ(Msgs->Texts.size(), 1);
    EXPECT_EQ(Form->Symbollist()->Count(), 2);
}

TEST_F(SymbolEditor, UnsavedChangesAreAskedForBeforeOpeningNewOrClosing) {
    QString a = writeLibrary(Dir.filePath("a.syb"));
    OpenName = writeLibrary(Dir.filePath("b.syb"));
    ASSERT_TRUE(Form->Open(a, true));
    Form->SelectSymbol(find("Kies"));
    // The headless service answers at once with this value and keeps it for later questions, so it
    // is set before the step that asks.
    Msgs->Answer = mrYes;
    Form->DeleteSymbol();
    ASSERT_TRUE(Form->IsModified());
    EXPECT_EQ(Msgs->Texts.last(), "Markiertes Symbol wirklich löschen?");

    Msgs->Answer = mrCancel; // Cancel: nothing opened, not even the file dialog
    Form->OpenClick();
    EXPECT_EQ(Msgs->Texts.last(), QString::fromUtf8("Änderungen von \"a.syb\" speichern?"));
    EXPECT_EQ(OpenDialogs, 0);
    EXPECT_EQ(Form->FileName(), a);
    // close() is false when the window refuses to close, here because the question is again
    // answered with Cancel.
    EXPECT_FALSE(Form->close()); // closing asks the same and stays open
    EXPECT_TRUE(Form->IsModified());

    Msgs->Answer = mrNo; // No: b opens, unmodified; a keeps its symbols on disk
    Form->OpenClick();
    EXPECT_EQ(OpenDialogs, 1);
    EXPECT_EQ(Form->FileName(), OpenName);
    EXPECT_FALSE(Form->IsModified());
    // The deletion of Kies was in memory alone, so the file still holds 4 symbols.
    EXPECT_EQ(TSymbolList::CreateFromStream(a)->Count(), 4);

    Form->SelectSymbol(find("Kies"));
    Msgs->Answer = mrYes;
    Form->DeleteSymbol();
    // The answer is still mrYes from the deletion, so the question about unsaved changes saves b
    // with 4 - 1 = 3 symbols.
    Form->NewLibraryClick(); // Yes saves b, then the new, empty library
    EXPECT_EQ(TSymbolList::CreateFromStream(OpenName)->Count(), 3);
    EXPECT_EQ(Form->Symbollist()->Count(), 0);
    EXPECT_FALSE(Form->HasFileName());
    EXPECT_EQ(Form->windowTitle(), "Koral Vist Symboleditor");
    EXPECT_TRUE(Form->close());
}

TEST_F(SymbolEditor, ANewLibraryIsSavedUnderAChosenName) {
    QString cwd = QDir::currentPath();
    // A file written under a relative default name would land in the temporary folder, where the
    // check below can see it.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    whenOpen([](QDialog* d) { static_cast<TEditSymbolDlg*>(d)->NameHBA->setText("Schluff"); },
             QDialogButtonBox::Ok);
    Form->NewSymbol();
    ASSERT_EQ(Form->Symbollist()->Count(), 1);
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->ID, 1);

    SaveName.clear(); // the user cancels the name: nothing written anywhere
    EXPECT_FALSE(Form->Save());
    EXPECT_TRUE(Form->IsModified());
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("NoName.SYB")));

    SaveName = Dir.filePath("eigene.syb");
    EXPECT_TRUE(Form->Save());
    EXPECT_FALSE(Form->IsModified());
    EXPECT_EQ(Form->windowTitle(), "eigene.syb");
    EXPECT_EQ(TSymbolList::CreateFromStream(SaveName)->Symbol(0)->NameHBA, "Schluff");

    // a file that cannot be written is reported and the library stays modified
    Form->SelectSymbol(Form->Symbollist()->Symbol(0));
    Msgs->Answer = mrYes;
    // OK without an edit is enough to mark the library modified, which gives the failing save
    // something to lose.
    whenOpen([](QDialog*) {}, QDialogButtonBox::Ok);
    Form->EditProperties();
    SaveName = Dir.filePath("kein/Ordner/x.syb");
    Msgs->Texts.clear(), Msgs->Kinds.clear();
    EXPECT_FALSE(Form->SaveAs());
    EXPECT_EQ(Msgs->Kinds.value(0), TMsgKind::Error);
    EXPECT_TRUE(Form->IsModified());
    // Done before Dir is destroyed: on Windows a folder that is the current directory cannot be
    // removed.
    QDir::setCurrent(cwd);
}

TEST_F(SymbolEditor, NewAndPastedSymbolsGetAFreeNumber) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("lib.syb")), true));
    // One above the highest number, 30, although 3 is free.
    EXPECT_EQ(Form->NextFreeID(), 31);

    // the dialog offers the next free number; a number in use is replaced and the user told
    whenOpen(
        [](QDialog* d) {
            auto* dlg = static_cast<TEditSymbolDlg*>(d);
            EXPECT_EQ(dlg->ID->text(), "31");
            dlg->NameHBA->setText("Torf");
            dlg->ID->setText("2");
        },
        QDialogButtonBox::Ok);
    Form->NewSymbol();
    TSymbol* torf = Form->Symbollist()->Symbol(0);
    EXPECT_EQ(torf->NameHBA, "Torf");
    // 2 is Sand's, so the number offered at first is used.
    EXPECT_EQ(torf->ID, 31);
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains("31")) << Msgs->Texts[0].toStdString();
    EXPECT_EQ(Form->SelectedSymbol(), torf);

    // copy and paste in the same library: the copy gets 32
    Form->SelectSymbol(find("Granit"));
    Form->CopySymbol();
    EXPECT_TRUE(Form->ActPaste->isEnabled());
    Form->PasteSymbol();
    EXPECT_EQ(Form->Symbollist()->Count(), 6);
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->NameHBA, "Granit");
    // Granit's copy brings 30, which is taken, and Torf has 31 by now.
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->ID, 32);
    EXPECT_EQ(Msgs->Texts.size(), 2);

    // cancelled: nothing added
    whenOpen([](QDialog*) {}, QDialogButtonBox::Cancel);
    Form->NewSymbol();
    EXPECT_EQ(Form->Symbollist()->Count(), 6);
}

TEST_F(SymbolEditor, SymbolsTravelToAndFromTheMainProgram) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("markwerk.syb")), true));
    Form->SelectSymbol(find("Granit"));
    Form->CopySymbol();

    // the main program's library takes it through the shared clipboard format
    QString mainFile = Dir.filePath("main.syb");
    {
        TSymbolList other;
        other.Add(symbol(5, "Ton", skSoftrock).release());
        other.SaveToStream(mainFile);
    }
    auto library = TSymbolList::CreateFromStream(mainFile);
    std::unique_ptr<TObject> obj = PasteObjectFromClipboard(ObjectClipboardFormat);
    // granite points into the object that obj owns; release() below hands that object to the
    // library, so it is not freed twice.
    auto* granite = dynamic_cast<TSymbol*>(obj.get());
    ASSERT_NE(granite, nullptr);
    EXPECT_EQ(granite->ID, 30);
    EXPECT_EQ(granite->Kind, skHardrock);
    library->Add(obj.release());
    EXPECT_EQ(library->GetSymbol(30)->NameHBA, "Granit");

    // and a symbol the main program puts on the clipboard pastes here
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, library->GetSymbol(5)));
    Form->PasteSymbol();
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->NameHBA, "Ton");
    // 5 is free in this library, so the symbol keeps its number and no message appears.
    EXPECT_EQ(Form->Symbollist()->Symbol(0)->ID, 5);
    EXPECT_TRUE(Msgs->Texts.isEmpty());

    // another class in the object format, or nothing: "Einfügen leider erfolglos"
    TDrawLine line;
    ASSERT_TRUE(CopyObjectToClipboard(ObjectClipboardFormat, &line));
    Form->PasteSymbol();
    Clipboard().Clear();
    Form->PasteSymbol();
    EXPECT_EQ(Msgs->Texts, QStringList({"Einfügen leider erfolglos", "Einfügen leider erfolglos"}));
    Form->UpdateMenuState();
    EXPECT_FALSE(Form->ActPaste->isEnabled());

    // a clipboard that refuses the data
    SetClipboardBackend(NewMemoryClipboard(true));
    Form->SelectSymbol(find("Kies"));
    Form->CopySymbol();
    EXPECT_EQ(Msgs->Texts.last(), "Kopieren in die Zwischenablage nicht möglich!");
}

TEST_F(SymbolEditor, DropRegroupsAndMovesTable) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("lib.syb")), true));
    TSymbol* kies = find("Kies");
    TSymbol* granit = find("Granit");
    // The dragged symbol takes the target's kind and the index the target had: Kies, Sand, Granit,
    // Filterkies becomes Sand, Granit, Kies, Filterkies.
    Form->DropSymbol(kies, granit);
    EXPECT_EQ(kies->Kind, skHardrock);
    EXPECT_EQ(Form->Symbollist()->IndexOf(kies), 2);
    EXPECT_EQ(Form->Symbollist()->IndexOf(granit), 1);
    EXPECT_TRUE(Form->IsModified());
    QTreeWidgetItem* hard = Form->SymbolListView->topLevelItem(skHardrock);
    ASSERT_EQ(hard->childCount(), 2);
    EXPECT_EQ(hard->child(0)->text(0), "Granit");
    EXPECT_EQ(hard->child(1)->text(0), "Kies");
    EXPECT_EQ(Form->SymbolListView->topLevelItem(skSoftrock)->childCount(), 1);

    // through the list view: Sand dropped on the well symbol; a drop beside the items does nothing
    Form->resize(400, 400);
    // The items need a laid-out, visible window before their rectangles mean anything, hence the
    // show and the event round.
    Form->show();
    QApplication::processEvents();
    TSymbol* sand = find("Sand");
    TSymbol* well = find("Filterkies");
    // DropAt moves the selected symbol, so Sand is selected again before a drop. The events are
    // run afterwards so that queued updates of the tree are done before the checks.
    auto drop = [&](QPoint At) {
        Form->SelectSymbol(sand);
        bool onItem = Form->SymbolListView->DropAt(At);
        QApplication::processEvents();
        return onItem;
    };
    // 5 pixels above the lower edge of the list is below its last item.
    EXPECT_FALSE(drop(QPoint(50, Form->SymbolListView->viewport()->height() - 5)));
    EXPECT_EQ(sand->Kind, skSoftrock);
    EXPECT_TRUE(drop(Form->SymbolListView->visualItemRect(Form->ItemOf(well)).center()));
    EXPECT_EQ(sand->Kind, skAusbau);
    // Filterkies was at 3; with Sand taken out from 0 it slides to 2, and Sand lands behind it at
    // 3.
    EXPECT_EQ(Form->Symbollist()->IndexOf(sand), 3);
    EXPECT_EQ(Form->SymbolListView->topLevelItem(skAusbau)->childCount(), 2);

    Form->SelectSymbol(granit);
    Form->CopyTable();
    std::optional<QByteArray> text = Clipboard().GetData("text/plain"); // plain text, as other programs take it
    ASSERT_TRUE(text);
    QStringList lines = QString::fromUtf8(*text).split('\n');
    EXPECT_EQ(lines[0], QString::fromUtf8("ID\tHauptbodenart\tAbk. Hauptbodenart\tNebenbodenart\tAbk. "
                                          "Nebenbodenart\tSEP-Kürzel"));
    // Empty fields keep their tabs, so a row has six columns like the heading.
    EXPECT_EQ(lines[1], "30\tGranit\tG\t\t\t");
    EXPECT_EQ(lines[2], "1\tKies\tK\t\t\t");
    // 1 heading, 4 rows and the empty piece that split gives after the last line end make 6.
    EXPECT_EQ(lines.size(), 6); // four symbols, each line ended
}

TEST_F(SymbolEditor, ElementListOfTheSymbolDialog) {
    TSymbol s;
    auto* a = new TDrawLine;
    auto* b = new TDrawRect;
    s.Add(a);
    s.Add(b);
    // The dialog works directly on the symbol it is given, so the checks can read s without an OK.
    TEditSymbolDlg dlg(&s);
    dlg.SetValues(s.GetEditValues());
    EXPECT_EQ(dlg.windowTitle(), "Symbol bearbeiten");
    // 40 and 7 are also the field widths of the old file layout.
    EXPECT_EQ(dlg.NameHBA->maxLength(), 40);
    EXPECT_EQ(dlg.ShortNameHBA->maxLength(), 7);

    dlg.SymWidth->setText("140");
    // setText reaches the symbol at once, so the half-typed text is tried too and the 140 before
    // it must survive.
    dlg.SymWidth->setText("14x"); // not a number: the width stays
    EXPECT_EQ(s.GetRealwidth(), 140);

    dlg.Actions->setCurrentRow(0);
    dlg.MoveSelected(-1); // the first row up: nothing
    EXPECT_EQ(s.Action(0), a);
    dlg.MoveSelected(1);
    EXPECT_EQ(s.Action(1), a);
    EXPECT_EQ(dlg.Actions->item(1)->text(), "Linie");
    EXPECT_EQ(dlg.Actions->currentRow(), 1);
    dlg.MoveSelected(1); // the last row down: nothing
    EXPECT_EQ(s.Action(1), a);

    // a new element through the element dialog, selected at the end of the list
    whenOpen(
        [](QDialog* d) {
            auto* e = static_cast<TEditGraphItemDlg*>(d);
            // Row 1 holds a circle's radius in column 1, row 0 the centre.
            e->Grid->item(1, 1)->setText("60");
        },
        QDialogButtonBox::Ok);
    TDrawAction* c = dlg.AddElement(diCircle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(dlg.SelectedAction(), c);
    dlg.DeleteSelected();
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(dlg.Actions->count(), 2);
    dlg.DeleteAllElements();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(dlg.Actions->count(), 0);
}

TEST_F(SymbolEditor, SizesBeyondWhatADrawingHoldsAreRefusedAndNothingIsStored) {
    const QString file = writeLibrary(Dir.filePath("lib.syb"));
    ASSERT_TRUE(Form->Open(file, true));
    // the element's pen "Breite" (the CAD line weight is ten times it) and the symbol's own size
    struct Case {
        // "Stift" sends the case through the element dialog's pen width; the other two name the
        // symbol dialog's field, and its label in the warning.
        const char* Field;
        const char* Text;
        bool Taken;
    };
    // The two huge numbers differ: 300000000 fits in 32 bits, though ten times it does not, while
    // 99999999999 does not fit at all.
    const Case cases[] = {
        {"Stift", "300000000", false}, {"Stift", "-1", false},         {"Stift", "1001", false},
        {"Stift", "12", true},         {"Breite", "300000000", false}, {"Höhe", "99999999999", false},
    };
    // The width expected in the file: the 1 of a fresh line until the case with 12 is taken, then
    // 12 for the cases after it.
    int32_t penWidth = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Text);
        const bool pen = QByteArray(c.Field) == "Stift";
        if (pen && c.Taken) penWidth = 12;
        Form->SelectSymbol(find("Sand"));
        QString warning;
        // A handler queues the next one before the click that opens the next window, because that
        // click blocks. The captures by reference hold since EditProperties returns after the
        // nested windows are closed.
        whenModal<TEditSymbolDlg>([&](TEditSymbolDlg* D) {
            if (pen) {
                whenModal<TEditGraphItemDlg>([&](TEditGraphItemDlg* E) {
                    E->PenWidth->selectAll();
                    QTest::keyClicks(E->PenWidth, QString::fromLatin1(c.Text));
                    // A box is awaited just for refused values; for an accepted one the wait would
                    // run out of tries and fail the test.
                    if (!c.Taken)
                        whenModal<QMessageBox>([&](QMessageBox* B) {
                            warning = B->text();
                            B->done(QMessageBox::Ok);
                            // the element dialog is shown again with the value; the user gives up
                            whenModal<TEditGraphItemDlg>(
                                [](TEditGraphItemDlg* E2) { pressButton(E2, QDialogButtonBox::Cancel); });
                        });
                    pressButton(E, QDialogButtonBox::Ok);
                });
                D->Actions->setCurrentRow(0);
                D->BtnEdit->click();
                // The symbol dialog closes with OK even when the element edit was given up, so a
                // refused value that had slipped into the copy would reach the file.
                pressButton(D, QDialogButtonBox::Ok);
                return;
            }
            QLineEdit* edit = QByteArray(c.Field) == "Breite" ? D->SymWidth : D->SymHeight;
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(c.Text));
            whenModal<QMessageBox>([&](QMessageBox* B) {
                warning = B->text();
                B->done(QMessageBox::Ok);
                whenModal<TEditSymbolDlg>(
                    [](TEditSymbolDlg* D2) { pressButton(D2, QDialogButtonBox::Cancel); });
            });
            pressButton(D, QDialogButtonBox::Ok);
        });
        Form->EditProperties();
        // The pen field is labelled "Breite" in its dialog, not "Stift".
        if (!c.Taken)
            EXPECT_TRUE(
                warning.contains(QStringLiteral("\"%1\"").arg(pen ? "Breite" : QString::fromUtf8(c.Field))))
                << warning.toStdString();
        ASSERT_TRUE(Form->Save());
        auto back = TSymbolList::CreateFromStream(file);
        const TSymbol* sand = back->Symbol(1);
        EXPECT_EQ(sand->Action(0)->PenWidth, penWidth);
        EXPECT_EQ(sand->GetRealwidth(), 100);
        EXPECT_EQ(sand->GetRealheight(), 100);
    }
}

TEST_F(SymbolEditor, ALibraryOfCoordinatesSpanningTheIntegerRangeOpensAndARadiusBeyondIsRefused) {
    // a circle whose box spans the whole 32-bit range, as a damaged or foreign library may hold it
    const QString file = Dir.filePath("wide.syb");
    {
        TSymbolList lib;
        auto s = symbol(1, "Kreis", skSoftrock);
        auto* c = new TDrawCircle;
        // X2 - X1 is 4294967295 here, more than 32 bits signed can hold, so width or radius must
        // not be worked out in int32_t.
        c->X1 = INT32_MIN, c->Y1 = INT32_MIN, c->X2 = INT32_MAX, c->Y2 = INT32_MAX;
        s->Add(c);
        lib.Add(s.release());
        lib.SaveToStream(file);
    }
    Msgs->Texts.clear();
    ASSERT_TRUE(Form->Open(file, true));
    // it opens with its coordinates held to what a symbol holds, and says so
    ASSERT_EQ(Msgs->Texts.size(), 1);
    EXPECT_TRUE(Msgs->Texts[0].contains("wide.syb")) << Msgs->Texts[0].toStdString();
    EXPECT_TRUE(Msgs->Texts[0].contains("Koordinate: -2147483648 wurde auf -1000000 1/10 mm gesetzt"))
        << Msgs->Texts[0].toStdString();
    TSymbol* kreis = find("Kreis");
    ASSERT_NE(kreis, nullptr);
    // The helper's line is element 0, so the circle is element 1, and row 1 in the dialog below.
    const auto* circle = static_cast<const TDrawCircle*>(kreis->Action(1));
    EXPECT_EQ(circle->X1, -MaxDrawingSize);
    EXPECT_EQ(circle->X2, MaxDrawingSize);

    // its element dialog opens on it; a radius of 2147483647 is refused with the field and its bounds,
    // and the element stays as it was
    Form->SelectSymbol(kreis);
    QString warning, centre;
    whenModal<TEditSymbolDlg>([&](TEditSymbolDlg* D) {
        whenModal<TEditGraphItemDlg>([&](TEditGraphItemDlg* E) {
            centre = E->Grid->item(0, 1)->text();
            E->Grid->item(1, 1)->setText("2147483647");
            whenModal<QMessageBox>([&](QMessageBox* B) {
                warning = B->text();
                B->done(QMessageBox::Ok);
                whenModal<TEditGraphItemDlg>([](TEditGraphItemDlg* E2) { pressButton(E2, QDialogButtonBox::Cancel); });
            });
            pressButton(E, QDialogButtonBox::Ok);
        });
        D->Actions->setCurrentRow(1);
        D->BtnEdit->click();
        pressButton(D, QDialogButtonBox::Ok);
    });
    Form->EditProperties();
    EXPECT_EQ(centre, "0");
    EXPECT_EQ(warning, NumberRangeMessage(ranges::ElementRadius));
    circle = static_cast<const TDrawCircle*>(find("Kreis")->Action(1)); // the symbol took the dialog's copy
    EXPECT_EQ(circle->X1, -MaxDrawingSize);
    EXPECT_EQ(circle->X2, MaxDrawingSize);
}

TEST(SymbolElement, ACircleWhoseBoxWouldLeaveTheCoordinatesIsRefused) {
    TDrawCircle c;
    c.X1 = 0, c.Y1 = 0, c.X2 = 100, c.Y2 = 100;
    TDrawActionEditValues v = c.GetEditValues();
    // a radius that fits, but a centre that puts the box beyond the coordinates
    v.Rows[0].X = QString::number(MaxDrawingSize);
    v.Rows[1].X = "10";
    try {
        c.SetEditValues(v);
        ADD_FAILURE() << "taken";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), NumberRangeMessage(ranges::ElementCoordinate));
    }
    // A refused edit must leave the circle whole: its right edge is still the 100 from above.
    EXPECT_EQ(c.X2, 100);
    v.Rows[0].X = "50";
    // The radius is still 10, so the box runs from 50 - 10 to 50 + 10.
    c.SetEditValues(v);
    EXPECT_EQ(c.X1, 40);
    EXPECT_EQ(c.X2, 60);
}

TEST_F(SymbolEditor, ElementDialogOffersTheFivePenStyles) {
    TDrawLine line;
    TEditGraphItemDlg dlg;
    dlg.SetValues(line.GetEditValues());
    ASSERT_EQ(dlg.PenStyle->count(), 5);
    // The list is in the order of the pen style constants, so the constant serves as index.
    EXPECT_EQ(dlg.PenStyle->itemText(psDashDotDot), "Strich/Punkt/Punkt");

    // an element of an older file with an invisible pen keeps it
    line.PenStyle = psClear;
    // The invisible style is offered just while the element has it; without the entry, OK would
    // turn it into a drawn line.
    dlg.SetValues(line.GetEditValues());
    EXPECT_EQ(dlg.PenStyle->currentText(), "unsichtbar");
    EXPECT_EQ(dlg.Values().PenStyle, psClear);
    line.PenStyle = psDot; // the next element offers the five again
    dlg.SetValues(line.GetEditValues());
    EXPECT_EQ(dlg.PenStyle->count(), 5);
    EXPECT_EQ(dlg.Values().PenStyle, psDot);
}

TEST_F(SymbolEditor, PreviewsDrawTheSymbol) {
    TSymbol s;
    auto* line = new TDrawLine;
    // A level line across the middle of the 100 wide cell, so that y 50 hits it and y 20 shows the
    // background.
    line->X1 = 0, line->Y1 = 50, line->X2 = 100, line->Y2 = 50;
    line->PenWidth = 3;
    s.Add(line);
    s.DrawMethod = dmRegular;
    TEditSymbolDlg dlg(&s);
    dlg.SetValues(s.GetEditValues());
    dlg.Color->SetColor(clYellow);
    dlg.resize(dlg.sizeHint());
    dlg.Actions->setCurrentRow(0);
    QImage once = dlg.PreviewBox->grab().toImage();
    QImage area = dlg.PaintBoxArea->grab().toImage();
    test::SavePicture(dlg.grab().toImage(), "markwerk_symbol_dialog");
    EXPECT_EQ(QColor(once.pixel(50, 50)), QColor(Qt::red));     // the selected element is marked
    // x 150 is the middle of the second cell, which starts at 100. The mark of the selected
    // element is left to the other preview.
    EXPECT_EQ(QColor(area.pixel(150, 50)), QColor(Qt::black));  // tiled: the line of the second cell
    EXPECT_EQ(QColor(area.pixel(150, 20)), QColor(Qt::yellow)); // on the chosen background colour
    EXPECT_EQ(QColor(area.pixel(0, 20)), QColor(Qt::black));    // framed

    dlg.Color->SetColor(clNone); // no colour: the plain box background
    area = dlg.PaintBoxArea->grab().toImage();
    EXPECT_NE(QColor(area.pixel(150, 20)), QColor(Qt::yellow));
}

TEST_F(SymbolEditor, MainWindowScreenshot) {
    ASSERT_TRUE(Form->Open(writeLibrary(Dir.filePath("KV7Symbole.SYB")), true));
    Form->Symbollist()->Add(symbol(50, "Altlast", skUser1).release());
    // Altlast was added behind the window's back, so the tree must be rebuilt to show it and its
    // group.
    Form->RefreshSymbolList();
    Form->SelectSymbol(find("Sand"));
    Form->resize(480, 420);
    QImage img = Form->grab().toImage();
    test::SavePicture(img, "markwerk_main_window");
    if (qEnvironmentVariableIsSet("KV_SAVE_PICTURES"))
        writeLibrary(qEnvironmentVariable("KV_SAVE_PICTURES") + "/markwerk_sample.syb");
    EXPECT_EQ(img.width(), 480);
    EXPECT_FALSE(Form->SymbolListView->topLevelItem(skUser1)->icon(0).isNull());
    EXPECT_EQ(Form->SymbolListView->topLevelItem(skSoftrock)->childCount(), 2);
}

TEST_F(SymbolEditor, LanguageMenuSwitchesTheTexts) {
    QString folder = QString(KV_MARKWERK_DIR) + "/translations";
    // Without built translations there is nothing to switch to, so the test is skipped, not
    // failed.
    if (!QFileInfo::exists(folder + "/markwerk_en.qm")) GTEST_SKIP() << "no translations built";
    QMenu menu;
    TLanguageMenu languages(&menu, {folder});
    EXPECT_EQ(languages.Languages(), QStringList({"de", "en"}));
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(Form->ActOpen->text(), QString::fromUtf8("Ö&ffnen..."));
    // the toolkit's own buttons and dialogs speak the program's language
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    ASSERT_TRUE(languages.SetLanguage("en"));
    // Qt posts the language change to the widgets, so their texts follow after the events are run.
    QApplication::processEvents();
    EXPECT_EQ(Form->ActOpen->text(), "&Open...");
    EXPECT_EQ(Form->SymbolListView->topLevelItem(skSoftrock)->text(0), "Soils");
    { // the dialogs opened in English speak it too, their element names included
        TSymbol s;
        s.Add(new TDrawLine);
        TEditSymbolDlg dlg(&s);
        dlg.SetValues(s.GetEditValues());
        EXPECT_EQ(dlg.windowTitle(), "Edit Symbol");
        EXPECT_EQ(dlg.Actions->item(0)->text(), "Line");
        EXPECT_EQ(dlg.Kind->itemText(skHardrock), "Layer, on rocks");
        EXPECT_EQ(dlg.Color->accessibleName(), "none");
        TEditGraphItemDlg item;
        item.SetValues(s.Action(0)->GetEditValues());
        EXPECT_EQ(item.windowTitle(), "Line");
        EXPECT_EQ(item.PenStyle->itemText(psDash), "dashed");
    }
    // Translators belong to the whole application: left in English, tests that run afterwards and
    // compare German texts would fail.
    ASSERT_TRUE(languages.SetLanguage("de"));
    QApplication::processEvents();
    EXPECT_EQ(Form->ActOpen->text(), QString::fromUtf8("Ö&ffnen..."));
    EXPECT_FALSE(languages.SetLanguage("xx"));
}
