#pragma once
// A multi-line text entry: the caller fills Memo1 (all text selected), shows the dialog modally and
// reads the memo after OK.

#include <QDialog>

class QDialogButtonBox;
class QPlainTextEdit;

namespace kv::gui {

class TEditTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditTextDlg(QWidget* Parent = nullptr);

    /// Puts Text into the memo with all of it selected.
    void SetText(const QString& Text);
    /// The memo's text, lines separated by "\r\n".
    QString Text() const;

    QPlainTextEdit* Memo1 = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace kv::gui
