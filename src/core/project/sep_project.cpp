// The project's side of the SEP import: the project data of the file and the new borehole, read whole
// and then applied as one import step.

#include "core/borehole/borehole.h"
#include "core/borehole/sep_import.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"
#include "platform/rtl/number_input.h"
#include "platform/ui/message_service.h"

namespace kv {

void ReadSepProject(TProjectImport& Import, const QString& Filename) {
    const TSepFile file(Filename);
    using B = TSepFile::TBadCode;
    // what the file does not hold (no record 6 or 8) leaves the project's own text
    Import.Name = file.FindSepField(6, 15, 54, B::Skip);
    if (const std::optional<QString> date = file.FindSepField(8, 15, 22, B::Skip)) Import.DateText = SepDate(*date);
    Import.Bearbeiter = file.FindSepField(8, 42, 59, B::Skip);
}

TProfil* CreateSepProfil(TProject& P, const QString& Filename, const std::vector<bool>& Options,
                         TProjectImport Import) {
    std::unique_ptr<TProfil> p = P.NewDetachedBorehole();
    if (!p) return nullptr;
    TakeHeldNotes(); // of a reading before
    // layer records out of order are said among the import's notes, as the XML import says its overlaps
    ReadSepFile(*p, Filename, Options, &Import.Notes);
    if (const QStringList held = TakeHeldNotes(); !held.isEmpty()) ShowInformation(HeldNotesMessage(Filename, held));
    TProfil* raw = p.get();
    Import.Boreholes.push_back(std::move(p));
    P.ApplyImport(std::move(Import));
    return raw;
}

} // namespace kv
