#pragma once
// Settings files of sections and named values: the common interface (TCustomIniFile), its form on
// a text INI file (TIniFile) and, in registry_ini_file.h, its form on a registry key.
//
// Every Read returns the caller's Default when the value is missing or cannot be read as asked.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/rtl/number_input.h"
#include <cstdint>
#include <map>
#include <vector>

namespace kv {

/// What a settings value holds, for a reading as a number or a switch.
struct TStoredSetting {
    enum TWhat : uint8_t {
        ssMissing, ///< no such value
        ssNumber,  ///< a number as stored (a DWORD, an 8-byte float)
        ssText,    ///< a text, to be read as a number
        ssOther    ///< a value of another kind (binary data, a list of texts)
    } What = ssMissing;
    double Number = 0;
    QString Text;
    QString Kind; ///< for ssOther: the kind in words, as the export syntax writes it
};

class TCustomIniFile {
public:
    explicit TCustomIniFile(const QString& FileName) : FFileName(FileName) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    /// The file name, or for a registry settings file the key path.
    const QString& FileName() const { return FFileName; }

    virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default) = 0;
    virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value) = 0;
    /// Decimal (or $hex) text.
    virtual int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default);
    virtual void WriteInteger(const QString& Section, const QString& Ident, int32_t Value);
    /// Any non-zero integer is true (text files also take "true" and "false").
    virtual bool ReadBool(const QString& Section, const QString& Ident, bool Default);
    /// Written as "1" or "0".
    virtual void WriteBool(const QString& Section, const QString& Ident, bool Value);
    /// Text files: a decimal point (a comma is accepted when reading).
    virtual double ReadFloat(const QString& Section, const QString& Ident, double Default);
    virtual void WriteFloat(const QString& Section, const QString& Ident, double Value);
    /// Text files: the bytes as hexadecimal digits.
    virtual QByteArray ReadBinary(const QString& Section, const QString& Ident, const QByteArray& Default);
    virtual void WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Value);

    // --- reading a setting within its declared range ---
    // A value the file (or the registry) brings that lies outside its declared range is not taken: a
    // number is held to the nearer bound (NaN gives Default), an enumeration's ordinal or a set of flags
    // gives Default, a text longer than allowed gives Default. A number written as text is read whatever
    // its size (one beyond 32 bits is a value beyond the range); a text that is no number (a word) and a
    // value of another kind (binary data where a number belongs) give Default. Each such value is noted
    // once (TakeSettingNotes), however often it is read again until ForgetSettingNotes: none is replaced
    // without a word.

    /// A switch (0 or 1, "true" or "false"): any other text, or a value of another kind, gives Default.
    bool ReadFlag(const QString& Section, const QString& Ident, bool Default);

    /// A whole number held to Range.
    int32_t ReadWhole(const QString& Section, const QString& Ident, int32_t Default, const TNumberRange& Range);
    /// An ordinal or a set of flags: a value outside Range gives Default.
    int32_t ReadChoice(const QString& Section, const QString& Ident, int32_t Default, const TNumberRange& Range);
    /// A decimal number held to Range.
    double ReadNumber(const QString& Section, const QString& Ident, double Default, const TNumberRange& Range);
    /// A text of at most MaxLength characters; a longer one gives Default.
    QString ReadText(const QString& Section, const QString& Ident, const QString& Default, qsizetype MaxLength);

    virtual bool SectionExists(const QString& Section) = 0;
    virtual bool ValueExists(const QString& Section, const QString& Ident) = 0;
    /// The names of the values of a section.
    virtual void ReadSection(const QString& Section, QStringList& Strings) = 0;
    virtual void ReadSections(QStringList& Strings) = 0;
    /// "Name=Value" for every value of a section.
    virtual void ReadSectionValues(const QString& Section, QStringList& Strings);
    virtual void EraseSection(const QString& Section) = 0;
    virtual void DeleteKey(const QString& Section, const QString& Ident) = 0;
    /// Saves what is not yet saved; raises EFCreateError (text files) or ERegistryException.
    virtual void UpdateFile() = 0;

protected:
    /// The value as it is stored: a text file holds texts only.
    virtual TStoredSetting StoredSetting(const QString& Section, const QString& Ident);

private:
    void noteSetting(const QString& Section, const QString& Ident, const QString& Line);
    /// The stored value as a number in Value; false when there is none to be had: missing (not noted),
    /// a text that is no number or a value of another kind (noted with Default as what holds).
    bool storedNumber(const QString& Section, const QString& Ident, double Default, double& Value);

    QString FFileName;
};

/// The notes of the settings values read outside their range since the last call (one German line each,
/// "Profil\\ProfilFontHeight: -1 wurde auf 1 1/10 mm gesetzt (erlaubt 1 bis 10000)."), taken and cleared.
QStringList TakeSettingNotes();
/// The message for those notes, naming the settings file; empty when there are none.
QString SettingNotesMessage(const QString& FileName, const QStringList& Notes);
/// Forgets which values were noted and the notes not yet taken: the settings store's full reading begins
/// with it.
void ForgetSettingNotes();
/// Notes a line of the settings file FileName that could not be read (Line: in German, what it was and
/// what becomes of it), once until ForgetSettingNotes, among the notes above.
void NoteSettingsLine(const QString& FileName, const QString& Line);

/// An INI text file: "[Section]" lines, then "Name=Value" lines; ';' and '#' begin comments.
/// Section and value names compare without regard to case. The file is read when the object is made
/// (UTF-8, or Windows-1252 when it is no valid UTF-8) and written by UpdateFile as UTF-8, atomically
/// (a temporary file renamed over the old one). The destructor saves unsaved changes too, but only
/// UpdateFile reports a failure. A line break inside a written name or value becomes a blank (the
/// format has no escapes); values with blanks at either end are written in double quotes.
class TIniFile : public TCustomIniFile {
public:
    /// A missing file is an empty one.
    explicit TIniFile(const QString& FileName);
    ~TIniFile() override;

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    bool SectionExists(const QString& Section) override;
    bool ValueExists(const QString& Section, const QString& Ident) override;
    void ReadSection(const QString& Section, QStringList& Strings) override;
    void ReadSections(QStringList& Strings) override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    void UpdateFile() override;

    bool Modified() const { return FModified; }
    /// The file's text as UpdateFile writes it.
    QString ToText() const;
    /// Replaces the contents by the given text.
    void SetText(const QString& Text);

private:
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Values;
    };
    TSection* section(const QString& Name);

    std::vector<TSection> FSections;
    bool FModified = false;
};

/// Integer text as settings files hold it: decimal, or hexadecimal after "$" or "0x".
bool TryParseIniInteger(const QString& Text, int32_t& Value);

} // namespace kv
