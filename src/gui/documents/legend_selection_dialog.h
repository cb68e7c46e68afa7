#pragma once
// "Symbole in der Legende": the non-modal dialog in which the user chooses what the legend shows. Three
// tabs (soil and rock patterns, environmental patterns, symbols), each with the available entries on
// the left (sorted) and the chosen ones on the right (in legend order). Every move writes both lists
// back into the legend at once and asks the main window to redraw.
//
// The dialog reaches the legend only through its list callbacks (SrcList, DestList); Unbind clears
// them, so that a dialog still open for a legend that went away writes nothing. The objects behind the
// box entries belong to the legend; the dialog uses one only after finding it in the legend's lists.

#include <QDialog>
#include <QListWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTabBar;

namespace kv {
class TLegend;
class TLegendList;
class TObject;
} // namespace kv

namespace kv::gui {

/// The destination box: a left press on an entry drags it, dropping it on another entry moves it there.
class TLegendDestBox : public QListWidget {
    Q_OBJECT
public:
    explicit TLegendDestBox(QWidget* Parent = nullptr);
    /// Called with the dragged row and the row it was dropped on.
    std::function<void(int From, int To)> OnMoveItem;

protected:
    void dropEvent(QDropEvent* Event) override;
};

class TLegendeDlg : public QDialog {
    Q_OBJECT
public:
    using TListFunc = std::function<TLegendList*(int ListType)>;

    explicit TLegendeDlg(QWidget* Parent = nullptr);

    /// The legend's lists of a list type (0 soils, 1 environmental geology, 2 symbols).
    TListFunc SrcList;
    TListFunc DestList;
    /// Redraw of the main window, after every write-back.
    std::function<void()> RedrawMainForm;

    /// Binds the dialog to the legend (its lists and its redraw) and fills the boxes.
    void Bind(TLegend* Legend);
    /// Forgets the legend: no more writing back, the boxes are emptied.
    void Unbind();
    TLegend* BoundLegend() const { return FLegend; }

    /// The list type of the current tab.
    int ListType() const;
    /// Both boxes anew from the legend's lists of the current tab.
    void FillBoxes();
    /// The legend's lists of the current tab take the boxes' entries, then the main window redraws.
    void WriteBack();
    void UpdateButtons();

    void Include();
    void IncludeAll();
    void Exclude();
    void ExcludeAll();
    /// Every entry used in the project moves to the destination box.
    void SelectUsed();
    /// Moves the destination entry From to the place of entry To.
    void MoveDestItem(int From, int To);
    /// Edits the entry (a pattern entry's text or a sample's legend text), then writes back.
    void EditItem(QListWidgetItem* Item);

    QTabBar* TabControlType = nullptr;
    QListWidget* SoilSrcList = nullptr;
    TLegendDestBox* SoilDstList = nullptr;
    QPushButton* IncludeBtn = nullptr;
    QPushButton* IncAllBtn = nullptr;
    QPushButton* ExcludeBtn = nullptr;
    QPushButton* ExAllBtn = nullptr;
    QPushButton* UsedBtn = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    /// Keeps the place the user gave the window: shown again, it comes back there.
    void hideEvent(QHideEvent* Event) override;

private:
    /// Moves the selected entries (All: every entry) from one box to the end of the other.
    void moveItems(QListWidget* From, QListWidget* To, bool All);
    /// The object of a box entry, when the legend still holds it; else null.
    TObject* liveObject(const QListWidgetItem* Item) const;

    TLegend* FLegend = nullptr;
};

/// The program's one selection dialog, made on first use beside the active window.
TLegendeDlg* LegendeDlg();
/// Hides the selection dialog in every view but the legend's (LegendView false) and shows it again,
/// as it was, when the legend's view comes back.
void ShowLegendeDlgInView(bool LegendView);
/// Registers "TLegendeDlg" (shows the dialog bound to the legend), "TLegendeDlg.Hide" (hides and
/// unbinds it when it shows that legend) and the input box of a pattern entry's text.
void RegisterLegendSelectionEditors();

} // namespace kv::gui
