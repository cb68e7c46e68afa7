#pragma once
// A line edit for a file or folder name with a button that opens the file or folder dialog.
//
// The text can be typed; the button's dialog starts at the file or folder shown. FileChosen is emitted
// only when the dialog is confirmed (not for typed text).

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace kv::gui {

class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    enum TKind { fkOpenFile, fkFolder };
    explicit TFileNameEdit(TKind Kind = fkOpenFile, QWidget* Parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString& Value);
    /// The dialog's filter in the program's form "Description|*.EXT;*.EXT2".
    void SetFilter(const QString& Filter) { FFilter = Filter; }
    const QString& Filter() const { return FFilter; }
    void SetDialogTitle(const QString& Title) { FTitle = Title; }
    /// Replaces the dialog (tests): gets the starting name, returns the chosen one or empty.
    std::function<QString(const QString& Start)> ChooseFile;

    QLineEdit* Edit = nullptr;
    QToolButton* Button = nullptr;

    /// Runs the dialog; when confirmed the edit shows the choice and FileChosen is emitted.
    void Browse();

signals:
    void FileChosen(const QString& FileName);

private:
    TKind FKind;
    QString FFilter;
    QString FTitle;
};

/// "Description|*.A;*.B|Other|*.C" as a file-dialog filter "Description (*.A *.B);;Other (*.C)".
QString DialogFilter(const QString& ProgramFilter);

} // namespace kv::gui
