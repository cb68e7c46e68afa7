/*
 * Builds an .xls file in memory in two steps. First it writes the workbook stream, the global
 * records followed by one sheet's cells, then it wraps that stream in a compound file of 512-byte
 * sectors. Positions and sizes are taken from the bytes already written, so the order of the
 * appends is part of the format.
 */
#include "support/old_workbook.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace kv::test {

QByteArray OldWorkbook(const QList<TXlsCell>& Cells) {
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) {
        u16(b, quint16(v & 0xFFFF));
        u16(b, quint16(v >> 16));
    };
    // Each record is its type, the length of its data and the data. The length has 16 bits and
    // nothing here splits long data into continuation records, so the texts together must fit into
    // one record.
    auto record = [&](QByteArray& b, quint16 type, const QByteArray& data) {
        u16(b, type);
        u16(b, quint16(data.size()));
        b += data;
    };
    auto bof = [&](quint16 kind) {
        QByteArray d;
        u16(d, 0x0600);
        u16(d, kind);
        u16(d, 0x0DBB);
        u16(d, 0x07CC);
        u32(d, 0);
        u32(d, 6);
        return d;
    };
    // globals: the texts in the shared string table, the sheet's position patched in afterwards
    QByteArray wb, sst;
    record(wb, 0x0809, bof(0x0005));
    QByteArray cp;
    u16(cp, 1200);
    record(wb, 0x0042, cp);
    QStringList texts;
    for (const TXlsCell& c : Cells)
        if (!c.Text.isNull()) texts << c.Text;
    // The table wants the count of uses and the count of distinct texts. Repeated texts are stored
    // again for each cell, so both are the same number.
    u32(sst, quint32(texts.size()));
    u32(sst, quint32(texts.size()));
    for (const QString& t : texts) {
        u16(sst, quint16(t.size()));
        sst.append(char(1)); // UTF-16
        for (QChar ch : t)
            u16(sst, ch.unicode());
    }
    record(wb, 0x00FC, sst);
    QByteArray bs;
    u32(bs, 0); // patched
    bs.append(char(0)).append(char(0)).append(char(5)).append(char(0)).append(
        "Tab 1"); // visible sheet, 8-bit name
    // The sheet's position is the first field of the next record's data, behind its header of 4
    // bytes. Without any texts wb holds 38 bytes here, the field is at 42 and the sheet starts at
    // 59.
    const qsizetype posField = wb.size() + 4;
    record(wb, 0x0085, bs);
    record(wb, 0x000A, {});
    const quint32 sheetStart = quint32(wb.size());
    for (int i = 0; i < 4; ++i)
        wb[posField + i] = char((sheetStart >> (8 * i)) & 0xFF);
    record(wb, 0x0809, bof(0x0010));
    int rows = 0, cols = 0;
    for (const TXlsCell& c : Cells) {
        rows = std::max(rows, c.Row + 1);
        cols = std::max(cols, c.Column + 1);
    }
    QByteArray dim;
    u32(dim, 0);
    u32(dim, quint32(rows));
    u16(dim, 0);
    u16(dim, quint16(cols));
    u16(dim, 0);
    record(wb, 0x0200, dim);
    // Counts the text cells in the order in which they were collected above, so each index meets
    // its own text. Both loops must pick the same cells.
    int textIndex = 0;
    for (const TXlsCell& c : Cells) {
        QByteArray d;
        u16(d, quint16(c.Row));
        u16(d, quint16(c.Column));
        u16(d, 0);
        if (!c.Text.isNull()) {
            u32(d, quint32(textIndex++));
            record(wb, 0x00FD, d);
        } else {
            quint64 bits;
            std::memcpy(&bits, &c.Number, 8);
            u32(d, quint32(bits & 0xFFFFFFFF));
            u32(d, quint32(bits >> 32));
            record(wb, 0x0203, d);
        }
    }
    record(wb, 0x000A, {});
    // at least 4096 bytes keep the stream out of the small-stream area
    const int streamSize = int(std::max<qsizetype>(wb.size(), 4096));
    wb.append(QByteArray(streamSize - wb.size(), '\0'));
    // Rounded up to whole sectors: 4096 bytes take 8, 4097 take 9.
    const int sectors = (streamSize + 511) / 512;
    wb.append(QByteArray(sectors * 512 - streamSize, '\0'));

    // the compound file: header, one FAT sector, one directory sector, the stream
    QByteArray f;
    f += QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    f += QByteArray(16, '\0');
    u16(f, 0x003E);
    u16(f, 0x0003);
    u16(f, 0xFFFE);
    u16(f, 9);
    u16(f, 6);
    f += QByteArray(6, '\0');
    u32(f, 0);          // directory sectors
    u32(f, 1);          // FAT sectors
    u32(f, 1);          // first directory sector
    u32(f, 0);          // transaction
    u32(f, 4096);       // small-stream cutoff
    u32(f, 0xFFFFFFFE); // no small FAT
    u32(f, 0);
    u32(f, 0xFFFFFFFE); // no DIFAT sectors
    u32(f, 0);
    u32(f, 0); // the FAT is sector 0
    // The header lists 109 FAT sectors; the 108 unused places also fill it up to exactly 512
    // bytes.
    for (int i = 1; i < 109; ++i)
        u32(f, 0xFFFFFFFF);
    // Sector 0 is the FAT itself, sector 1 the directory, and the stream runs from sector 2, each
    // place naming the next sector. With 8 sectors, places 2 to 8 hold 3 to 9 and place 9 ends the
    // chain. One FAT sector has 128 places, which leaves 126 for the stream.
    QByteArray fat;
    u32(fat, 0xFFFFFFFD);
    u32(fat, 0xFFFFFFFE);
    for (int i = 0; i < sectors; ++i)
        u32(fat, i + 1 < sectors ? quint32(3 + i) : 0xFFFFFFFE);
    while (fat.size() < 512)
        u32(fat, 0xFFFFFFFF);
    f += fat;
    // An entry has 128 bytes, so the four below fill one sector. The name's length is in bytes
    // with its closing zero: "Workbook" gives 18, an unused entry 0.
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar ch : name)
            u16(e, ch.unicode());
        e += QByteArray(64 - e.size(), '\0');
        u16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type)).append(char(1));
        u32(e, 0xFFFFFFFF);
        u32(e, 0xFFFFFFFF);
        u32(e, child);
        e += QByteArray(16 + 4 + 16, '\0');
        u32(e, start);
        u32(e, size);
        u32(e, 0);
        return e;
    };
    f += entry("Root Entry", 5, 1, 0xFFFFFFFE, 0);
    f += entry("Workbook", 2, 0xFFFFFFFF, 2, quint32(streamSize));
    f += entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    f += entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    f += wb;
    return f;
}

} // namespace kv::test
