#pragma once

namespace kv {

/// Creates the class registry and registers every stored class of the program, in the order the
/// subsystems depend on each other. Safe to call more than once; both programs, the tools and the
/// tests call it before reading anything.
void RegisterAllClasses();

/// The stored classes of the foundation (object list, drawing actions, symbols).
void RegisterFoundationClasses();

/// The stored classes of the borehole column base (depth-sorted list, layer).
void RegisterColumnClasses();

/// The stored classes of the printed documents (the legacy title-sheet item).
void RegisterDocumentClasses();
/// The printed documents' sheets: the layer log sheet and the legend (the project writes them in place;
/// registered so that they can also be read and written as object records).
void RegisterSheetClasses();
/// The stored classes of the symbols drawn at a depth beside a log (water levels, samples, dips, cored
/// stretches, consistency, density, free texts, SPT results, wet and fractured zones, weathering).
void RegisterDepthSymbolClasses();

/// The stored classes of the pages: lines, polygons, hook points, placed items, drawing sheets.
void RegisterDrawingClasses();

} // namespace kv
