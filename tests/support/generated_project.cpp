/*
 * Builds a whole project from one seed. A single random generator is handed by reference through
 * every helper, so adding, removing or moving one draw changes everything generated after it.
 * GenerateProject creates the boreholes one by one. Each becomes either a probing with blow counts
 * only or a layered borehole. In the second case the layers must come first, because samples,
 * signs, blow counts and the well all take their depth range from the bottom of the last layer.
 * The remaining functions choose the seeds of a run, save and reload a project as bytes, and
 * describe it in text.
 */
#include "support/generated_project.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_head.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/chart/matrix.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/rtl/stream.h"
#include "support/log_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>

namespace kv::test {

namespace {

/// Random numbers that are the same on every machine: std::mt19937's sequence is fixed by the
/// standard, the library's distributions are not, so these are our own.
class TRandom {
public:
    explicit TRandom(uint32_t Seed) : FEngine(Seed) {}
    /// A whole number from Lo to Hi, both included.
    int Int(int Lo, int Hi) {
        // An empty or single-value range returns without drawing, so the generator does not
        // advance. Widening such a range later shifts all following draws of that seed.
        if (Hi <= Lo) return Lo;
        // Widened to 64 bits before subtracting, so that even the full int range (2^32 values)
        // does not overflow.
        const uint64_t span = uint64_t(int64_t(Hi) - Lo + 1);
        // Scales the 32-bit draw to the span and keeps the upper half of the product instead of
        // taking a remainder. For Int(1, 6) the span is 6: a draw of 2147483648 gives 3 and so 4,
        // and the largest draw gives 5 and so 6, which keeps Hi within reach but not passed.
        return Lo + static_cast<int>((uint64_t(FEngine()) * span) >> 32);
    }
    /// A number from Lo to just below Hi.
    double Real(double Lo, double Hi) { return Lo + (Hi - Lo) * (double(FEngine()) / 4294967296.0); }
    // Real(0, 1) stays below 1, so a P of 1 is true for every draw and a P of 0 for none. One
    // number is drawn either way.
    bool Chance(double P) { return Real(0, 1) < P; }
    template <typename T>
    const T& Pick(const std::vector<T>& Items) {
        // Items must not be empty: Int(0, -1) would return 0 and index past the end. The result
        // refers into Items, so when the list is a temporary, as with words({...}), it must be
        // used or copied within the same statement.
        return Items[static_cast<size_t>(Int(0, static_cast<int>(Items.size()) - 1))];
    }

private:
    std::mt19937 FEngine;
};

double toMillimetre(double V) { return std::round(V * 1000) / 1000; }
// Rounds to two decimals, so 2.346 becomes 2.35. Depths built up step by step are rounded at each
// step, which keeps small binary errors from adding up.
double toCentimetre(double V) { return std::round(V * 100) / 100; }

QString u(const char* Text) { return QString::fromUtf8(Text); }

std::vector<QString> words(std::initializer_list<const char*> List) {
    std::vector<QString> v;
    for (const char* s : List)
        v.push_back(u(s));
    return v;
}

/// A main soil: its short sign in the library, its word in a description.
struct TSoil {
    const char* Shortcut;
    const char* Word;
};

const std::vector<TSoil>& soils() {
    // The order matters for the first two entries: addLayers picks topsoil or fill for the
    // uppermost layer by the indexes 0 and 1. Some signs occur twice with different words, so the
    // same pattern appears under different descriptions.
    static const std::vector<TSoil> s = {
        {"Mu", "Mutterboden"}, {"A", "Auffüllung"}, {"U", "Schluff"},   {"S", "Sand"},     {"G", "Kies"},
        {"T", "Ton"},          {"X", "Sandstein"},  {"U", "Auelehm"},    {"S", "Feinsand"}, {"T", "Tonstein"},
    };
    return s;
}

const std::vector<const char*>& secondaries() {
    // addLayers indexes this list with a number from 0 to 3, so shortening it means changing that
    // range as well.
    static const std::vector<const char*> s = {"u", "s", "g", "t"};
    return s;
}

/// A description of about Length characters (10 to 400), as a geologist writes it in the field.
QString description(TRandom& R, const QString& Main, int Length) {
    static const std::vector<QString> parts =
        words({"schwach feinsandig", "stark schluffig", "kiesig", "schwach tonig", "mittelsandig", "grobsandig",
               "steif", "weich bis steif", "halbfest", "locker gelagert", "mitteldicht gelagert", "dicht gelagert",
               "braun", "graubraun", "dunkelgrau bis schwarz", "ockerfarben", "rotbraun", "grünlichgrau",
               "kalkhaltig", "kalkfrei", "erdfeucht", "nass", "wasserführend", "mit Wurzelresten",
               "mit Ziegelbruch und Betonresten", "rostfleckig", "mit Holzresten, organischer Geruch",
               "Kieskörner kantengerundet bis gerundet", "Gerölle bis 6 cm", "glimmerhaltig",
               "Bohrfortschritt stark verlangsamt", "Kern gestückelt, Klüfte mit Ton belegt",
               "zerfällt an der Luft", "mürbe", "entfestigt", "mit dünnen Feinsandlagen",
               "Übergang fließend", "Geruch nach Mineralöl", "Schichtung flach einfallend",
               "größere Steine ab 2,30 m", "Grundwassermessstellenrückbauabschlussdokumentation"});
    QString text = Main;
    while (text.size() < Length) {
        const QString next = R.Pick(parts);
        // Tested before appending, with 2 for the comma and blank, so the text cannot grow past
        // 400. At 390 characters "kiesig" still fits (398), while "mittelsandig" would make 404
        // and ends the loop, even if a shorter part were left.
        if (text.size() + 2 + next.size() > 400) break;
        text += QStringLiteral(", ") + next;
    }
    if (text.size() < 10) text += QStringLiteral(", feucht");
    if (text.size() > Length && text.size() > 10 && R.Chance(0.5)) {
        // cut where the user stopped typing, at a word
        const qsizetype cut = text.lastIndexOf(QChar(' '), std::max(10, Length));
        // The search runs backwards from Length, so the cut lands on a blank at or before it.
        // "Sand, kiesig, braun" with Length 15 is cut at index 13 and becomes "Sand, kiesig," with
        // its comma left hanging. Without a blank at index 10 or later the text stays whole.
        if (cut >= 10) text = text.left(cut);
    }
    return text;
}

int32_t libraryId(const QString& Shortcut, bool& IsMain) {
    // The id starts at 0 and stays so without a library, so callers take only an id above 0 as
    // found.
    int32_t id = 0;
    IsMain = false;
    if (SymbolLibrary) SymbolLibrary->GetSymbolByShortcut(Shortcut, id, IsMain);
    return id;
}

/// The id of a soil pattern the library lacks (a project from another office).
int32_t missingId() {
    // Counts up from an arbitrary start until the library has no symbol under the number. Without
    // a library the start value itself is returned.
    int32_t id = 7777;
    while (SymbolLibrary && SymbolLibrary->GetSymbol(id))
        ++id;
    return id;
}

/// A layer thickness from 5 cm to 10 m: mostly thin, now and then thick.
double thickness(TRandom& R) {
    const double p = R.Real(0, 1);
    // Of the layers, 55 % are 5 cm to 1.5 m thick, 35 % are 1.5 to 4 m and 10 % are 4 to 10 m.
    const double t = p < 0.55 ? R.Real(0.05, 1.5) : p < 0.9 ? R.Real(1.5, 4.0) : R.Real(4.0, 10.0);
    // Three layers in ten keep millimetres, the others are rounded to centimetres. The clamp comes
    // after rounding, so the result holds the limits whatever the rounding does.
    return std::clamp(R.Chance(0.3) ? toMillimetre(t) : toCentimetre(t), 0.05, 10.0);
}

QString dateText(TRandom& R) {
    // The day stops at 28 so that the date exists in every month. Day and month are padded to two
    // digits, as in 05.03.2021.
    return QStringLiteral("%1.%2.%3")
        .arg(R.Int(1, 28), 2, 10, QChar('0'))
        .arg(R.Int(1, 12), 2, 10, QChar('0'))
        .arg(R.Int(2019, 2025));
}

void addLayers(TRandom& R, TProfil& P, const TGeneratedProjectOptions& O) {
    const int n = R.Int(1, std::max(1, O.MaxLayers));
    const bool byName = R.Chance(0.5);
    const bool withStrat = R.Chance(0.6);
    double top = 0;
    // The switch is shared with code outside this function, so its value is remembered here and
    // put back in each pass of the loop.
    const bool described = CreateDescription;
    for (int i = 0; i < n; ++i) {
        double bottom = toMillimetre(top + thickness(R));
        if (bottom > O.MaxDepth) {
            // The first layer is shortened rather than dropped, so a borehole does not end up
            // without layers. With a MaxDepth of 2.0 and a first bottom at 3.5 the layer ends at
            // 0.05. A later layer that goes too deep ends the borehole at the layer before it.
            if (i > 0) break;
            bottom = std::min(O.MaxDepth, 0.05 + top);
        }
        const TSoil& soil = i == 0 && R.Chance(0.5) ? soils()[R.Chance(0.5) ? 0 : 1] : R.Pick(soils());
        // The layer is not deleted here: it is handed over to the borehole's list by the Add
        // further down.
        auto* l = new TLayer(P.Scale(), top, bottom);
        CreateDescription = false; // the user's own words, not the patterns' names
        bool main = false;
        if (R.Chance(0.08)) {
            l->SetHBA1(missingId());
        } else if (const int32_t id = libraryId(u(soil.Shortcut), main); id > 0) {
            l->SetHBA1(id);
        } else {
            l->SetHBA1(missingId());
        }
        if (R.Chance(0.6)) {
            bool isMain = false;
            // The draw is made whether or not the library knows the sign, so the presence of a
            // library does not shift the later draws.
            if (const int32_t id = libraryId(u(secondaries()[size_t(R.Int(0, 3))]), isMain); id > 0)
                l->SetNBA1(id);
        }
        if (R.Chance(0.15)) {
            bool isMain = false;
            if (const int32_t id = libraryId(u(R.Pick(soils()).Shortcut), isMain); id > 0) l->SetHBA2(id);
        }
        // Put back only after all the soil ids are set. No return or break lies between switching
        // it off and this line; one added there would leave the switch off for whatever runs next.
        CreateDescription = described;
        l->SetName(description(R, u(soil.Word), R.Int(10, 400)));
        if (R.Chance(0.5)) l->SetColor(R.Pick(words({"braun", "graubraun", "grau", "rotbraun", "ocker"})));
        if (R.Chance(0.3)) l->SetRemark(R.Pick(words({"Kernverlust", "Bohrhindernis", "Probe gestört"})));
        if (withStrat) {
            // Spreads the units evenly over the n planned layers, so they follow the list's order
            // downwards and do not jump back. With 8 units and 4 layers the indexes are 0, 2, 4
            // and 6. When MaxDepth ends the loop early, the last units are not reached.
            const size_t unit = std::min(StressStratigraphy.size() - 1, size_t(i * int(StressStratigraphy.size()) / n));
            // a unit by its full name, or only by its short name as older files have it
            if (byName)
                l->SetStratigraphie(StressStratigraphy[unit]);
            else
                l->SetStratAb(StressStratigraphyShort[unit]);
        }
        P.Layers()->Add(l);
        top = bottom;
    }
    P.ResortLayers();
    if (withStrat) {
        P.SetShowStratigraphie(true);
        P.SetStratFullname(byName);
        P.SetStratShortname(true);
    }
    P.UpdateItems();
}

double finalDepth(const TProfil& P) {
    // Relies on the layers being sorted by depth, so that the last one is the deepest. A borehole
    // without layers gives 0, which is why several callers set a lower bound of their own.
    return P.NumLayers() > 0 ? P.Layer(P.NumLayers() - 1)->Depth() : 0.0; // a layer's depth is its bottom
}

void addSamples(TRandom& R, TProfil& P, int Max) {
    const double end = finalDepth(P);
    double d = toCentimetre(R.Real(0.1, 1.0));
    static const std::vector<TSampleType> kinds = {stSonderprobe, stBohrkern, stWasserprobe, stGlas,
                                                   stHeadSpace,   stStechzylinder, stEimer};
    // The sample depth must stay above the final depth, so fewer than Max samples come out of a
    // shallow borehole, and none where there are no layers.
    for (int n = 1; n <= Max && d < end; ++n) {
        auto* s = dynamic_cast<TSampleSymbol*>(P.AddSymbol(ssSample));
        if (!s) return;
        s->SetDepth(d);
        s->SetSampleType(R.Pick(kinds));
        // Takes the first six characters of the borehole's name: "RKS 12" gives "RKS 12/", and a
        // long name beginning "BK 1 Erkundungsbohrung" gives "BK 1 E/".
        s->SetContainerName(QStringLiteral("%1/").arg(P.Name().left(6)));
        // One sample in five gets a long label, so that wide texts occur beside the log too.
        s->SetSampleNumber(R.Chance(0.8) ? QStringLiteral("P%1").arg(n)
                                         : QStringLiteral("P%1 Rückstellprobe Labor").arg(n));
        d = toCentimetre(d + R.Real(0.1, 1.0));
    }
}

void addWaterLevels(TRandom& R, TProfil& P, int Max, bool Every) {
    // At least half a metre, because a single layer may be only 5 cm thick and the range from 0.2
    // m would otherwise be turned round. In so shallow a borehole a level can lie below the last
    // layer.
    const double end = std::max(finalDepth(P), 0.5);
    const std::vector<TWasserspiegel> kinds = {angebohrt, schwankend, ende, ruhe, versickernd};
    // With Every set, each of the five kinds is made once in list order and Max is not looked at.
    // Otherwise both the number and the kinds are drawn, and a kind may repeat.
    const int n = Every ? int(kinds.size()) : R.Int(0, Max);
    for (int i = 0; i < n; ++i) {
        auto* wl = dynamic_cast<TWaterlevelSymbol*>(P.AddSymbol(ssWaterlevel));
        if (!wl) return;
        const TWasserspiegel kind = Every ? kinds[size_t(i)] : R.Pick(kinds);
        const double depth = toMillimetre(R.Real(0.2, end));
        wl->SetWasserspiegel(kind);
        wl->SetDepth(depth);
        // The second depth is kept from rising above the ground but is not capped at the final
        // depth. A level at 0.50 m with a step of 1.20 m upwards gives 0, not -0.70.
        if (kind == schwankend) // met below the level it rose to, or above the level it fell to
            wl->SetSndDepth(toMillimetre(std::max(0.0, depth + (R.Chance(0.5) ? 1 : -1) * R.Real(0.1, 2.0))));
        wl->SetDateText(dateText(R));
    }
}

/// Signs of every kind but samples and water levels; Every puts one of each.
void addSigns(TRandom& R, TProfil& P, int Max, bool Every) {
    const double end = std::max(finalDepth(P), 0.5);
    // Called once in the head of each loop, so each kind of sign costs one draw for its number, or
    // none when Every is set.
    auto count = [&] { return Every ? 1 : R.Int(0, Max); };
    // For these signs the depth is the upper end and the second depth the lower one, the reverse
    // of samples and casings, whose second depth is their top. The start lies in the upper nine
    // tenths, which leaves room for a stretch before the cap at the final depth.
    auto span = [&](TDrawItem& Item) {
        const double a = toCentimetre(R.Real(0, end * 0.9));
        Item.SetDepth(a);
        Item.SetSndDepth(std::min(end, toCentimetre(a + R.Real(0.1, 3.0))));
    };
    for (int i = count(); i > 0; --i)
        if (auto* dip = dynamic_cast<TInklinSymbol*>(P.AddSymbol(ssInklination))) {
            dip->SetDepth(toCentimetre(R.Real(0, end)));
            // the model holds the angles in radians, the user types degrees
            dip->SetInklination(R.Int(0, 90) * std::numbers::pi / 180);
            dip->SetDirection(R.Int(0, 359) * std::numbers::pi / 180);
        }
    for (int i = count(); i > 0; --i)
        if (TDrawItem* c = P.AddSymbol(ssCored)) span(*c);
    for (int i = count(); i > 0; --i)
        if (auto* c = dynamic_cast<TConsistenceSymbol*>(P.AddSymbol(ssConsistence))) {
            span(*c);
            // Drawn as a number from 0 up to and including ctFest, so a value placed after ctFest
            // in the enumeration would not be met. Density and weathering are drawn the same way.
            c->SetConsistence(R.Int(0, ctFest));
        }
    for (int i = count(); i > 0; --i)
        if (auto* t = dynamic_cast<TFreeText*>(P.AddSymbol(ssFreeText))) {
            t->SetDepth(toCentimetre(R.Real(0, end)));
            t->SetText(R.Pick(words({"Bohrhindernis, versetzt um 1,5 m", "Kernverlust", "Spülverlust",
                                     "Übergang unscharf", "Geruch nach Mineralöl"})));
        }
    for (int i = count(); i > 0; --i)
        if (auto* spt = dynamic_cast<TSPTSymbol*>(P.AddSymbol(ssSPT))) {
            spt->SetDepth(toCentimetre(R.Real(0, end)));
            for (int k = 0; k < 3; ++k)
                spt->SetBlows(k, R.Int(1, 60));
        }
    for (int i = count(); i > 0; --i)
        if (TDrawItem* w = P.AddSymbol(ssWet)) span(*w);
    for (int i = count(); i > 0; --i)
        if (TDrawItem* f = P.AddSymbol(ssFractured)) span(*f);
    for (int i = count(); i > 0; --i)
        if (auto* d = dynamic_cast<TDensitySymbol*>(P.AddSymbol(ssDensity))) {
            span(*d);
            d->SetDensity(R.Int(0, dtSehrDicht));
        }
    for (int i = count(); i > 0; --i)
        if (auto* w = dynamic_cast<TWeatheringSymbol*>(P.AddSymbol(ssWeathering))) {
            span(*w);
            w->SetWeathering(R.Int(0, wtVollstaendig));
        }
    // one measured-value diagram at most: it stands beside the log
    if ((Every || R.Chance(0.3)) && P.NumLayers() > 0)
        if (auto* chart = dynamic_cast<TKVChart*>(P.AddSymbol(ssDiagram))) {
            chart->SetSndText(R.Pick(words({"Wassergehalt [%]", "Spitzendruck [MPa]", "Glühverlust [%]"})));
            const int rows = R.Int(2, 12);
            chart->SetText(QStringLiteral("0;0"));
            if (TMtx* m = chart->Data()) {
                m->Size(rows, 2);
                // Column 0 holds the depth, at the middle of equal slices of the borehole, and
                // column 1 the value. With 10 m and 4 rows the depths are 1.25, 3.75, 6.25 and
                // 8.75, so they rise without repeats and stay within the log.
                for (int r = 0; r < rows; ++r) {
                    (*m)(r, 0) = toMillimetre(end * (r + 0.5) / rows);
                    (*m)(r, 1) = toMillimetre(R.Real(0.5, 40.0));
                }
            }
        }
}

/// Blow counts N10 every 10 cm down to Depth (at most 30 m, as deep as the diagram reaches), as a
/// dynamic probing gives them.
void addBlowCounts(TRandom& R, TProfil& P, double Depth) {
    P.SetPenetrationDiagramType(R.Chance(0.5) ? spRight : spLeft);
    // The diagram is selected before it is fetched and cast below; without one the function leaves
    // the borehole without counts.
    P.SelectSchlagzahldiagramm();
    auto* d = dynamic_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm());
    if (!d) return;
    // One row for each 10 cm: a depth of 12.34 m gives 123 rows. At least one row is made, so
    // counts.back() below has something to refer to.
    const int rows = std::clamp(int(std::lround(std::min(Depth, 30.0) * 10)), 1, TSchlagzahldiagramm::RowCount);
    const int predrilled = R.Chance(0.3) ? R.Int(1, 5) : 0; // the top pre-drilled: no counts
    std::vector<int32_t> counts;
    double n = R.Real(1, 6);
    for (int i = 0; i < rows; ++i) {
        // Each count moves on from the one above by -2.0 to 2.6, on average 0.3 upwards, so the
        // resistance tends to grow with depth as neighbouring rows stay alike.
        n = std::clamp(n + R.Real(-2.0, 2.6), 0.0, 120.0);
        // A peak of 50 to 100, as on a stone, is written without touching n, so the next row
        // returns to the former course.
        counts.push_back(i < predrilled ? 0 : R.Chance(0.03) ? R.Int(50, 100) : int32_t(std::lround(n)));
    }
    // Summary takes the last row that is not zero as the end of the probing, so a zero here would
    // make it look shorter than it was drawn.
    if (counts.back() == 0) counts.back() = 1;
    d->SetNumbers(counts);
    if (R.Chance(0.15)) { // the user drew only the upper part of the probing
        d->SetOwnDepth(true);
        d->SetUserDepth(toCentimetre(R.Real(0.5, rows / 10.0)));
    }
    P.UpdateItems();
}

/// A well sketch of 1 to 15 elements: a bore, fillings from the top, pipes and fittings.
void addWell(TRandom& R, TProfil& P) {
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    if (!well) return;
    const double end = std::max(1.0, finalDepth(P));
    // The elements are added in the well view, and the view found here is put back at the end. No
    // return may be placed in between without restoring it.
    const TViewMode mode = P.ViewMode();
    P.SetViewMode(vmAusbau);
    well->SetName(P.Name());
    well->SetShowDepth(R.Chance(0.7));
    const int total = R.Int(1, 15);
    int made = 0;
    auto add = [&](TAusbauSymbol Kind, double Depth) -> TAusbauItem* {
        // Stops at the drawn total and counts only what AddDrawItem reports as added. The new
        // element is then reached as the active item, so it must be changed before the next one is
        // added.
        if (made >= total || well->AddDrawItem(Kind, Depth, false) != 1) return nullptr;
        ++made;
        return dynamic_cast<TAusbauItem*>(well->ActivItem());
    };
    if (TAusbauItem* hole = add(asHole, end)) hole->SetDurchmesser(R.Pick(std::vector<int32_t>{146, 178, 220, 324}));
    const std::vector<TAusbauSymbol> fills = {asTon, asFiltersand, asFilterkies, asBohrklein, asZement,
                                              asGegenfilter};
    double top = 0;
    for (int i = 0, n = R.Int(0, 5); i < n && top < end; ++i) {
        // The last filling is drawn down to the end of the bore, so the fillings leave no open
        // rest unless the element total runs out first. For an end of 8 m the bottoms may be 2.50,
        // 5.10 and 8.00.
        const double bottom = i == n - 1 ? end : toCentimetre(std::min(end, top + R.Real(0.3, end / 2)));
        if (auto* f = dynamic_cast<TFillSymbol*>(add(R.Pick(fills), bottom))) {
            if (R.Chance(0.3)) f->SetComment(u("Körnung 2-3,15 mm nach Lieferschein"));
        }
        top = bottom;
    }
    const double filterTop = toCentimetre(end * R.Real(0.3, 0.7));
    // Both pipes share filterTop, so they meet without a gap or an overlap. The add call passes
    // only the bottom, which is why the top is set afterwards as the second depth.
    const struct {
        TAusbauSymbol Kind;
        double Top, Bottom;
    } pipes[] = {{asFullCasing, 0.0, filterTop}, {asFilterCasing, filterTop, end}};
    for (const auto& c : pipes)
        if (auto* pipe = dynamic_cast<TCasingSymbol*>(add(c.Kind, c.Bottom))) {
            pipe->SetSndDepth(c.Top);
            pipe->SetDurchmesser(R.Pick(std::vector<int32_t>{50, 125, 150}));
            if (R.Chance(0.4))
                pipe->SetComment(c.Kind == asFilterCasing ? u("Filterrohr DN 125 PVC-U, Schlitzweite 1 mm")
                                                          : u("Vollrohr DN 125 PVC-U"));
        }
    const std::vector<TAusbauSymbol> fittings = {asKonus, asKappe, asPumpe, asSEBA, asWellHead, asURohr};
    while (made < total) {
        const TAusbauSymbol kind = R.Pick(fittings);
        // Only these three kinds get a depth in the bore; the others are placed at the top, at 0.
        const double depth = kind == asKonus || kind == asPumpe || kind == asURohr ? toCentimetre(R.Real(0.5, end))
                                                                                    : 0.0;
        // A refused element does not raise the count, so without this break the loop could run on
        // without end.
        if (!add(kind, depth)) break;
    }
    well->ResortItems();
    well->UpdateFillings();
    well->UpdateItems();
    well->MarkAll(false);
    P.SetViewMode(mode);
}

/// The depth a dynamic probing reaches: mostly 1 to 20 m, now and then 20 to 30 m.
double probingDepth(TRandom& R) {
    return toCentimetre(R.Chance(0.25) ? R.Real(20.0, 30.0) : R.Real(1.0, 20.0));
}

/// An altitude now and then at the datum or below it (a site on the coast, in a polder, in an open pit).
void lowAltitude(TRandom& R, TProfil& P) {
    // Called after place and overwrites its altitude in two cases of ten: one gets exactly 0, the
    // other 0.2 to 25 m below it. The rest keep what place set.
    const double p = R.Real(0, 1);
    if (p < 0.1)
        P.SetAltitude(0.0);
    else if (p < 0.2)
        P.SetAltitude(toMillimetre(-R.Real(0.2, 25.0)));
}

/// The other fields of the layers as the field book and the log sheet fill them: soil group and class,
/// the usual and the geological name, lime content, drilled material and progress, notes.
void addLayerFields(TRandom& R, TProfil& P) {
    // Each field has its own chance and is left as it was when the chance fails, so layers with
    // full, partial and empty records stand side by side.
    for (int32_t i = 0; i < P.NumLayers(); ++i) {
        TLayer* l = P.Layer(i);
        if (R.Chance(0.6)) l->SetSoilGroup(R.Pick(words({"GW", "GE", "SU", "SU*", "ST", "UL", "UM", "TL", "TM", "OU"})));
        if (R.Chance(0.5)) l->SetSoilClass(R.Pick(words({"1", "2", "3", "4", "5", "3-4", "BK 3"})));
        if (R.Chance(0.5)) l->SetUsualName(R.Pick(words({"Mutterboden", "Auelehm", "Geschiebemergel", "Flusskies", "Auffüllung"})));
        if (R.Chance(0.4)) l->SetGeoName(R.Pick(words({"Holozän", "Weichsel-Kaltzeit", "Saale-Kaltzeit", "Tertiär"})));
        if (R.Chance(0.4)) l->SetLimeCont(R.Pick(words({"0", "+", "++"})));
        if (R.Chance(0.4)) l->SetCondMaterial(R.Pick(words({"erdfeucht", "feucht", "nass", "trocken"})));
        if (R.Chance(0.4)) l->SetCondProgress(R.Pick(words({"leicht", "mittel", "schwer", "sehr schwer"})));
        if (R.Chance(0.2)) l->SetRow3(R.Pick(words({"Wasserzutritt", "Probe für Körnungslinie", "Geruch nach Teer"})));
    }
}

/// Samples taken over a stretch: their top above their depth, drawn stretched or not.
void spanSamples(TRandom& R, TProfil& P) {
    for (int32_t i = 0; i < P.SymbolCount(); ++i) {
        auto* s = dynamic_cast<TSampleSymbol*>(P.SpSymbols()->DrawItem(i));
        if (!s || !R.Chance(0.4)) continue;
        const double top = toCentimetre(std::max(0.0, s->GetDepth() - R.Real(0.1, 1.0)));
        if (top >= s->GetDepth()) continue;
        s->SetSndDepth(top);
        s->SetStretch(R.Chance(0.5));
    }
    // Sorted once after the loop, because a second depth may change the order and sorting inside
    // would move the items under the running index.
    if (P.SpSymbols()) P.SpSymbols()->Resort();
}

/// A well now and then filtered in two sections: the filter pipe parted by a full pipe.
void splitFilter(TRandom& R, TProfil& P) {
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    if (!well || !R.Chance(0.5)) return;
    TCasingSymbol* filter = nullptr;
    for (TObject* o : *well->Casings())
        if (auto* c = dynamic_cast<TCasingSymbol*>(o); c && c->CasingType() == asFilterCasing) filter = c;
    // The element total drawn in addWell may have run out before the filter pipe was added; there
    // is then nothing to split.
    if (!filter) return;
    const double top = filter->GetSndDepth(), bottom = filter->GetDepth();
    if (bottom - top < 1.0) return;
    // The filter keeps its upper and lower 40 % and the middle fifth becomes full pipe. A filter
    // from 4.00 to 9.00 m gives 4.00 to 6.00, full pipe to 7.00, then filter to 9.00.
    const double upperEnd = toCentimetre(top + (bottom - top) * 0.4);
    const double lowerTop = toCentimetre(top + (bottom - top) * 0.6);
    const TViewMode mode = P.ViewMode();
    P.SetViewMode(vmAusbau);
    // The existing pipe becomes the upper section and keeps its top; only the two lower parts are
    // new.
    filter->SetDepth(upperEnd);
    const struct {
        TAusbauSymbol Kind;
        double Top, Bottom;
    } parts[] = {{asFullCasing, upperEnd, lowerTop}, {asFilterCasing, lowerTop, bottom}};
    for (const auto& c : parts)
        if (well->AddDrawItem(c.Kind, c.Bottom, false) == 1)
            if (auto* pipe = dynamic_cast<TCasingSymbol*>(well->ActivItem())) {
                pipe->SetSndDepth(c.Top);
                // Taken from the original filter so that the three sections form one string of
                // equal width.
                pipe->SetDurchmesser(filter->Durchmesser());
            }
    well->ResortItems();
    well->UpdateFillings();
    well->UpdateItems();
    well->MarkAll(false);
    P.SetViewMode(mode);
}

void place(TRandom& R, TProfil& P, int Index) {
    // UTM east and north to the millimetre, a local grid and an altitude above sea level to the mm
    const double east = 32458000.0 + Index * 17.0 + R.Real(0, 400);
    const double north = 5684000.0 + R.Real(0, 400);
    P.SetRechts(toMillimetre(east));
    P.SetHoch(toMillimetre(north));
    // The local grid is drawn independently and not converted from the east and north values, so
    // the two pairs do not describe the same spot.
    P.SetX(toMillimetre(R.Real(0, 400)));
    P.SetY(toMillimetre(R.Real(0, 400)));
    P.SetAltitude(toMillimetre(R.Real(85, 140)));
    P.SetUseRechtsHoch(R.Chance(0.5));
}

} // namespace

std::unique_ptr<TProject> GenerateProject(uint32_t Seed, const TGeneratedProjectOptions& O) {
    TRandom R(Seed);
    auto project = std::make_unique<TProject>();
    project->SetName(R.Pick(words({"Neubau Kindertagesstätte Am Lindenhof, Baugrunderkundung",
                                   "Erschließung Gewerbegebiet Süd, 2. Bauabschnitt",
                                   "Ersatzneubau Brücke über die Mühlbach-Aue", "Baugrube Wohnanlage Schloßstraße"})));
    project->SetBearbeiter(R.Pick(words({"M. Albers", "Dr. J. Weiß", "S. Öztürk"})));
    project->SetDateText(dateText(R));
    project->SetViewMode(vmProfil);
    const int boreholes = R.Int(1, std::max(1, O.MaxBoreholes));
    // with two or more boreholes one is a probing without layers
    const int probing = boreholes > 1 ? R.Int(1, boreholes - 1) : -1;
    TProfil* first = nullptr;
    bool everyKind = false;
    for (int i = 0; i < boreholes; ++i) {
        TProfil* p = project->CreateNewBoreHole();
        if (!p) break;
        if (!first) first = p;
        place(R, *p, i);
        lowAltitude(R, *p);
        // The probing's index starts at 1, so the project's first borehole keeps its layers.
        // Further boreholes become probings with a chance of one in ten.
        if (i == probing || (i > 0 && R.Chance(0.1))) {
            // Listed twice so that DPH is drawn half of the time and the other two a quarter each.
            static const std::vector<TBoreholeType> probes = {btDPH, btDPH, btDPM, btDPL};
            const TBoreholeType type = R.Pick(probes);
            p->SetName(QStringLiteral("%1 %2").arg(type == btDPH ? u("DPH") : type == btDPM ? u("DPM") : u("DPL"))
                           .arg(i + 1));
            p->SetBoreholeType(type);
            p->SetVerfahren(u("Rammsondierung"));
            // Switching blow counts off also skips the draws for them, so the same seed with other
            // options gives a different project and not merely one with parts left out.
            if (O.BlowCounts) addBlowCounts(R, *p, probingDepth(R));
            p->SetMarked(false);
            continue;
        }
        p->SetName(R.Chance(0.1) ? QStringLiteral("BK %1 Erkundungsbohrung Nordrand, Ansatzpunkt versetzt")
                                       .arg(i + 1)
                                 : QStringLiteral("%1 %2").arg(R.Pick(words({"BK", "RKS", "KRB", "Sch"}))).arg(i + 1));
        p->SetBoreholeType(R.Pick(std::vector<TBoreholeType>{btBorehole, btBK, btBS, btBKR, btTrailPit}));
        p->SetVerfahren(R.Pick(words({"Rammkernbohrung", "Kleinrammbohrung", "Schurf", "Kernbohrung"})));
        p->SetDurchmesser(R.Pick(words({"80 mm", "60/50 mm", "146 mm"})));
        p->SetBearbeiter(project->Bearbeiter());
        p->SetDateText(dateText(R));
        addLayers(R, *p, O);
        addLayerFields(R, *p);
        // True only for the first borehole with layers, which then gets one of each sign and,
        // where the options allow, blow counts and a well without a chance being drawn.
        const bool every = !everyKind;
        everyKind = true;
        addSamples(R, *p, std::max(0, every ? std::max(1, O.MaxSamples) : R.Int(0, O.MaxSamples)));
        // Must follow addSamples, whose samples it stretches upwards in place.
        spanSamples(R, *p);
        addWaterLevels(R, *p, O.MaxSignsPerKind, every);
        addSigns(R, *p, O.MaxSignsPerKind, every);
        // blow counts beside the log, often deeper than its last layer
        if (O.BlowCounts && (every || R.Chance(0.3)))
            addBlowCounts(R, *p, toCentimetre(finalDepth(*p) * R.Real(0.5, 2.0) + 0.1));
        if (O.Wells && (every || R.Chance(0.4))) {
            addWell(R, *p);
            splitFilter(R, *p);
        }
        p->UpdateItems();
        p->SetMarked(false);
    }
    if (first) project->SetActiv(first);
    return project;
}

std::vector<uint32_t> GeneratedSeeds(int Default) {
    int n = Default;
    if (const char* v = std::getenv("KV_SEEDS")) {
        bool ok = false;
        // Blanks around the number are accepted, so " 50 " gives 50. Text, zero, a negative number
        // or one too large for an int leaves the default in force.
        const int asked = QString::fromLatin1(v).trimmed().toInt(&ok);
        if (ok && asked > 0) n = asked;
    }
    std::vector<uint32_t> seeds;
    for (int i = 1; i <= n; ++i)
        if (InTestPart(size_t(i - 1))) seeds.push_back(uint32_t(i));
    return seeds;
}

QByteArray SavedBytes(TProject& Project) {
    // Declared before the file, so it is destroyed after it: the file is closed by the time the
    // folder is removed. An empty result means that the folder or the file could not be used.
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString file = dir.filePath(QStringLiteral("Projekt.KVD"));
    Project.SaveToStream(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::unique_ptr<TProject> LoadedProject(const QByteArray& Bytes) {
    TMemoryStream ms;
    ms.WriteBuffer(Bytes.constData(), Bytes.size());
    // Writing leaves the position at the end of the stream, so without going back to the start the
    // load would find nothing to read.
    ms.SetPosition(0);
    auto project = std::make_unique<TProject>();
    // Any result other than lsOk discards the project, so a partly read one does not reach the
    // caller.
    if (project->LoadFromStream(ms) != lsOk) return nullptr;
    return project;
}

QString Summary(const TProject& Project) {
    QStringList lines;
    for (int32_t i = 0; i < Project.Count(); ++i) {
        const TProfil* p = Project.Profil(i);
        // The cast gives null where there is no such diagram, and the loop below then does not
        // run.
        const auto* d = dynamic_cast<const TSchlagzahldiagramm*>(p->Schlagzahldiagramm());
        // Row numbers count from 0, and -1 stands for no counts at all. A probing of 123 rows is
        // reported as ending at row 122.
        int32_t last = -1;
        for (int32_t r = 0; d && r < TSchlagzahldiagramm::RowCount; ++r)
            if (d->Blows(r) != 0) last = r;
        lines << QStringLiteral("%1: %2 Schichten bis %3 m, Schlagzahlen bis Zeile %4")
                     .arg(p->Name())
                     .arg(p->NumLayers())
                     .arg(finalDepth(*p))
                     .arg(last);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kv::test
