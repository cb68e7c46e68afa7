#pragma once
// The shipped symbol library as the program's library while a test runs.

#include "core/foundation/symbols/symbol_library.h"

#include <QString>
#include <memory>

namespace kv::test {

/// The shipped symbol library (with the well fills) as the program's library while this lives; the
/// library before is put back afterwards.
struct LibraryScope {
    std::unique_ptr<TSymbolList> Lib =
        TSymbolList::CreateFromStream(QString(KV_DATA_DIR) + "/KV7Symbole.SYB");
    TSymbolList* Saved = SymbolLibrary;
    LibraryScope() { SymbolLibrary = Lib.get(); }
    ~LibraryScope() { SymbolLibrary = Saved; }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;
};

} // namespace kv::test
