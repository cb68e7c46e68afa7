/*
 * Keeps a tree of keys and typed values in memory and, for a store with a file name, mirrors it to
 * a text file that several processes may change. Reads go through find, which first calls Refresh
 * to pick up a replaced file, then walks the tree. Changes are closures that change runs on the
 * root at once and keeps in FPending; the outermost EndUpdate re-reads the file if it was
 * replaced, replays them and writes the whole tree. The parser and writer helpers at the top must
 * stay each other's reverse, since each save is read back later.
 */
#include "platform/registry/registry_store.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <optional>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtDebug>
#include <algorithm>
#include <mutex>
#include <sys/stat.h>

namespace kv {

namespace {

constexpr qint64 MaxFileSize = 64 * 1024 * 1024; // a settings file is a few kilobytes
constexpr int LockTimeoutMs = 5000;
const char* const Header5 = "Windows Registry Editor Version 5.00";
const char* const Header4 = "REGEDIT4";

bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// An empty name passes: it is the key's default value, written as @. Line breaks are refused
// because the file is parsed line by line, and a zero because it ends a string.
bool ValidName(const QString& Name) {
    for (QChar c : Name)
        if (c == '\r' || c == '\n' || c == QChar(0)) return false;
    return true;
}

bool ValidKeyName(const QString& Name) {
    return !Name.isEmpty() && !Name.contains('\\') && ValidName(Name);
}

// Low byte first: "A" gives 41 00, and with Terminate 41 00 00 00.
QByteArray Utf16Le(const QString& S, bool Terminate) {
    QByteArray b;
    b.reserve((S.size() + 1) * 2);
    for (QChar c : S) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    if (Terminate) b.append(2, '\0');
    return b;
}

// Stops at the first zero character, so a terminator is dropped when present and not required. A
// single odd byte at the end is ignored.
QString FromUtf16Le(const QByteArray& B) {
    QString s;
    for (qsizetype i = 0; i + 1 < B.size(); i += 2) {
        char16_t c = static_cast<uint8_t>(B[i]) | (static_cast<uint8_t>(B[i + 1]) << 8);
        if (c == 0) break;
        s.append(QChar(c));
    }
    return s;
}

QString Quote(const QString& S) {
    QString r;
    r.reserve(S.size() + 2);
    r.append('"');
    for (QChar c : S) {
        if (c == '\\' || c == '"') r.append('\\');
        r.append(c);
    }
    r.append('"');
    return r;
}

/// Reads a quoted string starting at Pos (on the opening quote); Pos ends after the closing quote.
bool Unquote(const QString& Line, qsizetype& Pos, QString& Out) {
    // On failure Pos keeps its value; callers must not rely on Out then, as it may hold part of
    // the string.
    if (Pos >= Line.size() || Line[Pos] != '"') return false;
    Out.clear();
    for (qsizetype i = Pos + 1; i < Line.size(); ++i) {
        QChar c = Line[i];
        // The character after a backslash is taken as it stands, so an escaped quote does not end
        // the string: "Drucker \"A\"" reads as Drucker "A".
        if (c == '\\' && i + 1 < Line.size()) {
            Out.append(Line[++i]);
        } else if (c == '"') {
            Pos = i + 1;
            return true;
        } else {
            Out.append(c);
        }
    }
    return false;
}

// FirstLineUsed is the number of columns already taken by the name, the equals sign and the
// prefix. With 17 taken, 20 bytes of three columns each ("00,") fill the first line up to column
// 77; each continuation line, indented by 2, holds up to 25.
QString HexList(const QByteArray& Data, qsizetype FirstLineUsed) {
    // Lines of at most about 80 characters, continued with a backslash, as the editor writes them.
    QString r;
    qsizetype col = FirstLineUsed;
    for (qsizetype i = 0; i < Data.size(); ++i) {
        QString byte = QStringLiteral("%1").arg(static_cast<uint8_t>(Data[i]), 2, 16, QChar('0'));
        if (i + 1 < Data.size()) byte.append(',');
        // The break comes after a byte that already has its comma, so a continued line ends in
        // ",\", the mark FromText joins lines by. The test on i keeps a long name from causing a
        // break before the first byte.
        if (col + byte.size() > 77 && i > 0) {
            r.append(QStringLiteral("\\\n  "));
            col = 2;
        }
        r.append(byte);
        col += byte.size();
    }
    return r;
}

// Empty text is valid and gives no bytes. Empty parts between commas are skipped, but a part of
// blanks, of more than two characters or with a non-hex digit fails the whole list.
bool ParseHexList(const QString& Text, QByteArray& Out) {
    Out.clear();
    const QStringList parts = Text.split(',', Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        bool ok = false;
        QString t = p.trimmed();
        if (t.isEmpty() || t.size() > 2) return false;
        uint v = t.toUInt(&ok, 16);
        if (!ok) return false;
        Out.append(static_cast<char>(v));
    }
    return true;
}

// NameLength is the length of the name as written, quotes included, or 1 for @. It only steers
// where hex lines wrap.
QString ValueText(const TRegValue& V, qsizetype NameLength) {
    if (V.Kind == REG_SZ) {
        // A text with a line break would tear the quoted form apart on reading, so any character
        // below 0x20 sends the string on to the hex form, with prefix hex(1):. A DWORD of 70
        // becomes dword:00000046.
        bool plain = std::none_of(V.Text.begin(), V.Text.end(), [](QChar c) { return c.unicode() < 0x20; });
        if (plain) return Quote(V.Text);
    }
    if (V.Kind == REG_DWORD) return QStringLiteral("dword:%1").arg(V.DWord, 8, 16, QChar('0'));
    QString prefix =
        V.Kind == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(V.Kind, 0, 16);
    return prefix + HexList(V.Bytes(), NameLength + 1 + prefix.size());
}

/// Parses the data part of a value line; false when it cannot be read.
bool ParseValue(const QString& Data, bool Unicode, TRegValue& V) {
    if (Data.startsWith('"')) {
        qsizetype pos = 0;
        QString s;
        // Anything but blanks after the closing quote makes the value unreadable, so a damaged
        // line is reported and not read in part.
        if (!Unquote(Data, pos, s) || !Data.mid(pos).trimmed().isEmpty()) return false;
        V = TRegValue::String(s);
        return true;
    }
    if (Data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        QString h = Data.mid(6).trimmed();
        bool ok = false;
        uint32_t d = h.toUInt(&ok, 16);
        if (!ok || h.size() > 8) return false;
        V = TRegValue::Integer(d);
        return true;
    }
    if (Data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype colon = Data.indexOf(':');
        if (colon < 0) return false;
        // The text between "hex" and the colon is the kind in brackets, in hex digits: "hex:"
        // leaves it empty and means binary, "hex(2):" gives kind 2, "hex(b):" kind 11.
        QString kindText = Data.mid(3, colon - 3);
        uint32_t kind = REG_BINARY;
        if (!kindText.isEmpty()) {
            if (!kindText.startsWith('(') || !kindText.endsWith(')')) return false;
            bool ok = false;
            kind = kindText.mid(1, kindText.size() - 2).toUInt(&ok, 16);
            if (!ok) return false;
        }
        QByteArray bytes;
        if (!ParseHexList(Data.mid(colon + 1), bytes)) return false;
        if (kind == REG_SZ || kind == REG_EXPAND_SZ) {
            QString s;
            // Under the version 4 header string bytes are single-byte text, cut at the first zero;
            // otherwise they are UTF-16LE.
            if (Unicode) {
                s = FromUtf16Le(bytes);
            } else {
                qsizetype zero = bytes.indexOf('\0');
                s = FromWin1252(zero >= 0 ? bytes.left(zero) : bytes);
            }
            V = TRegValue::String(s, kind);
        } else if (kind == REG_DWORD && bytes.size() == 4) {
            // Four bytes of kind 4 become the same value as the dword: form, low byte first:
            // 46,00,00,00 gives 0x46, or 70. The last byte is widened to unsigned before the
            // shift, as a set top bit would not fit a signed int.
            V = TRegValue::Integer(static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8) |
                                   (static_cast<uint8_t>(bytes[2]) << 16) |
                                   (static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24));
        } else {
            V = TRegValue::Binary(bytes, kind);
        }
        return true;
    }
    return false;
}

QStringList SplitPath(const QString& Path) {
    return Path.split('\\', Qt::SkipEmptyParts);
}

// Writes a key before its subkeys, depth first. A top-level key without values gets no line of its
// own, as the paths of its subkeys bring it back on reading. Deeper keys always get one, so an
// empty key survives saving and loading.
void WriteNode(const TRegKeyNode& Node, const QString& Path, bool IsRoot, QString& Out) {
    if (!IsRoot || !Node.Values().empty()) {
        Out += '[' + Path + "]\n";
        for (const auto& [name, value] : Node.Values()) {
            QString n = name.isEmpty() ? QStringLiteral("@") : Quote(name);
            Out += n + '=' + ValueText(value, n.size()) + '\n';
        }
        Out += '\n';
    }
    for (const auto& sub : Node.SubKeys)
        WriteNode(*sub, Path + '\\' + sub->Name, false, Out);
}

// Guards the GlobalStore pointer only, not the store it points to.
std::mutex GlobalMutex;
std::shared_ptr<TRegistryStore> GlobalStore;

} // namespace

// --- TRegValue ---

TRegValue TRegValue::String(const QString& S, uint32_t Kind) {
    TRegValue v;
    v.Kind = Kind;
    v.Text = S;
    return v;
}

TRegValue TRegValue::Integer(uint32_t V) {
    TRegValue v;
    v.Kind = REG_DWORD;
    v.DWord = V;
    return v;
}

TRegValue TRegValue::Binary(const QByteArray& D, uint32_t Kind) {
    TRegValue v;
    v.Kind = Kind;
    v.Data = D;
    return v;
}

// A DWORD goes out low byte first: 0x46 gives 46 00 00 00.
QByteArray TRegValue::Bytes() const {
    if (IsString()) return Utf16Le(Text, true);
    if (Kind == REG_DWORD) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((DWord >> (8 * i)) & 0xFF);
        return b;
    }
    return Data;
}

// --- TRegKeyNode ---

namespace {
// Must order names by the same case-blind comparison that SameName uses. Otherwise the binary
// searches below could miss a key that exists or add it twice.
bool keyBefore(const std::unique_ptr<TRegKeyNode>& A, const QString& Name) {
    return A->Name.compare(Name, Qt::CaseInsensitive) < 0;
}
} // namespace

TRegKeyNode* TRegKeyNode::SubKey(const QString& KeyName) const {
    // the subkeys are sorted by name, ignoring case
    const auto it = std::lower_bound(SubKeys.begin(), SubKeys.end(), KeyName, keyBefore);
    // lower_bound gives the first name not before KeyName, which may be a different one, hence the
    // second comparison.
    return it != SubKeys.end() && SameName((*it)->Name, KeyName) ? it->get() : nullptr;
}

// Returns the existing key when the name differs only in case, and keeps its first spelling.
// Inserting at the found position keeps SubKeys sorted, which the searches depend on. Nodes are
// held by pointer, so adding a sibling does not move a node a caller is holding.
TRegKeyNode* TRegKeyNode::AddSubKey(const QString& KeyName) {
    const auto pos = std::lower_bound(SubKeys.begin(), SubKeys.end(), KeyName, keyBefore);
    if (pos != SubKeys.end() && SameName((*pos)->Name, KeyName)) return pos->get();
    auto node = std::make_unique<TRegKeyNode>();
    node->Name = KeyName;
    return SubKeys.insert(pos, std::move(node))->get();
}

bool TRegKeyNode::RemoveSubKey(const QString& KeyName) {
    const auto it = std::lower_bound(SubKeys.begin(), SubKeys.end(), KeyName, keyBefore);
    if (it == SubKeys.end() || !SameName((*it)->Name, KeyName)) return false;
    SubKeys.erase(it);
    return true;
}

// The pointer leads into FValues and is good only until the key's values next change.
const TRegValue* TRegKeyNode::Value(const QString& ValueName) const {
    const auto it = FIndex.constFind(ValueName.toCaseFolded());
    return it == FIndex.cend() ? nullptr : &FValues[*it].second;
}

void TRegKeyNode::SetValue(const QString& ValueName, const TRegValue& V) {
    const QString key = ValueName.toCaseFolded();
    if (const auto it = FIndex.constFind(key); it != FIndex.cend()) {
        // An existing value keeps its place and its first spelling; only the data is replaced.
        FValues[*it].second = V;
        return;
    }
    // The index entry is the size before the append, which is the place the new value gets.
    FIndex.insert(key, FValues.size());
    FValues.emplace_back(ValueName, V);
}

bool TRegKeyNode::RemoveValue(const QString& ValueName) {
    const auto it = FIndex.constFind(ValueName.toCaseFolded());
    if (it == FIndex.cend()) return false;
    // The place is copied out because erasing the entry invalidates the iterator. Later values
    // then move down by one and are indexed anew: removing place 1 of 4 turns places 2 and 3 into
    // 1 and 2.
    const size_t at = *it;
    FIndex.erase(it);
    FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < FValues.size(); ++i)
        FIndex[FValues[i].first.toCaseFolded()] = i;
    return true;
}

void TRegKeyNode::Clear() {
    FValues.clear();
    FIndex.clear();
    SubKeys.clear();
}

// --- TRegistryStore ---

TRegistryStore::TRegistryStore(const QString& FileName) : FFileName(FileName) {}

TRegistryStore::~TRegistryStore() = default;

std::shared_ptr<TRegistryStore> TRegistryStore::CreateMemory() {
    return std::shared_ptr<TRegistryStore>(new TRegistryStore(QString()));
}

std::shared_ptr<TRegistryStore> TRegistryStore::CreateFile(const QString& FileName) {
    std::shared_ptr<TRegistryStore> s(new TRegistryStore(FileName));
    s->load();
    return s;
}

// A file renamed over the old one has another inode, so it is noticed even when size and time are
// equal. A failed stat leaves the default stamp, so a file that appears or vanishes counts as
// changed too.
TRegistryStore::TFileStamp TRegistryStore::stampOf(const QString& FileName) {
    TFileStamp st;
    struct stat buf {};
    if (::stat(QFile::encodeName(FileName).constData(), &buf) == 0) {
        st.Exists = true;
        st.Inode = buf.st_ino;
        st.Size = static_cast<uint64_t>(buf.st_size);
        st.MTimeNs = static_cast<int64_t>(buf.st_mtim.tv_sec) * 1000000000 + buf.st_mtim.tv_nsec;
    }
    return st;
}

bool TRegistryStore::fileChanged() const {
    return !FFileName.isEmpty() && !(stampOf(FFileName) == FStamp);
}

void TRegistryStore::load() {
    // Taken before the file is read: if it is replaced during the read, the stamp is already out
    // of date and the next Refresh reads again. Taken afterwards, it would hide that change.
    FStamp = stampOf(FFileName);
    FRoot.Clear();
    if (!FStamp.Exists) return;
    // a folder, device or pipe in the file's place is not read (a pipe would block), not saved over
    // and not locked: the store keeps its settings in memory for the rest of the run
    if (QString why; !IsRegularFileOrNew(FFileName, &why)) {
        if (FNotAFile.isEmpty())
            qWarning("The settings file %s is no regular file: %s", qPrintable(FFileName), qPrintable(why));
        // A non-empty FNotAFile is the switch for memory-only work: Refresh and EndUpdate both
        // test it and then leave the file alone.
        FNotAFile = why;
        return;
    }
    QByteArray bytes;
    if (QString why; !TryReadFileBytes(FFileName, MaxFileSize, bytes, &why)) {
        // a file that cannot be read (no access, larger than a settings file can be, a read error, or
        // swapped for a pipe or device since the look at its name) is left as it is: the store keeps
        // its settings in memory for the rest of the run, as for a name that is no file
        if (FNotAFile.isEmpty())
            qWarning("Cannot read the settings file %s: %s", qPrintable(FFileName), qPrintable(why));
        // The name is looked at again, since it may have become a pipe or device meanwhile; that
        // call then supplies the reason. If it is still a regular file, the read error becomes the
        // reason.
        if (IsRegularFileOrNew(FFileName, &FNotAFile))
            FNotAFile = QStringLiteral("Sie kann nicht gelesen werden. %1").arg(why);
        return;
    }
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        text = FromUtf16Le(bytes.mid(2) + QByteArray(2, '\0'));
        // FromUtf16Le stops at a zero; files of the registry editor hold none in their text
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        // UTF-8 is tried first because it can be recognised as wrong: a single byte E4 (ä in
        // Windows-1252) before a plain letter is invalid UTF-8. One such error makes the whole
        // file be decoded again as Windows-1252.
        QStringDecoder dec(QStringDecoder::Utf8);
        text = dec.decode(bytes);
        if (dec.hasError()) text = FromWin1252(bytes);
    }
    FromText(text);
}

QStringList TRegistryStore::UnreadableLines() const {
    if (FUnreadable.isEmpty()) return {};
    QStringList lines = FUnreadable;
    if (FMoreUnreadable > 0)
        lines << QStringLiteral("… und %1 weitere Zeilen, die nicht gelesen werden können.").arg(FMoreUnreadable);
    // FKeepOldFile means the backup is still to come with the next save; once it is made, FKeptAs
    // names it instead.
    if (FKeepOldFile)
        lines << QStringLiteral("Die Datei wird beim nächsten Speichern der Einstellungen unverändert als \"%1\" "
                                "aufbewahrt.")
                     .arg(SideFileName(FFileName, QStringLiteral(".bak")));
    else if (!FKeptAs.isEmpty())
        lines << QStringLiteral("Die Datei wurde unverändert als \"%1\" aufbewahrt.").arg(FKeptAs);
    return lines;
}

// Replaces the tree in memory and writes nothing itself. Lines are applied in order, so a later
// line for the same value wins and a removal affects what came before it.
void TRegistryStore::FromText(const QString& Text) {
    FRoot.Clear();
    FUnreadable.clear();
    FMoreUnreadable = 0;
    FKeptAs.clear();
    // a line skipped: said in English on the error output and in German to the user (UnreadableLines)
    auto skipped = [this](int LineNo, const QString& Line, const char* What) {
        qWarning("%s:%d: %s skipped", qPrintable(FFileName), LineNo, What);
        // Set for each skipped line, also beyond the 20 that are listed, so that the next save
        // first copies the old file.
        FKeepOldFile = true;
        if (FUnreadable.size() >= 20) {
            ++FMoreUnreadable;
            return;
        }
        const QString shown = Line.size() > 80 ? Line.left(80) + QStringLiteral("…") : Line;
        FUnreadable << QStringLiteral("Zeile %1 (\"%2\") kann nicht gelesen werden und wird übergangen.")
                           .arg(LineNo)
                           .arg(shown);
    };
    QStringList lines = Text.split('\n');
    bool unicode = true;
    TRegKeyNode* current = nullptr;
    int lineNo = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        ++lineNo;
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        // continuation lines of long hex data
        while (line.endsWith(QLatin1String(",\\")) && i + 1 < lines.size()) {
            // Only the backslash goes and the comma stays: "hex:00,\" followed by "  01" becomes
            // "hex:00,01". lineNo counts the joined lines too, so a message about such a value
            // names its last line.
            line.chop(1);
            QString next = lines[++i];
            if (next.endsWith('\r')) next.chop(1);
            line += next.trimmed();
            ++lineNo;
        }
        QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(';')) continue;
        if (t == QLatin1String(Header5)) {
            unicode = true;
            continue;
        }
        if (t == QLatin1String(Header4)) {
            unicode = false;
            continue;
        }
        if (t.startsWith('[')) {
            // Cleared first, so that values below an unreadable or removed key are skipped and do
            // not land in the key before it.
            current = nullptr;
            if (!t.endsWith(']')) {
                skipped(lineNo, t, "unreadable key line");
                continue;
            }
            bool remove = t.startsWith(QLatin1String("[-"));
            // Cuts off the brackets and, for a removal, the minus sign: "[-A\B]" has 6 characters,
            // and the 3 from index 2 on are "A\B".
            QStringList path = SplitPath(t.mid(remove ? 2 : 1, t.size() - (remove ? 3 : 2)));
            if (path.isEmpty()) continue;
            if (remove) {
                // Walks to the parent without creating anything; if a key on the way is missing,
                // there is nothing to remove.
                TRegKeyNode* parent = &FRoot;
                for (qsizetype k = 0; parent && k + 1 < path.size(); ++k)
                    parent = parent->SubKey(path[k]);
                if (parent) parent->RemoveSubKey(path.last());
                continue;
            }
            current = &FRoot;
            for (const QString& name : path)
                current = current->AddSubKey(name);
            continue;
        }
        QString name;
        qsizetype pos = 0;
        if (t.startsWith('@')) {
            pos = 1;
        } else if (!Unquote(t, pos, name)) {
            skipped(lineNo, t, "unreadable value line");
            continue;
        }
        if (pos >= t.size() || t[pos] != '=' || !current) {
            skipped(lineNo, t, "unreadable value line");
            continue;
        }
        QString data = t.mid(pos + 1).trimmed();
        // A bare minus sign deletes the value; a quoted "-" is ordinary text.
        if (data == QLatin1String("-")) {
            current->RemoveValue(name);
            continue;
        }
        TRegValue v;
        if (!ParseValue(data, unicode, v)) {
            skipped(lineNo, t, "unreadable value");
            continue;
        }
        current->SetValue(name, v);
    }
}

QString TRegistryStore::ToText() {
    Refresh();
    QString out = QLatin1String(Header5) + QStringLiteral("\n\n");
    for (const auto& top : FRoot.SubKeys)
        WriteNode(*top, top->Name, true, out);
    return out;
}

void TRegistryStore::save() {
    if (FFileName.isEmpty()) return;
    // a folder, device or pipe in the file's place is neither copied to the backup (a pipe would
    // block, a device never end) nor replaced
    if (QString why; !IsRegularFileOrNew(FFileName, &why))
        throw ERegistryException(QString(msg::RegSaveFailed).arg(FFileName, why));
    // The text must be built here and not with ToText. That calls Refresh, which could re-read the
    // file while EndUpdate has already emptied FPending, and the changes about to be saved would
    // be lost.
    QString text = QLatin1String(Header5) + QStringLiteral("\n\n");
    for (const auto& top : FRoot.SubKeys)
        WriteNode(*top, top->Name, true, text);
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    if (FKeepOldFile && QFile::exists(FFileName)) {
        // Parts of the old file could not be read: keep it beside the new one instead of losing them.
        // Without the copy the old file is not replaced.
        const QString backup = SideFileName(FFileName, QStringLiteral(".bak"));
        QByteArray old;
        QString why;
        if (!TryReadFileBytes(FFileName, MaxFileSize, old, &why))
            throw ERegistryException(QString(msg::RegSaveFailed).arg(FFileName, why));
        try {
            // a link, folder, pipe or device at the backup's name is refused, and the save with it
            const QString text = QStringLiteral("Die Sicherungskopie \"%1\" der Einstellungen kann nicht "
                                                "angelegt werden: %2 Die Einstellungen wurden nicht gespeichert.");
            SaveSideFileAtomically(backup, old.constData(), old.size(), text, text);
        } catch (const EStreamError& e) {
            throw ERegistryException(e.Message());
        }
        qWarning("Settings file kept as %s", qPrintable(backup));
        FKeptAs = backup;
    }
    // Reached only when no backup was needed or the backup was made, as each failure above throws
    // and leaves the flag set.
    FKeepOldFile = false;
    const QByteArray bytes = text.toUtf8();
    try {
        SaveFileAtomically(FFileName, bytes.constData(), bytes.size(), QString(msg::RegSaveFailed),
                           QString(msg::RegSaveFailed));
    } catch (const EStreamError& e) {
        throw ERegistryException(e.Message());
    }
    // Taken after the rename, so that the store's own save is not mistaken for another process's
    // change.
    FStamp = stampOf(FFileName);
}

void TRegistryStore::Refresh() {
    if (!FNotAFile.isEmpty() || !fileChanged()) return;
    load();
    // The changes of a running group are not in the file yet, so they are applied again in their
    // order. If the group set A and another process saved B, the tree then holds both.
    for (const TOperation& op : FPending)
        op(FRoot);
}

// Op may run more than once, and on a newly read tree. It must therefore find its key from Root by
// name, own copies of what it needs, and return false when it changed nothing.
bool TRegistryStore::change(TOperation Op) {
    if (FUpdateCount > 0) {
        Refresh();
        bool changed = Op(FRoot);
        // An operation without effect is not recorded, and a group with nothing recorded does not
        // write the file.
        if (changed) FPending.push_back(std::move(Op));
        return changed;
    }
    // A single change is a group of one, so it takes the same path through lock, merge and save.
    BeginUpdate();
    bool changed = false;
    try {
        Refresh();
        changed = Op(FRoot);
        if (changed) FPending.push_back(std::move(Op));
    } catch (...) {
        // The count must go down here as well, or it would stay above zero and later changes would
        // wait for an EndUpdate that never comes.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return changed;
}

void TRegistryStore::BeginUpdate() {
    ++FUpdateCount;
}

void TRegistryStore::EndUpdate() {
    // A call without a matching BeginUpdate does nothing, and inner groups only count down.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (FPending.empty()) return;
    // Taken out before the test for a memory store, so that there too the list is emptied after
    // each group.
    std::vector<TOperation> pending = std::move(FPending);
    FPending.clear();
    // in memory alone: no file, or a name that is no regular file (no lock beside it, nothing written)
    if (FFileName.isEmpty() || !FNotAFile.isEmpty()) return;
    // Under the lock: take what other processes saved meanwhile, replay our changes on it, save. The
    // lock lies beside the file's real place; a folder, pipe or device there is not opened (a pipe would
    // hold the program in the open for good): the save goes ahead without the lock.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    std::optional<QLockFile> lock; // made only at the name SideFileUsable gives
    QString lockName, why;
    if (SideFileUsable(FFileName, QStringLiteral(".lock"), &lockName, &why)) {
        lock.emplace(lockName);
        // Waits up to 5 seconds. The lock is held until the function returns, so that no other
        // program using it can save between the check of the file below and our own save.
        if (!lock->tryLock(LockTimeoutMs))
            qWarning("Settings file %s: %s; saving without the lock", qPrintable(FFileName),
                     lock->error() == QLockFile::LockFailedError ? "locked by another program"
                                                                 : "cannot be locked");
    } else {
        qWarning("Settings file %s: the lock %s is no file (%s); saving without the lock", qPrintable(FFileName),
                 qPrintable(lockName), qPrintable(why));
    }
    if (fileChanged()) {
        load();
        for (const TOperation& op : pending)
            op(FRoot);
    }
    save();
}

// Returns the root for an empty path. The pointer is valid only until the tree is next changed or
// re-read, and any later call of find may re-read it.
const TRegKeyNode* TRegistryStore::find(const QStringList& Path) {
    Refresh();
    const TRegKeyNode* node = &FRoot;
    for (const QString& name : Path) {
        node = node->SubKey(name);
        if (!node) return nullptr;
    }
    return node;
}

bool TRegistryStore::KeyExists(const QStringList& Path) {
    return find(Path) != nullptr;
}

bool TRegistryStore::CreateKey(const QStringList& Path) {
    if (Path.isEmpty() || !std::all_of(Path.begin(), Path.end(), ValidKeyName)) return false;
    // An existing key needs no change, and so no save.
    if (find(Path)) return true;
    change([Path](TRegKeyNode& Root) {
        TRegKeyNode* node = &Root;
        for (const QString& name : Path)
            node = node->AddSubKey(name);
        return true;
    });
    return true;
}

bool TRegistryStore::DeleteKey(const QStringList& Path) {
    if (Path.isEmpty() || !find(Path)) return false;
    return change([Path](TRegKeyNode& Root) {
        TRegKeyNode* parent = &Root;
        for (qsizetype i = 0; parent && i + 1 < Path.size(); ++i)
            parent = parent->SubKey(Path[i]);
        return parent && parent->RemoveSubKey(Path.last());
    });
}

QStringList TRegistryStore::KeyNames(const QStringList& Path) {
    QStringList r;
    if (const TRegKeyNode* node = find(Path))
        for (const auto& k : node->SubKeys)
            r.append(k->Name);
    return r;
}

QStringList TRegistryStore::ValueNames(const QStringList& Path) {
    QStringList r;
    if (const TRegKeyNode* node = find(Path))
        for (const auto& [n, v] : node->Values())
            r.append(n);
    return r;
}

// Hands out a copy, because the value in the tree can vanish at the next re-read.
std::optional<TRegValue> TRegistryStore::Value(const QStringList& Path, const QString& Name) {
    const TRegKeyNode* node = find(Path);
    if (!node) return std::nullopt;
    const TRegValue* v = node->Value(Name);
    if (!v) return std::nullopt;
    return *v;
}

bool TRegistryStore::SetValue(const QStringList& Path, const QString& Name, const TRegValue& V) {
    if (!ValidName(Name)) return false;
    const TRegKeyNode* node = find(Path);
    if (!node) return false;
    // Kind counts in the comparison as well: the text "1" over a DWORD of 1 is a change and is
    // saved.
    if (const TRegValue* old = node->Value(Name); old && *old == V) return true; // nothing to save
    // Names are captured, not node: change may re-read the file first, which destroys the node
    // found above.
    change([Path, Name, V](TRegKeyNode& Root) {
        TRegKeyNode* n = &Root;
        for (const QString& name : Path) {
            n = n->SubKey(name);
            if (!n) return false; // deleted meanwhile by another process
        }
        n->SetValue(Name, V);
        return true;
    });
    return true;
}

bool TRegistryStore::DeleteValue(const QStringList& Path, const QString& Name) {
    const TRegKeyNode* node = find(Path);
    if (!node || !node->Value(Name)) return false;
    return change([Path, Name](TRegKeyNode& Root) {
        TRegKeyNode* n = &Root;
        for (const QString& name : Path) {
            n = n->SubKey(name);
            if (!n) return false;
        }
        return n->RemoveValue(Name);
    });
}

// --- TRegistryUpdate ---

TRegistryUpdate::TRegistryUpdate(std::shared_ptr<TRegistryStore> Store) : FStore(std::move(Store)) {
    FStore->BeginUpdate();
}

TRegistryUpdate::~TRegistryUpdate() {
    if (!FStore) return;
    try {
        FStore->EndUpdate();
    } catch (const ERegistryException& e) {
        qWarning("%s", qPrintable(e.Message()));
    }
}

void TRegistryUpdate::Commit() {
    // FStore is emptied before EndUpdate runs. If that throws, the destructor finds no store and
    // does not end the group a second time, which could close an outer group too early.
    auto store = std::move(FStore);
    FStore.reset();
    if (store) store->EndUpdate();
}

// --- the program's store ---

QString DefaultRegistryFileName() {
    QByteArray env = qgetenv("KV_REGISTRY_FILE");
    // A variable that is set but empty counts as not set.
    if (!env.isEmpty()) return QFile::decodeName(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Terravon/Koral Vist/registry.reg");
}

std::shared_ptr<TRegistryStore> RegistryStore() {
    // Held while the store is made, so that two first calls at the same time cannot make two
    // stores on one file.
    std::lock_guard<std::mutex> guard(GlobalMutex);
    if (!GlobalStore) GlobalStore = TRegistryStore::CreateFile(DefaultRegistryFileName());
    return GlobalStore;
}

std::shared_ptr<TRegistryStore> SetRegistryStore(std::shared_ptr<TRegistryStore> Store) {
    std::lock_guard<std::mutex> guard(GlobalMutex);
    // After the swap Store holds the previous store, which lives on for those still sharing it.
    // Passing null makes the next RegistryStore call open the default file anew.
    std::swap(GlobalStore, Store);
    return Store;
}

} // namespace kv
