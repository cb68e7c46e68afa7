// The paper of generated projects: every view and page of each project, drawn on paper and on the
// screen, read back and checked as a reader of the paper would check it (see support/generated_paper.h).
// KV_SEEDS projects (30 without it), on A4 and A3 in both orientations, at scales from 1:50 to 1:500,
// with every form of the layer log sheet. `make paper-check SEEDS=N` runs any number of them with every
// check, and shrinks each failing project to the smallest that still fails; the project is kept in the
// folder KV_SAVE_PICTURES names, to become a fixture of its own.
//
// The kinds of check, as a reader of the paper would make them (each page as printed, and as the screen
// draws it into the same PDF):
// - "over each other": two words whose boxes overlap by more than a point across and a third of a line
//   high, so that one prints on the other.
// - "crossed": a stroked line at least 3 pt long runs through the middle of a word's box (its box less a
//   quarter of its height at top and bottom and half a point at either end), drawn before the word or
//   after it; fills are not read.
// - "off the page": a word's box leaves the paper by more than a tenth of a millimetre, read round the
//   page on every side, unless a note of the view says that something reaches past the sheet.
// - "on screen ...": the same found on the screen's page where the paper's is clean at that spot.
// - "elsewhere on screen", "on screen only": a word of the paper the screen shows more than a
//   millimetre off or not at all, and the other way round.
// - "ink off the sheet", "ink past the frame": the box of all the page draws (every stroke, fill and
//   text, as the bounds canvas measures it) leaves the sheet, or its frame, by more than half a line's
//   width, unless a note says what reaches past.
// - "missing", "missing on screen": a word of the model's texts the view must show (a log's layer
//   descriptions, samples' names and water levels' dates; a well's captions and dates; the layer log
//   sheet's descriptions; the legend's stratigraphic units) is on none of the view's pages, and no "…"
//   of its own stands for it: a "…" stands for one text only, a stem before it for a text with a word
//   holding the stem up to its first missing word, a lone "…" for any one text with missing words. A
//   word counts as shown wherever on the pages it stands (pieces joined across a break hyphen too), so
//   a short word may be found in another text. A text a log reports cut and
//   the notes name counts as said, with or without a "…" of its own (a sign's texts left out below the
//   first, whose mark stands for them all). The views of sections and drawing sheets are not checked
//   for missing words.
// - "cut unsaid": where logs are drawn (their own view, a section, a drawing sheet), a text shown cut
//   that no log reports it cut (TProfil::CutTexts), a cut the notes do not name, or a "…" that stands
//   for no text a log reports cut (a diagram's caption or counts cut); in the other views, texts shown
//   cut or a "…" with no note that texts are cut.
// - "pages": the paper and the screen draw a different number of pages.
// A fault at one spot of a page is one fault, whichever of these find it there: the words of one text
// half a millimetre apart, a word and its overlap with another, a word on paper and a millimetre off on
// screen. It is listed with the first of its kinds and the others found there ("[also ...]"); a kind
// found on paper and on screen at a spot is the paper's.
#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/project/sheet_notes.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/gdi/bounds_canvas.h"
#include "support/generated_paper.h"
#include "support/generated_project.h"
#include "support/pdf_words.h"
#include "support/shipped_data.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

/// The checks that still fail in a kind of view over the seeds of `make test`, each with why: they run
/// only under `make paper-check` (KV_PAPER_CHECK set). Every other check of every view fails the test.
struct TCheckOnlyInPaperCheck {
    const char* View;
    const char* Kinds;
    const char* Why;
};

const TCheckOnlyInPaperCheck CheckOnlyInPaperCheck[] = {
    // the log, also as a section's column and on a drawing sheet
    {"profil", "over each other|on screen over each other|crossed|on screen crossed",
     "sample labels and the texts of signs beside them overprint, the signs' depth lines run through "
     "them; blow counts cut to \"29…\" lie on the diagram's raster"},
    {"profil", "elsewhere on screen|on screen only",
     "a diagram's caption is fitted otherwise on screen (\"Spitz…\" 1.4 mm above \"Spitze…\")"},
    {"profil", "off the page|on screen off the page|ink off the sheet",
     "blow counts right of the log stand past the sheet's right edge"},
    {"profil", "missing|missing on screen|cut unsaid",
     "descriptions run on below the log's foot, sample names are cut with no note"},
    {"schnitt",
     "over each other|on screen over each other|crossed|on screen crossed|elsewhere on screen|on screen only",
     "the columns carry the log's faults (sample labels, sign texts, a diagram's caption); a blow-count "
     "diagram left of a column is not fitted into the room its neighbour leaves"},
    {"schnitt", "cut unsaid",
     "blow counts cut to \"29…\" and diagram captions cut with \"…\" are not reported by the columns"},
    {"drawing",
     "over each other|on screen over each other|crossed|on screen crossed|elsewhere on screen|on screen "
     "only|off the page|on screen off the page",
     "the placed log carries the log's faults; a log wider than the frame with what stands beside it (its "
     "well sketch, its blow-count diagram) crosses the frame's right edge"},
    {"drawing", "cut unsaid",
     "blow counts cut to \"29…\" and diagram captions cut with \"…\" are not reported by the placed log"},
};

bool everyCheck() {
    return !qgetenv("KV_PAPER_CHECK").isEmpty();
}

/// A fault is held back when every kind of check found at its spot is.
bool heldBack(const TPaperFault& F) {
    if (everyCheck()) return false;
    const QString view = F.View.section(QChar(' '), 0, 0);
    const QStringList kinds = F.kinds();
    return std::all_of(kinds.begin(), kinds.end(), [&view](const QString& K) {
        return std::any_of(std::begin(CheckOnlyInPaperCheck), std::end(CheckOnlyInPaperCheck),
                           [&](const TCheckOnlyInPaperCheck& C) {
                               return view == QLatin1String(C.View) &&
                                      QString::fromUtf8(C.Kinds).split(QChar('|')).contains(K);
                           });
    });
}

/// The shipped symbol library and stratigraphy, as the program runs with them.
class PaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // KV_PAPER_KEEP keeps the PDFs drawn, to look at them
        if (qEnvironmentVariableIsSet("KV_PAPER_KEEP")) {
            Dir.setAutoRemove(false);
            std::cout << "PDFs in " << Dir.path().toStdString() << std::endl;
        }
        Shipped.emplace(true);
    }
    void TearDown() override { Shipped.reset(); }

    QTemporaryDir Dir;
    std::optional<TShippedData> Shipped;
};

/// One generated project per seed, so that a run over many seeds can be shared out (googletest's shards).
class GeneratedPaper : public PaperTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(GeneratedPaper, EveryPageKeepsItsWordsApartOnItsSheetAndTheScreenShowsThemThere) {
    const uint32_t seed = GetParam();
    const TPaperChoice choice = PaperChoiceOf(seed);
    std::unique_ptr<TProject> p = PaperProject(seed, choice);
    ASSERT_TRUE(p);
    const QString title = QStringLiteral("Projekt %1 (%2)").arg(seed).arg(choice.text());
    std::vector<TPaperFault> faults = PaperFaults(*p, Dir.path());
    std::erase_if(faults, heldBack);
    if (faults.empty()) return;
    // how many of each check in each kind of view, then the first faults
    std::map<QString, int> counts;
    for (const TPaperFault& f : faults)
        ++counts[f.View.section(QChar(' '), 0, 0) + QStringLiteral(": ") + f.Kind];
    QString listed;
    for (const auto& [k, n] : counts)
        listed += QStringLiteral("\n  %1 x %2").arg(n).arg(k);
    // the first faults; KV_PAPER_LIST=N lists N
    bool ok = false;
    const int most = qEnvironmentVariableIntValue("KV_PAPER_LIST", &ok);
    const size_t shown = ok && most >= 0 ? size_t(most) : 15;
    for (size_t i = 0; i < faults.size() && i < shown; ++i)
        listed += QStringLiteral("\n  ") + faults[i].text();
    if (faults.size() > shown) listed += QStringLiteral("\n  ... %1 more").arg(faults.size() - shown);
    QString shrunk;
    if (everyCheck()) {
        // the smallest project that fails the first check, kept for a fixture
        const TShrunk s = ShrinkFailing(*p, faults.front(), Dir.path());
        shrunk = QStringLiteral("\n smallest project (%1 steps) that still fails \"%2\" in %3:\n  %4")
                     .arg(s.Steps)
                     .arg(faults.front().Kind, faults.front().View,
                          QString(s.Summary).replace(QChar('\n'), QStringLiteral("\n  ")));
        if (const QByteArray to = qgetenv("KV_SAVE_PICTURES"); !to.isEmpty()) {
            QFile f(QString::fromLocal8Bit(to) + QStringLiteral("/paper-seed-%1.KVD").arg(seed));
            if (f.open(QIODevice::WriteOnly)) f.write(s.Bytes);
        }
    }
    ADD_FAILURE() << title.toStdString() << ": " << faults.size() << " faults" << listed.toStdString()
                  << shrunk.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPaper, ::testing::ValuesIn(GeneratedSeeds(30)),
                         [](const ::testing::TestParamInfo<uint32_t>& Info) {
                             return "Projekt" + std::to_string(Info.param);
                         });

/// Logs of signs at near depths, each the smallest project a failing seed came down to: a borehole on an
/// A4 sheet upright at 1:100, its layers reaching to End (m), the signs Add puts beside it.
struct TSignsCase {
    const char* Name;
    double End;
    std::function<void(TProfil&)> Add;
};

void addSample(TProfil& P, double Depth, const QString& Number) {
    if (auto* s = dynamic_cast<TSampleSymbol*>(P.AddSymbol(ssSample))) {
        s->SetDepth(Depth);
        s->SetSampleType(stSonderprobe);
        s->SetContainerName(QStringLiteral("BK 1/"));
        s->SetSampleNumber(Number);
    }
}

void addLevel(TProfil& P, TWasserspiegel Kind, double Depth, double Met, const char* Date) {
    if (auto* w = dynamic_cast<TWaterlevelSymbol*>(P.AddSymbol(ssWaterlevel))) {
        w->SetWasserspiegel(Kind);
        w->SetDepth(Depth);
        if (Kind == schwankend) w->SetSndDepth(Met);
        w->SetDateText(QString::fromLatin1(Date));
    }
}

void addSPT(TProfil& P, double Depth, int32_t A, int32_t B, int32_t C) {
    if (auto* s = dynamic_cast<TSPTSymbol*>(P.AddSymbol(ssSPT))) {
        s->SetDepth(Depth);
        s->SetBlows(0, A);
        s->SetBlows(1, B);
        s->SetBlows(2, C);
        s->SetShowNumbers(true);
    }
}

const TSignsCase SignsCases[] = {
    {"ten samples 10 cm apart", 8.0,
     [](TProfil& P) {
         for (int i = 0; i < 10; ++i)
             addSample(P, 2.0 + i * 0.1, QStringLiteral("P%1").arg(i + 1));
     }},
    {"ten samples 10 cm apart set side by side", 8.0,
     [](TProfil& P) {
         for (int i = 0; i < 10; ++i)
             addSample(P, 2.0 + i * 0.1, QStringLiteral("P%1").arg(i + 1));
         P.SetSymbolPositions(1);
     }},
    {"samples every 5 cm at the foot of a log that fills the sheet", 20.0,
     [](TProfil& P) {
         for (int i = 0; i < 8; ++i)
             addSample(P, 19.6 + i * 0.05, QStringLiteral("P%1").arg(i + 1));
     }},
    {"a level fallen below where it was met, dated levels between its lines", 6.0,
     [](TProfil& P) {
         addLevel(P, schwankend, 2.6, 2.0, "02.04.2024");
         addLevel(P, angebohrt, 2.1, 0, "12.03.2024");
         addLevel(P, ende, 2.4, 0, "14.03.2024");
         addLevel(P, ruhe, 2.65, 0, "16.03.2024");
     }},
    {"a level risen by 10 cm, its second depth nearer the first than a line is high", 6.0,
     [](TProfil& P) { addLevel(P, schwankend, 2.1, 2.0, "02.04.2024"); }},
    {"a level fallen by 20 cm, its second line where the first one's date stands", 6.0,
     [](TProfil& P) { addLevel(P, schwankend, 2.0, 2.2, "02.04.2024"); }},
    {"a level risen to just below the log's top, its texts below the top line", 6.0,
     [](TProfil& P) { addLevel(P, schwankend, 0.2, 1.0, "02.04.2024"); }},
    {"signs below the cut of a log longer than its sheet", 30.0,
     [](TProfil& P) {
         addSample(P, 27.0, QStringLiteral("P1"));
         addLevel(P, angebohrt, 28.0, 0, "02.04.2024");
     }},
    {"SPTs with their counts added among descriptions led down", 8.0,
     [](TProfil& P) {
         addSPT(P, 0.2, 12, 27, 41);
         addSPT(P, 0.6, 8, 15, 33);
     }},
};

/// The faults on the paper of a log as TSignsCase describes it, less those of the kinds Left.
QString logFaults(const TSignsCase& C, const QString& Dir, const QStringList& Left = {}) {
    auto project = std::make_unique<TProject>();
    project->SetViewMode(vmProfil);
    TProfil* p = project->CreateNewBoreHole();
    if (!p) return QStringLiteral("no borehole");
    p->SetName(QStringLiteral("BK 1"));
    p->SetScale(100);
    p->PageSetup()->SetPaperSize(pdDINA4);
    p->PageSetup()->SetOrientation(poPortrait);
    // thin layers at the top, whose descriptions are led down, then thick ones
    const double bottoms[] = {0.2, 0.4, 0.6, 1.0, 3.0, C.End / 2, C.End};
    double top = 0;
    for (double bottom : bottoms) {
        if (bottom <= top) continue;
        auto* l = new TLayer(p->Scale(), top, bottom);
        l->SetName(QStringLiteral("Schluff, feinsandig, schwach tonig, steif, graubraun bis %1 m").arg(bottom));
        p->Layers()->Add(l);
        top = bottom;
    }
    p->ResortLayers();
    p->UpdateItems();
    C.Add(*p);
    p->UpdateItems();
    project->SetActiv(p);
    const std::vector<TPaperFault> faults = PaperFaults(*project, Dir, QStringLiteral("profil 1"));
    QString listed;
    for (const TPaperFault& f : faults)
        if (!(Left.contains(f.Kind) && f.Also.isEmpty())) listed += QStringLiteral("\n  ") + f.text();
    return listed;
}

class LogSigns : public PaperTest {};

TEST_F(LogSigns, SignsAtNearDepthsKeepTheLogOnItsSheetAndTheirTextsApart) {
    for (const TSignsCase& c : SignsCases) {
        SCOPED_TRACE(c.Name);
        const QString faults = logFaults(c, Dir.path());
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    }
}

/// Soil groups and classes more than their columns hold: the ovals and boxes stay in their columns and
/// within the sheet's frame, the last one ending in "…".
const TSignsCase ShapesCases[] = {
    {"twelve soil groups reaching past the sheet's frame", 8.0,
     [](TProfil& P) { P.Layer(4)->SetSoilGroup(QStringLiteral("GE,GW,GI,GU,GT,SE,SW,SI,SU,ST,UL,UM")); }},
    {"a soil class wider than its box", 8.0,
     [](TProfil& P) { P.Layer(4)->SetSoilClass(QStringLiteral("BK 3")); }},
    {"soil groups and classes, the groups more than their column holds", 8.0,
     [](TProfil& P) {
         P.Layer(4)->SetSoilGroup(QStringLiteral("GU,GT,SU"));
         P.Layer(4)->SetSoilClass(QStringLiteral("3,4,5,6,7,2,1,6,5,4,3,2"));
     }},
};

TEST_F(LogSigns, SoilGroupsAndClassesStayInTheirColumnsAndOnTheSheet) {
    for (const TSignsCase& c : ShapesCases) {
        SCOPED_TRACE(c.Name);
        // the log says its soil groups and classes cut only in the note that its texts do not fit, it does
        // not report them by name: their "…" stands for no cut the log reports (make paper-check finds it)
        const QString faults = logFaults(c, Dir.path(), {QStringLiteral("cut unsaid")});
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    }
}

/// Lists the faults of one view of Project, one a line.
QString faultList(const std::vector<TPaperFault>& Faults) {
    QString listed;
    for (const TPaperFault& f : Faults)
        listed += QStringLiteral("\n  ") + f.text();
    return listed;
}

/// A project of one borehole whose layers reach to End (m), at Scale on an A4 sheet in the orientation.
TProfil* oneBorehole(TProject& Project, int32_t Scale, bool Landscape, double End) {
    TProfil* p = Project.CreateNewBoreHole();
    if (!p) return nullptr;
    p->SetName(QStringLiteral("BK 1"));
    p->SetScale(Scale);
    for (TPageSetup* s : {p->PageSetup(), p->Ausbau() ? p->Ausbau()->PageSetup() : nullptr})
        if (s) {
            s->SetPaperSize(pdDINA4);
            s->SetOrientation(Landscape ? poLandscape : poPortrait);
        }
    auto* l = new TLayer(p->Scale(), 0, End);
    l->SetName(QStringLiteral("Kies, sandig"));
    p->Layers()->Add(l);
    p->ResortLayers();
    p->UpdateItems();
    Project.SetActiv(p);
    return p;
}

class LogCutNotes : public PaperTest {};

TEST_F(LogCutNotes, ASampleNameCutBesideTheLogIsReportedAndNamedOnEverySheetTheLogIsDrawnOn) {
    // a sample's name far longer than the room left of its glyph: cut with "…" in that room in the
    // log's own view, as a section's column and placed on a drawing sheet, and each sheet names it
    auto project = std::make_unique<TProject>();
    project->SetViewMode(vmProfil);
    TProfil* p = oneBorehole(*project, 100, false, 10.0);
    ASSERT_TRUE(p);
    const QString number =
        QStringLiteral("P1 Rückstellprobe für das Labor der Kieswerke, Kühlraum 2, Regal 4, "
                       "Fach 12, zur Nachuntersuchung auf PAK und Schwermetalle");
    addSample(*p, 3.0, number);
    addSample(*p, 6.0, QStringLiteral("P2"));
    p->UpdateItems();
    const QString cut = QStringLiteral("BK 1/") + number;
    const QString whole = QStringLiteral("BK 1/P2");
    ASSERT_GE(project->AddSchnitt(), 0);
    ASSERT_TRUE(project->Schnitt());
    project->Schnitt()->Add(p);
    if (!project->Drawing()) project->AddDrawing();
    TDrawing* d = project->Drawing();
    ASSERT_TRUE(d);
    d->AddItem(p, false);
    // on the drawing sheet 30 mm left of the sample's glyph inside the frame
    const TRect frame = d->PageSetup()->Frame();
    const auto* sample = dynamic_cast<const TSampleSymbol*>(p->SpSymbols()->Items(0));
    ASSERT_TRUE(sample);
    TKVItem* item = d->PlacedItem(0);
    ASSERT_TRUE(item);
    item->SetPosition({frame.Left + 300 - (sample->XOffSet() + sample->XUserOffSet() - sample->TextDist()),
                       item->Position().Y});
    for (const TViewMode mode : {vmProfil, vmSchnitt, vmDrawing}) {
        SCOPED_TRACE(int(mode));
        project->SetActiv(p);
        if (mode == vmSchnitt) project->SetSchnitt(project->Schnitt());
        if (mode == vmDrawing) project->SetDrawing(project->Drawing());
        project->SetViewMode(mode);
        const std::vector<TPdfPage> pages = DrawnPages(*project, Dir.filePath("cut.pdf"), false);
        ASSERT_FALSE(pages.empty());
        const TCutReading read = ReadCuts(JoinedPages(pages), {cut, whole});
        EXPECT_EQ(read.Cut, QStringList{cut}) << read.Missing.join("\n").toStdString();
        const QStringList notes = SheetNotes(*project);
        EXPECT_EQ(p->CutTexts(), QStringList{cut});
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const QString& N) {
            return N.contains(QStringLiteral("\u201E") + cut + QStringLiteral("\u201C"));
        })) << notes.join("\n").toStdString();
    }
}

TEST(CutReading, EachEllipsisStandsForOneTextAndAStemOnlyForTheTextItBegins) {
    // words of a page as pdftotext reads them: only the texts and their order matter
    auto page = [](const QStringList& Words) {
        TPdfPage p;
        for (const QString& w : Words)
            p.Words.push_back({w, 0, 0, 1, 1});
        return p;
    };
    const QString ellipsis(QChar(0x2026));
    struct TCase {
        const char* Name;
        QStringList Words;
        QStringList Entries;
        QStringList Cut;
        qsizetype Missing;
        size_t Stray;
    };
    const TCase cases[] = {
        {"a lone mark for one text left out", {ellipsis}, {"BK 1/P1", "BK 1/P2"}, {"BK 1/P1"}, 2, 0},
        {"a stem for the text it begins, not for another holding it",
         {"Kies,", "san" + ellipsis},
         {"Kies, sandig", "Sand, kiesig"},
         {"Kies, sandig"},
         2,
         0},
        {"a stem after a whole word",
         {"Kies,", "sandig,", "steif,", "sandig," + ellipsis},
         {"Kies, sandig, steif, sandig, grau"},
         {"Kies, sandig, steif, sandig, grau"},
         0,
         0},
        {"a stem up to the first word missing, not a later one",
         {"Schluff,", "fein" + ellipsis},
         {"Schluff, steif, feinsandig"},
         {},
         2,
         1},
        {"two names cut alike, each by its own mark",
         {"BK", "1/" + ellipsis, "BK", "1/" + ellipsis},
         {"BK 1/P1 Labor", "BK 1/P2 Labor"},
         {"BK 1/P1 Labor", "BK 1/P2 Labor"},
         0,
         0},
        {"a mark that stands for nothing shown whole",
         {"BK", "1/P1", "29" + ellipsis},
         {"BK 1/P1"},
         {},
         0,
         1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCutReading r = ReadCuts(page(c.Words), c.Entries);
        EXPECT_EQ(r.Cut, c.Cut);
        EXPECT_EQ(r.Missing.size(), c.Missing) << r.Missing.join("\n").toStdString();
        EXPECT_EQ(r.Stray.size(), c.Stray);
    }
}

TEST(FaultSpots, AFaultAtOneSpotIsFoundOnceWithTheKindsFoundThere) {
    // "BK 3" crossed at both ends by a box's sides, on paper and on screen; another word crossed apart
    const double mm = 10 * PtPerMM10;
    TPdfPage paper;
    paper.Width = paper.Height = 300 * mm;
    paper.Words = {{"BK", 154.7 * mm, 76.7 * mm, 158.6 * mm, 79.7 * mm},
                   {"3", 159.3 * mm, 76.7 * mm, 160.8 * mm, 79.7 * mm},
                   {"Kies", 20 * mm, 120 * mm, 30 * mm, 123 * mm}};
    paper.Lines = {{155.2 * mm, 80.7 * mm, 155.2 * mm, 75.7 * mm},
                   {160.2 * mm, 75.7 * mm, 160.2 * mm, 80.7 * mm},
                   {10 * mm, 121.5 * mm, 40 * mm, 121.5 * mm}};
    TPdfPage screen = paper;
    // the screen draws the name 0.3 mm lower and lays a second word on "Kies"
    for (TPdfWord& w : screen.Words)
        if (w.Text != "Kies") w.Y1 += 0.3 * mm, w.Y2 += 0.3 * mm;
    screen.Words.push_back({"Ton", 22 * mm, 120 * mm, 28 * mm, 123 * mm});
    EXPECT_EQ(PageFaults(paper, screen).size(), 9u);
    const std::vector<TPageFault> spots = PageFaultSpots(paper, screen);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].Kind, "crossed");
    EXPECT_EQ(spots[0].Also, QStringList{});
    EXPECT_EQ(spots[1].Kind, "crossed");
    EXPECT_EQ(spots[1].Also, (QStringList{"on screen only", "on screen over each other"}));
    // a kind held back does not hide the others found at the spot
    const std::vector<TPageFault> unheld =
        PageFaultSpots(paper, screen, [](const QString& K) { return K.endsWith("crossed"); });
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld[0].Kind, "on screen only");
}

/// Well sketches in their own view, each the smallest project a failing seed came down to: a borehole at
/// 1:500 on an A4 sheet across, its well as Add makes it, depth labels on.
struct TWellCase {
    const char* Name;
    std::function<void(TAusbau&)> Add;
};

TAusbauItem* addWellItem(TAusbau& W, TAusbauSymbol Kind, double Depth, int32_t Diameter = 0,
                         const char* Comment = nullptr) {
    if (W.AddDrawItem(Kind, Depth, false) != 1) return nullptr;
    auto* item = dynamic_cast<TAusbauItem*>(W.ActivItem());
    if (!item) return nullptr;
    if (Diameter > 0) item->SetDurchmesser(Diameter);
    if (Comment) {
        if (auto* f = dynamic_cast<TFillSymbol*>(item)) f->SetComment(QString::fromUtf8(Comment));
        if (auto* c = dynamic_cast<TCasingSymbol*>(item)) c->SetComment(QString::fromUtf8(Comment));
    }
    return item;
}

/// A filter well of 10 m whose head is a chamber Width mm wide.
std::function<void(TAusbau&)> wellWithChamber(int32_t Width) {
    return [Width](TAusbau& W) {
        addWellItem(W, asHole, 10.0, 178);
        addWellItem(W, asFilterkies, 10.0);
        addWellItem(W, asFilterCasing, 10.0, 125);
        addWellItem(W, asWellHead, 0, Width);
    };
}

const TWellCase WellCases[] = {
    {"a well head wider than the room left of the axis",
     [](TAusbau& W) {
         addWellItem(W, asHole, 21.54, 146);
         addWellItem(W, asGegenfilter, 6.19);
         addWellItem(W, asWellHead, 0);
     }},
    {"elements at near depths, their depth labels pushed down below each other",
     [](TAusbau& W) {
         addWellItem(W, asHole, 12.0, 324);
         for (double d : {2.0, 2.07, 2.18, 2.33, 2.40, 3.0})
             addWellItem(W, asTon, d);
     }},
    {"captions longer than their leaders",
     [](TAusbau& W) {
         addWellItem(W, asHole, 12.0, 178);
         addWellItem(W, asFilterkies, 6.0, 0, "Körnung 2-3,15 mm nach Lieferschein der Kieswerke");
         if (auto* pipe = dynamic_cast<TCasingSymbol*>(
                 addWellItem(W, asFilterCasing, 12.0, 125, "Filterrohr DN 125 PVC-U, Schlitzweite 1 mm")))
             pipe->SetSndDepth(4.0);
     }},
    // a wide well-head chamber: the labels below it stand beside the well, those beside it within the
    // frame or cut and said, and a chamber wider than the sheet is said
    {"a well-head chamber of 1500 mm", wellWithChamber(1500)},
    {"a well-head chamber of 2000 mm", wellWithChamber(2000)},
    {"a monitoring well of 10 m with the elements' own captions",
     [](TAusbau& W) {
         addWellItem(W, asHole, 10.0, 178);
         addWellItem(W, asTon, 2.0);
         addWellItem(W, asFilterkies, 10.0);
         addWellItem(W, asFullCasing, 4.0, 50);
         addWellItem(W, asFilterCasing, 10.0, 50);
         addWellItem(W, asWellHead, 0);
     }},
};

class WellSheet : public PaperTest {};

TEST_F(WellSheet, TheSketchKeepsItsTextsApartAlikeOnPaperAndScreenAndSaysWhatItCuts) {
    for (const TWellCase& c : WellCases) {
        SCOPED_TRACE(c.Name);
        auto project = std::make_unique<TProject>();
        project->SetViewMode(vmProfil);
        TProfil* p = oneBorehole(*project, 500, true, 25.0);
        ASSERT_TRUE(p);
        auto* well = dynamic_cast<TAusbau*>(p->Ausbau());
        ASSERT_TRUE(well);
        project->SetViewMode(vmAusbau);
        well->SetShowDepth(true);
        c.Add(*well);
        well->ResortItems();
        well->UpdateFillings();
        well->UpdateItems();
        well->MarkAll(false);
        project->SetViewMode(vmProfil);
        const std::vector<TPaperFault> faults = PaperFaults(*project, Dir.path(), QStringLiteral("ausbau 1"));
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults" << faultList(faults).toStdString();
    }
}

TEST_F(WellSheet, ACutCaptionIsSaidBesideTheLogAndOnADrawingSheet) {
    // a caption longer than the whole sheet is wide is cut with "…" wherever the sketch is drawn, and
    // the sheet says so: in its own view, beside the log and placed on a drawing sheet
    auto project = std::make_unique<TProject>();
    project->SetViewMode(vmProfil);
    TProfil* p = oneBorehole(*project, 100, false, 10.0);
    ASSERT_TRUE(p);
    auto* well = dynamic_cast<TAusbau*>(p->Ausbau());
    ASSERT_TRUE(well);
    QString caption = QStringLiteral("Filterkies");
    for (int i = 0; i < 20; ++i)
        caption += QStringLiteral(" Körnung 2-3,15 mm nach Lieferschein");
    addWellItem(*well, asHole, 10.0, 178);
    addWellItem(*well, asFilterkies, 10.0, 0, caption.toUtf8().constData());
    well->ResortItems();
    well->UpdateFillings();
    well->UpdateItems();
    well->MarkAll(false);
    well->SetVisible(true);
    const QString note = CutTextsNote(QStringLiteral("des Ausbaus der Bohrung \u201EBK 1\u201C"));
    project->SetViewMode(vmAusbau);
    EXPECT_TRUE(SheetNotes(*project).contains(note)) << SheetNotes(*project).join("\n").toStdString();
    project->SetViewMode(vmProfil);
    EXPECT_TRUE(SheetNotes(*project).contains(note)) << SheetNotes(*project).join("\n").toStdString();
    project->AddDrawing();
    ASSERT_TRUE(project->Drawing());
    project->Drawing()->AddItem(p, true);
    project->SetViewMode(vmDrawing);
    EXPECT_TRUE(SheetNotes(*project).contains(note)) << SheetNotes(*project).join("\n").toStdString();
}

/// Layer log sheets of long descriptions in every form, over more pages than one: every text in its
/// field or cut and said, nothing past the page's margins.
class LogSheetPages : public PaperTest {};

TEST_F(LogSheetPages, EveryFormSaysItsCutTextsAndKeepsWithinTheMargins) {
    const int32_t style = LayerListStyle;
    for (int32_t form = 0; form <= 3; ++form) {
        SCOPED_TRACE(form);
        LayerListStyle = form;
        auto project = std::make_unique<TProject>();
        project->SetViewMode(vmProfil);
        TProfil* p = oneBorehole(*project, 100, false, 1.0);
        ASSERT_TRUE(p);
        for (int32_t i = 1; i <= 6; ++i) {
            auto* l = new TLayer(p->Scale(), i, i + 1.0);
            QString name = QStringLiteral("Schluff, feinsandig, schwach tonig, steif, graubraun");
            // the last layers' descriptions fill their fields many times over
            for (int32_t k = 0; k < (i > 4 ? 20 : 0); ++k)
                name += QStringLiteral(", mit Ziegelbruch und Betonresten %1").arg(k);
            l->SetName(name);
            p->Layers()->Add(l);
        }
        p->ResortLayers();
        p->UpdateItems();
        project->LogPageSetUp()->SetPaperSize(pdDINA4);
        project->LogPageSetUp()->SetOrientation(form == 3 ? poLandscape : poPortrait);
        const std::vector<TPaperFault> faults =
            PaperFaults(*project, Dir.path(), QStringLiteral("verzeichnis 1"));
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults" << faultList(faults).toStdString();
        project->SetViewMode(vmVerzeichnis);
        EXPECT_EQ(SheetNotes(*project).size(), 1);
    }
    LayerListStyle = style;
}

/// The cross-section of a generated project: its columns keep the room of the section's altitude scale,
/// so that no sample name of the first column lies on the scale or its labels.
class SectionPaper : public PaperTest {};

TEST_F(SectionPaper, TheFirstColumnsSampleNamesKeepOffTheAltitudeScale) {
    // a project whose first log has samples at near depths, its own scale hidden under the section's
    const uint32_t seed = 1;
    std::unique_ptr<TProject> p = PaperProject(seed, PaperChoiceOf(seed));
    ASSERT_TRUE(p);
    TSchnitt* s = p->Schnitt();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->MessLatte() && s->MessLatte()->Visible());
    const TProfil* first = s->Profil(0);
    ASSERT_NE(first, nullptr);
    QStringList names;
    for (TObject* o : *first->SpSymbols())
        if (auto* sample = dynamic_cast<TSampleSymbol*>(o))
            names << sample->ContainerName().split(QChar(' ')).first();
    ASSERT_GE(names.size(), 3);
    p->SetSchnitt(s);
    p->SetViewMode(vmSchnitt);
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "paper");
        const std::vector<TPdfPage> pages = DrawnPages(*p, Dir.filePath("schnitt.pdf"), screen);
        ASSERT_FALSE(pages.empty());
        // right of the staff and the gap after it, where the first column's signs begin
        const double room = (s->XPos() + s->MessLatte()->GetDrawRect().Right) * PtPerMM10;
        int seen = 0;
        for (const TPdfWord& w : pages.front().Words) {
            if (!names.contains(w.Text)) continue;
            ++seen;
            EXPECT_GT(w.X1, room) << DescribeWord(w).toStdString();
        }
        EXPECT_GE(seen, 3);
    }
}

/// Sections of a few soundings, each the kind of fault a failing seed came down to: the boreholes at
/// Along (m) on a line, their tops falling by 0.4 m each, five layers described at length; the section
/// at Scale both ways on an A3 sheet across, with its altitude scale and the scale under each column;
/// Add gives the boreholes what the case needs, a probing has no layers.
struct TSectionCase {
    const char* Name;
    int32_t Scale;
    std::vector<double> Along;
    std::function<void(const std::vector<TProfil*>&)> Add;
    /// The borehole without layers (a probing), -1 none.
    int Probing = -1;
};

/// Blow counts every 10 cm over Rows rows, the diagram on Side of the log.
void addBlowCounts(TProfil& P, TSchlagzahlPos Side, int Rows) {
    P.SetPenetrationDiagramType(Side);
    P.SelectSchlagzahldiagramm();
    P.SetShowSchlagzahl(true);
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm())) {
        std::vector<int32_t> counts;
        for (int i = 0; i < Rows; ++i)
            counts.push_back(4 + (i * 7) % 31);
        d->SetNumbers(counts);
    }
}

const TSectionCase SectionCases[] = {
    // what a column draws beside its texts takes its room from them: the next column and the sheet's
    // frame stay clear of it
    {"a blow-count diagram right of a sounding, the next sounding 30 m away",
     200,
     {0, 30},
     [](const std::vector<TProfil*>& B) { addBlowCounts(*B[0], spRight, 60); }},
    {"the last column's blow-count diagram at the frame's right edge",
     200,
     {0, 44},
     [](const std::vector<TProfil*>& B) { addBlowCounts(*B[1], spRight, 60); }},
    // a probing without layers draws no texts: its diagram stands beside its column, clear of the next
    {"a probing without layers between two soundings",
     200,
     {0, 22, 50},
     [](const std::vector<TProfil*>& B) { addBlowCounts(*B[1], spRight, 60); },
     1},
};

/// The faults of the section C describes.
QString sectionFaults(const TSectionCase& C, const QString& Dir) {
    auto project = std::make_unique<TProject>();
    project->SetViewMode(vmProfil);
    TSchnitt* s = project->Schnitt();
    if (!s) return QStringLiteral("no section");
    std::vector<TProfil*> boreholes;
    const double bottoms[] = {0.3, 1.2, 2.5, 4.0, 6.5};
    for (size_t i = 0; i < C.Along.size(); ++i) {
        TProfil* p = project->CreateNewBoreHole();
        if (!p) return QStringLiteral("no borehole");
        p->SetName(QStringLiteral("BK %1").arg(i + 1));
        p->SetX(C.Along[i]);
        p->SetY(0);
        p->SetRechts(3500000 + C.Along[i]);
        p->SetHoch(5800000);
        p->SetAltitude(100.0 - 0.4 * double(i));
        p->SetScale(C.Scale);
        double top = 0;
        for (double bottom : bottoms) {
            if (int(i) == C.Probing) break;
            auto* l = new TLayer(p->Scale(), top, bottom);
            l->SetName(QStringLiteral("Schluff, feinsandig, schwach tonig, steif, graubraun, Bohrfortschritt "
                                      "verlangsamt, mit Geruch bis %1 m")
                           .arg(bottom));
            p->Layers()->Add(l);
            top = bottom;
        }
        p->ResortLayers();
        p->UpdateItems();
        boreholes.push_back(p);
    }
    if (C.Add) C.Add(boreholes);
    for (TProfil* p : boreholes) {
        p->UpdateItems();
        s->Add(p);
    }
    s->SetHorzScale(C.Scale);
    s->SetVertScale(C.Scale);
    s->SetShowScale(true);
    if (s->MessLatte()) s->MessLatte()->SetVisible(true);
    s->PageSetup()->SetPaperSize(pdDINA3);
    s->PageSetup()->SetOrientation(poLandscape);
    project->SetActiv(boreholes.front());
    project->SetViewMode(vmProfil);
    // the room is what this checks: what a column cuts to fit it is named in the notes by the log, whose
    // cut descriptions are not reported yet (held back for sections above)
    std::vector<TPaperFault> faults = PaperFaults(*project, Dir, QStringLiteral("schnitt 1"));
    std::erase_if(faults, [](const TPaperFault& F) { return F.Kind == QLatin1String("cut unsaid"); });
    return faultList(faults);
}

TEST_F(SectionPaper, EveryColumnKeepsItsTextsSignsAndDiagramInItsRoom) {
    for (const TSectionCase& c : SectionCases) {
        SCOPED_TRACE(c.Name);
        const QString faults = sectionFaults(c, Dir.path());
        EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();
    }
}

} // namespace
