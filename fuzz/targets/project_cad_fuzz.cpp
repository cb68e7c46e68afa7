// The project file (KVD) read from memory and, when it was read, exported as a CAD drawing (DXF) in
// every view that has one: the log, log sheet and table of each borehole (a few), its well sketch,
// the legend; and the log and well sketch saved alone as the automation saves them.
#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/column/abstract_column.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <algorithm>

using namespace kv;

KV_FUZZ_TARGET(project_cad) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    if (p.LoadFromStream(s, fuzz::TempFolder()) != lsOk) return;
    const QString file = QDir(fuzz::TempFolder()).filePath(QStringLiteral("export.DXF"));
    constexpr int32_t Few = 3;
    for (int32_t b = 0; b < std::min(p.Count(), Few); ++b) {
        TProfil* borehole = p.Profil(b);
        p.SetActiv(borehole);
        // the log sheet and the table export the log itself: once is enough for all but the first
        for (TViewMode v : {vmProfil, vmAusbau, vmVerzeichnis, vmTable}) {
            if (b > 0 && (v == vmVerzeichnis || v == vmTable)) continue;
            p.SetViewMode(v);
            ExportProjectDWG(p, file, nullptr);
        }
        p.SetViewMode(vmProfil);
        borehole->SaveGraphic(file, 40);
        if (TAbstractProfil* well = borehole->Ausbau()) {
            p.SetViewMode(vmAusbau);
            well->SaveGraphic(file, 40);
        }
    }
    p.SetViewMode(vmLegende);
    ExportProjectDWG(p, file, nullptr);
}
