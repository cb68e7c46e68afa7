// Embedded objects: the stored container data kept byte for byte, the compound documents they are
// saved in, the cached picture or the placeholder, opening the content and embedding files.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/ole_item.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/inspector.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace kv {
namespace {

void put32(QByteArray& D, qsizetype Pos, uint32_t V) {
    qToLittleEndian<uint32_t>(V, D.data() + Pos);
}
QByteArray le32(uint32_t V) {
    QByteArray b(4, '\0');
    put32(b, 0, V);
    return b;
}
QByteArray ansi(const char* S) {
    return le32(uint32_t(strlen(S) + 1)) + QByteArray(S) + QByteArray(1, '\0');
}

/// A cached picture of 2 x 2 red pixels for a 120 x 80 mm object.
QByteArray presentation() {
    QByteArray dib = le32(40) + le32(2) + le32(2);
    dib += QByteArray("\x01\x00\x18\x00", 4) + le32(0) + le32(16) + le32(0) + le32(0) + le32(0) + le32(0);
    for (int row = 0; row < 2; ++row)
        dib += QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00", 8);
    return le32(0xFFFFFFFF) + le32(8) + le32(4) + le32(1) + le32(0xFFFFFFFF) + le32(0) + le32(0) +
           le32(12000) + le32(8000) + le32(uint32_t(dib.size())) + dib;
}

QByteArray compObj() {
    return QByteArray(28, '\0') + ansi("Microsoft Excel-Arbeitsblatt") + le32(0) + ansi("Excel.Sheet.8");
}

/// A compound document as the objects of other programs save themselves: both streams small, so
/// they live in the mini stream. Sectors: 0 FAT, 1 directory, 2 mini FAT, 3.. the mini stream.
QByteArray handMadeStorage() {
    const QByteArray a = compObj(), b = presentation();
    auto miniSectors = [](qsizetype n) { return uint32_t((n + 63) / 64); };
    const uint32_t na = miniSectors(a.size()), nb = miniSectors(b.size());
    QByteArray mini = a + QByteArray(na * 64 - a.size(), '\0') + b + QByteArray(nb * 64 - b.size(), '\0');
    const uint32_t miniSectorsTotal = uint32_t(mini.size() / 512 + (mini.size() % 512 ? 1 : 0));
    mini.append(QByteArray(miniSectorsTotal * 512 - mini.size(), '\0'));
    QByteArray f(512 * (4 + miniSectorsTotal), '\0');
    f.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    f[0x1A] = 3;
    f[0x1C] = '\xFE';
    f[0x1D] = '\xFF';
    f[0x1E] = 9;
    f[0x20] = 6;
    put32(f, 0x2C, 1);
    put32(f, 0x30, 1);
    put32(f, 0x38, 4096);
    put32(f, 0x3C, 2);
    put32(f, 0x40, 1);
    put32(f, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        put32(f, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // FAT
    QByteArray fat(512, '\xFF');
    put32(fat, 0, 0xFFFFFFFD);
    put32(fat, 4, 0xFFFFFFFE);
    put32(fat, 8, 0xFFFFFFFE);
    for (uint32_t i = 0; i < miniSectorsTotal; ++i)
        put32(fat, 4 * (3 + i), i + 1 < miniSectorsTotal ? 4 + i : 0xFFFFFFFE);
    f.replace(512, 512, fat);
    // directory: root (child 2), "\1CompObj" (1), "\2OlePres000" (2, left sibling 1)
    QByteArray dir(512, '\0');
    auto entry = [&](int i, const QString& name, char type, uint32_t left, uint32_t child, uint32_t start,
                     uint32_t size) {
        const qsizetype e = i * 128;
        for (int c = 0; c < name.size(); ++c)
            qToLittleEndian<uint16_t>(name[c].unicode(), dir.data() + e + 2 * c);
        qToLittleEndian<uint16_t>(uint16_t((name.size() + 1) * 2), dir.data() + e + 0x40);
        dir[e + 0x42] = type;
        put32(dir, e + 0x44, left);
        put32(dir, e + 0x48, 0xFFFFFFFF);
        put32(dir, e + 0x4C, child);
        put32(dir, e + 0x74, start);
        put32(dir, e + 0x78, size);
    };
    entry(0, "Root Entry", 5, 0xFFFFFFFF, 2, 3, uint32_t(mini.size()));
    entry(1, "\001CompObj", 2, 0xFFFFFFFF, 0xFFFFFFFF, 0, uint32_t(a.size()));
    entry(2, "\002OlePres000", 2, 1, 0xFFFFFFFF, na, uint32_t(b.size()));
    put32(dir, 3 * 128 + 0x44, 0xFFFFFFFF);
    put32(dir, 3 * 128 + 0x48, 0xFFFFFFFF);
    put32(dir, 3 * 128 + 0x4C, 0xFFFFFFFF);
    f.replace(1024, 512, dir);
    // mini FAT
    QByteArray minifat(512, '\xFF');
    for (uint32_t i = 0; i < na + nb; ++i)
        put32(minifat, 4 * i, (i + 1 == na || i + 1 == na + nb) ? 0xFFFFFFFE : i + 1);
    f.replace(1536, 512, minifat);
    f.replace(2048, mini.size(), mini);
    return f;
}

/// The item's record as a file holds it.
std::vector<uint8_t> record(const QByteArray& Data, int32_t Aspect) {
    TMemoryStream m;
    m.WriteDouble(0.0);
    m.WriteDouble(0.0);
    for (int32_t v : {10, 20, 30, 40, 50})
        m.WriteInt32(v);
    m.WriteInt32(350);
    m.WriteInt32(120);
    m.WriteInt32(1200);
    m.WriteInt32(800);
    m.WriteByte(0);
    m.WriteByte(1);
    m.WriteInt32(TOLEItem::ContainerMark);
    m.WriteInt32(Aspect);
    m.WriteInt32(int32_t(Data.size()));
    m.WriteBuffer(Data.constData(), Data.size());
    return m.Data();
}

struct OpenHook {
    QString File;
    QByteArray Content;
    OpenHook() {
        SetOleOpenHook([this](const QString& F) {
            File = F;
            QFile f(F);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            Content = f.readAll();
            return true;
        });
    }
    ~OpenHook() {
        SetOleOpenHook({});
        if (!File.isEmpty()) QDir(QFileInfo(File).path()).removeRecursively();
    }
};

TEST(OleItem, RecordSurvivesLoadAndSaveByteForByte) {
    for (const QByteArray& data :
         {handMadeStorage(), QByteArray("kein Verbunddokument, nur Bytes\x00\x01\x02", 34)}) {
        for (int32_t aspect : {TOLEItem::AspectContent, TOLEItem::AspectIcon}) {
            const std::vector<uint8_t> bytes = record(data, aspect);
            TMemoryStream in(bytes);
            TOLEItem item{TBlank{}};
            item.Load(in);
            EXPECT_EQ(in.Position(), in.Size());
            EXPECT_EQ(item.Position(), (TPoint{350, 120}));
            EXPECT_EQ(item.Width(), 1200);
            EXPECT_EQ(item.Height(), 800);
            EXPECT_TRUE(item.DoPrint());
            EXPECT_FALSE(item.KeepRatio());
            EXPECT_EQ(item.DrawAspect(), aspect);
            TMemoryStream out;
            item.Store(out);
            EXPECT_EQ(out.Data(), bytes);
        }
    }
    // through the class registry, as a project's list stores it
    TMemoryStream in(record(handMadeStorage(), 1));
    TOLEItem item{TBlank{}};
    item.Load(in);
    TMemoryStream m;
    WriteObjectToStream(&item, m);
    m.SetPosition(0);
    std::unique_ptr<TObject> o = ReadObjectFromStream(m);
    auto* back = dynamic_cast<TOLEItem*>(o.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->StorageData(), handMadeStorage());
    EXPECT_EQ(back->ObjectTypeName(), "Microsoft Excel-Arbeitsblatt");
}

TEST(OleItem, DamagedRecordsAndEmptyContainers) {
    std::vector<uint8_t> bytes = record(handMadeStorage(), 1);
    std::vector<uint8_t> badMark = bytes;
    badMark[36 + 18] = 'X';
    TMemoryStream m1(badMark);
    TOLEItem a{TBlank{}};
    try {
        a.Load(m1);
        ADD_FAILURE() << "a wrong mark was read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Ungültiges Stream-Format");
    }
    // a size beyond the stream or below 0 is refused before anything is allocated
    for (int32_t size : {-1, 0x7FFFFFFF}) {
        std::vector<uint8_t> b = bytes;
        qToLittleEndian<int32_t>(size, b.data() + 36 + 18 + 8);
        TMemoryStream m(b);
        TOLEItem x{TBlank{}};
        EXPECT_THROW(x.Load(m), EReadError) << size;
    }
    // a damaged compound document is kept as it is and shown as a placeholder
    QByteArray cut = handMadeStorage().left(1600);
    EXPECT_THROW(ReadCompoundStreams(cut), EReadError);
    TMemoryStream m2(record(cut, 1));
    TOLEItem c{TBlank{}};
    c.Load(m2);
    EXPECT_EQ(c.ObjectTypeName(), "OLE-Objekt");
    EXPECT_TRUE(c.Preview().isNull());
    EXPECT_TRUE(c.VerbList().isEmpty());
    TMemoryStream out;
    c.Store(out);
    EXPECT_EQ(out.Data(), record(cut, 1));
    // an item without an object cannot be saved
    TOLEItem empty;
    TMemoryStream e;
    EXPECT_THROW(empty.Store(e), EWriteError);
}

TEST(OleItem, CachedPictureTypeAndOpening) {
    TMemoryStream in(record(handMadeStorage(), 1));
    TOLEItem item{TBlank{}};
    item.Load(in);
    EXPECT_EQ(item.ObjectTypeName(), "Microsoft Excel-Arbeitsblatt");
    ASSERT_FALSE(item.Preview().isNull());
    EXPECT_EQ(item.Preview().size(), QSize(2, 2));
    EXPECT_EQ(item.Preview().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(item.Extent(), (TSize{12000, 8000}));
    EXPECT_EQ(item.VerbList(), QStringList{"Öffnen"});

    // the inspector: sizes in mm with the natural size in the hints; entering values
    TInspectorBar bar(2, 8);
    item.SetupPanel(&bar);
    TInspectorPanel* p = bar.Panel(0);
    EXPECT_EQ(p->Caption, "OLE-Objekt");
    EXPECT_EQ(p->Item(0)->TextValue, "12");
    EXPECT_EQ(p->Item(1)->TextValue, "35");
    EXPECT_EQ(p->Item(2)->TextValue, "120");
    EXPECT_EQ(p->Item(3)->TextValue, "80");
    EXPECT_EQ(p->Item(2)->Hint, "Breite des Objekts Originalgröße 120 mm x 80 mm");
    EXPECT_EQ(p->Item(3)->Hint, "Höhe des Objekts Originalgröße 120 mm x 80 mm");
    EXPECT_EQ(p->Item(4)->PropertyType, ptButton);
    EXPECT_EQ(p->VisibleItemCount(), 5);
    EXPECT_FALSE(bar.Panel(1)->Visible);
    p->Item(1)->TextValue = "35";
    p->Item(0)->TextValue = "7";
    p->Item(2)->TextValue = "60";
    p->Item(3)->TextValue = "x";
    item.ReadPanel(&bar);
    EXPECT_EQ(item.Position(), (TPoint{350, 70}));
    EXPECT_EQ(item.Width(), 600);
    EXPECT_EQ(item.Height(), 800);

    // opening: without the desktop's hook nothing happens; with it the workbook goes out as .xls
    EXPECT_FALSE(item.Activate());
    {
        OpenHook hook;
        EXPECT_TRUE(item.Activate());
        EXPECT_TRUE(hook.File.endsWith(".xls"));
        EXPECT_EQ(hook.Content, handMadeStorage());
        QDir(QFileInfo(hook.File).path()).removeRecursively();
        hook.File.clear();
        EXPECT_FALSE(item.DoVerb(1)); // the object's other verbs are not available
        EXPECT_TRUE(hook.File.isEmpty());
    }
}

TEST(OleItem, EmbeddingAFile) {
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    const QString file = dir.filePath("bohrkern.png");
    ASSERT_TRUE(picture.save(file));
    TOLEItem item;
    EXPECT_EQ(item.InsertFromFile(dir.filePath("fehlt.png")), 2);
    EXPECT_TRUE(item.IsEmpty());
    ASSERT_EQ(item.InsertFromFile(file), 1);
    EXPECT_EQ(item.ObjectTypeName(), "Paket: bohrkern.png");
    EXPECT_EQ(item.Preview().pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(item.Width(), 105); // 40 pixels at 96 per inch: 10.58 mm
    EXPECT_EQ(item.Height(), 52);
    const QMap<QString, QByteArray> streams = ReadCompoundStreams(item.StorageData());
    EXPECT_EQ(streams.keys(), QStringList{"\001Ole10Native"});

    // it survives its record, and opening hands out the file under its own name
    TMemoryStream m;
    item.Store(m);
    m.SetPosition(0);
    TOLEItem back{TBlank{}};
    back.Load(m);
    EXPECT_EQ(back.StorageData(), item.StorageData());
    OpenHook hook;
    ASSERT_TRUE(back.Edit() == 1);
    EXPECT_EQ(QFileInfo(hook.File).fileName(), "bohrkern.png");
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(hook.Content, original.readAll());
    // no object chooser without the widget library
    EXPECT_EQ(item.InsertNew(), 2);
}

TEST(OleItem, CompoundFilesOfAnySize) {
    // a stream large enough that the FAT needs more sectors than the header lists
    QByteArray big(9 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); i += 4093)
        big[i] = char(i % 251);
    const QMap<QString, QByteArray> in{{"gross", big}, {"klein", QByteArray("abc")}, {"", QByteArray()}};
    const QByteArray doc = WriteCompoundFile(in, QByteArray(16, '\x11'));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(doc.constData() + 0x48), 1u); // one DIFAT sector
    const QMap<QString, QByteArray> out = ReadCompoundStreams(doc);
    EXPECT_EQ(out.keys(), in.keys());
    EXPECT_EQ(out["gross"], big);
    EXPECT_EQ(out["klein"], QByteArray("abc") + QByteArray(4093, '\0')); // small streams come back padded
    EXPECT_EQ(out[""].size(), 4096);
    EXPECT_THROW(ReadCompoundStreams(QByteArray(600, 'x')), EReadError);
}

TEST(OleItem, DefaultsAndContainers) {
    TOLEItem a, b, c;
    EXPECT_EQ(a.Width(), 500);
    EXPECT_EQ(a.Height(), 500);
    EXPECT_EQ(a.Position(), (TPoint{0, 0}));
    EXPECT_TRUE(a.DoPrint());
    EXPECT_FALSE(a.KeepRatio());
    EXPECT_TRUE(a.IsEmpty());
    const int n = a.ContainerName().mid(12).toInt();
    EXPECT_TRUE(a.ContainerName().startsWith("KoralVistOLE"));
    EXPECT_EQ(c.ContainerName(), QString("KoralVistOLE%1").arg(n + 2));
    a.SetWidth(900); // the size changes only through its own operations
    EXPECT_EQ(a.Width(), 500);
    a.SetDrawRect(Rect(40, 60, 0, 0));
    EXPECT_EQ(a.DrawRect(), Rect(40, 60, 540, 560));
    EXPECT_EQ(a.PasteFromClipboard(), 2);
    TInspectorBar bar(2, 8);
    a.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Item(2)->Hint, "Breite des Objekts");
}

TEST(OleItem, PictureOrPlaceholder) {
    TMemoryStream in(record(handMadeStorage(), 1));
    TOLEItem shown{TBlank{}};
    shown.Load(in);
    TMemoryStream in2(record(QByteArray("fremd"), 1));
    TOLEItem other{TBlank{}};
    other.Load(in2);
    other.SetPosition(TPoint{-50, 0});
    other.SetSize(250, 100);
    QImage img = test::BlankImage(420, 200);
    {
        TPainterCanvas c(&img);
        c.Font().Height = -16;
        shown.Draw(TPoint{0, 0}, c);
        other.Draw(TPoint{50, 50}, c);
    }
    QImage screen = test::BlankImage(420, 200);
    {
        TDirect2DCanvas c(&screen);
        c.BeginDraw();
        shown.Draw(c);
        other.Draw(c);
        c.EndDraw();
    }
    test::SavePicture(img, "ole_paper");
    test::SavePicture(screen, "ole_screen");
    // the cached picture stretched over the item from (350, 120)
    EXPECT_EQ(img.pixel(360, 130), qRgb(255, 0, 0));
    // the placeholder: its frame and its type name
    EXPECT_EQ(img.pixel(0, 100), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(100, 50), qRgb(0, 0, 0));
    int dark = 0;
    for (int y = 60; y < 140; ++y)
        for (int x = 20; x < 230; ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(screen.pixel(int(MM10ToDIP(400)), int(MM10ToDIP(200))), qRgb(255, 0, 0));
    TDrawItem* hit = nullptr;
    EXPECT_EQ(shown.D2IsHit({MM10ToDIP(400), MM10ToDIP(200)}, {}, hit), cpInSpecial);
}

} // namespace
} // namespace kv
