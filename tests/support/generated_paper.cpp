#include "support/generated_paper.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_element.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_list.h"
#include "core/foundation/page_setup.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/project/sheet_notes.h"
#include "core/project/site_map.h"
#include "core/settings/settings_variables.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "support/generated_project.h"
#include "support/log_fixture.h"
#include "support/pdf_words.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <functional>

namespace kv::test {

namespace {

/// The PDF's resolution: one device unit a tenth of a millimetre.
constexpr int PdfDpi = 254;

/// Ink may stand this far past the sheet's or the frame's edge (half a line's width), 1/10 mm.
constexpr int32_t InkSlack = 3;

/// One view to check: its name, mode, the borehole, section or drawing it shows (index, -1 none) and the
/// texts of the model it must show.
struct TViewToCheck {
    QString Name;
    TViewMode Mode;
    int32_t Index = -1;
    QStringList Texts;
};

/// The texts the log draws of a borehole: its layers' descriptions, its samples' names and its water
/// levels' dates.
QStringList logTexts(const TProfil& P) {
    QStringList texts = LayerEntries(P);
    for (TObject* o : *P.SpSymbols()) {
        if (auto* s = dynamic_cast<TSampleSymbol*>(o)) texts << s->ContainerName() + s->GetSampleNumber();
        if (auto* w = dynamic_cast<TWaterlevelSymbol*>(o)) texts << w->DateText();
    }
    return texts;
}

bool hasWell(const TProfil& P) {
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    return well &&
           (well->Layers()->Count() > 0 || well->Fillings()->Count() > 0 || well->Casings()->Count() > 0);
}

/// The views of Project to check.
std::vector<TViewToCheck> viewsOf(TProject& Project) {
    std::vector<TViewToCheck> views;
    QStringList units;
    for (int32_t b = 0; b < Project.Count(); ++b) {
        const TProfil& p = *Project.Profil(b);
        const QString n = QString::number(b + 1);
        views.push_back({QStringLiteral("profil ") + n, vmProfil, b, logTexts(p)});
        if (p.NumLayers() > 0)
            views.push_back({QStringLiteral("verzeichnis ") + n, vmVerzeichnis, b, LayerEntries(p)});
        if (hasWell(p)) views.push_back({QStringLiteral("ausbau ") + n, vmAusbau, b, WellTexts(p)});
        for (int32_t i = 0; i < p.NumLayers(); ++i)
            if (const QString& u = p.Layer(i)->Stratigraphie(); !u.isEmpty() && !units.contains(u))
                units << u;
    }
    views.push_back({QStringLiteral("legende"), vmLegende, -1, units});
    views.push_back({QStringLiteral("karte"), vmKarte, -1, {}});
    for (int32_t i = 0; i < Project.CrossSections().Count(); ++i)
        views.push_back({QStringLiteral("schnitt %1").arg(i + 1), vmSchnitt, i, {}});
    for (int32_t i = 0; i < Project.DrawingColl().Count(); ++i)
        views.push_back({QStringLiteral("drawing %1").arg(i + 1), vmDrawing, i, {}});
    return views;
}

/// Makes View the project's current view.
void enter(TProject& Project, const TViewToCheck& View) {
    if (View.Mode == vmProfil || View.Mode == vmVerzeichnis || View.Mode == vmAusbau)
        Project.SetActiv(Project.Profil(View.Index));
    if (View.Mode == vmSchnitt)
        Project.SetSchnitt(static_cast<TSchnitt*>(Project.CrossSections().Items(View.Index)));
    if (View.Mode == vmDrawing)
        Project.SetDrawing(static_cast<TDrawing*>(Project.DrawingColl().Items(View.Index)));
    Project.SetViewMode(View.Mode);
}

TDocument* pagedOf(TProject& Project) {
    switch (Project.ViewMode()) {
    case vmVerzeichnis:
        return Project.Verzeichnis.get();
    case vmLegende:
        return Project.Legend.get();
    default:
        return nullptr;
    }
}

/// Draws every page of the current view into a PDF of the sheet's size, on paper or on the screen.
void writePdf(TProject& Project, const QString& File, bool Screen) {
    const TPoint sheet = Project.Sheet();
    TDocument* paged = pagedOf(Project);
    const int32_t pages = paged ? std::max(1, Project.GetNumPages()) : 1;
    QPdfWriter pdf(File);
    pdf.setResolution(PdfDpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(sheet.X / 10.0, sheet.Y / 10.0), QPageSize::Millimeter));
    auto eachPage = [&](const std::function<void()>& Draw) {
        for (int32_t page = 1; page <= pages; ++page) {
            if (page > 1) pdf.newPage();
            if (paged) paged->SetPage(page);
            Draw();
        }
    };
    if (Screen) {
        TDirect2DCanvas c(&pdf, float(PdfDpi) / 96.0f);
        c.BeginDraw();
        D2DCreateBrushes(&c);
        eachPage([&] { Project.Draw(c); });
        c.EndDraw();
    } else {
        TPainterCanvas c(&pdf);
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExtEx(254, 254);
        c.SetViewportExtEx(PdfDpi, PdfDpi);
        eachPage([&] { Project.Draw(c); });
    }
}

/// The box of the ink of every page of the current view, 1/10 mm.
std::vector<std::optional<TRect>> inkOfPages(TProject& Project) {
    TDocument* paged = pagedOf(Project);
    const int32_t pages = paged ? std::max(1, Project.GetNumPages()) : 1;
    std::vector<std::optional<TRect>> ink;
    for (int32_t page = 1; page <= pages; ++page) {
        if (paged) paged->SetPage(page);
        TBoundsCanvas c;
        Project.Draw(c);
        ink.push_back(c.Bounds());
    }
    return ink;
}

QString rectText(const TRect& R) {
    return QStringLiteral("(%1, %2)-(%3, %4) mm")
        .arg(R.Left / 10.0, 0, 'f', 1)
        .arg(R.Top / 10.0, 0, 'f', 1)
        .arg(R.Right / 10.0, 0, 'f', 1)
        .arg(R.Bottom / 10.0, 0, 'f', 1);
}

bool within(const TRect& Box, const TRect& Room) {
    return Box.Left >= Room.Left - InkSlack && Box.Top >= Room.Top - InkSlack &&
           Box.Right <= Room.Right + InkSlack && Box.Bottom <= Room.Bottom + InkSlack;
}

/// Whether a note says that something of the view reaches past its sheet or frame (a well beside the log,
/// a blow-count diagram, texts below the foot, columns of a section, items of a drawing sheet, the map):
/// only such a note excuses ink past them.
bool saysPast(const QStringList& Notes) {
    static const QRegularExpression past(QStringLiteral(
        "passt nicht neben|passt nicht ganz auf|passen nicht ganz auf|nicht ganz auf dem Blatt|"
        "über den Rahmen hinaus|reicht über"));
    return std::any_of(Notes.begin(), Notes.end(), [](const QString& N) { return past.match(N).hasMatch(); });
}

/// Whether a note says that texts of the view are shown cut: only such a note excuses cut words.
bool saysCut(const QStringList& Notes) {
    static const QRegularExpression cut(QStringLiteral("gekürzt|passen nicht ganz auf das Blatt|passt nicht ganz auf das Blatt"));
    return std::any_of(Notes.begin(), Notes.end(), [](const QString& N) { return cut.match(N).hasMatch(); });
}

/// The logs the current view draws: the borehole's own, a section's columns, those placed on a drawing
/// sheet; what each reports it cut is read after the view is drawn.
std::vector<const TProfil*> logsOf(TProject& Project, const TViewToCheck& View) {
    std::vector<const TProfil*> logs;
    auto placed = [&logs](TObject* O) {
        if (auto* item = dynamic_cast<TProfilItem*>(O); item && item->Profil())
            logs.push_back(item->Profil());
    };
    switch (View.Mode) {
    case vmProfil:
        if (const TProfil* p = Project.Profil(View.Index)) logs.push_back(p);
        break;
    case vmSchnitt:
        if (TSchnitt* s = Project.Schnitt())
            for (TObject* o : s->DrawItems())
                placed(o);
        break;
    case vmDrawing:
        if (TDrawing* d = Project.Drawing())
            for (TObject* o : *d)
                placed(o);
        break;
    default:
        break;
    }
    return logs;
}

/// Whether Notes name Text as cut: in quotes, or in a note of cuts that names only the first few.
bool namesCut(const QStringList& Notes, const QString& Text) {
    const QString quoted = QStringLiteral("\u201E") + Text + QStringLiteral("\u201C");
    static const QRegularExpression more(QStringLiteral("Gekürzt: .* und \\d+ weitere\\.$"));
    return std::any_of(Notes.begin(), Notes.end(),
                       [&](const QString& N) { return N.contains(quoted) || more.match(N).hasMatch(); });
}

/// The checks of one view.
void checkView(TProject& Project, const TViewToCheck& View, const QString& Folder,
               std::vector<TPaperFault>& Faults) {
    enter(Project, View);
    const QString stem = QDir(Folder).filePath(QString(View.Name).replace(QChar(' '), QChar('_')));
    writePdf(Project, stem + QStringLiteral(".pdf"), false);
    writePdf(Project, stem + QStringLiteral("-screen.pdf"), true);
    const QStringList notes = SheetNotes(Project);
    const std::vector<std::optional<TRect>> ink = inkOfPages(Project);
    std::vector<TPdfPage> paper = ReadPdfPages(stem + QStringLiteral(".pdf"));
    std::vector<TPdfPage> screen = ReadPdfPages(stem + QStringLiteral("-screen.pdf"));
    auto add = [&](const QString& Kind, int Page, const QStringList& Found) {
        for (const QString& f : Found)
            Faults.push_back({Kind, View.Name, Page, f});
    };
    if (paper.empty() || paper.size() != screen.size()) {
        add(QStringLiteral("pages"), 0,
            {QStringLiteral("%1 pages on paper, %2 on screen").arg(paper.size()).arg(screen.size())});
        return;
    }
    // the title block's prompt to type the company's name is the window's, never printed
    const QStringList prompt = TKopf::CompanyNamePrompt().split(QChar(' '));
    for (TPdfPage& p : screen)
        std::erase_if(p.Words, [&](const TPdfWord& w) { return prompt.contains(w.Text); });
    const TPoint sheet = Project.Sheet();
    const TRect page{0, 0, sheet.X, sheet.Y};
    const TPageSetup* setup = Project.PageSetup();
    const TRect frame = setup ? setup->Frame() : page;
    // the words of each page: over each other, crossed by a line, off the page, elsewhere on screen;
    // words past the paper's edge only where a note says what reaches past it; each spot once
    const bool past = saysPast(notes);
    for (size_t i = 0; i < paper.size(); ++i) {
        const int n = int(i) + 1;
        const auto offPage = [past](const QString& Kind) {
            return past && Kind.endsWith(QStringLiteral("off the page"));
        };
        for (const TPageFault& f : PageFaultSpots(paper[i], screen[i], offPage))
            Faults.push_back({f.Kind, View.Name, n, f.What, f.Also});
        // the ink of the page (every stroke, fill and text as drawn) within the sheet and its frame
        if (i < ink.size() && ink[i] && !past) {
            if (!within(*ink[i], page))
                add(QStringLiteral("ink off the sheet"), n, {QStringLiteral("ink ") + rectText(*ink[i])});
            else if (!within(*ink[i], frame))
                add(QStringLiteral("ink past the frame"), n,
                    {QStringLiteral("ink ") + rectText(*ink[i]) + QStringLiteral(" frame ") +
                     rectText(frame)});
        }
    }
    // every word of the model's texts on the pages, or its cut shown: a "…" of its own standing for it
    const std::vector<const TProfil*> logs = logsOf(Project, View);
    QStringList reported;
    for (const TProfil* l : logs)
        reported << l->CutTexts();
    // in a view of logs the "…"s stand for the texts the logs report cut, too: after the others, so that
    // a "…" goes to a text no log reports before it goes to one a log names
    QStringList entries;
    for (const QString& t : View.Texts)
        if (!reported.contains(t)) entries << t;
    for (const QString& t : reported)
        if (!entries.contains(t)) entries << t;
    const TCutReading onPaper = ReadCuts(JoinedPages(paper), entries);
    const TCutReading onScreen = ReadCuts(JoinedPages(screen), entries);
    auto ofView = [&](const QStringList& Missing) {
        // the words of texts the view is not checked for (a section's, a drawing sheet's) are not looked
        // for; a text a log reports cut and the notes name is said, with or without a "…" of its own
        QStringList of;
        for (const QString& m : Missing) {
            const auto text = std::find_if(View.Texts.begin(), View.Texts.end(), [&](const QString& T) {
                return m.endsWith(QStringLiteral("of \"") + T.left(60) + QChar('"'));
            });
            if (text == View.Texts.end()) continue;
            if (reported.contains(*text) && namesCut(notes, *text)) continue;
            of << m;
        }
        return of;
    };
    add(QStringLiteral("missing"), 0, ofView(onPaper.Missing));
    add(QStringLiteral("missing on screen"), 0, ofView(onScreen.Missing));
    // every cut said: where logs are drawn, each cut is one they report and the notes name; elsewhere a
    // note says that texts are cut
    const QString unsaid = QStringLiteral("cut unsaid");
    if (!logs.empty()) {
        for (const QString& e : onPaper.Cut) {
            if (!reported.contains(e))
                add(unsaid, 0, {QStringLiteral("\"%1\" shown cut, no log reports it").arg(e.left(60))});
            else if (!namesCut(notes, e))
                add(unsaid, 0, {QStringLiteral("\"%1\" cut, no note names it").arg(e.left(60))});
        }
        for (const TPdfWord& w : onPaper.Stray)
            add(unsaid, 0, {DescribeWord(w) + QStringLiteral(" stands for no text a log reports cut")});
    } else if ((!onPaper.Cut.isEmpty() || !onPaper.Stray.empty()) && !saysCut(notes)) {
        const QString first =
            onPaper.Cut.isEmpty() ? DescribeWord(onPaper.Stray.front()) : onPaper.Cut.first();
        add(unsaid, 0,
            {QStringLiteral("%1 texts cut, no note; first %2")
                 .arg(onPaper.Cut.size() + qsizetype(onPaper.Stray.size()))
                 .arg(first)});
    }
}

} // namespace

QStringList WellTexts(const TProfil& P) {
    QStringList texts;
    auto* well = dynamic_cast<TAusbau*>(P.Ausbau());
    if (!well) return texts;
    auto visit = [&texts](const auto& List) {
        for (TObject* o : List) {
            if (auto* e = dynamic_cast<TAusbauItem*>(o); e && !e->Caption().isEmpty()) texts << e->Caption();
            if (auto* w = dynamic_cast<TWaterlevelSymbol*>(o)) texts << w->DateText();
        }
    };
    visit(*well->Layers());
    visit(*well->Fillings());
    visit(*well->Casings());
    return texts;
}

QString TPaperChoice::text() const {
    static const char* const forms[] = {"DIN4022", "BDG1", "BDG2", "ISO22475"};
    return QStringLiteral("%1 %2, 1:%3, %4")
        .arg(A3 ? QStringLiteral("A3") : QStringLiteral("A4"))
        .arg(Landscape ? QStringLiteral("quer") : QStringLiteral("hoch"))
        .arg(Scale)
        .arg(QLatin1String(forms[std::clamp(Form, 0, 3)]));
}

TPaperChoice PaperChoiceOf(uint32_t Seed) {
    // each choice cycles on its own period, so that 30 seeds meet every combination of two
    static const int32_t scales[] = {50, 100, 200, 250, 500};
    TPaperChoice c;
    c.Landscape = Seed % 2 == 1;
    c.A3 = (Seed / 2) % 2 == 1;
    c.Scale = scales[Seed % 5];
    c.Form = int32_t((Seed / 3) % 4);
    return c;
}

std::unique_ptr<TProject> PaperProject(uint32_t Seed, const TPaperChoice& C) {
    // deep enough to fill the sheet's height at the scale, as a user picks the scale for the log's depth
    const double sheetHeight = (C.A3 ? (C.Landscape ? 297 : 420) : (C.Landscape ? 210 : 297));
    TGeneratedProjectOptions o = TGeneratedProjectOptions::Small();
    o.MaxBoreholes = 3;
    o.MaxDepth = std::clamp(sheetHeight * 0.6 * C.Scale / 1000.0, 2.0, 40.0);
    std::unique_ptr<TProject> project = GenerateProject(Seed, o);
    if (!project) return project;
    auto paper = [&](TPageSetup* S, bool Landscape) {
        if (!S) return;
        S->SetPaperSize(C.A3 ? pdDINA3 : pdDINA4);
        S->SetOrientation(Landscape ? poLandscape : poPortrait);
    };
    for (int32_t b = 0; b < project->Count(); ++b) {
        TProfil* p = project->Profil(b);
        p->SetScale(C.Scale);
        paper(p->PageSetup(), C.Landscape);
        if (p->Ausbau()) paper(p->Ausbau()->PageSetup(), C.Landscape);
    }
    // the layer log sheet in the orientation its form is made for
    LayerListStyle = C.Form;
    paper(project->LogPageSetUp(), C.Form == 3);
    paper(project->LegendPageSetUp(), C.Landscape);
    if (project->Map) paper(&project->Map->PageSetup(), C.Landscape);
    // a section through every borehole, and the first log on a drawing sheet
    if (TSchnitt* s = project->Schnitt()) {
        for (int32_t b = 0; b < project->Count(); ++b)
            s->Add(project->Profil(b));
        s->SetVertScale(C.Scale);
        paper(s->PageSetup(), C.Landscape);
    }
    if (TDrawing* d = project->Drawing()) {
        paper(d->PageSetup(), C.Landscape);
        if (project->Count() > 0) d->AddItem(project->Profil(0), false);
    }
    project->SetActiv(project->Profil(0));
    project->SetViewMode(vmProfil);
    return project;
}

std::vector<TPdfPage> DrawnPages(TProject& Project, const QString& File, bool Screen) {
    writePdf(Project, File, Screen);
    return ReadPdfPages(File);
}

QString TPaperFault::text() const {
    const QString also =
        Also.isEmpty() ? QString() : QStringLiteral(" [also %1]").arg(Also.join(QStringLiteral(", ")));
    return QStringLiteral("%1, page %2: %3: %4%5").arg(View).arg(Page).arg(Kind, What, also);
}

std::vector<TPaperFault> PaperFaults(TProject& Project, const QString& Folder, const QString& View) {
    std::vector<TPaperFault> faults;
    const TViewMode mode = Project.ViewMode();
    TProfil* active = Project.Activ();
    for (const TViewToCheck& v : viewsOf(Project))
        if (View.isEmpty() || v.Name == View || v.Name.section(QChar(' '), 0, 0) == View)
            checkView(Project, v, Folder, faults);
    Project.SetActiv(active);
    Project.SetViewMode(mode);
    return faults;
}

namespace {

/// The views named like View ("profil 2" -> "profil"): a shrunk project may number them otherwise.
QString viewKind(const QString& View) {
    return View.section(QChar(' '), 0, 0);
}

bool stillFails(TProject& Project, const TPaperFault& Fault, const QString& Folder) {
    const std::vector<TPaperFault> faults = PaperFaults(Project, Folder, viewKind(Fault.View));
    return std::any_of(faults.begin(), faults.end(), [&](const TPaperFault& f) {
        return f.kinds().contains(Fault.Kind) && viewKind(f.View) == viewKind(Fault.View);
    });
}

/// The ways to make Project smaller by one step, each a change of a copy of it.
std::vector<std::function<void(TProject&)>> smallerSteps(const TProject& Project) {
    std::vector<std::function<void(TProject&)>> steps;
    for (int32_t b = Project.Count() - 1; b >= 0 && Project.Count() > 1; --b)
        steps.push_back([b](TProject& P) { P.DeleteProfilByIndex(b); });
    for (int32_t b = 0; b < Project.Count(); ++b) {
        const TProfil* p = Project.Profil(b);
        // halves first, then one by one
        if (p->SymbolCount() > 1)
            steps.push_back([b](TProject& P) {
                TProfil* q = P.Profil(b);
                for (int32_t k = q->SymbolCount() / 2; k > 0; --k)
                    q->DeleteSymbol(q->SymbolCount() - 1);
            });
        for (int32_t k = p->SymbolCount() - 1; k >= 0; --k)
            steps.push_back([b, k](TProject& P) { P.Profil(b)->DeleteSymbol(k); });
        if (p->NumLayers() > 1) {
            QList<int32_t> lower;
            for (int32_t i = p->NumLayers() / 2; i < p->NumLayers(); ++i)
                lower << i;
            steps.push_back([b, lower](TProject& P) { P.Profil(b)->DeleteLayers(lower); });
        }
        for (int32_t i = p->NumLayers() - 1; i >= 0 && p->NumLayers() > 1; --i)
            steps.push_back([b, i](TProject& P) { P.Profil(b)->DeleteLayers({i}); });
    }
    return steps;
}

} // namespace

TShrunk ShrinkFailing(TProject& Project, const TPaperFault& Fault, const QString& Folder, int Tries) {
    TShrunk s;
    s.Bytes = SavedBytes(Project);
    bool smaller = true;
    while (smaller && Tries > 0) {
        smaller = false;
        std::unique_ptr<TProject> current = LoadedProject(s.Bytes);
        if (!current) break;
        for (const auto& step : smallerSteps(*current)) {
            if (--Tries < 0) break;
            std::unique_ptr<TProject> next = LoadedProject(s.Bytes);
            if (!next) break;
            step(*next);
            if (!stillFails(*next, Fault, Folder)) continue;
            s.Bytes = SavedBytes(*next);
            ++s.Steps;
            smaller = true;
            break;
        }
    }
    if (std::unique_ptr<TProject> last = LoadedProject(s.Bytes)) {
        s.Summary = Summary(*last);
        for (int32_t b = 0; b < last->Count(); ++b)
            s.Summary += QStringLiteral("\n%1: %2 Zeichen neben dem Profil%3")
                             .arg(last->Profil(b)->Name())
                             .arg(last->Profil(b)->SymbolCount())
                             .arg(hasWell(*last->Profil(b)) ? QStringLiteral(", ein Ausbau") : QString());
    }
    return s;
}

} // namespace kv::test
