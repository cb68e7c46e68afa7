/*
 * Ties TKopfItem to the functions that load and store it.
 */
#include "core/class_registration.h"
#include "core/documents/legacy_title_sheet.h"

namespace kv {

void RegisterDocumentClasses() {
    RegisterObjectClass<TKopfItem>(&TKopfItem::Load, &TKopfItem::Store);
}

} // namespace kv
