/*
 * Drives the program's main window through user steps written as lines of text, and stops at the
 * first step after which a check finds a problem. In a random run generate() draws each line from
 * the choices, in a replay the lines come from a list; doStep() records a line, executes it and
 * lets the window settle before check() looks at the result. Questions, menus and dialogs that a
 * step opens are answered from timers in the event loop, and those answers are recorded as
 * indented lines below their step, so the record can be replayed. FChoices tells the two modes
 * apart. A window must have been started first, as steps do nothing without one.
 */
#include "window_harness.h"

#include "app/automation/automation_server.h"
#include "app/commands/export_commands.h"
#include "app/commands/help_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/commands/settings_commands.h"
#include "app/consistency_check.h"
#include "app/frame_form.h"
#include "app/layer_grid.h"
#include "app/paint_box_d2d.h"
#include "app/program_start.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/printing/printer.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/offered_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidgetAction>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace kv::harness {

using namespace kv::app;

// Reads big-endian bytes and reduces them modulo Bound. With Bound 100 the byte 247 gives 47; with
// Bound 300 the two bytes 2 and 5 make 517 and give 217. Bytes past the end read as zero, so the
// first alternative is taken there. A Bound of 0 or 1 leaves nothing to choose and uses up no
// byte.
uint32_t TChoices::Take(uint32_t Bound) {
    if (Bound < 2) return 0;
    uint32_t v = 0;
    // A Bound of exactly 0x100 still fits one byte, since the largest result wanted is 255.
    // Changing these widths shifts every later choice, so a stored byte string would then produce
    // other steps.
    const int bytes = Bound <= 0x100 ? 1 : Bound <= 0x10000 ? 2 : 4;
    for (int i = 0; i < bytes; ++i) {
        v <<= 8;
        if (FPos < FBytes.size()) v |= uint8_t(FBytes.at(FPos));
        ++FPos;
    }
    return v % Bound;
}

// The same seed gives the same bytes on every platform, because the C++ standard fixes the output
// of mt19937_64. Only the low byte of each 64-bit number is used.
QByteArray SeedBytes(uint64_t Seed, int Size) {
    std::mt19937_64 gen(Seed);
    QByteArray out(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        out[i] = char(gen() & 0xff);
    return out;
}

// Prints the problems first and then the steps exactly as recorded. The steps get no indentation
// of their own, as two leading blanks mark a line that belongs to the step above it.
QString TRunResult::Report() const {
    QString r = QStringLiteral("Befund:\n");
    for (const QString& p : Problems)
        r += QStringLiteral("  ") + p + QLatin1Char('\n');
    r += QStringLiteral("Schritte:\n");
    for (const QString& s : Steps)
        r += s + QLatin1Char('\n');
    return r;
}

namespace {

// --- the values typed ---

/// What a user types, ordinary and hostile.
const QStringList& typedTexts() {
    // pickText() picks by position, so a change in the order or the number of texts alters what a
    // given byte string types. Recorded steps hold the text itself and do not depend on the
    // position.
    static const QStringList texts = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2,5"), QStringLiteral("3.75"),
        QStringLiteral("12"), QStringLiteral("-3"), QStringLiteral("100"), QStringLiteral("BK 9"),
        QStringLiteral("Schluff, sandig"), QStringLiteral("braun"), QStringLiteral("qh"),
        QStringLiteral("12.03.2024"), QString(), QStringLiteral("nan"), QStringLiteral("inf"),
        QStringLiteral("-inf"), QStringLiteral("1e308"), QStringLiteral("-1e308"), QStringLiteral("2147483648"),
        QStringLiteral("-2147483649"), QStringLiteral("99999999999"), QStringLiteral("-0"), QStringLiteral("12a"),
        QStringLiteral("acht"), QStringLiteral("$10"), QStringLiteral("0x10"), QStringLiteral("   "),
        QStringLiteral("\u00c4\u20ac\u200b\U0001F600"), QStringLiteral("a\tb"), QStringLiteral("%s%n"),
        QStringLiteral("<b>fett</b>"), QStringLiteral("\""), QString(3000, QLatin1Char('W'))};
    return texts;
}

/// A text as one word of a line (spaces, line breaks and the percent sign escaped).
QString word(const QString& Text) {
    // An empty text would vanish when the line is split at blanks. A lone percent sign can stand
    // for it, because an encoded text has two hex digits after each percent sign: a typed "%"
    // becomes "%25".
    if (Text.isEmpty()) return QStringLiteral("%");
    // The listed characters stay readable, the others are encoded as UTF-8 bytes: "BK 9" becomes
    // "BK%209" and "2,5" stays as it is. The result is pure ASCII, so the conversion from Latin-1
    // loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(Text, "/:.,;-+*_()[]$<>\"'"));
}

// The inverse of word(). The lone percent sign has to be caught before decoding, as it is no valid
// escape.
QString unword(const QString& Word) {
    if (Word == QLatin1String("%")) return {};
    return QUrl::fromPercentEncoding(Word.toLatin1());
}

/// The key of a command: its name, or its text when it has none; a tool bar's button by its own.
QString commandKey(const QAction* A) {
    // A widget action whose widget is not a button falls through to the action's own name. A
    // button without a name is known by its text and tool tip together, which tells apart buttons
    // that show only an icon.
    if (auto* w = qobject_cast<const QWidgetAction*>(A))
        if (auto* b = qobject_cast<QAbstractButton*>(w->defaultWidget()))
            return word(b->objectName().isEmpty() ? b->text() + QLatin1Char('|') + b->toolTip() : b->objectName());
    return word(A->objectName().isEmpty() ? A->text() : A->objectName());
}

/// Commands that leave the program or start another program.
bool leavesProgram(const QString& Key) {
    // The comparison is with the encoded key. These names consist of letters and digits, which
    // word() leaves unchanged.
    static const QStringList out = {QStringLiteral("ActionFileExit"), QStringLiteral("Symboleditor1"),
                                    QStringLiteral("ActionHelpDesktopSharing"), QStringLiteral("ActionHelpWebupdate"),
                                    QStringLiteral("BtnRefreshGoogleMap")};
    return out.contains(Key);
}

// A plain, case-sensitive search in the key. execute() uses it as well, to decide whether a
// command may get a deferred step while it runs.
bool printsSomething(const QString& Key) {
    return Key.contains(QLatin1String("Print")) || Key.contains(QLatin1String("PDF"));
}

/// The enabled entries of a menu and its submenus (filled as they are when they open).
void menuEntries(QMenu* M, std::vector<QAction*>& Out, int Depth = 0) {
    // Depth is 0 for the menu itself, so submenus are followed three levels down. The limit also
    // ends the walk when menus contain each other.
    if (!M || Depth > 3) return;
    // Must come before the actions are read: handlers of this signal may add, hide or disable
    // entries.
    emit M->aboutToShow();
    for (QAction* a : M->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        if (a->menu())
            menuEntries(a->menu(), Out, Depth + 1);
        else
            Out.push_back(a);
    }
}

/// The widgets of a window a user can work: buttons, and fields that take typing.
std::vector<QAbstractButton*> buttonsOf(QWidget* W) {
    // findChildren() also descends into child windows, hence the comparison of window() with W. A
    // recorded step names a button by its position in this list, so the filter here and in
    // fieldsOf() decides what the numbers in old step lists mean.
    std::vector<QAbstractButton*> out;
    for (QAbstractButton* b : W->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->window() == W) out.push_back(b);
    return out;
}

std::vector<QLineEdit*> fieldsOf(QWidget* W) {
    std::vector<QLineEdit*> out;
    for (QLineEdit* e : W->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->window() == W) out.push_back(e);
    return out;
}

// Class and title together, encoded as one word so that the name survives splitting at blanks: a
// QDialog titled "Neue Schicht" becomes "QDialog:Neue%20Schicht". windowStep() finds a window
// again by comparing this string.
QString windowName(const QWidget* W) {
    return word(QString::fromLatin1(W->metaObject()->className()) + QLatin1Char(':') + W->windowTitle());
}

// Delivers the event directly and at once, so the handler has run when this returns. Buttons is
// the state after the event, as Qt defines it: a press contains its own button, a release no
// longer does.
void sendMouse(QWidget* W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, QPointF At,
               Qt::KeyboardModifiers Mods) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Button, Buttons, Mods);
    QApplication::sendEvent(W, &e);
}

// An unknown word counts as the left button, so a mistyped step still does something.
Qt::MouseButton buttonOf(const QString& Name) {
    if (Name == QLatin1String("rechts")) return Qt::RightButton;
    if (Name == QLatin1String("mitte")) return Qt::MiddleButton;
    return Qt::LeftButton;
}

// Steps without a modifier simply lack the word; execute() then passes an empty string, which
// gives no modifier.
Qt::KeyboardModifiers modsOf(const QString& Name) {
    if (Name == QLatin1String("shift")) return Qt::ShiftModifier;
    if (Name == QLatin1String("strg")) return Qt::ControlModifier;
    if (Name == QLatin1String("alt")) return Qt::AltModifier;
    return Qt::NoModifier;
}

// Name is the word written after "taste" in a step. It must not contain a blank, as steps are
// split there, and it must stay unique, since execute() stops at the first match.
struct TKey {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
};
const TKey Keys[] = {{"Entf", Qt::Key_Delete, Qt::NoModifier},   {"Strg+Entf", Qt::Key_Delete, Qt::ControlModifier},   {"Esc", Qt::Key_Escape, Qt::NoModifier},
                     {"Enter", Qt::Key_Return, Qt::NoModifier},   {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
                     {"Hoch", Qt::Key_Up, Qt::NoModifier},        {"Runter", Qt::Key_Down, Qt::NoModifier},
                     {"Links", Qt::Key_Left, Qt::NoModifier},     {"Rechts", Qt::Key_Right, Qt::NoModifier},
                     {"Strg+Z", Qt::Key_Z, Qt::ControlModifier},  {"Strg+Y", Qt::Key_Y, Qt::ControlModifier},
                     {"Strg+C", Qt::Key_C, Qt::ControlModifier},  {"Strg+V", Qt::Key_V, Qt::ControlModifier},
                     {"Strg+X", Qt::Key_X, Qt::ControlModifier},  {"Strg++", Qt::Key_Plus, Qt::ControlModifier},
                     {"Strg+-", Qt::Key_Minus, Qt::ControlModifier}, {"Tab", Qt::Key_Tab, Qt::NoModifier},
                     {"a", Qt::Key_A, Qt::NoModifier},            {"5", Qt::Key_5, Qt::NoModifier}};

/// The project file of the rich start: the example with a soil body whose points hang on layers of two
/// boreholes, a diagram beside a log, an embedded picture on a borehole and on the drawing sheet, and
/// a free text on the sheet.
QByteArray makeRichProject(const QString& Example, const QString& Folder) {
    // Gives an empty array when the example cannot be opened or the result cannot be read back.
    // The changes are made on the loaded project, which is then written to a file of its own in
    // Folder; the example itself is not written to.
    TProjectOpenResult r = TProject::Open(Example);
    if (!r.Project) return {};
    TProject& p = *r.Project;
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(30, 120, 200));
    const QString png = QDir(Folder).filePath(QStringLiteral("rich-bild.png"));
    image.save(png);
    if (TProfil* b = p.Profil(2)) {
        p.SetActiv(b);
        b->AddSymbol(ssDiagram);
    }
    if (TProfil* b = p.Profil(1)) {
        auto ole = std::make_unique<TOLEItem>();
        // The item is released from its unique_ptr only after a successful insertion. Otherwise
        // the pointer still owns it and destroys it at the end of the block.
        if (ole->InsertFromFile(png) == 1) b->AddDrawItem(ole.release());
    }
    if (TDrawing* sheet = p.Drawing()) {
        auto ole = std::make_unique<TOLEItem>();
        if (ole->InsertFromFile(png) == 1) sheet->PasteItem(ole.release());
        sheet->AddSymbol(ssFreeText);
        sheet->CurItem = nullptr;
    }
    if (TSchnitt* s = p.Schnitt(); s && s->Count() >= 2 && s->StartLine(ltCrossLayer)) {
        if (auto* body = dynamic_cast<TSoilPolygon*>(s->CurItem)) {
            TProfil* a = s->Profil(0);
            TProfil* b = s->Profil(1);
            // The corners go round the body: across from the first borehole to the second at layer
            // 1, down to layer 2, and back across. Listing both points of one borehole after both
            // of the other in the same order would make the outline cross itself.
            const std::pair<TProfil*, int> corners[] = {{a, 1}, {b, 1}, {b, 2}, {a, 2}};
            for (const auto& [hole, layer] : corners) {
                // Layers are counted from 0, so index 2 needs at least three layers. A corner that
                // has no layer to hang on is left out and the body gets fewer points.
                if (!hole || hole->NumLayers() <= layer) continue;
                auto* point = dynamic_cast<THookPoint*>(body->MakePoint(0, 0));
                if (!point) continue;
                body->LinePoints().Add(point);
                point->HookTo(hole, hole->Layer(layer), false, hole == b);
                point->SetX(point->GetX());
                point->SetZ(point->GetZ());
            }
            body->SetMarked(false);
        }
        // The selection is cleared before saving, so that the project is not written with the new
        // body as its current item.
        s->CurItem = nullptr;
    }
    const QString file = QDir(Folder).filePath(QStringLiteral("rich-bau.KVD"));
    p.SaveToStream(file);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns an object into text with one fact per line, which lets fileCheck() compare two projects
// and name the first line that differs.
QString dumpOf(const TObject* Obj) {
    TObjectDumper d;
    d.Object(QString(), Obj);
    return d.Text();
}

} // namespace

// --- the run ---

/// Takes what the program hands to the desktop (addresses, documents) instead of a browser.
class TUrlSink : public QObject {
    Q_OBJECT
public:
    QStringList Urls;
public slots:
    // QDesktopServices finds this slot by the name "Open" given as a string in start(). Renaming
    // it or taking it out of the slots would still compile, but addresses would no longer arrive
    // here.
    void Open(const QUrl& Url) { Urls << Url.toString(); }
};

/// The message service of a run: every message and question goes to the run's answers.
class TForwardingAnswers : public IMessageService {
public:
    explicit TForwardingAnswers(TWindowHarness::TImpl* Run) : FRun(Run) {}
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons);

private:
    // Not owned. The run has to outlive this service, and its destructor therefore takes the
    // service out of use.
    TWindowHarness::TImpl* FRun;
};

// Holds the whole state of a run. It is a QObject so that it can filter the application's events
// and serve as the context of its timers: a timer still waiting when the object is destroyed is
// dropped and does not call into freed memory.
class TWindowHarness::TImpl : public QObject {
public:
    TImpl() {
        FWork.setAutoRemove(true);
        // Installed on the application, the filter sees the events of every widget. That is how
        // windows are noticed which the program opens from deep inside a command.
        qApp->installEventFilter(this);
    }
    ~TImpl() override {
        // The filter goes first, so that windows shown while the run is being torn down no longer
        // schedule answers.
        qApp->removeEventFilter(this);
        stop();
        // The handlers point to FUrls, a member of this object, and must be gone before it is.
        // Without a start none were set.
        if (FStarted)
            for (const char* scheme : {"http", "https", "file", "mailto"})
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        SetMessageService(std::move(FPrevMessages));
    }

    // --- start ---

    void start(TStartProject Project);
    void stop();

    // --- the steps ---

    /// A random step as a line, for the window as it is now; empty when none fits.
    QString generate();
    /// Does a line (a step) and records it; then the checks.
    void doStep(const QString& Line);
    void execute(const QString& Line);
    QStringList check();

    // --- answers: questions, dialogs, menus (the IMessageService and the event filter) ---

    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void answerWindow(QPointer<QWidget> W, int Round);
    /// The next answer of a kind: drawn (and recorded) in a random run, taken from the lines in a
    /// replay; Draw gives the answer's text (after the kind), empty for the kind's default.
    QString answer(const QString& Kind, const std::function<QString()>& Draw);

    // --- what the steps need ---

    void record(const QString& Line) {
        FLines << Line;
        if (FEcho) std::fprintf(stderr, "harness: %s\n", Line.toUtf8().constData());
    }
    /// A line is matched with the view it would run in before it ("v7 befehl ActionEditDelete").
    bool disabled(const QString& Line) const {
        // The match is on a part of the line, so "befehl ActionEdit" switches off every command
        // whose key begins that way, in each view, while a leading "v7 " limits an entry to one
        // view. Trimming lets indented answer lines match in the same form.
        const QString inView =
            QStringLiteral("v%1 ").arg(FForm ? int(FForm->ViewMode()) : 0) + Line.trimmed();
        for (const QString& d : FDisabled)
            if (inView.contains(d)) return true;
        return false;
    }
    // In a replay there are no choices and the result is 0. The generating methods are meant for
    // random runs only.
    uint32_t take(uint32_t Bound) { return FChoices ? FChoices->Take(Bound) : 0; }
    // List must not be empty: take(0) gives 0, and element 0 would then be read from nothing.
    // Callers test for that first.
    template <class T> const T& pick(const std::vector<T>& List) { return List[take(uint32_t(List.size()))]; }
    QString pickText() { return typedTexts().at(int(take(uint32_t(typedTexts().size())))); }
    std::vector<QAction*> offeredCommands();
    QAction* offered(const QString& Key);
    std::vector<QPoint> hotPoints();
    QPoint sheetPoint();
    QString generateDeferred();
    void scheduleDeferred(int Round);
    void settle();
    void automationCall(const QStringList& W);
    QString generateAutomation();
    QStringList fileCheck();
    QString poolFile(bool Save);
    QString generateWindowStep();
    void windowStep(const QStringList& W);

    // Declared before the window and the server, so it is destroyed after them and its files exist
    // for as long as they may be used.
    QTemporaryDir FWork;
    std::unique_ptr<TFrameForm> FForm;
    // Built with a reference to the window, so it has to go before the window. Both stop() and the
    // order of these members see to that.
    std::unique_ptr<automation::TAutomationServer> FServer;
    /// The server's message service while the window's answers are installed, and the other way round.
    std::unique_ptr<IMessageService> FServerMessages;
    /// The message service before the first start, given back by Stop.
    std::unique_ptr<IMessageService> FPrevMessages;
    // The global symbol library as it was before the window was built. Not owned here; stop() puts
    // it back once the window is gone.
    TSymbolList* FOldLibrary = nullptr;
    TUrlSink FUrls;
    QByteArray FRichProject;
    // Set by the first start and kept across stops: the sample files and the address handlers are
    // set up just once per harness.
    bool FStarted = false;

    TChoices* FChoices = nullptr; ///< a random run's choices; null in a replay
    QStringList FReplay;          ///< a replay's lines not done yet
    QStringList FLines;           ///< what was done
    bool FEcho = false;
    QStringList FDisabled;
    // Deferred steps scheduled but not begun. settle() keeps the event loop going while this is
    // above zero, so that such a step still counts to the step that caused it.
    int FDeferredPending = 0;
    // True while a deferred step executes. A print started by it then schedules no further
    // deferred step, which could otherwise go on without end.
    bool FInDeferred = false;
    // Reset by doStep() for each step; Show() uses it to end a question that keeps coming back.
    int FQuestionsThisStep = 0;
    // Object paths the automation steps may address. Entry 0 is the application and stays; the
    // others are collected from replies and the list is held to 40.
    QStringList FKnownPaths;
};

// Can be called repeatedly: without a server or window the parts concerned are skipped. The server
// is destroyed before the window it refers to.
void TWindowHarness::TImpl::stop() {
    if (FServer) {
        // the server's own message service goes back in, so that the server frees it
        SetMessageService(std::move(FServerMessages));
        FServer.reset();
    }
    if (FForm) {
        // The changes of the run are given up, so the mark is cleared before the window is
        // destroyed.
        FForm->SetIsModified(false);
        FForm.reset();
        SymbolLibrary = FOldLibrary;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    // Objects given to deleteLater() are not reliably deleted by processEvents() when it is called
    // outside their event loop. Sending these events by type makes sure that closed windows do not
    // reach into the next start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TWindowHarness::TImpl::start(TStartProject Project) {
    // Each start begins from nothing, also when the caller did not stop the run before.
    stop();
    const QDir work(FWork.path());
    if (!FStarted) {
        FStarted = true;
        // Relative file names, such as those in some automation steps, then lead into the
        // temporary folder.
        QDir::setCurrent(FWork.path());
        QDir().mkpath(DataFolder());
        InstallShippedData(ShippedDataFolder(), DataFolder());
        RegisterProgramServices(true);
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &FUrls, "Open");
        SetOleOpenHook([](const QString&) { return true; });
        // the files a user picks in the file dialogs
        const QString example = QDir(ShippedDataFolder()).filePath(QStringLiteral("examples/Beispielprojekt.KVD"));
        QFile::copy(example, work.filePath(QStringLiteral("Beispiel.KVD")));
        QFile::copy(QDir(ShippedDataFolder()).filePath(QStringLiteral("KV7Symbole.SYB")),
                    work.filePath(QStringLiteral("Andere.SYB")));
        FRichProject = makeRichProject(example, FWork.path());
        QFile rich(work.filePath(QStringLiteral("Reich.KVD")));
        if (rich.open(QIODevice::WriteOnly)) rich.write(FRichProject);
        // Opening for writing is enough to create the file; it is closed again with no content.
        QFile empty(work.filePath(QStringLiteral("leer.KVD")));
        if (empty.open(QIODevice::WriteOnly)) empty.close();
        // A fixed head of 11 bytes followed by 4000 pseudo-random ones. The seed is constant, so
        // the file is the same in every run and a recorded step list meets the same damage.
        QFile broken(work.filePath(QStringLiteral("kaputt.KVD")));
        if (broken.open(QIODevice::WriteOnly)) broken.write(SeedBytes(7, 4000).prepend("\x0aKoral Vist"));
        // The second column mixes ordinary numbers with a word, "nan" and 1e300, so that reading
        // the table has to cope with depths that are no usable number.
        QFile table(work.filePath(QStringLiteral("Schichten.txt")));
        if (table.open(QIODevice::WriteOnly))
            table.write("Nr\tTiefe\tBeschreibung\n1\t0,5\tMutterboden\n2\tacht\tSchluff\n3\t4,2\tKies, sandig\n"
                        "4\tnan\tTon\n5\t1e300\tSand\n");
        QImage picture(32, 20, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 40));
        picture.save(work.filePath(QStringLiteral("Bild.png")));
        QFile note(work.filePath(QStringLiteral("Notiz.txt")));
        if (note.open(QIODevice::WriteOnly)) note.write("Eine Notiz\n");
    }
    // the data folder and the settings as at a first start (a run before may have changed the lists
    // and the stratigraphy there), the settings in memory
    QDir(DataFolder()).removeRecursively();
    // removeRecursively() takes the folder itself away too, so it is made again before the data
    // goes in.
    QDir().mkpath(DataFolder());
    InstallShippedData(ShippedDataFolder(), DataFolder());
    SetRegistryStore(TRegistryStore::CreateMemory());
    // The assignments below come after the reset, which could otherwise undo them.
    ResetSettingsVariables();
    PrintPDF = true;
    SymbolLibraryFile = QDir(DataFolder()).filePath(QStringLiteral("KV7Symbole.SYB"));
    std::unique_ptr<IMessageService> before = SetMessageService(std::make_unique<TForwardingAnswers>(this));
    // Only the first service found is kept. On a start that follows another without Stop(), the
    // service in place is already one of the run's own and must not be taken for the program's.
    if (!FPrevMessages) FPrevMessages = std::move(before);
    // Has to be read before the window is built, as stop() gives this value back after destroying
    // it.
    FOldLibrary = SymbolLibrary;
    SetProjectFactory({});
    TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    FForm = std::make_unique<TFrameForm>(std::move(o));
    if (TExportCommands* e = FForm->ExportCommands()) {
        // No other program is started from here on: the hook reports a failed start instead, while
        // opening a document or an address reports success without doing anything.
        e->StartDetached = [](const QString&, const QStringList&) { return false; };
        e->OpenDocument = [](const QString&) { return true; };
    }
    FForm->HelpCommands().OpenUrl = [](const QUrl&) { return true; };
    // Mouse steps are recorded in pixels of the drawing area. A fixed window size lets the same
    // numbers hit the same things in a replay.
    FForm->resize(1400, 1000);
    FForm->show();
    // a client of the automation server works beside the user; its messages go to its log
    FServer = std::make_unique<automation::TAutomationServer>(*FForm);
    // The server has put in a message service of its own. It is taken out and kept for
    // automationCall(), and the run's service answers the user's steps in the meantime.
    FServerMessages = SetMessageService(std::make_unique<TForwardingAnswers>(this));
    FKnownPaths = {QString::fromLatin1(automation::RootPath) + QStringLiteral("/App")};
    const QString file = work.filePath(QStringLiteral("Projekt.KVD"));
    // QFile::copy() does not overwrite, and an earlier run may have saved its changes under this
    // name. The run works on a copy, so the sample file stays as it was.
    QFile::remove(file);
    QFile::copy(work.filePath(Project == TStartProject::Rich ? QStringLiteral("Reich.KVD")
                                                             : QStringLiteral("Beispiel.KVD")),
                file);
    // A copied file takes over the permissions of its source, which may be read-only. Saving the
    // project needs write access.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FForm->Open(file);
    // Assigned, not appended, and only after opening: the record of the run before and anything
    // recorded while the project was loading are dropped. Replay() skips this line, so its caller
    // has to start with the matching project.
    FLines = {Project == TStartProject::Rich ? QStringLiteral("start reich") : QStringLiteral("start beispiel")};
    settle();
}

TMsgAnswer TForwardingAnswers::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    return FRun->Show(Kind, Text, Buttons);
}

// --- answers ---

QString TWindowHarness::TImpl::answer(const QString& Kind, const std::function<QString()>& Draw) {
    // Both modes end alike when there is no answer: an empty string, which the callers turn into
    // their default.
    if (!FChoices) {
        // a replay: the next line when it answers this kind, else the kind's default
        if (!FReplay.isEmpty() && FReplay.first().startsWith(QStringLiteral("  antwort ") + Kind + QLatin1Char(' '))) {
            const QString line = FReplay.takeFirst();
            record(line);
            // Cuts off the prefix and leaves the answer. For "  antwort frage Ja Text" that is 10
            // + 5 + 1 = 16 characters, and "Ja Text" remains.
            return line.mid(QStringLiteral("  antwort ").size() + Kind.size() + 1);
        }
        return {};
    }
    QString a = Draw();
    // Nothing is recorded when the default applies, neither here nor for a disabled answer below.
    // A replay finds no line at that point and takes the same default, so the two stay in step.
    if (a.isEmpty()) return {};
    const QString line = QStringLiteral("  antwort ") + Kind + QLatin1Char(' ') + a;
    if (disabled(line)) return {};
    record(line);
    return a;
}

TMsgAnswer TWindowHarness::TImpl::Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) {
    // A message with a single button leaves nothing to decide. It uses up no choice, leaves no
    // line and does not count as a question.
    if (Buttons == TMsgButtons::Ok) return mrOk;
    Q_UNUSED(Kind);
    struct TChoice {
        const char* Name;
        TMsgAnswer Answer;
    };
    std::vector<TChoice> choices;
    switch (Buttons) {
    case TMsgButtons::OkCancel: choices = {{"OK", mrOk}, {"Abbrechen", mrCancel}}; break;
    case TMsgButtons::YesNo: choices = {{"Ja", mrYes}, {"Nein", mrNo}}; break;
    case TMsgButtons::YesNoCancel: choices = {{"Ja", mrYes}, {"Nein", mrNo}, {"Abbrechen", mrCancel}}; break;
    case TMsgButtons::RetryCancel: choices = {{"Wiederholen", mrRetry}, {"Abbrechen", mrCancel}}; break;
    case TMsgButtons::Ok: break;
    }
    // a question asked again and again (Retry) is ended the way that ends it
    const bool last = ++FQuestionsThisStep > 6;
    // "No" where there is no cancel button, else "Cancel", which also ends a retry loop. From the
    // seventh question of a step on this is the result, whatever the choices or the replayed line
    // say.
    const TMsgAnswer fallback = Buttons == TMsgButtons::YesNo ? mrNo : mrCancel;
    const QString a = answer(QStringLiteral("frage"), [&]() -> QString {
        if (last) return {};
        // The first 60 characters of the question are added for the reader only; the comparison
        // below looks at the name of the button. An answer that is not among this question's
        // buttons gives the fallback.
        return QString::fromLatin1(choices[take(uint32_t(choices.size()))].Name) + QStringLiteral(" ") +
               word(Text.left(60));
    });
    for (const TChoice& c : choices)
        if (a.startsWith(QString::fromLatin1(c.Name) + QLatin1Char(' ')) || a == QString::fromLatin1(c.Name))
            return last ? fallback : c.Answer;
    return fallback;
}

bool TWindowHarness::TImpl::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(Watched);
        // a menu that popped up, and a window that takes the input of the others, are answered
        if (w->isWindow() && (qobject_cast<QMenu*>(w) || w->isModal()) && w != FForm.get()) {
            // The window may be destroyed before the timer fires, for example when the program
            // closes it itself. QPointer then turns null.
            QPointer<QWidget> p(w);
            // The Show event arrives before the window's own event loop runs. With a zero timer
            // the answer is given inside that loop, where closing the window ends it as a user's
            // click would.
            QTimer::singleShot(0, this, [this, p] { answerWindow(p, 0); });
        }
    }
    return QObject::eventFilter(Watched, Event);
}

// The names to open exist in the working folder from the first start, except "fehlt.KVD", which
// stands for a missing file. The names to save under include the open project's own file.
QString TWindowHarness::TImpl::poolFile(bool Save) {
    static const char* const open[] = {"Beispiel.KVD", "Reich.KVD", "leer.KVD", "kaputt.KVD", "Schichten.txt",
                                       "Bild.png", "Notiz.txt", "Andere.SYB", "fehlt.KVD"};
    static const char* const save[] = {"neu.KVD", "Projekt.KVD", "ausgabe.pdf", "bild.png", "tabelle.xlsx",
                                       "tabelle.txt", "zeichnung.dxf", "bild.wmf"};
    return Save ? QString::fromLatin1(save[take(std::size(save))]) : QString::fromLatin1(open[take(std::size(open))]);
}

// Answers a menu, a file dialog or another modal window, and comes back through a timer with Round
// + 1 while it stays open. Waiting counts as a round too: a dialog that had to wait ten rounds
// below another one is closed at its first turn.
void TWindowHarness::TImpl::answerWindow(QPointer<QWidget> W, int Round) {
    if (!W || !W->isVisible()) return;
    // the topmost one first: one above it is answered before it
    if (auto* m = qobject_cast<QMenu*>(W.data())) {
        if (QApplication::activePopupWidget() != m) {
            if (Round < 50) QTimer::singleShot(0, this, [this, W, Round] { answerWindow(W, Round + 1); });
            return;
        }
        std::vector<QAction*> entries;
        menuEntries(m, entries);
        const QString a = answer(QStringLiteral("menü"), [&]() -> QString {
            // One time in eight the menu is closed without a command. For an empty menu that is
            // the only answer, and no choice is used up.
            if (entries.empty() || take(8) == 0) return QStringLiteral("schließen");
            return commandKey(pick(entries));
        });
        // Stays null for "schließen", for the empty default and for a key the menu does not offer
        // now; the menu is then just closed.
        QAction* chosen = nullptr;
        for (QAction* e : entries)
            if (commandKey(e) == a) chosen = e;
        // the menu closes before its command runs, as it does for a click
        for (QWidget* p = QApplication::activePopupWidget(); p; p = QApplication::activePopupWidget())
            p->close();
        // answer() does not test replayed lines against the disabled list, so the key is tested
        // here once more. An entry that names the command without "befehl" takes effect here as
        // well.
        if (chosen && !disabled(a)) chosen->trigger();
        return;
    }
    if (QApplication::activeModalWidget() != W.data() || QApplication::activePopupWidget()) {
        if (Round < 200) QTimer::singleShot(0, this, [this, W, Round] { answerWindow(W, Round + 1); });
        return;
    }
    const QString title = windowName(W);
    if (auto* f = qobject_cast<QFileDialog*>(W.data())) {
        const bool save = f->acceptMode() == QFileDialog::AcceptSave;
        const QString a = answer(QStringLiteral("datei"), [&]() -> QString {
            if (take(6) == 0) return QStringLiteral("abbrechen");
            return poolFile(save);
        });
        if (a.isEmpty() || a == QLatin1String("abbrechen")) {
            f->reject();
            return;
        }
        // The recorded name is relative; the dialog gets the full path, whichever folder it
        // currently shows.
        f->selectFile(QDir(FWork.path()).filePath(a));
        // QFileDialog declares accept() as protected, QDialog as public. The cast only makes the
        // call possible: accept() is virtual, so the file dialog's own version with its checks
        // runs.
        static_cast<QDialog*>(f)->accept();
        // a name the dialog refuses (a file that is not there): the dialog asks again
        if (W && W->isVisible()) {
            QPointer<QWidget> p(W);
            if (Round < 4)
                QTimer::singleShot(0, this, [this, p, Round] { answerWindow(p, Round + 1); });
            else
                f->reject();
        }
        return;
    }
    // The lists are built before the answer is drawn and used again to carry it out, so a number
    // in the answer means the same widget in both places.
    const std::vector<QAbstractButton*> buttons = buttonsOf(W);
    const std::vector<QLineEdit*> fields = fieldsOf(W);
    // a few changes, then the dialog is closed one way or the other
    const bool closeNow = Round >= 4;
    // Of six values, 0 accepts, 1 cancels, 2 and 3 press a button, 4 and 5 fill in a field.
    // Without buttons the values 2 and 3 go on to the fields, and without fields the dialog is
    // accepted. From round 4 on only 0 and 1 can be drawn.
    const QString a = answer(QStringLiteral("dialog"), [&]() -> QString {
        const uint32_t k = take(closeNow ? 2 : 6);
        if (k == 0) return QStringLiteral("ok ") + title;
        if (k == 1) return QStringLiteral("abbrechen ") + title;
        if (k <= 3 && !buttons.empty()) {
            const uint32_t i = take(uint32_t(buttons.size()));
            // The two texts are put in with one call of arg(). With separate calls a percent
            // escape such as "%20" in the button's text could be taken for a place marker by the
            // next call.
            return QStringLiteral("knopf %1 %2 %3").arg(i).arg(word(buttons[i]->text()), title);
        }
        if (!fields.empty()) {
            const uint32_t i = take(uint32_t(fields.size()));
            return QStringLiteral("feld %1 %2 %3").arg(i).arg(word(pickText()), title);
        }
        return QStringLiteral("ok ") + title;
    });
    // An empty answer splits into one empty word. It matches none of the names below and ends up
    // as Escape, so the default of a dialog is to cancel it.
    const QStringList w = a.split(QLatin1Char(' '));
    auto again = [&] {
        QPointer<QWidget> p(W);
        QTimer::singleShot(0, this, [this, p, Round] { answerWindow(p, Round + 1); });
    };
    if (w.first() == QLatin1String("knopf") && w.size() >= 2) {
        const int i = w.at(1).toInt();
        // In a replay the dialog may have fewer buttons than when the line was recorded. A number
        // out of range then falls through to the Escape key below instead of reading past the
        // list.
        if (i >= 0 && i < int(buttons.size())) {
            // Scheduled before the click, because the click may open a further dialog and return
            // only after that is closed, or may destroy this one. The waiting call finds out
            // through its QPointer.
            again();
            buttons[size_t(i)]->click();
            return;
        }
    } else if (w.first() == QLatin1String("feld") && w.size() >= 3) {
        const int i = w.at(1).toInt();
        if (i >= 0 && i < int(fields.size())) {
            again();
            QLineEdit* e = fields[size_t(i)];
            e->setFocus();
            // Inserting over the selection replaces the old text and passes through the field's
            // validator, as typing does. setText() would not ask the validator.
            e->selectAll();
            e->insert(unword(w.at(2)));
            // The focus stays in the field, so Qt does not send this signal by itself; handlers
            // that take over the value wait for it.
            emit e->editingFinished();
            return;
        }
    }
    // Enter and Escape, as a user ends a dialog; one that stays open is asked again, and in the end
    // it is closed as the window's close button closes it
    const bool ok = w.first() == QLatin1String("ok");
    if (Round >= 10) {
        if (auto* dlg = qobject_cast<QDialog*>(W.data()))
            dlg->reject();
        else
            W->close();
        return;
    }
    again();
    const int key = ok ? Qt::Key_Return : Qt::Key_Escape;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(W, &press);
    // The key press may already have ended and destroyed the window; W is then null and the
    // release has no receiver.
    if (!W) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(W, &release);
}

// --- what a user can reach ---

std::vector<QAction*> TWindowHarness::TImpl::offeredCommands() {
    // Collected anew at each call, as which commands are offered depends on the state of the
    // window. Commands that leave the program are taken out here, which covers random steps and
    // replays alike.
    std::vector<QAction*> out;
    if (!FForm) return out;
    for (const auto& [key, a] : test::OfferedCommands(*FForm))
        if (!leavesProgram(commandKey(a))) out.push_back(a);
    return out;
}

// Gives null when the command is not offered at this moment. execute() then passes over the step,
// so a recorded list can go on after a changed start.
QAction* TWindowHarness::TImpl::offered(const QString& Key) {
    for (QAction* a : offeredCommands())
        if (commandKey(a) == Key) return a;
    return nullptr;
}

/// Points of the sheet over something (sampled on a grid), where clicks do most.
std::vector<QPoint> TWindowHarness::TImpl::hotPoints() {
    std::vector<QPoint> out;
    IOpenProject* p = FForm ? FForm->Project() : nullptr;
    QWidget* box = FForm ? FForm->PaintBoxD2 : nullptr;
    if (!p || !box || !box->isVisible()) return out;
    // Samples 11 by 15 inner points and leaves out the edges. With a width of 1200 the columns lie
    // at 100, 200 and so on to 1100. The hit test relies on shapes made by drawing, which settle()
    // brings about after each step.
    for (int gy = 1; gy < 16; ++gy)
        for (int gx = 1; gx < 12; ++gx) {
            const QPoint at(box->width() * gx / 12, box->height() * gy / 16);
            if (p->HitTest(TD2DPoint2F{float(at.x()), float(at.y())}, FForm->Transform)) out.push_back(at);
        }
    return out;
}

QPoint TWindowHarness::TImpl::sheetPoint() {
    QWidget* box = FForm->PaintBoxD2;
    // Two times in three a point over something is taken, moved by up to 4 pixels each way so that
    // edges and handles are hit too. Otherwise, or when nothing is hit on the grid, the point lies
    // anywhere on the sheet.
    if (take(3) != 0) {
        const std::vector<QPoint> hot = hotPoints();
        if (!hot.empty()) {
            const QPoint p = pick(hot);
            return p + QPoint(int(take(9)) - 4, int(take(9)) - 4);
        }
    }
    return QPoint(int(take(uint32_t(std::max(1, box->width())))), int(take(uint32_t(std::max(1, box->height())))));
}

// --- generating steps ---

QString TWindowHarness::TImpl::generate() {
    if (!FForm) return {};
    const bool open = FForm->Project() != nullptr;
    // The limits below are percentages: a value under 24 gives a command, 42 to 58 the sheet, 59
    // to 71 the inspector. A group that has nothing to offer mostly falls through to the next one,
    // so 45 with a hidden sheet goes on to the inspector. Without a project only commands are
    // drawn.
    const uint32_t kind = take(100);
    auto mods = [this] {
        static const char* const m[] = {"", " shift", " strg", " alt"};
        // Seven times in ten no modifier: 0 to 6 give the empty text, 7 to 9 give m[1] to m[3], so
        // 8 is " strg". The leading blank is part of the text because it is appended directly to
        // the last number.
        const uint32_t k = take(10);
        return QString::fromLatin1(k < 7 ? m[0] : m[k - 6]);
    };
    if (!open || kind < 24) {
        const std::vector<QAction*> commands = offeredCommands();
        if (commands.empty()) return {};
        return QStringLiteral("befehl ") + commandKey(pick(commands));
    }
    if (kind < 30) {
        // the edit menu, what users reach for most
        std::vector<QAction*> edit;
        menuEntries(FForm->EditMenu, edit);
        if (!edit.empty()) return QStringLiteral("befehl ") + commandKey(pick(edit));
    }
    if (kind < 35) {
        // printing, with a command that comes while it prints
        std::vector<QAction*> prints;
        for (QAction* a : offeredCommands())
            if (printsSomething(commandKey(a))) prints.push_back(a);
        if (!prints.empty()) return QStringLiteral("befehl ") + commandKey(pick(prints));
    }
    if (kind < 42) return QStringLiteral("ansicht %1").arg(take(8));
    QWidget* box = FForm->PaintBoxD2;
    const bool sheet = box && box->isVisible();
    if (kind < 59 && sheet) {
        static const char* const buttons[] = {"links", "links", "rechts", "mitte"};
        const QPoint a = sheetPoint();
        switch (take(6)) {
        case 0:
        case 1: return QStringLiteral("maus %1 %2 %3%4").arg(QLatin1String(buttons[take(4)])).arg(a.x()).arg(a.y()).arg(mods());
        case 2: return QStringLiteral("doppel %1 %2").arg(a.x()).arg(a.y());
        case 3: {
            // Half of the drags end at another sheet point, the others within 40 pixels of the
            // start, which gives the small movements of a user shifting something a little.
            const QPoint b = take(2) ? sheetPoint() : a + QPoint(int(take(81)) - 40, int(take(81)) - 40);
            return QStringLiteral("ziehen %1 %2 %3 %4 %5%6")
                .arg(QLatin1String(buttons[take(4)]))
                .arg(a.x())
                .arg(a.y())
                .arg(b.x())
                .arg(b.y())
                .arg(mods());
        }
        case 4: return QStringLiteral("rad %1 %2 %3").arg(a.x()).arg(a.y()).arg(int(take(7)) - 3);
        default: return QStringLiteral("bewegen %1 %2").arg(a.x()).arg(a.y());
        }
    }
    if (kind < 72) {
        // the property inspector: a visible item of a visible panel
        std::vector<std::pair<int, int>> items;
        if (FForm->PropBar && FForm->IBProp->isVisible())
            for (int p = 0; p < FForm->PropBar->PanelCount(); ++p) {
                const TInspectorPanel* panel = FForm->PropBar->Panel(p);
                if (!panel->Visible) continue;
                for (int i = 0; i < panel->ItemCount(); ++i)
                    if (panel->Item(i)->Visible) items.emplace_back(p, i);
            }
        if (!items.empty()) {
            const auto [p, i] = pick(items);
            const TInspectorItem* item = FForm->PropBar->Panel(p)->Item(i);
            switch (item->PropertyType) {
            case ptButton:
            case ptPropButton:
            case ptTextButton:
                // The other half of the time a button item falls through to the text below and
                // gets a value, as its field may be typed into as well.
                if (take(2)) return QStringLiteral("knopf %1 %2").arg(p).arg(i);
                break;
            case ptBoolean: return QStringLiteral("haken %1 %2").arg(p).arg(i);
            case ptColor:
            case ptFixedColor: {
                static const int colours[] = {0, 0xff, 0xffffff, -1, 0x1fffffff, 0x7fffffff};
                return QStringLiteral("farbe %1 %2 %3").arg(p).arg(i).arg(colours[take(std::size(colours))]);
            }
            default: break;
            }
            QString value = pickText();
            // Two times in three the value comes from the item's own list, if it has one;
            // otherwise the typed text stays, which need not be in the list.
            if (item->Values.Count() > 0 && take(3) != 0) value = item->Values.Strings(int(take(uint32_t(item->Values.Count()))));
            return QStringLiteral("feld %1 %2 %3").arg(p).arg(i).arg(word(value));
        }
    }
    if (kind < 79) {
        // Outside the table view this step only switches to it. Cells are reached by later steps,
        // once the view has changed.
        if (FForm->ViewMode() != vmTable) return QStringLiteral("ansicht %1").arg(int(vmTable));
        TLayerGrid* g = FForm->GridLayers;
        const int rows = g->rowCount(), cols = g->columnCount();
        if (rows <= 0 || cols <= 1) return {};
        // Column 0 is not drawn, in line with execute(), which refuses it. The row may come out
        // one past the end and is limited below: with 5 rows a drawn 5 becomes row 4, so the last
        // row is hit twice as often.
        const int r = int(take(uint32_t(rows + 1))), c = 1 + int(take(uint32_t(cols - 1)));
        if (take(2)) {
            // whole rows, or a block of cells
            const bool rows_ = take(2) != 0;
            const int c1 = rows_ ? 1 : c;
            const int r2 = std::min(rows - 1, r + int(take(3)));
            const int c2 = rows_ ? cols - 1 : std::min(cols - 1, c + int(take(uint32_t(cols))));
            return QStringLiteral("auswahl %1 %2 %3 %4").arg(std::min(r, rows - 1)).arg(c1).arg(r2).arg(c2);
        }
        return QStringLiteral("zelle %1 %2 %3").arg(std::min(r, rows - 1)).arg(c).arg(word(pickText()));
    }
    if (kind < 84) {
        const uint32_t k = take(uint32_t(std::size(Keys)));
        return QStringLiteral("taste %1 %2").arg(QString::fromLatin1(Keys[k].Name), take(2) ? QStringLiteral("blatt") : QStringLiteral("fokus"));
    }
    if (kind < 89) {
        // Two of four values open the sheet's menu, 2 the inspector's and 3 the table's. With the
        // sheet hidden 0 and 1 also lead to the table.
        const uint32_t k = take(4);
        if (k < 2 && sheet) {
            const QPoint a = sheetPoint();
            return QStringLiteral("kontext blatt %1 %2").arg(a.x()).arg(a.y());
        }
        return QStringLiteral("kontext %1").arg(QLatin1String(k == 2 ? "inspektor" : "tabelle"));
    }
    if (kind < 94) return generateAutomation();
    if (kind < 97) return generateWindowStep();
    if (kind < 99) {
        const TNavigatorCommands& nav = FForm->NavigatorCommands();
        const int p = int(take(3));
        if (nav.EntryCount(p) > 0) return QStringLiteral("navigator %1 %2").arg(p).arg(take(uint32_t(nav.EntryCount(p))));
        return {};
    }
    return QStringLiteral("bibliothek %1").arg(take(2));
}

QString TWindowHarness::TImpl::generateWindowStep() {
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != FForm.get() && w->isVisible() && !qobject_cast<QMenu*>(w) && !w->isModal()) windows.push_back(w);
    // Qt promises no order for its top-level windows. Sorting by name lets the same choices reach
    // the same window in each run.
    std::sort(windows.begin(), windows.end(), [](QWidget* A, QWidget* B) { return windowName(A) < windowName(B); });
    if (windows.empty()) return {};
    QWidget* w = pick(windows);
    const std::vector<QAbstractButton*> buttons = buttonsOf(w);
    const std::vector<QLineEdit*> fields = fieldsOf(w);
    // One in five closes the window and one in five fills in a field; the rest, and the second
    // case without fields, press a button.
    const uint32_t k = take(5);
    if (k == 0) return QStringLiteral("fenster %1 schließen").arg(windowName(w));
    if (k == 1 && !fields.empty())
        return QStringLiteral("fenster %1 feld %2 %3").arg(windowName(w)).arg(take(uint32_t(fields.size()))).arg(word(pickText()));
    if (buttons.empty()) return {};
    return QStringLiteral("fenster %1 knopf %2").arg(windowName(w)).arg(take(uint32_t(buttons.size())));
}

/// A deferred step: what arrives while a command (printing) lets window events run.
QString TWindowHarness::TImpl::generateDeferred() {
    static const char* const keys[] = {"ActionFileClose", "ActionFileNew", "ActionFileOpen", "ActionEditDelete",
                                       "ActionEditUndo", "ActionFilePrintProject", "ActionFilePDF"};
    // Seven in ten are commands that close or replace the project, change it, or print again while
    // the first command is still at work. The others are any step that fits the window.
    if (take(10) < 7) return QStringLiteral("befehl ") + QString::fromLatin1(keys[take(std::size(keys))]);
    return generate();
}

QString TWindowHarness::TImpl::generateAutomation() {
    if (FKnownPaths.isEmpty()) return {};
    const QString path = FKnownPaths.at(int(take(uint32_t(FKnownPaths.size()))));
    // Field 0 is the empty part before the leading slash, so field 4 is the fourth component of
    // the path. It names the kind of object; a name that is not recognised is treated as the
    // application.
    const QString kindName = path.section(QLatin1Char('/'), 4, 4);
    using automation::TKind;
    TKind kind = TKind::App;
    for (TKind k : {TKind::App, TKind::Doc, TKind::Borehole, TKind::Layer, TKind::Symbol, TKind::Well})
        if (automation::KindName(k) == kindName) kind = k;
    const automation::TInterface& i = automation::InterfaceOf(kind);
    // Each value carries its type as a prefix, such as "i:5" or "b:1". automationCall() needs it,
    // because the line alone would not tell a number from a text of digits.
    auto value = [this](const QString& Type) -> QString {
        if (Type == QLatin1String("i")) {
            static const int ints[] = {0, 1, 2, 3, 5, -1, 100, 1000000, INT_MAX, INT_MIN};
            return QStringLiteral("i:%1").arg(ints[take(std::size(ints))]);
        }
        if (Type == QLatin1String("d")) {
            static const char* const reals[] = {"0", "1.5", "-2", "12.25", "1e300", "-1e300", "nan", "inf", "1e-300"};
            return QStringLiteral("d:") + QLatin1String(reals[take(std::size(reals))]);
        }
        if (Type == QLatin1String("b")) return QStringLiteral("b:%1").arg(take(2));
        // texts: typed ones, and the files of the working folder (relative and absolute)
        const uint32_t k = take(4);
        if (k == 0) return QStringLiteral("s:") + word(QDir(FWork.path()).filePath(poolFile(take(2) != 0)));
        if (k == 1) return QStringLiteral("s:") + word(poolFile(take(2) != 0));
        return QStringLiteral("s:") + word(pickText());
    };
    // The methods come first, then two places for each property, one to read and one to write.
    // With 3 methods and 2 properties n is 7; m = 6 gives (6 - 3) / 2 = 1, the second property,
    // and the odd remainder means writing.
    const uint32_t n = uint32_t(i.Methods.size() + i.Properties.size() * 2);
    if (n == 0) return {};
    const uint32_t m = take(n);
    if (m < i.Methods.size()) {
        const automation::TMethod& method = i.Methods[m];
        if (method.Name == QLatin1String("Release")) return {};
        QString line = QStringLiteral("auto %1 %2").arg(path, method.Name);
        for (const automation::TArg& a : method.In)
            line += QLatin1Char(' ') + value(a.Type);
        return line;
    }
    const automation::TProperty& p = i.Properties[(m - i.Methods.size()) / 2];
    // A property without a setter is read instead. So is one of type "o", the D-Bus type of an
    // object path, for which value() has no values.
    if ((m - i.Methods.size()) % 2 == 0 || !p.Set || p.Type.Type == QLatin1String("o"))
        return QStringLiteral("auto %1 get %2").arg(path, p.Name);
    return QStringLiteral("auto %1 set %2 %3").arg(path, p.Name, value(p.Type.Type));
}

void TWindowHarness::TImpl::automationCall(const QStringList& W) {
    if (!FServer || W.size() < 3) return;
    const QString path = W.at(1);
    const QString kindName = path.section(QLatin1Char('/'), 4, 4);
    using automation::TKind;
    TKind kind = TKind::App;
    for (TKind k : {TKind::App, TKind::Doc, TKind::Borehole, TKind::Layer, TKind::Symbol, TKind::Well})
        if (automation::KindName(k) == kindName) kind = k;
    const QString iface = QString::fromLatin1(automation::InterfacePrefix) + automation::InterfaceOf(kind).Name;
    // Turns "i:5" back into an int and "d:1.5" into a double, so the message carries the types the
    // interface declares. A text that is no number gives 0, and an unknown prefix is treated as a
    // text.
    auto value = [](const QString& Arg) -> QVariant {
        const QString v = Arg.mid(2);
        switch (Arg.isEmpty() ? ' ' : Arg.at(0).toLatin1()) {
        case 'i': return v.toInt();
        case 'd': return v.toDouble();
        case 'b': return v == QLatin1String("1");
        default: return unword(v);
        }
    };
    QDBusMessage m;
    const QString service = QString::fromLatin1(automation::ServiceName);
    if (W.at(2) == QLatin1String("get") && W.size() >= 4) {
        m = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"));
        m.setArguments({iface, W.at(3)});
    } else if (W.at(2) == QLatin1String("set") && W.size() >= 5) {
        m = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Set"));
        // Set of the standard properties interface takes its value as a variant, hence the
        // wrapping in QDBusVariant.
        m.setArguments({iface, W.at(3), QVariant::fromValue(QDBusVariant(value(W.at(4))))});
    } else {
        m = QDBusMessage::createMethodCall(service, path, iface, W.at(2));
        QVariantList args;
        for (int a = 3; a < W.size(); ++a)
            args << value(W.at(a));
        m.setArguments(args);
    }
    // the client's call is answered as the program answers one: its messages go to the log
    std::unique_ptr<IMessageService> mine = SetMessageService(std::move(FServerMessages));
    QDBusMessage reply;
    // The services must be exchanged back on this path too. FServerMessages has been moved from,
    // and without the exchange the run would go on with the server's service in place of its own.
    try {
        reply = FServer->Call(m);
    } catch (...) {
        FServerMessages = SetMessageService(std::move(mine));
        throw;
    }
    FServerMessages = SetMessageService(std::move(mine));
    // Object paths in the reply become targets for later steps. A method returns them directly, a
    // property read returns them inside a variant, so both forms are looked for.
    for (const QVariant& r : reply.arguments()) {
        QString o;
        if (r.canConvert<QDBusObjectPath>()) o = r.value<QDBusObjectPath>().path();
        if (r.canConvert<QDBusVariant>()) {
            const QVariant inner = r.value<QDBusVariant>().variant();
            if (inner.canConvert<QDBusObjectPath>()) o = inner.value<QDBusObjectPath>().path();
        }
        if (o.startsWith(QLatin1String(automation::RootPath)) && !FKnownPaths.contains(o)) {
            FKnownPaths << o;
            // Removes the oldest path after the application's, which sits at 0. Without the limit
            // long runs would draw mostly from objects that are long gone.
            if (FKnownPaths.size() > 40) FKnownPaths.removeAt(1);
        }
    }
}

// --- doing steps ---

void TWindowHarness::TImpl::scheduleDeferred(int Round) {
    // Counted on the first call only; the repeated calls belong to the same deferred step, which
    // is counted down once when it begins.
    if (Round == 0) ++FDeferredPending;
    QTimer::singleShot(0, this, [this, Round] {
        // it waits while a window takes the input (a dialog the print asks, a modal progress window): the
        // user reaches the main window only after it
        if (FForm && (QApplication::activeModalWidget() || QApplication::activePopupWidget()) && Round < 1000000) {
            scheduleDeferred(Round + 1);
            return;
        }
        --FDeferredPending;
        if (!FForm) return;
        QString line;
        if (FChoices) {
            // Drawn only now, so that the step fits the state the window has in the middle of the
            // command and not the one before it.
            line = generateDeferred();
        } else if (!FReplay.isEmpty() && FReplay.first().startsWith(QStringLiteral("  während "))) {
            line = FReplay.takeFirst().mid(QStringLiteral("  während ").size());
        }
        if (line.isEmpty() || disabled(QStringLiteral("während ") + line)) return;
        record(QStringLiteral("  während ") + line);
        FInDeferred = true;
        // Qt does not support exceptions that leave a handler called by its event loop, so they
        // end here. They are recorded like errors of an ordinary step.
        try {
            execute(line);
        } catch (const Exception& e) {
            record(QStringLiteral("  fehler ") + word(e.Message()));
        } catch (const std::exception& e) {
            record(QStringLiteral("  fehler ") + word(QString::fromLocal8Bit(e.what())));
        }
        FInDeferred = false;
    });
}

// At least three rounds are run, as handling one event often posts the next. Up to 200 follow
// while a deferred step, a modal window or a popup is still there; the limit keeps a window that
// will not close from holding the run.
void TWindowHarness::TImpl::settle() {
    for (int i = 0; i < 200 && (i < 3 || FDeferredPending > 0 || QApplication::activeModalWidget() ||
                                QApplication::activePopupWidget());
         ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // the sheet as the user sees it (its drawing makes the shapes the hit tests use)
    if (FForm && FForm->PaintBoxD2 && FForm->PaintBoxD2->isVisible()) FForm->PaintBoxD2->grab();
}

void TWindowHarness::TImpl::execute(const QString& Line) {
    // Empty parts are skipped, so leading blanks do no harm. A step that is unknown or does not
    // fit the present window does nothing, which lets shortened lists run without errors of their
    // own.
    const QStringList w = Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty() || !FForm) return;
    const QString& k = w.first();
    // A missing word and one that is no number both give 0.
    auto num = [&w](int I) { return I < w.size() ? w.at(I).toInt() : 0; };
    QWidget* box = FForm->PaintBoxD2;
    if (k == QLatin1String("befehl") && w.size() >= 2) {
        QAction* a = offered(w.at(1));
        if (!a) {
            if (FEcho) std::fprintf(stderr, "harness: (nicht angeboten)\n");
            return;
        }
        if (printsSomething(w.at(1)) && !FInDeferred) {
            bool deferred = FChoices != nullptr;
            // In a replay the command gets a deferred step only if one was recorded for it. The
            // search covers the indented lines directly below the command and stops at the next
            // step. It must be scheduled before the trigger, which may return only after printing.
            for (int i = 0; !deferred && i < FReplay.size() && FReplay.at(i).startsWith(QLatin1String("  ")); ++i)
                deferred = FReplay.at(i).startsWith(QStringLiteral("  während "));
            if (deferred) scheduleDeferred(0);
        }
        // Triggering a widget action does not press the button inside it, so the button is clicked
        // instead.
        if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
            if (auto* b = qobject_cast<QAbstractButton*>(wa->defaultWidget())) b->click();
        } else {
            a->trigger();
        }
    } else if (k == QLatin1String("ansicht")) {
        const int v = num(1);
        if (v >= 0 && v < 8 && FForm->ViewActions[v] && FForm->ViewActions[v]->isVisible() &&
            FForm->ViewActions[v]->isEnabled())
            FForm->ViewActions[v]->trigger();
    } else if (k == QLatin1String("maus") && w.size() >= 4 && box->isVisible()) {
        const Qt::MouseButton b = buttonOf(w.at(1));
        const QPointF at(num(2), num(3));
        const Qt::KeyboardModifiers m = modsOf(w.value(4));
        // The move comes first, so that the sheet has seen the pointer at this place before the
        // button goes down, as with a real mouse.
        sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at, m);
        sendMouse(box, QEvent::MouseButtonPress, b, b, at, m);
        sendMouse(box, QEvent::MouseButtonRelease, b, Qt::NoButton, at, m);
    } else if (k == QLatin1String("doppel") && w.size() >= 3 && box->isVisible()) {
        const QPointF at(num(1), num(2));
        // The order Qt delivers for a double click: the first press and release are ordinary, and
        // the second press is replaced by the double-click event.
        sendMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, {});
        sendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, {});
        sendMouse(box, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at, {});
        sendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, {});
    } else if (k == QLatin1String("ziehen") && w.size() >= 6 && box->isVisible()) {
        const Qt::MouseButton b = buttonOf(w.at(1));
        const QPointF from(num(2), num(3)), to(num(4), num(5));
        const Qt::KeyboardModifiers m = modsOf(w.value(6));
        sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from, m);
        sendMouse(box, QEvent::MouseButtonPress, b, b, from, m);
        // Four moves of equal length: from (0, 0) to (40, 20) they end at (10, 5), (20, 10), (30,
        // 15) and (40, 20). Events run between them so that drawing and timers act during the
        // drag, and since they may also close the window, it is tested each time.
        for (int i = 1; i <= 4; ++i) {
            sendMouse(box, QEvent::MouseMove, Qt::NoButton, b, from + (to - from) * i / 4, m);
            QCoreApplication::processEvents();
            if (!FForm) return;
        }
        sendMouse(box, QEvent::MouseButtonRelease, b, Qt::NoButton, to, m);
    } else if (k == QLatin1String("rad") && w.size() >= 4 && box->isVisible()) {
        const QPointF at(num(1), num(2));
        // Qt counts 120 units for one notch of the wheel, so 2 in the step becomes 240 and a
        // negative number turns the other way.
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * num(3)), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
    } else if (k == QLatin1String("bewegen") && w.size() >= 3 && box->isVisible()) {
        sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(num(1), num(2)), {});
    } else if (k == QLatin1String("kontext") && w.size() >= 2) {
        if (w.at(1) == QLatin1String("blatt") && w.size() >= 4 && box->isVisible()) {
            const QPointF at(num(2), num(3));
            sendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at, {});
            sendMouse(box, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at, {});
            sendMouse(box, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at, {});
        } else if (w.at(1) == QLatin1String("inspektor") && FForm->IBProp->isVisible()) {
            emit FForm->IBProp->customContextMenuRequested(QPoint(20, 20));
        } else if (w.at(1) == QLatin1String("tabelle") && FForm->GridLayers->isVisible()) {
            emit FForm->GridLayers->customContextMenuRequested(QPoint(30, 30));
        }
    } else if ((k == QLatin1String("feld") || k == QLatin1String("knopf") || k == QLatin1String("haken") ||
                k == QLatin1String("farbe")) &&
               w.size() >= 3) {
        TInspectorPanel* panel = FForm->PropBar ? FForm->PropBar->Panel(num(1)) : nullptr;
        TInspectorItem* item = panel ? panel->Item(num(2)) : nullptr;
        // The inspector may have changed since the step was drawn or recorded, so a panel or item
        // that is hidden now is left alone.
        if (!item || !panel->Visible || !item->Visible || !FForm->IBProp->isVisible()) return;
        if (k == QLatin1String("knopf")) {
            FForm->PropBar->ButtonClick(item);
            return;
        }
        // The new value is put into the item first, and EditDone() then reports the edit to the
        // program. That call is needed for all three kinds of change.
        if (k == QLatin1String("haken"))
            item->BoolValue = !item->BoolValue;
        else if (k == QLatin1String("farbe"))
            item->ColorValue = TColor(num(3));
        else
            item->TextValue = unword(w.value(3));
        FForm->PropBar->EditDone(item);
    } else if (k == QLatin1String("navigator") && w.size() >= 3) {
        if (num(2) < FForm->NavigatorCommands().EntryCount(num(1))) FForm->NavigatorCommands().ItemClick(num(1), num(2));
    } else if ((k == QLatin1String("zelle") || k == QLatin1String("auswahl")) && FForm->ViewMode() == vmTable &&
               FForm->GridLayers->isVisible()) {
        TLayerGrid* g = FForm->GridLayers;
        const int r = num(1), c = num(2);
        // Must stay before the clamping below: std::clamp requires its lower limit not to exceed
        // the upper one, which holds only for a cell inside the table.
        if (r < 0 || r >= g->rowCount() || c < 1 || c >= g->columnCount()) return;
        if (k == QLatin1String("zelle")) {
            g->setCurrentCell(r, c);
            g->SetCellText(r, c, unword(w.value(3)));
        } else {
            const int r2 = std::clamp(num(3), r, g->rowCount() - 1), c2 = std::clamp(num(4), c, g->columnCount() - 1);
            g->clearSelection();
            g->setCurrentCell(r, c);
            g->setRangeSelected(QTableWidgetSelectionRange(r, c, r2, c2), true);
            FForm->UpdateUI();
        }
    } else if (k == QLatin1String("taste") && w.size() >= 2) {
        for (const TKey& key : Keys)
            if (w.at(1) == QLatin1String(key.Name)) {
                QWidget* target = w.value(2) == QLatin1String("blatt") && box->isVisible() ? box : QApplication::focusWidget();
                if (!target) target = FForm.get();
                // The key press may destroy its receiver, for example an editor that closes on
                // Enter. The release is sent only if it is still there.
                QPointer<QWidget> t(target);
                // Input fields insert the text of a key event, not its code. Only the plain letter
                // and digit carry a text; the other keys act as commands.
                QKeyEvent press(QEvent::KeyPress, key.Key, key.Mods, key.Key == Qt::Key_A   ? QStringLiteral("a")
                                                                     : key.Key == Qt::Key_5 ? QStringLiteral("5")
                                                                                            : QString());
                QApplication::sendEvent(target, &press);
                if (!t) break;
                QKeyEvent release(QEvent::KeyRelease, key.Key, key.Mods);
                QApplication::sendEvent(target, &release);
                break;
            }
    } else if (k == QLatin1String("bibliothek")) {
        // The path has to be set before the call below, which tells the program that it has
        // changed. Only the global variable carries the new name.
        SymbolLibraryFile = num(1) == 0 ? QDir(DataFolder()).filePath(QStringLiteral("KV7Symbole.SYB"))
                                        : QDir(FWork.path()).filePath(QStringLiteral("Andere.SYB"));
        FForm->SettingsCommands().SymbolLibraryFileChanged();
    } else if (k == QLatin1String("fenster") && w.size() >= 3) {
        windowStep(w);
    } else if (k == QLatin1String("auto")) {
        automationCall(w);
    }
}

void TWindowHarness::TImpl::windowStep(const QStringList& W) {
    QWidget* win = nullptr;
    // The window is looked up by its present name, so a step does nothing once the title has
    // changed. Among windows of the same name the last one found is taken.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != FForm.get() && t->isVisible() && windowName(t) == W.at(1)) win = t;
    if (!win) return;
    if (W.at(2) == QStringLiteral("schließen")) {
        win->close();
        return;
    }
    const int i = W.value(3).toInt();
    if (W.at(2) == QLatin1String("knopf")) {
        const std::vector<QAbstractButton*> buttons = buttonsOf(win);
        if (i >= 0 && i < int(buttons.size())) buttons[size_t(i)]->click();
    } else if (W.at(2) == QLatin1String("feld")) {
        const std::vector<QLineEdit*> fields = fieldsOf(win);
        if (i >= 0 && i < int(fields.size())) {
            fields[size_t(i)]->setText(unword(W.value(4)));
            emit fields[size_t(i)]->editingFinished();
        }
    }
}

// Saves the project under a name of its own, reads it back and compares the text dumps of both.
// The user's file is not touched. An empty list means that nothing differed or that no project is
// open.
QStringList TWindowHarness::TImpl::fileCheck() {
    QStringList out;
    TProject* doc = FForm && FForm->Project() ? FForm->Project()->Document() : nullptr;
    if (!doc) return out;
    const QString file = QDir(FWork.path()).filePath(QStringLiteral("pruefung.KVD"));
    try {
        doc->SaveToStream(file);
    } catch (const Exception& e) {
        return {QStringLiteral("Speichern schlug fehl: ") + e.Message()};
    }
    // Dumped after saving, so a change that saving itself makes to the project is part of both
    // sides.
    const QString live = dumpOf(doc);
    TProjectOpenResult r = TProject::Open(file);
    if (!r.Project) return {QStringLiteral("Das gespeicherte Projekt ist nicht lesbar: ") + r.Message};
    const QString read = dumpOf(r.Project.get());
    if (read != live) {
        const QStringList a = live.split(QLatin1Char('\n')), b = read.split(QLatin1Char('\n'));
        int i = 0;
        while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
            ++i;
        out << QStringLiteral("Gespeichert und wieder gelesen weicht ab in Zeile %1: \"%2\" statt \"%3\"")
                   .arg(i + 1)
                   .arg(b.value(i).trimmed(), a.value(i).trimmed());
    }
    return out;
}

// Without a window there is nothing to examine, and the step counts as having found no problem.
QStringList TWindowHarness::TImpl::check() {
    if (!FForm) return {};
    return CheckConsistency(*FForm, FServer.get());
}

void TWindowHarness::TImpl::doStep(const QString& Line) {
    // Recorded before it is carried out, so that its answers follow it in the list. With the echo
    // on, the line is also already printed if the program ends during the step.
    record(Line);
    FQuestionsThisStep = 0;
    try {
        if (Line == QStringLiteral("prüfe datei")) {
            const QStringList p = fileCheck();
            // Problems of the file check travel as a thrown QStringList, which Run() and Replay()
            // take as their result. This skips the settling and the consistency check.
            if (!p.isEmpty()) throw p;
        } else {
            execute(Line);
        }
    } catch (const QStringList&) {
        throw;
    } catch (const Exception& e) {
        // the program shows an exception of a handler in its error box and goes on
        record(QStringLiteral("  fehler ") + word(e.Message()));
    } catch (const std::exception& e) {
        // An exception does not end the run; it is noted on an indented line, which a replay does
        // not mistake for a step.
        record(QStringLiteral("  fehler ") + word(QString::fromLocal8Bit(e.what())));
    }
    settle();
}

// --- the harness ---

TWindowHarness::TWindowHarness() : d(std::make_unique<TImpl>()) {}
TWindowHarness::~TWindowHarness() = default;

void TWindowHarness::Start(TStartProject Project) {
    d->start(Project);
}

// Null before the first start and after a stop. The harness keeps ownership, so the pointer must
// not be kept beyond the next start or stop.
app::TFrameForm* TWindowHarness::Window() const {
    return d->FForm.get();
}

// Also gives the program its own message service back. The pointer is empty afterwards, so that
// the next start keeps whichever service is in place then.
void TWindowHarness::Stop() {
    d->stop();
    if (d->FPrevMessages) SetMessageService(std::move(d->FPrevMessages));
}

TRunResult TWindowHarness::Run(TChoices& Choices, int MaxSteps) {
    d->FEcho = Echo;
    d->FDisabled = Disabled;
    // Only borrowed for this call and set to null again below. From then on questions take their
    // defaults.
    d->FChoices = &Choices;
    d->FReplay.clear();
    TRunResult result;
    for (int step = 0; step < MaxSteps && !Choices.AtEnd(); ++step) {
        // With FileCheckEvery = 10 the file check takes the place of steps 9, 19, 29 and so on,
        // counted from 0. A value of 0 or less turns it off.
        const QString line = FileCheckEvery > 0 && step % FileCheckEvery == FileCheckEvery - 1 ? QStringLiteral("prüfe datei")
                                                                                                : d->generate();
        // A step that could not be drawn or is disabled still counts towards MaxSteps, so the loop
        // ends even if nothing fits.
        if (line.isEmpty() || d->disabled(line)) continue;
        try {
            d->doStep(line);
            result.Problems = d->check();
        } catch (const QStringList& p) {
            result.Problems = p;
        }
        if (result.Found()) break;
    }
    d->FChoices = nullptr;
    // The steps begin with the start line. A second run without a new start adds to the same list.
    result.Steps = d->FLines;
    return result;
}

TRunResult TWindowHarness::Replay(const QStringList& Lines) {
    d->FEcho = Echo;
    d->FDisabled = Disabled;
    d->FChoices = nullptr;
    d->FReplay = Lines;
    TRunResult result;
    while (!d->FReplay.isEmpty()) {
        // Taken out before it runs, so that the step's own answers are next in FReplay, where
        // answer() and scheduleDeferred() look for them.
        const QString line = d->FReplay.takeFirst();
        // answers that were not asked for this time are passed over
        if (line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("start ")) ||
            line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        try {
            d->doStep(line);
            result.Problems = d->check();
        } catch (const QStringList& p) {
            result.Problems = p;
        }
        if (result.Found()) break;
    }
    result.Steps = d->FLines;
    return result;
}

// Entries have the form that disabled() matches: a part of a line, if wanted with the view before
// it. An empty list switches nothing off.
QStringList KnownFaults() {
    // every path is taken: the faults once found on them are mended (their step lists replay in the tests)
    return {};
}

void RunInput(const uint8_t* Data, size_t Size, int MaxSteps) {
    // One harness serves all calls in the process and is not deleted. Its one-time setup is thus
    // done once, while Start() restores the data folder, the settings and the project for each
    // input.
    static TWindowHarness* harness = nullptr;
    if (!harness) {
        harness = new TWindowHarness;
        harness->Echo = qEnvironmentVariableIsSet("KV_HARNESS_ECHO");
        harness->Disabled = KnownFaults();
    }
    if (Size == 0) return;
    // The first byte chooses the project: an odd one such as 3 the rich one, an even one such as 4
    // the plain example. The remaining bytes are the choices, so an input of one byte starts the
    // window but makes no choice.
    harness->Start(Data[0] % 2 ? TStartProject::Rich : TStartProject::Example);
    TChoices choices(QByteArray(reinterpret_cast<const char*>(Data) + 1, qsizetype(Size - 1)));
    const TRunResult r = harness->Run(choices, MaxSteps);
    harness->Stop();
    if (r.Found()) {
        std::fprintf(stderr, "%s", r.Report().toUtf8().constData());
        // Ends the process at the first problem, so that the caller notices it. The report is
        // written before, as nothing can follow.
        std::abort();
    }
}

// Removes groups of steps while Fails still reports the failure and returns what is left. Fails
// has to judge the same list the same way each time. If no removal keeps the failure, the list
// comes back unchanged.
QStringList ShortenSteps(const QStringList& Lines, const std::function<bool(const QStringList&)>& Fails) {
    // the steps with their answers, as groups
    std::vector<QStringList> groups;
    // An answer stays with its step, since alone it would mean nothing. An indented line before
    // the first step forms a group of its own.
    for (const QString& l : Lines) {
        if (l.startsWith(QLatin1String("  ")) && !groups.empty())
            groups.back() << l;
        else
            groups.push_back({l});
    }
    auto join = [](const std::vector<QStringList>& G) {
        QStringList out;
        for (const QStringList& g : G)
            out << g;
        return out;
    };
    // drops chunks, halving their size, while the rest still fails
    for (size_t chunk = std::max<size_t>(1, groups.size() / 2); chunk >= 1;) {
        // If only step 5 of steps 0 to 7 matters, chunk 4 drops 0 to 3, chunk 2 then drops 6 and
        // 7, and chunk 1 drops 4.
        bool dropped = false;
        for (size_t at = 0; at < groups.size();) {
            std::vector<QStringList> rest(groups.begin(), groups.begin() + long(at));
            rest.insert(rest.end(), groups.begin() + long(std::min(groups.size(), at + chunk)), groups.end());
            if (rest.size() < groups.size() && Fails(join(rest))) {
                groups = rest;
                dropped = true;
            } else {
                // Moves on only when the chunk is needed. After a removal the following groups
                // have moved up to this position and are tried next.
                at += chunk;
            }
        }
        // The end is reached after a full pass of single groups without a removal, so no single
        // group can be left out of the result any more. After a pass that removed something the
        // same size is tried again, because a group may have become needless.
        if (chunk == 1 && !dropped) break;
        if (!dropped) chunk = std::max<size_t>(1, chunk / 2);
    }
    return join(groups);
}

} // namespace kv::harness

#include "window_harness.moc"
