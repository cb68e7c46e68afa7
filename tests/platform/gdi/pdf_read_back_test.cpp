// A page drawn through the paper canvas into a PDF reads back as a reader of the paper sees it: the
// words with their places and the stroked lines, and the checks the print tests rely on find a
// missing word, two words printed over each other and a line through a word, and nothing on a clean
// page.
#include "platform/gdi/painter_canvas.h"
#include "support/pdf_words.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace pdf_read_back {

/// An A4 page at 1/10 mm a unit, drawn by Draw in 4 mm Arial.
QString writePage(const QTemporaryDir& Dir, const QString& Name, const std::function<void(TCanvas&)>& Draw) {
    const QString file = Dir.filePath(Name);
    QPdfWriter pdf(file);
    pdf.setResolution(254);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    TPainterCanvas c(&pdf);
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExtEx(254, 254);
    c.SetViewportExtEx(254, 254);
    c.Font().Name = QStringLiteral("Arial");
    c.Font().Height = -40;
    c.Brush().Style = bsClear;
    c.Pen() = TPen{clBlack, 2, psSolid};
    Draw(c);
    return file;
}

TEST(PdfReadBack, WordsAndLinesComeBackWhereTheyWereDrawn) {
    QTemporaryDir dir;
    const QString file = writePage(dir, QStringLiteral("clean.pdf"), [](TCanvas& C) {
        C.TextOut(200, 300, QStringLiteral("Schluff, feinsandig"));
        C.TextOut(200, 400, QStringLiteral("Kies-"));
        C.TextOut(200, 450, QStringLiteral("sand"));
        C.Rectangle(100, 200, 1500, 600);
        C.MoveTo(100, 800);
        C.LineTo(1500, 800);
    });
    const TPdfPage page = ReadPdfPage(file, 1);
    ASSERT_FALSE(page.Words.empty()) << "pdftotext (poppler-utils) missing";
    EXPECT_EQ(PdfPageCount(file), 1);
    EXPECT_NEAR(page.Width, 595.3, 1);
    ASSERT_EQ(page.Words.size(), 4u);
    EXPECT_EQ(page.Words[0].Text, QStringLiteral("Schluff,"));
    EXPECT_NEAR(page.Words[0].X1, 200 * PtPerMM10, 1);
    EXPECT_NEAR(page.Words[0].Y1, 300 * PtPerMM10, 2);
    // the frame's four sides and the line, in points from the top-left corner
    bool bottomSide = false, line = false;
    for (const TPdfLine& l : page.Lines) {
        bottomSide |= std::abs(l.Y1 - 600 * PtPerMM10) < 1 && std::abs(l.Y2 - 600 * PtPerMM10) < 1;
        line |= std::abs(l.Y1 - 800 * PtPerMM10) < 1 && std::abs(std::abs(l.X2 - l.X1) - 1400 * PtPerMM10) < 1;
    }
    EXPECT_TRUE(bottomSide);
    EXPECT_TRUE(line);
    // a word broken over two lines counts as there
    EXPECT_TRUE(MissingWords(page, {QStringLiteral("Schluff, feinsandig, Kiessand")}).isEmpty());
    EXPECT_EQ(MissingWords(page, {QStringLiteral("Schluff, tonig")}).size(), 1);
    EXPECT_TRUE(OverlappingWords(page).isEmpty());
    EXPECT_TRUE(WordsCrossedByLines(page).isEmpty());
}

TEST(PdfReadBack, OverprintsAndCrossedWordsAreFound) {
    QTemporaryDir dir;
    const QString file = writePage(dir, QStringLiteral("faults.pdf"), [](TCanvas& C) {
        C.TextOut(200, 300, QStringLiteral("3,15"));
        C.TextOut(200, 305, QStringLiteral("3,20")); // half a millimetre lower
        C.TextOut(200, 600, QStringLiteral("Wasserprobe"));
        C.MoveTo(250, 560);
        C.LineTo(250, 680); // down through the word
        C.TextOut(200, 900, QStringLiteral("Sand"));
        C.MoveTo(150, 900);
        C.LineTo(600, 900); // along the word's top: no crossing
    });
    const TPdfPage page = ReadPdfPage(file, 1);
    ASSERT_EQ(page.Words.size(), 4u) << "pdftotext (poppler-utils) missing";
    const QStringList over = OverlappingWords(page);
    ASSERT_EQ(over.size(), 1);
    EXPECT_TRUE(over[0].contains(QStringLiteral("3,15")) && over[0].contains(QStringLiteral("3,20")));
    const QStringList crossed = WordsCrossedByLines(page);
    ASSERT_EQ(crossed.size(), 1);
    EXPECT_TRUE(crossed[0].startsWith(QStringLiteral("\"Wasserprobe\"")));
}

TEST(PdfReadBack, WordsBeyondEveryEdgeOfThePaperAreReadAndFoundOffIt) {
    QTemporaryDir dir;
    const QString file = writePage(dir, QStringLiteral("edges.pdf"), [](TCanvas& C) {
        C.TextOut(-900, 300, QStringLiteral("Linksdraussen"));  // wholly left of the paper
        C.TextOut(2200, 400, QStringLiteral("Rechtsdraussen")); // wholly right of it
        C.TextOut(1000, -200, QStringLiteral("Obendraussen"));  // above it
        C.TextOut(1000, 3000, QStringLiteral("Untendraussen")); // below it
        C.TextOut(200, 500, QStringLiteral("Drinnen"));
    });
    const TPdfPage page = ReadPdfWords(file, 1);
    ASSERT_EQ(page.Words.size(), 5u) << "pdftotext (poppler-utils) missing";
    EXPECT_NEAR(page.Width, 595.3, 1);
    EXPECT_NEAR(page.Height, 841.9, 1);
    const auto left = std::find_if(page.Words.begin(), page.Words.end(),
                                   [](const TPdfWord& W) { return W.Text == QStringLiteral("Linksdraussen"); });
    ASSERT_NE(left, page.Words.end());
    EXPECT_NEAR(left->X1, -900 * PtPerMM10, 1);
    EXPECT_NEAR(left->Y1, 300 * PtPerMM10, 2);
    const QStringList off = WordsOffPage(page);
    ASSERT_EQ(off.size(), 4) << off.join(QChar('\n')).toStdString();
    EXPECT_TRUE(MissingWords(page, {QStringLiteral("Linksdraussen Rechtsdraussen Drinnen")}).isEmpty());
}

} // namespace pdf_read_back
