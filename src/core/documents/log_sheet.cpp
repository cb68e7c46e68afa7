#include "core/documents/log_sheet.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/object_dumper.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// DIN 4022 and BDG: the first layer row starts 75 mm below the top edge; rows are 36 mm high.
constexpr int32_t DINFirstRowTop = 750;
constexpr int32_t DINRowHeight = 360;
constexpr int32_t DINRowsPerPage = 5;

/// A fifth of the height from T to B (the ISO form's band); formed in 64 bits, as the bounded edges
/// may lie 2^31 apart.
int32_t isoBand(int32_t T, int32_t B) {
    return static_cast<int32_t>((int64_t{B} - T) / 5);
}

/// The gap between the ISO form's running line and its frame below it.
constexpr int32_t RunningLineGap = 20;

} // namespace

TPrinterOrientation LogFormOrientation(int32_t Style) {
    return LayerListForm(Style) == lfISO22475 ? poLandscape : poPortrait;
}

TLayerListForm LayerListForm(int32_t Style) {
    switch (Style) {
    case 1:
        return lfBDG1;
    case 2:
        return lfBDG2;
    case 3:
        return lfISO22475;
    default:
        return lfDIN4022;
    }
}

TVerzeichnis::TVerzeichnis() {
    initFonts();
    FPageSetup->SetMarginLeft(25);
    FPageSetup->SetMarginTop(20);
    FPageSetup->SetMarginRight(18);
    FPageSetup->SetMarginBottom(17);
}

TVerzeichnis::TVerzeichnis(TBlank b) : TDocument(b) {
    initFonts();
}

TVerzeichnis::~TVerzeichnis() = default;

void TVerzeichnis::initFonts() {
    fNormalFont.SetFontHeight(33);
    fBigFont.SetFontHeight(55);
    fBoldFont.SetFontHeight(44);
    fSmallFont.SetFontHeight(23);
}

void TVerzeichnis::ApplyEntryFont() {
    fWriteFont.SetFontName(LayerListFontName);
    fWriteFont.SetFontHeight(LayerListFontHeight);
    fWriteFont.SetItalic(LayerListFontItalic);
    fWriteFont.SetBold(LayerListFontBold);
    fWriteFont.SetColor(LayerListFontColor);
}

int32_t TVerzeichnis::GetPageCount() {
    // the log form's count whatever view the borehole is shown in: the sheet is always the log form
    return FProfil ? FProfil->GetLogFormMaxPages() : 1;
}

int32_t TVerzeichnis::GetRightEdge() {
    return ClampFar(TDocument::GetRightEdge());
}

int32_t TVerzeichnis::GetLeftEdge() {
    return ClampFar(TDocument::GetLeftEdge());
}

int32_t TVerzeichnis::GetTopEdge() {
    return ClampFar(TDocument::GetTopEdge());
}

int32_t TVerzeichnis::GetBottomEdge() {
    return ClampFar(TDocument::GetBottomEdge());
}

TRect TVerzeichnis::GetLogoArea() {
    const int32_t l = GetLeftEdge(), t = GetTopEdge();
    if (LayerListForm(LayerListStyle) == lfISO22475) {
        const int32_t r = GetRightEdge();
        const int32_t h = isoBand(t, GetBottomEdge()) / 2;
        return TRect{r - h, t, r, t + h};
    }
    return TRect{l, t, l + 250, t + 200};
}

int32_t TVerzeichnis::isoFormTop(int32_t PageNr) {
    const int32_t t = GetTopEdge();
    if (PageNr == 1 || !FProfil) return t;
    // the running line takes a line of its font, and a gap to the frame, inside the page's edges
    ApplyEntryFont();
    const double line = std::max(TLogSheetLayout::LineHeight(fNormalFont), TLogSheetLayout::LineHeight(fWriteFont));
    return Clamp32(int64_t{t} + int64_t(std::ceil(line)) + RunningLineGap);
}

TLogSheetRows TVerzeichnis::PageRows(int32_t PageNr) {
    TLogSheetRows rows;
    if (LayerListForm(LayerListStyle) == lfISO22475) {
        const int32_t t = isoFormTop(PageNr);
        const int32_t band = isoBand(t, GetBottomEdge());
        rows.RowHeight = band;
        if (PageNr == 1) {
            rows.FirstLayer = 0;
            rows.RowCount = 3;
            rows.Top = t + 2 * band;
        } else {
            rows.FirstLayer = 4 * PageNr - 5;
            rows.RowCount = 4;
            rows.Top = t + band;
        }
        return rows;
    }
    rows.FirstLayer = DINRowsPerPage * (PageNr - 1);
    rows.RowCount = DINRowsPerPage;
    rows.Top = GetTopEdge() + DINFirstRowTop;
    rows.RowHeight = DINRowHeight;
    return rows;
}

int32_t TVerzeichnis::LayerIndexAt(TPoint Pos) {
    if (Pos.X <= GetLeftEdge() || Pos.X > GetRightEdge()) return -1;
    if (!FProfil) return -1;
    if (Pos.Y > GetBottomEdge()) return -1;
    const TLogSheetRows rows = PageRows(GetPage());
    if (Pos.Y <= rows.Top || rows.RowHeight <= 0) return -1;
    const int64_t row = (int64_t{Pos.Y} - rows.Top) / rows.RowHeight;
    // below the last row of the page: no row, not the first layer of the next page
    if (row >= rows.RowCount) return -1;
    const int64_t index = rows.FirstLayer + row;
    if (index < 0 || index >= FProfil->NumLayers()) return -1;
    return static_cast<int32_t>(index);
}

TCursorPos TVerzeichnis::IsHit(TPoint Pos) {
    const int32_t index = LayerIndexAt(Pos);
    if (index < 0) return cpNone;
    FProfil->SetCurrent(FProfil->Layer(index));
    FProfil->MarkCurrentItem();
    return cpInLayer;
}

TCursorPos TVerzeichnis::D2IsHit(TPoint Pos) {
    const int32_t index = LayerIndexAt(Pos);
    if (index < 0) {
        if (FProfil) FProfil->SetCurrent(nullptr);
        return cpNone;
    }
    FProfil->SetCurrent(FProfil->Layer(index));
    return cpInLayer;
}

void TVerzeichnis::DumpFields(TObjectDumper& D) const {
    TDocument::DumpFields(D);
}

} // namespace kv
