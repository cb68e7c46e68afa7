// The project file (KVD) read from memory and, when it was read, exported as a CAD drawing (DXF) in one
// of the views that have one, picked by the input's length: the log, log sheet or table of a borehole
// (a few), its well sketch, the legend; or the log or well sketch saved alone as the automation saves
// them.
#include "fuzz_support.h"

#include "core/borehole/borehole.h"
#include "core/column/abstract_column.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "platform/rtl/stream.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <vector>

using namespace kv;

KV_FUZZ_TARGET(project_cad) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    if (p.LoadFromStream(s, fuzz::TempFolder()) != lsOk) return;
    const QString file = QDir(fuzz::TempFolder()).filePath(QStringLiteral("export.DXF"));
    const auto exportView = [&p, &file](TProfil* Borehole, TViewMode View) {
        if (Borehole) p.SetActiv(Borehole);
        p.SetViewMode(View);
        ExportProjectDWG(p, file, nullptr);
    };
    std::vector<std::function<void()>> exports;
    constexpr int32_t Few = 3;
    for (int32_t b = 0; b < std::min(p.Count(), Few); ++b) {
        TProfil* borehole = p.Profil(b);
        // the log sheet and the table export the log itself: once is enough for all but the first
        for (TViewMode v : {vmProfil, vmAusbau, vmVerzeichnis, vmTable})
            if (b == 0 || (v != vmVerzeichnis && v != vmTable))
                exports.push_back([=] { exportView(borehole, v); });
        exports.push_back([&p, &file, borehole] {
            p.SetActiv(borehole);
            p.SetViewMode(vmProfil);
            borehole->SaveGraphic(file, 40);
        });
        if (TAbstractProfil* well = borehole->Ausbau())
            exports.push_back([&p, &file, borehole, well] {
                p.SetActiv(borehole);
                p.SetViewMode(vmAusbau);
                well->SaveGraphic(file, 40);
            });
    }
    exports.push_back([=] { exportView(nullptr, vmLegende); });
    fuzz::RunChosen(exports, Size);
}
