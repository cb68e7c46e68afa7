#pragma once
// The element dialog of the symbol editor: coordinates, pen and brush of one drawing action.

#include "core/foundation/symbols/draw_actions.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QDialogButtonBox;

namespace kv::gui {

class TColorButton;

class TEditGraphItemDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditGraphItemDlg(QWidget* Parent = nullptr);

    void SetValues(const TDrawActionEditValues& V);
    TDrawActionEditValues Values() const;

    /// Shows the dialog for the action; 1 when OK took the values over, 2 otherwise. Values that
    /// are no integers are reported and keep the dialog open; nothing is changed until they convert.
    static int EditAction(TDrawAction& Action, QWidget* Parent = nullptr);

    QTableWidget* Grid = nullptr;
    QComboBox* BrushStyle = nullptr;
    QComboBox* PenStyle = nullptr;
    TColorButton* PenColor = nullptr;
    TColorButton* BrushColor = nullptr;
    QLineEdit* PenWidth = nullptr;
    QDialogButtonBox* Buttons = nullptr;
    static constexpr int HelpContext = 1050;
};

/// Registers the element dialog as the editor of every action class.
void RegisterDrawActionEditors();

} // namespace kv::gui
