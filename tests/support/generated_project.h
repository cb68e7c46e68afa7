#pragma once
// Realistic projects made from a seed, for tests of properties that must hold for every project a
// user makes (saving and loading, drawing, undo, exchange). A seed gives the same project on every
// machine: the random numbers come from std::mt19937, whose sequence the standard fixes, and every
// distribution is our own arithmetic on its output.
//
// What a project holds, in the ranges of a real site investigation: 1 to 40 boreholes with German
// names and texts, surveyed coordinates to the millimetre and altitudes with three decimals; 1 to 60
// layers of 5 cm to 10 m with descriptions of 10 to 400 characters (some depths to the millimetre),
// soils the symbol library knows and now and then one it lacks, stratigraphic units by name or by
// abbreviation only; samples every 10 to 100 cm, water levels of every kind (fluctuating ones met
// above and below their level), every kind of sign beside the log, blow counts every 10 cm down to
// at most 20 m (also below the last layer, and of probings without layers, type DPH, DPM or DPL), now
// and then with an own end depth of the diagram, and well sketches of 1 to 15 elements. Every item is
// added by the model's own operations, as the window's commands add it.
//
// Building needs the shipped symbol library as SymbolLibrary for the soils it knows (without one,
// every soil is one the library lacks).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {
class TProject;
} // namespace kv

namespace kv::test {

/// Limits of a generated project; the defaults are the full ranges. Smaller limits keep a test fast.
struct TGeneratedProjectOptions {
    int MaxBoreholes = 40;
    int MaxLayers = 60;
    /// The deepest a borehole's layers reach (m); layers stop before it.
    double MaxDepth = 80.0;
    /// The most samples of one borehole (taken every 10 to 100 cm from the top).
    int MaxSamples = 60;
    /// The most signs of each other kind in one borehole.
    int MaxSignsPerKind = 4;
    bool Wells = true;
    bool BlowCounts = true;

    /// Few boreholes of few layers: for tests that draw or edit each project.
    static TGeneratedProjectOptions Small() {
        TGeneratedProjectOptions o;
        o.MaxBoreholes = 4;
        o.MaxLayers = 12;
        o.MaxDepth = 25.0;
        o.MaxSamples = 12;
        o.MaxSignsPerKind = 2;
        return o;
    }
};

/// The project of Seed. The first borehole with layers holds a sign of every kind; when the project
/// has more than one borehole, one of them is a probing without layers with blow counts. The first
/// borehole is active, the view is the borehole view.
std::unique_ptr<TProject> GenerateProject(uint32_t Seed, const TGeneratedProjectOptions& Options = {});

/// The seeds a property is checked over: 1 .. the number in the environment variable KV_SEEDS, or
/// 1 .. Default without it (or when it is no positive whole number); of them those of this run's part
/// (InTestPart, KV_TEST_PART).
std::vector<uint32_t> GeneratedSeeds(int Default = 20);

/// The bytes of the project saved as a .KVD file (through the program's own save).
QByteArray SavedBytes(TProject& Project);
/// The project read back from such bytes; null when they cannot be read (the test has then failed).
std::unique_ptr<TProject> LoadedProject(const QByteArray& Bytes);

/// A short text of what the project holds (boreholes, layers, counts), for failure messages.
QString Summary(const TProject& Project);

} // namespace kv::test
