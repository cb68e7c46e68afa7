// Text in a box of a page: wrapped at blanks, long words broken at the box's edge, only the lines that
// fit shown, and the painter clipping at the box.
#include "core/foundation/text_box.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

/// Characters 10 wide, lines 20 tall.
struct ClipRecorder : test::TRecordingCanvas {
    ClipRecorder() { FFont.Height = 20; }
    void IntersectClipRect(int32_t L, int32_t T, int32_t R, int32_t B) override {
        Clips.push_back(TRect{L, T, R, B});
        TCanvas::IntersectClipRect(L, T, R, B);
    }
    std::vector<TRect> Clips;
};

double tenUnitsPerChar(const QString& S) {
    return 10.0 * S.size();
}

TEST(TextBox, WrapsAtBlanksAndBreaksWordsWiderThanTheLine) {
    const struct {
        const char* Text;
        double Width;
        std::vector<QString> Lines;
    } cases[] = {
        {"Schluff, stark sandig", 100, {"Schluff,", "stark", "sandig"}},
        {"ab cd ef", 50, {"ab cd", "ef"}},
        {"Kalkkonkretionen", 50, {"Kalkk", "onkre", "tione", "n"}},
        {"x Kalkkonkretionen y", 80, {"x", "Kalkkonk", "retionen", "y"}},
        {"a\r\nb c", 100, {"a", "b c"}},
        {"abc", 5, {"a", "b", "c"}}, // narrower than a character: one a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(WrapTextToWidth(QString::fromLatin1(c.Text), c.Width, tenUnitsPerChar), c.Lines);
    }
    // a mark takes no room and stays with its word; the indent narrows the lines after the first
    EXPECT_EQ(WrapTextToWidth("Ton# Schluff", 70, tenUnitsPerChar, true),
              (std::vector<QString>{"Ton#", "Schluff"}));
    EXPECT_EQ(WrapTextToWidth("aaaa bbbb cccc", 90, tenUnitsPerChar, false, 30),
              (std::vector<QString>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(WrapTextToWidth("aaaa bbbbbbbb", 90, tenUnitsPerChar, false, 30),
              (std::vector<QString>{"aaaa", "bbbbbb", "bb"}));
}

TEST(TextBox, ShowsTheLinesThatFitCentredOrFromTheTop) {
    TTextBoxFormat centred;
    TTextBoxFormat top = TextBoxMode(1);
    // two lines of 20 in 100: centred from 30, from the top at 0
    TTextBoxLayout l = LayoutTextBox("aaaa bbbb", 50, 100, 20, centred, tenUnitsPerChar);
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.Lines[0].Y, 30);
    EXPECT_EQ(l.Lines[1].Y, 50);
    EXPECT_FALSE(l.Cut);
    EXPECT_EQ(LayoutTextBox("aaaa bbbb", 50, 100, 20, top, tenUnitsPerChar).Lines[0].Y, 0);
    // five lines in 50: the two that fit whole, from the top, the rest cut
    l = LayoutTextBox("a b c d e", 10, 50, 20, centred, tenUnitsPerChar);
    EXPECT_EQ(l.LineCount, 5);
    EXPECT_EQ(l.TextHeight, 100);
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.Lines[0].Y, 0);
    EXPECT_EQ(l.Lines[1].Text, "b");
    EXPECT_TRUE(l.Cut);
    // a box lower than a line still shows the first one (cut at the box by the painter)
    EXPECT_EQ(LayoutTextBox("a b", 10, 5, 20, centred, tenUnitsPerChar).Lines.size(), 1u);
    // centred lines
    l = LayoutTextBox("ab", 100, 20, 20, TextBoxMode(2), tenUnitsPerChar);
    EXPECT_EQ(l.Lines[0].X, 40);
    EXPECT_TRUE(LayoutTextBox("", 100, 20, 20, centred, tenUnitsPerChar).Lines.empty());
}

TEST(TextBox, ThePaperPainterDrawsInsideTheBoxAndClipsThere) {
    ClipRecorder c;
    const TRect box{100, 200, 160, 250}; // six characters, two lines
    const int32_t h = DrawTextBox(c, "Schluff stark feinsandig, Kalkkonkretionen", box, TextBoxMode(0));
    EXPECT_GT(h, 40);
    ASSERT_EQ(c.Clips.size(), 1u);
    EXPECT_EQ(c.Clips[0], box);
    ASSERT_EQ(c.Texts.size(), 2u);
    for (const auto& t : c.Texts) {
        EXPECT_GE(t.X, box.Left);
        EXPECT_LE(t.X + 10 * t.Text.size(), box.Right) << t.Text.toStdString();
        EXPECT_GE(t.Y, box.Top);
        EXPECT_LE(t.Y + 20, box.Bottom);
    }
    EXPECT_EQ(c.Texts[0].Text, "Schluf");
    EXPECT_EQ(c.Texts[1].Text, "f");
}

} // namespace
} // namespace kv
