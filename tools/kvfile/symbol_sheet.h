#pragma once
// A sheet of labelled tiles of every symbol of a library, drawn through the library's own fills on
// the paper canvas: for looking at the symbols and how they join.

#include <QImage>

namespace kv {

class TSymbolList;

/// Tile size on the sheet, 1/10 mm (one pixel each).
constexpr int SheetTile = 300;

/// Every symbol in library order, then a few mixed layers, each tile 3 x 3 cells of 10 mm at one
/// pixel per 1/10 mm, under a label with its number and names. Colour: paint the symbols' colours.
QImage SymbolSheet(TSymbolList& Library, bool Colour);

} // namespace kv
