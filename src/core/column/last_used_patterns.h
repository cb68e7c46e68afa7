#pragma once
// The short list of pattern sets the user has most recently given to a layer, newest first, each with
// a small preview and the description that goes with it, so that a set can be applied again with one
// click. The list lives only while the program runs; it is never stored.

#include "core/foundation/kvd_types.h"
#include "core/foundation/object_list.h"

#include <QImage>

namespace kv {

/// Greatest number of entries of a new list (not a user setting).
constexpr int32_t LastUsedPatternLimit = 6;
/// Size of an entry's preview in pixels (one pixel is 1/10 mm of the pattern).
constexpr int32_t LastUsedBitmapWidth = 52;
constexpr int32_t LastUsedBitmapHeight = 32;

class TLastUsedLayer : public TObject {
    KV_CLASS(TLastUsedLayer)
public:
    /// Stores pattern and description and draws the preview with the program's symbol library
    /// (a white picture when there is no library or the set names no existing symbol).
    TLastUsedLayer(const TPatternStruc& APattern, const QString& ADescription, TColor ColorLeft,
                   TColor ColorRight, int32_t PercentageLeft);

    const TPatternStruc& Pattern() const { return FPattern; }
    void SetPattern(const TPatternStruc& Value) { FPattern = Value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value) { FBitmap = Value; }

private:
    TPatternStruc FPattern;
    QString FDescription;
    QImage FBitmap;
};

class TLastUsedLayersList : public TObjectList {
    KV_CLASS(TLastUsedLayersList)
public:
    /// Empty, Limit = LastUsedPatternLimit.
    TLastUsedLayersList();

    TLastUsedLayer* Item(int32_t Index) const { return ItemAs<TLastUsedLayer>(Index); }

    int32_t Limit() const { return FLimit; }
    /// Sets the limit (at least 1) and frees entries from the end while there are more.
    void SetLimit(int32_t Value);

    /// The entry of an equal pattern set, unchanged and where it stands; otherwise a new entry at the
    /// front, the oldest freed when the list grows beyond Limit.
    virtual TLastUsedLayer* AddLayer(const TPatternStruc& APattern, const QString& ADescription,
                                     TColor ColorLeft, TColor ColorRight, int32_t PercentageLeft);

private:
    void trim();
    int32_t FLimit = LastUsedPatternLimit;
};

} // namespace kv
