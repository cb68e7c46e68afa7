#pragma once
// The program's data a kvfile command works with.

#include <memory>

namespace kv {

class TSymbolList;

/// The symbol library of the shipped folder (empty when it cannot be read) and the stratigraphy
/// cache, with the settings at their defaults. With UseShippedFolder the shipped folder also becomes
/// the data folder. The previous library is put back on destruction.
class ProgramData {
public:
    explicit ProgramData(bool UseShippedFolder = false);
    ~ProgramData();
    ProgramData(const ProgramData&) = delete;
    ProgramData& operator=(const ProgramData&) = delete;

private:
    std::unique_ptr<TSymbolList> FLib;
    TSymbolList* FSaved = nullptr;
};

} // namespace kv
