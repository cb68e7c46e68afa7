// A SEP print file (PRN): the layer texts read beside a fixed SEP file into its borehole, drawn in one of its views
// (picked by the input's length).
#include "fuzz_support.h"

#include "core/project/project.h"
#include "core/project/project_exchange.h"

#include <QDir>

using namespace kv;

KV_FUZZ_TARGET(prn) {
    static const QString sep = [] {
        const QByteArray s = fuzz::SampleSepFile();
        return fuzz::WriteTempFile(QStringLiteral("druck.SEP"),
                                   reinterpret_cast<const uint8_t*>(s.constData()), size_t(s.size()));
    }();
    fuzz::WriteTempFile(QStringLiteral("druck.PRN"), Data, Size);
    TProject p;
    if (CreateSepProfil(p, sep, std::vector<bool>(5, true))) fuzz::DrawBoreholeInOneView(p, Size);
}
