#include "core/logsymbols/free_text.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/canvas_text.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/depth_symbol.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"

namespace kv {

namespace {

/// The item's rectangle is as wide as its width and as high as its text: the text is wrapped to the
/// width at the font's height (a word wider than it broken), from the top, and sets the height.
constexpr double FreeTextRoom = 1e7;

/// "#" after a word overlines it, as in the layers' descriptions: the mark takes no room and is drawn as a
/// bar.
TTextBoxFormat freeTextFormat() {
    TTextBoxFormat f;
    f.Centred = false;
    f.Marks = true;
    return f;
}

} // namespace

TFreeText::TFreeText() : FFont(std::make_unique<TStreamFont>()) {
    FHelpID = 1810;
    FWidth = 500;
    FFont->SetFontName(FreeTextFontName);
    FFont->SetFontHeight(FreeTextFontHeight);
    FFont->SetBold(FreeTextFontBold);
    FFont->SetItalic(FreeTextFontItalic);
    FText = QStringLiteral("Textfeld");
}

TFreeText::TFreeText(TBlank b) : TSpecialSymbol(b) {}

TFreeText::~TFreeText() = default;

std::unique_ptr<TFreeText> TFreeText::CreateWithValues(double, int32_t, int32_t AWidth, int32_t AXOffSet) {
    auto t = std::make_unique<TFreeText>();
    t->FWidth = AWidth;
    t->FXOffSet = AXOffSet;
    return t;
}

TRect TFreeText::GetDrawRect() const {
    const int64_t top = int64_t{FPosition.Y} + FTextShift;
    return Rect(FPosition.X, Clamp32(top), Clamp32(int64_t{FPosition.X} + FWidth), Clamp32(top + FHeight));
}

void TFreeText::SetDrawRect(const TRect& R) {
    FPosition = TPoint{R.Left, Clamp32(int64_t{R.Top} - FTextShift)};
    FWidth = R.Right - R.Left;
}

QString TFreeText::ShownText() const {
    switch (FTextsCut) {
    case TLabelCut::Shown:
        return FText;
    case TLabelCut::Mark:
        return QString(QChar(0x2026));
    case TLabelCut::LeftOut:
        break;
    }
    return QString();
}

int32_t TFreeText::TextHeight() const {
    const TTextBoxLayout l = FitTextBox(FText, std::max(0, FWidth), FreeTextRoom, *FFont, freeTextFormat());
    return Round32(std::ceil(l.TextHeight));
}

QString TFreeText::GetListName() const {
    return QStringLiteral("Freier Text bei ") + QString::number(FPosition.X / 10) + QStringLiteral(" mm | ") +
           QString::number(FPosition.Y / 10) + QStringLiteral(" mm");
}

void TFreeText::SetDepth(double Value) {
    FPosition.Y = Round32(Value * 10);
}

void TFreeText::SetSndDepth(double Value) {
    FPosition.X = Round32(Value * 10);
}

TD2DMatrix3x2F TFreeText::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(MM10ToDIP(static_cast<float>(FPosition.X)),
                                       MM10ToDIP(static_cast<float>(int64_t{FPosition.Y} + FTextShift)));
}

TD2DRectF TFreeText::GetDIP_Rect() const {
    return TD2DRectF{0, 0, MM10ToDIP(static_cast<float>(FWidth)), 0};
}

void TFreeText::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, FText);
    S.WriteInt32(FPosition.X);
    S.WriteInt32(FPosition.Y);
    S.WriteInt32(FWidth);
    FFont->Store(S);
}

void TFreeText::Load(TStream& S) {
    TSpecialSymbol::Load(S);
    FText = ReadSymbolText(S, 255);
    FPosition.X = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FPosition.Y = ReadHeldWhole(S, ranges::SheetDistance, TStored::Small);
    FWidth = ReadHeldWhole(S, ranges::Extent, TStored::Small);
    FFont = std::make_unique<TStreamFont>();
    FFont->Load(S);
}

void TFreeText::Draw(TPoint OffSet, TCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    const TFont kept = Canvas.Font();
    const int32_t x = Clamp32(int64_t{FPosition.X} + OffSet.X),
                  y = Clamp32(int64_t{FPosition.Y} + FTextShift + OffSet.Y);
    const TTextBoxLayout l = FitTextBox(ShownText(), std::max(0, FWidth), FreeTextRoom, *FFont, freeTextFormat());
    DrawTextBoxLayout(Canvas, l, *FFont, x, y, true);
    FHeight = Round32(std::ceil(l.TextHeight));
    Canvas.Font() = kept;
    DrawMarked(OffSet, Canvas);
}

void TFreeText::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = Canvas.RenderTarget().GetTransform();
    Canvas.RenderTarget().SetTransform(GetTransformation() * saved);
    DrawHovered(Canvas);
    TD2DRectF r = GetDIP_Rect();
    const TD2DCanvasFont kept = Canvas.Font();
    // laid out as on paper; the height is kept in 0.1 mm, the unit DrawRect reads it in
    const TTextBoxLayout l = FitTextBox(ShownText(), std::max(0, FWidth), FreeTextRoom, *FFont, freeTextFormat());
    D2DDrawTextBoxLayout(Canvas, l, *FFont, TD2DPoint2F{r.left, r.top}, true);
    FHeight = Round32(std::ceil(l.TextHeight));
    r.bottom = r.top + MM10ToDIP(float(FHeight));
    // back to the owner's standard font, or, without an owner's font, to the font the canvas had (as on
    // paper): the items drawn after the text keep theirs
    if (FOnGetStandradFont)
        D2DSetFont(FOnGetStandradFont(), &Canvas);
    else
        Canvas.Font() = kept;
    EndD2DFrame(Canvas, r, saved);
}

int32_t TFreeText::Edit() {
    if (InitInfo) FFont->WriteToIniFile(*InitInfo, QStringLiteral("FreeText"));
    FreeTextFontName = FFont->FontName();
    FreeTextFontHeight = FFont->FontHeight();
    FreeTextFontBold = FFont->Bold();
    FreeTextFontItalic = FFont->Italic();
    // a default of the program, not a change of the document
    return EditNothingDone;
}

void TFreeText::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Text"), FText);
    D.Field(QStringLiteral("PositionX"), FPosition.X);
    D.Field(QStringLiteral("PositionY"), FPosition.Y);
    D.Field(QStringLiteral("Width"), FWidth);
    D.Field(QStringLiteral("FontName"), FFont ? FFont->FontName() : QString());
    D.Field(QStringLiteral("FontHeight"), FFont ? FFont->FontHeight() : 0);
}

} // namespace kv
