// An import applied to the project as one step, and taken back as one.

#include "core/project/project_import.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/project.h"
#include "platform/ui/message_service.h"

#include <algorithm>

namespace kv {

namespace {

/// The borehole appends one layer per row and reads the row into it; stops when it takes no more.
void fillLayers(TProfil& B, const QList<QStringList>& Rows, bool GenerateGraphic) {
    for (const QStringList& cells : Rows) {
        B.AddLayer();
        auto* layer = dynamic_cast<TLayer*>(B.ActivItem());
        if (!layer) break;
        QStringList row;
        layer->ToStrings(&row);
        for (int c = 1; c < std::min<int>(static_cast<int>(cells.size()), static_cast<int>(row.size())); ++c) {
            // an empty whole-number cell gives no value: the layer keeps its own
            if ((c == 17 || c == 18) && cells[c].trimmed().isEmpty()) continue;
            row[c] = cells[c];
        }
        layer->FromStrings(&row);
        if (GenerateGraphic) layer->TextToGraphic(row.value(2));
    }
}

} // namespace

TProjectImport::TProjectImport() = default;
TProjectImport::~TProjectImport() = default;
TProjectImport::TProjectImport(TProjectImport&&) noexcept = default;
TProjectImport& TProjectImport::operator=(TProjectImport&&) noexcept = default;

void TProject::ApplyImport(TProjectImport Import) {
    ForgetImport();
    auto undo = std::make_unique<TImportUndo>();
    undo->Previous = FProfil;
    undo->Name = FName;
    undo->DateText = FDatum;
    undo->Bearbeiter = FBearbeiter;
    undo->Client = Client;
    undo->AZ = FAz;
    if (Import.Name) FName = *Import.Name;
    if (Import.DateText) FDatum = *Import.DateText;
    if (Import.Bearbeiter) FBearbeiter = *Import.Bearbeiter;
    if (Import.Client) Client = *Import.Client;
    if (Import.AZ) FAz = *Import.AZ;
    if (Import.LayersOf && IndexOf(Import.LayersOf) >= 0) {
        TProfil* b = Import.LayersOf;
        // the borehole keeps its layers for undo
        b->SetAsideLayers();
        fillLayers(*b, Import.LayerRows, Import.GenerateGraphic);
        undo->LayersOf = b;
    }
    for (std::unique_ptr<TProfil>& b : Import.Boreholes) {
        if (!b) continue;
        TProfil* raw = b.release();
        Add(raw);
        bindBorehole(raw);
        undo->Added.push_back(raw);
    }
    if (!undo->Added.empty()) SetActiv(undo->Added.back());
    FImportUndo = std::move(undo);
    // what the file held and the project has no place for is said, never dropped in silence
    if (!Import.Notes.isEmpty())
        ShowInformation(QStringLiteral("Nicht alle Werte der Datei wurden übernommen:\n") +
                        Import.Notes.join(QLatin1Char('\n')));
}

bool TProject::UndoImport() {
    if (!FImportUndo) return false;
    const std::unique_ptr<TImportUndo> undo = std::move(FImportUndo);
    for (auto it = undo->Added.rbegin(); it != undo->Added.rend(); ++it) {
        // a borehole that left since (deleted, kept for another undo) is no longer the import's
        if (IndexOf(*it) < 0) continue;
        takeOutBorehole(*it);
        delete *it;
    }
    if (undo->LayersOf && IndexOf(undo->LayersOf) >= 0) undo->LayersOf->RestoreSetAsideLayers();
    FName = undo->Name;
    FDatum = undo->DateText;
    FBearbeiter = undo->Bearbeiter;
    Client = undo->Client;
    FAz = undo->AZ;
    if (undo->Previous && IndexOf(undo->Previous) >= 0) SetActiv(undo->Previous);
    return true;
}

void TProject::ForgetImport() {
    if (!FImportUndo) return;
    const std::unique_ptr<TImportUndo> undo = std::move(FImportUndo);
    if (undo->LayersOf && IndexOf(undo->LayersOf) >= 0) undo->LayersOf->ForgetSetAsideLayers();
}

} // namespace kv
