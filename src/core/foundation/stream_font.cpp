#include "core/foundation/stream_font.h"

#include "core/foundation/file_format.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/arith.h"

#include <algorithm>

namespace kv {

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
    int32_t height = FileAtLeast20 ? S.ReadInt32() : ReadSmallInt(S);
    bool bold = S.ReadBool();
    bool italic = S.ReadBool();
    uint8_t style = static_cast<uint8_t>((bold ? fsBold : 0) | (italic ? fsItalic : 0));
    TColor color = FColor;
    if (FileAtLeast30) {
        if (S.ReadBool()) style |= fsUnderline;
        if (S.ReadBool()) style |= fsStrikeOut;
        color = S.ReadInt32();
    }
    // Only a complete record changes the font.
    FFontName = name;
    FFontHeight = height;
    FFontStyle = style;
    FColor = color;
}

void TStreamFont::Assign(const QFont& Source, TColor SourceColor) {
    FFontName = Source.family();
    if (Source.pixelSize() > 0) {
        FFontHeight = Source.pixelSize();
    } else {
        SetFontSize(static_cast<int32_t>(Round(Source.pointSizeF())));
    }
    SetBold(Source.bold());
    SetItalic(Source.italic());
    SetUnderLine(Source.underline());
    SetStrikeOut(Source.strikeOut());
    FColor = SourceColor;
}

void TStreamFont::Assign(const TStreamFont& Source) {
    FFontName = Source.FFontName;
    FFontHeight = Source.FFontHeight;
    FFontStyle = Source.FFontStyle;
    FColor = Source.FColor;
}

void TStreamFont::GetFont(QFont& Font) const {
    Font.setFamily(FFontName);
    // A height of zero or below (damaged record) would make Qt ignore the size.
    Font.setPixelSize(std::max(1, FFontHeight == INT32_MIN ? 1 : std::abs(FFontHeight)));
    Font.setBold(Bold());
    Font.setItalic(Italic());
    Font.setUnderline(UnderLine());
    Font.setStrikeOut(StrikeOut());
}

QFont TStreamFont::ToQFont() const {
    QFont f;
    GetFont(f);
    return f;
}

QColor TStreamFont::ToQColor() const {
    if (FColor == clNone) return QColor(Qt::transparent);
    if (FColor & 0xFF000000) return QColor(Qt::black); // system colour: window text
    return QColor(GetRValue(FColor), GetGValue(FColor), GetBValue(FColor));
}

int32_t TStreamFont::FontSize() const {
    return MulDiv(FFontHeight, 254, 720);
}

void TStreamFont::SetFontSize(int32_t Value) {
    FFontHeight = MulDiv(Value, 720, 254);
}

} // namespace kv
