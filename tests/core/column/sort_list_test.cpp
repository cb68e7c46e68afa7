/*
 * Checks how depth-sorted lists of layers order themselves, drop near-equal neighbours and pass
 * through an object stream. The helpers name the layers "0", "1" and so on in the order they are
 * added, so a single string of names shows where each one ended up or which was dropped. Most
 * tests build a list, call one operation and compare that string. The stream tests also check the
 * policy byte and that damaged records throw.
 */
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/object_list.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kv;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

/// An owning list of layers with these bottoms (and tops) and remembered names.
template <class L = TMySortList>
std::unique_ptr<L> layers(std::initializer_list<std::pair<double, double>> Depths) {
    auto list = std::make_unique<L>(true, 0);
    int n = 0;
    for (auto [top, bottom] : Depths) {
        auto* l = new TLayer(100, top, bottom);
        l->SetName(QString::number(n++));
        list->Add(l);
    }
    return list;
}

// With every top at 0, the bottoms alone tell these layers apart.
std::unique_ptr<TMySortList> bottoms(std::initializer_list<double> Depths) {
    auto list = std::make_unique<TMySortList>(true, 0);
    int n = 0;
    for (double d : Depths) {
        auto* l = new TLayer(100, 0, d);
        l->SetName(QString::number(n++));
        list->Add(l);
    }
    return list;
}

// The cast is unchecked, so the list must hold nothing but TLayer objects.
QString names(const TObjectList& List) {
    QStringList r;
    for (TObject* o : List)
        r << static_cast<TLayer*>(o)->Name();
    return r.join(' ');
}

} // namespace

TEST(SortList, ResortOrdersByDepthAndKeepsEqualDepthsInOrder) {
    // Sorted, the bottoms are 0.5, 1.0, 1.0, 2.0, 2.0, 3.0. Layer 1 must stay before 3 and layer 2
    // before 5, so an unstable sort would fail here.
    auto list = bottoms({3.0, 1.0, 2.0, 1.0, 0.5, 2.0});
    list->Resort();
    EXPECT_EQ(names(*list), "4 1 3 2 5 0");
}

// Neighbours are compared, so equal depths are found only where they lie side by side: 1.0 and
// 1.00005 both stay with 2.0 between them. At 0.05 mm apart the earlier layer goes; at 0.11 mm
// both stay.
TEST(SortList, DeleteDuplicatesKeepsTheLastOfANearEqualRun) {
    struct {
        const char* what;
        std::initializer_list<double> depths;
        const char* left;
    } const cases[] = {
        {"a run of three", {1.0, 1.00005, 1.00009}, "2"},
        {"two items count like more", {1.0, 1.00005}, "1"},
        {"with a third item elsewhere", {0.5, 1.0, 1.00005}, "0 2"},
        {"just over 0.1 mm apart is no duplicate", {1.0, 1.00011, 2.0}, "0 1 2"},
        {"unsorted neighbours only", {1.0, 2.0, 1.00005}, "0 1 2"},
        {"one item", {1.0}, "0"},
        {"empty", {}, ""},
    };
    for (const auto& c : cases) {
        auto list = bottoms(c.depths);
        list->DeleteDuplicates();
        EXPECT_EQ(names(*list), c.left) << c.what;
    }
}

TEST(SortList, CenterListSortsByTheMiddle) {
    // If one end is NaN the other end serves as the middle, and if both are, the middle is 0. A
    // NaN reaching the comparison would break the ordering a sort relies on.
    auto list = layers<TCenterSortList>({{0.0, 6.0}, {NaN, 2.0}, {1.0, 2.0}, {NaN, NaN}, {2.5, NaN}});
    list->Resort();
    // middles: 3, 2, 1.5, 0, 2.5
    EXPECT_EQ(names(*list), "3 2 1 4 0");
    EXPECT_EQ(TCenterSortList::MidDepth(*list->DrawItem(0)), 0);
}

TEST(SortList, RecordKeepsThePolicyByte) {
    auto list = bottoms({2.0, 1.0});
    list->fDuplicates = dupError;
    TMemoryStream s;
    WriteObjectToStream(list.get(), s);
    // class name, policy byte, destroy flag, count, then the layers
    EXPECT_TRUE(test::ToHex(s.Data()).startsWith(
        "0b 54 4d 79 53 6f 72 74 4c 69 73 74 02 01 02 00 00 00 06 54 4c 61 79"));
    // Writing left the position behind the record, and reading starts from the current position.
    s.SetPosition(0);
    auto back = ReadObjectAs<TMySortList>(s);
    EXPECT_EQ(back->fDuplicates, dupError);
    // The bottoms return as 2.0, 1.0: neither writing nor reading sorts the list.
    EXPECT_EQ(names(*back), "0 1");
    EXPECT_TRUE(back->DestroyObjects);
}

TEST(SortList, ADamagedRecordIsRefused) {
    // an unknown policy byte
    TMemoryStream bad = test::HexStream("0b 54 4d 79 53 6f 72 74 4c 69 73 74 07 01 00 00 00 00");
    EXPECT_THROW(ReadObjectFromStream(bad), EReadError);
    // an item count beyond the stream
    TMemoryStream huge = test::HexStream("0b 54 4d 79 53 6f 72 74 4c 69 73 74 00 01 ff ff ff 7f");
    EXPECT_THROW(ReadObjectFromStream(huge), EReadError);
}

TEST(SortList, ItemsWithoutADepthAreAListError) {
    TMySortList list(true, 0);
    list.Add(new TLayer(100, 0, 1));
    // Adding an item without a depth is accepted; Resort is where it is refused.
    list.Add(new TObjectList);
    EXPECT_THROW(list.Resort(), EListError);
}
