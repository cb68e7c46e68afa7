/*
 * Checks one soil layer through its stored bytes, its texts, its patterns and its table row. The
 * byte tests load hex dumps into a blank layer and compare fields, the stream position and the
 * bytes written back. The text and pattern tests rely on a coupling: while CreateDescription is
 * on, a pattern setter rewrites the first line of a text, so tests that need independent values
 * switch it off first. Many expectations depend on globals such as LongDescription, TextInKlammern
 * and ColorPrint, which must be set before the call that reads them. Pattern numbers such as 1 for
 * Sand and 2 for Kies come from the library the tests run against.
 */
#include "column_fixture.h"
#include "core/column/layer.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/settings/user_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <cmath>

using namespace kv;

namespace {

using LayerTest = test::ColumnTest;

// Turns the dumped fields into one text, so two layers can be compared in a single check and a
// failure shows the differing field.
QString dump(const TObject& O) {
    TObjectDumper d;
    O.DumpFields(d);
    return d.Text();
}

// The braces start the set with its flags off, so a field left out of On stays out of the
// description.
TDescOpt options(std::initializer_list<TLayerFields> On) {
    TDescOpt o{};
    for (TLayerFields f : On)
        o[f] = true;
    return o;
}

// A 7.1 record: depths 2.5 and 1.0, Name "Sand", the other eight texts empty, SoilClass "3",
// patterns 1, -1, 4, -1, only-left 1 and 0, Row3 empty, UserInt1 7, UserInt2 0, list entry -1,
// UserDouble1 1.5, two empty user texts, Stratigraphie "Holozän", StratAb "qh".
const char* const kRecord71 =
    "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
    "04 00 00 00 53 00 61 00 6e 00 64 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "01 00 00 00 33 00"
    "01 00 00 00 ff ff ff ff 04 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00"
    "00 00 00 00"
    "07 00 00 00 00 00 00 00 ff ff ff ff"
    "00 00 00 00 00 00 f8 3f"
    "00 00 00 00 00 00 00 00"
    "07 00 00 00 48 00 6f 00 6c 00 6f 00 7a 00 e4 00 6e 00"
    "02 00 00 00 71 00 68 00";

// One stored layer in an older layout. Only the texts whose result depends on the version have an
// expected value here; depths, patterns and user values are the same for the whole table and are
// checked directly in the loop.
struct OldRecord {
    const char* Name;
    uint16_t Major, Minor;
    const char* Hex;
    QString ExpectedName, ExpectedClass, ExpectedStrat, ExpectedStratAb;
};

// The records describe the same layer, so a difference in the result comes from the layout. A
// count that is wrong for one version shifts the fields behind it: reading the 1.0 name, 04 53 61
// 6e 64, with a four-byte count would take three letters as part of the length.
const OldRecord kOldRecords[] = {
    // 6.4: 8-bit strings, Stratigraphie but no StratAb.
    {"6.4", 6, 4,
     "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
     "04 00 00 00 53 61 6e 64"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
     "01 00 00 00 33"
     "01 00 00 00 ff ff ff ff 04 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00"
     "00 00 00 00"
     "07 00 00 00 00 00 00 00 ff ff ff ff"
     "00 00 00 00 00 00 f8 3f"
     "00 00 00 00 00 00 00 00"
     "07 00 00 00 48 6f 6c 6f 7a e4 6e",
     "Sand", "3", QStringLiteral("Holozän"), ""},
    // 5.0: the name override "Kies" with a non-zero byte replaces Name; no stratigraphy.
    {"5.0 override", 5, 0,
     "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
     "04 00 00 00 53 61 6e 64"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
     "01 00 00 00 33"
     "01 00 00 00 ff ff ff ff 04 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00"
     "04 00 00 00 4b 69 65 73 01"
     "00 00 00 00"
     "07 00 00 00 00 00 00 00 ff ff ff ff"
     "00 00 00 00 00 00 f8 3f"
     "00 00 00 00 00 00 00 00",
     "Kies", "3", "", ""},
    // 5.0: an override whose byte is 0 is read and dropped.
    {"5.0 no override", 5, 0,
     "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
     "04 00 00 00 53 61 6e 64"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
     "01 00 00 00 33"
     "01 00 00 00 ff ff ff ff 04 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00"
     "04 00 00 00 4b 69 65 73 00"
     "00 00 00 00"
     "07 00 00 00 00 00 00 00 ff ff ff ff"
     "00 00 00 00 00 00 f8 3f"
     "00 00 00 00 00 00 00 00",
     "Sand", "3", "", ""},
    // 2.0: no SoilClass.
    {"2.0", 2, 0,
     "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
     "04 00 00 00 53 61 6e 64"
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
     "01 00 00 00 ff ff ff ff 04 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00"
     "00 00 00 00 00"
     "00 00 00 00"
     "07 00 00 00 00 00 00 00 ff ff ff ff"
     "00 00 00 00 00 00 f8 3f"
     "00 00 00 00 00 00 00 00",
     "Sand", "", "", ""},
    // 1.x: short strings, 16-bit pattern values (-1 stays -1), full-width user numbers.
    {"1.0", 1, 0,
     "00 00 00 00 00 00 04 40  00 00 00 00 00 00 f0 3f"
     "04 53 61 6e 64  00 00 00 00 00 00 00 00"
     "01 00 ff ff 04 00 ff ff 01 00 00 00"
     "00 00"
     "00"
     "07 00 00 00 00 00 00 00 ff ff ff ff"
     "00 00 00 00 00 00 f8 3f"
     "00 00",
     "Sand", "", "", ""},
};

} // namespace

// The globals are set before the layers are built, because a new layer is expected to start from
// them: 250 from DefaultScale and the left-only flag from MSTAlwaysLeft. An explicit scale, 100
// for the second layer, wins over the default.
TEST_F(LayerTest, NewLayerDefaults) {
    MSTAlwaysLeft = true;
    DefaultScale = 250;
    TLayer l;
    EXPECT_EQ(l.HelpID(), 1690);
    EXPECT_EQ(l.Scale(), 250);
    EXPECT_EQ(l.HBA1(), -1);
    EXPECT_EQ(l.NBA2(), -1);
    EXPECT_TRUE(l.HBA1OnlyLeft());
    EXPECT_EQ(l.UserListIndex(), -1);
    // An unset decimal is NaN, which is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(l.UserDouble1()));
    // The constructor takes the scale, then the upper depth, then the lower one. The stored record
    // has the two depths the other way round, 2.5 before 1.0.
    TLayer w(100, 1.0, 2.5);
    EXPECT_EQ(w.SndDepth(), 1.0);
    EXPECT_EQ(w.Depth(), 2.5);
    EXPECT_EQ(w.Scale(), 100);
}

TEST_F(LayerTest, Record71ReadsAndWritesTheSameBytes) {
    TMemoryStream in = test::HexStream(kRecord71);
    TLayer l{TBlank{}};
    l.Load(in);
    // Ending exactly at the end shows that the load took neither too few nor too many bytes.
    // Without this check a field left unread at the tail would pass unnoticed.
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(l.Name(), "Sand");
    EXPECT_EQ(l.SoilClass(), "3");
    EXPECT_EQ(l.HBA1(), 1);
    EXPECT_EQ(l.HBA2(), -1);
    EXPECT_EQ(l.NBA1(), 4);
    EXPECT_TRUE(l.HBA1OnlyLeft());
    EXPECT_EQ(l.UserInt1(), 7);
    EXPECT_EQ(l.UserDouble1(), 1.5);
    EXPECT_EQ(l.Stratigraphie(), QStringLiteral("Holozän"));
    EXPECT_EQ(l.StratAb(), "qh");
    TMemoryStream out;
    l.Store(out);
    // The expected text goes through Hex and ToHex as well, which evens out the uneven spacing of
    // the constant before the comparison.
    EXPECT_EQ(test::ToHex(out.Data()), test::ToHex(test::Hex(kRecord71)));
}

// Uses different values for neighbouring fields of the same type, such as patterns 1 to 4, so that
// two fields swapped between writing and reading show up in the dump.
TEST_F(LayerTest, EveryFieldSurvivesTheObjectRecord) {
    TLayer l(100, 0.35, 4.2);
    l.SetName(QStringLiteral("Sand, kiesig,\r\nmitteldicht"));
    l.SetRemark(QStringLiteral("Bemerkung <1> & \"2\""));
    l.SetCondMaterial("feucht");
    l.SetCondProgress("leicht zu bohren");
    l.SetColor("braun");
    l.SetUsualName("Mutterboden");
    l.SetGeoName("Auelehm");
    l.SetSoilGroup("SE,SU");
    l.SetLimeCont("+");
    l.SetSoilClass("3,4");
    l.SetRow3("Kernverlust");
    // Must come before the pattern setters. With it on, they would replace the first line of the
    // name set above.
    CreateDescription = false;
    l.SetHBA1(1);
    l.SetHBA2(2);
    l.SetNBA1(3);
    l.SetNBA2(4);
    l.SetHBA1OnlyLeft(true);
    l.SetUserInt1(-12);
    l.SetUserInt2(99);
    l.SetUserListIndex(2);
    l.SetUserDouble1(3.25);
    // The euro sign does not exist in Latin-1, so this text survives only if strings are stored
    // with wider characters.
    l.SetUserStr1(QStringLiteral("ä€"));
    l.SetUserStr2("x");
    l.SetStratigraphie("Pleistozän");
    l.SetStratAb("qp");
    TMemoryStream s;
    WriteObjectToStream(&l, s);
    // Writing leaves the position behind the record, so it has to go back to the start before
    // reading.
    s.SetPosition(0);
    auto back = ReadObjectAs<TLayer>(s);
    EXPECT_EQ(dump(*back), dump(l));
    // Guards the comparison above: two dumps that both lacked the name would also be equal. It
    // also fixes that a line break is dumped in escaped form.
    EXPECT_TRUE(dump(l).contains("Name = \"Sand, kiesig,\\r\\nmitteldicht\"")) << dump(l).toStdString();
}

TEST_F(LayerTest, OlderLayoutsReadAsTheirVersionSays) {
    for (const OldRecord& r : kOldRecords) {
        SCOPED_TRACE(r.Name);
        TMemoryStream in = test::HexStream(r.Hex);
        TLayer l{TBlank{}};
        {
            // The version is global state, not part of the record, so the guard has to live around
            // Load. Its inner block ends before the checks, and the current version is back before
            // the next record is set up.
            TFileFormatGuard guard(r.Major, r.Minor);
            l.Load(in);
        }
        // Matters most for the dropped name override: its bytes have to be consumed even though
        // the name stays Sand.
        EXPECT_EQ(in.Position(), in.Size());
        EXPECT_EQ(l.Depth(), 2.5);
        EXPECT_EQ(l.SndDepth(), 1.0);
        EXPECT_EQ(l.Name(), r.ExpectedName);
        EXPECT_EQ(l.SoilClass(), r.ExpectedClass);
        EXPECT_EQ(l.HBA1(), 1);
        EXPECT_EQ(l.HBA2(), -1);
        EXPECT_EQ(l.NBA1(), 4);
        EXPECT_EQ(l.NBA2(), -1);
        EXPECT_TRUE(l.HBA1OnlyLeft());
        EXPECT_FALSE(l.HBA2OnlyLeft());
        EXPECT_EQ(l.UserInt1(), 7);
        EXPECT_EQ(l.UserListIndex(), -1);
        EXPECT_EQ(l.UserDouble1(), 1.5);
        EXPECT_EQ(l.Stratigraphie(), r.ExpectedStrat);
        EXPECT_EQ(l.StratAb(), r.ExpectedStratAb);
    }
    EXPECT_TRUE(FileAtLeast71); // the guard set the flags back
}

// A record that ends early must raise EReadError, not yield a half-filled layer or another kind of
// exception.
TEST_F(LayerTest, ATruncatedRecordFailsWithAReadError) {
    std::vector<uint8_t> bytes = test::Hex(kRecord71);
    // The cuts fall at different kinds of places: 4 is inside the first depth, 20 is just behind
    // the character count of the name (two depths of 8 bytes plus 4), and the last one halves the
    // final character of the record.
    for (size_t cut : {size_t(4), size_t(20), bytes.size() - 1}) {
        TMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        TLayer l{TBlank{}};
        EXPECT_THROW(l.Load(in), EReadError) << cut;
    }
    // a string count far beyond the stream
    TMemoryStream huge = test::HexStream("00 00 00 00 00 00 04 40 00 00 00 00 00 00 f0 3f ff ff ff 7f 41 00");
    // The count ff ff ff 7f means 2147483647 characters, but only one 16-bit character follows.
    // The load has to end in EReadError here too, so a failed allocation of that size would not
    // pass.
    TLayer l{TBlank{}};
    EXPECT_THROW(l.Load(huge), EReadError);
}

// The description is the name, then a comma and a line break, then the chosen fields joined by a
// comma and a space. Lime content appears as a word, not as the stored sign.
TEST_F(LayerTest, DescriptionAppendsTheChosenFields) {
    TLayer l;
    l.SetName("Sand");
    l.SetRemark("mit Wurzeln");
    l.SetLimeCont("+");
    l.SetSoilClass("3");
    EXPECT_EQ(l.Description(), "Sand"); // no options callback
    l.DescFunc = [] { return options({lfRemark, lfLimeCont}); };
    EXPECT_EQ(l.Description(), "Sand,\r\nmit Wurzeln, kalkhaltig");
    EXPECT_EQ(l.ListName(), l.Description());
    // This value contributes no word, and its separator must vanish with it.
    l.SetLimeCont("+++");
    EXPECT_EQ(l.Description(), "Sand,\r\nmit Wurzeln");
    // The flags carry no order, so lime content comes before the soil class although it is listed
    // last here. Colour is chosen but empty and leaves no stray comma.
    l.DescFunc = [] { return options({lfColor, lfSoilClass, lfLimeCont}); };
    l.SetLimeCont("0");
    EXPECT_EQ(l.Description(), "Sand,\r\nkalkfrei, Bodenklasse 3");
    l.DescFunc = [] { return options({lfColor}); }; // nothing to add
    EXPECT_EQ(l.Description(), "Sand");
}

// A pattern change replaces only the first line of the name; the text behind the first line break
// is kept. Main soils come first, secondary ones follow after commas.
TEST_F(LayerTest, PatternsBuildTheFirstLine) {
    TLayer l;
    l.SetName("alt\r\nzweite Zeile");
    l.SetHBA1(1);
    EXPECT_EQ(l.Name(), "Sand\r\nzweite Zeile");
    l.SetHBA2(2);
    l.SetNBA1(3);
    l.SetNBA2(4);
    EXPECT_EQ(l.Name(), "Sand und Kies, schluffig, tonig\r\nzweite Zeile");
    // Changing these globals does not touch a name already built, so the rebuild has to be asked
    // for. The short form then gives S/G, u, t.
    LongDescription = false;
    HBASeparator = "/";
    l.RebuildDescription();
    EXPECT_EQ(l.Name(), "S/G, u, t\r\nzweite Zeile");
    // The text made directly from the patterns joins the main soils with a plus sign in short
    // form, whatever HBASeparator says, and leaves the name as it is.
    EXPECT_EQ(l.GetDescriptonFromGraph(), "S+G, u, t");
    LongDescription = true;
    EXPECT_EQ(l.GetDescriptonFromGraph(), "Sand und Kies, schluffig, tonig");
    // From here a setter still changes the pattern but no longer the name, so the short text from
    // the last rebuild stays.
    CreateDescription = false;
    l.SetHBA1(2);
    EXPECT_EQ(l.Name(), "S/G, u, t\r\nzweite Zeile");
}

TEST_F(LayerTest, RepeatedPatternChangesKeepTheRestOfTheName) {
    // The displayed description carries the option fields; they must never end up in Name.
    TLayer l;
    // The second line is the part at risk: it has to come through five rebuilds once and
    // unchanged.
    l.SetName("Sand\r\nmit Holzresten");
    l.SetRemark("Wurzeln");
    l.SetColor("braun");
    l.DescFunc = [] { return options({lfRemark, lfColor}); };
    // Repetition makes a leak visible. If a rebuild started from the displayed description, remark
    // and colour would be added to the name again with each step. The last number is 2, so the
    // first line ends as Kies.
    for (int32_t id : {2, 3, 1, 4, 2})
        l.SetHBA1(id);
    EXPECT_EQ(l.Name(), "Kies\r\nmit Holzresten");
    EXPECT_EQ(l.Description(), "Kies\r\nmit Holzresten,\r\nWurzeln, braun");
    // The same rule for a name without a line break, where the whole text is the first line and
    // there is no rest to cut off at.
    TLayer single;
    single.DescFunc = l.DescFunc;
    single.SetRemark("Wurzeln");
    single.SetName("Sand");
    single.SetHBA1(1);
    single.SetNBA1(3);
    EXPECT_EQ(single.Name(), "Sand, schluffig");
}

TEST_F(LayerTest, DescriptionGoesWhereTheSymbolSays) {
    TLayer l;
    l.SetName("Beschreibung");
    // The break is a bare line feed, unlike the CR LF used elsewhere. It must count as the end of
    // the first line and be kept as it is.
    l.SetUsualName("alt\nRest");
    l.SetHBA1(7); // Mutterboden describes the usual name
    EXPECT_EQ(l.Name(), "Beschreibung");
    EXPECT_EQ(l.UsualName(), "Mutterboden\nRest");
    l.SetHBA1(999); // not in the library: nothing happens
    EXPECT_EQ(l.UsualName(), "Mutterboden\nRest");
    EXPECT_EQ(l.Name(), "Beschreibung");
}

// The reverse direction: words or short signs in a text select the patterns. Main soils and
// secondary soils fill their two slots separately, in the order of the text.
TEST_F(LayerTest, TextToGraphicFindsPatternsInTheWords) {
    TLayer l;
    l.SetName("unverändert");
    l.TextToGraphic("Sand, Kies, Ton, schluffig, tonig, kiesig");
    EXPECT_EQ(l.HBA1(), 1);
    EXPECT_EQ(l.HBA2(), 2); // the third main soil is ignored
    EXPECT_EQ(l.NBA1(), 3);
    EXPECT_EQ(l.NBA2(), 4);
    EXPECT_EQ(l.Name(), "unverändert"); // no rebuild
    // With this off, the part in brackets is skipped: S gives 1 and u' gives 3. The slots filled
    // by the previous call must be emptied, so HBA2 goes from 2 back to -1.
    TextInKlammern = false;
    l.TextToGraphic("S (G, t) u'");
    EXPECT_EQ(l.HBA1(), 1);
    EXPECT_EQ(l.HBA2(), -1);
    EXPECT_EQ(l.NBA1(), 3);
    EXPECT_EQ(l.NBA2(), -1);
    // Now the bracket counts: G becomes the second main soil, 2, and t comes before u', so the
    // first secondary slot gets 4.
    TextInKlammern = true;
    l.TextToGraphic("S (G, t) u'");
    EXPECT_EQ(l.HBA2(), 2);
    EXPECT_EQ(l.NBA1(), 4);
    // An empty text also clears, rather than keeping the pattern found before.
    l.TextToGraphic("");
    EXPECT_EQ(l.HBA1(), -1);
}

// The left button is required. Shift then moves the drop to the second slot of a pair and Ctrl
// moves it to the secondary pair, so both together reach slot 3. Alt, or a missing left button,
// makes the drop do nothing.
TEST_F(LayerTest, DroppedPatternGoesToTheSlotOfTheKeys) {
    CreateDescription = false;
    struct {
        TShiftState shift;
        int slot; // 0..3 = HBA1, HBA2, NBA1, NBA2; -1 nothing
    } const cases[] = {
        {ssLeft, 0},          {ssLeft | ssShift, 1}, {ssLeft | ssCtrl, 2}, {ssLeft | ssShift | ssCtrl, 3},
        {ssLeft | ssAlt, -1}, {ssRight, -1},         {ssShift, -1}};
    for (const auto& c : cases) {
        // A fresh layer per case keeps an earlier drop from filling a slot that should still be
        // -1.
        TLayer l;
        l.SetBA(5, c.shift);
        // Reading back the four slots, not just the chosen one, also catches a drop that lands in
        // two places. For slot -1 no index matches, so -1 is expected throughout.
        const int32_t got[] = {l.HBA1(), l.HBA2(), l.NBA1(), l.NBA2()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], i == c.slot ? 5 : -1) << int(c.shift) << " slot " << i;
    }
}

// Pattern 61 fills the full width only while it stands alone and is not limited to the left.
// Beside other patterns it keeps to the left, entry 1 stays empty, and the others share the
// remaining two entries.
TEST_F(LayerTest, SoilPatternKeepsPattern61OnTheLeft) {
    CreateDescription = false;
    TLayer l;
    l.SetHBA1(61);
    EXPECT_EQ(l.SoilPattern()[0].PosPattern, poFull);
    l.SetHBA1OnlyLeft(true);
    EXPECT_EQ(l.SoilPattern()[0].PosPattern, poLeft);
    l.SetHBA1OnlyLeft(false);
    l.SetHBA2(2);
    l.SetNBA1(3);
    l.SetNBA2(4);
    // Three further patterns compete for entries 2 and 3. HBA2 and NBA1 come first, so NBA2,
    // pattern 4, is left out.
    TPatternStruc p = l.SoilPattern();
    EXPECT_TRUE((p[0].PosPattern == poLeft && p[0].Pattern == 61));
    EXPECT_EQ(int32_t{p[1].Pattern}, 0);
    EXPECT_EQ(int32_t{p[2].Pattern}, 2);
    EXPECT_EQ(int32_t{p[3].Pattern}, 3);
    EXPECT_EQ(p[3].PosPattern, poRight);
    // Removing HBA2 moves the secondary patterns up: 3 takes entry 2, and 4 now finds room in
    // entry 3.
    l.SetHBA2(-1);
    p = l.SoilPattern();
    EXPECT_EQ(int32_t{p[2].Pattern}, 3);
    EXPECT_EQ(int32_t{p[3].Pattern}, 4);
    // an ordinary layer
    TLayer o;
    o.SetHBA1(1);
    o.SetHBA2(2);
    o.SetHBA2OnlyLeft(true);
    o.SetNBA1(3);
    p = o.SoilPattern();
    EXPECT_EQ(p[1].PosPattern, poLeft);
    EXPECT_EQ(p[2].PosPattern, poRight);
    // and back through the writer
    TLayer w;
    // The writer has to derive the flag from the position: poLeft in entry 1 sets HBA2OnlyLeft
    // again. The unused last entry comes back as -1, not as pattern 0.
    w.SetSoilPattern(p);
    EXPECT_EQ(w.HBA1(), 1);
    EXPECT_TRUE(w.HBA2OnlyLeft());
    EXPECT_EQ(w.NBA1(), 3);
    EXPECT_EQ(w.NBA2(), -1);
}

// The percentage is the share of the left colour. A secondary soil normally leaves it 70; words or
// signs in the name shift that to 80 for weak and 60 for strong.
TEST_F(LayerTest, FillColours) {
    // The names in the table are the input for the strength of the secondary soil, so the patterns
    // must not write their own words into them.
    CreateDescription = false;
    const TColor sand = RGBColor(255, 220, 0), kies = RGBColor(160, 160, 160),
                 schluff = RGBColor(150, 100, 50);
    // In the strong case with equal main colours the usual 60 is raised to 70. Rock 305 ignores a
    // second main soil, but shares half the width with a secondary one.
    struct Case {
        const char* what;
        int32_t hba1, hba2, nba1, nba2;
        const char* name;
        int32_t pct;
        TColor left, right;
    } const cases[] = {
        {"one pattern", 1, -1, -1, -1, "", 100, sand, clNone},
        {"two colours", 1, 2, -1, -1, "", 50, sand, kies},
        {"secondary", 1, -1, 3, -1, "", 70, sand, schluff},
        {"weak secondary", 1, -1, 3, -1, "Sand, u'", 80, sand, schluff},
        {"weak secondary by word", 1, -1, 3, -1, "Sand, schwach schluffig", 80, sand, schluff},
        {"strong secondary", 1, -1, 3, -1, "Sand, stark schluffig", 60, sand, schluff},
        {"second secondary only", 1, -1, -1, 4, "", 80, sand, RGBColor(160, 60, 40)},
        {"same main colours, weak", 1, 1, 3, -1, "u'", 80, sand, schluff},
        {"same main colours, strong: at least 70", 1, 1, 3, -1, "u#", 70, sand, schluff},
        {"rock with second main soil", 305, 2, -1, -1, "", 100, RGBColor(0, 0, 255), clNone},
        {"rock with a secondary", 305, -1, 3, -1, "", 50, RGBColor(0, 0, 255), schluff},
        {"fill with others", 61, -1, 3, -1, "", 50, clBlack, schluff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLayer l;
        l.SetHBA1(c.hba1);
        l.SetHBA2(c.hba2);
        l.SetNBA1(c.nba1);
        l.SetNBA2(c.nba2);
        l.SetName(QString::fromUtf8(c.name));
        int32_t pct = 0;
        TColor left = 0, right = 0;
        ColorPrint = true;
        l.DetermineColors(pct, left, right);
        EXPECT_EQ(pct, c.pct);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        // The variables still hold the coloured result of the call before, so this also shows that
        // the outputs are overwritten when colour printing is off.
        ColorPrint = false;
        l.DetermineColors(pct, left, right);
        EXPECT_EQ(pct, 100);
        EXPECT_EQ(left, clNone);
        EXPECT_EQ(right, clNone);
    }
}

TEST_F(LayerTest, GroupAndClassColumns) {
    TLayer l;
    EXPECT_EQ(l.GetSoilGroupLength(), 0);
    EXPECT_EQ(l.GetSoilClassLength(), 0);
    l.SetSoilGroup("SE,SU");
    l.SetSoilClass("3,4");
    EXPECT_EQ(l.GetSoilGroupLength(), 160);
    EXPECT_EQ(l.GetSoilClassLength(), 80);
    // The widths are powers of two, so the sum tells which column went missing: 63 needs each one
    // once, and 59, for example, would mean the right sign column was not added.
    l.SetDepthWidth(1);
    l.SetProfilWidth(2);
    l.SetSignWidthRight(4);
    l.SetDescWidth(8);
    l.SetGroupWidth(16);
    l.SetClassWidth(32);
    EXPECT_EQ(l.TotalWidth(), 63);
}

TEST_F(LayerTest, TableRowRoundTripAndRefusedIntegers) {
    // The field list is shared between tests. It is reset here to start from known fields, and
    // again at the end so that the three list entries do not reach other tests.
    ResetFieldsList();
    auto* list = dynamic_cast<TUserListField*>(FieldsList().FieldByRegName("List"));
    ASSERT_NE(list, nullptr);
    list->SetStrings({"rot", "grün", "blau"});
    auto messages = std::make_unique<THeadlessMessages>();
    // The pointer is taken before ownership moves to the message service. It is valid only until
    // the previous service is put back, so the recorded texts are read before that.
    THeadlessMessages* seen = messages.get();
    auto previous = SetMessageService(std::move(messages));

    TLayer l(100, 0, 2.5);
    l.SetName("Sand");
    l.SetUserListIndex(1);
    l.SetUserInt1(5);
    l.SetUserInt2(-3);
    // Cell 0 belongs to the caller. The layer appends its own 19 cells behind it, starting with
    // the lower depth in cell 1.
    QStringList row{"Zeile"};
    l.ToStrings(&row);
    ASSERT_EQ(row.size(), 20);
    EXPECT_EQ(row[0], "Zeile");
    // Numbers in cells follow the current format settings, so the expected text is made with
    // FloatToStr instead of a fixed decimal sign.
    EXPECT_EQ(row[1], FloatToStr(2.5));
    EXPECT_EQ(row[16], QStringLiteral("grün"));
    EXPECT_EQ(row[17], "5");
    EXPECT_EQ(row[19], ""); // not set

    // One row mixes good and bad cells on purpose: a refused cell must not stop the later ones
    // from being taken over.
    row[1] = "tief";
    row[2] = "Kies";
    row[16] = "gelb";
    row[17] = "abc";
    row[18] = "42";
    row[19] = FloatToStr(1.75);
    l.FromStrings(&row);
    EXPECT_EQ(l.Depth(), 2.5); // no number: refused, kept, reported naming the cell
    EXPECT_EQ(l.Name(), "Kies");
    EXPECT_EQ(l.UserListIndex(), -1); // not in the list
    EXPECT_EQ(l.UserInt1(), 5);       // refused, kept, reported
    EXPECT_EQ(l.UserInt2(), 42);
    EXPECT_EQ(l.UserDouble1(), 1.75);
    // Two messages for three unusable cells: the unknown list entry gelb becomes -1 silently,
    // while the depth and the integer are reported.
    ASSERT_EQ(seen->Texts.size(), 2);
    EXPECT_TRUE(seen->Texts[0].contains("tief"));
    EXPECT_TRUE(seen->Texts[0].contains("\"Tiefe [m]\""));
    EXPECT_TRUE(seen->Texts[1].contains("abc"));
    EXPECT_EQ(seen->Kinds[0], TMsgKind::Warning);
    EXPECT_EQ(seen->Kinds[1], TMsgKind::Warning);
    // a decimal that is no number keeps the value; an empty cell clears it
    row[1] = FloatToStr(2.5);
    // Together with the depth these cells are valid again, so the count of 3 below can only come
    // from the bad decimal.
    row[17] = "5";
    row[19] = "x";
    l.FromStrings(&row);
    EXPECT_EQ(l.UserDouble1(), 1.75);
    EXPECT_EQ(seen->Texts.size(), 3);
    row[19] = "";
    l.FromStrings(&row);
    EXPECT_TRUE(std::isnan(l.UserDouble1()));
    // A missing row must be accepted in both directions without touching the layer or crashing.
    l.FromStrings(nullptr);
    l.ToStrings(nullptr);
    SetMessageService(std::move(previous));
    ResetFieldsList();
}
