/*
 * Keeps a page's paper, orientation and margins, and turns them into drawing rectangles or a
 * stream record. Each object has its own copy of the paper table, and the size in use is the row
 * the selected paper indexes. The size setters also select the user row, so Load and Assign set
 * the sizes first and the paper last.
 */
#include "core/foundation/page_setup.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/safe_size.h"
#include "platform/ui/editor_registry.h"

namespace kv {

const TPaperTable& TPageSetup::DefaultPaperTable() {
    // Rows must stand in enum order, because FPapers is indexed directly by the paper's ordinal.
    static const TPaperTable Table = {{
        {pdDINA0, QStringLiteral("DIN A0: 841x1189 mm"), 841, 1189},
        {pdDINA1, QStringLiteral("DIN A1: 594x841 mm"), 594, 841},
        {pdDINA2, QStringLiteral("DIN A2: 420x594 mm"), 420, 594},
        {pdDINA3, QStringLiteral("DIN A3: 297x420 mm"), 297, 420},
        {pdDINA4, QStringLiteral("DIN A4: 210x297 mm"), 210, 297},
        {pdDINA5, QStringLiteral("DIN A5: 148x210 mm"), 148, 210},
        {pdUser, QStringLiteral("Benutzerdefinierte Größe..."), 210, 297},
        {pdLetter, QStringLiteral("Letter 8.5x11''"), 216, 279},
        {pdTabloid, QStringLiteral("Tabloid 11x17''"), 279, 432},
        {pdBroadsheet, QStringLiteral("Broadsheet 17x22''"), 432, 559},
        {pdLegal, QStringLiteral("Legal 8.5x14''"), 216, 356},
    }};
    return Table;
}

TPageSetup::TPageSetup() : FPapers(DefaultPaperTable()) {}

void TPageSetup::SetSizeX(int32_t Value) {
    // Selecting the user row changes the height in use too: from DIN A3, a width of 300 gives 300
    // x 297 while the user row has its default height.
    FPaper = pdUser;
    FPapers[pdUser].X = Value;
}

void TPageSetup::SetSizeY(int32_t Value) {
    FPaper = pdUser;
    FPapers[pdUser].Y = Value;
}

void TPageSetup::SetUserSize(int32_t X, int32_t Y) {
    FPapers[pdUser].X = X;
    FPapers[pdUser].Y = Y;
}

TRect TPageSetup::Sheet() const {
    const int32_t w = Clamp32(int64_t{SizeX()} * 10), h = Clamp32(int64_t{SizeY()} * 10);
    // Landscape swaps the sides, so DIN A4 becomes 2970 x 2100.
    if (FOrientation == poLandscape) return {0, 0, h, w};
    return {0, 0, w, h};
}

TRect TPageSetup::Frame() const {
    const TRect s = Sheet();
    // Margins keep their named sides in either orientation; the defaults on portrait DIN A4 give
    // (200, 200, 1900, 2770).
    return {Clamp32(int64_t{s.Left} + int64_t{FMargin.Left} * 10), Clamp32(int64_t{s.Top} + int64_t{FMargin.Top} * 10),
            Clamp32(int64_t{s.Right} - int64_t{FMargin.Right} * 10),
            Clamp32(int64_t{s.Bottom} - int64_t{FMargin.Bottom} * 10)};
}

bool TPageSetup::SetPaperSize(int32_t Value) {
    // The mask also makes the row non-negative, so one upper check is enough: 0x84 selects row 4,
    // while -1 becomes 127 and is refused.
    int32_t row = Value & 0x7F;
    if (row >= PaperDimensionCount) return false;
    FPaper = static_cast<TPaperDimension>(row);
    return true;
}

bool TPageSetup::Execute() {
    return RunEditor(QStringLiteral("TPageSetup"), this) == EditChanged;
}

void TPageSetup::Store(TStream& S) const {
    S.WriteInt32(FMargin.Left);
    S.WriteInt32(FMargin.Top);
    S.WriteInt32(FMargin.Right);
    S.WriteInt32(FMargin.Bottom);
    S.WriteInt32(SizeX());
    S.WriteInt32(SizeY());
    S.WriteInt32(FOrientation);
    S.WriteInt32(FPaper);
}

void TPageSetup::Load(TStream& S) {
    // margins and sheet in mm as a damaged file may give them, held to their declared ranges; the
    // record is read whole before anything is set, so that a cut record changes nothing
    int32_t m[4];
    for (int32_t& x : m)
        x = ReadHeldWhole(S, ranges::PageMargin);
    const int32_t sizeX = ReadHeldWhole(S, ranges::PaperSize);
    const int32_t sizeY = ReadHeldWhole(S, ranges::PaperSize);
    // the orientation's and the paper's words: older writers left their upper bytes undefined, the low
    // byte is the kind; anything but portrait is shown and printed as landscape
    const int32_t orientation = S.ReadInt32(), paper = S.ReadInt32();
    FMargin = TRect{m[0], m[1], m[2], m[3]};
    SetSizeX(sizeX);
    SetSizeY(sizeY);
    FOrientation = (orientation & 0xFF) == poPortrait ? poPortrait : poLandscape;
    // Has to follow the size setters, which leave pdUser selected; without the fallback a refused
    // value would keep the user row.
    if (!SetPaperSize(paper & 0xFF)) FPaper = pdDINA4;
}

void TPageSetup::Assign(const TPageSetup& Source) {
    // On itself, SetSizeX would switch the source to pdUser before its height and paper are read,
    // losing the selection.
    if (&Source == this) return;
    FMargin = Source.FMargin;
    FOrientation = Source.FOrientation;
    SetSizeX(Source.SizeX());
    SetSizeY(Source.SizeY());
    FPaper = Source.FPaper;
    FHelpContext = Source.FHelpContext;
}

} // namespace kv
