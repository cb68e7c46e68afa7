#pragma once
// One entry of the symbol library: a pattern cell made of drawing actions, with its names.

#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/draw_actions.h"
#include "platform/rtl/arith.h"

namespace kv {

enum TDrawMethod : uint8_t { dmDominant, dmRegular, dmRandom };

constexpr int32_t DefaultSymbolWidth = 100;
constexpr int32_t DefaultSymbolHeight = 100;

/// What the symbol dialog shows and takes back.
struct TSymbolEditValues {
    TSymbolFieldType DescField = sfSoilDesc;
    QString NameHBA, ShortNameHBA, NameNBA, ShortNameNBA, SepShortCut;
    bool DeleteBackground = false;
    QString Width, Height, ID; ///< integers as typed
    TDrawMethod DrawMethod = dmDominant;
    TSymbolKind Kind = skLayer;
    TColor Color = 0;
};

class TSymbol : public TObjectList {
    KV_CLASS(TSymbol)
public:
    TSymbol();
    explicit TSymbol(TBlank b) : TObjectList(b) {}

    QString NameHBA, NameNBA, ShortNameHBA, ShortNameNBA;
    QString SepShortCut; ///< SEP codes, several separated by ";"; not stored with the symbol
    bool DeleteBackground = false;
    TDrawMethod DrawMethod = dmDominant;
    int32_t ID = 0; ///< 0 and below: no symbol
    TSymbolKind Kind = skLayer;
    TColor Color = 0;

    /// The cell size, doubled for randomly placed symbols.
    int32_t Width() const { return DrawMethod == dmRandom ? Clamp32(2 * int64_t{FWidth}) : FWidth; }
    int32_t Height() const { return DrawMethod == dmRandom ? Clamp32(2 * int64_t{FHeight}) : FHeight; }
    int32_t GetRealwidth() const { return FWidth; }
    void SetRealwidth(int32_t Value) { FWidth = Value; }
    int32_t GetRealheight() const { return FHeight; }
    void SetRealheight(int32_t Value) { FHeight = Value; }
    bool HasNBA() const { return !NameNBA.isEmpty(); }
    TSymbolFieldType DescField() const { return FDescField; }
    void SetDescField(TSymbolFieldType Value) { FDescField = Value; }

    /// ID, the four names and the SEP code separated by TABs.
    virtual QString DescStr() const;
    /// Copies every field and deep copies of the actions; nothing for null.
    virtual void Assign(const TSymbol* Source);
    TDrawAction* Action(int32_t Index) const { return ItemAs<TDrawAction>(Index); }
    /// False for a cell of zero or negative size (a damaged file): such a symbol draws nothing.
    bool HasArea() const { return FWidth > 0 && FHeight > 0; }

    TSymbolEditValues GetEditValues() const;
    /// Takes back the dialog's values; width, height or ID that is no integer raises
    /// EConvertError and changes nothing.
    void SetEditValues(const TSymbolEditValues& V);
    /// Runs the symbol dialog registered for the class: 1 after OK, 2 otherwise.
    virtual int Edit();
    /// A new action of the kind, edited; appended and returned after OK, else freed (null).
    virtual TDrawAction* AddItem(int DrawingItem);

    /// Paper: the cell at (X, Y) (top-left); MarkedItem, when it is one of the actions, is drawn in red.
    /// A random symbol moves by a random offset within its stored size.
    virtual void Draw(int32_t X, int32_t Y, TCanvas& Canvas, const TDrawAction* MarkedItem = nullptr);
    /// Screen, on a canvas: as the paper Draw, without the cleared background; Position in DIP.
    virtual void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas, const TDrawAction* MarkedItem = nullptr);
    /// Screen, on a bare render target (pattern tiles): no marking, no background.
    virtual void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget);
    /// Paper: tiles the rectangle with cells from (X1, Y1) without clipping.
    virtual void DrawArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TCanvas& Canvas);

    /// CAD: the cell with its top-left corner at (X, Y) (paper coordinates; the actions flip y).
    virtual void DrawDWG(int32_t X, int32_t Y, IAcadApplication& App);
    /// CAD area fills of a single symbol write nothing.
    virtual void DrawAreaDWG(int32_t, int32_t, int32_t, int32_t, IAcadApplication&) {}

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TSymbolFieldType FDescField = sfSoilDesc;
};

} // namespace kv
