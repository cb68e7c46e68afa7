#pragma once
// The well installation sketch of a borehole: a second column beside the log that holds, instead of
// layers, three lists of well elements: the hole sections (in the base's layer list), the annular
// fillings (sorted by depth and chained) and the pipes and other elements (in drawing order). It
// creates, files, orders, marks, deletes and restores its elements, draws itself on paper, on the
// screen and into CAD, and spreads the element labels so that they do not overlap.
//
// The sketch is symmetric about the well axis, which lies TextWidthRight + TextDistRight from its left
// edge; the elements draw relative to the zero line, the point where the axis meets depth 0.
//
// Record (after the column record):
//   HorzScale              int32 (int16 before 2.0)
//   ShowDepth, Visible     uint8 each
//   UseBorehooleAppendix   uint8   } from 6.5
//   Appendix               string  }
//   DepthIntend            int32, from 7.0
//   Fillings               the sorted list's data
//   Casings                the object list's data

#include "core/borehole/well_bore.h"
#include "core/column/abstract_column.h"

#include <limits>
#include <vector>

namespace kv {

class TCasingSymbol;

/// Registers the sketch's stored class.
void RegisterWellSketchClass();

class TAusbau;

/// The left and right edges (page x) of the frame a sketch is placed in, unbounded by default, and what
/// else stands in that frame (page rectangles, 1/10 mm): a label beside the well keeps out of them.
struct TPlacedSides {
    double Left = -std::numeric_limits<double>::infinity();
    double Right = std::numeric_limits<double>::infinity();
    std::vector<TRect> Others;
};

/// Places a sketch (when there is one) on a frame whose foot is at Foot (page y) and whose sides are
/// Sides while it lives, and puts its foot and sides back afterwards.
class TPlacedFootScope {
public:
    TPlacedFootScope(TAusbau* Sketch, double Foot, TPlacedSides Sides = {});
    ~TPlacedFootScope();
    TPlacedFootScope(const TPlacedFootScope&) = delete;
    TPlacedFootScope& operator=(const TPlacedFootScope&) = delete;

private:
    TAusbau* FSketch;
    double FSaved;
    TPlacedSides FSavedSides;
};

class TAusbau : public TAbstractProfil {
    KV_CLASS(TAusbau)
public:
    /// An empty sketch at 1:10 across, without staff, labels 200 units off the axis.
    TAusbau(TStreamFont* AMainFont, TStreamFont* AProfilFont);
    explicit TAusbau(TBlank);
    ~TAusbau() override;

    TMySortList* Fillings() const { return FFillings.get(); }
    TObjectList* Casings() const { return FCasings.get(); }
    int32_t LabelHeight() const { return FLabelHeight; }
    const QString& Appendix() const { return FAppendix; }
    void SetAppendix(const QString& Value) { FAppendix = Value; }
    bool UseBorehooleAppendix() const { return FUseBorehooleAppendix; }
    void SetUseBorehooleAppendix(bool Value) { FUseBorehooleAppendix = Value; }
    int32_t DepthIntend() const { return FDepthIntend; }
    void SetDepthIntend(int32_t Value) { FDepthIntend = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool ShowDepth() const { return FShowDepth; }
    void SetShowDepth(bool Value) { FShowDepth = Value; }
    int32_t HorzScale() const { return FHorzScale; }
    void SetHorzScale(int32_t Value) { FHorzScale = Value; }
    /// The sections and fillings as the bore drawing takes them.
    TWellBore Bore() const;
    /// The page y of the foot of the frame the sketch is placed in, which its labels keep above;
    /// infinite when it is drawn on no such frame. Not stored: the placing item sets it while it draws.
    double PlacedFoot() const { return FPlacedFoot; }
    void SetPlacedFoot(double Value) { FPlacedFoot = Value; }
    /// The sides of that frame: the labels beside the well take the room between the well and them.
    /// Not stored; set with the foot.
    TPlacedSides PlacedSides() const { return FPlacedSides; }
    void SetPlacedSides(TPlacedSides Value) { FPlacedSides = Value; }
    /// Whether the last drawing left labels out (or drew a water level's texts) past that foot.
    bool TextsCut() const { return FTextsCut; }
    /// Whether the last drawing was cut at that foot: labels left out, or the well reaching past it.
    bool PastFoot() const { return FPastFoot; }
    /// The note a sheet gives for a sketch cut at its foot.
    static QString TextsCutMessage(const QString& BoreholeName);
    /// Whether the last drawing cut a caption across, ending it in "…", as its leader's room did not
    /// hold it.
    bool CaptionsCut() const { return FCaptionsCut; }
    /// Whether the last drawing found the well wider than the room between the sides of its frame (its
    /// elements or its labels' leaders reaching past them).
    bool PastSides() const { return FPastSides; }
    /// The note a sheet gives for a sketch wider than its frame.
    static QString PastSidesMessage(const QString& BoreholeName);

    // --- geometry ---
    /// 2 x Middle: the sketch is symmetric about its axis.
    int32_t GetWidth() const override;
    /// Down to the deepest element (the last section, every element of the casing list).
    int32_t GetHeight() const override;
    /// TextWidthRight + TextDistRight.
    int32_t GetMiddle() const override;
    /// To the zero line, in DIP.
    TD2DMatrix3x2F GetZerolineTransformation() const override;

    // --- record ---
    void Store(TStream& S) override;
    void Load(TStream& S) override;

    // --- editing ---
    virtual void SetScale(int32_t Value);
    /// Every element gets the sketch's scales and label spacing (a water level its own, a free text the
    /// profile font as its standard font); the staff its scale.
    void UpdateItems() override;
    /// Every filling gets the largest section diameter.
    void UpdateFillings();
    /// The fillings stack from the surface down.
    virtual void ChainFillings();
    /// The largest section diameter in metres.
    double GetMaxDiameter() const;
    /// The diameter (mm) of the section at Depth; 0 when none.
    int32_t GetHoleDiameterAt(double Depth) const;
    /// The filling kind of a dropped library symbol; asHole for any other symbol.
    static TAusbauSymbol IDtoSymboltype(int32_t AID);
    /// Creates one element of the kind at ADepth and files it: 1 when filed, 2 when the prompt was
    /// cancelled, 0 for a kind that makes no element.
    virtual int32_t AddDrawItem(TAusbauSymbol ASymbol, double ADepth, bool DoPrompt);
    virtual void AfterItemEdit(TDrawItem* AItem);
    /// Files a pasted well element by its class (another item goes to the casing list); true when it
    /// was taken (owned from here on).
    virtual bool PasteItem(TDrawItem* AItem);
    virtual void InsertSpecialItem(TDrawItem* AItem);
    virtual void ResortItems();
    void MarkAll(bool NewState) override;
    void SetMarked(bool Value) override;
    bool ActivateObject(TObject* AObject) override;
    TRestoreState DeleteMarkedItem() override;
    void RestoreItem() override;
    /// Every element of the sketch leaves as a well element.
    void LetGoOf(TDrawItem* Item) override;
    int32_t EditItem() override;
    /// The sketch has no dialog of its own: 2.
    int32_t Edit() override { return 2; }
    virtual bool SetDrawOrder(TDrawOrder Direction);
    virtual bool EnableDrawOrder();
    bool MoveCaption(TDirection Direction) override;
    /// Refreshes every embedded object among the elements.
    void RefreshOLEItems() override;
    /// Without an overview list here every kind returns 2; the items are updated afterwards.
    int32_t ExecuteOverview(TOverviewType Kind) override;
    void SetCurItemPos(const TRect& R) override;
    void GetRectCurItem(TRect& R) override;

    // --- hit tests ---
    TCursorPos IsHit(TCanvas* Canvas, TPoint Pos, TRect& R) override;
    TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TObject*& HitItem) override;

    // --- drawing ---
    void Draw(TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToMeta(TCanvas& Canvas) override;
    /// The depth labels on paper.
    virtual void DrawDepths(TCanvas& Canvas);
    void DrawToDWG(TCanvas* Canvas, IAcadApplication& ACADapp) override;
    /// Brings its items up to date, then the column's picture export (borehole_cad.cpp).
    void SaveGraphic(const QString& AFilename, int32_t PixelPerCm) override;
    virtual void DrawToDWGDepth(IAcadApplication& ACADapp);
    /// Spreads the labels; always true.
    bool BestFit() override;
    virtual bool AdjustLabels();

    // --- inspector ---
    void SetupPanel(TInspectorBar* IB, bool CreatePanels) override;
    void ReadPanel(TInspectorBar* IB) override;

    void DumpFields(TObjectDumper& D) const override;

protected:
    bool acceptsLayer(const TObject* Item) const override;
    /// The staff reaches the sketch's greatest depth: the deepest hole section or casing element.
    void HookRodEvents() override;

private:
    /// The deepest point of the sketch (m): hole sections and every casing element.
    double greatestDepth() const;
    /// The zero line on the sheet.
    TPoint zeroLine() const;
    /// The x the staff and the depth labels start from: the sketch's left edge, further left where the
    /// depth labels would otherwise reach the well's widest element.
    int32_t sideX() const;
    /// Where the depth labels start, on paper, on the screen and in CAD alike: right of sideX by the
    /// indent the user sets ("Tiefenangabe einrücken"), at the depth origin.
    TPoint depthLabelsAt() const;
    /// The well elements of the three lists (sections, fillings, casings).
    std::vector<TAusbauItem*> wellItems() const;
    /// The items for depth labels, sorted by depth without duplicates.
    std::vector<TDrawItem*> depthItems(bool WellOnly) const;
    /// Places the labels for a drawing (paper, screen and CAD alike): every element's label and every
    /// water level's texts stand outside the well, and those that would meet one above them move down
    /// below it, their leader lines running from their own depths. Stored shifts stay as they are.
    void placeLabels();
    /// The list that holds Item (Layers, Fillings or Casings), or null.
    TObjectList* listOf(const TObject* Item) const;
    void fileItem(TDrawItem* Item);

    int32_t FLabelHeight = 0;
    QString FAppendix;
    bool FUseBorehooleAppendix = false;
    int32_t FDepthIntend = 0;
    bool FVisible = false;
    bool FShowDepth = false;
    int32_t FHorzScale = 0;
    std::unique_ptr<TMySortList> FFillings;
    std::unique_ptr<TObjectList> FCasings;
    double FPlacedFoot = std::numeric_limits<double>::infinity();
    TPlacedSides FPlacedSides;
    bool FTextsCut = false;
    bool FPastFoot = false;
    bool FCaptionsCut = false;
    bool FPastSides = false;
};

} // namespace kv
