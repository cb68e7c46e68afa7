#pragma once
// Whether the labels of a levelling staff find their room beside it: the staff sets each label whole or
// smaller in the room between the sheet's edge and the staff, and leaves out one that does not fit even
// so (a figure is never cut); its owner says so in the sheet's notes.

#include <cstdint>

namespace kv {

class TStadiaRod;
class TStreamFont;

/// Whether every label the staff draws on paper fits whole (or set smaller) between LabelLeft (the
/// sheet's edge, from where the staff is drawn; INT64_MIN: no edge) and the staff, in Font; labels
/// below LabelFoot (likewise; INT64_MAX: none) are not drawn and not counted. True for a hidden staff.
bool StaffLabelsFit(const TStadiaRod& Staff, int64_t LabelLeft, int64_t LabelFoot, const TStreamFont& Font);

} // namespace kv
