#include "emf_player.h"

#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/gdi/wmf_canvas.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

/// A little drawing in 1/10 mm: a frame, a filled polygon, an ellipse, a dashed line and a text.
void drawSample(TCanvas& c) {
    c.Pen().Width = 4;
    c.Brush().Style = bsClear;
    c.Rectangle(20, 20, 780, 380);
    c.Pen().Width = 1;
    c.Brush().Style = bsSolid;
    c.Brush().Color = RGBColor(255, 220, 0);
    c.Polygon(std::vector<TPoint>{{100, 300}, {300, 80}, {500, 300}});
    c.Brush().Color = RGBColor(0, 0, 255);
    c.Ellipse(550, 100, 700, 250);
    c.Pen().Style = psDash;
    c.MoveTo(40, 340);
    c.LineTo(760, 340);
    c.Pen().Style = psSolid;
    c.Font().Name = "Arial";
    c.Font().Height = -40;
    c.Brush().Style = bsClear;
    c.TextOut(60, 40, QStringLiteral("Bohrung B 1 – Höhe"));
    c.FillRect(Rect(600, 300, 700, 360));
}

} // namespace

TEST(MetafileCanvas, RecordsWhatThePaperCanvasDraws) {
    QTemporaryDir dir;
    const QString path = dir.filePath("probe.emf");
    int32_t records = 0;
    {
        TMetafileCanvas c(path, TSize{800, 400});
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(1, 1);
        c.SetViewportExtEx(1, 1);
        drawSample(c);
        EXPECT_GT(c.TextExtent("Xy").cy, 40); // measured in logical units of the font, -40
        records = c.RecordCount();
        c.Close();
    }
    const QByteArray emf = readAll(path);
    ASSERT_GT(emf.size(), 100);
    // the header record with its signature " EMF"
    EXPECT_EQ(emf[0], 1);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));

    // played back at 96 pixels per inch it gives the picture drawn directly
    auto paint = [](const std::function<void(TCanvas&)>& draw) {
        QImage img = test::BlankImage(320, 160);
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(96, 96);
        draw(c);
        return img;
    };
    test::TEmfSummary sum;
    const QImage played = paint([&](TCanvas& c) { sum = test::PlayEmf(emf, c); });
    const QImage direct = paint([](TCanvas& c) { drawSample(c); });
    test::SavePicture(played, "emf_played");
    test::SavePicture(direct, "emf_direct");
    EXPECT_TRUE(sum.HasEof);
    EXPECT_EQ(sum.Records, records + 1);
    EXPECT_EQ(sum.Texts, QStringList{QStringLiteral("Bohrung B 1 – Höhe")});
    EXPECT_GE(sum.Shapes, 5);
    int differ = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            if (direct.pixel(x, y) != played.pixel(x, y)) ++differ;
    EXPECT_LT(differ, direct.width() * direct.height() / 100);
    EXPECT_EQ(played.pixel(180 * 96 / 254 + 30, 250 * 96 / 254), qRgb(255, 220, 0)); // inside the polygon
}

TEST(MetafileCanvas, AFileThatCannotBeCreatedFailsCleanly) {
    EXPECT_THROW(TMetafileCanvas("/nonexistent/folder/x.emf", TSize{100, 100}), EFCreateError);
}

namespace {

/// The records of a placeable WMF: function numbers and the texts of the text records.
struct TWmfWalk {
    bool Placeable = false;
    int Records = 0;
    bool HasEof = false;
    QStringList Texts;
    int Shapes = 0;
};

TWmfWalk walkWmf(const QByteArray& wmf) {
    TWmfWalk w;
    auto u16 = [&](qsizetype at) { return uint16_t(uint8_t(wmf[at]) | (uint8_t(wmf[at + 1]) << 8)); };
    auto u32 = [&](qsizetype at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    if (wmf.size() < 40) return w;
    w.Placeable = u32(0) == 0x9AC6CDD7u;
    qsizetype off = 22 + 18; // the placeable header, then the file header
    while (off + 6 <= wmf.size()) {
        const uint32_t words = u32(off);
        const uint16_t fn = u16(off + 4);
        if (words < 3 || off + qsizetype(words) * 2 > wmf.size()) break;
        ++w.Records;
        if (fn == 0x0000) {
            w.HasEof = true;
            break;
        }
        if (fn == 0x0A32) { // ExtTextOut: y, x, count, options, [rect], string
            const int16_t n = int16_t(u16(off + 10));
            const uint16_t opts = u16(off + 12);
            const qsizetype at = off + 14 + ((opts & 0x0006) ? 8 : 0);
            w.Texts << FromWin1252(wmf.mid(at, n));
        }
        if (fn == 0x0325 || fn == 0x0324 || fn == 0x041B || fn == 0x0418 || fn == 0x0213) ++w.Shapes;
        off += qsizetype(words) * 2;
    }
    return w;
}

} // namespace

TEST(WmfCanvas, RecordsAPlaceableMetafile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("probe.wmf");
    {
        TWmfCanvas c(path, TSize{800, 400});
        drawSample(c);
        EXPECT_GT(c.TextExtent("Xy").cy, 40);
        c.Close();
    }
    const TWmfWalk w = walkWmf(readAll(path));
    EXPECT_TRUE(w.Placeable);
    EXPECT_TRUE(w.HasEof);
    EXPECT_EQ(w.Texts, QStringList{QStringLiteral("Bohrung B 1 – Höhe")}); // "–" is in Windows-1252
    EXPECT_GE(w.Shapes, 5);
    EXPECT_THROW(TWmfCanvas("/nonexistent/folder/x.wmf", TSize{100, 100}), EFCreateError);
}

TEST(WmfCanvas, ADrawingTooLargeEvenInMillimetresIsRefusedBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("riesig.wmf");
    // 40 m of paper: one unit a millimetre would still need 40,000
    try {
        TWmfCanvas c(path, TSize{400000, 2000});
        ADD_FAILURE() << "the canvas was made";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("höchstens 32767 Einheiten"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("als EMF-Datei"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A text at the edge of the coordinate range (a borehole far out in a damaged project) is recorded with
// its box clamped, not added past the range; the pen ends there too, and writing goes on.
TEST(MetafileCanvas, TextAtTheEdgeOfTheRangeIsClamped) {
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("edge.emf"), QStringLiteral("edge.wmf")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        {
            std::unique_ptr<TCanvas> c;
            if (name.endsWith(QLatin1String(".emf")))
                c = std::make_unique<TMetafileCanvas>(path, TSize{800, 400});
            else
                c = std::make_unique<TWmfCanvas>(path, TSize{800, 400});
            c->Font().Name = "Arial";
            c->Font().Height = -40;
            c->SetWindowOrgEx(INT32_MIN, INT32_MIN);
            c->TextOut(INT32_MAX, INT32_MAX, QStringLiteral("B 1"));
            EXPECT_EQ(c->PenPos().X, INT32_MAX);
            c->TextOut(INT32_MIN, INT32_MIN, QStringLiteral("B 2"));
            c->IntersectClipRect(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX);
            c->TextOut(0, 0, QStringLiteral("B 3"));
            if (auto* emf = dynamic_cast<TMetafileCanvas*>(c.get())) emf->Close();
            if (auto* wmf = dynamic_cast<TWmfCanvas*>(c.get())) wmf->Close();
        }
        EXPECT_GT(readAll(path).size(), 100);
    }
}

namespace {

/// Two pixels, red then blue; drawn into a box and into one whose corners are swapped (mirrored).
QImage redBlue() {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    return img;
}

void drawPictures(TCanvas& c) {
    c.StretchDraw(TRect{100, 50, 300, 150}, redBlue());
    c.StretchDraw(TRect{700, 350, 500, 250}, redBlue());
}

/// The first STRETCHDIB record of a placeable WMF: its box and the colour of its first and last pixel of
/// the bottom row.
struct TWmfPicture {
    bool Found = false;
    TRect Box;
    QRgb First = 0, Last = 0;
};

TWmfPicture firstWmfPicture(const QByteArray& wmf) {
    TWmfPicture p;
    auto u16 = [&](qsizetype at) { return uint16_t(uint8_t(wmf[at]) | (uint8_t(wmf[at + 1]) << 8)); };
    auto i16 = [&](qsizetype at) { return int16_t(u16(at)); };
    auto u32 = [&](qsizetype at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    qsizetype off = 22 + 18;
    while (off + 6 <= wmf.size()) {
        const uint32_t words = u32(off);
        if (words < 3 || off + qsizetype(words) * 2 > wmf.size()) break;
        if (u16(off + 4) == 0x0F43 && words * 2 >= 68 + 8) { // StretchDIB: rop, usage, source, box, header
            p.Found = true;
            const int32_t x = i16(off + 26), y = i16(off + 24), w = i16(off + 22), h = i16(off + 20);
            p.Box = TRect{x, y, x + w, y + h};
            const int32_t width = int32_t(u32(off + 28 + 4));
            auto pixel = [&](int32_t i) {
                const qsizetype at = off + 68 + 3 * i;
                return qRgb(uint8_t(wmf[at + 2]), uint8_t(wmf[at + 1]), uint8_t(wmf[at]));
            };
            p.First = pixel(0);
            p.Last = pixel(width - 1);
            return p;
        }
        off += qsizetype(words) * 2;
    }
    return p;
}

} // namespace

// A raster picture (a map's background, a title block's logo) is recorded in both metafiles, in its box,
// mirrored where its box's corners are swapped.
TEST(MetafileCanvas, BothMetafilesRecordRasterPictures) {
    QTemporaryDir dir;
    {
        const QString path = dir.filePath("bild.emf");
        {
            TMetafileCanvas c(path, TSize{800, 400});
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(1, 1);
            c.SetViewportExtEx(1, 1);
            drawPictures(c);
            c.Close();
        }
        QImage played = test::BlankImage(800, 400);
        test::TEmfSummary sum;
        {
            TPainterCanvas c(&played);
            sum = test::PlayEmf(readAll(path), c);
        }
        EXPECT_EQ(sum.Pictures, 2);
        const struct {
            QPoint At;
            QRgb Color;
        } spots[] = {{{110, 100}, qRgb(255, 0, 0)}, {{290, 100}, qRgb(0, 0, 255)}, {{510, 300}, qRgb(0, 0, 255)},
                     {{690, 300}, qRgb(255, 0, 0)}, {{50, 50}, qRgb(255, 255, 255)}};
        for (const auto& s : spots)
            EXPECT_EQ(played.pixel(s.At), s.Color) << s.At.x() << ", " << s.At.y();
    }
    {
        const QString path = dir.filePath("bild.wmf");
        {
            TWmfCanvas c(path, TSize{800, 400});
            drawPictures(c);
            c.Close();
        }
        const TWmfPicture p = firstWmfPicture(readAll(path));
        ASSERT_TRUE(p.Found);
        EXPECT_EQ(p.Box, (TRect{100, 50, 300, 150}));
        EXPECT_EQ(p.First, qRgb(255, 0, 0));
        EXPECT_EQ(p.Last, qRgb(0, 0, 255));
    }
}
