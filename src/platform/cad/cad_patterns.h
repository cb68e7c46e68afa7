#pragma once
// The predefined hatch patterns and line types that the drawing layer knows, with their definitions.

#include <QString>
#include <vector>

namespace kv {

/// One family of parallel lines of a hatch pattern, at pattern scale 1 (drawing units).
struct TCadPatternLine {
    double Angle = 0;            // degrees
    double BaseX = 0, BaseY = 0; // a point on one line of the family
    double OffsetX = 0;          // shift along the line from one line to the next
    double OffsetY = 0;          // distance between neighbouring lines
    std::vector<double> Dashes;  // dash (> 0), gap (< 0), dot (0); empty: continuous
};

/// The definition of a predefined pattern by name (case does not matter); nullptr when unknown.
/// "SOLID" is known and has no lines.
const std::vector<TCadPatternLine>* FindHatchPattern(const QString& Name);

/// A line type: name, description and dash pattern in drawing units (dash > 0, gap < 0, dot 0).
struct TCadLinetype {
    QString Name;
    QString Description;
    std::vector<double> Dashes;
};

/// The line types "DASHED", "DOT" and "DOT2" (case does not matter); nullptr for any other name.
const TCadLinetype* FindLinetype(const QString& Name);

} // namespace kv
