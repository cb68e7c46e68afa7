// Numbers a project record brings are held to their declared ranges as they are read, and noted: the
// placement of a symbol's text, the interval of a levelling staff, the points of a section line.

#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/polylines.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kv;

namespace {

/// The record of Source read into Copy; the notes of the reading.
template <class T> QStringList readRecordBack(T& Source, T& Copy) {
    TMemoryStream m;
    Source.Store(m);
    m.SetPosition(0);
    TakeHeldNotes();
    Copy.Load(m);
    return TakeHeldNotes();
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(StoredRanges, ASymbolsTextPlacementIsHeldSoThatItsWidthsStayWidths) {
    TWaterlevelSymbol w;
    w.SetTextDist(INT32_MAX);
    w.SetTextExt(INT32_MIN);
    TWaterlevelSymbol back;
    const QStringList notes = readRecordBack(w, back);
    EXPECT_EQ(back.TextDist(), ranges::SheetDistance.MaxWhole());
    EXPECT_EQ(back.TextExt(), 0);
    EXPECT_EQ(notes.size(), 2) << notes.join('|').toStdString();
}

TEST(StoredRanges, AStaffsIntervalIsHeldToItsRange) {
    const struct {
        double Stored, Read;
    } rows[] = {{NaN, 1.0}, {-Inf, ranges::StaffInterval.Min}, {1e308, ranges::StaffInterval.Max}, {0, 0.001},
                {0.5, 0.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Stored);
        TStadiaRod rod;
        rod.SetScaleUnit(row.Stored);
        TStadiaRod back;
        const QStringList notes = readRecordBack(rod, back);
        EXPECT_EQ(back.ScaleUnit(), row.Read);
        EXPECT_EQ(notes.size(), row.Stored == row.Read ? 0 : 1);
    }
}

TEST(StoredRanges, ASectionPointIsNeverKeptAsNoNumber) {
    const struct {
        double X, Z, ReadX, ReadZ;
    } rows[] = {{NaN, -Inf, 0, -MaxDepthValue},
                {Inf, NaN, MaxCoordinateValue, 0},
                {12.5, -3.25, 12.5, -3.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.X);
        TRCPoint p(row.X, row.Z);
        TRCPoint back(row.ReadX + 1, row.ReadZ + 1);
        const QStringList notes = readRecordBack(p, back);
        EXPECT_EQ(back.StoredX(), row.ReadX);
        EXPECT_EQ(back.StoredZ(), row.ReadZ);
        EXPECT_EQ(notes.size(), row.X == row.ReadX ? 0 : 2);
    }
}
