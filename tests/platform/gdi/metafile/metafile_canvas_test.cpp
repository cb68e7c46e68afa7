#include "emf_player.h"

#include "platform/gdi/metafile_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <QFile>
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
