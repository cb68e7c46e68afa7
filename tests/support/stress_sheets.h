#pragma once
// The sheets of the stress project (MakeStressFixture): every borehole given coordinates, nine more
// shallow boreholes with long names about 20 m apart, so that the site map is dense, and one without
// coordinates, which the map leaves off (saying so in its corner); a cross-section at
// 1:1000 through four boreholes 12 to 20 m apart, whose columns overlap at that scale; the drawing sheet
// (A3 across) with the log of the borehole with the long name moved close to the sheet's frame, the well
// sketch of the borehole with every sign reaching past the frame's foot and a second section, of that
// borehole alone, at its right edge. Each is built as the window's commands build it.

#include <QString>
#include <QStringList>

namespace kv {
class TProject;
class TDrawing;
} // namespace kv

namespace kv::test {

/// Adds the coordinates, the boreholes of the dense map, the section and the drawing sheet to Project
/// (the stress project); the section and the sheet become the project's current ones.
void AddStressSheets(TProject& Project);
/// The stress project with its sheets saved as File (a .KVD).
void WriteStressSheetsFixture(const QString& File);
/// The number (from 1) of the stress section and of the drawing sheet with the log near its frame.
constexpr int StressSectionPage = 1;
constexpr int StressDrawingPage = 1;

} // namespace kv::test
