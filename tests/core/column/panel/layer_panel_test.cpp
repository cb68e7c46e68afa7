// The layer's inspector panels: what SetupPanel shows of a layer, what ReadPanel takes back, and the
// choice lists they offer.

#include "core/column/column_fixture.h"
#include "core/column/layer.h"
#include "core/settings/choice_lists.h"
#include "core/settings/stratigraphy_files.h"
#include "core/settings/user_fields.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <cmath>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// Tests carry a TLayer's values through a TInspectorBar and back. SetupPanel writes the layer's
// fields into the captions, texts, flags and choices of the bar's items; a test then changes
// items, marks them edited and calls ReadPanel, which writes them into the layer. The choice lists
// and the user field list are globals, so the fixture fills or resets them before a test and
// clears them after it. Panel 0 holds the description, panel 1 the patterns and the stratigraphy,
// panel 3 the user fields, and the tests address items by these fixed positions.
class LayerPanel : public test::ColumnTest {
protected:
    // The files must exist before LoadChoiceLists reads them. If the folder cannot be made, the
    // ASSERT leaves SetUp and GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        ColumnTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        test::WriteBytes(dir.filePath(u"Farben.txt"_s), "wei\xc3\x9f\r\ngrau\r\n");
        test::WriteBytes(dir.filePath(u"Bohrgut.txt"_s), "trocken\r\nfeucht\r\nnass\r\n");
        test::WriteBytes(dir.filePath(u"Vorgang.txt"_s), "leicht\r\nschwer\r\n");
        test::WriteBytes(dir.filePath(u"soilgroup.txt"_s), "SE\r\nSU\r\nTL\r\n");
        LoadChoiceLists(dir.path());
        ResetFieldsList();
    }
    // Tests enable user fields and reload lists in global objects; without this reset their
    // changes would reach the next test in the same process.
    void TearDown() override {
        ClearChoiceLists();
        ResetFieldsList();
        ColumnTest::TearDown();
    }

    /// A layer 1.00 to 2.25 m with every text set, Sand + Kies, schluffig.
    void fill(TLayer& L) {
        // Upper edge first, then lower edge. The upper edge has no item in the panels, so
        // ReadPanel has to leave it at 1.0.
        L.SetSndDepth(1.0);
        L.SetDepth(2.25);
        // Main and secondary patterns are numbered separately: 3 is "Schluff" as a main pattern
        // but "schluffig" as a secondary one. NBA2 is left unset, so its item is expected to be
        // empty.
        L.SetHBA1(1);
        L.SetHBA2(2);
        L.SetNBA1(3);
        L.SetHBA1OnlyLeft(true);
        L.SetName(u"Sand, schluffig"_s);
        L.SetRemark(u"mit Wurzeln"_s);
        L.SetCondMaterial(u"feucht"_s);
        L.SetCondProgress(u"leicht"_s);
        L.SetColor(u"braun"_s);
        L.SetUsualName(u"Mutterboden"_s);
        L.SetGeoName(u"Auelehm"_s);
        L.SetLimeCont(u"+"_s);
        L.SetSoilGroup(u"SU"_s);
        L.SetSoilClass(u"3"_s);
        L.SetRow3(u"Kernverlust"_s);
        L.SetStratigraphie(u"Holozän"_s);
    }

    QTemporaryDir dir;
    // Four panels of 14 items. The description uses items 0 to 11, which leaves spare ones that
    // SetupPanel has to hide.
    TInspectorBar bar{4, 14};
};

// What one item should hold after SetupPanel. A null choices pointer skips the comparison, while
// an empty string demands that the joined list is empty.
struct Row {
    int panel, item;
    const char* caption;
    const char* hint;
    TPropertyType type;
    const char* value;
    const char* choices; ///< the Values joined with '|'
};

// An empty first entry shows up as a leading bar: "|0|+|++" stands for four entries. No entry and
// a single empty entry both give an empty string, so Values.Count() is the check that tells them
// apart.
std::string choices(const TInspectorItem* I) {
    return I->Values.ToStringList().join(u'|').toStdString();
}

TEST_F(LayerPanel, SetupShowsTheLayerInTwoPanels) {
    TLayer L(100, 0, 0);
    fill(L);
    // These are switched on beforehand so that the checks below prove SetupPanel hides them; an
    // item that was hidden all along would prove nothing.
    bar.Panel(2)->Visible = true;
    bar.Panel(3)->Visible = true;
    bar.Panel(0)->Item(13)->Visible = true;
    L.SetupPanel(&bar);

    EXPECT_EQ(bar.HelpContext, 1690);
    EXPECT_EQ(bar.Panel(0)->Caption, "Schichtbeschreibung");
    EXPECT_EQ(bar.Panel(1)->Caption, "Graphische Darstellung");
    EXPECT_TRUE(bar.Panel(0)->Visible);
    EXPECT_TRUE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    EXPECT_FALSE(bar.Panel(3)->Visible); // no user field in use

    // A ptValues item may show a text its list lacks: "braun" is not in "weiß|grau", and "Holozän"
    // stands beside an empty list. The two flags have no text; their state is checked through
    // BoolValue after the loop.
    const Row rows[] = {
        {0, 0, "Tiefe [m]", "", ptFloat, "2.25", ""},
        {0, 1, "Beschreibung", "", ptTextButton, "Sand, schluffig", ""},
        {0, 2, "Erg. Bemerkungen", "Ergänzende Bemerkungen", ptTextButton, "mit Wurzeln", ""},
        {0, 3, "Bohrgut", "Beschaffenheit nach Bohrgut", ptValues, "feucht", "trocken|feucht|nass"},
        {0, 4, "Bohrvorgang", "Beschaffenheit nach Bohrvorgang", ptValues, "leicht", "leicht|schwer"},
        {0, 5, "Farbe", "", ptValues, "braun", "weiß|grau"},
        {0, 6, "Übliche Bezeichnung", "Übliche Bezeichnung", ptText, "Mutterboden", ""},
        {0, 7, "Geol. Bezeichnung", "Geologische Bezeichnung", ptText, "Auelehm", ""},
        {0, 8, "Kalkgehalt", "", ptValuesList, "+", "|0|+|++"},
        {0, 9, "Bodengruppe", "Bodengruppe nach DIN 18196", ptValues, "SU", "SE|SU|TL"},
        {0, 10, "Bodenklasse", "Bodenklasse nach DIN 18300", ptValues, "3", "|1|2|3|4|5|6|7"},
        {0, 11, "Bemerkungen", "Sonderprobe, Wasserführung, Bohrwerkzeug, Kernverlust, Sonstiges",
         ptTextButton, "Kernverlust", ""},
        {1, 0, "1. Hauptbodenart", "", ptValuesList, "Sand",
         "Auffüllung|Fels|Kies|Mutterboden|Sand|Schluff|Ton"},
        {1, 1, "nur linke Hälfte", "zeichnet das Symbol nur auf der linken Säulenhälfte", ptBoolean, "", ""},
        {1, 2, "2. Hauptbodenart", "", ptValuesList, "Kies", nullptr},
        {1, 3, "nur linke Hälfte", "zeichnet das Symbol nur auf der linken Säulenhälfte", ptBoolean, "", ""},
        {1, 4, "1. Nebenbodenart", "", ptValuesList, "schluffig", "kiesig|sandig|schluffig|tonig"},
        {1, 5, "2. Nebenbodenart", "", ptValuesList, "", "kiesig|sandig|schluffig|tonig"},
        {1, 6, "Stratigraphie", "", ptValues, "Holozän", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "panel " << r.panel << " item " << r.item);
        const TInspectorItem* I = bar.Panel(r.panel)->Item(r.item);
        EXPECT_EQ(I->Caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(I->Hint, QString::fromUtf8(r.hint));
        EXPECT_EQ(I->PropertyType, r.type);
        EXPECT_EQ(I->TextValue, QString::fromUtf8(r.value));
        if (r.choices) {
            EXPECT_EQ(choices(I), r.choices);
        }
        EXPECT_TRUE(I->Visible);
        EXPECT_EQ(I->Level, 0);
        // The cast goes through TObject because a void pointer keeps the bare address: a base
        // class part may lie at another address than the whole layer, and a direct cast from
        // TLayer could then compare unequal.
        EXPECT_EQ(I->Object, static_cast<void*>(static_cast<TObject*>(&L)));
    }
    EXPECT_TRUE(bar.Panel(1)->Item(1)->BoolValue);
    EXPECT_FALSE(bar.Panel(1)->Item(3)->BoolValue);
    // Item 13 was visible before the call, so a count of 12 also shows that it was hidden.
    EXPECT_EQ(bar.Panel(0)->VisibleItemCount(), 12);
    EXPECT_EQ(bar.Panel(1)->VisibleItemCount(), 7);
    // The pattern entries carry their symbols.
    EXPECT_EQ(static_cast<TSymbol*>(bar.Panel(1)->Item(0)->ValueObject())->ID, 1);
}

// At least one decimal is shown and at most two: 3.0 keeps its zero, 12.25 keeps both places, and
// 1.2349 is cut to 1.23.
TEST_F(LayerPanel, DepthShowsOneOrTwoDecimals) {
    TLayer L(100, 0, 0);
    for (auto [depth, text] :
         {std::pair{2.5, "2.5"}, {3.0, "3.0"}, {12.25, "12.25"}, {0.0, "0.0"}, {1.2349, "1.23"}}) {
        L.SetDepth(depth);
        L.SetupPanel(&bar);
        EXPECT_EQ(bar.Panel(0)->Item(0)->TextValue, text) << depth;
    }
}

TEST_F(LayerPanel, ReadPanelTakesTheEditsBack) {
    TLayer L(100, 0, 0);
    fill(L);
    L.SetupPanel(&bar);
    const QString nameBefore = L.Name();
    TInspectorPanel* p0 = bar.Panel(0);
    TInspectorPanel* p1 = bar.Panel(1);
    // The position in this array is the item's index in panel 0, so the order must follow the
    // table in the setup test. The empty text at index 8 belongs to the lime content.
    const char* texts[] = {"4.5",    "Kies, sandig", "neu", "nass", "schwer", "grau",
                           "Üblich", "Geol.",        "",    "SE",   "5",      "Wasser"};
    for (int i = 0; i < 12; ++i)
        p0->Item(i)->TextValue = QString::fromUtf8(texts[i]);
    p1->Item(0)->TextValue = u"Ton"_s;
    p1->Item(1)->BoolValue = false;
    p1->Item(2)->TextValue = u"fels"_s; // compared without regard to case
    p1->Item(3)->BoolValue = true;
    p1->Item(4)->TextValue = QString();
    p1->Item(5)->TextValue = u"tonig"_s;
    p1->Item(6)->TextValue = u"Pleistozän"_s;
    // The items were assigned directly rather than typed into, so the test marks them as edited
    // itself before reading.
    test::MarkAllEdited(bar);
    L.ReadPanel(&bar);

    EXPECT_DOUBLE_EQ(L.Depth(), 4.5);
    EXPECT_DOUBLE_EQ(L.SndDepth(), 1.0);
    EXPECT_EQ(L.Name(), "Kies, sandig");
    EXPECT_EQ(L.Remark(), "neu");
    EXPECT_EQ(L.CondMaterial(), "nass");
    EXPECT_EQ(L.CondProgress(), "schwer");
    EXPECT_EQ(L.Color(), "grau");
    EXPECT_EQ(L.UsualName(), "Üblich");
    EXPECT_EQ(L.GeoName(), "Geol.");
    EXPECT_EQ(L.LimeCont(), ""); // the empty entry clears the lime content
    EXPECT_EQ(L.SoilGroup(), "SE");
    EXPECT_EQ(L.SoilClass(), "5");
    EXPECT_EQ(L.Row3(), "Wasser");
    EXPECT_EQ(L.HBA1(), 4);
    // "fels" matches the entry "Fels", whose symbol has the ID 305. The stored value is the
    // symbol's ID and not the position in the list, where "Fels" is the second entry.
    EXPECT_EQ(L.HBA2(), 305);
    EXPECT_EQ(L.NBA1(), 0); // no entry: 0, not -1
    EXPECT_EQ(L.NBA2(), 4);
    // The flags come back as positions: an unticked box gives 0, a ticked one 1.
    EXPECT_EQ(L.PosHBA1(), 0);
    EXPECT_EQ(L.PosHBA2(), 1);
    EXPECT_EQ(L.Stratigraphie(), "Pleistozän");

    // Changing the patterns in the panel never rewrites the description, even with CreateDescription on.
    ASSERT_TRUE(CreateDescription);
    // The old name goes in together with a new main pattern in the same read. A description built
    // from the patterns would replace this text and fail the name check.
    p0->Item(1)->TextValue = nameBefore;
    p1->Item(0)->TextValue = u"Schluff"_s;
    L.ReadPanel(&bar);
    EXPECT_EQ(L.HBA1(), 3);
    EXPECT_EQ(L.Name(), nameBefore);

    // A depth that is no number keeps the depth.
    for (const char* bad : {"", "abc", "4,5x"}) {
        // The whole text must be a number: taking just the leading 4 of "4,5x" would change the
        // depth to 4 and fail.
        p0->Item(0)->TextValue = QString::fromUtf8(bad);
        L.ReadPanel(&bar);
        EXPECT_DOUBLE_EQ(L.Depth(), 4.5) << bad;
    }
}

// A pattern the panel cannot show (none set, or a symbol the library lacks) shows as an empty choice; an
// edit of another item keeps it, an edit of the pattern's own item sets the one chosen (none: 0).
TEST_F(LayerPanel, APatternThePanelCannotShowIsKeptUntilItIsChosen) {
    TLayer none(100, 0, 1.0);
    // A new layer holds -1 for a pattern never set, which differs from the 0 stored when the empty
    // choice is picked. The test depends on telling the two apart.
    ASSERT_EQ(none.HBA1(), -1);
    TLayer missing(100, 0, 1.0);
    fill(missing);
    // This has to follow fill, which sets HBA1 to 1. Neither this number nor the one for NBA2 is
    // in the symbol library.
    missing.SetHBA1(9999);
    missing.SetNBA2(8888);
    for (TLayer* L : {&none, &missing}) {
        const int32_t hba1 = L->HBA1(), hba2 = L->HBA2(), nba1 = L->NBA1(), nba2 = L->NBA2();
        // Each finished edit reads the panel and shows the layer again, so several round trips
        // happen per layer. If the empty choice were read back without an edit of its own, the
        // first unrelated edit would already turn -1 or 9999 into 0. The handler captures the
        // loop's L and is therefore set anew in each pass.
        bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) {
            L->ReadPanel(&bar);
            L->SetupPanel(&bar);
        };
        L->SetupPanel(&bar);
        EXPECT_EQ(bar.Panel(1)->Item(0)->TextValue, "");
        EXPECT_EQ(bar.Panel(1)->Item(5)->TextValue, "");
        test::TypeInto(bar, bar.Panel(0)->Item(1), u"Ton, schluffig"_s);
        // A flag has no text to type, so the test sets it and reports the edit by hand. It sits
        // next to the item of HBA2, whose pattern must stay as it was.
        bar.Panel(1)->Item(3)->BoolValue = true;
        bar.EditDone(bar.Panel(1)->Item(3));
        test::TypeInto(bar, bar.Panel(1)->Item(6), u"Pleistozän"_s);
        EXPECT_EQ(L->Name(), "Ton, schluffig");
        EXPECT_EQ(L->PosHBA2(), 1);
        EXPECT_EQ(L->Stratigraphie(), "Pleistozän");
        EXPECT_EQ(L->HBA1(), hba1);
        EXPECT_EQ(L->HBA2(), hba2);
        EXPECT_EQ(L->NBA1(), nba1);
        EXPECT_EQ(L->NBA2(), nba2);
        // Now the pattern's own item is edited: HBA1 goes from -1 or 9999 to 0, while NBA2, still
        // untouched, keeps its number.
        test::TypeInto(bar, bar.Panel(1)->Item(0), QString());
        EXPECT_EQ(L->HBA1(), 0);
        EXPECT_EQ(L->NBA2(), nba2);
    }
}

TEST_F(LayerPanel, NoBarOrNoPanelsDoesNothing) {
    TLayer L(100, 0, 1.0);
    fill(L);
    // A null bar and a bar without panels must both be accepted by both calls; reaching the checks
    // further down is the proof.
    L.SetupPanel(nullptr);
    L.ReadPanel(nullptr);
    TInspectorBar empty;
    L.SetupPanel(&empty);
    L.ReadPanel(&empty);
    // A smaller bar: the missing items are left alone, the fields they would fill keep their values.
    TInspectorBar small(2, 3);
    L.SetupPanel(&small);
    small.Panel(0)->Item(1)->TextValue = u"neu"_s;
    test::MarkAllEdited(small);
    L.ReadPanel(&small);
    EXPECT_EQ(L.Name(), "neu");
    // With three items per panel only indexes 0 to 2 exist. Row3 belongs to item 11, NBA1 to item
    // 4 and the stratigraphy to item 6, so these keep what fill gave them.
    EXPECT_EQ(L.Row3(), "Kernverlust");
    EXPECT_EQ(L.NBA1(), 3);
    EXPECT_EQ(L.Stratigraphie(), "Holozän");
}

TEST_F(LayerPanel, UserFieldsFillPanelThree) {
    TLayer L(100, 0, 1.0);
    L.SetUserInt1(42);
    L.SetUserDouble1(1.5);
    FieldsList().SetCaption(u"Eigene Felder"_s);
    // Fields 3 and 5 belong to UserInt1 and UserDouble1. Enabled fields are packed from the top,
    // so they appear as items 0 and 1; a field's index is not its item's index.
    FieldsList().Field(3)->SetCaption(u"Zähler"_s);
    FieldsList().Field(3)->SetEnabled(true);
    FieldsList().Field(5)->SetCaption(u"Wert"_s);
    FieldsList().Field(5)->SetEnabled(true);
    // Made visible beforehand, so the count of 2 below also proves that unused items are hidden.
    bar.Panel(3)->Item(5)->Visible = true;
    L.SetupPanel(&bar);

    TInspectorPanel* p3 = bar.Panel(3);
    EXPECT_TRUE(p3->Visible);
    EXPECT_EQ(p3->Caption, "Eigene Felder");
    EXPECT_EQ(p3->VisibleItemCount(), 2);
    EXPECT_EQ(p3->Item(0)->Caption, "Zähler");
    EXPECT_EQ(p3->Item(0)->PropertyType, ptInteger);
    EXPECT_EQ(p3->Item(0)->TextValue, "42");
    EXPECT_EQ(p3->Item(1)->Caption, "Wert");
    EXPECT_EQ(p3->Item(1)->PropertyType, ptFloat);
    EXPECT_EQ(p3->Item(1)->TextValue, "1.5");

    p3->Item(0)->TextValue = u"7"_s;
    p3->Item(1)->TextValue = u"2.75"_s;
    test::MarkAllEdited(bar);
    L.ReadPanel(&bar);
    EXPECT_EQ(L.UserInt1(), 7);
    EXPECT_DOUBLE_EQ(L.UserDouble1(), 2.75);
    // Texts that are no numbers keep the values.
    p3->Item(0)->TextValue = u"7a"_s;
    p3->Item(1)->TextValue = u"x"_s;
    L.ReadPanel(&bar);
    EXPECT_EQ(L.UserInt1(), 7);
    EXPECT_DOUBLE_EQ(L.UserDouble1(), 2.75);
    // A decimal number never set shows as an empty field and stays unset.
    L.SetUserDouble1(std::nan(""));
    L.SetupPanel(&bar);
    EXPECT_EQ(p3->Item(1)->TextValue, "");
    // Even when marked as edited, the empty text counts as no number and leaves the NaN in place.
    test::MarkAllEdited(bar);
    L.ReadPanel(&bar);
    EXPECT_TRUE(std::isnan(L.UserDouble1()));
}

TEST_F(LayerPanel, EveryUserFieldInItsOrder) {
    TLayer L(100, 0, 1.0);
    L.SetUserStr1(u"eins"_s);
    L.SetUserStr2(u"Lehm"_s);
    L.SetUserListIndex(1);
    L.SetUserInt2(-3);
    // The casts are unchecked and hold only while fields 1 and 2 are list fields. Both point into
    // the global list, so the entries set here last until the reset in TearDown.
    auto* str2 = static_cast<TUserListField*>(FieldsList().Field(1));
    auto* list = static_cast<TUserListField*>(FieldsList().Field(2));
    str2->SetStrings({u"Lehm"_s, u"Ton"_s});
    list->SetStrings({u"A"_s, u"B"_s, u"C"_s});
    // Field 3 is left out, so field 4, the second integer, moves up into item 3.
    for (int i : {0, 1, 2, 4})
        FieldsList().Field(i)->SetEnabled(true);
    L.SetupPanel(&bar);

    TInspectorPanel* p3 = bar.Panel(3);
    EXPECT_EQ(p3->VisibleItemCount(), 4);
    const std::tuple<TPropertyType, const char*, const char*> want[] = {{ptText, "eins", ""},
                                                                        {ptValues, "Lehm", "Lehm|Ton"},
                                                                        {ptValuesList, "B", "A|B|C"},
                                                                        {ptInteger, "-3", ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p3->Item(i)->PropertyType, std::get<0>(want[i])) << i;
        EXPECT_EQ(p3->Item(i)->TextValue, std::get<1>(want[i])) << i;
        // An empty expected string means the choices are not compared, as for the plain text and
        // the integer.
        if (*std::get<2>(want[i])) {
            EXPECT_EQ(choices(p3->Item(i)), std::get<2>(want[i])) << i;
        }
    }

    p3->Item(0)->TextValue = u"zwei"_s;
    p3->Item(1)->TextValue = u"Kies"_s; // free text
    // Found without regard to case: "c" matches "C", the third entry, and gives index 2.
    p3->Item(2)->TextValue = u"c"_s;
    p3->Item(3)->TextValue = u"12"_s;
    test::MarkAllEdited(bar);
    L.ReadPanel(&bar);
    EXPECT_EQ(L.UserStr1(), "zwei");
    EXPECT_EQ(L.UserStr2(), "Kies");
    EXPECT_EQ(L.UserListIndex(), 2);
    EXPECT_EQ(L.UserInt2(), 12);
    // A ptValuesList item accepts only its own entries: "D" is not among A, B and C, so the index
    // becomes -1, whereas "Kies" was kept as free text in the ptValues item above.
    p3->Item(2)->TextValue = u"D"_s;
    L.ReadPanel(&bar);
    EXPECT_EQ(L.UserListIndex(), -1);

    // An index outside the entries shows an empty choice.
    L.SetUserListIndex(3);
    L.SetupPanel(&bar);
    EXPECT_EQ(p3->Item(2)->TextValue, "");
}

TEST_F(LayerPanel, StratigraphyChoicesComeFromTheLayersFile) {
    TStratalist strata;
    test::WriteBytes(dir.filePath(u"units.txt"_s), "Name\tAbk\tEbene\tR\tG\tB\n"
                                                   "Quart\xc3\xa4r\tq\t1\t0\t0\t0\n"
                                                   "Holoz\xc3\xa4n\tqh\t2\t0\t0\t0\n"
                                                   "Terti\xc3\xa4r\tt\t1\t0\t0\t0\n");
    ASSERT_TRUE(strata.LoadFromTxt(dir.filePath(u"units.txt"_s)));
    const QString kvs = dir.filePath(u"Eigene.KVS"_s);
    strata.SaveToStream(kvs);

    // Both globals are swapped for the test: the default name points to a file that was never
    // written, and a fresh TStratFiles holds nothing loaded earlier.
    const QString oldDefault = StratFileName;
    StratFileName = dir.filePath(u"keine.KVS"_s);
    std::unique_ptr<TStratFiles> saved = std::move(StratFiles);
    StratFiles = std::make_unique<TStratFiles>();

    TLayer L(100, 0, 1.0);
    L.OnGetStratfilename = [&] { return kvs; };
    L.SetupPanel(&bar);
    EXPECT_EQ(choices(bar.Panel(1)->Item(6)), "Quartär|Holozän|Tertiär");
    // Without a file name the default stratigraphy (here an empty one) is offered.
    L.OnGetStratfilename = nullptr;
    L.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(1)->Item(6)->Values.Count(), 0);

    // Put back by hand at the end. The checks after the swap are EXPECTs, which do not leave the
    // function; a failing ASSERT there would skip these lines and leave the globals changed for
    // later tests.
    StratFiles = std::move(saved);
    StratFileName = oldDefault;
}

TEST_F(LayerPanel, AMissingListFileEmptiesOnlyItsOwnList) {
    ASSERT_EQ(ColorList.Count(), 2);
    QFile::remove(dir.filePath(u"Bohrgut.txt"_s));
    QFile::remove(dir.filePath(u"soilgroup.txt"_s));
    // The trailing slash checks that the folder is accepted with or without one. Two files are
    // gone, and the lists of the other two must still load.
    LoadChoiceLists(dir.path() + u"/"_s);
    EXPECT_EQ(ColorList.ToStringList(), QStringList({u"weiß"_s, u"grau"_s}));
    EXPECT_EQ(CondMaterialList.Count(), 0);
    EXPECT_EQ(CondProgressList.ToStringList(), QStringList({u"leicht"_s, u"schwer"_s}));
    EXPECT_EQ(SoilGroupList.Count(), 0);

    // Windows-1252 text is read as such; a missing folder empties every list without a message.
    test::WriteBytes(dir.filePath(u"Farben.txt"_s), "wei\xdf\r\nhellbraun");
    test::TMessageCapture capture;
    LoadChoiceLists(dir.path());
    EXPECT_EQ(ColorList.ToStringList(), QStringList({u"weiß"_s, u"hellbraun"_s}));
    LoadChoiceLists(dir.filePath(u"fehlt"_s));
    // Counts are not negative, so a sum of 0 means that all four lists are empty, including those
    // filled by the previous load.
    EXPECT_EQ(ColorList.Count() + CondMaterialList.Count() + CondProgressList.Count() + SoilGroupList.Count(),
              0);
    EXPECT_TRUE(capture.Messages->Texts.isEmpty());

    // The empty lists are offered as empty choices.
    TLayer L(100, 0, 1.0);
    L.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Item(5)->Values.Count(), 0);
    EXPECT_EQ(bar.Panel(0)->Item(5)->PropertyType, ptValues);
}

} // namespace
