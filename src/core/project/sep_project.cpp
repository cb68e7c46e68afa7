// The project's side of the SEP import: the project data of the file and the new borehole.

#include "core/borehole/borehole.h"
#include "core/borehole/sep_import.h"
#include "core/project/project.h"
#include "core/project/project_exchange.h"

namespace kv {

void ReadSepProject(TProject& P, const QString& Filename) {
    const TSepFile file(Filename);
    using B = TSepFile::TBadCode;
    P.SetName(file.ReadSepField(6, 15, 54, B::Skip));
    P.SetDateText(SepDate(file.ReadSepField(8, 15, 22, B::Skip)));
    P.SetBearbeiter(file.ReadSepField(8, 42, 59, B::Skip));
}

TProfil* CreateSepProfil(TProject& P, const QString& Filename, const std::vector<bool>& Options) {
    TProfil* previous = P.Activ();
    const int32_t first = P.Count();
    TProfil* p = P.CreateNewBoreHole();
    if (!p) return nullptr;
    try {
        ReadSepFile(*p, Filename, Options);
    } catch (...) {
        DiscardBoreholesFrom(P, first, previous);
        throw;
    }
    P.SetActiv(p);
    return p;
}

} // namespace kv
