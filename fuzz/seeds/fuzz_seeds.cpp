// fuzz_seeds OUTDIR: writes the starting inputs of every fuzz target into OUTDIR/TARGET/, each made by
// the program's own writers from the shipped data and the example projects (so that they follow the
// formats as the program writes them today), the GeoTIFFs by GDAL's command-line tools and the Access
// field book by the tests' builder of such files.
#include "fuzz_support.h"

#include "app/layer_table_file.h"
#include "app/project_link.h"
#include "app/spreadsheet_file.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/foundation/object_list.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/user_fields.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "support/jet_file_builder.h"
#include "support/old_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPair>
#include <QProcess>
#include <QSet>
#include <cstdio>
#include <random>

using namespace kv;

namespace {

// The root of all output. main sets it once from the command line before it calls the other
// helpers; until then a default QDir means the working directory, so a seed written earlier would
// land there. seedPath and copySeeds both resolve against it.
QDir out;

// Builds OUTDIR/Target/Name and makes the target's folder on the way, so a caller can hand the
// path straight to a writer or to an outside tool. An existing folder is no error. With OUTDIR
// /tmp/s, seedPath("project", "Neu.KVD") gives /tmp/s/project/Neu.KVD.
QString seedPath(const char* Target, const QString& Name) {
    out.mkpath(QString::fromLatin1(Target));
    return out.filePath(QString::fromLatin1(Target) + QLatin1Char('/') + Name);
}

// Opening for writing truncates, so a second seed of the same name in one target replaces the
// first: names must be unique within a target. A short write counts as a failure just as a failed
// open does, and both end the whole program with status 1 instead of leaving a gap in the inputs.
void writeSeed(const char* Target, const QString& Name, const QByteArray& Bytes) {
    QFile f(seedPath(Target, Name));
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// A file that cannot be opened ends the program with status 1. An empty file is no error here and
// gives an empty array.
QByteArray readFile(const QString& Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", qPrintable(Path));
        std::exit(1);
    }
    return f.readAll();
}

// Only the last part of the path survives as the seed's name: examples/x.KVD becomes TARGET/x.KVD.
// Two sources of the same name from different folders would therefore meet in one file.
void copySeed(const char* Target, const QString& Path) {
    writeSeed(Target, QFileInfo(Path).fileName(), readFile(Path));
}

// Makes a copy of its own, so the bytes may outlive the stream. The length comes from the stream's
// whole data and not from a read or write position, which is why no caller rewinds first.
QByteArray bytesOf(const TMemoryStream& S) {
    return QByteArray(reinterpret_cast<const char*>(S.Memory()), qsizetype(S.Data().size()));
}

/// A picture file made by GDAL from Png: Args between the input and the output.
void gdalSeed(const QString& Png, const QString& Name, const QStringList& Args) {
    // The target folder is fixed: whatever this helper makes belongs to geotiff, and copySeeds
    // passes it on to reader_geotiff at the end of main.
    const QString target = seedPath("geotiff", Name);
    QProcess p;
    p.start(QStringLiteral("gdal_translate"),
            QStringList{QStringLiteral("-q")} + Args + QStringList{Png, target});
    // waitForFinished also returns false when the tool could not be started, so a machine without
    // gdal_translate ends here too, then with nothing after the colon of the message. The limit is
    // 60,000 ms.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "fuzz_seeds: gdal_translate failed for %s: %s\n", qPrintable(Name),
                     p.readAllStandardError().constData());
        std::exit(1);
    }
    // GDAL may leave a side file with metadata next to the picture. It has to go, because
    // copySeeds takes every file of the folder and would pass it on as an input. When there is
    // none, the failed removal is ignored.
    QFile::remove(target + QStringLiteral(".aux.xml"));
}


/// A zip package made by Python's zip module: the entries of Source (a package, or none when empty) with
/// Parts put in their place or added.
void zipSeed(const char* Target, const QString& Name, const QString& Source, const QList<QPair<QString, QByteArray>>& Parts) {
    // The script's arguments are the source package, the output and then pairs of entry name and
    // file. Entries of the source that are not replaced are copied with their own zip information;
    // the new parts follow at the end, deflated, so a replaced entry changes its place in the
    // package. An empty source skips the copying, and the package then holds the parts alone.
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "src, out, parts = sys.argv[1], sys.argv[2], sys.argv[3:]\n"
                                    "new = {parts[i]: open(parts[i + 1], 'rb').read() for i in range(0, len(parts), 2)}\n"
                                    "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                    "    if src:\n"
                                    "        with zipfile.ZipFile(src) as s:\n"
                                    "            for i in s.infolist():\n"
                                    "                if i.filename not in new: z.writestr(i, s.read(i.filename))\n"
                                    "    for n, b in new.items(): z.writestr(n, b)\n"),
                     Source, seedPath(Target, Name)};
    // The contents travel through files because an argument can hold no zero byte and its length
    // is limited: the nested settings part alone has 20,000 times 5 plus 20,000 times 6 bytes,
    // over 220,000. The names teil0, teil1 and so on are reused by the next call, which is fine
    // since this one waits for the script. Each file is closed at the end of its turn of the loop,
    // before the script reads it.
    for (int i = 0; i < Parts.size(); ++i) {
        const QString part = QDir(fuzz::TempFolder()).filePath(QStringLiteral("teil%1").arg(i));
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly) || f.write(Parts[i].second) != Parts[i].second.size()) {
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(part));
            std::exit(1);
        }
        args << Parts[i].first << part;
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    // The exit status is asked as well as the code, because the exit code means nothing when the
    // process crashed.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "fuzz_seeds: cannot pack %s: %s\n", qPrintable(Name), p.readAllStandardError().constData());
        std::exit(1);
    }
}

/// Every seed of one target as seeds of another (a reader's target run in the process takes the files
/// of the target that reads them through the reader program).
void copySeeds(const char* From, const char* To) {
    // Works on what is on disk at the time of the call, so the source target's seeds must all be
    // written before. A source folder that is not there lists no names, and nothing is copied.
    const QDir from(out.filePath(QString::fromLatin1(From)));
    for (const QString& name : from.entryList(QDir::Files, QDir::Name))
        writeSeed(To, name, readFile(from.filePath(name)));
}

/// A small project with what the example projects lack: one borehole whose log carries every kind of
/// sign beside it (ranges, points, a diagram, a free text, an embedded picture) and whose well has a
/// hole, a filling and a pipe; a section showing it; and a drawing sheet with the log, the well and the
/// section placed on it and every kind of free item (texts, an open line, a rectangle, a polygon,
/// embedded objects).
void writeSheetProject(const QString& Png, const QString& Txt) {
    TProject p;
    p.SetName(QStringLiteral("Zeichenblatt"));
    TProfil* b = p.CreateNewBoreHole();
    if (!b) throw Exception(QStringLiteral("no borehole can be made"));
    b->SetName(QStringLiteral("B 1"));
    // The surface lies at 100 and the layers end at a depth of 4, so the log spans the altitudes
    // 100 down to 96. The section lines further down use heights from 96 to 99.5 to fall into that
    // span; change them together.
    b->SetNNAltitude(100);
    b->SetFPAltitude(100);
    // Zero stands for "no soil symbol". It stays so without a symbol library, and the layers and
    // the soil polygon below are then made without a symbol instead of failing.
    int32_t soilId = 0;
    bool isMain = false;
    if (SymbolLibrary) SymbolLibrary->GetSymbolByShortcut(QStringLiteral("S"), soilId, isMain);
    for (const auto& [top, bottom] : {std::pair{0.0, 1.5}, std::pair{1.5, 4.0}}) {
        auto l = std::make_unique<TLayer>(b->Scale(), top, bottom);
        if (soilId > 0) l->SetHBA1(soilId);
        l->SetName(QStringLiteral("Sand"));
        b->Layers()->Add(l.release());
    }
    // Layers were added straight to the list, past any ordering by the borehole, so the borehole
    // is told to sort them before signs are placed on it.
    b->ResortLayers();
    // every kind of sign, some in two of their variants: kind, sub-kind (-1: none), depth, second depth
    struct TSign {
        TSpecialSymbolItems Kind;
        int32_t SubType;
        double Depth, SndDepth;
    };
    // The depths of the free text row are placeholders: the loop below places that item by
    // position and goes on before it would set them. A new row needs a sub-kind that belongs to
    // its kind, or -1 to leave the item as AddSymbol made it.
    const TSign signs[] = {
        {ssWaterlevel, angebohrt, 1.2, 0.8}, {ssWaterlevel, ruhe, 2.0, 2.0},
        {ssSample, stSonderprobe, 1.0, 0.5}, {ssSample, stGlas, 2.5, -100},
        {ssInklination, -1, 3.0, 3.0},       {ssCored, -1, 0.2, 1.4},
        {ssConsistence, ctWeich, 0.5, 1.5},  {ssConsistence, ctFest, 1.5, 3.0},
        {ssFreeText, -1, 0, 0},              {ssSPT, -1, 2.0, 2.0},
        {ssWet, -1, 1.0, 2.0},               {ssFractured, -1, 2.0, 3.5},
        {ssDensity, dtDicht, 1.5, 4.0},      {ssDiagram, -1, 0, 4.0},
        {ssWeathering, wtStark, 3.0, 4.0},
    };
    for (const TSign& s : signs) {
        // The borehole makes the item and keeps it, so nothing is released here. A null result
        // ends the run, since a missing sign would quietly narrow what the seed covers.
        TDrawItem* item = b->AddSymbol(s.Kind);
        if (!item) throw Exception(QStringLiteral("the log takes no sign of kind %1").arg(int(s.Kind)));
        if (s.SubType >= 0) item->SetSubTypeID(s.SubType);
        // A free text is placed by a point on the paper and not by depth, hence the early
        // continue. The line break inside the text is meant: it gives the reader a text of two
        // lines.
        if (auto* text = dynamic_cast<TFreeText*>(item)) {
            text->SetText(QStringLiteral("Freier Text\r\nzweite Zeile"));
            text->SetPosition(TPoint{200, 300});
            continue;
        }
        item->SetDepth(s.Depth);
        item->SetSndDepth(s.SndDepth);
        // The remaining kinds share the depths set above; only these two carry data of their own,
        // so they are told apart by their class and not by the table.
        if (auto* spt = dynamic_cast<TSPTSymbol*>(item)) {
            spt->SetBlows(0, 5), spt->SetBlows(1, 12), spt->SetBlows(2, 20);
            spt->SetShowNumbers(true);
        } else if (auto* chart = dynamic_cast<TKVChart*>(item)) {
            // The grid gets its size first, because the values are then set by index: rows 0 to 2
            // and columns 0 to 1. The second row, for instance, becomes 2.0 and 35.
            chart->Data()->Size(3, 2);
            const double rows[3][2] = {{0.5, 10}, {2.0, 35}, {3.5, 20}};
            for (int r = 0; r < 3; ++r)
                chart->Data()->SetValue(r, 0, rows[r][0]), chart->Data()->SetValue(r, 1, rows[r][1]);
        }
    }
    {
        // The picture is loaded before it joins the list, so it is built here instead of through
        // AddSymbol. InsertFromFile reports success as 1; on any other result the exception leaves
        // the item with its unique_ptr, which frees it, and the list never sees it.
        auto picture = std::make_unique<TOLEItem>();
        if (picture->InsertFromFile(Png) != 1) throw Exception(QStringLiteral("cannot embed ") + Png);
        picture->SetPosition(TPoint{700, 200});
        b->SpSymbols()->Add(picture.release());
    }
    b->SetCurrent(nullptr);
    b->UpdateItems();
    // the well: a hole, a filling and a pipe
    if (auto* well = dynamic_cast<TAusbau*>(b->Ausbau())) {
        well->SetName(QStringLiteral("GWM 1"));
        // Hole, filling and pipe are all created with 4.0, the bottom of the lower layer, so the
        // well ends with the log. The diameters have to fit too: the pipe's 125 lies inside the
        // hole's 300.
        auto hole = THoleSymbol::CreateWithValues(4.0, well->Scale(), 0, 0);
        hole->SetDurchmesser(300);
        well->Layers()->Add(hole.release());
        auto fill = TFillSymbol::CreateWithValues(4.0, well->Scale(), 0, 0);
        fill->SetFillType(asFilterkies);
        well->Fillings()->Add(fill.release());
        auto pipe = TCasingSymbol::CreateWithValues(4.0, well->Scale(), 0, 0);
        pipe->SetSndDepth(1.0);
        pipe->SetCasingType(asFilterCasing);
        pipe->SetDurchmesser(125);
        well->Casings()->Add(pipe.release());
        // These calls come after all three lists are filled, since they work on the well as a
        // whole. Sorting stands first and the fit last, so that chaining and updating see sorted
        // parts and the fit sees updated ones.
        well->ResortItems();
        well->ChainFillings();
        well->UpdateFillings();
        well->UpdateItems();
        well->BestFit();
    }
    // the section
    TSchnitt* section = p.Schnitt();
    section->SetName(QStringLiteral("Schnitt 1"));
    // The section shows the borehole that the project already holds; no second one is made. The
    // index and the top altitude are brought up to date only after the borehole is in, and the
    // project's own index after that.
    section->Add(b);
    section->UpdateProfilIndex(&p);
    section->UpdateTopAlt();
    p.RebuildCSIndex();

    // the drawing sheet
    TDrawing* sheet = p.Drawing();
    sheet->SetName(QStringLiteral("Blatt 1"));
    sheet->SetUseGrid(false);
    // The same borehole goes onto the sheet twice, once as its log and once as its well, told
    // apart by the flag. The order of the three AddItem calls matters, because the positions below
    // are matched by index.
    sheet->AddItem(b, false);
    sheet->AddItem(b, true);
    sheet->AddItem(section, false);
    const TPoint places[] = {{150, 400}, {1100, 400}, {150, 1900}};
    // places[0] goes to the first item added, places[1] to the second, places[2] to the section.
    // The loop runs before the free items are put on the sheet, and the bound by Count keeps it
    // inside the list should one of the three not have been added.
    for (int32_t i = 0; i < sheet->Count() && i < 3; ++i)
        sheet->PlacedItem(i)->SetPosition(places[i]);
    if (auto* text = dynamic_cast<TFreeText*>(sheet->AddSymbol(ssFreeText))) {
        text->SetText(QStringLiteral("Lageskizze"));
        text->SetPosition(TPoint{150, 150});
    }
    if (auto* text = dynamic_cast<TFreeText*>(sheet->AddSymbol(ssFreeText))) {
        text->SetText(QStringLiteral("Eigene Schrift"));
        text->SetPosition(TPoint{900, 150});
        // The text above leaves its font untouched while this one sets name, weight and colour, so
        // the file holds a text with the default font and one with a font of its own.
        text->FontText().SetFontName(QStringLiteral("Times New Roman"));
        text->FontText().SetBold(true);
        text->FontText().SetColor(RGBColor(0, 0, 160));
    }
    auto shape = [&](std::unique_ptr<TPolyLine> Line, std::initializer_list<TPoint> Points, TPenStyle Style,
                     TColor Color, int32_t Width) {
        // The line is finished before it is pasted: PasteItem gets the bare pointer, and the
        // unique_ptr gives it up in the same call. TPolygon derives from TPolyLine, so both pass
        // through here. A polygon lists each corner once; the rectangle has four points, not five.
        Line->SetStyle(Style);
        Line->SetColor(Color);
        Line->SetLineWidth(Width);
        for (const TPoint& pt : Points)
            Line->AddPoint(pt);
        sheet->PasteItem(Line.release());
    };
    // an open line, a rectangle and a triangle
    shape(std::make_unique<TPolyLine>(), {{100, 2600}, {900, 2650}, {1500, 2550}}, psDash,
          RGBColor(200, 0, 0), 5);
    shape(std::make_unique<TPolygon>(), {{1100, 1900}, {1800, 1900}, {1800, 2400}, {1100, 2400}}, psSolid,
          clBlack, 3);
    shape(std::make_unique<TPolygon>(), {{1300, 2500}, {1700, 2700}, {1200, 2800}}, psDot,
          RGBColor(0, 120, 0), 1);
    // lines of a section pasted onto the sheet: points in section metres
    auto sectionLine = [&](std::unique_ptr<TRealPolygon> Line,
                           std::initializer_list<std::pair<double, double>> Points) {
        for (const auto& [x, z] : Points)
            Line->LinePoints().Add(Line->MakePoint(x, z));
        // Here the closed shape is the base class: TRealPolyLine and TSoilPolygon both convert to
        // TRealPolygon. The points are made by the line itself from the pair of distance and
        // height, so {20, 97.5} is 20 m along the section, 2.5 m below the borehole's surface at
        // 100.
        sheet->PasteItem(Line.release());
    };
    sectionLine(std::make_unique<TRealPolyLine>(), {{0, 98}, {20, 97.5}});
    sectionLine(std::make_unique<TRealPolygon>(), {{0, 99}, {10, 99.5}, {20, 98.5}});
    {
        // The soil symbol has to be set before the polygon is moved into the helper, which leaves
        // this pointer empty. The corners form a band 1 m thick, from 97 down to 96 over a length
        // of 20 m.
        auto soil = std::make_unique<TSoilPolygon>();
        if (soilId > 0) soil->SetBA(soilId, ssLeft);
        sectionLine(std::move(soil), {{0, 97}, {20, 97}, {20, 96}, {0, 96}});
    }
    for (const QString& file : {Png, Txt}) {
        // Both files are embedded as objects on the sheet, the picture at 1500 and the text beside
        // it at 1800. That gives the project an embedded text too, which the borehole's log, with
        // its picture only, does not have.
        auto object = std::make_unique<TOLEItem>();
        if (object->InsertFromFile(file) != 1) throw Exception(QStringLiteral("cannot embed ") + file);
        object->SetPosition(TPoint{file == Png ? 1500 : 1800, 200});
        sheet->PasteItem(object.release());
    }
    sheet->UnmarkItems();
    p.SetActiv(b);
    const QString name = QStringLiteral("Zeichenblatt.KVD");
    // SaveToStream is given a path here, not a stream. The project is written once, and the
    // targets that draw or export it get copies of that file, so all four start from the same
    // bytes.
    p.SaveToStream(seedPath("project", name));
    for (const char* target : {"project_views", "project_cad", "project_metafile"})
        QFile::copy(seedPath("project", name), seedPath(target, name));
}
} // namespace

// Prepares the program, opens the first example project and then writes target by target; the
// blocks share the picture, the text and that project, so the early ones must stay early, and the
// copies for the reader targets need the seeds they copy. Wrong usage returns 2. A failure returns
// 1, either from the catch at the end or directly from a helper, and the seeds written until then
// stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    // Must come before everything else: the writers need the stored classes registered, the sheet
    // project looks up its soil in the symbol library, and the helpers put their files into the
    // temporary folder.
    fuzz::Initialize();
    out = QDir(QString::fromLocal8Bit(argv[1]));
    // Creates OUTDIR itself together with missing parent folders.
    out.mkpath(QStringLiteral("."));
    const QDir data(ShippedDataFolder());
    try {
        // project files: the example projects and a new, empty one
        const QStringList examples =
            QDir(data.filePath(QStringLiteral("examples"))).entryList({"*.KVD"}, QDir::Files);
        // Later blocks take examples.first() without asking again, so an empty list has to stop
        // here. The names come sorted, so "first" is the same project on each run with the same
        // data.
        if (examples.isEmpty()) throw Exception(QStringLiteral("no example project in ") + data.path());
        for (const QString& e : examples) {
            copySeed("project", data.filePath("examples/" + e));
            copySeed("project_views", data.filePath("examples/" + e));
            copySeed("project_cad", data.filePath("examples/" + e));
            copySeed("project_metafile", data.filePath("examples/" + e));
        }
        {
            // A project as the constructor leaves it, with nothing added: the smallest file the
            // writer makes, beside the filled examples.
            TProject empty;
            empty.SaveToStream(seedPath("project", QStringLiteral("Neu.KVD")));
            QFile::copy(seedPath("project", QStringLiteral("Neu.KVD")),
                        seedPath("project_views", QStringLiteral("Neu.KVD")));
            QFile::copy(seedPath("project", QStringLiteral("Neu.KVD")),
                        seedPath("project_cad", QStringLiteral("Neu.KVD")));
            QFile::copy(seedPath("project", QStringLiteral("Neu.KVD")),
                        seedPath("project_metafile", QStringLiteral("Neu.KVD")));
        }
        // a picture and a text to embed
        const QString png = QDir(fuzz::TempFolder()).filePath(QStringLiteral("bild.png"));
        const QString txt = QDir(fuzz::TempFolder()).filePath(QStringLiteral("notiz.txt"));
        {
            // The size matters for the GeoTIFFs below, whose corner coordinates are spread over
            // these 8 by 6 pixels.
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::red);
            img.save(png, "PNG");
            QFile t(txt);
            if (t.open(QIODevice::WriteOnly)) t.write("Notiz");
        }
        writeSheetProject(png, txt);
        TProjectOpenResult example = TProject::Open(data.filePath("examples/" + examples.first()));
        // On failure the result carries a message instead of a project. On success p only refers
        // into the result, so that object must live as long as p is used, to the end of this try
        // block.
        if (!example.Project) throw Exception(example.Message);
        TProject& p = *example.Project;

        copySeed("symbol_library", data.filePath(QStringLiteral("KV7Symbole.SYB")));
        copySeed("stratigraphy", data.filePath(QStringLiteral("KV7STRATIGRAPHIE.KVS")));
        copySeed("stratigraphy_xml", data.filePath(QStringLiteral("KV7STRATIGRAPHIE.xml")));
        copySeed("title_template", data.filePath(QStringLiteral("Kopfblatt ISO 22475.docx")));
        // the template with its settings nested 20,000 deep (past the bound of an XML part's nesting)
        zipSeed("title_template", QStringLiteral("verschachtelt.docx"),
                data.filePath(QStringLiteral("Kopfblatt ISO 22475.docx")),
                {{QStringLiteral("word/settings.xml"),
                  "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                      QByteArray("<w:a>").repeated(20000) + QByteArray("</w:a>").repeated(20000) +
                      "</w:settings>"}});

        // object lists and clipboard records: boreholes, cross-sections, drawing sheets, symbols
        {
            // The list only borrows the boreholes. They still belong to p and are used again below
            // by the clipboard records and the exchange document, so the list must not free them.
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
            // The shipped stratigraphy goes in as it is. It is read and written by hand and not
            // with copySeed, which would keep the shipped file's own name.
            const QByteArray strat = readFile(data.filePath(QStringLiteral("KV7STRATIGRAPHIE.KVS")));
            writeSeed("object_list", QStringLiteral("stratigraphie.bin"), strat);
        }
        // Writes one single object with WriteObjectToStream, unlike the lists above, which write
        // themselves with WriteData. Each call has a stream of its own, so a seed holds exactly
        // one record.
        auto clip = [&](const QString& Name, TObject* o) {
            TMemoryStream s;
            WriteObjectToStream(o, s);
            writeSeed("clipboard", Name, bytesOf(s));
        };
        // At most two boreholes, and fewer when the project has fewer: with one, only bohrung1.bin
        // is made, with none nothing. The file names count from 1, the list from 0.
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
            // The changes stand between BeginUpdate and EndUpdate; keep the two as a pair when
            // adding values. The values are chosen for what a text format has to escape or encode:
            // quotes, a line break, percent signs, numbers and raw bytes.
            store->BeginUpdate();
            store->CreateKey(key);
            store->SetValue(key, QStringLiteral("PDF-Driver"),
                            TRegValue::String(QStringLiteral("Drucker \"A\"")));
            store->SetValue(key, QStringLiteral("Mehrzeilig"), TRegValue::String(QStringLiteral("a\nb")));
            store->SetValue(key, QStringLiteral("Pfad"),
                            TRegValue::String(QStringLiteral("%HOME%/x"), REG_EXPAND_SZ));
            store->SetValue(key, QStringLiteral("XMargin"), TRegValue::Integer(70));
            // The explicit lengths here and in the list value below are needed because the
            // literals contain zero bytes. Without them QByteArray would stop at the first one:
            // nothing would be left of this value, and one letter of the other.
            store->SetValue(key, QStringLiteral("HoverAlpha"),
                            TRegValue::Binary(QByteArray("\0\0\0\0\0\0\xe0\x3f", 8)));
            store->SetValue(key, QStringLiteral("Liste"),
                            TRegValue::Binary(QByteArray("a\0b\0\0\0", 6), REG_MULTI_SZ));
            store->EndUpdate();
        }

        // the field book: recipes of SQLite and Access files (the target builds the file from its input:
        // tables, columns, their kinds and the values); every table and column present, some keys meeting
        {
            for (int kind = 0; kind < 2; ++kind)
                for (int variant = 0; variant < 3; ++variant) {
                    // A recipe is one byte for the kind followed by 600 bytes of choices, 601 in
                    // all. Variant 0 repeats 1; variant 1 runs 2, 9, 9, 9, 9, 2 and so on; variant
                    // 2 runs 11, 48, 85, 122, 159, 196, 233, 19, and repeats only after 251 bytes,
                    // since 251 is prime. No chance is involved, so each run writes the same six
                    // files.
                    QByteArray recipe(1, char(kind));
                    for (int i = 0; i < 600; ++i)
                        recipe += char(variant == 0 ? 1 : variant == 1 ? (i % 5 == 0 ? 2 : 9) : (i * 37 + 11) % 251);
                    writeSeed("field_book", QStringLiteral("rezept-%1-%2.bin").arg(kind).arg(variant), recipe);
                }
        }

        // the number door: a number a client sends (eight bytes), then a text as a user types it
        {
            int n = 0;
            for (const char* text : {"12,5", "-3.75", "inf", "$10", "1e300", "2147483648", "0,000001", "acht"}) {
                // Even numbers get an ordinary value, odd ones a value far beyond any integer
                // type. The counter moves on only in the file name below, so zahl-0.bin is the
                // eight bytes of 42.5 followed by "12,5", 12 bytes in all. The number is stored in
                // the byte order of the machine that makes the seeds.
                const double sent = n % 2 ? 1e300 : 42.5;
                QByteArray seed(reinterpret_cast<const char*>(&sent), sizeof sent);
                seed += text;
                writeSeed("number_text", QStringLiteral("zahl-%1.bin").arg(n++), seed);
            }
        }

        // the web update's information document: news and releases of two products
        writeSeed(
            "web_info", QStringLiteral("webinfo.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<webinfo><Software>"
            "<Product><Name>Andere</Name><Release><Mainversion>7</Mainversion><Minversion>9</Minversion>"
            "<Build>9</Build></Release></Product>"
            "<Product><Name>Koral Vist</Name>"
            "<Release><Mainversion>6</Mainversion><Minversion>9</Minversion><Build>9</Build></Release>"
            "<Release><Mainversion>7</Mainversion><Minversion>1</Minversion><Build>3</Build>"
            "<DownloadURL>https://example.org/pakete/kv713.zip</DownloadURL>"
            "<Instructions>Setup starten</Instructions><Description>Fehlerbehebungen &amp; mehr"
            "</Description></Release></Product></Software>"
            "<News><Message>Neu: &lt;b&gt;fett&lt;/b&gt;</Message>"
            "<FurtherInfoURL>https://example.org/neu</FurtherInfoURL></News>"
            "<News><Message><![CDATA[Zweite <i>Nachricht</i>]]></Message></News></webinfo>\n");

        // the exchange document, a SEP file and its print file
        SaveToXML(p, seedPath("exchange_xml", QStringLiteral("austausch.xml")));
        {
            // blow counts above the surface, two at one depth, off the 10 cm grid and at the diagram's end
            QByteArray xml = readFile(seedPath("exchange_xml", QStringLiteral("austausch.xml")));
            // Looks for the first start tag of a borehole; the blank in the pattern keeps longer
            // element names from matching. From there the next '>' is the end of that tag.
            const qsizetype borehole = xml.indexOf("<Borehole ");
            const qsizetype end = borehole < 0 ? -1 : xml.indexOf('>', borehole);
            // Covers three cases: no such tag, a tag without an end, and a tag that closes itself
            // with "/>". In the last one the text inserted after it would stand beside the
            // borehole and not inside it.
            if (end < 0 || xml.at(end - 1) == '/') throw Exception(QStringLiteral("the exchange seed has no borehole"));
            // The blows become the borehole's first child. Their values run from 3 to 10 without a
            // repeat, so each can be recognised in what is read, even the two that share the depth
            // 0.15. The last one has no depth at all.
            xml.insert(end + 1, "<Penetration><Blow Depth=\"-0.1\" Value=\"3\"/><Blow Depth=\"-3\" Value=\"4\"/>"
                                "<Blow Depth=\"0.15\" Value=\"5\"/><Blow Depth=\"0.15\" Value=\"6\"/>"
                                "<Blow Depth=\"0.25\" Value=\"7\"/><Blow Depth=\"0.35\" Value=\"8\"/>"
                                "<Blow Depth=\"29.95\" Value=\"9\"/><Blow Value=\"10\"/></Penetration>");
            // Saved under a name of its own, so the document as the program writes it remains a
            // seed beside this one.
            writeSeed("exchange_xml", QStringLiteral("schlagzahlen-ausser-raster.xml"), xml);
        }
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
            // Guards the write to rows[0] that follows, where the first row is replaced by column
            // headings of fixed wording.
            if (rows.isEmpty()) throw Exception(QStringLiteral("the example has no layers"));
            rows[0] =
                QStringList{QStringLiteral("Nr."), QStringLiteral("Tiefe"), QStringLiteral("Beschreibung")};
            const QByteArray text = app::TableText(rows);
            writeSeed("layer_table_text", QStringLiteral("schichten.txt"), text);
            QByteArray semicolons = text;
            // Works on a copy, so the tab version already written is not touched.
            semicolons.replace('\t', ';');
            writeSeed("layer_table_text", QStringLiteral("schichten.csv"), semicolons);
            app::WriteXlsxFile(seedPath("layer_table_workbook", QStringLiteral("schichten.xlsx")), rows,
                               {1, 17, 18});
            // the first rows and columns as an old workbook, made as the tests make the one the reader takes
            QList<test::TXlsCell> cells;
            // Only a corner of the table is taken, at most 4 by 4 cells, and each row is bounded
            // by its own length because rows may differ: the heading row has 3 cells. Row and
            // column count from 0 here, unlike in the sheet built below.
            for (int r = 0; r < std::min<int>(int(rows.size()), 4); ++r)
                for (int c = 0; c < std::min<int>(int(rows[r].size()), 4); ++c)
                    cells.push_back({r, c, rows[r][c]});
            writeSeed("layer_table_workbook", QStringLiteral("schichten.xls"), test::OldWorkbook(cells));
            // the first rows with every text in its cell (inline strings), without shared strings
            QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet "
                               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
            // Cell references count rows from 1 and name columns by letter: r = 1 and c = 2 give
            // "C2". One letter is enough because at most three columns are taken. The texts are
            // escaped, as a "<" or "&" in a description would otherwise break the XML.
            for (int r = 0; r < std::min<int>(int(rows.size()), 4); ++r) {
                sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
                for (int c = 0; c < std::min<int>(int(rows[r].size()), 3); ++c)
                    sheet += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(r + 1) +
                             "\" t=\"inlineStr\"><is><t>" + rows[r][c].toHtmlEscaped().toUtf8() + "</t></is></c>";
                sheet += "</row>";
            }
            sheet += "</sheetData></worksheet>";
            zipSeed("layer_table_workbook", QStringLiteral("inline.xlsx"), QString(),
                    {{QStringLiteral("[Content_Types].xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
                      "ContentType=\"application/xml\"/></Types>"},
                     {QStringLiteral("xl/workbook.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets><sheet "
                      "name=\"Schichten\" sheetId=\"1\"/></sheets></workbook>"},
                     {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
        }

        // embedded objects: a package holding a picture and one holding text
        {
            // These two seeds hold just the object's storage, without a project around it. Both
            // files have already been embedded once by writeSheetProject, which throws if that
            // does not work.
            TOLEItem picture;
            picture.InsertFromFile(png);
            writeSeed("ole_container", QStringLiteral("paket-bild.cfb"), picture.StorageData());
            TOLEItem note;
            note.InsertFromFile(txt);
            writeSeed("ole_container", QStringLiteral("paket-text.cfb"), note.StorageData());

            // world files and GeoTIFFs
            writeSeed("world_file", QStringLiteral("plan.pgw"), "0.5\n0\n0\n-0.5\n3500000.25\n5800000.75\n");
            // A world file gives pixel width, two rotation terms, pixel height and the centre of
            // the upper left pixel, one per line. With these numbers column 2 of row 0 lies at x =
            // 0.5 * 2 + 350.25 = 351.25 and y = 0.1 * 2 + 580.75 = 580.95. The line ends differ
            // from the first file's on purpose of variety: CR LF here, LF there.
            writeSeed("world_file", QStringLiteral("gedreht.pgw"),
                      "0.5\r\n0.1\r\n0.1\r\n-0.5\r\n350.25\r\n580.75\r\n");
            // The corners span 800 by 600 over 8 by 6 pixels, so one pixel covers 100 by 100. The
            // order is left, top, right, bottom.
            gdalSeed(png, QStringLiteral("georef.tif"),
                     {"-of", "GTiff", "-a_ullr", "3500000", "5800600", "3500800", "5800000", "-a_srs",
                      "EPSG:25832"});
            // Same picture, stored compressed and in tiles instead of strips, with one unit to the
            // pixel: 8 by 6 units.
            gdalSeed(png, QStringLiteral("georef-deflate.tif"),
                     {"-of", "GTiff", "-co", "COMPRESS=DEFLATE", "-co", "TILED=YES", "-a_ullr", "0", "6", "8",
                      "0"});
            gdalSeed(png, QStringLiteral("ohne-georef.tif"), {"-of", "GTiff"});
            // pixels of no width, and pixels running leftwards and upwards
            gdalSeed(png, QStringLiteral("pixelgroesse-0.tif"), {"-of", "GTiff", "-a_ullr", "1000", "2000", "1000", "1950"});
            // The right edge lies left of the left one: (1000 - 1100) / 8 gives a pixel width of
            // -12.5. The bottom lies 50 above the top, so the rows run upwards. In the file
            // before, both edges are at 1000, which makes the width 0.
            gdalSeed(png, QStringLiteral("pixelgroesse-negativ.tif"),
                     {"-of", "GTiff", "-a_ullr", "1100", "1950", "1000", "2000"});
        }
        // an Access field book of the field application: a project, two boreholes with layers and a
        // symbol, a blow text inside its row and a long description on a page of its own
        {
            using C = test::TJetColumn;
            test::TJetTable project{QStringLiteral("project"), {{QStringLiteral("id"), C::Long}, {QStringLiteral("name"), C::Text}},
                                    {{1, QStringLiteral("Baugrund Süd")}}};
            // The values of each row stand in the order of the columns. ProjectID 1 points to the
            // only project, and the ids 1 and 2 are what the layers and the symbol refer to. An
            // empty QVariant leaves a field without a value, so the second borehole has no x, no
            // date and no blows.
            test::TJetTable borehole{QStringLiteral("borehole"),
                                     {{QStringLiteral("id"), C::Long},
                                      {QStringLiteral("ProjectID"), C::Long},
                                      {QStringLiteral("name"), C::Text},
                                      {QStringLiteral("x"), C::Double},
                                      {QStringLiteral("drilltype"), C::Long},
                                      {QStringLiteral("drilldate"), C::Text},
                                      {QStringLiteral("pdblows"), C::Memo}},
                                     {{1, 1, QStringLiteral("B 1"), 12.5, 0, QStringLiteral("02.05.2013"),
                                       QStringLiteral("3,4,5,7,9,12")},
                                      {2, 1, QStringLiteral("RKS 2"), QVariant(), 1, QVariant(), QVariant()}}};
            // Two layers belong to borehole 1 and one to borehole 2. The second description is 14
            // + 700 = 714 characters long, which is what pushes it out of its row, while the
            // others stay short. The umlaut in the colour brings in a letter beyond ASCII.
            test::TJetTable layer{QStringLiteral("layer"),
                                  {{QStringLiteral("id"), C::Long},
                                   {QStringLiteral("boreholeid"), C::Long},
                                   {QStringLiteral("depth"), C::Double},
                                   {QStringLiteral("description"), C::Memo},
                                   {QStringLiteral("color"), C::Text}},
                                  {{1, 1, 0.3, QStringLiteral("Mutterboden"), QStringLiteral("dunkelbraun")},
                                   {2, 1, 2.5, QStringLiteral("Kies, sandig; ") + QString(700, QLatin1Char('x')),
                                    QStringLiteral("grün")},
                                   {3, 2, 1.0, QStringLiteral("Ton"), QVariant()}}};
            test::TJetTable symbols{QStringLiteral("symbols"),
                                    {{QStringLiteral("id"), C::Long},
                                     {QStringLiteral("boreholeid"), C::Long},
                                     {QStringLiteral("classindex"), C::Long},
                                     {QStringLiteral("comment"), C::Memo}},
                                    {{1, 1, 1, QStringLiteral("Probe 1")}}};
            writeSeed("access_field_book", QStringLiteral("kvmobil.mdb"),
                      test::BuildJetFile({project, borehole, layer, symbols}));
        }
        // the reader program's own parsing, run in the process, takes the files its readers take
        copySeeds("geotiff", "reader_geotiff");
        // Each copy takes everything its source target holds by now, so a new seed for one of them
        // has to be written above this point. For the workbooks that is three files:
        // schichten.xlsx, schichten.xls and inline.xlsx.
        copySeeds("layer_table_workbook", "reader_workbook");
        copySeeds("title_template", "reader_template");
        copySeeds("access_field_book", "reader_access");
        // the window's steps: runs of a few dozen steps on both projects, from fixed seeds
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            // The standard fixes the sequence of this generator for a given seed, so the files are
            // the same on every platform. The bytes are taken straight from its output, the lowest
            // eight bits of each draw, because the library's distributions may differ between
            // implementations.
            std::mt19937_64 random(seed);
            QByteArray steps(400, '\0');
            for (char& c : steps)
                c = char(random() & 0xff);
            // Overwrites the first drawn byte, so it has to follow the loop. It alternates 1, 0,
            // 1, 0, 1, 0 over the six seeds, which gives each of the two projects three runs.
            steps[0] = char(seed % 2);
            writeSeed("window", QStringLiteral("lauf%1").arg(seed), steps);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
