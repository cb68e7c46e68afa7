#pragma once
// The chart's font: name, size in points, style and colour. Axes (label and caption fonts) and the
// chart's legend carry one, and it is stored inside the chart block.
//
// It is not the document font of core/foundation/stream_font.h: that one keeps a height in 1/10 mm and
// has its own record. This one lives in namespace kv::streamft; the chart code calls it TChartFont.
//
// Record (Store/Load; no version tag):
//   name        int32 character count + UTF-16 code units
//   size        int32, points
//   bold, italic, underline, strike-out   1 byte each
//   colour      int32
// Old record (LoadShortString): the name as a one-byte length + Windows-1252 characters, the size in
// another unit (points = MulDiv(stored, 254, 1000)).

#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QFont>
#include <QString>
#include <cstdint>

namespace kv {

class TCustomIniFile;

/// The font record of the Windows font interface (only what SetLogFont fills).
struct TLogFontW {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};
};

namespace streamft {

class TStreamFont {
public:
    enum TStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    /// "Arial", 10 points, no style, black.
    TStreamFont() = default;
    virtual ~TStreamFont() = default;
    TStreamFont(const TStreamFont&) = default;
    TStreamFont& operator=(const TStreamFont&) = default;

    virtual void Store(TStream& S) const;
    /// A record cut short raises the stream's read error; fields read before keep their new values.
    virtual void Load(TStream& S);
    virtual void LoadShortString(TStream& S);
    /// Name, size in points (a font given in pixels counts 96 pixels per inch), style; colour as given.
    virtual void Assign(const QFont& Source, TColor SourceColor);
    /// Copies name, size, the four style flags and the colour.
    virtual void Assign(const TStreamFont& Source);
    virtual void SetLogFont(TLogFontW& Value) const;
    /// Writes the seven values "<Name>Name", "Size", "Bold", "Italic", "UnderLine", "StrikeOut", "Color"
    /// into section "Fonts" of the registry key Filename.
    virtual void WriteToIniFile(const QString& Filename, const QString& Name) const;
    /// The same into Section of an open settings file; nothing without one.
    virtual void WriteToIniFile(TCustomIniFile* IniFile, const QString& Section, const QString& Name) const;
    /// The canvas font for drawing in 1/10 mm: name, style, colour, cell height Round(Size x 254 / 72).
    virtual void SetCanvasFont(TCanvas* ACanvas) const;
    /// Name, size in points and style of a font; nothing without one.
    virtual void SetFont(QFont* Font) const;
    /// Reads the seven values, each defaulting to the current value.
    virtual void ReadFromIniFile(const QString& Filename, const QString& Name);
    virtual void ReadFromIniFile(TCustomIniFile* IniFile, const QString& Section, const QString& Name);

    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& Value) { FFontName = Value; }
    int32_t Size() const { return FSize; }
    void SetSize(int32_t Value) { FSize = Value; }
    uint8_t FontStyle() const { return FFontStyle; }
    void SetFontStyle(uint8_t Value) { FFontStyle = Value & 15; }
    bool Bold() const { return FFontStyle & fsBold; }
    void SetBold(bool Value) { setStyle(fsBold, Value); }
    bool Italic() const { return FFontStyle & fsItalic; }
    void SetItalic(bool Value) { setStyle(fsItalic, Value); }
    bool UnderLine() const { return FFontStyle & fsUnderline; }
    void SetUnderLine(bool Value) { setStyle(fsUnderline, Value); }
    bool StrikeOut() const { return FFontStyle & fsStrikeOut; }
    void SetStrikeOut(bool Value) { setStyle(fsStrikeOut, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

    friend bool operator==(const TStreamFont& A, const TStreamFont& B) {
        return A.FFontName == B.FFontName && A.FFontStyle == B.FFontStyle && A.FColor == B.FColor &&
               A.FSize == B.FSize;
    }

private:
    void setStyle(uint8_t Bit, bool On) {
        FFontStyle = static_cast<uint8_t>(On ? (FFontStyle | Bit) : (FFontStyle & ~Bit));
    }
    void loadTail(TStream& S, int32_t Size);

    QString FFontName = QStringLiteral("Arial");
    uint8_t FFontStyle = 0;
    TColor FColor = 0;
    int32_t FSize = 10;
};

} // namespace streamft

using TChartFont = streamft::TStreamFont;

} // namespace kv
