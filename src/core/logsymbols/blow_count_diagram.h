#pragma once
// The blow-count diagram of a borehole: the result of a dynamic probing, one blow count N10 (blows
// for 10 cm of penetration) for every 0.1 m from 0 to 30 m, drawn beside the log as a column of
// horizontal bars hanging from a depth axis, with an optional raster, the counts beside the bars, a
// depth ruler and a caption on the count axis. Every borehole owns one; it binds the callbacks
// (display flag, the diagram's distance from the log, collar altitudes), sets the side and draws it.
//
// Record: the special-symbol record, then
//   counts        300 x int32 (rows 0..299)       } from 2.0 (FileAtLeast20); a 1.x record holds
//   PunchesPerCM  int32                            } 100 (minor 1 and 5: 300) int16 counts,
//   MaxPunches    int32                            } PunchesPerCM and MaxPunches as int16, the colour,
//   bar colour    int32                            } the two flags and only with minor 5 the axis text
//   ShowNumbers   1 byte                           } (short string), XLabeling, own depth, user depth
//   ShowRaster    1 byte                           } and RasterStyle
//   x-axis text   string
//   XLabeling     1 byte (xbAltitude, xbStandard, xbUser)
//   OwnDepth      1 byte
//   UserDepth     float64, m
//   RasterStyle   1 byte (rstNone .. rstRasterZahl)
//   DepthLabels   1 byte   } from 3.0 (FileAtLeast30)
//   ColorCoded    1 byte   }
//   RangeSoft     int32    }
//   RangeDense    int32    }
//
// XML exchange: one element per row inside the borehole's penetration element,
//   <Blow Depth="0.00" Value="12"/>
// depths with a point; the reader takes a point or a comma and refuses negative counts.

#include "core/logsymbols/special_symbol.h"

#include <array>
#include <memory>
#include <vector>

namespace kv {

class TInitInfo;
class TStreamFont;

/// Registers the diagram's stored class.
void RegisterBlowCountDiagramClass();

/// The settings object the diagram takes its defaults and density colours from: InitInfo, or a store
/// in memory with the built-in defaults while there is none.
TInitInfo& BlowCountSettings();

/// The most blows per 10 cm a diagram is drawn for, far beyond any probing.
inline constexpr int32_t MaxDrawnPunches = 10000;

class TSchlagzahldiagramm : public TSpecialSymbol {
    KV_CLASS(TSchlagzahldiagramm)
public:
    static constexpr int32_t RowCount = 300;
    /// Blows per cm the drawings use when the stored horizontal scale is 0 or less.
    static constexpr int32_t DefaultPunchesPerCM = 10;

    /// Scale 100, rows 0 to 1 m, right of the log, legend entry 250 high; the display options from
    /// the settings' defaults; all counts 0.
    TSchlagzahldiagramm();
    explicit TSchlagzahldiagramm(TBlank);
    /// Create, then scale, top depth, the stored width field and the layout offset.
    static std::unique_ptr<TSchlagzahldiagramm> CreateWithValues(double ADepth, int32_t AScale,
                                                                 int32_t AWidth, int32_t AXOffSet);

    // --- the owner's callbacks ---
    TBoolFunc OnGetDisplay;
    TBoolProc OnSetDisplay;
    TIntProc OnSetXUserOffset;
    TIntFunc OnGetXUserOffset;
    /// The final depth of the borehole that owns the diagram: without an own depth the diagram ends
    /// there or at its deepest count, whichever is deeper (an unowned diagram ends at its stored depth).
    TDblValueFunc OnGetEndDepth;

    /// The count of row Index (Index x 0.1 m to (Index + 1) x 0.1 m); 0 outside 0..299.
    int32_t Blows(int32_t Index) const;
    /// Ignored outside 0..299.
    void SetBlows(int32_t Index, int32_t Value);
    /// Copies Values into the leading rows (at most 300); the others keep theirs.
    void SetNumbers(const std::vector<int32_t>& Values);
    /// Puts the rows 0 .. the deepest row with a count above 0 in front of S, one line each:
    /// "0.0-0.1 m<TAB>12<CR LF>" (the user's decimal separator). S stays as it is without counts.
    void InsertNumbers(QString& S) const;

    /// Asks the owner (false without the callback).
    bool Display() const { return OnGetDisplay ? OnGetDisplay() : false; }
    void SetDisplay(bool Value) {
        if (OnSetDisplay) OnSetDisplay(Value);
    }

    bool DepthLabels() const { return FDepthLabels; }
    void SetDepthLabels(bool Value) { FDepthLabels = Value; }
    bool ColorCoded() const { return FColorCoded; }
    void SetColorCoded(bool Value) { FColorCoded = Value; }
    int32_t RangeDense() const { return FRangeDense; }
    void SetRangeDense(int32_t Value) { FRangeDense = Value; }
    int32_t RangeSoft() const { return FRangeSoft; }
    void SetRangeSoft(int32_t Value) { FRangeSoft = Value; }
    int32_t PunchesPerCM() const { return FPunchesPerCM; }
    void SetPunchesPerCM(int32_t Value) { FPunchesPerCM = Value; }
    /// The horizontal scale the drawings use: the fitted one when the owner set one, else PunchesPerCM,
    /// or the default for 0 or less.
    int32_t EffectivePunchesPerCM() const {
        if (FFittedPunchesPerCM > 0) return FFittedPunchesPerCM;
        return FPunchesPerCM > 0 ? FPunchesPerCM : DefaultPunchesPerCM;
    }
    /// The horizontal scale the owner draws the diagram at when its sheet holds it beside the log only
    /// narrower than its own scale gives (0: its own). Set before each drawing, never stored.
    int32_t FittedPunchesPerCM() const { return FFittedPunchesPerCM; }
    void SetFittedPunchesPerCM(int32_t Value) { FFittedPunchesPerCM = Value; }
    int32_t MaxPunches() const { return FMaxPunches; }
    void SetMaxPunches(int32_t Value) { FMaxPunches = Value; }
    bool ShowNumbers() const { return FShowNumbers; }
    void SetShowNumbers(bool Value) { FShowNumbers = Value; }
    bool ShowRaster() const { return FShowRaster; }
    void SetShowRaster(bool Value) { FShowRaster = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TSchlagzahlPos SchlagzahlPos() const { return FSchlagzahlPos; }
    void SetSchlagzahlPos(TSchlagzahlPos Value) { FSchlagzahlPos = Value; }
    const QString& XAxisText() const { return fXAxisText; }
    void SetXAxisText(const QString& Value) { fXAxisText = Value; }
    TXBeschriftung XLabeling() const { return fXBeschriftung; }
    void SetXLabeling(TXBeschriftung Value) { fXBeschriftung = Value; }
    bool OwnDepth() const { return fOwnDepth; }
    void SetOwnDepth(bool Value) { fOwnDepth = Value; }
    double UserDepth() const { return fUserDepth; }
    void SetUserDepth(double Value) { fUserDepth = Value; }
    TRasterStyle RasterStyle() const { return fRasterStyle; }
    void SetRasterStyle(TRasterStyle Value) { fRasterStyle = Value; }
    /// Bars grow to the left of a depth axis on the right edge (the diagram left of the log).
    bool LeftHand() const { return FSchlagzahlPos == spLeft; }

    /// MaxPunches as the drawings use it: at most MaxDrawnPunches either way, so that a damaged file's
    /// maximum at the end of the range draws a diagram of bounded width and raster.
    int32_t DrawnMaxPunches() const;
    /// Width of the bar area: DrawnMaxPunches x 100 div PunchesPerCM (drawing units).
    int32_t MaxW() const;
    /// Bar length of a count (counts above DrawnMaxPunches drawn at DrawnMaxPunches).
    int32_t BarLength(int32_t N) const;
    /// Rows 0 .. the deepest row with a count (0 without counts).
    int32_t CountedRows() const;
    /// Where the probing ends without an own end depth: the deeper of the owner's final depth (its
    /// last layer) and the deepest count, at most 30 m; an unowned diagram ends at its stored depth.
    double EndDepthOfCounts() const;
    /// Rows drawn: the whole tenths of the end depth, at most 300.
    int32_t DrawnRows() const;
    /// Rows exported: every row with a count and every row down to EndDepthOfCounts; an own end depth
    /// limits the drawing only.
    int32_t ExportedRows() const;

    /// Round(DrawnMaxPunches / PunchesPerCM x 100) + 20; the stored width is not used.
    int32_t GetWidth() const override;
    /// From XOffSet + XUserOffSet and the top depth to the right edge and the end depth.
    TRect GetDrawRect() const override;
    QString GetListName() const override;
    /// The user's end depth with an own depth, else EndDepthOfCounts.
    double GetSndDepth() const override;
    /// Without an own depth the argument, at most 30 m; with one the user's depth.
    void SetSndDepth(double Value) override;
    /// The bar area in the item's frame: (0, 0) to the area's width and height in DIP.
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    /// The entry dialog registered for the class; 2 without one.
    int32_t Edit() override;
    /// One line per exported row (ExportedRows): <Blow Depth="1.20" Value="7"/>.
    void WriteXML(QStringList& szList) override;
    /// Reads the Blow children of the element the reader stands on into their rows (the depth gives
    /// the row; rows outside 0..299 are skipped). A count that is no whole number or is negative is
    /// refused with EConvertError; other elements are skipped.
    void ImportXML(QXmlStreamReader& Node) override;
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    /// The offset lives in the owner; negated for a diagram left of the log.
    void SetXUserOffSet(int32_t Value) override;
    int32_t GetXUserOffSet() const override;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;

    /// The caption of the count axis over the bars, its top at Point.Y, from the depth axis at Point.X
    /// towards the bars' ends (paper): the standard text with "10" as an index, the user's text, or
    /// nothing for xbAltitude; set smaller or cut so that it spans the bars and the arrow at most.
    virtual void DrawXAxisLabel(TPoint Point, TCanvas& Canvas);
    /// How far above its top line the diagram draws (its caption, the counts of its raster, the arrow of
    /// its count axis) with its texts in Font, drawing units: what stands above it keeps clear of this.
    double TopLabelsHeight(const TStreamFont& Font) const;
    /// The density colour of a count from the settings (loose, medium dense, dense).
    virtual TColor GetBlowColor(int32_t N) const;
    /// "Als Vorgabe speichern": the options become the settings' defaults, written at once.
    virtual void WriteToRegistry();

    void DumpFields(TObjectDumper& D) const override;

private:
    /// Holds what a file brought to the declared ranges (noted for the reader).
    void holdStored();
    /// Bar colour of a row's count.
    TColor rowColor(int32_t N) const;

    bool FDepthLabels = false;
    bool FColorCoded = false;
    int32_t FRangeDense = 0;
    int32_t FRangeSoft = 0;
    int32_t FPunchesPerCM = 0;
    int32_t FFittedPunchesPerCM = 0;
    int32_t FMaxPunches = 0;
    std::array<int32_t, RowCount> fschlag{};
    bool FShowNumbers = false;
    bool FShowRaster = false;
    TColor FColor = 0;
    TSchlagzahlPos FSchlagzahlPos = spLeft;
    QString fXAxisText;
    TXBeschriftung fXBeschriftung = xbAltitude;
    bool fOwnDepth = false;
    double fUserDepth = 0;
    TRasterStyle fRasterStyle = rstNone;
};

/// Captions of the pick lists of the panel (index = the enumeration's value).
const QStringList& RasterStyleNames();
const QStringList& XLabelingNames();

} // namespace kv
