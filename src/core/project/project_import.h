#pragma once
// What an import brings into the project. Every importer (SEP with its print file, the XML exchange
// document, the field book, the layer table as text or workbook) reads its file whole into one of these
// and checks it; only then does the project apply it (TProject::ApplyImport), as one step that
// TProject::UndoImport takes back whole. A file that cannot be read or is refused never reaches the
// project, so it changes nothing.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class TProfil;

struct TProjectImport {
    // made and freed where a borehole is known whole
    TProjectImport();
    ~TProjectImport();
    TProjectImport(TProjectImport&&) noexcept;
    TProjectImport& operator=(TProjectImport&&) noexcept;

    /// The project's header fields the file sets; those left unset stay as they are.
    std::optional<QString> Name, DateText, Bearbeiter, Client, AZ;
    /// New boreholes (TProject::NewDetachedBorehole), filled by the importer; they join the project
    /// after its boreholes, and the last one becomes active.
    std::vector<std::unique_ptr<TProfil>> Boreholes;
    /// A borehole of the project whose layers the rows replace (the layer table: row i is layer i, in
    /// the columns of TLayer::ToStrings, every number checked); none when null. An empty whole-number
    /// cell (17, 18) gives no value: the new layer keeps its own.
    TProfil* LayersOf = nullptr;
    QList<QStringList> LayerRows;
    /// The new layers also build their patterns from their descriptions (column 2).
    bool GenerateGraphic = false;
    /// Values of the file the project has no place for, one line each: said once the import is applied.
    QStringList Notes;
};

/// What the project keeps of the last import to take it back: the boreholes it added (compared, never
/// followed, once they may have left), the borehole whose layers it replaced (that borehole keeps the
/// old ones) and the header fields and active borehole before it.
struct TImportUndo {
    std::vector<TProfil*> Added;
    TProfil* LayersOf = nullptr;
    TProfil* Previous = nullptr;
    QString Name, DateText, Bearbeiter, Client, AZ;
};

} // namespace kv
