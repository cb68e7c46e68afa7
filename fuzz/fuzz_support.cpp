#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/borehole/field_book_database.h"
#include "core/class_registration.h"
#include "core/column/draw_item.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/clipboard/clipboard.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kv::fuzz {

namespace {

std::vector<TFuzzTarget>& targetList() {
    static std::vector<TFuzzTarget> list;
    return list;
}

/// Questions are answered "cancel", nothing is kept (a run makes millions of messages).
class TDiscardingMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString&, TMsgButtons) override { return mrCancel; }
};

/// Pixels of the side of the pictures drawn into: small, so that a run draws many inputs.
constexpr int PictureSide = 240;

QTemporaryDir* tempDir = nullptr;
std::unique_ptr<TSymbolList> library;

/// The picture every drawing goes to, made once and whitened before each use: a new picture per view
/// cost more than many a view's drawing (under the address sanitizer a picture of this size is mapped
/// and unmapped by the system each time).
QImage& picture() {
    static QImage img(PictureSide, PictureSide, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

/// The temporary folder: in memory (/dev/shm) where there is one, as the file readers take every input
/// from a file written there.
QString tempRoot() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

bool RegisterTarget(const char* Name, TFuzzEntry Entry) {
    targetList().push_back({Name, Entry});
    return true;
}

const std::vector<TFuzzTarget>& Targets() {
    return targetList();
}

TFuzzEntry FindTarget(const QString& Name) {
    for (const TFuzzTarget& t : targetList())
        if (Name == QLatin1String(t.Name)) return t.Entry;
    return nullptr;
}

namespace {

/// Whether a frame is the machinery of a report rather than a place of the fault: the sanitizer's own
/// frames (interceptors of memcpy and the like), and those of an abort (libc's raise and abort, Qt's
/// assertions and fatal messages, through which an index out of range caught by Qt's check ends).
bool isReportMachinery(const QString& Function, const QString& Place) {
    static const QRegularExpression machinery(QStringLiteral(
        "^(__asan|__interceptor|___interceptor|__sanitizer|__ubsan|__GI_|__pthread_kill|pthread_kill\\b|raise\\b|"
        "gsignal\\b|abort\\b|__restore_rt|qAbort\\b|qt_assert|qt_message|qt_check_pointer|qBadAlloc|qFatal|"
        "QMessageLogger::fatal|\\(anonymous namespace\\)::qt_message)"));
    // libc's frames without a name (raise, abort): its caller tells who called for the end
    return machinery.match(Function).hasMatch() || Place.contains(QLatin1String("compiler-rt/")) ||
           (Function.isEmpty() && Place.contains(QLatin1String("/libc.so"))) ||
           Place.contains(QLatin1String("libsanitizer/"));
}

} // namespace

bool IsOwnFault(const QString& Report, const QString& SourceRoot, const QString& BuildRoot) {
    const QString root = QDir::cleanPath(QDir(SourceRoot).absolutePath()) + u'/';
    // A source as the compiler named it: absolute, or (through the compiler cache, which names sources
    // relative to the folder the compiler ran in) relative to the build folder. A module's name in
    // brackets names no source.
    const auto isOurs = [&](const QString& Place) {
        if (Place.startsWith(u'(') || Place.startsWith(u'<')) return false;
        const QString path = QDir::isAbsolutePath(Place) ? Place : QDir(BuildRoot).filePath(Place);
        return QDir::cleanPath(path).startsWith(root);
    };
    // undefined behaviour: "FILE:LINE:COLUMN: runtime error: ..." names the place itself
    static const QRegularExpression ubsan(QStringLiteral("^(\\S+?):\\d+(?::\\d+)?: runtime error:"),
                                          QRegularExpression::MultilineOption);
    if (const auto m = ubsan.match(Report); m.hasMatch()) return isOurs(m.captured(1));
    // "    #0 0x4f2a1 in FUNCTION PLACE" or "    #0 0x4f2a1 (MODULE+0x1f2)": the place is the last word (a
    // function's name may hold blanks)
    static const QRegularExpression frame(QStringLiteral("^\\s*#\\d+ 0x[0-9a-f]+ (.*)$"),
                                          QRegularExpression::MultilineOption);
    auto it = frame.globalMatch(Report);
    while (it.hasNext()) {
        QString rest = it.next().captured(1).trimmed();
        if (const qsizetype id = rest.indexOf(QLatin1String(" (BuildId: ")); id > 0) rest.truncate(id);
        const qsizetype lastBlank = rest.lastIndexOf(u' ');
        const QString place = rest.mid(lastBlank + 1);
        const QString function =
            rest.startsWith(QLatin1String("in ")) && lastBlank > 3 ? rest.mid(3, lastBlank - 3) : QString();
        if (isReportMachinery(function, place)) continue;
        // a library's code compiled into its caller (a template or an inline function of a header of
        // the system's): its caller tells whose fault it is
        if (place.startsWith(QLatin1String("/usr/include/"))) continue;
        return isOurs(place);
    }
    return true;
}

// The build names its source folder and the folder the compiler runs in (fuzz/CMakeLists.txt). Compiled
// without them (this file on its own, by an editor or a check), the source folder is the one above this
// file's own and the compiler ran in the current folder.
#ifndef KV_SOURCE_DIR
#define KV_SOURCE_DIR __FILE__ "/../.."
#endif
#ifndef KV_BUILD_DIR
#define KV_BUILD_DIR "."
#endif

namespace {

/// Where the programs a target starts write their sanitizer reports (log_path): set in Initialize.
QString childReports;

/// The reports the started programs left since the last look, removed once read.
QStringList takeChildReports() {
    QStringList reports;
    if (childReports.isEmpty()) return reports;
    const QDir dir(childReports);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) reports << QString::fromUtf8(f.readAll());
        f.close();
        f.remove();
    }
    return reports;
}

} // namespace

void Run(TFuzzEntry Entry, const uint8_t* Data, size_t Size) {
    try {
        Entry(Data, Size);
    } catch (const Exception&) {
        // the reader refused the bytes: the expected outcome of most inputs
    }
    ResetFileFormat();
    for (const QString& report : takeChildReports()) {
        if (!IsOwnFault(report, QStringLiteral(KV_SOURCE_DIR), QStringLiteral(KV_BUILD_DIR))) continue;
        std::fprintf(stderr, "fuzz: a program the target started reported a fault of our own code:\n%s\n",
                     qPrintable(report));
        std::abort();
    }
}

QString TempFolder() {
    return tempDir ? tempDir->path() : QDir::tempPath();
}

QString WriteTempFile(const QString& Name, const uint8_t* Data, size_t Size) {
    const QString path = QDir(TempFolder()).filePath(Name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size)) !=
            static_cast<qint64>(Size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

void Initialize() {
    static bool done = false;
    if (done) return;
    done = true;
    tempDir = new QTemporaryDir(tempRoot() + QStringLiteral("/kv-fuzz-XXXXXX"));
    // the programs a target starts (the reader program, built with the sanitizers as this one) write
    // their reports into a folder of their own, looked at after each input
    childReports = tempDir->filePath(QStringLiteral("reports"));
    QDir().mkpath(childReports);
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        QByteArray options = qgetenv(variable);
        if (!options.isEmpty()) options += ':';
        options += "log_path=" + QDir(childReports).filePath(QString::fromLatin1(variable).section(u'_', 0, 0).toLower()).toUtf8();
        qputenv(variable, options);
    }
    // removed when the program ends normally (libFuzzer ends by exit())
    std::atexit([] {
        delete tempDir;
        tempDir = nullptr;
    });
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // the regression test runs inside the test program, which made its own data folder already
    if (!QCoreApplication::instance()) {
        qputenv("KV_DATA_FOLDER", (tempDir->path() + QStringLiteral("/data/")).toUtf8());
        qputenv("KV_REGISTRY_FILE", (tempDir->path() + QStringLiteral("/registry.reg")).toUtf8());
        // the settings in memory: a file store looks at its file's time stamp on every value read
        // (a new project reads some hundred values), and saves the file on every change
        SetRegistryStore(TRegistryStore::CreateMemory());
        static int argc = 1;
        static char name[] = "kv-fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        RegisterAllClasses();
        // the readers' warnings about damaged input (one per bad line of a settings file, say) would
        // fill the log at thousands of inputs a second; what goes wrong still shows as a crash report
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
            if (Type == QtCriticalMsg || Type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(Message));
        });
    }
    SetMessageService(std::make_unique<TDiscardingMessages>());
    SetClipboardBackend(NewMemoryClipboard());
    ResetSettingsVariables();
    try {
        library = TSymbolList::CreateFromStream(
            QDir(ShippedDataFolder()).filePath(QFileInfo(SymbolLibraryFile).fileName()));
    } catch (const Exception&) {
        library = std::make_unique<TSymbolList>();
    }
    SymbolLibrary = library.get();
    ResetFileFormat();
    if (!StratFiles) {
        try {
            StratFiles = std::make_unique<TStratFiles>();
        } catch (const Exception&) {
        }
    }
}

namespace {

/// Paper: the sheet (1/10 mm) scaled into the small picture.
void drawPaper(TProject& Project, int32_t Page) {
    const TPoint sheet = Project.Sheet();
    const int64_t longest = std::max<int64_t>({int64_t(sheet.X), int64_t(sheet.Y), 1});
    const int dpi = static_cast<int>(std::clamp<int64_t>(int64_t(PictureSide) * 254 / longest, 1, 96));
    TPainterCanvas c(&picture());
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(dpi, dpi);
    if (Page > 0)
        Project.DrawPage(c, Page);
    else
        Project.Draw(c);
}

void drawScreen(TProject& Project) {
    TDirect2DCanvas c(&picture(), 0.25f);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    Project.Draw(c);
    c.EndDraw();
}

/// One drawing of a project: it shows what it draws itself (borehole, section, view), so that it can be
/// drawn alone or after any other.
using TDrawStep = std::function<void()>;

bool drawEverything = false;

/// The drawings of a view after Show: on paper, on the screen canvas, and the further pages (a few) of
/// the log sheet and the legend on paper.
void addView(std::vector<TDrawStep>& List, TProject& Project, const std::function<void()>& Show, TViewMode View) {
    List.push_back([&Project, Show, View] {
        Show();
        Project.SetViewMode(View);
        drawPaper(Project, 0);
    });
    List.push_back([&Project, Show, View] {
        Show();
        Project.SetViewMode(View);
        drawScreen(Project);
    });
    if (View != vmVerzeichnis && View != vmLegende) return;
    List.push_back([&Project, Show, View] {
        Show();
        Project.SetViewMode(View);
        const int32_t pages = std::min(Project.GetNumPages(), 3);
        for (int32_t p = 2; p <= pages; ++p) {
            if (View == vmVerzeichnis)
                Project.Verzeichnis->SetPage(p);
            else
                Project.Legend->SetPage(p);
            // the page printed; the page shown (Draw at the current page) runs the same drawing of the
            // same page, and page 1 takes Draw's own path already
            drawPaper(Project, p);
        }
    });
}

std::vector<TDrawStep> boreholeDrawings(TProject& Project) {
    std::vector<TDrawStep> list;
    for (TViewMode v : {vmProfil, vmVerzeichnis, vmAusbau})
        addView(list, Project, [] {}, v);
    return list;
}

std::vector<TDrawStep> projectDrawings(TProject& Project) {
    constexpr int32_t Few = 3;
    std::vector<TDrawStep> list;
    for (int32_t b = 0; b < std::min(Project.Count(), Few); ++b) {
        const auto show = [&Project, b] { Project.SetActiv(Project.Profil(b)); };
        for (TViewMode v : {vmProfil, vmVerzeichnis, vmAusbau, vmTable})
            addView(list, Project, show, v);
    }
    const auto first = [&Project] {
        if (Project.Count() > 0) Project.SetActiv(Project.Profil(0));
    };
    for (int32_t s = 0; s < std::min(Project.CrossSections().Count(), Few); ++s)
        addView(list, Project, [&Project, first, s] {
            first();
            Project.SetSchnitt(static_cast<TSchnitt*>(Project.CrossSections().Items(s)));
        }, vmSchnitt);
    for (int32_t d = 0; d < std::min(Project.DrawingColl().Count(), Few); ++d)
        if (auto* sheet = dynamic_cast<TDrawing*>(Project.DrawingColl().Items(d)))
            addView(list, Project, [&Project, first, sheet] {
                first();
                Project.SetDrawing(sheet);
            }, vmDrawing);
    addView(list, Project, first, vmLegende);
    addView(list, Project, first, vmKarte);
    return list;
}

} // namespace

void SetDrawEverything(bool On) {
    drawEverything = On;
}

bool IsChosen(size_t Choice, size_t Index, size_t Count) {
    return drawEverything || (Count > 0 && Choice % Count == Index);
}

void RunChosen(const std::vector<std::function<void()>>& Steps, size_t Choice) {
    for (size_t i = 0; i < Steps.size(); ++i)
        if (IsChosen(Choice, i, Steps.size())) Steps[i]();
}

void DrawBoreholeViews(TProject& Project) {
    for (const TDrawStep& d : boreholeDrawings(Project))
        d();
}

void DrawBoreholeInOneView(TProject& Project, size_t Choice) {
    RunChosen(boreholeDrawings(Project), Choice);
}

namespace {

/// A header record of exactly 80 characters: the code in columns 11-13, the fields at their columns.
QByteArray sepRecord(int Code, std::initializer_list<std::pair<int, QByteArray>> Fields) {
    QByteArray line(80, ' ');
    line.replace(0, 10, "BK1SEP    ");
    line.replace(10, 3, QByteArray::number(Code).rightJustified(3, ' '));
    for (const auto& [column, text] : Fields)
        line.replace(column - 1, text.size(), text);
    return line.left(80);
}

QByteArray sepLayer(int Code, const QByteArray& Payload) {
    return "BK1SEP    " + QByteArray::number(Code).rightJustified(3, ' ') + Payload;
}

} // namespace

QByteArray SampleSepFile() {
    const QList<QByteArray> lines = {
        "Kopfzeile",
        sepRecord(1, {{32, "  101.5"}}),
        sepRecord(2, {{15, "BK 1"}}),
        sepRecord(6, {{15, "Baugebiet Nord"}}),
        sepRecord(8, {{15, "01021998"}, {42, "Bearbeiter"}}),
        sepRecord(20, {{15, "  2.5"}, {21, "01021998"}}),
        sepRecord(13, {{56, " 15.0"}, {62, "  300"}}),
        sepRecord(14, {{52, " 10.0"}, {57, " 12.0"}, {62, " 125"}, {66, "Schlitz 1 mm"}}),
        sepRecord(17, {{20, "  3.0"}, {30, "  9.0"}}),
        sepLayer(100, "1.2/Holozaen/mS,fS;u/Sand/braun/sehr $"),
        sepLayer(100, "feucht/0.5-1.0(GP1),2(kp);1.0-1.2(GP2),6(w);x-1(GP3)"),
        sepLayer(101, "4.0/Pleistozaen/T;U/Ton/grau//"),
        sepLayer(100, "6.5/Pleistozaen/G,s/Kies/grau/nass/"),
    };
    return lines.join("\r\n") + "\r\n";
}

void DrawProjectInEveryView(TProject& Project) {
    for (const TDrawStep& d : projectDrawings(Project))
        d();
}

void DrawProjectInOneView(TProject& Project, size_t Choice) {
    RunChosen(projectDrawings(Project), Choice);
}

void DrawOnPaper(const std::function<void(TCanvas&)>& Draw) {
    TPainterCanvas c(&picture());
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(24, 24);
    Draw(c);
}

void DrawOnScreen(const std::function<void(TDirect2DCanvas&)>& Draw) {
    TDirect2DCanvas c(&picture(), 0.25f);
    c.BeginDraw();
    D2DCreateBrushes(&c);
    Draw(c);
    c.EndDraw();
}

void DrawItem(TDrawItem& Item) {
    DrawOnPaper([&](TCanvas& c) { Item.Draw(TPoint{0, 0}, c); });
    DrawOnScreen([&](TDirect2DCanvas& c) { Item.Draw(c); });
}

void ReadFieldBook(IFieldBookReader& Book) {
    const std::vector<TFieldBookEntry> entries = Book.Entries();
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        TFieldBookRow row;
        Book.Borehole(entries[i].BoreholeID, row);
        Book.Layers(entries[i].BoreholeID);
        Book.Symbols(entries[i].BoreholeID);
    }
}

} // namespace kv::fuzz
