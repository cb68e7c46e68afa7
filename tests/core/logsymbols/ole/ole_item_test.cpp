// Embedded objects: the stored container data kept byte for byte, the compound documents they are
// saved in, the cached picture, icon or placeholder, embedding files and pictures of the clipboard,
// copying, opening and saving the content, and changes to the opened content taken back.

#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/logsymbols/ole_item.h"
#include "platform/clipboard/clipboard.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/inspector_edits.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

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
    for (const QByteArray& data : {handMadeStorage(), WriteCompoundFile({{"Contents", "abc"}})}) {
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
    // a damaged compound document, or data that is none, is refused with the reader's reason
    const QByteArray cut = handMadeStorage().left(1600);
    for (const QByteArray& data : {cut, QByteArray("kein Verbunddokument, nur Bytes\x00\x01\x02", 34)}) {
        TMemoryStream m(record(data, 1));
        TOLEItem c{TBlank{}};
        try {
            c.Load(m);
            ADD_FAILURE() << "damaged object data was read";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().startsWith("Beschädigte Objektdaten: ")) << e.Message().toStdString();
        }
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_TRUE(c.VerbList().isEmpty());
        EXPECT_TRUE(c.ExtractContent().isEmpty()); // nothing of it reaches the disk
    }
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
    EXPECT_EQ(item.VerbList(), (QStringList{"Öffnen", "Speichern unter..."}));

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
    test::MarkAllEdited(bar);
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
        EXPECT_FALSE(item.DoVerb(1)); // no file dialog without the widget library
        EXPECT_FALSE(item.DoVerb(2));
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
    SetClipboardBackend(NewMemoryClipboard());
    EXPECT_EQ(a.PasteFromClipboard(), 2);
    EXPECT_EQ(a.PasteSpecialClipboard(), 2);
    SetClipboardBackend(nullptr);
    TInspectorBar bar(2, 8);
    a.SetupPanel(&bar);
    EXPECT_EQ(bar.Panel(0)->Item(2)->Hint, "Breite des Objekts");
}

TEST(OleItem, PictureOrPlaceholder) {
    TMemoryStream in(record(handMadeStorage(), 1));
    TOLEItem shown{TBlank{}};
    shown.Load(in);
    TMemoryStream in2(record(WriteCompoundFile({{"Contents", "fremd"}}), 1));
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


// --- the clipboard, the object's folder and changes brought back ---

QByteArray encoded(const QImage& Img, const char* Format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Img.save(&buf, Format)) << Format;
    return b;
}

/// A picture of 96 x 48 pixels at 96 dots per inch (25.4 x 12.7 mm), blue.
QImage bluePicture() {
    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

const QByteArray Svg = "<svg xmlns='http://www.w3.org/2000/svg' width='192' height='96'>"
                       "<rect width='192' height='96' fill='#00ff00'/></svg>";

struct ClipboardFixture : ::testing::Test {
    void SetUp() override { SetClipboardBackend(NewMemoryClipboard()); }
    void TearDown() override {
        SetClipboardBackend(nullptr);
        RegisterEditor("TOLEItem.PasteSpecial", {});
        SetOleSaveAsHook({});
        TOLEItem::ForgetContentChange();
    }
    static void put(const QString& Mime, const QByteArray& Data) { Clipboard().SetData(Mime, Data); }
    QTemporaryDir Dir;
};

TEST_F(ClipboardFixture, PicturesBecomeObjectsOfTheirNaturalSize) {
    struct Case {
        const char* Mime;
        QByteArray Data;
        const char* Name;
        TSize Size; // 1/10 mm
        QRgb Colour;
    };
    const Case cases[] = {{"image/png", encoded(bluePicture(), "PNG"), "Bild.png", {254, 127}, qRgb(0, 0, 255)},
                          {"image/jpeg", encoded(bluePicture(), "JPEG"), "Bild.jpg", {254, 127}, 0},
                          {"image/svg+xml", Svg, "Bild.svg", {508, 254}, qRgb(0, 255, 0)},
                          {"image/bmp", encoded(bluePicture(), "BMP"), "Bild.bmp", {254, 127}, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        Clipboard().Clear();
        put(c.Mime, c.Data);
        put("text/plain", "nur Text");
        TOLEItem item;
        ASSERT_EQ(item.PasteFromClipboard(), 1) << c.Mime;
        EXPECT_EQ(item.Content(), c.Data) << c.Mime; // byte for byte as the clipboard held it
        EXPECT_EQ(item.ContentName(), c.Name);
        EXPECT_EQ(item.DrawAspect(), TOLEItem::AspectContent);
        EXPECT_EQ((TSize{item.Width(), item.Height()}), c.Size) << c.Mime;
        ASSERT_FALSE(item.Preview().isNull()) << c.Mime;
        if (c.Colour) EXPECT_EQ(item.Preview().pixel(10, 10), c.Colour) << c.Mime;
        // the record holds a compound document the object is read back from
        TMemoryStream m;
        item.Store(m);
        m.SetPosition(0);
        TOLEItem back{TBlank{}};
        back.Load(m);
        EXPECT_EQ(back.Content(), c.Data);
    }
    // what is no picture of its type, or nothing embeddable, is not pasted
    Clipboard().Clear();
    put("image/png", "kein Bild");
    put("text/html", "<b>x</b>");
    EXPECT_EQ(OleClipboardOffers().size(), 1);
    TOLEItem none;
    EXPECT_EQ(none.PasteFromClipboard(), 2);
    EXPECT_TRUE(none.IsEmpty());
    Clipboard().Clear();
    EXPECT_TRUE(PasteOleItems(false).empty());
}

TEST_F(ClipboardFixture, FilesOfAFileListEachBecomeAnObject) {
    const QString a = Dir.filePath("notiz.txt"), b = Dir.filePath("bericht mit ä.pdf");
    test::WriteBytes(a, "Bohrgut in Kisten\n");
    test::WriteBytes(b, QByteArray("%PDF-1.4\n\x00\xff", 12));
    put("text/uri-list", QUrl::fromLocalFile(a).toEncoded() + "\r\n# Kommentar\r\nhttp://example.org/x.txt\r\n" +
                             QUrl::fromLocalFile(Dir.filePath("fehlt.txt")).toEncoded() + "\r\n" +
                             QUrl::fromLocalFile(Dir.path()).toEncoded() + "\r\n" +
                             QUrl::fromLocalFile(b).toEncoded() + "\r\n");
    put("image/png", encoded(bluePicture(), "PNG"));
    const QList<TOleClipboardOffer> offers = OleClipboardOffers();
    ASSERT_EQ(offers.size(), 3);
    EXPECT_EQ(offers[0].Caption, "Datei: notiz.txt");
    EXPECT_EQ(offers[1].Caption, "Datei: bericht mit ä.pdf");
    EXPECT_EQ(offers[2].Caption, "Bild (PNG)");

    // a paste: one object of each file, the second 5 mm further right and down; no picture
    std::vector<std::unique_ptr<TOLEItem>> items = PasteOleItems(false);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Content(), "Bohrgut in Kisten\n");
    EXPECT_EQ(items[1]->ContentName(), "bericht mit ä.pdf");
    EXPECT_EQ(items[1]->Content(), QByteArray("%PDF-1.4\n\x00\xff", 12));
    EXPECT_EQ(items[1]->Position(), (TPoint{50, 50}));
    // a file that is no picture shows as an icon with its name, at the icon's size
    EXPECT_EQ(items[0]->DrawAspect(), TOLEItem::AspectIcon);
    EXPECT_EQ(items[0]->Preview().size(), QSize(128, 112));
    EXPECT_EQ(items[0]->Width(), 338);
    int dark = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 0; x < 128; ++x)
            dark += qGray(items[0]->Preview().pixel(x, y)) < 128;
    EXPECT_GT(dark, 30) << "the name under the icon";

    // paste special: the offer chosen, or nothing when cancelled
    QStringList listed;
    int choose = 2;
    RegisterEditor("TOLEItem.PasteSpecial", [&](void* R) {
        auto* r = static_cast<TOlePasteSpecialRequest*>(R);
        listed.clear();
        for (const TOleClipboardOffer& o : r->Offers)
            listed << o.Caption;
        r->Chosen = choose;
        return choose >= 0 ? 1 : 2;
    });
    items = PasteOleItems(true);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(listed, (QStringList{"Datei: notiz.txt", "Datei: bericht mit ä.pdf", "Bild (PNG)"}));
    EXPECT_EQ(items[0]->ContentName(), "Bild.png");
    choose = -1;
    EXPECT_TRUE(PasteOleItems(true).empty());
    TOLEItem cancelled;
    EXPECT_EQ(cancelled.PasteSpecialClipboard(), 2);
    EXPECT_TRUE(cancelled.IsEmpty());
}

TEST_F(ClipboardFixture, CopyPutsTheContentWhereOtherProgramsTakeIt) {
    TOLEItem picture;
    ASSERT_EQ(picture.InsertContent("kern.jpg", encoded(bluePicture(), "JPEG")), 1);
    picture.CopyToClipboard();
    const QStringList formats = Clipboard().Formats();
    EXPECT_TRUE(formats.contains("text/uri-list"));
    EXPECT_EQ(Clipboard().GetData("image/jpeg"), picture.Content());
    const QImage png = QImage::fromData(*Clipboard().GetData("image/png"), "PNG");
    EXPECT_EQ(png.size(), QSize(96, 48));
    const QUrl url = QUrl::fromEncoded(Clipboard().GetData("text/uri-list")->trimmed());
    QFile file(url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), picture.Content());
    EXPECT_EQ(QFileInfo(file).fileName(), "kern.jpg");
    EXPECT_EQ(QFileInfo(file).path(), picture.ContentFolder());

    // a text file goes as its text, without a picture; an object without content puts nothing
    Clipboard().Clear();
    TOLEItem text;
    text.InsertContent("notiz.txt", "Grundwasser bei 2,4 m");
    text.CopyToClipboard();
    EXPECT_EQ(Clipboard().GetData("text/plain"), "Grundwasser bei 2,4 m");
    EXPECT_FALSE(Clipboard().GetData("image/png"));
    Clipboard().Clear();
    TOLEItem empty;
    empty.CopyToClipboard();
    EXPECT_TRUE(Clipboard().Formats().isEmpty());
}

/// A package object as other programs store it, its label naming a path.
QByteArray packageWithLabel(const QByteArray& Label, const QByteArray& Content) {
    QByteArray body = QByteArray("\x02\x00", 2) + Label + '\0' + Label + '\0' + QByteArray("\x00\x00\x03\x00", 4) +
                      le32(uint32_t(Label.size() + 1)) + Label + '\0' + le32(uint32_t(Content.size())) + Content;
    return WriteCompoundFile({{"\001Ole10Native", le32(uint32_t(body.size())) + body}});
}

TEST_F(ClipboardFixture, ContentGoesToAPrivateFolderAndChangesComeBack) {
    OpenHook hook;
    // a name from a project file is reduced to its last component
    TMemoryStream in(record(packageWithLabel("..\\..\\tmp/../x\\bohrung.png", encoded(bluePicture(), "PNG")), 1));
    TOLEItem item{TBlank{}};
    item.Load(in);
    ASSERT_TRUE(item.Activate());
    EXPECT_EQ(QFileInfo(hook.File).fileName(), "bohrung.png");
    const QString folder = item.ContentFolder();
    EXPECT_EQ(QFileInfo(hook.File).path(), folder);
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("koralvist-objekt-"));
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions()) << "for the user alone";
    // opened again: the same folder
    ASSERT_TRUE(item.Activate());
    EXPECT_EQ(item.ContentFolder(), folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"bohrung.png"});

    // unchanged: nothing comes back
    EXPECT_FALSE(item.RefreshItem());
    const uint64_t changes = TOLEItem::ContentChanges();
    // the desktop's program saves a red picture: content and cached picture follow, the size stays
    QImage red = bluePicture().scaled(48, 48);
    red.fill(qRgb(255, 0, 0));
    const QByteArray redPng = encoded(red, "PNG");
    test::WriteBytes(hook.File, redPng);
    const QByteArray before = item.StorageData();
    ASSERT_TRUE(item.RefreshItem());
    EXPECT_EQ(TOLEItem::ContentChanges(), changes + 1);
    EXPECT_EQ(item.Content(), redPng);
    EXPECT_EQ(item.Preview().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(item.Width(), 1200);
    EXPECT_EQ(ReadCompoundStreams(item.StorageData()).keys(), QStringList{"\001Ole10Native"});
    EXPECT_FALSE(item.RefreshItem()); // once only
    // undo: the old content back; the file as the program left it does not come back again
    EXPECT_TRUE(TOLEItem::UndoContentChange());
    EXPECT_EQ(item.StorageData(), before);
    EXPECT_EQ(item.Preview().pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_FALSE(TOLEItem::UndoContentChange());
    EXPECT_FALSE(item.RefreshItem());

    // "Speichern unter...": the content where the user chooses; cancelled: nothing
    const QString target = Dir.filePath("kopie.png");
    QString offered;
    SetOleSaveAsHook([&](const QString& Name) {
        offered = Name;
        return target;
    });
    ASSERT_TRUE(item.DoVerb(1));
    EXPECT_EQ(offered, "bohrung.png");
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), item.Content());
    SetOleSaveAsHook([](const QString&) { return QString(); });
    EXPECT_FALSE(item.DoVerb(1));

    // a change of an object freed meanwhile cannot be undone; its folder is gone with it
    {
        TOLEItem other;
        other.InsertContent("a.txt", "alt");
        ASSERT_TRUE(other.Activate());
        test::WriteBytes(hook.File, "neu");
        ASSERT_TRUE(other.RefreshItem());
        EXPECT_EQ(other.Content(), "neu");
        EXPECT_EQ(ReadCompoundStreams(other.StorageData()).value("\001Ole10Native").mid(4, 8),
                  QByteArray("\x02\x00" "a.txt\0", 8));
        hook.File = other.ContentFolder();
    }
    EXPECT_FALSE(QFileInfo::exists(hook.File));
    hook.File.clear();
    EXPECT_FALSE(TOLEItem::UndoContentChange());
}

// --- what an object holds ---

/// The messages shown while it lives.
struct RecordedMessages {
    RecordedMessages() {
        auto m = std::make_unique<THeadlessMessages>();
        Shown = m.get();
        FOld = SetMessageService(std::move(m));
    }
    ~RecordedMessages() { SetMessageService(std::move(FOld)); }
    THeadlessMessages* Shown = nullptr;

private:
    std::unique_ptr<IMessageService> FOld;
};

// A file larger than an object's record can hold is refused with its name and the limit, before a byte
// of it is read (the sparse files below would take gigabytes of memory); so are a pipe and a folder,
// which could block or cannot be read. The object stays empty and can be stored no worse for it.
TEST(OleItem, FilesTooLargeOrNotRegularAreRefusedBeforeReading) {
    QTemporaryDir dir;
    RecordedMessages msgs;
    const QString past = dir.filePath("gerade zu gross.bin"), huge = dir.filePath("riesig.bin");
    for (const auto& [name, size] :
         {std::pair{past, TOLEItem::MaxContentSize + 1}, std::pair{huge, (qint64(1) << 32) + 7}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size)); // sparse: no disk used
    }
    const QString fifo = dir.filePath("rohr");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString File;
        QStringList Says;
    };
    const Case cases[] = {
        {past, {"\"" + past + "\"", "zu groß", "2.000.000.000 Bytes", "2.000.000.001 Bytes"}},
        {huge, {"\"" + huge + "\"", "zu groß", "2.000.000.000 Bytes"}},
        {fifo, {"\"" + fifo + "\"", "kann nicht eingebettet werden", "Pipe"}},
        {dir.path(), {"kann nicht eingebettet werden", "Ordner"}},
        {dir.filePath("fehlt.txt"), {"kann nicht gelesen werden"}}};
    for (const Case& c : cases) {
        msgs.Shown->Texts.clear();
        TOLEItem item;
        EXPECT_EQ(item.InsertFromFile(c.File), 2) << c.File.toStdString();
        EXPECT_TRUE(item.IsEmpty());
        ASSERT_EQ(msgs.Shown->Texts.size(), 1) << c.File.toStdString();
        for (const QString& part : c.Says)
            EXPECT_TRUE(msgs.Shown->Texts[0].contains(part)) << msgs.Shown->Texts[0].toStdString();
    }
    // the limit leaves room for what the compound document adds: its sector tables grow with 1/128
    // of the content, and the record's size field is signed 32 bits
    EXPECT_LT(TOLEItem::MaxContentSize + TOLEItem::MaxContentSize / 127 + 64 * 1024,
              qint64(std::numeric_limits<int32_t>::max()));
}

// --- SVG pictures from outside ---

QByteArray gzipOf(const QByteArray& In) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&z, uLong(In.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In.constData()));
    z.avail_in = uInt(In.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QByteArray svgOf(const QByteArray& Body, const QByteArray& Before = {}) {
    return Before +
           "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='100' height='100'>" +
           Body + "</svg>";
}

/// True when the picture shows some of the red that only the files outside it hold.
bool showsRed(const QImage& Img) {
    const QImage rgb = Img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 3)
        for (int x = 0; x < rgb.width(); x += 3)
            if (rgb.pixel(x, y) == qRgb(255, 0, 0)) return true;
    return false;
}

// An SVG picture that names a picture file, an address or a style sheet outside itself is not drawn
// from them: pasted it is refused with a message, held by an object (as a project file brings it) it
// shows its icon, also after its record was read back. The red the outside files hold would show if
// they were read. Links within the picture and pictures held in data: addresses are drawn.
TEST_F(ClipboardFixture, SvgPicturesAreDrawnFromTheirOwnBytesAlone) {
    RecordedMessages msgs;
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const QString png = Dir.filePath("rot.png"), css = Dir.filePath("rot.css");
    ASSERT_TRUE(red.save(png));
    test::WriteBytes(css, "rect { fill: #ff0000 }");
    const QByteArray full = "width='100' height='100'", abs = QFile::encodeName(png);
    const QByteArray absImage = svgOf("<image xlink:href='" + abs + "' " + full + "/>");
    struct Case {
        const char* Name;
        QByteArray Data;
    };
    const Case cases[] = {
        {"absolute xlink:href", absImage},
        {"absolute href", svgOf("<image href='" + abs + "' " + full + "/>")},
        {"relative name", svgOf("<image xlink:href='rot.png' " + full + "/>")},
        {"file: address", svgOf("<image xlink:href='file://" + abs + "' " + full + "/>")},
        {"http: address", svgOf("<image xlink:href='http://127.0.0.1:9/rot.png' " + full + "/>")},
        {"reference on an image", svgOf("<image xlink:href='#rot.png' " + full + "/>")},
        {"style sheet instruction",
         svgOf("<rect " + full + "/>", "<?xml version='1.0'?>\n<?xml-stylesheet type=\"text/css\" href=\"" +
                                           QFile::encodeName(css) + "\"?>\n")},
        {"@import",
         svgOf("<style>@import url('" + QFile::encodeName(css) + "');</style><rect " + full + "/>")},
        {"external use", svgOf("<use xlink:href='anderes.svg#r'/>")},
        {"external fill", svgOf("<rect " + full + " style='fill: url(\"anderes.svg#g\")'/>")},
        {"external entity", svgOf("<rect " + full + "/>",
                                  "<!DOCTYPE svg [<!ENTITY e SYSTEM '" + QFile::encodeName(css) + "'>]>")},
        {"picture in a data: address",
         svgOf("<image xlink:href='data:image/png;base64," + absImage.toBase64() + "' " + full + "/>")},
        {"compressed", gzipOf(absImage)},
        // the reader takes only "data" in lower case as inline: "DATA:" names a file in the working folder
        {"upper-case data: scheme", svgOf("<image xlink:href='DATA:rot.png' " + full + "/>")},
        {"mixed-case data: scheme", svgOf("<image xlink:href='Data:rot.png' " + full + "/>")},
    };
    ASSERT_TRUE(red.save(Dir.filePath("DATA:rot.png"), "PNG"));
    ASSERT_TRUE(red.save(Dir.filePath("Data:rot.png"), "PNG"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(Dir.path()); // where a relative name would be looked for
    for (const Case& c : cases) {
        EXPECT_FALSE(SvgOutsideReference(c.Data).isEmpty()) << c.Name;
        // pasted, under its own type or under a raster type whose reader would take it
        for (const char* mime : {"image/svg+xml", "image/png"}) {
            Clipboard().Clear();
            put(mime, c.Data);
            msgs.Shown->Texts.clear();
            TOLEItem pasted;
            EXPECT_EQ(pasted.PasteFromClipboard(), 2) << c.Name << " as " << mime;
            EXPECT_TRUE(pasted.IsEmpty()) << c.Name;
            if (QByteArray(mime) == "image/svg+xml") {
                ASSERT_EQ(msgs.Shown->Texts.size(), 1) << c.Name;
                EXPECT_TRUE(msgs.Shown->Texts[0].contains("verweist auf"))
                    << msgs.Shown->Texts[0].toStdString();
            }
        }
        // held by an object: its icon, not the picture drawn from the files
        for (const char* name : {"bild.svg", "bild.png"}) {
            TOLEItem held;
            ASSERT_EQ(held.InsertContent(name, c.Data), 1);
            EXPECT_FALSE(showsRed(held.Preview())) << c.Name << " named " << name;
            TMemoryStream m;
            held.Store(m);
            m.SetPosition(0);
            TOLEItem back{TBlank{}};
            back.Load(m);
            EXPECT_EQ(back.Content(), c.Data);
            EXPECT_FALSE(back.Preview().isNull());
            EXPECT_FALSE(showsRed(back.Preview())) << c.Name;
        }
    }
    QDir::setCurrent(cwd);

    // what stays within the picture is drawn
    QImage blue(100, 100, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    const QByteArray within[] = {
        svgOf("<image xlink:href='data:image/png;base64," + encoded(blue, "PNG").toBase64() + "' " + full +
              "/>"),
        svgOf("<defs><linearGradient id='g'><stop offset='0' stop-color='#0000ff'/><stop offset='1' "
              "stop-color='#0000ff'/></linearGradient><rect id='r' " +
              full +
              " style='fill: url(#g)'/></defs>"
              "<use xlink:href='#r'/>"),
        gzipOf(svgOf("<rect " + full + " fill='#0000ff'/>")),
        // a link a viewer follows is never loaded to draw the picture
        svgOf("<a xlink:href='https://example.org/plan'><rect " + full + " fill='#0000ff'/></a>"),
        svgOf("<a href='anderes.svg'><rect " + full + " fill='#0000ff'/></a>"),
    };
    for (const QByteArray& d : within) {
        EXPECT_TRUE(SvgOutsideReference(d).isEmpty()) << d.left(200).toStdString();
        Clipboard().Clear();
        put("image/svg+xml", d);
        TOLEItem item;
        ASSERT_EQ(item.PasteFromClipboard(), 1) << d.left(200).toStdString();
        EXPECT_EQ(item.Preview().pixel(50, 50), qRgb(0, 0, 255)) << d.left(200).toStdString();
    }
}

// A compressed picture that unpacks to more than the bound is refused as too large, not as pointing
// outside itself.
TEST_F(ClipboardFixture, ACompressedPictureThatUnpacksTooFarIsTooLarge) {
    RecordedMessages msgs;
    const QByteArray bomb =
        gzipOf(svgOf("<!--" + QByteArray(MaxUnpackedSvg + 1024, ' ') + "--><rect width='9' height='9'/>"));
    ASSERT_LT(bomb.size(), 1 << 20);
    bool tooLarge = false;
    EXPECT_TRUE(SvgOutsideReference(bomb, &tooLarge).isEmpty());
    EXPECT_TRUE(tooLarge);
    put("image/svg+xml", bomb);
    TOLEItem pasted;
    EXPECT_EQ(pasted.PasteFromClipboard(), 2);
    ASSERT_EQ(msgs.Shown->Texts.size(), 1);
    EXPECT_TRUE(msgs.Shown->Texts[0].contains("entpackt größer als 64 MB"))
        << msgs.Shown->Texts[0].toStdString();
    EXPECT_FALSE(msgs.Shown->Texts[0].contains("verweist auf")) << msgs.Shown->Texts[0].toStdString();
}

} // namespace
} // namespace kv
