#pragma once
// What the inspector panels of the symbols beside a log share: depth items, lengths in millimetres
// with one decimal, pick lists and the test that the bar shows the item that reads it back.

#include "platform/ui/inspector.h"

#include <QStringList>

namespace kv {

class TDrawItem;
class TObject;
class TSpecialSymbol;

namespace panel {

/// A depth as the depth items show it ("###0.0#").
QString DepthText(double Depth);
/// The depth an item holds; false (and Value unchanged) when its text is no number.
bool ReadDepth(const TInspectorItem* Item, double& Value);
/// A depth range from Depth (item 0, top) down to SndDepth (item 1) read back into S; false, with
/// nothing taken and the reason shown, when the top would lie below the bottom.
bool ReadRange(const TInspectorPanel* P0, TDrawItem* S);

/// A length in 1/10 mm as millimetres with one decimal ("15.5" for 155).
QString MMText(int32_t Tenths);
/// The length in 1/10 mm a millimetre item holds (rounded); Current when the text is no number.
int32_t ReadMM(const TInspectorItem* Item, int32_t Current);

/// The whole number an item holds; Current when the text is none.
int32_t ReadInt(const TInspectorItem* Item, int32_t Current);

/// A pick list: the choices refilled, the entry Index shown (an empty value for an index outside).
void SetupChoice(TInspectorItem* Item, const QString& Caption, const QString& Hint, const QStringList& Choices,
                 int32_t Index, TObject* Obj);
/// The index of the chosen text in the list; -1 when it is none of its entries.
int32_t ReadChoice(const TInspectorItem* Item);

/// A check box item.
void SetupBool(TInspectorItem* Item, const QString& Caption, const QString& Hint, bool Value, TObject* Obj);

/// The offset item "Versatz [mm]" of a symbol, and its read-back into XUserOffSet.
void SetupOffset(TInspectorItem* Item, TSpecialSymbol* Symbol);
void ReadOffset(const TInspectorItem* Item, TSpecialSymbol* Symbol);

/// True when the bar has panels and its first item belongs to Obj: only then may Obj read it back, so
/// that a panel filled by another object never changes this one.
bool ShowsObject(const TInspectorBar* IB, const TObject* Obj);

} // namespace panel
} // namespace kv
