// A column of ten layers with the shipped library's symbols, on paper and on screen side by side.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/random.h"
#include "support/test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kv;

TEST(ColumnFill, TenPatternSetsOnPaperAndScreen) {
    auto lib = TSymbolList::CreateFromStream(QString(KV_DATA_DIR) + "/KV7Symbole.SYB");
    // ColorPrint is global, so the old value is kept and put back at the end; a failing EXPECT
    // does not leave the test early.
    bool savedColor = ColorPrint;
    ColorPrint = true;
    // Some symbols are placed at random; a fixed seed keeps the picture the same from run to run.
    RandSeed(3);
    struct Layer {
        // The index of a sign is its slot in the pattern, and an empty text holds a slot free: in
        // S, "", u the u lands in slot 2 and slot 1 names no symbol.
        std::vector<std::pair<const char*, TPosition>> signs;
        TColor left, right;
        int pct;
    };
    // layers named by their signs: main soils first, then secondary ones
    std::vector<Layer> layers = {
        {{{"Mu", poFull}}, RGBColor(90, 60, 30), RGBColor(90, 60, 30), 100},
        {{{"A", poLeft}, {"S", poRight}, {"G", poRight}}, RGBColor(200, 200, 200), RGBColor(250, 230, 150), 50},
        {{{"S", poFull}, {"", poFull}, {"u", poFull}}, RGBColor(250, 230, 150), RGBColor(250, 230, 150), 100},
        {{{"G", poFull}, {"S", poFull}}, RGBColor(250, 200, 100), RGBColor(250, 200, 100), 100},
        {{{"U", poFull}, {"", poFull}, {"t", poFull}, {"fs", poFull}}, RGBColor(220, 200, 150), RGBColor(220, 200, 150), 100},
        {{{"T", poFull}, {"", poFull}, {"u", poFull}}, RGBColor(190, 160, 220), RGBColor(190, 160, 220), 100},
        {{{"H", poFull}}, RGBColor(120, 90, 60), RGBColor(120, 90, 60), 100},
        {{{"X", poLeft}, {"G", poRight}}, RGBColor(240, 160, 80), RGBColor(250, 200, 100), 60},
        {{{"Mst", poFull}}, clNone, clNone, 100},
        {{{"Kst", poFull}}, RGBColor(120, 160, 220), RGBColor(120, 160, 220), 100},
    };
    auto patternOf = [&](const Layer& l) {
        TPatternStruc p;
        // Layers name fewer signs than the pattern has slots, so the rest must be cleared first.
        // The loop below does not check the slot count.
        for (TPaintInfo& i : p) ClearPaintInfo(i);
        for (size_t k = 0; k < l.signs.size(); ++k) {
            int32_t id = 0;
            bool hba = true;
            if (*l.signs[k].first) lib->GetSymbolByShortcut(l.signs[k].first, id, hba);
            p[k] = TPaintInfo{l.signs[k].second, id > 0 ? id : -1};
            if (*l.signs[k].first) EXPECT_GT(id, 0) << l.signs[k].first;
        }
        return p;
    };
    const int32_t width = 300, height = 250; // 3 cm x 2.5 cm per layer on paper
    QImage paper = test::BlankImage(width + 20, 10 * height + 20);
    {
        // The inner block ends the canvas before the finished image is read further down.
        TPainterCanvas c(&paper);
        for (size_t i = 0; i < layers.size(); ++i) {
            int32_t y = 10 + static_cast<int32_t>(i) * height;
            lib->DrawArea(10, y, 10 + width, y + height, c, patternOf(layers[i]), layers[i].left, layers[i].right,
                          layers[i].pct);
        }
    }
    // An inch is 254 tenths of a millimetre or 96 DIPs, so a width of 300 becomes about 113.4 DIPs
    // and the canvas scales it back to 300 pixels. Both pictures can then be sampled with the same
    // rectangles.
    const float ppd = 254.0f / 96.0f; // one pixel per 1/10 mm, like the paper picture
    QImage screen = test::BlankImage(width + 20, 10 * height + 20);
    {
        TDirect2DCanvas c(&screen, ppd);
        // Direct2D accepts drawing only between BeginDraw and EndDraw, and the image is complete
        // only after EndDraw.
        c.BeginDraw();
        for (size_t i = 0; i < layers.size(); ++i) {
            int32_t y = 10 + static_cast<int32_t>(i) * height;
            lib->DrawArea(RectMM10ToDIP(TRect{10, y, 10 + width, y + height}), c, patternOf(layers[i]), layers[i].left,
                          layers[i].right, static_cast<float>(layers[i].pct));
        }
        c.EndDraw();
    }
    QImage both = test::BlankImage(2 * paper.width() + 20, paper.height());
    {
        QPainter p(&both);
        p.drawImage(0, 0, paper);
        p.drawImage(paper.width() + 20, 0, screen);
    }
    test::SavePicture(both, "column_fill_paper_screen");
    for (size_t i = 0; i < layers.size(); ++i) {
        QRect r(10, 10 + static_cast<int>(i) * height, width, height);
        for (const QImage* img : {&paper, &screen}) {
            int ink = 0;
            // Every third pixel both ways gives 84 x 100 samples per layer. A light layer colour
            // such as 250, 230, 150 has a grey value of 224 and does not count as ink.
            for (int y = r.top(); y <= r.bottom(); y += 3)
                for (int x = r.left(); x <= r.right(); x += 3) ink += qGray(img->pixel(x, y)) < 100;
            EXPECT_GT(ink, 20) << "layer " << i << (img == &paper ? " paper" : " screen");
        }
    }
    ColorPrint = savedColor;
}
