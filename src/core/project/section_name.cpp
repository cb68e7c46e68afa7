/*
 * Finds a free section name by trying numbered candidates against the whole list, compared
 * exactly.
 */
#include "core/project/section_name.h"

#include "core/foundation/object_list.h"
#include "core/project/cross_section.h"

namespace kv {

QString UnusedSectionName(const TObjectList& Sections, const QString& Name) {
    auto used = [&Sections](const QString& Candidate) {
        for (const TObject* o : Sections)
            if (static_cast<const TSchnitt*>(o)->Name() == Candidate) return true;
        return false;
    };
    QString candidate = Name;
    // With "A" and "A 2" taken, n reaches 3 and "A 3" is returned.
    for (int n = 2; used(candidate); ++n)
        candidate = QStringLiteral("%1 %2").arg(Name).arg(n);
    return candidate;
}

} // namespace kv
