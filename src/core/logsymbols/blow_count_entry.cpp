/*
 * Turns the counts of a blow count diagram into cell texts, reads edited texts back, and supplies
 * the depth labels, title lines and last row for a printout. Both readers parse through
 * cellNumber, but ReadBlowCountCells rejects a bad text while LastBlowCountPrintRow passes over
 * it. Rows are 1-based in labels and results; cells and counts are indexed from 0.
 */
#include "core/logsymbols/blow_count_entry.h"

#include "core/logsymbols/blow_count_diagram.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"

namespace kv {

namespace {

/// The cell as a whole number (blanks around it allowed); false for anything else.
bool cellNumber(const QString& Cell, qint64& Value) {
    int64_t v = 0;
    if (!ParseWholeNumberText(Cell, v)) return false;
    Value = v;
    return true;
}

} // namespace

QString BlowCountRangeText(int Row) {
    // Dividing by 10.0 keeps the tenths that an integer division would drop: row 1 spans 0.0 to
    // 0.1, row 300 spans 29.9 to 30.0.
    return FloatToStrFixed((Row - 1) / 10.0, 8, 1) + QStringLiteral(" - ") + FloatToStrFixed(Row / 10.0, 8, 1) +
           QStringLiteral(" m");
}

QStringList BlowCountCells(const TSchlagzahldiagramm& Diagram) {
    QStringList cells;
    for (int i = 0; i < BlowCountRows; ++i)
        cells << QString::number(Diagram.Blows(i));
    return cells;
}

bool ReadBlowCountCells(const QStringList& Cells, std::array<int32_t, BlowCountRows>& Counts, int& BadRow,
                        QString& Message) {
    // Counts go into this zeroed array first, so a bad cell further down leaves the caller's array
    // untouched, and blank or absent cells stay 0.
    std::array<int32_t, BlowCountRows> read{};
    for (int i = 0; i < BlowCountRows && i < Cells.size(); ++i) {
        const QString cell = Cells[i].trimmed();
        if (cell.isEmpty()) continue;
        qint64 v = 0;
        if (!cellNumber(cell, v) || v > INT32_MAX || v < INT32_MIN) {
            BadRow = i + 1;
            // Both texts go into one arg call, so a "%2" typed into the cell is not taken for a
            // placeholder.
            Message = QStringLiteral("„%1“ bei %2 ist keine Schlagzahl (ganze Zahl).")
                          .arg(cell, BlowCountRangeText(i + 1));
            return false;
        }
        if (v < 0) {
            BadRow = i + 1;
            Message = QStringLiteral("Negative Schlagzahl %1 bei %2: Schlagzahlen sind 0 oder größer.")
                          .arg(v)
                          .arg(BlowCountRangeText(i + 1));
            return false;
        }
        read[i] = static_cast<int32_t>(v);
    }
    Counts = read;
    return true;
}

int LastBlowCountPrintRow(const QStringList& Cells) {
    // An empty list starts at r = 0 and falls through to 1. Row 1 needs no test, being the answer
    // anyway.
    for (int r = std::min<int>(BlowCountRows, static_cast<int>(Cells.size())); r > 1; --r) {
        qint64 v = 0;
        if (cellNumber(Cells[r - 1], v) && v != 0) return r;
    }
    return 1;
}

QStringList BlowCountPrintTitles(const QString& ProjectName, const QString& BoreholeName, int Page) {
    return {QStringLiteral("Projekt:") + ' ' + ProjectName, QStringLiteral("Schlagzahlen für ") + BoreholeName,
            QStringLiteral("Seite ") + QString::number(Page)};
}

} // namespace kv
