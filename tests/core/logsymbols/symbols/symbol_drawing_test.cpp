// The symbols beside a log drawn on paper and on the screen: a column with one of every symbol and
// kind, the sample without a top, the free text's height, hit rectangles and the legend entries.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/gdi/recording_canvas.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/foundation/text_box.h"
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
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/random.h"
#include "support/test_support.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>

namespace kv {
namespace {

constexpr float PixelsPerDIP = 254.0f / 96.0f; // one pixel per 0.1 mm on both pictures
constexpr int Margin = 10;

class SymbolDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = TSymbolList::CreateFromStream(QString(KV_DATA_DIR) + "/KV7Symbole.SYB").release();
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    void SetUp() override {
        savedLibrary = SymbolLibrary;
        savedMask = DepthMask;
        savedLineWidth = LineWidth;
        savedStretch = StretchContainer;
        SymbolLibrary = library;
        DepthMask = QStringLiteral("<DEPTH>");
        LineWidth = 1;
        StretchContainer = true;
        RandSeed(5);
    }
    void TearDown() override {
        SymbolLibrary = savedLibrary;
        DepthMask = savedMask;
        LineWidth = savedLineWidth;
        StretchContainer = savedStretch;
    }

    template <class T> T* add(double Depth, int32_t XOffSet, double SndDepth = 0) {
        auto s = T::CreateWithValues(Depth, 100, 100, XOffSet);
        if (SndDepth != 0) s->SetSndDepth(SndDepth);
        T* raw = s.get();
        items.push_back(std::move(s));
        return raw;
    }

    /// One of every symbol and kind, at scale 1:100 (one metre is 100 pixels).
    void buildColumn() {
        // water levels: met, rising (met below), falling (met above), after drilling, rest, seeping
        const std::pair<TWasserspiegel, double> levels[] = {
            {angebohrt, 0}, {schwankend, 2.6}, {schwankend, 3.0}, {ende, 0}, {ruhe, 0}, {versickernd, 0}};
        double d = 1.0;
        for (const auto& [kind, snd] : levels) {
            TWaterlevelSymbol* w = add<TWaterlevelSymbol>(d, 20, snd);
            w->SetWasserspiegel(kind);
            w->SetDateText(QStringLiteral("03.05.24"));
            d += kind == schwankend ? 1.3 : 1.0;
        }
        // samples: every kind, the first two over a stretch, the third stretched without a top
        for (int k = 0; k <= stEimer; ++k) {
            TSampleSymbol* s = add<TSampleSymbol>(1.5 + k * 1.1, 300);
            s->SetSampleType(static_cast<TSampleType>(k));
            s->SetContainerName(QStringLiteral("GP"));
            s->SetSampleNumber(QString::number(k + 1));
            if (k < 2) s->SetSndDepth(1.5 + k * 1.1 - 0.6);
        }
        // ranges, each kind stacked in its own narrow column
        for (int k = 0; k <= ctFest; ++k)
            add<TConsistenceSymbol>(0.5 + k * 1.5, 560, 1.7 + k * 1.5)->SetConsistence(k);
        for (int k = 0; k <= dtSehrDicht; ++k)
            add<TDensitySymbol>(0.5 + k * 1.5, 610, 1.7 + k * 1.5)->SetDensity(k);
        for (int k = 0; k <= wtVollstaendig; ++k)
            add<TWeatheringSymbol>(0.5 + k * 1.5, 660, 1.7 + k * 1.5)->SetWeathering(k);
        add<TWetSymbol>(0.5, 710, 2.5);
        add<TFracSymbol>(3.0, 710, 5.0);
        add<TCored>(5.5, 725, 7.5);
        // SPT: increments with numbers, N30, and a scale of 0 blows per cm
        TSPTSymbol* spt = add<TSPTSymbol>(1.0, 780);
        spt->SetBlows(0, 10), spt->SetBlows(1, 15), spt->SetBlows(2, 23);
        spt->SetShowNumbers(true);
        spt->SetColor(RGBColor(120, 180, 255));
        TSPTSymbol* n30 = add<TSPTSymbol>(2.5, 780);
        n30->SetBlows(1, 15), n30->SetBlows(2, 23);
        n30->SetN30Only(true);
        n30->SetColor(RGBColor(255, 200, 120));
        TSPTSymbol* zero = add<TSPTSymbol>(4.0, 780);
        zero->SetBlows(0, 5), zero->SetBlows(1, 8), zero->SetBlows(2, 4);
        zero->SetPunchesPerCM(0);
        // dips: plain and turned a quarter
        add<TInklinSymbol>(6.0, 820);
        TInklinSymbol* dip = add<TInklinSymbol>(7.2, 820);
        dip->SetDirection(std::numbers::pi / 2);
        dip->SetInklination(0.3);
        // a free text
        auto t = TFreeText::CreateWithValues(0, 0, 350, 0);
        t->SetPosition({780, 820});
        t->SetText(QStringLiteral("Freier Text über zwei oder drei Zeilen, Ton# und Kies"));
        t->FontText().SetFontHeight(30);
        text = t.get();
        items.push_back(std::move(t));
        // a stretched sample without a top
        noTop = add<TSampleSymbol>(9.2, 300);
        noTop->SetStretch(true);
        noTop->SetSndDepth(NoSampleTop);
    }

    QImage paper() {
        QImage img = test::BlankImage(1150, 1000);
        TPainterCanvas c(&img);
        c.Font().Height = -25;
        for (auto& s : items)
            s->Draw(TPoint{Margin, Margin}, c);
        return img;
    }
    QImage screen() {
        QImage img = test::BlankImage(1150, 1000);
        TDirect2DCanvas c(&img, PixelsPerDIP);
        c.BeginDraw();
        c.Font().SetSize(7);
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(MM10ToDIP(Margin), MM10ToDIP(Margin)));
        for (auto& s : items)
            s->Draw(c);
        c.EndDraw();
        return img;
    }

    static int dark(const QImage& Img, QRect Area) {
        int n = 0;
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            for (int x = Area.left(); x <= Area.right(); ++x)
                n += qGray(Img.pixel(x, y)) < 100;
        return n;
    }
    static int nonWhite(const QImage& Img, QRect Area) {
        return Area.width() * Area.height() - test::CountColor(Img, qRgb(255, 255, 255), Area);
    }

    static inline TSymbolList* library = nullptr;
    TSymbolList* savedLibrary = nullptr;
    QString savedMask;
    int32_t savedLineWidth = 0;
    bool savedStretch = false;
    std::vector<std::unique_ptr<TSpecialSymbol>> items;
    TSampleSymbol* noTop = nullptr;
    TFreeText* text = nullptr;
};

TEST_F(SymbolDrawing, TheLibraryHoldsTheGlyphs) {
    for (int id : {200, 201, 202, 203, 253, 254, 255, 256, 405, 406, 410, 411, 412, 413, 421, 422, 423})
        EXPECT_TRUE(library->GetSymbol(id)) << id;
}

TEST_F(SymbolDrawing, AColumnOfEverySymbolOnPaperAndScreen) {
    buildColumn();
    const QImage p = paper(), s = screen();
    QImage both = test::BlankImage(2 * p.width() + 20, p.height());
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, p);
        painter.drawImage(p.width() + 20, 0, s);
    }
    test::SavePicture(both, "log_symbols_paper_screen");

    for (const QImage* img : {&p, &s}) {
        SCOPED_TRACE(img == &p ? "paper" : "screen");
        // water level at 1 m: the line across its width, the glyph above it
        EXPECT_GT(dark(*img, QRect(Margin + 60, Margin + 100, 80, 1)) +
                      dark(*img, QRect(Margin + 60, Margin + 99, 80, 1)),
                  60);
        EXPECT_GT(nonWhite(*img, QRect(Margin + 22, Margin + 78, 20, 20)), 20);
        // the first sample over 0.9 - 1.5 m: a black bar up to the stretch's top
        EXPECT_GT(dark(*img, QRect(Margin + 305, Margin + 95, 15, 45)), 500);
        // the stretched sample without a top keeps its 4 mm glyph: nothing far above it
        const int y = Margin + 920;
        EXPECT_GT(dark(*img, QRect(Margin + 303, y - 38, 20, 36)), 400);
        EXPECT_EQ(dark(*img, QRect(Margin + 303, y - 95, 20, 50)), 0);
        // density 0.5 - 1.7 m, weathering grade 1 2.0 - 3.2 m: patterns in the column
        EXPECT_GT(nonWhite(*img, QRect(Margin + 612, Margin + 60, 26, 100)), 100);
        EXPECT_GT(nonWhite(*img, QRect(Margin + 663, Margin + 210, 24, 100)), 40);
        // fresh rock: an empty frame
        EXPECT_EQ(nonWhite(*img, QRect(Margin + 664, Margin + 60, 22, 100)), 0);
        EXPECT_GT(dark(*img, QRect(Margin + 659, Margin + 60, 3, 100)), 90);
        // consistency "fest": two solid lines at +10 (paper) or a third (screen)
        EXPECT_GT(dark(*img, QRect(Margin + 560 + 8, Margin + 700, 5, 60)), 55);
    }
}

TEST_F(SymbolDrawing, EverySymbolWithPlacementsAtTheEndsOfTheRangeDraws) {
    // placements, text columns and depths are kept as a damaged file gives them: the log draws every
    // symbol with them without wrapping a coordinate round (the test build aborts on a wrapped sum), and
    // a symbol moved to the end of the range leaves the sheet instead of coming back onto it
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* Field;
        void (*Set)(TSpecialSymbol&, int32_t);
        bool OffSheet; // every symbol leaves the picture
    };
    const Case cases[] = {
        {"XUserOffSet",
         [](TSpecialSymbol& s, int32_t v) {
             s.SetXUserOffSet(v);
             if (auto* t = dynamic_cast<TFreeText*>(&s)) t->SetPosition({v, t->Position().Y});
         },
         true},
        {"XOffSet", [](TSpecialSymbol& s, int32_t v) { s.SetXOffSet(v); }, false},
        {"TextDist", [](TSpecialSymbol& s, int32_t v) { s.SetTextDist(v); }, false},
        {"TextExt", [](TSpecialSymbol& s, int32_t v) { s.SetTextExt(v); }, false},
        {"Width", [](TSpecialSymbol& s, int32_t v) { s.SetWidth(v); }, false},
        {"Depth",
         [](TSpecialSymbol& s, int32_t v) {
             s.SetDepth(v * 1e3);
             s.SetSndDepth(v * 1e3);
             if (auto* t = dynamic_cast<TFreeText*>(&s)) t->SetPosition({t->Position().X, v});
         },
         true},
    };
    for (const Case& c : cases)
        for (int32_t v : {Max, Min}) {
            SCOPED_TRACE(std::string(c.Field) + " " + std::to_string(v));
            items.clear();
            buildColumn();
            for (auto& s : items)
                c.Set(*s, v);
            const QImage p = paper(), s = screen();
            // the log measures the text columns before it draws them
            for (auto& item : items)
                if (auto* t = dynamic_cast<TTextColumnSymbol*>(item.get())) t->UsedWidth([](const QString&) { return 100.0; });
            if (c.OffSheet) {
                for (const QImage* img : {&p, &s})
                    EXPECT_EQ(nonWhite(*img, img->rect()), 0) << (img == &p ? "paper" : "screen");
            }
        }
}

TEST_F(SymbolDrawing, SPTNumbersOnTheScreenComeDownFromAFontOfAnySize) {
    // the numbers take the paper's height in their band: a font of a damaged file, however big, ends at
    // the size a sensible one does, and the canvas gets its own size back
    TSPTSymbol* spt = add<TSPTSymbol>(0.5, 100);
    spt->SetBlows(0, 10), spt->SetBlows(1, 15), spt->SetBlows(2, 23);
    spt->SetShowNumbers(true);
    TSPTSymbol* n30 = add<TSPTSymbol>(2.5, 100);
    n30->SetBlows(1, 15), n30->SetBlows(2, 23);
    n30->SetN30Only(true);
    auto draw = [&](int32_t Size) {
        QImage img = test::BlankImage(400, 400);
        TDirect2DCanvas c(&img, PixelsPerDIP);
        c.BeginDraw();
        c.Font().SetSize(Size);
        const float own = c.Font().Height; // a huge size is held to float's precision
        for (auto& s : items)
            s->Draw(c);
        EXPECT_EQ(c.Font().Height, own);
        c.EndDraw();
        return img;
    };
    const QImage sensible = draw(12);
    EXPECT_GT(dark(sensible, QRect(100, 50, 300, 300)), 100);
    for (int32_t size : {100, 1 << 20, 1 << 24})
        EXPECT_EQ(draw(size), sensible) << size;
}

TEST_F(SymbolDrawing, FreeTextKeepsItsHeightInTenthsOfAMillimetre) {
    auto t = TFreeText::CreateWithValues(0, 0, 400, 0);
    EXPECT_EQ(t->Width(), 400);
    t->SetText(QStringLiteral("Zeile eins und dann noch viel mehr Text, der umbricht"));
    t->FontText().SetFontHeight(35);
    QImage img = test::BlankImage(600, 400);
    {
        TPainterCanvas c(&img);
        t->Draw(TPoint{0, 0}, c);
    }
    const int32_t paperHeight = t->Height();
    ASSERT_GT(paperHeight, 60); // at least two lines of 3.5 mm
    for (int round = 0; round < 2; ++round) {
        TDirect2DCanvas c(&img, PixelsPerDIP);
        c.BeginDraw();
        t->Draw(c);
        c.EndDraw();
        EXPECT_NEAR(t->Height(), paperHeight, paperHeight * 0.2) << round;
        EXPECT_EQ(t->DrawRect().Bottom, t->Height());
    }
    // the owner's standard font is back on the canvas
    TStreamFont standard;
    standard.SetFontName(QStringLiteral("Times New Roman"));
    standard.SetFontHeight(20);
    t->SetOnGetStandardFont([&] { return &standard; });
    TDirect2DCanvas c(&img, PixelsPerDIP);
    c.BeginDraw();
    t->Draw(c);
    c.EndDraw();
    EXPECT_EQ(c.Font().Name, "Times New Roman");
}

TEST_F(SymbolDrawing, AFreeTextOverlinesItsMarkedWordsInsteadOfPrintingTheMarks) {
    // "Ton#": the mark takes no room and is drawn as a bar over the word, on paper and on screen
    auto t = TFreeText::CreateWithValues(0, 0, 1200, 0);
    t->SetText(QStringLiteral("Ton# und Kies"));
    t->FontText().SetFontHeight(35);
    test::TRecordingCanvas c;
    t->Draw(TPoint{0, 0}, c);
    ASSERT_FALSE(c.Texts.empty());
    QString printed;
    for (const auto& r : c.Texts)
        printed += r.Text;
    EXPECT_FALSE(printed.contains(u'#')) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Ton"))) << printed.toStdString();
    bool bar = false;
    for (const auto& l : c.Lines)
        bar = bar || (l.From.Y == l.To.Y && l.To.X != l.From.X);
    EXPECT_TRUE(bar) << "the word's bar";
}

TEST_F(SymbolDrawing, AFreeTextsOverlineStandsOnScreenWherePaperPutsIt) {
    // "Ton#" 3.5 mm high, 10 mm below the picture's top: the row of the bar over the whole word, on
    // paper and on screen (both one pixel a tenth of a millimetre), within a millimetre of each other
    auto t = TFreeText::CreateWithValues(0, 0, 1200, 0);
    t->SetText(QStringLiteral("Ton# und Kies"));
    t->FontText().SetFontHeight(35);
    t->SetDrawRect(TRect{20, 100, 1220, 200});
    const int32_t right = 20 + int32_t(TextBoxWidth(QStringLiteral("Ton"), t->FontText()));
    const auto barRow = [&](const QImage& Img) {
        for (int y = 0; y < Img.height(); ++y) {
            int darkPixels = 0;
            for (int x = 24; x < right - 4; ++x)
                darkPixels += qGray(Img.pixel(x, y)) < 160;
            if (darkPixels >= (right - 28) * 9 / 10) return y;
        }
        return -1;
    };
    QImage paper = test::BlankImage(600, 400);
    {
        TPainterCanvas c(&paper);
        t->Draw(TPoint{0, 0}, c);
    }
    QImage screen = test::BlankImage(600, 400);
    {
        TDirect2DCanvas c(&screen, PixelsPerDIP);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        t->Draw(c);
        c.EndDraw();
    }
    const int onPaper = barRow(paper), onScreen = barRow(screen);
    ASSERT_GE(onPaper, 95);
    EXPECT_LT(onPaper, 120);
    EXPECT_NEAR(onScreen, onPaper, 10);
}

TEST_F(SymbolDrawing, HitRectangles) {
    auto w = TWaterlevelSymbol::CreateWithValues(2.0, 100, 0, 100);
    EXPECT_EQ(w->Width(), 150);
    EXPECT_EQ(w->DrawRect(), (TRect{100, 150, 250, 250}));
    w->SetWidth(120);
    EXPECT_EQ(w->TextExt(), 105);
    w->SetWasserspiegel(versickernd);
    EXPECT_EQ(w->DrawRect(), (TRect{100, 160, 250, 250}));
    w->SetWasserspiegel(schwankend);
    w->SetSndDepth(1.0); // met above
    EXPECT_EQ(w->DrawRect(), (TRect{100, 60, 250, 240}));
    w->SetSndDepth(2.5); // met below
    EXPECT_EQ(w->DrawRect(), (TRect{100, 160, 250, 250}));

    auto s = TSampleSymbol::CreateWithValues(3.0, 100, 0, 0);
    EXPECT_EQ(s->DrawRect(), (TRect{0, 250, 150, 300})); // no top
    s->SetSndDepth(NoSampleTop);
    s->SetStretch(true);
    EXPECT_EQ(s->DrawRect(), (TRect{0, 250, 150, 300})); // -100 is still none
    s->SetSndDepth(2.0);
    EXPECT_EQ(s->DrawRect(), (TRect{0, 200, 150, 350}));
    s->SetStretch(false);
    EXPECT_EQ(s->DrawRect(), (TRect{0, 250, 150, 350}));

    auto c = TCored::CreateWithValues(1.0, 100, 300, 50);
    c->SetSndDepth(2.0);
    EXPECT_EQ(c->DrawRect(), (TRect{40, 100, 60, 200}));
    auto spt = TSPTSymbol::CreateWithValues(1.0, 100, 0, 0);
    spt->SetBlows(0, 10), spt->SetBlows(1, 15), spt->SetBlows(2, 23);
    EXPECT_EQ(spt->Width(), 135);
    EXPECT_EQ(spt->DrawRect(), (TRect{0, 100, 135, 146}));
    spt->SetN30Only(true);
    EXPECT_EQ(spt->Width(), 210);
    EXPECT_EQ(spt->DrawRect(), (TRect{0, 115, 210, 145}));
    EXPECT_EQ(spt->GetBlows(3), 0);
    spt->SetBlows(-1, 5);
    spt->SetPunchesPerCM(0); // drawn with the default 20 blows per cm
    EXPECT_EQ(spt->Width(), 210);
    spt->SetPunchesPerCM(-4);
    EXPECT_EQ(spt->Width(), 210);

    auto weathering = TWeatheringSymbol::CreateWithValues(1.0, 100, 500, 0);
    EXPECT_EQ(weathering->Width(), 30);
    EXPECT_EQ(weathering->DrawRect(), (TRect{0, 100, 30, 200}));

    auto f = TFreeText::CreateWithValues(0, 0, 0, 0);
    f->SetDepth(12.34);
    EXPECT_EQ(f->Position().Y, 123);
    EXPECT_DOUBLE_EQ(f->Depth(), 12.3);
    f->SetWidth(900);
    f->SetDrawRect(TRect{100, 200, 700, 250});
    EXPECT_EQ(f->Position(), (TPoint{100, 200}));
    EXPECT_EQ(f->DrawRect(), (TRect{100, 200, 700, 200}));
    EXPECT_EQ(f->ListName(), "Freier Text bei 10 mm | 20 mm");

    // on the screen: hit where last drawn
    QImage img = test::BlankImage(400, 400);
    TDirect2DCanvas canvas(&img);
    canvas.BeginDraw();
    weathering->Draw(canvas);
    canvas.EndDraw();
    TDrawItem* hit = nullptr;
    EXPECT_EQ(weathering->D2IsHit({MM10ToDIP(15), MM10ToDIP(150)}, {}, hit), cpInSpecial);
    EXPECT_EQ(hit, weathering.get());
    EXPECT_EQ(weathering->D2IsHit({MM10ToDIP(45), MM10ToDIP(150)}, {}, hit), cpNone);
}

TEST_F(SymbolDrawing, CaptionsAndLegendEntries) {
    auto w = TWaterlevelSymbol::CreateWithValues(1.0, 100, 0, 0);
    w->SetDateText(QStringLiteral("3.5.24"));
    QString caption;
    const std::pair<TWasserspiegel, const char*> captions[] = {
        {angebohrt, "Grundwasser am 3.5.24 in 1.00 m unter Gelände angebohrt"},
        {schwankend, "Grundwasser in 0.00 m unter Gelände angebohrt, Anstieg des Wassers auf 1.00 m unter "
                     "Gelände am 3.5.24"},
        {ende, "Grundwasser nach Beendigung der Bohrarbeiten am 3.5.24"},
        {ruhe, "Ruhewasserstand in einem ausgebauten Bohrloch"},
        {versickernd, "Wasser versickert in 1.00 m unter Gelände"}};
    const TFormatSettings savedFS = DefaultFormatSettings();
    DefaultFormatSettings() = TFormatSettings::Invariant();
    for (const auto& [kind, text] : captions) {
        w->SetWasserspiegel(kind);
        w->GetSymbolCaption(caption);
        EXPECT_EQ(caption, QString::fromUtf8(text));
    }
    DefaultFormatSettings() = savedFS;

    // a legend of every kind on paper
    std::vector<std::unique_ptr<TSpecialSymbol>> samples;
    for (int k = 0; k <= versickernd; ++k) {
        auto s = TWaterlevelSymbol::CreateWithValues(1.0, 100, 0, 0);
        s->SetWasserspiegel(k);
        s->SetSndDepth(0.7);
        samples.push_back(std::move(s));
    }
    for (int k = 0; k <= stEimer; ++k) {
        auto s = TSampleSymbol::CreateWithValues(1.0, 100, 0, 0);
        s->SetSampleType(static_cast<TSampleType>(k));
        s->SetContainerName(QStringLiteral("GP"));
        s->SetSampleNumber(QStringLiteral("7"));
        samples.push_back(std::move(s));
    }
    samples.push_back(TInklinSymbol::CreateWithValues(1.0, 100, 0, 0));
    samples.push_back(TCored::CreateWithValues(1.0, 100, 0, 0));
    for (int k = 0; k <= ctFest; ++k) {
        auto s = TConsistenceSymbol::CreateWithValues(1.0, 100, 0, 0);
        s->SetConsistence(k);
        samples.push_back(std::move(s));
    }
    for (int k = 0; k <= dtSehrDicht; ++k) {
        auto s = TDensitySymbol::CreateWithValues(1.0, 100, 0, 0);
        s->SetDensity(k);
        samples.push_back(std::move(s));
    }
    samples.push_back(TSPTSymbol::CreateWithValues(1.0, 100, 0, 0));
    samples.push_back(TWetSymbol::CreateWithValues(1.0, 100, 0, 0));
    samples.push_back(TFracSymbol::CreateWithValues(1.0, 100, 0, 0));
    for (int k = 0; k <= wtVollstaendig; ++k) {
        auto s = TWeatheringSymbol::CreateWithValues(1.0, 100, 0, 0);
        s->SetWeathering(k);
        samples.push_back(std::move(s));
    }
    for (auto& s : samples)
        if (s->SndDepth() > 1.0) s->SetSndDepth(1.8);
    const int height = static_cast<int>(samples.size()) * 120;
    QImage img = test::BlankImage(1000, height + 40);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -25;
        int top = 40 - 100; // the samples lie at 1 m: one metre above each entry's cell
        for (auto& s : samples) {
            auto* sample = dynamic_cast<TSampleSymbol*>(s.get());
            s->DrawAsLegend(TRect{100, top, 990, top + 100}, c);
            if (sample) { // the legend's number, letter and width are put back
                EXPECT_EQ(sample->GetSampleNumber(), "7");
                EXPECT_EQ(sample->ContainerName(), "GP");
                EXPECT_EQ(sample->TextExt(), 105);
            }
            top += 120;
        }
    }
    test::SavePicture(img, "log_symbols_legend");
    EXPECT_GT(nonWhite(img, QRect(300, 0, 600, img.height())), 2000); // the texts
}

} // namespace
} // namespace kv
