// The legend tables: their records (and the older layouts), the data files of the soil groups and
// classes and of the edited probing-device cells, the legend heights, and the drawing on paper, on the
// screen and into a CAD drawing read back by an independent reader.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/legend_tables.h"
#include "core/settings/settings_variables.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "support/dxf_check.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// A data folder of its own for a test, holding copies of the shipped legend-table files unless
/// told otherwise; the previous data folder comes back afterwards.
struct DataFolderFixture {
    explicit DataFolderFixture(bool WithShippedFiles = true) : Saved(DataFolder()) {
        SetDataFolder(Dir.path());
        if (!WithShippedFiles) return;
        for (const char* name : {"soilgrp1.TXT", "soilgrp2.TXT", "soilcls1.TXT", "soilcls2.TXT"}) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/") + name, Dir.filePath(name))) << name;
        }
    }
    ~DataFolderFixture() { SetDataFolder(Saved); }
    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    /// Writes a data file as the program keeps them (Windows-1252, CR LF).
    void Write(const QString& Name, const QByteArray& Utf8Text) const {
        test::WriteBytes(Path(Name), EncodeText(QString::fromUtf8(Utf8Text), TTextEncoding::Win1252));
    }
    QByteArray Bytes(const QString& Name) const {
        QFile f(Path(Name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir Dir;
    QString Saved;
};

template <class T> std::unique_ptr<T> RoundTrip(T& Table, QString* Hex = nullptr) {
    TMemoryStream m;
    WriteObjectToStream(&Table, m);
    if (Hex) *Hex = test::ToHex(m.Data());
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    EXPECT_EQ(m.Position(), m.Size());
    EXPECT_EQ(o->ClassName(), Table.ClassName());
    auto* t = dynamic_cast<T*>(o.get());
    EXPECT_TRUE(t);
    o.release();
    std::unique_ptr<T> result(t);
    if (result && Hex) { // written again: the same bytes
        TMemoryStream again;
        WriteObjectToStream(result.get(), again);
        EXPECT_EQ(test::ToHex(again.Data()), *Hex);
    }
    return result;
}

const char* const PlacementHex = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // depths 0
                                 "00 00 00 00 14 00 00 00 69 00 00 00 2c 01 00 00 f9 ff ff ff";

void Place(TSpecialSymbol& S) {
    S.SetTextDist(20);
    S.SetTextExt(105);
    S.SetXOffSet(300);
    S.SetXUserOffSet(-7);
}

QString Hex(const QString& ClassName, const QString& Tail) {
    QString h = QString("%1").arg(ClassName.size(), 2, 16, QChar('0'));
    for (QChar c : ClassName)
        h += QString(" %1").arg(c.unicode(), 2, 16, QChar('0'));
    return h + " " + PlacementHex + Tail;
}

TEST(LegendTableRecords, EachTableRoundTripsByteExactly) {
    DataFolderFixture data;
    const QString titleHex = " 05 00 00 00 54 00 69 00 74 00 65 00 6c 00"; // "Titel", UTF-16
    {
        TRamTable t;
        Place(t);
        t.SetTitel("Titel");
        QString hex;
        auto r = RoundTrip(t, &hex);
        EXPECT_EQ(hex, Hex("TRamTable", titleHex));
        EXPECT_EQ(r->Titel(), "Titel");
        EXPECT_EQ(r->XUserOffSet(), -7);
        EXPECT_EQ(r->LegendHeight(), 260);
        EXPECT_EQ(r->Cell(3, 6), "63,5");
    }
    {
        TSoilGroupTable t;
        Place(t);
        t.SetTitel("Titel");
        QString hex;
        auto r = RoundTrip(t, &hex);
        EXPECT_EQ(hex, Hex("TSoilGroupTable", titleHex));
        EXPECT_EQ(r->Titel(), "Titel");
        EXPECT_EQ(r->Codes(), t.Codes());
        EXPECT_EQ(r->RowSpace(), 70);
        EXPECT_EQ(r->LegendHeight(), (28 / 2 + 1) * 70);
    }
    {
        TSoilClassTable t;
        Place(t);
        t.SetTitel("Titel");
        QString hex;
        auto r = RoundTrip(t, &hex);
        EXPECT_EQ(hex, Hex("TSoilClassTable", titleHex));
        // read back, it shows the soil classes of its own files
        EXPECT_EQ(r->Codes(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
        EXPECT_EQ(r->Description(1), "fließende Bodenarten");
        EXPECT_EQ(r->LegendHeight(), (3 + 1 + 1) * 70);
    }
    {
        TProfilTypes t;
        Place(t);
        QString hex;
        auto r = RoundTrip(t, &hex);
        EXPECT_EQ(hex, Hex("TProfilTypes", "")); // nothing beyond the special-symbol record
        EXPECT_EQ(r->LegendHeight(), 330);
    }
    // the defaults
    EXPECT_EQ(TRamTable().Titel(), "Sondiergeräte nach DIN 4094");
    EXPECT_EQ(TSoilGroupTable().Titel(), "Bodengruppe nach DIN 18196");
    EXPECT_EQ(TSoilClassTable().Titel(), "Bodenklasse nach DIN 18300");
    EXPECT_EQ(TSoilClassTable().ListName(), "Bodengruppen");
    EXPECT_EQ(TRamTable().ClassID(), -1);
}

TEST(LegendTableRecords, OlderLayouts) {
    DataFolderFixture data;
    // before 2.0: int16 placement values and an 8-bit title ("Gerät" in Windows-1252)
    const char* old = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                      "00 00 14 00 69 00 2c 01 f9 ff  05 00 00 00 47 65 72 e4 74";
    for (const char* name : {"TRamTable", "TSoilGroupTable", "TSoilClassTable"}) {
        SCOPED_TRACE(name);
        TLoadProc loader;
        std::unique_ptr<TObject> o = CreateRegisteredObject(name, loader);
        TMemoryStream s = test::HexStream(old);
        {
            TFileFormatGuard guard(1, 0);
            loader(o.get(), s);
        }
        EXPECT_EQ(s.Position(), s.Size());
        auto* sym = dynamic_cast<TSpecialSymbol*>(o.get());
        ASSERT_TRUE(sym);
        EXPECT_EQ(sym->XOffSet(), 300);
        EXPECT_EQ(sym->XUserOffSet(), -7);
        if (auto* r = dynamic_cast<TRamTable*>(sym)) {
            EXPECT_EQ(r->Titel(), "Gerät");
            EXPECT_EQ(r->Cell(0, 1), "DPL");
        }
        if (auto* g = dynamic_cast<TSoilGroupTable*>(sym)) {
            EXPECT_EQ(g->Titel(), "Gerät");
            EXPECT_FALSE(g->Codes().isEmpty());
        }
        // written again in today's layout
        TMemoryStream out;
        WriteObjectToStream(o.get(), out);
        EXPECT_TRUE(test::ToHex(out.Data()).endsWith("05 00 00 00 47 00 65 00 72 00 e4 00 74 00"));
    }
    // the profile types: the old placement alone
    TProfilTypes p{TBlank{}};
    TMemoryStream s =
        test::HexStream("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 14 00 69 00 2c 01 f9 ff");
    {
        TFileFormatGuard guard(1, 0);
        p.Load(s);
    }
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(p.LegendHeight(), 330);
    // a damaged title length fails with the read error, not a huge allocation
    TMemoryStream bad =
        test::HexStream("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff ff ff 7f 41 00");
    TRamTable r{TBlank{}};
    EXPECT_THROW(r.Load(bad), EReadError);
}

TEST(LegendTableRecords, DumpNamesTheTitle) {
    DataFolderFixture data;
    TRamTable t;
    TObjectDumper d;
    t.DumpFields(d);
    EXPECT_TRUE(d.Lines().contains("Titel = \"Sondiergeräte nach DIN 4094\"")) << d.Text().toStdString();
    EXPECT_TRUE(d.Lines().contains("XUserOffSet = 0"));
}

// --- data files ---

TEST(LegendTableFiles, CodesAndDescriptionsStayPairedByLine) {
    DataFolderFixture data(false);
    struct Case {
        const char* Codes;
        const char* Texts;
        QStringList WantCodes;
        QStringList WantTexts;
    };
    const Case cases[] = {
        // a shorter description list gives empty descriptions
        {"GE\r\nGW\r\nGI\r\n", "Kies\r\n", {"GE", "GW", "GI"}, {"Kies", "", ""}},
        // an empty line in one file keeps the other's entries on their lines
        {"GE\r\n\r\nGW\r\n",
         "Kies\r\nZwischen\r\nKies-Sand\r\n",
         {"GE", "", "GW"},
         {"Kies", "Zwischen", "Kies-Sand"}},
        {"GE\r\nGW\r\n", "Kies\r\n\r\n", {"GE", "GW"}, {"Kies", ""}},
        // a line empty in both is dropped
        {"GE\r\n\r\nGW\r\n", "Kies\r\n\r\nKies-Sand\r\n", {"GE", "GW"}, {"Kies", "Kies-Sand"}},
        // more descriptions than codes
        {"GE\r\n", "Kies\r\nSand\r\n", {"GE", ""}, {"Kies", "Sand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Codes);
        data.Write("soilgrp1.TXT", c.Codes);
        data.Write("soilgrp2.TXT", c.Texts);
        TSoilGroupTable t;
        EXPECT_EQ(t.Codes(), c.WantCodes);
        EXPECT_EQ(t.Descriptions(), c.WantTexts);
        for (int i = 0; i < t.Codes().size(); ++i)
            EXPECT_EQ(t.Description(i), c.WantTexts[i]);
        EXPECT_EQ(t.Description(99), "");
    }
    // five groups: the title row and three rows of two
    data.Write("soilgrp1.TXT", "A\r\nB\r\nC\r\nD\r\nE\r\n");
    data.Write("soilgrp2.TXT", "a\r\n");
    TSoilGroupTable five;
    EXPECT_EQ(five.LegendHeight(), 280);
    // the drawing shows an empty description for the codes without one
    const TLegendTableLayout l = five.Layout(CadTextMeasure(10));
    int wrapped = 0;
    for (const TLegendTablePiece& p : l)
        if (p.Kind == TLegendTablePiece::lpWrapped) EXPECT_EQ(p.Text, wrapped++ == 0 ? "a" : "");
    EXPECT_EQ(wrapped, 5);
}

TEST(LegendTableFiles, MissingFileIsOneMessageThroughTheService) {
    DataFolderFixture data(false);
    test::TMessageCapture capture;
    data.Write("soilcls1.TXT", "1\r\n2\r\n");
    TSoilClassTable t; // soilcls2.TXT is missing
    ASSERT_EQ(capture.Messages->Texts.size(), 1);
    EXPECT_EQ(capture.Messages->Kinds[0], TMsgKind::Error);
    EXPECT_EQ(capture.Messages->Texts[0],
              "Die Datei " + data.Path("soilcls2.TXT") + " wurde nicht gefunden.");
    EXPECT_EQ(t.Codes(), (QStringList{"1", "2"}));
    EXPECT_EQ(t.Descriptions(), (QStringList{"", ""}));
    // reading a project with the table again does not repeat it
    TMemoryStream m;
    WriteObjectToStream(&t, m);
    m.SetPosition(0);
    ReadObjectFromStream(m);
    EXPECT_EQ(capture.Messages->Texts.size(), 1);
    // both files of a table missing: one message naming both
    TSoilGroupTable g;
    ASSERT_EQ(capture.Messages->Texts.size(), 2);
    EXPECT_EQ(capture.Messages->Texts[1], "Die Datei " + data.Path("soilgrp1.TXT") +
                                              " wurde nicht gefunden.\n" + "Die Datei " +
                                              data.Path("soilgrp2.TXT") + " wurde nicht gefunden.");
    EXPECT_TRUE(g.Codes().isEmpty());
    EXPECT_EQ(g.LegendHeight(), 70); // the title row only
    // found again, and missing again later: reported again
    data.Write("soilcls2.TXT", "x\r\n");
    TSoilClassTable found;
    QFile::remove(data.Path("soilcls2.TXT"));
    TSoilClassTable lost;
    EXPECT_EQ(capture.Messages->Texts.size(), 3);
}

TEST(LegendTableFiles, EditWritesTheFilesBeforeTheTable) {
    DataFolderFixture data;
    TSoilGroupTable t;
    const QStringList codes = t.Codes();
    t.ApplyEdit({"GE", "", "", "Ü"}, {"Kies", "", "ohne Code", "Umlaut"});
    EXPECT_EQ(t.Codes(), (QStringList{"GE", "", "Ü"}));
    EXPECT_EQ(t.Descriptions(), (QStringList{"Kies", "ohne Code", "Umlaut"}));
    EXPECT_EQ(data.Bytes("soilgrp1.TXT"), QByteArray("GE\r\n\r\n\xdc\r\n"));
    EXPECT_EQ(data.Bytes("soilgrp2.TXT"), QByteArray("Kies\r\nohne Code\r\nUmlaut\r\n"));
    TSoilGroupTable again;
    EXPECT_EQ(again.Codes(), t.Codes());
    EXPECT_EQ(again.Descriptions(), t.Descriptions());

    // the second file cannot be written: the first is put back, the table is unchanged
    const QByteArray before1 = data.Bytes("soilcls1.TXT");
    TSoilClassTable c;
    const QStringList classCodes = c.Codes();
    QFile::remove(data.Path("soilcls2.TXT"));
    ASSERT_TRUE(QDir(data.Dir.path()).mkdir("soilcls2.TXT"));
    EXPECT_THROW(c.ApplyEdit({"9"}, {"neu"}), Exception);
    EXPECT_EQ(c.Codes(), classCodes);
    EXPECT_EQ(data.Bytes("soilcls1.TXT"), before1);

    // a data folder that cannot be written: nothing changes
    SetDataFolder(data.Path("soilgrp1.TXT") + "/");
    EXPECT_THROW(t.ApplyEdit({"X"}, {"x"}), Exception);
    EXPECT_EQ(t.Codes(), (QStringList{"GE", "", "Ü"}));
}

TEST(LegendTableFiles, ProbingDeviceEditsAreKept) {
    DataFolderFixture data;
    TRamTable t;
    EXPECT_EQ(t.Table(), TRamTable::BuiltInRows());
    TRamTable::TRows rows = t.Table();
    rows[1][2] = "6";
    rows[5][6] = "a\tb";        // a tab cannot split a cell
    rows[0] = QStringList{"x"}; // short rows are filled
    t.ApplyEdit("Meine Geräte", rows);
    EXPECT_EQ(t.Titel(), "Meine Geräte");
    EXPECT_EQ(t.Cell(1, 2), "6");
    EXPECT_EQ(t.Cell(5, 6), "a b");
    EXPECT_EQ(t.Cell(0, 6), "");
    EXPECT_EQ(t.Cell(9, 0), "");
    // the project read rebuilds the cells with the edits, and takes the stored title
    QString hex;
    auto r = RoundTrip(t, &hex);
    EXPECT_EQ(r->Titel(), "Meine Geräte");
    EXPECT_EQ(r->Cell(1, 2), "6");
    EXPECT_EQ(r->Cell(5, 6), "a b");
    EXPECT_EQ(r->Cell(0, 0), "x");
    EXPECT_EQ(r->Cell(2, 1), "35,7");
    // a failed write changes nothing
    const QByteArray before = data.Bytes("ramtable.TXT");
    ASSERT_TRUE(QFile::remove(data.Path("ramtable.TXT")));
    ASSERT_TRUE(QDir(data.Dir.path()).mkdir("ramtable.TXT"));
    EXPECT_THROW(t.ApplyEdit("anders", TRamTable::BuiltInRows()), Exception);
    EXPECT_EQ(t.Titel(), "Meine Geräte");
    EXPECT_EQ(t.Cell(1, 2), "6");
    EXPECT_FALSE(before.isEmpty());
    // without an editor (no dialog) Edit changes nothing
    EXPECT_EQ(t.Edit(), 2);
    EXPECT_EQ(TProfilTypes().Edit(), 1);
}

// --- drawing ---

bool Dark(const QImage& Img, int X, int Y) {
    return qGray(Img.pixel(X, Y)) < 128;
}

int DarkIn(const QImage& Img, QRect R) {
    int n = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            n += Dark(Img, x, y);
    return n;
}

std::vector<std::pair<const char*, std::unique_ptr<TLegendTable>>> AllTables() {
    std::vector<std::pair<const char*, std::unique_ptr<TLegendTable>>> v;
    v.emplace_back("legend_ramtable", std::make_unique<TRamTable>());
    v.emplace_back("legend_soilgroups", std::make_unique<TSoilGroupTable>());
    v.emplace_back("legend_soilclasses", std::make_unique<TSoilClassTable>());
    v.emplace_back("legend_sizeshare", std::make_unique<TSizeAndShare>());
    v.emplace_back("legend_profiltypes", std::make_unique<TProfilTypes>());
    return v;
}

TEST(LegendTableDrawing, OnPaper) {
    DataFolderFixture data;
    for (auto& [name, table] : AllTables()) {
        SCOPED_TRACE(name);
        QImage img(1700, 1200, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TPainterCanvas c(&img);
            c.Font().Height = -30;
            c.Brush().Color = clRed; // the tables draw no background
            table->DrawAsLegend(TRect{50, 40, 1550, 440}, c);
            EXPECT_EQ(c.Font().Height, -30);
            EXPECT_FALSE(c.Font().Underline);
        }
        test::SavePicture(img, QString(name) + "_paper");
        EXPECT_EQ(test::CountColor(img, qRgb(255, 0, 0), img.rect()), 0);
        // the first line (the borehole types have no title: their first row is one line lower)
        const int first = std::string(name) == "legend_profiltypes" ? 80 : 40;
        EXPECT_GT(DarkIn(img, QRect(50, first, 200, 40)), 50);
        EXPECT_EQ(DarkIn(img, QRect(0, 0, 49, 1200)), 0); // nothing left of the entry
        EXPECT_EQ(DarkIn(img, QRect(0, 40 + table->LegendHeight() + 30, 1700, 10)), 0) << "below its height";
    }
    // soil groups: ellipse labels; soil classes: box labels (a corner of the box is dark)
    auto labelCorner = [](TLegendTable& T) {
        QImage img(1700, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TPainterCanvas c(&img);
            c.Font().Height = -30;
            T.DrawAsLegend(TRect{50, 40, 1550, 440}, c);
        }
        return DarkIn(img, QRect(50, 40 + 70 + 10, 4, 4)); // top-left corner of the first label
    };
    TSoilGroupTable g;
    TSoilClassTable k;
    EXPECT_EQ(labelCorner(g), 0);
    EXPECT_GT(labelCorner(k), 0);
}

TEST(LegendTableDrawing, OnScreen) {
    DataFolderFixture data;
    for (auto& [name, table] : AllTables()) {
        SCOPED_TRACE(name);
        QImage img(1300, 900, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TDirect2DCanvas c(&img, 2.0f);
            c.BeginDraw();
            c.Font().Height = -12;
            table->DrawAsLegend(c, TD2DRectF{20, 15, 20 + MM10ToDIP(1500), 15 + MM10ToDIP(400)});
            EXPECT_EQ(c.Font().Height, -12);
            EXPECT_FALSE(c.Font().Underline);
            c.EndDraw();
        }
        test::SavePicture(img, QString(name) + "_screen");
        const int first = std::string(name) == "legend_profiltypes" ? 60 : 30;
        EXPECT_GT(DarkIn(img, QRect(40, first, 200, 30)), 50); // the first line
        EXPECT_EQ(DarkIn(img, QRect(0, 0, 38, 900)), 0);
    }
    // the soil classes show box labels on the screen too
    auto labelCorner = [](TLegendTable& T) {
        QImage img(1300, 900, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            TDirect2DCanvas c(&img, 2.0f);
            c.BeginDraw();
            T.DrawAsLegend(c, TD2DRectF{20, 15, 600, 170});
            c.EndDraw();
        }
        // the box's top-left corner: the paper's box, 5 mm high, centred in its row
        const int y = int(2 * (15 + MM10ToDIP(70 + 35 - 25)));
        return DarkIn(img, QRect(40, y - 1, 3, 3));
    };
    TSoilGroupTable g;
    TSoilClassTable k;
    EXPECT_EQ(labelCorner(g), 0);
    EXPECT_GT(labelCorner(k), 0);
}

TEST(LegendTableDrawing, IntoCad) {
    DataFolderFixture data;
    const int32_t savedWidth = LineWidth;
    LineWidth = 2;
    IAcadApplication app;
    app.AddDocument();
    auto tables = AllTables();
    int top = 0;
    std::vector<int> counts;
    for (auto& [name, table] : tables) {
        table->DrawAsLegendDWG(TRect{100, top, 1600, top + 400}, app, 20);
        counts.push_back(app.ActiveDocument().ModelSpace().Count());
        top += 500;
    }
    LineWidth = savedWidth;
    QTemporaryDir dir;
    const QString file = dir.filePath("legend_tables.dxf");
    app.ActiveDocument().SaveAs(file, acSaveTypeDXF);
    const QJsonObject dxf = test::ReadDxfWithEzdxf(file);
    const QJsonArray all = dxf["entities"].toArray();
    ASSERT_EQ(all.size(), counts.back());
    auto slice = [&](int Table) {
        QList<QJsonObject> r;
        for (int i = Table == 0 ? 0 : counts[size_t(Table - 1)]; i < counts[size_t(Table)]; ++i)
            r << all[i].toObject();
        return r;
    };
    auto kinds = [](const QList<QJsonObject>& L, const QString& Kind) {
        QList<QJsonObject> r;
        for (const QJsonObject& o : L)
            if (o["type"].toString() == Kind) r << o;
        return r;
    };
    // probing devices: the title and 41 cells (the header row's blank title cell writes nothing)
    QList<QJsonObject> ram = slice(0);
    ASSERT_EQ(ram.size(), 42);
    EXPECT_EQ(kinds(ram, "TEXT").size(), 42);
    EXPECT_EQ(ram[0]["plain"].toString(), "Sondiergeräte nach DIN 4094");
    EXPECT_TRUE(ram[0]["text"].toString().startsWith("%%u")) << "underlined";
    EXPECT_EQ(ram[0]["style"].toString(), "ProfilFont");
    EXPECT_EQ(ram[0]["height"].toDouble(), 20);
    EXPECT_EQ(test::XY(ram[0]["align_point"]), std::make_pair(100.0, 0.0));
    EXPECT_EQ(ram[1]["text"].toString(), "DPL");
    EXPECT_EQ(test::XY(ram[1]["align_point"]), std::make_pair(600.0, -36.0)); // one line of 1.8 x 20 down
    EXPECT_EQ(ram.last()["text"].toString(), "-");
    EXPECT_EQ(test::XY(ram.last()["align_point"]), std::make_pair(100.0 + 500 + 5 * 170, -6 * 36.0));
    EXPECT_EQ(ram[7]["plain"].toString(), "Spitzenquerschnitt [cm²]");
    // soil groups: per group an ellipse with its code and the description beside it, fitted into its
    // cell as lines of text
    QList<QJsonObject> grp = slice(1);
    EXPECT_EQ(kinds(grp, "ELLIPSE").size(), 28);
    EXPECT_EQ(kinds(grp, "MTEXT").size(), 0);
    QList<QJsonObject> codes, lines;
    for (const QJsonObject& t : kinds(grp, "TEXT"))
        (t["style"].toString() == "SoilGroupFont" ? codes : lines) << t;
    ASSERT_EQ(codes.size(), 28);
    EXPECT_EQ(codes[0]["text"].toString(), "GE");
    EXPECT_EQ(test::XY(codes[0]["align_point"]), std::make_pair(137.5, -(500.0 + 105)));
    EXPECT_EQ(codes[1]["text"].toString(), "GW"); // second in the row
    EXPECT_EQ(test::XY(codes[1]["align_point"]), std::make_pair(937.5, -(500.0 + 105)));
    EXPECT_EQ(test::XY(codes[2]["align_point"]), std::make_pair(137.5, -(500.0 + 175)));
    const QJsonObject e = kinds(grp, "ELLIPSE")[0];
    EXPECT_EQ(test::XY(e["center"]), std::make_pair(137.5, -605.0));
    EXPECT_EQ(e["ratio"].toDouble(), 50.0 / 75);
    ASSERT_GE(lines.size(), 1 + 28) << "the title and a line or more per description";
    EXPECT_EQ(lines[1]["plain"].toString(), "Kies, enggestuft");
    // from the cell's left, its one line centred in the row (500 + 70 .. 500 + 140)
    const auto [dx, dy] = test::XY(lines[1]["align_point"]);
    EXPECT_EQ(dx, 200.0);
    EXPECT_LT(dy, -570.0);
    EXPECT_GT(dy - 36, -640.0);
    for (const QJsonObject& l : lines)
        EXPECT_LE(test::XY(l["align_point"]).first, 100.0 + 800 + 100) << l["plain"].toString().toStdString();
    // soil classes: boxes
    QList<QJsonObject> cls = slice(2);
    const QList<QJsonObject> boxes = kinds(cls, "LWPOLYLINE");
    ASSERT_EQ(boxes.size(), 7);
    EXPECT_EQ(kinds(cls, "ELLIPSE").size(), 0);
    const QJsonArray p = boxes[0]["points"].toArray();
    EXPECT_EQ(test::XY(p[0]), std::make_pair(100.0, -1080.0));
    EXPECT_EQ(test::XY(p[2]), std::make_pair(150.0, -1130.0));
    EXPECT_EQ(boxes[0]["lineweight"].toInt() > 0, true);
    // grain sizes and shares: two titles and five pairs
    QList<QJsonObject> size = slice(3);
    ASSERT_EQ(size.size(), 2 + 10);
    EXPECT_EQ(size[0]["plain"].toString(), "Korngrößenbereich");
    EXPECT_EQ(size[7]["plain"].toString(), "Nebenanteile");
    EXPECT_EQ(test::XY(size[7]["align_point"]), std::make_pair(900.0, -1500.0));
    EXPECT_EQ(size[10]["plain"].toString(), "¯");
    // borehole types: 24 texts in two columns, six rows
    QList<QJsonObject> types = slice(4);
    ASSERT_EQ(types.size(), 24);
    EXPECT_EQ(types[0]["text"].toString(), "B");
    EXPECT_EQ(test::XY(types[0]["align_point"]), std::make_pair(100.0, -(2000.0 + 36 + 10)));
    EXPECT_EQ(types[1]["plain"].toString(), "-  Bohrung");
    EXPECT_EQ(types[23]["plain"].toString(), "-  Schwere Rammsonde");
    EXPECT_GT(test::XY(types[2]["align_point"]).first, 100.0 + 500);
}

} // namespace
} // namespace kv
