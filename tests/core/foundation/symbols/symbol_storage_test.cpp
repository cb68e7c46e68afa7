/*
 * Checks that drawing actions, symbols and whole libraries survive storage, in the current layout
 * and in older ones, and that a library finds and translates names and codes. Most storage tests
 * write to a memory stream or temporary file, read it back, and then compare the fields and often
 * the end position, so that a field read with the wrong width shows up. Which layout is read
 * depends on state outside the objects: the file format guard and the symbol file version. The SEP
 * table is found through the global data folder. Tests that change such state put it back for
 * those that follow.
 */
#include "core/foundation/file_format.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/symbols/symbol_library.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Builds a symbol with only its ID and names set; everything else keeps its default. Add takes a
// raw pointer, so callers pass the result on with release().
std::unique_ptr<TSymbol> symbol(int32_t id, const QString& hba, const QString& shba, const QString& nba = {},
                                const QString& snba = {}) {
    auto s = std::make_unique<TSymbol>();
    s->ID = id;
    s->NameHBA = hba;
    s->ShortNameHBA = shba;
    s->NameNBA = nba;
    s->ShortNameNBA = snba;
    return s;
}

/// A symbol record in the layout of library versions 1 to 3: fixed-width ANSI names.
void writeOldSymbol(TStream& S, int32_t id, const QByteArray& hba, bool withDescField, bool int16) {
    // The action list comes first, as a bool and a count, so an empty list takes 3 bytes with
    // 16-bit numbers and 5 with 32-bit ones.
    S.WriteBool(true);
    int16 ? S.WriteInt16(0) : S.WriteInt32(0); // no actions
    S.WriteBool(false);                        // DeleteBackground
    // A name is one length byte followed by exactly cap bytes, padded with zeros: "T" with cap 7
    // gives 01 54 and six zeros. The text must not be longer than cap, or the length byte would
    // disagree with the field.
    auto fixed = [&](const QByteArray& b, int cap) {
        QByteArray f(cap + 1, '\0');
        f[0] = static_cast<char>(b.size());
        f.replace(1, b.size(), b);
        S.WriteBuffer(f.constData(), cap + 1);
    };
    fixed(hba, 40);
    fixed("T", 7);
    fixed("", 40);
    fixed("", 7);
    S.WriteByte(dmRegular);
    // Width, height and ID follow one another in this order. They differ, so a reader that swaps
    // them is caught.
    for (int32_t v : {100, 50, id}) int16 ? S.WriteInt16(static_cast<int16_t>(v)) : S.WriteInt32(v);
    S.WriteByte(skSoftrock);
    S.WriteInt32(clRed);
    if (withDescField) S.WriteByte(sfGeoName);
}

} // namespace

TEST(DrawActions, RecordLayoutAndDefaults) {
    TDrawLine line;
    EXPECT_EQ(line.PenColor, clBlack);
    EXPECT_EQ(line.BrushColor, clWhite);
    EXPECT_EQ(line.PenWidth, 1);
    line.X1 = 1, line.X2 = 2, line.Y1 = 3, line.Y2 = -4;
    TMemoryStream s;
    // The class name goes first with its length, then 14 bytes of base record: brush colour (4),
    // brush style (1), pen colour (4), pen style (1) and pen width (4). The coordinates follow as
    // X1, Y1, X2, Y2, not in the order assigned above, which is why the values 1, 3, 2, -4 all
    // differ.
    WriteObjectToStream(&line, s);
    EXPECT_EQ(test::ToHex(s.Data()), "09 54 44 72 61 77 4c 69 6e 65 "  // "TDrawLine"
                                     "ff ff ff 00 00 00 00 00 00 00 01 00 00 00 "
                                     "01 00 00 00 03 00 00 00 02 00 00 00 fc ff ff ff");
    TDrawPolygon poly;
    TMemoryStream p;
    poly.Store(p);
    // All ten points are stored at 8 bytes each, however many are in use, and the count comes
    // last. Store writes no class name, unlike WriteObjectToStream.
    EXPECT_EQ(p.Size(), 14 + 80 + 4);
    EXPECT_EQ(poly.Description(), "Polygon");
    EXPECT_EQ(TDrawAction().Description(), "Unkown");
}

TEST(DrawActions, SixteenBitFormReadsWithSign) {
    // base record with a 16-bit pen width, then an arc's eight int16 values
    TMemoryStream s(test::Hex("ff 00 00 00 01 00 00 00 00 02 05 00  ff ff 02 00 03 00 04 00 05 00 06 00 07 00 f8 ff"));
    // Under format 1.0 the pen width and coordinates take two bytes each, while colours keep four.
    // The record is therefore 12 + 16 = 28 bytes, and ff ff must become -1, not 65535.
    TFileFormatGuard v1(1, 0);
    TDrawChord chord(TBlank{});
    chord.Load(s);
    EXPECT_EQ(chord.BrushColor, 0xff);
    EXPECT_EQ(chord.BrushStyle, bsClear);
    EXPECT_EQ(chord.PenStyle, psDot);
    EXPECT_EQ(chord.PenWidth, 5);
    EXPECT_EQ(chord.X1, -1);
    EXPECT_EQ(chord.Y4, -8);
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(DrawActions, EveryKindClonesThroughTheRegistry) {
    for (int kind = diLine; kind <= diRoundRect; ++kind) {
        auto a = NewDrawAction(kind);
        ASSERT_NE(a, nullptr) << kind;
        // A colour other than the default shows that the clone copies the fields and is not merely
        // a new object of the same class.
        a->PenColor = 0x123456;
        auto c = CloneObject(a.get());
        EXPECT_EQ(c->ClassName(), a->ClassName());
        EXPECT_EQ(static_cast<TDrawAction*>(c.get())->PenColor, 0x123456);
    }
    EXPECT_EQ(NewDrawAction(10), nullptr);
    // a stored point count beyond the ten points held is clamped
    TDrawPolyLine damaged;
    TMemoryStream m;
    damaged.Store(m);
    // The count is the last field, so stepping back four bytes overwrites it alone and leaves the
    // points intact.
    m.SetPosition(m.Size() - 4);
    m.WriteInt32(4000);
    m.SetPosition(0);
    TDrawPolyLine read(TBlank{});
    read.Load(m);
    EXPECT_EQ(read.NumPoints, 10);
}

TEST(Symbol, SizeDescriptionAndVersion4Record) {
    auto s = symbol(7, "", "");
    // Six fields separated by tabs: the ID and five empty ones. Empty names keep their tabs, so
    // the columns stay in place.
    EXPECT_EQ(s->DescStr(), "7\t\t\t\t\t");
    EXPECT_EQ(s->Color, clNone);
    s->DrawMethod = dmRandom;
    // A randomly placed symbol takes a cell twice its real size, here 2 x 100 = 200, while
    // GetRealwidth still gives the plain 100.
    EXPECT_EQ(s->Width(), 200);
    EXPECT_EQ(s->Height(), 200);
    EXPECT_EQ(s->GetRealwidth(), 100);
    s->NameHBA = "Ton";
    s->Add(new TDrawRect);
    TMemoryStream m;
    s->WriteData(m);
    m.SetPosition(0);
    TSymbol r(TBlank{});
    r.ReadData(m);
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(r.GetRealwidth(), 100); // the stored size, not the doubled one
    EXPECT_EQ(r.NameHBA, "Ton");
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Color, clNone);
    EXPECT_EQ(r.DrawMethod, dmRandom);

    TSymbol copy;
    // Two actions are put in beforehand so that Assign has to replace them; appending would give a
    // count of 3. The copied action must also be a separate object from the one in the source.
    copy.Add(new TDrawLine);
    copy.Add(new TDrawLine);
    copy.Assign(&r);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_NE(copy.Action(0), r.Action(0));
    EXPECT_EQ(copy.Action(0)->ClassName(), "TDrawRect");
}

TEST(Symbol, OldLayoutsByLibraryVersion) {
    QByteArray forty(40, 'x');
    struct { uint16_t major; bool descField; TSymbolFieldType expect; } cases[] = {
        {3, true, sfGeoName}, {2, false, sfSoilDesc}};
    for (auto c : cases) {
        TMemoryStream m;
        writeOldSymbol(m, 12, forty, c.descField, false);
        m.SetPosition(0);
        // ReadData takes the record layout from this global, so it is set just before the read and
        // returned to 4 straight after. Version 2 records have no description field byte, and the
        // symbol then falls back to sfSoilDesc.
        SymbolFileVersionMajor = c.major;
        TSymbol s(TBlank{});
        s.ReadData(m);
        SymbolFileVersionMajor = 4;
        // The 40 characters fill the field completely, so the name must be taken by its length
        // byte; no zero follows it to mark the end.
        EXPECT_EQ(s.NameHBA, QString(forty)) << c.major;
        EXPECT_EQ(s.ShortNameHBA, "T");
        EXPECT_EQ(s.DescField(), c.expect);
        EXPECT_EQ(s.ID, 12);
        EXPECT_EQ(s.GetRealheight(), 50);
        EXPECT_EQ(m.Position(), m.Size());
    }
}

TEST(SymbolLibrary, FileWithAndWithoutHeader) {
    QTemporaryDir dir;
    TSymbolList lib;
    lib.Add(symbol(5, "Ton", "T", "tonig", "t").release());
    lib.Add(symbol(5, "Zweiter", "Z").release());
    lib.SaveToStream(dir.filePath("a.syb"));

    auto read = TSymbolList::CreateFromStream(dir.filePath("a.syb"));
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetSymbol(5)->NameHBA, "Ton"); // the first of two with the same ID

    // headerless version-1 file: the list from offset 0, fixed names, 16-bit numbers, no DescField
    TMemoryStream old;
    old.WriteBool(true);
    old.WriteInt16(1);
    old.WriteByte(7);
    old.WriteBuffer("TSymbol", 7);
    // The name is converted first because the length byte counts ANSI bytes: the umlaut is one
    // byte in Windows-1252 but two in UTF-8.
    writeOldSymbol(old, 9, ToWin1252(QString::fromUtf8("Geschiebemergel ü")), false, true);
    old.SaveToFile(dir.filePath("old.syb"));
    // The lambda keeps the old format in force for this one read only. The version globals checked
    // below must be back at 4.0 once the library is loaded.
    auto v1 = [&] {
        TFileFormatGuard f(1, 0);
        return TSymbolList::CreateFromStream(dir.filePath("old.syb"));
    }();
    ASSERT_EQ(v1->Count(), 1);
    EXPECT_EQ(v1->Symbol(0)->NameHBA, QString::fromUtf8("Geschiebemergel ü"));
    EXPECT_EQ(v1->Symbol(0)->DescField(), sfSoilDesc);
    EXPECT_EQ(SymbolFileVersionMajor, 4);
    EXPECT_EQ(SymbolFileVersionMinor, 0);

    TMemoryStream tiny(test::Hex("12 4b 6f"));
    TSymbolList l;
    EXPECT_THROW(l.ReadData(tiny), EReadError);
    EXPECT_THROW(TSymbolList::CreateFromStream(dir.filePath("none.syb")), EFOpenError);
}

TEST(SymbolLibrary, BytesAfterTheEndAreNotTakenSilently) {
    // a file of zeros reads as a headerless empty list followed by zeros; a library followed by zeros
    // reads whole: both with the note of what was left unread, a sound library without a word
    QTemporaryDir dir;
    TSymbolList lib;
    lib.Add(symbol(5, "Ton", "T").release());
    lib.SaveToStream(dir.filePath("a.syb"));
    QFile sound(dir.filePath("a.syb"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray bytes = sound.readAll();
    // End is the offset where reading stops, with 0 standing for no message expected. For the
    // zeros it is 5: one bool and a 32-bit count of 0.
    struct Case {
        const char* Name;
        QByteArray Bytes;
        int Symbols;
        qint64 End;
    } cases[] = {{"sound.syb", bytes, 1, 0},
                 {"zeros.syb", QByteArray(4096, '\0'), 0, 5},
                 {"padded.syb", bytes + QByteArray(1000, '\0'), 1, bytes.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TMessageCapture capture;
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        test::WriteBytes(file, c.Bytes);
        const auto read = TSymbolList::CreateFromStream(file);
        EXPECT_EQ(read->Count(), c.Symbols);
        const QStringList says = c.End ? QStringList{TrailingBytesText(file, c.End, c.Bytes.size())} : QStringList();
        EXPECT_EQ(capture.Messages->Texts, says);
    }
}

TEST(SymbolLibrary, Lookups) {
    TSymbolList lib;
    lib.Add(symbol(3, "Ton", "T", "tonig", "t").release());
    lib.Add(symbol(4, "Sand", "S", "sandig", "s").release());
    lib.Add(symbol(0, "Null", "N").release());
    lib.Add(symbol(6, "Kies", "G", "", "").release());
    lib.Symbol(0)->SepShortCut = "TON";
    lib.Symbol(1)->SepShortCut = "s;MS;gs";
    lib.RebuildNameLists();

    // ID 0 finds nothing although the list holds a symbol with that ID.
    EXPECT_EQ(lib.GetSymbol(0), nullptr);
    EXPECT_EQ(lib.GetSymbol(-5), nullptr);
    EXPECT_EQ(lib.GetSymbolColor(99), clNone);
    EXPECT_EQ(lib.GetSymbolDescription(3, false, false), "t");

    bool isHBA = false;
    // A trailing # or ' is dropped before the names are compared, and isHBA reports which pair of
    // names matched. The comparison is case-sensitive, so "ton" finds nothing below.
    EXPECT_EQ(lib.FindSymbol("T#", isHBA), lib.Symbol(0));
    EXPECT_TRUE(isHBA);
    EXPECT_EQ(lib.FindSymbol("sandig'", isHBA), lib.Symbol(1));
    EXPECT_FALSE(isHBA);
    EXPECT_EQ(lib.FindSymbol("#", isHBA), nullptr); // an empty text never matches an empty name
    EXPECT_EQ(lib.FindSymbol("ton", isHBA), nullptr);

    // Both outputs start with values that the call has to change, so a lookup that leaves them
    // untouched fails.
    int32_t id = -1;
    isHBA = true;
    lib.GetSymbolByShortcut("s", id, isHBA);
    EXPECT_EQ(id, 4);
    EXPECT_FALSE(isHBA);
    lib.GetSymbolByShortcut("", id, isHBA);
    EXPECT_EQ(id, 0);

    // SEP codes ignore case, and each part between semicolons counts as a code: "ms" and "GS" both
    // find symbol 4 through "s;MS;gs". No match gives -1, whereas an empty shortcut above gives ID
    // 0.
    EXPECT_EQ(lib.GetIDFromSEP("ton"), 3);
    EXPECT_EQ(lib.GetIDFromSEP("ms"), 4);
    EXPECT_EQ(lib.GetIDFromSEP("GS"), 4);
    EXPECT_EQ(lib.GetIDFromSEP(""), -1);
    EXPECT_EQ(lib.GetIDFromSEP("x"), -1);
    EXPECT_EQ(lib.GetSEPDesc(4), "s");

    TPatternStruc pattern;
    pattern[0].Pattern = 77; // names no symbol: leaves no gap
    pattern[1].Pattern = 4;
    pattern[3].Pattern = 3;
    std::array<TSymbol*, 4> found;
    EXPECT_EQ(lib.GetPatternSymbols(pattern, found), 2);
    EXPECT_EQ(found[0], lib.Symbol(1));
    EXPECT_EQ(found[1], lib.Symbol(0));
    EXPECT_EQ(found[2], nullptr);

    // The lists are sorted, not in order of insertion. Symbols without an NBA name are left out of
    // that list, so four symbols give two entries.
    EXPECT_EQ(lib.HBA1Stringlist.ToStringList(), (QStringList{"Kies", "Null", "Sand", "Ton"}));
    EXPECT_EQ(lib.HBA2StringList.Count(), 4);
    EXPECT_EQ(lib.NBAStringList.ToStringList(), (QStringList{"sandig", "tonig"}));
}

TEST(SymbolLibrary, SignsAndWords) {
    TSymbolList lib;
    lib.Add(symbol(3, "Ton", "T", "tonig", "t").release());
    lib.Add(symbol(4, "Sand", "S", "sandig", "s").release());
    lib.Add(symbol(5, "Kies mit G", "G").release()); // the long name holds its own sign as a word
    // A sign followed by ' becomes "schwach" and one followed by # becomes "stark", placed before
    // the name. Commas and spaces pass through unchanged.
    struct { const char* shortText; const char* longText; } cases[] = {
        {"T, s, t'", "Ton, sandig, schwach tonig"},
        {"S, t#", "Sand, stark tonig"},
        {"Sand", "Sand"},     // the sign S is followed by a letter
        {"T T", "Ton Ton"},
        {"", ""},
    };
    for (auto c : cases) EXPECT_EQ(lib.ParseToLongText(c.shortText), c.longText) << c.shortText;
    EXPECT_EQ(lib.ParseToShortText("Ton, sandig, schwach tonig"), "T, s, t'");
    EXPECT_EQ(lib.ParseToShortText("Sand, stark tonig"), "S, t#");
    // terminates although each replacement holds the sign again
    EXPECT_EQ(lib.ParseToLongText("G"), "Kies mit G");
    EXPECT_EQ(lib.ParseToShortText("Kies mit G"), "G");
}

TEST(SymbolLibrary, SepTableInTheDataFolder) {
    QTemporaryDir dir;
    // The data folder is global, so it is saved here and restored at the end, before later tests
    // look for files in it.
    QString saved = DataFolder();
    SetDataFolder(dir.path() + "/");
    TSymbolList lib;
    lib.Add(symbol(3, "Ton", "T").release());
    lib.Add(symbol(3, "Ton2", "T2").release());
    lib.Add(symbol(4, "Sand", "S").release());
    EXPECT_FALSE(lib.ReadSEPTable()); // no table yet
    lib.Symbol(0)->SepShortCut = "TON";
    lib.Symbol(2)->SepShortCut = "S;MS";
    EXPECT_TRUE(lib.CreateSEPTable());
    QFile f(TSymbolList::SEPTableFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only symbols with a code get a row, so Ton2 is missing. A symbol's codes stay together in
    // one row, before the tab and the ID.
    EXPECT_EQ(f.readAll(), QByteArray("TON\t3\r\nS;MS\t4\r\n"));
    f.close();

    // the table sets the codes of a fresh library; bad lines are skipped, a line without TAB is the ID
    TStringList lines;
    lines.SetText("U\t3\nkaputt\t\n\nquatsch\n4\n");
    lines.SaveToFile(TSymbolList::SEPTableFileName());
    TSymbolList fresh;
    fresh.Add(symbol(3, "Ton", "T").release());
    fresh.Add(symbol(3, "Ton2", "T2").release());
    fresh.Add(symbol(4, "Sand", "S").release());
    // The old code is set so that the test can tell an emptied code from one that was never
    // touched.
    fresh.Symbol(2)->SepShortCut = "alt";
    EXPECT_TRUE(fresh.ReadSEPTable());
    EXPECT_EQ(fresh.Symbol(0)->SepShortCut, "U"); // the first symbol with the ID
    EXPECT_EQ(fresh.Symbol(1)->SepShortCut, "");
    EXPECT_EQ(fresh.Symbol(2)->SepShortCut, ""); // "4" alone: symbol 4, empty code
    SetDataFolder(saved);
}
