#pragma once
// The SEP file: a fixed-column text file of borehole records in code page 850. The first line is
// never read; in every other line columns 11-13 hold the record code. Header records (codes below
// 100) count only in lines of exactly 80 characters, the first line with the code wins; layer records
// (codes from 100 on) may be continued over lines ending in "$".
//
// Numbers use "." whatever the locale. Blanks may precede a number; anything behind it makes the
// field no number.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv {

class TAusbau;
class TProfil;

/// Header, layers with samples and patterns, and by the options water level, PRN texts and well sketch
/// of a borehole from a SEP file. Options: samples, water level, well sketch, PRN texts, free text. A
/// damaged file raises an exception naming its line; the caller discards the half-filled borehole.
/// The setting CreateDescription is off while the texts are set and restored on every path. Time is
/// linear in the records. Layer records out of depth order are sorted in, and said in Notes; values
/// held to their range are noted (TakeHeldNotes). False when the print file was asked for and not read
/// (ReadPRNFile): the import then lacks part of what was asked.
bool ReadSepFile(TProfil& P, const QString& AFileName, const std::vector<bool>& Options,
                 QStringList* Notes = nullptr);
/// The layer texts of the print file beside AFileName (extension ".PRN"). While it is missing the user
/// is asked: Retry looks again, Cancel ends with false.
bool ReadPRNFile(TProfil& P, const QString& Filename);
/// The well installation from the header records of a SEP file (hole section, filters with their full
/// pipes, clay seals and gravel packs).
void ReadWellSepFile(TAusbau& W, const QString& AFileName);

class TSepFile {
public:
    /// Reads the whole file; EFOpenError when it cannot be opened, EReadError naming the file when no
    /// line after the first holds a record code (an empty file, bytes without a line break): such a
    /// file holds no borehole.
    explicit TSepFile(const QString& FileName);
    /// The lines of a text in memory (for tests and the project's lookup).
    static TSepFile FromBytes(const QByteArray& Data);

    /// What the lookup does with a header line whose code columns hold no integer.
    enum class TBadCode { Raise, Skip };

    /// The field's columns First..Last (from 1, inclusive) of the first 80-character record with
    /// Code, converted from code page 850; empty when there is none. A line whose code is no integer
    /// raises EConvertError naming the line (or is skipped, by BadCode).
    QString ReadSepField(int Code, int First, int Last, TBadCode BadCode = TBadCode::Raise) const;
    /// The same; none when the file has no such record (a record with the field blank gives "").
    std::optional<QString> FindSepField(int Code, int First, int Last, TBadCode BadCode = TBadCode::Raise) const;
    /// The same field trimmed and read as a decimal number; none when it is no number.
    std::optional<double> ReadSepNumber(int Code, int First, int Last) const;

    /// One layer record: its payload (continuations joined) converted from code page 850, and the line
    /// it starts on.
    struct TLayerRecord {
        QString Payload;
        int Line = 0;
    };
    /// Every layer record in file order. A record whose last line still ends in "$" at the end of the
    /// file raises EReadError naming the line it starts on.
    std::vector<TLayerRecord> LayerRecords() const;

    const std::vector<QByteArray>& Lines() const { return FLines; }
    /// "Datei NAME, Zeile LINE: WHAT", or without the file for a text in memory.
    QString where(size_t Line, const QString& What) const;

private:
    TSepFile() = default;
    QString FFileName;
    void split(const QByteArray& Data);
    std::vector<QByteArray> FLines;
};

/// The record code of a line (columns 11-13, leading blanks allowed); none when it is no integer.
std::optional<int> SepRecordCode(const QByteArray& Line);
/// A SEP number: leading blanks, a decimal with "." or "," (as German programs write it); none when
/// anything else is in the text.
std::optional<double> SepNumber(const QString& Text);
/// The same form without the bounds of a depth: any finite number (an altitude, held to its range by
/// the caller); none for "nan", "inf" or anything else that is no number.
std::optional<double> SepValue(const QString& Text);
/// The date of a date field: digits only (eight: day, month, year) get a point after the 2nd and the
/// 4th character; a date that has its points already ("1.2.1998") stays as it stands, trimmed; a blank
/// field gives an empty text.
QString SepDate(const QString& Text);

} // namespace kv
