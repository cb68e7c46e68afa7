#pragma once
// Writes a drawing as a DXF file of release 2000 (AC1015): true colours (group 420), line weights
// (group 370), text styles with their fonts, the loaded line types, hatches with the definition lines of
// their patterns, and the summary title.

#include <QString>
#include <string>

namespace kv {

class IAcadDocument;

/// Writes Document to FileName through a temporary file in the same folder; raises ECadError when the
/// file cannot be written (an existing file is then left as it was).
void WriteDxfFile(IAcadDocument& Document, const QString& FileName);

/// A single-line text as the file holds it: Windows-1252, other characters as \U+XXXX, line breaks
/// as blanks.
std::string DxfText(const QString& Text);
/// A multi-line text as the file holds it: as DxfText, with line breaks as \P and the characters
/// backslash, { and } escaped.
std::string DxfMText(const QString& Text);

} // namespace kv
