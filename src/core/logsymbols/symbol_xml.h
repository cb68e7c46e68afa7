#pragma once
// The elements of the XML exchange document that the symbols beside a log write and read: WaterLevel,
// Sample, Consistency and Density, one empty element each, in the groups "WaterLevels", "Samples",
// "Consistencies" and "Densities" of a borehole.
//
// Numbers are written with a point and two decimals and read with a point or a comma; attributes are
// read by name, so any order reads; texts are escaped. A density "sehr dicht" is written as
// "VeryDense". An element whose depth is not a number is not read: the symbol's ImportXML raises
// EConvertError and leaves the symbol as it was.

#include <QString>
#include <memory>

class QXmlStreamReader;

namespace kv {

class TSpecialSymbol;

/// The symbol of one element of a borehole's symbol group Group ("WaterLevels", "Samples",
/// "Consistencies" or "Densities"; any other group gives none): made with the class's defaults and
/// read from the element (the reader stands on its start and ends on its end). An element whose depth
/// is not a number gives none, after a warning through the message service naming the element and
/// its line; the caller adds nothing then. Errors of the document itself pass to the caller.
std::unique_ptr<TSpecialSymbol> ImportSymbolElement(const QString& Group, QXmlStreamReader& Node);

} // namespace kv
