#include "symbol_sheet.h"

#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/painter_canvas.h"

#include <vector>

namespace kv {

namespace {

constexpr int Columns = 6;
constexpr int Gap = 40;
constexpr int LabelHeight = 80;

struct Tile {
    QString Label;
    TPatternStruc Pattern;
    int Width = SheetTile; ///< mixed layers are two tiles wide to show both halves
};

TPatternStruc patternOf(std::initializer_list<TPaintInfo> Entries) {
    TPatternStruc p;
    for (TPaintInfo& i : p)
        i = TPaintInfo{poFull, -1};
    size_t k = 0;
    for (const TPaintInfo& e : Entries)
        p[k++] = e;
    return p;
}

/// Number and main-soil names on the first line, the secondary-soil names on the second.
QString labelOf(const TSymbol& S) {
    QString l = QString::number(S.ID);
    auto named = [](const QString& Name, const QString& Sign) {
        return Sign.isEmpty() ? Name : Name + " (" + Sign + ')';
    };
    if (!S.NameHBA.isEmpty()) l += ' ' + named(S.NameHBA, S.ShortNameHBA);
    if (!S.NameNBA.isEmpty()) l += '\n' + named(S.NameNBA, S.ShortNameNBA);
    return l;
}

/// Layers of several soils as the log draws them: main soils on the left, mixed with the secondary
/// ones on the right. Only those whose symbols the library holds.
void addMixedLayers(const TSymbolList& Library, std::vector<Tile>& Tiles) {
    auto id = [&](const char* Sign) {
        int32_t ID = 0;
        bool isHBA = false;
        Library.GetSymbolByShortcut(QString::fromUtf8(Sign), ID, isHBA);
        return ID;
    };
    struct Mix {
        const char* Label;
        std::vector<std::pair<const char*, TPosition>> Entries; // entries 0 and 1 main, 2 and 3 secondary
    };
    const Mix mixes[] = {
        {"S, u", {{"S", poFull}, {"", poFull}, {"u", poRight}}},
        {"G, s, u'", {{"G", poFull}, {"", poFull}, {"s", poRight}, {"u", poRight}}},
        {"U, t, fs", {{"U", poFull}, {"", poFull}, {"t", poRight}, {"fs", poRight}}},
        {"T, u", {{"T", poFull}, {"", poFull}, {"u", poRight}}},
        {"S+G", {{"S", poFull}, {"G", poFull}}},
        {"A (S, g)", {{"A", poLeft}, {"", poFull}, {"S", poRight}, {"g", poRight}}},
    };
    for (const Mix& m : mixes) {
        Tile t{QString::fromUtf8(m.Label), patternOf({}), 2 * SheetTile + Gap};
        size_t k = 0;
        for (const auto& [sign, pos] : m.Entries)
            t.Pattern[k++] = TPaintInfo{pos, *sign ? id(sign) : -1};
        if (t.Pattern[0].Pattern > 0) Tiles.push_back(t);
    }
}

/// The label's lines, each broken at blanks to fit the width.
QStringList wrapped(TCanvas& C, const QString& Label, int Width) {
    QStringList out;
    for (const QString& line : Label.split('\n')) {
        QString rest = line;
        while (C.TextWidth(rest) > Width && rest.lastIndexOf(' ') > 0) {
            qsizetype cut = rest.lastIndexOf(' ');
            while (cut > 0 && C.TextWidth(rest.left(cut)) > Width)
                cut = rest.lastIndexOf(' ', cut - 1);
            if (cut <= 0) break;
            out << rest.left(cut);
            rest = rest.mid(cut + 1);
        }
        out << rest;
    }
    return out;
}

/// A sign smaller than a cell as the log shows it: a narrow column repeats it downwards, a glyph
/// stands once, its bottom on a line as on the depth it marks.
void drawSign(TSymbolList& Library, const TSymbol& S, int X, int Y, TCanvas& C) {
    const int x = X + (SheetTile - S.Width()) / 2;
    if (S.Width() == 30) {
        Library.FillSymbol(x, Y + 20, x, Y + SheetTile - 20, S.ID, C);
        return;
    }
    const int base = Y + SheetTile / 2 + S.Height() / 2;
    C.Pen() = TPen{};
    C.MoveTo(X + 40, base);
    C.LineTo(X + SheetTile - 40, base);
    Library.DrawSymbol(x, base - S.Height(), S.ID, C);
}

} // namespace

QImage SymbolSheet(TSymbolList& Library, bool Colour) {
    std::vector<Tile> tiles;
    for (int i = 0; i < Library.Count(); ++i) {
        TSymbol* s = Library.Symbol(i);
        if (s && s->ID > 0) tiles.push_back(Tile{labelOf(*s), patternOf({TPaintInfo{poFull, s->ID}})});
    }
    addMixedLayers(Library, tiles);

    // place the tiles row by row; a wide tile takes two columns
    struct Placed {
        const Tile* T;
        int X, Y;
    };
    std::vector<Placed> placed;
    int col = 0, row = 0;
    for (const Tile& t : tiles) {
        int span = t.Width > SheetTile ? 2 : 1;
        if (col + span > Columns) col = 0, ++row;
        placed.push_back({&t, Gap + col * (SheetTile + Gap), Gap + row * (SheetTile + LabelHeight)});
        col += span;
    }
    const int width = Gap + Columns * (SheetTile + Gap);
    const int height = Gap + (row + 1) * (SheetTile + LabelHeight);

    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    const bool savedColorPrint = ColorPrint;
    ColorPrint = Colour;
    {
        TPainterCanvas c(&img);
        for (const Placed& p : placed) {
            TColor colour = Library.GetSymbolColor(p.T->Pattern[0].Pattern);
            TColor right =
                p.T->Pattern[2].Pattern > 0 ? Library.GetSymbolColor(p.T->Pattern[2].Pattern) : colour;
            if (colour == clNone) colour = clWhite;
            if (right == clNone) right = colour;
            TSymbol* s = Library.GetSymbol(p.T->Pattern[0].Pattern);
            if (s && s->Kind == skSpecialSymbol && s->Width() < DefaultSymbolWidth) {
                drawSign(Library, *s, p.X, p.Y, c);
            } else {
                Library.DrawArea(p.X, p.Y, p.X + p.T->Width, p.Y + SheetTile, c, p.T->Pattern, colour, right,
                                 p.T->Pattern[0].PosPattern == poLeft ? 50 : 100);
            }
            c.Pen() = TPen{};
            c.Brush().Style = bsClear;
            c.Rectangle(p.X, p.Y, p.X + p.T->Width + 1, p.Y + SheetTile + 1);
            c.Font().Height = -22;
            int y = p.Y + SheetTile + 4;
            for (const QString& line : wrapped(c, p.T->Label, p.T->Width + Gap - 8)) {
                c.TextOut(p.X, y, line);
                y += c.TextHeight(line);
            }
        }
    }
    ColorPrint = savedColorPrint;
    return img;
}

} // namespace kv
