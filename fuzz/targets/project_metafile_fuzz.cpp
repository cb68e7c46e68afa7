// The project file (KVD) read from memory and, when it was read, exported as a metafile (EMF or WMF) in
// one view, picked by the input's length: the log, well sketch or log sheet of a borehole (a few), the
// cross-section, the legend, the site map and the drawing sheet as the project exports them; or the log
// or well sketch saved alone as the automation saves them.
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

KV_FUZZ_TARGET(project_metafile) {
    TProject p;
    TMemoryStream s(std::vector<uint8_t>(Data, Data + Size));
    if (p.LoadFromStream(s, fuzz::TempFolder()) != lsOk) return;
    const QDir dir(fuzz::TempFolder());
    std::vector<std::function<void()>> exports;
    for (const char* ext : {"EMF", "WMF"}) {
        const QString file = dir.filePath(QStringLiteral("export.") + QLatin1String(ext));
        const auto exportView = [&p, file](TProfil* Borehole, TViewMode View) {
            if (Borehole) p.SetActiv(Borehole);
            p.SetViewMode(View);
            ExportProjectPicture(p, file);
        };
        constexpr int32_t Few = 2;
        for (int32_t b = 0; b < std::min(p.Count(), Few); ++b) {
            TProfil* borehole = p.Profil(b);
            for (TViewMode v : {vmProfil, vmAusbau, vmVerzeichnis})
                exports.push_back([=] { exportView(borehole, v); });
            exports.push_back([&p, file, borehole] {
                p.SetActiv(borehole);
                p.SetViewMode(vmProfil);
                borehole->SaveGraphic(file, 40);
            });
            if (TAbstractProfil* well = borehole->Ausbau())
                exports.push_back([&p, file, borehole, well] {
                    p.SetActiv(borehole);
                    p.SetViewMode(vmAusbau);
                    well->SaveGraphic(file, 40);
                });
        }
        for (TViewMode v : {vmSchnitt, vmLegende, vmKarte, vmDrawing})
            exports.push_back([=] { exportView(nullptr, v); });
    }
    fuzz::RunChosen(exports, Size);
}
