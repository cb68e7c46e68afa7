/*
 * Turns hex text into bytes and streams, swaps process-wide state for a test's own, measures
 * pictures, and waits for started programs. Message service, registry, separators and locale are
 * globals, so scopes that change the same one must end in reverse order of their start. Drawing
 * checks run from DrawWithRoom, which paints on a BlankImage, to InkBox or CountColor, which read
 * the pixels. ExitCodeOf builds on WaitForProgram.
 */
#include "support/test_support.h"

#include "core/foundation/kvd_types.h"
#include "core/foundation/shipped_data.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kv::test {

std::vector<uint8_t> Hex(const char* Text) {
    QByteArray b = QByteArray::fromHex(QByteArray(Text).replace(' ', "").replace('\n', ""));
    return std::vector<uint8_t>(b.begin(), b.end());
}

QString ToHex(const std::vector<uint8_t>& Bytes) {
    QByteArray b(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
    return QString::fromLatin1(b.toHex(' '));
}

TMemoryStream HexStream(const char* Text) { return TMemoryStream(Hex(Text)); }

QString Fixture(const QString& Name) { return QString(KV_FIXTURES_DIR) + "/" + Name; }

// An ASSERT leaves this function alone, so the calling test runs on after a failure.
void WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

TMessageCapture::TMessageCapture() {
    auto m = std::make_unique<THeadlessMessages>();
    Messages = m.get();
    SetMessageService(std::move(m));
}

TMessageCapture::~TMessageCapture() { SetMessageService(nullptr); }

bool TTestWorkplace::Install(const QTemporaryDir& Dir, std::unique_ptr<IMessageService> Messages) {
    EXPECT_TRUE(Dir.isValid());
    if (!Dir.isValid()) return false;
    // The data folder must be set and made before InstallShippedData, which is given DataFolder()
    // as its target.
    ResetSettingsVariables();
    FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
    SetDataFolder(Dir.filePath(QStringLiteral("data")));
    QDir().mkpath(DataFolder());
    FOldMessages = SetMessageService(std::move(Messages));
    // Set before the shipped data is checked, so that Restore also undoes an Install that returns
    // false here.
    FInstalled = true;
    const int installed = InstallShippedData(QStringLiteral(KV_DATA_DIR), DataFolder());
    EXPECT_GT(installed, 5) << "the shipped data in " << KV_DATA_DIR;
    return installed > 5;
}

void TTestWorkplace::Restore() {
    // A second call must do nothing: the saved pointers have been moved out and would install
    // null.
    if (!FInstalled) return;
    FInstalled = false;
    SetMessageService(std::move(FOldMessages));
    SetRegistryStore(std::move(FOldStore));
}

QImage BlankImage(int W, int H) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QRect InkBox(const QImage& Img) {
    // The edges start inside out, so the first inked pixel sets all four. A single one at (3, 4)
    // gives left = right = 3 and top = bottom = 4, a box of 1 by 1.
    int left = Img.width(), top = Img.height(), right = -1, bottom = -1;
    for (int y = 0; y < Img.height(); ++y) {
        // Reads four bytes a pixel, so Img needs a 32-bit format; the mask below leaves alpha out.
        const auto* line = reinterpret_cast<const QRgb*>(Img.constScanLine(y));
        for (int x = 0; x < Img.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TRoomyDrawing DrawWithRoom(const TPoint& Sheet, const std::function<void(TCanvas&)>& Draw) {
    TRoomyDrawing d;
    d.Room = std::max(Sheet.X, Sheet.Y) / 4;
    // A sheet of 2100 x 2970 gives Room 742 and a picture of 525 + 1484 = 2009 by 742 + 1484 =
    // 2226 pixels.
    d.Img = BlankImage(Sheet.X / 4 + 2 * d.Room, Sheet.Y / 4 + 2 * d.Room);
    {
        // The block ends the canvas before the picture it paints on is returned.
        TPainterCanvas c(&d.Img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(4, 4);
        c.SetViewportExtEx(1, 1);
        c.SetViewportOrgEx(d.Room, d.Room);
        Draw(c);
    }
    return d;
}

void SavePicture(const QImage& Img, const QString& Name) {
    QByteArray dir = qgetenv("KV_SAVE_PICTURES");
    if (!dir.isEmpty()) Img.save(QString::fromLocal8Bit(dir) + "/" + Name + ".png");
}

// The comparison includes alpha, so C must be opaque for a BlankImage picture. Area's last row and
// column count too; a null Area gives 0.
int CountColor(const QImage& Img, QRgb C, QRect Area) {
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) n += Img.pixel(x, y) == C;
    return n;
}

TFormatPin::TFormatPin(QChar Decimal) : FSaved(DefaultFormatSettings()) {
    DefaultFormatSettings().DecimalSeparator = Decimal;
    // Keeps the two separators different: a decimal comma gets a thousands point, anything else a
    // comma.
    DefaultFormatSettings().ThousandSeparator = Decimal == u',' ? u'.' : u',';
}

TFormatPin::~TFormatPin() {
    DefaultFormatSettings() = FSaved;
}

TProcessLocale::TProcessLocale(const char* Name) : FSavedQt(QLocale()) {
    // With nullptr setlocale just reports the locale; its text is copied because the next call may
    // overwrite it.
    if (const char* now = std::setlocale(LC_ALL, nullptr)) FSaved = now;
    FOk = std::setlocale(LC_ALL, Name) != nullptr;
    QLocale::setDefault(QLocale(QString::fromLatin1(Name).section(u'.', 0, 0)));
}

TProcessLocale::~TProcessLocale() {
    std::setlocale(LC_ALL, FSaved.c_str());
    QLocale::setDefault(FSavedQt);
}

bool WaitForProgram(QProcess& P, int Milliseconds) {
    const std::string name = (QFileInfo(P.program()).fileName() + u' ' + P.arguments().join(u' ')).toStdString();
    // waitForFinished is also false for a program that had already ended, hence the look at the
    // state. A crash returns true here, and ExitCodeOf turns it into -1.
    if (P.waitForFinished(Milliseconds) || P.state() == QProcess::NotRunning) {
        if (P.error() != QProcess::FailedToStart) return true;
        ADD_FAILURE() << name << ": did not start (" << P.errorString().toStdString() << ")";
        return false;
    }
    ADD_FAILURE() << name << ": did not end within " << Milliseconds / 1000 << " s";
    P.kill();
    P.waitForFinished(-1);
    return false;
}

int ExitCodeOf(QProcess& P, int Milliseconds) {
    if (!WaitForProgram(P, Milliseconds)) return -1;
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

bool InTestPart(size_t Index) {
    // Parsed once, at the first call. "2/3" becomes (1, 3) and takes the indexes 1, 4, 7; without
    // the variable (0, 1) takes every index.
    static const std::pair<size_t, size_t> part = [] {
        const QByteArray v = qgetenv("KV_TEST_PART");
        if (v.isNull()) return std::pair<size_t, size_t>(0, 1);
        const QList<QByteArray> p = v.trimmed().split('/');
        bool okPart = false, okParts = false;
        const int i = p.size() == 2 ? p[0].toInt(&okPart) : 0;
        const int n = p.size() == 2 ? p[1].toInt(&okParts) : 0;
        if (!okPart || !okParts || n < 1 || i < 1 || i > n) {
            // a test set up wrongly must not pass over its items unchecked
            std::fprintf(stderr, "KV_TEST_PART=%s is no part I/N with 1 <= I <= N\n", v.constData());
            std::abort();
        }
        return std::pair<size_t, size_t>(size_t(i - 1), size_t(n));
    }();
    return Index % part.second == part.first;
}

} // namespace kv::test
