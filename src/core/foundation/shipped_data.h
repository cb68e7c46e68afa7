#pragma once
// The data the program ships (symbol library, SEP table, word and choice lists, legend tables, example
// projects) and its copy into the user's data folder.

#include <QString>

namespace kv {

/// The folder of the shipped data: $KV_SHIPPED_DATA when set, else the data folder the build made
/// from data/src.
QString ShippedDataFolder();

/// Copies every file of Shipped that Target does not hold yet into Target (created when missing), and
/// so on in its subfolders (the example projects in "examples"). Files already in Target, the user's
/// changed ones among them, are never overwritten. Returns the number of files copied; a file that
/// cannot be copied is left out.
int InstallShippedData(const QString& Shipped, const QString& Target);

} // namespace kv
