#pragma once
// The section lines of files before version 6.0: a named line of points in section coordinates. They
// are only read; a section turns every one into a strata line while it reads itself.
//
// Records:
//   TLinePoint  X, Z         2 x float64
//               Text         string (short string before 2.0)
//   TUserLine   Name         string (short string before 2.0)
//               LineStyle    1 byte (pen style)
//               LineWidth    int32 (int16 before 2.0)
//               points       list data: owning flag byte, count, "TLinePoint" records

#include "core/foundation/object_list.h"
#include "platform/gdi/canvas.h"

#include <QString>

namespace kv {

/// Registers "TLinePoint" and "TUserLine".
void RegisterLegacySectionLineClasses();

class TLinePoint : public TObject {
    KV_CLASS(TLinePoint)
public:
    TLinePoint(double AX, double AZ) : X(AX), Z(AZ) {}
    explicit TLinePoint(TBlank) {}

    double X = 0;
    double Z = 0;
    QString Text;

    virtual void Load(TStream& S);
    virtual void Store(TStream& S);
    void DumpFields(TObjectDumper& D) const override;
};

class TUserLine : public TObjectList {
    KV_CLASS(TUserLine)
public:
    /// Solid, width 2, owning its points.
    TUserLine();
    explicit TUserLine(TBlank b) : TObjectList(b) {}

    QString Name;
    TPenStyle LineStyle = psSolid;
    int32_t LineWidth = 0;

    TLinePoint* Point(int32_t Index) const { return ItemAs<TLinePoint>(Index); }
    /// Appends a point without text.
    virtual void AddPoint(double X, double Z);
    /// No dialog: 2.
    virtual int32_t Edit() { return 2; }

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;
};

} // namespace kv
