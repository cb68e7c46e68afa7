#pragma once
// The six user-defined fields of a layer: whether each is in use, its caption and, for the two list
// fields, the entries offered.
//
// FieldsList() holds them in a fixed order (the index is used elsewhere):
//   0 "Str1" text                      3 "Int1" whole number
//   1 "Str2" text with choice list     4 "Int2" whole number
//   2 "List" choice list               5 "Dbl1" decimal number
// The definitions live in the settings registry (section "Fields": <RegName>Visible, <RegName>Caption,
// <RegName>File), the entries of the list fields in plain text files of the data folder, one entry a
// line ("userlist.txt", "listbox.txt"). A field-information file (*.KVF, an INI file) carries all of it
// to another computer:
//   [Str2]                 [Str2Items]
//   Visible=1              Item1=Lehm
//   Caption=Bodenart       Item2=Ton
//   Filename=<entries file>
// Imported entries stay with this computer's entries files: the "Filename" of a KVF is written for
// other installations but never taken over.

#include "core/foundation/object_list.h"

#include <QString>
#include <QStringList>

namespace kv {

class TCustomIniFile;

/// Registry section of the definitions.
inline constexpr const char* UserFieldsSection = "Fields";

class TUserField : public TObject {
    KV_CLASS(TUserField)
public:
    /// Name and RegName as passed; no caption, switched off.
    TUserField(const QString& AName, const QString& ARegName);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    /// The field's fixed key ("Str1" ...), used in the registry and in field-information files.
    const QString& RegName() const { return FRegName; }
    void SetRegName(const QString& Value) { FRegName = Value; }
    /// The field's kind as the field dialog shows it.
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }

    /// Section "Fields": <RegName>Visible and <RegName>Caption. Reads default to the current values.
    virtual void SaveToReg(TCustomIniFile& R) const;
    virtual void LoadFromReg(TCustomIniFile& R);
    /// Section <RegName> of a field-information file: "Visible" and "Caption".
    virtual void SaveToINIFile(TCustomIniFile& R) const;
    virtual void LoadFromINIFile(TCustomIniFile& R);

    /// Copies caption and switch (list fields: also the entries, not the entries file's name).
    virtual void Assign(const TUserField& Source);

private:
    QString FCaption;
    bool FEnabled = false;
    QString FRegName;
    QString FName;
};

class TUserListField : public TUserField {
    KV_CLASS(TUserListField)
public:
    /// No entries file, no entries.
    TUserListField(const QString& AName, const QString& ARegName);
    /// With an entries file, whose entries are read when it exists.
    TUserListField(const QString& AName, const QString& ARegName, const QString& AFilename);

    const QString& StringsFilename() const { return FStringsFilename; }
    void SetStringsFilename(const QString& Value) { FStringsFilename = Value; }
    /// The entries, one per line of the entries file.
    const QStringList& Strings() const { return FStrings; }
    void SetStrings(const QStringList& Value) { FStrings = Value; }

    /// Also <RegName>File. Reading the name reloads the entries from that file (none when it is missing).
    void SaveToReg(TCustomIniFile& R) const override;
    void LoadFromReg(TCustomIniFile& R) override;
    /// Also "Filename" and the entries in section <RegName>Items ("Item1" .. "ItemN"; the section is
    /// rewritten, so no entries of an earlier export remain).
    void SaveToINIFile(TCustomIniFile& R) const override;
    /// Also the entries, in the order the file holds them. Nothing changes when the file has no
    /// section <RegName>; the file's "Filename" is not taken over.
    void LoadFromINIFile(TCustomIniFile& R) override;
    void Assign(const TUserField& Source) override;

    /// Writes the entries to StringsFilename (the folder is made when missing); raises EWriteError
    /// "Die Einträge konnten nicht in <file> gespeichert werden" when that fails.
    void SaveItems() const;
    /// Empties the entries and reads them from StringsFilename; a missing or unreadable file leaves
    /// them empty, without a report.
    void LoadItems();

private:
    QString FStringsFilename;
    QStringList FStrings;
};

class TFieldsList : public TObjectList {
    KV_CLASS(TFieldsList)
public:
    /// The six fields, switched off, without captions; the list fields with their entries files in the
    /// data folder ("userlist.txt", "listbox.txt"), read when they exist.
    TFieldsList();

    /// "Benutzerdefinierte Felder".
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }

    /// The field at Index (0..5); EListError outside the list.
    TUserField* Field(int32_t Index) const;
    /// The field with that RegName, or null.
    TUserField* FieldByRegName(const QString& RegName) const;

    /// True when at least one field is switched on.
    bool IsUsed() const;
    void SaveToReg(TCustomIniFile& R) const;
    void LoadFromReg(TCustomIniFile& R);
    /// Writes a field-information file (EFCreateError when it cannot be written).
    void SaveToIniFile(const QString& AFilename) const;
    /// Reads a field-information file (EFOpenError when it cannot be read).
    void LoadFromIniFile(const QString& AFilename);

    /// Copies the definitions and entries of Source field by field (same RegName).
    void Assign(const TFieldsList& Source);

private:
    QString FCaption;
};

/// The program's user fields, made at the first call.
TFieldsList& FieldsList();
/// Makes the program's user fields anew (entries read from the current data folder).
void ResetFieldsList();

} // namespace kv
