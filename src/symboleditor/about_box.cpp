/*
 * Fills the information dialog with a column of labels and one button that closes it; the dialog,
 * as parent, deletes them all.
 */
#include "symboleditor/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::symed {

TAboutBox::TAboutBox(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(tr("Programminfo"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(tr("Koral Vist Symboleditor"), this);
    QFont f = name->font();
    f.setBold(true);
    // The heading is 1.4 times the label's own size: 10 points become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    name->setFont(f);
    layout->addWidget(name);
    layout->addWidget(new QLabel(tr("Markwerk, Version %1").arg("7.1"), this));
    layout->addWidget(new QLabel(tr("Bearbeitet die Symbolbibliothek von Koral Vist."), this));
    layout->addWidget(new QLabel(QStringLiteral("© Terravon"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Replaces the toolkit's button text, so that it comes from this program's translations.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kv::symed
