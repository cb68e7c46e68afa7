#pragma once
// Small text and geometry routines shared across the program.

#include "core/foundation/xml_text.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kv {

// --- text ---

/// Appends the pieces of Text between occurrences of Delimiter to List (not cleared first).
QStringList& SplitString(const QString& Text, const QString& Delimiter, QStringList& List);
/// Splits at the first delimiter, every piece at the second, and so on; Result is replaced.
QStringList& SplitStringMulti(const QString& Text, const QStringList& Delimiters, QStringList& Result);
/// Every occurrence of Old replaced by New, left to right without overlap.
QString ReplaceAll(const QString& Text, const QString& Old, const QString& New);
/// Fills "<DEPTH>", "<MSL>" and "<BENCHMARK>" of a depth label (two decimals, the user's separator).
QString ReplaceDepthPlaceholders(const QString& Template, double Depth, double SeaLevel, double Benchmark);
/// "N", "NE", ... "NW" for an angle in degrees clockwise from north.
QString AzimuthToDirection(double Angle);
/// (A + B) / 2 truncated towards zero.
int32_t MidValue(int32_t A, int32_t B);
/// Default when Value is null, else Value.
QVariant VarIfNull(const QVariant& Value, const QVariant& Default);
/// Position (from 1) of the last blank among the first N characters; N when there is none.
int32_t LastBlankPos(const QString& Text, int32_t N);
/// When Text holds CR LF at position p (from 1) and N >= p - 1, returns p - 1; else N.
int32_t ClipAtLineBreak(const QString& Text, int32_t N);

// --- geometry ---

using TPointList = std::vector<TPoint>;

/// World rectangle X1, Y1, X2, Y2 (world Y grows upwards).
struct TWorldBounds {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

/// Appends points of a circle from StartAngle to EndAngle (degrees) in steps of 15, ending exactly at EndAngle.
void AddArcPoints(TPointList& Points, TPoint Center, int32_t Radius, int32_t StartAngle, int32_t EndAngle);
/// A seven-point arrow centred on Center, tip at +Length before rotation by Angle degrees.
void ArrowPolygon(std::array<TPoint, 7>& Points, TPoint Center, int32_t Length, int32_t Width, int32_t Angle);
/// Negates every Y; returns the number of points.
int32_t MirrorY(TPointList& Points);
int32_t ScaleToRectX(const TRect& R, const TWorldBounds& W, double X);
int32_t ScaleToRectY(const TRect& R, const TWorldBounds& W, double Y);
/// True when either rectangle's top-left corner lies in the other.
bool RectsOverlap(const TRect& A, const TRect& B);
/// Crossing-count test; fewer than three points: false.
bool PointInPolygon(const TPoint* Points, size_t Count, TPoint P);
inline bool PointInPolygon(const TPointList& Points, TPoint P) { return PointInPolygon(Points.data(), Points.size(), P); }

} // namespace kv
