#pragma once
// A borehole as a user makes one, drawn with the shipped DIN library: fill (0 - 0.4 m), sand
// (- 2.5 m), gravelly sand (- 4.0 m), clay (- 6.2 m); benchmark altitude 102.35 m; the staff shown.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/random.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

class BoreholeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        RandSeed(7);
        mainFont.SetFontName("Arial");
        mainFont.SetFontHeight(40);
        profilFont.SetFontName("Arial");
        profilFont.SetFontHeight(32);
    }
    void TearDown() override { SymbolLibrary = savedLibrary; }

    std::unique_ptr<TProfil> newBorehole() { return std::make_unique<TProfil>(&mainFont, &profilFont); }

    /// The four layers, the name "B 1", the altitude and the staff.
    std::unique_ptr<TProfil> sampleBorehole() {
        auto p = newBorehole();
        p->SetName("B 1");
        p->SetAltitude(102.35);
        addLayer(*p, 0.0, 0.4, 61, -1, "Auffüllung");
        addLayer(*p, 0.4, 2.5, 5, -1, "Sand, schwach schluffig");
        addLayer(*p, 2.5, 4.0, 5, 1, "Sand, kiesig");
        addLayer(*p, 4.0, 6.2, 10, -1, "Ton, steif");
        p->ResortLayers();
        p->UpdateItems();
        return p;
    }

    TLayer* addLayer(TProfil& p, double top, double bottom, int32_t hba, int32_t nba, const char* name) {
        auto* l = new TLayer(p.Scale(), top, bottom);
        const bool saved = CreateDescription;
        CreateDescription = false;
        l->SetHBA1(hba);
        l->SetNBA1(nba);
        CreateDescription = saved;
        l->SetName(QString::fromUtf8(name));
        p.Layers()->Add(l);
        return l;
    }

    std::unique_ptr<TSymbolList> lib;
    TSymbolList* savedLibrary = nullptr;
    TStreamFont mainFont, profilFont;
};

} // namespace kv::test
