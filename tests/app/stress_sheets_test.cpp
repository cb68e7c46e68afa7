// The sheets of a project with extreme but legal data, printed as a reader of the paper would check
// them: a dense site map (boreholes about 20 m apart with long names), a cross-section at 1:1000 whose
// columns overlap, a drawing sheet with a log close to its frame. Each is rendered to PDF by `kvfile
// render` on paper and through the screen canvas and printed from the window; on every page every word
// is there or its cut is shown ("…"), no two words overprint, no line runs through a word, no word
// leaves the page, and the screen puts every word where the paper does. Then every view's picture
// export, PNG from the window and EMF from kvfile, holds all the ink of the view's drawing.
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/metafile/emf_player.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/log_fixture.h"
#include "support/pdf_words.h"
#include "support/printed_project.h"
#include "support/stress_sheets.h"
#include "support/test_support.h"

#include <QTest>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;

namespace stress_sheets {

constexpr double PtPerMM = 72 / 25.4;
const QChar Ellipsis(0x2026);

QString joined(const QStringList& L) {
    return L.join(QStringLiteral("\n  ")).prepend(QStringLiteral("\n  "));
}

/// kvfile's rendering of View of File (page Page when above 0) to Out; what it said.
QString render(const QString& File, const QString& Out, const QString& View, int Page, bool Screen) {
    QStringList args{QStringLiteral("render"), File, Out, QStringLiteral("--view"), View};
    if (Page > 0) args << QStringLiteral("--page") << QString::number(Page);
    if (Screen) args << QStringLiteral("--screen");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_SHIPPED_DATA"), QStringLiteral(KV_DATA_DIR));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVFILE_PATH), args);
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    test::KeepForLooking(Out);
    return QString::fromUtf8(p.readAllStandardError());
}

/// What a view must show: texts whose every word is there unless the page shows a cut ("…"), and the
/// names of the site map, each there, cut, or left out and counted in the map's corner.
struct TExpected {
    QStringList Texts;
    QStringList MapNames;
    /// The layers' descriptions among the texts.
    QStringList Descriptions;
};

/// The number of names the map's corner says were left out, with the boreholes it says it left off the
/// map for want of coordinates; 0 without the note.
int leftOutSaid(const test::TPdfPage& Page) {
    int said = 0;
    for (size_t i = 0; i + 1 < Page.Words.size(); ++i) {
        const QString& next = Page.Words[i + 1].Text;
        const bool unplaced = next.startsWith(QStringLiteral("Bohrung")) && i + 2 < Page.Words.size() &&
                              Page.Words[i + 2].Text == QStringLiteral("ohne");
        if (!next.startsWith(QStringLiteral("Beschriftung")) && !unplaced)
            continue;
        bool ok = false;
        const int n = Page.Words[i].Text.toInt(&ok);
        if (ok) said += n;
    }
    return said;
}

bool cutShown(const test::TPdfPage& Page) {
    return std::any_of(Page.Words.begin(), Page.Words.end(),
                       [](const test::TPdfWord& w) { return w.Text.endsWith(Ellipsis); });
}

/// A name of the map is shown whole, shown cut (its first word there and a word ending in "…" that
/// begins one of its words), or not at all.
enum class TShown { Whole, Cut, None };

TShown nameShown(const test::TPdfPage& Page, const QString& Name) {
    if (test::MissingWords(Page, {Name}).isEmpty()) return TShown::Whole;
    const QStringList words = Name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!test::MissingWords(Page, {words.first()}).isEmpty()) return TShown::None;
    for (const test::TPdfWord& w : Page.Words) {
        if (!w.Text.endsWith(Ellipsis)) continue;
        const QString stem = w.Text.chopped(1);
        for (const QString& n : words)
            if (!stem.isEmpty() && n.startsWith(stem)) return TShown::Cut;
    }
    return TShown::None;
}

/// The checks of one printed page; Apart: that no two words overprint and no line runs through a word
/// (but the words Left, each left with its reason in the table of the views).
void expectReadable(const test::TPdfPage& Page, const TExpected& Expected, bool Apart = true,
                    const QStringList& Left = {}) {
    ASSERT_FALSE(Page.Words.empty()) << "pdftotext (poppler-utils) missing or the page empty";
    const QStringList missing = test::MissingWords(Page, Expected.Texts);
    EXPECT_TRUE(missing.isEmpty() || cutShown(Page))
        << "missing without a sign:" << joined(missing).toStdString();
    if (!Expected.MapNames.isEmpty()) {
        int none = 0;
        QStringList notShown;
        for (const QString& n : Expected.MapNames)
            if (nameShown(Page, n) == TShown::None) ++none, notShown << n;
        EXPECT_EQ(none, leftOutSaid(Page)) << "names not on the map:" << joined(notShown).toStdString();
    }
    QStringList off;
    const QRectF page(0, 0, Page.Width, Page.Height);
    for (const test::TPdfWord& w : Page.Words)
        if (!page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(QPointF(w.X1, w.Y1), QPointF(w.X2, w.Y2))))
            off << test::DescribeWord(w);
    EXPECT_TRUE(off.isEmpty()) << "off the page:" << joined(off).toStdString();
    if (!Apart) return;
    const QStringList overlaps = test::OverlappingWords(Page);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size()
                                    << " overprinted:" << joined(overlaps.mid(0, 12)).toStdString();
    QStringList crossed = test::WordsCrossedByLines(Page);
    crossed.removeIf([&](const QString& c) {
        return std::any_of(Left.begin(), Left.end(),
                           [&](const QString& w) { return c.startsWith('"' + w + "\" "); });
    });
    EXPECT_TRUE(crossed.isEmpty()) << crossed.size()
                                   << " crossed:" << joined(crossed.mid(0, 12)).toStdString();
}

/// The words of Paper that Screen does not show with the same text within a millimetre of its place;
/// only the words of Only when it is not empty.
QStringList movedOnScreen(const test::TPdfPage& Paper, const test::TPdfPage& Screen,
                          const QStringList& Only) {
    QSet<QString> only;
    for (const QString& e : Only)
        for (const QString& w : e.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            only.insert(w);
    QStringList moved;
    for (const test::TPdfWord& w : Paper.Words) {
        if (!only.isEmpty() && !only.contains(w.Text)) continue;
        const bool same = std::any_of(Screen.Words.begin(), Screen.Words.end(), [&](const test::TPdfWord& v) {
            return v.Text == w.Text && std::abs(v.X1 - w.X1) <= PtPerMM && std::abs(v.Y1 - w.Y1) <= PtPerMM;
        });
        if (!same) moved << test::DescribeWord(w);
    }
    return moved;
}

struct TSheetView {
    const char* Name;
    TViewMode Mode;
    int Page;
    /// What kvfile and the print say of the sheet, once (empty: nothing).
    const char* Said;
    /// Whether its words are kept apart: the columns of a section that overlap at its scale are said,
    /// not moved apart.
    bool Apart;
    /// Whether the screen is compared word by word, or (a sheet with logs) only the words of the layers'
    /// descriptions: the logs' signs, depths and titles take the log's own layout, compared in the log's
    /// view.
    bool EveryWordOnScreen;
    /// Words a line may run through, each left for a reason.
    QStringList Left;
};

const TSheetView SheetViews[] = {
    {"karte", vmKarte, 0, "", true, true},
    {"schnitt", vmSchnitt, test::StressSectionPage, "überdecken sich", false, true},
    // left: the "0" of the log's altitude caption lies under the top of its levelling staff (the log's
    // own layout, as in its view)
    {"drawing", vmDrawing, test::StressDrawingPage, "passen nicht ganz auf das Blatt", true, true, {"0"}}};

/// What each sheet view must show of Project.
TExpected expectedOf(TProject& Project, TViewMode Mode) {
    TExpected e;
    switch (Mode) {
    case vmKarte:
        for (int32_t i = 0; i < Project.Count(); ++i)
            e.MapNames << Project.Profil(i)->Name();
        // the scale the map takes when it is drawn
        if (Project.Map->Autoscale()) Project.Map->AutoScaleToProfils();
        e.Texts << Project.Map->ScaleText();
        break;
    case vmSchnitt:
        for (int32_t i = 0; i < Project.Schnitt()->Count(); ++i)
            if (auto* p = dynamic_cast<TProfil*>(Project.Schnitt()->Items(i)))
                e.Texts << p->Name(), e.Descriptions << test::LayerEntries(*p);
        e.Texts << e.Descriptions;
        break;
    case vmDrawing:
        // the log of the long name's borehole, the first
        e.Descriptions << test::LayerEntries(*Project.Profil(0));
        e.Texts << e.Descriptions;
        break;
    default:
        break;
    }
    return e;
}

/// What a sheet's notes must name, each once: on the drawing sheet the log, the well sketch and the
/// section that do not fit its frame, and the well's captions cut short of the section beside them.
QStringList namedOf(TProject& Project, TViewMode Mode) {
    if (Mode != vmDrawing) return {};
    auto quoted = [](const QString& Name) { return QStringLiteral("\u201E") + Name + QStringLiteral("\u201C"); };
    return {QStringLiteral("Texte der Bohrung ") + quoted(Project.Profil(0)->Name()),
            QStringLiteral("Darstellung des Ausbaus der Bohrung ") + quoted(Project.Profil(3)->Name()),
            QStringLiteral("Texte des Ausbaus der Bohrung ") + quoted(Project.Profil(3)->Name()),
            QStringLiteral("Im Profilschnitt ") +
                quoted(static_cast<TSchnitt*>(Project.CrossSections().Items(1))->Name())};
}

/// That Said tells Phrase once of each thing it names (once in all without Named), no note twice.
void expectSaidOnce(const QString& Said, const QString& Phrase, const QStringList& Named) {
    if (Named.isEmpty()) EXPECT_EQ(Said.count(Phrase), 1) << Said.toStdString();
    EXPECT_GE(Said.count(Phrase), 1) << Said.toStdString();
    for (const QString& n : Named)
        EXPECT_EQ(Said.count(n), 1) << n.toStdString() << " in:\n" << Said.toStdString();
    QStringList lines = Said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype all = lines.size();
    lines.removeDuplicates();
    EXPECT_EQ(lines.size(), all) << "a note said twice:\n" << Said.toStdString();
}

class StressSheets : public test::TPrintedProject {
protected:
    StressSheets() : TPrintedProject(QStringLiteral("Extrem.KVD"), test::WriteStressSheetsFixture) {}
    void SetUp() override {
        TPrintedProject::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Project.LoadFromStream(File), lsOk);
        Project.SetActiv(Project.Profil(0));
    }

    TProject Project;
};

TEST_F(StressSheets, EverySheetRenderedByKvfileIsReadableAndTheScreenPutsItsWordsWhereThePaperDoes) {
    for (const TSheetView& v : SheetViews) {
        SCOPED_TRACE(v.Name);
        const QString paper = Dir.filePath(QStringLiteral("%1.pdf").arg(v.Name));
        const QString screen = Dir.filePath(QStringLiteral("%1-screen.pdf").arg(v.Name));
        const QString said = render(File, paper, v.Name, v.Page, false);
        render(File, screen, v.Name, v.Page, true);
        if (*v.Said) expectSaidOnce(said, QString::fromUtf8(v.Said), namedOf(Project, v.Mode));
        const int pages = test::PdfPageCount(paper);
        ASSERT_GE(pages, 1);
        EXPECT_EQ(test::PdfPageCount(screen), pages);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const test::TPdfPage onPaper = test::ReadPdfPage(paper, page);
            expectReadable(onPaper, expectedOf(Project, v.Mode), v.Apart, v.Left);
            const test::TPdfPage onScreen = test::ReadPdfPage(screen, page);
            expectReadable(onScreen, expectedOf(Project, v.Mode), v.Apart, v.Left);
            const QStringList moved =
                movedOnScreen(onPaper, onScreen,
                              v.EveryWordOnScreen ? QStringList() : expectedOf(Project, v.Mode).Descriptions);
            EXPECT_TRUE(moved.isEmpty())
                << moved.size() << " of " << onPaper.Words.size()
                << " words elsewhere on screen:" << joined(moved.mid(0, 12)).toStdString();
        }
    }
}

TEST_F(StressSheets, EverySheetPrintedFromTheWindowIsReadable) {
    openWindow();
    ASSERT_TRUE(Form->Open(File));
    for (const TSheetView& v : SheetViews) {
        SCOPED_TRACE(v.Name);
        Form->ViewActions[v.Mode]->trigger();
        QApplication::processEvents();
        const QString pdf = Dir.filePath(QStringLiteral("%1-window.pdf").arg(v.Name));
        Printer().OnAskPdfFileName = [pdf](const QString&) { return pdf; };
        Form->ActionFilePDF->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pdf); }, 30000));
        test::KeepForLooking(pdf);
        const int pages = test::PdfPageCount(pdf);
        ASSERT_GE(pages, 1);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            expectReadable(test::ReadPdfPage(pdf, page), expectedOf(*Form->Project()->Document(), v.Mode),
                           v.Apart, v.Left);
        }
    }
}

/// Draw on a white picture at one pixel 0.4 mm, with a sheet's room on every side; the ink's box.
QRect drawnInk(const TPoint& Sheet, const QString& Name, const std::function<void(TCanvas&)>& Draw) {
    const auto [all, room] = test::DrawWithRoom(Sheet, Draw);
    test::SavePicture(all, Name);
    const QRect ink = test::InkBox(all);
    EXPECT_FALSE(ink.isNull());
    EXPECT_TRUE(ink.adjusted(-1, -1, 1, 1).intersected(all.rect()) == ink.adjusted(-1, -1, 1, 1))
        << "the drawing runs past the room left for it";
    return ink.translated(-room, -room);
}

TEST_F(StressSheets, EveryViewsPictureHoldsAllTheInkOfItsDrawing) {
    struct TView {
        const char* Name;
        TViewMode Mode;
    };
    const TView views[] = {{"profil", vmProfil},   {"verzeichnis", vmVerzeichnis}, {"ausbau", vmAusbau},
                           {"schnitt", vmSchnitt}, {"legende", vmLegende},         {"karte", vmKarte},
                           {"drawing", vmDrawing}};
    for (const TView& v : views) {
        SCOPED_TRACE(v.Name);
        Project.SetViewMode(v.Mode);
        const TPoint sheet = Project.Sheet();
        // the drawing as the picture export draws it, wherever its ink runs
        const QRect drawn = drawnInk(sheet, QStringLiteral("stress_%1_drawn").arg(v.Name),
                                     [&](TCanvas& c) { Project.DrawPicture(c); });
        // the window's PNG: one pixel 0.1 mm
        const QString png = Dir.filePath(QStringLiteral("%1.png").arg(v.Name));
        ASSERT_TRUE(ExportProjectPicture(Project, png));
        test::KeepForLooking(png);
        const QImage picture(png);
        const QRect inked = test::InkBox(picture);
        ASSERT_FALSE(inked.isNull());
        EXPECT_GE(inked.width(), drawn.width() * 4 - 8) << "the PNG cuts the drawing left or right";
        EXPECT_GE(inked.height(), drawn.height() * 4 - 8) << "the PNG cuts the drawing at top or foot";
        // kvfile's EMF: played back, all its ink inside the picture's bounds
        const QString emf = Dir.filePath(QStringLiteral("%1.emf").arg(v.Name));
        render(File, emf, v.Name, 0, false);
        QFile f(emf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 24);
        int32_t bounds[4];
        std::memcpy(bounds, bytes.constData() + 8, sizeof bounds);
        const QRect size(QPoint(0, 0), QPoint(bounds[2] / 4, bounds[3] / 4));
        const QRect played = drawnInk(sheet, QStringLiteral("stress_%1_emf").arg(v.Name),
                                      [&](TCanvas& c) { test::PlayEmf(bytes, c); });
        EXPECT_TRUE(size.adjusted(-2, -2, 2, 2).contains(played))
            << "the EMF draws outside its picture: ink " << played.x() << "," << played.y() << " "
            << played.width() << "x" << played.height() << " in " << size.width() << "x" << size.height();
        EXPECT_GE(played.width(), drawn.width() - 2) << "the EMF leaves out ink left or right";
        EXPECT_GE(played.height(), drawn.height() - 2) << "the EMF leaves out ink at top or foot";
    }
}

} // namespace stress_sheets
