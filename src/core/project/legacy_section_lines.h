#pragma once
// The section lines of project files before version 6.0: a named line through points in section
// coordinates (metres along the section, metres of height), each point with a label. They are only
// read: a section converts every one of them into a strata line (TRealPolyLine) while it is read.
//
// Records (after the class name the object record writes):
//   TLinePoint   X, Z                 2 x f64
//                Text                 string (a short string before 2.0)
//   TUserLine    Name                 string (a short string before 2.0)
//                LineStyle            1 byte (pen style)
//                LineWidth            int32 (int16 before 2.0)
//                points               object list of "TLinePoint" records

#include "core/foundation/object_list.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QString>
#include <memory>
#include <vector>

namespace kv {

class TRealPolyLine;

/// Registers "TLinePoint" and "TUserLine".
void RegisterLegacySectionLineClasses();

/// One point of an old section line.
class TLinePoint : public TObject {
    KV_CLASS(TLinePoint)
public:
    TLinePoint(double AX, double AZ, const QString& AText = QString()) : X(AX), Z(AZ), Text(AText) {}
    explicit TLinePoint(TBlank) {}

    double X = 0;
    double Z = 0;
    QString Text;

    virtual void Load(TStream& S);
    virtual void Store(TStream& S);
    void DumpFields(TObjectDumper& D) const override;
};

/// An old section line: an owning list of TLinePoint.
class TUserLine : public TObjectList {
    KV_CLASS(TUserLine)
public:
    /// Solid, width 2, no name, no points.
    TUserLine();
    explicit TUserLine(TBlank b) : TObjectList(b) {}

    QString Name;
    TPenStyle LineStyle = psSolid;
    int32_t LineWidth = 0;

    TLinePoint* Point(int32_t Index) const { return ItemAs<TLinePoint>(Index); }

    /// Reads the record; a style beyond the pen styles or a point of another class is a damaged
    /// record (EReadError).
    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;

    /// Draws the line in black with its width and style from the first point through every point,
    /// each point's text above it; x = Offset.X + round(X / HorzScale x 10000), y = Offset.Y -
    /// round(Z / VertScale x 10000). Altitude is not used.
    virtual void Draw(TCanvas& Canvas, int32_t HorzScale, int32_t VertScale, TPoint Offset, double Altitude);
    /// No dialog: 2.
    virtual int32_t Edit() { return 2; }
    /// Appends a point with an empty text.
    virtual void AddPoint(double X, double Z);

    void DumpFields(TObjectDumper& D) const override;
};

/// The strata line that replaces an old section line: its name, pen style and width, and for every
/// point a point at (X, Z) named with the point's text.
std::unique_ptr<TRealPolyLine> ConvertUserLine(const TUserLine& L);

/// Reads an object list of old section lines (as a section record before 6.0 holds it) and returns
/// them converted, in order. An entry of another class is a damaged record (EReadError).
std::vector<std::unique_ptr<TRealPolyLine>> ReadUserLines(TStream& S);

} // namespace kv
