#pragma once
// What a view draws where its sheet does not hold it. Drawing never speaks; every path that prints or
// exports a view (the print and the PDF, the project's print, the picture and CAD exports, kvfile) asks
// here once after drawing and says each note once: a well sketch beside the log that runs
// past the sheet, a blow-count diagram beside the log that does not fit it (or only drawn narrower),
// items of a drawing sheet that reach past its frame, columns of a section past the sheet or over each
// other at the section's scale, a site map whose box reaches past the frame, texts of a view shown cut
// across (ending in "…") where their room did not hold them.

#include <QStringList>

namespace kv {

class TAusbau;
class TProfil;
class TProject;

/// What a sheet says of texts it shows cut across, each ending in "…" (a caption or a description
/// longer than its room): Whose names whose texts they are ("des Ausbaus der Bohrung „BK 1“"). Every
/// view that cuts texts so says it in these words.
QString CutTextsNote(const QString& Whose);
/// The same, naming the texts cut (Cut, as the model holds them) where the note has room: the first few
/// in quotes, then how many more.
QString CutTextsNote(const QString& Whose, const QStringList& Cut);

/// What a sheet says of a borehole's log as it was last drawn, on its own sheet, as a section's column or
/// placed on a drawing sheet: texts that did not fit above the foot, and the texts of its signs cut with
/// "…" or left out, by name. Every view that draws a log says its cuts through this.
QStringList LogCutNotes(const TProfil& Log);

/// What a sheet says of a well sketch as it was last drawn: cut at its foot, captions cut across; empty
/// when all of it is shown.
QStringList WellSketchNotes(const TAusbau& Sketch, const QString& BoreholeName);

/// The notes of the project's current view (German, one sentence each); none when all of it is on
/// its sheet.
QStringList SheetNotes(TProject& Project);

/// Shows the notes of the current view as one warning through the message service; nothing when
/// there are none. Every path that prints or exports a view says its notes here, once, after drawing.
void ShowSheetNotes(TProject& Project);
/// The same for notes gathered over several views (a job that prints several boreholes and parts):
/// each said once.
void ShowSheetNotes(QStringList Notes);

} // namespace kv
