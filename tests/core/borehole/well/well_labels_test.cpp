// The labels of a well sketch keep apart and outside the well: a sketch as a user builds it, with long
// labels, water levels at near depths with their dates, a cap at the top and a filter pipe inside a
// gravel pack of the same depths, drawn on paper; every text's box is measured.

#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/test_support.h"
#include "support/text_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;

namespace well_labels {

using kv::test::LibraryScope;
using kv::test::overlap;
using kv::test::TTextBoxes;

class WellLabelPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        keepLabels = kv::WellLabels;
        kv::WellLabels = true;
        sketch = std::make_unique<TAusbau>(&mainFont, &profilFont);
        sketch->SetName("GWM 1");
        sketch->SetPosition({100, 100});
        sketch->SetScale(100);
        auto hole = THoleSymbol::CreateWithValues(9.0, 100, 0, 0);
        hole->SetDurchmesser(324);
        sketch->Layers()->Add(hole.release());
        for (auto [bottom, kind] :
             {std::pair{2.5, asTon}, std::pair{8.0, asFilterkies}, std::pair{9.0, asBohrklein}}) {
            auto f = TFillSymbol::CreateWithValues(bottom, 100, 0, 0);
            f->SetFillType(kind);
            sketch->Fillings()->Add(f.release());
        }
        auto pipe = [&](TAusbauSymbol k, double top, double bottom, const char* text) {
            auto p = TCasingSymbol::CreateWithValues(bottom, 100, 0, 0);
            p->SetCasingType(k);
            p->SetSndDepth(top);
            p->SetDurchmesser(125);
            p->SetComment(QString::fromUtf8(text));
            pipes.push_back(p.get());
            sketch->Casings()->Add(p.release());
        };
        pipe(asFullCasing, 0.0, 2.5, "Vollrohr DN 125 PVC-U, Gewinde nach DIN 4925");
        pipe(asFilterCasing, 2.5, 8.0, "Filterrohr DN 125, Schlitzweite 1 mm, PVC-U");
        auto cap = TAusbauSpecial::CreateWithValues(0.1, 100, 0, 0);
        cap->SetCasingType(asKappe);
        cap->SetSndDepth(0.0);
        cap->SetDurchmesser(160);
        cap->SetComment("Abschlusskappe abschließbar");
        sketch->Casings()->Add(cap.release());
        for (auto [depth, date] : {std::pair{3.10, "12.03.2024"}, std::pair{3.15, "14.03.2024"}}) {
            auto wl = TWaterlevelSymbol::CreateWithValues(depth, 100, 0, 0);
            wl->SetDateText(date);
            sketch->InsertSpecialItem(wl.release());
        }
        sketch->ResortItems();
        sketch->ChainFillings();
        sketch->UpdateFillings();
        sketch->UpdateItems();
        sketch->MarkAll(false);
    }
    void TearDown() override { kv::WellLabels = keepLabels; }

    LibraryScope library;
    TStreamFont mainFont, profilFont;
    std::unique_ptr<TAusbau> sketch;
    std::vector<TCasingSymbol*> pipes;
    bool keepLabels = false;
};

TEST_F(WellLabelPlacement, KeepApartAndOutsideTheWell) {
    QImage img = test::BlankImage(sketch->Width() + 400, sketch->Height() + 200);
    {
        TPainterCanvas c(&img);
        sketch->Draw(c);
    }
    test::SavePicture(img, "well_labels_apart");
    // the well's outer edges on the page: the hole, as wide as its largest section
    const int32_t axis = sketch->Position().X + sketch->Middle();
    int32_t wellLeft = axis, wellRight = axis;
    for (TObject* o : *sketch->Layers()) {
        const TRect r = static_cast<TDrawItem*>(o)->DrawRect();
        wellLeft = std::min(wellLeft, axis + r.Left);
        wellRight = std::max(wellRight, axis + r.Right);
    }
    TTextBoxes c;
    sketch->Draw(c);
    std::vector<TTextBoxes::TText> labels;
    for (const auto& t : c.Texts)
        if (t.Text != sketch->Name()) labels.push_back(t);
    // every caption and both water levels with their dates, whole or with their cut shown
    ASSERT_EQ(labels.size(), 11u);
    for (size_t i = 0; i < labels.size(); ++i) {
        const TRect& a = labels[i].Box;
        SCOPED_TRACE(labels[i].Text.toStdString());
        EXPECT_TRUE(a.Left >= wellRight || a.Right <= wellLeft) << "within the well";
        EXPECT_GE(a.Left, sketch->Position().X);
        EXPECT_LE(a.Right, sketch->Position().X + sketch->Width());
        for (size_t k = i + 1; k < labels.size(); ++k)
            EXPECT_FALSE(overlap(a, labels[k].Box)) << "over " << labels[k].Text.toStdString();
    }
    // the stored places stay as they were
    for (TCasingSymbol* p : pipes)
        EXPECT_EQ(p->LabelShift(), 0);
}

TEST_F(WellLabelPlacement, NoLabelUnderTheCapOrAnyElement) {
    // long labels on both sides, the cap's own on the left where the labels above the gravel pack crowd
    for (TObject* o : *sketch->Casings())
        if (auto* i = dynamic_cast<TCasingSymbol*>(o)) {
            if (i->CasingType() == asKappe) i->SetBeschriftungsPos(bpLeftTop);
            i->SetComment(i->Comment() + QStringLiteral(" mit einer langen Beschreibung des Elements"));
        }
    TTextBoxes c;
    sketch->Draw(c);
    QImage img = test::BlankImage(sketch->Width() + 400, sketch->Height() + 200);
    {
        TPainterCanvas p(&img);
        sketch->Draw(p);
    }
    test::SavePicture(img, "well_labels_cap");
    // every element drawn on the page: no label text stands on one (under the cap's lid, over a pipe)
    const TPoint zero{sketch->Position().X + sketch->Middle(), sketch->DepthOrigin()};
    std::vector<TRect> elements;
    for (TObject* o : *sketch->Casings())
        if (auto* i = dynamic_cast<TAusbauItem*>(o)) {
            const TRect r = i->DrawRect();
            elements.push_back({zero.X + r.Left, zero.Y + r.Top, zero.X + r.Right, zero.Y + r.Bottom});
        }
    ASSERT_FALSE(elements.empty());
    int captions = 0;
    for (const auto& t : c.Texts) {
        if (t.Text == sketch->Name()) continue;
        SCOPED_TRACE(t.Text.toStdString());
        captions += t.Text.contains(QStringLiteral("Beschreibung")) || t.Text.endsWith(QStringLiteral("…"));
        for (const TRect& e : elements)
            EXPECT_FALSE(overlap(t.Box, e)) << "on the element at " << e.Top;
    }
    EXPECT_GE(captions, 3);
    // the two levels 5 cm apart: each glyph on its own line, side by side, not one over the other
    std::vector<std::pair<TWaterlevelSymbol*, TRect>> glyphs;
    for (TObject* o : *sketch->Casings())
        if (auto* w = dynamic_cast<TWaterlevelSymbol*>(o)) {
            const TWaterLevelLayout L = w->Layout(false);
            const int32_t x = w->DrawRect().Left + int32_t(L.GlyphX);
            const int32_t y = int32_t(std::lround(w->Depth() * 1000)) + int32_t(L.GlyphTop);
            glyphs.push_back({w, TRect{x, y, x + w->SymbolWidth(), y + w->SymbolWidth()}});
        }
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FALSE(overlap(glyphs[0].second, glyphs[1].second));
    EXPECT_EQ(glyphs[0].first->GlyphLead() == 0, glyphs[1].first->GlyphLead() != 0) << "one of them moves";
}

} // namespace well_labels
