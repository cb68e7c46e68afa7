#pragma once
// The main window under random use. A run opens the real main window (offscreen) on a project and does
// one step after another of what a user can do: views, every command the menus and tool bars offer at
// that moment, the context menus, clicks, double clicks, drags and the wheel on the sheet, keys,
// inspector edits with ordinary and hostile values, layer-table edits and selections, a change of the
// symbol library, printing with further commands arriving while it prints, the windows beside the main
// window, and calls of the automation server. Dialogs, questions, menus and file choosers that a step
// opens are answered by the run too (TAnswers in the source), as a user answers them.
//
// After every step the run checks that nothing the project and the window hold refers to an object
// that is gone (CheckConsistency), and every few steps that the project saved, read back and dumped
// gives the text the open project dumps.
//
// Every step and every answer is a line of text, and a run is those lines: "ansicht 3",
// "befehl ActionEditDelete", "maus links 412 380", "feld 0 2 = nan", "  antwort frage Ja". Random
// steps are drawn from bytes (a fuzzer's input, or the bytes a seed gives) and written as lines before
// they are done; Replay does the lines of an earlier run, which is how a finding, shortened, becomes a
// regression test.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace kv::app {
class TFrameForm;
}

namespace kv::harness {

/// The bytes a run draws its choices from; past their end every choice is 0.
class TChoices {
public:
    explicit TChoices(QByteArray Bytes) : FBytes(std::move(Bytes)) {}
    /// A number in 0 .. Bound - 1 (0 for a Bound below 2).
    uint32_t Take(uint32_t Bound);
    bool AtEnd() const { return FPos >= FBytes.size(); }

private:
    QByteArray FBytes;
    qsizetype FPos = 0;
};

/// Bytes for a run from a seed (the same seed, the same bytes).
QByteArray SeedBytes(uint64_t Seed, int Size);

/// The projects a run starts from.
enum class TStartProject {
    Example, ///< the shipped example project
    Rich     ///< the example with a soil body hooked to layers, a diagram, embedded objects and a free text
};

struct TRunResult {
    /// Every step done, with its answers, as lines.
    QStringList Steps;
    /// What the checks found after the last step; empty when nothing.
    QStringList Problems;
    bool Found() const { return !Problems.isEmpty(); }
    /// The report of a finding: the problems, then the steps.
    QString Report() const;
};

class TWindowHarness {
public:
    /// Needs the application (offscreen); makes a working folder of its own.
    TWindowHarness();
    ~TWindowHarness();
    TWindowHarness(const TWindowHarness&) = delete;
    TWindowHarness& operator=(const TWindowHarness&) = delete;

    /// A fresh window (fresh settings) on the project; the run's answers become the message service.
    void Start(TStartProject Project);
    /// Closes the window and gives the message service back.
    void Stop();
    /// The window while started.
    app::TFrameForm* Window() const;
    /// Random steps drawn from Choices until they run out or MaxSteps are done; stops after the first
    /// step whose checks found something.
    TRunResult Run(TChoices& Choices, int MaxSteps);
    /// Does the lines of an earlier run (steps and their answers) on the window as it is.
    TRunResult Replay(const QStringList& Lines);

    /// Each line is written to standard error before it is done (a crash then shows how it came).
    bool Echo = false;
    /// Every how many steps the saved project is read back and compared (0: never).
    int FileCheckEvery = 10;
    /// Paths to leave out of the random steps (a fault already known, until its mend): a step or answer
    /// is not done when "v<view> <line>" contains one of these texts ("v7 befehl ActionEditDelete": a
    /// delete in the layer table; "während ": every command that would arrive while printing).
    QStringList Disabled;

    /// The run itself (in the source).
    class TImpl;

private:
    std::unique_ptr<TImpl> d;
};

/// The paths of faults the harness found that wait for their mends (Disabled of the fuzz target and of
/// the fixed seeds): each entry leaves out the steps that reach one fault.
QStringList KnownFaults();

/// The fuzz target's and the test's run of one input: the first byte chooses the project, the rest
/// the steps (at most MaxSteps). A finding is written to standard error and ends the process.
void RunInput(const uint8_t* Data, size_t Size, int MaxSteps);

/// Shortens the lines of a failing run: drops steps (with their answers) as long as Fails still
/// holds for what is left; returns what is left.
QStringList ShortenSteps(const QStringList& Lines, const std::function<bool(const QStringList&)>& Fails);

} // namespace kv::harness
