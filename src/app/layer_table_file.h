#pragma once
// The layer table as a file: an Excel workbook (spreadsheet_file.h) or a text file: one line per grid row,
// the cells separated by a delimiter. Reading takes the tab when the first line has one, else the semicolon
// when it has one, else the comma; cells in double quotes may hold the delimiter, line breaks and doubled
// quotes. The text is UTF-8 (a byte-order mark is skipped) or, when it is no valid UTF-8, Windows-1252.
// Writing uses the tab, UTF-8 with a byte-order mark, and quotes cells that hold a tab, a quote or a line
// break.

#include "platform/rtl/read_file.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::app {

class IOpenProject;

/// Files larger than this are refused.
constexpr qint64 MaxLayerTableFileSize = ReadBound::Import;

/// The rows of a table text; see above.
QList<QStringList> ParseTableText(const QByteArray& Bytes);
/// The layer rows of a table read for import: every row after the headings (row 0) whose depth (cell 1)
/// is not empty, in the columns of the layer table (column 0 holds the row numbers). A row without
/// depth continues the layer above: its texts (cells 2 to 15) are added to that layer's, each after a
/// blank; empty rows are passed over. A row whose depth or another number cell holds no number within
/// its bounds, a row without depth that has no layer above or fills another cell, and a table without
/// any layer raise EConvertError naming the row's number in the file ("Zeile N") and the field; an
/// empty whole-number cell (17, 18) passes.
QList<QStringList> CheckedLayerRows(const QList<QStringList>& Rows);
/// The progress of an import in percent (0 to 100, now and then); false stops it.
using TTableImportProgress = std::function<bool(int Percent)>;
/// Checks every row (CheckedLayerRows), then replaces the active borehole's layers by them as one
/// import step (IOpenProject::ImportLayers); a refused row raises its error and changes nothing. Time
/// and memory grow with the rows, not faster. False when Progress stopped it (nothing changed) or
/// there is no borehole.
bool ImportLayerRows(IOpenProject& Project, const QList<QStringList>& Rows, bool GenerateGraphic,
                     const TTableImportProgress& Progress = {});
/// Reads a table file: an Excel workbook (.xls or .xlsx, told by its content) or a table text;
/// EFOpenError when it cannot be read, is too large, or holds bytes no table text holds (a picture or
/// another binary file named as a table).
QList<QStringList> ReadTableFile(const QString& FileName);
/// The rows as tab-separated text (see above).
QByteArray TableText(const QList<QStringList>& Rows);
/// Writes a table file: an .xlsx workbook when the name ends so (the cells of NumberColumns that read
/// as numbers as numbers, see spreadsheet_file.h), else a table text. EFCreateError when it cannot
/// be written.
void WriteTableFile(const QString& FileName, const QList<QStringList>& Rows,
                    const QSet<int>& NumberColumns = {});

} // namespace kv::app
