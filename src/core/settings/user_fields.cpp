/*
 * Keeps a fixed set of user-defined fields, each with a caption and a visible flag, some also with
 * a list of entries. They are stored in two ways: in the settings all fields share one section and
 * differ by key prefix, while in an INI file each field has its own section. List entries stay in
 * a separate text file in the first case and travel inside the INI file in the second. The
 * registry name is the key in both stores and in copying between sets, so changing one loses touch
 * with saved values.
 */
#include "core/settings/user_fields.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/foreign_paths.h"
#include "core/foundation/kvd_types.h"
#include "platform/registry/ini_file.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <memory>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

/// The longest caption, file name or list entry a settings file brings.
const qsizetype MaxText = ranges::SettingText.MaxWhole();
const QString Section = QString::fromLatin1(UserFieldsSection);
/// An entries file larger than this is not read (it cannot be a list of choices).
constexpr qint64 MaxEntriesFileSize = 16 * 1024 * 1024;

QString decodeEntries(const QByteArray& Bytes) {
    // The mark is cut off before decoding, so the Windows-1252 fallback does not show it as three
    // characters.
    QByteArray b = Bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec.decode(b);
    return dec.hasError() ? FromWin1252(b) : text;
}

/// Windows-1252 as the entries files have always been, UTF-8 when an entry needs more.
QByteArray encodeEntries(const QString& Text) {
    QByteArray b = ToWin1252(Text);
    // A character missing from Windows-1252 does not survive the round trip, so the texts differ
    // and UTF-8 is written, without a mark; decodeEntries tries UTF-8 first.
    return FromWin1252(b) == Text ? b : Text.toUtf8();
}
} // namespace

// --- TUserField ---

TUserField::TUserField(const QString& AName, const QString& ARegName) : FRegName(ARegName), FName(AName) {}

void TUserField::SaveToReg(TCustomIniFile& R) const {
    // The field with registry name Str1 gets the keys Str1Visible and Str1Caption.
    R.WriteBool(Section, FRegName + u"Visible"_s, FEnabled);
    R.WriteString(Section, FRegName + u"Caption"_s, FCaption);
}

void TUserField::LoadFromReg(TCustomIniFile& R) {
    // The current values serve as defaults, so a missing key changes nothing.
    FEnabled = R.ReadBool(Section, FRegName + u"Visible"_s, FEnabled);
    FCaption = R.ReadText(Section, FRegName + u"Caption"_s, FCaption, MaxText);
}

void TUserField::SaveToINIFile(TCustomIniFile& R) const {
    R.WriteBool(FRegName, u"Visible"_s, FEnabled);
    R.WriteString(FRegName, u"Caption"_s, FCaption);
}

void TUserField::LoadFromINIFile(TCustomIniFile& R) {
    FEnabled = R.ReadBool(FRegName, u"Visible"_s, FEnabled);
    FCaption = R.ReadText(FRegName, u"Caption"_s, FCaption, MaxText);
}

// Copies only what the user can set; the two names stay, as they identify the field.
void TUserField::Assign(const TUserField& Source) {
    FCaption = Source.FCaption;
    FEnabled = Source.FEnabled;
}

// --- TUserListField ---

TUserListField::TUserListField(const QString& AName, const QString& ARegName) : TUserField(AName, ARegName) {}

TUserListField::TUserListField(const QString& AName, const QString& ARegName, const QString& AFilename)
    : TUserField(AName, ARegName), FStringsFilename(AFilename) {
    if (QFileInfo::exists(FStringsFilename)) LoadItems();
}

void TUserListField::SaveToReg(TCustomIniFile& R) const {
    TUserField::SaveToReg(R);
    // Only the file's name goes into the settings; changed entries are lost at the next
    // LoadFromReg unless SaveItems has written them.
    R.WriteString(Section, RegName() + u"File"_s, FStringsFilename);
}

void TUserListField::LoadFromReg(TCustomIniFile& R) {
    TUserField::LoadFromReg(R);
    FStringsFilename =
        LocalFilePath(R.ReadText(Section, RegName() + u"File"_s, FStringsFilename, MaxText), FStringsFilename);
    LoadItems();
}

void TUserListField::SaveToINIFile(TCustomIniFile& R) const {
    TUserField::SaveToINIFile(R);
    R.WriteString(RegName(), u"Filename"_s, FStringsFilename);
    const QString items = RegName() + u"Items"_s;
    // Loading takes every key of this section, so after a list shrinks from five entries to three,
    // Item4 and Item5 would otherwise come back.
    R.EraseSection(items);
    for (int i = 0; i < FStrings.size(); ++i)
        R.WriteString(items, u"Item"_s + QString::number(i + 1), FStrings[i]);
}

void TUserListField::LoadFromINIFile(TCustomIniFile& R) {
    // Without this test a file lacking the field would clear its entries below.
    if (!R.SectionExists(RegName())) return;
    TUserField::LoadFromINIFile(R);
    // "Filename" names the entries file of the computer that wrote the file: not ours.
    const QString items = RegName() + u"Items"_s;
    QStringList idents;
    R.ReadSection(items, idents);
    FStrings.clear();
    // Entries come in the order ReadSection lists the keys; the number in "Item1" is not
    // evaluated.
    for (const QString& ident : idents)
        FStrings << R.ReadText(items, ident, QString(), MaxText);
}

void TUserListField::Assign(const TUserField& Source) {
    TUserField::Assign(Source);
    // A source without a list leaves the entries alone. The file name is not copied, so SaveItems
    // keeps writing to this field's own file.
    if (auto* list = dynamic_cast<const TUserListField*>(&Source)) FStrings = list->FStrings;
}

void TUserListField::SaveItems() const {
    const QString message = u"Die Einträge konnten nicht in %1 gespeichert werden"_s.arg(FStringsFilename);
    if (FStringsFilename.isEmpty()) throw EWriteError(message);
    QString text;
    for (const QString& s : FStrings)
        text += s + u"\r\n"_s;
    // The folder may not exist yet; a failure here is not checked and shows up in the save below.
    QDir().mkpath(QFileInfo(FStringsFilename).absolutePath());
    const QByteArray bytes = encodeEntries(text);
    const QString withCause = u"Die Einträge konnten nicht in %1 gespeichert werden: %2"_s;
    try {
        SaveFileAtomically(FStringsFilename, bytes.constData(), bytes.size(), withCause, withCause);
    } catch (const EStreamError& e) {
        // Rethrown as the type used for an empty file name, so callers have one exception to
        // handle.
        throw EWriteError(e.Message());
    }
}

void TUserListField::LoadItems() {
    // Cleared first: when the file cannot be read, the list ends up empty and does not keep its
    // old entries.
    FStrings.clear();
    // a folder, device or pipe holds no entries (a pipe would block)
    QByteArray bytes;
    if (FStringsFilename.isEmpty() || !TryReadFileBytes(FStringsFilename, MaxEntriesFileSize, bytes)) return;
    QString text = decodeEntries(bytes);
    // Pairs are replaced before single returns; the other way round each "\r\n" would become two
    // breaks and add an empty entry.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // Splitting an empty text would give one empty entry instead of none.
    if (text.isEmpty()) return;
    // SaveItems ends each entry with a break, so "a\r\nb\r\n" must lose its last one to give two
    // entries, not three. Only one is removed, which keeps empty entries at the end.
    if (text.endsWith(u'\n')) text.chop(1);
    FStrings = text.split(u'\n');
}

// --- TFieldsList ---

TFieldsList::TFieldsList() : TObjectList(true, 6), FCaption(u"Benutzerdefinierte Felder"_s) {
    // The second argument is the storage key and must be unique within the list; the order here
    // fixes the index that Field takes.
    Add(new TUserField(u"Text"_s, u"Str1"_s));
    Add(new TUserListField(u"Text mit Auswahlliste"_s, u"Str2"_s, DataFolder() + u"userlist.txt"_s));
    Add(new TUserListField(u"Auswahlliste"_s, u"List"_s, DataFolder() + u"listbox.txt"_s));
    Add(new TUserField(u"Ganze Zahl 1"_s, u"Int1"_s));
    Add(new TUserField(u"Ganze Zahl 2"_s, u"Int2"_s));
    Add(new TUserField(u"Dezimalzahl"_s, u"Dbl1"_s));
}

TUserField* TFieldsList::Field(int32_t Index) const {
    return static_cast<TUserField*>(Items(Index));
}

TUserField* TFieldsList::FieldByRegName(const QString& RegName) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Field(i)->RegName() == RegName) return Field(i);
    return nullptr;
}

bool TFieldsList::IsUsed() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Field(i)->Enabled()) return true;
    return false;
}

void TFieldsList::SaveToReg(TCustomIniFile& R) const {
    for (int32_t i = 0; i < Count(); ++i)
        Field(i)->SaveToReg(R);
}

void TFieldsList::LoadFromReg(TCustomIniFile& R) {
    for (int32_t i = 0; i < Count(); ++i)
        Field(i)->LoadFromReg(R);
}

void TFieldsList::SaveToIniFile(const QString& AFilename) const {
    TIniFile ini(AFilename);
    for (int32_t i = 0; i < Count(); ++i)
        Field(i)->SaveToINIFile(ini);
    ini.UpdateFile();
}

void TFieldsList::LoadFromIniFile(const QString& AFilename) {
    TIniFile ini(AFilename);
    for (int32_t i = 0; i < Count(); ++i)
        Field(i)->LoadFromINIFile(ini);
}

void TFieldsList::Assign(const TFieldsList& Source) {
    FCaption = Source.FCaption;
    // Fields are paired by registry name, not position; one without a counterpart in Source keeps
    // its values.
    for (int32_t i = 0; i < Count(); ++i)
        if (TUserField* s = Source.FieldByRegName(Field(i)->RegName())) Field(i)->Assign(*s);
}

namespace {
std::unique_ptr<TFieldsList>& fieldsListSlot() {
    static std::unique_ptr<TFieldsList> list;
    return list;
}
} // namespace

TFieldsList& FieldsList() {
    auto& slot = fieldsListSlot();
    // Created on first use, because the constructor needs DataFolder and reads the entries files.
    if (!slot) slot = std::make_unique<TFieldsList>();
    return *slot;
}

void ResetFieldsList() {
    // Gives the built-in captions and flags without loading any settings. References obtained from
    // FieldsList before this call are invalid afterwards.
    fieldsListSlot() = std::make_unique<TFieldsList>();
}

} // namespace kv
