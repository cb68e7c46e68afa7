#pragma once
// Picture files for the background-picture tests: a four-colour picture, world files and GeoTIFFs
// made by the GDAL command-line tools.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kv::test {

/// Quadrant colours of the test picture.
constexpr QRgb QuadTopLeft = 0xffff0000;     // red
constexpr QRgb QuadTopRight = 0xff00c000;    // green
constexpr QRgb QuadBottomLeft = 0xff0000ff;  // blue
constexpr QRgb QuadBottomRight = 0xffffff00; // yellow

/// A W x H picture in four coloured quadrants.
QImage QuadrantPicture(int W = 200, int H = 100);
/// Runs a program; its standard output, or a null array when it failed (the reason in Error).
QByteArray RunTool(const QString& Program, const QStringList& Args, QString* Error = nullptr);

} // namespace kv::test
