#include "app/layer_table_file.h"

#include "app/layer_grid.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"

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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(Bytes);
    if (!utf8.hasError()) return text;
    return FromWin1252(Bytes);
}

QChar delimiterOf(const QString& Text) {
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
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            endRow();
        } else if (ch == QLatin1Char('\n')) {
            endRow();
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

void ImportLayerRows(IOpenProject& Project, const QList<QStringList>& Rows, bool GenerateGraphic) {
    int index = static_cast<int>(Project.LayerRows().size()) - 1;
    for (int r = 1; r < Rows.size(); ++r) {
        const QStringList& cells = Rows[r];
        if (cells.value(1).trimmed().isEmpty()) continue;
        QStringList row = Project.AddLayer();
        if (row.isEmpty()) break;
        for (int c = 1; c < std::min<int>(static_cast<int>(cells.size()), LayerTableColumns); ++c) {
            // an empty whole-number cell gives no value (the layer keeps its own)
            if ((c == 17 || c == 18) && cells[c].trimmed().isEmpty()) continue;
            row[c] = cells[c];
        }
        Project.LayerFromRow(index++, row, GenerateGraphic);
    }
}

QList<QStringList> ReadTableFile(const QString& FileName) {
    // through the reading door: a folder, pipe or device is refused by what it is, a file larger than
    // the bound by its size, before anything is read
    TReadableFile f(FileName, MaxLayerTableFileSize);
    char magic[4] = {};
    const QByteArray head(magic, static_cast<qsizetype>(f.ReadAt(0, magic, sizeof magic)));
    if (head == QByteArray("PK\x03\x04", 4)) return ReadXlsxBytes(f.ReadAll(), FileName);
    if (head == QByteArray("\xD0\xCF\x11\xE0", 4)) return ReadXlsFile(f);
    return ParseTableText(f.ReadAll());
}

QByteArray TableText(const QList<QStringList>& Rows) {
    QString text;
    for (const QStringList& row : Rows) {
        QStringList cells;
        for (const QString& c : row) {
            if (c.contains(QLatin1Char('\t')) || c.contains(QLatin1Char('"')) ||
                c.contains(QLatin1Char('\n')) || c.contains(QLatin1Char('\r'))) {
                QString q = c;
                q.replace(QLatin1Char('"'), QLatin1String("\"\""));
                cells << QLatin1Char('"') + q + QLatin1Char('"');
            } else {
                cells << c;
            }
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteTableFile(const QString& FileName, const QList<QStringList>& Rows, const QSet<int>& NumberColumns) {
    if (FileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        WriteXlsxFile(FileName, Rows, NumberColumns);
        return;
    }
    const QByteArray bytes = TableText(Rows);
    const QString text = QStringLiteral("Die Datei %1 kann nicht geschrieben werden. %2");
    SaveFileAtomically(FileName, bytes.constData(), bytes.size(), text, text);
}

} // namespace kv::app
