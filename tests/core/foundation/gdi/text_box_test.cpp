// Text fitted into a box of a page: whole when it fits, set smaller down to the least height when it
// does not, cut with an ellipsis only when even that is not enough; words wider than their line broken
// at the line's end, never dropped; the painters draw the lines the layout gives.
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/d2d/direct2d_canvas.h"
#include "recording_canvas.h"
#include "support/test_support.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <gtest/gtest.h>
#include <vector>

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
        // a word broken at its hyphenation points: each piece but the last ends in a hyphen, as long as
        // its line takes it
        {"Kalkkonkretionen", 50, {"Kalk-", "kon-", "kre-", "tio-", "nen"}, true},
        {"x Kalkkonkretionen y", 80, {"x", "Kalkkon-", "kretio-", "nen y"}, true},
        {"Mutterboden", 60, {"Mut-", "terbo-", "den"}, true},
        {"Betonresten halbfest", 60, {"Beton-", "resten", "halb-", "fest"}, true},
        {"Muschelkalk", 80, {"Muschel-", "kalk"}, true},
        // without a point that leaves a piece within its line, between two letters at the line's end
        {"Schluff", 40, {"Sch-", "luff"}, true},
        {"12345678", 50, {"12345", "678"}, true}, // a number broken takes no hyphen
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
              (std::vector<QString>{"aaaa", "bbbbb-", "bbb"}));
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
    QString unbroken;
    for (const TTextBoxLine& line : l.Lines) {
        EXPECT_TRUE(&line == &l.Lines.back() || line.Text.endsWith(QLatin1Char('-'))) << line.Text.toStdString();
        unbroken += &line == &l.Lines.back() ? line.Text : line.Text.chopped(1);
    }
    EXPECT_EQ(unbroken, word);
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

TEST(TextBox, AFittedWordBreaksAtItsHyphenationPoints) {
    const TTextBoxFormat top = TextBoxMode(1);
    // "Muschelkalk" in a box 84 wide: at the least height (characters 14 wide, six to a line) broken at
    // its points, "Mu-" "schel-" "kalk", rather than larger and between other letters ("sche-" "lkalk")
    TTextBoxLayout l = FitTextBox("Muschelkalk", 84, 100, 40, top, halfHeightChars());
    EXPECT_TRUE(l.Broken);
    EXPECT_FALSE(l.Cut);
    EXPECT_EQ(l.FontHeight, 28);
    ASSERT_EQ(l.Lines.size(), 3u);
    EXPECT_EQ(l.Lines[0].Text, "Mu-");
    EXPECT_EQ(l.Lines[1].Text, "schel-");
    EXPECT_EQ(l.Lines[2].Text, "kalk");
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
            // a word broken inside: its piece's hyphen is the layout's, not the text's
            all += line.Text.endsWith(u'-') && &line != &l.Lines.back() && line.Text.size() > 1 &&
                           line.Text[line.Text.size() - 2].isLetter()
                       ? line.Text.chopped(1)
                       : line.Text;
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

TEST(TextBox, ADeviceThatSetsLinesWiderShrinksThemNoFurtherThanTheLeastHeight) {
    // the recording device sets every character half the height wide, wider than the font's design: the
    // painter sets the font smaller for it only down to the least height (70 %, not below 2 mm; a step of
    // a device's rounding below it), and a line still too wide there is cut with an ellipsis; a box
    // narrower than one character keeps its characters whole
    const struct {
        const char* Text;
        int32_t FontHeight;
        TRect Box;
        bool Cut;
    } cases[] = {
        {"Stechzylinder 100", 35, {100, 200, 106, 800}, false}, // almost no room: a character a line
        {"Schluff, stark feinsandig, schwach tonig", 40, {100, 200, 400, 230}, true}, // one line at the least
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        test::TRecordingCanvas canvas;
        TStreamFont font;
        font.SetFontHeight(c.FontHeight);
        const int32_t least =
            LeastTextBoxHeight(c.FontHeight) - std::max(1, LeastTextBoxHeight(c.FontHeight) / 20);
        const TTextBoxLayout l = DrawTextBox(canvas, c.Text, c.Box, font, TextBoxMode(1));
        ASSERT_EQ(canvas.Texts.size(), l.Lines.size());
        bool cut = false;
        for (size_t i = 0; i < l.Lines.size(); ++i) {
            const auto& t = canvas.Texts[i];
            EXPECT_GE(t.FontHeight, least) << t.Text.toStdString();
            const int32_t right =
                t.X + int32_t(t.Text.size()) * test::TRecordingCanvas::charWidth(t.FontHeight);
            if (t.Text.size() > 1) {
                EXPECT_LE(right, c.Box.Right) << t.Text.toStdString();
            }
            cut = cut || (t.Text != l.Lines[i].Text && t.Text.endsWith(QChar(0x2026)));
        }
        EXPECT_EQ(cut, c.Cut);
    }
}

TEST(TextBox, TheScreenPainterScalesALineNoFurtherThanTheLeastHeight) {
    // a box narrower than one character: each character on its line, drawn at its size, not scaled down
    // to the box's width
    TStreamFont font;
    font.SetFontHeight(50);
    QImage img = test::BlankImage(200, 400);
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        D2DDrawTextBox(c, QStringLiteral("WWW"), TD2DRectF{20, 20, 21, 380}, font, TextBoxMode(1));
        c.EndDraw();
    }
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    TStreamFont least = font;
    least.SetFontHeight(LeastTextBoxHeight(50));
    ASSERT_GE(right, left) << "the characters are drawn";
    EXPECT_GE(right - left + 1, 0.8 * MM10ToDIP(TextBoxWidth(QStringLiteral("W"), least)));
}


/// A screen device that draws nothing and keeps the painter's transform at every glyph run drawn on it.
class TGlyphTransforms : public QPaintDevice {
public:
    std::vector<QTransform> Transforms;
    QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
    int metric(PaintDeviceMetric Metric) const override {
        switch (Metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class TEngine : public QPaintEngine {
    public:
        explicit TEngine(TGlyphTransforms& Device) : QPaintEngine(AllFeatures), FDevice(Device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& State) override {
            if (State.state() & DirtyTransform) FTransform = State.transform();
        }
        void drawTextItem(const QPointF&, const QTextItem&) override { FDevice.Transforms.push_back(FTransform); }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }

    private:
        TGlyphTransforms& FDevice;
        QTransform FTransform;
    };
    mutable TEngine FEngine{*this};
};

TEST(TextBox, TheScreenSetsFittedLinesInTheViewsOwnTransform) {
    // the glyphs of a size are rasterised once for a transform: every fitted line, whatever its width on
    // screen against the layout's, is drawn in the view's transform (its glyphs placed along the line),
    // not in a scale of its own
    const char* texts[] = {"Schluff, stark feinsandig, schwach tonig, steif", "Mutterboden", "Auffüllung, Bauschutt",
                           "Mittelsand, kiesig", "Geschiebemergel, weich bis steif, grau",
                           "Ton, halbfest, dunkelgrau, mit Pflanzenresten", "Feinkies", "Wasser angebohrt"};
    TGlyphTransforms device;
    {
        TDirect2DCanvas c(&device);
        c.BeginDraw();
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Scale(1.5f, 1.5f) * TD2DMatrix3x2F::Translation(3, 7));
        TStreamFont font;
        float y = 10;
        for (int32_t height : {25, 35, 40}) {
            font.SetFontHeight(height);
            for (const char* t : texts) {
                D2DDrawTextBox(c, QString::fromUtf8(t), TD2DRectF{10, y, 130, y + 30}, font, TextBoxMode(1));
                y += 32;
            }
        }
        c.EndDraw();
    }
    ASSERT_GT(device.Transforms.size(), std::size(texts));
    for (const QTransform& t : device.Transforms) {
        EXPECT_NEAR(t.m11(), 1.5, 1e-6);
        EXPECT_NEAR(t.m22(), 1.5, 1e-6);
    }
}


TEST(TextBox, AFittedLayoutIsKeptOnlyWhileItsTextRoomFontAndFormatStay) {
    // a view's texts are fitted once and kept: each of these differs from the one before in one thing
    // only, and each is set as its own fitting sets it
    struct TCase {
        const char* Text;
        double Width, Height;
        int32_t FontHeight;
        bool Bold;
        int Mode;
        double Indent;
    };
    const TCase cases[] = {
        {"Schluff, stark feinsandig, schwach tonig", 300, 100, 35, false, 1, 0},
        {"Schluff, stark feinsandig, schwach tonig", 300, 100, 35, false, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 300, 100, 35, false, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 100, 35, false, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 35, false, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 30, false, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 30, true, 1, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 30, true, 2, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 30, true, 0, 0},
        {"Schluff, stark feinsandig, schwach kiesig", 250, 60, 30, true, 0, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " " << c.Width << " x " << c.Height << " h " << c.FontHeight
                                        << (c.Bold ? " fett" : "") << " mode " << c.Mode << " indent " << c.Indent);
        TStreamFont font;
        font.SetFontHeight(c.FontHeight);
        font.SetBold(c.Bold);
        TTextBoxFormat format = TextBoxMode(c.Mode);
        format.Indent = c.Indent;
        const TTextBoxLayout kept = FitTextBox(c.Text, c.Width, c.Height, font, format);
        const TTextBoxLayout own =
            FitTextBox(c.Text, c.Width, c.Height, c.FontHeight, format, FontTextBoxMeasure(font));
        EXPECT_EQ(kept.FontHeight, own.FontHeight);
        EXPECT_EQ(kept.Cut, own.Cut);
        ASSERT_EQ(kept.Lines.size(), own.Lines.size());
        for (size_t i = 0; i < own.Lines.size(); ++i) {
            EXPECT_EQ(kept.Lines[i].Text, own.Lines[i].Text);
            EXPECT_DOUBLE_EQ(kept.Lines[i].X, own.Lines[i].X);
            EXPECT_DOUBLE_EQ(kept.Lines[i].Y, own.Lines[i].Y);
        }
    }
}

} // namespace
} // namespace kv
