// Text fitted into a box of a page: whole when it fits, set smaller down to the least height when it
// does not, cut with an ellipsis only when even that is not enough; words wider than their line broken
// at the line's end, never dropped; the painters draw the lines the layout gives.
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

/// Every character (a blank too) half the font's height wide; lines one height apart.
TTextBoxMeasure halfHeightChars() {
    TTextBoxMeasure m;
    m.Advance = [](const QString&, qsizetype) { return 0.5; };
    return m;
}

QString joined(const TTextBoxLayout& L) {
    QString s;
    for (const TTextBoxLine& l : L.Lines)
        s += l.Text;
    return s;
}

TEST(TextBox, WrapsAtBlanksAndTabsAndBreaksWordsWiderThanTheLine) {
    // font height 20: characters 10 wide
    const struct {
        const char* Text;
        double Width;
        std::vector<QString> Lines;
        bool Broken;
    } cases[] = {
        {"Schluff, stark sandig", 100, {"Schluff,", "stark", "sandig"}, false},
        {"ab cd ef", 50, {"ab cd", "ef"}, false},
        {"ab\tcd\t\tef", 50, {"ab cd", "ef"}, false}, // tabs break and become blanks
        {"Kalkkonkretionen", 50, {"Kalkk", "onkre", "tione", "n"}, true},
        {"x Kalkkonkretionen y", 80, {"x", "Kalkkonk", "retionen", "y"}, true},
        {"a\r\nb c\nd", 100, {"a", "b c", "d"}, false},
        {"abc", 5, {"a", "b", "c"}, true}, // narrower than a character: one a line
        // a compound may end a line after its hyphen, and stays whole where it fits
        {"Weichsel-Kaltzeit", 100, {"Weichsel-", "Kaltzeit"}, false},
        {"Weichsel-Kaltzeit", 170, {"Weichsel-Kaltzeit"}, false},
        {"Ton-", 30, {"Ton", "-"}, true},  // a hyphen ending the text is no break
        {"2-3 m", 20, {"2-", "3", "m"}, true}, // nor one between digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        bool broken = false;
        EXPECT_EQ(WrapTextToWidth(QString::fromLatin1(c.Text), c.Width, 20, halfHeightChars(), {}, &broken),
                  c.Lines);
        EXPECT_EQ(broken, c.Broken);
    }
    // a mark takes no room and stays with its word; the indent narrows the lines after the first
    TTextBoxFormat marks;
    marks.Marks = true;
    EXPECT_EQ(WrapTextToWidth("Ton# Schluff", 70, 20, halfHeightChars(), marks),
              (std::vector<QString>{"Ton#", "Schluff"}));
    TTextBoxFormat indented;
    indented.Indent = 30;
    EXPECT_EQ(WrapTextToWidth("aaaa bbbbbbbb", 90, 20, halfHeightChars(), indented),
              (std::vector<QString>{"aaaa", "bbbbbb", "bb"}));
}

TEST(TextBox, FitsWholeShrinksOrCutsWithAnEllipsis) {
    // font height 40 (characters 20 wide); its least height is 28 (70 %)
    EXPECT_EQ(LeastTextBoxHeight(40), 28);
    EXPECT_EQ(LeastTextBoxHeight(-40), -28);
    EXPECT_EQ(LeastTextBoxHeight(25), 20); // not below 2 mm
    EXPECT_EQ(LeastTextBoxHeight(15), 15); // nor above the height itself
    const TTextBoxFormat top = TextBoxMode(1);

    // fits whole: two lines of 40 in a box 100 high, centred in it
    TTextBoxLayout l = FitTextBox("aaaa bbbb", 100, 100, 40, {}, halfHeightChars());
    ASSERT_EQ(l.Lines.size(), 2u);
    EXPECT_EQ(l.FontHeight, 40);
    EXPECT_FALSE(l.Shrunk || l.Cut || l.Broken);
    EXPECT_EQ(l.Lines[0].Y, 10);
    EXPECT_EQ(l.Lines[1].Y, 50);

    // three lines at 40 need 120 in a box 90 high: set smaller, at the largest height that holds them
    l = FitTextBox("aaaa bbbb cccc", 100, 90, 40, top, halfHeightChars());
    EXPECT_TRUE(l.Shrunk);
    EXPECT_FALSE(l.Cut);
    EXPECT_EQ(l.FontHeight, 30);
    EXPECT_EQ(joined(l), "aaaabbbbcccc");
    EXPECT_DOUBLE_EQ(l.LineHeight, 30);

    // a word that fits its line at a smaller height is set smaller rather than broken
    l = FitTextBox("Kalkstein", 150, 40, 40, top, halfHeightChars());
    EXPECT_TRUE(l.Shrunk);
    EXPECT_FALSE(l.Broken);
    ASSERT_EQ(l.Lines.size(), 1u);
    EXPECT_LE(9 * l.FontHeight / 2, 150);

    // a word wider than its line even at the least height is broken at the line's end, every character
    // kept, at the largest height whose lines the box holds
    const QString word = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmützenabzeichen");
    l = FitTextBox(word, 200, 400, 40, top, halfHeightChars());
    EXPECT_TRUE(l.Broken);
    EXPECT_FALSE(l.Cut);
    EXPECT_EQ(joined(l), word);
    for (const TTextBoxLine& line : l.Lines)
        EXPECT_LE(line.Text.size() * l.FontHeight / 2.0, 200.0) << line.Text.toStdString();

    // too much for the box even at the least height: the lines that fit, the last one ending in "…"
    // and no wider than the box; what is shown is the text's beginning
    const QString text = QStringLiteral("Schluff stark feinsandig schwach tonig steif bis halbfest braun");
    l = FitTextBox(text, 200, 60, 40, top, halfHeightChars());
    EXPECT_TRUE(l.Cut);
    EXPECT_EQ(l.FontHeight, 28);
    ASSERT_EQ(l.Lines.size(), 2u); // 60 holds two lines of 28
    EXPECT_TRUE(l.Lines.back().Text.endsWith(QChar(0x2026)));
    for (const TTextBoxLine& line : l.Lines)
        EXPECT_LE(line.Text.size() * 14.0, 200.0) << line.Text.toStdString();
    QString shown = joined(l);
    shown.chop(1);
    EXPECT_TRUE(QString(text).remove(u' ').startsWith(shown.remove(u' '))) << shown.toStdString();

    // a box lower than a line at the least height still shows the first line, cut
    l = FitTextBox("a b c", 10, 5, 40, top, halfHeightChars());
    ASSERT_EQ(l.Lines.size(), 1u);
    EXPECT_TRUE(l.Cut);
    // each line centred
    TTextBoxFormat centred = TextBoxMode(2);
    l = FitTextBox("ab", 100, 40, 40, centred, halfHeightChars());
    EXPECT_EQ(l.Lines[0].X, 30);
    EXPECT_TRUE(FitTextBox("", 100, 40, 40, top, halfHeightChars()).Lines.empty());
}

TEST(TextBox, AFontsOwnMeasureFitsItsLinesIntoTheBox) {
    // the program's font: every line of a long description lies inside the box, and the lines join to
    // the text (a 73-letter compound word included)
    TStreamFont font; // Arial, 3.5 mm
    const QString text =
        QStringLiteral("Schluff, stark feinsandig, schwach tonig, steif bis halbfest, braun, kalkhaltig, mit "
                       "einzelnen Kieskörnern und Wurzelresten, Grundwasserabsenkungsanlagenüberwachungs"
                       "protokollführungsverantwortlichkeitsregelungsverfahren");
    for (double width : {925.0, 275.0, 90.0}) {
        SCOPED_TRACE(width);
        const TTextBoxLayout l = FitTextBox(text, width, 9000, font, TextBoxMode(1));
        EXPECT_FALSE(l.Cut);
        QString all;
        for (const TTextBoxLine& line : l.Lines) {
            TStreamFont f = font;
            f.SetFontHeight(l.FontHeight);
            EXPECT_LE(TextBoxWidth(line.Text, f), width + 1e-6) << line.Text.toStdString();
            all += line.Text;
        }
        EXPECT_EQ(all.remove(u' '), QString(text).remove(u' '));
    }
}

TEST(TextBox, ThePaperPainterDrawsTheLinesOfTheLayoutNoWiderThanTheBox) {
    // a device that sets the font wider than its design (this canvas: every character half the height
    // wide) gets the font a little smaller, so that no line reaches past the box
    test::TRecordingCanvas c;
    TStreamFont font;
    font.SetFontHeight(40);
    const TRect box{100, 200, 400, 300};
    const TTextBoxLayout l = DrawTextBox(c, "Schluff, stark feinsandig, schwach tonig", box, font, TextBoxMode(1));
    ASSERT_EQ(c.Texts.size(), l.Lines.size());
    ASSERT_GT(l.Lines.size(), 1u);
    for (size_t i = 0; i < l.Lines.size(); ++i) {
        EXPECT_EQ(c.Texts[i].Text, l.Lines[i].Text);
        EXPECT_EQ(c.Texts[i].X, box.Left + l.Lines[i].X);
        EXPECT_EQ(c.Texts[i].Y, box.Top + l.Lines[i].Y);
        EXPECT_LE(c.Texts[i].FontHeight, l.FontHeight);
        EXPECT_LE(c.Texts[i].X + c.Texts[i].Text.size() * (c.Texts[i].FontHeight / 2), box.Right)
            << c.Texts[i].Text.toStdString();
    }
    EXPECT_EQ(c.Font().Height, 40) << "the canvas keeps the font's own height";
}

} // namespace
} // namespace kv
