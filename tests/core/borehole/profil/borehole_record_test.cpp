/*
 * Checks what a TProfil looks like when stored. A borehole with many fields set is written, read
 * and written again, and both byte streams must agree; streams composed by OldRecord feed the
 * reader with earlier layouts, whose absent fields must come out as fixed fallbacks. Streams that
 * are cut short, or that hold a diagram side out of range, must end in EReadError. The last test
 * leaves the process: it saves a borehole to a file, runs the program at KVFILE_PATH on it and
 * looks into the dump and the rendered pictures.
 */
#include "borehole_fixture.h"

#include "core/foundation/file_format.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "platform/gdi/metafile/emf_player.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "support/old_borehole_record.h"
#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace kv;

namespace {

// Returns the bytes by value, so they outlive the local stream. The object stays with its caller
// and can be changed and recorded again.
std::vector<uint8_t> recordOf(TObject* Obj) {
    TMemoryStream s;
    WriteObjectToStream(Obj, s);
    return s.Data();
}

using test::OldRecord;

} // namespace

using BoreholeRecord = test::BoreholeTest;

// Equal bytes alone would also come out if writer and reader both left a field out. That is why
// single values are compared against the ones set here after the byte comparison.
TEST_F(BoreholeRecord, RoundTripOfTheNewestRecordByteForByte) {
    auto p = sampleBorehole();
    p->SetX(12.5);
    p->SetY(-3.25);
    p->SetRechts(3512345.5);
    p->SetHoch(5812345.25);
    p->SetDateText("03.02.2025");
    p->SetAnlage("Anlage <NR>");
    p->SetBearbeiter("Müller");
    p->SetEnclosureForm("Bohrung <NAME>");
    p->SetBoreholeType(btBKB);
    p->SetShowSchlagzahl(true);
    p->SetPenetrationDiagramType(spLeft);
    p->SetPenetrationDistance(150);
    p->SetShowStratigraphie(true);
    p->SetStratDepthWidth(-80);
    p->SetNeigung("90°");
    p->SetVerfahren("Rammkernbohrung");
    p->SetDurchmesser("146 mm");
    p->SetStratigraphieDatei("KV7STRATIGRAPHIE.KVS");
    p->SetWellDistance(140);
    TDescOpt o{};
    o[lfColor] = o[lfSoilClass] = true;
    p->SetDescOpt(o);
    auto* d = static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
    d->SetBlows(0, 4);
    d->SetBlows(12, 23);
    const int32_t w = p->SignWidthLeft();
    // The default of -1 means that no second depth is set; 0 and above are passed on. release()
    // gives up the unique_ptr's hold, so from then on the pointer belongs to the list.
    auto add = [&](std::unique_ptr<TSpecialSymbol> s, double snd = -1) {
        if (snd >= 0) s->SetSndDepth(snd);
        p->SpSymbols()->Add(s.release());
    };
    add(TWaterlevelSymbol::CreateWithValues(1.8, 100, w, 0));
    add(TSampleSymbol::CreateWithValues(3.0, 100, w, 0), 2.8);
    add(TInklinSymbol::CreateWithValues(3.5, 100, w, 0));
    add(TCored::CreateWithValues(0.4, 100, w, 0), 2.0);
    add(TConsistenceSymbol::CreateWithValues(4.0, 100, w, 0), 6.2);
    add(TFreeText::CreateWithValues(1.0, 100, 500, 0));
    add(TSPTSymbol::CreateWithValues(5.0, 100, w, 0));
    add(TWetSymbol::CreateWithValues(2.0, 100, w, 0), 2.5);
    add(TFracSymbol::CreateWithValues(5.5, 100, w, 0), 6.0);
    add(TDensitySymbol::CreateWithValues(0.4, 100, w, 0), 2.5);
    add(TWeatheringSymbol::CreateWithValues(5.0, 100, w, 0), 6.1);
    auto chart = std::make_unique<TKVChart>();
    chart->SetText("0.5;12,2.0;30,4.5;18");
    chart->SetSndText("Spitzendruck");
    p->SpSymbols()->Add(chart.release());
    {
        // The folder lives just for this block. Its file is gone before the borehole is recorded,
        // so what the record holds of the note must come from the item itself.
        QTemporaryDir dir;
        const QString note = dir.filePath("notiz.txt");
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Bohrmeister: Schicht 3 stark wasserführend");
        // Closing flushes the text to disk; InsertFromFile opens the file by its path and could
        // otherwise find it empty.
        f.close();
        auto ole = std::make_unique<TOLEItem>();
        ASSERT_EQ(ole->InsertFromFile(note), 1);
        p->SpSymbols()->Add(ole.release());
    }
    // The symbols went in at 1.8, 3.0, 3.5, 0.4 and so on. The list is sorted and the items are
    // updated before the first bytes are taken, so the record shows the settled state.
    p->SpSymbols()->Resort();
    p->UpdateItems();

    const std::vector<uint8_t> first = recordOf(p.get());
    TMemoryStream in(first);
    std::unique_ptr<TProfil> q = ReadObjectAs<TProfil>(in);
    // The reader must use up exactly what the writer produced. A byte left over would mean a field
    // at the end that is written but not read.
    EXPECT_EQ(in.Position(), in.Size());
    EXPECT_EQ(test::ToHex(recordOf(q.get())), test::ToHex(first));

    EXPECT_EQ(q->NumLayers(), 4);
    // Eleven symbols through add, then the chart and the OLE item: 11 + 1 + 1 = 13.
    EXPECT_EQ(q->SymbolCount(), 13);
    EXPECT_EQ(q->Name(), "B 1");
    EXPECT_EQ(q->BoreholeType(), btBKB);
    EXPECT_EQ(q->PenetrationDiagramType(), spLeft);
    EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(q->Schlagzahldiagramm())->Blows(12), 23);
    EXPECT_EQ(q->DescOpt(), o);
    EXPECT_EQ(q->Bearbeiter(), "Müller");
    EXPECT_EQ(q->StratDepthWidth(), -80);
    EXPECT_EQ(q->WellDistance(), 140);
    EXPECT_DOUBLE_EQ(q->Rechts(), 3512345.5);
    // the loaded borehole binds its parts
    q->SetFPAltitude(50);
    // The altitude was set on the borehole after loading, so a layer can show 50 only if it is
    // tied to the loaded borehole.
    EXPECT_DOUBLE_EQ(q->Layer(2)->BenchmarkProfil(), 50);
    for (int i = 0; i < q->SymbolCount(); ++i)
        if (q->SpSymbols()->Items(i)->ClassName() == "TWaterlevelSymbol")
            EXPECT_DOUBLE_EQ(q->SpSymbols()->DrawItem(i)->BenchmarkProfil(), 50);
    // The same tie in the other direction: the offset is set on the diagram and read from the
    // borehole, so the loaded diagram must know its owner.
    q->SetPenetrationDiagramType(spRight);
    q->Schlagzahldiagramm()->SetXUserOffSet(77);
    EXPECT_EQ(q->PenetrationDistance(), 77);
    // a clone is the same borehole
    std::unique_ptr<TObject> c = CloneObject(q.get());
    // Compared with a fresh record of q and not with the first bytes, because the altitude, the
    // diagram's side and its offset have been changed since.
    EXPECT_EQ(test::ToHex(recordOf(c.get())), test::ToHex(recordOf(q.get())));
}

// Runs one set of expectations over eight layouts. r.at(major, minor) tells whether the layout
// under test already has the fields of that version, and so picks between the stored value and the
// fallback.
TEST_F(BoreholeRecord, OlderLayouts) {
    struct Case {
        uint16_t major, minor;
    };
    for (Case v : {Case{2, 0}, {3, 0}, {5, 0}, {6, 0}, {6, 4}, {6, 5}, {6, 7}, {7, 0}}) {
        SCOPED_TRACE(testing::Message() << v.major << "." << v.minor);
        OldRecord r(v.major, v.minor);
        r.record(0, btBK);
        std::unique_ptr<TProfil> p = r.read();
        EXPECT_EQ(p->SignWidthLeft(), 210);
        EXPECT_EQ(p->GroupWidth(), 90);
        EXPECT_DOUBLE_EQ(p->Hoch(), 5800000);
        EXPECT_FALSE(p->ShowAltitude());
        EXPECT_EQ(p->DateText(), "12.03.1999");
        EXPECT_EQ(p->Bearbeiter(), "Meier");
        EXPECT_EQ(p->Nr(), 42);
        EXPECT_TRUE(p->ShowSchlagzahl());
        EXPECT_EQ(p->PenetrationDistance(), 120);
        EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm())->Blows(3), 17);
        EXPECT_TRUE(p->ShowPileOnly());
        EXPECT_TRUE(WellSketchVisible(p->Ausbau()));
        EXPECT_EQ(p->TextDistLeft(), 0);
        // Of the versions listed only 2.0 takes the else branch. Its class width falls back to 0
        // and its baseline width to 100, and its type does not come from the btBK passed to
        // record.
        if (r.at(3, 0)) {
            EXPECT_EQ(p->BoreholeType(), btBK);
            EXPECT_EQ(p->ClassWidth(), 80);
            EXPECT_EQ(p->BaselineWidth(), 70);
            EXPECT_EQ(p->EnclosureFormTemplate(), "Bohrprofil <NAME>");
            EXPECT_TRUE(p->WLWithPD());
            EXPECT_TRUE(p->OLEItemWithPD());
        } else {
            EXPECT_EQ(p->BoreholeType(), btTrailPit); // IsDrilled 0
            EXPECT_EQ(p->ClassWidth(), 0);
            EXPECT_EQ(p->BaselineWidth(), 100);
        }
        // The later fields arrive step by step. A 6.5 record, for example, gives "Rammkern" and
        // "eigen.kvs" but still the fallback well distance of 100, while 7.0 gives 130 and a depth
        // width of -60.
        EXPECT_EQ(p->ShowStratigraphie(), r.at(6, 0));
        EXPECT_EQ(p->StratPos(), r.at(6, 0) ? 400 : 0);
        EXPECT_EQ(p->DescOpt()[1], r.at(6, 0));
        EXPECT_EQ(p->Verfahren(), r.at(6, 4) ? "Rammkern" : "");
        EXPECT_EQ(p->StratigraphieDatei(), r.at(6, 5) ? "eigen.kvs" : "");
        EXPECT_EQ(p->WellDistance(), r.at(6, 8) ? 130 : 100);
        EXPECT_EQ(p->StratDepthWidth(), r.at(7, 0) ? -60 : 0);
    }
    // In a 2.0 record the drilled flag decides the type: 0 gave btTrailPit in the loop above, 1
    // gives btBorehole here.
    OldRecord drilled(2, 0);
    drilled.record(1, 0);
    EXPECT_EQ(drilled.read()->BoreholeType(), btBorehole);
}

// 11 is the last type taken as it stands; from 12 on the reader falls back to btBorehole. 127 and
// 128 lie on either side of the sign bit: read as a signed byte, 128 would be -128 and 255 would
// be -1, and a check against the upper end alone would let them pass.
TEST_F(BoreholeRecord, TypesBeyondTheLastReadAsBorehole) {
    for (int type : {11, 12, 100, 127, 128, 200, 255}) {
        OldRecord r(7, 1);
        r.record(0, static_cast<uint8_t>(type));
        EXPECT_EQ(r.read()->BoreholeType(), type == 11 ? btDPH : btBorehole) << type;
    }
}

// Composes the record field by field, so the order of the calls is the layout itself. One value
// too many or too few would shift all that follows it.
TEST_F(BoreholeRecord, VersionOneRecords) {
    for (uint16_t minor : {2, 5}) {
        SCOPED_TRACE(minor);
        OldRecord r(1, minor);
        // The first and third of these numbers are read back below as the left sign width, 190,
        // and the group width, 80; the second of the two doubles is Y.
        r.i16(190);
        r.i16(40);
        r.i16(80);
        r.f64(7);
        r.f64(8);
        r.b(0); // a trial pit
        // Two flags and the date exist only in minor version 5. For minor 2 they must be left out
        // here, and the checks at the end expect altitude and scale shown and an empty date
        // instead.
        if (minor == 5) {
            r.b(0);
            r.b(1);
            r.shortStr("01.06.95");
        }
        r.column();
        r.emptyList(true);
        r.sketch();
        r.b(1);
        r.b(spRight);
        r.i16(90);
        r.diagram();
        r.emptyList(false); // the title-sheet list of that version
        // The closing flag, again in minor 5 only, comes back as ShowPileOnly; without it the
        // value is false.
        if (minor == 5) r.b(1);
        std::unique_ptr<TProfil> p = r.read();
        EXPECT_EQ(p->SignWidthLeft(), 190);
        EXPECT_EQ(p->GroupWidth(), 80);
        EXPECT_DOUBLE_EQ(p->Y(), 8);
        EXPECT_EQ(p->BoreholeType(), btTrailPit);
        EXPECT_EQ(p->PenetrationDistance(), 90);
        EXPECT_EQ(static_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm())->Blows(3), 17);
        EXPECT_EQ(p->BaselineWidth(), 100);
        EXPECT_EQ(p->ClassWidth(), 0);
        if (minor == 5) {
            EXPECT_FALSE(p->ShowAltitude());
            EXPECT_EQ(p->DateText(), "01.06.95");
            EXPECT_TRUE(p->ShowPileOnly());
        } else {
            EXPECT_TRUE(p->ShowAltitude());
            EXPECT_TRUE(p->ShowScale());
            EXPECT_EQ(p->DateText(), "");
            EXPECT_FALSE(p->ShowPileOnly());
        }
    }
}

TEST_F(BoreholeRecord, DamagedRecordsFailCleanly) {
    auto p = sampleBorehole();
    std::vector<uint8_t> bytes = recordOf(p.get());
    // cut anywhere: a read error, never a crash
    for (size_t n : {size_t(5), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        TMemoryStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        EXPECT_THROW(ReadObjectFromStream(in), EReadError) << n;
    }
    // a side of the blow-count diagram beyond the three
    OldRecord r(7, 1);
    // Has to be set before record() is called, since that call writes the side into the stream.
    r.side = 3;
    r.record(0, 0);
    TMemoryStream in(r.s.Data());
    // Load is called on an existing object, whereas the cut records above go through
    // ReadObjectFromStream, which creates the object itself.
    TProfil blank{TBlank{}};
    EXPECT_THROW(blank.Load(in), EReadError);
}

TEST_F(BoreholeRecord, KvfileRendersTheLogAndDumpsIt) {
    auto p = sampleBorehole();
    p->SpSymbols()->Add(TWaterlevelSymbol::CreateWithValues(1.8, 100, p->SignWidthLeft(), 0).release());
    p->UpdateItems();
    QTemporaryDir dir;
    const QString file = dir.filePath("bohrung.kvo");
    {
        // The block closes the stream before the other process opens the file; without it the tail
        // of the data might not have reached the disk.
        TFileStream s(file, TFileStream::fmCreate);
        WriteObjectToStream(p.get(), s);
    }
    // Runs the program once and returns its standard output as text. The variable goes into a copy
    // of the environment, so the test's own stays as it was. The exit code is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    auto run = [](const QStringList& args) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KV_SHIPPED_DATA", KV_DATA_DIR);
        proc.setProcessEnvironment(env);
        proc.start(KVFILE_PATH, args);
        EXPECT_EQ(kv::test::ExitCodeOf(proc, 60000), 0) << proc.readAllStandardError().toStdString();
        return QString::fromUtf8(proc.readAllStandardOutput());
    };
    const QString dump = run({"dump", file});
    EXPECT_TRUE(dump.contains("TProfil")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Name = \"B 1\"")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Schlagzahldiagramm")) << dump.toStdString();
    // The name steers the run twice: a leading "screen" adds the --screen switch, and the ending
    // picks the checks made on the result.
    for (const char* out : {"paper.png", "screen.png", "paper.pdf", "screen.pdf", "paper.emf", "paper.wmf"}) {
        const QString path = dir.filePath(out);
        QStringList args{"render", file, "--out", path};
        if (QString(out).startsWith("screen")) args << "--screen";
        run(args);
        ASSERT_TRUE(QFile::exists(path)) << out;
        if (path.endsWith(".png")) {
            QImage img(path);
            ASSERT_FALSE(img.isNull());
            test::SavePicture(img, QString("kvfile_") + QString(out).section('.', 0, 0));
            // the log is there: dark pixels in the middle of the picture (the column's frame and texts)
            int dark = 0;
            // Counts over the middle half of the height; in a picture 800 pixels high these are
            // rows 200 to 599. Lightness runs from 0 to 255, so below 100 is clearly dark.
            for (int y = img.height() / 4; y < img.height() * 3 / 4; ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (QColor(img.pixel(x, y)).lightness() < 100) ++dark;
            EXPECT_GT(dark, 500) << out;
        } else if (path.endsWith(".emf")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray emf = f.readAll();
            QImage img = test::BlankImage(1300, 900);
            test::TEmfSummary sum;
            {
                TPainterCanvas c(&img);
                // The mode is set first because GDI ignores extents in modes with a fixed scale.
                // 254 units then map to 192 pixels, so 1270 units become 960.
                c.SetMapMode(MM_ANISOTROPIC);
                c.SetWindowExtEx(254, 254);
                c.SetViewportExtEx(192, 192);
                sum = test::PlayEmf(emf, c);
            }
            test::SavePicture(img, "kvfile_emf");
            EXPECT_TRUE(sum.HasEof);
            EXPECT_TRUE(sum.Texts.contains("B 1"));
            EXPECT_TRUE(sum.Texts.contains("Höhenmaßstab 1:100"));
            // the program prints with its user's decimal separator
            EXPECT_TRUE(sum.Texts.contains(QStringLiteral("6") + TFormatSettings::User().DecimalSeparator + QStringLiteral("20 m")));
            EXPECT_GT(sum.Shapes, 50);
        } else if (path.endsWith(".wmf")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray wmf = f.readAll();
            EXPECT_TRUE(wmf.startsWith(QByteArray::fromHex("d7cdc69a"))); // placeable
            // The text is kept here with one byte per character: ö is F6 and ß is DF. A search for
            // the UTF-8 form would not find it.
            EXPECT_TRUE(wmf.contains(QByteArray("H\xf6henma\xdfstab 1:100")));
            EXPECT_TRUE(wmf.endsWith(QByteArray::fromHex("030000000000"))); // the end record
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(5).startsWith("%PDF")) << out;
        }
    }
}
