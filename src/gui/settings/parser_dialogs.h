#pragma once
// The dialogs of the abbreviation parser: "Parser - Eigenschaften" (TEditParserDlg) edits the working
// copy TTVParser::Edit makes (separators, blank options, abbreviation list, a test field); "Trennzeichen"
// (TDlgSeparator) edits one separator.

#include <QDialog>
#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kv {
class TBreaker;
class TTVParser;
} // namespace kv

namespace kv::gui {

class TFileNameEdit;

/// Registers the two dialogs as the editors of TTVParser and TBreaker.
void RegisterParserEditors();

class TDlgSeparator : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSeparator(QWidget* Parent = nullptr);
    /// The separator dialog on B; true (the values taken) after OK.
    static bool Execute(TBreaker& B, QWidget* Parent = nullptr);

    QLineEdit *EditSep = nullptr, *EditRep = nullptr;
    QCheckBox* CBAfterwards = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

class TEditParserDlg : public QDialog {
    Q_OBJECT
public:
    /// Edits Parser (the working copy) directly.
    TEditParserDlg(TTVParser& Parser, QWidget* Parent = nullptr);

    void UpdateTestResult();
    void AddBreakerClick();
    void EditBreakerClick();
    void DeleteBreakerClick();
    void UpdateButtons();
    /// The abbreviation file FileName replaces the list, which the preview shows.
    void WordlistDialogExit(const QString& FileName);
    void FillWordlistMemo();

    QListWidget* LBTrennzeichen = nullptr;
    QPushButton *BtnAddTrennzeichen = nullptr, *BtnEditTrennzeichen = nullptr,
                *BtnDeleteTrennzeichen = nullptr;
    QCheckBox *CBDoubleBlanks = nullptr, *CBLeadingBlanks = nullptr, *CBEndBlanks = nullptr;
    TFileNameEdit* EditWorldlistFilename = nullptr;
    QPlainTextEdit* MemoWordlist = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* EditTestText = nullptr;
    QLabel* LblParsedText = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void fillBreakers();
    TTVParser& FParser;
};

} // namespace kv::gui
