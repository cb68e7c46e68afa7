#include "app/version_info.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>

#ifndef KV_PROGRAM_VERSION
// The macro is joined to the literals around it in ProgramBlock, so a build that defines it must
// supply a quoted string. The default reads back as 0.0.0.0.
#define KV_PROGRAM_VERSION "0"
#endif

namespace kv::app {

namespace {

/// The tag that opens a version block, kept apart here so that this file's own search for it does
/// not find the search text: every byte is stored one higher.
QByteArray openingMarker() {
    // Lowering each byte by one turns the first into the \x01 and the last into the \x02 that
    // frame the tag in ProgramBlock. If the tag changes there, it must change here too, shifted by
    // one.
    QByteArray m("\x02LWWFSTJPO\x03");
    for (char& c : m)
        c = static_cast<char>(c - 1);
    return m;
}
// The lines of a block must not contain this byte, because the constructor cuts the block at the
// first one after the tag.
constexpr char ClosingMarker = '\x03';
/// A block is never longer than this.
constexpr int MaxBlockSize = 8192;

/// Reads a number in decimal or, with "0x", in hexadecimal; 0 for anything else.
uint64_t toNumber(const QString& Text) {
    bool ok = false;
    // "0x3F" gives 63 and "12" gives 12; "0x" alone or "12a" fails to convert and gives 0, which
    // cannot be told from a written 0.
    const QString t = Text.trimmed();
    const uint64_t v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toULongLong(&ok, 16)
                                                                              : t.toULongLong(&ok, 10);
    return ok ? v : 0;
}

// Links a language identifier to the Qt locale that supplies its native names. GetLanguageName
// takes the first entry whose Id matches.
struct TLanguage {
    uint16_t Id;
    QLocale::Language Language;
    QLocale::Territory Territory;
};
/// The languages a translation of this system's programs may name.
const TLanguage Languages[] = {
    {0x0407, QLocale::German, QLocale::Germany},        {0x0807, QLocale::German, QLocale::Switzerland},
    {0x0C07, QLocale::German, QLocale::Austria},        {0x0409, QLocale::English, QLocale::UnitedStates},
    {0x0809, QLocale::English, QLocale::UnitedKingdom}, {0x040C, QLocale::French, QLocale::France},
    {0x0410, QLocale::Italian, QLocale::Italy},         {0x0C0A, QLocale::Spanish, QLocale::Spain},
    {0x0413, QLocale::Dutch, QLocale::Netherlands},     {0x0415, QLocale::Polish, QLocale::Poland},
    {0x0405, QLocale::Czech, QLocale::CzechRepublic},   {0x0406, QLocale::Danish, QLocale::Denmark},
};

/// This program's block: in its constant data, kept by the linker.
[[gnu::used]] const char ProgramBlock[] = "\x01KVVERSION\x02"
                                          "FileVersion=" KV_PROGRAM_VERSION "\n"
                                          "ProductVersion=" KV_PROGRAM_VERSION "\n"
                                          "FileFlagsMask=0x3F\n"
                                          "FileFlags=0\n"
                                          "FileOS=0x40004\n"
                                          "FileType=1\n"
                                          "FileSubType=0\n"
                                          "FileDate=0\n"
                                          "Translation=0407 04E4\n"
                                          "040704E4 CompanyName=Terravon\n"
                                          "040704E4 FileDescription=Koral Vist\n"
                                          "040704E4 FileVersion=" KV_PROGRAM_VERSION "\n"
                                          "040704E4 InternalName=KoralVist\n"
                                          "040704E4 LegalCopyright=© Terravon\n"
                                          "040704E4 ProductName=Koral Vist\n"
                                          "040704E4 ProductVersion=" KV_PROGRAM_VERSION "\n"
                                          "\x03";

} // namespace

QString VersionToString(uint64_t Version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg((Version >> 48) & 0xFFFF)
        .arg((Version >> 32) & 0xFFFF)
        .arg((Version >> 16) & 0xFFFF)
        .arg(Version & 0xFFFF);
}

uint64_t VersionFromString(const QString& Text) {
    const QStringList parts = Text.trimmed().split(QLatin1Char('.'));
    // Splitting an empty text still yields one empty part; that passes here and is rejected by the
    // failed conversion in the loop.
    if (parts.isEmpty() || parts.size() > 4) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        // Parts that are not given count as 0, and all four rounds shift, so "7.1" becomes
        // 0x0007000100000000 and not 0x00070001. A part that is no number or exceeds 65535 voids
        // the whole text.
        const uint64_t p = i < parts.size() ? parts[i].toULongLong(&ok) : 0;
        if (!ok || p > 0xFFFF) return 0;
        v = (v << 16) | p;
    }
    return v;
}

QByteArray FrameVersionBlock(const QByteArray& Lines) {
    return openingMarker() + Lines + ClosingMarker;
}

QByteArray ProgramVersionBlock() {
    // This constructor copies up to the terminating zero of the literal, so the zero is not part
    // of the returned block.
    return QByteArray(ProgramBlock);
}

TVersionInfo TVersionInfo::FromText(const QByteArray& Block) {
    TVersionInfo v;
    v.parse(Block);
    return v;
}

TVersionInfo::TVersionInfo(const QString& Filename) {
    QFile f;
    // a program file is a regular file of a few megabytes: anything else is not searched
    if (TReadableFile door(Filename, ReadBound::Project, nullptr); !door.HandTo(f)) return;
    const QByteArray marker = openingMarker();
    // the file is searched piece by piece; a piece overlaps the next by a block's length
    constexpr qint64 Piece = 1 << 22;
    QByteArray window;
    while (!f.atEnd()) {
        window += f.read(Piece);
        const qsizetype at = window.indexOf(marker);
        if (at >= 0) {
            // The block may run past what has been read so far, so the window is extended until
            // MaxBlockSize bytes from the start of the tag are there or the file ends.
            while (window.size() - at < MaxBlockSize && !f.atEnd())
                window += f.read(MaxBlockSize);
            const QByteArray rest = window.mid(at + marker.size(), MaxBlockSize);
            const qsizetype end = rest.indexOf(ClosingMarker);
            if (end >= 0) parse(rest.left(end));
            // The first tag decides: if no closing byte follows within the limit, the search still
            // ends and the object stays invalid.
            return;
        }
        // Keeping the tail lets a tag split between two reads be found in the next round, for
        // example with 5 of its 11 bytes in one piece and 6 in the other. It also keeps the memory
        // used near one piece, whatever the file's size.
        if (window.size() > MaxBlockSize) window = window.right(MaxBlockSize);
    }
}

void TVersionInfo::parse(const QByteArray& Block) {
    if (Block.size() > MaxBlockSize) return;
    const QStringList lines = QString::fromUtf8(Block).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it. Keys that match no branch
        // below are ignored too, so additional entries do no harm.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // Only the first "=" separates, so a value may contain more of them, and its blanks are
        // kept.
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("FileVersion"))
            FFileVersion = VersionFromString(value);
        else if (key == QLatin1String("ProductVersion"))
            FProductVersion = VersionFromString(value);
        else if (key == QLatin1String("FileFlagsMask"))
            FFileFlagsMask = static_cast<uint32_t>(toNumber(value));
        else if (key == QLatin1String("FileFlags"))
            FFileFlags = static_cast<uint32_t>(toNumber(value));
        else if (key == QLatin1String("FileOS"))
            FFileOS = static_cast<uint32_t>(toNumber(value));
        else if (key == QLatin1String("FileType"))
            FFileType = static_cast<uint32_t>(toNumber(value));
        else if (key == QLatin1String("FileSubType"))
            FFileSubType = static_cast<uint32_t>(toNumber(value));
        else if (key == QLatin1String("FileDate"))
            FFileDate = toNumber(value);
        else if (key == QLatin1String("Translation")) {
            // "0407 04E4" is stored as 0x04E40407. A last word without a partner is dropped,
            // further Translation lines append, and the table stops growing at 64 entries.
            const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < words.size() && FTranslationTable.size() < 64; i += 2)
                FTranslationTable << static_cast<uint32_t>(
                    (words[i].toUInt(nullptr, 16) & 0xFFFF) |
                    ((words[i + 1].toUInt(nullptr, 16) & 0xFFFF) << 16));
        } else if (key.size() > 9 && key[8] == QLatin1Char(' ')) {
            // "040704E4 CompanyName"
            FStrings[key.left(8).toUpper() + QLatin1Char('\\') + key.mid(9).trimmed()] = value;
        }
    }
    // Set for any block within the size limit, even one without a known key: it says that a block
    // was read, not that every value was present.
    FValid = true;
}

uint32_t TVersionInfo::translation(int I) const {
    // GetLanguage, GetCharset and GetString all come through here, so with an empty table even
    // index 0 throws.
    if (I < 0 || I >= FTranslationTable.size())
        throw EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(I));
    return FTranslationTable[I];
}

uint16_t TVersionInfo::GetLanguage(int I) const {
    return static_cast<uint16_t>(translation(I) & 0xFFFF);
}

uint16_t TVersionInfo::GetCharset(int I) const {
    return static_cast<uint16_t>(translation(I) >> 16);
}

QString TVersionInfo::GetLanguageName(int I) const {
    const uint16_t id = GetLanguage(I);
    for (const TLanguage& l : Languages)
        if (l.Id == id) {
            const QLocale locale(l.Language, l.Territory);
            return (locale.nativeLanguageName() + QStringLiteral(" (") + locale.nativeTerritoryName() +
                    QLatin1Char(')'))
                .left(255);
        }
    return {};
}

QString TVersionInfo::GetString(const QString& Key, int I) const {
    // An invalid object answers with an empty text before the index is looked at; in a valid one
    // an index outside the table throws.
    if (!FValid) return {};
    const uint32_t t = translation(I);
    // Must give the prefix exactly as parse stores it: 0x04E40407 becomes "0407" and "04E4", each
    // padded to four digits, in upper case. Without the padding or the upper case the lookup would
    // miss.
    const QString sub = QStringLiteral("%1%2")
                            .arg(t & 0xFFFF, 4, 16, QLatin1Char('0'))
                            .arg(t >> 16, 4, 16, QLatin1Char('0'))
                            .toUpper();
    const auto it = FStrings.find(sub + QLatin1Char('\\') + Key);
    return it == FStrings.end() ? QString() : it->second;
}

QString TVersionInfo::DoGetString(const QString& Key) const {
    // Checking the table first avoids the exception for entry 0, so a block without a Translation
    // line gives an empty text.
    return FTranslationTable.isEmpty() ? QString() : GetString(Key, 0);
}

// The first call reads the file and must come after the QCoreApplication is created, since the
// path is asked from it; whatever that call finds is kept for the rest of the run.
const TVersionInfo& ApplicationVersion() {
    // the block is referenced here, so that it stays in every program that asks for its version
    static const TVersionInfo info(QCoreApplication::applicationFilePath());
    static const volatile char* const keep = ProgramBlock;
    (void)keep;
    return info;
}

} // namespace kv::app
