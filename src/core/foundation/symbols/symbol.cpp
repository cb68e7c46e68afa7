/*
 * Builds, copies, stores, edits and draws one library symbol, a list of drawing actions inside a
 * cell of stored size. A symbol comes from the default constructor or from ReadData, which takes
 * its fields in the order WriteData puts them. The edit methods exchange plain values with a
 * dialog, and AddItem appends a new action. The paper, CAD and screen drawing methods share one
 * scheme: place the cell, shift it once if the symbol is random, then hand the same origin to the
 * actions in list order. List order is therefore painting order, later actions covering earlier
 * ones.
 */
#include "core/foundation/symbols/symbol.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/random.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

namespace kv {

// the declared range of a stored kind ends at its enumeration's last
static_assert(ranges::SymbolDrawMethod.Max == double(dmRandom));

// Gives a new symbol a usable 100 x 100 cell (10 x 10 mm). The blank constructor leaves the size
// at zero, so HasArea is false until a size is read or set.
TSymbol::TSymbol()
    : DrawMethod(dmRegular), Color(clNone), FWidth(DefaultSymbolWidth), FHeight(DefaultSymbolHeight) {}

QString TSymbol::DescStr() const {
    return QString::number(ID) + '\t' + NameHBA + '\t' + ShortNameHBA + '\t' + NameNBA + '\t' + ShortNameNBA + '\t' +
           SepShortCut;
}

void TSymbol::Assign(const TSymbol* Source) {
    if (!Source) return;
    NameHBA = Source->NameHBA;
    NameNBA = Source->NameNBA;
    ShortNameHBA = Source->ShortNameHBA;
    ShortNameNBA = Source->ShortNameNBA;
    SepShortCut = Source->SepShortCut;
    DeleteBackground = Source->DeleteBackground;
    DrawMethod = Source->DrawMethod;
    FWidth = Source->FWidth;
    FHeight = Source->FHeight;
    ID = Source->ID;
    Kind = Source->Kind;
    Color = Source->Color;
    FDescField = Source->FDescField;
    FreeAll();
    // The list owns its actions, as FreeAll above shows, so each clone is released into it and the
    // two symbols share none.
    for (TObject* a : *Source) Add(CloneObject(a).release());
}

namespace {

/// An old fixed-width name: a length byte and Capacity ANSI characters.
QString readFixedName(TStream& S, int Capacity) {
    // Must hold the length byte plus the largest Capacity passed in: 41 bytes for a name of 40.
    char buf[64];
    // The whole field is read however short the name is, which leaves the stream at the next
    // field.
    S.ReadBuffer(buf, Capacity + 1);
    int n = static_cast<uint8_t>(buf[0]);
    // A damaged length byte, say 200 in a field of 40, is cut to 40 so that the conversion stays
    // within the bytes read.
    if (n > Capacity) n = Capacity;
    return FromWin1252(buf + 1, n);
}

} // namespace

// The branches depend on SymbolFileVersionMajor, which must be set before the call. A step moved
// here has to move in WriteData too, as nothing in the stream marks the fields.
void TSymbol::ReadData(TStream& S) {
    TObjectList::ReadData(S);
    DeleteBackground = S.ReadBool();
    if (SymbolFileVersionMajor >= 4) {
        NameHBA = ReadUnicodeStr(S);
        ShortNameHBA = ReadUnicodeStr(S);
        NameNBA = ReadUnicodeStr(S);
        ShortNameNBA = ReadUnicodeStr(S);
    } else {
        NameHBA = readFixedName(S, 40);
        ShortNameHBA = readFixedName(S, 7);
        NameNBA = readFixedName(S, 40);
        ShortNameNBA = readFixedName(S, 7);
    }
    DrawMethod = static_cast<TDrawMethod>(ReadHeldWhole(S, ranges::SymbolDrawMethod, TStored::Byte));
    // a damaged library's size is held to what a drawing can hold
    FWidth = ReadHeldWhole(S, ranges::SymbolWidth, TStored::Small);
    FHeight = ReadHeldWhole(S, ranges::SymbolHeight, TStored::Small);
    ID = ReadHeldWhole(S, ranges::SoilSymbol, TStored::Small);
    Kind = static_cast<TSymbolKind>(ReadHeldWhole(S, ranges::SymbolKind, TStored::Byte));
    Color = ReadHeldWhole(S, ranges::Color);
    // Older libraries have no such value; the symbol then keeps the one it had.
    if (SymbolFileVersionMajor >= 3)
        FDescField = static_cast<TSymbolFieldType>(ReadHeldWhole(S, ranges::SymbolDescField, TStored::Byte));
}

// Writes the newest layout only, with Unicode names and the description field, whatever version
// was read. A further field needs its own version test in ReadData.
void TSymbol::WriteData(TStream& S) {
    TObjectList::WriteData(S);
    S.WriteBool(DeleteBackground);
    WriteUnicodeStr(S, NameHBA);
    WriteUnicodeStr(S, ShortNameHBA);
    WriteUnicodeStr(S, NameNBA);
    WriteUnicodeStr(S, ShortNameNBA);
    S.WriteByte(DrawMethod);
    S.WriteInt32(FWidth);
    S.WriteInt32(FHeight);
    S.WriteInt32(ID);
    S.WriteByte(Kind);
    S.WriteInt32(Color);
    S.WriteByte(FDescField);
}

void TSymbol::DumpFields(TObjectDumper& D) const {
    D.Field("ID", ID);
    D.Field("NameHBA", NameHBA);
    D.Field("ShortNameHBA", ShortNameHBA);
    D.Field("NameNBA", NameNBA);
    D.Field("ShortNameNBA", ShortNameNBA);
    if (!SepShortCut.isEmpty()) D.Field("SepShortCut", SepShortCut);
    D.Field("DeleteBackground", DeleteBackground);
    D.Field("DrawMethod", static_cast<int>(DrawMethod));
    D.Field("Size", QString("%1 x %2").arg(FWidth).arg(FHeight));
    D.Field("Kind", static_cast<int>(Kind));
    // The unsigned cast keeps a negative colour from printing with a minus sign; 255 gives
    // $000000FF.
    D.Field("Color", QString("$%1").arg(static_cast<uint32_t>(Color), 8, 16, QChar('0')).toUpper());
    D.Field("DescField", static_cast<int>(FDescField));
    TObjectList::DumpFields(D);
}

} // namespace kv

namespace kv {

// Width and height are the stored size, not the doubled Width() and Height() of a random symbol;
// otherwise each OK in the dialog would double it.
TSymbolEditValues TSymbol::GetEditValues() const {
    TSymbolEditValues v;
    v.DescField = FDescField;
    v.NameHBA = NameHBA;
    v.ShortNameHBA = ShortNameHBA;
    v.NameNBA = NameNBA;
    v.ShortNameNBA = ShortNameNBA;
    v.SepShortCut = SepShortCut;
    v.DeleteBackground = DeleteBackground;
    v.Width = QString::number(FWidth);
    v.Height = QString::number(FHeight);
    v.ID = QString::number(ID);
    v.DrawMethod = DrawMethod;
    v.Kind = Kind;
    v.Color = Color;
    return v;
}

void TSymbol::SetEditValues(const TSymbolEditValues& V) {
    // All three texts are converted before the first assignment, so an exception leaves the symbol
    // untouched. Width and height must also lie in their ranges.
    const int32_t w = WholeNumberFromText(V.Width, ranges::SymbolWidth),
                  h = WholeNumberFromText(V.Height, ranges::SymbolHeight), id = StrToInt(V.ID);
    FDescField = V.DescField;
    NameHBA = V.NameHBA;
    ShortNameHBA = V.ShortNameHBA;
    NameNBA = V.NameNBA;
    ShortNameNBA = V.ShortNameNBA;
    SepShortCut = V.SepShortCut;
    DeleteBackground = V.DeleteBackground;
    FWidth = w;
    FHeight = h;
    ID = id;
    DrawMethod = V.DrawMethod;
    Kind = V.Kind;
    Color = V.Color;
}

int TSymbol::Edit() { return RunEditor(ClassName(), this); }

TDrawAction* TSymbol::AddItem(int DrawingItem) {
    std::unique_ptr<TDrawAction> a = NewDrawAction(DrawingItem);
    // An unknown kind gives null; after a cancelled dialog the unique_ptr frees the action on
    // return.
    if (!a || a->Edit() != EditChanged) return nullptr;
    // Ownership passes to the list here, and release() then keeps the unique_ptr from freeing the
    // same action.
    Add(a.get());
    return a.release();
}

} // namespace kv

namespace kv {

void TSymbol::Draw(int32_t X, int32_t Y, TCanvas& Canvas, const TDrawAction* MarkedItem) {
    // a cell placed more than FarCoordinate out lies far past any sheet; the cell and the random shift
    // are formed in 64 bits, as a damaged library may give a size at the end of the range
    if (X < -FarCoordinate || X > FarCoordinate || Y < -FarCoordinate || Y > FarCoordinate) return;
    // Cleared before the shift, at the unshifted cell. For a random symbol of stored width 100 the
    // white area is 200 wide, and a shift of at most 99 keeps the 100 wide cell inside it.
    if (DeleteBackground) {
        Canvas.Pen() = TPen{clWhite, 1, psSolid};
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        PolygonRect(Canvas, X, Y, Clamp32(int64_t{X} + Width()), Clamp32(int64_t{Y} + Height()));
    }
    // One shift for the whole symbol keeps its actions aligned with each other.
    if (DrawMethod == dmRandom) {
        X = Clamp32(int64_t{X} + Random(FWidth));
        Y = Clamp32(int64_t{Y} + Random(FHeight));
    }
    for (TObject* o : *this) {
        auto* a = dynamic_cast<TDrawAction*>(o);
        if (!a) continue; // a damaged file may hold other objects in the list
        if (a == MarkedItem)
            a->DrawMarked(X, Y, Canvas);
        else
            a->Draw(X, Y, Canvas);
    }
}

void TSymbol::DrawArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TCanvas& Canvas) {
    // Also guards the divisions below against a zero size.
    if (!HasArea()) return;
    // The extra column covers a remainder: a width of 250 with cells of 100 gives 3 columns, the
    // last ending at 300.
    int64_t columns = (int64_t{X2} - X1) / FWidth + 1;
    int64_t rows = (int64_t{Y2} - Y1) / FHeight + 1;
    int64_t step = 1;
    // Random cells take twice the stored size, so half as many are placed at double the step: 4
    // columns of 100 become 2, at 0 and 200.
    if (DrawMethod == dmRandom) {
        columns /= 2;
        rows /= 2;
        step = 2;
    }
    for (int64_t i = 0; i < columns; ++i)
        for (int64_t j = 0; j < rows; ++j)
            Draw(Clamp32(X1 + i * step * FWidth), Clamp32(Y1 + j * step * FHeight), Canvas);
}

} // namespace kv

namespace kv {

void TSymbol::DrawDWG(int32_t X, int32_t Y, IAcadApplication& App) {
    // the cell and the random shift are formed in 64 bits and saturated, y negated for CAD
    if (DeleteBackground)
        AcadAddRectangle(AcadPoint(X, CadY(Y)),
                         AcadPoint(CadX(int64_t{X} + Width()), CadY(int64_t{Y} + Height())), clWhite, App,
                         false, clWhite, 1);
    if (DrawMethod == dmRandom) {
        X = Clamp32(int64_t{X} + Random(FWidth));
        Y = Clamp32(int64_t{Y} + Random(FHeight));
    }
    // The actions get paper coordinates and negate y themselves, unlike the rectangle above, whose
    // corners are converted first.
    for (TObject* o : *this)
        if (auto* a = dynamic_cast<TDrawAction*>(o)) a->DrawToDWG(X, Y, App);
}

} // namespace kv

namespace kv {

namespace {
/// The random offset of a randomly placed symbol, in DIP.
TD2DPoint2F randomOffset(const TSymbol& S, TD2DPoint2F P) {
    if (S.DrawMethod != dmRandom) return P;
    // Drawn in whole 1/10 mm from the stored size, then converted: a width of 100 shifts by at
    // most 99, about 37.4 DIP.
    float dx = MM10ToDIP(static_cast<float>(Random(S.GetRealwidth())));
    float dy = MM10ToDIP(static_cast<float>(Random(S.GetRealheight())));
    return TD2DPoint2F{P.x + dx, P.y + dy};
}
} // namespace

void TSymbol::Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas, const TDrawAction* MarkedItem) {
    Position = randomOffset(*this, Position);
    for (TObject* o : *this) {
        auto* a = dynamic_cast<TDrawAction*>(o);
        if (!a) continue;
        if (a == MarkedItem)
            a->DrawMarked(Position, Canvas);
        else
            a->Draw(Position, Canvas);
    }
}

// When a pattern tile is rendered, the random shift becomes part of its bitmap and repeats with
// every repetition of the brush.
void TSymbol::Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) {
    Position = randomOffset(*this, Position);
    for (TObject* o : *this)
        if (auto* a = dynamic_cast<TDrawAction*>(o)) a->Draw(Position, RenderTarget);
}

} // namespace kv
