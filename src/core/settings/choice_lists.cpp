/*
 * Fills four global string lists from text files of one folder, each file decoded and split into
 * lines on its own.
 */
#include "core/settings/choice_lists.h"

#include "core/settings/text_file_decoding.h"
#include "platform/rtl/exceptions.h"

namespace kv {

TStringList ColorList;
TStringList CondMaterialList;
TStringList CondProgressList;
TStringList SoilGroupList;

namespace {

/// Each list on its own: a file that cannot be read leaves only its own list empty.
void loadList(TStringList& List, const QString& FileName) {
    // Cleared before the reading, so that a failed reload leaves no entries of an earlier folder.
    List.Clear();
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(FileName);
    } catch (const Exception&) {
        return;
    }
    List.SetText(DecodeTextFile(bytes));
}

} // namespace

void LoadChoiceLists(const QString& Folder) {
    QString dir = Folder;
    // "daten" gives "daten/Farben.txt"; an empty folder gets no slash, which would point to the
    // root, and leaves the names relative to the working folder.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    loadList(ColorList, dir + QStringLiteral("Farben.txt"));
    loadList(CondMaterialList, dir + QStringLiteral("Bohrgut.txt"));
    loadList(CondProgressList, dir + QStringLiteral("Vorgang.txt"));
    loadList(SoilGroupList, dir + QStringLiteral("soilgroup.txt"));
}

void ClearChoiceLists() {
    ColorList.Clear();
    CondMaterialList.Clear();
    CondProgressList.Clear();
    SoilGroupList.Clear();
}

} // namespace kv
