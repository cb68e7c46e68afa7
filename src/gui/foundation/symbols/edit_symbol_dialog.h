#pragma once
// The symbol dialog of the symbol editor: names, size, identity, kind, colour and placement, the
// list of drawing elements and two previews. Size, placement, the delete-background flag and the
// element list act on the symbol at once; OK takes the rest back.

#include "core/foundation/symbols/symbol.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

namespace kv::gui {

class TColorButton;
class TSymbolPreview;

class TEditSymbolDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEditSymbolDlg(TSymbol* ASymbol, QWidget* Parent = nullptr);

    void SetValues(const TSymbolEditValues& V);
    TSymbolEditValues Values() const;
    /// Fills the list with one row per drawing element of the symbol, in element order.
    void FillActionList();

    /// Shows the dialog for the symbol; 1 when OK took the values over, 2 otherwise.
    static int EditSymbol(TSymbol& Symbol, QWidget* Parent = nullptr);
    /// Opens the help page of a context number; set by the program (none: the help button does nothing).
    static std::function<void(int Context)> ShowHelp;
    static constexpr int HelpContext = 1040;

    /// The element selected in the list, or null.
    TDrawAction* SelectedAction() const;
    /// A new element of the kind (0 line ... 9 rounded rectangle), edited; its row is added and selected.
    TDrawAction* AddElement(int Kind);
    /// Edits the selected element; repaints after OK.
    void EditSelected();
    void DeleteSelected();
    void DeleteAllElements();
    /// Moves the selected element one place up (Delta -1) or down (+1); nothing at either end.
    void MoveSelected(int Delta);
    void RefreshPreviews();

    TSymbol* Symbol;
    QComboBox* DescField = nullptr;
    QLineEdit *NameHBA = nullptr, *ShortNameHBA = nullptr, *NameNBA = nullptr, *ShortNameNBA = nullptr;
    QLineEdit *SepShortCut = nullptr, *SymWidth = nullptr, *SymHeight = nullptr, *ID = nullptr;
    QCheckBox* DeleteBackground = nullptr;
    QButtonGroup* DrawMethod = nullptr;
    QComboBox* Kind = nullptr;
    TColorButton* Color = nullptr;
    QListWidget* Actions = nullptr;
    TSymbolPreview* PreviewBox = nullptr;
    TSymbolPreview* PaintBoxArea = nullptr;
    QToolButton* BtnAdd = nullptr;
    QMenu* ElementMenu = nullptr;
    QToolButton *BtnEdit = nullptr, *BtnDeleteAll = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnDelete = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    QListWidgetItem* addListItem(TDrawAction* A);
};

/// Draws a symbol on its paper canvas: once at the top-left corner, or as an area fill with the
/// background colour of the dialog's colour chooser and a black frame.
class TSymbolPreview : public QWidget {
    Q_OBJECT
public:
    TSymbolPreview(TEditSymbolDlg* Dlg, bool AsArea, QWidget* Parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TEditSymbolDlg* FDlg;
    bool FAsArea;
};

/// Registers the symbol dialog as the editor of symbols.
void RegisterSymbolEditor();

} // namespace kv::gui
