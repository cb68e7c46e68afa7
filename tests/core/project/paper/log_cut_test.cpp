// A log on its sheet where its signs crowd or it runs past the sheet's foot: every text stands near its
// depth (moved at most a few lines, joined by its leader) or is cut and said, and a log cut at the
// sheet's foot says the depth and altitude of the cut.
#include "core/borehole/borehole.h"
#include "core/column/label_spread.h"
#include "core/column/layer.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/text_box.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project.h"
#include "support/shipped_data.h"
#include "support/text_boxes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace kv;

namespace {

/// A core drilling at Scale on an upright sheet of Paper, its layers 1.2 m each down to End, with the
/// signs Add puts beside it; the ground at NN + 72.80 m.
struct TLogCase {
    const char* Name;
    int32_t Paper;
    int32_t Scale;
    double End;
    void (*Add)(TProfil&);
    /// whether the log runs past its sheet's foot
    bool PastFoot;
};

void addSample(TProfil& P, double Depth, int Number) {
    if (auto* s = dynamic_cast<TSampleSymbol*>(P.AddSymbol(ssSample))) {
        s->SetDepth(Depth);
        s->SetSampleType(stBohrkern);
        s->SetContainerName(QStringLiteral("KB 1/"));
        s->SetSampleNumber(QString::number(Number));
    }
}

void addLevel(TProfil& P, double Depth) {
    if (auto* w = dynamic_cast<TWaterlevelSymbol*>(P.AddSymbol(ssWaterlevel))) {
        w->SetWasserspiegel(angebohrt);
        w->SetDepth(Depth);
        w->SetDateText(QStringLiteral("12.03.2025"));
    }
}

/// Where a sign stands below the log's top, drawing units.
double depthUnitsOf(const TTextColumnSymbol& T) {
    return T.Depth() * UnitsPerMeter / T.Scale();
}

/// The depth of the log's deepest sign left of its column, drawing units below its top.
double deepestSign(const TProfil& P) {
    double deepest = 0;
    for (TObject* o : *P.SpSymbols())
        if (auto* t = dynamic_cast<TTextColumnSymbol*>(o); t && LeftSign(t))
            deepest = std::max(deepest, depthUnitsOf(*t));
    return deepest;
}

const TLogCase LogCases[] = {
    {"a 30 m core drilling on A4 with a core sample every metre", pdDINA4, 100, 30.0,
     [](TProfil& P) {
         for (int i = 0; i < 30; ++i)
             addSample(P, 0.7 + i, i + 1);
     },
     true},
    {"the same on A2 with samples every half metre and a water level among them", pdDINA2, 100, 30.0,
     [](TProfil& P) {
         for (int i = 0; i < 59; ++i)
             addSample(P, 0.5 + 0.5 * i, i + 1);
         addLevel(P, 4.2);
     },
     false},
};

class LogCut : public ::testing::Test {
protected:
    void SetUp() override { Shipped.emplace(true); }
    void TearDown() override { Shipped.reset(); }
    std::optional<test::TShippedData> Shipped;
};

} // namespace

TEST_F(LogCut, EveryTextStandsNearItsDepthOrIsCutAndSaidAndTheCutSaysWhereItIs) {
    for (const TLogCase& c : LogCases) {
        SCOPED_TRACE(c.Name);
        TProject project;
        project.SetViewMode(vmProfil);
        TProfil* p = project.CreateNewBoreHole();
        ASSERT_TRUE(p);
        p->SetName(QStringLiteral("KB 1"));
        p->SetScale(c.Scale);
        p->SetAltSystem(taSealevel);
        p->SetAltitude(72.8);
        p->PageSetup()->SetPaperSize(c.Paper);
        p->PageSetup()->SetOrientation(poPortrait);
        for (double top = 0; top < c.End - 1e-9; top += 1.2) {
            auto* l = new TLayer(p->Scale(), top, std::min(top + 1.2, c.End));
            l->SetName(QStringLiteral("Sandstein, mittelkörnig, schwach verwittert, grau"));
            p->Layers()->Add(l);
        }
        p->ResortLayers();
        p->UpdateItems();
        c.Add(*p);
        p->UpdateItems();
        project.SetActiv(p);
        test::TTextBoxes drawn;
        project.Draw(drawn);
        ASSERT_TRUE(p->ProfilFont());
        const double line = std::ceil(TextBoxLineHeight(*p->ProfilFont()));
        const double bound = double(LabelBoundLines) * line;
        int shown = 0;
        for (TObject* o : *p->SpSymbols()) {
            auto* t = dynamic_cast<TTextColumnSymbol*>(o);
            if (!t) continue;
            SCOPED_TRACE(t->DepthString().toStdString());
            // moved at most the bound from its depth, or cut; only the last signs' texts move farther
            // down, into the room below them
            if (depthUnitsOf(*t) + bound < deepestSign(*p))
                EXPECT_LE(std::abs(t->TextShift()), bound);
            else
                EXPECT_GE(t->TextShift(), -bound);
            if (t->TextsCut() != TLabelCut::Shown) continue;
            ++shown;
            const test::TTextBoxes::TText* depth = drawn.find(t->DepthString());
            ASSERT_TRUE(depth);
            const double y = p->DepthOrigin() + t->Depth() * UnitsPerMeter / t->Scale();
            EXPECT_LE(std::abs((depth->Box.Top + depth->Box.Bottom) / 2.0 - y), bound + line);
        }
        EXPECT_GT(shown, 10);
        EXPECT_TRUE(p->TextsCut());
        // the foot says the depth and altitude of the cut, not the end's
        EXPECT_EQ(drawn.find(p->GetEndDepthText()) == nullptr, c.PastFoot) << p->GetEndDepthText().toStdString();
        if (!c.PastFoot) continue;
        const QRegularExpression cutText(QStringLiteral("^(\\d+)[.,](\\d\\d) m = NN \\+ (\\d+)[.,](\\d\\d) m$"));
        int cuts = 0;
        for (const test::TTextBoxes::TText& t : drawn.Texts) {
            const QRegularExpressionMatch m = cutText.match(t.Text);
            if (!m.hasMatch()) continue;
            ++cuts;
            const double depth = m.captured(1).toDouble() + m.captured(2).toDouble() / 100;
            const double altitude = m.captured(3).toDouble() + m.captured(4).toDouble() / 100;
            EXPECT_NEAR(depth + altitude, 72.8, 0.011) << t.Text.toStdString();
            EXPECT_GT(depth, 15.0);
            EXPECT_LT(depth, c.End);
            // at the cut: the foot's text stands just below the cut line
            const double y = p->DepthOrigin() + depth * UnitsPerMeter / p->Scale();
            EXPECT_NEAR(t.Box.Top, y, 2 * line) << t.Text.toStdString();
        }
        EXPECT_EQ(cuts, 1);
    }
}

TEST_F(LogCut, FreeTextsOfTheSignsColumnAreSpreadWithTheSignsTexts) {
    // "Spülverlust" and "Kernverlust" placed by hand in the signs' column at the depths of samples and a
    // water level: they move off the signs' texts (as far as a few lines), the signs' texts off them
    TProject project;
    project.SetViewMode(vmProfil);
    TProfil* p = project.CreateNewBoreHole();
    ASSERT_TRUE(p);
    p->SetName(QStringLiteral("KB 2"));
    p->SetScale(100);
    p->SetShowRod(false);
    auto* l = new TLayer(p->Scale(), 0, 8.0);
    l->SetName(QStringLiteral("Kies, sandig"));
    p->Layers()->Add(l);
    p->ResortLayers();
    p->UpdateItems();
    for (int i = 0; i < 4; ++i)
        addSample(*p, 2.0 + 0.5 * i, i + 1);
    addLevel(*p, 4.2);
    QStringList words;
    for (const auto& [text, depth] : {std::pair{"Spülverlust", 2.5}, std::pair{"Kernverlust", 4.2}}) {
        auto* f = dynamic_cast<TFreeText*>(p->AddSymbol(ssFreeText));
        ASSERT_TRUE(f);
        f->SetText(QString::fromUtf8(text));
        f->SetDrawRect(TRect{0, int32_t(depth * UnitsPerMeter / p->Scale()) - 20, 250, 0});
        words << QString::fromUtf8(text);
    }
    p->UpdateItems();
    project.SetActiv(p);
    test::TTextBoxes drawn;
    project.Draw(drawn);
    std::vector<const test::TTextBoxes::TText*> texts;
    for (const test::TTextBoxes::TText& t : drawn.Texts)
        if (t.Box.Left < p->Position().X + p->SignWidthLeft() && t.Box.Top > p->DepthOrigin()) texts.push_back(&t);
    for (const QString& w : words) {
        const test::TTextBoxes::TText* t = drawn.find(w);
        ASSERT_TRUE(t) << w.toStdString();
    }
    test::ExpectApart(texts);
    ASSERT_TRUE(p->ProfilFont());
    const double bound = double(LabelBoundLines) * std::ceil(TextBoxLineHeight(*p->ProfilFont()));
    for (TObject* o : *p->SpSymbols())
        if (auto* f = dynamic_cast<TFreeText*>(o)) EXPECT_LE(std::abs(f->TextShift()), bound);
}

TEST_F(LogCut, TheExampleLogsKeepEveryTextOfTheirSignsNearItsDepth) {
    // the shipped example on its sheets: a sample just above a rising water level's texts stands above
    // them, a water level listed before the samples above it keeps below them; nothing is cut, as the
    // sheets have room
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& project = *r.Project;
    project.SetViewMode(vmProfil);
    ASSERT_GE(project.BoreholeCount(), 4);
    for (int32_t i = 0; i < project.BoreholeCount(); ++i) {
        TProfil* p = project.Profil(i);
        SCOPED_TRACE(p->GetName().toStdString());
        project.SetActiv(p);
        test::TTextBoxes drawn;
        project.Draw(drawn);
        EXPECT_FALSE(p->TextsCut());
        ASSERT_TRUE(p->ProfilFont());
        const double bound = double(LabelBoundLines) * std::ceil(TextBoxLineHeight(*p->ProfilFont()));
        std::vector<const test::TTextBoxes::TText*> depths;
        for (TObject* o : *p->SpSymbols()) {
            auto* t = dynamic_cast<TTextColumnSymbol*>(o);
            if (!t) continue;
            SCOPED_TRACE(t->DepthString().toStdString());
            EXPECT_EQ(t->TextsCut(), TLabelCut::Shown);
            EXPECT_LE(std::abs(t->TextShift()), bound);
        }
        EXPECT_EQ(drawn.find(TTextColumnSymbol::CutMark()), nullptr);
    }
}
