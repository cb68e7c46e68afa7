/*
 * Checks the text FormatFloat makes from a number and a picture such as "0.#". A table under
 * invariant settings covers rounding, optional and fixed digits, grouping, exponents and sections
 * separated by semicolons; a second test covers other separators, values that are not finite and a
 * very large one.
 */
#include "platform/rtl/format_float.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

TEST(FormatFloat, PicturesOfTheChartLabels) {
    const TFormatSettings fs = TFormatSettings::Invariant();
    struct Case {
        const char* Format;
        double Value;
        const char* Expected;
    };
    // Halves round away from zero by their decimal digits: 2.25 gives 2.3, and 0.15 gives 0.2
    // although its double lies slightly below 0.15. A value rounded to zero loses its sign, as
    // -0.04 does.
    const Case cases[] = {
        {"0.#", 0, "0"},
        {"0.#", 2, "2"},
        {"0.#", 2.25, "2.3"},
        {"0.#", 0.15, "0.2"},
        {"0.#", -0.04, "0"},
        {"0.#", -1.25, "-1.3"},
        {"0.00", 3, "3.00"},
        {"#.##", 0.5, ".5"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 1e15, "1000000000000000"},
        {"#,##0.0", 1234567.89, "1,234,567.9"},
        {"0.0E+00", 12345, "1.2E+04"},
        {"0.00E-0", 0.00123, "1.23E-3"},
        {"0.####", 1.0 / 3, "0.3333"},
        {"0.#;(0.#);'null'", -2, "(2)"},
        {"0.#;(0.#);'null'", 0, "null"},
        {"0.# 'm'", 1.5, "1.5 m"},
        {"0.#", 1e-300, "0"},
        {"0.#", 999.96, "1000"},
        {"0.#", 0.96, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.Format), c.Value, fs), QString::fromLatin1(c.Expected))
            << c.Format << " " << c.Value;
}

TEST(FormatFloat, SeparatorsAndOddValues) {
    TFormatSettings de;
    de.DecimalSeparator = ',';
    de.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.0", 1234.5, de), "1.234,5");
    EXPECT_EQ(FormatFloat("", 0.1, TFormatSettings::Invariant()), "0.1");
    EXPECT_EQ(FormatFloat("0.#", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.#", -INFINITY), "-INF");
    // Written out without an exponent: a 1 and 300 zeros.
    EXPECT_EQ(FormatFloat("0.#", 1e300, TFormatSettings::Invariant()).size(), 301);
}

} // namespace
} // namespace kv
