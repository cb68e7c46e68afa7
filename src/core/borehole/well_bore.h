#pragma once
// The bore hole of a well sketch as the sketch draws it: the outline of its hole sections, the
// fillings laid over the largest diameter and cleared (paper) or clipped (screen) outside narrower
// sections, the filling labels on the hole wall, the sketch's height, and the spreading of the
// element labels so that they do not overlap.

#include "core/borehole/well_hole_fill.h"

#include <vector>

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class IAcadApplication;

struct TWellBore {
    std::vector<THoleSymbol*> Sections; ///< in depth order, chained
    std::vector<TFillSymbol*> Fillings; ///< in depth order, chained
};

/// The largest section diameter in mm (0 without sections).
int32_t MaxHoleDiameter(const TWellBore& Bore);
/// The diameter (mm) of the first section with SndDepth < Depth <= its Depth; 0 when none.
int32_t HoleDiameterAt(const TWellBore& Bore, double Depth);
/// The depth a filling's label refers to (by its label position; 30 units of paper inside its ends).
double FillingLabelDepth(const TFillSymbol& Filling);

/// Paper, ZeroLine = the zero line on the sheet: the fillings, the clearing outside narrow sections,
/// the filling labels, the sections with the lines joining them and the line under the last one.
void DrawWellBore(const TWellBore& Bore, TPoint ZeroLine, TCanvas& Canvas);
/// Screen, the canvas under the zero line's transformation: the fillings clipped to the hole outline
/// (each keeps its clipped area as its hit shape), the outline, the section labels, the filling labels.
void DrawWellBore(const TWellBore& Bore, TDirect2DCanvas& Canvas);
/// CAD: each section with the fillings over its depth range and the joining lines, the filling labels
/// and the line under the last section.
void DrawWellBoreDWG(const TWellBore& Bore, TPoint ZeroLine, IAcadApplication& App, double FontHeight);

/// The deepest depth of the sketch: the last section's bottom (0 when negative or none) and the depths
/// and second depths of the other elements; a depth that is not a number (a cap without dimension)
/// is skipped.
double WellMaxDepth(const TWellBore& Bore, const std::vector<TDrawItem*>& Others);

/// Spreads the labels of the elements: right-hand positions and, with ShowDepth, all labels to the
/// user-defined right position, the others to the user-defined left one; then each label that would
/// overlap the one above is shifted down below it. LabelHeight in drawing units.
void SpreadWellLabels(std::vector<TAusbauItem*> Items, bool ShowDepth, int32_t LabelHeight);

} // namespace kv
