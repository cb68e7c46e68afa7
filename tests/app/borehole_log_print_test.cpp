// The borehole log of a real job printed to PDF, from the window and through `kvfile render`, read back
// as a reader of the paper would: every word of every layer entry is there, no two words overprint and
// no line runs through a word (the scale caption under the texts, the labels of the water level and
// the water sample at near depths, the sample name beside the staff).
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/log_fixture.h"
#include "support/pdf_words.h"
#include "support/printed_project.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace borehole_log_print {

QString joined(const QStringList& L) {
    return L.join(QStringLiteral("\n  ")).prepend(QStringLiteral("\n  "));
}

/// The printable area of the log's sheet, in points from the page's top-left corner.
QRectF printableArea(const TProfil& P) {
    const TPageSetup* ps = P.PageSetup();
    const TRect s = ps->Sheet();
    const double k = test::PtPerMM10;
    return QRectF(QPointF((s.Left + ps->MarginLeft() * 10) * k, (s.Top + ps->MarginTop() * 10) * k),
                  QPointF((s.Right - ps->MarginRight() * 10) * k, (s.Bottom - ps->MarginBottom() * 10) * k));
}

/// The checks of a printed log: the entries' words present, every word on the sheet inside its
/// frame, no overprint, no crossed word.
void expectReadable(const QString& Pdf, const QStringList& Entries, const QRectF& Frame) {
    test::KeepForLooking(Pdf);
    const test::TPdfPage page = test::ReadPdfPage(Pdf, 1);
    ASSERT_FALSE(page.Words.empty()) << "pdftotext (poppler-utils) missing or " << Pdf.toStdString() << " unreadable";
    ASSERT_FALSE(page.Lines.empty()) << "no stroked lines read from " << Pdf.toStdString();
    const QStringList missing = test::MissingWords(page, Entries);
    EXPECT_TRUE(missing.isEmpty()) << "missing:" << joined(missing).toStdString();
    QStringList outside;
    for (const test::TPdfWord& w : page.Words)
        if (!Frame.adjusted(-1, -1, 1, 1).contains(QRectF(QPointF(w.X1, w.Y1), QPointF(w.X2, w.Y2))))
            outside << test::DescribeWord(w);
    EXPECT_TRUE(outside.isEmpty()) << "outside the frame:" << joined(outside).toStdString();
    const QStringList overlaps = test::OverlappingWords(page);
    EXPECT_TRUE(overlaps.isEmpty()) << "overprinted:" << joined(overlaps).toStdString();
    const QStringList crossed = test::WordsCrossedByLines(page);
    EXPECT_TRUE(crossed.isEmpty()) << "crossed:" << joined(crossed).toStdString();
}

class BoreholeLogPrint : public test::TPrintedProject {
protected:
    BoreholeLogPrint() : TPrintedProject(QStringLiteral("Lindenhof.KVD"), test::WriteLogFixture) {}
};

TEST_F(BoreholeLogPrint, TheFirstLogPrintedFromTheWindowIsReadable) {
    openWindow();
    ASSERT_TRUE(Form->Open(File));
    TProject* project = Form->Project()->Document();
    ASSERT_EQ(project->Activ()->Name(), QStringLiteral("BK 1"));
    Form->ViewActions[vmProfil]->trigger();
    QApplication::processEvents();
    const QString pdf = Dir.filePath(QStringLiteral("BK1.pdf"));
    Printer().OnAskPdfFileName = [pdf](const QString&) { return pdf; };
    Form->ActionFilePDF->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    expectReadable(pdf, test::LayerEntries(*project->Activ()), printableArea(*project->Activ()));
}

TEST_F(BoreholeLogPrint, EveryLogRenderedByKvfileIsReadable) {
    TProject project;
    ASSERT_EQ(project.LoadFromStream(File), lsOk);
    ASSERT_EQ(project.Count(), 3);
    for (int32_t i = 0; i < project.Count(); ++i) {
        SCOPED_TRACE(project.Profil(i)->Name().toStdString());
        const QString pdf = Dir.filePath(QStringLiteral("log%1.pdf").arg(i + 1));
        QProcess p;
        p.start(QStringLiteral(KVFILE_PATH), {QStringLiteral("render"), File, pdf, QStringLiteral("--view"),
                                               QStringLiteral("profil"), QStringLiteral("--borehole"),
                                               QString::number(i + 1)});
        ASSERT_TRUE(p.waitForFinished(300000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        expectReadable(pdf, test::LayerEntries(*project.Profil(i)), printableArea(*project.Profil(i)));
    }
}

/// kvfile's rendering of a borehole of File to a PDF, on paper or through the screen canvas; its error
/// output.
QString renderLog(const QString& File, const QString& Pdf, int32_t Borehole, bool Screen) {
    QStringList args{QStringLiteral("render"), File, Pdf, QStringLiteral("--view"), QStringLiteral("profil"),
                     QStringLiteral("--borehole"), QString::number(Borehole)};
    if (Screen) args << QStringLiteral("--screen");
    QProcess p;
    p.start(QStringLiteral(KVFILE_PATH), args);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardError());
}

constexpr double PtPerMM = 72 / 25.4;

/// The logs of the stress fixture rendered by kvfile on paper and through the screen canvas: their
/// pages, their descriptions' words and what kvfile said.
struct TExtremeLog {
    QString Name, Said;
    QRectF Frame;
    QStringList Entries;
    test::TPdfPage Paper, Screen, Descriptions;
};

std::vector<TExtremeLog> renderExtremeLogs(const QTemporaryDir& Dir) {
    const QString file = Dir.filePath(QStringLiteral("Extrem.KVD"));
    test::WriteStressFixture(file);
    TProject project;
    EXPECT_EQ(project.LoadFromStream(file), lsOk);
    EXPECT_EQ(project.Count(), 4);
    std::vector<TExtremeLog> logs;
    // the logs of extreme length and text; the fourth, with every sign, is read in the stress views' test
    for (int32_t i = 0; i < 3; ++i) {
        const TProfil& log = *project.Profil(i);
        TExtremeLog l;
        l.Name = log.Name();
        l.Frame = printableArea(log).adjusted(-1, -1, 1, 1);
        l.Entries = test::LayerEntries(log);
        const QString paper = Dir.filePath(QStringLiteral("extrem%1.pdf").arg(i + 1));
        const QString screen = Dir.filePath(QStringLiteral("extrem%1-screen.pdf").arg(i + 1));
        l.Said = renderLog(file, paper, i + 1, false);
        renderLog(file, screen, i + 1, true);
        for (const QString& f : {file, paper, screen})
            test::KeepForLooking(f);
        l.Paper = test::ReadPdfPage(paper, 1);
        l.Screen = test::ReadPdfPage(screen, 1);
        QSet<QString> described;
        for (const QString& e : l.Entries)
            for (const QString& w : e.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                described.insert(w);
        l.Descriptions = l.Paper;
        std::erase_if(l.Descriptions.Words, [&](const test::TPdfWord& w) { return !described.contains(w.Text); });
        logs.push_back(std::move(l));
    }
    return logs;
}

QStringList wordsOutside(const test::TPdfPage& Page, const QRectF& Frame) {
    QStringList outside;
    for (const test::TPdfWord& w : Page.Words)
        if (!Frame.contains(QRectF(QPointF(w.X1, w.Y1), QPointF(w.X2, w.Y2)))) outside << test::DescribeWord(w);
    return outside;
}

TEST_F(BoreholeLogPrint, ExtremeLogsKeepTheirDescriptionsOnTheSheetAndSayWhatDidNotFit) {
    const QChar ellipsis(0x2026);
    for (const TExtremeLog& log : renderExtremeLogs(Dir)) {
        SCOPED_TRACE(log.Name.left(20).toStdString());
        ASSERT_FALSE(log.Paper.Words.empty()) << "pdftotext (poppler-utils) missing";
        // the descriptions end above the sheet's foot, one below the other
        const QStringList outside = wordsOutside(log.Descriptions, log.Frame);
        EXPECT_TRUE(outside.isEmpty()) << "outside the sheet:" << joined(outside).toStdString();
        const QStringList overlaps = test::OverlappingWords(log.Descriptions);
        EXPECT_TRUE(overlaps.isEmpty()) << "overprinted:" << joined(overlaps.mid(0, 10)).toStdString();
        // whole, or the cut shown and said once, naming the borehole
        const QStringList missing = test::MissingWords(log.Paper, log.Entries);
        bool cutShown = false;
        for (const test::TPdfWord& w : log.Paper.Words)
            cutShown = cutShown || w.Text.endsWith(ellipsis);
        if (!missing.isEmpty()) {
            EXPECT_TRUE(cutShown) << "missing without a sign:" << joined(missing.mid(0, 10)).toStdString();
            EXPECT_EQ(log.Said.count(QStringLiteral("passen nicht")), 1) << log.Said.toStdString();
            EXPECT_TRUE(log.Said.contains(log.Name)) << log.Said.toStdString();
        } else {
            EXPECT_FALSE(log.Said.contains(QStringLiteral("passen nicht"))) << log.Said.toStdString();
        }
        // the screen starts the descriptions' lines where the paper does
        QStringList moved;
        for (const test::TPdfWord& w : log.Descriptions.Words) {
            bool same = false;
            for (const test::TPdfWord& v : log.Screen.Words)
                same = same || (v.Text == w.Text && std::abs(v.Y1 - w.Y1) <= PtPerMM);
            if (!same) moved << test::DescribeWord(w);
        }
        EXPECT_TRUE(moved.isEmpty()) << moved.size() << " words on other lines on screen:"
                                     << joined(moved.mid(0, 10)).toStdString();
    }
}

// Every word of the log, not only the descriptions: the end depth and the scale caption under texts cut
// at the sheet's foot, the staff's labels of a borehole longer than the sheet
TEST_F(BoreholeLogPrint, ExtremeLogsKeepEveryTextOnTheSheetAndInItsPlaceOnScreen) {
    for (const TExtremeLog& log : renderExtremeLogs(Dir)) {
        SCOPED_TRACE(log.Name.left(20).toStdString());
        const QStringList outside = wordsOutside(log.Paper, log.Frame);
        EXPECT_TRUE(outside.isEmpty()) << "outside the sheet:" << joined(outside).toStdString();
        const QStringList overlaps = test::OverlappingWords(log.Paper);
        EXPECT_TRUE(overlaps.isEmpty()) << "overprinted:" << joined(overlaps.mid(0, 10)).toStdString();
        QStringList moved;
        for (const test::TPdfWord& w : log.Descriptions.Words) {
            bool same = false;
            for (const test::TPdfWord& v : log.Screen.Words)
                same = same || (v.Text == w.Text && std::abs(v.X1 - w.X1) <= PtPerMM &&
                                std::abs(v.Y1 - w.Y1) <= PtPerMM);
            if (!same) moved << test::DescribeWord(w);
        }
        EXPECT_TRUE(moved.isEmpty()) << moved.size() << " of " << log.Descriptions.Words.size()
                                     << " words elsewhere on screen:" << joined(moved.mid(0, 10)).toStdString();
    }
}

} // namespace borehole_log_print

namespace borehole_log_print {

/// The example project's first log: no boundary line of a layer runs through a word of a description, its
/// descenders included, on paper and on screen (a description that just fills its layer stays clear of
/// the boundary below it).
TEST_F(BoreholeLogPrint, TheExampleLogKeepsItsDescriptionsClearOfLines) {
    const QString example = QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD");
    TProject project;
    ASSERT_EQ(project.LoadFromStream(example), lsOk);
    QSet<QString> described;
    for (const QString& e : test::LayerEntries(*project.Profil(0)))
        for (const QString& w : e.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            described.insert(w);
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen" : "paper");
        const QString pdf =
            Dir.filePath(screen ? QStringLiteral("bk1-screen.pdf") : QStringLiteral("bk1.pdf"));
        renderLog(example, pdf, 1, screen);
        test::TPdfPage page = test::ReadPdfPage(pdf, 1);
        ASSERT_FALSE(page.Words.empty()) << "pdftotext (poppler-utils) missing";
        std::erase_if(page.Words, [&](const test::TPdfWord& w) { return !described.contains(w.Text); });
        ASSERT_FALSE(page.Words.empty());
        // the whole height of the words' cells, their descenders and half a point below them too (the check
        // looks at the middle half): a line touching a "g" or "p" crosses the word
        for (test::TPdfWord& w : page.Words) {
            const double h = w.Y2 - w.Y1;
            w.Y1 += 0.125 - h / 2, w.Y2 += h / 2 + 0.625;
        }
        // the lines reaching into the log's pattern column and beyond: the layers' boundary and text lines,
        // and the lines of signs that would run on into the descriptions
        const TProfil& log = *project.Profil(0);
        const double column =
            (int64_t(log.Position().X) + log.SignWidthLeft() + log.TextWidthLeft()) * test::PtPerMM10 - 1;
        std::erase_if(page.Lines, [&](const test::TPdfLine& l) { return std::max(l.X1, l.X2) < column; });
        ASSERT_FALSE(page.Lines.empty());
        const QStringList crossed = test::WordsCrossedByLines(page);
        EXPECT_TRUE(crossed.isEmpty()) << "crossed:" << joined(crossed).toStdString();
    }
}

} // namespace borehole_log_print
