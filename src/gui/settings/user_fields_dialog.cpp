/*
 * Edits a private copy of the user fields through a checkable list, a caption line and a memo. A
 * change in a control goes straight into the copy, and selecting another line refills the caption
 * and memo from it. Filling the controls by code fires the same signals as typing, so FShowing is
 * set meanwhile and the three change handlers return early. Row numbers of the list double as
 * field indexes. Export and import work on the copy too; accept carries it into the shared
 * FieldsList().
 */
#include "gui/settings/user_fields_dialog.h"

#include "gui/common/accessible_check_rows.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <vector>

namespace kv::gui {

namespace {
// The href targets are the strings AnchorClicked compares with, so they may change only together
// with that handler.
const char* const InfoText =
    "In diesem Fenster können zusätzliche <B>Felder für die Schichtbeschreibung</B> aktiviert und bearbeitet "
    "werden.<BR><BR>Die Felder werden auf anderen Koral Vist Installationen nur korrekt angezeigt, wenn dort "
    "die gleichen Feldeinstellungen verwendet werden. Klicken Sie hier um die Feldeinstellungen zu "
    "<A href=\"Export\">exportieren</A> oder zu <A href=\"Import\">importieren</A>.";
// The text the user sees, then the patterns the file dialog filters with.
const char* const KvfFilter = "Koral Vist Feldinformation (*:KVF) (*.KVF *.kvf)";

/// The lines of a memo text; a final line break starts no further entry.
QStringList memoLines(QString Text) {
    // Splitting an empty text would give one empty entry instead of none. Only one final break is
    // dropped: "a\nb\n" gives a and b, but "a\n\n" gives a and an empty entry.
    if (Text.isEmpty()) return {};
    if (Text.endsWith(u'\n')) Text.chop(1);
    return Text.split(u'\n');
}
} // namespace

TDlgFelder::TDlgFelder(QWidget* Parent) : QDialog(Parent), FFields(std::make_unique<TFieldsList>()) {
    FFields->Assign(FieldsList());
    setWindowTitle("Felder");

    InfoPanel = new QLabel(QString::fromUtf8(InfoText), this);
    InfoPanel->setTextFormat(Qt::RichText);
    InfoPanel->setWordWrap(true);
    InfoPanel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    InfoPanel->setFrameShape(QFrame::StyledPanel);
    InfoPanel->setMargin(6);
    connect(InfoPanel, &QLabel::linkActivated, this, &TDlgFelder::AnchorClicked);

    CheckListFields = new QListWidget(this);
    AccessibleCheckRows(CheckListFields);
    EditFieldCaption = new QLineEdit(this);
    Label2 = new QLabel("Einträge für Auswahlfeld und -liste", this);
    MemoFieldItems = new QPlainTextEdit(this);
    MemoFieldItems->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* grid = new QGridLayout;
    auto* fieldLabel = new QLabel("Feld", this);
    fieldLabel->setBuddy(CheckListFields);
    auto* captionLabel = new QLabel("Beschriftung", this);
    captionLabel->setBuddy(EditFieldCaption);
    Label2->setBuddy(MemoFieldItems);
    grid->addWidget(fieldLabel, 0, 0);
    grid->addWidget(CheckListFields, 1, 0, 3, 1);
    grid->addWidget(captionLabel, 0, 1);
    grid->addWidget(EditFieldCaption, 1, 1);
    grid->addWidget(Label2, 2, 1);
    grid->addWidget(MemoFieldItems, 3, 1);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText("OK");
    Buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    connect(Buttons, &QDialogButtonBox::accepted, this, &TDlgFelder::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InfoPanel);
    layout->addLayout(grid);
    layout->addWidget(Buttons);

    // The lambda drops the row number; showFieldItems asks for the selected field itself.
    connect(CheckListFields, &QListWidget::currentRowChanged, this, [this] { showFieldItems(); });
    connect(CheckListFields, &QListWidget::itemChanged, this, &TDlgFelder::fieldChecked);
    connect(EditFieldCaption, &QLineEdit::textChanged, this, &TDlgFelder::captionChanged);
    connect(MemoFieldItems, &QPlainTextEdit::textChanged, this, &TDlgFelder::memoChanged);

    fillFieldList();
    if (CheckListFields->count() > 0) CheckListFields->setCurrentRow(0);
    // With no fields there is no row to select and no signal, so this call is what empties and
    // disables the entry controls.
    showFieldItems();
}

TDlgFelder::~TDlgFelder() = default;

int TDlgFelder::Execute(QWidget* Parent) {
    TDlgFelder dlg(Parent);
    return dlg.exec() == QDialog::Accepted ? EditChanged : EditNothingDone;
}

TUserField* TDlgFelder::SelectedField() const {
    // currentRow is -1 without a selection, which gives null. The row is a valid field index
    // because fillFieldList adds one line per field in the same order.
    const int row = CheckListFields->currentRow();
    return row >= 0 && row < FFields->Count() ? FFields->Field(row) : nullptr;
}

void TDlgFelder::fillFieldList() {
    // Without the guard, setFlags below would already report a change while the new item is still
    // unchecked, and fieldChecked would switch the field off before its state is read. Clearing
    // the list can also run showFieldItems; its own rollback restores true, not false, so the
    // guard holds until the end.
    QScopedValueRollback<bool> showing(FShowing, true);
    CheckListFields->clear();
    for (int32_t i = 0; i < FFields->Count(); ++i) {
        auto* item = new QListWidgetItem(FFields->Field(i)->Name(), CheckListFields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(FFields->Field(i)->Enabled() ? Qt::Checked : Qt::Unchecked);
    }
}

void TDlgFelder::showFieldItems() {
    TUserField* field = SelectedField();
    QScopedValueRollback<bool> showing(FShowing, true);
    EditFieldCaption->setText(field ? field->Caption() : QString());
    // The cast gives null both for no selection and for a field without entries; the memo is then
    // emptied, disabled and painted in the button colour.
    auto* list = dynamic_cast<TUserListField*>(field);
    MemoFieldItems->setEnabled(list != nullptr);
    Label2->setEnabled(list != nullptr);
    QPalette pal = MemoFieldItems->palette();
    pal.setColor(QPalette::Base, list ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    MemoFieldItems->setPalette(pal);
    MemoFieldItems->setPlainText(list ? list->Strings().join(u'\n') : QString());
}

void TDlgFelder::fieldChecked(QListWidgetItem* Item) {
    if (FShowing) return;
    const int row = CheckListFields->row(Item);
    if (row >= 0 && row < FFields->Count())
        FFields->Field(row)->SetEnabled(Item->checkState() == Qt::Checked);
}

void TDlgFelder::captionChanged(const QString& Text) {
    if (FShowing) return;
    // The list shows Name(), not the caption, so its line needs no update.
    if (TUserField* field = SelectedField()) field->SetCaption(Text);
}

void TDlgFelder::memoChanged() {
    if (FShowing) return;
    if (auto* list = dynamic_cast<TUserListField*>(SelectedField()))
        list->SetStrings(memoLines(MemoFieldItems->toPlainText()));
}

void TDlgFelder::ExportTo(const QString& FileName) {
    try {
        FFields->SaveToIniFile(FileName);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
}

void TDlgFelder::ImportFrom(const QString& FileName) {
    try {
        FFields->LoadFromIniFile(FileName);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    // The row must be read before fillFieldList clears the list and with it the selection. The
    // refill also runs after a failed load, so the controls show whatever the copy then holds.
    const int row = CheckListFields->currentRow();
    fillFieldList();
    CheckListFields->setCurrentRow(row);
    // Needed when the row was -1: setCurrentRow then changes nothing and sends no signal.
    showFieldItems();
}

void TDlgFelder::AnchorClicked(const QString& Anchor) {
    const QString filter = QString::fromUtf8(KvfFilter);
    if (Anchor == "Export") {
        QString name = QFileDialog::getSaveFileName(this, QString(), QString(), filter, nullptr,
                                                    QFileDialog::HideNameFilterDetails);
        if (name.isEmpty()) return;
        // Only a name without a suffix is extended: "felder" becomes "felder.KVF", "felder.txt"
        // stays.
        if (QFileInfo(name).suffix().isEmpty()) name += ".KVF";
        ExportTo(name);
    } else if (Anchor == "Import") {
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), filter, nullptr,
                                                          QFileDialog::HideNameFilterDetails);
        if (!name.isEmpty()) ImportFrom(name);
    }
}

void TDlgFelder::accept() {
    TFieldsList& target = FieldsList();
    // The comparison has to come before Assign, since afterwards old and new entries no longer
    // differ. The partner is looked up by RegName, not by index. The pointers collected belong to
    // the target's fields, so they must stay valid across Assign.
    std::vector<TUserListField*> changed;
    for (int32_t i = 0; i < target.Count(); ++i) {
        auto* list = dynamic_cast<TUserListField*>(target.Field(i));
        auto* edited = dynamic_cast<TUserListField*>(FFields->FieldByRegName(target.Field(i)->RegName()));
        if (list && edited && list->Strings() != edited->Strings()) changed.push_back(list);
    }
    target.Assign(*FFields);
    // The entries stay in memory when a file cannot be written; the message says which.
    for (TUserListField* list : changed) {
        // Caught per field, so one failed file does not keep the others from being written; the
        // dialog still closes as accepted.
        try {
            list->SaveItems();
        } catch (const Exception& e) {
            ShowError(ReasonText(e));
        }
    }
    QDialog::accept();
}

} // namespace kv::gui
