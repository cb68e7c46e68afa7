#pragma once
// What a borehole does with its layers: hand them its column widths, scale and readers, and draw
// them in list order on paper, on the screen and into CAD drawings, chaining the text and label
// overflow from each layer to the next.

#include "core/column/layer.h"

#include <limits>

namespace kv {

class TObjectList;

/// The borehole's values that every layer takes over.
struct TLayerColumnSetup {
    int32_t TextWidthLeft = 0; ///< becomes the layers' depth column
    int32_t ProfilWidth = 0;
    int32_t SignWidthRight = 0;
    int32_t TextWidthRight = 0; ///< becomes the layers' description column
    int32_t GroupWidth = 0;
    int32_t ClassWidth = 0;
    int32_t Scale = 100;
    TDblFunc OnGetMSLProfil;
    TDblFunc OnGetBenchmarkProfil;
    TDescFunc DescFunc;
    TStrFunc OnGetStratfilename;
};

/// Gives one layer the borehole's readers (altitudes, description options, stratigraphy file).
void ConnectLayerReaders(TLayer& Layer, const TLayerColumnSetup& Setup);
/// Gives one layer the column widths, the scale and the readers.
void SetupLayer(TLayer& Layer, const TLayerColumnSetup& Setup);
/// Sets the widths, scale and readers of every layer of the list (other items are left alone).
void UpdateLayerItems(TObjectList& Layers, const TLayerColumnSetup& Setup);

/// Paper: the descriptions and labels of every layer, each pushed below what the one before ran
/// over; returns how far the last one runs on below its bottom. The last layer draws no depth label
/// unless the column shows sea-level altitudes. Groups and classes are shown when their columns
/// have a width. No description runs below Foot (the sheet's foot, drawing units): the last one placed
/// ends in an ellipsis when it or those after it do not fit; Cut (when given) tells whether one did not.
int32_t DrawLayerTexts(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem,
                       double Foot = std::numeric_limits<double>::infinity(), bool* Cut = nullptr);
/// Paper: the depth labels of every layer, each pushed below the one before; none without a depth
/// column, none below Foot (as the descriptions).
void DrawLayerDepths(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem,
                     double Foot = std::numeric_limits<double>::infinity());
/// Paper: the pattern column of every layer, then the texts and the depth labels.
void DrawLayerColumn(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem);

/// Screen, in the canvas's current coordinates (the column's origin): as on paper, in DIP.
/// Foot in 1/10 mm below the column's origin (the layers are laid out in the paper's units).
float DrawLayerTexts(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem,
                     double Foot = std::numeric_limits<double>::infinity(), bool* Cut = nullptr);
/// Screen: the depth labels; they also build the layers' hit outlines, so they are drawn without a
/// depth column too.
void DrawLayerDepths(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem,
                     double Foot = std::numeric_limits<double>::infinity());
/// Screen: the texts, then the depth labels.
void DrawLayerColumn(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem);

/// CAD: the descriptions and labels as on paper; returns how far the last one runs on.
int32_t DrawLayerTextsToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                            TAltSystem AltSystem);
/// CAD: the depth labels as on paper.
void DrawLayerDepthsToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                          TAltSystem AltSystem);
/// CAD: as on paper.
void DrawLayerColumnToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp,
                          double FontHeight, TAltSystem AltSystem, bool OutSideDrawing = false);

} // namespace kv
