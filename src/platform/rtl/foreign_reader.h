#pragma once
// Foreign readers kept apart: libraries of others that parse a file the user names (Excel workbooks,
// Access field books, TIFF pictures, word-processor templates) run in a small program of their own,
// "kvreader", started for each file with bounds on its time and memory. The file's bytes, read through
// the reading door, go to its standard input; it hands back plain records on its standard output. A
// crash, a memory error, a hang or unbounded memory inside a library ends that program, never this one:
// the caller gets the reason in German and tells the user that the file cannot be read.
//
// The records: one a line, fields separated by tabs, UTF-8, with backslash, tab, line feed and carriage
// return written as \\, \t, \n and \r. The last line is "end"; a refusal is the one record
// "error<TAB>reason" with exit code 2.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

/// Defined in a build with the address sanitizer, whose shadow memory lies beyond any address-space
/// bound: the reader then leaves that bound to the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define KV_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_READER_SANITIZED 1
#endif
#endif

namespace kv {

/// The bounds of one reading.
struct TForeignReaderLimits {
    int Seconds = 20;                       ///< wall time, and the reader's processor time
    int64_t MemoryBytes = int64_t{2} << 30; ///< address space of the reader
    int64_t OutputBytes = int64_t{1} << 30; ///< the most bytes of records taken from it
    /// The most memory the records taken may hold here (as counted by ForeignRecordsMemory): a small
    /// multiple of OutputBytes, as a record of empty fields costs more here than its bytes there.
    int64_t RecordMemoryBytes = int64_t{2} << 30;
};

/// What a reading gave: the records, or the reason why there are none.
struct TForeignReading {
    bool Ok = false;
    /// The reader refused the file itself (Problem is its reason); false for a fault of the reader.
    bool Refused = false;
    QList<QStringList> Records;
    QString Problem;
};

/// Runs the reader for Kind ("xls", "xlsx", "mdb", "tiff", ...) over Bytes; Name is the file's name for the messages.
/// Its output is taken record by record as it comes (only an unfinished line is kept as bytes), within
/// the bounds of the reader: its wall time covers the taking too, OutputBytes the bytes taken and
/// RecordMemoryBytes what the records hold here. A reader ended by its processor-time bound is told
/// apart from one that broke down.
TForeignReading RunForeignReader(const QString& Kind, const QByteArray& Bytes, const QString& Name);

/// Takes one record as it comes; false, with the reason in Why, stops the reader and fails the reading
/// with that reason.
using TForeignRecordSink = std::function<bool(const QStringList& Record, QString& Why)>;
/// The same with every record handed to Sink as it comes instead of kept (Records stays empty), for
/// answers too large to keep twice (a picture's rows): what the records become here is the sink's to
/// bound. A refusal is told as above, its record not handed on. The sink may have taken records of a
/// reading that fails in the end.
TForeignReading RunForeignReader(const QString& Kind, const QByteArray& Bytes, const QString& Name,
                                 const TForeignRecordSink& Sink);

/// The reader program: beside the running program (build folder and installation alike), else the one
/// of the build folder this was built in.
QString ForeignReaderProgram();

/// For the tests: another program (with arguments before the reader's own) and other bounds; an empty
/// Program restores the reader and the bounds.
void SetForeignReaderProgram(const QString& Program, const QStringList& Arguments = {},
                             const TForeignReaderLimits& Limits = {});

/// One record as a line.
QByteArray ForeignRecord(const QStringList& Fields);
/// The records of Text, which must end with the record "end" (left out of Records); false with the
/// reason in *Why for anything else.
bool ParseForeignRecords(const QByteArray& Text, QList<QStringList>& Records, QString* Why = nullptr);
/// The memory the records hold here, counted as RunForeignReader counts it against RecordMemoryBytes:
/// every record and field by its place in its list, every character by its two bytes.
int64_t ForeignRecordsMemory(const QList<QStringList>& Records);

/// The parsing of one kind inside the reader: the file's bytes and name to records (without "end");
/// raises kv::Exception with the reason for a file it refuses.
using TForeignParse = std::function<QList<QStringList>(const QByteArray& Bytes, const QString& Name)>;
/// Hands one record on at once (inside the reader: written to its output).
using TForeignEmit = std::function<void(const QStringList& Record)>;
/// A parse whose records go out as they are made, for answers too large to hold twice; it must refuse
/// (raise) before its first record, as a refusal after it is taken for a fault of the reader.
using TForeignStreamParse = std::function<void(const QByteArray& Bytes, const QString& Name, const TForeignEmit& Emit)>;
/// The reader program's main: bounds itself, reads its standard input, runs the parse of the kind its
/// arguments name and writes the records.
int ForeignReaderMain(int argc, char** argv, const std::map<QString, TForeignParse>& Kinds,
                      const std::map<QString, TForeignStreamParse>& StreamKinds = {});

} // namespace kv
