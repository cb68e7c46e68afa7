// Text formats and layouts: metrics, alignments, wrapping, decorations, drawing.

#include "platform/d2d/render_target.h"
#include "platform/d2d/text_layout.h"

#include "support/test_support.h"
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <cstring>

#include <gtest/gtest.h>

namespace kv {
namespace {

// Size is the em size, so expected metrics are Arial's em fractions times it: at 20 a line is 20 *
// 1.149 = 22.98 high. Wrapping and alignments stay as the constructor leaves them; tests that
// depend on them set them afterwards.
TDWriteTextFormat arial(float Size, int Weight = DWriteFontWeightNormal) {
    return TDWriteTextFormat("Arial", Weight, TDWriteFontStyle::Normal, DWriteFontStretchNormal, Size);
}

// Bounding box of the non-white pixels; null when there are none.
QRect inkBox(const QImage& Img) {
    // A default QRect is null, and uniting it with a pixel gives that pixel, so no first-hit case
    // is needed. The grey limit of 160 leaves out the lighter pixels of smoothed edges. right()
    // and bottom() of the result are the last inked column and row, not one past them.
    QRect r;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x)
            if (qGray(Img.pixel(x, y)) < 160) r |= QRect(x, y, 1, 1);
    return r;
}

void save(const QImage& Img, const char* Name) {
    test::SavePicture(Img, Name);
}

TEST(DWriteTextLayout, ArialResolvesToAMetricCompatibleFace) {
    // QFontInfo reports the face that was really matched, not the one asked for. The em fractions
    // in the tests below hold for Arial and for Liberation Sans, which has the same advances; with
    // another substitute they would fail for no fault of the layout.
    QFontInfo info(arial(10).MakeFont());
    EXPECT_TRUE(info.family().contains("Liberation Sans") || info.family() == "Arial")
        << info.family().toStdString();
}

TEST(DWriteTextLayout, MetricsOfOneLineScaleWithTheEmSize) {
    TDWriteTextFormat f = arial(20);
    f.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    // A box of 0 x 0 is enough here because NoWrap keeps the text on one line whatever the width.
    TDWriteTextLayout l("Hallo Welt", f, 0, 0);
    TDWriteTextMetrics m = l.GetMetrics();
    EXPECT_EQ(m.lineCount, 1u);
    EXPECT_FLOAT_EQ(m.left, 0);
    EXPECT_FLOAT_EQ(m.top, 0);
    // Arial / Liberation Sans: ascent 0.905 + descent 0.212 + gap 0.033 em = 1.149 em per line.
    EXPECT_NEAR(m.height, 20 * 1.149, 0.6);
    // "Hallo Welt" in Arial: advances of 9332 units of 2048 = 4.557 em (set without kerning, as on paper).
    EXPECT_NEAR(m.width, 20 * 4.557, 1.0);

    TDWriteTextFormat f40 = arial(40);
    f40.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    TDWriteTextMetrics m40 = TDWriteTextLayout("Hallo Welt", f40, 0, 0).GetMetrics();
    EXPECT_NEAR(m40.width, 2 * m.width, 0.5);
    EXPECT_NEAR(m40.height, 2 * m.height, 1.01);

    // Trailing blanks count only in the width with whitespace.
    TDWriteTextMetrics mb = TDWriteTextLayout("Hallo Welt   ", f, 0, 0).GetMetrics();
    EXPECT_FLOAT_EQ(mb.width, m.width);
    // A blank in Arial is 0.278 em, so three of them at 20 add about 16.7, well over the 10 asked
    // for.
    EXPECT_GT(mb.widthIncludingTrailingWhitespace, m.width + 10);

    // Bold is wider.
    TDWriteTextFormat fb = arial(20, DWriteFontWeightBold);
    fb.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    EXPECT_GT(TDWriteTextLayout("Hallo Welt", fb, 0, 0).GetMetrics().width, m.width + 3);
}

TEST(DWriteTextLayout, AlignmentsInAZeroBoxPlaceTheTextAroundThePoint) {
    // The box has no size, so the alignment alone decides where the text lies relative to the
    // origin. left and top are factors of the measured size: Trailing with -1 means that a text 40
    // wide starts at -40 and ends at 0.
    struct Case {
        TDWriteTextAlignment H;
        TDWriteParagraphAlignment V;
        float left; // in text widths
        float top;  // in text heights
    } cases[] = {
        {TDWriteTextAlignment::Leading, TDWriteParagraphAlignment::Near, 0, 0},
        {TDWriteTextAlignment::Trailing, TDWriteParagraphAlignment::Far, -1, -1},
        {TDWriteTextAlignment::Center, TDWriteParagraphAlignment::Center, -0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        TDWriteTextFormat f = arial(12);
        f.SetWordWrapping(TDWriteWordWrapping::NoWrap);
        f.SetTextAlignment(c.H);
        f.SetParagraphAlignment(c.V);
        TDWriteTextMetrics m = TDWriteTextLayout("Schluff", f, 0, 0).GetMetrics();
        EXPECT_NEAR(m.left, c.left * m.width, 0.01);
        EXPECT_NEAR(m.top, c.top * m.height, 0.01);
    }
}

TEST(DWriteTextLayout, WrapsAtWordsWithinTheBox) {
    TDWriteTextFormat f = arial(10);
    const QString text = "Sand, schwach kiesig, schluffig, dicht gelagert";
    TDWriteTextLayout wide(text, f, 1000, 100);
    EXPECT_EQ(wide.GetMetrics().lineCount, 1u);
    TDWriteTextLayout narrow(text, f, 80, 100);
    TDWriteTextMetrics m = narrow.GetMetrics();
    EXPECT_GE(m.lineCount, 3u);
    EXPECT_LE(m.width, 80);
    // Lines are stacked without extra spacing, so three lines are exactly three times as high as
    // one.
    EXPECT_NEAR(m.height, m.lineCount * wide.GetMetrics().height, 0.01);
    // Every line's characters add up to the text.
    uint32_t total = 0;
    for (const TDWriteLineMetrics& lm : narrow.GetLineMetrics())
        total += lm.length;
    // The blank at which a line is broken still belongs to a line's length; if it were dropped
    // there, the sum would fall short. Both sides count UTF-16 units, as QString does.
    EXPECT_EQ(total, static_cast<uint32_t>(text.size()));
    // A word wider than the box is broken at its edge, every piece kept.
    const QString word = "Schluff, Grundwassermessstellenrückbauabschlussdokumentationsunterlagenverzeichnis";
    TDWriteTextLayout broken(word, f, 80, 100);
    EXPECT_GE(broken.GetMetrics().lineCount, 4u);
    // Half a unit of slack, measured with trailing blanks, so a piece that sticks out of the box
    // by a letter would show.
    EXPECT_LE(broken.GetMetrics().widthIncludingTrailingWhitespace, 80.5f);
    uint32_t pieces = 0;
    for (const TDWriteLineMetrics& lm : broken.GetLineMetrics())
        pieces += lm.length;
    EXPECT_EQ(pieces, static_cast<uint32_t>(word.size()));
    // No wrapping keeps one line whatever the box.
    TDWriteTextFormat nw = f;
    nw.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    EXPECT_EQ(TDWriteTextLayout(text, nw, 80, 100).GetMetrics().lineCount, 1u);
    // Line breaks: CR LF, LF.
    TDWriteTextLayout breaks("eins\r\nzwei\ndrei", nw, 0, 0);
    auto lines = breaks.GetLineMetrics();
    ASSERT_EQ(lines.size(), 3u);
    // length includes the line break: four letters plus CR and LF make 6. The pair counts as one
    // break, otherwise there would be a fourth, empty line.
    EXPECT_EQ(lines[0].length, 6u);
    EXPECT_EQ(lines[0].newlineLength, 2u);
    EXPECT_EQ(lines[1].newlineLength, 1u);
    EXPECT_EQ(lines[2].newlineLength, 0u);
    // Paragraph alignment far in a box: the text ends at the box's bottom.
    TDWriteTextFormat far = f;
    far.SetParagraphAlignment(TDWriteParagraphAlignment::Far);
    TDWriteTextMetrics mf = TDWriteTextLayout(text, far, 80, 200).GetMetrics();
    // The text hangs from the bottom edge, so top is 200 minus the height and grows smaller with
    // each further line.
    EXPECT_NEAR(mf.top + mf.height, 200, 0.01);
}

TEST(DWriteTextLayout, EmptyTextHasOneLineOfNoWidth) {
    TDWriteTextMetrics m = TDWriteTextLayout("", arial(10), 0, 0).GetMetrics();
    EXPECT_EQ(m.lineCount, 1u);
    EXPECT_FLOAT_EQ(m.width, 0);
    // Without any character the line still has the font's height, 10 * 1.149 = 11.49.
    EXPECT_GT(m.height, 10);
}

// Stands in for a real renderer and notes what Draw passes to it, in call order. The vectors only
// grow, so a second Draw into the same object would be appended to the first; take a new one for
// each layout.
class TRecordingRenderer : public TDWriteTextRenderer {
public:
    std::vector<TD2DPoint2F> runs;
    // The point is the start of the decoration on the baseline; the decoration's offset is counted
    // from there, negative upwards.
    std::vector<std::pair<TD2DPoint2F, TDWriteDecoration>> underlines, strikes;
    void DrawGlyphRun(TD2DPoint2F O, const QGlyphRun&) override { runs.push_back(O); }
    void DrawUnderline(TD2DPoint2F O, const TDWriteDecoration& D) override { underlines.push_back({O, D}); }
    void DrawStrikethrough(TD2DPoint2F O, const TDWriteDecoration& D) override { strikes.push_back({O, D}); }
};

TEST(DWriteTextLayout, DecorationsCoverTheirRanges) {
    TDWriteTextFormat f = arial(20);
    f.SetWordWrapping(TDWriteWordWrapping::NoWrap);
    TDWriteTextLayout l("Ton Sand Kies", f, 0, 0);
    // A range is start and length: {4, 4} covers characters 4 to 7, so the blank at 8 is no longer
    // struck through.
    l.SetStrikethrough(true, {4, 4}); // "Sand"
    l.SetUnderline(true, {9, 100});   // "Kies", cut to the text
    EXPECT_TRUE(l.GetStrikethrough(4));
    EXPECT_FALSE(l.GetStrikethrough(8));
    TRecordingRenderer r;
    l.Draw(r, {100, 50});
    // ASSERT rather than EXPECT, because the lines below read element 0 and must not run on an
    // empty vector.
    ASSERT_EQ(r.strikes.size(), 1u);
    ASSERT_EQ(r.underlines.size(), 1u);
    TDWriteTextLayout prefix("Ton ", f, 0, 0);
    TDWriteTextLayout sand("Sand", f, 0, 0);
    // The prefix ends in a blank, which the plain width leaves out; measured that way the expected
    // start would be one blank too far left.
    EXPECT_NEAR(r.strikes[0].first.x, 100 + prefix.GetMetrics().widthIncludingTrailingWhitespace, 0.5);
    EXPECT_NEAR(r.strikes[0].second.width, sand.GetMetrics().width, 0.5);
    EXPECT_LT(r.strikes[0].second.offset, 0);    // above the baseline
    EXPECT_GT(r.underlines[0].second.offset, 0); // below
    EXPECT_GT(r.strikes[0].second.thickness, 0);
    // Baseline at the ascent below the origin.
    EXPECT_NEAR(r.strikes[0].first.y, 50 + 20 * 0.905, 0.6);
    // A single line arrives in several runs here, so a renderer must not take one run for one
    // line.
    EXPECT_GE(r.runs.size(), 3u);
}

TEST(DWriteTextLayout, DrawsTextWhereTheMetricsSay) {
    QImage img(300, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    TD2DRenderTarget rt(&img);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    TDWriteTextFormat f = arial(24);
    f.SetTextAlignment(TDWriteTextAlignment::Center);
    f.SetParagraphAlignment(TDWriteParagraphAlignment::Center);
    TDWriteTextLayout l("HEH", f, 300, 100);
    l.SetUnderline(true, {0, 3});
    rt.BeginDraw();
    // The target and the draw call get bare pointers to the picture and the brush, so both have to
    // live until the drawing has ended.
    rt.DrawTextLayout({0, 0}, l, black.get());
    rt.EndDraw();
    save(img, "text_centred");
    // The underline spans all three letters, so the box covers letters and line together: its top
    // comes from the letters, its bottom from the underline.
    QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isNull());
    TDWriteTextMetrics m = l.GetMetrics();
    EXPECT_NEAR(ink.center().x(), 150, 2);
    EXPECT_NEAR(ink.left(), m.left, 3);
    EXPECT_NEAR(ink.right(), m.left + m.width, 3);
    // Cap height 0.716 em above the baseline; the underline a little below it.
    const float baseline = m.top + 24 * 0.905f;
    // In numbers: the line is 27.6 high, so centred in 100 it starts near 36.2, the baseline lies
    // near 57.9 and the capitals begin near row 41. The ink's last row then has to fall between
    // about 59 and 63.
    EXPECT_NEAR(ink.top(), baseline - 24 * 0.716f, 1.5);
    EXPECT_GT(ink.bottom(), baseline + 1);
    EXPECT_LT(ink.bottom(), baseline + 5);
}

TEST(DWriteTextLayout, LettersTooLargeForTheGlyphCacheAreFilledAsOutlines) {
    // 600 pixels: on a picture of 200 the letter is filled as an outline, on one of 1300 the raster
    // engine draws it; both cover the same pixels
    const auto draw = [](int Side) {
        QImage img(Side, Side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        TD2DRenderTarget rt(&img);
        auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
        TDWriteTextLayout l(QStringLiteral("I"), arial(600), 0, 0);
        rt.BeginDraw();
        rt.DrawTextLayout({0, 0}, l, black.get());
        rt.EndDraw();
        return img;
    };
    const QRect stem = inkBox(draw(200));
    ASSERT_FALSE(stem.isNull());
    // Cut to the small picture's size, since the ink box of the whole letter would be larger than
    // anything the small picture can show.
    const QRect reference = inkBox(draw(1300).copy(0, 0, 200, 200));
    EXPECT_NEAR(stem.left(), reference.left(), 1);
    EXPECT_NEAR(stem.right(), reference.right(), 1);
    EXPECT_EQ(stem.top(), reference.top());
    // The letter runs from about row 113 (543 - 430) down to its baseline at 600 * 0.905 = 543,
    // far below the picture, so the ink has to reach the last row.
    EXPECT_EQ(stem.bottom(), 199);
}

// What a layout says and draws, to compare a layout made from kept lines with a fresh one.
struct TLayoutResult {
    TDWriteTextMetrics Metrics;
    std::vector<TDWriteLineMetrics> Lines;
    // Runs, Glyphs and Positions run in parallel: index i is the same glyph run in each. They come
    // from a recorder, Picture from a real render target.
    std::vector<TD2DPoint2F> Runs;
    std::vector<std::vector<quint32>> Glyphs;
    std::vector<std::vector<QPointF>> Positions;
    std::vector<std::pair<TD2DPoint2F, TDWriteDecoration>> Underlines, Strikes;
    QImage Picture;
};

// Adds the glyphs and their positions to what the base class notes, so that two layouts can be
// compared glyph by glyph and not just by their run origins.
class TGlyphRecorder : public TRecordingRenderer {
public:
    std::vector<std::vector<quint32>> glyphs;
    std::vector<std::vector<QPointF>> positions;
    void DrawGlyphRun(TD2DPoint2F O, const QGlyphRun& Run) override {
        // Without the base call runs would stay empty and no longer match glyphs and positions by
        // index.
        TRecordingRenderer::DrawGlyphRun(O, Run);
        // The lists are returned by value. Each is held in a variable so that begin and end belong
        // to the same list; two calls would give iterators into two temporaries.
        const QList<quint32> indexes = Run.glyphIndexes();
        const QList<QPointF> points = Run.positions();
        glyphs.push_back(std::vector<quint32>(indexes.begin(), indexes.end()));
        positions.push_back(std::vector<QPointF>(points.begin(), points.end()));
    }
};

// H and V are the alignments, W and H2 the width and height of the box. A range of length 0 stands
// for no decoration.
struct TLayoutCase {
    QString Text;
    TDWriteTextAlignment H;
    TDWriteParagraphAlignment V;
    TDWriteWordWrapping Wrap;
    float W, H2;
    TDWriteTextRange Underline, Strike;
};

// Builds one layout and takes everything from it: metrics and lines, the recorded calls and a
// picture. Whether its lines are new or kept depends on the state of the cache at the call, which
// the caller arranges.
TLayoutResult layOut(const TLayoutCase& C) {
    TDWriteTextFormat f = arial(13);
    f.SetTextAlignment(C.H);
    f.SetParagraphAlignment(C.V);
    f.SetWordWrapping(C.Wrap);
    TDWriteTextLayout l(C.Text, f, C.W, C.H2);
    if (C.Underline.length) l.SetUnderline(true, C.Underline);
    if (C.Strike.length) l.SetStrikethrough(true, C.Strike);
    TLayoutResult r;
    r.Metrics = l.GetMetrics();
    r.Lines = l.GetLineMetrics();
    TGlyphRecorder rec;
    l.Draw(rec, {7, 9});
    r.Runs = rec.runs;
    r.Glyphs = rec.glyphs;
    r.Positions = rec.positions;
    r.Underlines = rec.underlines;
    r.Strikes = rec.strikes;
    r.Picture = QImage(220, 160, QImage::Format_ARGB32_Premultiplied);
    r.Picture.fill(Qt::white);
    // The target points to the picture inside r, so the picture must be in place before and not be
    // replaced until EndDraw.
    TD2DRenderTarget rt(&r.Picture);
    auto black = rt.CreateSolidColorBrush(D2DColor(clBlack));
    rt.BeginDraw();
    // The origin lies well inside the picture because a text centred in a box of no size reaches
    // to the left of it and above it.
    rt.DrawTextLayout({100, 60}, l, black.get());
    rt.EndDraw();
    return r;
}

// Compares without tolerance: memcmp demands the same bits in every float, so even a difference in
// rounding is reported. The ASSERTs on the sizes guard the indexing below them; they leave this
// function only, not the calling test.
void expectSame(const TLayoutResult& A, const TLayoutResult& B) {
    EXPECT_EQ(std::memcmp(&A.Metrics, &B.Metrics, sizeof A.Metrics), 0);
    ASSERT_EQ(A.Lines.size(), B.Lines.size());
    for (size_t i = 0; i < A.Lines.size(); ++i)
        EXPECT_EQ(std::memcmp(&A.Lines[i], &B.Lines[i], sizeof A.Lines[i]), 0) << "line " << i;
    ASSERT_EQ(A.Runs.size(), B.Runs.size());
    for (size_t i = 0; i < A.Runs.size(); ++i) {
        EXPECT_EQ(A.Runs[i].x, B.Runs[i].x);
        EXPECT_EQ(A.Runs[i].y, B.Runs[i].y);
    }
    EXPECT_EQ(A.Glyphs, B.Glyphs);
    EXPECT_EQ(A.Positions, B.Positions);
    ASSERT_EQ(A.Underlines.size(), B.Underlines.size());
    ASSERT_EQ(A.Strikes.size(), B.Strikes.size());
    for (size_t i = 0; i < A.Underlines.size(); ++i)
        EXPECT_EQ(std::memcmp(&A.Underlines[i].second, &B.Underlines[i].second, sizeof(TDWriteDecoration)),
                  0);
    for (size_t i = 0; i < A.Strikes.size(); ++i) {
        EXPECT_EQ(A.Strikes[i].first.x, B.Strikes[i].first.x);
        EXPECT_EQ(std::memcmp(&A.Strikes[i].second, &B.Strikes[i].second, sizeof(TDWriteDecoration)), 0);
    }
    EXPECT_TRUE(A.Picture == B.Picture);
}

TEST(TextLayoutCache, KeptLinesGiveWhatAFreshLayoutGives) {
    using H = TDWriteTextAlignment;
    using V = TDWriteParagraphAlignment;
    using W = TDWriteWordWrapping;
    const QString wrapped = "Mittelsand, schwach kiesig,\r\nschluffig, dicht gelagert   ";
    // Neighbouring cases share a text but differ in box, alignment or wrapping, so a kept result
    // that ignored one of these would surface as a difference. The range {0, 200} reaches past the
    // end of its text.
    const TLayoutCase cases[] = {
        {"Ton Sand Kies", H::Leading, V::Near, W::NoWrap, 0, 0, {}, {}},
        {"Ton Sand Kies", H::Center, V::Center, W::NoWrap, 0, 0, {4, 4}, {}},
        {"Ton Sand Kies", H::Trailing, V::Far, W::NoWrap, 90, 40, {}, {0, 3}},
        {wrapped, H::Leading, V::Near, W::Wrap, 120, 100, {}, {}},
        {wrapped, H::Center, V::Center, W::Wrap, 120, 100, {0, 200}, {12, 6}},
        {wrapped, H::Trailing, V::Far, W::Wrap, 70, 150, {}, {}},
        {wrapped, H::Leading, V::Near, W::NoWrap, 70, 150, {3, 20}, {}},
        {"", H::Center, V::Center, W::Wrap, 50, 50, {}, {}},
    };
    std::vector<TLayoutResult> fresh;
    for (const TLayoutCase& c : cases) {
        TTextLayoutCache::Clear();
        // The cache was emptied just before, so nothing from an earlier case can enter the results
        // taken as the standard.
        fresh.push_back(layOut(c));
    }
    // All cases in a row: the same text in another box or alignment, then each case again from the
    // kept lines (the count of kept texts shows that they are used, not made again).
    TTextLayoutCache::Clear();
    for (const TLayoutCase& c : cases)
        layOut(c);
    const size_t kept = TTextLayoutCache::Count();
    EXPECT_GT(kept, 0u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        expectSame(fresh[i], layOut(cases[i]));
    }
    // An unchanged count shows that the second pass added no text.
    EXPECT_EQ(TTextLayoutCache::Count(), kept);
    save(fresh[4].Picture, "text_cached_wrapped");
}

TEST(TextLayoutCache, StaysWithinItsLimitsAndDropsTheLeastRecentlyUsed) {
    // The limits are shared by all layouts in the process. They are put back at the end, and the
    // checks between are EXPECTs, because a failed ASSERT would return before that.
    const size_t capacity = TTextLayoutCache::Capacity(), budget = TTextLayoutCache::CharacterBudget();
    TTextLayoutCache::Clear();
    TDWriteTextFormat f = arial(10);
    // The layout is a temporary and gone after the call; what remains is what the cache keeps.
    auto use = [&](const QString& Text) { TDWriteTextLayout(Text, f, 100, 20).GetMetrics(); };

    TTextLayoutCache::SetLimits(50, 100000);
    for (int i = 0; i < 500; ++i)
        use(QStringLiteral("Schicht %1").arg(i));
    // The 500 texts have at most 11 characters each, 5390 together, far below the 100000 allowed,
    // so the limit of 50 texts is the one that acts.
    EXPECT_EQ(TTextLayoutCache::Count(), 50u);

    TTextLayoutCache::SetLimits(1000, 300);
    // The 50 kept texts have 11 characters each, 550 in all, so SetLimits itself must drop some;
    // it does not wait for the next layout.
    EXPECT_LE(TTextLayoutCache::Characters(), 300u);
    for (int i = 0; i < 500; ++i)
        use(QString(20, QChar(u'a' + i % 26)) + QString::number(i));
    // Each text has 21 to 23 characters, so about 13 fit into 300; now the characters set the
    // bound, not the 1000 texts.
    EXPECT_LE(TTextLayoutCache::Characters(), 300u);
    EXPECT_GT(TTextLayoutCache::Count(), 0u);

    // A very long text is laid out but not kept.
    TTextLayoutCache::SetLimits(1000, 10000000);
    TTextLayoutCache::Clear();
    // The text would fit both limits, one of 1000 texts and 100000 of 10000000 characters, so it
    // is its own length that keeps it out.
    use(QString(100000, u'x'));
    EXPECT_EQ(TTextLayoutCache::Count(), 0u);

    // Room for two: A, B, A again, C drops B (A was used last), so A (1) and C (3) remain.
    TTextLayoutCache::SetLimits(2, 1000);
    use("a");
    use("bb");
    use("a");
    use("ccc");
    EXPECT_EQ(TTextLayoutCache::Count(), 2u);
    // The sum tells which texts are left: dropping the oldest entry instead would leave "bb" and
    // "ccc", 5 characters.
    EXPECT_EQ(TTextLayoutCache::Characters(), 4u);

    TTextLayoutCache::SetLimits(capacity, budget);
    TTextLayoutCache::Clear();
}

} // namespace
} // namespace kv
