// A borehole log on a drawing sheet, read back from its paper: a log the sheet places stands with all it
// draws (its samples' names and their leaders too) within the sheet's frame, and a log the user puts
// close to the frame sets its samples' names on the frame's side, the names without room cut and said.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/project/sheet_notes.h"
#include "support/generated_paper.h"
#include "support/pdf_words.h"
#include "support/shipped_data.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace kv;
using namespace kv::test;

namespace {

/// Words may stand this far past the frame (a font cell's side bearing), points.
constexpr double WordSlack = 0.5;

/// A 10 m sounding as a new user types it: the settings of a new borehole, three layers, and a sample
/// every metre named as the field crew numbers its jars, some kept back for the laboratory.
TProfil* newSounding(TProject& Project) {
    TProfil* p = Project.CreateNewBoreHole();
    if (!p) return nullptr;
    p->SetName(QStringLiteral("BK 1 E"));
    p->SetBoreholeType(btBS);
    const double bottoms[] = {0.4, 3.2, 10.0};
    const char* const names[] = {"Mutterboden, schluffig, humos, dunkelbraun",
                                 "Schluff, feinsandig, schwach tonig, steif, graubraun",
                                 "Kies, sandig, schwach schluffig, mitteldicht gelagert, grau"};
    double top = 0;
    for (int i = 0; i < 3; ++i) {
        auto* l = new TLayer(p->Scale(), top, bottoms[i]);
        l->SetName(QString::fromUtf8(names[i]));
        p->Layers()->Add(l);
        top = bottoms[i];
    }
    p->ResortLayers();
    p->UpdateItems();
    for (int i = 0; i < 9; ++i)
        if (auto* s = dynamic_cast<TSampleSymbol*>(p->AddSymbol(ssSample))) {
            s->SetDepth(0.9 + i);
            s->SetSampleType(i % 3 == 2 ? stGlas : stSonderprobe);
            s->SetContainerName(QStringLiteral("BK 1 E/"));
            s->SetSampleNumber(i % 2 ? QStringLiteral("P%1 Rückstellprobe Labor").arg(i + 1)
                                     : QStringLiteral("P%1").arg(i + 1));
        }
    p->UpdateItems();
    return p->SymbolCount() == 9 ? p : nullptr;
}

/// The samples' names as the log shows them.
QStringList sampleLabels(const TProfil& P) {
    QStringList labels;
    for (TObject* o : *P.SpSymbols())
        if (auto* s = dynamic_cast<TSampleSymbol*>(o)) labels << s->LogLabel();
    return labels;
}

/// The words of the page's paper that stand past Frame (1/10 mm).
QStringList wordsPastFrame(const TPdfPage& Page, const TRect& Frame) {
    QStringList past;
    for (const TPdfWord& w : Page.Words)
        if (w.X1 < Frame.Left * PtPerMM10 - WordSlack || w.X2 > Frame.Right * PtPerMM10 + WordSlack ||
            w.Y1 < Frame.Top * PtPerMM10 - WordSlack || w.Y2 > Frame.Bottom * PtPerMM10 + WordSlack)
            past << DescribeWord(w);
    return past;
}

std::string lines(const QStringList& List) {
    return List.join(QChar('\n')).toStdString();
}

class PlacedLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Shipped.emplace(true);
    }
    void TearDown() override { Shipped.reset(); }

    QTemporaryDir Dir;
    std::optional<TShippedData> Shipped;
};

TEST_F(PlacedLog, TheSheetPlacesALogWithAllItDrawsWithinItsFrame) {
    // placed from the drawing sheet's view, and from the borehole's (as a project is made up before it
    // is shown), on the sheets a user picks
    struct TCase {
        const char* Name;
        TViewMode Placing;
        int32_t Paper;
        TPrinterOrientation Orientation;
    };
    const TCase cases[] = {{"from the sheet's view on A4 upright", vmDrawing, pdDINA4, poPortrait},
                           {"from the borehole's view on A4 upright", vmProfil, pdDINA4, poPortrait},
                           {"from the sheet's view on A3 across", vmDrawing, pdDINA3, poLandscape},
                           {"from the borehole's view on A4 across", vmProfil, pdDINA4, poLandscape}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject project;
        project.SetViewMode(vmProfil);
        TProfil* p = newSounding(project);
        ASSERT_TRUE(p);
        TDrawing* d = project.Drawing();
        ASSERT_TRUE(d);
        ASSERT_EQ(d->Count(), 0);
        d->PageSetup()->SetPaperSize(c.Paper);
        d->PageSetup()->SetOrientation(c.Orientation);
        project.SetDrawing(d);
        project.SetViewMode(c.Placing);
        d->AddItem(p, false);
        ASSERT_EQ(d->Count(), 1);
        project.SetViewMode(vmDrawing);
        const std::vector<TPdfPage> pages = DrawnPages(project, Dir.filePath("drawing.pdf"), false);
        ASSERT_EQ(pages.size(), 1u);
        const TRect frame = d->PageSetup()->Frame();
        EXPECT_EQ(lines(wordsPastFrame(pages.front(), frame)), "");
        // every sample's name whole: the sheet had room for it
        EXPECT_EQ(lines(MissingWords(pages.front(), sampleLabels(*p))), "");
        // nothing it draws (a leader neither) reaches past the frame, nothing is cut
        EXPECT_EQ(lines(SheetNotes(project)), "");
    }
}

TEST_F(PlacedLog, ALogPutCloseToTheFrameSetsItsNamesWithinItAndSaysWhatItCuts) {
    // the user moves the log so far left that its samples' names have Room (1/10 mm) left of their
    // glyphs inside the frame: set smaller and wrapped, cut with "…", or (narrower than a letter) left out
    for (const int32_t room : {300, 80, 10}) {
        SCOPED_TRACE(room);
        TProject project;
        project.SetViewMode(vmProfil);
        TProfil* p = newSounding(project);
        ASSERT_TRUE(p);
        TDrawing* d = project.Drawing();
        ASSERT_TRUE(d);
        project.SetDrawing(d);
        project.SetViewMode(vmDrawing);
        d->AddItem(p, false);
        ASSERT_EQ(d->Count(), 1);
        const TRect frame = d->PageSetup()->Frame();
        const auto* sample = dynamic_cast<const TSampleSymbol*>(p->SpSymbols()->Items(0));
        ASSERT_TRUE(sample);
        const int32_t glyph = sample->XOffSet() + sample->XUserOffSet() - sample->TextDist();
        TKVItem* item = d->PlacedItem(0);
        item->SetPosition({frame.Left + room - glyph, item->Position().Y});
        for (const bool screen : {false, true}) {
            SCOPED_TRACE(screen ? "screen" : "paper");
            const std::vector<TPdfPage> pages = DrawnPages(project, Dir.filePath("drawing.pdf"), screen);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(lines(wordsPastFrame(pages.front(), frame)), "");
            // each name shown, or its cut shown ("…"), and what is cut is said
            EXPECT_EQ(lines(MissingWordsUncut(pages.front(), sampleLabels(*p))), "");
            const QStringList cut = MissingWords(pages.front(), sampleLabels(*p));
            EXPECT_EQ(!cut.isEmpty(), room < 300) << lines(cut);
            const QStringList notes = SheetNotes(project);
            const QString note = CutTextsNote(QStringLiteral("des Profils der Bohrung \u201EBK 1 E\u201C"));
            EXPECT_EQ(
                std::any_of(notes.begin(), notes.end(), [&](const QString& N) { return N.startsWith(note); }),
                !cut.isEmpty())
                << lines(notes);
        }
    }
}

} // namespace
