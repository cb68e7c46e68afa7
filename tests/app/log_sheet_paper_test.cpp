// Every form of the layer log sheet on paper as a reader of it finds it: the project of a real job
// (long German descriptions, a 73-letter word, samples and a water level at near depths) printed from
// the window to PDF and written by kvfile render --form. Every word of every layer entry is there (an
// entry that its field cannot hold even at the least size shows its beginning, and an ellipsis shows
// the cut), no two words overprint and no line of the form runs through a word.
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/log_fixture.h"
#include "support/pdf_words.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace log_sheet_paper_test {

const char* const FormNames[] = {"DIN4022", "BDG1", "BDG2", "iso22475"};

class TQuiet : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString&, TMsgButtons) override { return mrNo; }
};

/// What a reader finds wrong on the pages of Pdf for the layer entries Entries: words missing (but for
/// the tail of an entry cut where the page shows an ellipsis), overprints, words crossed by lines.
/// Cut counts the entries shown cut.
QStringList readerFindings(const QString& Pdf, const QStringList& Entries, int& Cut) {
    QStringList findings;
    const int pages = test::PdfPageCount(Pdf);
    if (pages == 0) return {QStringLiteral("%1 cannot be read (poppler-utils missing?)").arg(Pdf)};
    test::TPdfPage all;
    bool ellipsis = false;
    for (int n = 1; n <= pages; ++n) {
        const test::TPdfPage page = test::ReadPdfPage(Pdf, n);
        for (const QString& s : test::OverlappingWords(page))
            findings << QStringLiteral("Seite %1: überdruckt: %2").arg(n).arg(s);
        for (const QString& s : test::WordsCrossedByLines(page))
            findings << QStringLiteral("Seite %1: durchgestrichen: %2").arg(n).arg(s);
        for (const test::TPdfWord& w : page.Words) {
            ellipsis |= w.Text.endsWith(QChar(0x2026));
            all.Words.push_back(w);
        }
    }
    Cut = 0;
    for (const QString& entry : Entries) {
        const QStringList missing = test::MissingWords(all, {entry});
        if (missing.isEmpty()) continue;
        // a cut: the words missing are the entry's last ones, and the page shows where it was cut
        const QStringList words = entry.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        const qsizetype kept = words.size() - missing.size();
        const QStringList shown = words.mid(0, kept);
        const bool tail = kept > 0 && ellipsis && test::MissingWords(all, {shown.join(u' ')}).isEmpty();
        if (tail) {
            ++Cut;
            continue;
        }
        for (const QString& m : missing)
            findings << QStringLiteral("fehlt: %1").arg(m);
    }
    return findings;
}

/// The layer names of a borehole: what field a) of every form prints.
QStringList entriesOf(const TProfil& P) {
    QStringList entries;
    for (int32_t i = 0; i < P.NumLayers(); ++i)
        entries << P.Layer(i)->Name();
    return entries;
}

class LogSheetPaper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<TQuiet>()));
        PrintPDF = true;
        OldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        File = Dir.filePath(QStringLiteral("Lindenhof.KVD"));
        test::WriteLogFixture(File);
    }
    void TearDown() override {
        Printer().OnAskPdfFileName = {};
        SymbolLibrary = OldLibrary;
        LayerListStyle = 0;
        Work.Restore();
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TSymbolList> Lib;
    TSymbolList* OldLibrary = nullptr;
    test::TTestWorkplace Work;
};

TEST_F(LogSheetPaper, EveryFormPrintedFromTheWindowShowsEveryWordUnharmed) {
    TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    auto form = std::make_unique<TFrameForm>(std::move(o));
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(form->Open(File));
    QToolButton* buttons[] = {form->BtnDIN4022, form->BtnBDG1, form->BtnBDG2, form->BtnISO22475};
    TProject* project = form->Project()->Document();
    int cut = 0;
    for (int f = 0; f < 4; ++f) {
        form->ViewActions[vmVerzeichnis]->trigger();
        QTest::mouseClick(buttons[f], Qt::LeftButton);
        ASSERT_EQ(LayerListStyle, f);
        for (int32_t b = 0; b < project->Count(); ++b) {
            SCOPED_TRACE(testing::Message() << FormNames[f] << ", " << project->Profil(b)->Name().toStdString());
            project->SetActiv(project->Profil(b));
            const QString pdf = Dir.filePath(QStringLiteral("fenster-%1-%2.pdf").arg(f).arg(b));
            Printer().OnAskPdfFileName = [pdf](const QString&) { return pdf; };
            form->ActionFilePDF->trigger();
            int entriesCut = 0;
            const QStringList findings = readerFindings(pdf, entriesOf(*project->Profil(b)), entriesCut);
            EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
            cut += entriesCut;
        }
    }
    // the forms' fields hold nearly every entry whole
    EXPECT_LE(cut, 4 * 3);
    form->Close1->trigger();
}

TEST_F(LogSheetPaper, KvfileWritesEveryFormWithEveryPageAndEveryWordUnharmed) {
    std::unique_ptr<TProject> project = test::MakeLogFixture();
    for (int f = 0; f < 4; ++f) {
        for (int32_t b = 0; b < project->Count(); ++b) {
            SCOPED_TRACE(testing::Message() << FormNames[f] << ", " << project->Profil(b)->Name().toStdString());
            const QString pdf = Dir.filePath(QStringLiteral("kvfile-%1-%2.pdf").arg(f).arg(b));
            QProcess p;
            p.start(QStringLiteral(KVFILE_PATH),
                    {QStringLiteral("render"), File, pdf, QStringLiteral("--view"), QStringLiteral("verzeichnis"),
                     QStringLiteral("--borehole"), QString::number(b + 1), QStringLiteral("--form"),
                     QString::fromLatin1(FormNames[f])});
            ASSERT_TRUE(p.waitForFinished(300000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            // every page of the borehole's log sheet, in the form's orientation
            const int32_t layers = project->Profil(b)->NumLayers();
            const int pages = f == 3 ? (layers <= 3 ? 1 : 1 + (layers - 3 + 3) / 4) : (layers + 4) / 5;
            EXPECT_EQ(test::PdfPageCount(pdf), pages);
            const test::TPdfPage first = test::ReadPdfWords(pdf, 1);
            EXPECT_EQ(first.Width > first.Height, f == 3);
            int cut = 0;
            const QStringList findings = readerFindings(pdf, entriesOf(*project->Profil(b)), cut);
            EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
        }
    }
    // an unknown form is refused
    QProcess p;
    p.start(QStringLiteral(KVFILE_PATH), {QStringLiteral("render"), File, Dir.filePath(QStringLiteral("x.pdf")),
                                          QStringLiteral("--form"), QStringLiteral("DIN4023")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
}

} // namespace log_sheet_paper_test
