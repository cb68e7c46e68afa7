/*
 * Builds a small form with two whole-number spin boxes in millimetres and a single OK button;
 * callers fill and read the boxes directly through the public pointers.
 */
#include "gui/foundation/paper_size_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv::gui {

TSizeDlg::TSizeDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Papiergröße"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Größe (Millimeter)"), this);
    auto* form = new QFormLayout(group);
    WidthEdit = new QSpinBox(group);
    HeightEdit = new QSpinBox(group);
    // A QSpinBox starts with the range 0 to 99, so without this a width of 210 would be cut to 99.
    for (QSpinBox* s : {WidthEdit, HeightEdit})
        s->setRange(0, 1638);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    form->addRow(QStringLiteral("Breite"), WidthEdit);
    form->addRow(QStringLiteral("Höhe"), HeightEdit);
    layout->addWidget(group);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // There is no Cancel button: Escape or the window frame ends in reject(), and the boxes still
    // hold what was typed.
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(Buttons);
}

} // namespace kv::gui
