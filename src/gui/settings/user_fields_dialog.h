#pragma once
// The dialog "Felder": switches the user-defined fields on and off, sets their captions and the
// entries of the two list fields, and exports or imports the whole definition as a KVF file.
//
// The dialog works on a copy: "OK" takes the copy over into FieldsList() and writes the entries files
// whose entries changed, once; "Abbrechen" changes nothing. The definitions themselves reach the
// registry with the next full write of the settings.

#include "core/settings/user_fields.h"

#include <QDialog>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace kv::gui {

class TDlgFelder : public QDialog {
    Q_OBJECT
public:
    explicit TDlgFelder(QWidget* Parent = nullptr);
    ~TDlgFelder() override;

    /// Shows the dialog modally; 1 after OK, 2 after cancel.
    static int Execute(QWidget* Parent = nullptr);

    /// The definitions being edited (taken over on OK).
    TFieldsList& Fields() { return *FFields; }
    /// The field of the selected line, or null.
    TUserField* SelectedField() const;

    /// Writes the definitions as shown to a KVF file; errors are shown as messages.
    void ExportTo(const QString& FileName);
    /// Reads a KVF file into the definitions and shows them; errors are shown as messages.
    void ImportFrom(const QString& FileName);
    /// The link handler of the information text: "Export" and "Import" ask for a file first.
    void AnchorClicked(const QString& Anchor);

    QLabel* InfoPanel = nullptr;
    QListWidget* CheckListFields = nullptr;
    QLineEdit* EditFieldCaption = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* MemoFieldItems = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void accept() override;

private:
    void fillFieldList();
    void showFieldItems();
    void fieldChecked(QListWidgetItem* Item);
    void captionChanged(const QString& Text);
    void memoChanged();

    std::unique_ptr<TFieldsList> FFields;
    bool FShowing = false; ///< true while the controls are filled from a field
};

} // namespace kv::gui
