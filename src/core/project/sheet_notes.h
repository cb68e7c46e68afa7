#pragma once
// What a view draws where its sheet does not hold it. Drawing never speaks; the print, the PDF and
// kvfile ask here once after drawing and say each note once: a well sketch beside the log that runs
// past the sheet, a blow-count diagram beside the log that does not fit it (or only drawn narrower), items of a drawing sheet that reach past its frame, columns of a section past the
// sheet or over each other at the section's scale.

#include <QStringList>

namespace kv {

class TProject;

/// The notes of the project's current view (German, one sentence each); none when all of it is on
/// its sheet.
QStringList SheetNotes(TProject& Project);

/// Shows the notes of the current view as one warning through the message service; nothing when
/// there are none.
void ShowSheetNotes(TProject& Project);

} // namespace kv
