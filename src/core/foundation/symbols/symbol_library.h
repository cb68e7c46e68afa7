#pragma once
// The symbol library (*.SYB): an owning list of symbols with lookups by identifier, sign, name and
// SEP code, the sorted name lists of the choice boxes and the SEP table.

#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/rtl/string_list.h"

#include <QByteArray>
#include <array>
#include <memory>

namespace kv {

/// The 19 bytes a library file starts with: length byte 18, then "Koral Vist Y2K Syb".
extern const QByteArray SymbolFileMagic;

class TSymbolList : public TObjectList {
    KV_CLASS(TSymbolList)
public:
    TSymbolList();
    explicit TSymbolList(TBlank b);
    /// Reads a library file; raises EFOpenError when it cannot be opened.
    static std::unique_ptr<TSymbolList> CreateFromStream(const QString& FileName);
    ~TSymbolList() override;

    int32_t fBrushLimit = 0;
    TObjectList fBrushList{true, 200};   ///< TPatternBrush by pattern set and width
    TObjectList fCSBrushlist{true, 200}; ///< TPatternBrush of cross-sections by pattern set
    TStringList HBA1Stringlist; ///< main-soil names usable as first main pattern
    TStringList HBA2StringList; ///< main-soil names usable as second main pattern
    TStringList NBAStringList;  ///< secondary-soil adjectives

    TSymbol* Symbol(int32_t Index) const { return ItemAs<TSymbol>(Index); }

    void ReadData(TStream& S) override;
    void WriteData(TStream& S) override;

    /// The symbols of the up to four pattern entries that name existing symbols, packed to the front.
    virtual int GetPatternSymbols(const TPatternStruc& Pattern, std::array<TSymbol*, 4>& Symbols) const;
    virtual bool CreateSEPTable();
    virtual bool ReadSEPTable();
    virtual int32_t GetIDFromSEP(const QString& s) const;
    virtual QString GetSEPDesc(int32_t AIndex) const;
    virtual TColor GetSymbolColor(int32_t AIndex) const;
    virtual void GetSymbolByShortcut(const QString& Shortcut, int32_t& ID, bool& IsHBA) const;
    virtual TSymbol* FindSymbol(QString AText, bool& IsHBA) const;
    /// Signs to words: "T" -> "Ton", "t" -> "tonig", "t'" -> "schwach tonig", "t#" -> "stark tonig".
    virtual QString ParseToLongText(QString AText) const;
    /// Words to signs, the reverse of ParseToLongText.
    virtual QString ParseToShortText(QString AText) const;

    /// The first symbol with this ID; null for IDs of 0 and below.
    TSymbol* GetSymbol(int32_t AIndex) const;
    /// GetSymbol, but null also for a symbol whose cell has no size: fills treat it as missing.
    TSymbol* GetFillSymbol(int32_t AIndex) const;

    // --- fills on paper (the canvas's logical units are 1/10 mm) ---

    /// Fills the rectangle with the pattern set, clipped to it, over an optional colour fill.
    virtual void DrawArea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TCanvas& Canvas, const TPatternStruc& Pattern,
                          TColor ColorLeft, TColor ColorRight, int32_t PercentageLeft);
    /// Fills the polygon with the pattern set.
    void DrawRegion(const std::vector<TPoint>& Points, const TPatternStruc& Pattern, TCanvas& Canvas);
    /// One symbol with its top-left corner at (X, Y).
    virtual void DrawSymbol(int32_t X, int32_t Y, int32_t AnID, TCanvas& Canvas);
    /// Tiles one symbol over the rectangle and whitens the overhang.
    void FillSymbol(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID, TCanvas& Canvas);
    // --- fills in CAD (paper coordinates; y is negated as it is written) ---

    /// As DrawArea: the tiles are cut at the rectangle's edges (cad_clip.h), so that an area lower or
    /// narrower than one tile gets its pattern too; OutSideDrawing lets the last row reach one row below Y2.
    virtual void DrawAreaDWG(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, IAcadApplication& App,
                             const TPatternStruc& Pattern, bool OutSideDrawing, TColor ColorLeft, TColor ColorRight,
                             int32_t PercentageLeft);
    virtual void DrawSymbolDWG(int32_t X, int32_t Y, int32_t AnID, IAcadApplication& App);
    /// Tiles one symbol over the rectangle, cut at its edges.
    virtual void FillSymbolDWG(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID,
                               IAcadApplication& App);

    // --- fills on the screen (DIP) ---

    /// Draws the pattern set into Rect of the render target, tiles from the rectangle's top-left corner.
    virtual void DrawPatternToTarget(TD2DRenderTarget& RenderTarget, const TD2DRectF& Rect,
                                     const TPatternStruc& Pattern);
    /// The cached repeating brush of the pattern set: a DIPWidth-square tile, or the natural cell of
    /// entry 0's symbol for DIPWidth 0. Null when there is nothing to draw.
    virtual TD2DBitmapBrushPtr GetPatternBrush(const TPatternStruc& Pattern, TD2DRenderTarget& RenderTarget,
                                               float DIPWidth);
    /// Fills Dest with the colour fill and the pattern brush.
    virtual void DrawArea(const TD2DRectF& Dest, TDirect2DCanvas& Canvas, const TPatternStruc& Pattern,
                          TColor ColorLeft, TColor ColorRight, float PercentageLeft);
    /// The cached cross-section brush (a fixed arrangement of main and secondary symbols); null when the
    /// set names no symbol or its tile has no size.
    virtual TD2DBitmapBrushPtr GetCSPatternBrush(const TPatternStruc& Pattern, TD2DRenderTarget& RenderTarget);
    /// The brush of one symbol (DIPWidth 0: its natural cell).
    virtual TD2DBitmapBrushPtr GetSymbolBrush(int32_t ASymbolID, TD2DRenderTarget& RenderTarget, float DIPWidth);
    virtual void DrawSymbol(int32_t AnID, TD2DPoint2F Position, TDirect2DCanvas& Canvas);

    /// Fills the rectangle with the symbol's colour.
    void FillSymbolColor(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t SymbolID, TCanvas& Canvas);
    QString GetSymbolDescription(int32_t Index, bool IsLong, bool IsHBA) const;
    void CreateNameLists();
    void RebuildNameLists();

    /// The SEP table file "SEPTABLE.TXT" in the data folder.
    static QString SEPTableFileName();

    void DumpFields(TObjectDumper& D) const override;
};

/// The program's library, created by the main window at start.
extern TSymbolList* SymbolLibrary;

/// The one way to change the program's library: the library Owner holds leaves first (the leaving
/// notice: the inspector's pattern lists and the palettes hold its symbols), then SymbolLibrary and
/// Owner become Library (null: none) and the old one is freed.
void ReplaceSymbolLibrary(std::unique_ptr<TSymbolList>& Owner, std::unique_ptr<TSymbolList> Library);

} // namespace kv
