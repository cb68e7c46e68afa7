#pragma once
// The page-setup dialog ("Seite einrichten"): paper, orientation and margins of a TPageSetup.

#include "core/foundation/page_setup.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kv::gui {

class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDlg(QWidget* Parent = nullptr);

    /// Fills the dialog from a page: the user size, the paper list with the current paper, the
    /// margins, the orientation and the help topic.
    void SetPageSetup(const TPageSetup& Page);
    /// Reads the four margin edits (Left, Top, Right, Bottom). False when one is no integer: Error
    /// then names it and Field is that edit.
    bool ReadMargins(TRect& Margins, QString& Error, QLineEdit*& Field) const;
    /// Takes margins, orientation, the user size and the paper into the page; false, changing
    /// nothing, when a margin is no integer.
    bool ApplyTo(TPageSetup& Page) const;

    /// Shows the dialog for the page. On OK every field is checked before any is taken over (a
    /// margin that is no integer is shown in the dialog, which stays open); Cancel changes nothing.
    static bool Execute(TPageSetup& Page, QWidget* Parent = nullptr);

    /// The list's change: choosing "Benutzerdefinierte Größe..." opens the size dialog with the user
    /// size and takes its values back however it is closed.
    void PaperSizeCBChange(int Index);

    int32_t UserSizeX = 210;
    int32_t UserSizeY = 297;
    int32_t HelpContext = 0;

    QComboBox* PaperSizeCB = nullptr;
    QRadioButton* PortraitRB = nullptr;
    QRadioButton* LandscapeRB = nullptr;
    QLineEdit* MarginLeftEdit = nullptr;
    QLineEdit* MarginRightEdit = nullptr;
    QLineEdit* MarginTopEdit = nullptr;
    QLineEdit* MarginBottomEdit = nullptr;
    QLabel* ErrorLabel = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    /// OK: closes only when every margin is an integer.
    void accept() override;
};

/// Registers the dialog as the editor of "TPageSetup" (TPageSetup::Execute).
void RegisterPageSetupEditor();

} // namespace kv::gui
