/*
 * Draws a list of layers on paper, on the screen and into CAD, and hands layers the widths, scale
 * and readers they draw with. Each drawing pass first reduces the list to its layers, then walks
 * them in list order and feeds what one layer returns into the next as its starting offset.
 * Descriptions and depth labels run as two separate chains, both starting at 0. The whole-column
 * functions run these passes one after another and give no foot, so no description is shortened
 * for one.
 */
#include "core/column/layer_column.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"

#include <cmath>

namespace kv {

namespace {

// Keeps list order and drops items that are not layers, null entries included, so indices and
// counts refer to layers alone and a trailing item of another kind cannot hide the last layer. The
// pointers still belong to the list.
std::vector<TLayer*> layersOf(const TObjectList& List) {
    std::vector<TLayer*> r;
    for (TObject* o : List)
        if (auto* l = dynamic_cast<TLayer*>(o)) r.push_back(l);
    return r;
}

/// Whether a layer after Index has a description to place.
bool textsBelow(const std::vector<TLayer*>& Layers, size_t Index) {
    // Starts after Index, so the last layer has nothing below it; a blank description or a column
    // without width does not count either.
    for (size_t j = Index + 1; j < Layers.size(); ++j)
        if (Layers[j]->DescWidth() > 0 && !Layers[j]->Description().trimmed().isEmpty()) return true;
    return false;
}

/// True for the layer whose bottom gets no label.
bool isLast(size_t Index, size_t Count, TAltSystem AltSystem) {
    // With three layers only index 2 can match, and with taSealevel none does, so the lowest depth
    // is labelled too.
    return Index + 1 == Count && AltSystem != taSealevel;
}

} // namespace

// All four readers are assigned, so one left empty in Setup replaces whatever the layer had.
void ConnectLayerReaders(TLayer& Layer, const TLayerColumnSetup& Setup) {
    Layer.OnGetMSLProfil = Setup.OnGetMSLProfil;
    Layer.OnGetBenchmarkProfil = Setup.OnGetBenchmarkProfil;
    Layer.DescFunc = Setup.DescFunc;
    Layer.OnGetStratfilename = Setup.OnGetStratfilename;
}

void SetupLayer(TLayer& Layer, const TLayerColumnSetup& Setup) {
    Layer.SetDepthWidth(Setup.TextWidthLeft);
    Layer.SetProfilWidth(Setup.ProfilWidth);
    Layer.SetSignWidthRight(Setup.SignWidthRight);
    Layer.SetDescWidth(Setup.TextWidthRight);
    Layer.SetGroupWidth(Setup.GroupWidth);
    Layer.SetScale(Setup.Scale);
    Layer.SetClassWidth(Setup.ClassWidth);
    ConnectLayerReaders(Layer, Setup);
}

void UpdateLayerItems(TObjectList& Layers, const TLayerColumnSetup& Setup) {
    for (TLayer* l : layersOf(Layers))
        SetupLayer(*l, Setup);
}

int32_t DrawLayerTexts(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem,
                       double Foot, bool* Cut) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    TStreamFont font;
    font.Assign(Canvas.Font());
    const double least = LeastTextBoxLineHeight(font);
    auto topOf = [&](size_t I) { return double(OffSet.Y) + layers[I]->DrawRect().Top; };
    int32_t textTop = 0;
    bool cut = false;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        // The third value skips a layer when not even one line fits: top 500, carry 30 and line
        // height 40 give 570, past a foot of 560. A skipped layer still returns its carry, less
        // its own height.
        TTextFoot foot{Foot, textsBelow(layers, i), topOf(i) + textTop + least > Foot, false};
        textTop = l->DrawLayer(OffSet, Canvas, textTop, isLast(i, layers.size(), AltSystem), l->GroupWidth() > 0,
                               l->ClassWidth() > 0, std::isfinite(Foot) ? &foot : nullptr);
        cut = cut || foot.Cut;
    }
    // Written on success too, so the caller's flag needs no starting value; without a finite foot
    // it is false.
    if (Cut) *Cut = cut;
    return textTop;
}

void DrawLayerDepths(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem,
                     double Foot) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    // A layer without a depth column leaves this carry unchanged. With labels 40 high, a layer 30
    // high returns 10, and a next one 35 high returns 40 + 10 - 35 = 15.
    int32_t depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->DepthWidth() > 0)
            depthTop = layers[i]->DrawDepthLayer(OffSet, Canvas, depthTop,
                                                 isLast(i, layers.size(), AltSystem), Foot);
}

void DrawLayerColumn(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem) {
    for (TLayer* l : layersOf(Layers))
        l->DrawSoil(OffSet, Canvas);
    DrawLayerTexts(Layers, OffSet, Canvas, AltSystem);
    DrawLayerDepths(Layers, OffSet, Canvas, AltSystem);
}

float DrawLayerTexts(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem, double Foot,
                     bool* Cut) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    // in 1/10 mm, as on paper
    const double least = LeastTextBoxLineHeight(StreamFontOfScreen(Canvas));
    auto topOf = [&](size_t I) { return double(layers[I]->DrawRect().Top); };
    float textTop = 0;
    bool cut = false;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        // The carry is in DIP but Foot in 1/10 mm: 12 DIP become 31.75, rounded to 32.
        // TLayer::DrawLayer rounds the same way, so the skip test and the layout agree.
        const double below = std::round(double(textTop) * 254.0 / 96.0);
        TTextFoot foot{Foot, textsBelow(layers, i), topOf(i) + below + least > Foot, false};
        textTop = l->DrawLayer(Canvas, textTop, isLast(i, layers.size(), AltSystem), l->GroupWidth() > 0,
                               l->ClassWidth() > 0, std::isfinite(Foot) ? &foot : nullptr);
        cut = cut || foot.Cut;
    }
    if (Cut) *Cut = cut;
    return textTop;
}

void DrawLayerDepths(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem, double Foot) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    float depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i)
        depthTop = layers[i]->DrawDepthLayer(Canvas, depthTop, isLast(i, layers.size(), AltSystem), Foot);
}

void DrawLayerColumn(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem) {
    // Texts must come first: they set the middle outline points, from which the depth pass then
    // builds the hit shapes. The pattern needs no pass here, as the screen DrawLayer paints it
    // itself.
    DrawLayerTexts(Layers, Canvas, AltSystem);
    DrawLayerDepths(Layers, Canvas, AltSystem);
}

int32_t DrawLayerTextsToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                            TAltSystem AltSystem) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    int32_t textTop = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        textTop = l->DrawLayerToDWG(ACADapp, OffSet, textTop, isLast(i, layers.size(), AltSystem), l->GroupWidth() > 0,
                                    l->ClassWidth() > 0, FontHeight);
    }
    return textTop;
}

void DrawLayerDepthsToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                          TAltSystem AltSystem) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    // Kept as a double because the CAD label shift is not rounded between layers, unlike the whole
    // units on paper.
    double depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->DepthWidth() > 0)
            depthTop = layers[i]->DrawDepthLayerDWG(OffSet, ACADapp, depthTop, isLast(i, layers.size(), AltSystem),
                                                    FontHeight);
}

void DrawLayerColumnToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp, double FontHeight,
                          TAltSystem AltSystem, bool OutSideDrawing) {
    // OutSideDrawing affects the pattern areas only; the texts and labels do not receive it.
    for (TLayer* l : layersOf(Layers))
        l->DrawSoilDWG(OffSet, ACADapp, OutSideDrawing);
    DrawLayerTextsToDWG(Layers, OffSet, ACADapp, FontHeight, AltSystem);
    DrawLayerDepthsToDWG(Layers, OffSet, ACADapp, FontHeight, AltSystem);
}

} // namespace kv
