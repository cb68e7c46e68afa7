#pragma once
// A project as a new user types it for a real job, to print and export: three boreholes of six to
// eight layers with long German descriptions (one holding a 73-letter compound word), soil samples,
// a water level at 3,15 m beside the water sample "BK1/W1 Wasserprobe" at 3,20 m, a well
// installation of the first borehole, a diagram beside its log and a pasted photo on its sheet below
// its end depth. The items beside the logs are added as the window's insert commands add them.
//
// Building it needs the shipped symbol library as SymbolLibrary (the layers' patterns come from it;
// without one they have none).

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kv {
class TProject;
class TProfil;
} // namespace kv

namespace kv::test {

/// The compound word of 73 letters in a description of BK 1.
extern const QString FixtureLongWord;

/// The project, its first borehole active, in the borehole view.
std::unique_ptr<TProject> MakeLogFixture();
/// The project saved as File (a .KVD).
void WriteLogFixture(const QString& File);

/// A project of extreme but legal logs: a borehole with a name of 150 characters and 60 layers of 2 to
/// 5 cm, each described, with samples and water levels with their dates at near depths; a borehole of
/// 200 m; one of 0,3 m with a description of 2,000 characters; one of 6 m with signs of every kind
/// between 2 and 3 m (samples, water levels with dates, dips, an SPT, cored, consistency, wet,
/// fractured, density and weathering ranges), the longest names of the shipped stratigraphy in its
/// column, blow counts left of the log and a well with long labels and water levels 5 cm apart. The
/// first borehole is active.
std::unique_ptr<TProject> MakeStressFixture();
/// The stress project saved as File (a .KVD).
void WriteStressFixture(const QString& File);
/// A borehole name of 150 characters.
extern const QString StressLongName;
/// The name of the borehole with signs of every kind (the fourth).
extern const QString StressSignsName;
/// The stratigraphic units of its layers, top down, and their short names in the shipped stratigraphy.
extern const std::vector<QString> StressStratigraphy;
extern const std::vector<QString> StressStratigraphyShort;
/// What the log prints of its layers: each layer's description as the log shows it.
QStringList LayerEntries(const TProfil& P);

} // namespace kv::test
