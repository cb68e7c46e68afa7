#pragma once
// A block of word-wrapped text with its own font, placed freely on a log or a drawing by its top-left
// corner and a width; its height follows from the text each time it is drawn. Depth and SndDepth
// stand for the corner's y and x in millimetres.
//
// Record: the special-symbol record, then
//   Text      string (8-bit before 7.0; before 2.0 a 256-byte short string)
//   Position  int32 X, int32 Y (two int16 before 2.0)
//   Width     int32 (int16 before 2.0)
//   Font      the stored-font record

#include "core/column/label_spread.h"
#include "core/foundation/stream_font.h"
#include "core/logsymbols/special_symbol.h"

#include <functional>
#include <memory>

namespace kv {

/// The number of the next text style a free text with its own font adds to a CAD drawing
/// ("FreeText1", "FreeText2", ...); every CAD export sets it back to 1 before its items draw.
inline int32_t FreeTextStyleCounter = 1;

/// The owner's standard font, to return the screen canvas to after drawing.
using TGetStreamFontFunc = std::function<const TStreamFont*()>;

class TFreeText : public TSpecialSymbol {
    KV_CLASS(TFreeText)
public:
    /// "Textfeld", 50 mm wide, in the free-text font of the settings.
    TFreeText();
    explicit TFreeText(TBlank b);
    ~TFreeText() override;
    /// Create, then only the width and the layout offset (no depth, no scale).
    static std::unique_ptr<TFreeText> CreateWithValues(double ADepth, int32_t AScale, int32_t AWidth,
                                                       int32_t AXOffSet);

    TPoint Position() const { return FPosition; }
    void SetPosition(TPoint Value) { FPosition = Value; }
    TStreamFont& FontText() { return *FFont; }
    const TStreamFont& FontText() const { return *FFont; }
    const TGetStreamFontFunc& OnGetStandardFont() const { return FOnGetStandradFont; }
    void SetOnGetStandardFont(TGetStreamFontFunc Value) { FOnGetStandradFont = std::move(Value); }

    /// (X, Y, X + width, Y + the height last drawn), moved by TextShift.
    TRect GetDrawRect() const override;
    /// Position := the top-left corner (less TextShift), width := the rectangle's width.
    void SetDrawRect(const TRect& R) override;
    /// How far a log's label spreading moves the text down (up where negative) from where it is placed,
    /// to keep it off the signs' texts beside it, and whether it stands there whole or only as the mark
    /// "…" that says it is cut; a log sets both before it draws its signs (not stored).
    int32_t TextShift() const { return FTextShift; }
    void SetTextShift(int32_t Value) { FTextShift = Value; }
    TLabelCut TextsCut() const { return FTextsCut; }
    void SetTextsCut(TLabelCut Value) { FTextsCut = Value; }
    /// The text as drawn: itself, the mark when it is cut to it, nothing when it is left out.
    QString ShownText() const;
    /// The height of the whole text's lines at its width, drawing units.
    int32_t TextHeight() const;
    /// The width changes only through DrawRect or the record.
    void SetWidth(int32_t) override {}
    QString GetListName() const override;
    int32_t GetClassID() const override { return ssFreeText; }
    /// The symbol's values in the property inspector, and the edited values taken back.
    void SetupPanel(TInspectorBar* IB) override;
    void ReadPanel(TInspectorBar* IB) override;
    QString GetText() const override { return FText; }
    void SetText(const QString& Value) override { FText = Value; }
    /// Position.Y in millimetres.
    double GetDepth() const override { return FPosition.Y / 10.0; }
    void SetDepth(double Value) override;
    /// Position.X in millimetres.
    double GetSndDepth() const override { return FPosition.X / 10.0; }
    void SetSndDepth(double Value) override;
    TD2DMatrix3x2F GetTransformation() const override;
    TD2DRectF GetDIP_Rect() const override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void Draw(TPoint OffSet, TCanvas& Canvas) override;
    void Draw(TDirect2DCanvas& Canvas) override;
    /// A multi-line text at the position in the text style "FreeTextFont", or, when the font differs
    /// from the free-text default in name, bold or italic, in a new style "FreeText<n>" of its own.
    void DrawToDWG(TPoint OffSet, IAcadApplication& ACADapp, double FontHeight) override;
    /// Makes this text's font the default of new free texts (settings and registry); returns 2, as the
    /// document does not change.
    int32_t Edit() override;
    void DumpFields(TObjectDumper& D) const override;

private:
    TGetStreamFontFunc FOnGetStandradFont;
    QString FText;
    TPoint FPosition{0, 0};
    std::unique_ptr<TStreamFont> FFont;
    int32_t FTextShift = 0;
    TLabelCut FTextsCut = TLabelCut::Shown;
};

} // namespace kv
