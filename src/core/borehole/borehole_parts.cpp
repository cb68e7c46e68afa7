/*
 * Gives access to the well sketch, the blow-count diagram, charts, free texts and the size ruler
 * through their base classes, so that callers need not know the concrete types. Where a concrete
 * class is needed, a dynamic_cast finds it; a null pointer or an object of another class then
 * gives a neutral answer or is left alone. Reading and writing go through a stream, and the sketch
 * is copied by the same route. Callbacks are connected separately, and objects returned as
 * unique_ptr belong to the caller.
 */
#include "core/borehole/borehole_parts.h"

#include "core/borehole/well_sketch.h"
#include "core/column/drawn_copy.h"
#include "core/column/sort_list.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/special_symbol.h"
#include "core/project/size_ruler.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <algorithm>

namespace kv {

// --- well sketch ---

namespace {

// The const_cast lets one helper serve both const and non-const callers; those with a const sketch
// keep the result as a pointer to const. A null pointer passes through dynamic_cast as null.
TAusbau* sketchOf(const TAbstractProfil* Sketch) {
    return dynamic_cast<TAusbau*>(const_cast<TAbstractProfil*>(Sketch));
}

} // namespace

std::unique_ptr<TAbstractProfil> NewWellSketch(TStreamFont* AMainFont, TStreamFont* AProfilFont) {
    return std::make_unique<TAusbau>(AMainFont, AProfilFont);
}

// The sketch is already owned while it loads, so an exception from Load releases it. The stream
// must stand at the start of a record made by WriteWellSketch.
std::unique_ptr<TAbstractProfil> ReadWellSketch(TStream& S, TStreamFont* AMainFont,
                                                TStreamFont* AProfilFont) {
    auto sketch = std::make_unique<TAusbau>(AMainFont, AProfilFont);
    sketch->Load(S);
    return sketch;
}

void WriteWellSketch(TAbstractProfil& Sketch, TStream& S) {
    Sketch.Store(S);
}

// Copies by writing the sketch to memory and loading it again, so the copy holds what the record
// carries. Position and name height are set after loading, because the arguments have to win over
// the stored values.
std::unique_ptr<TAbstractProfil> WellSketchCopy(TAbstractProfil& Sketch, TPoint At, int32_t NameHeight,
                                                TStreamFont* AMainFont, TStreamFont* AProfilFont) {
    TMemoryStream record;
    WriteWellSketch(Sketch, record);
    // Writing leaves the stream at its end; without the return to 0, loading would find no data.
    record.SetPosition(0);
    std::unique_ptr<TAbstractProfil> copy = ReadWellSketch(record, AMainFont, AProfilFont);
    // The staff's callbacks are functions and are taken over from the original directly. The copy
    // therefore asks the same sources, which must still exist when it is drawn.
    if (const TStadiaRod* staff = Sketch.MessLatte())
        ConnectWellSketchStaff(copy.get(), staff->OnGetAltSystem, staff->OnGetAltValue, staff->OnGetScaleValue);
    copy->SetPosition(At);
    copy->SetNameHeight(NameHeight);
    return copy;
}

bool WellSketchVisible(const TAbstractProfil* Sketch) {
    const TAusbau* s = sketchOf(Sketch);
    return s && s->Visible();
}

void SetWellSketchSides(TAbstractProfil* Sketch, double Left, double Right) {
    if (TAusbau* s = sketchOf(Sketch)) s->SetPlacedSides(TPlacedSides{Left, Right});
}

bool WellSketchCaptionsCut(const TAbstractProfil* Sketch) {
    const TAusbau* s = sketchOf(Sketch);
    return s && s->CaptionsCut();
}

// Answers true when there is no sketch, unlike the other queries: without a sketch there is no
// appendix of its own to use instead.
bool WellSketchUsesBoreholeAppendix(const TAbstractProfil* Sketch) {
    const TAusbau* s = sketchOf(Sketch);
    return !s || s->UseBorehooleAppendix();
}

QString WellSketchAppendix(const TAbstractProfil* Sketch) {
    const TAusbau* s = sketchOf(Sketch);
    return s ? s->Appendix() : QString();
}

void SetWellSketchAppendix(TAbstractProfil* Sketch, const QString& Appendix, bool UseBoreholeAppendix) {
    if (TAusbau* s = sketchOf(Sketch)) {
        s->SetAppendix(Appendix);
        s->SetUseBorehooleAppendix(UseBoreholeAppendix);
    }
}

void SetWellSketchScale(TAbstractProfil* Sketch, int32_t Scale) {
    if (TAusbau* s = sketchOf(Sketch)) s->SetScale(Scale);
}

// The staff is reached through the base class, so this works for any profile that has one and
// needs no cast to the sketch.
void ConnectWellSketchStaff(TAbstractProfil* Sketch, const TAltSystemFunc& AltSystem,
                            const TAltValueFunc& AltValue, const TIntFunc& Scale) {
    if (!Sketch || !Sketch->MessLatte()) return;
    TStadiaRod* staff = Sketch->MessLatte();
    staff->OnGetAltSystem = AltSystem;
    staff->OnGetAltValue = AltValue;
    staff->OnGetScaleValue = Scale;
}

// --- blow-count diagram ---

std::unique_ptr<TSpecialSymbol> NewBlowCountDiagram(int32_t Scale) {
    return TSchlagzahldiagramm::CreateWithValues(0, Scale, 0, 0);
}

// The callbacks are bound before Load, so they are in place if loading needs an answer from the
// borehole.
std::unique_ptr<TSpecialSymbol> ReadBlowCountDiagram(TStream& S, const TBlowCountBinding& Binding) {
    auto d = std::make_unique<TSchlagzahldiagramm>(TBlank{});
    BindBlowCountDiagram(*d, Binding);
    d->Load(S);
    return d;
}

void WriteBlowCountDiagram(TSpecialSymbol& Diagram, TStream& S) {
    Diagram.Store(S);
}

// The two altitude callbacks belong to every special symbol and are set in any case; the rest
// exist only in the blow-count diagram and are skipped for other symbols.
void BindBlowCountDiagram(TSpecialSymbol& Diagram, const TBlowCountBinding& Binding) {
    Diagram.OnGetMSLProfil = Binding.OnGetMSLProfil;
    Diagram.OnGetBenchmarkProfil = Binding.OnGetBenchmarkProfil;
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(&Diagram)) {
        d->OnGetDisplay = Binding.OnGetDisplay;
        d->OnSetDisplay = Binding.OnSetDisplay;
        d->OnSetXUserOffset = Binding.OnSetXUserOffset;
        d->OnGetXUserOffset = Binding.OnGetXUserOffset;
        d->OnGetEndDepth = Binding.OnGetEndDepth;
    }
}

void SetBlowCountSide(TSpecialSymbol& Diagram, TSchlagzahlPos Side) {
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(&Diagram)) d->SetSchlagzahlPos(Side);
}

// Makes a copy for drawing. Side and fitted scale are carried over explicitly, and of the display
// callbacks just the reading ones are handed on here, not OnSetDisplay or OnSetXUserOffset. Other
// symbols get the plain copy.
std::unique_ptr<TSpecialSymbol> BlowCountPicture(TSpecialSymbol& Diagram) {
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(&Diagram);
    if (!d) return DrawnCopy(Diagram);
    std::unique_ptr<TSchlagzahldiagramm> copy = DrawnCopy(*d);
    copy->SetSchlagzahlPos(d->SchlagzahlPos());
    copy->SetFittedPunchesPerCM(d->FittedPunchesPerCM());
    copy->OnGetDisplay = d->OnGetDisplay;
    copy->OnGetXUserOffset = d->OnGetXUserOffset;
    copy->OnGetEndDepth = d->OnGetEndDepth;
    return copy;
}

std::pair<int64_t, int64_t> ScaleCaptionSpan(int64_t Middle, int64_t Width, int64_t SheetLeft,
                                             int64_t SheetRight) {
    // Width must not be negative, or the limits would be reversed and std::clamp undefined. Middle
    // 100 and Width 40 give 80 to 120; a sheet from 90 to 110 narrows this to {90, 110}.
    const int64_t least = Middle - Width / 2, most = Middle + Width / 2;
    // within the room the log is given beside its neighbours and the sheet's edges (none left: empty)
    const int64_t left = std::clamp(SheetLeft, least, most);
    // Using left as the lower limit keeps the span from turning round: with left at 90 and
    // SheetRight at 70 the result is {90, 90}.
    return {left, std::clamp(SheetRight, left, most)};
}

double BlowCountTopLabelsHeight(const TSpecialSymbol& Diagram, const TStreamFont& Font) {
    auto* d = dynamic_cast<const TSchlagzahldiagramm*>(&Diagram);
    return d ? d->TopLabelsHeight(Font) : 0.0;
}

// --- items beside the log ---

bool DiagramReplacesLog(const TObject* Item) {
    auto* c = dynamic_cast<const TKVChart*>(Item);
    return c && c->ReplacesLog();
}

void BindDiagram(TObject* Item, const std::function<TDiagramPlace()>& Place,
                 const std::function<QString(const QString&, double)>& DepthString) {
    auto* c = dynamic_cast<TKVChart*>(Item);
    if (!c) return;
    // Place is captured by value because the reference may be gone when the chart asks. It is
    // called at each request, so a changed scale or end depth takes effect without binding again.
    c->OnGetPlacement = [Place] {
        const TDiagramPlace p = Place();
        return TDiagramPlacement{p.Scale, p.EndDepth, p.XOffSet};
    };
    c->OnGetDepthString = DepthString;
}

// Stores the function and not the font, so a free text gets the font that is current when it asks.
void BindFreeTextFont(TObject* Item, const std::function<TStreamFont*()>& Font) {
    if (auto* t = dynamic_cast<TFreeText*>(Item))
        t->SetOnGetStandardFont([Font]() -> const TStreamFont* { return Font(); });
}

// --- column-size ruler ---

namespace {

TSizeItem* rulerOf(const TDrawItem* Ruler) {
    return dynamic_cast<TSizeItem*>(const_cast<TDrawItem*>(Ruler));
}

} // namespace

std::unique_ptr<TDrawItem> NewSizeRuler() {
    return std::make_unique<TSizeItem>();
}

// The array's size is part of its type, so the loop and the caller's data agree on the number of
// columns; entry i goes to column i.
void SetRulerColumns(TDrawItem* Ruler, const std::array<int32_t, RulerColumnCount>& Cols) {
    if (TSizeItem* r = rulerOf(Ruler))
        for (int i = 0; i < RulerColumnCount; ++i)
            r->SetCols(i, Cols[size_t(i)]);
}

int32_t RulerColumn(const TDrawItem* Ruler, int Index) {
    const TSizeItem* r = rulerOf(Ruler);
    return r ? r->GetCols(Index) : 0;
}

bool RulerVisible(const TDrawItem* Ruler) {
    const TSizeItem* r = rulerOf(Ruler);
    return r && r->Visible();
}

void SetRulerVisible(TDrawItem* Ruler, bool Value) {
    if (TSizeItem* r = rulerOf(Ruler)) r->SetVisible(Value);
}

// Columns count from 0, so -1 is the answer without a ruler; 0 would look like a hit on the first
// column.
int32_t RulerHitCol(const TDrawItem* Ruler) {
    const TSizeItem* r = rulerOf(Ruler);
    return r ? r->HitCol() : -1;
}

int32_t RulerColPos(const TDrawItem* Ruler) {
    const TSizeItem* r = rulerOf(Ruler);
    return r ? r->ColPos() : 0;
}

void SetRulerColPos(TDrawItem* Ruler, int32_t Value) {
    if (TSizeItem* r = rulerOf(Ruler)) r->SetColPos(Value);
}

} // namespace kv
