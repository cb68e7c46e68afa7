/*
 * Reads, writes and dumps a section line and its points. The line stores its own fields first and
 * then hands over to the list base class for the points, which are created through the class
 * registration at the end. Reading depends on the global file-format flags, so these must be set
 * beforehand.
 */
#include "core/project/legacy_section_line.h"

#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/exceptions.h"

namespace kv {

void TLinePoint::Load(TStream& S) {
    X = S.ReadDouble();
    Z = S.ReadDouble();
    Text = FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
}

void TLinePoint::Store(TStream& S) {
    S.WriteDouble(X);
    S.WriteDouble(Z);
    WriteStr(S, Text);
}

void TLinePoint::DumpFields(TObjectDumper& D) const {
    D.Field("X", X);
    D.Field("Z", Z);
    D.Field("Text", Text);
}

TUserLine::TUserLine() : TObjectList(true, 0), LineWidth(2) {}

void TUserLine::AddPoint(double X, double Z) {
    Add(new TLinePoint(X, Z));
}

void TUserLine::ReadData(TStream& S) {
    Name = FileAtLeast20 ? ReadStr(S, FileAtLeast70) : ReadShortStr(S);
    const uint8_t style = S.ReadByte();
    // Checked before the cast, so LineStyle never holds a value beyond the last pen style.
    if (style > psInsideFrame) throw EReadError(QStringLiteral("Ungültige Linienart %1").arg(style));
    LineStyle = static_cast<TPenStyle>(style);
    LineWidth = FileAtLeast20 ? S.ReadInt32() : ReadSmallInt(S);
    FreeAll();
    DestroyObjects = true;
    try {
        TObjectList::ReadData(S);
    } catch (...) {
        DestroyObjects = true;
        FreeAll();
        throw;
    }
    // The list data carries its own owning flag, which may have replaced the one set above; the
    // line must own its points whatever the file says.
    DestroyObjects = true;
    for (TObject* o : *this)
        if (!dynamic_cast<TLinePoint*>(o)) {
            // The class name is fetched first because FreeAll destroys the object it comes from.
            const QString found = o->ClassName();
            FreeAll();
            throw EReadError(QStringLiteral("Ungültiger Punkt einer Schnittlinie: %1").arg(found));
        }
}

void TUserLine::WriteData(TStream& S) {
    WriteStr(S, Name);
    S.WriteByte(static_cast<uint8_t>(LineStyle));
    S.WriteInt32(LineWidth);
    DestroyObjects = true;
    TObjectList::WriteData(S);
}

void TUserLine::DumpFields(TObjectDumper& D) const {
    D.Field("Name", Name);
    D.Field("LineStyle", static_cast<int>(LineStyle));
    D.Field("LineWidth", LineWidth);
    TObjectList::DumpFields(D);
}

void RegisterLegacySectionLineClasses() {
    RegisterObjectClass<TLinePoint>(&TLinePoint::Load, &TLinePoint::Store);
    RegisterObjectClass<TUserLine>(&TUserLine::ReadData, &TUserLine::WriteData);
}

} // namespace kv
