#pragma once
// The free drawing sheet: a page on which the user places borehole logs, well installations and
// cross-sections of the project, each as a placed item at a position of its own, and adds free texts,
// lines and embedded objects. Moved items can snap to a grid; placed boreholes can be drawn without
// their levelling staff. The sheet owns its placed items; the project's borehole and section lists
// are their parent collections.
//
// Record ("TDrawing"):
//   UseGrid      1 byte
//   GridWidth    int32, 1/10 mm
//   NoScaleBar   1 byte
//   XPos, YPos   2 x int32
//   Name         string
//   Anlage       string
//   page setup   its record
//   free items   object list
//   placed items the sheet's own list: owning flag byte, int32 count, object records

#include "core/project/base_drawing.h"

namespace kv {

class TKVItem;

/// Registers every stored class of the pages, lines and placed items.
void RegisterDrawingClasses();

class TDrawing : public TBaseDrawing {
    KV_CLASS(TDrawing)
public:
    /// "Neue Zeichung", grid on at 10 mm, staffs hidden, the print settings of the drawing view.
    TDrawing();
    explicit TDrawing(TBlank b) : TBaseDrawing(b) {}

    bool UseGrid() const { return FUseGrid; }
    void SetUseGrid(bool Value) { FUseGrid = Value; }
    int32_t GridWidth() const { return FGridWidth; }
    void SetGridWidth(int32_t Value) { FGridWidth = Value; }
    bool NoScaleBar() const { return FNoScaleBar; }
    void SetNoScaleBar(bool Value) { FNoScaleBar = Value; }
    TObjectList* BoreholeCollection() const { return FBoreholeCollection; }
    void SetBoreholeCollection(TObjectList* Value) { FBoreholeCollection = Value; }
    TObjectList* CrossSectionCollection() const { return FCrossSectionCollection; }
    void SetCrossSectionCollection(TObjectList* Value) { FCrossSectionCollection = Value; }
    TKVItem* PlacedItem(int32_t Index) const;

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    /// With the grid on, R's left and top snap to the nearest multiple of GridWidth (size kept).
    void SetCurItemPos(const TRect& Value) override;
    /// The free items first; then the placed items from the topmost.
    TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) override;
    /// The placed items from the topmost, then the free items.
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) override;
    void UnmarkItems() override;
    /// Frees the borehole's well and log items, or the section's item (and a kept deleted one).
    void RemoveProfilOrCS(TObject* AItem, TObjectList* ObjectList) override;
    /// The placed items (with the sheet's NoScaleBar), then the free items.
    void Draw(TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToMeta(TCanvas& Canvas) override;
    /// The free items first; else the current item among the placed items.
    bool SetDrawOrder(TDrawOrder Direction) override;

    /// Places a borehole (as its well when IsWell) or a section once, at the first free place of the
    /// sheet (within its frame, in reading order beside or below the items already there), where all it
    /// draws (a log's samples' names and their leaders too, laid out as the log lays them out) stands
    /// within the frame and covers nothing another item draws. Items already placed stay where they are.
    virtual void AddItem(TObject* AItem, bool IsWell);
    /// Gives Item what the sheet draws it with: without staff when NoScaleBar, its texts above the
    /// foot of the sheet's frame.
    void PrepareItem(TKVItem& Item) const;
    virtual void RemoveItem(TObject* AItem, bool IsWell);
    /// The placed item showing a borehole (its well item when IsWell, else its log item) or a section;
    /// for any other object its own index; -1 when absent.
    virtual int32_t FindItem(TObject* ItemToDisplay, bool IsWell);
    /// After loading: the parent collections, and every placed item resolves its index.
    virtual void InitalizeItems(TObjectList* TheBoreholes, TObjectList* TheCrossSections);
    /// Edits a current free text or embedded object; 2 otherwise.
    virtual int32_t EditItem();

    void DumpFields(TObjectDumper& D) const override;

private:
    /// Where a new item goes: see AddItem.
    TPoint freePlace(TKVItem& Item) const;
    /// The box of an item at its position: its rectangle and everything it draws (1/10 mm), as the sheet
    /// draws it within its frame; Free: as it draws where it has the room it asks for (no frame).
    TRect extentOf(TKVItem& Item, bool Free = false) const;

    bool FUseGrid = false;
    int32_t FGridWidth = 0;
    bool FNoScaleBar = false;
    TObjectList* FBoreholeCollection = nullptr;
    TObjectList* FCrossSectionCollection = nullptr;
};

} // namespace kv
