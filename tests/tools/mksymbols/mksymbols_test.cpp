// The shipped data folder that mksymbols builds from data/src: the symbol library loads through the
// program's reader and holds every number the program draws, the SEP codes and signs resolve to their
// own symbols, and the text lists read as the program reads them.
#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/abbreviation_list.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/stratigraphy.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/string_list.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Ends in a slash because the tests append bare file names to it; KV_DATA_DIR has to be a string
// literal for the two to join.
const QString Data = QStringLiteral(KV_DATA_DIR "/");

// Makes the shipped folder the program's data folder and loads the library afresh for each test.
// Tests that need neither use the plain ShippedLists suite and give full paths.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before SetDataFolder replaces it: the folder outlives the fixture, and TearDown
        // puts the old one back so that later tests don't inherit this one.
        fOldFolder = DataFolder();
        SetDataFolder(Data);
        Lib = TSymbolList::CreateFromStream(Data + "KV7Symbole.SYB");
    }
    void TearDown() override { SetDataFolder(fOldFolder); }

    std::unique_ptr<TSymbolList> Lib;

private:
    QString fOldFolder;
};

// EXPECT instead of ASSERT, since gtest's ASSERT macros return without a value and can't stand in
// a function that returns one. After a failed open the caller goes on with empty bytes, and the
// test is already marked failed.
QByteArray fileBytes(const QString& Name) {
    QFile f(Data + Name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    return f.readAll();
}

/// Lines of a shipped text file: Windows-1252, every line ended by CR LF.
QStringList textLines(const QString& Name) {
    QByteArray b = fileBytes(Name);
    EXPECT_TRUE(b.endsWith("\r\n")) << Name.toStdString();
    // Equal counts mean that each LF has a CR before it; one bare LF makes the first count larger.
    EXPECT_EQ(b.count("\n"), b.count("\r\n")) << Name.toStdString() << ": line ends other than CR LF";
    QStringList lines = FromWin1252(b).split("\r\n");
    // The final CR LF leaves an empty piece behind the last line: "a\r\nb\r\n" splits into "a",
    // "b" and "". Without this step every count would be one too high and the checks for empty
    // lines would fail.
    lines.removeLast();
    return lines;
}

// Maps abbreviation to text, split at the first tab; further tabs stay in the text. Keys keep
// their case, so "G" and "g" are two entries. A repeated abbreviation overwrites the earlier one,
// which makes the map smaller than the list of lines.
QMap<QString, QString> wordList() {
    QMap<QString, QString> words;
    for (const QString& line : textLines("words.txt"))
        words.insert(line.section('\t', 0, 0), line.section('\t', 1));
    return words;
}

struct ToolRun {
    int exitCode;
    QString err;
};

// Runs the tool on a source and a target folder. The exit code is fetched first, so standard error
// is read after the wait; it is decoded as UTF-8 to match the umlauts in the expected messages.
ToolRun mksymbols(const QString& Source, const QString& Target) {
    QProcess p;
    p.start(MKSYMBOLS_PATH, {Source, Target});
    const int exit = kv::test::ExitCodeOf(p, 60000);
    return {exit,
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST_F(ShippedData, HoldsEverySymbolTheProgramDrawsByNumber) {
    struct Expected {
        int32_t ID;
        int32_t Width, Height; ///< 0: any
        TSymbolKind Kind;
    };
    const Expected numbers[] = {
        {61, 0, 0, skSoftrock},         // Auffüllung, keeps the left half of a layer
        {200, 25, 25, skSpecialSymbol}, // water levels: glyph of the symbol width above the line
        {201, 25, 25, skSpecialSymbol}, {202, 25, 25, skSpecialSymbol}, {203, 25, 25, skSpecialSymbol},
        {253, 25, 40, skSpecialSymbol}, // samples: 25 x 40 above the depth
        {254, 25, 40, skSpecialSymbol}, {255, 25, 40, skSpecialSymbol}, {256, 25, 40, skSpecialSymbol},
        {300, 25, 40, skSpecialSymbol}, {301, 25, 40, skSpecialSymbol}, {302, 25, 40, skSpecialSymbol},
        {405, 30, 0, skSpecialSymbol},  {406, 30, 0, skSpecialSymbol}, // columns 30 wide
        {410, 30, 0, skSpecialSymbol},  {411, 30, 0, skSpecialSymbol},  {412, 30, 0, skSpecialSymbol},
        {413, 30, 0, skSpecialSymbol},  {421, 30, 0, skSpecialSymbol},  {422, 30, 0, skSpecialSymbol},
        {423, 30, 0, skSpecialSymbol},  {501, 0, 0, skAusbau}, // well fillings 500 + kind
        {502, 0, 0, skAusbau},          {503, 0, 0, skAusbau},          {509, 0, 0, skAusbau},
        {510, 0, 0, skAusbau},          {511, 0, 0, skAusbau},          {512, 0, 0, skSpecialSymbol},
        {513, 0, 0, skAusbau},
    };
    for (const Expected& e : numbers) {
        SCOPED_TRACE(e.ID);
        TSymbol* s = Lib->GetSymbol(e.ID);
        // Ends the test on a missing number, because the lines below dereference the symbol, and
        // so do the two checks after the loop for 61 and 512.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Kind, e.Kind);
        if (e.Width) {
            EXPECT_EQ(s->Width(), e.Width);
        }
        if (e.Height) {
            EXPECT_EQ(s->Height(), e.Height);
        }
        // a sign drawn by number draws something, except the empty fillings
        if (e.ID != 511 && e.ID != 512) {
            EXPECT_GT(s->Count(), 0);
        }
    }
    EXPECT_EQ(Lib->GetSymbol(61)->DrawMethod, dmDominant);
    EXPECT_TRUE(Lib->GetSymbol(512)->DeleteBackground);
}

TEST_F(ShippedData, NamesSignsAndSepCodesFindTheirOwnSymbol) {
    // Keeps the loop below from passing on an empty or nearly empty library.
    ASSERT_GT(Lib->Count(), 60);
    EXPECT_EQ(SymbolFileVersionMajor, 4);
    int withSep = 0;
    for (int i = 0; i < Lib->Count(); ++i) {
        TSymbol* s = Lib->Symbol(i);
        SCOPED_TRACE(s->DescStr().toStdString());
        EXPECT_GT(s->ID, 0);
        // The lookup yields one symbol per number, so if two shared a number, at least one of them
        // would get the other back.
        EXPECT_EQ(Lib->GetSymbol(s->ID), s) << "number used twice";
        if (s->Kind == skSpecialSymbol) {
            // signs drawn by number: no signs, and names no layer text holds, so that the conversions
            // between signs and words never touch a layer's words
            EXPECT_TRUE(s->ShortNameHBA.isEmpty() && s->ShortNameNBA.isEmpty() && s->NameNBA.isEmpty());
            EXPECT_TRUE(s->NameHBA.endsWith(" (Zeichen)"));
            continue;
        }
        bool isHBA = false;
        int32_t id = 0;
        // The round trip for a main pattern: its sign must lead to its own number and set isHBA,
        // and its long name, looked up with that flag, must lead to the same object.
        if (!s->ShortNameHBA.isEmpty()) {
            Lib->GetSymbolByShortcut(s->ShortNameHBA, id, isHBA);
            EXPECT_EQ(id, s->ID) << "sign " << s->ShortNameHBA.toStdString() << " used twice";
            EXPECT_TRUE(isHBA);
            EXPECT_EQ(Lib->FindSymbol(s->NameHBA, isHBA), s);
        }
        // The same for a secondary pattern, with the flag false. One lookup serves both kinds of
        // sign, so a sign given to both a main and a secondary pattern fails in one of the two
        // branches.
        if (!s->ShortNameNBA.isEmpty()) {
            Lib->GetSymbolByShortcut(s->ShortNameNBA, id, isHBA);
            EXPECT_EQ(id, s->ID) << "sign " << s->ShortNameNBA.toStdString() << " used twice";
            EXPECT_FALSE(isHBA);
            EXPECT_EQ(Lib->FindSymbol(s->NameNBA, isHBA), s);
        }
        if (!s->SepShortCut.isEmpty()) {
            ++withSep;
            // codes compare without regard to case, so "mG" and "Mg" would be one code
            for (const QString& code : s->SepShortCut.split(';', Qt::SkipEmptyParts))
                EXPECT_EQ(Lib->GetIDFromSEP(code), s->ID) << "SEP code " << code.toStdString();
        }
    }
    // Counts symbols with codes, not codes: a symbol with "a;b" adds one.
    EXPECT_GT(withSep, 30);
    EXPECT_EQ(Lib->GetIDFromSEP("^s"), Lib->GetIDFromSEP("^S"));
    EXPECT_GE(Lib->HBA1Stringlist.IndexOf("Sand"), 0);
    EXPECT_GE(Lib->NBAStringList.IndexOf("feinsandig"), 0);
    EXPECT_LT(Lib->HBA2StringList.IndexOf("Auffüllung"), 0); // dominant: first main pattern only
}

TEST_F(ShippedData, SignsAndWordsConvertBothWays) {
    // An apostrophe after a sign becomes "schwach" before the word and # becomes "stark": u' gives
    // "schwach schluffig", g# gives "stark kiesig".
    EXPECT_EQ(Lib->ParseToLongText("S, u', g#, fs"), "Sand, schwach schluffig, stark kiesig, feinsandig");
    EXPECT_EQ(Lib->ParseToShortText("Ton, schwach sandig, humos"), "T, s', h");
    EXPECT_EQ(Lib->ParseToLongText("A (Bs, Sl)"), "Auffüllung (Bauschutt, Schlacke)");
    // Words without a sign must survive unchanged. "schwach verwittert" stays whole and does not
    // become "verwittert'", while "Kalkstein" beside it is shortened to "Kst".
    EXPECT_EQ(Lib->ParseToShortText("Kalkstein, klüftig, schwach verwittert"),
              "Kst, klüftig, schwach verwittert");
}

TEST_F(ShippedData, SepTableIsWindowsTextOfCodeAndNumber) {
    for (const QString& line : textLines("SEPTABLE.TXT")) {
        QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 2) << line.toStdString();
        bool ok = false;
        int32_t id = f[1].toInt(&ok);
        ASSERT_TRUE(ok) << line.toStdString();
        ASSERT_NE(Lib->GetSymbol(id), nullptr) << line.toStdString();
        // The first column is compared with the whole code string, so a symbol with several codes
        // has them all on one line, joined as in the library.
        EXPECT_EQ(Lib->GetSymbol(id)->SepShortCut, f[0]);
    }
}

TEST(ShippedLists, ReadAsTheProgramReadsThem) {
    for (const char* name : {"Farben.txt", "Bohrgut.txt", "Vorgang.txt", "soilgroup.txt"}) {
        SCOPED_TRACE(name);
        TStringList l;
        l.LoadFromFile(Data + name);
        EXPECT_GT(l.Count(), 5);
        QStringList lines = textLines(name);
        EXPECT_EQ(lines.size(), l.Count());
        EXPECT_FALSE(lines.contains(QString())) << "empty line";
        // removeDuplicates returns the number of lines removed and changes the list, so it comes
        // after the count and the check for empty lines.
        EXPECT_EQ(lines.removeDuplicates(), 0);
    }
    // In UTF-8 the ß would be two bytes, read here as two characters, and "weiß" would not be
    // found.
    EXPECT_TRUE(textLines("Farben.txt").contains("weiß")); // Windows-1252, not UTF-8
    EXPECT_TRUE(textLines("soilgroup.txt").contains("GU*"));
}

TEST(ShippedLists, LegendTablesPairCodesWithTexts) {
    for (const char* base : {"soilgrp", "soilcls"}) {
        SCOPED_TRACE(base);
        // Line n of the first file belongs to line n of the second; nothing but the position ties
        // a code to its text.
        QStringList codes = textLines(QString(base) + "1.TXT"), texts = textLines(QString(base) + "2.TXT");
        EXPECT_EQ(codes.size(), texts.size());
        EXPECT_FALSE(codes.contains(QString()) || texts.contains(QString())) << "empty lines shift the pairs";
    }
    QStringList groups = textLines("soilgroup.txt");
    // Checked in one direction: each legend code must be in soilgroup.txt, which may hold codes
    // without a legend text.
    for (const QString& code : textLines("soilgrp1.TXT"))
        EXPECT_TRUE(groups.contains(code)) << code.toStdString();
    EXPECT_EQ(textLines("soilcls1.TXT").size(), 7);
}

TEST_F(ShippedData, WordListAgreesWithTheLibrary) {
    QStringList lines = textLines("words.txt");
    QMap<QString, QString> words = wordList();
    EXPECT_EQ(words.size(), lines.size()) << "an abbreviation twice stops the program's reading";
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains('\t')) << line.toStdString();
    EXPECT_EQ(words.value("fs"), "feinsandig");
    EXPECT_EQ(words.value("u"), "schluffig");
    EXPECT_EQ(words.value("G"), "Kies");
    // a sign means in the word list what it means in the library
    for (int i = 0; i < Lib->Count(); ++i) {
        TSymbol* s = Lib->Symbol(i);
        // Signs the word list lacks are passed over; only those in both places must agree.
        if (words.contains(s->ShortNameHBA)) {
            EXPECT_EQ(words.value(s->ShortNameHBA), s->NameHBA);
        }
        if (words.contains(s->ShortNameNBA)) {
            EXPECT_EQ(words.value(s->ShortNameNBA), s->NameNBA);
        }
    }
}

TEST(ShippedLists, ParserExpandsTheFieldNotation) {
    TTVParser parser;
    parser.ReadBreakers(Data + "kv7.spr");
    ASSERT_EQ(parser.BreakerCount(), 10); // the seven defaults and ";", "(", ")"
    // The mark stands behind the sign but its word goes in front, as "s'" giving "schwach sandig"
    // below shows.
    EXPECT_EQ(parser.Breaker(4)->Separator(), "'");
    EXPECT_FALSE(parser.Breaker(4)->IsAfterwards());
    parser.Wordlist()->LoadFromFile(Data + "words.txt");
    EXPECT_EQ(parser.Wordlist()->Count(), textLines("words.txt").size()); // nothing left out as duplicate
    EXPECT_EQ(parser.Parse("G,s'"), "Kies, schwach sandig");
    EXPECT_EQ(parser.Parse("U, fs#, t', h"), "Schluff, stark feinsandig, schwach tonig, humos");
    // Between two signs, - reads as "bis" and + as "und". The spaces come from the parser, as they
    // do after the comma in "G,s'" and before the bracket in "A(Bs, Sl)".
    EXPECT_EQ(parser.Parse("fS-mS+G"), "Feinsand bis Mittelsand und Kies");
    EXPECT_EQ(parser.Parse("A(Bs, Sl)"), "Auffüllung (Bauschutt, Schlacke)");
}

TEST(ShippedLists, StratigraphyAndItsXmlTwinHoldTheSameUnits) {
    TStratalist stream, xml;
    stream.LoadFromStream(Data + "KV7STRATIGRAPHIE.KVS");
    xml.LoadFromXML(Data + "KV7STRATIGRAPHIE.xml");
    ASSERT_GE(stream.StrataCount(), 10);
    // The counts are compared before the item lists, so a missing unit shows up as a number and
    // not as a long list difference.
    ASSERT_EQ(xml.StrataCount(), stream.StrataCount());
    TStringList a, b;
    stream.FillItemlist(&a, true);
    xml.FillItemlist(&b, true);
    EXPECT_EQ(a.ToStringList(), b.ToStringList());
    EXPECT_EQ(stream.TranslateAbk("jm"), "Mitteljura (Dogger)");
    TStrata* keuper = stream.GetStrataByAbk("k");
    ASSERT_NE(keuper, nullptr);
    EXPECT_EQ(keuper->Level(), 1); // Trias > Keuper
    EXPECT_EQ(xml.GetStrataByAbk("qw")->Color(), RGBColor(255, 245, 190));
}

TEST(MkSymbols, RejectsFaultySourcesWithTheirLine) {
    struct Case {
        const char* Source;
        const char* Message;
    };
    // Each source has one fault, and the message must name its line. A missing name is reported at
    // the line that opens the symbol, a second "symbol 1" at the repetition. The polyline has two
    // points where three are the least.
    const Case cases[] = {
        {"symbol 1\n  hba Kies | G\n  line 0 0 120 50\n",
         "symbols.txt:3: Punkt (120, 50) liegt außerhalb der Zelle"},
        {"symbol 1\n  hba Kies | G\nsymbol 1\n  hba Sand | S\n", "symbols.txt:3: Symbol 1 kommt zweimal vor"},
        {"symbol 2\n  kind softrock\n", "symbols.txt:1: Symbol 2 hat keinen Namen"},
        {"symbol 3\n  hba Ton | T\n  polyline 0 0 10 10\n", "symbols.txt:3: 3 bis 10 Punkte"},
        {"symbol 4\n  hba Ton | T\n  kind rock\n", "symbols.txt:3: Art \"rock\" unbekannt"},
        {"  hba Ton | T\n", "symbols.txt:1: Angabe vor dem ersten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        QTemporaryDir dir;
        QFile f(dir.filePath("symbols.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Source);
        // Closing flushes the text to disk before the tool, a separate process, reads it.
        f.close();
        ToolRun r = mksymbols(dir.path(), dir.filePath("out"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.Message))) << r.err.toStdString();
    }
}

TEST(MkSymbols, RejectsListLinesOutsideWindows1252AndDoubleAbbreviations) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lists"));
    QFile s(dir.filePath("symbols.txt"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // A faultless symbol source, so that the failures below can only come from the word list.
    s.write("symbol 1\n  hba Kies | G\n  circle 50 50 10\n");
    s.close();
    // Replaces the list for the next run. The file closes when the lambda ends, so the tool finds
    // the complete text. A failed ASSERT leaves only the lambda, not the test.
    auto writeList = [&](const char* text) {
        QFile f(dir.filePath("lists/words.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The good list runs first and shows that the setup works; its LF line ends must come out as
    // CR LF.
    writeList("G\tKies\ns\tsandig\n");
    ToolRun ok = mksymbols(dir.path(), dir.filePath("out"));
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    QFile out(dir.filePath("out/words.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("G\tKies\r\ns\tsandig\r\n"));

    writeList("G\tKies\nG\tGeröll\n");
    EXPECT_TRUE(mksymbols(dir.path(), dir.filePath("out"))
                    .err.contains("words.txt:2: Abkürzung \"G\" kommt zweimal vor"));
    // The bytes are the UTF-8 form of the character. The space after \xA4 also ends the escape,
    // which would otherwise take in a following hex digit.
    writeList("G\tKies \xE2\x89\xA4 2 mm\n"); // U+2264 has no Windows-1252 code
    EXPECT_TRUE(mksymbols(dir.path(), dir.filePath("out"))
                    .err.contains("words.txt:1: Zeichen, die Windows-1252 nicht kennt"));
}
