/*
 * Keeps a font description and converts it between the stream record, the settings file, QFont and
 * the canvas font. The height is the central value: positive means the cell height, negative the
 * em size, and each conversion has to respect that. Load, ReadFromIniFile and WriteToIniFile
 * depend on the global file-format flags, which must be set before the call, whereas Store does
 * not look at them.
 */
#include "core/foundation/stream_font.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/file_format.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/arith.h"

#include <QFontMetricsF>
#include <algorithm>

namespace kv {

// Load reads the fields in this same order, so the two must change together. What is written here
// can be read back while all three flags used by Load are on.
void TStreamFont::Store(TStream& S) const {
    WriteStr(S, FFontName);
    S.WriteInt32(FFontHeight);
    S.WriteBool(Bold());
    S.WriteBool(Italic());
    S.WriteBool(UnderLine());
    S.WriteBool(StrikeOut());
    S.WriteInt32(FColor);
}

void TStreamFont::Load(TStream& S) {
    QString name = FileAtLeast70 ? ReadUnicodeStr(S) : ReadShortStr(S);
    const int32_t height = ReadHeldWhole(S, ranges::StoredFontHeight, TStored::Small);
    bool bold = S.ReadBool();
    bool italic = S.ReadBool();
    // Starts from bold and italic alone, so a record without the later fields switches underline
    // and strike-out off, while the colour begins with the current one.
    uint8_t style = static_cast<uint8_t>((bold ? fsBold : 0) | (italic ? fsItalic : 0));
    TColor color = FColor;
    if (FileAtLeast30) {
        if (S.ReadBool()) style |= fsUnderline;
        if (S.ReadBool()) style |= fsStrikeOut;
        color = ReadHeldWhole(S, ranges::Color);
    }
    // Only a complete record changes the font.
    FFontName = name;
    FFontHeight = height;
    FFontStyle = style;
    FColor = color;
}

namespace {

/// Ascent plus descent of a family per pixel of em size.
double CellPerEm(const QFont& Font) {
    QFont ref = Font;
    ref.setPixelSize(1000);
    QFontMetricsF m(ref);
    double cell = m.ascent() + m.descent();
    return cell > 0 ? cell / 1000.0 : 1.0;
}

} // namespace

void TStreamFont::Assign(const QFont& Source, TColor SourceColor) {
    FFontName = Source.family();
    // QFont reports a pixel size of -1 when its size was set in points. With a pixel size of 40
    // and a cell of 1.15 em the height becomes 46, and GetFont turns 46 back into 40.
    if (Source.pixelSize() > 0) {
        FFontHeight = Round32(Source.pixelSize() * CellPerEm(Source));
    } else {
        SetFontSize(Round32(Source.pointSizeF()));
    }
    SetBold(Source.bold());
    SetItalic(Source.italic());
    SetUnderLine(Source.underline());
    SetStrikeOut(Source.strikeOut());
    FColor = SourceColor;
}

void TStreamFont::Assign(const TFont& Source) {
    FFontName = Source.Name;
    FFontHeight = Source.Height;
    SetBold(Source.Bold);
    SetItalic(Source.Italic);
    SetUnderLine(Source.Underline);
    SetStrikeOut(Source.StrikeOut);
    FColor = Source.Color;
}

void TStreamFont::GetFont(TFont& Font) const {
    Font.Name = FFontName;
    Font.Height = FFontHeight;
    Font.Bold = Bold();
    Font.Italic = Italic();
    Font.Underline = UnderLine();
    Font.StrikeOut = StrikeOut();
    Font.Color = FColor;
}

void TStreamFont::Assign(const TStreamFont& Source) {
    FFontName = Source.FFontName;
    FFontHeight = Source.FFontHeight;
    FFontStyle = Source.FFontStyle;
    FColor = Source.FColor;
}

// Family and style are set before the size because CellPerEm measures this very font. A height of
// -40 gives 40 pixels without any metrics.
void TStreamFont::GetFont(QFont& Font) const {
    Font.setFamily(FFontName);
    Font.setBold(Bold());
    Font.setItalic(Italic());
    Font.setUnderline(UnderLine());
    Font.setStrikeOut(StrikeOut());
    // As a canvas font height: positive is the cell (ascent plus descent), negative the em size.
    double em = FFontHeight >= 0 ? FFontHeight / CellPerEm(Font) : -static_cast<double>(FFontHeight);
    // Zero (a damaged record) would make Qt ignore the size.
    Font.setPixelSize(std::max(1, Round32(em)));
}

QFont TStreamFont::ToQFont() const {
    QFont f;
    GetFont(f);
    return f;
}

QColor TStreamFont::ToQColor() const {
    // Tested before the high byte, so that clNone gives transparent whatever its bits are.
    if (FColor == clNone) return QColor(Qt::transparent);
    if (FColor & 0xFF000000) return QColor(Qt::black); // system colour: window text
    return QColor(GetRValue(FColor), GetGValue(FColor), GetBValue(FColor));
}

namespace {
// Shared by reading and writing; under another name, settings already stored would no longer be
// found.
const QString FontSection = QStringLiteral("Schriften");
}

void TStreamFont::WriteToIniFile(TCustomIniFile& Ini, const QString& Name) const {
    Ini.WriteString(FontSection, Name + QLatin1String("Name"), FFontName);
    Ini.WriteInteger(FontSection, Name + QLatin1String("Height"), FFontHeight);
    Ini.WriteBool(FontSection, Name + QLatin1String("Bold"), Bold());
    Ini.WriteBool(FontSection, Name + QLatin1String("Italic"), Italic());
    if (FileAtLeast30) {
        Ini.WriteBool(FontSection, Name + QLatin1String("UnderLine"), UnderLine());
        Ini.WriteBool(FontSection, Name + QLatin1String("StrikeOut"), StrikeOut());
        Ini.WriteInteger(FontSection, Name + QLatin1String("Color"), FColor);
    }
}

// Each current value serves as the default, so a missing entry leaves its field alone. The fields
// change one after the other, not all at the end as in Load.
void TStreamFont::ReadFromIniFile(TCustomIniFile& Ini, const QString& Name) {
    FFontName = Ini.ReadText(FontSection, Name + QLatin1String("Name"), FFontName, ranges::SettingText.MaxWhole());
    FFontHeight = Ini.ReadWhole(FontSection, Name + QLatin1String("Height"), FFontHeight, ranges::FontHeight);
    SetBold(Ini.ReadBool(FontSection, Name + QLatin1String("Bold"), Bold()));
    SetItalic(Ini.ReadBool(FontSection, Name + QLatin1String("Italic"), Italic()));
    if (FileAtLeast30) {
        SetUnderLine(Ini.ReadBool(FontSection, Name + QLatin1String("UnderLine"), UnderLine()));
        SetStrikeOut(Ini.ReadBool(FontSection, Name + QLatin1String("StrikeOut"), StrikeOut()));
        FColor = Ini.ReadWhole(FontSection, Name + QLatin1String("Color"), FColor, ranges::Color);
    }
}

void TStreamFont::WriteToIniFile(const QString& Filename, const QString& Name) const {
    TRegistryIniFile ini(Filename);
    // The batch spans all the writes of the overload above; an exception among them leaves it
    // uncommitted.
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    WriteToIniFile(ini, Name);
    batch.Commit();
}

void TStreamFont::ReadFromIniFile(const QString& Filename, const QString& Name) {
    TRegistryIniFile ini(Filename, KEY_READ);
    ReadFromIniFile(ini, Name);
}

void TStreamFont::TakeChosen(const TStreamFont& Chosen, int32_t ShownPoints, int32_t ChosenPoints,
                             const std::function<int32_t(int32_t Points)>& HeightOf) {
    // Saved first, because Assign overwrites the height with that of Chosen.
    const int32_t height = FFontHeight;
    Assign(Chosen);
    // Without HeightOf the old height stays too, even if the size was changed.
    FFontHeight = ChosenPoints == ShownPoints || !HeightOf ? height : HeightOf(ChosenPoints);
}

int32_t TStreamFont::FontSize() const {
    // Whole points are coarser than the stored unit: height 35 gives 12.35, so 12, and
    // SetFontSize(12) gives 34. TakeChosen avoids this loss when the size was not changed.
    return MulDiv(FFontHeight, 254, 720);
}

void TStreamFont::SetFontSize(int32_t Value) {
    FFontHeight = MulDiv(Value, 720, 254);
}

} // namespace kv
