#pragma once
// The pen of the site map's section lines: width, style and colour, with its dialog, its record in
// the map block and its values in the settings.
//
// Pen block: int32 width, byte style (0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot,
// 5 clear), int32 colour.

#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"

#include <QString>

namespace kv {

class TCustomIniFile;
class TObjectDumper;

class TMyPen : public TPen {
public:
    static constexpr const char* StaticClassName = "TMyPen";

    TMyPen() = default;
    explicit TMyPen(const TPen& Pen) : TPen(Pen) {}
    virtual ~TMyPen() = default;

    /// The line dialog "Eigenschaften der Linie" on this pen; 1 in every case.
    virtual int Edit();
    virtual void Save(TStream& S) const;
    /// Reads the pen block; a style byte beyond the known styles is a damaged record (EReadError).
    virtual void Load(TStream& S);
    /// Name + "Width", Name + "Style", Name + "Color" (integers) in Section of the settings key Filename.
    virtual void WriteToRegistry(const QString& Filename, const QString& Section, const QString& Name) const;
    /// Reads the same values; defaults: the current width, style 0 and the current colour.
    virtual void ReadFromRegistry(const QString& Filename, const QString& Section, const QString& Name);

    void WriteToIniFile(TCustomIniFile& Ini, const QString& Section, const QString& Name) const;
    void ReadFromIniFile(TCustomIniFile& Ini, const QString& Section, const QString& Name);

    /// Width, style and colour as lines of a dump (kvfile dump of the map block).
    void DumpFields(TObjectDumper& D) const;
};

} // namespace kv
