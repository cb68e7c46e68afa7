// Embedded objects through the window, on the desktop's clipboard: a picture and a file that a
// second program put on the clipboard are pasted (once through "Inhalte einfügen..."), saved and read
// back byte for byte; an object copied here is read by a second program; a change to the opened
// content comes back when the window becomes active again and can be undone; no content folder is
// left when the program has ended.
//
// Under the offscreen platform the clipboard belongs to the process alone, so the test starts a
// virtual X server and runs this program on it: "Window" is the program's window, and it runs this
// program again as "ClipboardPeer", the second program that puts data on the clipboard or reads it.
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/foundation/page_setup.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "gui/logsymbols/ole_item_desktop.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <iostream>

using namespace kv;
using namespace kv::app;

namespace {

const char* const DirVar = "KV_OBJECT_TEST_DIR";
/// The peer's job, fields separated by tabs: "put" or "get", then pairs of MIME type and file.
const char* const PeerVar = "KV_CLIPBOARD_PEER";
const char* const PeerReady = "Zwischenablage bereit";

QByteArray readAll(const QString& File) {
    QFile f(File);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
    return f.readAll();
}

QByteArray encoded(const QImage& Img, const char* Format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    Img.save(&buf, Format);
    return b;
}

QImage filled(int W, int H, QRgb C) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(C);
    return img;
}

/// The embedded objects beside the borehole's log, in list order.
QList<TOLEItem*> objectsOf(const TProfil* B) {
    QList<TOLEItem*> out;
    for (int32_t i = 0; B && i < B->SpSymbols()->Count(); ++i)
        if (auto* o = dynamic_cast<TOLEItem*>(B->SpSymbols()->DrawItem(i))) out << o;
    return out;
}

QProcessEnvironment displayEnvironment(const QString& Display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), Display);
    return env;
}

/// This program run again with one of its tests; Env adds to the environment.
void startSelf(QProcess& P, const QString& Test, const QProcessEnvironment& Env) {
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ObjectProgram.") + Test});
}

/// Waits, the event loop running (the clipboard's owner answers meanwhile), until P has ended; its
/// output when the test failed there.
QString finished(QProcess& P, int TimeoutMs) {
    if (P.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&P, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (P.state() != QProcess::NotRunning) {
        P.kill();
        P.waitForFinished();
        return QStringLiteral("timed out: ") + QString::fromLocal8Bit(P.readAll());
    }
    const QString out = QString::fromLocal8Bit(P.readAll());
    if (P.exitCode() != 0 || !out.contains(QStringLiteral("[  PASSED  ] 1 test"))) return out;
    return {};
}

/// A second program that owns the clipboard with the files' bytes under their MIME types until it is
/// ended or another program takes the clipboard.
class TClipboardOwner {
public:
    TClipboardOwner(const QStringList& MimesAndFiles) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(PeerVar), (QStringList{QStringLiteral("put")} + MimesAndFiles).join('\t'));
        startSelf(FProcess, QStringLiteral("ClipboardPeer"), env);
        QByteArray out;
        while (!out.contains(PeerReady) && FProcess.waitForReadyRead(60000))
            out += FProcess.readAll();
        EXPECT_TRUE(out.contains(PeerReady)) << out.toStdString();
        // the window learns of the new owner through the X server
        const QString mime = MimesAndFiles.value(0);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QMimeData* md = QGuiApplication::clipboard()->mimeData();
                return md && md->hasFormat(mime);
            },
            60000))
            << mime.toStdString();
    }
    ~TClipboardOwner() {
        FProcess.terminate();
        FProcess.waitForFinished();
    }

private:
    QProcess FProcess;
};

template <class D> void whenOpen(std::function<void(D*)> Step) {
    QTimer::singleShot(0, [Step] {
        auto* dlg = dynamic_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr) << "no such dialog open";
        Step(dlg);
    });
}

} // namespace

// --- the two programs (run by the test below on its display) ---

TEST(ObjectProgram, ClipboardPeer) {
    const QStringList job = qEnvironmentVariable(PeerVar).split('\t', Qt::SkipEmptyParts);
    if (job.isEmpty()) GTEST_SKIP() << "run by the window";
    QClipboard* cb = QGuiApplication::clipboard();
    if (job[0] == QLatin1String("put")) {
        auto* md = new QMimeData;
        for (int i = 1; i + 1 < job.size(); i += 2)
            md->setData(job[i], readAll(job[i + 1]));
        cb->setMimeData(md);
        ASSERT_TRUE(QTest::qWaitFor([cb] { return cb->ownsClipboard(); }, 60000));
        std::cout << PeerReady << std::endl;
        QEventLoop loop;
        QObject::connect(cb, &QClipboard::dataChanged, &loop, &QEventLoop::quit);
        loop.exec();
        return;
    }
    for (int i = 1; i + 1 < job.size(); i += 2) {
        const QString mime = job[i];
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QMimeData* md = cb->mimeData();
                return md && md->hasFormat(mime);
            },
            60000))
            << mime.toStdString();
        test::WriteBytes(job[i + 1], cb->mimeData()->data(mime));
    }
}

TEST(ObjectProgram, Window) {
    const QString dirName = qEnvironmentVariable(DirVar);
    if (dirName.isEmpty()) GTEST_SKIP() << "run by the object test";
    const QDir dir(dirName);
    QTemporaryDir home;
    test::TTestWorkplace work;
    ASSERT_TRUE(work.Install(home, std::make_unique<THeadlessMessages>()));
    std::unique_ptr<TSymbolList> lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
    SymbolLibrary = lib.get();
    RegisterOleItemDesktop();
    QString opened;
    SetOleOpenHook([&opened](const QString& File) {
        opened = File;
        return true;
    });
    SetProjectFactory({});
    TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    auto form = std::make_unique<TFrameForm>(std::move(o));
    TFrameForm& f = *form;
    f.resize(1200, 900);
    f.show();
    f.ActionFileNew->trigger();
    ASSERT_NE(f.Project(), nullptr);
    TProject& p = *f.Project()->Document();
    TProfil* b = p.Activ();
    ASSERT_NE(b, nullptr);
    const QByteArray png = readAll(dir.filePath("kern.png")), jpeg = readAll(dir.filePath("kern.jpg")),
                     text = readAll(dir.filePath("notiz.txt"));

    // a picture another program copied: pasted as an object of its size, its picture drawn at once
    {
        TClipboardOwner owner({"image/png", dir.filePath("kern.png")});
        f.UpdateUI();
        ASSERT_TRUE(f.ActionEditPaste->isEnabled());
        f.ActionEditPaste->trigger();
    }
    ASSERT_EQ(objectsOf(b).size(), 1);
    TOLEItem* picture = objectsOf(b)[0];
    EXPECT_EQ(picture->Content(), png);
    EXPECT_EQ(picture->Width(), 254); // 96 pixels at 96 per inch
    EXPECT_EQ(picture->Preview().pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_TRUE(f.IsModified());

    // a copied file and a JPEG picture: Paste takes the file; "Inhalte einfügen..." lists both,
    // cancelled it changes nothing, and the picture is chosen
    {
        TClipboardOwner owner({"text/uri-list", dir.filePath("liste.txt"), "image/jpeg", dir.filePath("kern.jpg")});
        f.UpdateUI();
        ASSERT_TRUE(f.ActionEditPaste->isEnabled());
        f.ActionEditPaste->trigger();
        ASSERT_EQ(objectsOf(b).size(), 2);
        EXPECT_EQ(objectsOf(b)[1]->Content(), text);
        EXPECT_EQ(objectsOf(b)[1]->ContentName(), "notiz.txt");

        ASSERT_TRUE(f.ActionEditPasteSpecial->isVisible());
        ASSERT_TRUE(f.ActionEditPasteSpecial->isEnabled());
        EXPECT_EQ(f.ActionEditPasteSpecial->text(), "I&nhalte einfügen...");
        f.SetIsModified(false);
        QStringList listed;
        whenOpen<TOlePasteSpecialDialog>([&](TOlePasteSpecialDialog* d) {
            for (int i = 0; i < d->Offers()->count(); ++i)
                listed << d->Offers()->item(i)->text();
            d->reject();
        });
        f.ActionEditPasteSpecial->trigger();
        EXPECT_EQ(listed, (QStringList{"Datei: notiz.txt", "Bild (JPEG)"}));
        EXPECT_EQ(objectsOf(b).size(), 2);
        EXPECT_FALSE(f.IsModified());
        whenOpen<TOlePasteSpecialDialog>([](TOlePasteSpecialDialog* d) {
            d->Offers()->setCurrentRow(1);
            d->accept();
        });
        f.ActionEditPasteSpecial->trigger();
    }
    ASSERT_EQ(objectsOf(b).size(), 3);
    EXPECT_EQ(objectsOf(b)[2]->Content(), jpeg);
    EXPECT_TRUE(f.IsModified());

    // the picture object copied: a second program reads the file and the picture
    b->SetCurrent(picture);
    b->MarkCurrentItem();
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditCopy->isEnabled());
    f.ActionEditCopy->trigger();
    {
        QProcess reader;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(PeerVar), QStringList{"get", "text/uri-list", dir.filePath("gelesen.uri"),
                                                             "image/png", dir.filePath("gelesen.png")}
                                                     .join('\t'));
        startSelf(reader, QStringLiteral("ClipboardPeer"), env);
        const QString out = finished(reader, 240000);
        ASSERT_TRUE(out.isEmpty()) << out.toStdString();
    }
    const QUrl copied = QUrl::fromEncoded(readAll(dir.filePath("gelesen.uri")).trimmed());
    ASSERT_TRUE(copied.isLocalFile());
    EXPECT_EQ(readAll(copied.toLocalFile()), png);
    EXPECT_EQ(QImage::fromData(readAll(dir.filePath("gelesen.png"))).pixel(2, 2), qRgb(0, 0, 255));

    // opened ("Öffnen") and changed by the desktop's program: the change comes back when the window
    // becomes active again, the project is modified, and undo takes it back
    ASSERT_TRUE(picture->DoVerb(0));
    ASSERT_TRUE(opened.startsWith(picture->ContentFolder() + "/"));
    test::WriteBytes(dir.filePath("folders.txt"), picture->ContentFolder().toUtf8());
    const QByteArray red = encoded(filled(96, 48, qRgb(255, 0, 0)), "PNG");
    test::WriteBytes(opened, red);
    f.SetIsModified(false);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(picture->Content(), red);
    EXPECT_EQ(picture->Preview().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(f.IsModified());
    f.UpdateUI();
    ASSERT_TRUE(f.ActionEditUndo->isEnabled());
    f.ActionEditUndo->trigger();
    // the project as it was before the change, brought back whole
    b = f.Project()->Document()->Activ();
    ASSERT_EQ(objectsOf(b).size(), 3);
    picture = objectsOf(b)[0];
    EXPECT_EQ(picture->Content(), png);

    // a photo far larger than the sheet: made smaller, its proportions kept, and placed on the sheet
    {
        TClipboardOwner owner({"image/png", dir.filePath("foto.png")});
        f.UpdateUI();
        ASSERT_TRUE(f.ActionEditPaste->isEnabled());
        f.ActionEditPaste->trigger();
    }
    ASSERT_EQ(objectsOf(b).size(), 4);
    {
        const TRect r = objectsOf(b)[3]->DrawRect();
        const TPageSetup* ps = b->PageSetup();
        const TRect sheet = ps->Sheet();
        const TRect area{sheet.Left + ps->MarginLeft() * 10, sheet.Top + ps->MarginTop() * 10,
                         sheet.Right - ps->MarginRight() * 10, sheet.Bottom - ps->MarginBottom() * 10};
        const TRect onPage{b->Position().X + r.Left, b->DepthOrigin() + r.Top, b->Position().X + r.Right,
                           b->DepthOrigin() + r.Bottom};
        EXPECT_GE(onPage.Left, area.Left);
        EXPECT_GE(onPage.Top, area.Top);
        EXPECT_LE(onPage.Right, area.Right);
        EXPECT_LE(onPage.Bottom, area.Bottom);
        EXPECT_NEAR(double(r.Width()) / r.Height(), 4.0 / 3.0, 0.01);
    }

    f.FileCommands().ChooseSaveFile = [&dir](const QString&) { return dir.filePath("objekte.kvd"); };
    f.ActionFileSaveAs->trigger();
    EXPECT_FALSE(f.IsModified());
    SetOleOpenHook({});
    SetOleSaveAsHook({});
    RegisterEditor(QStringLiteral("TOLEItem.InsertNew"), {});
    RegisterEditor(QStringLiteral("TOLEItem.PasteSpecial"), {});
    form.reset();
    SymbolLibrary = nullptr;
    work.Restore();
}

// --- the test ---

TEST(EmbeddedObjects, PastedCopiedAndChangedOnTheDesktopClipboard) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage blue = filled(96, 48, qRgb(0, 0, 255));
    blue.setDotsPerMeterX(3780);
    blue.setDotsPerMeterY(3780);
    const QByteArray png = encoded(blue, "PNG"), jpeg = encoded(blue, "JPEG");
    const QByteArray text("Bohrgut in Kisten gelagert\n");
    test::WriteBytes(dir.filePath("kern.png"), png);
    test::WriteBytes(dir.filePath("kern.jpg"), jpeg);
    test::WriteBytes(dir.filePath("notiz.txt"), text);
    test::WriteBytes(dir.filePath("foto.png"), encoded(filled(4000, 3000, qRgb(120, 80, 40)), "PNG"));
    test::WriteBytes(dir.filePath("liste.txt"), QUrl::fromLocalFile(dir.filePath("notiz.txt")).toEncoded() + "\r\n");

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted()) << "Xvfb is needed";
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(20000))
        number += xvfb.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty());
    QProcessEnvironment env = displayEnvironment(QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    env.insert(QString::fromLatin1(DirVar), dir.path());
    QProcess window;
    startSelf(window, QStringLiteral("Window"), env);
    const QString out = finished(window, 400000);
    xvfb.terminate();
    xvfb.waitForFinished();
    ASSERT_TRUE(out.isEmpty()) << out.toStdString();

    // the program has ended: the content folder it used is gone
    const QString folder = QString::fromUtf8(readAll(dir.filePath("folders.txt")));
    EXPECT_TRUE(folder.contains("koralvist-objekt-")) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));

    // the saved project holds the four objects with their content byte for byte
    TProjectOpenResult r = TProject::Open(dir.filePath("objekte.kvd"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    const QList<TOLEItem*> objects = objectsOf(r.Project->Activ());
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects[0]->Content(), png);
    EXPECT_EQ(objects[1]->Content(), text);
    EXPECT_EQ(objects[1]->ContentName(), "notiz.txt");
    EXPECT_EQ(objects[2]->Content(), jpeg);
}
