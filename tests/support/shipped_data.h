#pragma once
// The program's shipped data while a test runs: the settings at their defaults, the data folder, the
// shipped symbol library as the program's library and, when asked, the shipped stratigraphy. Each is
// put back when the scope ends.

#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"

#include <QString>
#include <memory>

namespace kv::test {

class TShippedData {
public:
    explicit TShippedData(bool WithStratigraphy) : FStratigraphy(WithStratigraphy) {
        ResetSettingsVariables();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        if (!FStratigraphy) return;
        StratFileName = QStringLiteral(KV_DATA_DIR "/KV7STRATIGRAPHIE.KVS");
        StratFiles = std::make_unique<TStratFiles>();
    }
    ~TShippedData() {
        if (FStratigraphy) {
            StratFiles.reset();
            StratFileName = FOldStratFile;
        }
        SymbolLibrary = FOldLibrary;
        ResetSettingsVariables();
    }
    TShippedData(const TShippedData&) = delete;
    TShippedData& operator=(const TShippedData&) = delete;

    std::unique_ptr<TSymbolList> Lib;

private:
    bool FStratigraphy;
    TSymbolList* FOldLibrary = SymbolLibrary;
    QString FOldStratFile = StratFileName;
};

} // namespace kv::test
