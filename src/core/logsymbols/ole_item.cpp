/*
 * Holds a foreign file or document as a symbol on the sheet, stored as a compound document in
 * FData. Type name, content, preview and natural size are derived from FData by analyse, which has
 * to run after FData changes; takeData and Load see to that. Inserting goes from InsertFromFile
 * through InsertContent and writeCompound to takeData. Opening writes the content to a temporary
 * file, and RefreshItem later brings changes in that file back through withContent. The last such
 * change, the hooks and the temporary folders are shared by all items of the process.
 */
#include "core/logsymbols/ole_item.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"

#include "core/foundation/d2d_tools.h"
#include "core/foundation/foreign_paths.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <cerrno>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

namespace kv {

namespace {

// A static inside a function is built at its first use, so a hook can be set from other static
// initialisers as well. Until one is set it is empty, which DoVerb tests.
TOleOpenHook& openHook() {
    static TOleOpenHook hook;
    return hook;
}

TOleSaveAsHook& saveAsHook() {
    static TOleSaveAsHook hook;
    return hook;
}

/// The last content change brought into an object, kept for undo while the object lives.
struct TContentChange {
    // Not owned. Null means that there is nothing to undo, and the item's destructor resets it so
    // that it cannot dangle.
    TOLEItem* Item = nullptr;
    QByteArray Before;
    int32_t BeforeAspect = 0;
    // Goes up with each change RefreshItem takes in; undoing does not lower it.
    uint64_t Count = 0;
};

TContentChange& lastChange() {
    static TContentChange change;
    return change;
}

/// The objects' content folders that exist now; what is left of them goes when the program ends.
std::set<QString>& liveFolders() {
    // The set is complete before atexit is called below. Exit handlers and static destructors run
    // in reverse order, so the handler still finds the set alive.
    static std::set<QString> folders;
    static const bool cleanup = [] {
        std::atexit([] {
            for (const QString& f : liveFolders())
                QDir(f).removeRecursively();
            liveFolders().clear();
        });
        return true;
    }();
    (void)cleanup;
    return folders;
}

int32_t& containerCounter() {
    static int32_t counter = 0;
    return counter;
}

// --- compound documents ---

constexpr uint32_t FreeSect = 0xFFFFFFFF;
// These marks stand in the FAT where a sector number could be. They are larger than a real sector
// number, so a test against FSectorCount catches them too.
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FatSect = 0xFFFFFFFD;
constexpr uint32_t DifSect = 0xFFFFFFFC;
// The same value as FreeSect, but used for the links between directory entries.
constexpr uint32_t NoStream = 0xFFFFFFFF;
const char CfbSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

// Load passes this exception on to its caller, while analyse and RefreshItem catch it where they
// read the storage.
[[noreturn]] void damaged(const char* What) {
    throw EReadError(QStringLiteral("Beschädigte Objektdaten: %1").arg(QLatin1String(What)));
}

// Offsets come from the data itself, so the range is checked before each read and a bad one ends
// in an exception.
uint32_t u32(const QByteArray& D, qsizetype Pos) {
    if (Pos < 0 || Pos + 4 > D.size()) damaged("Daten zu kurz");
    return qFromLittleEndian<uint32_t>(D.constData() + Pos);
}

uint16_t u16(const QByteArray& D, qsizetype Pos) {
    if (Pos < 0 || Pos + 2 > D.size()) damaged("Daten zu kurz");
    return qFromLittleEndian<uint16_t>(D.constData() + Pos);
}

// Reads a compound document, which is a small file system inside a byte array. The constructor
// loads the FAT, directory, mini FAT and mini stream; Streams then walks the directory and gathers
// the contents. The reader refers to the caller's Data and must not outlive it.
class TCompoundReader {
public:
    explicit TCompoundReader(const QByteArray& Data) : FD(Data) {
        if (FD.size() < 512 || !FD.startsWith(QByteArray(CfbSignature, 8))) damaged("kein Verbunddokument");
        const uint16_t shift = u16(FD, 0x1E);
        // Sectors have 512 or 4096 bytes. Refusing other values also keeps the shift in the next
        // line in range.
        if (shift != 9 && shift != 12) damaged("Sektorgröße");
        FSector = 1 << shift;
        FMiniSector = 1 << std::min<uint16_t>(u16(FD, 0x20), 12);
        FCutoff = u32(FD, 0x38);
        // The header takes up one sector's length, and a last sector that is only partly there
        // counts: 2048 bytes give 3 sectors, 2049 bytes give 4.
        FSectorCount = static_cast<uint32_t>((FD.size() - 1) / FSector); // sectors after the header
        // Has to come first, since chain follows its links through FFat.
        readFat();
        FDir = chain(u32(FD, 0x30), FSectorCount * FSector);
        FMiniFat = chain(u32(FD, 0x3C), FSectorCount * FSector);
        if (FDir.size() < 128) damaged("Verzeichnis");
        // The root entry's start sector is where the mini stream begins, the store that holds the
        // short streams.
        const uint32_t rootStart = entryU32(0, 0x74);
        FMiniStream = chain(rootStart, FSectorCount * FSector);
    }

    /// The class id the root entry is marked with (16 bytes).
    QByteArray RootClassId() const { return FDir.mid(0x50, 16); }

    /// Every stream by name. With Views, a large stream whose sectors follow each other (as the writer
    /// lays them out) is no copy but a view of the data, valid while the data lives unchanged.
    QMap<QString, QByteArray> Streams(bool Views = false) const {
        QMap<QString, QByteArray> result;
        const uint32_t entries = static_cast<uint32_t>(FDir.size() / 128);
        // The walk begins at the root's child and uses a stack of its own, so a deep tree in the
        // data cannot exhaust the call stack.
        std::vector<uint32_t> stack{entryU32(0, 0x4C)};
        std::set<uint32_t> seen;
        while (!stack.empty()) {
            const uint32_t e = stack.back();
            stack.pop_back();
            if (e == NoStream) continue;
            // An entry reached a second time means that the links form a loop or meet, and the
            // walk would not be that of a tree.
            if (e >= entries || !seen.insert(e).second) damaged("Verzeichnisbaum");
            // The siblings are noted before the type is tested, because an entry that is no stream
            // still links to others that are.
            stack.push_back(entryU32(e, 0x44));
            stack.push_back(entryU32(e, 0x48));
            // Type 2 is a stream. The child of a storage is not followed, so the result holds the
            // streams of the top level.
            if (static_cast<uint8_t>(FDir[qsizetype(e) * 128 + 0x42]) != 2) continue;
            // The stored length counts bytes and includes the closing zero; a name field has 64
            // bytes.
            const uint16_t nameBytes = std::min<uint16_t>(u16(FDir, qsizetype(e) * 128 + 0x40), 64);
            QString name;
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const uint16_t c = u16(FDir, qsizetype(e) * 128 + i);
                if (c == 0) break;
                name += QChar(c);
            }
            const uint32_t start = entryU32(e, 0x74);
            const uint32_t size = entryU32(e, 0x78);
            // Streams below the cutoff lie in the mini stream: with a cutoff of 4096, one of 4095
            // bytes is read there and one of 4096 from whole sectors.
            if (size < FCutoff)
                result.insert(name, miniChain(start, size));
            else if (Views)
                result.insert(name, chainView(start, size));
            else
                result.insert(name, chain(start, size).left(size));
        }
        return result;
    }

private:
    uint32_t entryU32(uint32_t Entry, int Offset) const { return u32(FDir, qsizetype(Entry) * 128 + Offset); }
    // Sector numbers start after the header: with 512-byte sectors, sector 0 lies at 512 and
    // sector 1 at 1024.
    qsizetype sectorPos(uint32_t Sector) const { return (qsizetype(Sector) + 1) * FSector; }

    void readFat() {
        std::vector<uint32_t> fatSectors;
        // The header has room for the numbers of the first 109 FAT sectors; further ones stand in
        // a chain of DIFAT sectors.
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(u32(FD, 0x4C + 4 * i));
        uint32_t dif = u32(FD, 0x44);
        // EndOfChain and FreeSect are both beyond FSectorCount and end the loop. The step count
        // stops a chain that leads back into itself.
        for (uint32_t steps = 0; dif < FSectorCount; ++steps) {
            if (steps > FSectorCount) damaged("DIFAT");
            const qsizetype pos = sectorPos(dif);
            // The last slot of a DIFAT sector holds the number of the next one, so 512 bytes carry
            // 127 FAT sector numbers.
            for (int i = 0; i < FSector / 4 - 1; ++i)
                fatSectors.push_back(u32(FD, pos + 4 * i));
            dif = u32(FD, pos + FSector - 4);
        }
        for (uint32_t s : fatSectors) {
            // Unused slots hold FreeSect and are passed over here.
            if (s >= FSectorCount) continue;
            const qsizetype pos = sectorPos(s);
            for (int i = 0; i < FSector / 4; ++i)
                FFat.push_back(u32(FD, pos + 4 * i));
        }
    }

    /// The bytes of a chain of sectors, at most Limit bytes (rounded up to whole sectors).
    QByteArray chain(uint32_t Start, qsizetype Limit) const {
        QByteArray out;
        uint32_t s = Start;
        // An empty stream may start with an end mark and gives an empty result.
        for (size_t steps = 0; s != EndOfChain && s != FreeSect; ++steps) {
            // A chain cannot have more links than the FAT has entries, so more steps than that
            // mean a loop.
            if (s >= FSectorCount || s >= FFat.size() || steps > FFat.size()) damaged("Sektorkette");
            // Whole sectors are added until Limit is reached: 5000 bytes in 512-byte sectors come
            // back as 5120, and the callers cut off the rest.
            if (out.size() >= Limit) break;
            out += FD.mid(sectorPos(s), FSector);
            s = FFat[s];
        }
        return out;
    }

    /// The bytes of a stream's chain without a copy when its sectors follow each other; else a copy.
    QByteArray chainView(uint32_t Start, uint32_t Size) const {
        uint32_t s = Start, count = 0;
        bool contiguous = true;
        for (size_t steps = 0; s != EndOfChain && s != FreeSect; ++steps) {
            if (s >= FSectorCount || s >= FFat.size() || steps > FFat.size()) damaged("Sektorkette");
            if (qsizetype(count) * FSector >= qsizetype(Size)) break;
            // Sectors follow each other when the sector at place count is Start + count. This pass
            // reads no content, it just follows the links.
            contiguous = contiguous && s == Start + count;
            ++count;
            s = FFat[s];
        }
        // A chain that is too short, scattered, or runs past the end of the data cannot be a view
        // and is gathered by chain.
        if (qsizetype(count) * FSector < qsizetype(Size) || !contiguous ||
            sectorPos(Start) + qsizetype(Size) > FD.size())
            return chain(Start, Size).left(Size);
        // fromRawData copies nothing: the result points into FD's bytes and is valid just as long
        // as they are.
        return QByteArray::fromRawData(FD.constData() + sectorPos(Start), qsizetype(Size));
    }

    QByteArray miniChain(uint32_t Start, uint32_t Size) const {
        QByteArray out;
        uint32_t s = Start;
        const uint32_t entries = static_cast<uint32_t>(FMiniFat.size() / 4);
        for (uint32_t steps = 0; s != EndOfChain && s != FreeSect && out.size() < qsizetype(Size); ++steps) {
            if (s >= entries || steps > entries) damaged("Minisektorkette");
            // Mini sectors are counted from the start of the mini stream and not from the file, so
            // there is no header to add.
            const qsizetype pos = qsizetype(s) * FMiniSector;
            if (pos + FMiniSector > FMiniStream.size()) damaged("Ministream");
            out += FMiniStream.mid(pos, FMiniSector);
            s = u32(FMiniFat, qsizetype(s) * 4);
        }
        // The result either has exactly Size bytes or the document is refused.
        if (out.size() < qsizetype(Size)) damaged("Stream zu kurz");
        return out.left(Size);
    }

    const QByteArray& FD;
    int FSector = 512;
    int FMiniSector = 64;
    uint32_t FCutoff = 4096;
    uint32_t FSectorCount = 0;
    std::vector<uint32_t> FFat;
    QByteArray FDir, FMiniFat, FMiniStream;
};

// Unlike u32 this checks no range: the caller has to make the array long enough beforehand.
void put32(QByteArray& D, qsizetype Pos, uint32_t V) {
    qToLittleEndian<uint32_t>(V, D.data() + Pos);
}
void put16(QByteArray& D, qsizetype Pos, uint16_t V) {
    qToLittleEndian<uint16_t>(V, D.data() + Pos);
}

/// A stream of a compound document to write: its bytes are its pieces one after the other.
struct TCompoundStream {
    QString Name;
    // QByteArray shares its bytes, so listing a piece here copies none of them.
    std::vector<QByteArray> Pieces;
};

/// Directory order of the compound format: shorter names first, then by upper-case code units.
bool cfbLess(const QString& A, const QString& B) {
    // A shorter name comes first whatever its letters: "Package" with 7 characters stands before
    // "\001CompObj" with 8.
    if (A.size() != B.size()) return A.size() < B.size();
    return A.toUpper() < B.toUpper();
}

// --- the object's own streams ---

/// The embedded file of a package object: its name and bytes.
bool readPackage(const QByteArray& Native, QString& Name, QByteArray& Content) {
    // total size, type 2, label, original path, 2 words, temp path length and text, data size, data
    qsizetype p = 4;
    // Six bytes are the least that the size field and the type word need. Fields that do not fit
    // give false instead of an exception, and analyse then tries the other kinds of content.
    if (Native.size() < 6 || u16(Native, p) != 2) return false;
    p += 2;
    auto cstr = [&](QByteArray& Out) {
        const qsizetype end = Native.indexOf('\0', p);
        if (end < 0) return false;
        Out = Native.mid(p, end - p);
        p = end + 1;
        return true;
    };
    QByteArray label, path, temp;
    if (!cstr(label) || !cstr(path)) return false;
    p += 4;
    if (p + 4 > Native.size()) return false;
    const uint32_t tempLen = u32(Native, p);
    p += 4;
    // The length is compared with the bytes that are left instead of being added to p, so a huge
    // value from the data cannot overflow.
    if (tempLen > uint32_t(Native.size() - p)) return false;
    p += tempLen;
    if (p + 4 > Native.size()) return false;
    const uint32_t size = u32(Native, p);
    p += 4;
    if (size > uint32_t(Native.size() - p)) return false;
    // no copy: the content is where it lies in the package (valid while Native's bytes live)
    Content = QByteArray::fromRawData(Native.constData() + p, qsizetype(size));
    Name = FromWin1252(label);
    // Without a label the last part of the original path serves as the name.
    if (Name.isEmpty()) Name = BareFileName(FromWin1252(path));
    return true;
}

/// The package stream of a file up to its content: the content of ContentSize bytes follows it.
QByteArray packageHead(const QString& Name, qsizetype ContentSize) {
    // The package format holds 8-bit text, so the name goes through Windows-1252 and is decoded
    // the same way in readPackage.
    const QByteArray label = ToWin1252(Name);
    QByteArray body;
    auto w16 = [&body](uint16_t V) { body.append(char(V & 0xFF)).append(char(V >> 8)); };
    auto w32 = [&](uint32_t V) {
        w16(uint16_t(V & 0xFFFF));
        w16(uint16_t(V >> 16));
    };
    w16(2);
    body.append(label).append('\0');
    body.append(label).append('\0');
    w16(0);
    w16(3);
    // This length counts the closing zero, which the next line writes.
    w32(uint32_t(label.size() + 1));
    body.append(label).append('\0');
    w32(uint32_t(ContentSize));
    QByteArray native(4, '\0');
    // The total covers what follows it, content included. For "a.txt" the body has 32 bytes, so
    // with 100 bytes of content the total is 132 and the head is 36 bytes long.
    put32(native, 0, uint32_t(body.size() + ContentSize));
    return native + body;
}

// Builds the whole package in memory for withContent; InsertContent passes head and content as
// separate pieces and avoids this copy.
QByteArray makePackage(const QString& Name, const QByteArray& Content) {
    return packageHead(Name, Content.size()) + Content;
}

/// A length-prefixed 8-bit string at Pos; Pos moves past it.
bool lengthPrefixed(const QByteArray& D, qsizetype& Pos, QString& Out) {
    if (Pos + 4 > D.size()) return false;
    const uint32_t len = u32(D, Pos);
    Pos += 4;
    if (len > uint32_t(D.size() - Pos)) return false;
    QByteArray s = D.mid(Pos, len);
    Pos += len;
    // The stored length normally includes the closing zero, which is not part of the text.
    if (s.endsWith('\0')) s.chop(1);
    Out = FromWin1252(s);
    return true;
}

/// User type and programmatic name of the object.
void readCompObj(const QByteArray& D, QString& UserType, QString& ProgId) {
    // The header before the first string has a fixed length of 28 bytes.
    qsizetype p = 28;
    if (!lengthPrefixed(D, p, UserType)) return;
    if (p + 4 > D.size()) return;
    const uint32_t marker = u32(D, p);
    p += 4;
    // Between the two strings stands a clipboard format: one of these marks is followed by a
    // 4-byte number, 0 means none, and another value is the length of a format name.
    if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE)
        p += 4;
    else if (marker != 0) {
        if (marker > uint32_t(D.size() - p)) return;
        p += marker;
    }
    lengthPrefixed(D, p, ProgId);
}

/// The cached device-independent bitmap of a presentation stream, with its extent (1/100 mm).
bool readPresentation(const QByteArray& D, QImage& Picture, TSize& Extent) {
    qsizetype p = 0;
    if (D.size() < 8 || u32(D, p) != 0xFFFFFFFF) return false; // only the standard formats
    const uint32_t format = u32(D, p + 4);
    p += 8;
    const uint32_t device = u32(D, p);
    // The length includes its own four bytes, so less than 4 cannot be right.
    if (device < 4 || device > uint32_t(D.size() - p)) return false;
    p += device;
    if (p + 28 > D.size()) return false;
    const int32_t width = static_cast<int32_t>(u32(D, p + 16)), height = static_cast<int32_t>(u32(D, p + 20));
    const uint32_t size = u32(D, p + 24);
    p += 28;
    if (size > uint32_t(D.size() - p)) return false;
    // Set before the format is tested, so a metafile that cannot be shown still tells the object's
    // size.
    Extent = TSize{width, height};
    if (format != 8) return false; // metafiles cannot be played here
    const QByteArray dib = D.mid(p, size);
    if (dib.size() < 40) return false;
    // a bitmap file: 14-byte header, then the DIB; pixels after the info header and the colour table
    const uint32_t headerSize = u32(dib, 0);
    const uint16_t bits = u16(dib, 14);
    uint32_t colours = u32(dib, 32);
    // Zero colours stands for the full table: 16 entries at 4 bits, 256 at 8.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    const uint32_t compression = u32(dib, 16);
    const uint32_t masks = headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0;
    QByteArray file("BM");
    QByteArray head(12, '\0');
    // head starts after the letters BM, so its offsets are two less than in the file: the file
    // size is at 0 and the pixel offset at 8.
    put32(head, 0, uint32_t(14 + dib.size()));
    // For an 8-bit bitmap with a 40-byte header and a full table this is 14 + 40 + 4 x 256 = 1078.
    put32(head, 8, uint32_t(14 + headerSize + masks + 4 * std::min<uint32_t>(colours, 256)));
    file += head + dib;
    return Picture.loadFromData(file, "BMP");
}

QString extensionForProgId(const QString& ProgId, bool OfficeOpenXml) {
    static const std::pair<const char*, const char*> table[] = {{"Word.Document", ".doc"},
                                                                {"Excel.Sheet", ".xls"},
                                                                {"Excel.Chart", ".xls"},
                                                                {"PowerPoint.Show", ".ppt"}};
    // Names are matched by their beginning because a version number may follow: "Word.Document.12"
    // gives ".doc", or ".docx" when the object has a Package stream.
    for (const auto& [prefix, ext] : table)
        if (ProgId.startsWith(QLatin1String(prefix)))
            return QLatin1String(ext) + (OfficeOpenXml ? QStringLiteral("x") : QString());
    return {};
}

/// A name from the object's data reduced to its last component, fit to name a file.
QString safeFileName(const QString& Name) {
    QString n = Name;
    // Windows paths are cut on other platforms too: "C:\x\plan.pdf" becomes "plan.pdf".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
    n.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    n = n.trimmed();
    // Measured in UTF-8 bytes, since many file systems limit a name to 255 bytes.
    while (n.toUtf8().size() > 200)
        n.remove(0, 1); // the extension stays
    // A name of one or two dots would mean a folder and not a file.
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return QStringLiteral("Objekt");
    return n;
}

/// The extent in 1/100 mm of a picture of Pixels at Dpm dots per metre (96 per inch without one).
TSize pictureExtent(QSize Pixels, int DpmX, int DpmY) {
    const double x = DpmX > 0 ? DpmX : 96 / 0.0254, y = DpmY > 0 ? DpmY : 96 / 0.0254;
    // Pixels divided by dots per metre are metres, and 100000 turns them into 1/100 mm: 96 pixels
    // at 96 per inch give 2540, that is 25.4 mm.
    return TSize{int32_t(Pixels.width() / x * 100000 + 0.5), int32_t(Pixels.height() / y * 100000 + 0.5)};
}

/// An embedded file that is no picture: a page with a folded corner above the file's name.
QImage fileIcon(const QString& Name) {
    QImage img(128, 112, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    const QPolygonF page({{44, 6}, {74, 6}, {86, 18}, {86, 62}, {44, 62}});
    p.setBrush(QColor(245, 245, 245));
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF({{74, 6}, {74, 18}, {86, 18}}));
    for (int y = 28; y <= 52; y += 8)
        p.drawLine(QPointF(52, y), QPointF(78, y));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    p.setFont(f);
    const QFontMetrics fm(f);
    // The name wraps inside 124 pixels, and it is shortened in the middle to a little less than
    // two such lines, so its extension stays visible.
    p.drawText(QRect(2, 68, 124, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
               fm.elidedText(Name, Qt::ElideMiddle, 124 * 2 - 8));
    return img;
}

QString byteCount(qint64 N) {
    // German separators whatever the system's setting: 1234567 becomes "1.234.567".
    TFormatSettings german;
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    return FormatFloat(QStringLiteral("#,##0"), static_cast<double>(N), german);
}

/// The message for a file too large for an object.
void tooLarge(const QString& FileName, qint64 Size) {
    ShowWarning(
        QStringLiteral("Die Datei \"%1\" ist zu groß, um als Objekt eingebettet zu werden (%2 Bytes): "
                       "ein Objekt fasst höchstens %3 Bytes.")
            .arg(FileName, byteCount(Size), byteCount(TOLEItem::MaxContentSize)));
}

/// What tells a content file written out from one changed since: its size and digest, not a copy.
QByteArray contentHash(const QByteArray& Bytes) {
    return QByteArray::number(Bytes.size()) + ':' +
           QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256);
}

// --- paper helpers ---

/// The object's caption in its frame: centred, each line centred.
TTextBoxFormat captionFormat() {
    TTextBoxFormat f;
    f.CentreLines = true;
    return f;
}

void drawPlaceholder(TCanvas& Canvas, const TRect& R, const QString& Name) {
    Canvas.Pen().Color = clBlack;
    Canvas.Pen().Style = psSolid;
    Canvas.Pen().Width = 1;
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
    // Leaves 20 units free on either side; the sums are made in 64 bits so that they cannot
    // overflow at the limits of the coordinates.
    const TRect inner = ClampedRect(int64_t{R.Left} + 20, R.Top, int64_t{R.Right} - 20, R.Bottom);
    TStreamFont font;
    font.Assign(Canvas.Font());
    DrawTextBox(Canvas, Name, inner, font, captionFormat());
    Canvas.Brush().Style = bsSolid;
}

} // namespace

void RegisterOLEItemClass() {
    RegisterObjectClass<TOLEItem>(&TOLEItem::Load, &TOLEItem::Store);
}

void SetOleOpenHook(TOleOpenHook Hook) {
    openHook() = std::move(Hook);
}

void SetOleSaveAsHook(TOleSaveAsHook Hook) {
    saveAsHook() = std::move(Hook);
}

// With Views the large streams may point into Data, so the caller has to keep Data unchanged while
// it uses them. Short streams are copied in either case.
QMap<QString, QByteArray> ReadCompoundStreams(const QByteArray& Data, bool Views) {
    return TCompoundReader(Data).Streams(Views);
}

/// The compound document of Streams, the pieces of each stream copied once into it.
static QByteArray writeCompound(std::vector<TCompoundStream> Streams, const QByteArray& ClsId) {
    // The sectors are laid out as stream data, directory, FAT, DIFAT, so each start follows from
    // the counts before it. Since each stream lies in one run, the reader can later hand it out as
    // a view.
    constexpr int Sector = 512;
    // The directory below links the streams in this order, and programs that search it by name
    // expect it sorted so.
    std::sort(Streams.begin(), Streams.end(),
              [](const TCompoundStream& A, const TCompoundStream& B) { return cfbLess(A.Name, B.Name); });
    QStringList names;
    // each stream takes at least 4096 bytes (no mini stream) in whole sectors; its pieces are copied
    // once, straight into the document
    std::vector<qsizetype> sizes, padded;
    for (const TCompoundStream& st : Streams) {
        names << st.Name;
        qsizetype n = 0;
        for (const QByteArray& piece : st.Pieces)
            n += piece.size();
        sizes.push_back(n);
        // 100 bytes take 4096, that is 8 sectors; 5000 bytes are filled up to 5120, that is 10.
        const qsizetype d = std::max<qsizetype>(n, 4096);
        padded.push_back(d + (Sector - d % Sector) % Sector);
    }
    uint32_t dataSectors = 0;
    for (qsizetype d : padded)
        dataSectors += uint32_t(d / Sector);
    // Four entries of 128 bytes fit a sector. The root adds one and the 3 rounds up: one stream
    // needs 1 sector, four streams need 2.
    const uint32_t dirSectors = uint32_t((names.size() + 1 + 3) / 4);
    uint32_t fat = 1, dif = 0;
    // The FAT has to list its own sectors and those of the DIFAT, so it grows until it covers
    // itself. With 127 data sectors and 1 directory sector, one FAT sector falls short at 128 of
    // 129 and two suffice.
    for (;;) {
        // The header names 109 FAT sectors and each DIFAT sector 127 more, so the 110th is the
        // first that needs one.
        dif = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (uint64_t(fat) * 128 >= uint64_t(dataSectors) + dirSectors + fat + dif) break;
        ++fat;
    }
    const uint32_t total = dataSectors + dirSectors + fat + dif;
    const uint32_t firstDir = dataSectors, firstFat = firstDir + dirSectors, firstDif = firstFat + fat;
    std::vector<uint32_t> fatEntries(size_t(fat) * 128, FreeSect);
    // stream chains
    std::vector<uint32_t> starts;
    uint32_t s = 0;
    // A sector's entry names the next sector of its stream and the last one holds the end mark.
    for (qsizetype d : padded) {
        starts.push_back(s);
        const uint32_t n = uint32_t(d / Sector);
        for (uint32_t i = 0; i < n; ++i)
            fatEntries[s + i] = i + 1 < n ? s + i + 1 : EndOfChain;
        s += n;
    }
    for (uint32_t i = 0; i < dirSectors; ++i)
        fatEntries[firstDir + i] = i + 1 < dirSectors ? firstDir + i + 1 : EndOfChain;
    // FAT and DIFAT sectors are marked as such, so that they do not look free.
    for (uint32_t i = 0; i < fat; ++i)
        fatEntries[firstFat + i] = FatSect;
    for (uint32_t i = 0; i < dif; ++i)
        fatEntries[firstDif + i] = DifSect;

    // One sector more than total, for the header. The zeros also serve as padding behind short
    // streams.
    QByteArray out(Sector * qsizetype(total + 1), '\0');
    // header
    out.replace(0, 8, QByteArray(CfbSignature, 8));
    put16(out, 0x18, 0x003E);
    put16(out, 0x1A, 3);
    put16(out, 0x1C, 0xFFFE);
    // Sectors are 1 << 9 = 512 bytes, matching Sector, and mini sectors 1 << 6 = 64.
    put16(out, 0x1E, 9);
    put16(out, 0x20, 6);
    put32(out, 0x2C, fat);
    put32(out, 0x30, firstDir);
    // Streams are made at least as long as this cutoff, so none belongs in a mini stream and the
    // mini FAT named next is empty.
    put32(out, 0x38, 4096);
    put32(out, 0x3C, EndOfChain);
    put32(out, 0x40, 0);
    put32(out, 0x44, dif ? firstDif : EndOfChain);
    put32(out, 0x48, dif);
    for (uint32_t i = 0; i < 109; ++i)
        put32(out, 0x4C + 4 * i, i < fat ? firstFat + i : FreeSect);
    auto sectorPos = [](uint32_t S) { return (qsizetype(S) + 1) * Sector; };
    // data
    for (size_t i = 0; i < Streams.size(); ++i) {
        qsizetype at = sectorPos(starts[i]);
        for (const QByteArray& piece : Streams[i].Pieces) {
            // The pieces fit because the space was reserved from the sum of their sizes.
            if (!piece.isEmpty()) std::memcpy(out.data() + at, piece.constData(), size_t(piece.size()));
            at += piece.size();
        }
    }
    // directory: the root, then the streams as a chain of right siblings in directory order
    const qsizetype dir = sectorPos(firstDir);
    // Unused slots are set as well: a link left at 0 would name entry 0, the root.
    for (qsizetype i = 0; i < qsizetype(dirSectors) * 4; ++i) {
        const qsizetype e = dir + i * 128;
        put32(out, e + 0x44, NoStream);
        put32(out, e + 0x48, NoStream);
        put32(out, e + 0x4C, NoStream);
    }
    auto entry = [&](qsizetype Index, const QString& Name, uint8_t Type, uint32_t Start, uint32_t Size) {
        const qsizetype e = dir + Index * 128;
        // The name field has 64 bytes: 31 characters and a closing zero.
        const QString n = Name.left(31);
        for (qsizetype c = 0; c < n.size(); ++c)
            put16(out, e + 2 * c, n[c].unicode());
        put16(out, e + 0x40, uint16_t((n.size() + 1) * 2));
        out[e + 0x42] = char(Type);
        out[e + 0x43] = 1; // black
        put32(out, e + 0x74, Start);
        put32(out, e + 0x78, Size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, EndOfChain, 0);
    // A class id of another length is ignored and the field stays zero.
    if (ClsId.size() == 16) out.replace(dir + 0x50, 16, ClsId);
    if (!names.isEmpty()) put32(out, dir + 0x4C, 1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The size is given as at least 4096, or a reader would look for the stream in the mini
        // stream. A shorter stream therefore comes back with zeros at its end; readPackage is not
        // misled, as the package holds its own content size.
        entry(i + 1, names[i], 2, starts[size_t(i)], uint32_t(std::max<qsizetype>(sizes[size_t(i)], 4096)));
        // Stream i stands in entry i + 1, so its right sibling is entry i + 2.
        if (i + 1 < names.size()) put32(out, dir + (i + 1) * 128 + 0x48, uint32_t(i + 2));
    }
    // FAT and DIFAT sectors
    for (uint32_t i = 0; i < fat; ++i)
        for (uint32_t k = 0; k < 128; ++k)
            put32(out, sectorPos(firstFat + i) + 4 * k, fatEntries[size_t(i) * 128 + k]);
    for (uint32_t i = 0; i < dif; ++i) {
        const qsizetype pos = sectorPos(firstDif + i);
        for (uint32_t k = 0; k < 127; ++k) {
            // The numbers go on where the header stopped: the first DIFAT sector starts with FAT
            // sector 109.
            const uint32_t f = 109 + i * 127 + k;
            put32(out, pos + 4 * k, f < fat ? firstFat + f : FreeSect);
        }
        put32(out, pos + 508, i + 1 < dif ? firstDif + i + 1 : EndOfChain);
    }
    return out;
}

QByteArray WriteCompoundFile(const QMap<QString, QByteArray>& Streams, const QByteArray& ClsId) {
    std::vector<TCompoundStream> streams;
    for (auto it = Streams.cbegin(); it != Streams.cend(); ++it)
        streams.push_back({it.key(), {it.value()}});
    return writeCompound(std::move(streams), ClsId);
}

// --- the item ---

TOLEItem::TOLEItem() {
    createContainer();
    // Sizes and positions are in 1/10 mm, so a new object measures 50 x 50 mm until content brings
    // its own size.
    FWidth = 500;
    FHeight = 500;
    FPosition = TPoint{0, 0};
    fDoPrint = true;
    fKeepRatio = false;
    FAspect = AspectContent;
}

// Sets none of this class's fields itself; Load fills in position, size, flags, aspect and
// container name.
TOLEItem::TOLEItem(TBlank b) : TSpecialSymbol(b) {}

TOLEItem::~TOLEItem() {
    // Otherwise a later undo would call an object that no longer exists.
    if (lastChange().Item == this) lastChange().Item = nullptr;
    // The folder goes with FFolder, so it must no longer be on the list that is cleared at program
    // end.
    if (FFolder) liveFolders().erase(FFolder->path());
}

// The name is new in each run and for each object; Store does not write it.
void TOLEItem::createContainer() {
    FContainerName = QStringLiteral("KoralVistOLE") + QString::number(++containerCounter());
}

void TOLEItem::SetSize(int32_t AWidth, int32_t AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
}

TRect TOLEItem::GetDrawRect() const {
    return ClampedRect(FPosition.X, FPosition.Y, int64_t{FPosition.X} + FWidth,
                       int64_t{FPosition.Y} + FHeight);
}

// Takes over the corner alone: the width and height of R are ignored, and the size is changed
// through SetSize.
void TOLEItem::SetDrawRect(const TRect& R) {
    FPosition = TPoint{R.Left, R.Top};
}

TD2DMatrix3x2F TOLEItem::GetTransformation() const {
    return TD2DMatrix3x2F::Translation(MM10ToDIP(float(FPosition.X)), MM10ToDIP(float(FPosition.Y)));
}

// Starts at 0,0 because GetTransformation already moves the origin to the object's position.
TD2DRectF TOLEItem::GetDIP_Rect() const {
    return TD2DRectF{0, 0, MM10ToDIP(float(FWidth)), MM10ToDIP(float(FHeight))};
}

void TOLEItem::Store(TStream& S) {
    // An object without storage could not be read back, since Load refuses data that is no
    // compound document.
    if (IsEmpty())
        throw EWriteError(QStringLiteral("Operation mit einem leeren OLE-Container nicht zulässig"));
    // a size the record cannot hold would be read back negative: the file could not be opened again
    if (FData.size() > std::numeric_limits<int32_t>::max())
        throw EWriteError(
            QStringLiteral("Das eingebettete Objekt \"%1\" ist zu groß für die Projektdatei (%2 Bytes, "
                           "höchstens %3 Bytes).")
                .arg(ObjectTypeName(), byteCount(FData.size()),
                     byteCount(std::numeric_limits<int32_t>::max())));
    // Load reads these fields in the same order, so a change here needs the same change there.
    TSpecialSymbol::Store(S);
    S.WriteInt32(FPosition.X);
    S.WriteInt32(FPosition.Y);
    S.WriteInt32(FWidth);
    S.WriteInt32(FHeight);
    S.WriteBool(fKeepRatio);
    S.WriteBool(fDoPrint);
    S.WriteInt32(ContainerMark);
    S.WriteInt32(FAspect);
    S.WriteInt32(static_cast<int32_t>(FData.size()));
    S.WriteBuffer(FData.constData(), FData.size());
}

void TOLEItem::Load(TStream& S) {
    TSpecialSymbol::Load(S);
    FPosition.X = ReadHeldWhole(S, ranges::SheetDistance);
    FPosition.Y = ReadHeldWhole(S, ranges::SheetDistance);
    FWidth = ReadHeldWhole(S, ranges::Extent);
    FHeight = ReadHeldWhole(S, ranges::Extent);
    fKeepRatio = S.ReadBool();
    fDoPrint = S.ReadBool();
    createContainer();
    // The mark shows that the fields before it were read in step; another value means that the
    // stream is not laid out as Store writes it.
    if (S.ReadInt32() != ContainerMark) throw EReadError(QStringLiteral("Ungültiges Stream-Format"));
    FAspect = ReadHeldWhole(S, ranges::ObjectAspect);
    const int32_t size = S.ReadInt32();
    if (size < 0) throw EReadError(QStringLiteral("Ungültiges Stream-Format"));
    // The count comes from the file and is checked before memory of that size is taken.
    S.CheckCount(size);
    QByteArray data(size, Qt::Uninitialized);
    S.ReadBuffer(data.data(), size);
    // the object must be readable from its storage: a damaged one is refused with the reader's reason
    ReadCompoundStreams(data, true);
    FPackageData.clear(); // a view of the storage that goes
    // Moved in after the check above, so refused data leaves the old storage in place.
    FData = std::move(data);
    analyse();
}

// Derives again what depends on FData. The results are reset first, so an object that turns out
// empty or unreadable shows nothing of its former content.
void TOLEItem::analyse() {
    FTypeName.clear();
    FPreview = QImage();
    FPreviewIsIcon = false;
    FExtent = TSize{0, 0};
    FPackageName.clear();
    FPackageData.clear();
    if (FData.isEmpty()) return;
    // the streams as views of the storage: the package's content is no copy but where it lies in
    // FData (the object's bytes are held once)
    QMap<QString, QByteArray> streams;
    try {
        streams = ReadCompoundStreams(FData, true);
    } catch (const Exception&) {
        return; // kept as it is, shown as a placeholder
    }
    QString progId;
    if (streams.contains(QStringLiteral("\001CompObj")))
        readCompObj(streams[QStringLiteral("\001CompObj")], FTypeName, progId);
    if (streams.contains(QStringLiteral("\001Ole10Native")) &&
        readPackage(streams[QStringLiteral("\001Ole10Native")], FPackageName, FPackageData)) {
        FTypeName = QStringLiteral("Paket: ") + FPackageName;
        // a view must lie in the storage itself; a stream that had to be gathered is copied
        const char* at = FPackageData.constData();
        if (at < FData.constData() || at + FPackageData.size() > FData.constData() + FData.size())
            FPackageData = QByteArray(at, FPackageData.size());
    } else if (const QString ext = extensionForProgId(progId, streams.contains(QStringLiteral("Package")));
               !ext.isEmpty()) {
        // An Office object has no file name of its own, so one is made up from its kind, such as
        // "Objekt.docx".
        FPackageName = QStringLiteral("Objekt") + ext;
        // Newer Office documents lie in a Package stream; an older one is itself the compound
        // document, so the whole storage is its content.
        FPackageData =
            streams.contains(QStringLiteral("Package")) ? streams[QStringLiteral("Package")] : FData;
    }
    // the cached picture: the presentation of the aspect, else an embedded picture file, else the
    // icon of an embedded file
    for (auto it = streams.cbegin(); it != streams.cend() && FPreview.isNull(); ++it)
        if (it.key().startsWith(QStringLiteral("\002OlePres")))
            readPresentation(it.value(), FPreview, FExtent);
    if (FPreview.isNull() && !FPackageData.isEmpty()) {
        // Name and content are both looked at, so a misleading extension alone does not settle the
        // type.
        const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(ContentName(), FPackageData);
        bool svg = false;
        const QImage img = SelfContainedPicture(FPackageData,
                                                type.inherits(QStringLiteral("image/svg+xml")) ||
                                                    type.inherits(QStringLiteral("image/svg+xml-compressed")),
                                                nullptr, &svg);
        if (!img.isNull()) {
            FPreview = img;
            // An SVG picture is counted at 96 dots per inch; another picture brings its own
            // resolution if it has one.
            FExtent = svg ? pictureExtent(img.size(), 0, 0)
                          : pictureExtent(img.size(), img.dotsPerMeterX(), img.dotsPerMeterY());
        }
        if (FPreview.isNull()) {
            FPreview = fileIcon(ContentName());
            // Tells InsertContent to choose the icon aspect and CopyToClipboard not to pass the
            // icon off as the content.
            FPreviewIsIcon = true;
            FExtent = pictureExtent(FPreview.size(), 0, 0);
        }
    }
}

QString TOLEItem::ObjectTypeName() const {
    return FTypeName.isEmpty() ? QStringLiteral("OLE-Objekt") : FTypeName;
}

QString TOLEItem::ContentName() const {
    // The name comes from the object's data and is used to make a file, hence the reduction to a
    // plain file name.
    return FPackageData.isEmpty() ? QString() : safeFileName(FPackageName);
}

// The position in this list is the number DoVerb takes: 0 opens, 1 saves under another name.
QStringList TOLEItem::VerbList() const {
    if (FPackageData.isEmpty()) return {};
    return {QStringLiteral("Öffnen"), QStringLiteral("Speichern unter...")};
}

int32_t TOLEItem::InsertFromFile(const QString& FileName) {
    const QFileInfo info(FileName);
    // a folder, device or pipe is not embedded (a pipe would block, a device never end); the file is
    // looked at once it is open, so one swapped for a pipe meanwhile is refused too
    QString why;
    // The result is 2 when the file cannot be embedded, after a message, and 1 on success;
    // PasteOleItems keeps an item for 1 alone.
    TReadableFile f(FileName, ReadBound::Embedded, &why);
    if (!f.IsOpen()) {
        if (why == FileTooLargeText(ReadBound::Embedded))
            tooLarge(FileName, info.size()); // a file too large is never read
        else if (info.exists())
            ShowWarning(QStringLiteral("\"%1\" kann nicht eingebettet werden. %2").arg(FileName, why));
        else
            ShowWarning(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(FileName));
        return 2;
    }
    QByteArray content;
    // Reading can still fail after the file was opened.
    try {
        content = f.ReadAll();
    } catch (const EReadError&) {
        ShowWarning(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden. %2").arg(FileName, f.Problem()));
        return 2;
    }
    return InsertContent(info.fileName(), std::move(content));
}

int32_t TOLEItem::InsertContent(const QString& Name, const QByteArray& Content) {
    // Checked here as well, because pasted pictures do not come through InsertFromFile.
    if (Content.size() > MaxContentSize) {
        tooLarge(Name, Content.size());
        return 2;
    }
    static const char packageClsId[16] = {'\x0C', 0, '\x03', 0, 0, 0, 0, 0, '\xC0', 0, 0, 0, 0, 0, 0, '\x46'};
    // the content goes once, straight into the object's storage: no package or padded copy of it on
    // the way (an object of N bytes costs about N while it is made, beside the N it is made from)
    QByteArray data = writeCompound(
        {{QStringLiteral("\001Ole10Native"), {packageHead(safeFileName(Name), Content.size()), Content}}},
        QByteArray(packageClsId, 16));
    // Has to run before the test below, since analyse sets FPreviewIsIcon.
    takeData(std::move(data), AspectContent, true);
    // a file that is no picture shows as its icon
    if (FPreviewIsIcon) FAspect = AspectIcon;
    return 1;
}

void TOLEItem::takeData(const QByteArray& Data, int32_t Aspect, bool Resize) {
    FPackageData.clear(); // a view of the storage that goes
    FData = Data;
    FAspect = Aspect;
    analyse();
    // The extent is in 1/100 mm and the size in 1/10 mm: 2540 becomes 254. RefreshItem and undo
    // pass false and so keep the size the user gave the object.
    if (Resize && FExtent.cx > 0 && FExtent.cy > 0) SetSize(FExtent.cx / 10, FExtent.cy / 10);
}

QByteArray TOLEItem::withContent(const QByteArray& Bytes) const {
    // Read as copies, since the streams are changed and put together again.
    QMap<QString, QByteArray> streams = ReadCompoundStreams(FData);
    const QString native = QStringLiteral("\001Ole10Native"), package = QStringLiteral("Package");
    QString name;
    QByteArray old;
    // The new content goes back where analyse found the old one: into the package, into the
    // Package stream, or in place of the whole storage.
    if (streams.contains(native) && readPackage(streams[native], name, old))
        streams[native] = makePackage(FPackageName, Bytes);
    else if (streams.contains(package))
        streams[package] = Bytes;
    else
        return Bytes; // the object's storage is the document itself
    // the cached pictures show the old content
    for (const QString& k : streams.keys())
        if (k.startsWith(QStringLiteral("\002OlePres"))) streams.remove(k);
    // The root's class id is carried over, so the object keeps its kind.
    return WriteCompoundFile(streams, TCompoundReader(FData).RootClassId());
}

int32_t TOLEItem::InsertNew() {
    return RunEditor(QStringLiteral("TOLEItem.InsertNew"), this);
}

QString TOLEItem::ContentFolder() const {
    return FFolder ? FFolder->path() : QString();
}

QString TOLEItem::ExtractContent() {
    if (FPackageData.isEmpty()) return {};
    // The folder is made once and used again, so a later call writes to the same place while the
    // content keeps its name.
    if (!FFolder) {
        // a folder of the object's own, readable by the user alone
        auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("koralvist-objekt-XXXXXX")));
        // If the rights cannot be set, dir removes the new folder again on return.
        if (!dir->isValid() ||
            !QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        FFolder = std::move(dir);
        liveFolders().insert(FFolder->path());
    }
    // QSaveFile puts the file in place at commit, so another program does not meet a half-written
    // one.
    QSaveFile f(QDir(FFolder->path()).filePath(ContentName()));
    if (!f.open(QIODevice::WriteOnly) || f.write(FPackageData) != FPackageData.size() || !f.commit()) return {};
    FContentFile = f.fileName();
    // Records what was written here, so RefreshItem takes a file for changed only when it differs
    // from this.
    FContentFileHash = contentHash(FPackageData);
    return FContentFile;
}

bool TOLEItem::DoVerb(int32_t Verb) {
    if (FPackageData.isEmpty()) return false;
    // a verb that cannot run says why; without the desktop (no hooks) there is no one to tell
    if (Verb == 0) {
        if (!openHook()) return false;
        const QString file = ExtractContent();
        if (file.isEmpty()) {
            ShowWarning(QStringLiteral("Der Inhalt des Objekts \"%1\" kann nicht zum Öffnen in einem Ordner "
                                       "abgelegt werden.")
                            .arg(ContentName()));
            return false;
        }
        if (openHook()(file)) return true;
        ShowWarning(
            QStringLiteral("Für die Datei \"%1\" ist kein Programm eingerichtet, das sie öffnen kann.")
                .arg(ContentName()));
        return false;
    }
    if (Verb == 1) {
        const QString target = saveAsHook() ? saveAsHook()(ContentName()) : QString();
        // An empty name means that no target was chosen, which is no error and gives no message.
        if (target.isEmpty()) return false;
        // a folder, device or pipe chosen as the target is not replaced
        if (QString why; !IsRegularFileOrNew(target, &why)) {
            ShowWarning(QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2").arg(target, why));
            return false;
        }
        QSaveFile f(target);
        // Cleared so that the message below does not report an error left over from an earlier
        // call.
        errno = 0;
        if (f.open(QIODevice::WriteOnly) && f.write(FPackageData) == FPackageData.size() && f.commit())
            return true;
        ShowWarning(QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2")
                        .arg(target, FileErrorText(f, errno)));
        return false;
    }
    return false;
}

// Returns true just when the object's content was replaced. Most failures are silent because the
// file can be looked at again at the next call.
bool TOLEItem::RefreshItem() {
    if (FContentFile.isEmpty()) return false;
    QString why;
    TReadableFile f(FContentFile, ReadBound::Embedded, &why);
    if (!f.IsOpen()) {
        if (why == FileTooLargeText(ReadBound::Embedded)) {
            const qint64 size = QFileInfo(FContentFile).size();
            // The refused size is remembered, so repeated calls do not repeat the message until
            // the file's size changes.
            if (size != FRefusedSize) tooLarge(FContentFile, size);
            FRefusedSize = size;
        }
        return false;
    }
    QByteArray now;
    try {
        now = f.ReadAll();
    } catch (const EReadError&) {
        return false;
    }
    // an empty file is a program still writing it: looked at again next time
    if (now.isEmpty() || contentHash(now) == FContentFileHash) return false;
    // Noted before the tests below, so content they turn down is not examined again until the file
    // changes once more.
    FContentFileHash = contentHash(now);
    // This happens when the file goes back to what the object holds, for example when the old
    // content is saved again after an undo.
    if (now == FPackageData) return false;
    const QByteArray data = withContent(now);
    if (data.isEmpty()) return false;
    try {
        ReadCompoundStreams(data);
    } catch (const EReadError&) {
        return false; // a document that is no object storage cannot become the object
    }
    TContentChange& c = lastChange();
    c.Item = this;
    // Has to be saved before takeData replaces FData. It shares the bytes and copies none, and it
    // overwrites an earlier change, so one step can be undone.
    c.Before = FData;
    c.BeforeAspect = FAspect;
    ++c.Count;
    takeData(data, FAspect, false);
    return true;
}

bool TOLEItem::UndoContentChange() {
    TContentChange& c = lastChange();
    TOLEItem* item = c.Item;
    // Cleared at once, so a second undo returns false.
    c.Item = nullptr;
    if (!item) return false;
    // FContentFileHash stays as it is and still matches the edited file, so RefreshItem does not
    // bring the undone change straight back.
    item->takeData(c.Before, c.BeforeAspect, false);
    c.Before.clear();
    return true;
}

void TOLEItem::ForgetContentChange() {
    lastChange().Item = nullptr;
    lastChange().Before.clear();
}

uint64_t TOLEItem::ContentChanges() {
    return lastChange().Count;
}

int32_t TOLEItem::Edit() {
    Activate();
    return 1;
}

void TOLEItem::Draw(TPoint OffSet, TCanvas& Canvas) {
    // Added in 64 bits; ClampedRect then makes a rectangle of it.
    const int64_t x = int64_t{OffSet.X} + FPosition.X, y = int64_t{OffSet.Y} + FPosition.Y;
    const TRect r = ClampedRect(x, y, x + FWidth, y + FHeight);
    // The picture is drawn on a TPainterCanvas; another kind of canvas gets the frame with the
    // type name.
    if (!FPreview.isNull() && dynamic_cast<TPainterCanvas*>(&Canvas)) {
        // through the canvas, under its own clip: the painter itself may still hold the clip of the
        // last shape drawn, which hid the picture on paper
        Canvas.StretchDraw(r, FPreview);
    } else {
        drawPlaceholder(Canvas, r, ObjectTypeName());
    }
    // The corners are kept in device units of the canvas drawn on last.
    fLastDrawnPoint = Canvas.LPtoDP(TPoint{r.Left, r.Top});
    fLastDrawnPointNext = Canvas.LPtoDP(TPoint{r.Right, r.Bottom});
    DrawMarked(OffSet, Canvas);
}

void TOLEItem::Draw(TDirect2DCanvas& Canvas) {
    const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, GetTransformation());
    const TD2DRectF r = GetDIP_Rect();
    if (!FPreview.isNull()) {
        // The preview is converted to premultiplied alpha before the bitmap is made from it.
        const TD2DBitmap bmp(FPreview.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        Canvas.RenderTarget().DrawBitmap(&bmp, &r, 1.0f, TD2DInterpolationMode::Linear);
    } else {
        Canvas.RenderTarget().DrawRectangle(r, BlackBrush().get(), 1.0f);
        // The text keeps 2 mm free at the left and right. The max stops the right side from
        // passing the left one in an object narrower than 4 mm.
        D2DDrawTextBox(Canvas, ObjectTypeName(),
                       TD2DRectF{r.left + MM10ToDIP(20), r.top, std::max(r.left + MM10ToDIP(20), r.right - MM10ToDIP(20)),
                                 r.bottom},
                       StreamFontOfScreen(Canvas), captionFormat());
    }
    EndD2DFrame(Canvas, r, saved);
}

void TOLEItem::SetupPanel(TInspectorBar* IB) {
    TSpecialSymbol::SetupPanel(IB);
    if (!IB) return;
    void* obj = static_cast<TObject*>(this);
    // The extent is in 1/100 mm, so 2540 is shown as 25 mm; without a known extent the hint leaves
    // the size out.
    const QString natural =
        IsEmpty() || (FExtent.cx == 0 && FExtent.cy == 0)
            ? QString()
            : QStringLiteral(" Originalgröße %1 mm x %2 mm").arg(FExtent.cx / 100).arg(FExtent.cy / 100);
    if (TInspectorPanel* p = IB->Panel(0)) {
        p->Caption = QStringLiteral("OLE-Objekt");
        // ReadPanel reads the items by these numbers: 0 is top, 1 left, 2 width, 3 height. The
        // panel shows whole millimetres, so 505 appears as 50.
        SetupInspectorItem(p->Item(0), ranges::SheetDistanceMM, QStringLiteral("Position von oben [mm]"),
                           QStringLiteral("Abstand vom Profil"), QString::number(FPosition.Y / 10), ptInteger,
                           obj, true, 0);
        SetupInspectorItem(p->Item(1), ranges::SheetDistanceMM, QStringLiteral("Position von links [mm]"),
                           QStringLiteral("Abstand vom Profil"), QString::number(FPosition.X / 10), ptInteger,
                           obj, true, 0);
        SetupInspectorItem(p->Item(2), ranges::ExtentMM, QStringLiteral("Breite [mm]"),
                           QStringLiteral("Breite des Objekts") + natural, QString::number(FWidth / 10),
                           ptInteger, obj, true, 0);
        SetupInspectorItem(p->Item(3), ranges::ExtentMM, QStringLiteral("Höhe [mm]"),
                           QStringLiteral("Höhe des Objekts") + natural, QString::number(FHeight / 10),
                           ptInteger, obj, true, 0);
        SetupInspectorItem(p->Item(4), QStringLiteral("Objekt öffnen..."), {}, {}, ptButton, obj, true, 0);
        HideInspectorItemsFrom(p, 5);
    }
    if (TInspectorPanel* p = IB->Panel(1)) p->Visible = false;
}

void TOLEItem::ReadPanel(TInspectorBar* IB) {
    TInspectorPanel* p = IB ? IB->Panel(0) : nullptr;
    if (!p) return;
    auto read = [p](int I, int32_t& Field) {
        int32_t v = 0;
        // An item that EditedItem does not return leaves its field alone, so 505 shown as 50 does
        // not turn into 500. The product is made in 64 bits and clamped: 300000000 mm ends at
        // INT32_MAX.
        if (p->EditedItem(I) && p->EditedItem(I)->TryIntValue(v))
            Field = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) * 10, INT32_MIN, INT32_MAX));
    };
    read(0, FPosition.Y);
    read(1, FPosition.X);
    read(2, FWidth);
    read(3, FHeight);
}

void TOLEItem::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Position"), QStringLiteral("%1, %2").arg(FPosition.X).arg(FPosition.Y));
    D.Field(QStringLiteral("Width"), FWidth);
    D.Field(QStringLiteral("Height"), FHeight);
    D.Field(QStringLiteral("KeepRatio"), fKeepRatio);
    D.Field(QStringLiteral("DoPrint"), fDoPrint);
    D.Field(QStringLiteral("DrawAspect"), FAspect);
    // The dump gives the length of the storage and not its bytes.
    D.Field(QStringLiteral("DataSize"), static_cast<qlonglong>(FData.size()));
    D.Field(QStringLiteral("Type"), ObjectTypeName());
}

} // namespace kv
