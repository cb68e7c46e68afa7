#include "program_data.h"

#include "core/foundation/shipped_data.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

ProgramData::ProgramData(bool UseShippedFolder) {
    ResetSettingsVariables();
    const QString data = ShippedDataFolder();
    if (UseShippedFolder) SetDataFolder(data);
    try {
        FLib = TSymbolList::CreateFromStream(QDir(data).filePath(QFileInfo(SymbolLibraryFile).fileName()));
    } catch (const Exception&) {
        FLib = std::make_unique<TSymbolList>();
    }
    FSaved = SymbolLibrary;
    SymbolLibrary = FLib.get();
    // the stratigraphy of the shipped folder, as the library (a bare name would be looked for in the
    // current folder, and the logs and legends drew no stratigraphic units)
    if (QFileInfo(StratFileName).isRelative())
        StratFileName = QDir(data).filePath(QFileInfo(StratFileName).fileName());
    if (!StratFiles) {
        try {
            StratFiles = std::make_unique<TStratFiles>();
        } catch (const Exception&) {
        }
    }
}

ProgramData::~ProgramData() {
    SymbolLibrary = FSaved;
}

} // namespace kv
