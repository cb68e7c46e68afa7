#pragma once
// The string editor: a text file edited line by line in a modal editor. The choice lists of the
// layer panel ("Bohrgut.txt", "Vorgang.txt", "Farben.txt") are edited with it.
//
// A file that does not exist yet is shown empty and created when the user saves. A file that
// exists but cannot be read raises EFOpenError or EReadError (the editor is then not shown); one
// that cannot be written raises EFCreateError (the lines are then not kept).

#include "platform/rtl/string_list.h"

#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kv::app {

/// The editor form: the file's lines in a multi-line edit, "Speichern" and "Abbruch".
class TStringEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TStringEditDlg(QWidget* Parent = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};

class TStringEditorDlg {
public:
    QString Filename;
    /// The lines saved last (in sorted order when Sorted is on; the file keeps the user's order).
    TStringList Items;

    bool Sorted() const { return Items.Sorted(); }
    void SetSorted(bool Value) { Items.SetSorted(Value); }
    TDuplicates Duplicates() const { return Items.Duplicates; }
    void SetDuplicates(TDuplicates Value) { Items.Duplicates = Value; }

    /// Shows the file's lines; on "Speichern" writes them to Filename, copies them into Items and
    /// returns true; otherwise false, and file and Items stay as they were.
    bool Execute(QWidget* Parent = nullptr);

    /// Runs the modal form; unset: its exec().
    std::function<int(QDialog& Dialog)> ExecModal;
};

} // namespace kv::app
