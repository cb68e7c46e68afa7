/*
 * Keeps a document's page setup and current page and turns paper size and margins from whole mm
 * into edges in 1/10 mm. The edge methods ask paperWidth and paperHeight, which swap the sides for
 * landscape. The page is held in range through the virtual GetPageCount, so a derived document
 * that counts its pages gets the same limits.
 */
#include "core/documents/paged_document.h"

#include "core/foundation/kvd_types.h"
#include "core/foundation/object_dumper.h"
#include "core/settings/init_info.h"
#include "platform/rtl/arith.h"

namespace kv {

TDocument::TDocument() : FPageSetup(std::make_unique<TPageSetup>()), fPage(1) {
    if (!InitInfo) return;
    if (const TViewPrint* vp = InitInfo->GetViewPrint(vmVerzeichnis)) {
        FPageSetup->SetMargin(vp->Margin10());
        FPageSetup->SetOrientation(vp->Orientation);
        FPageSetup->SetPaperSize(vp->PaperSize);
    }
}

TDocument::~TDocument() = default;

int32_t TDocument::GetPage() {
    const int32_t count = GetPageCount();
    // The lowered page is stored, so it does not come back when the count grows again.
    if (count < fPage) fPage = count;
    return fPage;
}

int32_t TDocument::GetPageCount() {
    return 1;
}

void TDocument::SetPage(int32_t Value) {
    // Stored before the count is asked, so an override of GetPageCount already sees the new page.
    // With 3 pages, 7 becomes 3 and 0 becomes 1.
    fPage = Value;
    const int32_t count = GetPageCount();
    if (Value > count)
        fPage = count;
    else if (fPage < 1)
        fPage = 1;
}

int32_t TDocument::paperWidth() const {
    if (!FPageSetup) return 0;
    // A setup of 210 x 297 mm in landscape is 297 wide.
    return FPageSetup->Orientation() == poLandscape ? FPageSetup->SizeY() : FPageSetup->SizeX();
}

int32_t TDocument::paperHeight() const {
    if (!FPageSetup) return 0;
    return FPageSetup->Orientation() == poLandscape ? FPageSetup->SizeX() : FPageSetup->SizeY();
}

int32_t TDocument::GetRightEdge() {
    // Subtracted in 64 bits and clamped last: 297 mm less a margin of 20 mm gives 2770.
    return Clamp32((int64_t{paperWidth()} - (FPageSetup ? FPageSetup->MarginRight() : 0)) * 10);
}

int32_t TDocument::GetLeftEdge() {
    return FPageSetup ? Clamp32(int64_t{FPageSetup->MarginLeft()} * 10) : 0;
}

int32_t TDocument::GetTopEdge() {
    return FPageSetup ? Clamp32(int64_t{FPageSetup->MarginTop()} * 10) : 0;
}

int32_t TDocument::GetBottomEdge() {
    return Clamp32((int64_t{paperHeight()} - (FPageSetup ? FPageSetup->MarginBottom() : 0)) * 10);
}

void TDocument::Store(TStream& S) {
    if (!FPageSetup) FPageSetup = std::make_unique<TPageSetup>();
    FPageSetup->Store(S);
}

void TDocument::Load(TStream& S) {
    if (!FPageSetup) FPageSetup = std::make_unique<TPageSetup>();
    FPageSetup->Load(S);
}

void TDocument::SetPageSetup(const TPageSetup& Value) {
    if (FPageSetup) FPageSetup->Assign(Value);
}

void TDocument::DumpFields(TObjectDumper& D) const {
    if (!FPageSetup) return;
    const TPageSetup& p = *FPageSetup;
    D.BeginGroup(QStringLiteral("PageSetup"));
    D.Field(QStringLiteral("Paper"), int(p.PaperSize()));
    D.Field(QStringLiteral("Size"), QStringLiteral("%1 x %2 mm").arg(p.SizeX()).arg(p.SizeY()));
    D.Field(QStringLiteral("Orientation"), p.Orientation() == poLandscape ? "landscape" : "portrait");
    D.Field(QStringLiteral("Margins"), QStringLiteral("%1, %2, %3, %4 mm")
                                           .arg(p.MarginLeft())
                                           .arg(p.MarginTop())
                                           .arg(p.MarginRight())
                                           .arg(p.MarginBottom()));
    D.EndGroup();
}

} // namespace kv
