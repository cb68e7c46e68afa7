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
// tips; hidden panels and items are not shown.
//
// A button item that the bar lets drag (CanDragItem) can be pressed and moved onto another such item:
// once the mouse moved farther than the drag distance, the button no longer clicks, the cursor shows
// where a drop is possible, and releasing it over another draggable item runs the bar's ItemDrop.
//
// The widget sets the bar's OnChanged: after the owner filled the bar anew and called Changed(), the
// widget shows it again; when only values changed, the editors stay and take the new values (the
// focus stays where it was), otherwise they are made anew. Collapsed panels stay collapsed.

#include "platform/ui/inspector.h"

#include <QScrollArea>
#include <functional>
#include <map>
#include <vector>

class QToolButton;
class QVBoxLayout;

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

    /// The multi-line editor of text-with-button items; true and the new text when confirmed.
    /// Replaceable for tests.
    std::function<bool(QWidget* Parent, const QString& Caption, QString& Text)> EditText;

protected:
    /// The drag gesture on the buttons of draggable items.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TRow {
        TInspectorItem* Item = nullptr;
        QWidget* Editor = nullptr;
        std::function<void()> Load; ///< shows the item's value in the editor (signals blocked)
    };
    struct TPanelView {
        int32_t Index = 0;
        QToolButton* Header = nullptr;
        QWidget* Body = nullptr;
    };

    /// Panels, captions, kinds and choices of the visible items: what decides whether editors are made anew.
    QStringList structure() const;
    void rebuild();
    void loadValues();
    QWidget* makeEditor(TInspectorItem* Item, std::function<void()>& Load);
    /// The value of Item was written; runs the bar's EditDone unless the editor is out of date.
    void finished(TInspectorItem* Item, int Generation);
    /// Refresh from within an editor's signal: done once the signal has returned.
    void refreshLater();
    /// The shown item whose editor lies under a global point; null for none.
    TInspectorItem* itemAt(const QPointF& GlobalPos) const;
    /// A dragged item may be dropped onto Item.
    bool dropTarget(const TInspectorItem* Item) const;

    TInspectorBar* FBar = nullptr;
    QWidget* FContent = nullptr;
    std::vector<TRow> FRows;
    std::vector<TPanelView> FPanels;
    std::map<int32_t, bool> FCollapsed;
    QStringList FStructure;
    int FGeneration = 0;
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
