#pragma once
// The common base of the pages the user composes freely, the cross-section and the drawing sheet: a
// list of objects (the boreholes of a section, which belong to the project; the placed items of a
// sheet, which the sheet owns), an owned list of free items (texts, lines, polygons, embedded objects)
// in draw order, the current free item, a one-step undo of a deletion, the page setup, the position
// of the page content and the page's name and appendix label.

#include "core/column/draw_item.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/foundation/page_setup.h"

#include <functional>
#include <memory>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TInspectorBar;
class TStreamFont;

/// True for the classes a page keeps as free items: free texts, lines and polygons of every kind,
/// embedded objects.
bool IsFreeDrawItem(const TObject* Obj);

class TBaseDrawing : public TObjectList {
    KV_CLASS(TBaseDrawing)
public:
    /// Content at the settings LeftPos / TopPos, listed objects not owned, no name, no free items,
    /// nothing to restore, a page setup of 210 x 297 mm.
    TBaseDrawing();
    /// A blank instance for loading: no page setup and no free-item list (the reader makes them).
    explicit TBaseDrawing(TBlank);
    /// Frees the free items, the kept deleted item and the page setup; the listed objects only when
    /// the page owns them.
    ~TBaseDrawing() override;

    // --- properties ---
    TPageSetup* PageSetup() const { return FPageSetup.get(); }
    /// Copies Value into the page's own setup.
    void SetPageSetup(const TPageSetup& Value);
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString Anlage() const { return FAnlage; }
    void SetAnlage(const QString& Value) { FAnlage = Value; }
    int32_t XPos() const { return FXPos; }
    void SetXPos(int32_t Value) { FXPos = Value; }
    int32_t YPos() const { return FYPos; }
    void SetYPos(int32_t Value) { FYPos = Value; }
    TRestoreState RestoreState() const { return fRestoreState; }
    QString CurClassName() const { return GetCurClassName(); }
    void SetCurItemPosProp(const TRect& Value) { SetCurItemPos(Value); }
    TGetStreamFontFunc OnGetStandardFont() const { return FOnGetStandradFont; }
    /// Also given to every free text of the page.
    void SetOnGetStandardFont(TGetStreamFontFunc Value);
    /// The callback's font; null without callback.
    const TStreamFont* StandardFont() const { return FOnGetStandradFont ? FOnGetStandradFont() : nullptr; }
    /// The owned free items in draw order (first drawn first).
    TObjectList& DrawItems() const { return *fDrawItems; }
    /// The item a deletion keeps for RestoreItem; null when none.
    TDrawItem* OldItem() const { return FOldItem.get(); }

    /// The current (selected) free item or null.
    TDrawItem* CurItem = nullptr;

    // --- virtual operations ---
    /// The current item's class name, or the page's own without one.
    virtual QString GetCurClassName() const;
    /// With a current item its draw rectangle := Value (it moves); else the content moves to Value's
    /// left/top.
    virtual void SetCurItemPos(const TRect& Value);
    /// A free text, line or embedded object is appended, marked and made current (true); anything
    /// else is refused (false) and stays with the caller, who frees it.
    virtual bool PasteItem(TDrawItem* AItem);
    /// The kept deleted item comes back on top (of the list it came from) and becomes current.
    virtual void RestoreItem();
    /// R := the previous current item's rectangle (its mark cleared) or empty; then the free items
    /// from the topmost; the first answering cpInSpecial becomes current and marked.
    virtual TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R);
    /// True when the selection changed.
    virtual bool ActivateObject(TObject* AObject);
    /// cpNone here; the descendants do the work.
    virtual TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem);
    /// Every free item unmarked, no current item.
    virtual void UnmarkItems();
    /// The current item's draw rectangle, else (0, 0, 0, 0).
    virtual void GetRectCurItem(TRect& R);
    /// ssFreeText appends (and returns) a new free text with the page's standard font, not made
    /// current; every other kind null.
    virtual TDrawItem* AddSymbol(TSpecialSymbolItems Value);
    /// Keeps the current item for RestoreItem (freeing one kept before); rsSymbol, or rsNone
    /// without a current item. A page that owns its listed objects takes a listed current item the
    /// same way (it comes back into that list); one it does not own is left alone (rsNone).
    virtual TRestoreState DeleteCurItem();
    /// The one way out of an item of the page (a line, a text, an embedded object, a placed item) or
    /// of a point of one of its lines, taken before it is freed or kept aside for undo: it is no
    /// longer current, and the program-wide notice (core/foundation/leaving.h) tells the window and
    /// the automation.
    void LetGoOf(TObject* Item);
    /// The project deletes a borehole or section: the page drops what refers to it.
    virtual void RemoveProfilOrCS(TObject* AItem, TObjectList* ObjectList) = 0;
    /// A new embedded object through its insert dialog; the dialog's result (1 = accepted).
    virtual int32_t AddOleItem();
    /// An embedded object from the clipboard; the result (1 = accepted).
    virtual int32_t PasteOleItem(bool DoDialog);
    /// Refreshes every embedded object in list order.
    virtual void RefreshOLEItems();
    virtual void Draw(TCanvas& Canvas) = 0;
    virtual void Draw(TDirect2DCanvas& Canvas) = 0;
    virtual void DrawToMeta(TCanvas& Canvas) = 0;
    /// Moves the current item within the free items; false without one or when it is no free item.
    virtual bool SetDrawOrder(TDrawOrder Direction);
    /// The page has no panel of its own: the bar is hidden.
    virtual void SetupPanel(TInspectorBar* IB);
    virtual void ReadPanel(TInspectorBar* IB);

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// Applies one of the four draw-order moves to Item within List; false when Item is not in it.
    static bool MoveInList(TObjectList& List, TObject* Item, TDrawOrder Direction);
    /// Asks the draw items of List from the last (topmost) to the first until one answers; a line in
    /// section coordinates may answer with one of its points. The answer with its hit object, or
    /// cpNone and null.
    static TCursorPos D2HitItems(TObjectList& List, TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform,
                                 TObject*& HitItem);
    /// The reader's part: makes the page setup and the free-item list of a blank page.
    void CreateOwnedParts();
    /// Reads the free items (object list); every item must be a free item.
    void ReadDrawItems(TStream& S);
    void WriteDrawItems(TStream& S);
    /// Draws the free items in list order.
    void DrawFreeItems(TCanvas& Canvas);
    void DrawFreeItems(TDirect2DCanvas& Canvas);

    TGetStreamFontFunc FOnGetStandradFont;
    std::unique_ptr<TPageSetup> FPageSetup;
    QString FAnlage;
    QString FName;
    int32_t FYPos = 0;
    int32_t FXPos = 0;
    std::unique_ptr<TObjectList> fDrawItems;
    std::unique_ptr<TDrawItem> FOldItem;
    /// The kept item came from the page's own (owning) list, not from the free items.
    bool fOldItemListed = false;
    TRestoreState fRestoreState = rsNone;
};

} // namespace kv
