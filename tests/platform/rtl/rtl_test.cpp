/*
 * Pins down the number, text and byte handling the rest of the program builds on: rounding and
 * saturation, binary streams, code pages, writing and parsing numbers, and the German wording of
 * errors. Many tests run a table of inputs with the exact result expected, so a new edge case is a
 * new row. The number formatting tests hand their separators over in a TFormatSettings, because
 * the result must depend on that object and not on the locale of the process. The stream tests
 * write first and then read the same bytes back from the start, up to the error at the end.
 */
#include "platform/rtl/arith.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/stream.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

// An exact half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The rows 2.4999 and
// 2.5001 show that values just beside the half are rounded the ordinary way. 1e10 + 0.5 is exact
// in a double, so it is a true half as well.
TEST(Arith, RoundHalvesToEven) {
    struct { double x; int64_t r; } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                                {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {1e10 + 0.5, 10000000000}};
    for (auto c : cases) EXPECT_EQ(Round(c.x), c.r) << c.x;
    // 1e12 does not fit into 32 bits and is held at the largest value instead of wrapping.
    EXPECT_EQ(Round32(1e12), INT32_MAX);
    // Trunc cuts towards zero; rounding down would give -3.
    EXPECT_EQ(Trunc(-2.7), -2);
}

// Converting a double outside the range of int64_t is undefined in C++, so both functions have to
// catch such values before the cast. The limit is 2^63: INT64_MAX itself has no double, and
// 9223372036854774784 (2^63 - 1024) is the largest double below the limit and must come through
// unchanged. NaN becomes 0.
TEST(Arith, RoundAndTruncSaturateOutsideTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double x; int64_t r; } cases[] = {
        {inf, INT64_MAX}, {-inf, INT64_MIN}, {1e300, INT64_MAX}, {-1e300, INT64_MIN},
        {9223372036854775808.0, INT64_MAX}, {-9223372036854775808.0, INT64_MIN},
        {9223372036854774784.0, 9223372036854774784}, {std::nan(""), 0}};
    for (auto c : cases) {
        EXPECT_EQ(Round(c.x), c.r) << c.x;
        EXPECT_EQ(Trunc(c.x), c.r) << c.x;
    }
}

// Unlike Round, halves go away from zero here: 3*1/2 = 1.5 gives 2, and 7*1/-2 = -3.5 gives -4.
// The product needs more than 32 bits on the way: 100000*100000 is 10^10, though the result 10^9
// fits again. A zero divisor or a result beyond 32 bits gives -1, which a caller cannot tell from
// a true -1.
TEST(Arith, MulDivRoundsHalvesAwayFromZero) {
    struct { int32_t a, b, c, r; } cases[] = {
        {3, 1, 2, 2},   {-3, 1, 2, -2}, {5, 1, 2, 3},          {1, 1, 3, 0},      {2, 1, 3, 1},
        {10, 10, 4, 25}, {7, 1, -2, -4}, {100000, 100000, 10, 1000000000}, {1, 1, 0, -1}, {INT32_MAX, 2, 1, -1}};
    for (auto c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Stream, LittleEndianRoundTripAndEndOfStream) {
    TMemoryStream s;
    s.WriteInt32(0x01020304);
    s.WriteInt16(-2);
    s.WriteDouble(2.5);
    s.WriteBool(true);
    // Low byte first throughout: -2 is fe ff, the double 2.5 (hex 4004000000000000) ends in 04 40,
    // and a bool takes one byte.
    EXPECT_EQ(test::ToHex(s.Data()), "04 03 02 01 fe ff 00 00 00 00 00 00 04 40 01");
    // Reading and writing share one position; without going back the first read would already
    // stand at the end.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), 0x01020304);
    EXPECT_EQ(s.ReadInt16(), -2);
    EXPECT_EQ(s.ReadDouble(), 2.5);
    EXPECT_TRUE(s.ReadBool());
    // The reads above took all 15 bytes (4 + 2 + 8 + 1), so one more byte is a read error and not
    // a zero.
    EXPECT_THROW(s.ReadByte(), EReadError);
}

// A count read from a file is checked against the bytes left before anything is sized by it. With
// 8 bytes, 4 items of 2 fit exactly and 5 do not. 0x7fffffff items of 2 would wrap to -2 in 32-bit
// arithmetic and look small enough, so the check has to hold for such counts too.
TEST(Stream, CheckCountRejectsCountsTheStreamCannotHold) {
    TMemoryStream s(test::Hex("00 00 00 00 00 00 00 00"));
    EXPECT_NO_THROW(s.CheckCount(4, 2));
    EXPECT_THROW(s.CheckCount(5, 2), EReadError);
    EXPECT_THROW(s.CheckCount(-1, 1), EReadError);
    EXPECT_THROW(s.CheckCount(0x7fffffff, 2), EReadError);
}

TEST(Stream, FileStreamWritesReadsAndReportsMissingFiles) {
    QTemporaryDir dir;
    QString name = dir.filePath("a.bin");
    {
        // The inner block ends the writing stream before the same file is opened for reading.
        TFileStream f(name, TFileStream::fmCreate);
        f.WriteInt32(42);
    }
    TFileStream f(name, TFileStream::fmOpenRead);
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(f.ReadInt32(), 42);
    // The four bytes are used up by the first read.
    EXPECT_THROW(f.ReadInt32(), EReadError);
    // A missing file when reading and a missing folder when creating raise different exception
    // types, which callers can catch apart.
    EXPECT_THROW(TFileStream(dir.filePath("missing"), TFileStream::fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir.filePath("no/such/dir/x"), TFileStream::fmCreate), EFCreateError);
}

TEST(CodePage, Windows1252And850) {
    QByteArray b("\x80\xe4\xdf\x96\x81", 5);
    QString s = FromWin1252(b);
    // Byte 0x81 has no character in Windows-1252; it is carried as U+0081, so the way back returns
    // the very same bytes. A character the code page lacks, such as Ω, becomes a question mark.
    EXPECT_EQ(s, QString::fromUtf8("€äß–") + QChar(0x81));
    EXPECT_EQ(ToWin1252(s), b);
    EXPECT_EQ(ToWin1252(QString::fromUtf8("Ω")), QByteArray("?"));
    // The same letters lie at other bytes in code page 850: ä is 0x84 here and 0xE4 above.
    QByteArray oem("\x84\x94\x81\xe1", 4);
    EXPECT_EQ(FromCP850(oem), QString::fromUtf8("äöüß"));
    EXPECT_EQ(ToCP850(QString::fromUtf8("äöüß")), oem);
}

TEST(FormatSettings, FixedNotationAndParsing) {
    TFormatSettings de;
    de.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStrFixed(2.5, 8, 2, de), "2,50");
    // A value that rounds to zero also loses its minus sign.
    EXPECT_EQ(FloatToStrFixed(-0.001, 8, 2, TFormatSettings::Invariant()), "0.00");
    EXPECT_EQ(FloatToStrFixed(97.5, 8, 2, TFormatSettings::Invariant()), "97.50");
    EXPECT_EQ(FloatToStr(0.1, TFormatSettings::Invariant()), "0.1");
    EXPECT_THROW(StrToFloat("1,2x", de), EConvertError);
}

// Runs with a German process locale, where C library formatting would write a decimal comma by
// itself. The invariant rows must still show a point, and the German ones must take their marks
// from the settings.
TEST(FormatSettings, NumbersAreWrittenTheSameInEveryProcessLocale) {
    test::TGermanLocale german;
    ASSERT_TRUE(german.Ok()) << "the locale de_DE.UTF-8 is missing (scripts/install-deps makes it)";
    TFormatSettings de;
    de.DecimalSeparator = ',';
    de.ThousandSeparator = '.';
    const TFormatSettings inv = TFormatSettings::Invariant();
    // The third argument bounds the digits: 123456789 has more than the 5 allowed and turns to
    // 1.2346E+08. Two decimals turn -0.004999 into 0.00 but -0.005 into -0.01. Fixed notation sets
    // no thousands mark even where the settings have one (-1234,6); FormatFloat does when its
    // pattern asks for it (-12.345,7).
    const struct {
        QString Got;
        const char* Want;
    } cases[] = {
        {FloatToStrFixed(-100, 15, 2, inv), "-100.00"},
        {FloatToStrFixed(-100, 15, 2, de), "-100,00"},
        {FloatToStrFixed(-35, 8, 2, inv), "-35.00"},
        {FloatToStrFixed(-0.001, 8, 2, inv), "0.00"},
        {FloatToStrFixed(-0.001, 8, 2, de), "0,00"},
        {FloatToStrFixed(-0.004999, 15, 2, inv), "0.00"},
        {FloatToStrFixed(-0.005, 15, 2, inv), "-0.01"},
        {FloatToStrFixed(-1234.5678, 15, 1, de), "-1234,6"},
        {FloatToStrFixed(123456789, 5, 2, inv), "1.2346E+08"},
        {FloatToStrFixed(-123456789, 5, 2, de), "-1,2346E+08"},
        {FloatToStr(-0.25, inv), "-0.25"},
        {FloatToStr(-0.25, de), "-0,25"},
        {FloatToStr(-1.5e-7, inv), "-1.5E-7"},
        {FloatToStr(1e20, de), "1E20"},
        {FloatToStr(-0.0, inv), "0"},
        {FloatToStrGeneral(3456123.456789, 12, inv), "3456123.45679"},
        {FloatToStrGeneral(-2.5e-12, 12, de), "-2,5E-12"},
        {MetresToStr(-3.256, inv), "-3.26"},
        {FormatFloat("0.00", -2.5, inv), "-2.50"},
        {FormatFloat("#,##0.0", -12345.67, de), "-12.345,7"},
        {FormatFloat("0.00E+00", -0.000123, inv), "-1.23E-04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Got, QString::fromLatin1(c.Want));
}

TEST(FormatSettings, MetresKeepTheirCentimetres) {
    TFormatSettings de;
    de.DecimalSeparator = ',';
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{3456123.45, "3456123,45"}, {5678901.2, "5678901,2"}, {12345678.91, "12345678,91"},
                 {100, "100"},               {-3.256, "-3,26"},       {-0.001, "0"},
                 {0.005, "0,01"},            {1e20, "100000000000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(MetresToStr(c.Value, de), QString::fromLatin1(c.Text)) << c.Value;
    EXPECT_THROW(StrToInt("x1"), EConvertError);
    EXPECT_THROW(StrToInt("$FF"), EConvertError); // read as a German user writes numbers: no hexadecimal
    EXPECT_EQ(StrToIntDef("zz", 7), 7);
}

// Three decimals are the least, more are shown when the value has them: 98.47 becomes 98,470,
// while 12.34567 keeps all five.
TEST(FormatSettings, SurveyedValuesShowEveryDecimalAndAtLeastTheMillimetre) {
    TFormatSettings de;
    de.DecimalSeparator = ',';
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{458312.475, "458312,475"}, {5712345.125, "5712345,125"}, {98.472, "98,472"},
                 {98.47, "98,470"},          {12.34567, "12,34567"},       {100, "100,000"},
                 {-0.5, "-0,500"},           {0, "0,000"},                 {-1e-7, "0,000"},
                 {3500000.1, "3500000,100"}, {1e10, "10000000000,000"},    {1e17, "100000000000000000,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString shown = SurveyedToStr(c.Value, de);
        EXPECT_EQ(shown, QString::fromLatin1(c.Text));
        // what is shown reads back to the very value, down to what a user can type
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(shown, back, de));
        // -1e-7 is shown as 0,000 and reads back as 0, so the exact comparison starts at a
        // thousandth.
        if (std::fabs(c.Value) >= 1e-3) EXPECT_EQ(back, c.Value);
    }
    EXPECT_EQ(SurveyedToStr(458312.475, TFormatSettings::Invariant()), "458312.475");
}

// A single point or comma is the decimal mark under both settings. Text with both marks, a
// repeated mark or a blank inside is refused rather than read as grouped thousands: "1.000,5" is
// no number. Blanks around the number do no harm.
TEST(FormatSettings, APointOrACommaMarksTheDecimalsWhateverTheSettings) {
    TFormatSettings de;
    de.DecimalSeparator = ',';
    de.ThousandSeparator = '.';
    const TFormatSettings en = TFormatSettings::Invariant();
    const struct {
        const char* text;
        double value; // NaN: not a number
    } cases[] = {
        {"51,75", 51.75},   {"51.75", 51.75}, {" -0,5 ", -0.5}, {"3", 3},         {"1,5E3", 1500},
        {",5", 0.5},        {"1.000,5", NAN}, {"1,000.5", NAN}, {"1.000.000", NAN}, {"1 000", NAN},
        {"51,7x", NAN},     {"", NAN},        {",", NAN},
    };
    for (const auto& c : cases)
        for (const TFormatSettings& fs : {de, en}) {
            // No row has the value -1, so finding it afterwards proves that a failed parse did not
            // write to v.
            double v = -1;
            const bool ok = TryStrToFloat(QString::fromLatin1(c.text), v, fs);
            // NaN marks the rows to be refused; it is unequal even to itself, so isnan has to ask
            // for it.
            EXPECT_EQ(ok, !std::isnan(c.value)) << c.text << " with '" << fs.DecimalSeparator.toLatin1() << "'";
            EXPECT_DOUBLE_EQ(v, ok ? c.value : -1) << c.text << (ok ? "" : ": the value is left alone");
        }
}

// The numbers and names inside an English text must be carried over into the German sentence. The
// prefix "Source " changes the meaning from reading to writing, so that text has to be recognised
// as a whole: translating just the part after it would leave the word standing in front of the
// wrong sentence.
TEST(Exceptions, TheClassLibrarysEnglishTextsReachTheUserInGerman) {
    struct Case {
        QString English, German;
    } cases[] = {
        {QString(msg::InvalidCount).arg(1443247032).arg(12),
         QStringLiteral("Eine Anzahl oder Länge (1443247032) reicht über das Ende der Datei hinaus (nur noch 12 Bytes).")},
        {QString(msg::ReadError), QStringLiteral("Die Datei endet, wo weitere Daten erwartet werden.")},
        {QString(msg::WriteError), QStringLiteral("Die Daten konnten nicht vollständig geschrieben werden.")},
        {QString(msg::ClassNotFound).arg(QStringLiteral("TNone")),
         QStringLiteral("Erwartet wird ein Objekt einer bekannten Klasse, gelesen wurde <TNone>.")},
        {QStringLiteral("Source ") + QString(msg::ClassNotFound).arg(QStringLiteral("TX")),
         QStringLiteral("Die Klasse <TX> ist nicht bekannt; ihr Objekt kann nicht geschrieben werden.")},
        {QString(msg::FOpenError).arg(QStringLiteral("/a/b.SYB"), QStringLiteral("Zugriff verweigert.")),
         QStringLiteral("Die Datei \"/a/b.SYB\" kann nicht geöffnet werden. Zugriff verweigert.")},
        {QString(msg::ListIndexError).arg(-1), QStringLiteral("Ein Listenindex liegt außerhalb der Liste (-1).")},
        {QString(msg::OutOfMemory), QStringLiteral("Der Arbeitsspeicher reicht nicht aus.")},
        // where the text stands inside a message of the program, that message stays around it
        {QStringLiteral("Die Datei \"x\" kann nicht gelesen werden. ") + QString(msg::InvalidCount).arg(9).arg(0) +
             QStringLiteral(" Bitte geben Sie den Dateinamen an."),
         QStringLiteral("Die Datei \"x\" kann nicht gelesen werden. Eine Anzahl oder Länge (9) reicht über das Ende "
                        "der Datei hinaus (nur noch 0 Bytes). Bitte geben Sie den Dateinamen an.")},
        // the program's own texts stay as they are
        {QStringLiteral("\"acht\" ist keine gültige Zahl."), QStringLiteral("\"acht\" ist keine gültige Zahl.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.English.toStdString());
        EXPECT_EQ(ReasonText(c.English), c.German);
        // The same text wrapped in an exception must give the same sentence.
        EXPECT_EQ(ReasonText(EReadError(c.English)), c.German);
    }
    // The text of bad_alloc differs between standard libraries, so the German reason cannot hang
    // on one fixed wording.
    EXPECT_EQ(ReasonText(std::bad_alloc()), QStringLiteral("Der Arbeitsspeicher reicht nicht aus."));
}
