#include "core/column/last_used_patterns.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

TPatternStruc pattern(int32_t main, TPosition pos = poFull, int32_t second = -1) {
    TPatternStruc p;
    for (TPaintInfo& i : p)
        i = TPaintInfo{poFull, -1};
    p[0] = TPaintInfo{pos, main};
    p[1].Pattern = second;
    return p;
}

/// A library with one symbol (ID 1): a black 10 x 10 square in a 20 x 20 cell, installed as the
/// program's library while the test runs.
class LastUsedTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* s = new TSymbol;
        s->ID = 1;
        s->DrawMethod = dmRegular;
        s->SetRealwidth(20);
        s->SetRealheight(20);
        auto* r = new TDrawRect;
        r->X1 = 0, r->Y1 = 0, r->X2 = 10, r->Y2 = 10;
        r->PenColor = r->BrushColor = clBlack;
        s->Add(r);
        lib.Add(s);
        saved = SymbolLibrary;
        SymbolLibrary = &lib;
        savedColorPrint = ColorPrint;
    }
    void TearDown() override {
        SymbolLibrary = saved;
        ColorPrint = savedColorPrint;
    }
    TSymbolList lib;
    TSymbolList* saved = nullptr;
    bool savedColorPrint = false;
};

std::vector<int32_t> mains(const TLastUsedLayersList& l) {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < l.Count(); ++i)
        r.push_back(int32_t{l.Item(i)->Pattern()[0].Pattern});
    return r;
}

} // namespace

TEST_F(LastUsedTest, OrderLimitAndDuplicates) {
    struct Step {
        int32_t Main;
        TPosition Pos;
        std::vector<int32_t> After; // main symbol of each entry, newest first
    };
    const Step steps[] = {
        {10, poFull, {10}},
        {11, poFull, {11, 10}},
        {12, poFull, {12, 11, 10}},
        {10, poFull, {12, 11, 10}}, // already there, even as the oldest: nothing moves
        {13, poFull, {13, 12, 11, 10}},
        {14, poFull, {14, 13, 12, 11, 10}},
        {15, poFull, {15, 14, 13, 12, 11, 10}},
        {16, poFull, {16, 15, 14, 13, 12, 11}}, // the seventh set: the first one added is gone
        {16, poLeft, {16, 16, 15, 14, 13, 12}}, // another placement is another set
    };
    TLastUsedLayersList list;
    EXPECT_EQ(list.Limit(), 6);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "adding " << s.Main);
        list.AddLayer(pattern(s.Main, s.Pos), QString::number(s.Main), clWhite, clWhite, 100);
        EXPECT_EQ(mains(list), s.After);
    }
    EXPECT_EQ(list.Item(0)->Pattern()[0].PosPattern, poLeft);
    EXPECT_EQ(list.Item(1)->Pattern()[0].PosPattern, poFull);
}

TEST_F(LastUsedTest, ExistingEntryIsReturnedUnchanged) {
    TLastUsedLayersList list;
    TLastUsedLayer* first = list.AddLayer(pattern(1), "Sand", clRed, clRed, 100);
    list.AddLayer(pattern(1, poFull, 2), "Kies", clWhite, clWhite, 100);
    QImage before = first->Bitmap();
    TLastUsedLayer* again = list.AddLayer(pattern(1), "Ton", clBlue, clGreen, 30);
    EXPECT_EQ(again, first);
    EXPECT_EQ(list.IndexOf(first), 1);
    EXPECT_EQ(first->Description(), "Sand");
    EXPECT_EQ(first->Bitmap(), before);
}

TEST_F(LastUsedTest, SmallerLimitFreesFromTheEndAndNeverBelowOne) {
    TLastUsedLayersList list;
    for (int32_t i = 1; i <= 5; ++i)
        list.AddLayer(pattern(i), "", clWhite, clWhite, 100);
    list.SetLimit(3);
    EXPECT_EQ(mains(list), (std::vector<int32_t>{5, 4, 3}));
    list.SetLimit(0); // would free the entry just added; one entry stays
    EXPECT_EQ(list.Limit(), 1);
    TLastUsedLayer* e = list.AddLayer(pattern(9), "neu", clWhite, clWhite, 100);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0), e);
    EXPECT_EQ(e->Description(), "neu");
}

TEST_F(LastUsedTest, PreviewShowsThePatternSet) {
    ColorPrint = true;
    TLastUsedLayersList list;
    const QImage& img =
        list.AddLayer(pattern(1), "", RGBColor(255, 0, 0), RGBColor(255, 0, 0), 100)->Bitmap();
    test::SavePicture(img, "last_used_preview");
    ASSERT_EQ(img.size(), QSize(52, 32));
    // cells of 20 x 20 from the corner, each with its black 10 x 10 square on the colour
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(25, 5), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(45, 25), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(51, 31), qRgb(255, 0, 0));

    // no existing symbol (and no library at all): an untouched white picture, not even the colours
    const QImage& none = list.AddLayer(pattern(77), "", clRed, clRed, 100)->Bitmap();
    EXPECT_EQ(test::CountColor(none, qRgb(255, 255, 255), none.rect()), 52 * 32);
    SymbolLibrary = nullptr;
    const QImage& noLib = list.AddLayer(pattern(1, poRight), "", clRed, clRed, 100)->Bitmap();
    EXPECT_EQ(test::CountColor(noLib, qRgb(255, 255, 255), noLib.rect()), 52 * 32);
}
