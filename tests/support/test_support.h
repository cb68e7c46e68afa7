#pragma once
// Helpers shared by the tests: byte fixtures written as hex, temporary folders, fixture paths.

#include "platform/rtl/format_settings.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"
#include "platform/ui/message_service.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

/// Readable QStrings in test failure messages.
inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

namespace kv {
class TCanvas;
class TRegistryStore;
}

namespace kv::test {

/// "01 02 ff" -> the bytes; blanks and line breaks are ignored.
std::vector<uint8_t> Hex(const char* Text);
/// The bytes of a stream as "01 02 ff".
QString ToHex(const std::vector<uint8_t>& Bytes);
/// A memory stream over the bytes, positioned at 0.
TMemoryStream HexStream(const char* Text);
/// Path of a file in tests/fixtures.
QString Fixture(const QString& Name);

/// Writes the bytes to a file (a failure fails the test).
void WriteBytes(const QString& Path, const QByteArray& Bytes);

/// Replaces the message service with a recording one for the life of the object.
struct TMessageCapture {
    TMessageCapture();
    ~TMessageCapture();
    THeadlessMessages* Messages;
};

/// The program's surroundings for a window test: the settings at their defaults over a registry in
/// memory, a data folder "data" in Dir holding the shipped data, and Messages as the message service.
struct TTestWorkplace {
    /// Sets it all up; false (the test has failed) when the shipped data cannot be installed.
    bool Install(const QTemporaryDir& Dir, std::unique_ptr<IMessageService> Messages);
    /// Puts the message service and the registry back as they were before Install.
    void Restore();

private:
    std::shared_ptr<TRegistryStore> FOldStore;
    std::unique_ptr<IMessageService> FOldMessages;
    bool FInstalled = false;
};

/// The process in the locale Name for the life of the object (the C library's LC_ALL and Qt's default
/// locale), as on a user's desktop; the locale before is restored. Ok() is false when the machine lacks
/// it (scripts/install-deps compiles de_DE.UTF-8).
class TProcessLocale {
public:
    explicit TProcessLocale(const char* Name);
    ~TProcessLocale();
    TProcessLocale(const TProcessLocale&) = delete;
    TProcessLocale& operator=(const TProcessLocale&) = delete;
    bool Ok() const { return FOk; }

private:
    std::string FSaved;
    QLocale FSavedQt;
    bool FOk = false;
};

/// The program's format settings with Decimal as the decimal separator for the life of the object (the
/// settings before are restored): for tests of texts the user reads, which take the user's separator.
class TFormatPin {
public:
    explicit TFormatPin(QChar Decimal = u'.');
    ~TFormatPin();
    TFormatPin(const TFormatPin&) = delete;
    TFormatPin& operator=(const TFormatPin&) = delete;

private:
    TFormatSettings FSaved;
};

/// The German locale of our users.
struct TGermanLocale : TProcessLocale {
    TGermanLocale() : TProcessLocale("de_DE.UTF-8") {}
};

/// A white picture of the size.
QImage BlankImage(int W, int H);
/// Saves the picture as Name.png when KV_SAVE_PICTURES names a folder (for looking at it).
void SavePicture(const QImage& Img, const QString& Name);

/// The box of the pixels that are not white; a null box on a white picture.
QRect InkBox(const QImage& Img);

/// A drawing of a sheet on a white picture at one pixel 0.4 mm, with a quarter of the sheet's larger
/// side as room on every side (Room, in pixels), so that ink past the sheet shows.
struct TRoomyDrawing {
    QImage Img;
    int Room = 0;
};
TRoomyDrawing DrawWithRoom(const TPoint& Sheet, const std::function<void(TCanvas&)>& Draw);
/// Number of pixels of colour C in Area.
int CountColor(const QImage& Img, QRgb C, QRect Area);

/// Waits for a program the test started. One that has not ended within Milliseconds is a failure of its
/// own (naming the program and the time), is ended, and false is returned: a hung program never reads
/// as one that ended with exit code 0. Every test waits for its programs through this.
[[nodiscard]] bool WaitForProgram(QProcess& P, int Milliseconds);
/// The exit code of a program that ended normally; -1 for one that crashed or did not end in time.
int ExitCodeOf(QProcess& P, int Milliseconds);

/// Whether the item Index of a long test's list is this run's: with KV_TEST_PART=I/N (1 <= I <= N) every
/// N-th item from the I-th on, without it every item. A long test runs as N tests side by side
/// (tests/CMakeLists.txt), which together take every item; a malformed part ends the program.
bool InTestPart(size_t Index);

} // namespace kv::test
