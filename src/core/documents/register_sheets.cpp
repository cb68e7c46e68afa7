#include "core/class_registration.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/object_list.h"

namespace kv {

namespace {

/// Loader and storer of a document that stores itself through its virtual Store and Load.
template <class T> void registerDocument() {
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<T*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<T*>(o)->Store(s); }, ClassRefOf<T>());
}

} // namespace

void RegisterSheetClasses() {
    registerDocument<TVerzeichnis>();
    registerDocument<TLegend>();
}

} // namespace kv
