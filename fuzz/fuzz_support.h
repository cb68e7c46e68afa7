#pragma once
// What the fuzz targets share: one registry of entry points (a libFuzzer program holds one target, the
// regression test all of them), the start-up of a headless program, and helpers that hand the bytes
// to a reader as a stream or as a file and draw what was read.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv {
class TProject;
class TDrawItem;
class TObject;
class TCanvas;
class TDirect2DCanvas;
class IFieldBookReader;
} // namespace kv

namespace kv::fuzz {

/// One reader's entry point: takes any bytes, returns 0. A reader may refuse the bytes with an
/// exception of the class library (caught here); anything else (a crash, a sanitizer report, a hang,
/// a huge allocation) is a finding.
using TFuzzEntry = void (*)(const uint8_t* Data, size_t Size);

struct TFuzzTarget {
    const char* Name;
    TFuzzEntry Entry;
};

/// Registers a target (used by KV_FUZZ_TARGET); returns true.
bool RegisterTarget(const char* Name, TFuzzEntry Entry);
/// Every registered target, in registration order.
const std::vector<TFuzzTarget>& Targets();
/// The target of that name; null when none.
TFuzzEntry FindTarget(const QString& Name);

/// Runs a target on the bytes, catching the class library's exceptions (a refused file). A sanitizer
/// report that a program the target started (the reader program) left is looked at afterwards: one
/// whose fault lies in our own code is a finding (the report is printed and the run aborts), one inside
/// a library of others stays contained, as the program contains it ("cannot be read").
void Run(TFuzzEntry Entry, const uint8_t* Data, size_t Size);

/// Whether a sanitizer report (address or undefined behaviour) names a fault of our own code: its first
/// frame that is neither the sanitizer's run-time nor an abort's machinery (libc's abort and raise, Qt's
/// assertions) nor a system header's code compiled into its caller lies in a source below SourceRoot, or
/// a report of undefined behaviour names such a source. A source named relative (as the compiler cache
/// names them) is taken relative to BuildRoot, the folder the compiler ran in. A report without a frame
/// that can be told counts as ours.
bool IsOwnFault(const QString& Report, const QString& SourceRoot, const QString& BuildRoot);

/// The headless program: a GUI application on the offscreen platform (made only when there is none
/// yet), every stored class registered, data folder, settings file and clipboard of its own, messages
/// discarded, the shipped symbol library and stratigraphy loaded for drawing. Idempotent.
void Initialize();

/// A file of the process's own temporary folder holding the bytes; Name gives its name (and so the
/// extension the reader may look at). The same name is overwritten on the next call.
QString WriteTempFile(const QString& Name, const uint8_t* Data, size_t Size);
/// The process's own temporary folder.
QString TempFolder();

/// Draws the project in every view, on paper and on the screen canvas, into a small picture: each
/// borehole (a few), each cross-section and drawing sheet (a few), every page of the log sheet and
/// the legend (a few).
void DrawProjectInEveryView(TProject& Project);
/// Draws one of those drawings: the one Choice picks (Choice modulo their number), or all of them while
/// everything is drawn (SetDrawEverything). A fuzz run so reads many more inputs a second, and each
/// view on each canvas is drawn for its share of them.
void DrawProjectInOneView(TProject& Project, size_t Choice);
/// Draws the active borehole in its views (log, layer log sheet, well), on paper and on the screen.
void DrawBoreholeViews(TProject& Project);
/// Draws one of those drawings, picked by Choice as DrawProjectInOneView picks.
void DrawBoreholeInOneView(TProject& Project, size_t Choice);
/// Whether the drawings that an input picks one of are all drawn: on in the regression test, so that a
/// kept input goes through every view whatever its size; off in a fuzz run.
void SetDrawEverything(bool On);
/// Whether piece Index of Count is drawn for the Choice of an input: Choice modulo Count is Index, or
/// everything is drawn.
bool IsChosen(size_t Choice, size_t Index, size_t Count);
/// Runs the steps that IsChosen picks for Choice: one of them, or all while everything is drawn.
void RunChosen(const std::vector<std::function<void()>>& Steps, size_t Choice);
/// A small SEP file of one borehole (header records, layers with samples and patterns, a well) as the
/// seeds and the print-file target use it.
QByteArray SampleSepFile();
/// Calls Draw with a paper canvas (1/10 mm, 24 pixels per inch) on a small white picture.
void DrawOnPaper(const std::function<void(TCanvas&)>& Draw);
/// Calls Draw between BeginDraw and EndDraw of a screen canvas on a small white picture.
void DrawOnScreen(const std::function<void(TDirect2DCanvas&)>& Draw);
/// Draws an item of a borehole log (or any drawing item) on paper and on the screen canvas.
void DrawItem(TDrawItem& Item);
/// Reads a field book as the take-over reads it: the boreholes listed, and of the first few each one's
/// row, layers and symbols.
void ReadFieldBook(IFieldBookReader& Book);

} // namespace kv::fuzz

#define KV_FUZZ_CONCAT2(a, b) a##b
#define KV_FUZZ_CONCAT(a, b) KV_FUZZ_CONCAT2(a, b)
/// Defines and registers the entry point of a target: KV_FUZZ_TARGET(project) { ...Data, Size... }
#define KV_FUZZ_TARGET(NAME)                                                                                 \
    static void KV_FUZZ_CONCAT(FuzzEntry_, NAME)(const uint8_t* Data, size_t Size);                          \
    [[maybe_unused]] static const bool KV_FUZZ_CONCAT(FuzzRegistered_, NAME) =                               \
        ::kv::fuzz::RegisterTarget(#NAME, &KV_FUZZ_CONCAT(FuzzEntry_, NAME));                                \
    static void KV_FUZZ_CONCAT(FuzzEntry_, NAME)(const uint8_t* Data, size_t Size)
