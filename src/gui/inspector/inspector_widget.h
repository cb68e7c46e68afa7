#pragma once
// The inspector bar on the screen: shows a TInspectorBar as collapsible captioned panels, one editor
// per visible item, and writes what the user enters back into the items.
//
//   line edit          integer, float, text, date, time, password (hidden)
//   spin box           integer spin
//   check box          Boolean
//   colour button      colour, fixed colour
//   font button        font (opens the font dialog)
//   combo box          values (free text with choices), values list (choices only)
//   text + "..."       text with button (the "..." opens a multi-line text editor)
//   value + "..."      property button (the "..." runs the bar's ButtonClick)
//   push button        button (runs ButtonClick)
//   label              custom, picture
//
// When an edit is finished (Return or leaving a text field, a choice picked, a box ticked, a colour or
// font chosen, the text editor confirmed) and the value differs from the item's, the value is written
// into the item and then the bar's EditDone runs (the owner reads the panel back). Hints are tool
// tips; hidden panels and items are not shown. The caption column takes at most half of the widget's
// width, so the values stay in view: a longer caption is cut off with "…" and carries its whole text as
// its tool tip; an editor that cannot be made narrower is reached with the horizontal scroll bar.
//
// A button item that the bar lets drag (CanDragItem) can be pressed and moved onto another such item:
// once the mouse moved farther than the drag distance, the button no longer clicks, the cursor shows
// where a drop is possible, and releasing it over another draggable item runs the bar's ItemDrop.
// Moved out of the widget, the item is dragged on as a desktop drag carrying DragOutData (when the owner
// gives data for it), which other windows of the program may accept.
//
// The widget sets the bar's OnChanged: after the owner filled the bar anew and called Changed(), the
// widget shows it again. While the same panels are shown, the editor of an item whose kind, caption,
// indent and choices did not change stays and takes the new value and hint (the focus and the scroll
// position stay where they were); editors of other items are made anew, those of items now hidden go.
// When other panels are shown (or no editor could stay) everything is made anew. Collapsed panels stay
// collapsed. So a list of a thousand button items that gains, loses or renames one entry renews one row.

#include "platform/ui/inspector.h"

#include <QScrollArea>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QGridLayout;
class QLabel;
class QMimeData;
class QToolButton;

namespace kv::gui {

class TInspectorWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit TInspectorWidget(QWidget* Parent = nullptr);
    ~TInspectorWidget() override;

    /// Shows Bar (null: nothing). The bar must outlive the widget or be replaced first.
    void SetBar(TInspectorBar* Bar);
    TInspectorBar* Bar() const { return FBar; }

    /// Shows the bar's current state (what the bar's Changed() runs).
    void Refresh();

    /// The editor of a shown item (see the table above), or null when the item is not shown.
    QWidget* Editor(const TInspectorItem* Item) const;
    /// The caption button of a shown panel, or null.
    QToolButton* PanelHeader(int32_t PanelIndex) const;
    bool PanelExpanded(int32_t PanelIndex) const;
    void SetPanelExpanded(int32_t PanelIndex, bool Expanded);

    /// What a draggable item carries when it is dragged out of the widget (a new object, which the
    /// drag takes over); unset or null: the drag stays inside.
    std::function<QMimeData*(const TInspectorItem* Item)> DragOutData;

    /// The multi-line editor of text-with-button items; true and the new text when confirmed.
    /// Replaceable for tests.
    std::function<bool(QWidget* Parent, const QString& Caption, QString& Text)> EditText;
    /// Told when a typed number was refused where it was typed (Why: the reason); the item is
    /// unchanged. Run within the editor's own handler: what it changes in the bar must wait.
    std::function<void(TInspectorItem* Item, const QString& Why)> OnRefused;

protected:
    /// The drag gesture on the buttons of draggable items.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    /// A new font (the user made it larger or smaller): the caption column fits it.
    void changeEvent(QEvent* Event) override;
    /// A new width: the caption column takes its share of it.
    void resizeEvent(QResizeEvent* Event) override;

private:
    class TCaptionLabel;
    struct TRow {
        TInspectorItem* Item = nullptr; ///< null: the item is not shown
        TCaptionLabel* Label = nullptr;
        QWidget* Editor = nullptr;
        std::function<void()> Load; ///< shows the item's value in the editor (signals blocked)
        /// The editor's number: an editor whose number no shown row has is out of date and reports nothing.
        int Serial = 0;
        /// What the editor was made for: kind, caption, indent and choices; and the hint shown.
        TPropertyType Type = ptText;
        QString Caption;
        int32_t Level = 0;
        QStringList Values;
        QString Hint;
    };
    struct TPanelView {
        int32_t Index = 0;
        QString Caption;
        QToolButton* Header = nullptr;
        QWidget* Body = nullptr;
        QGridLayout* Grid = nullptr;
        /// One row for each item of the panel, at the item's index (also its row in the grid).
        std::vector<TRow> Rows;
    };

    /// The visible panels are the ones shown, with the same captions.
    bool samePanels() const;
    /// Makes everything anew.
    void rebuild();
    /// Keeps the editors of unchanged items, renews the others; false (nothing done) when none could stay.
    bool renew();
    static bool sameShape(const TRow& Row, const TInspectorItem* Item);
    void makeRow(TPanelView& View, int32_t Index, bool Show);
    /// Takes the row's editor out of date and lets its widgets go once the current signal has returned.
    void dropRow(TPanelView& View, TRow& Row);
    /// One caption column for all panels, as wide as the widest caption but at most half of the
    /// widget: a longer caption is cut off and shows itself whole as its tool tip.
    void fitCaptionColumn();
    void loadValues();
    QWidget* makeEditor(TInspectorItem* Item, int Serial, std::function<void()>& Load);
    /// The editor numbered Serial still shows Item.
    bool current(const TInspectorItem* Item, int Serial) const;
    /// The value of Item was written; runs the bar's EditDone unless the editor is out of date.
    void finished(TInspectorItem* Item, int Serial);
    /// Refresh from within an editor's signal: done once the signal has returned.
    void refreshLater();
    /// The shown item whose editor lies under a global point; null for none.
    TInspectorItem* itemAt(const QPointF& GlobalPos) const;
    /// A dragged item may be dropped onto Item.
    bool dropTarget(const TInspectorItem* Item) const;

    TInspectorBar* FBar = nullptr;
    QWidget* FContent = nullptr;
    std::vector<TPanelView> FPanels;
    std::map<int32_t, bool> FCollapsed;
    int FSerial = 0;
    bool FRefreshPending = false;
    /// The item pressed for a drag, where it was pressed (global), and whether the drag has begun.
    TInspectorItem* FDragItem = nullptr;
    QPointF FDragStart;
    bool FDragging = false;
};

/// The default multi-line text editor: the text entry dialog "Text eingeben" (TEditTextDlg); the
/// caption of the item is not shown.
bool EditMultiLineText(QWidget* Parent, const QString& Caption, QString& Text);

} // namespace kv::gui
