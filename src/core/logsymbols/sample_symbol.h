#pragma once
// A soil or water sample beside a log: a small glyph of its kind ending at the sample depth (reaching
// up to the top of the stretch for a stretched sample), a line at the depth, the container name and
// number to the left and the depths to the right; and its line in the layer log sheet.
//
// Record: the special-symbol record, then
//   ContainerName  string (8-bit before 7.0; before 2.0 an 11-byte short string of at most 10 characters)
//   SampleNumber   string; before 3.0 an int32 (int16 before 2.0), below -9999 for none
//   SampleType     1 byte (TSampleType)
//   Stretch        1 byte
//   ShowCategory   1 byte, from 6.4 on (FileAtLeast64); older records take the setting

#include "core/foundation/text_box.h"
#include "core/logsymbols/depth_symbol.h"

#include <vector>

namespace kv {

class TStreamFont;

/// A text of a sample's line in the layer log sheet, fitted into its box (1/10 mm).
struct TSampleLineText {
    TRect Box;
    TTextBoxLayout Fit;
    /// The text fitted (to fit it again into a smaller box).
    QString Text;
};

/// SndDepth of a sample without a top.
constexpr double NoSampleTop = -100;

class TSampleSymbol : public TTextColumnSymbol {
    KV_CLASS(TSampleSymbol)
public:
    TSampleSymbol();
    explicit TSampleSymbol(TBlank b) : TTextColumnSymbol(b) {}
    static std::unique_ptr<TSampleSymbol> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                           int32_t AXOffSet) {
        return MakeWithValues<TSampleSymbol>(ADepth, AScale, AWidth, AXOffSet);
    }

    bool ShowCategory() const { return FShowCategory; }
    void SetShowCategory(bool Value) { FShowCategory = Value; }
    TSampleType SampleType() const { return FSampleType; }
    void SetSampleType(TSampleType Value) { FSampleType = Value; }
    QString ContainerName() const { return FContainerName; }
    /// The label beside the log: container name and sample number.
    QString LogLabel() const { return FContainerName + GetSampleNumber(); }
    void SetContainerName(const QString& Value) { FContainerName = Value; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    /// The room (drawing units) the owner leaves for the label left of the symbol, so that it ends
    /// short of the owner's staff; a wider label is set smaller, down to 70 % (not below 2 mm), and
    /// when even that is too wide it is wrapped into lines above the sample's line, a word wider
    /// than the room broken at its edge. 0: no limit. Not stored.
    int32_t LabelRoom() const { return FLabelRoom; }
    void SetLabelRoom(int32_t Value) { FLabelRoom = Value; }
    /// The place of the label left of the glyph: its lines end at the anchor, the last on the line at
    /// the depth, in the label's room, at most three lines (a kind and a number are short: a longer one
    /// is cut, and the cut shows).
    TLabelTextPlace LogLabelPlace() const {
        TLabelTextPlace p;
        p.HAlign = 1;
        p.VAlign = 1;
        p.Room = FLabelRoom;
        p.Lines = FLabelRoom > 0 ? 3 : 1;
        return p;
    }
    /// The label as set in its place (LogLabelPlace) in a font whose lines are LineHeight apart: how many
    /// lines it takes and whether it is cut with "…".
    TTextBoxLayout LogLabelFit(double LineHeight) const;
    /// The line from the glyph's side at the depth to the label's foot when the texts are shifted down,
    /// relative to the symbol's left edge at its depth (paper, screen and CAD draw it): down a lane half
    /// the gap left of the glyphs, right of the names of the samples above it, which end a gap short of
    /// them. Empty when the texts stand at the depth.
    std::vector<TLeaderPoint> labelLeaderPath() const;
    /// True when SndDepth names a top (it is above -100).
    bool HasTop() const { return GetSndDepth() > NoSampleTop; }
    /// The glyph reaches up to the stretch's top: stretched, with a top, and a kind drawn as a bar.
    bool StretchedGlyph() const;

    virtual QString GetSampleNumber() const { return FSampleNumber; }
    virtual void SetSampleNumber(const QString& Value) { FSampleNumber = Value; }
    /// "A", "B", "W", "C", "HS", "SZ", "KE"; unchanged for an unknown kind.
    virtual void SampleTypeLetter(TSampleType AType, QString& Text) const;
    /// Glyph number: kind + 300, minus 50 above 302.
    int32_t GlyphNumber() const;

    /// The sample's line of the log sheet at row top y: x1 the sample column, x2 the number column, x3
    /// and x4 the depth column; th returns the height used.
    virtual void WriteLine(TCanvas& Canvas, int32_t x1, int32_t x2, int32_t x3, int32_t x4, int32_t y,
                           int32_t& th);
    virtual void WriteLine(TDirect2DCanvas& Canvas, float x1, float x2, float x3, float x4, float y,
                           float& th);
    /// The texts of that line in the current form, each fitted into its cell, in Font (1/10 mm): the
    /// same on paper and screen. Height returns the height the line takes.
    std::vector<TSampleLineText> LogSheetTexts(const TStreamFont& Font, int32_t x1, int32_t x2, int32_t x3,
                                               int32_t x4, int32_t y, int32_t& Height) const;

    TRect GetDrawRect() const override;
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssSample; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    int32_t GetSubTypeID() const override { return FSampleType; }
    void SetSubTypeID(int32_t Value) override { FSampleType = static_cast<TSampleType>(SoundKind(Value, stEimer)); }
    const TNumberRange* SubTypeRange() const override;
    QString GetText() const override { return GetSampleNumber(); }
    void SetText(const QString& Value) override { SetSampleNumber(Value); }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The glyph where it stands (on by its lead along the line).
    TRect GlyphRect(const std::function<double(const QString&)>& Width) const override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
    /// <Sample Type="..." Depth="3.00" TopDepth="2.00" Container="..." No="..."/>
    void WriteXML(QStringList& szList) override;
    /// Reads a Sample element by attribute names; a depth that is no number raises EConvertError and
    /// leaves the symbol as it was.
    void ImportXML(QXmlStreamReader& Node) override;
    /// How far the legend moves the sample right of its entry's left edge, so that its name (left of
    /// the glyph) stays in the entry: the name's width in Font less the gap (1/10 mm).
    int32_t LegendGlyphShift(const TStreamFont& Font) const;
    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    /// The depth, and the top of a sample taken over a stretch.
    /// The depth texts above the line, the lower one below it for a stretch; the label is in the
    /// room left of the glyph, as high as a text line. They all move with the shift.
    /// Above the line: as many lines as the label is set in within its room (in a font whose lines are
    /// LineHeight apart).
    bool TextSpan(double LineHeight, double& Above, double& Below) const override;
    QStringList ColumnTexts() override {
        return HasTop() ? QStringList{SndDepthString(), DepthString()} : QStringList{DepthString()};
    }

private:
    /// The legend sample's values until the result goes out of scope: text width 60, the kind's
    /// letter as container, number "1", no stretch.
    TRestore LegendValues();
    /// The legend text of the kind, with the number, the letter and the depth.
    QString LegendCaption() const;

    bool FShowCategory = false;
    TSampleType FSampleType = stSonderprobe;
    QString FContainerName;
    QString FSampleNumber;
    bool FStretch = false;
    int32_t FLabelRoom = 0;
};

} // namespace kv
