// The paged document: current page within the page count, printable area, page-setup record.

#include "core/documents/paged_document.h"
#include "core/settings/init_info.h"
#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

// Checks how a document keeps its current page, derives its printable edges, and stores, copies
// and initialises its page setup. This subclass overrides the page count with a field that a test
// can change behind the document's back, while the other tests use the plain document. The
// settings test fills the global InitInfo before it constructs a document, because the values are
// taken over at construction.
class TCountedDocument : public TDocument {
public:
    int32_t Count = 4;
    int32_t GetPageCount() override { return Count; }
};

TEST(PagedDocument, PageStaysWithinTheCount) {
    TCountedDocument d;
    EXPECT_EQ(d.Page(), 1);
    // Values outside 1..4 go to the nearer end: 0 and -5 give 1, 7 gives 4.
    for (auto [set, want] : {std::pair{0, 1}, {-5, 1}, {3, 3}, {7, 4}, {4, 4}}) {
        d.SetPage(set);
        EXPECT_EQ(d.Page(), want) << set;
    }
    d.SetPage(4);
    d.Count = 2; // layers deleted while the last page is shown
    EXPECT_EQ(d.GetPage(), 2);
    d.Count = 4;
    // GetPage writes the lowered page back, so raising the count again doesn't restore 4.
    EXPECT_EQ(d.GetPage(), 2); // the page stays where it went

    TDocument plain;
    EXPECT_EQ(plain.PageCount(), 1);
    plain.SetPage(5);
    EXPECT_EQ(plain.Page(), 1);
}

TEST(PagedDocument, PrintableArea) {
    TDocument d;
    d.PageSetup()->SetPaperSize(pdDINA4);
    d.PageSetup()->SetMargin(TRect{25, 20, 18, 17});
    d.PageSetup()->SetOrientation(poPortrait);
    EXPECT_EQ(d.GetLeftEdge(), 250);
    EXPECT_EQ(d.GetTopEdge(), 200);
    // A4 is 2100 x 2970 tenths upright: 2100 - 18 * 10 = 1920, and 2970 - 17 * 10 = 2800.
    EXPECT_EQ(d.GetRightEdge(), 1920);
    EXPECT_EQ(d.GetBottomEdge(), 2800);
    d.PageSetup()->SetOrientation(poLandscape);
    EXPECT_EQ(d.GetLeftEdge(), 250);
    EXPECT_EQ(d.GetTopEdge(), 200);
    // Turning the sheet swaps width and height but leaves each margin on its side: 2970 - 180 =
    // 2790.
    EXPECT_EQ(d.GetRightEdge(), 2790);
    EXPECT_EQ(d.GetBottomEdge(), 1930);
    // margins from a damaged file: the edges saturate in tenths of a millimetre
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    d.PageSetup()->SetMargin(TRect{Max, Min, Min, Max});
    EXPECT_EQ(d.GetLeftEdge(), Max);
    EXPECT_EQ(d.GetTopEdge(), Min);
    // Subtracting a hugely negative right margin pushes the edge up to Max, just as the huge
    // bottom margin drives its edge down to Min.
    EXPECT_EQ(d.GetRightEdge(), Max);
    EXPECT_EQ(d.GetBottomEdge(), Min);
    d.PageSetup()->SetMargin(TRect{-Max / 10, 0, Max, 0});
    // -214748364 * 10 still fits in 32 bits, so this edge is exact, not saturated.
    EXPECT_EQ(d.GetLeftEdge(), -Max / 10 * 10);
    EXPECT_EQ(d.GetRightEdge(), Min);
}

TEST(PagedDocument, StoresThePageSetupOnly) {
    TDocument a;
    a.PageSetup()->SetPaperSize(pdDINA3);
    a.PageSetup()->SetOrientation(poLandscape);
    a.PageSetup()->SetMargin(TRect{11, 12, 13, 14});
    a.SetPage(1);
    TMemoryStream s;
    a.Store(s);
    EXPECT_EQ(s.Size(), 32);

    TDocument blank{TBlank{}};
    EXPECT_EQ(blank.PageSetup(), nullptr);
    // Storing leaves the position at the end, so loading needs the rewind.
    s.SetPosition(0);
    blank.Load(s);
    ASSERT_NE(blank.PageSetup(), nullptr);
    EXPECT_EQ(blank.PageSetup()->PaperSize(), pdDINA3);
    EXPECT_EQ(blank.PageSetup()->Orientation(), poLandscape);
    EXPECT_EQ(blank.PageSetup()->Margin(), (TRect{11, 12, 13, 14}));

    // SetPageSetup copies into the document's own page setup.
    TPageSetup other;
    other.SetPaperSize(pdLetter);
    TPageSetup* own = a.PageSetup();
    a.SetPageSetup(other);
    // The same pointer must survive, since callers may hold it across the call.
    EXPECT_EQ(a.PageSetup(), own);
    EXPECT_EQ(a.PageSetup()->PaperSize(), pdLetter);
}

TEST(PagedDocument, NewDocumentTakesTheLayerLogPrintSettings) {
    InitInfo = std::make_unique<TInitInfo>(QStringLiteral("Software\\Terravon\\Koral Vist\\Doctest"),
                                           TRegistryStore::CreateMemory());
    TViewPrint* vp = InitInfo->GetViewPrint(vmVerzeichnis);
    vp->Margin = TRect{255, 180, 199, 100};
    vp->Orientation = poLandscape;
    vp->PaperSize = pdDINA3;
    TDocument d;
    // Dropping the settings first shows that the document holds its own values.
    InitInfo.reset();
    // Margins are divided by ten and truncated: 255 gives 25, and 199 gives 19, not 20.
    EXPECT_EQ(d.PageSetup()->Margin(), (TRect{25, 18, 19, 10}));
    EXPECT_EQ(d.PageSetup()->Orientation(), poLandscape);
    EXPECT_EQ(d.PageSetup()->PaperSize(), pdDINA3);
}

} // namespace
} // namespace kv
