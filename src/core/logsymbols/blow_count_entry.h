#pragma once
// The table in which the blow counts of a borehole are typed, pasted and printed: row r (1..300) is
// the depth range (r - 1) / 10 to r / 10 m, its cell holds the count of the diagram's row r - 1.
// Reading the cells back refuses what is no count: a text that is no whole number and a negative
// number are reported with their depth range, and nothing is taken; an empty cell is 0.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace kv {

class TSchlagzahldiagramm;

constexpr int BlowCountRows = 300;

/// The depth range of table row Row (1..300): "0,0 - 0,1 m" (the user's decimal separator).
QString BlowCountRangeText(int Row);

/// The cells as the table shows the diagram's counts (300 decimal texts).
QStringList BlowCountCells(const TSchlagzahldiagramm& Diagram);

/// Reads the 300 cells (fewer: the rest are empty) into Counts. False when a cell holds no count: then
/// BadRow is its table row (1..300), Message says what is wrong, and Counts is unchanged.
bool ReadBlowCountCells(const QStringList& Cells, std::array<int32_t, BlowCountRows>& Counts, int& BadRow,
                        QString& Message);

/// The last table row a printout shows: the deepest row whose cell holds a count other than 0, at
/// least row 1.
int LastBlowCountPrintRow(const QStringList& Cells);

/// The three title lines of the printout: "Projekt: <name>", "Schlagzahlen für <borehole>" and the
/// page line ("Seite " and the page number).
QStringList BlowCountPrintTitles(const QString& ProjectName, const QString& BoreholeName, int Page);

} // namespace kv
