// fuzz_seeds OUTDIR: writes the starting inputs of every fuzz target into OUTDIR/TARGET/, each made by
// the program's own writers from the shipped data and the example projects (so that they follow the
// formats as the program writes them today), the GeoTIFFs by GDAL's command-line tools.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/borehole/borehole.h"
#include "core/foundation/object_list.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/user_fields.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <cstdio>

using namespace kv;

namespace {

QDir out;

QString seedPath(const char* Target, const QString& Name) {
    out.mkpath(QString::fromLatin1(Target));
    return out.filePath(QString::fromLatin1(Target) + QLatin1Char('/') + Name);
}

void writeSeed(const char* Target, const QString& Name, const QByteArray& Bytes) {
    QFile f(seedPath(Target, Name));
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

QByteArray readFile(const QString& Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", qPrintable(Path));
        std::exit(1);
    }
    return f.readAll();
}

void copySeed(const char* Target, const QString& Path) {
    writeSeed(Target, QFileInfo(Path).fileName(), readFile(Path));
}

QByteArray bytesOf(const TMemoryStream& S) {
    return QByteArray(reinterpret_cast<const char*>(S.Memory()), qsizetype(S.Data().size()));
}

/// A BIFF8 record.
void record(QByteArray& B, uint16_t Type, const QByteArray& Data) {
    auto u16 = [&](uint16_t v) { B.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(Type);
    u16(uint16_t(Data.size()));
    B.append(Data);
}

QByteArray le16(uint16_t v) {
    return QByteArray{} + char(v & 0xFF) + char(v >> 8);
}
QByteArray le32(uint32_t v) {
    return le16(uint16_t(v & 0xFFFF)) + le16(uint16_t(v >> 16));
}

/// A small .xls workbook: one sheet of text cells (shared strings) and a number, in a compound file.
QByteArray xlsWorkbook(const QList<QStringList>& Rows) {
    QStringList strings;
    for (const QStringList& r : Rows)
        for (const QString& c : r)
            if (!strings.contains(c)) strings << c;
    QByteArray sst = le32(uint32_t(strings.size())) + le32(uint32_t(strings.size()));
    for (const QString& s : strings) {
        const QByteArray latin = s.left(60).toLatin1();
        sst += le16(uint16_t(latin.size())) + char(0) + latin;
    }
    const QByteArray bof = le16(0x0600) + le16(0x0005) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0600);
    QByteArray wb;
    record(wb, 0x0809, bof);
    const int boundsheetAt = int(wb.size()) + 4;
    record(wb, 0x0085, le32(0) + le16(0) + char(5) + char(0) + QByteArray("Tabelle1").left(5));
    record(wb, 0x00FC, sst);
    record(wb, 0x000A, {});
    const uint32_t sheetAt = uint32_t(wb.size());
    for (int i = 0; i < 4; ++i)
        wb[boundsheetAt + i] = char((sheetAt >> (8 * i)) & 0xFF);
    QByteArray sheetBof = bof;
    sheetBof[2] = 0x10;
    sheetBof[3] = 0x00;
    record(wb, 0x0809, sheetBof);
    int cols = 0;
    for (const QStringList& r : Rows)
        cols = std::max(cols, int(r.size()));
    record(wb, 0x0200, le32(0) + le32(uint32_t(Rows.size())) + le16(0) + le16(uint16_t(cols)) + le16(0));
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < Rows[r].size(); ++c)
            record(wb, 0x00FD,
                   le16(uint16_t(r)) + le16(uint16_t(c)) + le16(0) +
                       le32(uint32_t(strings.indexOf(Rows[r][c]))));
    const double number = 12.5;
    QByteArray n = le16(uint16_t(Rows.size())) + le16(0) + le16(0);
    n.append(reinterpret_cast<const char*>(&number), 8);
    record(wb, 0x0203, n);
    record(wb, 0x000A, {});
    return WriteCompoundFile({{QStringLiteral("Workbook"), wb}});
}

/// A picture file made by GDAL from Png: Args between the input and the output.
void gdalSeed(const QString& Png, const QString& Name, const QStringList& Args) {
    const QString target = seedPath("geotiff", Name);
    QProcess p;
    p.start(QStringLiteral("gdal_translate"),
            QStringList{QStringLiteral("-q")} + Args + QStringList{Png, target});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "fuzz_seeds: gdal_translate failed for %s: %s\n", qPrintable(Name),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    QFile::remove(target + QStringLiteral(".aux.xml"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    fuzz::Initialize();
    out = QDir(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    const QDir data(ShippedDataFolder());
    try {
        // project files: the example projects and a new, empty one
        const QStringList examples =
            QDir(data.filePath(QStringLiteral("examples"))).entryList({"*.KVD"}, QDir::Files);
        if (examples.isEmpty()) throw Exception(QStringLiteral("no example project in ") + data.path());
        for (const QString& e : examples) {
            copySeed("project", data.filePath("examples/" + e));
            copySeed("project_views", data.filePath("examples/" + e));
            copySeed("project_cad", data.filePath("examples/" + e));
        }
        {
            TProject empty;
            empty.SaveToStream(seedPath("project", QStringLiteral("Neu.KVD")));
            QFile::copy(seedPath("project", QStringLiteral("Neu.KVD")),
                        seedPath("project_views", QStringLiteral("Neu.KVD")));
            QFile::copy(seedPath("project", QStringLiteral("Neu.KVD")),
                        seedPath("project_cad", QStringLiteral("Neu.KVD")));
        }
        TProjectOpenResult example = TProject::Open(data.filePath("examples/" + examples.first()));
        if (!example.Project) throw Exception(example.Message);
        TProject& p = *example.Project;

        copySeed("symbol_library", data.filePath(QStringLiteral("KV7Symbole.SYB")));
        copySeed("stratigraphy", data.filePath(QStringLiteral("KV7STRATIGRAPHIE.KVS")));
        copySeed("stratigraphy_xml", data.filePath(QStringLiteral("KV7STRATIGRAPHIE.xml")));

        // object lists and clipboard records: boreholes, cross-sections, drawing sheets, symbols
        {
            TObjectList boreholes(false, 4);
            for (int32_t i = 0; i < p.Count(); ++i)
                boreholes.Add(p.Profil(i));
            TMemoryStream s;
            boreholes.WriteData(s);
            writeSeed("object_list", QStringLiteral("bohrungen.bin"), bytesOf(s));
            TMemoryStream sections;
            p.CrossSections().WriteData(sections);
            writeSeed("object_list", QStringLiteral("schnitte.bin"), bytesOf(sections));
            TMemoryStream drawings;
            p.DrawingColl().WriteData(drawings);
            writeSeed("object_list", QStringLiteral("zeichnungen.bin"), bytesOf(drawings));
            const QByteArray strat = readFile(data.filePath(QStringLiteral("KV7STRATIGRAPHIE.KVS")));
            writeSeed("object_list", QStringLiteral("stratigraphie.bin"), strat);
        }
        auto clip = [&](const QString& Name, TObject* o) {
            TMemoryStream s;
            WriteObjectToStream(o, s);
            writeSeed("clipboard", Name, bytesOf(s));
        };
        for (int32_t i = 0; i < std::min(p.Count(), 2); ++i)
            clip(QStringLiteral("bohrung%1.bin").arg(i + 1), p.Profil(i));
        for (int32_t i = 0; i < std::min(p.CrossSections().Count(), 1); ++i)
            clip(QStringLiteral("schnitt%1.bin").arg(i + 1), p.CrossSections().Items(i));
        for (int32_t i = 0; i < std::min(p.DrawingColl().Count(), 1); ++i)
            clip(QStringLiteral("zeichnung%1.bin").arg(i + 1), p.DrawingColl().Items(i));
        if (SymbolLibrary)
            for (int32_t i = 0; i < std::min(SymbolLibrary->Count(), 3); ++i)
                clip(QStringLiteral("symbol%1.bin").arg(i + 1), SymbolLibrary->Items(i));

        // field-information file: every field switched on with a caption
        {
            TFieldsList fields;
            for (int32_t i = 0; i < fields.Count(); ++i) {
                fields.Field(i)->SetEnabled(true);
                fields.Field(i)->SetCaption(QStringLiteral("Feld %1").arg(i + 1));
            }
            fields.SaveToIniFile(seedPath("field_file", QStringLiteral("Felder.KVF")));
        }

        // the registry file: values of every kind
        {
            auto store = TRegistryStore::CreateFile(seedPath("registry", QStringLiteral("registry.reg")));
            const QStringList key{
                QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software"), QStringLiteral("Terravon"),
                QStringLiteral("Koral Vist"),        QStringLiteral("7.0"),      QStringLiteral("Printer")};
            store->BeginUpdate();
            store->CreateKey(key);
            store->SetValue(key, QStringLiteral("PDF-Driver"),
                            TRegValue::String(QStringLiteral("Drucker \"A\"")));
            store->SetValue(key, QStringLiteral("Mehrzeilig"), TRegValue::String(QStringLiteral("a\nb")));
            store->SetValue(key, QStringLiteral("Pfad"),
                            TRegValue::String(QStringLiteral("%HOME%/x"), REG_EXPAND_SZ));
            store->SetValue(key, QStringLiteral("XMargin"), TRegValue::Integer(70));
            store->SetValue(key, QStringLiteral("HoverAlpha"),
                            TRegValue::Binary(QByteArray("\0\0\0\0\0\0\xe0\x3f", 8)));
            store->SetValue(key, QStringLiteral("Liste"),
                            TRegValue::Binary(QByteArray("a\0b\0\0\0", 6), REG_MULTI_SZ));
            store->EndUpdate();
        }

        // the exchange document, a SEP file and its print file
        SaveToXML(p, seedPath("exchange_xml", QStringLiteral("austausch.xml")));
        writeSeed("sep", QStringLiteral("bohrung.SEP"), fuzz::SampleSepFile());
        writeSeed("prn", QStringLiteral("bohrung.PRN"),
                  "1.2 Holozaen,Auelehm/Sand,mittel;schluffig/\r\n"
                  "   Flusssand/braun/nass\r\n"
                  "\r\n"
                  "4.0 Pleistozaen(Eem)/Ton\r\n"
                  "6.5 Pleistozaen/Kies,sandig\r\n");

        // the layer table: the example's first borehole as text (tab and semicolon) and as workbooks
        {
            std::unique_ptr<app::IOpenProject> link =
                app::ReadProjectFile(data.filePath("examples/" + examples.first()));
            if (!link) throw Exception(QStringLiteral("the example project cannot be read"));
            QList<QStringList> rows = link->LayerRows();
            if (rows.isEmpty()) throw Exception(QStringLiteral("the example has no layers"));
            rows[0] =
                QStringList{QStringLiteral("Nr."), QStringLiteral("Tiefe"), QStringLiteral("Beschreibung")};
            const QByteArray text = app::TableText(rows);
            writeSeed("layer_table_text", QStringLiteral("schichten.txt"), text);
            QByteArray semicolons = text;
            semicolons.replace('\t', ';');
            writeSeed("layer_table_text", QStringLiteral("schichten.csv"), semicolons);
            app::WriteXlsxFile(seedPath("layer_table_workbook", QStringLiteral("schichten.xlsx")), rows,
                               {1, 17, 18});
            QList<QStringList> small;
            for (int r = 0; r < std::min<int>(int(rows.size()), 4); ++r)
                small << rows[r].mid(0, 4);
            writeSeed("layer_table_workbook", QStringLiteral("schichten.xls"), xlsWorkbook(small));
        }

        // embedded objects: a package holding a picture and one holding text
        {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::red);
            const QString png = QDir(fuzz::TempFolder()).filePath(QStringLiteral("bild.png"));
            img.save(png, "PNG");
            TOLEItem picture;
            picture.InsertFromFile(png);
            writeSeed("ole_container", QStringLiteral("paket-bild.cfb"), picture.StorageData());
            const QString txt = QDir(fuzz::TempFolder()).filePath(QStringLiteral("notiz.txt"));
            QFile t(txt);
            if (t.open(QIODevice::WriteOnly)) t.write("Notiz");
            t.close();
            TOLEItem note;
            note.InsertFromFile(txt);
            writeSeed("ole_container", QStringLiteral("paket-text.cfb"), note.StorageData());

            // world files and GeoTIFFs
            writeSeed("world_file", QStringLiteral("plan.pgw"), "0.5\n0\n0\n-0.5\n3500000.25\n5800000.75\n");
            writeSeed("world_file", QStringLiteral("gedreht.pgw"),
                      "0.5\r\n0.1\r\n0.1\r\n-0.5\r\n350.25\r\n580.75\r\n");
            gdalSeed(png, QStringLiteral("georef.tif"),
                     {"-of", "GTiff", "-a_ullr", "3500000", "5800600", "3500800", "5800000", "-a_srs",
                      "EPSG:25832"});
            gdalSeed(png, QStringLiteral("georef-deflate.tif"),
                     {"-of", "GTiff", "-co", "COMPRESS=DEFLATE", "-co", "TILED=YES", "-a_ullr", "0", "6", "8",
                      "0"});
            gdalSeed(png, QStringLiteral("ohne-georef.tif"), {"-of", "GTiff"});
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
