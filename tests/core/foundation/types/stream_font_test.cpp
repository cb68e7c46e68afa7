/*
 * Tests the font record in each form it takes: a binary stream in several file versions, registry
 * values, a Qt font and a canvas font. The file format in force decides which fields are read or
 * written, and a guard object sets it for a block. Loading clears style flags that an old record
 * lacks, whereas reading the registry keeps them. The sign of the height matters throughout:
 * positive is the cell height, negative the em size. The registry test swaps the program-wide
 * store and puts the previous one back at the end.
 */
#include "core/foundation/file_format.h"
#include "core/foundation/stream_font.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace kv;
using kv::test::HexStream;
using kv::test::ToHex;

namespace {

// Bold and strike-out are set while italic and underline stay off, and the colour has three
// different bytes, so swapped flags or a reversed byte order would show in the tests.
TStreamFont SampleFont() {
    TStreamFont f;
    f.SetFontName(QStringLiteral("Times New Roman"));
    f.SetFontHeight(42);
    f.SetBold(true);
    f.SetStrikeOut(true);
    f.SetColor(0x00123456);
    return f;
}

} // namespace

TEST(StreamFont, DefaultsAndFontSize) {
    TStreamFont f;
    EXPECT_EQ(f.FontName(), "Arial");
    EXPECT_EQ(f.FontHeight(), 35);
    EXPECT_EQ(f.FontStyle(), 0);
    EXPECT_EQ(f.Color(), clBlack);
    EXPECT_EQ(f.FontSize(), 12);
    // Size 10 gives height 28, the same result as assigning a Qt font of 10 points further down.
    f.SetFontSize(10);
    EXPECT_EQ(f.FontHeight(), 28);
    f.SetFontHeight(-35); // rounds away from zero on both sides
    EXPECT_EQ(f.FontSize(), -12);
}

TEST(StreamFont, StyleBitsAreIndependent) {
    TStreamFont f;
    f.SetItalic(true);
    f.SetUnderLine(true);
    EXPECT_EQ(f.FontStyle(), TStreamFont::fsItalic | TStreamFont::fsUnderline);
    // Clearing one flag must mask out just its own bit; underline has to survive.
    f.SetItalic(false);
    EXPECT_EQ(f.FontStyle(), TStreamFont::fsUnderline);
    EXPECT_FALSE(f.Bold());
}

TEST(StreamFont, StoreWritesNewestRecord) {
    TMemoryStream s;
    SampleFont().Store(s);
    // name "Times New Roman" as UTF-16, height, bold, italic, underline, strike-out, colour
    QString hex = ToHex(s.Data());
    // The name starts with its length in characters, 15 (0f), not in bytes, followed by two bytes
    // for each character.
    EXPECT_TRUE(hex.startsWith("0f 00 00 00 54 00 69 00"));
    // 2a is the height 42, the four single bytes are the flags, and the colour 0x00123456 is
    // stored low byte first.
    EXPECT_TRUE(hex.endsWith("2a 00 00 00 01 00 00 01 56 34 12 00")) << hex.toStdString();
}

TEST(StreamFont, RoundTripWithAllFlags) {
    TMemoryStream s;
    TStreamFont a = SampleFont();
    // Letters outside ASCII show that the name survives as UTF-16.
    a.SetFontName(QStringLiteral("Ärial Ünicode"));
    a.Store(s);
    s.SetPosition(0);
    TStreamFont b;
    b.Load(s);
    EXPECT_EQ(a, b);
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(StreamFont, LoadsOldRecordsUnderTheFlags) {
    struct Case {
        uint16_t Major, Minor;
        const char* Bytes;
        int32_t Height;
        uint8_t Style;
        TColor Color;
    };
    // The short string has a one-byte length (03), the 7.0 name a four-byte one. In the 1.x row,
    // fe ff is the 16-bit number -2 and must keep its sign when widened to 32 bits.
    const Case cases[] = {
        // 1.x: short-string name, int16 height (negative widened), bold, italic; colour kept
        {1, 0, "03 41 42 43  fe ff  01 01", -2, TStreamFont::fsBold | TStreamFont::fsItalic, 0x00ABCDEF},
        // 2.x: short string, int32 height, no underline/strike-out/colour
        {2, 5, "03 41 42 43  20 00 00 00  00 01", 32, TStreamFont::fsItalic, 0x00ABCDEF},
        // 6.x: short string, all seven fields
        {6, 8, "03 41 42 43  20 00 00 00  00 00 01 01 ff 00 00 00", 32,
         TStreamFont::fsUnderline | TStreamFont::fsStrikeOut, 0xFF},
        // 7.0: UTF-16 name
        {7, 0, "03 00 00 00 41 00 42 00 43 00  20 00 00 00  01 00 00 00 00 00 00 00", 32, TStreamFont::fsBold,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Major << "." << c.Minor);
        TStreamFont f;
        // Colour, underline and strike-out are preset to show what happens to fields an old record
        // lacks: the colour stays, but both flags are cleared.
        f.SetColor(0x00ABCDEF);
        f.SetUnderLine(true);
        f.SetStrikeOut(true);
        TMemoryStream s = HexStream(c.Bytes);
        {
            // The block limits the old format to the Load call, so the checks run outside it.
            TFileFormatGuard guard(c.Major, c.Minor);
            f.Load(s);
        }
        EXPECT_EQ(f.FontName(), "ABC");
        EXPECT_EQ(f.FontHeight(), c.Height);
        EXPECT_EQ(f.FontStyle(), c.Style);
        EXPECT_EQ(f.Color(), c.Color);
        EXPECT_EQ(s.Remaining(), 0);
    }
}

TEST(StreamFont, CutRecordRaisesAndKeepsFont) {
    TMemoryStream full;
    SampleFont().Store(full);
    // The cut falls inside the colour, the last field. Everything before it can be read, so the
    // font stays unchanged only if Load applies nothing until the record is complete.
    std::vector<uint8_t> cut(full.Data().begin(), full.Data().end() - 2);
    TMemoryStream s(cut);
    TStreamFont f;
    EXPECT_THROW(f.Load(s), EReadError);
    EXPECT_EQ(f, TStreamFont());
}

TEST(StreamFont, QFontConversion) {
    TStreamFont a = SampleFont();
    a.SetItalic(true);
    a.SetUnderLine(true);
    QFont q = a.ToQFont();
    EXPECT_EQ(q.family(), "Times New Roman");
    QFontMetricsF m(q); // the height is the cell, as a canvas font height
    // The pixel size is chosen so that ascent plus descent reach 42, with one unit allowed for
    // rounding. It is therefore smaller than the height itself.
    EXPECT_NEAR(m.ascent() + m.descent(), 42, 1);
    EXPECT_LT(q.pixelSize(), 42);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    // The lowest byte of the colour number is red: 0x00123456 becomes red 0x56, green 0x34, blue
    // 0x12.
    EXPECT_EQ(a.ToQColor(), QColor(0x56, 0x34, 0x12));

    TStreamFont b;
    // A QFont has no colour, so it is passed separately. The cell height must come back as exactly
    // 42 for the fonts to be equal.
    b.Assign(q, a.Color());
    EXPECT_EQ(a, b);

    QFont pt(QStringLiteral("Arial"));
    pt.setPointSize(10);
    b.Assign(pt, clRed);
    EXPECT_EQ(b.FontHeight(), 28);
    EXPECT_EQ(b.FontStyle(), 0);
    EXPECT_EQ(b.ToQColor(), QColor(Qt::red));

    b.SetFontHeight(-30); // negative: the em size
    EXPECT_EQ(b.ToQFont().pixelSize(), 30);

    TStreamFont zero; // a damaged height must still give a usable font
    zero.SetFontHeight(0);
    // Qt does not accept a pixel size of zero, so the conversion holds it to at least 1.
    EXPECT_EQ(zero.ToQFont().pixelSize(), 1);
    zero.SetColor(clNone);
    EXPECT_EQ(zero.ToQColor().alpha(), 0);
}

TEST(StreamFont, RegistryPair) {
    auto store = TRegistryStore::CreateMemory();
    // The font's registry methods take a key but no store, so the program-wide store is replaced
    // by the one the checks read from.
    auto previous = SetRegistryStore(store);
    const QString key = QStringLiteral("Software\\Terravon\\Koral Vist\\7.0");
    TStreamFont a = SampleFont();
    a.WriteToIniFile(key, "FreeText");
    TRegistryIniFile ini(key, KEY_READ, store);
    QStringList names;
    ini.ReadSection("Schriften", names);
    EXPECT_EQ(names, QStringList({"FreeTextName", "FreeTextHeight", "FreeTextBold", "FreeTextItalic",
                                  "FreeTextUnderLine", "FreeTextStrikeOut", "FreeTextColor"}));
    EXPECT_EQ(ini.ReadString("Schriften", "FreeTextBold", ""), "1");
    EXPECT_EQ(ini.RegIniFile()
                  .Store()
                  .Value({"HKEY_CURRENT_USER", "Software", "Terravon", "Koral Vist", "7.0", "Schriften"},
                         "FreeTextHeight")
                  ->Kind,
              uint32_t(REG_DWORD));

    TStreamFont b;
    b.ReadFromIniFile(key, "FreeText");
    EXPECT_EQ(a, b);

    TStreamFont c; // missing values keep the current ones; nothing is created by reading
    c.SetColor(clRed);
    c.ReadFromIniFile(key, "ListFont");
    // The expected font is the default with the preset colour, which proves that none of the
    // missing values was replaced by zero or empty text.
    TStreamFont expected;
    expected.SetColor(clRed);
    EXPECT_EQ(c, expected);
    EXPECT_FALSE(ini.ValueExists("Schriften", "ListFontName"));

    { // outside the newest format only the first four values are read and written
        TFileFormatGuard guard(2, 0);
        TStreamFont d;
        d.SetUnderLine(true);
        d.ReadFromIniFile(key, "FreeText");
        // The stored underline value is off, yet the flag stays on because this format stops
        // reading after italic. The stored colour is passed over in the same way.
        EXPECT_TRUE(d.UnderLine());
        EXPECT_EQ(d.Color(), clBlack);
        EXPECT_TRUE(d.Bold());
        d.WriteToIniFile(key, "Old");
    }
    ini.ReadSection("Schriften", names);
    EXPECT_FALSE(names.contains("OldColor"));
    EXPECT_TRUE(names.contains("OldItalic"));
    SetRegistryStore(previous);
}

TEST(StreamFont, PaperCanvasFont) {
    TStreamFont a = SampleFont();
    TFont f;
    // GetFont fills a font the caller owns; this value shows that it leaves the fields it does not
    // know untouched.
    f.Escapement = 900;
    a.GetFont(f);
    EXPECT_EQ(f.Name, "Times New Roman");
    EXPECT_EQ(f.Height, 42); // the canvas takes it as the cell height
    EXPECT_TRUE(f.Bold);
    EXPECT_FALSE(f.Italic);
    EXPECT_FALSE(f.Underline);
    EXPECT_TRUE(f.StrikeOut);
    EXPECT_EQ(f.Color, 0x00123456);
    EXPECT_EQ(f.Escapement, 900); // not the font record's business

    f.Italic = true;
    f.Height = -30;
    TStreamFont b;
    b.Assign(f);
    EXPECT_EQ(b.FontHeight(), -30);
    // Bold and strike-out are still in the canvas font from GetFont above; italic was added by
    // hand.
    EXPECT_EQ(b.FontStyle(), TStreamFont::fsBold | TStreamFont::fsItalic | TStreamFont::fsStrikeOut);
    EXPECT_EQ(b.Color(), 0x00123456);
}
