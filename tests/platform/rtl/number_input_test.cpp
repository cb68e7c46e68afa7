// The number door: what it takes as a number, what it refuses and how a refusal names its field.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace kv;

namespace {

// Marks a refused row in the tables. NaN is unequal even to itself, so rows are tested with
// std::isnan, not with ==.
constexpr double NoNumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Comma and dot both serve as the decimal sign, but only one may appear: "12.5" is 12.5, while
// "1.234,5" is refused instead of being read with a thousands separator. Blanks around the number
// are accepted, blanks inside it are not. "1e400" has a valid form but exceeds the range of a
// double, so it is refused too.
TEST(NumberInput, TextIsANumberOnlyAsAGermanUserWritesIt) {
    const struct {
        const char* Text;
        double Value; // NaN: refused
    } cases[] = {
        {"12,5", 12.5},        {"12.5", 12.5},      {" -3 ", -3},      {"+7", 7},
        {"1e3", 1000},         {"2,5E-1", 0.25},    {",5", 0.5},       {"0", 0},
        {"1.234,5", NoNumber}, {"1 000", NoNumber}, {"$10", NoNumber}, {"0x10", NoNumber},
        {"inf", NoNumber},     {"-inf", NoNumber},  {"nan", NoNumber}, {"NAN", NoNumber},
        {"1e400", NoNumber},   {"1e", NoNumber},    {"", NoNumber},    {" ", NoNumber},
        {"acht", NoNumber},    {"12a", NoNumber},   {"-", NoNumber},   {"٣", NoNumber},
    };
    for (const auto& c : cases) {
        double v = -1;
        const bool ok = ParseNumberText(QString::fromUtf8(c.Text), v);
        EXPECT_EQ(ok, !std::isnan(c.Value)) << c.Text;
        if (ok) EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        // every other reader of number text takes the same
        double w = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.Text), w), ok) << c.Text;
    }
}

// Two kinds of refusal are told apart: text that is no whole number, and a whole number outside
// Min to Max. The second must hold at any length: the row of 23 nines fits no 64-bit integer, yet
// its message names the bounds and does not call the text invalid.
TEST(NumberInput, WholeNumbersAreDecimalDigitsWithinTheFieldsBounds) {
    const struct {
        const char* Text;
        int32_t Min, Max;
        bool Taken;
        int32_t Value;
        const char* Message; // part of the refusal
    } cases[] = {
        {"42", 0, 100, true, 42, ""},
        {" -5 ", -10, 10, true, -5, ""},
        {"$10", INT32_MIN, INT32_MAX, false, 0, "\"$10\" ist keine gültige ganze Zahl für \"Säule [mm]\"."},
        {"0x10", INT32_MIN, INT32_MAX, false, 0, "keine gültige ganze Zahl"},
        {"1,5", 0, 100, false, 0, "keine gültige ganze Zahl"},
        {"1e3", 0, 10000, false, 0, "keine gültige ganze Zahl"},
        {"101", 0, 100, false, 0, "Der Wert für \"Säule [mm]\" muss zwischen 0 und 100 liegen."},
        {"2147483647", 0, 100000, false, 0, "zwischen 0 und 100000"},
        {"99999999999999999999999", INT32_MIN, INT32_MAX, false, 0, "zwischen -2147483648 und 2147483647"},
        {"-99999999999999999999999", INT32_MIN, INT32_MAX, false, 0, "zwischen"},
    };
    for (const auto& c : cases) {
        // A start value that no accepted row expects, so a refusal that writes to the output shows
        // up below.
        int32_t v = -1;
        QString why;
        EXPECT_EQ(TryWholeNumberFromText(QString::fromUtf8(c.Text), QStringLiteral("Säule [mm]"), c.Min,
                                         c.Max, v, &why),
                  c.Taken)
            << c.Text;
        EXPECT_EQ(v, c.Taken ? c.Value : -1) << c.Text << ": a refused value is left alone";
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.Message))) << c.Text << ": " << why.toStdString();
        if (!c.Taken)
            EXPECT_THROW(
                WholeNumberFromText(QString::fromUtf8(c.Text), QStringLiteral("Säule [mm]"), c.Min, c.Max),
                EConvertError);
    }
    // the class library's conversions read through the same door, with German texts
    EXPECT_THROW(StrToInt("$FF"), EConvertError);
    // One above INT32_MAX (2147483647), so it must throw and not wrap round to a negative number.
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_EQ(StrToInt(" -12 "), -12);
    // Written out instead of using EXPECT_THROW because the message is compared as well. FAIL()
    // records the failure and returns from the test without throwing, so the handler below cannot
    // swallow it.
    try {
        StrToFloat("inf");
        FAIL() << "inf taken";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("\"inf\" ist keine gültige Zahl."));
    }
    EXPECT_THROW(StrToSize("$10", QStringLiteral("Breite"), 0, MaxPenWidth), EConvertError);
}

// Both bounds belong to the range: 100000 is taken, 100000.5 is refused. NaN needs its own row
// because each ordered comparison with it is false, so a check that only asks whether a value is
// below the minimum or above the maximum would let it through.
TEST(NumberInput, NumbersOutsideTheirBoundsOrNotFiniteAreRefusedByName) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double Value;
        bool Taken;
    } cases[] = {{0, true},      {-100000, true}, {100000, true}, {100000.5, false},
                 {1e300, false}, {inf, false},    {-inf, false},  {NoNumber, false}};
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(CheckNumber(c.Value, QStringLiteral("Tiefe [m]"), -MaxDepthValue, MaxDepthValue, &why),
                  c.Taken)
            << c.Value;
        if (!c.Taken)
            EXPECT_EQ(why,
                      QStringLiteral("Der Wert für \"Tiefe [m]\" muss zwischen -100000 und 100000 liegen."));
    }
    double v = -1;
    QString why;
    // A well-formed number can still fail on its range: 1e300 fits a double but not the depth
    // bounds, and the output keeps its -1.
    EXPECT_FALSE(TryNumberFromText(QStringLiteral("1e300"), QStringLiteral("Tiefe [m]"), -MaxDepthValue,
                                   MaxDepthValue, v, &why));
    EXPECT_DOUBLE_EQ(v, -1);
    EXPECT_TRUE(why.contains(QStringLiteral("Tiefe [m]")));
    // Bounds appear in the message with a decimal comma, as the user would type them.
    EXPECT_EQ(NumberRangeMessage(QStringLiteral("Rasterfang [cm]"), -0.5, 2.25),
              QStringLiteral("Der Wert für \"Rasterfang [cm]\" muss zwischen -0,5 und 2,25 liegen."));
}

// The same values go through two functions: TryWholeNumber refuses what lies outside 0 to 11,
// HeldWholeNumber moves it to the nearer bound. Halves go to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4. The range applies to the rounded value: 11.4 becomes 11 and is taken, although
// it is above 11 before rounding.
TEST(NumberInput, ADoubleBecomesAWholeNumberOnlyWithinItsBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double Value;
        bool Taken;
        int32_t Whole; // when taken
        int32_t Held;  // held within 0..11, NaN gives the default 5
        // Tells a value moved to a bound or replaced by the default from one merely rounded: 11.4
        // and 12 both give 11, but only 12 sets it.
        bool WasHeld;
    } cases[] = {
        {2.0, true, 2, 2, false},    {2.5, true, 2, 2, false},      {3.5, true, 4, 4, false},
        {11.4, true, 11, 11, false}, {-0.4, true, 0, 0, false},     {12, false, 0, 11, true},
        {1e300, false, 0, 11, true}, {-1e300, false, 0, 0, true},   {inf, false, 0, 11, true},
        {-inf, false, 0, 0, true},   {NoNumber, false, 0, 5, true},
    };
    for (const auto& c : cases) {
        int32_t v = -1;
        QString why;
        EXPECT_EQ(TryWholeNumber(c.Value, QStringLiteral("drilltype"), 0, 11, v, &why), c.Taken) << c.Value;
        EXPECT_EQ(v, c.Taken ? c.Whole : -1) << c.Value;
        if (!c.Taken) EXPECT_TRUE(why.contains(QStringLiteral("\"drilltype\""))) << why.toStdString();
        bool held = false;
        EXPECT_EQ(HeldWholeNumber(c.Value, 0, 11, 5, &held), c.Held) << c.Value;
        EXPECT_EQ(held, c.WasHeld) << c.Value;
    }
    // At the full int32_t range the bound must be applied before the conversion, since casting a
    // double that does not fit the integer type is undefined behaviour in C++.
    EXPECT_EQ(HeldWholeNumber(1e300, INT32_MIN, INT32_MAX), INT32_MAX);
    EXPECT_EQ(HeldWholeNumber(-1e300, INT32_MIN, INT32_MAX), INT32_MIN);
}

// The readers of numbers from outside convert text and database values only through the door: a
// conversion of their own (QString's toInt, a rounding cast of a value read) would take "$10", "inf" or
// 1e300 past it again.
TEST(NumberInput, TheReadersOfOutsideNumbersHaveNoConversionOfTheirOwn) {
    // The macro must expand to a string literal, because it is joined to the text after it at
    // compile time.
    const QString root = QStringLiteral(KV_DATA_SOURCE_DIR "/../..");
    // Paths are relative to root. A listed file that is moved or renamed fails the ASSERT_TRUE on
    // opening and ends the test there, so this list has to follow such changes.
    const char* const readers[] = {
        "src/core/borehole/field_book_database.cpp",
        "src/core/borehole/borehole_field_book.cpp",
        "src/core/borehole/access_field_book.cpp",
        "src/core/borehole/sep_import.cpp",
        "src/core/borehole/borehole_xml.cpp",
        "src/core/borehole/borehole_panel.cpp",
        "src/core/column/layer.cpp",
        "src/core/column/layer_panel.cpp",
        "src/core/logsymbols/symbol_panels.cpp",
        "src/core/logsymbols/blow_count_entry.cpp",
        "src/core/project/project_field_book.cpp",
        "src/app/spreadsheet_file.cpp",
        "src/reader/workbook_reader.cpp",
        "src/app/automation/automation_interfaces.cpp",
        "src/platform/registry/ini_file.cpp",
        "src/platform/ui/inspector.cpp",
        "src/platform/rtl/format_settings.cpp",
    };
    // Plain pieces of text, searched line by line without parsing the C++, so a match inside a
    // comment or a string counts as well. "lround(" also catches std::lround( and llround(.
    const char* const own[] = {".toInt(&", ".toUInt(", ".toLongLong(", ".toDouble(&",  ".toFloat(",
                               "lround(",  "qRound(",  "toInt(ok",     "mid(1).toUInt"};
    for (const char* reader : readers) {
        QFile f(root + QLatin1Char('/') + QLatin1String(reader));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << reader;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The index starts at 0, so the failure text adds 1 to give the line number an editor
        // shows.
        for (qsizetype n = 0; n < lines.size(); ++n)
            for (const char* conversion : own)
                EXPECT_FALSE(lines[n].contains(QLatin1String(conversion)))
                    << reader << ":" << n + 1 << ": " << lines[n].trimmed().toStdString();
    }
}
