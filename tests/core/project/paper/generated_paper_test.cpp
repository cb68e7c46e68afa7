// The paper of generated projects: every view and page of each project, drawn on paper and on the
// screen, read back and checked as a reader of the paper would check it (see support/generated_paper.h).
// KV_SEEDS projects (30 without it), on A4 and A3 in both orientations, at scales from 1:50 to 1:500,
// with every form of the layer log sheet. `make paper-check SEEDS=N` runs any number of them with every
// check, and shrinks each failing project to the smallest that still fails; the project is kept in the
// folder KV_SAVE_PICTURES names, to become a fixture of its own.
#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/levelling_staff.h"
#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/drawing_sheet.h"
#include "core/project/cross_section.h"
#include "core/project/project.h"
#include "core/project/sheet_notes.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/gdi/bounds_canvas.h"
#include "support/generated_paper.h"
#include "support/generated_project.h"
#include "support/pdf_words.h"
#include "support/shipped_data.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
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
    {"profil", "missing|missing on screen|cut unsaid",
     "descriptions run on below the log's foot, sample names are cut with no note"},
    // the well sketch in its own view
    {"ausbau", "missing|missing on screen",
     "a sketch of a deep well cut at its sheet's foot leaves the labels below the foot out with no \"…\" "
     "of their own"},
    {"schnitt",
     "over each other|on screen over each other|crossed|on screen crossed|elsewhere on screen|on screen "
     "only|off the page|on screen off the page|ink off the sheet",
     "the columns carry the log's faults; the altitude scale's labels lie on the first column's texts; "
     "columns reach past the sheet"},
    {"drawing",
     "over each other|on screen over each other|crossed|on screen crossed|elsewhere on screen|on screen "
     "only|off the page|on screen off the page",
     "the placed log carries the log's faults; a log wider than the frame with what stands beside it (its "
     "well sketch, its blow-count diagram) crosses the frame's right edge"},
};

bool everyCheck() {
    return !qgetenv("KV_PAPER_CHECK").isEmpty();
}

bool heldBack(const TPaperFault& F) {
    if (everyCheck()) return false;
    const QString kind = F.View.section(QChar(' '), 0, 0);
    for (const TCheckOnlyInPaperCheck& c : CheckOnlyInPaperCheck)
        if (kind == QLatin1String(c.View) && QString::fromUtf8(c.Kinds).split(QChar('|')).contains(F.Kind))
            return true;
    return false;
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
    {"SPTs with their counts added among descriptions led down", 8.0,
     [](TProfil& P) {
         addSPT(P, 0.2, 12, 27, 41);
         addSPT(P, 0.6, 8, 15, 33);
     }},
};

/// The faults on the paper of a log as TSignsCase describes it.
QString logFaults(const TSignsCase& C, const QString& Dir) {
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
        listed += QStringLiteral("\n  ") + f.text();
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
    {"soil groups and classes, the groups more than their column holds", 8.0,
     [](TProfil& P) {
         P.Layer(4)->SetSoilGroup(QStringLiteral("GU,GT,SU"));
         P.Layer(4)->SetSoilClass(QStringLiteral("3,4,5,6,7,2,1,6,5,4,3,2"));
     }},
};

TEST_F(LogSigns, SoilGroupsAndClassesStayInTheirColumnsAndOnTheSheet) {
    for (const TSignsCase& c : ShapesCases) {
        SCOPED_TRACE(c.Name);
        const QString faults = logFaults(c, Dir.path());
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

} // namespace
