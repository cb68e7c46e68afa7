/*
 * Turns table files into layer rows for the import and writes rows back to files. ReadTableFile
 * tells workbooks from text by the leading bytes; text passes a check for binary bytes, then
 * ParseTableText decodes it, picks the delimiter and splits it into cells. ImportLayerRows takes
 * such rows, has CheckedLayerRows check and merge them, and hands the result to the project only
 * when no row was refused. Errors leave as exceptions, whereas a false return means that the
 * import was stopped or not carried out. TableText writes the quoting that ParseTableText undoes.
 */
#include "app/layer_table_file.h"

#include "app/layer_grid.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/column/layer.h"

#include "platform/rtl/atomic_save.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace kv::app {

namespace {

QString decode(QByteArray Bytes) {
    if (Bytes.startsWith("\xEF\xBB\xBF")) Bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call. One invalid sequence is enough to have the whole text read as Windows-1252, for
    // instance a lone 0xFC for "ü".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(Bytes);
    if (!utf8.hasError()) return text;
    return FromWin1252(Bytes);
}

/// The first byte a table text cannot hold (a control character other than tab, line feed and
/// carriage return); -1 when there is none.
qsizetype binaryByteAt(const QByteArray& Bytes) {
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
        // for control characters, and umlauts would be refused.
        const auto b = static_cast<unsigned char>(Bytes[i]);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return i;
    }
    return -1;
}

QChar delimiterOf(const QString& Text) {
    // Without a line feed indexOf gives -1, and left(-1) returns the whole text.
    const QString first = Text.left(Text.indexOf(QLatin1Char('\n')));
    if (first.contains(QLatin1Char('\t'))) return QLatin1Char('\t');
    if (first.contains(QLatin1Char(';'))) return QLatin1Char(';');
    return QLatin1Char(',');
}

} // namespace

QList<QStringList> ParseTableText(const QByteArray& Bytes) {
    const QString text = decode(Bytes);
    const QChar delim = delimiterOf(text);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // cellStarted tells a quoted empty cell from one not begun, and makes a quote after the first
    // character an ordinary one, as in 3" Rohr.
    bool quoted = false, cellStarted = false;
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // A doubled quote stands for one: "x;""y""" becomes the single cell x;"y", its
                // delimiter kept because it lies within the quotes.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
        } else if (ch == QLatin1Char('"') && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (ch == delim) {
            endCell();
        } else if (ch == QLatin1Char('\r')) {
            // CR LF is one row end, as is a lone CR; taking them as two would put an empty row
            // after each line.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            endRow();
        } else if (ch == QLatin1Char('\n')) {
            endRow();
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    // Closes a last line that has no line break. After a final line break nothing is pending, so
    // no extra row arises.
    if (cellStarted || !cell.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

QList<QStringList> CheckedLayerRows(const QList<QStringList>& Rows) {
    // the text cells a row without depth continues (description to the second user text)
    constexpr int FirstText = 2, LastText = 15;
    QList<QStringList> layers;
    // Row 0 holds the headings. Blank rows still count in r, so r + 1 in the messages is the row's
    // place in the file.
    for (int r = 1; r < Rows.size(); ++r) {
        const QStringList& cells = Rows[r];
        // The number in column 0 does not make a row filled. The min keeps the start within a row
        // that has no cells.
        const bool blank = std::all_of(cells.begin() + std::min<qsizetype>(1, cells.size()), cells.end(),
                                       [](const QString& c) { return c.trimmed().isEmpty(); });
        if (blank) continue; // an empty line of the file
        if (cells.value(1).trimmed().isEmpty()) {
            // a description continued on the next line of a spreadsheet: it belongs to the layer above
            if (layers.isEmpty())
                throw EConvertError(QStringLiteral("Zeile %1: die Tiefe fehlt, und es gibt keine Schicht darüber, "
                                                   "die die Zeile fortsetzen könnte.")
                                        .arg(r + 1));
            // Cells 16 to 19 cannot be joined as text, so a value there is refused rather than
            // dropped; cells beyond the table's columns are ignored.
            for (int c = LastText + 1; c < std::min<int>(int(cells.size()), LayerTableColumns); ++c)
                if (!cells[c].trimmed().isEmpty())
                    throw EConvertError(QStringLiteral("Zeile %1: die Tiefe fehlt; eine Zeile ohne Tiefe setzt nur "
                                                       "die Texte der Schicht darüber fort, Spalte %2 ist aber "
                                                       "gefüllt.")
                                            .arg(r + 1)
                                            .arg(c + 1));
            QStringList& above = layers.last();
            for (int c = FirstText; c <= LastText && c < cells.size(); ++c) {
                const QString more = cells[c].trimmed();
                if (more.isEmpty()) continue;
                // The row above may have fewer cells than this one. If it ends at its depth,
                // "Sand" in cell 2 first needs an empty cell 2; a further line with "fein" then
                // makes it "Sand fein".
                while (above.size() <= c)
                    above << QString();
                above[c] = above[c].isEmpty() ? more : above[c] + QLatin1Char(' ') + more;
            }
            continue;
        }
        QString why;
        if (!TLayer::CheckTableRow(cells, &why))
            throw EConvertError(QStringLiteral("Zeile %1: %2").arg(r + 1).arg(why));
        // Cells beyond the table's 20 columns are cut off; a shorter row stays short.
        layers << cells.mid(0, LayerTableColumns);
    }
    if (layers.isEmpty())
        throw EConvertError(QStringLiteral("Die Tabelle enthält keine Zeile mit einer Schicht."));
    return layers;
}

bool ImportLayerRows(IOpenProject& Project, const QList<QStringList>& Rows, bool GenerateGraphic,
                     const TTableImportProgress& Progress) {
    // every row checked before a layer changes; the checking is quick, the layers take the time
    if (Progress && !Progress(0)) return false;
    // May throw; the project has not been touched by then.
    const QList<QStringList> layers = CheckedLayerRows(Rows);
    if (Progress && !Progress(5)) return false;
    std::function<bool(qsizetype, qsizetype)> made;
    // made holds a reference to Progress, so it is valid only during this call. Without Progress
    // it stays empty.
    if (Progress)
        made = [&Progress](qsizetype Done, qsizetype Total) {
            // Checking takes the first 5 percent, the layers the other 95: 50 of 200 gives 5 +
            // 4750 / 200 = 28. Multiplying first keeps the integer division from yielding 0 until
            // the end.
            return Progress(Total > 0 ? 5 + static_cast<int>(Done * 95 / Total) : 100);
        };
    return Project.ImportLayers(layers, GenerateGraphic, made);
}

QList<QStringList> ReadTableFile(const QString& FileName) {
    // through the reading door: a folder, pipe or device is refused by what it is, a file larger than
    // the bound by its size, before anything is read
    TReadableFile f(FileName, MaxLayerTableFileSize);
    char magic[4] = {};
    // The length is what was actually read, so a file shorter than four bytes matches neither
    // signature and goes on as text.
    const QByteArray head(magic, static_cast<qsizetype>(f.ReadAt(0, magic, sizeof magic)));
    if (head == QByteArray("PK\x03\x04", 4)) return ReadXlsxBytes(f.ReadAll(), FileName);
    if (head == QByteArray("\xD0\xCF\x11\xE0", 4)) return ReadXlsFile(f);
    QByteArray bytes = f.ReadAll();
    // a DOS end-of-file mark may close a text
    if (bytes.endsWith('\x1A')) bytes.chop(1);
    // A UTF-16 text with ASCII characters is refused here as well, because of its zero bytes. The
    // message counts bytes from 1.
    if (const qsizetype at = binaryByteAt(bytes); at >= 0)
        throw EFOpenError(QStringLiteral("Sie ist weder eine Excel-Arbeitsmappe noch eine Tabelle als Text: "
                                         "Byte %1 ist das Steuerzeichen %2, wie es nur in anderen Dateien "
                                         "steht.")
                              .arg(at + 1)
                              .arg(QStringLiteral("0x%1").arg(uchar(bytes[at]), 2, 16, QLatin1Char('0')).toUpper()));
    return ParseTableText(bytes);
}

QByteArray TableText(const QList<QStringList>& Rows) {
    QString text;
    for (const QStringList& row : Rows) {
        QStringList cells;
        for (const QString& c : row) {
            if (c.contains(QLatin1Char('\t')) || c.contains(QLatin1Char('"')) ||
                c.contains(QLatin1Char('\n')) || c.contains(QLatin1Char('\r'))) {
                QString q = c;
                // Inner quotes are doubled before the outer ones are added: a"b is written as
                // "a""b".
                q.replace(QLatin1Char('"'), QLatin1String("\"\""));
                cells << QLatin1Char('"') + q + QLatin1Char('"');
            } else {
                cells << c;
            }
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    // The mark names the text as UTF-8 to spreadsheet programs; decode strips it again on reading.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteTableFile(const QString& FileName, const QList<QStringList>& Rows, const QSet<int>& NumberColumns) {
    // The ending alone decides the format, in upper or lower case; NumberColumns has no effect on
    // a text file.
    if (FileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        WriteXlsxFile(FileName, Rows, NumberColumns);
        return;
    }
    const QByteArray bytes = TableText(Rows);
    const QString text = QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2");
    SaveFileAtomically(FileName, bytes.constData(), bytes.size(), text, text);
}

} // namespace kv::app
