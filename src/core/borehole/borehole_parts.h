#pragma once
// The parts a borehole owns whose classes live with the well sketch and the log symbols: the well
// installation sketch and the blow-count diagram. A borehole creates, reads, writes, binds and asks
// them only through these routines.

#include "core/column/abstract_column.h"
#include "core/foundation/kvd_types.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace kv {

class TSpecialSymbol;
class TStreamFont;
class TStream;

// --- the well installation sketch ---

/// A new sketch with the two fonts and the sketch's own defaults.
std::unique_ptr<TAbstractProfil> NewWellSketch(TStreamFont* AMainFont, TStreamFont* AProfilFont);
/// A sketch made with the fonts, then read from its own record (no class name).
std::unique_ptr<TAbstractProfil> ReadWellSketch(TStream& S, TStreamFont* AMainFont, TStreamFont* AProfilFont);
/// Writes the sketch's own record (no class name).
void WriteWellSketch(TAbstractProfil& Sketch, TStream& S);
/// The sketch for a drawing that shows it elsewhere or without its marks (beside its borehole's log, as
/// a picture): a copy of its own record with the two fonts, its staff reading what the sketch's staff
/// reads, placed at At under a name band NameHeight high, nothing of it marked. The drawing places and
/// draws the copy; the sketch itself is not written.
std::unique_ptr<TAbstractProfil> WellSketchCopy(TAbstractProfil& Sketch, TPoint At, int32_t NameHeight,
                                                TStreamFont* AMainFont, TStreamFont* AProfilFont);
/// The sketch is shown and printed beside its borehole.
bool WellSketchVisible(const TAbstractProfil* Sketch);
/// Places the sketch between the sides (page x) of the frame it is drawn in: its labels take the room
/// up to them.
void SetWellSketchSides(TAbstractProfil* Sketch, double Left, double Right);
/// Whether the sketch's last drawing cut a caption with "…" (false for no sketch).
bool WellSketchCaptionsCut(const TAbstractProfil* Sketch);
/// The sketch shows its borehole's enclosure label rather than its own appendix.
bool WellSketchUsesBoreholeAppendix(const TAbstractProfil* Sketch);
QString WellSketchAppendix(const TAbstractProfil* Sketch);
void SetWellSketchAppendix(TAbstractProfil* Sketch, const QString& Appendix, bool UseBoreholeAppendix);
/// The sketch's scale (and its items' and staff's).
void SetWellSketchScale(TAbstractProfil* Sketch, int32_t Scale);
/// Hands the sketch's staff the borehole's readers.
void ConnectWellSketchStaff(TAbstractProfil* Sketch, const TAltSystemFunc& AltSystem,
                            const TAltValueFunc& AltValue, const TIntFunc& Scale);

// --- the blow-count diagram ---

/// The readers and writers the diagram asks its borehole through.
struct TBlowCountBinding {
    TDblFunc OnGetMSLProfil;
    TDblFunc OnGetBenchmarkProfil;
    TBoolFunc OnGetDisplay;
    TBoolProc OnSetDisplay;
    TIntProc OnSetXUserOffset;
    TIntFunc OnGetXUserOffset;
    TDblValueFunc OnGetEndDepth;
};

/// A new diagram at the scale with zero offset, width and depth.
std::unique_ptr<TSpecialSymbol> NewBlowCountDiagram(int32_t Scale);
/// A plain diagram, bound, then read from its own record (no class name).
std::unique_ptr<TSpecialSymbol> ReadBlowCountDiagram(TStream& S, const TBlowCountBinding& Binding);
/// Writes its own record (no class name).
void WriteBlowCountDiagram(TSpecialSymbol& Diagram, TStream& S);
void BindBlowCountDiagram(TSpecialSymbol& Diagram, const TBlowCountBinding& Binding);
/// The diagram's own side field.
void SetBlowCountSide(TSpecialSymbol& Diagram, TSchlagzahlPos Side);
/// The diagram for a picture of it alone: a copy that draws as the diagram draws now (its side, its
/// scale of counts, what it asks its borehole), without its mark; the diagram keeps its mark.
std::unique_ptr<TSpecialSymbol> BlowCountPicture(TSpecialSymbol& Diagram);
/// How far above its top line the diagram draws its labels with its texts in Font (drawing units).
double BlowCountTopLabelsHeight(const TSpecialSymbol& Diagram, const TStreamFont& Font);

// --- the scale caption under the log ---

/// The left and right of the scale caption's box, relative to the log's left: Width (the log's) centred
/// on Middle, within the sides the log is placed within (INT64_MIN and INT64_MAX: none); paper, screen
/// and CAD set the caption in it alike.
std::pair<int64_t, int64_t> ScaleCaptionSpan(int64_t Middle, int64_t Width, int64_t SheetLeft,
                                             int64_t SheetRight);

// --- items of the list beside the log ---

/// A diagram that replaces the log.
bool DiagramReplacesLog(const TObject* Item);
/// Where a diagram beside the log stands: scale, end depth and x offset.
struct TDiagramPlace {
    int32_t Scale = 0;
    double EndDepth = 0;
    int32_t XOffSet = 0;
};
/// Hands a diagram beside the log the readers of its place and of its depth labels; the diagram asks
/// them whenever it is drawn or hit, and stores nothing of what they say.
void BindDiagram(TObject* Item, const std::function<TDiagramPlace()>& Place,
                 const std::function<QString(const QString&, double)>& DepthString);
/// Binds a free text's standard font to the reader.
void BindFreeTextFont(TObject* Item, const std::function<TStreamFont*()>& Font);

// --- the column-size ruler ---

constexpr int RulerColumnCount = 10;
/// A new ruler.
std::unique_ptr<TDrawItem> NewSizeRuler();
void SetRulerColumns(TDrawItem* Ruler, const std::array<int32_t, RulerColumnCount>& Cols);
int32_t RulerColumn(const TDrawItem* Ruler, int Index);
bool RulerVisible(const TDrawItem* Ruler);
void SetRulerVisible(TDrawItem* Ruler, bool Value);
/// The column whose border was hit last (-1 for none).
int32_t RulerHitCol(const TDrawItem* Ruler);
int32_t RulerColPos(const TDrawItem* Ruler);
void SetRulerColPos(TDrawItem* Ruler, int32_t Value);

} // namespace kv
