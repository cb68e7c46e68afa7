/*
 * Provides the dialogs for the abbreviation parser and for one of its separators, and registers
 * both as editors. The parser dialog works directly on the parser it is given: each change goes
 * into it at once and the test field is parsed again, so OK has nothing left to copy. The
 * separator dialog does the opposite and writes its values only after OK. Rows of the separator
 * list and breakers of the parser share their index, which adding, editing and deleting have to
 * preserve.
 */
#include "gui/settings/parser_dialogs.h"

#include "core/settings/abbreviation_parser.h"
#include "gui/common/dialog_help.h"
#include "gui/common/file_name_edit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kv::gui {

namespace {

// The box is a child of D and is deleted with it. Both dialogs use it, so their captions and their
// accept and reject wiring stay the same.
QDialogButtonBox* okCancel(QDialog* D) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, D);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(b, &QDialogButtonBox::accepted, D, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, D, &QDialog::reject);
    return b;
}

} // namespace

void RegisterParserEditors() {
    RegisterEditor(QString::fromLatin1(TTVParser::EditorName), [](void* Item) {
        TEditParserDlg dlg(*static_cast<TTVParser*>(Item), QApplication::activeWindow());
        // Cancel undoes nothing in the parser, as the dialog has edited it directly.
        // EditNothingDone is the caller's only sign that the changes are not wanted.
        return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
    });
    RegisterEditor(QString::fromLatin1(TBreaker::StaticClassName), [](void* Item) {
        // While the parser dialog is open it is the active modal widget, so the separator dialog
        // gets it as parent and opens above it.
        return TDlgSeparator::Execute(*static_cast<TBreaker*>(Item), QApplication::activeModalWidget())
                   ? EditChanged
                   : EditNothingDone;
    });
}

// --- TDlgSeparator ---

TDlgSeparator::TDlgSeparator(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("DlgSeparator"));
    setWindowTitle(QStringLiteral("Trennzeichen"));
    auto* l = new QFormLayout(this);
    EditSep = new QLineEdit(this);
    EditRep = new QLineEdit(this);
    CBAfterwards = new QCheckBox(QStringLiteral("vorangestellt"), this);
    l->addRow(QStringLiteral("Trennen an"), EditSep);
    l->addRow(QStringLiteral("Ersetzten durch"), EditRep);
    l->addRow(CBAfterwards);
    Buttons = okCancel(this);
    // Needs the finished button box, so it comes after okCancel.
    BindDialogHelp(this, Buttons, QStringLiteral("Dlg_Trennzeichen"));
    l->addRow(Buttons);
}

// B is written only after OK; on Cancel it keeps its old values.
bool TDlgSeparator::Execute(TBreaker& B, QWidget* Parent) {
    TDlgSeparator dlg(Parent);
    dlg.EditSep->setText(B.Separator());
    dlg.EditRep->setText(B.Replacement());
    // The box says the reverse of the property: IsAfterwards true shows as unchecked. The
    // write-back below negates again, so both places must change together.
    dlg.CBAfterwards->setChecked(!B.IsAfterwards());
    if (dlg.exec() != QDialog::Accepted) return false;
    B.SetSeparator(dlg.EditSep->text());
    B.SetReplacement(dlg.EditRep->text());
    B.SetIsAfterwards(!dlg.CBAfterwards->isChecked());
    return true;
}

// --- TEditParserDlg ---

TEditParserDlg::TEditParserDlg(TTVParser& Parser, QWidget* Parent) : QDialog(Parent), FParser(Parser) {
    setObjectName(QStringLiteral("EditParserDlg"));
    setWindowTitle(QStringLiteral("Parser - Eigenschaften"));
    auto* l = new QVBoxLayout(this);
    auto* seps = new QGroupBox(QStringLiteral("Trennzeichen"), this);
    auto* sl = new QGridLayout(seps);
    LBTrennzeichen = new QListWidget(seps);
    LBTrennzeichen->setObjectName(QStringLiteral("LBTrennzeichen"));
    // Lets eventFilter see the list's key presses, which is how the Delete key reaches
    // DeleteBreakerClick.
    LBTrennzeichen->installEventFilter(this);
    sl->addWidget(LBTrennzeichen, 0, 0, 4, 1);
    BtnAddTrennzeichen = new QPushButton(QStringLiteral("Hinzufügen"), seps);
    BtnEditTrennzeichen = new QPushButton(QStringLiteral("Bearbeiten"), seps);
    BtnDeleteTrennzeichen = new QPushButton(QStringLiteral("Löschen"), seps);
    sl->addWidget(BtnAddTrennzeichen, 0, 1);
    sl->addWidget(BtnEditTrennzeichen, 1, 1);
    sl->addWidget(BtnDeleteTrennzeichen, 2, 1);
    l->addWidget(seps);
    auto* general = new QGroupBox(QStringLiteral("Allgemein"), this);
    auto* gl = new QVBoxLayout(general);
    CBDoubleBlanks =
        new QCheckBox(QStringLiteral("Aufeinander folgende Leerzeichen zusammenfassen"), general);
    CBLeadingBlanks = new QCheckBox(QStringLiteral("Führende Leerzeichen entfernen"), general);
    CBEndBlanks = new QCheckBox(QStringLiteral("Abschließenden Leerzeichen entfernen"), general);
    gl->addWidget(CBDoubleBlanks);
    gl->addWidget(CBLeadingBlanks);
    gl->addWidget(CBEndBlanks);
    l->addWidget(general);
    auto* words = new QGroupBox(QStringLiteral("Liste der Abkürzungen"), this);
    auto* wl = new QVBoxLayout(words);
    wl->addWidget(new QLabel(QStringLiteral("Textdatei im Format Abk. + TAB + Klartext je Zeile"), words));
    EditWorldlistFilename = new TFileNameEdit(TFileNameEdit::fkOpenFile, words);
    EditWorldlistFilename->setObjectName(QStringLiteral("EditWorldlistFilename"));
    EditWorldlistFilename->SetFilter(QStringLiteral("Textdateien (*.txt)|*.TXT"));
    wl->addWidget(EditWorldlistFilename);
    wl->addWidget(new QLabel(QStringLiteral("Vorschau"), words));
    MemoWordlist = new QPlainTextEdit(words);
    MemoWordlist->setReadOnly(true);
    wl->addWidget(MemoWordlist);
    Button1 = new QPushButton(QStringLiteral("Im Editor öffnen"), words);
    wl->addWidget(Button1);
    l->addWidget(words);
    auto* test = new QGroupBox(QStringLiteral("Testfeld"), this);
    auto* tl = new QFormLayout(test);
    EditTestText = new QLineEdit(test);
    tl->addRow(QStringLiteral("Text eingeben"), EditTestText);
    LblParsedText = new QLabel(test);
    LblParsedText->setWordWrap(true);
    tl->addRow(QStringLiteral("Resultat:"), LblParsedText);
    l->addWidget(test);
    Buttons = okCancel(this);
    l->addWidget(Buttons);

    // The controls are filled before the signals are connected. Otherwise checking the first box
    // would run UpdateTestResult, which writes all three boxes into the parser, and the two
    // options not yet loaded would be overwritten with false.
    fillBreakers();
    CBDoubleBlanks->setChecked(Parser.DeleteDoubleBlanks());
    CBLeadingBlanks->setChecked(Parser.DeleteLeadingBlanks());
    CBEndBlanks->setChecked(Parser.DeleteTrailingBlanks());
    EditWorldlistFilename->SetFileName(Parser.Wordlist()->Filename());
    FillWordlistMemo();
    UpdateButtons();

    connect(EditTestText, &QLineEdit::textChanged, this, [this] { UpdateTestResult(); });
    for (QCheckBox* c : {CBDoubleBlanks, CBLeadingBlanks, CBEndBlanks})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateTestResult(); });
    connect(BtnAddTrennzeichen, &QPushButton::clicked, this, [this] { AddBreakerClick(); });
    connect(BtnEditTrennzeichen, &QPushButton::clicked, this, [this] { EditBreakerClick(); });
    connect(LBTrennzeichen, &QListWidget::itemDoubleClicked, this, [this] { EditBreakerClick(); });
    connect(BtnDeleteTrennzeichen, &QPushButton::clicked, this, [this] { DeleteBreakerClick(); });
    connect(LBTrennzeichen, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(EditWorldlistFilename, &TFileNameEdit::FileChosen, this,
            [this](const QString& F) { WordlistDialogExit(F); });
    // Reads the name at the time of the click and opens the file with the program the system
    // assigns to it. Nothing here reloads the list after edits made there.
    connect(Button1, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(EditWorldlistFilename->FileName())); });
}

// Row i shows breaker i; the edit and delete handlers use the row as index into the parser.
void TEditParserDlg::fillBreakers() {
    LBTrennzeichen->clear();
    for (int32_t i = 0; i < FParser.BreakerCount(); ++i)
        LBTrennzeichen->addItem(FParser.Breaker(i)->Description());
}

// Shows the loaded list rather than the file's text, one abbreviation, tab and long text per line.
// The two lists run in parallel under one count.
void TEditParserDlg::FillWordlistMemo() {
    QStringList lines;
    const TWordlist* w = FParser.Wordlist();
    for (int32_t i = 0; i < w->Count(); ++i)
        lines << w->Abbreviations()[i] + u'\t' + w->Langtexts()[i];
    MemoWordlist->setPlainText(lines.join(u'\n'));
}

// The only place where the three blank options reach the parser. They must be set before Parse, so
// that the result shows the options as they are checked now.
void TEditParserDlg::UpdateTestResult() {
    FParser.SetDeleteDoubleBlanks(CBDoubleBlanks->isChecked());
    FParser.SetDeleteLeadingBlanks(CBLeadingBlanks->isChecked());
    FParser.SetDeleteTrailingBlanks(CBEndBlanks->isChecked());
    LblParsedText->setText(FParser.Parse(EditTestText->text()));
}

// Row -1 means no selection, which leaves only adding possible.
void TEditParserDlg::UpdateButtons() {
    const bool selected = LBTrennzeichen->currentRow() >= 0;
    BtnEditTrennzeichen->setEnabled(selected);
    BtnDeleteTrennzeichen->setEnabled(selected);
}

void TEditParserDlg::AddBreakerClick() {
    auto b = std::make_unique<TBreaker>(QString(), QString(), true);
    // On Cancel the unique_ptr frees the new breaker, and neither the list nor the parser has seen
    // it.
    if (!b->Edit()) return;
    // The description must be read before release(), which leaves b null and hands the breaker to
    // the parser's list.
    LBTrennzeichen->addItem(b->Description());
    FParser.Breakers.Add(b.release());
    UpdateTestResult();
}

void TEditParserDlg::EditBreakerClick() {
    const int row = LBTrennzeichen->currentRow();
    // A double click and the button both end here. The check keeps a missing selection from being
    // used as an index.
    if (row < 0 || row >= FParser.BreakerCount()) return;
    TBreaker* b = FParser.Breaker(row);
    if (b->Edit()) LBTrennzeichen->item(row)->setText(b->Description());
    UpdateTestResult();
}

void TEditParserDlg::DeleteBreakerClick() {
    const int row = LBTrennzeichen->currentRow();
    // The Delete key gets here even while the button is disabled, so the row is checked again.
    if (row < 0 || row >= FParser.BreakerCount()) return;
    FParser.Breakers.FreeAt(row);
    // takeItem only detaches the item and leaves its deletion to the caller. The same index goes
    // from parser and list, which keeps the later rows matched.
    delete LBTrennzeichen->takeItem(row);
    UpdateButtons();
    UpdateTestResult();
}

void TEditParserDlg::WordlistDialogExit(const QString& FileName) {
    TWordlist* w = FParser.Wordlist();
    // The old list is gone before loading starts, so a failed load does not bring it back.
    w->ClearLists();
    try {
        w->LoadFromFile(FileName);
        // Covers a missing file for which LoadFromFile throws nothing; a thrown error is reported
        // below instead.
        if (!QFileInfo(FileName).isFile())
            ShowError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(FileName));
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    // Runs after an error too, so that the preview and the test result match what the parser holds
    // now.
    FillWordlistMemo();
    UpdateTestResult();
}

bool TEditParserDlg::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == LBTrennzeichen && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
        // Returning true ends the handling of the key here; other events go on to QDialog.
        DeleteBreakerClick();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

} // namespace kv::gui
