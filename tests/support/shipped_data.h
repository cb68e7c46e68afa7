#pragma once
// The program's shipped data while a test runs: the settings at their defaults, the data folder, the
// shipped symbol library as the program's library and, when asked, the shipped stratigraphy (also a
// scope of its own). Each is put back when the scope ends.

#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"

#include <QString>
#include <memory>
#include <optional>

namespace kv::test {

/// The shipped stratigraphy as the program's, while the scope lasts; the file name before it put back.
class TShippedStratigraphy {
public:
    TShippedStratigraphy() {
        StratFileName = QStringLiteral(KV_DATA_DIR "/KV7STRATIGRAPHIE.KVS");
        StratFiles = std::make_unique<TStratFiles>();
    }
    ~TShippedStratigraphy() {
        StratFiles.reset();
        StratFileName = FOldStratFile;
    }
    TShippedStratigraphy(const TShippedStratigraphy&) = delete;
    TShippedStratigraphy& operator=(const TShippedStratigraphy&) = delete;

private:
    QString FOldStratFile = StratFileName;
};

class TShippedData {
public:
    explicit TShippedData(bool WithStratigraphy) {
        ResetSettingsVariables();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        if (WithStratigraphy) FStratigraphy.emplace();
    }
    ~TShippedData() {
        FStratigraphy.reset();
        SymbolLibrary = FOldLibrary;
        ResetSettingsVariables();
    }
    TShippedData(const TShippedData&) = delete;
    TShippedData& operator=(const TShippedData&) = delete;

    std::unique_ptr<TSymbolList> Lib;

private:
    TSymbolList* FOldLibrary = SymbolLibrary;
    std::optional<TShippedStratigraphy> FStratigraphy;
};

} // namespace kv::test
