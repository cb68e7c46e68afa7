/*
 * Keeps a chart font's name, point size, style bits and colour, and moves them to and from
 * streams, settings files, QFont, the drawing canvas and the Windows font record. The two stream
 * loaders differ only in how they read name and size; loadTail reads the rest for both. The
 * overloads taking a file name open the registry-backed file and pass it to the overloads that do
 * the reading or writing. The size is held in points, and each target that needs a height derives
 * its own from it.
 */
#include "core/chart/chart_font.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "platform/registry/registry_ini_file.h"
#include "platform/rtl/arith.h"

#include <algorithm>

namespace kv::streamft {

namespace {
const QString FontsSection = QStringLiteral("Fonts");
}

// Order and widths must stay in step with Load: the record has no tag by which a reader could
// notice a change.
void TStreamFont::Store(TStream& S) const {
    WriteUnicodeStr(S, FFontName);
    S.WriteInt32(FSize);
    S.WriteBool(Bold());
    S.WriteBool(Italic());
    S.WriteBool(UnderLine());
    S.WriteBool(StrikeOut());
    S.WriteInt32(FColor);
}

// The caller has already read the size, because its unit depends on the record. Stream order is
// still kept, as the size stands just before the flags.
void TStreamFont::loadTail(TStream& S, int32_t Size) {
    FSize = Size;
    bool bold = S.ReadBool();
    bool italic = S.ReadBool();
    // Replaces only the bold and italic bits, after both have been read. A style of 12 (underline
    // and strike-out) with bold set becomes 13; the next two reads then settle the other bits.
    FFontStyle = static_cast<uint8_t>((FFontStyle & ~(fsBold | fsItalic)) | (bold ? fsBold : 0) |
                                      (italic ? fsItalic : 0));
    SetUnderLine(S.ReadBool());
    SetStrikeOut(S.ReadBool());
    FColor = ReadHeldWhole(S, ranges::Color);
}

void TStreamFont::Load(TStream& S) {
    FFontName = ReadUnicodeStr(S);
    loadTail(S, ReadHeldWhole(S, ranges::ChartFontSize));
}

void TStreamFont::LoadShortString(TStream& S) {
    FFontName = ReadShortStr(S);
    // the legacy record's size, converted below
    const int32_t stored = ReadHeldWhole(S, ranges::OldChartFontSize);
    // MulDiv rounds to the nearest whole number: a stored 40 gives 10.16 and so 10 points.
    loadTail(S, MulDiv(stored, 254, 1000));
}

void TStreamFont::Assign(const QFont& Source, TColor SourceColor) {
    FFontName = Source.family();
    // QFont reports -1 for the unit it was not set in. A font of 16 pixels becomes 12 points; if
    // neither size is positive, the present one stays.
    if (Source.pointSize() > 0)
        FSize = Source.pointSize();
    else if (Source.pixelSize() > 0)
        FSize = MulDiv(Source.pixelSize(), 72, 96);
    FFontStyle = 0;
    SetBold(Source.bold());
    SetItalic(Source.italic());
    SetUnderLine(Source.underline());
    SetStrikeOut(Source.strikeOut());
    FColor = SourceColor;
}

void TStreamFont::Assign(const TStreamFont& Source) {
    FFontName = Source.FFontName;
    FSize = Source.FSize;
    FFontStyle = Source.FFontStyle;
    FColor = Source.FColor;
}

void TStreamFont::SetLogFont(TLogFontW& Value) const {
    // Resets the whole record first, so nothing the caller left in it survives in the fields not
    // set below.
    Value = TLogFontW{};
    // Points to pixels at 96 per inch: 10 points give 13. Windows takes a positive height as the
    // cell height, a negative one as the character height.
    Value.lfHeight = MulDiv(FSize, 96, 72);
    Value.lfWeight = Bold() ? 700 : 400;
    Value.lfItalic = Italic() ? 1 : 0;
    Value.lfUnderline = UnderLine() ? 1 : 0;
    Value.lfStrikeOut = StrikeOut() ? 1 : 0;
    Value.lfOutPrecision = 7; // only TrueType faces
    Value.lfQuality = 2;      // proof quality
    Value.lfPitchAndFamily = 0x20;
    // The face name holds 32 units including the closing zero, so longer names are cut to 31.
    const int n = std::min<int>(static_cast<int>(FFontName.size()), 31);
    for (int i = 0; i < n; ++i)
        Value.lfFaceName[i] = FFontName[i].unicode();
    Value.lfFaceName[n] = 0;
}

void TStreamFont::WriteToIniFile(TCustomIniFile* IniFile, const QString& Section, const QString& Name) const {
    if (!IniFile) return;
    IniFile->WriteString(Section, Name + QLatin1String("Name"), FFontName);
    IniFile->WriteInteger(Section, Name + QLatin1String("Size"), FSize);
    IniFile->WriteBool(Section, Name + QLatin1String("Bold"), Bold());
    IniFile->WriteBool(Section, Name + QLatin1String("Italic"), Italic());
    IniFile->WriteBool(Section, Name + QLatin1String("UnderLine"), UnderLine());
    IniFile->WriteBool(Section, Name + QLatin1String("StrikeOut"), StrikeOut());
    IniFile->WriteInteger(Section, Name + QLatin1String("Color"), FColor);
}

// The key suffixes must match those in WriteToIniFile. The size is read against
// ranges::FontPoints, whereas the stream loaders use ranges for chart font sizes.
void TStreamFont::ReadFromIniFile(TCustomIniFile* IniFile, const QString& Section, const QString& Name) {
    if (!IniFile) return;
    FFontName = IniFile->ReadText(Section, Name + QLatin1String("Name"), FFontName, ranges::SettingText.MaxWhole());
    FSize = IniFile->ReadWhole(Section, Name + QLatin1String("Size"), FSize, ranges::FontPoints);
    SetBold(IniFile->ReadBool(Section, Name + QLatin1String("Bold"), Bold()));
    SetItalic(IniFile->ReadBool(Section, Name + QLatin1String("Italic"), Italic()));
    SetUnderLine(IniFile->ReadBool(Section, Name + QLatin1String("UnderLine"), UnderLine()));
    SetStrikeOut(IniFile->ReadBool(Section, Name + QLatin1String("StrikeOut"), StrikeOut()));
    FColor = IniFile->ReadWhole(Section, Name + QLatin1String("Color"), FColor, ranges::Color);
}

void TStreamFont::WriteToIniFile(const QString& Filename, const QString& Name) const {
    TRegistryIniFile ini(Filename);
    // Created after ini, whose store it uses, and so destroyed before it. Commit is reached only
    // when the writes have gone through without an exception.
    TRegistryUpdate batch(ini.RegIniFile().StorePtr());
    WriteToIniFile(&ini, FontsSection, Name);
    batch.Commit();
}

void TStreamFont::ReadFromIniFile(const QString& Filename, const QString& Name) {
    TRegistryIniFile ini(Filename, KEY_READ);
    ReadFromIniFile(&ini, FontsSection, Name);
}

void TStreamFont::SetCanvasFont(TCanvas* ACanvas) const {
    if (!ACanvas) return;
    TFont& f = ACanvas->Font();
    f.Name = FFontName;
    f.Bold = Bold();
    f.Italic = Italic();
    f.Underline = UnderLine();
    f.StrikeOut = StrikeOut();
    f.Color = FColor;
    // Points to 1/10 mm, the unit of the chart drawing: 10 points give 35.28, rounded to 35.
    f.Height = Round32(FSize * 254.0 / 72.0);
    // The canvas font is changed in place, so an angle left from rotated text has to be cleared.
    f.Escapement = 0;
    f.Orientation = 0;
}

void TStreamFont::SetFont(QFont* Font) const {
    if (!Font) return;
    Font->setFamily(FFontName);
    // QFont accepts only sizes above 0; otherwise the target keeps the size it had. The colour is
    // not passed on, as a QFont has none.
    if (FSize > 0) Font->setPointSize(FSize);
    Font->setBold(Bold());
    Font->setItalic(Italic());
    Font->setUnderline(UnderLine());
    Font->setStrikeOut(StrikeOut());
}

} // namespace kv::streamft
