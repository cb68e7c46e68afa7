#pragma once
// A stratigraphy: a tree of stratigraphic units (system, series, stage ...), each with an
// abbreviation, a full name and a colour, plus the settings of its legend table.
//
// Stratigraphy file (*.KVS): the object-list data of the top-level units (destroy byte, int32 count,
// one object record per unit). A unit's record ("TStrata"):
//   Level      int32
//   Color      int32 ($00BBGGRR)
//   Shortname  string (UTF-16; 8-bit before 7.0: FileAtLeast70)
//   Fullname   string
//   Childs     object-list data again, with "TStrata" records
// XML twin (same name, extension ".xml"): root "Stratigraphy" (generator, version), one "Strata"
// element per unit with "Name", "Abbreviation", "Color" (decimal) and the nested "Strata" of its
// sub-units.
// Text import: TAB-separated lines after a header line: full name, abbreviation, level (1 = top),
// red, green, blue.

#include "core/foundation/object_list.h"
#include "core/foundation/stream_font.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>
#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace kv {

class TCanvas;
class TDirect2DCanvas;
class TStringList;
class TStratalist;

/// How a unit is drawn in the legend table.
enum TStrataDrawStyle : uint8_t { sdsNormal, sdsTop, sdsBottom, sdsBoth, sdsNone };

/// Registers the stored classes of the stratigraphy.
void RegisterStratigraphyClasses();

/// Marks the units to show in the legend table: IsUsed on every top-level unit.
void MarkUsedStrata(TStratalist& Stratalist, bool UsedOnly, const QStringList& Unitnames);
/// Sets the legend draw styles of a unit list (the top-level units or a Childs list) and, recursively,
/// of their sub-units: used units sdsNormal; an unused unit sdsTop directly before a used one, sdsBottom
/// directly after one (which wins between two used ones); the other unused units sdsNone.
void SetStrataDrawStyles(TObjectList& List);

/// Deepest nesting of units a file may hold; deeper files are refused as damaged.
constexpr int MaxStrataDepth = 64;

/// One stratigraphic unit with its sub-units.
class TStrata : public TObject {
    KV_CLASS(TStrata)
public:
    explicit TStrata(TBlank);
    /// Stores the values, creates the empty sub-unit list; DrawStyle sdsNormal, Used false.
    TStrata(TStrata* AParent, const QString& AShortname, const QString& AFullname, TColor AColor,
            int32_t ALevel);
    ~TStrata() override;

    const QString& Shortname() const { return FShortname; }
    void SetShortname(const QString& Value) { FShortname = Value; }
    const QString& Fullname() const { return FFullname; }
    void SetFullname(const QString& Value) { FFullname = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int32_t Level() const { return FLevel; }
    /// Stores the level and gives every sub-unit, recursively, the level of its parent + 1.
    void SetLevel(int32_t Value);
    /// The sub-units in order (owning list of TStrata).
    TObjectList& Childs() const { return *FChilds; }
    int32_t ChildCount() const { return FChilds->Count(); }
    TStrata* Child(int32_t Index) const { return static_cast<TStrata*>(FChilds->Items(Index)); }
    TStrata* Parent() const { return FParent; }
    void SetParent(TStrata* Value) { FParent = Value; }
    bool Used() const { return FUsed; }
    void SetUsed(bool Value) { FUsed = Value; }
    TStrataDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TStrataDrawStyle Value) { FDrawStyle = Value; }

    /// The largest level in the subtree (the unit's own when it has no sub-units).
    int32_t MaxLevel() const;
    /// The largest level among the unit and its subtree whose full name is in Unitnames; 0 when none.
    int32_t MaxUsedLevel(const QStringList& Unitnames) const;

    void Store(TStream& S);
    /// Reads the record; the sub-units get this unit as their parent.
    void Load(TStream& S);
    /// Writes this unit's "Strata" element (with its sub-units) at the writer's position.
    void WriteXML(QXmlStreamWriter& W) const;
    /// Reads the children of the "Strata" element the reader stands on, up to its end element.
    /// Raises EReadError for a malformed document or a nesting deeper than MaxStrataDepth.
    void ReadXML(QXmlStreamReader& R);

    /// Appends a sub-unit: parent this, level + 1, red, "Neue Untereinheit", "Abk.".
    TStrata* AddChild();
    /// "<b>" + Fullname + "</b>".
    QString GetBoldName() const;

    /// Adds a node per sub-unit (full name, the unit) under RootNode, then that sub-unit's nodes
    /// under its own node. AddNode returns the new node.
    using TAddNode = std::function<void*(void* ParentNode, const QString& Text, TStrata* Unit)>;
    void AddChildNodes(const TAddNode& AddNode, void* RootNode) const;
    /// One line per sub-unit, depth first: the tag <IND x="Intend"> and the full name, the
    /// sub-unit as object; deeper sub-units with Intend + 15.
    void AddChildNames(TStringList* TheList, int32_t Intend) const;
    /// One line per sub-unit, depth first: its full name, the sub-unit as object.
    void AddChildNames(TStringList* TheList) const;

    /// This unit when AName equals its full name (exact), else the first match among the sub-units,
    /// depth first; null when none.
    TStrata* GetByName(const QString& AName);
    /// The same by abbreviation.
    TStrata* GetByAbk(const QString& AName);

    // --- drawing: lengths in drawing units (1/10 mm) on paper, in DIP on the screen ---

    /// Sets Used of the unit and its subtree and returns it. UsedOnly: a unit is used when one of its
    /// sub-units is (all are evaluated) or Unitnames holds its full name. Otherwise every unit is used.
    bool IsUsed(bool UsedOnly, const QStringList& Unitnames);
    /// The height of the unit's box in the legend table for boxes BaseExtend high: half of it for a
    /// torn box (sdsTop, sdsBottom; integer halving on paper), the full extent for sdsBoth, 0 for
    /// sdsNone; sdsNormal: the larger of BaseExtend and the sum of its sub-units' extents.
    int32_t GetTotalExtend(int32_t BaseExtend) const;
    float GetTotalExtend(float BaseExtend) const;
    /// Draws the unit at OffSet in the legend table, its sub-units in the next column to the right, by
    /// its DrawStyle: a box AWidth wide in the unit's colour with the abbreviation and (on its own line)
    /// the full name wrapped and centred in it; a torn half box for sdsTop and sdsBottom. Returns the
    /// height it takes.
    int32_t Draw(TPoint OffSet, TCanvas& ACanvas, int32_t AWidth, int32_t AHeight, bool ShowFullname,
                 bool ShowShortname) const;
    /// The same on the screen; the text stays on one line per name, centred on the box.
    float Draw(TDirect2DCanvas& Canvas, TD2DPoint2F OffSet, float AWidth, float AHeight, bool ShowFullname,
               bool ShowShortname) const;
    /// The lower edges of the unit's boxes and its sub-units' boxes from its top (paper, boxes AHeight
    /// high), ascending: where the table may continue on the next page.
    std::vector<int32_t> RowBounds(int32_t AHeight) const;
    /// Draws one box of a borehole's stratigraphy column: ARect in the unit's colour with the
    /// abbreviation and the full name centred in it, and unless DepthWidth is 0 or DepthString empty the
    /// depth label DepthWidth away on the left (DepthWidth > 0) or on the right (< 0) of the box's lower
    /// edge, on a leader line. A box lower than the label's clearance TextTop plus a text line pushes
    /// the label down, with a kinked leader. Returns that push-down (0 when none). IsLast is not used.
    /// A box too low for a line of the name at the least height shows no name; NameLeftOut (when given)
    /// tells whether it was left out, for the sheet's notes.
    int32_t DrawRect(TCanvas& ACanvas, const TRect& ARect, bool ShowFullname, bool ShowShortname,
                     const QString& DepthString, int32_t DepthWidth, bool IsLast, int32_t TextTop,
                     bool* NameLeftOut = nullptr) const;
    float DrawRect(TDirect2DCanvas& Canvas, const TD2DRectF& ARect, bool ShowFullname, bool ShowShortname,
                   const QString& DepthString, float DepthWidth, bool IsLast, float TextTop,
                   bool* NameLeftOut = nullptr) const;

    void DumpFields(TObjectDumper& D) const override;

private:
    QString FShortname;
    QString FFullname;
    TColor FColor = 0;
    int32_t FLevel = 0;
    TObjectList* FChilds = nullptr;
    TStrata* FParent = nullptr;
    bool FUsed = false;
    TStrataDrawStyle FDrawStyle = sdsNormal;
};

/// A stratigraphy: the top-level units in order (owned) and the legend settings.
class TStratalist : public TObjectList {
    KV_CLASS(TStratalist)
public:
    /// Empty, with the default legend settings.
    TStratalist();
    ~TStratalist() override;

    int32_t StrataCount() const { return Count(); }
    TStrata* Strata(int32_t Index) const { return static_cast<TStrata*>(Items(Index)); }

    // Legend settings.
    TStreamFont& Font() { return FFont; }
    const TStreamFont& Font() const { return FFont; }
    bool ShowFullname = true;
    bool ShowShortname = true;
    int32_t UnitHeight = 80; ///< legend box height (1/10 mm)
    int32_t UnitWidth = 280; ///< legend box width (1/10 mm)
    bool UsedOnly = true;
    bool Visible = true;
    bool OwnPage = false;
    QString Title = QStringLiteral("Stratigraphie");

    /// Reads the units of an object-list record stream and appends them; the stream is read whole
    /// before anything is added, so a damaged stream leaves the list as it was.
    void ReadData(TStream& S) override;

    TStrata* GetStrataByName(const QString& AName) const;
    TStrata* GetStrataByAbk(const QString& AName) const;
    /// By full name; when none and AAbb is not empty, by abbreviation, and AName becomes the unit's
    /// full name.
    TStrata* GetStrata(QString& AName, const QString& AAbb) const;
    /// The full name of the unit with that abbreviation; empty when none.
    QString TranslateAbk(const QString& Abk) const;

    /// Appends a top-level unit: no parent, level 0, red, "Neuer Eintrag", "Abk.".
    TStrata* AddStrata();
    /// The editor dialog on this stratigraphy (one new unit first when it has none); true when
    /// confirmed. After "Abbrechen" the units are as they were before (they are new objects then).
    bool Edit();

    // --- the editor's operations on the tree; each does nothing (null, false) for a null unit ---
    /// The list that holds Unit (this list or a unit's Childs) and the unit that owns that list (null
    /// at the top level), found by searching the tree, not through the parent links (which units read
    /// from a file may lack); null when Unit is not in this stratigraphy.
    TObjectList* OwnerOf(const TStrata* Unit, TStrata** OwnerUnit = nullptr) const;
    /// A new unit beside Unit: a new last sub-unit of Unit's owner, or a new last top-level unit when
    /// Unit is at the top level or null.
    TStrata* EditorAddUnit(TStrata* Unit);
    /// A new last sub-unit of Unit.
    TStrata* EditorAddSubUnit(TStrata* Unit);
    /// Frees Unit with its sub-units.
    bool EditorDeleteUnit(TStrata* Unit);
    /// One place towards the front / the end of its owner list; false when it is first / last.
    bool EditorMoveUp(TStrata* Unit);
    bool EditorMoveDown(TStrata* Unit);
    /// Unit becomes the last sub-unit of its previous sibling (of its next one when it is first);
    /// false when it has no sibling.
    bool EditorLevelDown(TStrata* Unit);
    /// Unit moves out of its owner Q and stands just before Q in Q's owner list; false at the top.
    bool EditorLevelUp(TStrata* Unit);

    /// Legend settings in section "Stratigraphie" of the registry key (all as text values) and the
    /// legend font as "StratigraphieFont" in section "Schriften".
    void SaveToReg(const QString& Key) const;
    /// Reads them, each defaulting to its current value.
    void ReadFromReg(const QString& Key);

    /// Writes the XML twin (nothing when Filename is empty); raises EFCreateError or EWriteError.
    void SaveToXML(const QString& Filename) const;
    /// Reads an XML twin. A root other than "Stratigraphy" shows an information message and leaves
    /// the list unchanged; a malformed document raises EReadError and leaves it unchanged too.
    /// Levels are renumbered from 0.
    void LoadFromXML(const QString& Filename);
    /// The text import. Nothing happens (false) when Filename is empty or does not exist. The whole
    /// file is parsed before the units are replaced: a line whose level cannot be placed or whose
    /// colour is missing or no integer raises EConvertError naming the line, and the list stays as
    /// it was. Lines with a missing or non-integer level are skipped. True when at least one
    /// top-level unit exists afterwards.
    bool LoadFromTxt(const QString& Filename);

    /// Lists every unit for a choice list (the list is emptied first; nothing when it is null).
    /// UseHTML: top-level units in bold, sub-units indented with <IND x="..."> tags.
    void FillItemlist(TStringList* TheList, bool UseHTML) const;

    /// The legend table in the legend font: the top-level units one below the other from OffSet, in
    /// boxes UnitWidth x UnitHeight, by their draw styles. Returns the table's height; nothing is drawn
    /// (0) when the table is not Visible. From and To (To < 0: to the end) draw the top-level units from
    /// From up to To (excluded) only: the part of the table that a page holds. A unit taller than a page
    /// continues on the next: Part >= 0 draws the band of those units Part high that starts Skip into them,
    /// at OffSet, each name repeated in the part of its box the band shows.
    int32_t Draw(TPoint OffSet, TCanvas& ACanvas, int32_t From = 0, int32_t To = -1, int32_t Skip = 0,
                 int32_t Part = -1) const;
    /// The same on the screen at the canvas origin, the box size converted to DIP (Skip and Part too).
    float Draw(TDirect2DCanvas& Canvas, int32_t From = 0, int32_t To = -1, float Skip = 0, float Part = -1) const;
    /// Whether a box of the legend table is too low for a line of its name at the least height, so
    /// that the table leaves the name out.
    bool NamesLeftOut() const;

    void DumpFields(TObjectDumper& D) const override;

private:
    TStreamFont FFont;
};

} // namespace kv
