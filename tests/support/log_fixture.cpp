/*
 * Builds two sample projects through the program's own project, borehole and symbol calls, and can
 * save either to a file. MakeLogFixture fills three boreholes from the table in rows() and gives
 * the first one a water level, a chart, a picture and a well as well. MakeStressFixture makes four
 * extreme ones: many thin layers, great depth, a very long text, and crowded signs with a
 * long-labelled well. In each borehole the layers are added and sorted before signs are inserted.
 * The global CreateDescription is switched off just while soils are assigned and then put back.
 */
#include "support/log_fixture.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/ole_item.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/weathering_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace kv::test {

// One word without a blank, so a line break has no natural place in it. It also stands, split over
// two literals, in the text of BK 1's layer that ends at 4.80 m; change both together.
const QString FixtureLongWord =
    QStringLiteral("Grundwassermessstellenrückbauabschlussdokumentationsunterlagenverzeichnis");

namespace {

// A layer has no top of its own: it begins where the row before it ends, so the rows must be in
// order of growing depth. Text and Color are read as UTF-8, but Soils as Latin-1, so the signs
// there should stay plain ASCII.
struct TLayerRow {
    double Bottom;
    const char* Soils; ///< short signs of the library, main soils upper case
    const char* Text;
    const char* Color;
};

// Depth is in metres below the top of the log, like the layer bottoms; Container and Number are
// handed to the sample as two separate texts.
struct TSampleRow {
    double Depth;
    TSampleType Kind;
    const char* Container;
    const char* Number;
};

struct TBoreholeRows {
    const char* Name;
    std::vector<TLayerRow> Layers;
    std::vector<TSampleRow> Samples;
};

// Layer depths end at 8.00, 7.00 and 7.50 m, and the samples of each borehole lie within its own
// layers. The first entry matters most, since MakeLogFixture hangs the chart, picture and 8 m well
// on it.
std::vector<TBoreholeRows> rows() {
    return {
        {"BK 1",
         {{0.30, "Mu, u", "Mutterboden, Schluff, feinsandig, humos, stark durchwurzelt, dunkelbraun, erdfeucht",
           "dunkelbraun"},
          {1.20, "U, s",
           "Schluff, stark feinsandig, schwach tonig, steif bis halbfest, braun, kalkhaltig, mit einzelnen "
           "Kieskörnern und Wurzelresten",
           "braun"},
          {2.10, "U, t",
           "Schluff, tonig, schwach feinsandig, weich bis steif, graubraun, rostfleckig, mit Pflanzenresten "
           "und vereinzelten Holzresten, organischer Geruch",
           "graubraun"},
          {3.40, "S, g",
           "Sand, mittelsandig, grobsandig, schwach kiesig, mitteldicht gelagert, hellbraun bis ockerfarben, "
           "nass ab 3,15 m, Kieskörner gerundet bis kantengerundet",
           "hellbraun"},
          {4.80, "G, s",
           "Kies, sandig, schwach steinig, dicht gelagert, grau, Gerölle bis 6 cm, wasserführend, "
           "Bohrfortschritt stark verlangsamt, siehe Grundwassermessstellenrückbauabschlussdokumentationsunterlagen"
           "verzeichnis",
           "grau"},
          {6.20, "T, u",
           "Ton, schluffig, halbfest bis fest, dunkelgrau bis schwarz, kalkfrei, mit dünnen Feinsandlagen, "
           "glimmerhaltig, schwach organisch",
           "dunkelgrau"},
          {8.00, "X, g",
           "Sandstein, verwittert, entfestigt, mürbe, in Lagen zu Sand und Kies zerfallen, rotbraun, "
           "Schichtung flach einfallend, Bohrkern nur teilweise gewonnen",
           "rotbraun"}},
         {{0.90, stSonderprobe, "BK1/", "P1"},
          {1.80, stSonderprobe, "BK1/", "P2"},
          {3.20, stWasserprobe, "BK1/", "W1 Wasserprobe"},
          {4.50, stBohrkern, "BK1/", "K1"},
          {7.10, stGlas, "BK1/", "G1"}}},
        {"BK 2",
         {{0.40, "Mu, u", "Mutterboden, Schluff, schwach feinsandig, humos, durchwurzelt, dunkelbraun", "dunkelbraun"},
          {1.60, "U, s",
           "Schluff, feinsandig, schwach tonig, steif, hellbraun, kalkhaltig, mit einzelnen Kieskörnern, "
           "Auelehm",
           "hellbraun"},
          {2.90, "S, u",
           "Feinsand, schluffig, locker bis mitteldicht gelagert, gelbbraun, erdfeucht, mit Eisenoxidflecken",
           "gelbbraun"},
          {4.30, "G, s",
           "Kies, stark sandig, mitteldicht gelagert, grau, nass, Gerölle aus Quarz und Sandstein, kantengerundet",
           "grau"},
          {5.50, "T, s",
           "Ton, feinsandig, steif bis halbfest, blaugrau, kalkhaltig, mit Schalenresten und Pflanzenhäcksel",
           "blaugrau"},
          {7.00, "X",
           "Sandstein, fest, feinkörnig, rotbraun, klüftig, Klüfte mit Ton belegt, schwach verwittert",
           "rotbraun"}},
         {{1.00, stSonderprobe, "BK2/", "P1"}, {3.50, stBohrkern, "BK2/", "K1"}}},
        {"BK 3",
         {{0.20, "A", "Auffüllung, Schotter, sandig, mit Ziegelbruch und Betonresten, grau", "grau"},
          {0.90, "U, s",
           "Schluff, stark feinsandig, schwach tonig, steif bis halbfest, braun, kalkhaltig, mit einzelnen "
           "Kieskörnern und Wurzelresten",
           "braun"},
          {1.70, "U, t", "Schluff, tonig, weich, graubraun, rostfleckig, mit Holzresten", "graubraun"},
          {2.60, "S, g",
           "Sand, kiesig, mitteldicht gelagert, hellbraun, feucht, Kieskörner bis 3 cm, kantengerundet", "hellbraun"},
          {3.80, "G, s", "Kies, sandig, dicht gelagert, grau, nass, mit einzelnen Steinen", "grau"},
          {5.00, "T, u", "Ton, schluffig, halbfest, dunkelgrau, kalkfrei, mit Feinsandlagen", "dunkelgrau"},
          {6.10, "U, t", "Schluff, tonig, fest, grünlichgrau, kalkhaltig, Mergel, zerfällt an der Luft",
           "grünlichgrau"},
          {7.50, "X", "Tonstein, verwittert, mürbe bis fest, rotbraun und grüngrau, dünnplattig, Harnische",
           "rotbraun"}},
         {{0.50, stSonderprobe, "BK3/", "P1"}, {2.20, stSonderprobe, "BK3/", "P2"}, {4.00, stGlas, "BK3/", "G1"}}},
    };
}

/// "S, g" into the layer's main and secondary soils, as the library knows their short signs.
void setSoils(TLayer& L, const char* Soils) {
    // Without a loaded library the layer simply keeps no soils from here; the fixture is still
    // built.
    if (!SymbolLibrary) return;
    // Counts of signs placed so far, which choose the slot. If the library knows "Mu" as a main
    // soil and "u" as a secondary one, "Mu, u" sets HBA1 and NBA1.
    int main = 0, secondary = 0;
    for (const QString& part : QString::fromLatin1(Soils).split(QChar(','))) {
        int32_t id = 0;
        bool isMain = false;
        SymbolLibrary->GetSymbolByShortcut(part.trimmed(), id, isMain);
        // An unknown sign is not counted, so the next known one takes its slot. A third main or
        // secondary sign finds no slot and is dropped.
        if (id <= 0) continue;
        if (isMain && main == 0) L.SetHBA1(id);
        if (isMain && main == 1) L.SetHBA2(id);
        if (!isMain && secondary == 0) L.SetNBA1(id);
        if (!isMain && secondary == 1) L.SetNBA2(id);
        (isMain ? main : secondary)++;
    }
}

/// A photo of a drill core box: a brown picture with light bands, 640 x 480 pixels, as PNG.
QByteArray photo() {
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(QColor(120, 80, 40));
    QPainter p(&img);
    // Five bands 92 pixels apart; the last runs from 20 + 4 * 92 = 388 to 448 and stays inside the
    // 480 rows.
    for (int i = 0; i < 5; ++i)
        p.fillRect(20, 20 + i * 92, 600, 60, QColor(200, 170, 120));
    // Ends painting before the picture is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Fills the borehole's own well in three lists: the hole, the material around the pipe, and the
// pipe sections. Returns without a trace if the borehole has no well of the expected type, so
// callers that go on with the well must test for it again.
void addWell(TProfil& P) {
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    if (!well) return;
    well->SetName(P.Name());
    well->SetShowDepth(true);
    auto hole = THoleSymbol::CreateWithValues(8.0, well->Scale(), 0, 0);
    hole->SetDurchmesser(324);
    // release() hands the bare pointer to the list; the unique_ptr must not be used after it.
    well->Layers()->Add(hole.release());
    const struct {
        double Bottom;
        TAusbauSymbol Kind;
    } fills[] = {{1.0, asTon}, {2.5, asFiltersand}, {8.0, asFilterkies}};
    // A filling is given just its bottom here, in order of growing depth, while the pipes below
    // get both ends.
    for (const auto& f : fills) {
        auto fill = TFillSymbol::CreateWithValues(f.Bottom, well->Scale(), 0, 0);
        fill->SetFillType(f.Kind);
        well->Fillings()->Add(fill.release());
    }
    // Sections join without a gap, 0 to 3, 3 to 7 and 7 to 8 m, and end at the bottom of the hole.
    const struct {
        double Top, Bottom;
        TAusbauSymbol Kind;
    } pipes[] = {{0.0, 3.0, asFullCasing}, {3.0, 7.0, asFilterCasing}, {7.0, 8.0, asFullCasing}};
    for (const auto& c : pipes) {
        auto pipe = TCasingSymbol::CreateWithValues(c.Bottom, well->Scale(), 0, 0);
        // For a pipe the main depth is the bottom and the second depth the top. The spans in
        // addSigns are set the other way round.
        pipe->SetSndDepth(c.Top);
        pipe->SetCasingType(c.Kind);
        pipe->SetDurchmesser(125);
        well->Casings()->Add(pipe.release());
    }
    // Runs once all parts are in the lists: sorting comes before the fillings are chained, and the
    // items are updated after the fillings.
    well->ResortItems();
    well->ChainFillings();
    well->UpdateFillings();
    well->UpdateItems();
    well->BestFit();
}

/// Signs of every kind the log has between 2 and 3 m, each added by its insert command and then given
/// its values, as a user types them; the blow-count diagram right of the log with its counts.
void addSigns(TProfil& P) {
    // The result may be null or of another type, so each use tests it and leaves that sign out
    // instead of failing.
    auto add = [&P](int32_t Kind) { return P.AddSymbol(Kind); };
    // Depths are 10 to 20 cm apart, close enough for the labels to compete for room, and two of
    // the numbers are longer than the rest.
    const struct {
        double Depth;
        TSampleType Kind;
        const char* Container;
        const char* Number;
    } samples[] = {{2.00, stSonderprobe, "BK7/", "P1"},
                   {2.10, stStechzylinder, "Stechzylinder ", "100"},
                   {2.25, stBohrkern, "BK7/", "K1 Kernprobe"},
                   {2.45, stWasserprobe, "BK7/", "W1 Wasserprobe"},
                   {2.60, stStechzylinder, "Stechzylinder ", "101"}};
    for (const auto& s : samples)
        if (auto* sample = dynamic_cast<TSampleSymbol*>(add(ssSample))) {
            sample->SetDepth(s.Depth);
            sample->SetSampleType(s.Kind);
            sample->SetContainerName(QString::fromUtf8(s.Container));
            sample->SetSampleNumber(QString::fromUtf8(s.Number));
        }
    const struct {
        double Depth;
        TWasserspiegel Kind;
        const char* Date;
    } levels[] = {{2.15, angebohrt, "12.03.2024"}, {2.20, ruhe, "14.03.2024"}, {2.70, schwankend, "02.04.2024"}};
    for (const auto& l : levels)
        if (auto* wl = dynamic_cast<TWaterlevelSymbol*>(add(ssWaterlevel))) {
            wl->SetDepth(l.Depth);
            wl->SetWasserspiegel(l.Kind);
            wl->SetDateText(QString::fromUtf8(l.Date));
        }
    // Each row holds depth, inclination and direction, in the order of the three setters below.
    const double dips[][3] = {{2.30, 35, 120}, {2.35, 60, 300}, {2.55, 15, 45}};
    for (const auto& d : dips)
        if (auto* dip = dynamic_cast<TInklinSymbol*>(add(ssInklination))) {
            dip->SetDepth(d[0]);
            dip->SetInklination(d[1]);
            dip->SetDirection(d[2]);
        }
    // Three successive blow counts, by index 0 to 2, all belonging to the one sign at 2.40 m.
    if (auto* spt = dynamic_cast<TSPTSymbol*>(add(ssSPT))) {
        spt->SetDepth(2.40);
        spt->SetBlows(0, 12);
        spt->SetBlows(1, 27);
        spt->SetBlows(2, 41);
    }
    // The spans overlap on purpose between 2.00 and 3.00 m: at 2.40 m all but the wet zone, which
    // starts at 2.50, are present.
    const struct {
        int32_t Kind;
        double Top, Bottom;
    } spans[] = {{ssCored, 2.00, 2.90}, {ssConsistence, 2.00, 2.50}, {ssWet, 2.50, 3.00},
                 {ssFractured, 2.20, 2.80}, {ssDensity, 2.00, 3.00}, {ssWeathering, 2.30, 2.70}};
    for (const auto& s : spans)
        if (TDrawItem* item = add(s.Kind)) {
            item->SetDepth(s.Top);
            item->SetSndDepth(s.Bottom);
        }
    // the blow-count diagram left of the log, as its toolbar button puts it there
    P.SetPenetrationDiagramType(spLeft);
    // The side is chosen before the diagram is selected, and the diagram is fetched only
    // afterwards to receive its counts.
    P.SelectSchlagzahldiagramm();
    if (auto* d = dynamic_cast<TSchlagzahldiagramm*>(P.Schlagzahldiagramm())) {
        std::vector<int32_t> counts;
        // Sixty repeatable counts in three steps: 2 to 6 for the first twenty, then values within
        // 8 to 30, then within 30 to 76. For example i = 20 gives 8 + 140 % 23 = 10, and i = 40
        // gives 30 + 440 % 47 = 47.
        for (int i = 0; i < 60; ++i)
            counts.push_back(i < 20 ? 2 + i % 5 : i < 40 ? 8 + (i * 7) % 23 : 30 + (i * 11) % 47);
        d->SetNumbers(counts);
    }
    P.UpdateItems();
}

/// A well of the log's depth with long labels on every element and water levels 5 cm apart with
/// their dates, the levels added in the well sketch's view by its insert command.
void addLongWell(TProfil& P) {
    addWell(P);
    // addWell returns nothing even when it found no well, so the cast is made again before the
    // parts are labelled.
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    if (!well) return;
    // The list yields plain TObject pointers, hence the cast for each; the loop over the pipes
    // does the same and picks the label by casing type.
    for (TObject* o : *well->Fillings())
        if (auto* f = dynamic_cast<TFillSymbol*>(o))
            f->SetComment(QStringLiteral("Körnung nach Lieferschein, eingebracht über Schüttrohr"));
    for (TObject* o : *well->Casings())
        if (auto* c = dynamic_cast<TCasingSymbol*>(o))
            c->SetComment(c->CasingType() == asFilterCasing
                              ? QStringLiteral("Filterrohr DN 125 PVC-U, Schlitzweite 1 mm, Gewinde nach DIN 4925")
                              : QStringLiteral("Vollrohr DN 125 PVC-U, Gewinde nach DIN 4925, Sumpfrohr"));
    // Kept so that the borehole can be put back into it at the end. The code between has no
    // return, so a new early exit there would have to restore the view too.
    const TViewMode mode = P.ViewMode();
    P.SetViewMode(vmAusbau);
    const struct {
        double Depth;
        const char* Date;
    } levels[] = {{3.10, "12.03.2024"}, {3.15, "14.03.2024"}};
    for (const auto& l : levels)
        if (auto* wl = dynamic_cast<TWaterlevelSymbol*>(P.AddSymbol(ssWaterlevel))) {
            wl->SetDepth(l.Depth);
            wl->SetDateText(QString::fromUtf8(l.Date));
        }
    // Sorts and updates again because the water levels were added after addWell had finished. The
    // fillings got labels only, so they are not chained anew.
    well->ResortItems();
    well->UpdateFillings();
    well->UpdateItems();
    // Clears the marks while the well's view is still on.
    well->MarkAll(false);
    P.SetViewMode(mode);
}

} // namespace

// The pointer returned is not null, but the project may hold fewer boreholes than the table if one
// cannot be created.
std::unique_ptr<TProject> MakeLogFixture() {
    auto project = std::make_unique<TProject>();
    project->SetName(QStringLiteral("Neubau Kindertagesstätte Am Lindenhof, Baugrunderkundung"));
    project->SetBearbeiter(QStringLiteral("M. Albers"));
    project->SetDateText(QStringLiteral("12.03.2024"));
    project->SetViewMode(vmProfil);
    // The first borehole made; it gets the extras and becomes the active one.
    TProfil* first = nullptr;
    for (const TBoreholeRows& b : rows()) {
        TProfil* p = project->CreateNewBoreHole();
        if (!p) return project;
        p->SetName(QString::fromUtf8(b.Name));
        p->SetVerfahren(QStringLiteral("Rammkernbohrung"));
        p->SetDurchmesser(QStringLiteral("80 mm"));
        // Bottom of the layer before: BK 1 starts with 0 to 0.30 m and goes on with 0.30 to 1.20
        // m.
        double top = 0;
        // CreateDescription is global, so its value is saved and put back after each setSoils
        // call; left off, it would also affect code that runs after the fixture.
        const bool described = CreateDescription;
        for (const TLayerRow& r : b.Layers) {
            auto* l = new TLayer(p->Scale(), top, r.Bottom);
            CreateDescription = false; // the user's own words, not the patterns' names
            setSoils(*l, r.Soils);
            CreateDescription = described;
            l->SetName(QString::fromUtf8(r.Text));
            l->SetColor(QString::fromUtf8(r.Color));
            // The layer goes in with its soils, name and colour already set, and the list takes
            // the bare pointer made above.
            p->Layers()->Add(l);
            top = r.Bottom;
        }
        // The layers are put in order and updated before any sign is inserted beside them.
        p->ResortLayers();
        p->UpdateItems();
        // the items beside the log, one insert command each, then their values typed in
        for (const TSampleRow& s : b.Samples) {
            auto* sample = dynamic_cast<TSampleSymbol*>(p->AddSymbol(ssSample));
            if (!sample) continue;
            sample->SetDepth(s.Depth);
            sample->SetSampleType(s.Kind);
            sample->SetContainerName(QString::fromUtf8(s.Container));
            sample->SetSampleNumber(QString::fromUtf8(s.Number));
        }
        // Runs for the first borehole only, as first is set right away.
        if (!first) {
            first = p;
            if (auto* wl = dynamic_cast<TWaterlevelSymbol*>(p->AddSymbol(ssWaterlevel))) {
                // Matches the layer text of BK 1, which calls the sand wet from 3.15 m on.
                wl->SetDepth(3.15);
                wl->SetWasserspiegel(angebohrt);
                wl->SetDateText(QStringLiteral("12.03.2024"));
            }
            if (auto* chart = dynamic_cast<TKVChart*>(p->AddSymbol(ssDiagram))) {
                chart->SetSndText(QStringLiteral("Wassergehalt [%]"));
                // Commas part the points and a semicolon parts the two numbers of a point, so
                // decimals need a full stop. The eight points run from 0.5 to 7.5, within the 8 m
                // of the log.
                chart->SetText(QStringLiteral("0.5;18,1.5;24,2.5;21,3.5;12,4.5;9,5.5;27,6.5;22,7.5;11"));
            }
            auto picture = std::make_unique<TOLEItem>();
            // Anything but 1 means the content was not taken; the unique_ptr then frees the item
            // and the borehole has no picture.
            if (picture->InsertContent(QStringLiteral("Kernkiste BK 1.png"), photo()) == 1) {
                // on the sheet under the log, below its scale caption
                picture->SetPosition(TPoint{20, 1750});
                picture->SetSize(400, 300);
                picture->SetDoPrint(true);
                // Ownership is given up only here, after the item is completely set.
                p->SpSymbols()->Add(picture.release());
            }
            addWell(*p);
        }
        // A second update, since signs and well came after the one that followed the layers.
        p->UpdateItems();
        // Takes the marks off the borehole, so that the fixture does not start with a selection.
        p->SetMarked(false);
    }
    if (first) project->SetActiv(first);
    return project;
}

void WriteLogFixture(const QString& File) {
    // The temporary project lives until the end of this statement, thus through the whole save.
    MakeLogFixture()->SaveToStream(File);
}

const QString StressSignsName = QStringLiteral("BK 7 Zeichen");

// One name for each of the seven layers of the borehole with the signs, by index. The fourth and
// fifth are equal, so two neighbouring layers share one unit.
const std::vector<QString> StressStratigraphy = {
    QStringLiteral("Holozän"),          QStringLiteral("Oberer Keuper (Rhät)"),
    QStringLiteral("Mittlerer Muschelkalk"), QStringLiteral("Oberer Buntsandstein (Röt)"),
    QStringLiteral("Oberer Buntsandstein (Röt)"), QStringLiteral("Mittlerer Buntsandstein"),
    QStringLiteral("Unterer Buntsandstein")};

// Short forms in the same order as the names above: entry i of both lists means the same unit,
// including the repeated one.
const std::vector<QString> StressStratigraphyShort = {QStringLiteral("qh"), QStringLiteral("ko"), QStringLiteral("mm"),
                                                      QStringLiteral("so"), QStringLiteral("so"), QStringLiteral("sm"),
                                                      QStringLiteral("su")};

const QString StressLongName = [] {
    QString s = QStringLiteral("BK 4 Erkundungsbohrung Nordrand Lindenhof, Ansatzpunkt im Bereich der geplanten "
                               "Regenrückhaltung, verrohrt bis Endteufe, Messstelle");
    // Padding adds two letters at a time and may overshoot by one, from 149 to 151, so the cut
    // below makes the length exactly 150.
    while (s.size() < 150)
        s += QStringLiteral(" x");
    return s.left(150);
}();

std::unique_ptr<TProject> MakeStressFixture() {
    auto project = std::make_unique<TProject>();
    project->SetName(QStringLiteral("Lindenhof, Extremfälle"));
    project->SetViewMode(vmProfil);
    // Takes pairs of bottom depth and text in order of growing depth; each layer starts at the
    // bottom of the one before.
    auto addLayers = [](TProfil& P, const std::vector<std::pair<double, QString>>& Layers) {
        double top = 0;
        const bool described = CreateDescription;
        for (const auto& [bottom, text] : Layers) {
            auto* l = new TLayer(P.Scale(), top, bottom);
            CreateDescription = false;
            // Soils depend on where the layer starts: from 0.40 m it gets "U, s", from 1.50 m "S,
            // g".
            setSoils(*l, top < 1 ? "U, s" : "S, g");
            CreateDescription = described;
            l->SetName(text);
            P.Layers()->Add(l);
            top = bottom;
        }
        P.ResortLayers();
        P.UpdateItems();
    };
    // 60 thin layers, with signs at near depths
    TProfil* thin = project->CreateNewBoreHole();
    // The thin borehole is needed again at the end as the active one, so without it the project is
    // returned empty.
    if (!thin) return project;
    thin->SetName(StressLongName);
    {
        std::vector<std::pair<double, QString>> layers;
        double bottom = 0;
        for (int i = 0; i < 60; ++i) {
            // Thicknesses repeat as 2, 3, 4 and 5 cm, 14 cm for four layers, so the sixty reach 15
            // * 0.14 = 2.10 m.
            bottom += (2 + i % 4) / 100.0;
            layers.push_back({bottom, QStringLiteral("Lage %1: Schluff, feinsandig, steif, braun, mit Kieskörnern")
                                          .arg(i + 1)});
        }
        addLayers(*thin, layers);
        // Two groups with 5 cm between neighbours, and the water levels below fall into the gap
        // between them at 0.30 and 0.35 m.
        const double depths[] = {0.10, 0.15, 0.20, 0.40, 0.45};
        int n = 0;
        for (const double d : depths) {
            auto* sample = dynamic_cast<TSampleSymbol*>(thin->AddSymbol(ssSample));
            if (!sample) continue;
            sample->SetDepth(d);
            // n is still the count before this sample, so P1 is a stBohrkern and P2 a
            // stSonderprobe. It grows only for samples really made, which keeps the numbers
            // without gaps.
            sample->SetSampleType(n % 2 ? stSonderprobe : stBohrkern);
            sample->SetContainerName(QStringLiteral("BK4/"));
            sample->SetSampleNumber(QStringLiteral("P%1").arg(++n));
        }
        const double levels[] = {0.30, 0.35};
        for (const double d : levels)
            if (auto* wl = dynamic_cast<TWaterlevelSymbol*>(thin->AddSymbol(ssWaterlevel))) {
                wl->SetDepth(d);
                wl->SetWasserspiegel(angebohrt);
                wl->SetDateText(QStringLiteral("12.03.2024"));
            }
        thin->UpdateItems();
    }
    // 200 m
    if (TProfil* deep = project->CreateNewBoreHole()) {
        deep->SetName(QStringLiteral("BK 5 tief"));
        std::vector<std::pair<double, QString>> layers;
        // Twenty layers of 10 m each, down to 20 * 10 = 200 m.
        for (int i = 1; i <= 20; ++i)
            layers.push_back({i * 10.0, QStringLiteral("Tonstein %1, fest, dunkelgrau, klüftig, Klüfte mit Ton "
                                                       "belegt, schwach verwittert, Bohrkern vollständig")
                                            .arg(i)});
        addLayers(*deep, layers);
    }
    // 0,3 m with a long description
    if (TProfil* shallow = project->CreateNewBoreHole()) {
        shallow->SetName(QStringLiteral("BK 6 flach"));
        QString text;
        // Whole sentences are added until the text has at least 2000 letters, so it ends a little
        // beyond that; trimmed() then drops the last blank.
        for (int i = 0; text.size() < 2000; ++i)
            text += QStringLiteral("Auffüllung %1 aus Schotter, sandig, mit Ziegelbruch und Betonresten, grau; ")
                        .arg(i + 1);
        addLayers(*shallow, {{0.30, text.trimmed()}});
    }
    // every kind of sign within a metre, long stratigraphic units, blow counts beside the log and a
    // well with long labels and water levels 5 cm apart
    if (TProfil* signs = project->CreateNewBoreHole()) {
        signs->SetName(StressSignsName);
        // Seven layers, as many as StressStratigraphy has entries. A layer added here needs a
        // further entry there, or the loop below reads past its end.
        addLayers(*signs, {{0.40, QStringLiteral("Mutterboden, Schluff, feinsandig, humos, dunkelbraun")},
                           {1.50, QStringLiteral("Tonstein, verwittert, zu Ton zerfallen, graugrün, kalkhaltig")},
                           {1.80, QStringLiteral("Dolomitstein, gelbgrau, klüftig")},
                           {2.60, QStringLiteral("Tonstein, rotbraun, mürbe, mit Gipslagen, stark zerklüftet")},
                           {3.10, QStringLiteral("Sandstein, rot, feinkörnig, mürbe, entfestigt")},
                           {4.80, QStringLiteral("Sandstein, rotbraun, mittelkörnig, fest, dickbankig")},
                           {6.00, QStringLiteral("Sandstein, hellrot, grobkörnig, fest, Bohrkern gestückelt")}});
        for (int32_t i = 0; i < signs->NumLayers(); ++i)
            signs->Layer(i)->SetStratigraphie(StressStratigraphy[static_cast<size_t>(i)]);
        signs->SetShowStratigraphie(true);
        // Full and short names are both switched on, so the long units have to share their column
        // with the short signs.
        signs->SetStratFullname(true);
        signs->SetStratShortname(true);
        // The signs go in under the view set for the project; addLongWell changes the view for its
        // own levels and restores it before returning.
        addSigns(*signs);
        addLongWell(*signs);
        // Brings the items up to date once more after the signs and the well are in.
        signs->UpdateItems();
        signs->SetMarked(false);
    }
    // Done at the end, unlike for the crowded borehole, whose marks are cleared in its own block.
    thin->SetMarked(false);
    project->SetActiv(thin);
    return project;
}

void WriteStressFixture(const QString& File) {
    // Saves from a temporary project that is destroyed when the statement ends; the caller keeps
    // nothing but the file.
    MakeStressFixture()->SaveToStream(File);
}

// One entry per layer in the borehole's order. An empty description still gives an entry, so index
// i of the list belongs to layer i.
QStringList LayerEntries(const TProfil& P) {
    QStringList entries;
    for (int32_t i = 0; i < P.NumLayers(); ++i)
        entries << P.Layer(i)->Description();
    return entries;
}

} // namespace kv::test
