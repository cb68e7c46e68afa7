#pragma once
// The dialog "Stratigraphie": the units of a stratigraphy as a tree, edited in place: add, delete,
// rename, recolour and move units, and move them between levels. The changes act on the units at
// once; TStratalist::Edit puts the units back when the dialog is cancelled.

#include <QDialog>
#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {
class TStrata;
class TStratalist;
} // namespace kv

namespace kv::gui {

/// Registers the dialog as the editor of TStratalist.
void RegisterStratigraphyEditor();

class TDialogStrata : public QDialog {
    Q_OBJECT
public:
    TDialogStrata(TStratalist& List, QWidget* Parent = nullptr);

    /// The unit of the selected line, or null.
    TStrata* SelectedUnit() const;
    /// The line of a unit, or null.
    QTreeWidgetItem* ItemOf(const TStrata* Unit) const;
    /// Selects the line of Unit.
    void Select(const TStrata* Unit);

    // the handlers
    void EditorTreeChange();
    void EditorNameChange();
    void EditorAbkChange();
    /// Item of the colour list chosen: a colour, or "Mehr Farben..." (the colour dialog).
    void EditorColorSelect(int Index);
    void EditorAddUnit();
    void EditorAddSubUnit();
    void EditorDeleteUnit();
    void EditorMoveUp();
    void EditorMoveDown();
    void EditorLevelDown();
    void EditorLevelUp();

    /// Replaces the colour dialog (tests): the colour shown, the chosen one or an invalid colour.
    std::function<QColor(const QColor& Current)> ChooseColor;

    QTreeWidget* TVStrata = nullptr;
    QToolButton *BtnExpand = nullptr, *BtnCollapse = nullptr, *BtnAdd = nullptr, *BtnAddSub = nullptr,
                *BtnDelete = nullptr, *BtnLeft = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnRight = nullptr;
    QLineEdit *LEditAbk = nullptr, *LEditName = nullptr;
    QComboBox* AdvColorSelector1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    /// Builds the tree from the stratigraphy and selects Unit (the first line when null).
    void fillTree(const TStrata* Unit);
    void addNodes(QTreeWidgetItem* Parent, const TStrata* Unit);
    void showColor(uint32_t Color);

    TStratalist& FList;
    bool FFilling = false;
};

} // namespace kv::gui
