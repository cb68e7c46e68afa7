#pragma once
// The name a new section of the project gets.

#include <QString>

namespace kv {

class TObjectList;

/// Name, when no section of Sections bears it yet; else the first of "Name 2", "Name 3", ... that none
/// bears. A new section of the project is named so: two navigator entries never look alike from start.
QString UnusedSectionName(const TObjectList& Sections, const QString& Name);

} // namespace kv
