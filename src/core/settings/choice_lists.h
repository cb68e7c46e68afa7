#pragma once
// The four choice lists of the layer panel, one entry a line in text files of the data folder:
//   ColorList "Farben.txt", CondMaterialList "Bohrgut.txt", CondProgressList "Vorgang.txt",
//   SoilGroupList "soilgroup.txt".
// The main window loads them at start; a list whose file is missing or unreadable stays empty
// without a message, and the others load all the same.

#include "platform/rtl/string_list.h"

#include <QString>

namespace kv {

extern TStringList ColorList;
extern TStringList CondMaterialList;
extern TStringList CondProgressList;
extern TStringList SoilGroupList;

/// Empties the four lists and reads each from its file in Folder (a '/' is added when missing).
/// The text is decoded as UTF-8 or Windows-1252 (a byte-order mark decides when present).
void LoadChoiceLists(const QString& Folder);
/// Empties the four lists.
void ClearChoiceLists();

} // namespace kv
