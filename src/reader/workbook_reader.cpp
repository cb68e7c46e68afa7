#include "reader/workbook_reader.h"

#include "reader/package_xml.h"
#include "reader/zip_package.h"

#include "core/foundation/xml_reader_check.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"

#include <QFile>
#include <QXmlStreamReader>
#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace kv::reader {

namespace {

/// Entries of an .xlsx package larger than this are refused.
constexpr uint64_t MaxXlsxEntry = 64u * 1024u * 1024u;

[[noreturn]] void cannotRead(const QString& FileName) {
    throw EFOpenError(
        QStringLiteral("Die Datei %1 kann nicht als Excel-Datei gelesen werden.").arg(FileName));
}

/// An XML part of the workbook (empty when there is none), its refusal naming the file and the reason.
TXmlPart workbookPart(const TZipPackage& Zip, const char* Name, const QString& FileName) {
    try {
        return ReadXmlPart(Zip, Name, MaxXlsxEntry);
    } catch (const EReadError& e) {
        throw EFOpenError(QStringLiteral("Die Datei %1 kann nicht als Excel-Datei gelesen werden: %2")
                              .arg(FileName, e.Message()));
    }
}

void setCell(QList<QStringList>& Rows, int Row, int Column, const QString& Text) {
    if (Row < 0 || Row >= MaxWorkbookRows || Column < 0 || Column >= MaxWorkbookColumns ||
        Text.isEmpty())
        return;
    while (Rows.size() <= Row)
        Rows.append(QStringList());
    QStringList& r = Rows[Row];
    while (r.size() <= Column)
        r.append(QString());
    r[Column] = Text;
}

/// A number as the table writes numbers.
QString numberText(double Value) {
    return FloatToStr(Value);
}

/// Whether an old workbook's compound file, of FileSize bytes and starting with Header, claims no more
/// DIFAT sectors than it has sectors. The workbook reader follows the DIFAT chain as many times as the
/// header says, allocating at each step: a file of a few kilobytes that claims four billion, on a chain
/// that returns to itself, took memory without end. A header the reader cannot use at all is left to
/// the reader to refuse.
bool difatCountFits(const QByteArray& Header, qint64 FileSize) {
    if (Header.size() < 512) return true;
    const auto* b = reinterpret_cast<const uchar*>(Header.constData());
    const int shift = b[0x1E] | b[0x1F] << 8;
    if (shift != 9 && shift != 12) return true;
    const qint64 sectorSize = qint64(1) << shift;
    const qint64 sectors = std::max<qint64>(0, (FileSize - 1) / sectorSize); // after the header's
    const quint32 difatSectors = quint32(b[0x48]) | quint32(b[0x49]) << 8 | quint32(b[0x4A]) << 16 |
                                 quint32(b[0x4B]) << 24;
    return qint64(difatSectors) <= sectors;
}

} // namespace

QList<QStringList> ParseXlsWorkbook(const QByteArray& Bytes, const QString& FileName) {
    if (!difatCountFits(Bytes.left(512), Bytes.size())) cannotRead(FileName);
    // the library opens a name itself: a file in memory holding the bytes, under its descriptor's name
    const int fd = memfd_create("workbook", MFD_CLOEXEC);
    if (fd < 0) cannotRead(FileName);
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* F) { ::close(*F); });
    for (qsizetype done = 0; done < Bytes.size();) {
        const ssize_t n = ::write(fd, Bytes.constData() + done, size_t(Bytes.size() - done));
        if (n <= 0) cannotRead(FileName);
        done += n;
    }
    const QByteArray descriptorName = QByteArray("/proc/self/fd/") + QByteArray::number(fd);
    const void* handle = nullptr;
    const int opened = freexl_open(descriptorName.constData(), &handle);
    // the handle is closed on every path, also after a failed open
    const std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
    unsigned int sheets = 0;
    if (opened != FREEXL_OK || freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK ||
        sheets == 0 || freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        cannotRead(FileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) cannotRead(FileName);
    rows = std::min<unsigned int>(rows, MaxWorkbookRows);
    columns = std::min<unsigned short>(columns, MaxWorkbookColumns);
    QList<QStringList> result;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) cannotRead(FileName);
            QString text;
            switch (v.type) {
            case FREEXL_CELL_INT:
                text = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value) text = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
            setCell(result, static_cast<int>(r), c, text);
        }
        if (result.size() <= static_cast<int>(r)) result.append(QStringList());
    }
    return result;
}

namespace {

/// "BC12" -> row 11, column 54; false when it is no cell reference.
bool cellRef(QStringView Ref, int& Row, int& Column) {
    int i = 0, col = 0;
    while (i < Ref.size() && Ref[i].isLetter()) {
        col = col * 26 + (Ref[i].toUpper().unicode() - 'A' + 1);
        if (col > MaxWorkbookColumns) return false;
        ++i;
    }
    int32_t row = 0;
    if (i == 0 || !TryWholeNumberFromText(Ref.mid(i).toString(), QString(), 1, INT32_MAX, row)) return false;
    Row = row - 1;
    Column = col - 1;
    return true;
}

/// The text of the current element up to its end, the texts of its <t> children joined.
QString textOfRichElement(QXmlStreamReader& X) {
    QString text;
    const QString name = X.name().toString();
    while (!X.atEnd()) {
        X.readNext();
        if (X.isStartElement() && X.name() == QLatin1String("t"))
            text += ReadElementText(X);
        else if (X.isEndElement() && X.name() == name)
            break;
    }
    return text;
}

} // namespace

QList<QStringList> ParseXlsxWorkbook(const QByteArray& Bytes, const QString& FileName) {
    const TZipPackage zip(Bytes);
    if (!zip.IsOpen()) cannotRead(FileName);
    // the shared strings: a workbook whose texts all stand in their cells (inline strings) has none
    QStringList shared;
    if (const TXmlPart strings = workbookPart(zip, "xl/sharedStrings.xml", FileName); strings.IsPresent()) {
        QXmlStreamReader x = strings.StreamReader();
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) shared << textOfRichElement(x);
        }
        if (x.hasError()) cannotRead(FileName);
    }
    const TXmlPart sheet = workbookPart(zip, "xl/worksheets/sheet1.xml", FileName);
    if (sheet.Bytes().isEmpty()) cannotRead(FileName);
    QList<QStringList> result;
    QXmlStreamReader x = sheet.StreamReader();
    int row = -1, column = -1;
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("c")) {
            type = x.attributes().value(QLatin1String("t")).toString();
            if (!cellRef(x.attributes().value(QLatin1String("r")), row, column)) row = column = -1;
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            if (type == QLatin1String("s")) {
                int32_t i = 0;
                const bool ok = TryWholeNumberFromText(v, QString(), 0, INT32_MAX, i);
                setCell(result, row, column, ok && i < shared.size() ? shared[i] : QString());
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                double d = 0; // the workbook's numbers use the point; through the number door
                setCell(result, row, column, ParseNumberText(v, d) ? numberText(d) : v);
            } else {
                setCell(result, row, column, v);
            }
        } else if (x.name() == QLatin1String("is")) {
            setCell(result, row, column, textOfRichElement(x));
        }
    }
    if (x.hasError()) cannotRead(FileName);
    return result;
}

QList<QStringList> WorkbookRecords(const QList<QStringList>& Rows) {
    QList<QStringList> records;
    records.reserve(Rows.size());
    for (const QStringList& r : Rows) records << (QStringList{QStringLiteral("row")} + r);
    return records;
}

} // namespace kv::reader
