#pragma once
// The input box of a water level's legend text ("Wasserspiegel", prompt "Datum/Uhrzeit"): OK takes the
// entered text as the level's date text, Cancel changes nothing.

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

namespace kv {
class TWaterlevelSymbol;
} // namespace kv

namespace kv::gui {

class TWaterLevelLegendDlg : public QDialog {
    Q_OBJECT
public:
    TWaterLevelLegendDlg(const QString& DateText, QWidget* Parent = nullptr);
    /// 1 after OK (the date text taken over), 2 after Cancel.
    static int Execute(TWaterlevelSymbol& Symbol, QWidget* Parent = nullptr);

    QLineEdit* DateEdit = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

/// Registers the box as the water level's legend editor (TWaterlevelSymbol::LegendEditorName).
void RegisterWaterLevelLegendEditor();

} // namespace kv::gui
