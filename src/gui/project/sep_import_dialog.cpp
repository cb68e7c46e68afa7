/*
 * Asks for the options of a SEP import with six check boxes and hands five of them on as a list
 * whose meaning lies in the positions. The dialog stores nothing itself: the caller reads the
 * boxes after OK.
 */
#include "gui/project/sep_import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::gui {

TSepImportDlg::TSepImportDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("SepImportDlg"));
    setWindowTitle(QStringLiteral("SEP Importoptionen"));
    auto* layout = new QVBoxLayout(this);
    // CB is a reference to the member pointer, so one call creates the box and sets the member.
    // The calls run in display order.
    auto box = [&](QCheckBox*& CB, const char* Name, const QString& Caption, int Help, bool Checked) {
        CB = new QCheckBox(Caption, this);
        CB->setObjectName(QLatin1String(Name));
        CB->setChecked(Checked);
        CB->setProperty("HelpContext", Help);
        layout->addWidget(CB);
    };
    box(ProjectCB, "ProjectCB", QStringLiteral("Projektangaben übernehmen"), 434, true);
    box(SamplesCB, "SamplesCB", QStringLiteral("Probensymbole erstellen"), 435, true);
    box(WaterlevelCB, "WaterlevelCB", QStringLiteral("Symbol für Wasserspiegel  erstellen"), 436, true);
    box(AusbauCB, "AusbauCB", QStringLiteral("Ausbauskizze erstellen"), 437, false);
    box(LoadPRNCB, "LoadPRNCB", QStringLiteral("Klartextdatei (*.PRN) laden"), 438, true);
    box(UseFreeTextCB, "UseFreeTextCB", QStringLiteral("Schichten auf Freien Text umschalten"), 440, true);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// ProjectCB is not part of the list and has to be read separately. With the boxes untouched the
// result is true, true, false, true, true; a new option in between would shift the later ones.
std::vector<bool> TSepImportDlg::Options() const {
    return {SamplesCB->isChecked(), WaterlevelCB->isChecked(), AusbauCB->isChecked(), LoadPRNCB->isChecked(),
            UseFreeTextCB->isChecked()};
}

} // namespace kv::gui
