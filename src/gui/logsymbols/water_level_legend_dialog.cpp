/*
 * Asks for a water level's date text in a small modal box and stores it in the symbol. Execute
 * copies the current text into the box and writes it back only after OK; the registration makes it
 * reachable under the name the symbol class itself defines.
 */
#include "gui/logsymbols/water_level_legend_dialog.h"

#include "core/logsymbols/water_level_symbol.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv::gui {

TWaterLevelLegendDlg::TWaterLevelLegendDlg(const QString& DateText, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Wasserspiegel"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Datum/Uhrzeit"), this);
    DateEdit = new QLineEdit(DateText, this);
    prompt->setBuddy(DateEdit);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(prompt);
    layout->addWidget(DateEdit);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The whole text is selected, so typing replaces the old date at once.
    DateEdit->selectAll();
}

int TWaterLevelLegendDlg::Execute(TWaterlevelSymbol& Symbol, QWidget* Parent) {
    TWaterLevelLegendDlg dlg(Symbol.DateText(), Parent);
    if (dlg.exec() != QDialog::Accepted) return EditNothingDone;
    // The text is handed over as typed, without a check here that it is a date; an empty or
    // unchanged text also counts as EditChanged.
    Symbol.SetDateText(dlg.DateEdit->text());
    return EditChanged;
}

void RegisterWaterLevelLegendEditor() {
    RegisterEditor(QString::fromLatin1(TWaterlevelSymbol::LegendEditorName), [](void* Item) {
        return TWaterLevelLegendDlg::Execute(*static_cast<TWaterlevelSymbol*>(Item),
                                             QApplication::activeWindow());
    });
}

} // namespace kv::gui
