#pragma once
// A page description: one of eleven papers or a user size, orientation and margins. Stored inside
// the project and the borehole column; edited with the page-setup dialog (gui/foundation).
//
// Page-setup record (32 bytes, the same in every file version):
//   margin left, top, right, bottom   4 x int32 (mm)
//   SizeX, SizeY                      2 x int32 (mm; the size of the paper in use)
//   orientation                       int32 (0 portrait, 1 landscape)
//   paper                             int32 (TPaperDimension ordinal)
// Not in the class registry: owners call Store and Load directly.

#include "platform/rtl/printer_orientation.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QString>
#include <array>
#include <cstdint>

namespace kv {

enum TPaperDimension : uint8_t {
    pdDINA0,
    pdDINA1,
    pdDINA2,
    pdDINA3,
    pdDINA4,
    pdDINA5,
    pdUser,
    pdLetter,
    pdTabloid,
    pdBroadsheet,
    pdLegal
};
constexpr int PaperDimensionCount = 11;

/// One row of the paper table: width X and height Y in millimetres, in portrait.
struct TPaperSize {
    TPaperDimension Dimension = pdDINA4;
    QString Name;
    int32_t X = 0;
    int32_t Y = 0;
};

using TPaperTable = std::array<TPaperSize, PaperDimensionCount>;

class TPageSetup {
public:
    /// Margins 20 mm, portrait, DIN A4, the paper table with the user size at 210 x 297 mm.
    TPageSetup();
    TPageSetup(const TPageSetup& Other) : TPageSetup() { Assign(Other); }
    TPageSetup& operator=(const TPageSetup& Other) {
        Assign(Other);
        return *this;
    }

    /// The selectable papers, row index = TPaperDimension.
    static const TPaperTable& DefaultPaperTable();
    /// This page's table: only the pdUser row differs from the default one.
    const TPaperTable& PaperTable() const { return FPapers; }

    const TRect& Margin() const { return FMargin; }
    void SetMargin(const TRect& Value) { FMargin = Value; }
    int32_t MarginLeft() const { return FMargin.Left; }
    void SetMarginLeft(int32_t Value) { FMargin.Left = Value; }
    int32_t MarginTop() const { return FMargin.Top; }
    void SetMarginTop(int32_t Value) { FMargin.Top = Value; }
    int32_t MarginRight() const { return FMargin.Right; }
    void SetMarginRight(int32_t Value) { FMargin.Right = Value; }
    int32_t MarginBottom() const { return FMargin.Bottom; }
    void SetMarginBottom(int32_t Value) { FMargin.Bottom = Value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }

    /// Width and height of the paper in use (mm, portrait).
    int32_t SizeX() const { return FPapers[FPaper].X; }
    int32_t SizeY() const { return FPapers[FPaper].Y; }
    /// Store the value in the pdUser row and select pdUser.
    void SetSizeX(int32_t Value);
    void SetSizeY(int32_t Value);
    /// The pdUser row without selecting it.
    void SetUserSize(int32_t X, int32_t Y);
    int32_t UserSizeX() const { return FPapers[pdUser].X; }
    int32_t UserSizeY() const { return FPapers[pdUser].Y; }

    /// The sheet as drawn (1/10 mm): from (0, 0) to the paper's width and height in its orientation,
    /// formed in 64 bits and saturated.
    TRect Sheet() const;
    /// The sheet less its margins (1/10 mm): the frame what is drawn on it keeps within.
    TRect Frame() const;

    TPaperDimension PaperSize() const { return FPaper; }
    /// Selects the row given by the value's low 7 bits. A value without a row (above pdLegal) is
    /// refused: the selection stays and the result is false.
    bool SetPaperSize(int32_t Value);

    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }

    /// Runs the page-setup dialog registered as the editor of "TPageSetup"; true on OK. Without a
    /// registered dialog (headless) nothing happens and the result is false.
    bool Execute();

    /// Writes the page-setup record.
    void Store(TStream& S) const;
    /// Reads it: the stored size goes into the pdUser row, then the stored paper is selected. A
    /// paper value without a row selects DIN A4. A record cut short raises EReadError and changes
    /// nothing.
    void Load(TStream& S);
    /// Margins, orientation, SizeX and SizeY through their setters, the paper, the help topic.
    void Assign(const TPageSetup& Source);

private:
    TRect FMargin{20, 20, 20, 20};
    TPrinterOrientation FOrientation = poPortrait;
    TPaperTable FPapers;
    TPaperDimension FPaper = pdDINA4;
    int32_t FHelpContext = 0;
};

} // namespace kv
