// The stored records of the symbols beside a log: the 7.1 record of every class read and written back
// byte for byte, the older layouts, and kind bytes beyond their range.

#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace kv {
namespace {

// Depth 1.5, SndDepth 2.0, glyph 25, gap 20, text 105, offset 300, user offset -7.
const char* const Base71 = "00 00 00 00 00 00 f8 3f 00 00 00 00 00 00 00 40 "
                           "19 00 00 00 14 00 00 00 69 00 00 00 2c 01 00 00 f9 ff ff ff ";
// The same placement as int16 (files before 2.0).
const char* const Base10 = "00 00 00 00 00 00 f8 3f 00 00 00 00 00 00 00 40 19 00 14 00 69 00 2c 01 f9 ff ";

QString fontHex() {
    TStreamFont f;
    f.SetFontName(QStringLiteral("Arial"));
    f.SetFontHeight(35);
    TMemoryStream m;
    f.Store(m);
    return test::ToHex(m.Data());
}

std::unique_ptr<TSpecialSymbol> loadAs(const QString& ClassName, const QString& Hex) {
    TMemoryStream m = test::HexStream(Hex.toLatin1().constData());
    TLoadProc loader;
    std::unique_ptr<TObject> o = CreateRegisteredObject(ClassName, loader);
    loader(o.get(), m);
    EXPECT_EQ(m.Position(), m.Size()) << ClassName.toStdString();
    return std::unique_ptr<TSpecialSymbol>(dynamic_cast<TSpecialSymbol*>(o.release()));
}

QString storedHex(TSpecialSymbol& S) {
    TMemoryStream m;
    S.Store(m);
    return test::ToHex(m.Data());
}

QString norm(const QString& Hex) {
    return test::ToHex(test::Hex(Hex.toLatin1().constData()));
}

struct RecordCase {
    const char* ClassName;
    QString Tail; // the class's own fields after the special-symbol record
    int32_t ClassID;
    int32_t LegendHeight;
};

TEST(SymbolRecords, EveryClassRoundTripsItsRecordByteForByte) {
    const std::vector<RecordCase> cases = {
        {"TWaterlevelSymbol", "06 00 00 00 33 00 2e 00 35 00 2e 00 32 00 34 00 01", ssWaterlevel, 500},
        {"TSampleSymbol", "02 00 00 00 47 00 50 00 03 00 00 00 31 00 32 00 61 00 01 01 01", ssSample, 210},
        {"TInklinSymbol", "18 2d 44 54 fb 21 f9 3f 33 33 33 33 33 33 d3 3f", ssInklination, 140},
        {"TCored", "", ssCored, 140},
        {"TConsistenceSymbol", "03", ssConsistence, 160},
        {"TFreeText", "02 00 00 00 48 00 69 00 64 00 00 00 c8 00 00 00 58 02 00 00 " + fontHex(), ssFreeText,
         0},
        {"TSPTSymbol", "0a 00 00 00 0f 00 00 00 17 00 00 00 14 00 00 00 ff 00 00 00 01 00", ssSPT, 160},
        {"TWetSymbol", "", ssWet, 140},
        {"TFracSymbol", "", ssFractured, 140},
        {"TDensitySymbol", "02", ssDensity, 160},
        {"TWeatheringSymbol", "04", ssWeathering, 170},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const QString hex = norm(QString::fromLatin1(Base71) + c.Tail);
        std::unique_ptr<TSpecialSymbol> s = loadAs(c.ClassName, hex);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->ClassName(), QString::fromLatin1(c.ClassName));
        EXPECT_EQ(s->ClassID(), c.ClassID);
        EXPECT_EQ(s->LegendHeight(), c.LegendHeight);
        EXPECT_EQ(s->XOffSet(), 300);
        EXPECT_EQ(s->XUserOffSet(), -7);
        EXPECT_EQ(storedHex(*s), hex);
        // through the owning list's record (class name first) and back
        TMemoryStream m;
        WriteObjectToStream(s.get(), m);
        m.SetPosition(0);
        std::unique_ptr<TObject> again = ReadObjectFromStream(m);
        EXPECT_EQ(storedHex(*dynamic_cast<TSpecialSymbol*>(again.get())), hex);
        // every field shows in the dump
        TObjectDumper d;
        s->DumpFields(d);
        EXPECT_GE(d.Lines().size(), 7);
    }
}

TEST(SymbolRecords, FieldsOfTheRecords) {
    auto w = loadAs("TWaterlevelSymbol",
                    norm(QString(Base71) + "06 00 00 00 33 00 2e 00 35 00 2e 00 32 00 34 00 01"));
    EXPECT_EQ(w->Text(), "3.5.24");
    EXPECT_EQ(w->SubTypeID(), schwankend);
    auto s = loadAs("TSampleSymbol",
                    norm(QString(Base71) + "02 00 00 00 47 00 50 00 03 00 00 00 31 00 32 00 61 00 05 01 00"));
    auto* sample = static_cast<TSampleSymbol*>(s.get());
    EXPECT_EQ(sample->ContainerName(), "GP");
    EXPECT_EQ(sample->Text(), "12a");
    EXPECT_EQ(sample->SampleType(), stStechzylinder);
    EXPECT_TRUE(sample->Stretch());
    EXPECT_FALSE(sample->ShowCategory());
    auto d =
        loadAs("TInklinSymbol", norm(QString(Base71) + "18 2d 44 54 fb 21 f9 3f 33 33 33 33 33 33 d3 3f"));
    auto* dip = static_cast<TInklinSymbol*>(d.get());
    EXPECT_DOUBLE_EQ(dip->Direction(), std::numbers::pi / 2); // direction first, then the angle
    EXPECT_DOUBLE_EQ(dip->Inklination(), 0.3);
    EXPECT_EQ(dip->AngleText(), "90° / 17°");
    auto f =
        loadAs("TFreeText", norm(QString(Base71) +
                                 "02 00 00 00 48 00 69 00 64 00 00 00 c8 00 00 00 58 02 00 00 " + fontHex()));
    auto* text = static_cast<TFreeText*>(f.get());
    EXPECT_EQ(text->Position(), (TPoint{100, 200}));
    EXPECT_EQ(text->DrawRect(), (TRect{100, 200, 700, 200})); // no height before the first drawing
    EXPECT_EQ(text->FontText().FontHeight(), 35);
    auto p = loadAs("TSPTSymbol", norm(QString(Base71) +
                                       "0a 00 00 00 0f 00 00 00 17 00 00 00 14 00 00 00 ff 00 00 00 01 00"));
    auto* spt = static_cast<TSPTSymbol*>(p.get());
    EXPECT_EQ(spt->GetBlows(2), 23);
    EXPECT_EQ(spt->Color(), clRed);
    EXPECT_TRUE(spt->ShowNumbers());
    EXPECT_FALSE(spt->N30Only());
}

TEST(SymbolRecords, WaterLevelOlderLayouts) {
    {
        // before 2.0: int16 placement and a 21-byte short string
        TFileFormatGuard g(1, 0);
        auto s = loadAs(
            "TWaterlevelSymbol",
            norm(QString(Base10) + "06 33 2e 35 2e 32 34 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03"));
        EXPECT_EQ(s->Text(), "3.5.24");
        EXPECT_EQ(s->SubTypeID(), ruhe);
        ResetFileFormat();
        EXPECT_EQ(storedHex(*s),
                  norm(QString(Base71) + "06 00 00 00 33 00 2e 00 35 00 2e 00 32 00 34 00 03"));
    }
    {
        // a length byte beyond the field reads the field's 20 characters only
        TFileFormatGuard g(1, 0);
        auto s = loadAs(
            "TWaterlevelSymbol",
            norm(QString(Base10) + "ff 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 00"));
        EXPECT_EQ(s->Text(), QString(20, 'A'));
    }
    {
        // 6.x: an 8-bit string in Windows-1252
        TFileFormatGuard g(6, 5);
        auto s = loadAs("TWaterlevelSymbol", norm(QString(Base71) + "03 00 00 00 4d e4 72 04"));
        EXPECT_EQ(s->Text(), QString::fromUtf8("Mär"));
        EXPECT_EQ(s->SubTypeID(), versickernd);
    }
}

TEST(SymbolRecords, SampleOlderLayouts) {
    const bool savedShow = ShowCategory;
    ShowCategory = true;
    {
        // before 2.0: an 11-byte short string and an int16 number
        TFileFormatGuard g(1, 0);
        auto s =
            loadAs("TSampleSymbol", norm(QString(Base10) + "02 47 50 00 00 00 00 00 00 00 00 0c 00 02 00"));
        auto* sample = static_cast<TSampleSymbol*>(s.get());
        EXPECT_EQ(sample->ContainerName(), "GP");
        EXPECT_EQ(sample->Text(), "12");
        EXPECT_EQ(sample->SampleType(), stWasserprobe);
        EXPECT_TRUE(sample->ShowCategory()); // no category byte: the setting
    }
    {
        // 2.x: 8-bit strings and an int32 number; below -9999 there is none
        TFileFormatGuard g(2, 0);
        auto s = loadAs("TSampleSymbol", norm(QString(Base71) + "01 00 00 00 4b f0 d8 ff ff 00 01"));
        EXPECT_EQ(s->Text(), "");
        EXPECT_EQ(static_cast<TSampleSymbol*>(s.get())->ContainerName(), "K");
        // written in that layout the number is an integer again, -10000 when it is none
        s->SetText(QStringLiteral("12"));
        EXPECT_TRUE(storedHex(*s).contains("0c 00 00 00 00 01 01"));
        s->SetText(QStringLiteral("x1"));
        EXPECT_TRUE(storedHex(*s).contains("f0 d8 ff ff 00 01 01"));
    }
    {
        // 6.3: 8-bit strings, no category byte
        TFileFormatGuard g(6, 3);
        ShowCategory = false;
        auto s = loadAs("TSampleSymbol", norm(QString(Base71) + "00 00 00 00 01 00 00 00 37 03 00"));
        EXPECT_FALSE(static_cast<TSampleSymbol*>(s.get())->ShowCategory());
        EXPECT_EQ(s->Text(), "7");
    }
    ShowCategory = savedShow;
}

TEST(SymbolRecords, FreeTextAndSptOlderLayouts) {
    {
        TFileFormatGuard g(1, 0);
        QString text = "02 48 69";
        for (int i = 0; i < 253; ++i)
            text += " 00";
        // the font record of that time: a short-string name, an int16 height, bold, italic
        auto f = loadAs("TFreeText",
                        norm(QString(Base10) + text + " 64 00 c8 00 58 02 05 41 72 69 61 6c 23 00 01 00"));
        auto* t = static_cast<TFreeText*>(f.get());
        EXPECT_EQ(t->Text(), "Hi");
        EXPECT_EQ(t->Position(), (TPoint{100, 200}));
        EXPECT_EQ(t->DrawRect().Right, 700);
        EXPECT_EQ(t->FontText().FontHeight(), 35);
        EXPECT_TRUE(t->FontText().Bold());
    }
    {
        TFileFormatGuard g(1, 0);
        auto p = loadAs("TSPTSymbol", norm(QString(Base10) + "0a 00 0f 00 17 00 00 00 ff 00 00 00 00"));
        auto* spt = static_cast<TSPTSymbol*>(p.get());
        EXPECT_EQ(spt->GetBlows(0), 10);
        EXPECT_EQ(spt->PunchesPerCM(), 0);
    }
    {
        // 5.x has no N30 byte: N30 mode stays off whatever the setting
        const bool saved = SPTN30;
        SPTN30 = true;
        TFileFormatGuard g(5, 0);
        auto p = loadAs("TSPTSymbol", norm(QString(Base71) +
                                           "0a 00 00 00 0f 00 00 00 17 00 00 00 14 00 00 00 ff 00 00 00 01"));
        EXPECT_FALSE(static_cast<TSPTSymbol*>(p.get())->N30Only());
        SPTN30 = saved;
    }
}

TEST(SymbolRecords, KindBytesBeyondTheirRangeReadAsASoundKind) {
    struct Case {
        const char* ClassName;
        int32_t Expected;
        QString Caption;
    };
    const std::vector<Case> cases = {
        {"TWaterlevelSymbol", angebohrt, QString()},
        {"TConsistenceSymbol", ctFest, QStringLiteral("fest")},
        {"TDensitySymbol", dtSehrDicht, QString()},
        {"TWeatheringSymbol", 4, QStringLiteral("vollständig verwittert")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const QString tail = QString(c.ClassName) == "TWaterlevelSymbol" ? "00 00 00 00 c8" : "c8";
        auto s = loadAs(c.ClassName, norm(QString(Base71) + tail));
        EXPECT_EQ(s->SubTypeID(), c.Expected);
        QString caption;
        s->GetSymbolCaption(caption);
        if (!c.Caption.isEmpty()) {
            EXPECT_EQ(caption, c.Caption);
        }
        s->SetSubTypeID(77); // the unchecked setter takes the same way
        EXPECT_EQ(s->SubTypeID(), c.Expected);
    }
    TDensitySymbol d;
    d.SetSubTypeID(200);
    QString caption;
    d.GetDensityCaption(d.Density(), caption);
    EXPECT_EQ(caption, "sehr dicht");
    d.GetDensityCaption(9, caption);
    EXPECT_EQ(caption, "");
}

TEST(SymbolRecords, HugePlacementWidthsAreHeldAndSaturate) {
    // glyph and text column are held to a part's extent (0 to 100 m in 1/10 mm), the gap to a distance
    // on the sheet (either side) as they are read; the width they add up to, and a width set
    // afterwards, saturate instead of wrapping round
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* Placement; // glyph, gap, text
        int32_t Width;         // as read
        int32_t Set, WidthAfterSet;
    } cases[] = {
        {"ff ff ff 7f ff ff ff 7f ff ff ff 7f", 3000000, Max, Max},
        {"00 00 00 80 00 00 00 80 00 00 00 80", -1000000, Max, Max - 1000000},
        {"00 00 00 80 00 00 00 80 ff ff ff 7f", 0, 400, 400},
        {"ff ff ff 7f 14 00 00 00 69 00 00 00", 1000125, Min, 150},
        {"19 00 00 00 14 00 00 00 ff ff ff 7f", 1000045, 400, 400}, // a sound glyph and gap take any width
    };
    for (const Case& c : cases) {
        const QString hex = "00 00 00 00 00 00 f8 3f 00 00 00 00 00 00 00 40 " + QString(c.Placement) +
                            " 2c 01 00 00 f9 ff ff ff 06 00 00 00 33 00 2e 00 35 00 2e 00 32 00 34 00 01";
        auto w = loadAs("TWaterlevelSymbol", norm(hex));
        ASSERT_TRUE(w) << c.Placement;
        EXPECT_EQ(w->GetWidth(), c.Width) << c.Placement;
        w->SetWidth(c.Set);
        EXPECT_EQ(w->GetWidth(), c.WidthAfterSet) << c.Placement;
    }
}

TEST(SymbolRecords, ARecordCutShortFails) {
    TMemoryStream m = test::HexStream((QString(Base71) + "06 00 00 00 33 00").toLatin1().constData());
    TWaterlevelSymbol w{TBlank{}};
    EXPECT_THROW(w.Load(m), EReadError);
    // a huge string length is refused before anything is allocated
    TMemoryStream big = test::HexStream((QString(Base71) + "ff ff ff 7f 33 00").toLatin1().constData());
    EXPECT_THROW(w.Load(big), EReadError);
}

} // namespace
} // namespace kv
