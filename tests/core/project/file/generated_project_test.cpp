// The generated projects of the test support: a seed gives one project, every generated project is
// saved and read back to the same bytes, and the projects hold what the properties are checked over.

#include "core/borehole/borehole.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "support/generated_project.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace kv;
using namespace kv::test;

namespace {

// Each test runs with settings variables reset and with the global SymbolLibrary pointing at a
// library loaded fresh from KV7Symbole.SYB. The fixture owns that library and only lends its raw
// pointer to the global.
class GeneratedProjects : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        saved = SymbolLibrary;
        library = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = library.get();
    }
    // Runs before the fixture's members are destroyed, so the global stops pointing at the library
    // before unique_ptr frees it.
    void TearDown() override { SymbolLibrary = saved; }
    // The library that was global before SetUp; not owned here.
    TSymbolList* saved = nullptr;
    std::unique_ptr<TSymbolList> library;
};

TEST_F(GeneratedProjects, OneSeedOneProjectAndOtherSeedsOthers) {
    const QByteArray a = SavedBytes(*GenerateProject(7));
    // Two empty arrays would compare equal, so without this check a save that wrote nothing would
    // pass the next line.
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(SavedBytes(*GenerateProject(7)), a);
    EXPECT_NE(SavedBytes(*GenerateProject(8)), a);
    const auto small = GenerateProject(7, TGeneratedProjectOptions::Small());
    EXPECT_LE(small->Count(), TGeneratedProjectOptions::Small().MaxBoreholes);
}

TEST_F(GeneratedProjects, SaveAndLoadGiveTheSameBytes) {
    for (const uint32_t seed : GeneratedSeeds()) {
        SCOPED_TRACE(seed);
        const QByteArray first = SavedBytes(*GenerateProject(seed));
        const auto loaded = LoadedProject(first);
        // A failed ASSERT leaves the whole test, so later seeds are not tried; the EXPECT on the
        // bytes lets the loop go on.
        ASSERT_TRUE(loaded) << "seed " << seed;
        const QByteArray second = SavedBytes(*loaded);
        // The sizes must match before the bytes are compared: std::mismatch below takes no end for
        // second and would read past it if second were shorter.
        ASSERT_EQ(second.size(), first.size()) << Summary(*loaded).toStdString();
        EXPECT_TRUE(second == first) << "seed " << seed << " first difference at byte "
                                     << std::mismatch(first.begin(), first.end(), second.begin()).first -
                                            first.begin();
    }
}

TEST_F(GeneratedProjects, HoldTheRangesOfARealSiteInvestigation) {
    // The tallies run over all seeds and are checked after the loop, so no single seed has to hold
    // every case.
    std::set<int32_t> layerCounts;
    int probings = 0, countsBelowLayers = 0, missingSoils = 0, byName = 0, byShortName = 0;
    int atDatum = 0, belowDatum = 0, countsBeyond20m = 0, spannedSamples = 0, twoFilters = 0;
    std::set<QString> layerFields; // the other fields of the layers that some layer fills
    // The extremes start beyond any expected value so that the first layer replaces them.
    double thinnest = 1e9, thickest = 0;
    qsizetype shortest = 1000, longest = 0;
    for (const uint32_t seed : GeneratedSeeds()) {
        const auto project = GenerateProject(seed);
        ASSERT_GE(project->Count(), 1);
        ASSERT_LE(project->Count(), 40);
        for (int32_t i = 0; i < project->Count(); ++i) {
            const TProfil* p = project->Profil(i);
            // Null when there is no diagram or it is of another class; the row loop is then
            // skipped and deepest stays -1.
            const auto* d = dynamic_cast<const TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
            int32_t deepest = -1;
            for (int32_t r = 0; d && r < TSchlagzahldiagramm::RowCount; ++r)
                if (d->Blows(r) != 0) deepest = r;
            EXPECT_LT(deepest, TSchlagzahldiagramm::RowCount) << "no counts below the diagram's 30 m";
            // A row covers 0.1 m, so row 200 spans 20.0 to 20.1 m and is the first one below 20 m.
            if (deepest >= 200) ++countsBeyond20m;
            if (p->Altitude() == 0.0) ++atDatum;
            if (p->Altitude() < 0.0) ++belowDatum;
            // Probings leave the loop here, after the altitude and blow tallies have counted them;
            // further down, Layer(NumLayers() - 1) would ask for index -1.
            if (p->NumLayers() == 0) {
                EXPECT_GE(deepest, 0) << "a probing without layers has counts";
                ++probings;
                continue;
            }
            EXPECT_LE(p->NumLayers(), 60);
            if (p->SpSymbols())
                for (int32_t s = 0; s < p->SpSymbols()->Count(); ++s)
                    if (auto* sample = dynamic_cast<const TSampleSymbol*>(p->SpSymbols()->DrawItem(s));
                        sample && sample->HasTop()) {
                        EXPECT_LT(sample->GetSndDepth(), sample->GetDepth());
                        ++spannedSamples;
                    }
            if (auto* well = dynamic_cast<const TAusbau*>(p->Ausbau())) {
                int filters = 0;
                for (const TObject* o : *well->Casings())
                    if (auto* c = dynamic_cast<const TCasingSymbol*>(o); c && c->CasingType() == asFilterCasing)
                        ++filters;
                if (filters > 1) ++twoFilters;
            }
            layerCounts.insert(p->NumLayers());
            const double end = p->Layer(p->NumLayers() - 1)->Depth(); // a layer's depth is its bottom
            // The lower edge of the deepest counted row against the bottom of the last layer:
            // deepest 57 gives 58 / 10.0 = 5.8 m, which is not below layers ending at 5.8 m. The
            // 1e-9 absorbs rounding, and deepest -1 gives 0.
            if ((deepest + 1) / 10.0 > end + 1e-9) ++countsBelowLayers;
            for (int32_t l = 0; l < p->NumLayers(); ++l) {
                const TLayer* layer = p->Layer(l);
                const double t = layer->Depth() - layer->SndDepth();
                thinnest = std::min(thinnest, t);
                thickest = std::max(thickest, t);
                shortest = std::min(shortest, layer->Name().size());
                longest = std::max(longest, layer->Name().size());
                // Numbers of 0 or less are not looked up; a null result means that the loaded
                // library has no symbol for the soil.
                if (layer->HBA1() > 0 && !SymbolLibrary->GetSymbol(layer->HBA1())) ++missingSoils;
                if (!layer->Stratigraphie().isEmpty()) ++byName;
                // Counted only when Stratigraphie is empty, so a layer adds to byName or
                // byShortName, not to both.
                if (layer->Stratigraphie().isEmpty() && !layer->StratAb().isEmpty()) ++byShortName;
                const std::pair<const char*, QString> fields[] = {
                    {"SoilGroup", layer->SoilGroup()},       {"SoilClass", layer->SoilClass()},
                    {"UsualName", layer->UsualName()},       {"GeoName", layer->GeoName()},
                    {"LimeCont", layer->LimeCont()},         {"CondMaterial", layer->CondMaterial()},
                    {"CondProgress", layer->CondProgress()}, {"Row3", layer->Row3()}};
                // The set keeps each field name once, however many layers fill it, so its size is
                // the number of different fields met.
                for (const auto& [name, value] : fields)
                    if (!value.isEmpty()) layerFields.insert(QString::fromLatin1(name));
            }
        }
    }
    // The tolerance is needed because a thickness is the difference of two doubles and can miss
    // the limit by a rounding error.
    EXPECT_GE(thinnest, 0.05 - 1e-9);
    EXPECT_LE(thickest, 10.0 + 1e-9);
    EXPECT_GE(shortest, 10);
    EXPECT_LE(longest, 400);
    // what the properties need to meet over the default seeds
    EXPECT_GT(probings, 0);
    EXPECT_GT(countsBelowLayers, 0);
    EXPECT_GT(missingSoils, 0);
    EXPECT_GT(byName, 0);
    EXPECT_GT(byShortName, 0);
    // At least six different layer counts; this also proves that layers were met, since the
    // starting values of the extremes would pass the four range checks above.
    EXPECT_GT(layerCounts.size(), 5u);
    // sites at the datum and below it, probings deeper than 20 m, samples over a stretch, every other
    // field of the layers, wells filtered in two sections
    EXPECT_GT(atDatum, 0);
    EXPECT_GT(belowDatum, 0);
    EXPECT_GT(countsBeyond20m, 0);
    EXPECT_GT(spannedSamples, 0);
    // Equals the number of entries in fields; a field added there must be counted here too.
    EXPECT_EQ(layerFields.size(), 8u);
    EXPECT_GT(twoFilters, 0);
}

} // namespace
