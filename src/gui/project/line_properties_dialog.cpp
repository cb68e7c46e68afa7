/*
 * Edits the width, style and colour of a pen in a modal dialog. Execute copies the pen into the
 * controls with SetPen and, after OK, copies the controls back with ApplyTo, so until then the pen
 * keeps its values. A style's position in the list is also its pen style number, which ties the
 * order of the names to the numbering of TPenStyle.
 */
#include "gui/project/line_properties_dialog.h"

#include "gui/foundation/symbols/color_button.h"
#include "platform/ui/editor_registry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::gui {

namespace {
/// The styles offered, in the order of the pen styles 0 to 5.
const char* const StyleNames[] = {"durchgezogen", "gestrichelt",        "gepunkte",
                                  "Strich-Punkt", "Strich-Punkt-Punkt", "durchsichtig"};
// Must equal the number of StyleNames, since SetPen and ApplyTo both use it as the limit for a
// valid list index.
constexpr int StyleCount = 6;
} // namespace

TLinePropDlg::TLinePropDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Eigenschaften der Linie"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Linie"), this);
    auto* form = new QFormLayout(group);
    WidthEdit = new QSpinBox(group);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    // The spin box clamps to this range, so a pen of width 12000 shows 9999 and takes that value
    // after OK.
    WidthEdit->setRange(0, 9999);
    form->addRow(QStringLiteral("Stärke"), WidthEdit);
    StyleCB = new QComboBox(group);
    StyleCB->setObjectName(QStringLiteral("StyleCB"));
    for (const char* name : StyleNames)
        StyleCB->addItem(QString::fromUtf8(name));
    form->addRow(QStringLiteral("Art"), StyleCB);
    ColorBox = new TColorButton(group);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    form->addRow(QStringLiteral("Farbe"), ColorBox);
    layout->addWidget(group);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
}

void TLinePropDlg::SetPen(const TPen& Pen) {
    WidthEdit->setValue(Pen.Width);
    // A style of 7 selects entry 0, and OK then stores 0 in the pen.
    StyleCB->setCurrentIndex(Pen.Style < StyleCount ? Pen.Style : 0);
    ColorBox->SetColor(Pen.Color);
}

void TLinePropDlg::ApplyTo(TPen& Pen) const {
    // A combo box without a selection reports -1; the clamp turns that into style 0 before the
    // cast to the enumeration.
    Pen.Style = static_cast<TPenStyle>(std::clamp(StyleCB->currentIndex(), 0, StyleCount - 1));
    Pen.Color = ColorBox->Color();
    Pen.Width = WidthEdit->value();
}

int TLinePropDlg::Execute(TMyPen& Pen, QWidget* Parent) {
    TLinePropDlg dlg(Parent);
    dlg.SetPen(Pen);
    if (dlg.exec() == QDialog::Accepted) dlg.ApplyTo(Pen);
    return 1;
}

void RegisterLinePropEditor() {
    // Registered under the pen's class name; the item passed in must be a TMyPen, because the cast
    // from void* is unchecked.
    RegisterEditor(QString::fromLatin1(TMyPen::StaticClassName),
                   [](void* Item) { return TLinePropDlg::Execute(*static_cast<TMyPen*>(Item)); });
}

} // namespace kv::gui
