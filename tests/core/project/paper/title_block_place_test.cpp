// The title block of the example's sheets on the screen and on paper: one layout places its words, so
// that the screen shows each word where the paper prints it.
#include "core/documents/title_block.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "support/generated_paper.h"
#include "support/pdf_words.h"
#include "support/shipped_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace kv;
using namespace kv::test;

namespace {

class TitleBlockPlace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Shipped.emplace(false);
    }
    void TearDown() override { Shipped.reset(); }

    QTemporaryDir Dir;
    std::optional<TShippedData> Shipped;
};

/// The words of Page inside the box of the title block as last drawn, 1/10 mm.
TPdfPage wordsOfBlock(const TPdfPage& Page, const TKopf& K) {
    const TPoint o = K.GetOrigin();
    const double x1 = o.X * PtPerMM10, y1 = o.Y * PtPerMM10;
    const double x2 = (o.X + K.GetBoxWidth()) * PtPerMM10, y2 = (o.Y + K.BoxHeight()) * PtPerMM10;
    TPdfPage block = Page;
    std::erase_if(block.Words, [&](const TPdfWord& W) {
        return W.X2 < x1 || W.X1 > x2 || W.Y2 < y1 || W.Y1 > y2;
    });
    return block;
}

TEST_F(TitleBlockPlace, TheScreenSetsEveryWordOfTheBlockWhereThePaperPrintsIt) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& p = *r.Project;
    ASSERT_NE(p.Kopf(), nullptr);
    // every style of the block, on the log and on the legend
    for (const THeadStyle style : {hsBDG, hsTarnolt, hsNewStyle})
        for (const TViewMode view : {vmProfil, vmLegende}) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << ", view " << int(view));
            p.Kopf()->SetStyle(style);
            p.SetActiv(p.Profil(0));
            p.SetViewMode(view);
            const std::vector<TPdfPage> paper = DrawnPages(p, Dir.filePath("papier.pdf"), false);
            ASSERT_FALSE(paper.empty());
            const TPdfPage printed = wordsOfBlock(paper.front(), *p.Kopf());
            const std::vector<TPdfPage> screen = DrawnPages(p, Dir.filePath("schirm.pdf"), true);
            ASSERT_EQ(screen.size(), paper.size());
            const TPdfPage shown = wordsOfBlock(screen.front(), *p.Kopf());
            EXPECT_GE(printed.Words.size(), 10u);
            // a quarter of a millimetre: what the two canvases round differently
            const double tolerance = 2.5 * PtPerMM10;
            EXPECT_EQ(WordsElsewhere(printed, shown, tolerance).join(QChar('\n')).toStdString(), "");
            EXPECT_EQ(WordsElsewhere(shown, printed, tolerance).join(QChar('\n')).toStdString(), "");
        }
}

} // namespace
