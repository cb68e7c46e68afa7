// The inspector panels of the symbols beside a log: each fills the bar, takes the edited values back
// and keeps them through its record; values the user did not touch come back unchanged; a bar that
// shows another object changes nothing.

#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QtMath>
#include <functional>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// A bar as the main window makes it: more panels and items than any symbol fills.
std::unique_ptr<TInspectorBar> windowBar() {
    // Four panels of sixteen items. The tests reach as far as panel 2 and item 9, which have to
    // exist although no symbol here fills them.
    return std::make_unique<TInspectorBar>(4, 16);
}

// Collects captions in item order and skips hidden items, so one comparison with an expected list
// checks the order, the number of fields and that no leftover item still shows.
QStringList visibleCaptions(const TInspectorPanel* P) {
    QStringList c;
    for (int32_t i = 0; i < P->ItemCount(); ++i)
        if (P->Item(i)->Visible) c << P->Item(i)->Caption;
    return c;
}

TInspectorItem* item(TInspectorBar& B, int32_t Panel, int32_t Index) {
    return B.Panel(Panel)->Item(Index);
}

/// The symbol as its record brings it back.
template <class T> std::unique_ptr<T> reloaded(T& S) {
    std::unique_ptr<TObject> o = CloneObject(&S);
    // The cast is tried while o still owns the clone: if the type is wrong, the early return lets
    // o free it.
    auto* t = dynamic_cast<T*>(o.get());
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    // Ownership moves from o to the returned pointer here. Without the release both would delete
    // the same object.
    o.release();
    return std::unique_ptr<T>(t);
}

// One row of the table that the two table-driven tests walk through: how to make a symbol, what
// its panels must show, what the user enters and what the symbol must hold afterwards.
struct PanelCase {
    const char* Name;
    // A factory instead of a finished symbol, so every run starts from a fresh object. It also
    // keeps the row copyable, which building the vector from a braced list requires and a
    // unique_ptr member would prevent.
    std::function<std::unique_ptr<TSpecialSymbol>()> Make;
    int32_t HelpID;
    const char* Caption0;
    // Captions of the visible items of panel 0, in order; Items1 holds the same for panel 1.
    QStringList Items0;
    // An empty list means that panel 1 shows no item, and its caption is then not checked.
    QStringList Items1;
    /// Edits the filled bar (the user's entries).
    std::function<void(TInspectorBar&)> Edit;
    /// Checks the symbol after ReadPanel and again after its record was read back.
    std::function<void(TSpecialSymbol&)> Check;
};

// Takes the symbol over and hands it back with both depths set, which lets a factory stay a single
// expression. It suits the kinds that keep the top in Depth and the bottom in SndDepth; the sample
// keeps them the other way round.
std::unique_ptr<TSpecialSymbol> withRange(std::unique_ptr<TSpecialSymbol> S, double Top, double Bottom) {
    S->SetDepth(Top);
    S->SetSndDepth(Bottom);
    return S;
}

const QStringList rangeItems = {"Tiefe OK [m]", "Tiefe UK [m]"};
const QStringList offsetOnly = {"Versatz [mm]"};

// Builds the table anew on each call. The Edit functions first check what SetupPanel filled in,
// where that matters, and then type over it. The Check functions run on two objects, the edited
// symbol and its reloaded copy, so they should only read.
std::vector<PanelCase> cases() {
    return {
        {"water level",
         [] {
             auto w = TWaterlevelSymbol::CreateWithValues(2.5, 100, 300, 0);
             // The panel shows -100 as an empty field. That field is marked as edited like the
             // others, yet reading it must leave -100 in place and not turn it into 0.
             w->SetSndDepth(-100);
             w->SetXUserOffSet(57);
             return std::unique_ptr<TSpecialSymbol>(std::move(w));
         },
         1710, "Wasserspiegel", {"Tiefe [m]", "Anstieg/Abfall von [m]", "Art", "Datum/Uhrzeit"}, offsetOnly,
         [](TInspectorBar& B) {
             EXPECT_EQ(item(B, 0, 0)->TextValue, "2.5");
             EXPECT_EQ(item(B, 0, 1)->TextValue, ""); // no rise or fall
             EXPECT_EQ(item(B, 0, 2)->Values.Count(), 5);
             EXPECT_EQ(item(B, 1, 0)->TextValue, "5.7");
             item(B, 0, 0)->TextValue = "3.25";
             // The choice is matched by its text and has to arrive as the enumerator schwankend.
             item(B, 0, 2)->TextValue = "angebohrt, mit Anstieg/Abfall";
             item(B, 0, 3)->TextValue = "12.03.2024";
         },
         [](TSpecialSymbol& S) {
             auto& w = dynamic_cast<TWaterlevelSymbol&>(S);
             EXPECT_DOUBLE_EQ(w.GetDepth(), 3.25);
             EXPECT_DOUBLE_EQ(w.GetSndDepth(), -100); // the empty field kept it
             EXPECT_EQ(w.Wasserspiegel(), schwankend);
             EXPECT_EQ(w.DateText(), "12.03.2024");
             EXPECT_EQ(w.XUserOffSet(), 57); // untouched: not rounded to whole millimetres
         }},
        {"sample",
         [] {
             auto s = TSampleSymbol::CreateWithValues(3.0, 100, 300, 0);
             // For a sample SndDepth is the top and Depth the bottom: 2.0 here fills the first
             // field, and the 3.0 given at creation belongs to the second.
             s->SetSndDepth(2.0);
             s->SetSampleType(stBohrkern);
             return std::unique_ptr<TSpecialSymbol>(std::move(s));
         },
         1720, "Probensymbol",
         {"Tiefe OK [m]", "Tiefe UK [m]", "Kategorie", "Bezeichnung", "Kategorie zeigen", "Probenart", "Behälter"},
         {"Stretchen", "Versatz [mm]"},
         [](TInspectorBar& B) {
             EXPECT_EQ(item(B, 0, 0)->TextValue, "2.0");
             EXPECT_EQ(item(B, 0, 2)->TextValue, "Kat. B");
             EXPECT_EQ(item(B, 0, 5)->TextValue, "Bohrkern");
             EXPECT_EQ(item(B, 0, 6)->TextValue, "");
             // The trailing space is deliberate: the container name has to be stored as typed,
             // without trimming.
             item(B, 0, 6)->TextValue = "Eimer ";
             item(B, 0, 0)->TextValue = ""; // an emptied top: a point sample
             item(B, 0, 1)->TextValue = "4.5";
             // Category and kind both describe the sample type. The kind field still reads
             // "Bohrkern" and is marked as edited too, but the result must be stWasserprobe, so
             // the unchanged field may not undo the new category.
             item(B, 0, 2)->TextValue = "Wasserprobe";
             item(B, 0, 3)->TextValue = "P 7";
             item(B, 0, 4)->BoolValue = true;
             item(B, 1, 0)->BoolValue = true;
             // Read as tenths of a millimetre: 15.5 becomes 155.
             item(B, 1, 1)->TextValue = "15.5";
         },
         [](TSpecialSymbol& S) {
             auto& s = dynamic_cast<TSampleSymbol&>(S);
             EXPECT_DOUBLE_EQ(s.GetSndDepth(), NoSampleTop);
             EXPECT_DOUBLE_EQ(s.GetDepth(), 4.5);
             EXPECT_EQ(s.SampleType(), stWasserprobe);
             EXPECT_EQ(s.ContainerName(), "Eimer ");
             EXPECT_EQ(s.GetSampleNumber(), "P 7");
             EXPECT_TRUE(s.ShowCategory());
             EXPECT_TRUE(s.Stretch());
             EXPECT_EQ(s.XUserOffSet(), 155);
         }},
        {"dip",
         [] {
             auto d = TInklinSymbol::CreateWithValues(1.5, 100, 300, 0);
             // The angle is held in radians and shown in whole degrees, so 45.4 appears as 45.
             // Storing the shown text again would lose the 0.4, which Check would notice.
             d->SetDirection(qDegreesToRadians(45.4));
             d->SetInklination(qDegreesToRadians(20.0));
             return std::unique_ptr<TSpecialSymbol>(std::move(d));
         },
         1780, "Streichen und Fallen", {"Tiefe [m]", "Einfallsrichtung [°]", "Einfallswinkel [°]"}, offsetOnly,
         [](TInspectorBar& B) {
             EXPECT_EQ(item(B, 0, 1)->TextValue, "45");
             EXPECT_EQ(item(B, 0, 2)->TextValue, "20");
             item(B, 0, 0)->TextValue = "abc"; // no number: the depth stays
             item(B, 0, 2)->TextValue = "35";
         },
         [](TSpecialSymbol& S) {
             auto& d = dynamic_cast<TInklinSymbol&>(S);
             EXPECT_DOUBLE_EQ(d.GetDepth(), 1.5);
             EXPECT_NEAR(qRadiansToDegrees(d.Direction()), 45.4, 1e-9); // untouched: not rounded
             EXPECT_NEAR(qRadiansToDegrees(d.Inklination()), 35, 1e-9);
         }},
        {"cored stretch", [] { return withRange(TCored::CreateWithValues(1, 100, 20, 0), 1.0, 4.0); }, 1770,
         "gekernte Strecke", rangeItems, {},
         [](TInspectorBar& B) {
             item(B, 0, 0)->TextValue = "1.2";
             item(B, 0, 1)->TextValue = "4.75";
         },
         [](TSpecialSymbol& S) {
             EXPECT_DOUBLE_EQ(S.GetDepth(), 1.2);
             EXPECT_DOUBLE_EQ(S.GetSndDepth(), 4.75);
         }},
        {"consistency", [] { return withRange(TConsistenceSymbol::CreateWithValues(1, 100, 30, 0), 1.0, 2.0); },
         1730, "Konsistenz", {"Tiefe OK [m]", "Tiefe UK [m]", "Zustand"}, offsetOnly,
         [](TInspectorBar& B) {
             EXPECT_EQ(item(B, 0, 2)->TextValue, "breiig");
             // The field is marked as edited but holds no number, so the bottom has to remain 2.0.
             item(B, 0, 1)->TextValue = "x"; // keeps the bottom
             item(B, 0, 2)->TextValue = "halbfest";
         },
         [](TSpecialSymbol& S) {
             EXPECT_DOUBLE_EQ(S.GetSndDepth(), 2.0);
             EXPECT_EQ(dynamic_cast<TConsistenceSymbol&>(S).Consistence(), ctHalbfest);
         }},
        {"density", [] { return withRange(TDensitySymbol::CreateWithValues(1, 100, 30, 0), 1.0, 2.0); }, 1740,
         "Lagerungsdichte", {"Tiefe OK [m]", "Tiefe UK [m]", "Zustand"}, offsetOnly,
         [](TInspectorBar& B) {
             item(B, 0, 2)->TextValue = "Sehr Dicht"; // the list compares without regard to case
         },
         [](TSpecialSymbol& S) { EXPECT_EQ(dynamic_cast<TDensitySymbol&>(S).Density(), dtSehrDicht); }},
        {"SPT",
         [] {
             auto s = TSPTSymbol::CreateWithValues(6.0, 100, 100, 0);
             // Only the first of the three counts is set here; the other two are entered through
             // the panel.
             s->SetBlows(0, 4);
             return std::unique_ptr<TSpecialSymbol>(std::move(s));
         },
         1800, "SPT-Test", {"Tiefe [m]", "n 0 - 15,2 cm", "n 15,2 - 30,5 cm", "n 30,5 - 45,7 cm"},
         {"Versatz [mm]", "Schlagzahlen anzeigen", "n/cm", "Farbe", "Nur N30 anzeigen"},
         [](TInspectorBar& B) {
             // Item 0 is the depth, so items 1 to 3 stand for the blow counts 0 to 2.
             EXPECT_EQ(item(B, 0, 1)->TextValue, "4");
             EXPECT_EQ(item(B, 1, 2)->TextValue, "20");
             item(B, 0, 2)->TextValue = "12";
             item(B, 0, 3)->TextValue = "17";
             item(B, 1, 1)->BoolValue = true;
             item(B, 1, 2)->TextValue = "0"; // refused: the bars divide by it
             item(B, 1, 3)->ColorValue = clRed;
             item(B, 1, 4)->BoolValue = true;
         },
         [](TSpecialSymbol& S) {
             auto& s = dynamic_cast<TSPTSymbol&>(S);
             EXPECT_EQ(s.GetBlows(0), 4);
             EXPECT_EQ(s.GetBlows(1), 12);
             EXPECT_EQ(s.GetBlows(2), 17);
             EXPECT_TRUE(s.ShowNumbers());
             EXPECT_EQ(s.PunchesPerCM(), 20);
             EXPECT_EQ(s.Color(), clRed);
             EXPECT_TRUE(s.N30Only());
         }},
        {"wet zone", [] { return withRange(TWetSymbol::CreateWithValues(1, 100, 30, 0), 0.5, 1.5); }, 1760,
         "Vernässungszone", rangeItems, offsetOnly,
         [](TInspectorBar& B) {
             item(B, 0, 0)->TextValue = "0.75";
             // Offsets may be negative: -2.5 mm is stored as -25.
             item(B, 1, 0)->TextValue = "-2.5";
         },
         [](TSpecialSymbol& S) {
             EXPECT_DOUBLE_EQ(S.GetDepth(), 0.75);
             EXPECT_EQ(S.XUserOffSet(), -25);
         }},
        {"fractured zone", [] { return withRange(TFracSymbol::CreateWithValues(1, 100, 30, 0), 2.0, 3.0); }, 1750,
         "Klüftige Zone", rangeItems, offsetOnly,
         [](TInspectorBar& B) { item(B, 0, 1)->TextValue = "3.5"; },
         [](TSpecialSymbol& S) { EXPECT_DOUBLE_EQ(S.GetSndDepth(), 3.5); }},
        {"free text",
         [] {
             auto t = std::make_unique<TFreeText>();
             t->SetPosition({155, 203});
             t->FontText().SetFontName("Arial");
             t->FontText().SetFontHeight(35); // 12.3 pt: shown as 12
             return std::unique_ptr<TSpecialSymbol>(std::move(t));
         },
         1810, "Freier Text", {"Text"}, {"links [mm]", "oben [mm]", "Breite [mm]", "Schrift", "als Vorgabe"},
         [](TInspectorBar& B) {
             EXPECT_EQ(item(B, 0, 0)->PropertyType, ptTextButton);
             EXPECT_EQ(item(B, 1, 0)->TextValue, "15.5");
             EXPECT_EQ(item(B, 1, 2)->TextValue, "50.0");
             // The button offers whole point sizes only, so 12 does not stand for the exact
             // height. Check therefore expects 35 to survive when the font is left alone.
             EXPECT_EQ(item(B, 1, 3)->FontValue.pointSize(), 12);
             EXPECT_EQ(item(B, 1, 4)->PropertyType, ptButton);
             // The line break has to survive both the panel and the stored record.
             item(B, 0, 0)->TextValue = "Zeile 1\nZeile 2";
             item(B, 1, 2)->TextValue = "62.5";
         },
         [](TSpecialSymbol& S) {
             auto& t = dynamic_cast<TFreeText&>(S);
             EXPECT_EQ(t.GetText(), "Zeile 1\nZeile 2");
             EXPECT_EQ(t.Position().X, 155); // 15.5 mm stays 155
             EXPECT_EQ(t.Position().Y, 203);
             EXPECT_EQ(t.Width(), 625);
             EXPECT_EQ(t.FontText().FontHeight(), 35); // the font was not touched
         }},
    };
}

// For each row a bar with leftovers is filled by SetupPanel and compared, edited, marked and read
// back. The symbol is checked at once and again as a clone, so a value that reaches the object but
// not its record fails in the second check.
TEST(SymbolPanel, EveryKindFillsItsPanelAndKeepsWhatWasEdited) {
    for (const PanelCase& c : cases()) {
        // Adds the row's name to any failure message, since all rows share the same lines.
        SCOPED_TRACE(c.Name);
        auto bar = windowBar();
        // the bar held another object before: nothing of it may stay
        bar->Panel(1)->Caption = "Vorher";
        bar->Panel(2)->Caption = "Vorher";
        // Item 9 lies beyond the fields of every row, the longest having seven. If SetupPanel left
        // it visible, "alt" would turn up among the captions.
        bar->Panel(0)->Item(9)->Caption = "alt";
        std::unique_ptr<TSpecialSymbol> s = c.Make();
        s->SetupPanel(bar.get());
        EXPECT_EQ(bar->HelpContext, c.HelpID);
        EXPECT_EQ(bar->Panel(0)->Caption, c.Caption0);
        EXPECT_EQ(visibleCaptions(bar->Panel(0)), c.Items0);
        EXPECT_EQ(visibleCaptions(bar->Panel(1)), c.Items1);
        if (!c.Items1.isEmpty()) EXPECT_EQ(bar->Panel(1)->Caption, "Darstellung");
        EXPECT_FALSE(bar->Panel(2)->Visible);
        // The item keeps the address of its symbol untyped. The comparison goes through TObject
        // first because a void pointer carries no type to adjust by, so both sides must start from
        // the same base class.
        EXPECT_EQ(bar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(s.get())));

        c.Edit(*bar);
        // Every field gets the mark, including those Edit did not touch. The rows with rounded
        // displays rely on this: ReadPanel must not write an unchanged text back just because its
        // item is marked.
        test::MarkAllEdited(*bar);
        s->ReadPanel(bar.get());
        c.Check(*s);
        auto back = reloaded(*s);
        // A failed ASSERT leaves the whole test, so the rows after it are not run.
        ASSERT_TRUE(back);
        c.Check(*back);
    }
}

// Guards against loss by display: values are shown rounded or as text, and a read without any
// entry must not store that shortened form. Comparing the dumps covers each field that DumpFields
// writes without naming it here.
TEST(SymbolPanel, ReadingBackAnUnchangedPanelChangesNothing) {
    for (const PanelCase& c : cases()) {
        SCOPED_TRACE(c.Name);
        auto bar = windowBar();
        std::unique_ptr<TSpecialSymbol> s = c.Make();
        s->SetXUserOffSet(s->GetXUserOffSet() + 3); // not a whole millimetre
        // Dumped before SetupPanel, so a change made while filling the bar would be caught as well
        // as one made while reading it.
        TObjectDumper before;
        s->DumpFields(before);
        s->SetupPanel(bar.get());
        test::MarkAllEdited(*bar);
        s->ReadPanel(bar.get());
        TObjectDumper after;
        s->DumpFields(after);
        EXPECT_EQ(after.Text(), before.Text());
    }
}

// The bar is filled by one density only. A symbol of another class and a second density then try
// to read it, and both must recognise that the shown object is not themselves; comparing the class
// alone would let the second density through.
TEST(SymbolPanel, APanelOfAnotherObjectIsNotReadBack) {
    // the bar still shows a density; a consistency and another density must not take its values
    auto bar = windowBar();
    auto density = TDensitySymbol::CreateWithValues(1, 100, 30, 0);
    density->SetDensity(dtDicht);
    density->SetupPanel(bar.get());
    // The depths 5 and 7 differ from the 1 on the bar, so a value taken over by mistake would show
    // in the checks.
    auto consistency = TConsistenceSymbol::CreateWithValues(5, 100, 30, 0);
    auto other = TDensitySymbol::CreateWithValues(7, 100, 30, 0);
    test::MarkAllEdited(*bar);
    consistency->ReadPanel(bar.get());
    // Marked again so that the second reader also meets a fully edited bar, whatever the first
    // read did to the marks.
    test::MarkAllEdited(*bar);
    other->ReadPanel(bar.get());
    // Neither symbol had its state set in this test, so these are the values they were created
    // with.
    EXPECT_EQ(consistency->Consistence(), ctBreiig);
    EXPECT_DOUBLE_EQ(consistency->GetDepth(), 5);
    EXPECT_EQ(other->Density(), dtLocker);
    EXPECT_DOUBLE_EQ(other->GetDepth(), 7);

    // no bar, or one without panels: nothing happens
    TInspectorBar empty;
    // The cast gives the null pointer the same type as the address beside it, which the braced
    // list needs to deduce its element type.
    for (TInspectorBar* b : {static_cast<TInspectorBar*>(nullptr), &empty}) {
        density->SetupPanel(b);
        density->ReadPanel(b);
    }
    EXPECT_EQ(density->Density(), dtDicht);
}

// Covers texts that have no counterpart in a choice list, and sample types that the category list
// can only show approximately. In both cases the stored value has to win over what the field
// displays.
TEST(SymbolPanel, ChoicesOutsideTheListKeepTheValue) {
    auto bar = windowBar();
    auto w = TWaterlevelSymbol::CreateWithValues(2, 100, 300, 0);
    w->SetWasserspiegel(ruhe);
    w->SetupPanel(bar.get());
    // Not one of the offered choices, so the read has to leave ruhe alone.
    bar->Panel(0)->Item(2)->TextValue = "Grundwasser";
    test::MarkAllEdited(*bar);
    w->ReadPanel(bar.get());
    EXPECT_EQ(w->Wasserspiegel(), ruhe);

    // sample types the category list does not name are shown as "Kat. C" and kept
    for (TSampleType t : {stHeadSpace, stStechzylinder, stEimer, stGlas}) {
        auto s = TSampleSymbol::CreateWithValues(3, 100, 300, 0);
        s->SetSampleType(t);
        s->SetupPanel(bar.get());
        EXPECT_EQ(bar->Panel(0)->Item(2)->TextValue, "Kat. C");
        // An entry in another field makes this a real edit, while the category still says "Kat. C"
        // and is marked too. The type must not be replaced by whatever "Kat. C" would stand for.
        bar->Panel(0)->Item(3)->TextValue = "P 1";
        test::MarkAllEdited(*bar);
        s->ReadPanel(bar.get());
        EXPECT_EQ(s->SampleType(), t);
        // Now the category itself changes, and the type has to follow. The bar is not filled again
        // in between, so a second read from the same panel must work too.
        bar->Panel(0)->Item(2)->TextValue = "Kat. A";
        test::MarkAllEdited(*bar);
        s->ReadPanel(bar.get());
        EXPECT_EQ(s->SampleType(), stSonderprobe);
    }
    // the kind list offers every kind the sample stores
    auto s = TSampleSymbol::CreateWithValues(3, 100, 300, 0);
    s->SetupPanel(bar.get());
    const TInspectorItem* kinds = bar->Panel(0)->Item(5);
    EXPECT_EQ(kinds->Values.Count(), 7);
    // The order has to follow the numeric values of TSampleType, because names[t] below uses the
    // enumerator as index: stStechzylinder is 5 and selects "Stechzylinder".
    const QStringList names = {"Sonderprobe", "Bohrkern",      "Wasserprobe",    "Glas",
                               "Head-Space",  "Stechzylinder", "Kunststoffeimer"};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(kinds->Values.Strings(i), names[i]);
    for (TSampleType t : {stHeadSpace, stStechzylinder, stEimer, stWasserprobe}) {
        // Filled again on each turn, so the panel shows the type stored by the turn before when
        // the next one is chosen.
        s->SetupPanel(bar.get());
        // The reverse of the sample row in the table: here the kind is changed while the category
        // field keeps its old text, and the kind has to decide.
        bar->Panel(0)->Item(5)->TextValue = names[t];
        test::MarkAllEdited(*bar);
        s->ReadPanel(bar.get());
        EXPECT_EQ(s->SampleType(), t);
    }
}

// A changed font has to arrive in all its parts: name, point size, bold and colour. The invalid
// position entered in the same read must not hold the font back.
TEST(SymbolPanel, FreeTextTakesAChangedFont) {
    auto bar = windowBar();
    TFreeText t;
    t.SetupPanel(bar.get());
    TInspectorItem* font = bar->Panel(1)->Item(3);
    QFont f("Times New Roman");
    f.setPointSize(14);
    f.setBold(true);
    font->FontValue = f;
    // Set apart from the font because a QFont carries no colour.
    font->FontColor = clBlue;
    bar->Panel(1)->Item(0)->TextValue = "abc"; // no number: the position stays
    // Noted before ReadPanel, since the text's starting position is not fixed by this test.
    const TPoint pos = t.Position();
    test::MarkAllEdited(*bar);
    t.ReadPanel(bar.get());
    EXPECT_EQ(t.FontText().FontName(), "Times New Roman");
    EXPECT_EQ(t.FontText().FontSize(), 14);
    EXPECT_TRUE(t.FontText().Bold());
    EXPECT_EQ(t.FontText().Color(), clBlue);
    EXPECT_EQ(t.Position().X, pos.X);
}

// The text setters work without a panel. SetText takes the direction in degrees and stores
// radians, so "90" becomes pi/2; SetSndText takes the angle of dip, and "x" leaves it at its
// initial 0.
TEST(SymbolPanel, DipTextSettersIgnoreWhatIsNoNumber) {
    TInklinSymbol d;
    d.SetText("90");
    d.SetSndText("x");
    EXPECT_NEAR(d.Direction(), M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(d.Inklination(), 0);
}

} // namespace
} // namespace kv
