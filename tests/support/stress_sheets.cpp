#include "support/stress_sheets.h"

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "platform/gdi/bounds_canvas.h"
#include "support/log_fixture.h"

#include <algorithm>

namespace kv::test {

namespace {

/// Gauss-Krüger coordinates of the site's south-west corner.
constexpr double East = 3512400, North = 5684300;

void place(TProfil& P, double X, double Y, double Altitude) {
    P.SetRechts(East + X);
    P.SetHoch(North + Y);
    P.SetX(X);
    P.SetY(Y);
    P.SetAltitude(Altitude);
}

/// A borehole of two layers to Depth, as typed in.
TProfil* addShallow(TProject& Project, const QString& Name, double Depth) {
    TProfil* p = Project.CreateNewBoreHole();
    if (!p) return nullptr;
    p->SetName(Name);
    const bool described = CreateDescription;
    double top = 0;
    for (const auto& [bottom, text] :
         {std::pair{0.8, QStringLiteral("Auffüllung, Sand, kiesig, braun")},
          std::pair{Depth, QStringLiteral("Schluff, tonig, steif, graubraun")}}) {
        auto* l = new TLayer(p->Scale(), top, bottom);
        CreateDescription = false;
        if (SymbolLibrary) {
            int32_t id = 0;
            bool main = false;
            SymbolLibrary->GetSymbolByShortcut(top == 0 ? QStringLiteral("S") : QStringLiteral("U"), id,
                                               main);
            if (id > 0) l->SetHBA1(id);
        }
        CreateDescription = described;
        l->SetName(text);
        p->Layers()->Add(l);
        top = bottom;
    }
    p->ResortLayers();
    p->UpdateItems();
    p->SetMarked(false);
    return p;
}

} // namespace

void AddStressSheets(TProject& Project) {
    TProfil* active = Project.Activ();
    // the stress project's boreholes: the one with the long name in the middle of the site
    const double first[][3] = {{40, 20, 101.2}, {100, 40, 100.4}, {20, 60, 101.9}, {70, 70, 100.9}};
    for (int32_t i = 0; i < std::min<int32_t>(Project.Count(), 4); ++i)
        place(*Project.Profil(i), first[i][0], first[i][1], first[i][2]);
    // nine more on a grid of about 20 m, with the names of a real job
    const char* const places[] = {"Nordwestecke Baufeld", "Zufahrt Lindenhof", "Regenrückhaltebecken",
                                  "Lärmschutzwall Süd",   "Spielplatz Mitte",  "Parkplatz Ost",
                                  "Versickerungsmulde",   "Trafostation",      "Böschung Westrand"};
    std::vector<TProfil*> row;
    for (int i = 0; i < 9; ++i) {
        TProfil* p =
            addShallow(Project, QStringLiteral("RKS %1 %2").arg(i + 7).arg(QString::fromUtf8(places[i])),
                       2.0 + (i % 3) * 0.5);
        if (!p) continue;
        place(*p, (i % 3) * 20.0 + (i / 3) * 3.0, (i / 3) * 20.0 + (i % 3) * 4.0, 101.0 - 0.3 * i);
        if (i < 3) row.push_back(p);
    }
    // and one of an old report whose coordinates were never typed in: left off the map, and said so
    addShallow(Project, QStringLiteral("BK 20 Altbohrung Archiv"), 3.0);
    // the site map shows them all
    if (Project.Map) {
        Project.Map->SetXYValues(false);
        Project.Map->SetAutoscale(true);
        Project.Map->SetShowProfils(true);
        Project.Map->SetShowScale(true);
        Project.Map->SetShowSlice(true);
    }
    // a section at 1:1000 along the grid's first row, about 20 m apart, to the long name's borehole
    if (TSchnitt* s = Project.Schnitt()) {
        s->SetName(QStringLiteral("Schnitt A-A Nordrand Lindenhof"));
        s->SetHorzScale(1000);
        s->SetVertScale(100);
        for (size_t i = 0; i < std::min<size_t>(row.size(), 3); ++i)
            s->Add(row[i]);
        if (active) s->Add(active);
    }
    // a second section for the drawing sheet, of the long name's borehole alone (1:200 down), whose
    // column does not overlap another
    TSchnitt* placedSection = nullptr;
    if (TSchnitt* first = Project.Schnitt(); first && active && Project.AddSchnitt()) {
        placedSection = Project.Schnitt();
        placedSection->SetName(QStringLiteral("Schnitt B-B am Blattrand"));
        placedSection->SetHorzScale(1000);
        placedSection->SetVertScale(200);
        placedSection->Add(active);
        // without the section's staff, which the column's own signs would stand on
        if (placedSection->MessLatte()) placedSection->MessLatte()->SetVisible(false);
        Project.SetSchnitt(first);
    }
    // the log of the long name on the drawing sheet, moved close to the frame's left edge
    if (TDrawing* d = Project.Drawing()) {
        d->SetName(QStringLiteral("Anlage 3 Bohrprofil am Blattrand"));
        // an A3 sheet across, with room for a section and a well sketch beside the log
        if (TPageSetup* ps = d->PageSetup()) {
            ps->SetPaperSize(pdDINA3);
            ps->SetOrientation(poLandscape);
        }
        if (active) {
            d->AddItem(active, false);
            if (TKVItem* item = d->PlacedItem(d->Count() - 1)) {
                const TPageSetup* ps = d->PageSetup();
                const TRect r = item->GetDrawRect();
                const int32_t frame = ps ? ps->MarginLeft() * 10 : 0;
                const TPoint at = item->Position();
                item->SetPosition(TPoint{at.X + frame + 10 - r.Left, at.Y});
            }
        }
        if (const TPageSetup* ps = d->PageSetup()) {
            const TRect frame = ps->Frame();
            // where an item draws, with all its texts
            auto extent = [&](TKVItem& Item) {
                TBoundsCanvas c;
                d->PrepareItem(Item);
                Item.Draw(TPoint{0, 0}, c);
                return c.Bounds().value_or(Item.GetDrawRect());
            };
            // moves Item's drawing by (X, Y)
            auto move = [](TKVItem& Item, int64_t X, int64_t Y) {
                const TPoint at = Item.Position();
                Item.SetPosition(TPoint{int32_t(at.X + X), int32_t(at.Y + Y)});
            };
            const int32_t logRight = d->Count() > 0 ? extent(*d->PlacedItem(0)).Right : frame.Left;
            // the well sketch of the borehole with every sign beside the log, reaching past the frame's
            // foot: its deepest labels would stand past it
            if (Project.Count() >= 4) {
                d->AddItem(Project.Profil(3), true);
                if (TKVItem* item = d->PlacedItem(d->Count() - 1)) {
                    const TRect r = item->GetDrawRect();
                    move(*item, int64_t{logRight} + 100 - extent(*item).Left, int64_t{frame.Bottom} + 150 - r.Bottom);
                }
            }
            // the second section at the frame's right edge, its column reaching past it, its texts past
            // the foot
            if (placedSection) {
                d->AddItem(placedSection, false);
                if (TKVItem* item = d->PlacedItem(d->Count() - 1)) {
                    move(*item, int64_t{frame.Right} + 30 - extent(*item).Right,
                         int64_t{frame.Bottom} - 600 - item->GetDrawRect().Bottom);
                }
            }
        }
    }
    if (active) Project.SetActiv(active);
}

void WriteStressSheetsFixture(const QString& File) {
    auto project = MakeStressFixture();
    AddStressSheets(*project);
    project->SaveToStream(File);
}

} // namespace kv::test
