/*
 * Carries a pen's width, style and colour to and from a binary stream and a settings section. The
 * registry methods only open the settings and hand over to the ini methods, so value names and
 * defaults are kept in one place. Load sets the pen only after all three values are read, whereas
 * ReadFromIniFile sets them one by one with a default for each.
 */
#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/project/section_line_pen.h"

#include "core/foundation/object_dumper.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/editor_registry.h"

namespace kv {

int TMyPen::Edit() {
    RunEditor(QString::fromLatin1(StaticClassName), this);
    return 1;
}

void TMyPen::Save(TStream& S) const {
    // The block is 4 + 1 + 4 = 9 bytes; Load has to read the same widths in the same order.
    S.WriteInt32(Width);
    S.WriteByte(Style);
    S.WriteInt32(Color);
}

void TMyPen::Load(TStream& S) {
    // read whole before anything is set: a damaged record changes nothing
    const int32_t width = ReadHeldWhole(S, ranges::LineWidth);
    const auto style = static_cast<TPenStyle>(ReadCheckedWhole(S, ranges::PenStyle, TStored::Byte));
    const int32_t color = ReadHeldWhole(S, ranges::Color);
    Width = width;
    Style = style;
    Color = color;
}

void TMyPen::WriteToIniFile(TCustomIniFile& Ini, const QString& Section, const QString& Name) const {
    Ini.WriteInteger(Section, Name + QLatin1String("Width"), Width);
    Ini.WriteInteger(Section, Name + QLatin1String("Style"), Style);
    Ini.WriteInteger(Section, Name + QLatin1String("Color"), Color);
}

void TMyPen::ReadFromIniFile(TCustomIniFile& Ini, const QString& Section, const QString& Name) {
    Width = Ini.ReadWhole(Section, Name + QLatin1String("Width"), Width, ranges::LineWidth);
    // Unlike width and colour, a missing style does not keep the current one: a dashed pen becomes
    // solid.
    Style = static_cast<TPenStyle>(Ini.ReadChoice(Section, Name + QLatin1String("Style"), psSolid, ranges::PenStyle));
    Color = Ini.ReadWhole(Section, Name + QLatin1String("Color"), Color, ranges::Color);
}

void TMyPen::WriteToRegistry(const QString& Filename, const QString& Section, const QString& Name) const {
    TRegistryIniFile ini(Filename);
    // Groups the three values into one change of the store behind ini.
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    WriteToIniFile(ini, Section, Name);
    batch.Commit();
}

void TMyPen::ReadFromRegistry(const QString& Filename, const QString& Section, const QString& Name) {
    TRegistryIniFile ini(Filename, KEY_READ);
    ReadFromIniFile(ini, Section, Name);
}

void TMyPen::DumpFields(TObjectDumper& D) const {
    D.Field(QStringLiteral("Width"), Width);
    D.Field(QStringLiteral("Style"), static_cast<int>(Style));
    // The unsigned cast shows a negative colour as its bit pattern: -1 gives "$FFFFFFFF".
    D.Field(QStringLiteral("Color"),
            QStringLiteral("$%1").arg(static_cast<uint32_t>(Color), 8, 16, QLatin1Char('0')).toUpper());
}

} // namespace kv
