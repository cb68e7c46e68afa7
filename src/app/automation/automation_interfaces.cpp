// The members of the six automation interfaces: what each does with the program and the model.
// Lengths on paper travel in millimetres (the model's 1/10 mm divided by 10) where a member says mm.
#include "app/automation/automation_server.h"

#include "app/commands/insert_commands.h"
#include "app/frame_form.h"
#include "core/borehole/borehole.h"
#include "core/borehole/borehole_parts.h"
#include "core/borehole/depth_range.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/chart/chart.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/value_bounds.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/safe_size.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/rtl/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kv::app::automation {

namespace {

// --- helpers ---

TCallError invalid(const QString& Text) {
    // Made here and thrown by the caller, so the throw stays visible where the control flow ends.
    // Used when the value a client sent is at fault: a number out of range, a relative file name
    // or an unknown class.
    return TCallError{QString::fromLatin1(ErrInvalidArgs), Text};
}

// The counterpart of invalid for work that did not succeed although the argument was well formed:
// a file that would not open, a borehole that was not created, a picture that was not written.
TCallError failed(const QString& Text) {
    return TCallError{QString::fromLatin1(ErrFailed), Text};
}

/// Argument N as an index into a list of Count entries; IndexOutOfRange outside.
int32_t indexArg(const TCall& C, int N, int32_t Count) {
    const int32_t i = C.Args.at(N).toInt();
    // An empty list needs no test of its own: with Count 0 even index 0 fails i >= Count, and the
    // message then says that the list is empty instead of naming the range 0..-1. With Count 3 the
    // indices 0, 1 and 2 pass. Callers may therefore use the result directly for access.
    if (i < 0 || i >= Count)
        throw TCallError{QString::fromLatin1(ErrIndexOutOfRange),
                         Count == 0 ? QStringLiteral("Index %1: die Liste ist leer.").arg(i)
                                    : QStringLiteral("Index %1 liegt außerhalb von 0..%2.").arg(i).arg(Count - 1)};
    return i;
}

/// The number a client put (the server took only an integer or a real for a number), to be checked
/// against the field's declared range.
double numberOf(const QVariant& V) {
    const double v = V.toDouble(); // the door: checked here by the callers
    return v;
}

/// A whole number put over the bus, through the number door with the field's declared range:
/// InvalidArgs with the field's name and bounds when it is no whole number within them.
int32_t wholeArg(const QVariant& V, const TNumberRange& Range) {
    int32_t v = 0;
    QString why;
    // The number arrives as a double, so a fraction such as 2.5 can still be recognised and
    // refused; a plain toInt() would have rounded it away before the check. v is returned only
    // after the check has succeeded.
    if (!TryWholeNumber(numberOf(V), Range, v, &why)) throw invalid(why);
    return v;
}

/// A number put over the bus, with the field's declared range.
double valueArg(const QVariant& V, const TNumberRange& Range) {
    const double v = numberOf(V);
    QString why;
    if (!CheckNumber(v, Range, &why)) throw invalid(why);
    return v;
}

/// A declared range under the name of the property a client puts (for the generic sizes).
TNumberRange named(TNumberRange Range, const char* Field) {
    // Range is a copy, so the shared constant in ranges keeps its own field name. Only the name in
    // the error text changes; the bounds stay as declared.
    Range.Field = Field;
    return Range;
}

/// A scale (1:n) must be at least 1: the declared range of every scale.
int32_t scaleArg(const QVariant& V) {
    return wholeArg(V, ranges::Scale);
}

// The parameter has 64 bits so that a caller can add two 32-bit lengths without overflow before
// the sum is brought back to 32 bits.
int32_t clamp32(int64_t V) {
    return Clamp32(V);
}

/// A length in whole millimetres put over the bus, within the field's declared range (in mm), in 1/10 mm.
int32_t mmToUnits(const QVariant& V, const TNumberRange& Range, const char* Field) {
    // The check comes before the factor: the bounds are in millimetres, and only a value within
    // them is multiplied. 25 mm becomes 250 units. Passing a range declared in 1/10 mm here would
    // let through lengths ten times too large.
    return wholeArg(V, named(Range, Field)) * 10;
}

/// A length in 1/10 mm put over the bus, within the field's declared range.
int32_t unitsArg(const QVariant& V, const TNumberRange& Range, const char* Field) {
    // No factor here: the client already sends the model's unit, so 40 is stored as 40 and means 4
    // mm. The range has to be one declared in 1/10 mm, unlike those given to mmToUnits.
    return wholeArg(V, named(Range, Field));
}

// Describes one argument or result. The type letters used below go with what the handlers read and
// return: s text, i whole number, d real number, b Boolean, o the path of an object. Enum names
// the enumeration a whole number belongs to and stays empty otherwise.
TArg A(const char* Name, const char* Type, const char* Enum = nullptr) {
    return TArg{QString::fromLatin1(Name), QString::fromLatin1(Type), Enum ? QString::fromLatin1(Enum) : QString()};
}

// Changes is true for the methods below that alter the model, such as creating, deleting or
// SetLabels. It is false for look-ups, for saving and exporting, and for CreateDoc, OpenDoc and
// Release, which replace or close the whole document. A new method has to choose its value by the
// same rule.
TMethod M(const char* Name, std::vector<TArg> In, TArg Out, std::function<QVariant(TCall&)> Run, bool Changes) {
    return TMethod{QString::fromLatin1(Name), std::move(In), std::move(Out), std::move(Run), Changes};
}

// A property given without Set carries an empty function; the counts, ClassIndex, Well and
// Document are declared that way. Type is passed with an empty name, because the property's own
// name is written into it here and so has to be given only once.
TProperty P(const char* Name, TArg Type, std::function<QVariant(TCall&)> Get,
            std::function<void(TCall&, const QVariant&)> Set = {}) {
    Type.Name = QString::fromLatin1(Name);
    return TProperty{QString::fromLatin1(Name), std::move(Type), std::move(Get), std::move(Set)};
}

// Stands as the result of methods that give nothing back; their handlers return an empty QVariant
// to match.
const TArg NoResult{};

/// The views in the order of the enumeration Viewmode.
constexpr TViewMode ViewOfViewmode[] = {vmProfil,  vmVerzeichnis, vmTable, vmAusbau,
                                        vmSchnitt, vmLegende,     vmKarte, vmDrawing};

/// A file name a client sends: the server's working folder is none of the client's business, so a
/// name must be absolute; InvalidArgs otherwise. An empty name passes where Empty allows it.
QString fileArg(const QVariant& V, bool Empty = false) {
    const QString name = V.toString();
    // Emptiness is tested first because an empty name also counts as relative and would otherwise
    // get the wrong message. Empty is set for the properties Filename and Stratigraphy, whose
    // value may be empty; opening and exporting need a real name.
    if (name.isEmpty()) {
        if (Empty) return name;
        throw invalid(QStringLiteral("Es wird ein absoluter Dateiname erwartet, kein leerer."));
    }
    // "/tmp/plan.png" passes, "plan.png" and "../plan.png" do not. The name is returned as it
    // came, without being normalised.
    if (QDir::isRelativePath(name))
        throw invalid(QStringLiteral("\"%1\" ist kein absoluter Dateiname: es wird ein absoluter Dateiname "
                                     "erwartet (beginnend mit \"/\").")
                          .arg(name));
    return name;
}

/// The picture files the graphic export writes.
void checkGraphicFile(const QString& FileName) {
    static const QStringList types = {QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"),
                                      QStringLiteral("WMF"), QStringLiteral("EMF"), QStringLiteral("DXF")};
    // Only the part after the last dot counts, in either case: "plan.v2.png" gives PNG and passes.
    // A name without a suffix gives an empty text, which is not in the list, and is refused as
    // well.
    if (!types.contains(QFileInfo(FileName).suffix().toUpper()))
        throw invalid(QStringLiteral("Der Dateityp von \"%1\" wird nicht unterstützt "
                                     "(BMP, JPG, PNG, WMF, EMF, DXF).")
                          .arg(FileName));
}

/// After a graphic export: what the program reported, or a file that did not come.
void checkGraphicWritten(TCall& C, const QString& FileName) {
    // A refusal reported by the program is looked at first because its text gives the reason; the
    // general message below is for an export that left no file and reported nothing. Both cases
    // are failed, not invalid, since the arguments were checked before the export.
    if (C.Server.HasRefusal()) throw failed(C.Server.Shown(QString()));
    if (!QFileInfo(FileName).isFile())
        throw failed(QStringLiteral("Die Grafik \"%1\" wurde nicht geschrieben.").arg(FileName));
}

// --- IKVApp ---

TInterface appInterface() {
    // The members of the program itself. The three methods change which document is open, so each
    // of them also drops the paths handed out for the former document's objects.
    TInterface i{QStringLiteral("IKVApp"), {}, {}};
    i.Methods = {
        M(
            "CreateDoc", {}, A("Result", "o"),
            [](TCall& C) {
                TFrameForm& form = C.Server.Form();
                // the client's open project goes without a question
                if (form.Project()) form.SetIsModified(false);
                form.NewProject();
                // The order matters: the old document's objects are dropped after the new project
                // stands, and before PathOf enters the new document. Calling KillAll after PathOf
                // would drop the path that is about to be returned.
                C.Server.KillAll();
                return QVariant(C.Server.PathOf(TKind::Doc, &C.Server.Document()));
            },
            false),
        M(
            "OpenDoc", {A("AFilename", "s")}, A("Result", "o"),
            [](TCall& C) {
                const QString file = fileArg(C.Args.at(0));
                // a missing file, a folder, pipe or device is refused before anything is closed, saying
                // which it is
                if (!QFileInfo::exists(file))
                    throw failed(QStringLiteral("Datei %1 nicht gefunden").arg(file));
                // The test above has made sure that the name exists, so what is refused here is
                // something other than a regular file. why lives only within this statement and
                // supplies the reason for the message.
                if (QString why; !IsRegularFileOrNew(file, &why))
                    throw failed(
                        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden. %2").arg(file, why));
                // When opening fails the throw leaves the handler before KillAll, so the paths
                // already given to the client are not dropped by this call.
                if (!C.Server.Form().Open(file))
                    throw failed(
                        C.Server.Shown(QStringLiteral("Die Datei \"%1\" wurde nicht geöffnet.").arg(file)));
                C.Server.KillAll();
                return QVariant(C.Server.PathOf(TKind::Doc, &C.Server.Document()));
            },
            false),
        M(
            "Release", {}, NoResult,
            [](TCall& C) {
                TFrameForm& form = C.Server.Form();
                // the client's work is closed without a question, then the program ends
                if (form.Project()) form.SetIsModified(false);
                // The modified mark has to be cleared before this call, and the paths go after it,
                // when the document is closed. Quit comes last because the steps before it still
                // use the form and the server.
                form.FileCommands().FileClose();
                C.Server.KillAll();
                C.Server.Quit();
                return QVariant();
            },
            false),
    };
    // CreateDescription, LongDescription and WellLabels are variables of the whole program, not of
    // a document, so a put holds for whichever project is open. ShortDescription is the reverse of
    // the stored variable: putting true sets LongDescription to false, and the getter turns it
    // back.
    i.Properties = {
        P("CreateDescription", A("", "b"), [](TCall&) { return QVariant(CreateDescription); },
          [](TCall&, const QVariant& V) { CreateDescription = V.toBool(); }),
        P("ShortDescription", A("", "b"), [](TCall&) { return QVariant(!LongDescription); },
          [](TCall&, const QVariant& V) { LongDescription = !V.toBool(); }),
        P("Document", A("", "o"),
          [](TCall& C) {
              // "/" when no project is open
              IOpenProject* open = C.Server.Form().Project();
              // No open project and an open project without a document lead to the same answer.
              // The result is declared as an object path, so the root path stands for "none"
              // instead of an empty text.
              TProject* doc = open ? open->Document() : nullptr;
              return QVariant(doc ? C.Server.PathOf(TKind::Doc, doc) : QStringLiteral("/"));
          }),
        P("WellLabels", A("", "b"), [](TCall&) { return QVariant(WellLabels); },
          [](TCall&, const QVariant& V) { WellLabels = V.toBool(); }),
    };
    return i;
}

// --- IKVDoc ---

#define DOC_TEXT(NAME, GET, SET)                                                                             \
    P(NAME, A("", "s"), [](TCall& C) { return QVariant(C.As<TProject>()->GET()); },                        \
      [](TCall& C, const QVariant& V) { C.As<TProject>()->SET(V.toString()); })

// The handlers draw on two places: the texts and the boreholes belong to the addressed TProject,
// while file name, saving and view mode belong to the frame form. Creating and deleting boreholes
// also goes through the form, whereas a copy is made by the project itself.
TInterface docInterface() {
    TInterface i{QStringLiteral("IKVDoc"), {}, {}};
    i.Methods = {
        M("Save", {}, A("Result", "b"),
          [](TCall& C) {
              TFrameForm& form = C.Server.Form();
              // no file dialog: the client names the file first
              if (form.Filename().isEmpty())
                  throw failed(QStringLiteral("Das Projekt hat noch keinen Dateinamen (Filename)."));
              if (!form.Save()) throw failed(C.Server.Shown(QStringLiteral("Das Projekt wurde nicht gespeichert.")));
              // Failure leaves by an exception, so a client that gets a result at all gets true.
              return QVariant(true);
          },
          false),
        M("Boreholes", {A("Index", "i")}, A("Result", "o"),
          [](TCall& C) {
              TProject* p = C.As<TProject>();
              return QVariant(C.Server.PathOf(TKind::Borehole, p->Profil(indexArg(C, 0, p->Count()))));
          },
          false),
        M("CreateBorehole", {}, A("Result", "o"),
          [](TCall& C) {
              TProject* p = C.As<TProject>();
              // NewBorehole gives no result that is used here, so success is read from the
              // project: the count must have grown, for example from 2 to 3, and there must be an
              // active borehole. Without the count an older active borehole could be returned as
              // the new one.
              const int32_t before = p->Count();
              C.Server.Form().InsertCommands().NewBorehole();
              TProfil* b = p->Activ();
              if (p->Count() == before || !b) throw failed(C.Server.Shown(QStringLiteral("Es wurde keine Bohrung angelegt.")));
              // The new borehole starts with the project's date text; a later change of the
              // project's date through this interface does not pass through here again.
              b->SetDateText(p->DateText());
              return QVariant(C.Server.PathOf(TKind::Borehole, b));
          },
          true),
        M("DeleteBorehole", {A("Index", "i")}, NoResult,
          [](TCall& C) {
              TProject* p = C.As<TProject>();
              const int32_t index = indexArg(C, 0, p->Count());
              // The path is dropped while the borehole still exists, since the pointer is needed
              // to find it. After DeleteProfil the index may already stand for the next borehole.
              C.Server.Kill(p->Profil(index));
              C.Server.Form().DeleteProfil(index);
              return QVariant();
          },
          true),
        M("DuplicateBorehole", {A("Index", "i")}, A("Result", "o"),
          [](TCall& C) {
              TProject* p = C.As<TProject>();
              TProfil* copy = p->CopyBorehole(p->Profil(indexArg(C, 0, p->Count())));
              if (!copy) throw failed(C.Server.Shown(QStringLiteral("Die Bohrung wurde nicht kopiert.")));
              // The copy was made directly in the project, past the form's commands, so the form
              // is told to refresh here.
              C.Server.Form().UpdateUI();
              return QVariant(C.Server.PathOf(TKind::Borehole, copy));
          },
          true),
    };
    i.Properties = {
        P(
            "Filename", A("", "s"), [](TCall& C) { return QVariant(C.Server.Form().Filename()); },
            [](TCall& C, const QVariant& V) { C.Server.Form().FileCommands().Rename(fileArg(V, true)); }),
        P("BoreholeCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TProject>()->Count()); }),
        DOC_TEXT("ProjectName", Name, SetName),
        P(
            "Viewmode", A("", "i", "Viewmode"),
            [](TCall& C) {
                const TViewMode v = C.Server.Form().ViewMode();
                // The table is searched backwards for the getter: vmAusbau stands at position 3
                // and reads as 3, and putting 3 selects vmAusbau again. A mode that is not in the
                // table reads as 0. The 8 here and the 7 in the setter are the table's length and
                // last index and have to change with it.
                for (int n = 0; n < 8; ++n)
                    if (ViewOfViewmode[n] == v) return QVariant(n);
                return QVariant(0);
            },
            [](TCall& C, const QVariant& V) {
                const int n = V.toInt(); // an enumeration, checked here against its eight views
                if (n < 0 || n > 7) throw invalid(QStringLiteral("Viewmode %1 gibt es nicht (0..7).").arg(n));
                C.Server.Form().SetViewMode(ViewOfViewmode[n]);
            }),
        P(
            "Clientname", A("", "s"), [](TCall& C) { return QVariant(C.As<TProject>()->Client); },
            [](TCall& C, const QVariant& V) { C.As<TProject>()->Client = V.toString(); }),
        DOC_TEXT("Author", Bearbeiter, SetBearbeiter),
        DOC_TEXT("DateText", DateText, SetDateText),
        DOC_TEXT("ProjectNo", AZ, SetAZ),
        DOC_TEXT("ReportNo", Bericht, SetBericht),
        DOC_TEXT("Enclosure", Anlage, SetAnlage),
    };
    return i;
}

#undef DOC_TEXT

// --- IKVBorehole ---

#define B_VALUE(NAME, TYPE, CONV, GET, SET)                                                                 \
    P(NAME, A("", TYPE), [](TCall& C) { return QVariant(C.As<TProfil>()->GET()); },                        \
      [](TCall& C, const QVariant& V) { C.As<TProfil>()->SET(V.CONV()); })
/// A borehole's depth, altitude or coordinate: refused beyond BOUND.
#define B_NUMBER(NAME, GET, SET, BOUND)                                                                     \
    P(NAME, A("", "d"), [](TCall& C) { return QVariant(C.As<TProfil>()->GET()); },                         \
      [](TCall& C, const QVariant& V) { C.As<TProfil>()->SET(valueArg(V, BOUND)); })

// Depths, altitudes and coordinates pass valueArg with their own declared range; texts are taken
// as they come. The position on paper is converted between millimetres and the model's unit.
// Objects below the borehole are handed out as paths, with the index checked before the list is
// asked.
TInterface boreholeInterface() {
    TInterface i{QStringLiteral("IKVBorehole"), {}, {}};
    i.Methods = {
        M(
            "CreateLayer", {}, A("Result", "o"),
            [](TCall& C) {
                TProfil* b = C.As<TProfil>();
                const int32_t before = b->NumLayers();
                b->AddLayer();
                // AddLayer reports nothing here, so the new layer is taken from the active item.
                // Both tests are needed: an unchanged count means the active item is an older one,
                // and a null cast means that something other than a layer is active.
                auto* layer = dynamic_cast<TLayer*>(b->ActivItem());
                if (b->NumLayers() == before || !layer)
                    throw failed(QStringLiteral("Es wurde keine Schicht angelegt."));
                return QVariant(C.Server.PathOf(TKind::Layer, layer));
            },
            true),
        M(
            "DeleteLayer", {A("Index", "i")}, NoResult,
            [](TCall& C) {
                TProfil* b = C.As<TProfil>();
                const int32_t index = indexArg(C, 0, b->NumLayers());
                // the layer's way out lets every holder go (hooked points, the window, its id)
                b->DeleteLayer(index);
                return QVariant();
            },
            true),
        M(
            "Layers", {A("Index", "i")}, A("Result", "o"),
            [](TCall& C) {
                TProfil* b = C.As<TProfil>();
                return QVariant(C.Server.PathOf(TKind::Layer, b->Layer(indexArg(C, 0, b->NumLayers()))));
            },
            false),
        M(
            "Labels", {A("Index", "i")}, A("Result", "b"),
            [](TCall& C) {
                const TDescOpt o = C.As<TProfil>()->DescOpt();
                // The list's own size is the bound, so the check follows if options are added. The
                // cast hands QVariant a plain bool whatever the element type is.
                return QVariant(bool(o[size_t(indexArg(C, 0, int32_t(o.size())))]));
            },
            false),
        M(
            "SetLabels", {A("Index", "i"), A("Value", "b")}, NoResult,
            [](TCall& C) {
                // DescOpt is changed in a local copy and put back whole through SetDescOpt, so the
                // borehole learns of the change through its setter. The index check throws before
                // anything is stored.
                TDescOpt o = C.As<TProfil>()->DescOpt();
                o[size_t(indexArg(C, 0, int32_t(o.size())))] = C.Args.at(1).toBool();
                C.As<TProfil>()->SetDescOpt(o);
                return QVariant();
            },
            true),
        M(
            "CreateSymbol", {A("AClass", "i", "ClassIndex")}, A("Result", "o"),
            [](TCall& C) {
                const int k = C.Args.at(0).toInt();
                // The classes are compared as a closed range, so the two constants must remain the
                // first and last kind that stands beside a log. Class 11 is accepted; 12 is
                // refused here and belongs to CreateCasing of the well.
                if (k < ssWaterlevel || k > ssWeathering)
                    throw invalid(
                        QStringLiteral("Ein Symbol der Klasse %1 steht nicht neben dem Profil (0..11); "
                                       "Elemente des Ausbaus legt IKVWell an.")
                            .arg(k));
                TDrawItem* item = C.As<TProfil>()->AddSymbol(k);
                if (!item) throw failed(QStringLiteral("In dieser Ansicht wird kein Symbol angelegt."));
                return QVariant(C.Server.PathOf(TKind::Symbol, item));
            },
            true),
        M(
            "DeleteSymbol", {A("Index", "i")}, NoResult,
            [](TCall& C) {
                TProfil* b = C.As<TProfil>();
                const int32_t index = indexArg(C, 0, b->SymbolCount());
                // Dropped before DeleteSymbol, while the pointer in the list is still valid;
                // afterwards the index may mean the next symbol.
                C.Server.Kill(b->SpSymbols()->Items(index));
                b->DeleteSymbol(index);
                return QVariant();
            },
            true),
        M(
            "Symbols", {A("Index", "i")}, A("Result", "o"),
            [](TCall& C) {
                TProfil* b = C.As<TProfil>();
                return QVariant(
                    C.Server.PathOf(TKind::Symbol, b->SpSymbols()->Items(indexArg(C, 0, b->SymbolCount()))));
            },
            false),
        M(
            "StratFromAb", {A("Ab", "s")}, A("Value", "s"),
            [](TCall& C) {
                // Two cases end in the same refusal: no stratigraphy files are held at all, or the
                // file named by this borehole gives no list. The first is tested before the
                // pointer is used.
                TStratalist* strata =
                    StratFiles ? StratFiles->GetStratalist(C.As<TProfil>()->StratigraphieDatei()) : nullptr;
                if (!strata) throw failed(QStringLiteral("Die Stratigraphie der Bohrung ist nicht geladen."));
                return QVariant(strata->TranslateAbk(C.Args.at(0).toString()));
            },
            false),
        M(
            "Width", {}, A("Value", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->Width() / 10); },
            false),
        M(
            "SaveGraphic", {A("Filename", "s"), A("PxPerCM", "i")}, NoResult,
            [](TCall& C) {
                const QString file = fileArg(C.Args.at(0));
                checkGraphicFile(file);
                // Name, file type and resolution are all checked before the view is switched and
                // anything is written, so a refused argument leaves the borehole as it was. The
                // range is renamed to make the message use the client's argument name.
                const int32_t resolution = wholeArg(C.Args.at(1), named(ranges::PixelsPerCm, "PxPerCM"));
                TProfil* b = C.As<TProfil>();
                // The export is to show the log, so this view is selected before SaveGraphic
                // whatever view was active.
                b->SetViewMode(vmProfil);
                b->SaveGraphic(file, resolution);
                checkGraphicWritten(C, file);
                return QVariant();
            },
            false),
    };
    i.Properties = {
        B_VALUE("Name", "s", toString, Name, SetName),
        P("XPos", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->Position().X / 10); },
          [](TCall& C, const QVariant& V) {
              // The position is set as a whole, so it is read first and only X replaced; Y keeps
              // its exact value. Putting 120 stores 1200 units. Reading divides by 10 and drops
              // tenths, so 1205 units also read as 120.
              TPoint p = C.As<TProfil>()->Position();
              p.X = mmToUnits(V, ranges::SheetDistanceMM, "XPos");
              C.As<TProfil>()->SetPosition(p);
          }),
        P("YPos", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->Position().Y / 10); },
          [](TCall& C, const QVariant& V) {
              // Built like XPos with the axes exchanged: X is carried over unchanged in 1/10 mm
              // and does not pass through millimetres.
              TPoint p = C.As<TProfil>()->Position();
              p.Y = mmToUnits(V, ranges::SheetDistanceMM, "YPos");
              C.As<TProfil>()->SetPosition(p);
          }),
        B_NUMBER("MSL", NNAltitude, SetNNAltitude, ranges::AltitudeMSL),
        B_NUMBER("Altitude", FPAltitude, SetFPAltitude, ranges::Altitude),
        B_NUMBER("SiteAltitude", SiteAltitude, SetSiteAltitude, ranges::SiteAltitude),
        B_NUMBER("X", X, SetX, ranges::BoreholeX),
        B_NUMBER("Y", Y, SetY, ranges::BoreholeY),
        B_NUMBER("East", Rechts, SetRechts, ranges::Easting),
        B_NUMBER("North", Hoch, SetHoch, ranges::Northing),
        P("Scale", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->Scale()); },
          [](TCall& C, const QVariant& V) { C.As<TProfil>()->SetScale(scaleArg(V)); }),
        P("LayerCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->NumLayers()); }),
        B_VALUE("DateText", "s", toString, DateText, SetDateText),
        B_VALUE("Author", "s", toString, Bearbeiter, SetBearbeiter),
        B_VALUE("Enclosure", "s", toString, AnlageTemplate, SetAnlage),
        P("SymbolCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->SymbolCount()); }),
        P("Well", A("", "o"),
          [](TCall& C) { return QVariant(C.Server.PathOf(TKind::Well, C.As<TProfil>()->Ausbau())); }),
        P(
            "Stratigraphy", A("", "s"),
            [](TCall& C) { return QVariant(C.As<TProfil>()->StratigraphieDatei()); },
            [](TCall& C, const QVariant& V) { C.As<TProfil>()->SetStratigraphieDatei(fileArg(V, true)); }),
        P("StratDepthWidth", A("", "i"), [](TCall& C) { return QVariant(C.As<TProfil>()->StratDepthWidth()); },
          [](TCall& C, const QVariant& V) {
              // This width travels in 1/10 mm in both directions, unlike XPos, YPos and Width,
              // which are divided by 10 for the client.
              C.As<TProfil>()->SetStratDepthWidth(unitsArg(V, ranges::StratDepthWidth, "StratDepthWidth"));
          }),
        P(
            "ScalebarVisible", A("", "b"),
            [](TCall& C) {
                // A borehole without a staff reads as not visible, and a put on it has no effect
                // instead of raising an error.
                TStadiaRod* rod = C.As<TProfil>()->MessLatte();
                return QVariant(rod && rod->Visible());
            },
            [](TCall& C, const QVariant& V) {
                if (TStadiaRod* rod = C.As<TProfil>()->MessLatte()) rod->SetVisible(V.toBool());
            }),
    };
    return i;
}

#undef B_VALUE
#undef B_NUMBER

// --- IKVLayer ---

#define L_TEXT(NAME, GET, SET)                                                                               \
    P(NAME, A("", "s"), [](TCall& C) { return QVariant(C.As<TLayer>()->GET()); },                          \
      [](TCall& C, const QVariant& V) { C.As<TLayer>()->SET(V.toString()); })
// For whole numbers with bounds: a value outside RANGE, or one with a fraction, is refused before
// the layer's setter is called. The four soil symbols share one range, so a change to it affects
// them all.
#define L_WHOLE(NAME, GET, SET, RANGE)                                                                      \
    P(NAME, A("", "i"), [](TCall& C) { return QVariant(C.As<TLayer>()->GET()); },                          \
      [](TCall& C, const QVariant& V) { C.As<TLayer>()->SET(wholeArg(V, RANGE)); })
// CONV names the QVariant conversion to apply, and no range is checked. Both uses are Booleans; a
// numeric property belongs to L_WHOLE or to valueArg.
#define L_VALUE(NAME, TYPE, CONV, GET, SET)                                                                 \
    P(NAME, A("", TYPE), [](TCall& C) { return QVariant(C.As<TLayer>()->GET()); },                         \
      [](TCall& C, const QVariant& V) { C.As<TLayer>()->SET(V.CONV()); })

// The addressed object is a TLayer and its owner the TProfil that holds it. Most properties stay
// within the layer; Depth is the one that also needs the owner.
TInterface layerInterface() {
    TInterface i{QStringLiteral("IKVLayer"), {}, {}};
    i.Methods = {
        M("TextToGraphic", {A("AText", "s")}, NoResult,
          [](TCall& C) {
              C.As<TLayer>()->TextToGraphic(C.Args.at(0).toString());
              return QVariant();
          },
          true),
    };
    i.Properties = {
        P("Depth", A("", "d"), [](TCall& C) { return QVariant(C.As<TLayer>()->Depth()); },
          [](TCall& C, const QVariant& V) {
              // The value is checked before it is stored, and the layers are sorted afterwards,
              // when the new depth is in place. Sorting can move this layer to another position,
              // so an index the client remembered for Layers may afterwards give a different
              // layer.
              C.As<TLayer>()->SetDepth(valueArg(V, ranges::LayerDepth));
              // the column keeps its layers sorted and chained
              C.OwnerAs<TProfil>()->ResortLayers();
          }),
        L_TEXT("Description", Name, SetName),
        L_TEXT("Remark", Remark, SetRemark),
        L_TEXT("CondMaterial", CondMaterial, SetCondMaterial),
        L_TEXT("CondProgress", CondProgress, SetCondProgress),
        L_TEXT("Color", Color, SetColor),
        L_TEXT("UsualName", UsualName, SetUsualName),
        L_TEXT("GeolName", GeoName, SetGeoName),
        L_TEXT("SoilGroup", SoilGroup, SetSoilGroup),
        L_TEXT("SoilClass", SoilClass, SetSoilClass),
        L_TEXT("LimeContent", LimeCont, SetLimeCont),
        L_TEXT("AddRemark", Row3, SetRow3),
        L_TEXT("Stratigraphy", Stratigraphie, SetStratigraphie),
        L_TEXT("UserStr1", UserStr1, SetUserStr1),
        L_TEXT("UserStr2", UserStr2, SetUserStr2),
        L_WHOLE("MST1", HBA1, SetHBA1, ranges::SoilSymbol),
        L_WHOLE("MST2", HBA2, SetHBA2, ranges::SoilSymbol),
        L_WHOLE("AST1", NBA1, SetNBA1, ranges::SoilSymbol),
        L_WHOLE("AST2", NBA2, SetNBA2, ranges::SoilSymbol),
        L_VALUE("MST1OnlyLeft", "b", toBool, HBA1OnlyLeft, SetHBA1OnlyLeft),
        L_VALUE("MST2OnlyLeft", "b", toBool, HBA2OnlyLeft, SetHBA2OnlyLeft),
        L_WHOLE("UserInt1", UserInt1, SetUserInt1, ranges::LayerUserInt),
        L_WHOLE("UserInt2", UserInt2, SetUserInt2, ranges::LayerUserInt),
        P("UserDouble", A("", "d"), [](TCall& C) { return QVariant(C.As<TLayer>()->UserDouble1()); },
          [](TCall& C, const QVariant& V) {
              C.As<TLayer>()->SetUserDouble1(valueArg(V, ranges::LayerUserDouble));
          }),
        L_TEXT("StratAb", StratAb, SetStratAb),
    };
    return i;
}

#undef L_TEXT
#undef L_VALUE
#undef L_WHOLE

// --- IKVSymbol ---

TDrawItem* item(TCall& C) {
    // The pointer goes to TObject first and from there down to TDrawItem. There is no check at run
    // time, so this may be used only in handlers of IKVSymbol, whose objects were entered as
    // drawing items.
    return static_cast<TDrawItem*>(static_cast<TObject*>(C.Object));
}
// Null when the addressed symbol is of another class. The handlers below rely on this: getters
// then give a fixed value and setters do nothing, so a client can go through all symbols with the
// same properties.
template <class T> T* itemAs(TCall& C) {
    return dynamic_cast<T*>(item(C));
}

/// After a depth changed: a well element is filed again in its sketch, a symbol beside a log laid
/// out again.
void depthChanged(TCall& C) {
    // The same interface serves elements of a well sketch and symbols beside a log, and the
    // owner's class tells which it is. An owner of neither class leaves everything as it is.
    auto* owner = static_cast<TObject*>(C.Owner);
    if (auto* well = dynamic_cast<TAusbau*>(owner))
        well->ResortItems();
    else if (auto* borehole = dynamic_cast<TProfil*>(owner))
        borehole->UpdateItems();
}

/// A Boolean of pipes (T) read as Other by every other symbol; puts on those are ignored.
template <class T>
TProperty flag(const char* Name, bool Other, bool (T::*Get)() const, void (T::*Set)(bool)) {
    // The accessors come as member pointers and are captured by value, so the lambdas remain
    // usable after this function has returned. Other is the reading for foreign symbols: a free
    // text reads Centred as true and Transparent as false. LeftLine and RightLine use
    // TAusbauSpecial for T instead of the pipe class.
    return P(
        Name, A("", "b"),
        [Other, Get](TCall& C) {
            const T* t = itemAs<T>(C);
            return QVariant(t ? (t->*Get)() : Other);
        },
        [Set](TCall& C, const QVariant& V) {
            if (T* t = itemAs<T>(C)) (t->*Set)(V.toBool());
        });
}

/// A symbol with a depth range takes no pair of depths whose top lies below its bottom: InvalidArgs
/// naming the property put.
void checkDepths(TCall& C, const char* Field, double Depth, double SndDepth) {
    // An empty text means that the pair is accepted. The value put is judged together with the
    // other depth as it stands now, so the pair must be valid after each single put. To move a
    // range from 2..5 to 6..8 the client has to put the bottom first, since 6..5 would be refused.
    const QString fault = DepthRangeFault(*item(C), Depth, SndDepth);
    if (!fault.isEmpty()) throw invalid(QStringLiteral("%1: %2").arg(QLatin1String(Field), fault));
}

// This interface has no methods. It covers both the symbols of a borehole and the sections,
// fillings and casings of a well, so several properties first find out the item's class and change
// their meaning with it.
TInterface symbolInterface() {
    TInterface i{QStringLiteral("IKVSymbol"), {}, {}};
    i.Properties = {
        P("Depth", A("", "d"), [](TCall& C) { return QVariant(item(C)->Depth()); },
          [](TCall& C, const QVariant& V) {
              // The steps build on each other: the number itself, then the pair of depths, then
              // storing, and last the new arrangement. Either check throws before the item has
              // been touched.
              const double D = valueArg(V, ranges::Depth);
              checkDepths(C, "Depth", D, item(C)->SndDepth());
              item(C)->SetDepth(D);
              depthChanged(C);
          }),
        P("SndDepth", A("", "d"), [](TCall& C) { return QVariant(item(C)->SndDepth()); },
          [](TCall& C, const QVariant& V) {
              const double D = valueArg(V, ranges::SndDepth);
              // Here the stored Depth is the fixed half of the pair and D takes the second place;
              // exchanging the two arguments would judge the range upside down.
              checkDepths(C, "SndDepth", item(C)->Depth(), D);
              item(C)->SetSndDepth(D);
              depthChanged(C);
          }),
        P("ClassIndex", A("", "i", "ClassIndex"), [](TCall& C) { return QVariant(item(C)->ClassID()); }),
        P("TypeIndex", A("", "i"), [](TCall& C) { return QVariant(item(C)->SubTypeID()); },
          [](TCall& C, const QVariant& V) {
              // a kind the item does not have is refused, as every number outside its field
              const TNumberRange* kinds = item(C)->SubTypeRange();
              // The range comes from the item, because the permitted kinds differ by class. A null
              // pointer means that the item has no kinds, and this must be tested before the range
              // is dereferenced below.
              if (!kinds) throw invalid(QStringLiteral("Dieses Element hat keine Art (TypeIndex)."));
              item(C)->SetSubTypeID(wholeArg(V, *kinds));
          }),
        P("Text", A("", "s"),
          [](TCall& C) {
              // Casings and fillings show their comment as Text; other items use their own text.
              // The setter makes the same distinction in the same order, so a value put is read
              // back from the same field.
              if (auto* pipe = itemAs<TCasingSymbol>(C)) return QVariant(pipe->Comment());
              if (auto* fill = itemAs<TFillSymbol>(C)) return QVariant(fill->Comment());
              return QVariant(item(C)->Text());
          },
          [](TCall& C, const QVariant& V) {
              if (auto* pipe = itemAs<TCasingSymbol>(C))
                  pipe->SetComment(V.toString());
              else if (auto* fill = itemAs<TFillSymbol>(C))
                  fill->SetComment(V.toString());
              else
                  item(C)->SetText(V.toString());
          }),
        P("SndText", A("", "s"), [](TCall& C) { return QVariant(item(C)->SndText()); },
          [](TCall& C, const QVariant& V) { item(C)->SetSndText(V.toString()); }),
        P("Diameter", A("", "i"),
          [](TCall& C) {
              // The meaning depends on the class: a well element gives its diameter as stored, a
              // free text and a chart give their width converted from 1/10 mm to millimetres.
              // Other symbols read 0.
              if (auto* well = itemAs<TAusbauItem>(C)) return QVariant(well->Durchmesser());
              if (auto* text = itemAs<TFreeText>(C)) return QVariant(text->GetDrawRect().Width() / 10);
              if (auto* chart = itemAs<TKVChart>(C)) return QVariant(chart->GetWidth() / 10);
              return QVariant(0);
          },
          [](TCall& C, const QVariant& V) {
              if (auto* well = itemAs<TAusbauItem>(C)) {
                  // The bounds are asked from the element, since they depend on what it is, and
                  // the value is stored without conversion.
                  well->SetDurchmesser(wholeArg(V, well->DiameterRange()));
              } else if (auto* text = itemAs<TFreeText>(C)) {
                  // the left edge stays
                  TRect r = text->GetDrawRect();
                  // A left edge at 100 and a put of 30 mm give 100 + 300 = 400 as the right edge.
                  // The sum is formed in 64 bits because a text far to the right could otherwise
                  // overflow, and is then limited to 32 bits.
                  r.Right = clamp32(int64_t(r.Left) + mmToUnits(V, ranges::ExtentMM, "Diameter"));
                  text->SetDrawRect(r);
              } else if (auto* chart = itemAs<TKVChart>(C)) {
                  // The symbol may hold no chart; the put is then ignored, and the value is not
                  // checked either.
                  if (chart->Chart()) chart->Chart()->SetChartWidth(mmToUnits(V, ranges::ExtentMM, "Diameter"));
              }
          }),
        P("SndDiameter", A("", "i"),
          [](TCall& C) {
              if (auto* pipe = itemAs<TCasingSymbol>(C)) return QVariant(pipe->SndDurchmesser());
              // For a chart this property carries the horizontal offset, in millimetres for the
              // client and in 1/10 mm in the model; for a casing it is the second diameter without
              // conversion. The setter follows the same split, with a separate range for each.
              if (auto* chart = itemAs<TKVChart>(C)) return QVariant(chart->XUserOffSet() / 10);
              return QVariant(0);
          },
          [](TCall& C, const QVariant& V) {
              if (auto* pipe = itemAs<TCasingSymbol>(C))
                  pipe->SetSndDurchmesser(wholeArg(V, ranges::PipeSndDiameter));
              else if (auto* chart = itemAs<TKVChart>(C))
                  chart->SetXUserOffSet(mmToUnits(V, ranges::SymbolOffsetMM, "SndDiameter"));
          }),
        P("Color", A("", "i"),
          [](TCall& C) {
              auto* pipe = itemAs<TCasingSymbol>(C);
              return QVariant(pipe ? pipe->Color() : 0);
          },
          [](TCall& C, const QVariant& V) {
              // The range check stands behind the cast, so on a symbol that is no casing even a
              // number outside the range is ignored without an error.
              if (auto* pipe = itemAs<TCasingSymbol>(C)) pipe->SetColor(wholeArg(V, ranges::Color));
          }),
        flag<TCasingSymbol>("Transparent", false, &TCasingSymbol::Transparent, &TCasingSymbol::SetTransparent),
        flag<TCasingSymbol>("Centred", true, &TCasingSymbol::Centred, &TCasingSymbol::SetCentred),
        P("XOffset", A("", "i"),
          [](TCall& C) {
              auto* s = itemAs<TSpecialSymbol>(C);
              return QVariant(s ? s->XOffSet() : 0);
          },
          [](TCall& C, const QVariant& V) {
              // The offset is passed on in the unit in which it is stored, without the factor 10
              // that the chart's offset gets under SndDiameter.
              if (auto* s = itemAs<TSpecialSymbol>(C)) s->SetXOffSet(wholeArg(V, ranges::SymbolOffset));
          }),
        flag<TCasingSymbol>("TopLine", true, &TCasingSymbol::DrawTopLine, &TCasingSymbol::SetDrawTopLine),
        flag<TCasingSymbol>("BottomLine", true, &TCasingSymbol::DrawBottomLine, &TCasingSymbol::SetDrawBottomLine),
        flag<TAusbauSpecial>("LeftLine", true, &TAusbauSpecial::DrawLeftLine, &TAusbauSpecial::SetDrawLeftLine),
        flag<TAusbauSpecial>("RightLine", true, &TAusbauSpecial::DrawRightLine, &TAusbauSpecial::SetDrawRightLine),
    };
    return i;
}

// --- IKVWell ---

/// The element made by the last AddDrawItem (the sketch's active item).
QVariant madeElement(TCall& C, int32_t Result) {
    TAusbau* w = C.As<TAusbau>();
    // AddDrawItem has already run when this body starts, as its result is the argument, so the
    // active item is the one it made. Any result other than 1 is a failure; without that test an
    // element that was active before could be returned as new.
    if (Result != 1 || !w->ActivItem()) throw failed(QStringLiteral("Es wurde kein Element angelegt."));
    return QVariant(C.Server.PathOf(TKind::Symbol, w->ActivItem()));
}

/// DeleteFilling and DeleteCasing: the element becomes active and is deleted (kept for restore).
void deleteElement(TCall& C, TObjectList* List) {
    TAusbau* w = C.As<TAusbau>();
    // List serves only to find the element; the removal itself works on the sketch's selection. An
    // index out of range throws here, before the selection is changed.
    auto* element = static_cast<TDrawItem*>(List->Items(indexArg(C, 0, List->Count())));
    C.Server.Kill(element);
    // DeleteMarkedItem takes no argument, so the element has to be made both active and current
    // beforehand. Its path was dropped above, while the pointer certainly still refers to a live
    // element.
    w->SetActivItem(element);
    w->SetCurrent(element);
    w->DeleteMarkedItem();
}

// The client's sections are the sketch's Layers. Sections, fillings and casings live in three
// lists with separate indices, but all of them, like the well's water levels and free texts, are
// handed out as symbols and then used through IKVSymbol.
TInterface wellInterface() {
    TInterface i{QStringLiteral("IKVWell"), {}, {}};
    i.Methods = {
        M(
            "Sections", {A("Index", "i")}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                return QVariant(
                    C.Server.PathOf(TKind::Symbol, w->Layers()->Items(indexArg(C, 0, w->Layers()->Count()))));
            },
            false),
        M(
            "CreateSection", {}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                // The new section is requested one unit of depth below the present end: with a
                // MaxDepth of 12.0 it is made at 13.0. Fillings and casings are requested at
                // MaxDepth itself.
                return madeElement(C, w->AddDrawItem(asHole, w->MaxDepth() + 1.0, false));
            },
            true),
        M(
            "DeleteSection", {A("Index", "i")}, NoResult,
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                const int32_t index = indexArg(C, 0, w->Layers()->Count());
                // The order is fixed: the path goes while the section exists, then the section is
                // deleted, and UpdateFillings runs last so that it works on the sections that
                // remain.
                C.Server.Kill(w->Layers()->Items(index));
                w->DeleteLayer(index);
                w->UpdateFillings();
                return QVariant();
            },
            true),
        M(
            "Fillings", {A("Index", "i")}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                return QVariant(C.Server.PathOf(
                    TKind::Symbol, w->Fillings()->Items(indexArg(C, 0, w->Fillings()->Count()))));
            },
            false),
        M(
            "CreateFilling", {}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                return madeElement(C, w->AddDrawItem(asFilterkies, w->MaxDepth(), false));
            },
            true),
        M(
            "DeleteFilling", {A("Index", "i")}, NoResult,
            [](TCall& C) {
                deleteElement(C, C.As<TAusbau>()->Fillings());
                return QVariant();
            },
            true),
        M(
            "Casings", {A("Index", "i")}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                return QVariant(C.Server.PathOf(TKind::Symbol,
                                                w->Casings()->Items(indexArg(C, 0, w->Casings()->Count()))));
            },
            false),
        M(
            "CreateCasing", {A("AClass", "i", "ClassIndex")}, A("Result", "o"),
            [](TCall& C) {
                TAusbau* w = C.As<TAusbau>();
                const int k = C.Args.at(0).toInt();
                // The client's class numbers are not the constants AddDrawItem takes, so each is
                // translated here. 0 and 5 are built directly and inserted as special items; 12,
                // 13 and 14 go through AddDrawItem and are checked by madeElement.
                switch (k) {
                case ssWaterlevel: {
                    auto level =
                        TWaterlevelSymbol::CreateWithValues(w->MaxDepth(), w->Scale(), w->Width(), 0);
                    // The smart pointer gives up the object before the sketch receives it, so that
                    // it is not destroyed at the end of this block. raw is kept because level is
                    // empty from here on and the path still has to be made.
                    TDrawItem* raw = level.release();
                    w->InsertSpecialItem(raw);
                    return QVariant(C.Server.PathOf(TKind::Symbol, raw));
                }
                case ssFreeText: {
                    TDrawItem* raw = new TFreeText();
                    w->InsertSpecialItem(raw);
                    return QVariant(C.Server.PathOf(TKind::Symbol, raw));
                }
                case 12:
                    return madeElement(C, w->AddDrawItem(asFullCasing, w->MaxDepth(), false));
                case 13:
                    return madeElement(C, w->AddDrawItem(asPumpe, w->MaxDepth(), false));
                case 14:
                    return madeElement(C, w->AddDrawItem(asSEBA, w->MaxDepth(), false));
                // Classes 1 to 4 and 6 to 11 also end here: they stand beside a log and are
                // created by CreateSymbol of the borehole.
                default:
                    throw invalid(QStringLiteral("Ein Element der Klasse %1 legt CreateCasing nicht an "
                                                 "(0, 5, 12, 13, 14).")
                                      .arg(k));
                }
            },
            true),
        M(
            "DeleteCasing", {A("Index", "i")}, NoResult,
            [](TCall& C) {
                deleteElement(C, C.As<TAusbau>()->Casings());
                return QVariant();
            },
            true),
        M(
            "SaveGraphic", {A("Filename", "s"), A("PxPerCM", "i")}, NoResult,
            [](TCall& C) {
                const QString file = fileArg(C.Args.at(0));
                // Like the resolution below, this is checked before the export, so an unsupported
                // type never reaches SaveGraphic. The sketch is drawn as it is, without selecting
                // a view first.
                checkGraphicFile(file);
                const int32_t resolution = wholeArg(C.Args.at(1), named(ranges::PixelsPerCm, "PxPerCM"));
                C.As<TAusbau>()->SaveGraphic(file, resolution);
                checkGraphicWritten(C, file);
                return QVariant();
            },
            false),
        M(
            "AdjustLabels", {}, NoResult,
            [](TCall& C) {
                C.As<TAusbau>()->AdjustLabels();
                return QVariant();
            },
            true),
    };
    i.Properties = {
        P("Name", A("", "s"), [](TCall& C) { return QVariant(C.As<TAusbau>()->Name()); },
          [](TCall& C, const QVariant& V) { C.As<TAusbau>()->SetName(V.toString()); }),
        P("HorizontalScale", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->HorzScale()); },
          [](TCall& C, const QVariant& V) {
              // The scale is refused below 1 before it is stored. The items are updated
              // afterwards, because they have to be laid out with the new scale.
              C.As<TAusbau>()->SetHorzScale(scaleArg(V));
              C.As<TAusbau>()->UpdateItems();
          }),
        P("SectionCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->Layers()->Count()); }),
        P("FillingCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->Fillings()->Count()); }),
        P("CasingCount", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->Casings()->Count()); }),
        P("ScalebarVisible", A("", "b"),
          [](TCall& C) {
              // The sketch has a staff of its own, separate from the borehole's; when there is
              // none, the property reads false and a put does nothing.
              TStadiaRod* rod = C.As<TAusbau>()->MessLatte();
              return QVariant(rod && rod->Visible());
          },
          [](TCall& C, const QVariant& V) {
              if (TStadiaRod* rod = C.As<TAusbau>()->MessLatte()) rod->SetVisible(V.toBool());
          }),
        P("LabelWidth", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->TextWidthRight() / 10); },
          [](TCall& C, const QVariant& V) {
              // Putting 40 stores 400 units and reads back as 40. UpdateItems has to follow the
              // setter so that the labels are laid out with the new width; LabelDistance works the
              // same way.
              C.As<TAusbau>()->SetTextWidthRight(mmToUnits(V, ranges::ExtentMM, "LabelWidth"));
              C.As<TAusbau>()->UpdateItems();
          }),
        P("LabelDistance", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->TextDistRight() / 10); },
          [](TCall& C, const QVariant& V) {
              C.As<TAusbau>()->SetTextDistRight(mmToUnits(V, ranges::SheetDistanceMM, "LabelDistance"));
              C.As<TAusbau>()->UpdateItems();
          }),
        P("DepthVisible", A("", "b"), [](TCall& C) { return QVariant(C.As<TAusbau>()->ShowDepth()); },
          [](TCall& C, const QVariant& V) { C.As<TAusbau>()->SetShowDepth(V.toBool()); }),
        P("DepthIntend", A("", "i"), [](TCall& C) { return QVariant(C.As<TAusbau>()->TextDistLeft()); },
          [](TCall& C, const QVariant& V) {
              // Unlike LabelWidth and LabelDistance, this distance is exchanged in 1/10 mm: 40
              // means 4 mm in both directions.
              C.As<TAusbau>()->SetTextDistLeft(unitsArg(V, ranges::SheetDistance, "DepthIntend"));
          }),
    };
    return i;
}

} // namespace

const TInterface& InterfaceOf(TKind Kind) {
    // The tables are built once, at the first call, and live until the program ends, so the
    // reference returned stays valid. The entries must stand in the order of the enumeration
    // TKind, because its value is used directly as the index; a new kind needs its entry at the
    // matching place.
    static const TInterface interfaces[] = {appInterface(),   docInterface(),    boreholeInterface(),
                                            layerInterface(), symbolInterface(), wellInterface()};
    return interfaces[int(Kind)];
}

} // namespace kv::app::automation
