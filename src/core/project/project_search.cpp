// Finding boreholes by a part of their name.
#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "platform/ui/editor_registry.h"

namespace kv {

// Lists the boreholes whose name contains a text, in project order and ignoring case, and lets a
// form choose one to activate.
QList<TProfil*> TProject::BoreholesMatching(const QString& Text) const {
    QList<TProfil*> found;
    for (int32_t i = 0; i < Count(); ++i) {
        TProfil* p = Profil(i);
        if (p && (Text.isEmpty() || p->Name().contains(Text, Qt::CaseInsensitive))) found << p;
    }
    return found;
}

bool TProject::FindBorehole() {
    TFindBoreholeRequest request{this, nullptr};
    if (RunEditor(QStringLiteral("TFormFindProfil"), &request) != EditChanged) return false;
    // The choice is activated only if IndexOf still finds it; true comes back either way.
    if (request.Chosen && IndexOf(request.Chosen) >= 0) SetActiv(request.Chosen);
    return true;
}

} // namespace kv
