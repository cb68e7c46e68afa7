// The XML exchange document read into a project; the boreholes it brings are drawn.
#include "fuzz_support.h"

#include "core/project/project.h"
#include "core/project/project_exchange.h"

#include <QBuffer>

using namespace kv;

KV_FUZZ_TARGET(exchange_xml) {
    TProject p;
    QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QBuffer document(&bytes);
    document.open(QIODevice::ReadOnly);
    ImportXML(p, document);
    if (p.Count() > 0) fuzz::DrawBoreholeViews(p);
}
