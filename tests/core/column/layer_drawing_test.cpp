#include "column_fixture.h"
#include "core/column/layer.h"
#include "core/column/layer_column.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/dxf_check.h"

#include <QTemporaryDir>

using namespace kv;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

/// Three layers as a borehole lays them out: depth 200, patterns 200, gap 100, description 500,
/// soil groups 160, soil classes 100 (drawing units); scale 1:100, so one metre is 100 units.
///   0.0 - 1.2  Sand, schluffig      groups SE,SU  class 3
///   1.2 - 1.4  Kies (thin, with a long text that overflows)
///   1.4 - 3.0  Schluff, tonig       only the left half of the column for the main soil
class LayerDrawingTest : public test::ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        column.DestroyObjects = true;
        add(0.0, 1.2, 1, 3, "Sand, schluffig, mitteldicht gelagert");
        add(1.2, 1.4, 2, -1, "Kies, sandig, steinig, mit einzelnen Blöcken bis 30 cm, Kernverlust");
        TLayer* l3 = add(1.4, 3.0, 3, 4, "Schluff, tonig, steif");
        l3->SetHBA1OnlyLeft(true);
        layer(0)->SetSoilGroup("SE,SU");
        layer(0)->SetSoilClass("3");
        UpdateLayerItems(column, setup());
    }
    static TLayerColumnSetup setup() {
        TLayerColumnSetup s;
        s.TextWidthLeft = 200;
        s.ProfilWidth = 200;
        s.SignWidthRight = 100;
        s.TextWidthRight = 500;
        s.GroupWidth = 160;
        s.ClassWidth = 100;
        s.Scale = 100;
        return s;
    }

    TLayer* add(double top, double bottom, int32_t hba1, int32_t nba1, const char* name) {
        auto* l = new TLayer(100, top, bottom);
        CreateDescription = false;
        l->SetHBA1(hba1);
        l->SetNBA1(nba1);
        CreateDescription = true;
        l->SetName(QString::fromUtf8(name));
        column.Add(l);
        return l;
    }
    TLayer* layer(int i) { return column.ItemAs<TLayer>(i); }

    /// The borehole's sequence on paper; returns the chained values of each layer.
    std::vector<std::pair<int32_t, int32_t>> drawPaper(TCanvas& c, TPoint off, bool isLastUsed = true) {
        std::vector<std::pair<int32_t, int32_t>> chain;
        int32_t textTop = 0, depthTop = 0;
        for (int i = 0; i < column.Count(); ++i) {
            const bool last = isLastUsed && i == column.Count() - 1;
            layer(i)->DrawSoil(off, c);
            textTop = layer(i)->DrawLayer(off, c, textTop, last, true, true);
            depthTop = layer(i)->DrawDepthLayer(off, c, depthTop, last);
            chain.push_back({textTop, depthTop});
        }
        return chain;
    }
    std::vector<std::pair<float, float>> drawScreen(TDirect2DCanvas& c, TD2DPoint2F off) {
        std::vector<std::pair<float, float>> chain;
        float textTop = 0, depthTop = 0;
        c.RenderTarget().SetTransform(TD2DMatrix3x2F::Translation(off.x, off.y));
        for (int i = 0; i < column.Count(); ++i) {
            const bool last = i == column.Count() - 1;
            textTop = layer(i)->DrawLayer(c, textTop, last, true, true);
            depthTop = layer(i)->DrawDepthLayer(c, depthTop, last);
            chain.push_back({textTop, depthTop});
        }
        return chain;
    }

    TMySortList column;
};

bool anyOf(const QImage& img, QRect area, const std::function<bool(QColor)>& pred) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pred(QColor(img.pixel(x, y)))) return true;
    return false;
}

} // namespace

TEST_F(LayerDrawingTest, Geometry) {
    TLayer* l = layer(1);
    EXPECT_EQ(l->DrawRect(), Rect(0, 120, 1260, 140));
    TLayer odd(300, 0.001, 0.0299);
    EXPECT_EQ(odd.DrawRect(), Rect(0, 0, 0, 0)); // truncated, not rounded
    TLayer loaded{TBlank{}};                     // read, but not yet given a scale by its column
    loaded.SetDepth(1e300);
    TRect none;
    EXPECT_EQ(loaded.IsHit({0, 0}, none), cpNone);
    EXPECT_EQ(none.Bottom, std::numeric_limits<int32_t>::max());
    EXPECT_FLOAT_EQ(l->Transformation()._32, MM10ToDIP(120));
    EXPECT_FLOAT_EQ(l->DIP_Rect().bottom, MM10ToDIP(20));
    TRect r;
    EXPECT_EQ(l->IsHit({10, 135}, r), cpInLayer);
    l->SetMarked(true);
    EXPECT_EQ(l->IsHit({10, 135}, r), cpOnBorder); // the grip band of a marked layer
    EXPECT_EQ(l->IsHit({10, 139}, r), cpOnBorder);
    EXPECT_EQ(l->IsHit({10, 140}, r), cpNone);
    EXPECT_EQ(r, l->DrawRect());
    l->SetMarked(false);
}

TEST_F(LayerDrawingTest, OnPaper) {
    ColorPrint = true;
    QImage img = test::BlankImage(1320, 360);
    std::vector<std::pair<int32_t, int32_t>> chain;
    int32_t th = 0;
    {
        TPainterCanvas c(&img);
        c.Font().Name = "Arial";
        c.Font().Height = -28;
        chain = drawPaper(c, {20, 20});
        // the depth labels' height as the text boxes set them, in the font the layers leave on the canvas
        TStreamFont font;
        font.Assign(c.Font());
        th = Round32(std::ceil(TextBoxLineHeight(font)));
    }
    test::SavePicture(img, "layer_paper");
    // the thin layer's text overflows; the next description starts that much lower
    EXPECT_EQ(chain[0].first, 0);
    EXPECT_GT(chain[1].first, 0);
    // its depth label is pushed below the layer by what does not fit
    EXPECT_EQ(chain[0].second, 0);
    EXPECT_EQ(chain[1].second, th - 20);
    // pattern column: frame, tiles, colour of the sand
    EXPECT_EQ(img.pixel(220, 80), kBlack); // left frame at x = 200 + 20
    EXPECT_EQ(img.pixel(420, 80), kBlack); // right frame
    EXPECT_TRUE(anyOf(img, QRect(225, 25, 190, 100), [](QColor c) { return c == QColor(255, 220, 0); }));
    EXPECT_TRUE(anyOf(img, QRect(225, 25, 190, 100), [](QColor c) { return c == Qt::black; }));
    // the depth line of the first layer at 1.20 m and its label above it
    EXPECT_EQ(img.pixel(60, 140), kBlack);
    EXPECT_TRUE(anyOf(img, QRect(20, 140 - th, 100, th - 2), [](QColor c) { return c == Qt::black; }));
    // the third layer's top line slants across the gap down to where its text starts
    const int32_t y3 = 20 + 140;
    EXPECT_TRUE(
        anyOf(img, QRect(470, y3 + chain[1].first / 2 - 2, 1, 5), [](QColor c) { return c == Qt::black; }));
    EXPECT_EQ(img.pixel(1000, y3 + chain[1].first), kBlack);
    EXPECT_EQ(img.pixel(1000, y3), kWhite);
    // soil-group ellipses and the class box of the first layer
    EXPECT_TRUE(anyOf(img, QRect(20 + 1260 - 260, 40, 150, 80), [](QColor c) { return c == Qt::black; }));
    // the last layer draws no depth line
    EXPECT_EQ(test::CountColor(img, kBlack, QRect(20, 20 + 300 - 2, 190, 5)), 0);
}

TEST_F(LayerDrawingTest, OnScreenWithHitOutline) {
    ColorPrint = true;
    layer(1)->SetHovered(true);
    QImage img = test::BlankImage(520, 160);
    std::vector<std::pair<float, float>> chain;
    float th = 0;
    {
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        c.Font().Height = -10;
        chain = drawScreen(c, {8, 8});
        th = MM10ToDIP(static_cast<float>(std::ceil(TextBoxLineHeight(StreamFontOfScreen(c)))));
        c.EndDraw();
    }
    test::SavePicture(img, "layer_screen");
    EXPECT_EQ(chain[0].first, 0);
    EXPECT_GT(chain[1].first, 0);
    EXPECT_NEAR(chain[1].second, th - MM10ToDIP(20), 1e-3);
    const float x = 8 + MM10ToDIP(300); // the middle of the pattern column
    EXPECT_TRUE(
        anyOf(img, QRect(int(x) - 30, 10, 60, 30), [](QColor c) { return c == QColor(255, 220, 0); }));
    // hover colour on the thin layer's text area
    const QColor hover(img.pixel(int(8 + MM10ToDIP(800)), int(8 + MM10ToDIP(135))));
    EXPECT_NE(hover, QColor(Qt::white));

    // hit tests after drawing, in view coordinates
    const TD2DMatrix3x2F view = TD2DMatrix3x2F::Translation(8, 8);
    TDrawItem* hit = nullptr;
    TLayer* l1 = layer(0);
    EXPECT_EQ(l1->D2IsHit({x, 8 + MM10ToDIP(60)}, view, hit), cpInLayer);
    EXPECT_EQ(hit, l1);
    EXPECT_EQ(l1->D2IsHit({x, 8 + MM10ToDIP(120) + 2}, view, hit), cpOnBorder);
    EXPECT_EQ(l1->D2IsHit({x, 8 + MM10ToDIP(60)}, TD2DMatrix3x2F::Translation(8, 300), hit), cpNone);
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(layer(2)->D2IsHit({8 + MM10ToDIP(1250), 8 + MM10ToDIP(200)}, view, hit), cpInLayer);
    EXPECT_EQ(layer(2)->D2IsHit({8 + MM10ToDIP(1300), 8 + MM10ToDIP(200)}, view, hit), cpNone);
    TLayer fresh(100, 0, 1);
    EXPECT_EQ(fresh.D2IsHit({1, 1}, TD2DMatrix3x2F{}, hit), cpNone); // never drawn: never hit
}

TEST_F(LayerDrawingTest, WithoutADepthColumnTheOutlineCollapsesLeft) {
    TLayer* l = layer(0);
    l->SetDepthWidth(0);
    QImage img = test::BlankImage(400, 100);
    TDirect2DCanvas c(&img);
    c.BeginDraw();
    EXPECT_EQ(l->DrawLayer(c, 0, false, false, false), 0);
    EXPECT_EQ(l->DrawDepthLayer(c, 0, false), 0);
    c.EndDraw();
    const float yb = MM10ToDIP(120);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(l->ShapePts[i].x, 0) << i;
    for (int i : {10, 11, 12, 13})
        EXPECT_EQ(l->ShapePts[i].y, yb) << i;
    EXPECT_EQ(test::CountColor(img, kBlack, QRect(0, int(yb) - 1, 2, 3)), 0);
}

TEST_F(LayerDrawingTest, IntoDxf) {
    ColorPrint = true;
    IAcadApplication app;
    IAcadDocument* doc = app.AddDocument();
    doc->TextStyles().Add("ProfilFont");
    doc->TextStyles().Add("SoilGroupFont");
    int32_t textTop = 0;
    double depthTop = 0;
    std::vector<int32_t> overflow;
    for (int i = 0; i < column.Count(); ++i) {
        const bool last = i == column.Count() - 1;
        layer(i)->DrawSoilDWG({0, 0}, app, false);
        textTop = layer(i)->DrawLayerToDWG(app, {0, 0}, textTop, last, true, true, 28);
        depthTop = layer(i)->DrawDepthLayerDWG({0, 0}, app, depthTop, last, 28);
        overflow.push_back(textTop);
    }
    EXPECT_GT(overflow[1], 0);
    EXPECT_DOUBLE_EQ(depthTop, 0);
    QTemporaryDir dir;
    const QString file = dir.filePath("layers.dxf");
    doc->SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);
    QStringList texts;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, "TEXT"))
        texts << t["plain"].toString();
    EXPECT_TRUE(texts.contains("1.20"));
    EXPECT_TRUE(texts.contains("1.40"));
    EXPECT_FALSE(texts.contains("3.00")); // the last layer has no label
    EXPECT_TRUE(texts.contains("SE"));
    EXPECT_TRUE(texts.contains("SU"));
    EXPECT_TRUE(texts.contains("3"));
    // the descriptions: fitted lines in the description column, as on paper
    EXPECT_TRUE(test::EntitiesOfType(dxf, "MTEXT").isEmpty());
    QList<QJsonObject> lines;
    for (const QJsonObject& t : test::EntitiesOfType(dxf, "TEXT"))
        if (test::XY(t["insert"]).first == 500) lines << t;
    ASSERT_FALSE(lines.isEmpty());
    bool blocks = false;
    for (const QJsonObject& t : lines)
        blocks = blocks || t["plain"].toString().contains(QStringLiteral("Blöcken"));
    EXPECT_TRUE(blocks);
    EXPECT_EQ(lines[0]["style"].toString(), "ProfilFont");
    // the first description fits: centred between its top and bottom
    EXPECT_LT(test::XY(lines[0]["insert"]).second, -3);
    EXPECT_EQ(test::EntitiesOfType(dxf, "CIRCLE").size(), 2);
    // pattern frames: a black rectangle around each layer's column (the fills outline their colours)
    int frames = 0;
    for (const QJsonObject& p : test::EntitiesOfType(dxf, "LWPOLYLINE")) {
        const auto [x0, y0] = test::XY(p["points"].toArray().at(0));
        const auto [x2, y2] = test::XY(p["points"].toArray().at(2));
        if (p["points"].toArray().size() == 5 && x0 == 200 && x2 == 400 && p["true_color"].toInt() == 0)
            ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(test::EntitiesOfType(dxf, "SOLID").isEmpty() &&
                 test::EntitiesOfType(dxf, "HATCH").isEmpty());
}

TEST_F(LayerDrawingTest, TheBoreholesSequence) {
    TLayerColumnSetup s = setup();
    s.Scale = 200;
    s.OnGetMSLProfil = [](TObject*) { return 50.0; };
    s.DescFunc = [] { return TDescOpt{true}; };
    s.OnGetStratfilename = [] { return QStringLiteral("eigene.kvs"); };
    layer(0)->SetRemark("Wurzeln");
    UpdateLayerItems(column, s);
    EXPECT_EQ(layer(2)->Scale(), 200);
    EXPECT_EQ(layer(2)->TotalWidth(), 1260);
    EXPECT_EQ(layer(0)->Description(), "Sand, schluffig, mitteldicht gelagert,\r\nWurzeln");
    EXPECT_EQ(layer(1)->StratFilename(), "eigene.kvs");
    EXPECT_EQ(layer(1)->MSLProfil(), 50.0);
    UpdateLayerItems(column, setup());

    // CAD: the last layer is labelled only when the column shows sea-level altitudes
    for (TAltSystem alt : {taBenchmark, taSealevel}) {
        IAcadApplication app;
        app.AddDocument();
        DrawLayerColumnToDWG(column, {0, 0}, app, 28, alt);
        QStringList texts;
        IAcadModelSpace& ms = app.ActiveDocument().ModelSpace();
        for (int i = 0; i < ms.Count(); ++i)
            if (auto* t = dynamic_cast<IAcadText*>(ms.Item(i))) texts << t->TextString();
        EXPECT_TRUE(texts.contains("1.20"));
        EXPECT_EQ(texts.contains("3.00"), alt == taSealevel);
    }

    // paper without a depth column: no depth lines or labels left of the pattern column
    TLayerColumnSetup narrow = setup();
    narrow.TextWidthLeft = 0;
    UpdateLayerItems(column, narrow);
    QImage img = test::BlankImage(1200, 360);
    {
        TPainterCanvas c(&img);
        DrawLayerColumn(column, {220, 20}, c, taSealevel);
    }
    test::SavePicture(img, "layer_column_no_depths");
    EXPECT_EQ(test::CountColor(img, kBlack, QRect(0, 0, 219, 360)), 0);
    EXPECT_EQ(img.pixel(220, 80), kBlack); // the pattern column starts at the offset

    // screen: the whole column, and every layer can be hit afterwards
    UpdateLayerItems(column, setup());
    QImage screen = test::BlankImage(520, 160);
    {
        TDirect2DCanvas c(&screen);
        c.BeginDraw();
        DrawLayerColumn(column, c, taBenchmark);
        c.EndDraw();
    }
    TDrawItem* hit = nullptr;
    for (int i = 0; i < column.Count(); ++i) {
        const TRect r = layer(i)->DrawRect();
        const TD2DPoint2F p{MM10ToDIP(300), MM10ToDIP((r.Top + r.Bottom) / 2.0f)};
        EXPECT_EQ(layer(i)->D2IsHit(p, {}, hit), cpInLayer) << i;
    }
}

// The selection frame and the hover fill follow a layer whose depth changed since the last drawing:
// they are drawn where the layer is now, not where it was.
TEST_F(LayerDrawingTest, MarksFollowADepthChangeAtOnce) {
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 140 && c.green() < 200; };
    const int x0 = int(8 + MM10ToDIP(560)), x1 = int(8 + MM10ToDIP(980)); // the description area
    auto band = [&](double FromM, double ToM) {
        const int y0 = int(8 + MM10ToDIP(float(FromM * 100))), y1 = int(8 + MM10ToDIP(float(ToM * 100)));
        return QRect(x0, y0, x1 - x0, y1 - y0);
    };
    const TColor oldColor = HoverColor;
    const float oldOpacity = HoverOpacity;
    HoverColor = 0x60A4F4;
    HoverOpacity = 0.5f;
    D2DCreateBrushes(nullptr);
    auto draw = [&] {
        QImage img = test::BlankImage(520, 160);
        TDirect2DCanvas c(&img);
        c.BeginDraw();
        drawScreen(c, {8, 8});
        c.EndDraw();
        return img;
    };
    for (const bool hovered : {false, true}) {
        TLayer* l = layer(2);
        l->SetMarked(!hovered);
        l->SetHovered(hovered);
        l->SetDepth(3.0);
        draw();
        l->SetDepth(2.0); // the layer now ends at 2 m; nothing lies below it
        const QImage img = draw();
        if (hovered) {
            l->SetHovered(false);
            const QImage plain = draw(); // the same without the hover fill
            // in the pattern column the fill ends at the layer's bottom
            auto column = [&](double FromM, double ToM) {
                const QRect r = band(FromM, ToM);
                return QRect(int(8 + MM10ToDIP(220)), r.top(), int(MM10ToDIP(160)), r.height());
            };
            EXPECT_NE(img.copy(column(1.5, 1.9)), plain.copy(column(1.5, 1.9)));
            EXPECT_EQ(img.copy(column(2.1, 2.9)), plain.copy(column(2.1, 2.9))) << "hover fill below the layer";
        } else {
            EXPECT_TRUE(anyOf(img, band(1.95, 2.05), blue)) << "no frame at the new bottom";
            EXPECT_FALSE(anyOf(img, band(2.9, 3.1), blue)) << "frame at the old bottom";
        }
    }
    HoverColor = oldColor;
    HoverOpacity = oldOpacity;
    D2DCreateBrushes(nullptr);
}
