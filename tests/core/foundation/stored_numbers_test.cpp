// The one way a stored number is read: in its stored width, held to its declared range and noted, or
// refused naming the field where the reader cannot go on without it; a value within the range is read
// as it is, so that saving writes the same bytes again.

#include "core/foundation/file_format.h"
#include "core/foundation/stored_numbers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace kv;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Both bounds belong to the range: 0 and 5000 are read as they are, and values beyond them become
// the nearer bound.
constexpr TNumberRange Width = WholeRange("Breite", 0, 5000, "1/10 mm");
constexpr TNumberRange Height = DecimalRange("Höhe", -100, 100, "m");

/// A stream that holds V in the width given.
TMemoryStream stored(double V, TStored W) {
    TMemoryStream m;
    switch (W) {
    case TStored::Byte: m.WriteByte(static_cast<uint8_t>(V)); break;
    case TStored::Int16: m.WriteInt16(static_cast<int16_t>(V)); break;
    case TStored::Int32: m.WriteInt32(static_cast<int32_t>(V)); break;
    case TStored::UInt32: m.WriteUInt32(static_cast<uint32_t>(V)); break;
    case TStored::Single: m.WriteSingle(static_cast<float>(V)); break;
    case TStored::Double: m.WriteDouble(V); break;
    // Written in 32 bits, which is what the reader expects of a small number unless an older file
    // format has been set.
    case TStored::Small: m.WriteInt32(static_cast<int32_t>(V)); break;
    }
    // Back to the start, as the reader would otherwise begin behind the value.
    m.SetPosition(0);
    return m;
}

} // namespace

// The 7 passed to the reader is the fallback for NaN, which has no nearest bound. 4294967295 must
// be read unsigned: taken as a signed number it would be -1 and be held to 0 instead of 5000.
TEST(StoredNumbers, HostileWholeNumbersAreHeldToTheRangeAndNoted) {
    const struct {
        double Stored;
        TStored W;
        int32_t Read;
    } rows[] = {
        {INT32_MIN, TStored::Int32, 0},       {INT32_MAX, TStored::Int32, 5000}, {-1, TStored::Int32, 0},
        {4294967295.0, TStored::UInt32, 5000}, {-32768, TStored::Int16, 0},      {255, TStored::Byte, 255},
        {NaN, TStored::Double, 7},            {-Inf, TStored::Double, 0},        {Inf, TStored::Single, 5000},
        {2.5, TStored::Double, 2},            {1234, TStored::Int32, 1234},      {1234, TStored::Small, 1234},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Stored);
        TMemoryStream m = stored(row.Stored, row.W);
        // The notes are collected across reads, so leftovers are taken out first; otherwise they
        // would be counted for this row.
        TakeHeldNotes();
        EXPECT_EQ(ReadHeldWhole(m, Width, row.W, 7), row.Read);
        // The full width is consumed even when the value is held, so a following field would still
        // be read from its right place.
        EXPECT_EQ(m.Position(), m.Size());
        // Any change leaves one note, including 2.5 read as 2 and NaN replaced by 7.
        const bool within = row.Stored == row.Read;
        EXPECT_EQ(TakeHeldNotes().size(), within ? 0 : 1);
    }
}

// Each value is read twice from the same bytes. The two readers differ only for NaN: the first
// gives the fallback 1.5, the second passes NaN on as not given.
TEST(StoredNumbers, HostileDecimalsAreHeldAndAGapStaysAGapWhereItMeansNotGiven) {
    const struct {
        double Stored, Read, OrMissing;
    } rows[] = {{NaN, 1.5, NaN}, {-Inf, -100, -100}, {Inf, 100, 100}, {-1e308, -100, -100}, {-0.25, -0.25, -0.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Stored);
        TMemoryStream m = stored(row.Stored, TStored::Double);
        EXPECT_EQ(ReadHeldNumber(m, Height, 1.5), row.Read);
        m.SetPosition(0);
        const double missing = ReadHeldNumberOrMissing(m, Height);
        // NaN is not equal to itself, so the gap needs its own check.
        EXPECT_TRUE(missing == row.OrMissing || (std::isnan(missing) && std::isnan(row.OrMissing)));
    }
    TakeHeldNotes();
}

// Two numbers of 2 bytes each are read one after the other; a 32-bit read would swallow both at
// once.
TEST(StoredNumbers, AFileBefore20HoldsSmallNumbersIn16Bits) {
    TMemoryStream m;
    m.WriteInt16(-2);
    m.WriteInt16(32767);
    m.SetPosition(0);
    SetFileFormat(1, 5);
    EXPECT_EQ(ReadHeldWhole(m, WholeRange("Versatz", -10, 10), TStored::Small), -2);
    EXPECT_EQ(ReadHeldWhole(m, WholeRange("Versatz", -10, 10), TStored::Small), 10);
    // The format is shared state: left at 1.5, later reads of small numbers would take 2 bytes
    // instead of 4.
    ResetFileFormat();
    EXPECT_EQ(m.Position(), m.Size());
    TakeHeldNotes();
}

// The mark 0 lies outside the range 1 to 100 and still comes back unchanged, whereas -4 is raised
// to 1.
TEST(StoredNumbers, AMarkForTheDefaultStaysAndEveryOtherValueIsHeld) {
    constexpr TNumberRange perCM = WholeRange("Maßstab", 1, 100);
    for (const auto& [storedValue, read] : {std::pair{0, 0}, std::pair{-4, 1}, std::pair{INT32_MAX, 100}, std::pair{7, 7}}) {
        TMemoryStream m = stored(storedValue, TStored::Int32);
        EXPECT_EQ(ReadHeldWholeOrMark(m, perCM, 0), read) << storedValue;
    }
    TakeHeldNotes();
}

TEST(StoredNumbers, AnAngleStoredInRadiansIsHeldInTheDegreesOfItsRange) {
    // The size of one degree in the stored unit; the range itself and the note stay in degrees.
    constexpr double perDegree = std::numbers::pi / 180.0;
    constexpr TNumberRange dip = DecimalRange("Einfallswinkel", 0, 90, "°");
    TMemoryStream full = stored(std::numbers::pi / 2.0, TStored::Double);
    TakeHeldNotes();
    // Compared exactly, because converting to degrees and back could change the last bit, and
    // saving would then write other bytes.
    EXPECT_EQ(ReadHeldNumberIn(full, dip, perDegree), std::numbers::pi / 2.0); // a bound as it was stored
    EXPECT_TRUE(TakeHeldNotes().isEmpty());
    // 3.0 radians are about 171.9 degrees, so the value is held to 90 degrees and returned as half
    // of pi.
    TMemoryStream beyond = stored(3.0, TStored::Double);
    EXPECT_NEAR(ReadHeldNumberIn(beyond, dip, perDegree), std::numbers::pi / 2.0, 1e-12);
    const QStringList notes = TakeHeldNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("90 °"))) << notes[0].toStdString();
}

// A value outside the range throws here instead of being held, and the message must begin with the
// field name and its bounds.
TEST(StoredNumbers, ACountOrKindOutsideItsRangeIsRefusedNamingTheField) {
    constexpr TNumberRange kind = WholeRange("Ausbauart", 0, 13);
    for (double bad : {14.0, 255.0}) {
        TMemoryStream m = stored(bad, TStored::Byte);
        try {
            ReadCheckedWhole(m, kind, TStored::Byte);
            // Without this line the test would pass silently if nothing were thrown.
            ADD_FAILURE() << "taken: " << bad;
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Der Wert für \"Ausbauart\" muss zwischen 0 und 13 liegen.")))
                << e.Message().toStdString();
        }
    }
    for (double bad : {double(INT32_MIN), -1.0}) {
        TMemoryStream m = stored(bad, TStored::Int32);
        EXPECT_THROW(ReadCheckedWhole(m, WholeRange("Anzahl", 0, INT32_MAX)), EReadError);
    }
    // This reader takes no fallback, so NaN is refused like a value out of range.
    TMemoryStream nan = stored(NaN, TStored::Double);
    EXPECT_THROW(ReadCheckedWhole(nan, kind, TStored::Double), EReadError);
    // The upper bound itself is still accepted.
    TMemoryStream ok = stored(13, TStored::Byte);
    EXPECT_EQ(ReadCheckedWhole(ok, kind, TStored::Byte), 13);
}
