#pragma once
// A font description (name, height, style, colour) that document records and the settings store.
//
// Font record (Store writes the newest form; Load picks each field's form by the file-format flags):
//   name        UTF-16 string (a short string before 7.0: FileAtLeast70)
//   height      int32 in 1/10 mm (an int16 before 2.0: FileAtLeast20)
//   bold        1 byte
//   italic      1 byte
//   underline   1 byte   (FileAtLeast30)
//   strike-out  1 byte   (FileAtLeast30)
//   colour      int32    (FileAtLeast30; else the colour stays as it was)
// Not in the class registry: owners call Store and Load directly, the record has no class name.

#include "platform/gdi/canvas.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

namespace kv {

class TCustomIniFile;

class TStreamFont {
public:
    /// Style bits, as a bit set in FontStyle().
    enum TStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    /// "Arial", height 35, no style, black.
    TStreamFont() = default;

    void Store(TStream& S) const;
    /// Stream errors (a record cut short) pass to the caller.
    void Load(TStream& S);

    /// Takes name, height, style and colour of a font. A pixel size (logical units, 1/10 mm) becomes the
    /// cell height FontHeight; a font given in points is converted as SetFontSize does.
    void Assign(const QFont& Source, TColor SourceColor);
    /// Takes name, height, style and colour of a paper canvas font.
    void Assign(const TFont& Source);
    /// Sets name, height (FontHeight as the canvas font height), style and colour of a paper canvas font.
    void GetFont(TFont& Font) const;
    /// Copies name, height, the four style bits and the colour.
    void Assign(const TStreamFont& Source);
    /// Sets name, size and style of a font, FontHeight taken as a canvas font height in logical units:
    /// positive is the cell height (ascent plus descent), negative the em size.
    void GetFont(QFont& Font) const;

    /// Writes the values "<Name>Name", "<Name>Height", "<Name>Bold", "<Name>Italic" and, while
    /// FileAtLeast30 is on, "<Name>UnderLine", "<Name>StrikeOut", "<Name>Color" into section
    /// "Schriften" of the registry key Filename (the program's key).
    void WriteToIniFile(const QString& Filename, const QString& Name) const;
    /// Reads them, each defaulting to the current value; the key is opened for reading only.
    void ReadFromIniFile(const QString& Filename, const QString& Name);
    /// The same pair on an open settings file (a registry key or an INI file).
    void WriteToIniFile(TCustomIniFile& Ini, const QString& Name) const;
    void ReadFromIniFile(TCustomIniFile& Ini, const QString& Name);

    /// The font for a painter whose logical unit is 1/10 mm (see GetFont; the pixel size is at least 1).
    QFont ToQFont() const;
    /// The colour as a QColor (clNone gives a transparent colour).
    QColor ToQColor() const;

    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& Value) { FFontName = Value; }
    int32_t FontHeight() const { return FFontHeight; }
    void SetFontHeight(int32_t Value) { FFontHeight = Value; }
    uint8_t FontStyle() const { return FFontStyle; }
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
    /// FontHeight x 254 / 720 (rounded halves away from zero): the size the font choosers show.
    int32_t FontSize() const;
    /// FontHeight := Value x 720 / 254 (rounded halves away from zero).
    void SetFontSize(int32_t Value);

    /// Takes back a font from a chooser (a font dialog, a font item of the inspector) that showed this
    /// font at ShownPoints whole points and returned Chosen at ChosenPoints: name, style and colour of
    /// Chosen; the height of ChosenPoints (HeightOf converts) only when the size was changed. A size
    /// shown in whole points thus leaves the stored height as it is when the user did not touch it.
    void TakeChosen(const TStreamFont& Chosen, int32_t ShownPoints, int32_t ChosenPoints,
                    const std::function<int32_t(int32_t Points)>& HeightOf);

    friend bool operator==(const TStreamFont& A, const TStreamFont& B) {
        return A.FFontName == B.FFontName && A.FFontHeight == B.FFontHeight && A.FFontStyle == B.FFontStyle &&
               A.FColor == B.FColor;
    }

private:
    void setStyle(uint8_t Bit, bool On) {
        FFontStyle = static_cast<uint8_t>(On ? (FFontStyle | Bit) : (FFontStyle & ~Bit));
    }

    QString FFontName = QStringLiteral("Arial");
    int32_t FFontHeight = 35;
    uint8_t FFontStyle = 0;
    TColor FColor = clBlack;
};

} // namespace kv
