// The special-symbol base: placement, record in both widths, screen frame and hit test, legend entry.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/special_symbol.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

/// A symbol that draws a 10 x 20 DIP box in the screen frame and records its paper offset.
class TBoxSymbol : public TSpecialSymbol {
public:
    using TSpecialSymbol::SetTextColumnWidth;
    using TSpecialSymbol::TextColumnWidth;
    // Writes the two fields directly, so a test can put in any int32 pair, extremes included,
    // before SetTextColumnWidth works out the text width from them.
    void SetGlyph(int32_t Glyph, int32_t Gap) {
        FSymbolWidth = Glyph;
        FTextDist = Gap;
    }
    using TSpecialSymbol::DrawLegendEntry;
    using TSpecialSymbol::InitValues;
    TPoint DrawnAt{-1, -1};
    void Draw(TPoint OffSet, TCanvas&) override { DrawnAt = OffSet; }
    void Draw(TDirect2DCanvas& Canvas) override {
        // BeginD2DFrame hands back the transform that was in force, and EndD2DFrame needs it to
        // restore the canvas. EndD2DFrame also gets the rectangle just drawn, so the box on the
        // picture and the area D2IsHit later answers for stay the same.
        const TD2DMatrix3x2F saved = BeginD2DFrame(Canvas, Transformation());
        Canvas.DrawRectangle(TD2DRectF{0, -10, 10, 10});
        EndD2DFrame(Canvas, TD2DRectF{0, -10, 10, 10}, saved);
    }
};

TEST(SpecialSymbol, DefaultsAndCreateWithValues) {
    TSpecialSymbol plain;
    EXPECT_EQ(plain.LegendHeight(), 80);
    EXPECT_EQ(plain.HelpID(), 0);
    const auto s = TSpecialSymbol::CreateWithValues(2.5, 50, 300, 120);
    EXPECT_EQ(s->Depth(), 2.5);
    EXPECT_EQ(s->Scale(), 50);
    EXPECT_EQ(s->Width(), 300);
    EXPECT_EQ(s->XOffSet(), 120);
    EXPECT_EQ(s->SndDepth(), 0);
    // Starts non-empty so that a GetSymbolCaption that left the string untouched would fail the
    // check.
    QString caption = "x";
    s->GetSymbolCaption(caption);
    EXPECT_TRUE(caption.isEmpty());
    test::TRecordingCanvas c;
    // The base class has no legend drawing of its own, so the call must throw rather than leave an
    // empty cell.
    EXPECT_THROW(s->DrawAsLegend(TRect{0, 0, 10, 10}, c), Exception);
}

TEST(SpecialSymbol, PlacementAndSidewaysMove) {
    const auto s = TSpecialSymbol::CreateWithValues(2.5, 100, 300, 120);
    s->SetXUserOffSet(30);
    // At 1:100 a depth of 2.5 m lies 250 tenths of a millimetre down, and the rectangle reaches 50
    // above and below it: 200 to 300. Its left edge is 120 + 30 = 150, its right edge 150 + 300 =
    // 450.
    EXPECT_EQ(s->DrawRect(), (TRect{150, 200, 450, 300}));
    const TD2DMatrix3x2F t = s->Transformation();
    EXPECT_FLOAT_EQ(t._31, MM10ToDIP(150));
    // The frame's origin is at the depth itself (250), not at the rectangle's top (200).
    EXPECT_FLOAT_EQ(t._32, MM10ToDIP(250));
    // moving the rectangle by (40, 70) moves the symbol sideways only
    s->SetDrawRect(TRect{190, 270, 490, 370});
    // The user offset takes up the whole sideways move, 30 + 40 = 70, while XOffSet keeps its
    // value and the 70 downwards is dropped.
    EXPECT_EQ(s->XUserOffSet(), 70);
    EXPECT_EQ(s->XOffSet(), 120);
    EXPECT_EQ(s->Depth(), 2.5);
}

TEST(SpecialSymbol, RecordInBothWidths) {
    const auto s = TSpecialSymbol::CreateWithValues(1.25, 100, 0, -300);
    s->SetSndDepth(0.5);
    s->SetTextDist(20);
    s->SetTextExt(105);
    s->SetXUserOffSet(-7);
    TMemoryStream m;
    WriteObjectToStream(s.get(), m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    auto* r = dynamic_cast<TSpecialSymbol*>(o.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Depth(), 1.25);
    EXPECT_EQ(r->SndDepth(), 0.5);
    EXPECT_EQ(r->TextDist(), 20);
    EXPECT_EQ(r->TextExt(), 105);
    EXPECT_EQ(r->XOffSet(), -300);
    EXPECT_EQ(r->XUserOffSet(), -7);
    // The reader must consume exactly what the writer produced; a leftover byte would shift
    // whatever object follows in a stream.
    EXPECT_EQ(m.Position(), m.Size());

    // before 2.0 the five placement values are int16; written again they are int32
    TMemoryStream old = test::HexStream("00 00 00 00 00 00 f4 3f  00 00 00 00 00 00 e0 3f"
                                        "0f 00 14 00 69 00 d4 fe f9 ff");
    TSpecialSymbol l{TBlank{}};
    {
        // The guard covers only the Load. It has to end before Store, which would otherwise not
        // write the current int32 layout.
        TFileFormatGuard guard(1, 0);
        l.Load(old);
    }
    EXPECT_EQ(old.Position(), old.Size());
    EXPECT_EQ(l.SymbolWidth(), 15);
    EXPECT_EQ(l.TextDist(), 20);
    EXPECT_EQ(l.TextExt(), 105);
    // The negative offsets show that widening keeps the sign: -300 must not come back as a large
    // positive int16 pattern.
    EXPECT_EQ(l.XOffSet(), -300);
    EXPECT_EQ(l.XUserOffSet(), -7);
    TMemoryStream out;
    l.Store(out);
    EXPECT_EQ(test::ToHex(out.Data()),
              "00 00 00 00 00 00 f4 3f 00 00 00 00 00 00 e0 3f 0f 00 00 00 14 00 00 00 "
              "69 00 00 00 d4 fe ff ff f9 ff ff ff");
    // a record cut short fails with the stream's read error
    TMemoryStream cut = test::HexStream("00 00 00 00 00 00 f4 3f  00 00 00 00 00 00 e0 3f 0f 00 00 00");
    EXPECT_THROW(l.Load(cut), EReadError);
}

TEST(SpecialSymbol, HitOnlyWhereLastDrawnOnTheScreen) {
    TBoxSymbol s;
    s.InitValues(1.0, 100, 0, 100);
    // Preset to the symbol, so the null check below proves that a miss clears the pointer.
    TDrawItem* hit = &s;
    // 5 DIP right of and below the symbol's origin, which is inside the box of 0 to 10 by -10 to
    // 10.
    const TD2DPoint2F inside{MM10ToDIP(100) + 5, MM10ToDIP(100) + 5};
    EXPECT_EQ(s.D2IsHit(inside, {}, hit), cpNone); // never drawn
    EXPECT_EQ(hit, nullptr);

    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    TDirect2DCanvas c(&img);
    c.BeginDraw();
    c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(20, 0));
    s.SetMarked(true);
    s.Draw(c);
    const TD2DMatrix3x2F after = c.RenderTarget().GetTransform();
    c.EndDraw();
    EXPECT_EQ(after._31, 20); // the frame is restored
    EXPECT_EQ(after._32, 0);
    // drawn at x = 20 + 37.8, y = 37.8: the box and the selection outline
    EXPECT_LT(qGray(img.pixel(20 + int(MM10ToDIP(100)) + 10, int(MM10ToDIP(100)))), 200);
    // The canvas was shifted by 20 while drawing, yet the unshifted point hits with an identity
    // matrix: the remembered area does not include the canvas's own transform. The caller passes
    // that in, as the next check does with point and matrix both moved by 20.
    EXPECT_EQ(s.D2IsHit(inside, {}, hit), cpInSpecial);
    EXPECT_EQ(hit, &s);
    EXPECT_EQ(s.D2IsHit(TD2DPoint2F{inside.x + 20, inside.y}, TD2DMatrix3x2F::Translation(20, 0), hit),
              cpInSpecial);
    // 5 + 8 = 13 DIP from the origin, past the box's right edge at 10.
    EXPECT_EQ(s.D2IsHit(TD2DPoint2F{inside.x + 8, inside.y}, {}, hit), cpNone);
    EXPECT_EQ(hit, nullptr);
}

TEST(SpecialSymbol, PanelAndLegendEntry) {
    TSpecialSymbol s;
    s.SetHelpID(1720);
    TInspectorBar bar(3, 4);
    s.SetupPanel(&bar);
    EXPECT_EQ(bar.HelpContext, 1720);
    EXPECT_EQ(bar.Panel(0)->Caption, "Allgemein");
    EXPECT_TRUE(bar.Panel(1)->Visible);
    EXPECT_FALSE(bar.Panel(2)->Visible);
    // A null bar must be accepted without effect.
    s.SetupPanel(nullptr);
    test::MarkAllEdited(bar);
    s.ReadPanel(&bar);

    // the symbol at the cell's corner, its text from Width + 50 on, level with its rectangle
    TBoxSymbol b;
    // Depth 1.0 at 1:100 is 100, so the symbol's rectangle starts at 100 - 50 = 50, the same 50 by
    // which the text below is shifted down.
    b.InitValues(1.0, 100, 300, 0);
    test::TRecordingCanvas c;
    c.Font().Height = 20;
    b.DrawLegendEntry(TRect{100, 1000, 900, 1130}, c, "Grundwasser");
    EXPECT_EQ(b.DrawnAt, (TPoint{100, 1000}));
    ASSERT_EQ(c.Texts.size(), 1u);
    EXPECT_EQ(c.Texts[0].X, 100 + 300 + 50);
    // text rectangle from 1000 + 50 to 1130 + 50, the line centred in it
    EXPECT_EQ(c.Texts[0].Y, 1050 + (130 - 20) / 2);
}

TEST(SpecialSymbol, TextColumnWidthRule) {
    TBoxSymbol s;
    s.SetGlyph(25, 20);
    s.SetTextColumnWidth(120); // at least 150 in all
    // The requested 120 is raised to 150, and glyph and gap take 25 + 20 of it, leaving 105.
    EXPECT_EQ(s.TextExt(), 105);
    EXPECT_EQ(s.TextColumnWidth(), 150);
    s.SetTextColumnWidth(400);
    EXPECT_EQ(s.TextExt(), 355);
    EXPECT_EQ(s.TextColumnWidth(), 400);
    // glyph and gap read from a damaged record: the text column and the sum saturate
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t Glyph, Gap, Set, Text, Width;
    } cases[] = {
        {Min, Min, Max, Max, Min},
        {Min, 20, Max, Max, 19},
        {Max, Max, 150, Min, Max - 1},
        {Max, 20, Min, 130 - Max, 150},
    };
    // The sums must be exact and clamped once at the end. In the first case Min + Min + Max is one
    // below Min and so gives Min; clamping after each addition would give -1. In the last case the
    // request is raised to 150, and 150 - Max - 20 = 130 - Max still fits.
    for (const Case& c : cases) {
        s.SetGlyph(c.Glyph, c.Gap);
        s.SetTextColumnWidth(c.Set);
        EXPECT_EQ(s.TextExt(), c.Text) << c.Glyph << " " << c.Gap << " " << c.Set;
        EXPECT_EQ(s.TextColumnWidth(), c.Width) << c.Glyph << " " << c.Gap << " " << c.Set;
    }
}

// The symbol drawing tests loop from 0 up to these values and pass the plain integers to the
// setters, so renumbering an enumerator changes which kinds they cover.
TEST(SpecialSymbol, Enumerations) {
    EXPECT_EQ(versickernd, 4);
    EXPECT_EQ(ctFest, 4);
    EXPECT_EQ(dtSehrDicht, 3);
}

} // namespace
} // namespace kv
