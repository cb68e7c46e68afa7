#pragma once
// Where a German word may be broken at the end of a line: its hyphenation points, by the German
// patterns of the system's hyphenation dictionary (the reformed spelling). Without the dictionary a
// word has no points and is not broken.

#include <QString>

#include <vector>

namespace kv {

/// The places in Text[From, To) before which a line may end with a hyphen, ascending: between two
/// letters of a word of letters, at German hyphenation points ("Beton|res|ten", "halb|fest").
std::vector<qsizetype> HyphenationPoints(const QString& Text, qsizetype From, qsizetype To);

} // namespace kv
