// mkexample: builds an example project from its readable source.
//   mkexample SOURCE DATA_FOLDER
// SOURCE is a text file in the format described at the top of data/examples/Beispielprojekt.txt;
// DATA_FOLDER is the shipped data folder that mksymbols built (its symbol library names the soils).
// The project is built through the program's own classes and saved by TProject as
// DATA_FOLDER/examples/<name of SOURCE>.KVD, so it is always in the newest layout. A bad line of the
// source stops the tool with "FILE:LINE: what is wrong" and exit code 1; nothing is written then.
//
// The tool keeps the settings at their defaults and away from the user's: the settings store is in
// memory, so the file does not depend on who builds it.

#include "core/class_registration.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "example_source.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

using namespace kv;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "Aufruf: mkexample QUELLE DATENORDNER\n");
        return 2;
    }
    SetRegistryStore(TRegistryStore::CreateMemory());
    RegisterAllClasses();
    ResetSettingsVariables();
    const QString data = QDir(args[1]).absolutePath() + '/';
    try {
        SetDataFolder(data);
        std::unique_ptr<TSymbolList> library = TSymbolList::CreateFromStream(data + "KV7Symbole.SYB");
        SymbolLibrary = library.get();
        std::unique_ptr<TProject> project = BuildExampleProject(args[0]);
        const QString folder = data + "examples";
        if (!QDir().mkpath(folder))
            throw EFCreateError(QString("Ordner \"%1\" kann nicht angelegt werden").arg(folder));
        CreateBackup = false;
        project->SaveToStream(folder + '/' + QFileInfo(args[0]).completeBaseName() + ".KVD");
        project.reset();
        SymbolLibrary = nullptr;
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "mkexample: %s\n", e.Message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkexample: %s\n", e.what());
    }
    SymbolLibrary = nullptr;
    return 1;
}
