/*
 * Keeps settings as named text values in sections and reads them as numbers, flags, choices, texts
 * or bytes. TIniFile loads a file into an ordered list, changes it in memory and writes it back
 * whole in UpdateFile, which its destructor calls when changes are pending. The typed readers of
 * TCustomIniFile build on ReadString and ValueExists. ReadFlag and the readers given a range or a
 * length note a value they refuse or correct; the others fall back to the default in silence. The
 * notes of all files gather in one list until TakeSettingNotes fetches them.
 */
#include "platform/registry/ini_file.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QtDebug>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace kv {

namespace {

constexpr qint64 MaxIniFileSize = 64 * 1024 * 1024;

// Sections and entries are both matched this way, so "Scale" and "SCALE" are one name.
bool SameName(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

/// One-line names and values: line breaks would split the entry.
QString OneLine(const QString& S) {
    QString r = S;
    // The pair is replaced first, so a Windows line break becomes one space and not two.
    r.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace('\r', ' ').replace('\n', ' ');
    return r;
}

} // namespace

bool TryParseIniInteger(const QString& Text, int32_t& Value) {
    // through the number door: decimal digits only ("$10" and "0x10" are no numbers), within 32 bits
    return TryWholeNumberFromText(Text, QString(), INT32_MIN, INT32_MAX, Value);
}

// --- the notes of settings read outside their range ---

namespace {

// Taking the lines does not empty Noted, so a setting already reported is not reported again until
// ForgetSettingNotes.
struct TSettingNotes {
    QStringList Lines;   ///< not yet taken
    QSet<QString> Noted; ///< file, section and value of every value noted so far
};

TSettingNotes& settingNotes() {
    static TSettingNotes notes;
    return notes;
}

/// A value as a German user reads it: a comma before the decimals.
QString valueText(double V) {
    if (std::isnan(V)) return QStringLiteral("keine Zahl");
    if (std::isinf(V)) return V > 0 ? QStringLiteral("unendlich") : QStringLiteral("-unendlich");
    // Formatted with a point and then changed to a comma: 0.25 is shown as "0,25".
    return FloatToStrGeneral(V, 15, TFormatSettings::Invariant()).replace(u'.', u',');
}

/// "Section\\Ident: Was wurde auf Now gesetzt (erlaubt Min bis Max)."
QString heldNote(const QString& Section, const QString& Ident, const TNumberRange& Range, double Was, double Now) {
    const QString unit = QString::fromUtf8(Range.Unit);
    // One arg() call fills all places at once, so a "%1" inside a section name or entry is not
    // filled in by mistake. %5 carries its own leading space and vanishes when the range has no
    // unit.
    return QStringLiteral("%1\\%2: %3 wurde auf %4%5 gesetzt (erlaubt %6 bis %7).")
        .arg(Section, Ident, valueText(Was), valueText(Now), unit.isEmpty() ? QString() : u' ' + unit,
             valueText(Range.Min), valueText(Range.Max));
}

/// V held to the range: NaN to Default, a whole range rounded (halves to even), then to the nearer bound.
double heldValue(double V, const TNumberRange& Range, double Default) {
    // NaN is replaced first because clamp would let it through. An infinite value skips the
    // rounding and ends at a bound. In a whole range from 1 to 10, 2.5 becomes 2, and 10.6 becomes
    // 11 and then 10.
    if (std::isnan(V)) V = Default;
    if (Range.Whole && std::isfinite(V)) V = static_cast<double>(Round(V));
    return std::clamp(V, Range.Min, Range.Max);
}

} // namespace

QStringList TakeSettingNotes() {
    // Hands over the lines and leaves the list empty in one step.
    return std::exchange(settingNotes().Lines, {});
}

QString SettingNotesMessage(const QString& FileName, const QStringList& Notes) {
    if (Notes.isEmpty()) return {};
    return QStringLiteral("Die Einstellungen in \"%1\" enthalten Werte außerhalb der erlaubten Grenzen oder "
                          "Werte, die nicht gelesen werden können; es gelten stattdessen:\n%2")
        .arg(FileName, Notes.join(u'\n'));
}

void NoteSettingsLine(const QString& FileName, const QString& Line) {
    TSettingNotes& n = settingNotes();
    // The whole line is part of the key here, so two different lines about one file are both kept,
    // and a repeated one is dropped.
    const QString key = FileName + u'\n' + Line;
    if (n.Noted.contains(key)) return;
    n.Noted.insert(key);
    n.Lines << Line;
}

void ForgetSettingNotes() {
    settingNotes() = TSettingNotes{};
}

void TCustomIniFile::noteSetting(const QString& Section, const QString& Ident, const QString& Line) {
    TSettingNotes& n = settingNotes();
    // Lower case, because names match without regard to case. The value is not part of the key: a
    // second bad value under the same entry adds no further note. The line breaks keep the parts
    // apart, so "a" with "bc" differs from "ab" with "c".
    const QString key = (FFileName + u'\n' + Section + u'\n' + Ident).toLower();
    if (n.Noted.contains(key)) return;
    n.Noted.insert(key);
    n.Lines << Line;
}

// --- TCustomIniFile ---

TStoredSetting TCustomIniFile::StoredSetting(const QString& Section, const QString& Ident) {
    // Here a setting is either missing or text; the readers below also handle a stored number and
    // a value of another kind.
    TStoredSetting v;
    if (!ValueExists(Section, Ident)) return v;
    v.What = TStoredSetting::ssText;
    v.Text = ReadString(Section, Ident, QString());
    return v;
}

// False tells the caller to use its default. A missing entry does so quietly, while a text that is
// no number or a value of another kind leaves a note first. The range is not looked at here; that
// is left to the caller.
bool TCustomIniFile::storedNumber(const QString& Section, const QString& Ident, double Default, double& Value) {
    const TStoredSetting v = StoredSetting(Section, Ident);
    switch (v.What) {
    case TStoredSetting::ssMissing:
        return false;
    case TStoredSetting::ssNumber:
        Value = v.Number;
        return true;
    case TStoredSetting::ssText:
        // any number the text holds, whatever its size: one beyond the range is held and said below
        if (ParseNumberText(v.Text, Value)) return true;
        // The text is cut to 80 characters to keep the note readable.
        noteSetting(Section, Ident,
                    QStringLiteral("%1\\%2: \"%3\" ist keine Zahl; es gilt die Vorgabe %4.")
                        .arg(Section, Ident, v.Text.left(80), valueText(Default)));
        return false;
    case TStoredSetting::ssOther:
        noteSetting(Section, Ident,
                    QStringLiteral("%1\\%2: ein Wert der Art %3 statt einer Zahl; es gilt die Vorgabe %4.")
                        .arg(Section, Ident, v.Kind, valueText(Default)));
        return false;
    }
    return false;
}

// Takes "true" and "false" in any case, and any whole number, where all but 0 means true: "2" is
// true. Other text, such as "ja" or "1.5", and values of another kind give Default with a note.
bool TCustomIniFile::ReadFlag(const QString& Section, const QString& Ident, bool Default) {
    const TStoredSetting v = StoredSetting(Section, Ident);
    if (v.What == TStoredSetting::ssMissing) return Default;
    if (v.What == TStoredSetting::ssNumber) return v.Number != 0;
    if (v.What == TStoredSetting::ssText) {
        const QString t = v.Text.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        int32_t whole = 0;
        if (TryParseIniInteger(t, whole)) return whole != 0;
    }
    const QString what = v.What == TStoredSetting::ssText ? QStringLiteral("\"%1\"").arg(v.Text.left(80))
                                                         : QStringLiteral("ein Wert der Art %1").arg(v.Kind);
    noteSetting(Section, Ident,
                QStringLiteral("%1\\%2: %3 ist kein Schalter (erwartet wird 0 oder 1); es gilt die Vorgabe %4.")
                    .arg(Section, Ident, what, Default ? QStringLiteral("1") : QStringLiteral("0")));
    return Default;
}

int32_t TCustomIniFile::ReadWhole(const QString& Section, const QString& Ident, int32_t Default,
                                  const TNumberRange& Range) {
    double v = 0;
    if (!storedNumber(Section, Ident, Default, v)) return Default;
    if (Range.Contains(v)) return static_cast<int32_t>(v);
    // Held to the nearer bound: with 1 to 100 allowed, a stored 250 gives 100 and a note. The
    // bounds have to fit 32 bits, as the result is cast. A missing entry returns Default as given,
    // without holding it to the range.
    const auto held = static_cast<int32_t>(heldValue(v, Range, Default));
    noteSetting(Section, Ident, heldNote(Section, Ident, Range, v, held));
    return held;
}

int32_t TCustomIniFile::ReadChoice(const QString& Section, const QString& Ident, int32_t Default,
                                   const TNumberRange& Range) {
    double v = 0;
    if (!storedNumber(Section, Ident, Default, v)) return Default;
    // A value outside the range gives Default and not the nearest bound, since a neighbouring
    // choice may mean something unrelated: with 0 to 3 allowed and Default 1, a stored 7 gives 1,
    // where ReadWhole would give 3. Default itself is accepted even when it lies outside the
    // range, such as -1 for no choice.
    if (Range.Contains(v) || v == Default) return static_cast<int32_t>(v);
    noteSetting(Section, Ident, heldNote(Section, Ident, Range, v, Default));
    return Default;
}

double TCustomIniFile::ReadNumber(const QString& Section, const QString& Ident, double Default,
                                  const TNumberRange& Range) {
    double v = 0;
    // Default is held to the range as well, with the lower bound standing in for NaN: with 0 to 10
    // allowed and a Default of 20, a missing entry gives 10.
    if (!storedNumber(Section, Ident, Default, v)) return heldValue(Default, Range, Range.Min);
    if (Range.Contains(v)) return v;
    const double held = heldValue(v, Range, heldValue(Default, Range, Range.Min));
    noteSetting(Section, Ident, heldNote(Section, Ident, Range, v, held));
    return held;
}

QString TCustomIniFile::ReadText(const QString& Section, const QString& Ident, const QString& Default,
                                 qsizetype MaxLength) {
    QString v = ReadString(Section, Ident, Default);
    if (v.size() <= MaxLength) return v;
    noteSetting(Section, Ident,
                QStringLiteral("%1\\%2: ein Text von %3 Zeichen ist länger als erlaubt (höchstens %4); es gilt "
                               "die Vorgabe.")
                    .arg(Section, Ident)
                    .arg(v.size())
                    .arg(MaxLength));
    // A text that is too long is replaced, never cut, since part of a text could mean something
    // else. A Default over the limit gives an empty text, so the result keeps to MaxLength in each
    // case.
    return Default.size() <= MaxLength ? Default : QString();
}

int32_t TCustomIniFile::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) {
    int32_t v = Default;
    // Text that is no whole number within 32 bits gives Default without a note, just like a
    // missing entry.
    return TryParseIniInteger(ReadString(Section, Ident, QString()), v) ? v : Default;
}

void TCustomIniFile::WriteInteger(const QString& Section, const QString& Ident, int32_t Value) {
    WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) {
    QString s = ReadString(Section, Ident, QString()).trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    // Anything but the two words is read as a whole number, all but 0 being true. Default travels
    // as 1 or 0, so it comes back unchanged when the text cannot be read.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) {
    QString s = ReadString(Section, Ident, QString()).trimmed();
    double v = 0;
    // The point is tried first, as WriteFloat writes it; a text that fails is tried again with a
    // decimal comma, as a German user types it. A text both forms accept counts by the first.
    if (TryStrToFloat(s, v, TFormatSettings::Invariant())) return v;
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    if (TryStrToFloat(s, v, comma)) return v;
    return Default;
}

void TCustomIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value) {
    // Written independently of the user's regional settings, so the file reads the same on every
    // computer.
    WriteString(Section, Ident, FloatToStr(Value, TFormatSettings::Invariant()));
}

QByteArray TCustomIniFile::ReadBinary(const QString& Section, const QString& Ident,
                                      const QByteArray& Default) {
    if (!ValueExists(Section, Ident)) return Default;
    QString s = ReadString(Section, Ident, QString()).trimmed();
    // Checked beforehand because fromHex skips characters that are no hex digits and would return
    // wrong bytes instead of failing. "4B56" gives two bytes, "4B5" gives Default. An entry with
    // an empty value passes and gives an empty array, not Default.
    if (s.size() % 2 != 0 || !std::all_of(s.begin(), s.end(), [](QChar c) {
            return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c);
        }))
        return Default;
    return QByteArray::fromHex(s.toLatin1());
}

void TCustomIniFile::WriteBinary(const QString& Section, const QString& Ident, const QByteArray& Value) {
    WriteString(Section, Ident, QString::fromLatin1(Value.toHex().toUpper()));
}

void TCustomIniFile::ReadSectionValues(const QString& Section, QStringList& Strings) {
    QStringList names;
    ReadSection(Section, names);
    Strings.clear();
    for (const QString& n : names)
        Strings.append(n + '=' + ReadString(Section, n, QString()));
}

// --- TIniFile ---

TIniFile::TIniFile(const QString& FileName) : TCustomIniFile(FileName) {
    // a folder, device or pipe is not read (a pipe would block); a missing file is an empty one
    if (QString why; !IsRegularFileOrNew(FileName, &why))
        throw EFOpenError(QString(msg::FOpenError).arg(FileName, why));
    if (!QFileInfo::exists(FileName)) return;
    QByteArray bytes = ReadFileBytes(FileName, MaxIniFileSize);
    // Removed before either decoding: read as Windows-1252 the mark would become three characters
    // in front of the first "[", and that section would not be recognised.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec.decode(bytes);
    // Bytes that are not valid UTF-8 are read again as Windows-1252, where for example a lone FC
    // is "ü".
    if (dec.hasError()) text = FromWin1252(bytes);
    SetText(text);
    // SetText marks the content as changed; without this the destructor would rewrite a file that
    // was only read.
    FModified = false;
}

TIniFile::~TIniFile() {
    if (!FModified) return;
    // An exception must not leave a destructor, so a failed save is only logged. Call UpdateFile
    // beforehand where the failure has to reach the user.
    try {
        UpdateFile();
    } catch (const Exception& e) {
        qWarning("%s", qPrintable(e.Message()));
    }
}

// Replaces the whole content. Comments and blank lines are not kept, so a file saved afterwards no
// longer has them.
void TIniFile::SetText(const QString& Text) {
    FSections.clear();
    TSection* current = nullptr;
    const QStringList lines = Text.split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            QString name = line.mid(1, line.size() - 2).trimmed();
            // A section named a second time continues the first one, so its entries are added
            // there.
            current = section(name);
            if (!current) {
                FSections.push_back(TSection{name, {}});
                // Taken anew after push_back, which may move the sections and leave older pointers
                // invalid.
                current = &FSections.back();
            }
            continue;
        }
        // The first "=" divides the line: "a=b=c" is the name "a" with the value "b=c".
        qsizetype eq = line.indexOf('=');
        if (!current || eq <= 0) continue; // text outside a section or without a name
        QString name = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // One pair of quotes is taken off, the counterpart of ToText. The length check keeps a
        // single quote character from counting as a pair.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        bool known = std::any_of(current->Values.begin(), current->Values.end(),
                                 [&](const auto& p) { return SameName(p.first, name); });
        if (!known) current->Values.emplace_back(name, value); // the first of two equal names counts
    }
    FModified = true;
}

QString TIniFile::ToText() const {
    QString out;
    for (const TSection& s : FSections) {
        if (!out.isEmpty()) out += '\n';
        out += '[' + s.Name + "]\n";
        for (const auto& [n, v] : s.Values) {
            // Quotes guard what SetText would otherwise strip: outer spaces, and quotes that
            // belong to the value. The value "a" with its own quotes is written as ""a"" and read
            // back with one pair left.
            bool quote = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace() ||
                                          (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')));
            out += n + '=' + (quote ? '"' + v + '"' : v) + '\n';
        }
    }
    return out;
}

// The pointer is good only until a section is added or erased.
TIniFile::TSection* TIniFile::section(const QString& Name) {
    for (TSection& s : FSections)
        if (SameName(s.Name, Name)) return &s;
    return nullptr;
}

// An entry that exists with an empty value returns the empty text, not Default.
QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
    if (TSection* s = section(Section))
        for (const auto& [n, v] : s->Values)
            if (SameName(n, Ident)) return v;
    return Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    // Characters that would change how the line is read back are removed: "A[1]" becomes "A1". An
    // "=" left in a name would move the end of that name into the value.
    QString sectionName = OneLine(Section).remove('[').remove(']').trimmed();
    QString ident = OneLine(Ident).remove('=').trimmed();
    QString value = OneLine(Value);
    TSection* s = section(sectionName);
    if (!s) {
        FSections.push_back(TSection{sectionName, {}});
        s = &FSections.back();
    }
    FModified = true;
    for (auto& [n, v] : s->Values)
        if (SameName(n, ident)) {
            v = value;
            return;
        }
    // New entries go to the end, so the file keeps its order.
    s->Values.emplace_back(ident, value);
}

bool TIniFile::SectionExists(const QString& Section) {
    return section(Section) != nullptr;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) {
    TSection* s = section(Section);
    return s && std::any_of(s->Values.begin(), s->Values.end(),
                            [&](const auto& p) { return SameName(p.first, Ident); });
}

void TIniFile::ReadSection(const QString& Section, QStringList& Strings) {
    Strings.clear();
    if (TSection* s = section(Section))
        for (const auto& [n, v] : s->Values)
            Strings.append(n);
}

void TIniFile::ReadSections(QStringList& Strings) {
    Strings.clear();
    for (const TSection& s : FSections)
        Strings.append(s.Name);
}

void TIniFile::EraseSection(const QString& Section) {
    auto it = std::find_if(FSections.begin(), FSections.end(),
                           [&](const TSection& s) { return SameName(s.Name, Section); });
    // Nothing found means nothing changed, so FModified stays as it is and no save is caused.
    // DeleteKey does the same.
    if (it == FSections.end()) return;
    FSections.erase(it);
    FModified = true;
}

void TIniFile::DeleteKey(const QString& Section, const QString& Ident) {
    TSection* s = section(Section);
    if (!s) return;
    auto it = std::find_if(s->Values.begin(), s->Values.end(),
                           [&](const auto& p) { return SameName(p.first, Ident); });
    if (it == s->Values.end()) return;
    s->Values.erase(it);
    FModified = true;
}

// Creates the folder if needed and writes all sections as UTF-8, also when the file was read as
// Windows-1252.
void TIniFile::UpdateFile() {
    QString dir = QFileInfo(FileName()).absolutePath();
    QDir().mkpath(dir);
    const QByteArray bytes = ToText().toUtf8();
    try {
        SaveFileAtomically(FileName(), bytes.constData(), bytes.size(), QString(msg::FCreateError),
                           QString(msg::FCreateError));
    } catch (const EWriteError& e) {
        throw EFCreateError(e.Message()); // callers know a failed update as a file that cannot be made
    }
    // Reached only after a successful save. After a failure the changes still count as pending,
    // and the destructor tries once more.
    FModified = false;
}

} // namespace kv
