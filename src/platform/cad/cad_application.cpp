/*
 * Owns the drawings it creates and hands out plain pointers to them; the one added last is the
 * active document.
 */
#include "platform/cad/cad_application.h"

#include "platform/cad/cad_messages.h"

namespace kv {

IAcadDocument* IAcadApplication::AddDocument() {
    FDocuments.push_back(std::make_unique<IAcadDocument>());
    FActive = FDocuments.back().get();
    return FActive;
}

IAcadDocument& IAcadApplication::ActiveDocument() const {
    if (FActive == nullptr) throw ECadError(cad_messages::NoActiveDocument());
    return *FActive;
}

} // namespace kv
