#include "exchange.h"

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
        if (WriteKML(*r.Project, Out) == 0)
            throw Exception(
                QStringLiteral("Keine Bohrung hat Koordinaten: es wurde keine KML-Datei geschrieben."));
    } else {
        throw Exception(QStringLiteral("Unbekannte Ausgabeart \"%1\" (xml oder kml)").arg(suffix(Out)));
    }
}

void ImportToProjectFile(const QString& In, const QString& Out) {
    const ProgramData data(true);
    // a missing print file is passed over, never asked about
    THeadlessMessages* messages = nullptr;
    auto old = SetMessageService(std::make_unique<THeadlessMessages>());
    messages = static_cast<THeadlessMessages*>(&Messages());
    messages->Answer = mrCancel;
    struct Restore {
        std::unique_ptr<IMessageService>& Old;
        ~Restore() { SetMessageService(std::move(Old)); }
    } restore{old};
    TProject project;
    const QString kind = suffix(In);
    if (kind == u"xml") {
        ImportXMLFile(project, In);
    } else if (kind == u"sep" || kind == u"prn") {
        QString sep = In;
        if (kind == u"prn") {
            const QFileInfo info(In);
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
    project.SaveToStream(Out);
}

} // namespace kv
