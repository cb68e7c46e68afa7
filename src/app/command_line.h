#pragma once
// The command line of Koral Vist. Only the first argument counts, compared exactly (letter case
// included):
//   "-Embedding", "-Automation"  started by another program: no window is shown, no splash, nothing is
//                                opened, and no dialog may open (messages are recorded, not shown)
//   "-DebugGDI"                  the paper rendering is shown beside the screen rendering; nothing opened
//   anything else                a project file to open

#include <QString>
#include <QStringList>

namespace kv::app {

class TCommandLine {
public:
    /// Arguments without the program name.
    explicit TCommandLine(const QStringList& Arguments = {});

    bool HasArguments() const { return !FFirst.isNull(); }
    /// "-Embedding" or "-Automation".
    bool Automation() const;
    bool DebugGDI() const { return FFirst == QLatin1String("-DebugGDI"); }
    /// The project file named by the first argument; empty for none and for the switches.
    QString ProjectFile() const;
    /// The splash shows unless the program serves another one.
    bool ShowSplash() const { return !Automation(); }

private:
    QString FFirst;
};

} // namespace kv::app
