#include "core/column/layer_column.h"

#include "core/foundation/object_list.h"

namespace kv {

namespace {

std::vector<TLayer*> layersOf(const TObjectList& List) {
    std::vector<TLayer*> r;
    for (TObject* o : List)
        if (auto* l = dynamic_cast<TLayer*>(o)) r.push_back(l);
    return r;
}

/// True for the layer whose bottom gets no label.
bool isLast(size_t Index, size_t Count, TAltSystem AltSystem) {
    return Index + 1 == Count && AltSystem != taSealevel;
}

} // namespace

void UpdateLayerItems(TObjectList& Layers, const TLayerColumnSetup& Setup) {
    for (TLayer* l : layersOf(Layers)) {
        l->SetDepthWidth(Setup.TextWidthLeft);
        l->SetProfilWidth(Setup.ProfilWidth);
        l->SetSignWidthRight(Setup.SignWidthRight);
        l->SetDescWidth(Setup.TextWidthRight);
        l->SetGroupWidth(Setup.GroupWidth);
        l->SetScale(Setup.Scale);
        l->SetClassWidth(Setup.ClassWidth);
        l->OnGetMSLProfil = Setup.OnGetMSLProfil;
        l->OnGetBenchmarkProfil = Setup.OnGetBenchmarkProfil;
        l->DescFunc = Setup.DescFunc;
        l->OnGetStratfilename = Setup.OnGetStratfilename;
    }
}

void DrawLayerColumn(const TObjectList& Layers, TPoint OffSet, TCanvas& Canvas, TAltSystem AltSystem) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    for (TLayer* l : layers)
        l->DrawSoil(OffSet, Canvas);
    int32_t textTop = 0, depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        const bool last = isLast(i, layers.size(), AltSystem);
        textTop = l->DrawLayer(OffSet, Canvas, textTop, last, l->GroupWidth() > 0, l->ClassWidth() > 0);
        if (l->DepthWidth() > 0) depthTop = l->DrawDepthLayer(OffSet, Canvas, depthTop, last);
    }
}

void DrawLayerColumn(const TObjectList& Layers, TDirect2DCanvas& Canvas, TAltSystem AltSystem) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    float textTop = 0, depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        const bool last = isLast(i, layers.size(), AltSystem);
        textTop = l->DrawLayer(Canvas, textTop, last, l->GroupWidth() > 0, l->ClassWidth() > 0);
        // The depth routine also builds the hit outline, so it runs without a depth column too.
        depthTop = l->DrawDepthLayer(Canvas, depthTop, last);
    }
}

void DrawLayerColumnToDWG(const TObjectList& Layers, TPoint OffSet, IAcadApplication& ACADapp,
                          double FontHeight, TAltSystem AltSystem, bool OutSideDrawing) {
    const std::vector<TLayer*> layers = layersOf(Layers);
    for (TLayer* l : layers)
        l->DrawSoilDWG(OffSet, ACADapp, OutSideDrawing);
    int32_t textTop = 0;
    double depthTop = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        TLayer* l = layers[i];
        const bool last = isLast(i, layers.size(), AltSystem);
        textTop = l->DrawLayerToDWG(ACADapp, OffSet, textTop, last, l->GroupWidth() > 0, l->ClassWidth() > 0,
                                    FontHeight);
        if (l->DepthWidth() > 0) depthTop = l->DrawDepthLayerDWG(OffSet, ACADapp, depthTop, last, FontHeight);
    }
}

} // namespace kv
