/*
 * Keeps and draws title lines made of a caption, a user text and a second caption, and finds the
 * line under a point. Each item holds its own position, widths and texts but only borrows its
 * fonts. The sheet asks its items in list order whether their user-text box is hit and remembers
 * the first match as current.
 */
#include "core/documents/legacy_title_sheet.h"

#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/gdi/canvas.h"

namespace kv {

// The item keeps the bare font pointers, so both fonts must outlive every Draw. The object comes
// from new, and whoever receives it has to see to its release.
TKopfItem* TKopfItem::CreateWithValues(int32_t X, int32_t Y, int32_t LCWidth, int32_t RCWidth,
                                       int32_t UTWidth, int32_t Height, const QString& LeftCaption,
                                       const QString& RightCaption, const QString& UserText,
                                       const TStreamFont* CaptionFont, const TStreamFont* UserFont) {
    auto* item = new TKopfItem;
    item->fx = X;
    item->fy = Y;
    item->fLCWidth = LCWidth;
    item->FRCWidth = RCWidth;
    item->fUTWidth = UTWidth;
    item->fHeight = Height;
    item->FLeftCaption = LeftCaption;
    item->FRightCaption = RightCaption;
    item->FUserText = UserText;
    item->CaptionFont = CaptionFont;
    item->UserFont = UserFont;
    return item;
}

void TKopfItem::Store(TStream&) {}

// Reading even one byte here would shift everything that follows in the stream, because Store
// writes none.
void TKopfItem::Load(TStream&) {}

void TKopfItem::Draw(TCanvas& Canvas) {
    Canvas.Brush().Style = bsClear;
    // the line's three fields side by side, each text fitted into its own width and the line's height
    const TStreamFont fallback;
    // A missing font is replaced by a default TStreamFont, so the text is still drawn.
    const TStreamFont& caption = CaptionFont ? *CaptionFont : fallback;
    const TStreamFont& user = UserFont ? *UserFont : fallback;
    TTextBoxFormat f;
    f.Centred = false;
    // The fields follow one another: with fx = 100, fLCWidth = 200 and fUTWidth = 300, the user
    // text runs from 300 to 600 and the right caption starts at 600.
    const int32_t x1 = fx + fLCWidth, x2 = x1 + fUTWidth, bottom = fy + fHeight;
    DrawTextBox(Canvas, FLeftCaption, TRect{fx, fy, x1, bottom}, caption, f);
    DrawTextBox(Canvas, FUserText, TRect{x1, fy, x2, bottom}, user, f);
    DrawTextBox(Canvas, FRightCaption, TRect{x2, fy, x2 + FRCWidth, bottom}, caption, f);
    Canvas.Pen() = TPen{clBlack, 2, psSolid};
    Canvas.MoveTo(fx + fLCWidth, fy + fHeight);
    Canvas.LineTo(fx + fLCWidth + fUTWidth, fy + fHeight);
}

bool TKopfItem::IsHit(TPoint P) const {
    const TPoint a = HitTopLeft(), b = HitBottomRight();
    // The right and bottom edges are excluded, so a point on the border of two adjoining boxes
    // hits just one, and a box of zero width or height is never hit.
    return P.X >= a.X && P.X < b.X && P.Y >= a.Y && P.Y < b.Y;
}

void TKopfItem::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Position"), QStringLiteral("%1, %2").arg(fx).arg(fy));
    D.Field(QStringLiteral("Widths"), QStringLiteral("%1, %2, %3").arg(fLCWidth).arg(fUTWidth).arg(FRCWidth));
    D.Field(QStringLiteral("Height"), fHeight);
    D.Field(QStringLiteral("LeftCaption"), FLeftCaption);
    D.Field(QStringLiteral("UserText"), FUserText);
    D.Field(QStringLiteral("RightCaption"), FRightCaption);
}

TCursorPos TKopfBlatt::SetItemByPos(TPoint P) {
    // Where boxes overlap, the item earlier in the list wins; objects of other classes are passed
    // over.
    for (TObject* o : *this)
        if (auto* item = dynamic_cast<TKopfItem*>(o); item && item->IsHit(P)) {
            CurItem = item;
            return cpInKopf;
        }
    return cpNone;
}

} // namespace kv
