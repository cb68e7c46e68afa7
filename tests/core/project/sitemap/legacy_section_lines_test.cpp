// Section lines of old project files: read in every layout and converted into strata lines.
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/project/legacy_section_lines.h"
#include "core/project/polylines.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// "TUserLine" of a 1.x file: short strings, a 16-bit width and a 16-bit point count.
const char* const Line1x = "09 54 55 73 65 72 4c 69 6e 65"       // class name
                           "08 53 63 68 69 63 68 74 31 02 03 00" // "Schicht1", dotted, width 3
                           "01 02 00"                            // owning, two points
                           "0a 54 4c 69 6e 65 50 6f 69 6e 74"    // "TLinePoint"
                           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 f8 bf 01 41" // 0, -1.5, "A"
                           "0a 54 4c 69 6e 65 50 6f 69 6e 74"
                           "00 00 00 00 00 00 29 40 00 00 00 00 00 00 02 c0 01 42"; // 12.5, -2.25, "B"

// The same line in a 5.x file: 8-bit strings with a 32-bit length, 32-bit width and count.
const char* const Line5x = "09 54 55 73 65 72 4c 69 6e 65"
                           "08 00 00 00 53 63 68 69 63 68 74 31 02 03 00 00 00"
                           "01 02 00 00 00"
                           "0a 54 4c 69 6e 65 50 6f 69 6e 74"
                           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 f8 bf 01 00 00 00 41"
                           "0a 54 4c 69 6e 65 50 6f 69 6e 74"
                           "00 00 00 00 00 00 29 40 00 00 00 00 00 00 02 c0 01 00 00 00 c4"; // "Ä"

// Both the reading test and the round trip end here. The second point's text is a parameter
// because the 1.x bytes hold "B" there, the others "Ä".
void expectLine(const TUserLine& L, const QString& SecondText) {
    EXPECT_EQ(L.Name, "Schicht1");
    EXPECT_EQ(L.LineStyle, psDot);
    EXPECT_EQ(L.LineWidth, 3);
    // A wrong count leaves this helper before a missing point is asked for. It returns only from
    // here, so the calling test goes on.
    ASSERT_EQ(L.Count(), 2);
    EXPECT_TRUE(L.DestroyObjects);
    EXPECT_EQ(L.Point(0)->X, 0);
    // Exact comparison holds because -1.5, 12.5 and -2.25 have exact binary forms.
    EXPECT_EQ(L.Point(0)->Z, -1.5);
    EXPECT_EQ(L.Point(0)->Text, "A");
    EXPECT_EQ(L.Point(1)->X, 12.5);
    EXPECT_EQ(L.Point(1)->Z, -2.25);
    EXPECT_EQ(L.Point(1)->Text, SecondText);
}

TEST(LegacySectionLines, OldRecordsReadInEveryLayout) {
    struct Case {
        uint16_t Major, Minor;
        const char* Hex;
        const char* Second;
    };
    const Case cases[] = {{1, 5, Line1x, "B"}, {5, 0, Line5x, "Ä"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Major);
        TMemoryStream s = HexStream(c.Hex);
        std::unique_ptr<TUserLine> line;
        {
            // The bytes carry no version. After the class name, the length of "Schicht1" is 08 in
            // the 1.x record but 08 00 00 00 in the 5.x one, so the format has to be set before
            // reading.
            TFileFormatGuard guard(c.Major, c.Minor);
            line = ReadObjectAs<TUserLine>(s);
        }
        // A length, width or count read in the wrong size would leave bytes over or run past the
        // end.
        EXPECT_EQ(s.Position(), s.Size());
        // The 5.x record stores "Ä" as the single byte c4, while the literal here is UTF-8. The
        // comparison therefore also covers the decoding of 8-bit text.
        expectLine(*line, QString::fromUtf8(c.Second));
    }
}

TEST(LegacySectionLines, RecordRoundTripsInTheNewestLayout) {
    TUserLine l;
    // The defaults differ from the values set below, so a style or width lost on the way through
    // the stream would show.
    EXPECT_EQ(l.LineStyle, psSolid);
    EXPECT_EQ(l.LineWidth, 2);
    l.Name = "Schicht1";
    l.LineStyle = psDot;
    l.LineWidth = 3;
    l.AddPoint(0, -1.5);
    l.AddPoint(12.5, -2.25);
    l.Point(0)->Text = "A";
    l.Point(1)->Text = "Ä";
    EXPECT_EQ(l.Edit(), 2);
    TMemoryStream s;
    WriteObjectToStream(&l, s);
    // Writing leaves the position behind the record, and reading starts from the current position.
    s.SetPosition(0);
    std::unique_ptr<TUserLine> back = ReadObjectAs<TUserLine>(s);
    expectLine(*back, "Ä");

    TObjectDumper d;
    // The dump is taken from the line read back, not from the one built by hand.
    d.Object("", back.get());
    EXPECT_TRUE(d.Text().contains("LineWidth = 3")) << d.Text().toStdString();
    EXPECT_TRUE(d.Text().contains("TLinePoint")) << d.Text().toStdString();
}

TEST(LegacySectionLines, DamagedRecordsFailClearly) {
    // a pen style beyond the known ones
    TMemoryStream style =
        HexStream("09 54 55 73 65 72 4c 69 6e 65 00 00 00 00 09 03 00 00 00 01 00 00 00 00");
    // The rest of the record is whole, with width 3 and an owning list of no points, so only style
    // 9 can cause the error.
    EXPECT_THROW(ReadObjectFromStream(style), EReadError);
    // a point of another class
    TMemoryStream foreign = HexStream("09 54 55 73 65 72 4c 69 6e 65 00 00 00 00 00 02 00 00 00"
                                      "01 01 00 00 00 08 54 50 4c 50 6f 69 6e 74 01 00 00 00 02 00 00 00");
    // The count of 1 is right, but the entry names its class as TPLPoint, which a line must not
    // take in as its point.
    EXPECT_THROW(ReadObjectFromStream(foreign), EReadError);
    // a point count far beyond the data
    TMemoryStream count = HexStream("09 54 55 73 65 72 4c 69 6e 65 00 00 00 00 00 02 00 00 00"
                                    "01 ff ff ff 7f");
    // The count bytes ff ff ff 7f are 2147483647 and the stream ends right after them. This has to
    // end in a read error, not in an attempt to reserve room for that many points.
    EXPECT_THROW(ReadObjectFromStream(count), EReadError);
}

TEST(LegacySectionLines, LinesBecomeStrataLinesWithNamedPoints) {
    TUserLine l;
    l.Name = "Grenze";
    l.LineStyle = psDashDot;
    l.LineWidth = 5;
    l.AddPoint(1, -2);
    l.AddPoint(3.5, -4.25);
    l.AddPoint(7, -1);
    l.Point(1)->Text = "GW";
    // The result is a separate object that the caller owns. The text of a point becomes its name.
    std::unique_ptr<TRealPolyLine> r = ConvertUserLine(l);
    EXPECT_EQ(r->Name(), "Grenze");
    EXPECT_EQ(r->Style(), psDashDot);
    EXPECT_EQ(r->LineWidth(), 5);
    ASSERT_EQ(r->PointCount(), 3);
    EXPECT_EQ(r->Point(1)->X(), 3.5);
    EXPECT_EQ(r->Point(1)->Z(), -4.25);
    EXPECT_EQ(r->Point(1)->Name, "GW");
    // Only the middle point was given a text; an empty one stays an empty name.
    EXPECT_EQ(r->Point(0)->Name, "");
    EXPECT_FALSE(r->Point(0)->Hooked());
    EXPECT_TRUE(r->GetValid());

    // the object list a section of an old file holds: every line converted in order
    TMemoryStream s = HexStream((std::string("01 02 00") + Line1x +
                                 "09 54 55 73 65 72 4c 69 6e 65"
                                 "00 00 00 00 01 00 00")
                                    .c_str());
    // The bytes above are an owning list of two entries with a 16-bit count: the dotted line, then
    // a line with an empty name, width 0 and no points.
    std::vector<std::unique_ptr<TRealPolyLine>> lines;
    {
        // The guard has to span the whole list, since its count and the records nested in it share
        // the 1.x layout.
        TFileFormatGuard guard(1, 5);
        lines = ReadUserLines(s);
    }
    EXPECT_EQ(s.Position(), s.Size());
    // The line without points is kept as an entry of its own, so the result matches the stored
    // list one to one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Name(), "Schicht1");
    EXPECT_EQ(lines[0]->LineWidth(), 3);
    ASSERT_EQ(lines[0]->PointCount(), 2);
    EXPECT_EQ(lines[0]->Point(1)->Name, "B");
    EXPECT_EQ(lines[1]->Name(), "");
    EXPECT_EQ(lines[1]->PointCount(), 0);

    // an entry that is no section line
    TMemoryStream wrong = HexStream("01 01 00 00 00 0a 54 4c 69 6e 65 50 6f 69 6e 74"
                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // This list is read after the guard's block and has a 32-bit count. Its one entry is a
    // complete TLinePoint, valid inside a line but not in place of one.
    EXPECT_THROW(ReadUserLines(wrong), EReadError);
}

} // namespace
