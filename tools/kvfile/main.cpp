// kvfile: looks into the program's stored files.
//   kvfile dump FILE        prints the object tree as indented text
//   kvfile resave IN OUT    reads a file through the program's readers and writes it in the newest layout
//   kvfile sheet LIB PNG [farbig]  draws every symbol of a library as a labelled tile into a picture
//   kvfile render FILE [--out] OUT [--screen]  draws the borehole log of FILE (one object record) into a
//                           picture, PDF or metafile (by OUT's extension: png, pdf, emf, wmf), through the
//                           paper canvas or with --screen through the screen canvas
//   kvfile render PROJECT.KVD [--out] OUT [--view V] [--borehole N] [--page N] [--form F] [--screen]
//                           draws the whole sheet of one view of a project (png or pdf), or writes the
//                           view through the program's export (emf, wmf, dxf): V is profil, verzeichnis,
//                           ausbau, schnitt, legende, karte, drawing or table (the names of the views'
//                           modes); --borehole makes the N-th borehole active; --page chooses the page of
//                           the log sheet or the legend (a PDF without it holds every page), or the N-th
//                           section or drawing sheet; --form chooses the log sheet's form (DIN4022, BDG1,
//                           BDG2 or ISO22475, any case)
//   kvfile export PROJECT.KVD OUT.xml|OUT.kml   the project as XML exchange document or KML placemarks
//   kvfile import IN.xml|IN.sep|IN.prn OUT.KVD  an XML exchange document or a SEP file (with its print
//                           file) as a new project file
// A file is recognised by its magic and extension; anything else is read as an object list.

#include "core/class_registration.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/stratigraphy.h"
#include "exchange.h"
#include "notes.h"
#include "platform/gdi/picture_file.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_size_signal.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/regular_file.h"
#include "platform/rtl/stream.h"
#include "render.h"
#include "symbol_sheet.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace kv;

namespace {

/// One kind of stored file: how to recognise, read and write it.
struct FileKind {
    QString Name;
    std::function<bool(const QString& Suffix, const QByteArray& Head)> Matches;
    std::function<std::unique_ptr<TObject>(const QString& FileName)> Read;
    std::function<void(TObject* Obj, const QString& FileName)> Write;
};

std::vector<FileKind> fileKinds() {
    std::vector<FileKind> kinds;
    kinds.push_back(
        FileKind{"Projektdatei",
                 [](const QString& s, const QByteArray& head) {
                     return head.startsWith(ProjectFileMagic) || s.compare("kvd", Qt::CaseInsensitive) == 0;
                 },
                 [](const QString& f) -> std::unique_ptr<TObject> {
                     TProjectOpenResult r = TProject::Open(f);
                     if (r.Status != lsOk) throw Exception(r.Message);
                     return std::move(r.Project);
                 },
                 [](TObject* o, const QString& f) { static_cast<TProject*>(o)->SaveToStream(f); }});
    kinds.push_back(FileKind{
        "Symbolbibliothek",
        [](const QString& s, const QByteArray& head) {
            return head.startsWith(SymbolFileMagic) || s.compare("syb", Qt::CaseInsensitive) == 0;
        },
        [](const QString& f) -> std::unique_ptr<TObject> { return TSymbolList::CreateFromStream(f); },
        [](TObject* o, const QString& f) { static_cast<TSymbolList*>(o)->SaveToStream(f); }});
    kinds.push_back(FileKind{
        "Stratigraphiedatei",
        [](const QString& s, const QByteArray&) { return s.compare("kvs", Qt::CaseInsensitive) == 0; },
        [](const QString& f) -> std::unique_ptr<TObject> {
            auto list = std::make_unique<TStratalist>();
            list->LoadFromStream(f);
            return list;
        },
        [](TObject* o, const QString& f) { static_cast<TStratalist*>(o)->SaveToStream(f); }});
    kinds.push_back(FileKind{"Objekt",
                             [](const QString&, const QByteArray& head) {
                                 // one object record: a name length, then the name of a registered class
                                 const int n = head.isEmpty() ? 0 : static_cast<uint8_t>(head[0]);
                                 if (n < 1 || n > MaxClassNameLength || head.size() < n + 1 || head[1] != 'T')
                                     return false;
                                 return FindRegisteredClass(QString::fromLatin1(head.mid(1, n))) != nullptr;
                             },
                             [](const QString& f) -> std::unique_ptr<TObject> {
                                 TFileStream s(f, TFileStream::fmOpenRead);
                                 return ReadObjectFromStream(s);
                             },
                             [](TObject* o, const QString& f) {
                                 TMemoryStream s;
                                 WriteObjectToStream(o, s);
                                 SaveFileAtomically(f, s.Memory(), s.Size(), QString(msg::FCreateError),
                                                    QString(msg::FCreateError));
                             }});
    kinds.push_back(FileKind{
        "Objektliste", [](const QString&, const QByteArray&) { return true; },
        [](const QString& f) -> std::unique_ptr<TObject> { return TObjectList::CreateFromStream(f); },
        [](TObject* o, const QString& f) { static_cast<TObjectList*>(o)->SaveToStream(f); }});
    return kinds;
}

FileKind kindOf(const QString& fileName) {
    // through the reading door: a folder, device or pipe is refused before its first bytes are read,
    // also one swapped in after a look at the name (a pipe would block)
    TReadableFile f(fileName, ReadBound::Project);
    QByteArray head(80, '\0');
    head.truncate(static_cast<qsizetype>(f.ReadAt(0, head.data(), head.size())));
    QString suffix = QFileInfo(fileName).suffix();
    for (const FileKind& k : fileKinds())
        if (k.Matches(suffix, head)) return k;
    return fileKinds().back();
}

int usage() {
    std::fprintf(
        stderr,
        "Aufruf: kvfile dump DATEI\n"
        "       kvfile resave EINGABE AUSGABE\n"
        "       kvfile sheet SYMBOLDATEI BILD.png [farbig]\n"
        "       kvfile render DATEI [--out] BILD.png|BILD.pdf|BILD.emf|BILD.wmf [--screen]\n"
        "       kvfile render PROJEKT.KVD [--out] BILD.png|pdf|emf|wmf|dxf [--view ANSICHT] [--borehole N]\n"
        "                     [--page N] [--form FORM] [--screen]\n"
        "         ANSICHT: %s (Vorgabe profil)\n"
        "         --borehole N: die N-te Bohrung des Projekts (ab 1) wird aktiv\n"
        "         --page N: Seite N des Schichtenverzeichnisses (verzeichnis) oder der Legende\n"
        "                   (legende); der N-te Profilschnitt (schnitt) oder das N-te Zeichenblatt\n"
        "                   (drawing); ohne --page enthält ein PDF des Schichtenverzeichnisses oder\n"
        "                   der Legende alle Seiten\n"
        "         --form FORM: Form des Schichtenverzeichnisses: DIN4022, BDG1, BDG2 oder ISO22475\n"
        "       kvfile export PROJEKT.KVD AUSGABE.xml|AUSGABE.kml\n"
        "       kvfile import EINGABE.xml|EINGABE.sep|EINGABE.prn PROJEKT.KVD\n",
        ProjectViewNames().toUtf8().constData());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // kvfile shows no window; its pictures are drawn without a display
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    IgnoreFileSizeSignal();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    RegisterAllClasses();
    // the notes the window shows (bytes after a project's end, what an import passed over) are printed
    InstallPrintedMessages();
    try {
        if (args[0] == "dump" && args.size() == 2) {
            FileKind kind = kindOf(args[1]);
            std::unique_ptr<TObject> obj = kind.Read(args[1]);
            TObjectDumper d;
            d.BeginGroup(kind.Name + ": " + QFileInfo(args[1]).fileName());
            d.Object(QString(), obj.get());
            std::fputs(d.Text().toUtf8().constData(), stdout);
            return 0;
        }
        if (args[0] == "resave" && args.size() == 3) {
            FileKind kind = kindOf(args[1]);
            std::unique_ptr<TObject> obj = kind.Read(args[1]);
            if (!kind.Write)
                throw Exception(QString("%1: dieses Dateiformat kann kvfile nicht schreiben").arg(kind.Name));
            kind.Write(obj.get(), args[2]);
            return 0;
        }
        if (args[0] == "export" && args.size() == 3) {
            ExportProjectFile(args[1], args[2]);
            return 0;
        }
        if (args[0] == "import" && args.size() == 3) {
            ImportToProjectFile(args[1], args[2]);
            return 0;
        }
        if (args[0] == "sheet" && (args.size() == 3 || (args.size() == 4 && args[3] == "farbig"))) {
            std::unique_ptr<TSymbolList> lib = TSymbolList::CreateFromStream(args[1]);
            WriteRasterPicture(SymbolSheet(*lib, args.size() == 4), args[2], "PNG");
            return 0;
        }
        if (args[0] == "render" && args.size() >= 3) {
            QString in, out;
            TProjectRenderOptions options;
            bool projectOnly = false;
            auto number = [&](int& i, int32_t& Value) {
                bool ok = false;
                if (i + 1 < args.size()) Value = args[++i].toInt(&ok);
                return ok && Value > 0;
            };
            for (int i = 1; i < args.size(); ++i) {
                if (args[i] == "--out" && i + 1 < args.size()) {
                    out = args[++i];
                } else if (args[i] == "--screen") {
                    options.Screen = true;
                } else if (args[i] == "--view") {
                    if (i + 1 >= args.size() || !ProjectViewFromName(args[++i], options.View)) return usage();
                    projectOnly = true;
                } else if (args[i] == "--borehole") {
                    if (!number(i, options.Borehole)) return usage();
                    projectOnly = true;
                } else if (args[i] == "--page") {
                    if (!number(i, options.Page)) return usage();
                    projectOnly = true;
                } else if (args[i] == "--form") {
                    if (i + 1 >= args.size() || (options.Form = LogSheetFormFromName(args[++i])) < 0)
                        return usage();
                    projectOnly = true;
                } else if (in.isEmpty()) {
                    in = args[i];
                } else if (out.isEmpty()) {
                    out = args[i];
                } else {
                    return usage();
                }
            }
            if (in.isEmpty() || out.isEmpty()) return usage();
            if (kindOf(in).Name == QLatin1String("Projektdatei")) {
                RenderProjectFile(in, out, options);
            } else {
                if (projectOnly)
                    throw Exception(QString("--view, --borehole, --page und --form gelten nur für Projektdateien"));
                RenderBoreholeFile(in, out, options.Screen);
            }
            return 0;
        }
        return usage();
    } catch (const Exception& e) {
        std::fprintf(stderr, "kvfile: %s\n", e.Message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvfile: %s\n", e.what());
    }
    return 1;
}
