// The blow-count table: its depth ranges, reading its cells back (what is no count is refused and
// named), the last row of a printout and the printout's titles.

#include "core/logsymbols/blow_count_entry.h"

#include "core/logsymbols/blow_count_diagram.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The member copies the global settings before the constructor body changes the separator, and the
// destructor writes the whole copy back. Without that, a comma would stay the decimal separator
// for tests that run later in the same process.
struct GermanNumbers {
    GermanNumbers() : Saved(DefaultFormatSettings()) { DefaultFormatSettings().DecimalSeparator = ','; }
    ~GermanNumbers() { DefaultFormatSettings() = Saved; }
    TFormatSettings Saved;
};

// Rows are counted from 0 here. Unnamed cells hold "0", so a test names only the cells it cares
// about; if a row is named twice, the later text wins.
QStringList cellsWith(std::initializer_list<std::pair<int, QString>> Set) {
    QStringList c;
    for (int i = 0; i < BlowCountRows; ++i)
        c << QStringLiteral("0");
    for (const auto& [row, text] : Set)
        c[row] = text;
    return c;
}

TEST(BlowCountEntry, RangesOfTheRows) {
    GermanNumbers g;
    // The range function counts rows from 1: row n reaches from (n - 1) / 10 to n / 10 m, so row
    // 13 gives 1,2 - 1,3 m.
    EXPECT_EQ(BlowCountRangeText(1), "0,0 - 0,1 m");
    EXPECT_EQ(BlowCountRangeText(13), "1,2 - 1,3 m");
    EXPECT_EQ(BlowCountRangeText(300), "29,9 - 30,0 m");
}

TEST(BlowCountEntry, CellsOfTheDiagram) {
    TSchlagzahldiagramm d;
    d.SetBlows(0, 4);
    d.SetBlows(299, 17);
    const QStringList c = BlowCountCells(d);
    ASSERT_EQ(c.size(), 300);
    EXPECT_EQ(c[0], "4");
    EXPECT_EQ(c[1], "0");
    EXPECT_EQ(c[299], "17");
}

TEST(BlowCountEntry, ReadsCountsAndRefusesWhatIsNone) {
    GermanNumbers g;
    std::array<int32_t, BlowCountRows> counts{};
    int bad = 0;
    QString msg;
    // Blanks around a number are accepted, and so is an explicit "0".
    ASSERT_TRUE(ReadBlowCountCells(cellsWith({{0, " 12 "}, {1, ""}, {299, "7"}, {5, "0"}}), counts, bad, msg));
    EXPECT_EQ(counts[0], 12);
    EXPECT_EQ(counts[1], 0) << "an empty cell is no count";
    EXPECT_EQ(counts[299], 7);

    struct TCase {
        int Row;
        QString Text;
        QString Says;
    };
    // The index here counts from 0, so index 3 is the fourth row, 0,3 - 0,4 m.
    const TCase refused[] = {{3, "abc", "„abc“ bei 0,3 - 0,4 m"},
                             {12, "-3", "Negative Schlagzahl -3 bei 1,2 - 1,3 m"},
                             {0, "1,5", "„1,5“"},
                             {299, "99999999999", "29,9 - 30,0 m"},
                             {7, "12a", "„12a“"}};
    for (const TCase& c : refused) {
        std::array<int32_t, BlowCountRows> kept{};
        // The 42 marks the target as untouched. Cell 1 holds a valid "5", so kept[1] staying 0
        // shows that good cells are not copied either once another cell is refused.
        kept[0] = 42;
        bad = 0;
        msg.clear();
        EXPECT_FALSE(ReadBlowCountCells(cellsWith({{c.Row, c.Text}, {1, "5"}}), kept, bad, msg)) << c.Text.toStdString();
        // The reported row counts from 1, unlike the index into the cells.
        EXPECT_EQ(bad, c.Row + 1);
        EXPECT_TRUE(msg.contains(c.Says)) << msg.toStdString();
        EXPECT_EQ(kept[0], 42) << "nothing is taken";
        EXPECT_EQ(kept[1], 0);
    }
}

TEST(BlowCountEntry, LastPrintedRow) {
    EXPECT_EQ(LastBlowCountPrintRow(cellsWith({{0, "3"}, {12, "8"}})), 13);
    EXPECT_EQ(LastBlowCountPrintRow(cellsWith({})), 1) << "no count: the first row";
    EXPECT_EQ(LastBlowCountPrintRow(cellsWith({{299, "1"}})), 300) << "the last row of the table";
    EXPECT_EQ(LastBlowCountPrintRow(cellsWith({{20, "4"}, {40, "x"}})), 21) << "a text is no count";
    EXPECT_EQ(LastBlowCountPrintRow({}), 1);
}

TEST(BlowCountEntry, PrintTitles) {
    EXPECT_EQ(BlowCountPrintTitles("Neubau Nord", "BK 3", 2),
              (QStringList{"Projekt: Neubau Nord", "Schlagzahlen für BK 3", "Seite 2"}));
}

} // namespace
} // namespace kv
