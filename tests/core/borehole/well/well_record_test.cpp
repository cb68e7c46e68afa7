// Records of the well elements: every kind round-trips byte for byte, older formats load with their
// defaults, damaged records fail cleanly, and a centred pipe stays centred.

#include "core/borehole/well_head.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_special.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Writes the object through the general object stream, so the bytes start with the class name and
// readBack can rebuild the element without being told its type.
std::vector<uint8_t> recordOf(TObject* O) {
    TMemoryStream s;
    WriteObjectToStream(O, s);
    return s.Data();
}

// The position check catches a loader that stops early and leaves bytes over, which would throw
// off whatever follows in a larger file. For a damaged record the exception leaves before the
// check is reached.
std::unique_ptr<TObject> readBack(const std::vector<uint8_t>& Bytes) {
    TMemoryStream s(Bytes);
    auto o = ReadObjectFromStream(s);
    EXPECT_EQ(s.Position(), s.Size());
    return o;
}

template <class T> std::unique_ptr<T> roundTrip(TObject* O) {
    auto o = readBack(recordOf(O));
    auto* t = dynamic_cast<T*>(o.get());
    EXPECT_NE(t, nullptr);
    o.release();
    return std::unique_ptr<T>(t);
}

/// One element of every kind, each with fields away from their defaults.
std::vector<std::unique_ptr<TAusbauItem>> everyKind() {
    // Fifteen elements in all: a hole, a filling, five pipes, six specials, the cap and the well
    // head. A new kind has to be added here to be covered by the round trip.
    std::vector<std::unique_ptr<TAusbauItem>> v;
    auto hole = THoleSymbol::CreateWithValues(6.5, 100, 400, 0);
    hole->SetSndDepth(0);
    hole->SetDurchmesser(324);
    hole->SetBeschriftungsPos(bpUserLeft);
    hole->SetLabelShift(-70);
    v.push_back(std::move(hole));
    auto fill = TFillSymbol::CreateWithValues(3.2, 100, 300, 0);
    fill->SetFillType(asTon);
    fill->SetComment(QStringLiteral("Quellton, Pellets Ø 8 mm"));
    fill->SetUseDefaultCaption(false);
    v.push_back(std::move(fill));
    const TAusbauSymbol pipes[] = {asFullCasing, asFilterCasing, asKonus, asURohr, asHorzFilter};
    for (TAusbauSymbol k : pipes) {
        auto p = TCasingSymbol::CreateWithValues(4.0, 100, 400, 0);
        p->SetCasingType(k);
        p->SetSndDepth(1.25);
        p->SetSndDurchmesser(40);
        p->SetComment(QStringLiteral("Rohr DN 125"));
        p->SetColor(0x00A0B0C0);
        // Transparency is on for the cone alone and the blue and red legs for the U-pipe alone, so
        // the pipe records carry both values of each flag.
        p->SetTransparent(k == asKonus);
        p->SetArrow(arRightDown);
        p->SetRedBlue(k == asURohr);
        p->SetDrawTopLine(false);
        // Centring is not stored, and a centred pipe comes back with offset 0. The offset below
        // survives the round trip only when centring is off; the same goes for the specials, the
        // cap and the head.
        p->SetCentred(false);
        p->SetXOffSet(-35);
        v.push_back(std::move(p));
    }
    const TAusbauSymbol specials[] = {asPumpe, asKappe, asBeton, asManhole, asFilterkies, asBohrklein};
    for (TAusbauSymbol k : specials) {
        auto s = TAusbauSpecial::CreateWithValues(2.0, 100, 400, 0);
        s->SetCasingType(k);
        s->SetSndDepth(1.5);
        s->SetDrawLeftLine(false);
        s->SetDrawBottomLine(false);
        s->SetCentred(false);
        s->SetXOffSet(20);
        v.push_back(std::move(s));
    }
    auto cap = TSEBAKappe::CreateWithValues(0.4, 100, 400, 0);
    cap->SetCentred(false);
    cap->SetXOffSet(15);
    v.push_back(std::move(cap));
    auto head = TWellHead::CreateWithValues(9.0, 100, 400, 0);
    head->SetConeAlignment(TAlignment::taRightJustify);
    head->SetConeLength(0.75);
    head->SetCementTickness(45);
    head->SetDeleteInner(false);
    head->SetManholeWidth(700);
    head->SetCapColor(0x123456);
    head->SetCentred(false);
    head->SetXOffSet(-10);
    v.push_back(std::move(head));
    return v;
}

} // namespace

TEST(WellRecord, EveryKindRoundTripsByteForByte) {
    for (auto& e : everyKind()) {
        SCOPED_TRACE(e->ClassName().toStdString() + " " + e->ListName().toStdString());
        const std::vector<uint8_t> first = recordOf(e.get());
        auto back = readBack(first);
        ASSERT_EQ(back->ClassName(), e->ClassName());
        // Comparing bytes lets a NaN depth match itself, which a comparison of doubles would not.
        EXPECT_EQ(recordOf(back.get()), first);
        // The dumps add what the bytes cannot show: a field that neither Store nor Load handles
        // leaves both records equal, but differs in the dump if it is listed there.
        TObjectDumper a, b;
        e->DumpFields(a);
        back->DumpFields(b);
        EXPECT_EQ(a.Lines(), b.Lines());
    }
}

TEST(WellRecord, ElementRecordLayout) {
    TAusbauItem e;
    e.SetDepth(1.0);
    e.SetSndDepth(0.5);
    e.SetDurchmesser(125);
    e.SetLabelShift(-20);
    e.SetBeschriftungsPos(bpLeft3Bot);
    e.SetUseDefaultCaption(true);
    TMemoryStream s;
    // Store is called directly, so no class name stands before the 51 bytes. Numbers are
    // little-endian: 125 is 7d 00 00 00 and -20 is ec ff ff ff. The 0a after the diameter is the
    // horizontal scale left at its default of 10.
    e.Store(s);
    // depths, the five special-symbol values (TextDist 200, TextExt 300), then the element's fields
    EXPECT_EQ(test::ToHex(s.Data()), "00 00 00 00 00 00 f0 3f 00 00 00 00 00 00 e0 3f "
                                     "00 00 00 00 c8 00 00 00 2c 01 00 00 00 00 00 00 00 00 00 00 "
                                     "7d 00 00 00 0a 00 00 00 01 07 "
                                     "01 ec ff ff ff");
}

TEST(WellRecord, CentredPipeStaysCentredAfterLoading) {
    TCasingSymbol p;
    p.SetDepth(3);
    p.SetScale(100);
    p.SetXOffSet(50);
    ASSERT_TRUE(p.Centred());
    // The centred outline is 100 units wide and runs from -50 to 50 about the axis; the offset of
    // 50 has no effect while centring is on.
    EXPECT_EQ(p.DrawRect().Left, -50);
    auto back = roundTrip<TCasingSymbol>(&p);
    EXPECT_FALSE(back->Centred()); // not stored
    // The loaded pipe counts as off-centre, so its offset must be 0 to draw in the same place. Had
    // the 50 been stored, the left edge would move from -50 to 0.
    EXPECT_EQ(back->XOffSet(), 0);
    EXPECT_EQ(back->DrawRect().Left, -50);
    EXPECT_EQ(p.XOffSet(), 50); // the element itself keeps its offset
    // an off-centre pipe keeps its offset: 50 mm at 1:10 are 50 units to the right
    p.SetCentred(false);
    EXPECT_EQ(p.DrawRect().Left, 0);
    back = roundTrip<TCasingSymbol>(&p);
    EXPECT_EQ(back->DrawRect().Left, 0);
}

namespace {

/// The element record of an older format, written by hand.
void writeOldElement(TStream& S, bool V20, bool V30) {
    S.WriteDouble(2.0);
    S.WriteDouble(1.0);
    // The fourth value, 7, is the one that loads as the offset beside the axis. These five, the
    // diameter and the horizontal scale take 16 bits each before format 2 and 32 bits from then
    // on.
    for (int32_t v : {0, 200, 300, 7, 0})
        V20 ? S.WriteInt32(v) : S.WriteInt16(static_cast<int16_t>(v));
    V20 ? S.WriteInt32(150) : S.WriteInt16(150);
    V20 ? S.WriteInt32(20) : S.WriteInt16(20);
    S.WriteBool(false);
    S.WriteByte(bpLeftBot);
    // Format 3 adds the caption flag and the label shift. The record is thus 32 bytes long in
    // format 1, 46 in format 2 and 51 in format 3.
    if (V30) {
        S.WriteBool(false);
        S.WriteInt32(40);
    }
}

} // namespace

TEST(WellRecord, OlderElementRecords) {
    // The setting is global, so it is put back at the end to keep later tests independent of the
    // cases here.
    const bool keep = InstallationText;
    // Where the caption flag comes from depends on the format: 3.0 takes the stored false although
    // the setting is on, 2.5 follows the setting, and 1.0 gives true although the setting is off.
    struct Case {
        uint16_t Major, Minor;
        bool Setting, Expected;
    } cases[] = {{3, 0, true, false}, {2, 5, false, false}, {2, 5, true, true}, {1, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Major << "." << c.Minor);
        InstallationText = c.Setting;
        TMemoryStream s;
        writeOldElement(s, c.Major >= 2, c.Major >= 3);
        s.SetPosition(0);
        TFillSymbol f{TBlank{}};
        {
            TFileFormatGuard g(c.Major, c.Minor);
            // The qualified call reads the element part alone; the filling's own Load would look
            // for fields this record does not hold.
            f.TAusbauItem::Load(s);
        }
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(f.Durchmesser(), 150);
        EXPECT_EQ(f.HorzScale(), 20);
        EXPECT_EQ(f.XOffSet(), 7);
        EXPECT_EQ(f.BeschriftungsPos(), bpLeftBot);
        EXPECT_EQ(f.UseDefaultCaption(), c.Expected);
        EXPECT_EQ(f.LabelShift(), c.Major >= 3 ? 40 : 0);
    }
    InstallationText = keep;
}

TEST(WellRecord, OlderPipeAndSpecialRecords) {
    // format 6.0: neither arrows nor edge flags; 6.5: arrows, no edge flags
    for (uint16_t minor : {0, 5}) {
        for (TAusbauSymbol kind : {asFilterkies, asPumpe}) {
            TMemoryStream s;
            TAusbauSpecial fresh;
            fresh.SetCasingType(kind);
            fresh.SetArrow(arLeftDown);
            fresh.SetRedBlue(true);
            // Only the element part comes from the current writer; the pipe fields after it are
            // written by hand in the older layout.
            fresh.TAusbauItem::Store(s);
            s.WriteByte(kind);
            s.WriteInt32(1); // an 8-bit string before 7.0
            s.WriteByte('x');
            s.WriteInt32(0xFF);
            s.WriteBool(false);
            s.WriteInt32(30);
            if (minor == 5) {
                s.WriteByte(arLeftDown);
                s.WriteBool(true);
            }
            s.SetPosition(0);
            TAusbauSpecial e{TBlank{}};
            {
                TFileFormatGuard g(6, minor);
                e.Load(s);
            }
            SCOPED_TRACE(testing::Message() << "6." << minor << " kind " << int(kind));
            EXPECT_EQ(s.Position(), s.Size());
            EXPECT_EQ(e.Arrow(), minor == 5 ? arLeftDown : arNone);
            EXPECT_EQ(e.RedBlue(), minor == 5);
            // Without stored edge flags the kind decides: filter gravel loads with all four edges
            // off, the pump with all four on.
            const bool pour = kind == asFilterkies;
            EXPECT_EQ(e.DrawTopLine(), !pour);
            EXPECT_EQ(e.DrawBottomLine(), !pour);
            EXPECT_EQ(e.DrawLeftLine(), !pour);
            EXPECT_EQ(e.DrawRightLine(), !pour);
            EXPECT_EQ(e.Comment(), "x");
            EXPECT_EQ(e.SndDurchmesser(), 30);
        }
    }
}

TEST(WellRecord, DamagedRecordsFailWithAReadError) {
    TWellHead head;
    std::vector<uint8_t> good = recordOf(&head);
    // the label position byte of the element record: class name, depths, five values, two int32, a flag
    const size_t pos = 1 + std::string("TWellHead").size() + 16 + 20 + 8 + 1;
    // Offset 55 depends on the layout before it. This check stops the test if a field is added
    // there, instead of letting it damage some other byte.
    ASSERT_EQ(good[pos], bpRightMid);
    auto bad = good;
    bad[pos] = 12;
    EXPECT_THROW(readBack(bad), EReadError);
    bad = good;
    // Steps over the position byte, the caption flag and the four bytes of the label shift, to
    // offset 61.
    bad[pos + 1 + 1 + 4] = 200; // the pipe type
    EXPECT_THROW(readBack(bad), EReadError);
    bad = good;
    // Cuts into the last four-byte value, so the stream ends in the middle of a read.
    bad.resize(bad.size() - 3);
    EXPECT_THROW(readBack(bad), EStreamError);
    bad = good;
    // Counted from the end, 16 bytes back, so the variable-length texts earlier in the record do
    // not matter. The value 3 lies just past the last alignment.
    bad[bad.size() - 4 - 1 - 4 - 1 - 1 - 4 - 1] = 3; // the cone alignment
    EXPECT_THROW(readBack(bad), EReadError);
}

TEST(WellRecord, WellCapKeepsItsMissingDimension) {
    TSEBAKappe cap;
    // NaN stands for a dimension not given, whereas 0 would be a real depth. It needs isnan, since
    // NaN never equals itself.
    EXPECT_TRUE(std::isnan(cap.SndDepth()));
    auto back = roundTrip<TSEBAKappe>(&cap);
    EXPECT_TRUE(std::isnan(back->SndDepth()));
    EXPECT_EQ(back->ClassID(), 14);
    EXPECT_EQ(back->CasingType(), asSEBA);
}
