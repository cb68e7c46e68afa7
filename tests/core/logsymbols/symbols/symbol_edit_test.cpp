// Editing the symbols beside a log: the editor registry, the free text's font as the default, the
// weathering symbol's panel and its CAD drawing.

#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/cad/cad_entities.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// With no editor registered Edit answers 1. With one it answers 2, and the editor receives the
// symbol itself as an untyped pointer, which the lambda casts back and stores in seen for the
// comparison.
TEST(SymbolEdit, ThroughTheEditorRegistry) {
    TSampleSymbol s;
    EXPECT_EQ(s.Edit(), 1); // nothing registered: nothing to ask
    TSampleSymbol* seen = nullptr;
    RegisterEditor(QStringLiteral("TSampleSymbol"), [&](void* Item) {
        seen = static_cast<TSampleSymbol*>(Item);
        return EditNothingDone;
    });
    EXPECT_EQ(s.Edit(), 2);
    EXPECT_EQ(seen, &s);
    // The lambda holds a reference to the local seen, so it must not stay registered once this
    // test has returned.
    RegisterEditor(QStringLiteral("TSampleSymbol"), {});
}

// The font defaults are global variables that each new TFreeText reads, so the test copies them
// first and writes them back at the end. The EXPECT checks in between do not stop the test, so the
// restoring lines run even after a failed one.
TEST(SymbolEdit, FreeTextFontBecomesTheDefault) {
    const QString name = FreeTextFontName;
    const int32_t height = FreeTextFontHeight;
    const bool bold = FreeTextFontBold, italic = FreeTextFontItalic;
    TFreeText t;
    EXPECT_EQ(t.Text(), "Textfeld");
    EXPECT_EQ(t.Width(), 500);
    EXPECT_EQ(t.FontText().FontName(), FreeTextFontName);
    t.FontText().SetFontName(QStringLiteral("Times New Roman"));
    t.FontText().SetFontHeight(42);
    t.FontText().SetItalic(true);
    EXPECT_EQ(t.Edit(), 2); // a default of the program: the document is unchanged
    EXPECT_EQ(FreeTextFontName, "Times New Roman");
    EXPECT_EQ(FreeTextFontHeight, 42);
    EXPECT_TRUE(FreeTextFontItalic);
    // A second text shows that the changed globals reach newly made objects.
    TFreeText next;
    EXPECT_EQ(next.FontText().FontName(), "Times New Roman");
    FreeTextFontName = name;
    FreeTextFontHeight = height;
    FreeTextFontBold = bold;
    FreeTextFontItalic = italic;
}

TEST(SymbolEdit, WeatheringPanel) {
    auto w = TWeatheringSymbol::CreateWithValues(1.0, 100, 30, 0);
    w->SetSndDepth(2.5);
    w->SetWeathering(wtMaessig);
    // The offset is counted in tenths of a millimetre: 57 appears in the panel as 5.7 and has to
    // come back as 57.
    w->SetXUserOffSet(57);
    TInspectorBar bar(3, 5);
    w->SetupPanel(&bar);
    EXPECT_EQ(bar.HelpContext, 1790);
    TInspectorPanel* p0 = bar.Panel(0);
    EXPECT_EQ(p0->Caption, QString::fromUtf8("Verwitterungsstufe für Fels"));
    EXPECT_EQ(p0->Item(0)->Caption, "Tiefe OK [m]");
    // Either decimal separator is accepted here.
    EXPECT_TRUE(p0->Item(1)->TextValue == "2.5" || p0->Item(1)->TextValue == "2,5")
        << p0->Item(1)->TextValue.toStdString();
    EXPECT_EQ(p0->Item(2)->Values.Count(), 5);
    EXPECT_EQ(p0->Item(2)->TextValue, QString::fromUtf8("2 - mäßig verwittert"));
    // The symbol uses three items of this panel, so the next one has to be hidden.
    EXPECT_FALSE(p0->Item(3)->Visible);
    EXPECT_EQ(bar.Panel(1)->Caption, "Darstellung");
    EXPECT_EQ(bar.Panel(1)->Item(0)->TextValue, "5.7");
    EXPECT_FALSE(bar.Panel(2)->Visible);

    p0->Item(0)->TextValue = QStringLiteral("abc"); // does not parse: the depth stays
    p0->Item(2)->TextValue = QString::fromUtf8("4 - vollständig verwittert");
    // Marking comes after the entries are made and before ReadPanel, and it covers the fields left
    // alone as well, such as the 5.7.
    test::MarkAllEdited(bar);
    w->ReadPanel(&bar);
    EXPECT_EQ(w->Depth(), 1.0);
    EXPECT_EQ(w->Weathering(), wtVollstaendig);
    EXPECT_EQ(w->XUserOffSet(), 57); // millimetres with one decimal: nothing lost
    // Without a bar both calls have to return quietly; the check is simply that neither crashes.
    w->SetupPanel(nullptr);
    w->ReadPanel(nullptr);
}

TEST(SymbolEdit, WeatheringInCad) {
    IAcadApplication app;
    IAcadDocument* doc = app.AddDocument();
    doc->TextStyles().Add("ProfilFont");
    auto w = TWeatheringSymbol::CreateWithValues(1.0, 100, 30, 20);
    w->SetSndDepth(2.0);
    IAcadModelSpace& ms = doc->ModelSpace();
    w->DrawToDWG({100, 0}, app, 25); // fresh: a plain rectangle
    ASSERT_EQ(ms.Count(), 1);
    EXPECT_EQ(ms.Item(0)->EntityName(), "LWPOLYLINE");
    w->SetWeathering(wtSchwach);
    // The model space is not emptied between drawings, so the count goes from 1 to 2: this drawing
    // adds the hatch alone.
    w->DrawToDWG({100, 0}, app, 25); // a hatch at the grade's scale
    ASSERT_EQ(ms.Count(), 2);
    auto* h = dynamic_cast<IAcadHatch*>(ms.Item(1));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->PatternName(), "ANSI37");
    EXPECT_DOUBLE_EQ(h->PatternScale(), 9.0);
    w->DrawAsLegendDWG(TRect{0, 0, 800, 100}, app, 25);
    // The caption is looked up from the end, which works however many entities the legend draws
    // before it.
    auto* t = dynamic_cast<IAcadMText*>(ms.Item(ms.Count() - 1));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->TextString(), "schwach verwittert");
    EXPECT_EQ(t->AttachmentPoint(), acAttachmentPointMiddleLeft);
    // With middle-left attachment the insertion point lies on the text's left edge, so 50 is where
    // the caption begins.
    EXPECT_DOUBLE_EQ(t->InsertionPoint().X, 50);
}

} // namespace
} // namespace kv
