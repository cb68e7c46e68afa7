// The cross-section of a generated project on paper: the columns keep the room of the section's
// altitude scale, so that no sample name of the first column lies on the scale or its labels.
#include "core/borehole/borehole.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "support/generated_paper.h"
#include "support/pdf_words.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

class SectionPaper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        FOldStratFile = StratFileName;
        StratFileName = QStringLiteral(KV_DATA_DIR "/KV7STRATIGRAPHIE.KVS");
        StratFiles = std::make_unique<TStratFiles>();
    }
    void TearDown() override {
        StratFiles.reset();
        StratFileName = FOldStratFile;
        SymbolLibrary = FOldLibrary;
        ResetSettingsVariables();
    }

    QTemporaryDir Dir;
    std::unique_ptr<TSymbolList> Lib;

private:
    TSymbolList* FOldLibrary = nullptr;
    QString FOldStratFile;
};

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
