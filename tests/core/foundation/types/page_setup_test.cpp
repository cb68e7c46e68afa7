/*
 * Tests the page settings: margins, orientation and a paper table whose last-resort row holds a
 * user-defined size. Setting a width or height writes into that user row and selects it, while
 * choosing a paper selects a row by number. Storing, loading and assigning all build on this, so a
 * page that selects a standard paper can still end up with that paper's size in its user row. The
 * dialog is reached through an editor registered under the class name, which the last test
 * replaces and then empties.
 */
#include "core/foundation/page_setup.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::HexStream;
using kv::test::ToHex;

TEST(PageSetup, DefaultsAndPaperTable) {
    TPageSetup p;
    EXPECT_EQ(p.Margin(), (TRect{20, 20, 20, 20}));
    EXPECT_EQ(p.Orientation(), poPortrait);
    EXPECT_EQ(p.PaperSize(), pdDINA4);
    EXPECT_EQ(p.SizeX(), 210);
    EXPECT_EQ(p.SizeY(), 297);
    EXPECT_EQ(p.HelpContext(), 0);
    const TPaperTable& t = p.PaperTable();
    // Each row carries its own index, which is what allows a paper constant to be used directly as
    // a subscript.
    for (int i = 0; i < PaperDimensionCount; ++i)
        EXPECT_EQ(t[i].Dimension, i);
    EXPECT_EQ(t[pdDINA0].Name, "DIN A0: 841x1189 mm");
    EXPECT_EQ(t[pdUser].Name, "Benutzerdefinierte Größe...");
    EXPECT_EQ(t[pdLetter].Name, "Letter 8.5x11''");
    EXPECT_EQ(t[pdBroadsheet].X, 432);
    EXPECT_EQ(t[pdLegal].Y, 356);
}

TEST(PageSetup, SizeSettersSelectTheUserRow) {
    TPageSetup p;
    // The width goes into the user row, not into the selected DIN A4 row. The height then reads
    // 297 because the user row starts as 210 x 297.
    p.SetSizeX(500);
    EXPECT_EQ(p.PaperSize(), pdUser);
    EXPECT_EQ(p.SizeX(), 500);
    EXPECT_EQ(p.SizeY(), 297); // the user row's Y
    EXPECT_EQ(p.PaperTable()[pdDINA4].X, 210);
    EXPECT_EQ(p.PaperTable()[pdDINA3].X, 297);

    TPageSetup other; // each page has its own table
    EXPECT_EQ(other.PaperTable()[pdUser].X, 210);
}

TEST(PageSetup, PaperSetterTakesSevenBitsAndRefusesRowsOutsideTheTable) {
    TPageSetup p;
    EXPECT_TRUE(p.SetPaperSize(0x80 | pdLetter)); // low 7 bits
    EXPECT_EQ(p.PaperSize(), pdLetter);
    // Masked to seven bits, 0x8B becomes 11 and -1 becomes 127, so both are refused just like the
    // plain numbers, and the earlier choice stays.
    for (int32_t bad : {11, 0x7F, 0x8B, -1}) {
        EXPECT_FALSE(p.SetPaperSize(bad)) << bad;
        EXPECT_EQ(p.PaperSize(), pdLetter);
    }
    EXPECT_EQ(p.SizeX(), 216);
}

TEST(PageSetup, StoreAndLoad) {
    TPageSetup p;
    p.SetMargin(TRect{10, 11, 12, 13});
    p.SetOrientation(poLandscape);
    p.SetPaperSize(pdLetter);
    TMemoryStream s;
    p.Store(s);
    // Eight 32-bit numbers, low byte first: four margins, width 216 (d8), height 279 (0x117),
    // orientation 1 and paper 7.
    EXPECT_EQ(ToHex(s.Data()), "0a 00 00 00 0b 00 00 00 0c 00 00 00 0d 00 00 00 d8 00 00 00 17 01 00 00 "
                               "01 00 00 00 07 00 00 00");
    s.SetPosition(0);
    TPageSetup q;
    q.Load(s);
    EXPECT_EQ(q.PaperSize(), pdLetter);
    EXPECT_EQ(q.UserSizeX(), 216); // the stored size went through the user row
    EXPECT_EQ(q.UserSizeY(), 279);
    EXPECT_EQ(q.Margin(), (TRect{10, 11, 12, 13}));
    EXPECT_EQ(q.Orientation(), poLandscape);

    TPageSetup a4;
    TMemoryStream s4;
    a4.Store(s4);
    s4.SetPosition(0);
    // Loading into a used object must replace the 216 x 279 left in its user row by the previous
    // load.
    q.Load(s4);
    EXPECT_EQ(q.PaperSize(), pdDINA4);
    EXPECT_EQ(q.UserSizeX(), 210);
    EXPECT_EQ(q.UserSizeY(), 297);

    TPageSetup user; // a user size survives
    user.SetSizeX(333);
    user.SetSizeY(444);
    TMemoryStream su;
    user.Store(su);
    su.SetPosition(0);
    q.Load(su);
    EXPECT_EQ(q.PaperSize(), pdUser);
    EXPECT_EQ(q.SizeX(), 333);
    EXPECT_EQ(q.SizeY(), 444);
}

TEST(PageSetup, DamagedRecords) {
    // paper 99 has no row: DIN A4; orientation byte 1 with junk above it: landscape
    TMemoryStream s = HexStream("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 2c 01 00 00 90 01 00 00 "
                                "01 ff 00 00 63 00 00 00");
    TPageSetup p;
    p.Load(s);
    EXPECT_EQ(p.PaperSize(), pdDINA4);
    EXPECT_EQ(p.SizeX(), 210);
    // The stored width 0x12c is kept in the user row although the selected paper falls back to DIN
    // A4.
    EXPECT_EQ(p.UserSizeX(), 300);
    EXPECT_EQ(p.Orientation(), poLandscape);

    // Twenty bytes hold the margins and the width, then the height is missing. Load must read the
    // whole record before changing anything, or the new margins would remain after the exception.
    TMemoryStream cut = HexStream("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 2c 01 00 00");
    TPageSetup q;
    EXPECT_THROW(q.Load(cut), EReadError);
    EXPECT_EQ(q.Margin(), (TRect{20, 20, 20, 20}));
    EXPECT_EQ(q.PaperSize(), pdDINA4);
    EXPECT_EQ(q.UserSizeX(), 210);
}

TEST(PageSetup, AssignGoesThroughTheSetters) {
    TPageSetup src;
    src.SetMargin(TRect{1, 2, 3, 4});
    src.SetOrientation(poLandscape);
    src.SetUserSize(100, 200);
    src.SetPaperSize(pdDINA3);
    src.SetHelpContext(77);
    TPageSetup dst;
    dst.Assign(src);
    EXPECT_EQ(dst.Margin(), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(dst.Orientation(), poLandscape);
    EXPECT_EQ(dst.PaperSize(), pdDINA3);
    // The 100 x 200 of the source's user row is not carried over; the DIN A3 size 297 x 420 takes
    // its place.
    EXPECT_EQ(dst.UserSizeX(), 297); // the selected size went through SizeX and SizeY
    EXPECT_EQ(dst.UserSizeY(), 420);
    EXPECT_EQ(dst.HelpContext(), 77);
    TPageSetup copy(src);
    EXPECT_EQ(copy.PaperSize(), pdDINA3);
}

TEST(PageSetup, ExecuteWithoutDialogDoesNothing) {
    // An empty function stands for no dialog, and Execute then reports that nothing changed.
    RegisterEditor("TPageSetup", {});
    TPageSetup p;
    EXPECT_FALSE(p.Execute());
    RegisterEditor("TPageSetup", [](void* Item) {
        // The editor receives the page as an untyped pointer, so this cast must name the very
        // class that registered the editor.
        static_cast<TPageSetup*>(Item)->SetMarginLeft(5);
        return EditChanged;
    });
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(p.MarginLeft(), 5);
    // The registration outlives the test, so it is emptied again to keep this lambda away from
    // later callers.
    RegisterEditor("TPageSetup", {});
}
