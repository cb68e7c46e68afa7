#pragma once
// The inspector bar as a model without widgets: captioned panels of typed items.
//
// The owner (the main window) makes a bar with enough panels and items once; a selected item of the
// document fills it in its SetupPanel and takes the edited values back in its ReadPanel:
//
//   TInspectorPanel* p = Bar.Panel(0);
//   p->Caption = "Messlatte";
//   p->Item(0)->Setup("Anzeigen", "Messlatte anzeigen", "", ptBoolean, this, true, 0);
//   p->Item(0)->BoolValue = Visible;
//   p->HideItemsFrom(6);
//   ...
//   if (const TInspectorItem* it = Bar.Panel(0)->EditedItem(0)) Visible = it->BoolValue;
//
// The inspector widget of the program shows the visible panels and items, writes what the user enters
// into the items and calls the owner's hooks: OnEditDone when an edit is finished (the owner then calls
// the object's ReadPanel), OnButtonClick for button items (the owner runs the object's Edit). After
// filling the bar anew the owner calls Changed(), so that the widget shows it. Tests work on the model
// directly.
//
// Values: every text-like kind keeps its value in TextValue (integer items the decimal text, see
// IntValue); Boolean items BoolValue; colour items ColorValue; font items FontValue and FontColor.
// Drop-down kinds offer Values, whose entries may each carry an object.
//
// Object: the document object an item belongs to, kept as an untyped pointer. Document objects store
// their root object (TObject*) there, so that readers can test the class with a dynamic_cast after
// converting it back.

#include "platform/rtl/number_input.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

/// Kinds of inspector items, in this order (the ordinals are those the program's panels were designed with).
enum TPropertyType : uint8_t {
    ptInteger,    ///< whole number, typed in
    ptFloat,      ///< decimal number, typed in as text
    ptText,       ///< one line of text
    ptColor,      ///< colour chosen freely
    ptFont,       ///< font chosen in a font dialog
    ptBoolean,    ///< check box
    ptValues,     ///< text with a drop-down of choices; free text allowed
    ptIntSpin,    ///< whole number with up and down buttons
    ptTextButton, ///< text with a button that opens a multi-line text editor
    ptPropButton, ///< a value shown with a button that leads to the object's Edit
    ptDate,       ///< date, as text
    ptTime,       ///< time, as text
    ptCustom,     ///< drawn by the owner
    ptValuesList, ///< pick list: a drop-down restricted to its Values
    ptFixedColor, ///< colour chosen from a fixed set
    ptButton,     ///< a button that leads to the object's Edit
    ptPassword,   ///< hidden text
    ptPicture     ///< a picture
};

class TInspectorItem {
public:
    QString Caption;
    QString Hint;
    TPropertyType PropertyType = ptText;
    QString TextValue;
    bool BoolValue = false;
    TColor ColorValue = clBlack;
    /// Font items: the font (its point size is the size the user chose) and its colour.
    QFont FontValue;
    TColor FontColor = clBlack;
    /// Choices of the drop-down kinds, each entry with an optional object.
    TStringList Values;
    void* Object = nullptr;
    bool Visible = true;
    int32_t Level = 0; ///< indent level
    /// What a button item stands for, for the owner that handles the click; Setup clears it.
    int32_t Tag = 0;
    /// Set while the user's edit of this item is read back: the widget (through the bar's EditDone)
    /// and tests that play the user set it; Setup clears it. Only an edited item is read back, so that
    /// what the other items show (their decimals, a name the lists lack) never flows into the object.
    bool Edited = false;

    /// Fills the item as every panel of the program does: caption, hint and kind; an integer item takes
    /// Value as its integer when it is one and as plain text otherwise (so "12a" is shown as it is);
    /// every other kind takes Value as its text. Then the object, the visibility and the indent level.
    void Setup(const QString& ACaption, const QString& AHint, const QString& Value, TPropertyType AType,
               void* Obj, bool AVisible, int32_t ALevel);

    /// Number items (integer, spin and float kinds): the bounds of the value. Setup sets those of the
    /// kind (sizes to 100 m in mm for whole numbers, coordinates for decimals); a panel narrows or
    /// widens them for its field after Setup.
    double MinValue = -1.0e10;
    double MaxValue = 1.0e10;
    void SetBounds(double Min, double Max);
    /// The declared range of the field the item shows: its bounds, and the name and unit its refusals
    /// give. Setup forgets it.
    void SetRange(const TNumberRange& Range);
    const TNumberRange* Range() const { return FRange; }
    /// The bounds as whole numbers, for the integer kinds.
    int32_t MinWhole() const;
    int32_t MaxWhole() const;

    /// Whether Text would be taken as the value of this item, read through the number door with the
    /// item's bounds (a whole number for integer kinds, a number for the float kind; every text for other
    /// kinds); Error names the caption when not.
    bool CheckText(const QString& Text, QString* Error = nullptr) const;

    /// The integer an integer item holds: TextValue read as a decimal integer within the bounds; Default
    /// when it is none.
    int32_t IntValue(int32_t Default = 0) const;
    /// False (and Value unchanged) when TextValue is no decimal integer within the bounds.
    bool TryIntValue(int32_t& Value) const;
    /// False (and Value unchanged) when TextValue is no number within the bounds.
    bool TryFloatValue(double& Value) const;
    /// The same for Text, with the reason in Error.
    bool TryIntValue(const QString& Text, int32_t& Value, QString* Error = nullptr) const;
    bool TryFloatValue(const QString& Text, double& Value, QString* Error = nullptr) const;
    /// TextValue := the decimal text of Value.
    void SetIntValue(int32_t Value);
    /// Position of TextValue in Values (compared without regard to case), -1 when absent.
    int32_t ValueIndex() const { return Values.IndexOf(TextValue); }
    /// The object carried by the chosen entry of Values, or null.
    void* ValueObject() const;

    template <class T> T* ObjectAs() const { return static_cast<T*>(Object); }

private:
    const TNumberRange* FRange = nullptr;
};

class TInspectorPanel {
public:
    TInspectorPanel() = default;
    TInspectorPanel(const TInspectorPanel&) = delete;
    TInspectorPanel& operator=(const TInspectorPanel&) = delete;

    QString Caption;
    bool Visible = true;

    int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
    /// The item at Index; null outside 0..ItemCount-1 (filling a missing item does nothing).
    TInspectorItem* Item(int32_t Index) const;
    /// The item at Index when the user edited it, for reading it back; null when it was not edited or
    /// is missing. Every ReadPanel reads its items through this, and so writes only the field the user
    /// changed.
    TInspectorItem* EditedItem(int32_t Index) const;
    TInspectorItem* AddItem();
    /// Makes every item from Index to the last invisible; nothing when Index is beyond the last item.
    void HideItemsFrom(int32_t Index);
    /// The number of visible items.
    int32_t VisibleItemCount() const;

private:
    std::vector<std::unique_ptr<TInspectorItem>> FItems;
};

class TInspectorBar {
public:
    /// A bar with PanelCount panels of ItemsPerPanel items each.
    explicit TInspectorBar(int32_t PanelCount = 0, int32_t ItemsPerPanel = 0);
    TInspectorBar(const TInspectorBar&) = delete;
    TInspectorBar& operator=(const TInspectorBar&) = delete;

    /// Help context of the object shown.
    int32_t HelpContext = 0;

    int32_t PanelCount() const { return static_cast<int32_t>(FPanels.size()); }
    bool HasPanels() const { return !FPanels.empty(); }
    /// The panel at Index; null outside 0..PanelCount-1.
    TInspectorPanel* Panel(int32_t Index) const;
    TInspectorPanel* AddPanel(int32_t ItemCount = 0);
    /// Shows the panels 0..Count-1 and hides the others.
    void ShowPanels(int32_t Count);
    /// Every item lets go of its object and of its choices (which may carry objects), and no panel
    /// is shown: the bar refers to nothing any more.
    void Forget();
    /// True when an item of the bar, or one of its choices, carries Object.
    bool Refers(const void* Object) const;

    /// Set by the owner: an edit of Item in Panel is finished.
    std::function<void(TInspectorPanel* Panel, TInspectorItem* Item)> OnEditDone;
    /// Set by the owner: the button of a button item was pressed.
    std::function<void(TInspectorPanel* Panel, TInspectorItem* Item)> OnButtonClick;

    /// Set by the owner: whether a button item may be dragged onto another one and be dropped onto (see
    /// OnItemDrop). Without it no item can be dragged.
    std::function<bool(const TInspectorItem* Item)> CanDragItem;
    /// Set by the owner: the button item Source was dragged and dropped onto the button item Target.
    std::function<void(TInspectorItem* Source, TInspectorItem* Target)> OnItemDrop;

    /// Set by the widget that shows the bar: the panels, items or values changed and are to be shown
    /// anew. The owner calls Changed() after it filled the bar (SetupPanel) or read it back (ReadPanel).
    std::function<void()> OnChanged;
    /// Runs OnChanged.
    void Changed();

    /// What the widget calls after the user finished editing an item: runs OnEditDone with the item
    /// marked as edited, and clears the mark afterwards.
    void EditDone(TInspectorItem* Item);
    /// What the widget calls when an item's button is pressed (runs OnButtonClick).
    void ButtonClick(TInspectorItem* Item);
    /// What the widget calls when a dragged item is dropped onto another: runs OnItemDrop when both
    /// differ and both may be dragged.
    void ItemDrop(TInspectorItem* Source, TInspectorItem* Target);
    /// The panel that holds Item, or null.
    TInspectorPanel* PanelOf(const TInspectorItem* Item) const;

private:
    std::vector<std::unique_ptr<TInspectorPanel>> FPanels;
};

} // namespace kv
