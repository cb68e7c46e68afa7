/*
 * Checks length-prefixed texts on a memory stream and the global file version flags that choose
 * their layout. ReadStr takes such a flag: true reads UTF-16 units, false reads 8-bit characters.
 * The flags are shared state: a TFileFormatGuard sets them for its scope, and its end puts them
 * back to version 7.1, even when a read throws. A stream must therefore be read while its guard is
 * alive.
 */
#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kv;

TEST(StreamStrings, Utf16Layout) {
    TMemoryStream s;
    WriteStr(s, "");
    WriteStr(s, QString::fromUtf8("Ä€"));
    // The count is a 32-bit little-endian number of UTF-16 units, not bytes: the empty text is
    // four zero bytes alone, the second has count 2 and then c4 00 and ac 20.
    EXPECT_EQ(test::ToHex(s.Data()), "00 00 00 00 02 00 00 00 c4 00 ac 20");
    s.SetPosition(0);
    EXPECT_EQ(ReadStr(s, true), "");
    EXPECT_EQ(ReadStr(s, true), QString::fromUtf8("Ä€"));
}

TEST(StreamStrings, RepeatedTextsReadBackIndependently) {
    // short texts may be handed out shared: every copy must read as written and change on its own
    const QString texts[] = {"SU", "graubraun", "SU", "SV", QString(32, QChar(u'x')), QString(33, QChar(u'x')),
                             "graubraun", QString::fromUtf8("Ä€")};
    TMemoryStream s;
    for (const QString& t : texts) WriteStr(s, t);
    WriteStr(s, "SU");
    s.SetPosition(0);
    std::vector<QString> read;
    for (const QString& t : texts) {
        read.push_back(ReadStr(s, true));
        EXPECT_EQ(read.back(), t);
    }
    read[0][0] = u'G';
    read[1].append(u'!');
    EXPECT_EQ(read[0], "GU");
    EXPECT_EQ(read[2], "SU");
    EXPECT_EQ(read[6], "graubraun");
    // Read only after read[0] became GU, so an edit that reached a shared text would show up here.
    EXPECT_EQ(ReadStr(s, true), "SU");
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(StreamStrings, OlderLayoutsReadFrom8Bit) {
    // A 32-bit count of 3 with three Windows-1252 bytes, then a one-byte count of 2 with two
    // bytes. The closing fe ff gives -2 only if both reads took exactly their own bytes.
    TMemoryStream s(test::Hex("03 00 00 00 e4 80 41  02 4f 9f  fe ff"));
    EXPECT_EQ(ReadStr(s, false), QString::fromUtf8("ä€A"));
    EXPECT_EQ(ReadShortStr(s), QString::fromUtf8("OŸ"));
    EXPECT_EQ(s.ReadInt16(), -2);
}

TEST(StreamStrings, DamagedLengthsFailBeforeAllocating) {
    // a huge or negative count, and a count one past the end
    const char* damaged[] = {"ff ff ff 7f 41 00", "fe ff ff ff", "02 00 00 00 41 00"};
    for (const char* hex : damaged) {
        TMemoryStream s = test::HexStream(hex);
        EXPECT_THROW(ReadStr(s, true), EReadError) << hex;
    }
    TMemoryStream a = test::HexStream("ff ff ff 7f 41");
    EXPECT_THROW(ReadStr(a, false), EReadError);
    TMemoryStream b = test::HexStream("05 41 42");
    EXPECT_THROW(ReadShortStr(b), EReadError);
}

TEST(FileFormat, FlagsFollowTheFileVersion) {
    struct Case {
        uint16_t M, m;
        bool f20, f30, f50, f60, f63, f64, f65, f68, f70, f71;
    } cases[] = {
        {1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {3, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 9, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {6, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {6, 4, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
        {6, 8, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {7, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
        {7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {8, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The major number decides before the minor: 8.0 sets the 7.1 flag although its minor is
        // lower.
        TFileFormatGuard guard(c.M, c.m);
        bool got[] = {FileAtLeast20, FileAtLeast30, FileAtLeast50, FileAtLeast60, FileAtLeast63,
                      FileAtLeast64, FileAtLeast65, FileAtLeast68, FileAtLeast70, FileAtLeast71};
        bool want[] = {c.f20, c.f30, c.f50, c.f60, c.f63, c.f64, c.f65, c.f68, c.f70, c.f71};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << c.M << "." << c.m << " flag " << i;
        EXPECT_EQ(FileVersionMajor, c.M);
        EXPECT_EQ(FileVersionMinor, c.m);
    }
}

TEST(FileFormat, GuardResetsAfterAFailedRead) {
    try {
        TFileFormatGuard guard(1, 0);
        EXPECT_FALSE(FileAtLeast20);
        TMemoryStream empty;
        ReadStr(empty, FileAtLeast70);
    } catch (const EReadError&) {
    }
    for (bool f : {FileAtLeast20, FileAtLeast30, FileAtLeast50, FileAtLeast60, FileAtLeast63, FileAtLeast64,
                   FileAtLeast65, FileAtLeast68, FileAtLeast70, FileAtLeast71})
        EXPECT_TRUE(f);
    EXPECT_EQ(FileVersionMajor, 7);
    EXPECT_EQ(FileVersionMinor, 1);
    {
        // With true as third argument the 7.1 flag stays set, while the 6.3 flag still follows
        // version 6.2.
        TFileFormatGuard rescue(6, 2, true);
        EXPECT_FALSE(FileAtLeast63);
        EXPECT_TRUE(FileAtLeast71);
    }
    EXPECT_TRUE(FileAtLeast63);
}

TEST(FileFormat, CurrentVersionPacksMajorLow) {
    TMemoryStream s;
    s.WriteUInt32(CurrentFileVersion());
    // Little-endian 0x00010007: the major 7 is in the low word, the minor 1 in the high word.
    EXPECT_EQ(test::ToHex(s.Data()), "07 00 01 00");
}
