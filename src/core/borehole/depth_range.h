#pragma once
// The items beside a log and in a well sketch that reach from a top down to a bottom depth: samples
// with a top, cored stretches and the other range columns, pipes and special elements of a well. An
// edit never puts such an item's top below its bottom.

#include <QString>

namespace kv {

class TDrawItem;

/// The top and bottom of Item's range were its depths ADepth and ASndDepth: false for an item without
/// a range, or when one end is not given (a sample without a top, a pipe without its top depth).
bool DepthRangeOf(const TDrawItem& Item, double ADepth, double ASndDepth, double& Top, double& Bottom);
/// Why Item cannot take the depths ADepth and ASndDepth: its top would lie below its bottom. Empty when
/// it can.
QString DepthRangeFault(const TDrawItem& Item, double ADepth, double ASndDepth);
/// The inspector's check before it takes depths: false, after showing DepthRangeFault as an error
/// message, when Item cannot take them.
bool AcceptsDepths(const TDrawItem& Item, double ADepth, double ASndDepth);

} // namespace kv
