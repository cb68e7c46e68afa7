#include "core/borehole/borehole_parts.h"

#include "core/column/sort_list.h"
#include "core/foundation/file_format.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/special_symbol.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

namespace kv {

namespace {

const QString BlowCountClass = QStringLiteral("TSchlagzahldiagramm");

/// The well sketch's record and switches, held for a borehole while the sketch's own class is not part
/// of the program: the column record, the horizontal scale, the depth and visibility switches, the
/// appendix, the depth indent and the fillings and pipes lists.
class TWellSketchRecord : public TAbstractProfil {
    KV_CLASS(TWellSketchRecord)
public:
    TWellSketchRecord(TStreamFont* AMainFont, TStreamFont* AProfilFont)
        : TAbstractProfil(AMainFont, AProfilFont) {
        Fillings = std::make_unique<TMySortList>(true, 0);
        Casings = std::make_unique<TObjectList>(true, 0);
        HorzScale = 10;
        if (FMessLatte) FMessLatte->SetVisible(false);
        FTextWidthLeft = 150;
        FTextDistLeft = 0;
        FTextDistRight = 200;
        UseBorehooleAppendix = true;
    }

    void UpdateItems() override {
        if (FMessLatte) FMessLatte->SetScale(FScale);
    }
    void Store(TStream& S) override {
        TAbstractProfil::Store(S);
        S.WriteInt32(HorzScale);
        S.WriteBool(ShowDepth);
        S.WriteBool(Visible);
        S.WriteBool(UseBorehooleAppendix);
        WriteStr(S, Appendix);
        S.WriteInt32(DepthIntend);
        Fillings->WriteData(S);
        Casings->WriteData(S);
    }
    void Load(TStream& S) override {
        TAbstractProfil::Load(S);
        HorzScale = FileAtLeast20 ? S.ReadInt32() : ReadSmallInt(S);
        ShowDepth = S.ReadBool();
        Visible = S.ReadBool();
        if (FileAtLeast65) {
            UseBorehooleAppendix = S.ReadBool();
            Appendix = ReadStr(S, FileAtLeast70);
        }
        if (FileAtLeast70) DepthIntend = S.ReadInt32();
        auto fillings = std::make_unique<TMySortList>(true, 0);
        fillings->ReadData(S);
        fillings->DestroyObjects = true;
        auto casings = std::make_unique<TObjectList>(true, 0);
        casings->ReadData(S);
        casings->DestroyObjects = true;
        Fillings = std::move(fillings);
        Casings = std::move(casings);
        if (!FileAtLeast68) FTextDistLeft = 0;
    }
    void Draw(TCanvas&) override {}
    void Draw(TDirect2DCanvas&) override {}
    void DumpFields(TObjectDumper& D) const override {
        TAbstractProfil::DumpFields(D);
        D.Field(QStringLiteral("HorzScale"), HorzScale);
        D.Field(QStringLiteral("ShowDepth"), ShowDepth);
        D.Field(QStringLiteral("Visible"), Visible);
        D.Field(QStringLiteral("UseBorehooleAppendix"), UseBorehooleAppendix);
        D.Field(QStringLiteral("Appendix"), Appendix);
        D.Field(QStringLiteral("DepthIntend"), DepthIntend);
        D.Object(QStringLiteral("Fillings"), Fillings.get());
        D.Object(QStringLiteral("Casings"), Casings.get());
    }

    int32_t HorzScale = 0;
    bool ShowDepth = false;
    bool Visible = false;
    bool UseBorehooleAppendix = false;
    QString Appendix;
    int32_t DepthIntend = 0;
    std::unique_ptr<TMySortList> Fillings;
    std::unique_ptr<TObjectList> Casings;
};

TWellSketchRecord* sketchOf(const TAbstractProfil* Sketch) {
    return dynamic_cast<TWellSketchRecord*>(const_cast<TAbstractProfil*>(Sketch));
}

} // namespace

// --- well sketch ---

std::unique_ptr<TAbstractProfil> NewWellSketch(TStreamFont* AMainFont, TStreamFont* AProfilFont) {
    return std::make_unique<TWellSketchRecord>(AMainFont, AProfilFont);
}

std::unique_ptr<TAbstractProfil> ReadWellSketch(TStream& S, TStreamFont* AMainFont,
                                                TStreamFont* AProfilFont) {
    auto sketch = std::make_unique<TWellSketchRecord>(AMainFont, AProfilFont);
    sketch->Load(S);
    return sketch;
}

void WriteWellSketch(TAbstractProfil& Sketch, TStream& S) {
    Sketch.Store(S);
}

bool WellSketchVisible(const TAbstractProfil* Sketch) {
    const TWellSketchRecord* s = sketchOf(Sketch);
    return s && s->Visible;
}

bool WellSketchUsesBoreholeAppendix(const TAbstractProfil* Sketch) {
    const TWellSketchRecord* s = sketchOf(Sketch);
    return !s || s->UseBorehooleAppendix;
}

QString WellSketchAppendix(const TAbstractProfil* Sketch) {
    const TWellSketchRecord* s = sketchOf(Sketch);
    return s ? s->Appendix : QString();
}

void SetWellSketchAppendix(TAbstractProfil* Sketch, const QString& Appendix, bool UseBoreholeAppendix) {
    if (TWellSketchRecord* s = sketchOf(Sketch)) {
        s->Appendix = Appendix;
        s->UseBorehooleAppendix = UseBoreholeAppendix;
    }
}

void SetWellSketchScale(TAbstractProfil* Sketch, int32_t Scale) {
    if (!Sketch) return;
    Sketch->SetScale(Scale);
    Sketch->UpdateItems();
}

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

std::unique_ptr<TSpecialSymbol> ReadBlowCountDiagram(TStream& S, const TBlowCountBinding& Binding) {
    auto d = std::make_unique<TSchlagzahldiagramm>(TBlank{});
    BindBlowCountDiagram(*d, Binding);
    d->Load(S);
    return d;
}

void WriteBlowCountDiagram(TSpecialSymbol& Diagram, TStream& S) {
    Diagram.Store(S);
}

void BindBlowCountDiagram(TSpecialSymbol& Diagram, const TBlowCountBinding& Binding) {
    Diagram.OnGetMSLProfil = Binding.OnGetMSLProfil;
    Diagram.OnGetBenchmarkProfil = Binding.OnGetBenchmarkProfil;
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(&Diagram)) {
        d->OnGetDisplay = Binding.OnGetDisplay;
        d->OnSetDisplay = Binding.OnSetDisplay;
        d->OnSetXUserOffset = Binding.OnSetXUserOffset;
        d->OnGetXUserOffset = Binding.OnGetXUserOffset;
    }
}

void SetBlowCountSide(TSpecialSymbol& Diagram, TSchlagzahlPos Side) {
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(&Diagram)) d->SetSchlagzahlPos(Side);
}

bool BlowCountHasNumberRow(const TSpecialSymbol& Diagram) {
    auto* d = dynamic_cast<const TSchlagzahldiagramm*>(&Diagram);
    return d && d->RasterStyle() == rstRasterZahl;
}

bool BlowCountHasAxisLabel(const TSpecialSymbol& Diagram) {
    auto* d = dynamic_cast<const TSchlagzahldiagramm*>(&Diagram);
    return d && d->XLabeling() != xbAltitude;
}

// --- items beside the log ---

bool DiagramReplacesLog(const TObject* Item) {
    auto* c = dynamic_cast<const TKVChart*>(Item);
    return c && c->ReplacesLog();
}

void PrepareDiagram(TObject* Item, int32_t Scale, double SndDepth,
                    const std::function<QString(const QString&, double)>& DepthString, int32_t XOffSet) {
    auto* c = dynamic_cast<TKVChart*>(Item);
    if (!c) return;
    c->SetScale(Scale);
    c->SetSndDepth(SndDepth);
    if (c->Chart() && c->Chart()->LeftAxis()) c->Chart()->LeftAxis()->SetOnGetDepthString(DepthString);
    c->SetXOffSet(XOffSet);
}

void BindFreeTextFont(TObject* Item, const std::function<TStreamFont*()>& Font) {
    if (auto* t = dynamic_cast<TFreeText*>(Item))
        t->SetOnGetStandardFont([Font]() -> const TStreamFont* { return Font(); });
}

// --- column-size ruler ---

std::unique_ptr<TDrawItem> NewSizeRuler() {
    return nullptr;
}
void SetRulerColumns(TDrawItem*, const std::array<int32_t, RulerColumnCount>&) {}
int32_t RulerColumn(const TDrawItem*, int) {
    return 0;
}
bool RulerVisible(const TDrawItem*) {
    return false;
}
void SetRulerVisible(TDrawItem*, bool) {}
int32_t RulerHitCol(const TDrawItem*) {
    return -1;
}
int32_t RulerColPos(const TDrawItem*) {
    return 0;
}
void SetRulerColPos(TDrawItem*, int32_t) {}

} // namespace kv
