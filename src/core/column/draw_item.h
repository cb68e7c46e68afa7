#pragma once
// The base of everything drawn at a depth in a borehole column or placed on a page: layers, the
// symbols beside a log, diagrams, well items, placed items of drawings.
//
// Geometry: depths are metres below the column's top; on the page a depth is the vertical distance
// Depth x UnitsPerMeter / Scale in drawing units (1/10 mm). The screen works in DIP (MM10ToDIP). Every
// item draws on paper (Draw with an offset), on the screen (Draw on the screen canvas, in its own frame
// given by Transformation, rebuilding ShapeGeometry for hit tests and highlights) and into a CAD
// drawing (DrawToDWG).
//
// Record: the depth and the second depth (float64 each); descendants append their fields.

#include "core/foundation/kvd_types.h"
#include "core/foundation/object.h"
#include "platform/d2d/d2d_types.h"
#include "platform/d2d/geometry.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QXmlStreamReader;

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class IAcadApplication;
class TInspectorBar;
class TInspectorItem;
class TInspectorPanel;
class TStream;
class TStreamFont;
enum TPropertyType : uint8_t;

using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Segments of a depth label's line (drawing units): the run under a moved text, the slant down to
/// the depth and the tail at the depth; together the length of the straight line.
constexpr int32_t DepthLeaderRun = 100;
constexpr int32_t DepthLeaderSlant = 30;
constexpr int32_t DepthLeaderTail = 20;

/// A depth as depth labels show it: two decimals, a depth above the reference (negative) as "+" and
/// its absolute value, the user's decimal separator.
QString FormatDepthLabel(double Depth);

/// Where a depth label goes: the line (two points when it fits above the depth, else the four points
/// of a leader running below the pushed-down text), the text's top-left corner and the lowest y used.
struct TDepthLabelLayout {
    bool Moved = false;
    std::vector<TD2DPoint2F> Line;
    TD2DPoint2F TextTopLeft{};
    float NewLastTop = 0;
};
/// The layout shared by the three depth-label routines: Y of the depth, gap G, text height H, LastTop
/// the lowest y of the label above; Unit converts drawing units to the output's units.
TDepthLabelLayout DepthLabelLayout(float Y, float G, float H, float LastTop, float Unit);

class TDrawItem : public TObject {
public:
    /// HelpID 0, every other field zero, empty or null.
    TDrawItem();
    /// A blank instance for loading.
    explicit TDrawItem(TBlank);
    ~TDrawItem() override;

    // --- callbacks set by the owner ---
    TDblFunc OnGetBenchmarkProfil;
    TDblFunc OnGetMSLProfil;
    TNotifyEvent OnApplySettings;

    int32_t HelpID() const { return FHelpID; }
    void SetHelpID(int32_t Value) { FHelpID = Value; }
    bool Hovered() const { return FHovered; }
    void SetHovered(bool Value) { FHovered = Value; }
    bool Marked() const { return FMarked; }
    void SetMarked(bool Value) { FMarked = Value; }
    int32_t Width() const { return GetWidth(); }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t Scale() const { return GetScale(); }
    void SetScale(int32_t Value) { FScale = Value; }
    double Depth() const { return GetDepth(); }
    double SndDepth() const { return GetSndDepth(); }

    /// The sea-level and benchmark altitudes of the owning column (0 without the callbacks).
    double MSLProfil();
    double BenchmarkProfil();
    /// The depth label template DepthMask filled with Depth (SndDepth) and the two altitudes.
    QString DepthString();
    QString SndDepthString();
    QString ListName() const { return GetListName(); }
    int32_t ClassID() const { return GetClassID(); }
    int32_t SubTypeID() const { return GetSubTypeID(); }
    QString Text() const { return GetText(); }
    QString SndText() const { return GetSndText(); }
    double AusbauDepth() const { return GetAusbauDepth(); }
    bool Valid() const { return GetValid(); }
    TRect DrawRect() const { return GetDrawRect(); }
    TD2DRectF DIP_Rect() const { return GetDIP_Rect(); }
    TD2DMatrix3x2F Transformation() const { return GetTransformation(); }

    /// The outline last built for hit tests and highlights; empty until built.
    TD2DGeometryPtr ShapeGeometry;

    // --- virtual operations ---
    virtual double GetBaseDepth() const { return GetDepth(); }
    virtual int32_t GetScale() const { return FScale; }
    /// A band 10 mm high centred on the depth, from the column's left edge, GetWidth wide.
    virtual TRect GetDrawRect() const;
    virtual int32_t GetWidth() const { return FWidth; }
    virtual void SetWidth(int32_t Value) { FWidth = Value; }
    /// "Abstraktes Objekt bei Tiefe 2.50 m".
    virtual QString GetListName() const;
    virtual void SetDrawRect(const TRect&) {}
    /// Paper: selection handles around DrawRect shifted by OffSet when marked.
    virtual void DrawMarked(TPoint OffSet, TCanvas& Canvas);
    virtual int32_t GetClassID() const { return -1; }
    virtual int32_t GetSubTypeID() const { return -1; }
    virtual void SetSubTypeID(int32_t) {}
    /// The declared range of the kinds SetSubTypeID takes; null for an item without kinds.
    virtual const TNumberRange* SubTypeRange() const { return nullptr; }
    virtual QString GetText() const { return {}; }
    virtual void SetText(const QString&) {}
    virtual QString GetSndText() const { return {}; }
    virtual void SetSndText(const QString&) {}
    virtual double GetDepth() const { return FDepth; }
    virtual void SetDepth(double Value) { FDepth = Value; }
    virtual double GetSndDepth() const { return F2ndDepth; }
    virtual void SetSndDepth(double Value) { F2ndDepth = Value; }
    /// The key by which depth-sorted lists order items.
    virtual double GetAusbauDepth() const { return GetDepth(); }
    virtual bool GetValid() const { return true; }
    /// Translation down to the depth, in DIP.
    virtual TD2DMatrix3x2F GetTransformation() const;
    /// The band of GetDrawRect in the item's own frame, in DIP.
    virtual TD2DRectF GetDIP_Rect() const;
    virtual void Store(TStream& S);
    virtual void Load(TStream& S);
    virtual void Draw(TPoint OffSet, TCanvas& Canvas);
    virtual void Draw(TDirect2DCanvas& Canvas);
    virtual void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight);
    /// The depth label into a CAD drawing; returns the lowest y used.
    virtual int32_t DrawToDWGDepth(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                                   int32_t LastTop);
    virtual void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight);
    /// The depth label below the label above (whose lowest y is LastTop), its text one line of Font high:
    /// the one layout of paper and screen, in drawing units (column coordinates).
    TDepthLabelLayout DepthLabel(const TStreamFont& Font, int32_t LastTop) const;
    /// The depth label on paper, in the canvas's font; returns the lowest y used (column coordinates,
    /// without OffSet).
    virtual int32_t DrawDepth(TPoint OffSet, TCanvas& Canvas, int32_t LastTop);
    /// The depth label on the screen, in the canvas's current coordinates and font, placed as on paper;
    /// LastTop and the result in drawing units.
    virtual int32_t DrawDepthLabel(TDirect2DCanvas& Canvas, int32_t LastTop);
    /// 1 ("OK") without a dialog unless an editor is registered for the class.
    virtual int32_t Edit();
    /// cpInSpecial when Pos lies in DrawRect (right and bottom edges excluded); R := DrawRect.
    virtual TCursorPos IsHit(TPoint Pos, TRect& R);
    /// Rebuilds ShapeGeometry from DIP_Rect and tests Coordinates under Transformation x Transform.
    virtual TCursorPos D2IsHit(TD2DPoint2F Coordinates, const TD2DMatrix3x2F& Transform, TDrawItem*& HitItem);
    virtual void WriteXML(QStringList& szList);
    /// Reads the item's element; the reader stands on its start element and ends on its end element.
    virtual void ImportXML(QXmlStreamReader& Node);
    virtual void CopyToClipboard() {}
    /// Help context := HelpID; panels 0 and 1 visible, every further panel hidden.
    virtual void SetupPanel(TInspectorBar* IB);
    virtual void ReadPanel(TInspectorBar* IB);
    /// Screen: ShapeGeometry filled with HoverBrush when hovered.
    virtual void DrawHovered(TDirect2DCanvas& Canvas);
    /// Screen: the outline of ShapeGeometry with MarkBrush when marked.
    virtual void DrawMarked(TDirect2DCanvas& Canvas);
    /// DrawRect in DIP, shifted by Offset.
    virtual TD2DRectF DIPShiftedRect(TD2DPoint2F Offset) const;
    /// ShapeGeometry := a rectangle geometry of DIP_Rect.
    virtual void ShapeFromDIPRect();

    void DumpFields(TObjectDumper& D) const override;

protected:
    /// Raises the error of an operation the class does not fill.
    [[noreturn]] void AbstractError(const char* Operation) const;

    int32_t FHelpID = 0;
    bool FHovered = false;
    bool FMarked = false;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FScale = 0;
    double F2ndDepth = 0;
    double FDepth = 0;
};

// --- the routines every inspector panel fills its items with ---

/// Nothing when Item is null; otherwise Item->Setup with the arguments.
void SetupInspectorItem(TInspectorItem* Item, const QString& Caption, const QString& Hint,
                        const QString& Value, TPropertyType PropertyType, void* Obj, bool Visible,
                        int32_t Level);
/// The same for a number item (integer, spin or float kind): the item takes the field's declared range.
void SetupInspectorItem(TInspectorItem* Item, const TNumberRange& Range, const QString& Caption,
                        const QString& Hint, const QString& Value, TPropertyType PropertyType, void* Obj,
                        bool Visible, int32_t Level);
/// Nothing when Panel is null or Index is beyond its last item; else hides every item from Index on.
void HideInspectorItemsFrom(TInspectorPanel* Panel, int32_t Index);

} // namespace kv
