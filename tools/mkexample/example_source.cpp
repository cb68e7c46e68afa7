/*
 * Builds a project from a text source with one item per line: a keyword, then fields separated by
 * bars. Build walks the lines, parseLine picks the handler of the keyword, and the handler has
 * split sort the fields before it converts them and changes the project. Handlers share the
 * current borehole, well, section and sheet, so the order of lines matters: data that boreholes
 * take over comes before the first of them, and a section or sheet names boreholes already read. A
 * new borehole, section, sheet or site map completes the open borehole, and finish completes the
 * last. The first error ends the build with an ESourceError that names file and line.
 */
#include "example_source.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/borehole/well_special.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/documents/title_block.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace kv {

namespace {

/// The blow-count rows are 0.1 m deep.
constexpr double BlowRowDepth = 0.1;

// A row of a word table for choose. Text is UTF-8 and is also the spelling listed in the error
// message.
template <class E> struct Choice {
    const char* Text;
    E Value;
};

// An object serves one Build: the maps, counters and first-time flags are not reset, and the
// project is moved out at the end. The raw pointers kept here refer to objects inside fProject,
// which owns them.
class ExampleSource {
public:
    // Reads the whole file at once. Only the bare file name is kept, for the error messages.
    explicit ExampleSource(const QString& FileName) : fFile(QFileInfo(FileName).fileName()) {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EFOpenError(
                QString("Datei \"%1\" kann nicht geöffnet werden: %2").arg(FileName, f.errorString()));
        QByteArray bytes = f.readAll();
        // A byte order mark would otherwise stick to the first keyword and make it unknown.
        if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.mid(3);
        fLines = QString::fromUtf8(bytes).split('\n');
    }

    std::unique_ptr<TProject> Build() {
        fProject = std::make_unique<TProject>();
        for (int i = 0; i < fLines.size(); ++i) {
            // Counts from 1 and includes blank and comment lines, so that a message gives the
            // number an editor shows.
            fLine = i + 1;
            // Trimming also removes the carriage return that splitting at the line feed leaves in
            // files with Windows line ends.
            const QString line = fLines[i].trimmed();
            if (line.isEmpty() || line.startsWith('#')) continue;
            parseLine(line);
        }
        // Errors found while finishing belong to no single line and are reported at the end of the
        // file.
        fLine = fLines.size();
        finish();
        // The move has to be written out, because a member is not moved implicitly on return.
        return std::move(fProject);
    }

private:
    QString fFile;
    QStringList fLines;
    int fLine = 0;
    std::unique_ptr<TProject> fProject;
    // Null before the first borehole and again after a section, sheet or site map, so a layer or
    // sign placed there is refused by profil().
    TProfil* fProfil = nullptr;
    // The bottom of the last layer read in the current borehole, which is the top of the next one.
    double fLayerTop = 0;
    TAusbau* fWell = nullptr;
    // Tells finishWell whether there are fillings to chain.
    bool fWellHasFillings = false;
    TSchnitt* fSection = nullptr;
    std::unique_ptr<TStratlistWrapper> fStrat; ///< the shipped stratigraphy, loaded at its first unit
    // Has an effect only together with fLogTextLeft, whose -1 marks both as not given.
    TPoint fLogPlace{0, 0};
    int32_t fLogTextLeft = -1; ///< -1: the logs keep the settings' place and widths
    // The project brings one section of its own, which the first "schnitt" line fills; later lines
    // add further ones. fFirstSheet does the same for drawing sheets.
    bool fFirstSection = true;
    TDrawing* fSheet = nullptr;
    bool fFirstSheet = true;
    // The keys are the exact names, by which section and sheet lines find their boreholes.
    std::map<QString, TProfil*> fBoreholes;
    int fCompanyLines = 0;

    // --- fields of a line ---
    QString fKeyword;
    QStringList fFields;           ///< the fixed fields
    QMap<QString, QString> fNamed; ///< the named fields

    // Being noreturn, it can stand at the end of a function that returns a value, as in choose.
    [[noreturn]] void fail(const QString& Text) const { throw ESourceError(fFile, fLine, Text); }

    /// Splits a line into its keyword, NFixed fixed fields (at least NRequired of them) and named fields
    /// of the keys Known.
    void split(const QString& Rest, int NRequired, int NFixed, const QStringList& Known) {
        // With two fixed fields, "4.2 | ruhe | angebohrt: 5.1" gives "4.2" and "ruhe" in fFields
        // and "5.1" under "angebohrt" in fNamed. Both hold the current line only, so a handler
        // must read them before the next split.
        fFields.clear();
        fNamed.clear();
        const QStringList parts = Rest.split('|');
        for (int i = 0; i < parts.size(); ++i) {
            const QString p = parts[i].trimmed();
            if (i < NFixed) {
                fFields << p;
                continue;
            }
            // Only the first colon separates, so a value may contain colons itself. The bar is
            // always a separator and cannot be part of a text.
            const int colon = p.indexOf(':');
            const QString key = colon < 0 ? QString() : p.left(colon).trimmed();
            // This also catches a surplus fixed field, which has no colon or no known key before
            // it.
            if (colon < 0 || !Known.contains(key))
                fail(QString("\"%1\": unbekanntes benanntes Feld (erwartet: %2)")
                         .arg(p, Known.isEmpty() ? QString("keins") : Known.join(", ")));
            if (fNamed.contains(key)) fail(QString("Feld \"%1\" doppelt").arg(key));
            fNamed.insert(key, p.mid(colon + 1).trimmed());
        }
        // Drops empty optional fields at the end, down to NRequired: "5 | Ton |" with two required
        // and three fixed fields keeps two.
        while (fFields.size() > 0 && fFields.size() <= NFixed && fFields.last().isEmpty() &&
               fFields.size() > NRequired)
            fFields.removeLast();
        // Tests only the last required field for being empty; an empty number or choice before it
        // is refused by its converter.
        if (fFields.size() < NRequired || (NRequired > 0 && fFields[NRequired - 1].isEmpty()))
            fail(QString("\"%1\" braucht %2 Felder").arg(fKeyword).arg(NRequired));
    }

    // An optional field that was left out reads as an empty string, the same as one left blank.
    // named() does likewise for a missing key, so a handler that must tell the difference asks
    // fNamed.contains.
    QString field(int Index) const { return Index < fFields.size() ? fFields[Index] : QString(); }
    QString named(const QString& Key) const { return fNamed.value(Key); }

    double toDouble(const QString& S) const {
        bool ok = false;
        const double v = S.toDouble(&ok);
        if (!ok || !std::isfinite(v)) fail(QString("\"%1\" ist keine Zahl").arg(S));
        return v;
    }
    double toDepth(const QString& S) const {
        // Both ends of the range are allowed: 0 is the ground level at which a pipe may begin.
        const double v = toDouble(S);
        if (v < 0 || v > 1000) fail(QString("Tiefe \"%1\" außerhalb 0 bis 1000 m").arg(S));
        return v;
    }
    int32_t toInt(const QString& S, int32_t Min, int32_t Max) const {
        bool ok = false;
        const int v = S.toInt(&ok);
        if (!ok) fail(QString("\"%1\" ist keine ganze Zahl").arg(S));
        // Min and Max themselves are valid values.
        if (v < Min || v > Max) fail(QString("%1 außerhalb %2 bis %3").arg(v).arg(Min).arg(Max));
        return v;
    }
    // Takes a table by reference, so that its length N is deduced. The words passed over are
    // collected on the way, ready for the message when none matches; upper and lower case count as
    // equal.
    template <class E, size_t N> E choose(const QString& S, const Choice<E> (&Choices)[N]) const {
        QStringList names;
        for (const Choice<E>& c : Choices) {
            if (S.compare(QString::fromUtf8(c.Text), Qt::CaseInsensitive) == 0) return c.Value;
            names << QString::fromUtf8(c.Text);
        }
        fail(QString("\"%1\" ist keine der Arten %2").arg(S, names.join(", ")));
    }

    TProfil* profil() const {
        // The common guard of the handlers that need an open borehole; they work with the pointer
        // it returns and need no null test of their own.
        if (!fProfil)
            fail(QString("\"%1\" gehört zu einer Bohrung und steht nicht nach \"bohrung\"").arg(fKeyword));
        return fProfil;
    }
    TProfil* boreholeNamed(const QString& Name) const {
        // Finds only boreholes from lines above the current one, so sections and sheets come after
        // the boreholes they name.
        auto it = fBoreholes.find(Name);
        if (it == fBoreholes.end()) fail(QString("keine Bohrung \"%1\"").arg(Name));
        return it->second;
    }
    TAusbau* well() const {
        if (!fWell) fail(QString("\"%1\" steht vor \"ausbau\"").arg(fKeyword));
        return fWell;
    }

    void parseLine(const QString& Line) {
        // The keyword ends at the first white space, be it a blank or a tab. A keyword standing
        // alone gets an empty rest and then fails in split for want of its first field.
        const int blank = Line.indexOf(QRegularExpression("\\s"));
        fKeyword = blank < 0 ? Line : Line.left(blank);
        const QString rest = blank < 0 ? QString() : Line.mid(blank + 1).trimmed();
        // The table is built once and shared by later objects, which is why each entry takes the
        // object as a parameter and captures nothing. A new keyword needs a row here and a handler
        // that calls split first.
        static const std::map<QString, std::function<void(ExampleSource*, const QString&)>> handlers = {
            {"projekt", [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetName); }},
            {"aktenzeichen", [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetAZ); }},
            {"datum", [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetDateText); }},
            {"bearbeiter",
             [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetBearbeiter); }},
            {"bericht", [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetBericht); }},
            {"anlage", [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetAnlage); }},
            {"anlage-bohrung",
             [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetEnclosureForm); }},
            {"anlage-ausbau",
             [](ExampleSource* s, const QString& r) { s->projectText(r, &TProject::SetAnlageAusbau); }},
            {"auftraggeber", [](ExampleSource* s, const QString& r) { s->client(r); }},
            {"anlage-legende", [](ExampleSource* s, const QString& r) { s->legendAnlage(r); }},
            {"bezugssystem", [](ExampleSource* s, const QString& r) { s->referenceSystem(r); }},
            {"firma", [](ExampleSource* s, const QString& r) { s->company(r); }},
            {"profil-lage", [](ExampleSource* s, const QString& r) { s->logPlace(r); }},
            {"bohrung", [](ExampleSource* s, const QString& r) { s->borehole(r); }},
            {"schicht", [](ExampleSource* s, const QString& r) { s->layer(r); }},
            {"wasser", [](ExampleSource* s, const QString& r) { s->waterLevel(r); }},
            {"probe", [](ExampleSource* s, const QString& r) { s->sample(r); }},
            {"schlagzahlen", [](ExampleSource* s, const QString& r) { s->blowCounts(r); }},
            {"ausbau", [](ExampleSource* s, const QString& r) { s->wellStart(r); }},
            {"bohrloch", [](ExampleSource* s, const QString& r) { s->holeSection(r); }},
            {"ringraum", [](ExampleSource* s, const QString& r) { s->filling(r); }},
            {"rohr", [](ExampleSource* s, const QString& r) { s->pipe(r); }},
            {"teil", [](ExampleSource* s, const QString& r) { s->special(r); }},
            {"sebakappe", [](ExampleSource* s, const QString& r) { s->sebaCap(r); }},
            {"schnitt", [](ExampleSource* s, const QString& r) { s->section(r); }},
            {"linie", [](ExampleSource* s, const QString& r) { s->strataLine(r); }},
            {"blatt", [](ExampleSource* s, const QString& r) { s->sheet(r); }},
            {"zeige", [](ExampleSource* s, const QString& r) { s->place(r); }},
            {"lageplan", [](ExampleSource* s, const QString& r) { s->siteMap(r); }},
        };
        auto it = handlers.find(fKeyword);
        if (it == handlers.end()) fail(QString("unbekanntes Schlüsselwort \"%1\"").arg(fKeyword));
        it->second(this, rest);
    }

    // --- the project ---

    void beforeBoreholes() const {
        // Boreholes copy these values when they are created, so a later change would miss the ones
        // that already exist.
        if (fProject->Count() > 0)
            fail(QString("\"%1\" gehört vor die erste Bohrung (die Bohrungen übernehmen es)").arg(fKeyword));
    }
    // One handler for the plain text properties of the project: the table passes the setter as a
    // pointer to member.
    void projectText(const QString& Rest, void (TProject::*Set)(const QString&)) {
        split(Rest, 1, 1, {});
        beforeBoreholes();
        (fProject.get()->*Set)(field(0));
    }
    void client(const QString& Rest) {
        split(Rest, 1, 1, {});
        fProject->Client = field(0);
    }
    void legendAnlage(const QString& Rest) {
        split(Rest, 1, 1, {});
        fProject->Legend->SetAnlage(field(0));
    }
    /// The next of the title block's four company lines (the first also names the firm on log sheets).
    void company(const QString& Rest) {
        split(Rest, 1, 1, {});
        // Line indices run from 0 to 3, so a fifth "firma" line is refused before it is used as an
        // index.
        if (fCompanyLines >= 4) fail("der Schriftkopf hat nur vier Firmenzeilen");
        TKopf* k = fProject->Kopf();
        k->SetCompanyLine(fCompanyLines, field(0));
        if (fCompanyLines == 0) k->SetCompanyNameISOForm(field(0));
        ++fCompanyLines;
    }
    /// Where every log stands on its sheet and how wide its left text column is (1/10 mm).
    void logPlace(const QString& Rest) {
        split(Rest, 3, 3, {});
        beforeBoreholes();
        // Kept here and applied to each borehole by finishBorehole, which is why the line has to
        // precede the first of them.
        fLogPlace = TPoint{toInt(field(0), 0, 10000), toInt(field(1), 0, 10000)};
        fLogTextLeft = toInt(field(2), 0, 2000);
    }
    void referenceSystem(const QString& Rest) {
        split(Rest, 1, 1, {});
        fProject->SetBezugsSystem(toInt(field(0), 0, 999999));
    }

    // --- boreholes ---

    void finishBorehole() {
        // The well goes first, as it belongs to the borehole being closed. With no borehole open
        // the function does nothing, so it can be called from each place that may end one.
        finishWell();
        if (!fProfil) return;
        // Layers and signs are complete only now, so sorting and placing wait until the borehole
        // ends.
        fProfil->ResortLayers();
        fProfil->UpdateItems();
        fProfil->SetSymbolPositions(1); // signs that would overlap stand side by side
        fProfil->UpdateItems();         // in the column as wide as that needs
        if (fLogTextLeft >= 0) {
            // The measures are fetched as a whole, changed in one entry and set again, which
            // leaves the other column widths as they were. Entry 6 is the left text column.
            TSaveArray m = fProfil->Measure();
            m[6] = fLogTextLeft;
            fProfil->SetMeasure(m);
            fProfil->SetPosition(fLogPlace);
        }
        // a log with its blow-count diagram beside it that is too wide for an upright sheet gets a
        // landscape one
        if (TPageSetup* ps = fProfil->PageSetup(); ps && ps->Orientation() == poPortrait) {
            // Page sizes are in mm and the log in 1/10 mm, hence the factor 10. On a page 210 wide
            // with a right margin of 10 the limit is 2000: a log at 250 that is 1800 wide ends at
            // 2050 and turns the sheet. The 64-bit sum cannot overflow.
            const int64_t right = int64_t(fProfil->Position().X) + fProfil->PictWidth();
            if (right > int64_t(ps->SizeX() - ps->MarginRight()) * 10) ps->SetOrientation(poLandscape);
        }
        fProfil = nullptr;
    }

    void borehole(const QString& Rest) {
        split(Rest, 4, 4, {"art", "datum", "verfahren", "durchmesser", "neigung"});
        // Closes the previous borehole while fProfil and fWell still point to it.
        finishBorehole();
        const QString name = field(0);
        // A second borehole of the same name would take over the entry in the map, and sections
        // could no longer reach the first.
        if (fBoreholes.count(name)) fail(QString("Bohrung \"%1\" doppelt").arg(name));
        static const Choice<TBoreholeType> kinds[] = {
            {"Bohrung", btBorehole}, {"Schurf", btTrailPit}, {"BK", btBK},   {"BP", btBP},
            {"BuP", btBuP},          {"BS", btBS},           {"BKR", btBKR}, {"BKB", btBKB},
            {"BKF", btBKF},          {"DPL", btDPL},         {"DPM", btDPM}, {"DPH", btDPH}};
        // Converted before the borehole is created, so a bad number stops the line early.
        const double rechts = toDouble(field(1)), hoch = toDouble(field(2)), altitude = toDouble(field(3));
        TProfil* p = fProject->CreateNewBoreHole();
        if (!p) fail("die Bohrung kann nicht angelegt werden");
        p->SetName(name);
        p->SetRechts(rechts);
        p->SetHoch(hoch);
        // The position is stored in both pairs of coordinates, and the next call selects
        // Rechts/Hoch.
        p->SetX(rechts);
        p->SetY(hoch);
        p->SetUseRechtsHoch(true);
        p->SetAltSystem(taSealevel);
        // One height from the source serves as both altitudes.
        p->SetNNAltitude(altitude);
        p->SetFPAltitude(altitude);
        // Only the file name is stored, without a folder, and stratigraphy() derives the same name
        // for loading the units.
        p->SetStratigraphieDatei(StratFileName.isEmpty() ? QStringLiteral("KV7STRATIGRAPHIE.KVS")
                                                         : QFileInfo(StratFileName).fileName());
        // Type and date are set only when given, so that the borehole otherwise keeps what it was
        // created with. The three texts after them are always set, to empty if missing.
        if (fNamed.contains("art")) p->SetBoreholeType(choose(named("art"), kinds));
        if (fNamed.contains("datum")) p->SetDateText(named("datum"));
        p->SetVerfahren(named("verfahren"));
        p->SetDurchmesser(named("durchmesser"));
        p->SetNeigung(named("neigung"));
        // Entered under its name after the fields were accepted; from here on the following lines
        // belong to this borehole.
        fBoreholes[name] = p;
        fProfil = p;
        fLayerTop = 0;
    }

    /// "S, u" into the main soils (upper-case signs) and secondary soils (lower-case signs).
    void soils(const QString& Text, TLayer& L) const {
        // A dash stands for a layer without soil signs; the layer is then left untouched.
        if (Text == "-") return;
        std::vector<int32_t> main, secondary;
        for (const QString& part : Text.split(',')) {
            const QString sign = part.trimmed();
            int32_t id = 0;
            bool isMain = false;
            // The library decides whether a sign is a main or a secondary soil. An id still at 0
            // means that the sign was not found.
            SymbolLibrary->GetSymbolByShortcut(sign, id, isMain);
            if (id <= 0) fail(QString("\"%1\" ist kein Kurzzeichen der Symbolbibliothek").arg(sign));
            (isMain ? main : secondary).push_back(id);
        }
        // "S, G, u" gives two main soils and one secondary. The order within each group is kept,
        // so S becomes the first main soil and G the second.
        if (main.size() > 2 || secondary.size() > 2) fail("höchstens zwei Haupt- und zwei Nebenanteile");
        if (main.empty()) fail("kein Hauptanteil");
        L.SetHBA1(main[0]);
        if (main.size() > 1) L.SetHBA2(main[1]);
        if (!secondary.empty()) L.SetNBA1(secondary[0]);
        if (secondary.size() > 1) L.SetNBA2(secondary[1]);
    }

    void layer(const QString& Rest) {
        split(Rest, 3, 3,
              {"farbe", "gruppe", "kalk", "bohrgut", "vorgang", "üblich", "geologisch", "strat", "bemerkung",
               "klasse"});
        TProfil* p = profil();
        const double bottom = toDepth(field(0));
        // Equal depths are refused too, so each layer has a thickness and the first one ends below
        // 0.
        if (bottom <= fLayerTop)
            fail(QString("Unterkante %1 m liegt nicht unter der vorigen Schicht (%2 m)")
                     .arg(bottom)
                     .arg(fLayerTop));
        // The top is not given in the source: it is the bottom of the layer before, so layers join
        // without gaps. The unique_ptr frees the layer if a later field fails.
        auto l = std::make_unique<TLayer>(p->Scale(), fLayerTop, bottom);
        const bool described = CreateDescription;
        CreateDescription = false; // the source gives the description
        // CreateDescription is a global setting and soils can throw, so it is put back on both
        // paths.
        try {
            soils(field(1), *l);
        } catch (...) {
            CreateDescription = described;
            throw;
        }
        CreateDescription = described;
        l->SetName(field(2));
        l->SetColor(named("farbe"));
        l->SetSoilGroup(named("gruppe"));
        l->SetLimeCont(named("kalk"));
        l->SetCondMaterial(named("bohrgut"));
        l->SetCondProgress(named("vorgang"));
        l->SetUsualName(named("üblich"));
        l->SetGeoName(named("geologisch"));
        stratigraphy(*l, named("strat"));
        l->SetRemark(named("bemerkung"));
        l->SetSoilClass(named("klasse"));
        // The list takes the layer over from here; only then does the depth move on for the next
        // one.
        p->Layers()->Add(l.release());
        fLayerTop = bottom;
    }

    void waterLevel(const QString& Rest) {
        split(Rest, 2, 2, {"datum", "angebohrt"});
        TProfil* p = profil();
        static const Choice<TWasserspiegel> kinds[] = {{"angebohrt", angebohrt},
                                                       {"schwankend", schwankend},
                                                       {"ende", ende},
                                                       {"ruhe", ruhe},
                                                       {"versickernd", versickernd}};
        auto w = TWaterlevelSymbol::CreateWithValues(toDepth(field(0)), p->Scale(), p->SignWidthLeft(), 0);
        w->SetWasserspiegel(choose(field(1), kinds));
        w->SetDateText(named("datum"));
        // "angebohrt" has two uses: as a kind in the second field and as a named field that gives
        // a second depth.
        if (fNamed.contains("angebohrt")) w->SetSndDepth(toDepth(named("angebohrt")));
        p->SpSymbols()->Add(w.release());
    }

    void sample(const QString& Rest) {
        split(Rest, 3, 3, {"von", "behälter"});
        TProfil* p = profil();
        static const Choice<TSampleType> kinds[] = {{"Sonderprobe", stSonderprobe},
                                                    {"Bohrkern", stBohrkern},
                                                    {"Wasserprobe", stWasserprobe},
                                                    {"Glas", stGlas},
                                                    {"Head-Space", stHeadSpace},
                                                    {"Stechzylinder", stStechzylinder},
                                                    {"Eimer", stEimer}};
        // The depth in the first field is the lower edge of the sample; the optional "von" gives
        // the upper one.
        const double depth = toDepth(field(0));
        auto s = TSampleSymbol::CreateWithValues(depth, p->Scale(), p->SignWidthLeft(), 0);
        s->SetSampleType(choose(field(1), kinds));
        s->SetSampleNumber(field(2));
        s->SetContainerName(named("behälter"));
        if (fNamed.contains("von")) {
            const double top = toDepth(named("von"));
            // Equal edges are refused as well, since the sample would have no length.
            if (top >= depth) fail("die Oberkante der Probe liegt nicht über ihrer Tiefe");
            s->SetSndDepth(top);
        }
        p->SpSymbols()->Add(s.release());
    }

    void blowCounts(const QString& Rest) {
        split(Rest, 2, 2, {});
        TProfil* p = profil();
        // The cast gives null both for a missing diagram and for one of another type.
        auto* d = dynamic_cast<TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
        if (!d) fail("die Bohrung hat kein Schlagzahldiagramm");
        const double from = toDepth(field(0));
        const double rows = from / BlowRowDepth;
        // Decimal depths are not exact in binary: 0.3 / 0.1 comes out slightly below 3, so the row
        // is rounded and not cut off. The tolerance lets that pass, while 0.25 gives 2.5, is half
        // a row away and is refused.
        int32_t row = static_cast<int32_t>(std::lround(rows));
        if (std::fabs(rows - row) > 1e-6) fail(QString("%1 m ist kein Vielfaches von 0,1 m").arg(from));
        // Each number fills one row, going down: "2.0 | 3 5 8" sets rows 20, 21 and 22.
        for (const QString& n : field(1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            // Tested for each number, as a list that starts in range can still run past the last
            // row.
            if (row >= TSchlagzahldiagramm::RowCount)
                fail(QString("Schlagzahlen reichen nur bis %1 m")
                         .arg(TSchlagzahldiagramm::RowCount * BlowRowDepth));
            d->SetBlows(row++, toInt(n, 0, 999));
        }
        p->SetShowSchlagzahl(true);
    }

    // --- the well installation ---

    void finishWell() {
        // Without a well there is nothing to do, so finishBorehole calls it in any case.
        if (!fWell) return;
        // Sorting comes first: the fillings are chained in their final order, however the source
        // lists them.
        fWell->ResortItems();
        // Chaining is left out when no "ringraum" line was read for this well.
        if (fWellHasFillings) fWell->ChainFillings();
        fWell->UpdateFillings();
        fWell->UpdateItems();
        fWell->BestFit();
        fWell = nullptr;
        // Reset together with fWell, or the next well would inherit the flag.
        fWellHasFillings = false;
    }

    void wellStart(const QString& Rest) {
        split(Rest, 1, 1, {});
        TProfil* p = profil();
        // fWell is cleared when a borehole ends, so this refuses a second "ausbau" within the same
        // borehole only.
        if (fWell) fail("die Bohrung hat schon einen Ausbau");
        fWell = dynamic_cast<TAusbau*>(p->Ausbau());
        if (!fWell) fail("die Bohrung hat keinen Ausbau");
        fWell->SetName(field(0));
        fWell->SetShowDepth(true);
    }

    void holeSection(const QString& Rest) {
        split(Rest, 2, 2, {});
        TAusbau* w = well();
        // Only one depth is given for a section of the hole; the sections are put in order by
        // finishWell.
        auto h = THoleSymbol::CreateWithValues(toDepth(field(0)), w->Scale(), 0, 0);
        h->SetDurchmesser(toInt(field(1), 1, 5000));
        w->Layers()->Add(h.release());
    }

    void filling(const QString& Rest) {
        split(Rest, 2, 3, {});
        TAusbau* w = well();
        static const Choice<TAusbauSymbol> kinds[] = {{"Ton", asTon},
                                                      {"Filterkies", asFilterkies},
                                                      {"Filtersand", asFiltersand},
                                                      {"Gegenfilter", asGegenfilter},
                                                      {"Zement", asZement},
                                                      {"Beton", asBeton},
                                                      {"Bohrklein", asBohrklein},
                                                      {"ohne", asNoFilling}};
        auto f = TFillSymbol::CreateWithValues(toDepth(field(0)), w->Scale(), 0, 0);
        f->SetFillType(choose(field(1), kinds));
        // A text of one's own replaces the default caption; without the third field the default
        // stays in use.
        if (!field(2).isEmpty()) {
            f->SetComment(field(2));
            f->SetUseDefaultCaption(false);
        }
        w->Fillings()->Add(f.release());
        fWellHasFillings = true;
    }

    /// VON | BIS | ART | DN [| TEXT] of a pipe or a special element.
    template <class T, size_t N> void casing(const QString& Rest, const Choice<TAusbauSymbol> (&Kinds)[N]) {
        // T supplies the class to create and Kinds the words allowed for it, so pipes and special
        // elements share the checks and the field order.
        split(Rest, 4, 5, {});
        TAusbau* w = well();
        const double top = toDepth(field(0)), bottom = toDepth(field(1));
        // Equal depths are allowed here, unlike for layers and samples.
        if (bottom < top) fail("die Unterkante liegt über der Oberkante");
        // The element is created at its lower edge, and its top becomes the second depth.
        auto e = T::CreateWithValues(bottom, w->Scale(), 0, 0);
        e->SetSndDepth(top);
        e->SetCasingType(choose(field(2), Kinds));
        e->SetDurchmesser(toInt(field(3), 1, 5000));
        e->SetComment(field(4));
        w->Casings()->Add(e.release());
    }
    void pipe(const QString& Rest) {
        static const Choice<TAusbauSymbol> kinds[] = {{"Vollrohr", asFullCasing},
                                                      {"Filterrohr", asFilterCasing},
                                                      {"Konus", asKonus},
                                                      {"U-Rohr", asURohr}};
        casing<TCasingSymbol>(Rest, kinds);
    }
    void special(const QString& Rest) {
        // "Beton" is also a word for fillings; the separate tables let the keyword decide whether
        // it fills the annulus or stands as an element.
        static const Choice<TAusbauSymbol> kinds[] = {
            {"Kappe", asKappe}, {"Pumpe", asPumpe}, {"Beton", asBeton}, {"Schacht", asManhole}};
        casing<TAusbauSpecial>(Rest, kinds);
    }
    void sebaCap(const QString& Rest) {
        split(Rest, 1, 2, {"bemaßung"});
        TAusbau* w = well();
        auto c = TSEBAKappe::CreateWithValues(toDepth(field(0)), w->Scale(), 0, 0);
        // The second depth is set only when the field is given; otherwise it keeps the value from
        // creation.
        if (fNamed.contains("bemaßung")) c->SetSndDepth(toDepth(named("bemaßung")));
        c->SetComment(field(1));
        w->Casings()->Add(c.release());
    }

    // --- sections ---

    /// "A4 hoch", "A3 quer" ...: the paper (DIN A0 to A5) and its orientation.
    void paper(TPageSetup& Setup, const QString& Text) {
        const QStringList w = Text.split(' ', Qt::SkipEmptyParts);
        static const QStringList sizes{"A0", "A1", "A2", "A3", "A4", "A5"};
        // The number of words is tested first, so the accesses after it stay within the list.
        if (w.size() != 2 || !sizes.contains(w[0]) || (w[1] != "hoch" && w[1] != "quer"))
            fail(QString("\"%1\": erwartet ein Papier wie \"A3 quer\" (A0 bis A5, hoch oder quer)").arg(Text));
        // Relies on the paper constants following each other from A0 to A5: "A3 quer" has index 3
        // and gives pdDINA0 + 3.
        Setup.SetPaperSize(pdDINA0 + sizes.indexOf(w[0]));
        Setup.SetOrientation(w[1] == "quer" ? poLandscape : poPortrait);
    }

    void section(const QString& Rest) {
        split(Rest, 2, 2, {"papier", "maßstab", "anlage", "textbreiten"});
        // Besides closing the borehole, this settles its sign columns, whose widths are read
        // further down.
        finishBorehole();
        if (fFirstSection) {
            fSection = fProject->Schnitt();
            fFirstSection = false;
        } else {
            fProject->AddSchnitt();
            // AddSchnitt makes the new section the current one, so it is fetched the same way as
            // the first.
            fSection = fProject->Schnitt();
        }
        fSection->SetName(field(0));
        if (fNamed.contains("papier")) paper(*fSection->PageSetup(), named("papier"));
        if (fNamed.contains("maßstab")) fSection->SetHorzScale(toInt(named("maßstab"), 1, 100000));
        if (fNamed.contains("anlage")) fSection->SetAnlage(named("anlage"));
        if (fNamed.contains("textbreiten")) {
            const QStringList w = named("textbreiten").split(' ', Qt::SkipEmptyParts);
            if (w.size() != 2) fail("\"textbreiten\": erwartet zwei Breiten (links rechts)");
            // Entries 6 and 7 are the left and right text columns; the other entries are kept.
            TSaveArray m = fSection->Measure();
            m[6] = toInt(w[0], 0, 2000);
            m[7] = toInt(w[1], 0, 2000);
            fSection->SetMeasure(m);
        }
        fSection->SetXYValues(false); // distances from Rechts/Hoch
        fSection->SetAltsystem(taSealevel);
        // The order of the names is the order of the columns, and strataLine expects its layer
        // numbers in that order.
        for (const QString& n : field(1).split(',')) {
            TProfil* b = boreholeNamed(n.trimmed());
            if (fSection->IndexOf(b) >= 0)
                fail(QString("Bohrung \"%1\" doppelt im Schnitt").arg(n.trimmed()));
            fSection->Add(b);
        }
        // the sign columns are as wide as the widest of the boreholes': their signs stand side by side
        // in them as in the boreholes' own logs
        TSaveArray m = fSection->Measure();
        // Starts from the section's own widths and only ever widens: with 100 set and boreholes of
        // 120 and 180, the column becomes 180.
        for (int32_t i = 0; i < fSection->Count(); ++i)
            if (const TProfil* b = fSection->Profil(i)) {
                m[0] = std::max(m[0], b->SignWidthLeft());
                m[2] = std::max(m[2], b->SignWidthRight());
            }
        fSection->SetMeasure(m);
        // The index and the top altitude are worked out once the list of boreholes is complete.
        fSection->UpdateProfilIndex(fProject.get());
        fSection->UpdateTopAlt();
    }

    /// The layer's unit as the shipped stratigraphy names it: its name and its abbreviation, given by
    /// either.
    void stratigraphy(TLayer& L, const QString& Unit) {
        // Most layers may go without a unit, so the file is loaded only when the first one is
        // named and is then kept for the rest of the build.
        if (Unit.isEmpty()) return;
        if (!fStrat) {
            const QString file = StratFileName.isEmpty() ? QStringLiteral("KV7STRATIGRAPHIE.KVS")
                                                         : QFileInfo(StratFileName).fileName();
            fStrat = std::make_unique<TStratlistWrapper>(DataFolder() + file);
        }
        const TStratalist& list = fStrat->Stratalist();
        // The full name has precedence; the abbreviation is tried only when no name matches.
        TStrata* u = list.GetStrataByName(Unit);
        if (!u) u = list.GetStrataByAbk(Unit);
        if (!u) fail(QString("\"%1\" ist keine Einheit der Stratigraphie").arg(Unit));
        L.SetStratigraphie(u->Fullname());
        L.SetStratAb(u->Shortname());
    }

    void strataLine(const QString& Rest) {
        if (!fSection) fail("\"linie\" steht vor dem ersten Schnitt");
        // The number of fields depends on the section: with three boreholes a line has its name
        // and three layer numbers.
        split(Rest, 1 + fSection->Count(), 1 + fSection->Count(), {});
        std::vector<std::pair<TProfil*, TLayer*>> hooks;
        for (int32_t i = 0; i < fSection->Count(); ++i) {
            const QString f = field(1 + i);
            // A dash leaves the borehole out, and the line then runs directly between its
            // neighbours.
            if (f == "-") continue;
            TProfil* b = fSection->Profil(i);
            // Layer numbers count from 1 in the source and from 0 in the borehole. A borehole
            // without layers accepts no number, since the upper limit is then 0.
            const int32_t n = toInt(f, 1, b->NumLayers());
            hooks.emplace_back(b, b->Layer(n - 1));
        }
        // Tested before StartLine, so that no line with fewer than two ends is begun.
        if (hooks.size() < 2) fail("eine Linie braucht mindestens zwei Bohrungen");
        if (!fSection->StartLine(ltRealPolyline)) fail("der Schnitt nimmt keine Linie an");
        auto* line = dynamic_cast<TRealPolyLine*>(fSection->CurItem);
        if (!line) fail("der Schnitt nimmt keine Linie an");
        line->SetName(field(0));
        // from the right edge of each column to the left edge of the next
        for (size_t i = 0; i < hooks.size(); ++i) {
            // The outer sides of the first and last column are skipped: three boreholes give
            // right, left, right, left, that is four points, or 2n - 2 in general.
            for (bool left : {true, false}) {
                if ((left && i == 0) || (!left && i + 1 == hooks.size())) continue;
                auto* point = dynamic_cast<THookPoint*>(line->MakePoint(0, 0));
                line->LinePoints().Add(point);
                // The last argument picks the side of the column on which the point hangs.
                point->HookTo(hooks[i].first, hooks[i].second, false, left);
                point->SetX(point->GetX()); // the stored place is where the point hangs
                point->SetZ(point->GetZ());
            }
        }
        line->SetMarked(false);
        // Ends the editing that StartLine began, so that no line remains marked or current in the
        // section.
        fSection->CurItem = nullptr;
    }

    // --- drawing sheets ---

    void sheet(const QString& Rest) {
        split(Rest, 1, 1, {"papier", "anlage"});
        finishBorehole();
        if (fFirstSheet) {
            fSheet = fProject->Drawing();
            fFirstSheet = false;
        } else {
            fSheet = fProject->AddDrawing();
        }
        fSheet->SetName(field(0));
        // Without a field of its own the sheet takes the enclosure of the project, unlike a
        // section, which keeps what it has.
        fSheet->SetAnlage(fNamed.contains("anlage") ? named("anlage") : fProject->Anlage());
        if (fNamed.contains("papier")) paper(*fSheet->PageSetup(), named("papier"));
    }

    void place(const QString& Rest) {
        split(Rest, 3, 4, {});
        if (!fSheet) fail("\"zeige\" steht vor dem ersten Blatt");
        TProfil* b = boreholeNamed(field(0));
        const QString what = field(3);
        if (!what.isEmpty() && what != "ausbau")
            fail(QString("\"%1\": erwartet \"ausbau\" oder nichts").arg(what));
        const bool isWell = what == "ausbau";
        // Log and well count as separate items, so a borehole can stand on a sheet once as each.
        if (fSheet->FindItem(b, isWell) >= 0) fail("die Bohrung steht schon auf dem Blatt");
        fSheet->AddItem(b, isWell);
        // The index is looked up again after adding, and a missing item shows that the sheet did
        // not take it.
        const int32_t i = fSheet->FindItem(b, isWell);
        if (i < 0) fail("die Bohrung kann nicht auf das Blatt gesetzt werden");
        fSheet->PlacedItem(i)->SetPosition(TPoint{toInt(field(1), 0, 100000), toInt(field(2), 0, 100000)});
    }

    // --- the site map ---

    void siteMap(const QString& Rest) {
        split(Rest, 1, 1, {"anlage"});
        // Completes the last borehole before the map is fitted to the boreholes.
        finishBorehole();
        TMap& m = *fProject->Map;
        m.SetName(field(0));
        if (fNamed.contains("anlage")) m.SetAnlage(named("anlage"));
        m.SetXYValues(false);
        m.SetShowProfils(true);
        m.SetShowSlice(true);
        // Automatic scaling is switched off and the scale fitted once, to the boreholes created by
        // the lines above this one.
        m.SetAutoscale(false);
        m.AutoScaleToProfils();
    }

    void finish() {
        // The last borehole has no following line to close it.
        finishBorehole();
        if (fProject->Count() == 0) fail("das Projekt hat keine Bohrung");
        // Runs when the boreholes and sections are complete, so the index covers them all.
        fProject->RebuildCSIndex();
        // Makes the first borehole active, whichever was created last; the count tested above
        // ensures that it exists.
        fProject->SetActiv(fProject->Profil(0));
    }
};

} // namespace

std::unique_ptr<TProject> BuildExampleProject(const QString& FileName) {
    // soils uses the global library without a null test, so the build is refused here if none is
    // loaded.
    if (!SymbolLibrary) throw Exception(QStringLiteral("keine Symbolbibliothek geladen"));
    // The temporary reader ends with this statement, while the project has been moved out and
    // belongs to the caller.
    return ExampleSource(FileName).Build();
}

} // namespace kv
