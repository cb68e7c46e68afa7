#include "platform/cad/cad_patterns.h"

#include <map>

namespace kv {

namespace {

// Spacing of the standard hatch families at scale 1 (drawing units); the callers choose the scale.
constexpr double kFamilySpacing = 3.175;

const std::map<QString, std::vector<TCadPatternLine>>& Patterns() {
    static const std::map<QString, std::vector<TCadPatternLine>> table = {
        {QStringLiteral("SOLID"), {}},
        // Single diagonal lines rising to the right.
        {QStringLiteral("ANSI31"), {{45, 0, 0, 0, kFamilySpacing, {}}}},
        // Crossed diagonal lines.
        {QStringLiteral("ANSI37"), {{45, 0, 0, 0, kFamilySpacing, {}}, {135, 0, 0, 0, kFamilySpacing, {}}}},
    };
    return table;
}

const std::map<QString, TCadLinetype>& Linetypes() {
    // Lengths in drawing units (tenths of a millimetre).
    static const std::map<QString, TCadLinetype> table = {
        {QStringLiteral("DASHED"),
         {QStringLiteral("DASHED"), QStringLiteral("Gestrichelt __ __ __"), {50, -25}}},
        {QStringLiteral("DOT"), {QStringLiteral("DOT"), QStringLiteral("Gepunktet . . . ."), {0, -25}}},
        {QStringLiteral("DOT2"),
         {QStringLiteral("DOT2"), QStringLiteral("Gepunktet (.5x) ........"), {0, -12.5}}},
    };
    return table;
}

} // namespace

const std::vector<TCadPatternLine>* FindHatchPattern(const QString& Name) {
    const auto& table = Patterns();
    auto it = table.find(Name.toUpper());
    return it == table.end() ? nullptr : &it->second;
}

const TCadLinetype* FindLinetype(const QString& Name) {
    const auto& table = Linetypes();
    auto it = table.find(Name.toUpper());
    return it == table.end() ? nullptr : &it->second;
}

} // namespace kv
