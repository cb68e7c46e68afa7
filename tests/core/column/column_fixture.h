/*
 * Gives each column test the same starting state: known values in the global settings and a
 * library that lives as long as the fixture. SetUp keeps the old globals, sets its own and builds
 * the symbols through add; TearDown puts the globals back. A derived fixture that overrides SetUp
 * has to call this one first, since symbols and settings are in place only after it.
 */
#pragma once
// A small symbol library installed as the program's library for the column tests, and the settings
// the layer reads, restored afterwards.
//
//   1 "Sand" S / "sandig" s         yellow, dots          2 "Kies" G / "kiesig" g   grey, circles
//   3 "Schluff" U / "schluffig" u    brown, dashes         4 "Ton" T / "tonig" t      red-brown, lines
//  61 "Auffüllung" A                 black, crosses      305 "Fels" X                 blue, squares
//   7 "Mutterboden" Mu  describes the usual name (not the description)

#include "core/foundation/symbols/draw_actions.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/random.h"

#include <gtest/gtest.h>

namespace kv::test {

class ColumnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order must match the std::tie in TearDown: all five are bool, so a swapped pair
        // would compile and restore the wrong settings.
        saved = {ColorPrint, CreateDescription, LongDescription, TextInKlammern, MSTAlwaysLeft};
        savedSeparator = HBASeparator;
        savedMask = DepthMask;
        savedScale = DefaultScale;
        savedLineWidth = LineWidth;
        savedOffset = DepthLineOffset;
        savedLibrary = SymbolLibrary;
        ColorPrint = false;
        CreateDescription = true;
        LongDescription = true;
        TextInKlammern = true;
        MSTAlwaysLeft = false;
        HBASeparator = QStringLiteral(",");
        DepthMask = QStringLiteral("<DEPTH>");
        DefaultScale = 100;
        LineWidth = 1;
        DepthLineOffset = 0;
        add(1, "Sand", "S", "sandig", "s", RGBColor(255, 220, 0), dot);
        add(2, "Kies", "G", "kiesig", "g", RGBColor(160, 160, 160), ring);
        add(3, "Schluff", "U", "schluffig", "u", RGBColor(150, 100, 50), dash);
        add(4, "Ton", "T", "tonig", "t", RGBColor(160, 60, 40), line);
        add(61, "Auffüllung", "A", "", "", clBlack, cross);
        add(305, "Fels", "X", "", "", RGBColor(0, 0, 255), square);
        add(7, "Mutterboden", "Mu", "", "", RGBColor(90, 60, 20), dot)->SetDescField(sfUsualName);
        // Comes after the last add and after SetDescField, so the lists are built from the
        // finished symbols.
        lib.RebuildNameLists();
        SymbolLibrary = &lib;
        RandSeed(7);
    }
    void TearDown() override {
        // lib is a member and dies with the fixture, so the global must stop pointing at it here.
        SymbolLibrary = savedLibrary;
        std::tie(ColorPrint, CreateDescription, LongDescription, TextInKlammern, MSTAlwaysLeft) = saved;
        HBASeparator = savedSeparator;
        DepthMask = savedMask;
        DefaultScale = savedScale;
        LineWidth = savedLineWidth;
        DepthLineOffset = savedOffset;
    }

    enum Shape { dot, ring, dash, line, cross, square };

    // Builds a symbol with a 40 x 40 cell, puts it in lib and returns it so the caller can go on
    // changing it, as SetUp does for symbol 7. Empty nba strings leave it without an adjective
    // form.
    TSymbol* add(int32_t id, const char* hba, const char* shortHba, const char* nba, const char* shortNba,
                 TColor c, Shape shape) {
        auto* s = new TSymbol;
        s->ID = id;
        s->NameHBA = QString::fromUtf8(hba);
        s->ShortNameHBA = QString::fromUtf8(shortHba);
        s->NameNBA = QString::fromUtf8(nba);
        s->ShortNameNBA = QString::fromUtf8(shortNba);
        s->Color = c;
        s->DrawMethod = dmRegular;
        s->SetRealwidth(40);
        s->SetRealheight(40);
        // Appends the figure to the symbol with a black pen and no fill; a case that wants a fill
        // changes the brush after this call.
        auto with = [&](TDrawLine* a, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            a->X1 = x1, a->Y1 = y1, a->X2 = x2, a->Y2 = y2;
            a->PenColor = clBlack;
            a->BrushColor = clBlack;
            a->BrushStyle = bsClear;
            s->Add(a);
        };
        switch (shape) {
        case dot: {
            auto* r = new TDrawRect;
            with(r, 18, 18, 23, 23);
            r->BrushStyle = bsSolid;
            break;
        }
        case ring:
            with(new TDrawCircle, 8, 8, 32, 32);
            break;
        case dash:
            with(new TDrawLine, 10, 20, 30, 20);
            break;
        case line:
            // Runs the full 40 of the cell, so tiles side by side join into one line, while the
            // dash from 10 to 30 leaves a gap of 20.
            with(new TDrawLine, 0, 20, 40, 20);
            break;
        case cross:
            with(new TDrawLine, 10, 10, 30, 30);
            with(new TDrawLine, 10, 30, 30, 10);
            break;
        case square:
            with(new TDrawRect, 8, 8, 32, 32);
            break;
        }
        lib.Add(s);
        return s;
    }

    TSymbolList lib;
    TSymbolList* savedLibrary = nullptr;
    std::tuple<bool, bool, bool, bool, bool> saved;
    QString savedSeparator, savedMask;
    int32_t savedScale = 0, savedLineWidth = 0, savedOffset = 0;
};

} // namespace kv::test
