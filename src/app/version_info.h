#pragma once
// The version information of a program file. A program of this system carries one version block:
// a short text framed by two marker bytes and a tag, which the build places among the program's
// constant data (version_info.cpp). TVersionInfo finds that block in any file and reads it:
//
//   FileVersion=7.1.0.0              four numbers, most significant first
//   ProductVersion=7.1.0.0
//   FileFlagsMask=0x3F  FileFlags=0  FileOS=0x40004  FileType=1  FileSubType=0  FileDate=0
//   Translation=0407 04E4            language and code page pairs, in hexadecimal
//   040704E4 CompanyName=Terravon    the string values of one translation
//
// One entry a line; numbers in decimal or with "0x" in hexadecimal. A file without the block has no
// version information: every getter gives 0 or an empty text.

#include <QString>
#include <QVector>
#include <cstdint>
#include <map>

namespace kv::app {

/// The version information of one file.
class TVersionInfo {
public:
    /// Reads the version block of the file; without one (or an unreadable file) nothing is valid.
    explicit TVersionInfo(const QString& Filename);
    /// Reads a version block given as text (the lines between the markers).
    static TVersionInfo FromText(const QByteArray& Block);

    /// The block was read.
    bool Valid() const { return FValid; }

    /// Most significant double word in the high half: major, minor, release, build from the top.
    uint64_t GetFileVersion() const { return FFileVersion; }
    uint64_t GetProductVersion() const { return FProductVersion; }
    /// The flags masked by the flags mask.
    uint32_t GetFileFlags() const { return FFileFlags & FFileFlagsMask; }
    uint32_t GetFileType() const { return FFileType; }
    uint32_t GetFileSubType() const { return FFileSubType; }
    uint32_t GetOS() const { return FFileOS; }
    uint64_t GetFileDate() const { return FFileDate; }

    int TranslationCount() const { return static_cast<int>(FTranslationTable.size()); }
    /// The language (low word) and the code page (high word) of translation I; an index outside the
    /// table raises "Listenindex überschreitet das Maximum (I)".
    uint16_t GetLanguage(int I) const;
    uint16_t GetCharset(int I) const;
    /// The name of the language of translation I ("Deutsch (Deutschland)"), at most 255 characters;
    /// empty for a language this program does not know.
    QString GetLanguageName(int I) const;
    /// The string value Key of translation I; empty when it has none.
    QString GetString(const QString& Key, int I) const;
    /// The string value Key of translation 0.
    QString DoGetString(const QString& Key) const;

private:
    TVersionInfo() = default;
    void parse(const QByteArray& Block);
    uint32_t translation(int I) const;

    bool FValid = false;
    uint64_t FFileVersion = 0, FProductVersion = 0, FFileDate = 0;
    uint32_t FFileFlagsMask = 0, FFileFlags = 0, FFileOS = 0, FFileType = 0, FFileSubType = 0;
    /// Language in the low word, code page in the high word.
    QVector<uint32_t> FTranslationTable;
    /// "040704E4\CompanyName" -> value.
    std::map<QString, QString> FStrings;
};

/// "%d.%d.%d.%d" of the four 16-bit parts, the most significant first.
QString VersionToString(uint64_t Version);
/// The four parts of a version text ("7.1" is 7.1.0.0); 0 for a text that is none.
uint64_t VersionFromString(const QString& Text);

/// The version information of the running program, read once.
const TVersionInfo& ApplicationVersion();

/// The version block of this program as a file holds it (markers included).
QByteArray ProgramVersionBlock();
/// Frames the lines of a version block with its markers, as the build places it in a program.
QByteArray FrameVersionBlock(const QByteArray& Lines);

} // namespace kv::app
