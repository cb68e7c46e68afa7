#pragma once
// The dialog "Eigenschaften der Meßlatte": whether and how the levelling staff is shown, its distance
// from the column, its altitude system (the column's or its own) and its graduation interval.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kv {
class TStadiaRod;
} // namespace kv

namespace kv::gui {

class TStadiRodDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStadiRodDlg(QWidget* Parent = nullptr);

    /// Shows the staff's values (the altitude system through its accessor, so a hooked staff shows the
    /// column's).
    void SetRod(const TStadiaRod& Rod);
    /// Takes the values into the staff: interval (kept when the text is no number), automatic
    /// scaling, shown, style, altitude system, distance and hooking.
    void ApplyTo(TStadiaRod& Rod) const;
    /// Checks the entries as OK closes the dialog: the distance must be a number, and with manual
    /// scaling the interval a number greater than 0. Otherwise it says why, puts the focus on the field
    /// and returns false.
    bool CanClose();

    /// Runs the dialog for the staff: 1 after OK (the values taken over), 2 after Cancel.
    static int Execute(TStadiaRod& Rod, QWidget* Parent = nullptr);

    void accept() override;

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* ShowCB = nullptr;
    QComboBox* StyleCB = nullptr;
    QLineEdit* DistanceEdit = nullptr;
    QCheckBox* CBHookToProfil = nullptr;
    QGroupBox* RGAltitude = nullptr;
    QButtonGroup* AltitudeButtons = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* AutoScaleRB = nullptr;
    QRadioButton* ManuellScaleRB = nullptr;
    QLineEdit* ScaleUnitEdit = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    /// The altitude group is enabled exactly when the staff is not hooked to the column.
    void hookChanged();
};

/// Registers the dialog as the editor of "TStadiaRod" (TStadiaRod::Edit).
void RegisterStadiaRodEditor();

} // namespace kv::gui
