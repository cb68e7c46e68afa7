#include "core/project/sheet_notes.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/documents/legend.h"
#include "core/documents/log_sheet.h"
#include "core/foundation/page_setup.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/project.h"
#include "core/settings/stratigraphy.h"
#include "platform/gdi/bounds_canvas.h"
#include "platform/ui/message_service.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kv {

namespace {

/// The sheet less its margins, 1/10 mm.
TRect frameOf(const TProject& Project) {
    const TPoint s = Project.Sheet();
    const TRect m = Project.Margin();
    return TRect{m.Left, m.Top, std::max(m.Left, s.X - m.Right), std::max(m.Top, s.Y - m.Bottom)};
}

bool inside(const TRect& Box, const TRect& Frame) {
    return Box.Left >= Frame.Left && Box.Top >= Frame.Top && Box.Right <= Frame.Right &&
           Box.Bottom <= Frame.Bottom;
}

QString quoted(const QString& Name) {
    return QStringLiteral("\u201E") + Name + QStringLiteral("\u201C");
}

void wellBesideNotes(TProject& Project, QStringList& Notes) {
    TProfil* p = Project.Activ();
    if (!p) return;
    bool captionsCut = false;
    const std::optional<TRect> well = p->WellBesideBounds(&captionsCut);
    if (well && !inside(*well, frameOf(Project)))
        Notes << QStringLiteral(
                     "Der Ausbau der Bohrung %1 passt nicht neben das Profil auf das Blatt; ein breiteres "
                     "Papier oder ein kleinerer Abstand zum Profil würde ihn aufnehmen.")
                     .arg(quoted(p->Name()));
    if (captionsCut) Notes << CutTextsNote(QStringLiteral("des Ausbaus der Bohrung ") + quoted(p->Name()));
}

/// The blow-count diagram beside the log that did not fit the sheet, or fits it only drawn narrower.
void blowCountNotes(TProject& Project, QStringList& Notes) {
    TProfil* p = Project.Activ();
    if (!p) return;
    if (const QString note = p->BlowCountSheetNote(); !note.isEmpty()) Notes << note;
}

/// The well sketch in its own view cut at its sheet's foot or its captions cut (as the view draws it).
void wellViewNotes(TProject& Project, QStringList& Notes) {
    TProfil* p = Project.Activ();
    const auto* sketch = p ? dynamic_cast<const TAusbau*>(p->Ausbau()) : nullptr;
    if (!sketch) return;
    TBoundsCanvas c;
    Project.Draw(c);
    Notes << WellSketchNotes(*sketch, p->Name());
}

/// The layer log sheet's texts cut in their fields, on any of its pages (as the pages draw them).
void logSheetNotes(TProject& Project, QStringList& Notes) {
    TProfil* p = Project.Activ();
    if (!p || !Project.Verzeichnis) return;
    bool cut = false;
    for (int32_t page = 1; page <= std::max(1, Project.GetNumPages()) && !cut; ++page) {
        TBoundsCanvas c;
        Project.DrawPage(c, page);
        cut = Project.Verzeichnis->TextsCut();
    }
    if (cut) Notes << CutTextsNote(QStringLiteral("des Schichtenverzeichnisses der Bohrung ") + quoted(p->Name()));
}

/// The log's texts that did not all fit above its sheet's foot (measured as the log draws them).
void logTextNotes(TProject& Project, QStringList& Notes) {
    TProfil* p = Project.Activ();
    if (!p) return;
    TBoundsCanvas c;
    p->Draw(c);
    Notes << LogCutNotes(*p);
}

/// The columns of the section S, as it last drew them, that reach past Frame, and those whose texts
/// did not all fit above its foot.
std::vector<const TProfilImSchnitt*> columnNotes(const TSchnitt& S, const TRect& Frame, QStringList& Notes) {
    std::vector<const TProfilImSchnitt*> columns;
    for (int32_t i = 0; i < S.DrawItems().Count(); ++i)
        if (auto* item = dynamic_cast<const TProfilImSchnitt*>(S.DrawItems().Items(i)); item && item->Profil())
            columns.push_back(item);
    QStringList past;
    for (const TProfilImSchnitt* c : columns) {
        if (!inside(c->DrawRect(), Frame)) past << quoted(c->Profil()->Name());
        Notes << LogCutNotes(*c->Profil());
    }
    if (!past.isEmpty())
        Notes << QStringLiteral(
                     "Im Profilschnitt %1 liegen die Bohrungen %2 nicht ganz auf dem Blatt; ein größeres "
                     "Papier oder ein kleinerer Maßstab würde sie aufnehmen.")
                     .arg(quoted(S.Name()), past.join(QStringLiteral(", ")));
    return columns;
}

void drawingNotes(TProject& Project, QStringList& Notes) {
    TDrawing* d = Project.Drawing();
    if (!d) return;
    const TRect frame = frameOf(Project);
    QStringList outside;
    for (TObject* o : *d) {
        auto* item = dynamic_cast<TKVItem*>(o);
        if (!item) continue;
        TBoundsCanvas c;
        d->PrepareItem(*item);
        item->Draw(TPoint{0, 0}, c);
        if (const std::optional<TRect> b = c.Bounds(); b && !inside(*b, frame))
            outside << quoted(item->GetListName());
        // a log or a well sketch whose texts did not all fit above the frame's foot
        if (auto* placed = dynamic_cast<TProfilItem*>(item))
            Notes << placed->TextsCutNotes();
        // a section's columns past the frame or with texts that did not fit, as its own sheet says them
        if (auto* placed = dynamic_cast<TCrossSectionItem*>(item))
            if (auto* s = dynamic_cast<TSchnitt*>(placed->Section()))
                columnNotes(*s, placed->SheetFrame().value_or(frame), Notes);
    }
    if (outside.isEmpty()) return;
    Notes << QStringLiteral("Auf dem Zeichenblatt %1 reicht %2 über den Rahmen hinaus.")
                 .arg(quoted(d->Name()), outside.join(QStringLiteral(", ")));
}

/// The site map's box (with its scale caption and the names beside its edge) where it reaches past the
/// frame: the box keeps the place the user gave it when the paper or its orientation changes.
void mapNotes(TProject& Project, QStringList& Notes) {
    if (!Project.Map) return;
    TBoundsCanvas c;
    Project.Map->Draw(c);
    const std::optional<TRect> b = c.Bounds();
    if (!b || inside(*b, frameOf(Project))) return;
    Notes << QStringLiteral(
        "Der Lageplan reicht über den Rahmen des Blatts hinaus; ein größeres Papier oder ein kleinerer "
        "Kartenausschnitt würde ihn aufnehmen.");
}

/// The legend's stratigraphy table with rows too low for a line of their names (left out there).
void legendNotes(TProject& Project, QStringList& Notes) {
    if (!Project.Legend) return;
    const TLegendLayout layout = Project.Legend->Layout(Project.Legend->PaperMetrics());
    const bool table = std::any_of(layout.Pieces.begin(), layout.Pieces.end(),
                                   [](const TLegendPiece& P) { return P.Kind == lpStratigraphy; });
    const TStratalist* list = LegendStratalist();
    if (table && list && list->NamesLeftOut())
        Notes << QStringLiteral(
            "In der Stratigraphie der Legende sind Zeilen niedriger als eine Textzeile; ihre Namen sind "
            "ausgelassen. Eine größere Zeilenhöhe würde sie aufnehmen.");
}

void sectionNotes(TProject& Project, QStringList& Notes) {
    TSchnitt* s = Project.Schnitt();
    if (!s) return;
    {
        // the columns take their places as the section draws them
        TBoundsCanvas c;
        s->Draw(c);
    }
    std::vector<const TProfilImSchnitt*> columns = columnNotes(*s, frameOf(Project), Notes);
    std::sort(columns.begin(), columns.end(), [](const TProfilImSchnitt* A, const TProfilImSchnitt* B) {
        return A->DrawRect().Left < B->DrawRect().Left;
    });
    QStringList over;
    for (size_t i = 1; i < columns.size(); ++i)
        if (columns[i]->DrawRect().Left < columns[i - 1]->DrawRect().Right)
            over << quoted(columns[i - 1]->Profil()->Name()) + QStringLiteral(" und ") +
                        quoted(columns[i]->Profil()->Name());
    if (!over.isEmpty())
        Notes << QStringLiteral(
                     "Im Profilschnitt %1 überdecken sich im Maßstab 1:%2 die Säulen der Bohrungen %3.")
                     .arg(quoted(s->Name()))
                     .arg(s->HorzScale())
                     .arg(over.join(QStringLiteral(", ")));
}

} // namespace

QString CutTextsNote(const QString& Whose) {
    return QStringLiteral("Nicht alle Texte %1 passen in ihren Platz; die gekürzten enden mit \u201E\u2026\u201C.")
        .arg(Whose);
}

QString CutTextsNote(const QString& Whose, const QStringList& Cut) {
    // at most this many names, and no more than this many letters of them: the note stays a sentence
    constexpr qsizetype MostNamed = 6, MostLetters = 160;
    QStringList named;
    qsizetype letters = 0;
    for (const QString& t : Cut) {
        if (named.size() == MostNamed || (!named.isEmpty() && letters + t.size() > MostLetters)) break;
        named << quoted(t);
        letters += t.size();
    }
    QString note = CutTextsNote(Whose);
    if (named.isEmpty()) return note;
    note += QStringLiteral(" Gekürzt: ") + named.join(QStringLiteral(", "));
    if (const qsizetype more = Cut.size() - named.size(); more > 0)
        note += QStringLiteral(" und %1 weitere").arg(more);
    return note + QChar('.');
}

QStringList LogCutNotes(const TProfil& Log) {
    QStringList notes;
    if (Log.TextsCut()) notes << Log.TextsCutMessage();
    if (Log.LabelsCut() || !Log.CutTexts().isEmpty())
        notes << CutTextsNote(QStringLiteral("des Profils der Bohrung ") + quoted(Log.GetName()),
                              Log.CutTexts());
    return notes;
}

QStringList WellSketchNotes(const TAusbau& Sketch, const QString& BoreholeName) {
    QStringList notes;
    if (Sketch.PastFoot()) notes << TAusbau::TextsCutMessage(BoreholeName);
    if (Sketch.PastSides()) notes << TAusbau::PastSidesMessage(BoreholeName);
    if (Sketch.CaptionsCut()) notes << CutTextsNote(QStringLiteral("des Ausbaus der Bohrung ") + quoted(BoreholeName));
    return notes;
}

QStringList SheetNotes(TProject& Project) {
    QStringList notes;
    switch (Project.ViewMode()) {
    case vmProfil:
        logTextNotes(Project, notes);
        wellBesideNotes(Project, notes);
        blowCountNotes(Project, notes);
        break;
    case vmAusbau:
        wellViewNotes(Project, notes);
        break;
    case vmVerzeichnis:
        logSheetNotes(Project, notes);
        break;
    case vmDrawing:
        drawingNotes(Project, notes);
        break;
    case vmSchnitt:
        sectionNotes(Project, notes);
        break;
    case vmKarte:
        mapNotes(Project, notes);
        break;
    case vmLegende:
        legendNotes(Project, notes);
        break;
    default:
        break;
    }
    // a borehole drawn twice on a sheet (its log and a section's column) is named once
    notes.removeDuplicates();
    return notes;
}

void ShowSheetNotes(TProject& Project) {
    ShowSheetNotes(SheetNotes(Project));
}

void ShowSheetNotes(QStringList Notes) {
    Notes.removeDuplicates();
    if (!Notes.isEmpty()) ShowWarning(Notes.join(QStringLiteral("\n")));
}

} // namespace kv
