#pragma once
// Loaded stratigraphy files: one file with its stratigraphy (TStratlistWrapper) and the program's
// cache of them (TStratFiles, entry 0 the default stratigraphy named by StratFileName).

#include "core/foundation/object_list.h"
#include "core/settings/stratigraphy.h"

#include <QString>
#include <memory>

namespace kv {

/// One stratigraphy file and its loaded stratigraphy.
class TStratlistWrapper : public TObject {
    KV_CLASS(TStratlistWrapper)
public:
    /// Loads the file: its ".xml" twin when that exists, else the object stream; neither gives an
    /// empty stratigraphy without a message. Then the legend settings from the registry. A file that
    /// cannot be read is reported as a warning; the stratigraphy then stays empty.
    explicit TStratlistWrapper(const QString& AFilename);
    ~TStratlistWrapper() override;

    const QString& Filename() const { return FFilename; }
    TStratalist& Stratalist() const { return *FStratalist; }

private:
    QString FFilename;
    std::unique_ptr<TStratalist> FStratalist;
};

/// The loaded stratigraphy files; entry 0 is always the default stratigraphy.
class TStratFiles : public TObjectList {
    KV_CLASS(TStratFiles)
public:
    /// Creates the cache and loads the default stratigraphy.
    TStratFiles();
    ~TStratFiles() override;

    TStratlistWrapper* Wrapper(int32_t Index) const { return static_cast<TStratlistWrapper*>(Items(Index)); }

    /// The default stratigraphy for an empty name or StratFileName, else the loaded stratigraphy of
    /// that file (names compared exactly), loading it on first use.
    TStratalist* GetStratalist(const QString& Filename);
    /// (Re)loads entry 0 from StratFileName.
    void LoadDefault();
    /// Frees every entry but the default one (when a project is closed).
    void FreeAllButDefault();
};

/// The program's cache, created by the main window after the settings are read.
extern std::unique_ptr<TStratFiles> StratFiles;

/// Writes a stratigraphy to its object-stream file and to the ".xml" twin of that name. An error is
/// shown as an error message; false then.
bool SaveStratigraphy(TStratalist& List, const QString& FileName);

/// The text import of the main window: replaces the units of List by those of TextFile and writes
/// them to FileName and its ".xml" twin. A line that cannot be read (the stratigraphy stays as it
/// was) and a write error are shown as error messages; false then, and false when the text file
/// does not exist.
bool ImportStratigraphyText(TStratalist& List, const QString& TextFile, const QString& FileName);

} // namespace kv
