#pragma once
// The explanatory tables of a printed legend: the dynamic probing devices (TRamTable), the soil groups
// (TSoilGroupTable), the soil classes (TSoilClassTable), the grain-size ranges with the secondary
// shares (TSizeAndShare, drawn afresh and never stored) and the borehole and probe types
// (TProfilTypes). They have no depth of their own: they only draw themselves into a legend entry on
// paper, on the screen and into a CAD drawing, and three of them are edited in a dialog.
//
// Records (after the class name the owning list writes):
//   TRamTable, TSoilGroupTable, TSoilClassTable: the special-symbol record, then the title (WriteStr;
//     8-bit Windows-1252 before 7.0)
//   TProfilTypes: the special-symbol record alone
// The table contents are not in the records: loading rebuilds them from the data files.
//
// Data files in DataFolder(), plain text lines in Windows-1252:
//   soilgrp1.TXT / soilgrp2.TXT   soil-group codes / their descriptions, paired by line
//   soilcls1.TXT / soilcls2.TXT   soil-class codes / their descriptions, paired by line
//   ramtable.TXT                  the probing-device cells as edited: six lines, the seven cells of a
//                                 row separated by TAB; absent until the table is first edited (the
//                                 built-in cells are used then)
// A data file is written before the table in memory changes, and a failed write changes nothing.

#include "core/logsymbols/special_symbol.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace kv {

/// Registers the stored legend-table classes TRamTable, TSoilGroupTable, TSoilClassTable and
/// TProfilTypes.
void RegisterLegendTableClasses();

// --- layout shared by paper, screen and CAD ---

/// One drawn piece of a legend table, in page units (0.1 mm) relative to the entry's top-left corner.
struct TLegendTablePiece {
    enum TKind : uint8_t {
        lpText,    ///< a line of text from the top-left of its room (X, Y)-(Right, Bottom), fitted into it
        lpTitle,   ///< the same, underlined
        lpWrapped, ///< text wrapped into (X, Y)-(Right, Bottom), left-aligned, vertically centred
        lpEllipse, ///< a code in an ellipse label in the row (X, Y)-(X, Bottom)
        lpBox      ///< a code in a box label in the row (X, Y)-(X, Bottom)
    };
    TKind Kind = lpText;
    double X = 0, Y = 0, Right = 0, Bottom = 0;
    QString Text;
};
using TLegendTableLayout = std::vector<TLegendTablePiece>;

/// Text measures of an output in page units.
struct TLegendTextMeasure {
    std::function<double(const QString&)> Width;
    std::function<double(const QString&)> Height;
};

/// The measures of a paper canvas, of a screen canvas (converted back to page units), and of a CAD
/// drawing whose texts are FontHeight high (the font's height is 1.8 times that).
TLegendTextMeasure CanvasTextMeasure(TCanvas& Canvas);
TLegendTextMeasure D2DTextMeasure(TDirect2DCanvas& Canvas);
TLegendTextMeasure CadTextMeasure(double FontHeight);

/// Draws a layout with its top-left corner at (Left, Top) on paper (page units), on the screen (DIP)
/// and into a CAD drawing (page units, y down; written with y negated). Texts use the canvas font, in
/// CAD the text style "ProfilFont" at FontHeight, the labels "SoilGroupFont".
void DrawLegendTableLayout(const TLegendTableLayout& Layout, int32_t Left, int32_t Top, TCanvas& Canvas);
void DrawLegendTableLayout(const TLegendTableLayout& Layout, float Left, float Top, TDirect2DCanvas& Canvas);
void DrawLegendTableLayout(const TLegendTableLayout& Layout, int32_t Left, int32_t Top,
                           IAcadApplication& ACADapp, double FontHeight);

// --- the tables ---

/// The legend tables' common drawing: each builds its layout for an output's text measures.
class TLegendTable : public TSpecialSymbol {
public:
    TLegendTable() = default;
    explicit TLegendTable(TBlank b) : TSpecialSymbol(b) {}

    /// The table's pieces for these measures (also updates LegendHeight where the table does).
    virtual TLegendTableLayout Layout(const TLegendTextMeasure& Measure) = 0;

    void DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) override;
    void DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) override;
    /// The same table into a CAD drawing, its top-left corner at OutRect's.
    void DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) override;
};

/// The probing devices of dynamic probing: six rows of seven cells (the row title, then DPL, DPL-5,
/// DPM, DPM-A, DPH and SPT) under a title.
class TRamTable : public TLegendTable {
    KV_CLASS(TRamTable)
public:
    static constexpr int RowCount = 6;
    static constexpr int CellCount = 7;
    using TRows = std::array<QStringList, RowCount>;

    /// The built-in contents (or the edited cells of the data file); legend height 260.
    TRamTable();
    explicit TRamTable(TBlank b) : TLegendTable(b) {}

    /// The title and the rows: the built-in texts, then the cells of the data file when there is one.
    virtual void FillTable();
    /// The built-in rows.
    static TRows BuiltInRows();

    const QString& Titel() const { return fTitel; }
    void SetTitel(const QString& Value) { fTitel = Value; }
    const TRows& Table() const { return FTable; }
    /// Cell (Row, Col); empty outside the table.
    QString Cell(int Row, int Col) const;

    /// The dialog's result: writes the cells to the data file, then takes title and cells over. A
    /// failed write raises the file error and changes nothing.
    void ApplyEdit(const QString& ATitel, const TRows& Rows);
    /// The data file of the edited cells.
    static QString DataFileName();

    QString GetListName() const override { return QStringLiteral("Sondiergeräte"); }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The dialog "Eigenschaften Sondiergerätetabelle": 1 after OK, 2 after cancel (or without one).
    int32_t Edit() override;
    TLegendTableLayout Layout(const TLegendTextMeasure& Measure) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    TRows FTable;
    QString fTitel;
};

/// Codes with their descriptions, two entries to a row under a title; the soil groups by default.
class TSoilGroupTable : public TLegendTable {
    KV_CLASS(TSoilGroupTable)
public:
    /// Title "Bodengruppe nach DIN 18196", the lists of the soilgrp files, row height 70.
    TSoilGroupTable();
    explicit TSoilGroupTable(TBlank b) : TLegendTable(b) {}

    /// Reads both lists from the data files. Codes and descriptions stay paired by line: a shorter list
    /// is padded with empty lines and only lines empty in both files are dropped. A missing file leaves
    /// its list empty and is reported once through the message service ("Die Datei %s wurde nicht
    /// gefunden."); it is not reported again while it stays missing.
    virtual void LoadTables();
    /// "soilgrp"; "soilcls" for the soil classes.
    virtual QString BaseName() const { return QStringLiteral("soilgrp"); }
    /// DataFolder + base name + List (1 codes, 2 descriptions) + ".TXT".
    QString DataFileName(int List) const;

    const QString& Titel() const { return fTitel; }
    void SetTitel(const QString& Value) { fTitel = Value; }
    const QStringList& Codes() const { return FCodes; }
    const QStringList& Descriptions() const { return FDescriptions; }
    /// The description of code Index; empty when the list holds none.
    QString Description(int Index) const;
    int32_t RowSpace() const { return fRowSpace; }

    /// The dialog's result: pairs the two columns (a row empty in both is dropped), writes both data
    /// files, then takes the lists over. A failed write raises the file error, puts back a file already
    /// written and changes nothing.
    void ApplyEdit(const QStringList& ACodes, const QStringList& ADescriptions);

    QString GetListName() const override { return QStringLiteral("Bodengruppen"); }
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    /// The dialog "Eigenschaften der Bodengruppentabelle": 1 after OK, 2 after cancel (or without one).
    int32_t Edit() override;
    void EditLegend() override { Edit(); }
    TLegendTableLayout Layout(const TLegendTextMeasure& Measure) override;
    void DumpFields(TObjectDumper& D) const override;

    /// Pairs two lists by line as LoadTables does.
    static void PairLists(QStringList& ACodes, QStringList& ADescriptions);

protected:
    /// The defaults of Create with this title.
    void InitTable(const QString& ATitel);
    /// The label of a code: an ellipse for soil groups, a box for soil classes.
    virtual TLegendTablePiece::TKind LabelKind() const { return TLegendTablePiece::lpEllipse; }
    void UpdateLegendHeight();

    QStringList FCodes;
    QStringList FDescriptions;
    QString fTitel;
    int32_t fRowSpace = 0;
};

/// The soil classes: the soil-group table with its own title and data files and box labels.
class TSoilClassTable : public TSoilGroupTable {
    KV_CLASS(TSoilClassTable)
public:
    /// Title "Bodenklasse nach DIN 18300", the lists of the soilcls files.
    TSoilClassTable();
    explicit TSoilClassTable(TBlank b) : TSoilGroupTable(b) {}
    QString BaseName() const override { return QStringLiteral("soilcls"); }
    /// The soil-group dialog captioned "Eigenschaften der Bodenklasse-Tabelle".
    int32_t Edit() override;

protected:
    TLegendTablePiece::TKind LabelKind() const override { return TLegendTablePiece::lpBox; }
};

/// The grain-size ranges and the secondary shares side by side; made for one drawing, never stored.
class TSizeAndShare : public TLegendTable {
public:
    QString ClassName() const override { return QStringLiteral("TSizeAndShare"); }
    /// ("f", "- fein"), ("m", "- mittel"), ("g", "- grob"); ("'", "- schwach (<15%)"),
    /// ("¯", "- stark (30-40%)"); legend height 150.
    TSizeAndShare();

    QString SizeTitel;
    QString ShareTitel;
    std::array<QStringList, 3> SizeTable;
    std::array<QStringList, 2> ShareTable;

    QString GetListName() const override { return QStringLiteral("Korngrößenbereich"); }
    /// The dialog "Korngrößenbereich und Nebenanteile": 1 after OK, 2 after cancel (or without one).
    int32_t Edit() override;
    TLegendTableLayout Layout(const TLegendTextMeasure& Measure) override;
};

/// The borehole and probe types: a fixed two-column list of codes.
class TProfilTypes : public TLegendTable {
    KV_CLASS(TProfilTypes)
public:
    /// Legend height 330.
    TProfilTypes();
    explicit TProfilTypes(TBlank b) : TLegendTable(b) {}

    /// Code and text of the left and the right column in the six rows.
    struct TRow {
        const char16_t* LeftCode;
        const char16_t* LeftText;
        const char16_t* RightCode;
        const char16_t* RightText;
    };
    static const std::array<TRow, 6>& Rows();

    QString GetListName() const override { return QStringLiteral("Art der Bohrung"); }
    void Load(TStream& S) override;
    /// Nothing to edit: 1.
    int32_t Edit() override { return 1; }
    TLegendTableLayout Layout(const TLegendTextMeasure& Measure) override;
};

} // namespace kv
