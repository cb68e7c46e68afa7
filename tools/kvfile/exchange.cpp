/*
 * Converts between project files and exchange formats, choosing the path by the file suffix in
 * lower case. Both directions hold a ProgramData object for the whole call and report failure by
 * an Exception. An export opens the project and hands it to a writer; an import fills an empty
 * project and saves it as the last step, so a failed import never reaches the save.
 */
#include "exchange.h"

#include "notes.h"
#include "program_data.h"

#include "core/foundation/kvd_types.h"
#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

QString suffix(const QString& File) {
    return QFileInfo(File).suffix().toLower();
}

} // namespace

void ExportProjectFile(const QString& In, const QString& Out) {
    const ProgramData data(true);
    TProjectOpenResult r = TProject::Open(In);
    if (r.Status != lsOk) throw Exception(r.Message);
    if (suffix(Out) == u"xml") {
        SaveToXML(*r.Project, Out);
    } else if (suffix(Out) == u"kml") {
        QStringList leftOut;
        // Zero placemarks is an error; if only some boreholes were left out, the file stands and a
        // warning names them.
        if (WriteKML(*r.Project, Out, &leftOut) == 0)
            throw Exception(
                QStringLiteral("Keine Bohrung hat Koordinaten: es wurde keine KML-Datei geschrieben."));
        if (!leftOut.isEmpty()) ShowWarning(KmlLeftOutText(leftOut));
    } else {
        throw Exception(QStringLiteral("Unbekannte Ausgabeart \"%1\" (xml oder kml)").arg(suffix(Out)));
    }
}

void ImportToProjectFile(const QString& In, const QString& Out) {
    const ProgramData data(true);
    // what the window would show is printed (notes.h); an error, or a question the window would ask (a
    // print file not found: look again?), fails the import: the project is not written
    const auto* printed = dynamic_cast<const TPrintedMessages*>(&Messages());
    // Earlier messages may already be counted, so only an increase during this import matters.
    const int errorsBefore = printed ? printed->Errors : 0;
    const int declinedBefore = printed ? printed->Declined : 0;
    TProject project;
    const QString kind = suffix(In);
    if (kind == u"xml") {
        ImportXMLFile(project, In);
    } else if (kind == u"sep" || kind == u"prn") {
        QString sep = In;
        if (kind == u"prn") {
            const QFileInfo info(In);
            // For "a.b.prn" this gives "a.b.SEP". The lower-case spelling is tried second, for
            // file systems that tell case apart; if neither exists, ReadSepProject gets the
            // lower-case path.
            sep = info.dir().filePath(info.completeBaseName() + QStringLiteral(".SEP"));
            if (!QFileInfo::exists(sep))
                sep = info.dir().filePath(info.completeBaseName() + QStringLiteral(".sep"));
        }
        TProjectImport header;
        ReadSepProject(header, sep);
        CreateSepProfil(project, sep, {true, true, true, true, true}, std::move(header));
    } else {
        throw Exception(QStringLiteral("Unbekannte Eingabeart \"%1\" (xml, sep oder prn)").arg(kind));
    }
    if (printed && (printed->Errors > errorsBefore || printed->Declined > declinedBefore))
        throw Exception(QStringLiteral("Es wurde kein Projekt geschrieben."));
    project.SaveToStream(Out);
}

} // namespace kv
