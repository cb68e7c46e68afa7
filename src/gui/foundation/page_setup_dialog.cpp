/*
 * The page setup dialog works on its own copy of the values, so the page changes only after OK.
 * SetPageSetup loads the controls, accept refuses to close while a margin is invalid, and ApplyTo
 * writes the result back; Execute runs these in order. ReadMargins is the one place that parses
 * the margins and serves both accept and ApplyTo. The user-defined paper size has no control here:
 * it is held in UserSizeX and UserSizeY, and a second dialog edits it.
 */
#include "gui/foundation/page_setup_dialog.h"

#include "core/foundation/field_ranges.h"
#include "gui/foundation/paper_size_dialog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv::gui {

TPageSetupDlg::TPageSetupDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Seite einrichten"));
    auto* layout = new QVBoxLayout(this);

    auto* paper = new QGroupBox(QStringLiteral("Papier"), this);
    auto* paperLayout = new QHBoxLayout(paper);
    auto* sizeLabel = new QLabel(QStringLiteral("Größe"), paper);
    PaperSizeCB = new QComboBox(paper);
    PaperSizeCB->setObjectName(QStringLiteral("PaperSizeCB"));
    sizeLabel->setBuddy(PaperSizeCB);
    paperLayout->addWidget(sizeLabel);
    paperLayout->addWidget(PaperSizeCB, 1);
    layout->addWidget(paper);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatLayout = new QHBoxLayout(format);
    PortraitRB = new QRadioButton(QStringLiteral("Hochformat"), format);
    LandscapeRB = new QRadioButton(QStringLiteral("Querformat"), format);
    PortraitRB->setObjectName(QStringLiteral("PortraitRB"));
    LandscapeRB->setObjectName(QStringLiteral("LandscapeRB"));
    PortraitRB->setChecked(true);
    formatLayout->addWidget(PortraitRB);
    formatLayout->addWidget(LandscapeRB);
    layout->addWidget(format);

    auto* margins = new QGroupBox(QStringLiteral("Ränder (Millimeter)"), this);
    auto* grid = new QGridLayout(margins);
    // Each logical column takes two grid columns, one for the label and one for the edit, so Col 1
    // lands in grid columns 2 and 3.
    auto addEdit = [&](const QString& Caption, const char* Name, int Row, int Col) {
        auto* edit = new QLineEdit(margins);
        edit->setObjectName(QLatin1String(Name));
        auto* label = new QLabel(Caption, margins);
        label->setBuddy(edit);
        grid->addWidget(label, Row, Col * 2);
        grid->addWidget(edit, Row, Col * 2 + 1);
        return edit;
    };
    MarginLeftEdit = addEdit(QStringLiteral("Links"), "MarginLeftEdit", 0, 0);
    MarginRightEdit = addEdit(QStringLiteral("Rechts"), "MarginRightEdit", 0, 1);
    MarginTopEdit = addEdit(QStringLiteral("Oben"), "MarginTopEdit", 1, 0);
    MarginBottomEdit = addEdit(QStringLiteral("Unten"), "MarginBottomEdit", 1, 1);
    layout->addWidget(margins);

    ErrorLabel = new QLabel(this);
    ErrorLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    ErrorLabel->setWordWrap(true);
    ErrorLabel->hide();
    layout->addWidget(ErrorLabel);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &TPageSetupDlg::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);

    // Only a choice of the user opens the size dialog, also when the user size is chosen again.
    connect(PaperSizeCB, &QComboBox::activated, this, &TPageSetupDlg::PaperSizeCBChange);
}

// This must run before the dialog is shown or applied, as it fills the paper list and the user
// size. The list follows the page's paper table row by row, so a list index is also the page's
// paper size index. Setting the index here does not send activated, so the size dialog stays
// closed.
void TPageSetupDlg::SetPageSetup(const TPageSetup& Page) {
    UserSizeX = Page.UserSizeX();
    UserSizeY = Page.UserSizeY();
    PaperSizeCB->clear();
    for (const TPaperSize& row : Page.PaperTable())
        PaperSizeCB->addItem(row.Name);
    PaperSizeCB->setCurrentIndex(Page.PaperSize());
    MarginLeftEdit->setText(QString::number(Page.MarginLeft()));
    MarginTopEdit->setText(QString::number(Page.MarginTop()));
    MarginRightEdit->setText(QString::number(Page.MarginRight()));
    MarginBottomEdit->setText(QString::number(Page.MarginBottom()));
    (Page.Orientation() == poPortrait ? PortraitRB : LandscapeRB)->setChecked(true);
    HelpContext = Page.HelpContext();
}

// Margins is written only when all four edits are valid. Otherwise Error and Field describe the
// first bad one in the order of the array, and Field is not set on success.
bool TPageSetupDlg::ReadMargins(TRect& Margins, QString& Error, QLineEdit*& Field) const {
    // The order left, top, right, bottom is the order in which the values enter the TRect below,
    // so the two must be changed together.
    const std::pair<QLineEdit*, const char*> edits[] = {{MarginLeftEdit, "Links"},
                                                        {MarginTopEdit, "Oben"},
                                                        {MarginRightEdit, "Rechts"},
                                                        {MarginBottomEdit, "Unten"}};
    int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        // the margin's declared range, under the name the dialog gives the field
        const QByteArray name = QStringLiteral("Rand %1").arg(QString::fromUtf8(edits[i].second)).toUtf8();
        // The shared range is copied so that its field name can be replaced for the message. Field
        // only points into name, which therefore has to live until the parsing call is done.
        TNumberRange range = ranges::PageMargin;
        range.Field = name.constData();
        if (!TryWholeNumberFromText(edits[i].first->text(), range, values[i], &Error)) {
            Field = edits[i].first;
            return false;
        }
    }
    Margins = TRect{values[0], values[1], values[2], values[3]};
    return true;
}

bool TPageSetupDlg::ApplyTo(TPageSetup& Page) const {
    TRect margins;
    QString error;
    QLineEdit* field = nullptr;
    // The margins are read before the first setter, so a bad entry returns false with the page
    // untouched.
    if (!ReadMargins(margins, error, field)) return false;
    int index = PaperSizeCB->currentIndex();
    Page.SetMargin(margins);
    Page.SetOrientation(PortraitRB->isChecked() ? poPortrait : poLandscape);
    Page.SetUserSize(UserSizeX, UserSizeY);
    // An empty paper list gives index -1, and the page then keeps its paper size. The user size is
    // already set at this point, also when the index is pdUser.
    if (index >= 0) Page.SetPaperSize(index);
    return true;
}

void TPageSetupDlg::accept() {
    TRect margins;
    QString error;
    QLineEdit* field = nullptr;
    // On a bad margin the dialog stays open, and the field is focused with its text selected so
    // that typing replaces it. ReadMargins has set field whenever it returns false.
    if (!ReadMargins(margins, error, field)) {
        ErrorLabel->setText(error);
        ErrorLabel->show();
        field->setFocus();
        field->selectAll();
        return;
    }
    ErrorLabel->hide();
    QDialog::accept();
}

void TPageSetupDlg::PaperSizeCBChange(int Index) {
    // Other paper sizes need no further input. The size entered for pdUser stays in this dialog's
    // members until ApplyTo, so cancelling the page dialog leaves the page's own user size alone.
    if (Index != pdUser) return;
    TSizeDlg dlg(this);
    dlg.WidthEdit->setValue(UserSizeX);
    dlg.HeightEdit->setValue(UserSizeY);
    dlg.exec();
    UserSizeX = dlg.WidthEdit->value();
    UserSizeY = dlg.HeightEdit->value();
}

// The result is true only when the user pressed OK and the values were applied, which the
// registered editor below reports as EditChanged.
bool TPageSetupDlg::Execute(TPageSetup& Page, QWidget* Parent) {
    TPageSetupDlg dlg(Parent);
    dlg.SetPageSetup(Page);
    if (dlg.exec() != QDialog::Accepted) return false;
    return dlg.ApplyTo(Page);
}

void RegisterPageSetupEditor() {
    // Item must point to a TPageSetup, as the cast from void cannot check it.
    RegisterEditor(QStringLiteral("TPageSetup"), [](void* Item) {
        return TPageSetupDlg::Execute(*static_cast<TPageSetup*>(Item)) ? EditChanged : EditNothingDone;
    });
}

} // namespace kv::gui
