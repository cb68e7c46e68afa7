// Every symbol beside a log and every legend entry written into a CAD drawing, saved as DXF and read
// back with an independent reader.

#include "core/column/zigzag_line.h"
#include "core/foundation/cad_export.h"
#include "core/foundation/stream_font.h"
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
#include "platform/cad/cad_application.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/random.h"
#include "support/dxf_check.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numbers>

namespace kv {
namespace {

constexpr double FontH = 25;
const TPoint Off{100, 0}; // the log's origin on the page

/// A new drawing prepared as the project's CAD export prepares it before its items draw: the text
/// styles of the big, normal, free-text and soil-group fonts, the line types, the style counter.
IAcadDocument* prepareDrawing(IAcadApplication& App) {
    IAcadDocument* doc = App.AddDocument();
    TStreamFont big, normal;
    big.SetFontHeight(50);
    normal.SetFontHeight(35);
    auto style = [&](const char* Name, const TStreamFont& Font) {
        IAcadTextStyle* s = doc->TextStyles().Add(QLatin1String(Name));
        s->SetFont(Font.FontName(), Font.Bold(), Font.Italic(), 0, 1);
        s->SetHeight(Font.FontHeight() / 1.8);
    };
    style("MainFont", big);
    style("ProfilFont", normal);
    doc->TextStyles()
        .Add(QStringLiteral("FreeTextFont"))
        ->SetFont(QStringLiteral("Arial"), false, false, 0, 1);
    doc->TextStyles()
        .Add(QStringLiteral("SoilGroupFont"))
        ->SetFont(QStringLiteral("Arial"), false, false, 0, 1);
    doc->LoadLinetype(QStringLiteral("DASHED"));
    doc->LoadLinetype(QStringLiteral("DOT"));
    FreeTextStyleCounter = 1;
    return doc;
}

class SymbolCad : public ::testing::Test {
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
        savedFS = DefaultFormatSettings();
        savedFont = FreeTextFontName;
        savedFontHeight = FreeTextFontHeight;
        SymbolLibrary = library;
        DepthMask = QStringLiteral("<DEPTH>");
        LineWidth = 2;
        DefaultFormatSettings() = TFormatSettings::Invariant();
        FreeTextFontName = QStringLiteral("Arial");
        FreeTextFontHeight = 36;
        RandSeed(3);
        prepareDrawing(app);
    }
    void TearDown() override {
        SymbolLibrary = savedLibrary;
        DepthMask = savedMask;
        LineWidth = savedLineWidth;
        DefaultFormatSettings() = savedFS;
        FreeTextFontName = savedFont;
        FreeTextFontHeight = savedFontHeight;
    }

    /// Draws one item and notes which entities it added.
    template <class F> void draw(const std::string& Name, F Draw) {
        const int before = app.ActiveDocument().ModelSpace().Count();
        Draw();
        slices[Name] = {before, app.ActiveDocument().ModelSpace().Count()};
    }
    void readBack() {
        QTemporaryDir dir;
        const QString file = dir.filePath("symbols.dxf");
        app.ActiveDocument().SaveAs(file, acSaveTypeDXF);
        dxf = test::ReadDxfWithEzdxf(file);
        ASSERT_EQ(dxf["entities"].toArray().size(), app.ActiveDocument().ModelSpace().Count());
    }
    /// The read-back entities an item added, all or of one kind.
    QList<QJsonObject> of(const std::string& Name, const QString& Kind = {}) const {
        QList<QJsonObject> r;
        const auto [from, to] = slices.at(Name);
        const QJsonArray all = dxf["entities"].toArray();
        for (int i = from; i < to; ++i)
            if (Kind.isEmpty() || all[i].toObject()["type"].toString() == Kind) r << all[i].toObject();
        return r;
    }
    static QStringList texts(const QList<QJsonObject>& L) {
        QStringList r;
        for (const QJsonObject& o : L)
            r << o["plain"].toString();
        return r;
    }
    /// Largest y of any point of the entities (the drawing's y points up).
    static double topY(const QList<QJsonObject>& L) {
        double top = -1e9;
        auto see = [&](const QJsonValue& V) {
            if (V.isArray() && V.toArray().size() >= 2) top = std::max(top, V.toArray()[1].toDouble());
        };
        for (const QJsonObject& o : L) {
            see(o["start"]), see(o["end"]), see(o["insert"]);
            for (const QJsonValue& p : o["points"].toArray())
                see(p);
        }
        return top;
    }

    static inline TSymbolList* library = nullptr;
    TSymbolList* savedLibrary = nullptr;
    QString savedMask, savedFont;
    int32_t savedLineWidth = 0, savedFontHeight = 0;
    TFormatSettings savedFS;
    IAcadApplication app;
    std::map<std::string, std::pair<int, int>> slices;
    QJsonObject dxf;
};

TEST_F(SymbolCad, EverySymbolOfALog) {
    // water levels: met at 1 m; fallen from 2.4 m to 3 m (met above: downward arrow)
    auto w = TWaterlevelSymbol::CreateWithValues(1.0, 100, 100, 20);
    w->SetDateText(QStringLiteral("3.5.24"));
    draw("water", [&] { w->DrawToDWG(Off, app, FontH); });
    auto fall = TWaterlevelSymbol::CreateWithValues(3.0, 100, 100, 20);
    fall->SetWasserspiegel(schwankend);
    fall->SetSndDepth(2.4);
    fall->SetDateText(QStringLiteral("4.5.24"));
    draw("falling", [&] { fall->DrawToDWG(Off, app, FontH); });
    // samples: a bar from 2 m to 3 m, a stretched one without a top, head-space stretched
    auto bar = TSampleSymbol::CreateWithValues(3.0, 100, 100, 300);
    bar->SetStretch(true);
    bar->SetSndDepth(2.0);
    bar->SetContainerName(QStringLiteral("GP"));
    bar->SetSampleNumber(QStringLiteral("4"));
    draw("bar", [&] { bar->DrawToDWG(Off, app, FontH); });
    auto noTop = TSampleSymbol::CreateWithValues(5.0, 100, 100, 300);
    noTop->SetStretch(true);
    noTop->SetSndDepth(NoSampleTop);
    draw("noTop", [&] { noTop->DrawToDWG(Off, app, FontH); });
    auto hs = TSampleSymbol::CreateWithValues(6.0, 100, 100, 300);
    hs->SetSampleType(stHeadSpace);
    hs->SetStretch(true);
    hs->SetSndDepth(5.5);
    draw("headspace", [&] { hs->DrawToDWG(Off, app, FontH); });
    // a dip at 7 m, direction 0
    auto dip = TInklinSymbol::CreateWithValues(7.0, 100, 100, 700);
    dip->SetInklination(0.3);
    draw("dip", [&] { dip->DrawToDWG(Off, app, FontH); });
    // ranges 1 m to 2 m: cored, each consistency and density, wet, fractured, weathering
    auto cored = TCored::CreateWithValues(1.0, 100, 0, 560);
    cored->SetSndDepth(2.0);
    draw("cored", [&] { cored->DrawToDWG(Off, app, FontH); });
    for (int k = 0; k <= ctFest; ++k) {
        auto c = TConsistenceSymbol::CreateWithValues(1.0, 100, 0, 600 + 40 * k);
        c->SetSndDepth(2.0);
        c->SetConsistence(k);
        draw("consistency" + std::to_string(k), [&] { c->DrawToDWG(Off, app, FontH); });
    }
    for (int k = 0; k <= dtSehrDicht; ++k) {
        auto d = TDensitySymbol::CreateWithValues(1.0, 100, 0, 800 + 40 * k);
        d->SetSndDepth(2.0);
        d->SetDensity(k);
        draw("density" + std::to_string(k), [&] { d->DrawToDWG(Off, app, FontH); });
    }
    auto wet = TWetSymbol::CreateWithValues(1.0, 100, 0, 1000);
    wet->SetSndDepth(2.0);
    draw("wet", [&] { wet->DrawToDWG(Off, app, FontH); });
    auto frac = TFracSymbol::CreateWithValues(1.0, 100, 0, 1040);
    frac->SetSndDepth(2.0);
    draw("frac", [&] { frac->DrawToDWG(Off, app, FontH); });
    auto weathering = TWeatheringSymbol::CreateWithValues(1.0, 100, 0, 1080);
    weathering->SetSndDepth(2.0);
    weathering->SetWeathering(wtStark);
    draw("weathering", [&] { weathering->DrawToDWG(Off, app, FontH); });
    // SPT: three increments with numbers at 0 blows per cm (taken as 20), and N30
    auto spt = TSPTSymbol::CreateWithValues(3.0, 100, 0, 1200);
    spt->SetN30Only(false);
    spt->SetPunchesPerCM(0);
    spt->SetBlows(0, 10), spt->SetBlows(1, 0), spt->SetBlows(2, 23);
    spt->SetShowNumbers(true);
    spt->SetColor(RGBColor(120, 180, 255));
    draw("spt", [&] { spt->DrawToDWG(Off, app, FontH); });
    auto n30 = TSPTSymbol::CreateWithValues(4.0, 100, 0, 1200);
    n30->SetN30Only(true);
    n30->SetBlows(1, 15), n30->SetBlows(2, 25);
    n30->SetColor(RGBColor(255, 200, 120));
    draw("n30", [&] { n30->DrawToDWG(Off, app, FontH); });
    // free texts: the default font, then two of their own
    auto plain = TFreeText::CreateWithValues(0, 0, 400, 0);
    plain->SetPosition({200, 900});
    draw("text", [&] { plain->DrawToDWG(Off, app, FontH); });
    auto own = TFreeText::CreateWithValues(0, 0, 300, 0);
    own->SetPosition({700, 900});
    own->SetText(QStringLiteral("Eigene Schrift"));
    own->FontText().SetFontName(QStringLiteral("Times New Roman"));
    own->FontText().SetFontHeight(36);
    draw("own1", [&] { own->DrawToDWG(Off, app, FontH); });
    own->FontText().SetFontName(QStringLiteral("Arial"));
    own->FontText().SetBold(true);
    draw("own2", [&] { own->DrawToDWG(Off, app, FontH); });
    readBack();
    ASSERT_TRUE(dxf["audit_errors"].toArray().isEmpty())
        << QJsonDocument(dxf["audit_errors"].toArray()).toJson().toStdString();

    // water level at 1 m: glyph above the line, the line across its width, depth above, date below
    const QList<QJsonObject> wl = of("water", "LINE");
    ASSERT_FALSE(wl.isEmpty());
    const QJsonObject line = wl.last();
    EXPECT_EQ(test::XY(line["start"]), std::make_pair(120.0, -100.0));
    EXPECT_EQ(test::XY(line["end"]), std::make_pair(270.0, -100.0));
    EXPECT_EQ(line["lineweight"].toInt(), 20);
    // the texts fitted as on paper, each its box's top-left at its alignment point: the depth's foot on
    // the line, the date 0.2 mm below it
    TStreamFont font;
    font.SetFontHeight(Round32(FontH * 1.8));
    const double lh = TextBoxLineHeight(font);
    const QList<QJsonObject> wt = of("water", "TEXT");
    ASSERT_EQ(wt.size(), 2);
    EXPECT_EQ(wt[0]["plain"].toString(), "1.00");
    EXPECT_EQ(test::XY(wt[0]["align_point"]).first, 165.0);
    EXPECT_NEAR(test::XY(wt[0]["align_point"]).second, -100.0 + lh, 1);
    EXPECT_EQ(wt[0]["style"].toString(), "ProfilFont");
    EXPECT_DOUBLE_EQ(wt[0]["height"].toDouble(), FontH);
    EXPECT_EQ(wt[1]["plain"].toString(), "3.5.24");
    EXPECT_EQ(test::XY(wt[1]["align_point"]), std::make_pair(165.0, -102.0));
    EXPECT_GT(topY(of("water")), -100.0 + 20); // the library glyph above the line
    // falling level: two lines, the texts shifted right, three arrow polylines between 2.4 and 3 m
    auto across = [&](const std::string& Name) {
        int n = 0;
        for (const QJsonObject& o : of(Name, "LINE"))
            n += test::XY(o["start"]).first == 120 && test::XY(o["end"]).first == 270;
        return n;
    };
    EXPECT_EQ(across("water"), 1);
    EXPECT_EQ(across("falling"), 2);
    // the date keeps to the room from where the shifted texts start to the symbol's right edge (270), as
    // on paper: too long for it even at the least height, it is cut and shows it
    EXPECT_EQ(texts(of("falling", "TEXT")), (QStringList{"3.00", QStringLiteral("4.5\u2026"), "2.40"}));
    EXPECT_EQ(test::XY(of("falling", "TEXT")[0]["align_point"]).first, 120 + 2 * 25 + 20 + 10);
    const QList<QJsonObject> arrows = of("falling", "LWPOLYLINE");
    ASSERT_GE(arrows.size(), 3);
    const QJsonArray head = arrows[arrows.size() - 3]["points"].toArray(); // the head at the water line
    EXPECT_EQ(test::XY(head[1]), std::make_pair(120.0 + 12 + 10 + 25, -300.0));

    // the stretch bar: a black solid from 2 m to 3 m under its outline; texts aligned at the line
    const QList<QJsonObject> solid = of("bar", "SOLID");
    ASSERT_EQ(solid.size(), 1);
    EXPECT_EQ(solid[0]["true_color"].toInt(), 0);
    double lo = 0, hi = -1e9;
    for (const QJsonValue& p : solid[0]["points"].toArray())
        lo = std::min(lo, test::XY(p).second), hi = std::max(hi, test::XY(p).second);
    EXPECT_EQ(lo, -300.0);
    EXPECT_EQ(hi, -200.0);
    const QList<QJsonObject> bt = of("bar", "TEXT");
    ASSERT_EQ(bt.size(), 3);
    EXPECT_EQ(bt[0]["plain"].toString(), "GP4");
    // the label ends at the gap left of the symbol, its foot on the line
    EXPECT_NEAR(test::XY(bt[0]["align_point"]).first + TextBoxWidth(QStringLiteral("GP4"), font), 380.0, 1.5);
    EXPECT_NEAR(test::XY(bt[0]["align_point"]).second, -300.0 + lh, 1);
    EXPECT_EQ(texts(bt).mid(1), (QStringList{"2.00", "3.00"}));
    // the top above the line, the depth below it
    EXPECT_NEAR(test::XY(bt[1]["align_point"]).second, -300.0 + lh, 1);
    EXPECT_NEAR(test::XY(bt[2]["align_point"]).second, -300.0, 0.01);
    // stretched without a top: its 4 mm glyph from the library, no bar up to -100 m
    EXPECT_FALSE(of("noTop").isEmpty());
    EXPECT_LT(topY(of("noTop")), -500.0 + 50);
    // head-space: its library glyph (254) above the depth even when stretched
    EXPECT_GT(of("headspace").size(), 3);
    EXPECT_LT(topY(of("headspace")), -600.0 + 50);

    // dip, direction 0: the tick points up as on paper, depth and angles beside it
    const QList<QJsonObject> dl = of("dip", "LINE");
    ASSERT_EQ(dl.size(), 5);
    EXPECT_EQ(test::XY(dl[2]["end"]), std::make_pair(800.0, -700.0 + 40)); // P0 -> P3
    EXPECT_EQ(texts(of("dip", "TEXT")), (QStringList{"7.00", QString::fromUtf8("0° / 17°")}));

    // cored: one line at the left edge
    ASSERT_EQ(of("cored").size(), 1);
    EXPECT_EQ(test::XY(of("cored")[0]["start"]), std::make_pair(660.0, -100.0));
    EXPECT_EQ(test::XY(of("cored")[0]["end"]), std::make_pair(660.0, -200.0));

    // consistency: two waves, one wave, dashed, solid, two solid
    EXPECT_EQ(of("consistency0", "LWPOLYLINE").size(), 2);
    EXPECT_EQ(of("consistency1", "LWPOLYLINE").size(), 1);
    EXPECT_GT(of("consistency1", "LWPOLYLINE")[0]["points"].toArray().size(), 2);
    ASSERT_EQ(of("consistency2").size(), 1);
    EXPECT_EQ(of("consistency2")[0]["linetype"].toString().toUpper(), "DASHED");
    ASSERT_EQ(of("consistency3").size(), 1);
    EXPECT_NE(of("consistency3")[0]["linetype"].toString().toUpper(), "DASHED");
    EXPECT_EQ(of("consistency4", "LINE").size(), 2);
    // density: dotted lines and the solid middle of "sehr dicht"
    const int dotted[] = {1, 2, 1, 2};
    for (int k = 0; k <= dtSehrDicht; ++k) {
        int n = 0;
        for (const QJsonObject& o : of("density" + std::to_string(k)))
            n += o["linetype"].toString().toUpper() == "DOT";
        EXPECT_EQ(n, dotted[k]) << k;
    }
    const QList<QJsonObject> d3 = of("density3");
    ASSERT_EQ(d3.size(), 3);
    EXPECT_NE(d3[2]["linetype"].toString().toUpper(), "DOT");
    EXPECT_EQ(test::XY(d3[2]["start"]).first, 100 + 920 + 15);

    // wet zone: tiles of the library pattern; fractured: one zigzag from the bottom up
    EXPECT_GT(of("wet").size(), 1);
    ASSERT_EQ(of("frac").size(), 1);
    const QJsonArray zig = of("frac")[0]["points"].toArray();
    EXPECT_EQ(test::XY(zig.first()).second, -200.0);
    EXPECT_EQ(test::XY(zig.last()).second, -100.0);
    ASSERT_EQ(of("weathering", "HATCH").size(), 1);

    // SPT at 0 blows per cm: bars as at 20; the zero increment gets a zero-width bar and its number
    const QList<QJsonObject> sptSolids = of("spt", "SOLID");
    ASSERT_EQ(sptSolids.size(), 3);
    double right = 0;
    for (const QJsonValue& p : sptSolids[2]["points"].toArray())
        right = std::max(right, test::XY(p).first);
    EXPECT_EQ(right, 1300 + 23 * 100 / 20);
    const QList<QJsonObject> numbers = of("spt", "TEXT");
    EXPECT_EQ(texts(numbers), (QStringList{"10", "0", "23"}));
    EXPECT_EQ(test::XY(numbers[0]["align_point"]).first, 1300 + 50 + 5);
    // N30: one bar from 4.15 m to 4.45 m and its sum, though no numbers are asked for
    ASSERT_EQ(of("n30", "SOLID").size(), 1);
    EXPECT_EQ(texts(of("n30", "TEXT")), QStringList{"40"});

    // free texts: the default style, then a style of their own each
    EXPECT_EQ(of("text", "TEXT")[0]["style"].toString(), "FreeTextFont");
    EXPECT_EQ(test::XY(of("text", "TEXT")[0]["align_point"]), std::make_pair(300.0, -900.0));
    EXPECT_EQ(of("own1", "TEXT")[0]["style"].toString(), "FreeText1");
    EXPECT_DOUBLE_EQ(of("own1", "TEXT")[0]["height"].toDouble(), 20);
    EXPECT_EQ(of("own2", "TEXT")[0]["style"].toString(), "FreeText2");
    const QJsonObject styles = dxf["styles"].toObject();
    for (const char* s :
         {"MainFont", "ProfilFont", "FreeTextFont", "SoilGroupFont", "FreeText1", "FreeText2"})
        EXPECT_TRUE(styles.contains(s)) << s;
    EXPECT_EQ(styles["FreeText1"].toObject()["family"].toString(), "Times New Roman");
    EXPECT_TRUE(styles["FreeText2"].toObject()["bold"].toBool());
}

TEST_F(SymbolCad, PatternLinesOfLongRangesAreBounded) {
    // a range of a damaged file may span the whole coordinate range: its wave or zigzag is laid out over
    // the first 2^20 units (about 105 m of paper) and goes on straight to the range's other end; a line
    // up to that length is the whole pattern
    constexpr double Bound = 1 << 20;
    struct Case {
        const char* Name;
        std::unique_ptr<TRangeSymbol> (*Make)();
        const TTVZickZackLinie* Pattern;
        bool Upwards; // from the bottom to the top of the range
    };
    const Case kinds[] = {
        {"consistency",
         []() -> std::unique_ptr<TRangeSymbol> {
             auto c = TConsistenceSymbol::CreateWithValues(1.0, 100, 0, 600);
             c->SetConsistence(ctWeich);
             return c;
         },
         &WaveLine, false},
        {"fractured", []() -> std::unique_ptr<TRangeSymbol> { return TFracSymbol::CreateWithValues(1.0, 100, 0, 600); },
         &ZigZagLine, true},
    };
    // depths at 1:100, 100 units a metre
    const std::pair<double, double> ranges[] = {
        {1.0, 2.0}, {0, 10485.0}, {0, 10490.0}, {-1e9, 1e9}, {1e9, -1e9}, {-1e9, 5.0}};
    for (const Case& k : kinds)
        for (const auto& [top, bottom] : ranges) {
            SCOPED_TRACE(testing::Message() << k.Name << " " << top << " - " << bottom);
            auto s = k.Make();
            s->SetDepth(top);
            s->SetSndDepth(bottom);
            const TRect r = s->GetDrawRect();
            const TPoint a{Off.X + r.Left + 10, k.Upwards ? r.Bottom : r.Top},
                b{Off.X + r.Left + 10, k.Upwards ? r.Top : r.Bottom};
            IAcadModelSpace& ms = app.ActiveDocument().ModelSpace();
            const int before = ms.Count();
            s->DrawToDWG(Off, app, FontH);
            ASSERT_EQ(ms.Count(), before + 1);
            const auto* p = dynamic_cast<const IAcadLWPolyline*>(ms.Item(before));
            ASSERT_NE(p, nullptr);
            const std::vector<double>& xy = p->Coordinates();
            const size_t n = xy.size() / 2;
            auto vertex = [&](size_t i) { return std::make_pair(xy[2 * i], xy[2 * i + 1]); };
            // a page point in the drawing: y upwards, saturated
            auto cad = [](TPoint P) { return std::make_pair(double(P.X), double(Clamp32(-int64_t{P.Y}))); };
            if (std::abs(double(b.Y) - a.Y) <= Bound) {
                const TTVPointArray whole = k.Pattern->LinePoints(a, b);
                ASSERT_EQ(n, whole.size());
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(vertex(i), cad(whole[i])) << i;
                continue;
            }
            // the pattern over the first stretch, then one straight segment to the other end
            const double period = k.Pattern->LineAtom().back().X, atom = k.Pattern->LineAtom().size() - 1;
            EXPECT_GT(n, Bound / period * atom);
            EXPECT_LT(n, (Bound / period + 2) * atom + 2);
            EXPECT_EQ(vertex(0), cad(a));
            EXPECT_EQ(vertex(n - 1), cad(b));
            for (size_t i = 0; i + 1 < n; ++i) {
                ASSERT_LE(std::abs(vertex(i).first - a.X), 10) << i;
                ASSERT_LE(std::abs(vertex(i).second - cad(a).second), Bound + 1) << i;
            }
        }
}

TEST_F(SymbolCad, LegendEntries) {
    // the legend's samples: depth 1 m, scale 100, ranges to 1.8 m; dip at 1.5 m; SPT at 0.35 m, 1:50
    std::vector<std::pair<std::string, std::unique_ptr<TSpecialSymbol>>> samples;
    for (int k = 0; k <= versickernd; ++k) {
        auto s = TWaterlevelSymbol::CreateWithValues(1.0, 100, 300, 0);
        s->SetWasserspiegel(k);
        s->SetSndDepth(1.8);
        s->SetDateText(QStringLiteral("1.6.24"));
        samples.emplace_back("water" + std::to_string(k), std::move(s));
    }
    for (TSampleType k : {stSonderprobe, stBohrkern, stGlas, stWasserprobe, stHeadSpace}) {
        auto s = TSampleSymbol::CreateWithValues(1.0, 100, 300, 0);
        s->SetSampleType(k);
        s->SetContainerName(QStringLiteral("GP"));
        s->SetSampleNumber(QStringLiteral("7"));
        samples.emplace_back("sample" + std::to_string(k), std::move(s));
    }
    auto c = TConsistenceSymbol::CreateWithValues(1.0, 100, 300, 0);
    c->SetConsistence(ctSteif);
    samples.emplace_back("consistency", std::move(c));
    auto d = TDensitySymbol::CreateWithValues(1.0, 100, 300, 0);
    d->SetDensity(dtSehrDicht);
    samples.emplace_back("density", std::move(d));
    auto dip = TInklinSymbol::CreateWithValues(1.5, 100, 300, 0);
    dip->SetDirection(120 * std::numbers::pi / 180);
    dip->SetInklination(35 * std::numbers::pi / 180);
    samples.emplace_back("dip", std::move(dip));
    samples.emplace_back("cored", TCored::CreateWithValues(1.0, 100, 300, 0));
    samples.emplace_back("wet", TWetSymbol::CreateWithValues(1.0, 100, 300, 0));
    samples.emplace_back("frac", TFracSymbol::CreateWithValues(1.0, 100, 300, 0));
    auto spt = TSPTSymbol::CreateWithValues(0.35, 50, 300, 0);
    spt->SetN30Only(true);
    spt->SetBlows(0, 1), spt->SetBlows(1, 2), spt->SetBlows(2, 3);
    samples.emplace_back("spt", std::move(spt));
    for (auto& [name, s] : samples)
        if (s->SndDepth() > 1.0 && s->ClassID() != ssWaterlevel) s->SetSndDepth(1.8);

    int top = 200;
    for (auto& [name, s] : samples) {
        draw(name, [&, &s = s] { s->DrawAsLegendDWG(TRect{100, top, 1000, top + 130}, app, FontH); });
        top += 150;
    }
    readBack();

    // every entry ends with its text, attached middle-left beside the symbol
    top = 200;
    for (auto& [name, s] : samples) {
        SCOPED_TRACE(name);
        const QList<QJsonObject> m = of(name, "MTEXT");
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m[0]["attachment"].toInt(), 4);
        EXPECT_EQ(m[0]["style"].toString(), "ProfilFont");
        EXPECT_DOUBLE_EQ(m[0]["height"].toDouble(), FontH);
        EXPECT_GT(of(name).size(), 1);
        top += 150;
    }
    auto mtext = [&](const std::string& Name) { return of(Name, "MTEXT")[0]; };
    EXPECT_EQ(mtext("water3")["plain"].toString(), "Ruhewasserstand in einem ausgebauten Bohrloch");
    // the water level's line lies on the entry's top line, its text level with it
    const QJsonObject wline = of("water0", "LINE").last();
    EXPECT_EQ(test::XY(wline["start"]).second, -200.0);
    EXPECT_EQ(test::XY(mtext("water0")["insert"]), std::make_pair(100.0 + 150 + 50, -200.0));
    // the sample shows number 1 and its letter, and keeps its own afterwards
    EXPECT_EQ(mtext("sample4")["plain"].toString(), "Head-Space Nr 1 aus 1.00 Tiefe");
    EXPECT_EQ(mtext("sample0")["plain"].toString(),
              "Probe Nr 1, entnommen mit einem Verfahren der Entnahmekategorie A aus 1.00 m Tiefe");
    EXPECT_EQ(texts(of("sample1", "TEXT")).first(), "B1");
    auto* sample = static_cast<TSampleSymbol*>(samples[6].second.get());
    EXPECT_EQ(sample->ContainerName(), "GP");
    EXPECT_EQ(sample->GetSampleNumber(), "7");
    EXPECT_EQ(sample->TextExt(), 105);
    // consistency 1 - 1.8 m: the range spans 40 above to 40 below the entry's top (at y 200 + 150 * 10)
    const double ctop = -(200 + 150 * 10);
    const QJsonObject cline = of("consistency", "LINE")[0];
    EXPECT_EQ(test::XY(cline["start"]).second, ctop + 40);
    EXPECT_EQ(test::XY(cline["end"]).second, ctop - 40);
    EXPECT_EQ(mtext("consistency")["plain"].toString(), "steif");
    EXPECT_EQ(mtext("density")["plain"].toString(), "sehr dicht");
    EXPECT_EQ(test::XY(mtext("density")["insert"]).first, 100 + 30 + 50);
    // the dip shows 45° and 20° and keeps its own angles
    EXPECT_EQ(texts(of("dip", "TEXT")).last(), QString::fromUtf8("45° / 20°"));
    EXPECT_EQ(mtext("dip")["plain"].toString(),
              QString::fromUtf8("Einfallsrichtung, hier 45°, und Einfallen, hier 20°"));
    auto* dipSample = static_cast<TInklinSymbol*>(samples[12].second.get());
    EXPECT_NEAR(dipSample->Direction() * 180 / std::numbers::pi, 120, 1e-9);
    // the cored stretch: three lines 10 mm long and its text
    const QList<QJsonObject> cl = of("cored", "LINE");
    ASSERT_EQ(cl.size(), 3);
    const double coredTop = -(200 + 150 * 13);
    EXPECT_EQ(test::XY(cl[2]["start"]), std::make_pair(170.0, coredTop));
    EXPECT_EQ(test::XY(cl[2]["end"]), std::make_pair(170.0, coredTop - 100));
    EXPECT_EQ(test::XY(mtext("cored")["insert"]), std::make_pair(270.0, coredTop - 50));
    EXPECT_EQ(mtext("wet")["plain"].toString(),
              QString::fromUtf8("naß, Vernässungszone oberhalb des Grundwassers"));
    EXPECT_EQ(mtext("frac")["plain"].toString(), QString::fromUtf8("klüftig"));
    // the N30 SPT: the longer text, the legend's counts (15 + 23) at scale 50, its own counts kept
    EXPECT_EQ(mtext("spt")["plain"].toString(),
              QString::fromUtf8("SPT-Test, Schlagzahl N30 für 0,15-0,45 m Eindringtiefe"));
    EXPECT_EQ(texts(of("spt", "TEXT")), QStringList{"38"});
    auto* sptSample = static_cast<TSPTSymbol*>(samples.back().second.get());
    EXPECT_EQ(sptSample->GetBlows(2), 3);
    EXPECT_EQ(sptSample->Scale(), 50);
}

} // namespace
} // namespace kv
