#pragma once
// The title sheet of the first file version: items of a caption, a user text and a second caption,
// on a sheet that the borehole reader of those files creates empty. Nothing fills the sheet any more;
// the classes remain so that such files read.
//
// TKopfItem is a stored class whose record is its class name alone (its Store and Load write and read
// nothing).

#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>

namespace kv {

class TCanvas;
class TStreamFont;

class TKopfItem : public TObject {
    KV_CLASS(TKopfItem)
public:
    TKopfItem() = default;
    explicit TKopfItem(TBlank) {}
    /// Sets every field; the fonts are not owned and may be null.
    static TKopfItem* CreateWithValues(int32_t X, int32_t Y, int32_t LCWidth, int32_t RCWidth,
                                       int32_t UTWidth, int32_t Height, const QString& LeftCaption,
                                       const QString& RightCaption, const QString& UserText,
                                       const TStreamFont* CaptionFont, const TStreamFont* UserFont);

    void Store(TStream& S);
    void Load(TStream& S);

    /// Left caption at (x, y), user text after it, right caption after the user text (each font only
    /// when set), then a line of width 2 under the user text at y + height.
    void Draw(TCanvas& Canvas);
    /// True when P lies in the user-text box.
    bool IsHit(TPoint P) const;
    TPoint HitTopLeft() const { return {fx + fLCWidth, fy}; }
    TPoint HitBottomRight() const { return {fx + fLCWidth + fUTWidth, fy + fHeight}; }

    void DumpFields(TObjectDumper& D) const override;

    int32_t fx = 0, fy = 0, fLCWidth = 0, FRCWidth = 0, fUTWidth = 0, fHeight = 0;
    QString FLeftCaption, FRightCaption, FUserText;
    const TStreamFont* CaptionFont = nullptr;
    const TStreamFont* UserFont = nullptr;
};

/// The sheet: an owning list of items with a current item.
class TKopfBlatt : public TObjectList {
    KV_CLASS(TKopfBlatt)
public:
    TKopfBlatt() : TObjectList(true, 0) {}

    /// Makes the first item hit by P current (cpInKopf); cpNone, keeping the current item, when none is.
    TCursorPos SetItemByPos(TPoint P);
    /// The sheet draws nothing and has no item navigation or text access any more.
    void Draw(TCanvas&) {}
    void NextItem() {}
    void PrevItem() {}

    TKopfItem* CurItem = nullptr;
    const TStreamFont* CaptionFont = nullptr;
    const TStreamFont* UserFont = nullptr;
};

} // namespace kv
