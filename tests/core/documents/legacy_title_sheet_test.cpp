// The title-sheet item of the first file version: a record of its class name alone, and the sheet's
// hit test.

#include "core/documents/legacy_title_sheet.h"
#include "core/foundation/object_dumper.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(LegacyTitleSheet, ItemRecordIsItsClassNameAlone) {
    std::unique_ptr<TKopfItem> item(
        TKopfItem::CreateWithValues(100, 50, 200, 80, 300, 40, "Links", "Rechts", "Text", nullptr, nullptr));
    TMemoryStream s;
    WriteObjectToStream(item.get(), s);
    EXPECT_EQ(test::ToHex(s.Data()), "09 54 4b 6f 70 66 49 74 65 6d"); // "TKopfItem"
    s.SetPosition(0);
    std::unique_ptr<TKopfItem> back = ReadObjectAs<TKopfItem>(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(back->fx, 0); // nothing of the item is stored
    EXPECT_TRUE(back->FUserText.isEmpty());
    TObjectDumper d;
    d.Object(QString(), back.get());
    EXPECT_TRUE(d.Text().contains("TKopfItem"));
}

TEST(LegacyTitleSheet, SheetHitsTheUserTextBoxes) {
    TKopfBlatt sheet;
    auto* a = TKopfItem::CreateWithValues(100, 50, 200, 80, 300, 40, "A", "", "a", nullptr, nullptr);
    auto* b = TKopfItem::CreateWithValues(100, 150, 200, 80, 300, 40, "B", "", "b", nullptr, nullptr);
    sheet.Add(a);
    sheet.Add(b);
    EXPECT_EQ(a->HitTopLeft(), (TPoint{300, 50}));
    EXPECT_EQ(a->HitBottomRight(), (TPoint{600, 90}));
    EXPECT_EQ(sheet.SetItemByPos(TPoint{350, 160}), cpInKopf);
    EXPECT_EQ(sheet.CurItem, b);
    EXPECT_EQ(sheet.SetItemByPos(TPoint{150, 60}), cpNone); // the caption is no part of the box
    EXPECT_EQ(sheet.CurItem, b);
    EXPECT_EQ(sheet.SetItemByPos(TPoint{300, 50}), cpInKopf);
    EXPECT_EQ(sheet.CurItem, a);
}

} // namespace
} // namespace kv
