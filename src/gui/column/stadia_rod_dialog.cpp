/*
 * Edits a levelling staff in a modal dialog whose controls hold the values until OK. SetRod()
 * fills them, accept() closes the dialog only when CanClose() finds the texts valid, and Execute()
 * calls ApplyTo() only after that, so Cancel leaves the staff as it was. The distance is shown in
 * millimetres, while the staff keeps tenths of a millimetre with the opposite sign. The altitude
 * group follows the hooking checkbox.
 */
#include "gui/column/stadia_rod_dialog.h"

#include "core/foundation/field_ranges.h"
#include "platform/rtl/number_input.h"

#include "core/column/levelling_staff.h"
#include "gui/common/dialog_help.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace kv::gui {

namespace {

/// The distance typed in millimetres as 1/10 mm, within the staff's declared range; false (the reason in
/// Error) when the text is no number or lies outside.
bool tenthsOf(const QString& Text, int32_t& Tenths, QString* Error = nullptr) {
    double mm = 0;
    // Infinity and NaN get the same message as text that is no number.
    if (!TryStrToFloat(Text, mm) || !std::isfinite(mm)) {
        if (Error) *Error = QString::fromUtf8(msg::InvalidFloat).arg(Text);
        return false;
    }
    if (!CheckNumber(mm, ranges::StaffDistance, Error)) return false;
    // 12.5 mm becomes 125; a second decimal is lost, so 12.34 mm is kept as 123.
    Tenths = Round32(mm * 10.0);
    return true;
}

/// The graduation's interval in metres, within its declared range; Positive tells a value of 0 or less
/// from one that is too large or no number.
bool intervalOf(const QString& Text, double& Unit, QString* Error = nullptr, bool* Positive = nullptr) {
    double v = 0;
    if (!TryStrToFloat(Text, v) || !std::isfinite(v)) {
        if (Error) *Error = QString::fromUtf8(msg::InvalidFloat).arg(Text);
        return false;
    }
    // Set before the range check, so that the caller can use it when that check fails. Text that
    // is no number has returned earlier and leaves the caller's value alone.
    if (Positive) *Positive = v > 0;
    if (!CheckNumber(v, ranges::StaffInterval, Error)) return false;
    Unit = v;
    return true;
}

} // namespace

TStadiRodDlg::TStadiRodDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Eigenschaften der Meßlatte"));
    resize(342, 322);
    auto* layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Anzeigeoptionen"), this);
    auto* g1 = new QGridLayout(GroupBox1);
    ShowCB = new QCheckBox(QStringLiteral("Meßlatte anzeigen"), GroupBox1);
    ShowCB->setObjectName(QStringLiteral("ShowCB"));
    g1->addWidget(ShowCB, 0, 0, 1, 3);
    auto* label1 = new QLabel(QStringLiteral("Stil"), GroupBox1);
    StyleCB = new QComboBox(GroupBox1);
    StyleCB->setObjectName(QStringLiteral("StyleCB"));
    // SetRod() and ApplyTo() rely on this order: index 0 is the normal style, index 1 the ruler.
    StyleCB->addItems({QStringLiteral("normal"), QStringLiteral("Lineal")});
    label1->setBuddy(StyleCB);
    g1->addWidget(label1, 1, 0);
    g1->addWidget(StyleCB, 1, 1, 1, 2);
    auto* label3 = new QLabel(QStringLiteral("Abstand"), GroupBox1);
    DistanceEdit = new QLineEdit(GroupBox1);
    DistanceEdit->setObjectName(QStringLiteral("DistanceEdit"));
    label3->setBuddy(DistanceEdit);
    g1->addWidget(label3, 2, 0);
    g1->addWidget(DistanceEdit, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("vom Profil in Millimeter"), GroupBox1), 2, 2);
    CBHookToProfil = new QCheckBox(QStringLiteral("Bezugspunkt wie Profil"), GroupBox1);
    CBHookToProfil->setObjectName(QStringLiteral("CBHookToProfil"));
    g1->addWidget(CBHookToProfil, 3, 0, 1, 3);
    layout->addWidget(GroupBox1);

    RGAltitude = new QGroupBox(QStringLiteral("Höhe"), this);
    RGAltitude->setObjectName(QStringLiteral("RGAltitude"));
    auto* g2 = new QGridLayout(RGAltitude);
    AltitudeButtons = new QButtonGroup(this);
    // The position in this array becomes the button's id, which SetRod() and ApplyTo() exchange
    // directly with TAltSystem. The order must therefore match that enumeration. The buttons fill
    // two rows of two: id 2 stands in the second row, first column.
    const char* const systems[] = {"Festpunkt", "NN-Höhe", "Baukote", "GOK"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(systems[i]), RGAltitude);
        AltitudeButtons->addButton(b, i);
        g2->addWidget(b, i / 2, i % 2);
    }
    layout->addWidget(RGAltitude);

    GroupBox2 = new QGroupBox(QStringLiteral("Skalierung"), this);
    auto* g3 = new QGridLayout(GroupBox2);
    // These two exclude each other because they share a parent; no button group is needed.
    AutoScaleRB = new QRadioButton(QStringLiteral("automatisch"), GroupBox2);
    AutoScaleRB->setObjectName(QStringLiteral("AutoScaleRB"));
    ManuellScaleRB = new QRadioButton(QStringLiteral("manuell"), GroupBox2);
    ManuellScaleRB->setObjectName(QStringLiteral("ManuellScaleRB"));
    ScaleUnitEdit = new QLineEdit(GroupBox2);
    ScaleUnitEdit->setObjectName(QStringLiteral("ScaleUnitEdit"));
    g3->addWidget(AutoScaleRB, 0, 0);
    g3->addWidget(ManuellScaleRB, 1, 0);
    g3->addWidget(ScaleUnitEdit, 1, 1);
    g3->addWidget(new QLabel(QStringLiteral("(Meter)"), GroupBox2), 1, 2);
    layout->addWidget(GroupBox2);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // accept() is virtual, so this connection reaches the override below and its check.
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    BindDialogHelp(this, Buttons, QStringLiteral("Dlg_Messlatte"));
    layout->addWidget(Buttons);

    connect(CBHookToProfil, &QCheckBox::toggled, this, [this] { hookChanged(); });
    // The signal comes only when the checkbox changes, so the initial state has to be set by hand.
    hookChanged();
}

void TStadiRodDlg::SetRod(const TStadiaRod& Rod) {
    ScaleUnitEdit->setText(FloatToStrFixed(Rod.ScaleUnit(), 8, 2));
    AutoScaleRB->setChecked(Rod.AutoScale());
    ManuellScaleRB->setChecked(!Rod.AutoScale());
    ShowCB->setChecked(Rod.Visible());
    StyleCB->setCurrentIndex(Rod.RodType() == rtLineal ? 1 : 0);
    // The sign is turned for display: an offset of -125 appears as 12.5.
    DistanceEdit->setText(FormatFloat(QStringLiteral("0.0"), -Rod.XOffSet() / 10.0));
    // An altitude system without a button of that id yields null, and the selection stays as it
    // is.
    if (QAbstractButton* b = AltitudeButtons->button(Rod.AltSystem())) b->setChecked(true);
    CBHookToProfil->setChecked(Rod.Hooked());
    hookChanged();
}

// The texts are parsed again here, and one that does not pass leaves the staff's old value. This
// matters for the interval: with automatic scaling CanClose() accepts the dialog without looking
// at it.
void TStadiRodDlg::ApplyTo(TStadiaRod& Rod) const {
    double unit = 0;
    if (intervalOf(ScaleUnitEdit->text(), unit)) Rod.SetScaleUnit(unit);
    Rod.SetAutoScale(AutoScaleRB->isChecked());
    Rod.SetVisible(ShowCB->isChecked());
    Rod.SetRodType(StyleCB->currentIndex() == 1 ? rtLineal : rtNormal);
    // checkedId() is -1 when no button is checked, and then the staff keeps its altitude system.
    if (const int system = AltitudeButtons->checkedId(); system >= 0)
        Rod.SetAltSystem(static_cast<TAltSystem>(system));
    int32_t tenths = 0;
    if (tenthsOf(DistanceEdit->text(), tenths)) Rod.SetXOffSet(-tenths);
    Rod.SetHooked(CBHookToProfil->isChecked());
}

bool TStadiRodDlg::CanClose() {
    int32_t tenths = 0;
    QString why;
    if (!tenthsOf(DistanceEdit->text(), tenths, &why)) {
        DistanceEdit->setFocus();
        ShowError(why);
        return false;
    }
    if (!ManuellScaleRB->isChecked()) return true;
    double unit = 0;
    // Starts as true so that text which is no number takes the error branch. "abc" leaves it true
    // and shows the reason from intervalOf(), as does a value that is too large; "-1" makes it
    // false and brings the plain notice instead.
    bool positive = true;
    if (!intervalOf(ScaleUnitEdit->text(), unit, &why, &positive)) {
        if (positive) {
            ScaleUnitEdit->setFocus();
            ShowError(why);
        } else {
            ShowInformation(QStringLiteral("Der Wert muß größer als 0 sein."));
            ScaleUnitEdit->setFocus();
        }
        return false;
    }
    return true;
}

void TStadiRodDlg::accept() {
    if (CanClose()) QDialog::accept();
}

void TStadiRodDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    hookChanged();
}

// Disabling the group does not clear its checked button, so ApplyTo() still reads an altitude
// system from it while the staff is hooked, and unhooking offers the same choice again.
void TStadiRodDlg::hookChanged() {
    RGAltitude->setEnabled(!CBHookToProfil->isChecked());
}

int TStadiRodDlg::Execute(TStadiaRod& Rod, QWidget* Parent) {
    TStadiRodDlg dlg(Parent);
    dlg.SetRod(Rod);
    // Closing the window or pressing Escape also ends here, with the staff unchanged.
    if (dlg.exec() != QDialog::Accepted) return EditNothingDone;
    dlg.ApplyTo(Rod);
    return EditChanged;
}

void RegisterStadiaRodEditor() {
    // The registry passes an untyped pointer, and the cast checks nothing: Item must point to a
    // TStadiaRod. Without an active window the dialog opens with no parent.
    RegisterEditor(QStringLiteral("TStadiaRod"), [](void* Item) {
        return TStadiRodDlg::Execute(*static_cast<TStadiaRod*>(Item), QApplication::activeWindow());
    });
}

} // namespace kv::gui
