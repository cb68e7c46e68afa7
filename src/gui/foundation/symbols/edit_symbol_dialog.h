#pragma once
// The symbol dialog of the symbol editor: names, size, identity, kind, colour and placement.

#include "core/foundation/symbols/symbol.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace kv::gui {

class TColorButton;

class TEditSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditSymbolDlg(TSymbol* ASymbol, QWidget* Parent = nullptr);

    void SetValues(const TSymbolEditValues& V);
    TSymbolEditValues Values() const;
    /// Fills the list of the symbol's drawing actions.
    void FillActionList();

    /// Shows the dialog for the symbol; 1 when OK took the values over, 2 otherwise.
    static int EditSymbol(TSymbol& Symbol, QWidget* Parent = nullptr);

    TSymbol* Symbol;
    QComboBox* DescField = nullptr;
    QLineEdit *NameHBA = nullptr, *ShortNameHBA = nullptr, *NameNBA = nullptr, *ShortNameNBA = nullptr;
    QLineEdit *SepShortCut = nullptr, *SymWidth = nullptr, *SymHeight = nullptr, *ID = nullptr;
    QCheckBox* DeleteBackground = nullptr;
    QButtonGroup* DrawMethod = nullptr;
    QComboBox* Kind = nullptr;
    TColorButton* Color = nullptr;
    QListWidget* Actions = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

/// Registers the symbol dialog as the editor of symbols.
void RegisterSymbolEditor();

} // namespace kv::gui
