#pragma once
// The column selection of the layer table: a check list of the columns in two columns, "Alle" and
// "Keine", and "als Vorgabe speichern". The caller fills LBColumns (the first entry, the depth column,
// checked and disabled) and reads the check marks and CBDefault after OK.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QDialogButtonBox;

namespace kv::gui {

class TDlgSelectColumns : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSelectColumns(QWidget* Parent = nullptr);

    /// Adds an entry; a fixed one cannot be changed by the user nor by "Alle" and "Keine".
    void AddColumn(const QString& Caption, bool Checked, bool Fixed = false);
    bool Checked(int Index) const;

    /// "Alle" and "Keine": every entry from the second on.
    void BtnAllClick();
    void BtnNoneClick();

    QGroupBox* GroupBox = nullptr;
    QListWidget* LBColumns = nullptr;
    QPushButton* BtnAll = nullptr;
    QPushButton* BtnNone = nullptr;
    QCheckBox* CBDefault = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void checkFromSecond(bool Value);
};

} // namespace kv::gui
