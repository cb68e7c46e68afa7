// The project as the dispatcher of the main window's commands: pages of the paged views, lines,
// symbols and embedded objects of the current page, the section's borehole list, taking the active
// borehole's settings over, the properties dialogs and the recovery after an exception.

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/documents/title_block.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/drawing_sheet.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/registry_store.h"
#include "platform/ui/editor_registry.h"
#include "support/test_support.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace kv {
namespace {

/// Registers an editor for the life of the object.
struct ScopedEditor {
    // The editors registered here capture locals of the test by reference. Declared after those
    // locals, this object is destroyed before them and puts an empty function in the editor's
    // place, so no call can reach variables that are gone.
    ScopedEditor(const QString& Name, TEditorFunc F) : name(Name) { RegisterEditor(Name, std::move(F)); }
    ~ScopedEditor() { RegisterEditor(name, {}); }
    QString name;
};

// Holds one project per test. InitInfo is dropped in TearDown because a test may have put its own
// settings store there.
class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsVariables(); }
    void TearDown() override {
        InitInfo.reset();
        ResetSettingsVariables();
    }
    /// A borehole of n layers of 1 m.
    TProfil* borehole(const char* Name, int n = 2) {
        // A new borehole also becomes the project's active one. Tests that create several and need
        // an earlier one call SetActiv afterwards.
        TProfil* p = project.CreateNewBoreHole();
        p->SetName(Name);
        // Layer i reaches from i to i + 1 metres, so the default n = 2 gives 0 to 1 and 1 to 2.
        for (int i = 0; i < n; ++i)
            p->Layers()->Add(new TLayer(p->Scale(), i, i + 1));
        p->UpdateItems();
        return p;
    }
    // As a member it is constructed before SetUp resets the settings and destroyed after TearDown.
    TProject project;
};

// The page number belongs to the view: the test moves it in the log sheet, leaves for other views
// and comes back.
TEST_F(ProjectCommandsTest, PagesOfTheLogSheetAndTheOtherViews) {
    EXPECT_EQ(project.GetNumPages(), 1); // no borehole
    TProfil* p = borehole("B 1", 12);    // five layers a page: three pages
    // Twelve layers make no difference here, since the borehole view counts as a single page.
    EXPECT_EQ(project.GetNumPages(), 1);
    EXPECT_EQ(project.GetPageNo(), 1);

    project.SetViewMode(vmVerzeichnis);
    // Five layers on each of the first two pages and two on the third.
    EXPECT_EQ(project.GetNumPages(), 3);
    EXPECT_EQ(project.GetPageNo(), 1);
    // Four steps from page 1 would lead to page 5; the number has to stop at 3.
    for (int i = 0; i < 4; ++i)
        project.NextPage();
    EXPECT_EQ(project.GetPageNo(), 3); // held at the last page
    project.PrevPage();
    EXPECT_EQ(project.GetPageNo(), 2);

    // the other views have one page and leave the log sheet's alone
    project.SetViewMode(vmProfil);
    // Must not reach the log sheet's page, which still stands at 2 and is read again after the
    // change back.
    project.PrevPage();
    EXPECT_EQ(project.GetPageNo(), 1);
    project.SetViewMode(vmVerzeichnis);
    EXPECT_EQ(project.GetPageNo(), 2);

    // a borehole with fewer pages: the page shown is held within its pages
    TProfil* q = borehole("B 2", 3);
    EXPECT_EQ(project.Activ(), q);
    EXPECT_EQ(project.GetNumPages(), 1);
    // The number was 2 for the first borehole; three layers fill one page, so it is drawn back to
    // 1.
    EXPECT_EQ(project.GetPageNo(), 1);
    project.SetActiv(p);

    // the legend counts its own pages
    project.SetViewMode(vmLegende);
    EXPECT_EQ(project.GetNumPages(), project.Legend->PageCount());
    // Stepping back from the first page stays there instead of giving 0.
    project.PrevPage();
    EXPECT_EQ(project.GetPageNo(), 1);
}

// The view is set while the project is still empty, so the borehole can have it only from joining.
TEST_F(ProjectCommandsTest, ABoreholeJoiningTheProjectTakesItsView) {
    project.SetViewMode(vmAusbau);
    TProfil* p = project.CreateNewBoreHole();
    EXPECT_EQ(p->ViewMode(), vmAusbau);
    EXPECT_TRUE(project.BestFit()); // the well sketch spreads its labels
    project.SetViewMode(vmProfil);
    EXPECT_FALSE(project.BestFit());
}

// Each action copies one group of settings from the active borehole to the others; b is checked
// after each step.
TEST_F(ProjectCommandsTest, TransferSettingsToEveryBorehole) {
    TProfil* a = borehole("A");
    TProfil* b = borehole("B");
    // Needed because creating b made it the active one, which would turn the direction of the
    // transfer round.
    project.SetActiv(a);

    TDescOpt opt{};
    opt[0] = opt[3] = opt[10] = true;
    a->SetDescOpt(opt);
    project.TransferSettings(paTransferBeschreibung);
    EXPECT_EQ(b->DescOpt(), opt);

    // Eleven different numbers, so that values landing in each other's place would be noticed.
    TSaveArray m{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    a->SetMeasure(m);
    a->SetPosition({123, 456});
    a->SetShowPileOnly(true);
    project.TransferSettings(paTransferDarstellung);
    EXPECT_EQ(b->Measure(), m);
    EXPECT_EQ(b->Position().X, 123);
    EXPECT_EQ(b->Position().Y, 456);
    EXPECT_TRUE(b->ShowPileOnly());

    a->SetShowStratigraphie(true);
    a->SetStratPos(321);
    a->SetStratWidth(77);
    a->SetStratZusammenfassen(false);
    a->SetStratShortname(false);
    a->SetStratFullname(true);
    a->SetStratigraphieDatei("/daten/Trias.KVS");
    a->SetStratDepthWidth(55);
    project.TransferSettings(paTransferStratigraphie);
    EXPECT_TRUE(b->ShowStratigraphie());
    EXPECT_EQ(b->StratPos(), 321);
    EXPECT_EQ(b->StratWidth(), 77);
    EXPECT_FALSE(b->StratZusammenfassen());
    EXPECT_FALSE(b->StratShortname());
    EXPECT_TRUE(b->StratFullname());
    EXPECT_EQ(b->StratigraphieDatei(), "/daten/Trias.KVS");
    EXPECT_EQ(b->StratDepthWidth(), 55);

    // choosing the stratigraphy file is the window's: nothing changes
    const TSaveArray before = b->Measure();
    // Clears the source first: had the action copied the measures after all, b would now hold
    // zeros instead of 11 to 21.
    a->SetMeasure(TSaveArray{});
    project.TransferSettings(paSelectStratFile);
    EXPECT_EQ(b->Measure(), before);
}

// Three actions turn the active borehole's values into defaults. Each is checked twice: in the
// global variables and in the store behind InitInfo.
TEST_F(ProjectCommandsTest, TheActiveBoreholesSettingsBecomeTheDefaults) {
    // A store in memory keeps the test away from the user's real registry.
    InitInfo = std::make_unique<TInitInfo>(QStringLiteral("Software\\Test"), TRegistryStore::CreateMemory());
    TProfil* a = borehole("A");
    a->SetPosition({640, 720});
    // This 310 does not last: the measure set below carries the left text width as its seventh
    // value, 307. The right text distance is not part of the measure, so its 44 stays.
    a->SetTextWidthLeft(310);
    a->SetTextDistRight(44);
    a->SetMeasure(TSaveArray{201, 102, 53, 104, 105, 106, 307, 308, 109, 110, 111});
    // The fonts come from the project and not from the borehole: the big font gives the main
    // font's name and height, the normal font the bold flag.
    project.BigFont.SetFontName("Times New Roman");
    project.BigFont.SetFontHeight(55);
    project.NormalFont.SetBold(true);
    project.TransferSettings(paDefaultDarstellung);
    EXPECT_EQ(LeftPos, 640);
    EXPECT_EQ(TopPos, 720);
    EXPECT_EQ(TextWidthLeft, 307); // the measure's, set after
    EXPECT_EQ(TextDistRight, 44);
    EXPECT_EQ(SignWidthLeft, 201);
    EXPECT_EQ(ProfilWidth, 102);
    EXPECT_EQ(SignWidthRight, 53);
    EXPECT_EQ(GroupWidth, 104);
    EXPECT_EQ(NameHeight, 105);
    EXPECT_EQ(BaseHeight, 106);
    EXPECT_EQ(TextWidthRight, 308);
    EXPECT_EQ(ClassWidth, 109);
    EXPECT_EQ(BaselineExtend, 110);
    EXPECT_EQ(WellDistance, 111);
    EXPECT_EQ(MainFontName, "Times New Roman");
    EXPECT_EQ(MainFontHeight, 55);
    EXPECT_TRUE(ProfilFontBold);
    // The fallback 0 differs from the expected value, so a missing entry cannot pass for a stored
    // one.
    EXPECT_EQ(InitInfo->ReadInteger("Profil", "LeftPos", 0), 640);
    EXPECT_EQ(InitInfo->ReadString("Profil", "MainFont", ""), "Times New Roman");

    a->SetShowStratigraphie(true);
    a->SetStratPos(900);
    a->SetStratDepthWidth(12);
    a->SetStratFullname(true);
    project.TransferSettings(paSaveStratigraphie);
    EXPECT_TRUE(ShowStratigraphie);
    EXPECT_EQ(StratigraphiePosition, 900);
    EXPECT_EQ(StratigraphieDepthWidth, 12);
    EXPECT_TRUE(StratigraphieFullname);
    EXPECT_EQ(InitInfo->ReadInteger("Stratigraphie", "Position", 0), 900);

    TDescOpt opt{};
    opt[1] = opt[4] = true;
    a->SetDescOpt(opt);
    project.TransferSettings(paSaveBeschreibung);
    // One bit for each option, numbered by its index: options 1 and 4 give 2 + 16 = 18.
    EXPECT_EQ(ColumnText, 0b10010);
    EXPECT_EQ(InitInfo->ReadInteger("Program", "ColumnText", 0), 0b10010);
    // a new borehole takes them
    EXPECT_EQ(project.CreateNewBoreHole()->DescOpt(), opt);
}

// The dialog works on a copy of the properties. The editor stands in for the user: it keeps what
// it was shown, changes the fields and returns answer, where 1 accepts and 2 cancels.
TEST_F(ProjectCommandsTest, PropertiesDialogFillsAndTakesBack) {
    project.SetName("Alt");
    project.BigFont.SetFontHeight(40);    // 11.3 pt
    project.NormalFont.SetFontHeight(32); // 9.07 pt
    // without a dialog nothing happens
    EXPECT_EQ(project.Edit(), 2);
    EXPECT_EQ(project.Name(), "Alt");

    TProjectProperties shown;
    // Captured by reference, so one registered editor can play the cancelled run first and the
    // accepted one later.
    int answer = 2;
    ScopedEditor e("TProject", [&](void* Item) {
        auto* d = static_cast<TProjectProperties*>(Item);
        shown = *d;
        d->Name = "Neubau Halle 3";
        d->Anlage = "Anlage 2.<NR>";
        d->Client = "Stadtwerke";
        // Turned round instead of set, so the accepted run is sure to change it whatever the
        // project began with.
        d->UseBoreholeAppendix = !d->UseBoreholeAppendix;
        d->AnlageAusbau = "Anlage 3.<NR>";
        d->CaptionFont.SetFontName("Times New Roman");
        d->CaptionFontPoints = 12;
        d->MainFontPoints = 8;
        return answer;
    });
    // cancelled: the values stay, whatever the dialog did with its copy
    EXPECT_EQ(project.Edit(), 2);
    EXPECT_EQ(project.Name(), "Alt");
    EXPECT_EQ(shown.Name, "Alt");
    // Heights are in tenths of a millimetre, 254 to the inch, and a point is 1/72 inch: 40 * 72 /
    // 254 = 11.3, shown as 11, and 32 gives 9.07, shown as 9.
    EXPECT_EQ(shown.CaptionFontPoints, 11);
    EXPECT_EQ(shown.MainFontPoints, 9);

    answer = 1;
    // Read before the accepted run, as the comparison below needs the old value.
    const bool appendix = project.UseBoreholeAppendix();
    EXPECT_EQ(project.Edit(), 1);
    EXPECT_EQ(project.Name(), "Neubau Halle 3");
    EXPECT_EQ(project.Anlage(), "Anlage 2.<NR>");
    EXPECT_EQ(project.Client, "Stadtwerke");
    EXPECT_EQ(project.UseBoreholeAppendix(), !appendix);
    EXPECT_EQ(project.AnlageAusbau(), "Anlage 3.<NR>");
    EXPECT_EQ(project.BigFont.FontName(), "Times New Roman");
    // The way back from points: 12 * 254 / 72 = 42.3 is stored as 42, and 8 points as 28 from
    // 28.2.
    EXPECT_EQ(project.BigFont.FontHeight(), 42);    // 12 pt
    EXPECT_EQ(project.NormalFont.FontHeight(), 28); // 8 pt
}

// Covers the legend with and without a dialog, and the end of a project whose legend the dialog
// has shown.
TEST_F(ProjectCommandsTest, LegendDialog) {
    project.Legend->SetAutomatic(true);
    EXPECT_EQ(project.EditLegend(), 2); // no dialog: the legend stays automatic
    EXPECT_TRUE(project.Legend->Automatic());

    int hidden = 0;
    {
        ScopedEditor show("TLegendeDlg", [](void*) { return 1; });
        ScopedEditor hide("TLegendeDlg.Hide", [&](void* Item) {
            // Counts a call only if it names an item, so a hide without a legend would leave the
            // count at 0.
            hidden += Item != nullptr;
            return 1;
        });
        {
            // A project of its own in an inner block: it has to end while the hide function is
            // still registered, otherwise nothing would be counted.
            TProject other;
            EXPECT_EQ(other.EditLegend(), 1);
            EXPECT_FALSE(other.Legend->Automatic()); // chosen by hand from now on
        }
        EXPECT_EQ(hidden, 1); // the dialog is hidden as its legend goes away
    }
}

// Recovery reports the error, then activates a borehole and clears what was marked or selected in
// it.
TEST_F(ProjectCommandsTest, RecoveryAfterAnException) {
    test::TMessageCapture msgs;
    // without boreholes there is nothing to bring back, and nothing fails
    project.DoException();
    // Stops the test if the message is missing, since the next lines read the first entry.
    ASSERT_EQ(msgs.Messages->Texts.size(), 1);
    EXPECT_EQ(msgs.Messages->Texts[0],
              "Es ist ein Fehler aufgetreten. Koral Vist versucht nun, den Fehler zu beheben.");
    EXPECT_EQ(msgs.Messages->Kinds[0], TMsgKind::Error);

    TProfil* a = borehole("A");
    TProfil* b = borehole("B");
    // Leaves b with a mark and an active item, the state an interrupted command could leave
    // behind.
    b->SetMarked(true);
    b->SetActivItem(b->Layer(1));
    project.DoException();
    EXPECT_EQ(project.Activ(), b);
    EXPECT_EQ(b->ActivItem(), nullptr);
    EXPECT_FALSE(b->Marked());

    // With no active borehole to keep, recovery has to choose one itself.
    project.SetActiv(nullptr);
    project.DoException();
    EXPECT_EQ(project.Activ(), a); // the first one
}

// One command, AddOleItem, puts the object in a different list for each view. The test compares
// the lists' counts before and after.
TEST_F(ProjectCommandsTest, EmbeddedObjectsGoToThePageOfTheView) {
    int answer = 1;
    ScopedEditor e("TOLEItem.InsertNew", [&](void*) { return answer; });
    TProfil* p = borehole("B 1");
    // Counted relative to the start, so the test does not depend on symbols a new borehole may
    // already have.
    const int32_t symbols = p->SymbolCount();

    EXPECT_EQ(project.AddOleItem(), 1);
    ASSERT_EQ(p->SymbolCount(), symbols + 1);
    EXPECT_NE(dynamic_cast<TOLEItem*>(p->ActivItem()), nullptr);

    project.SetViewMode(vmAusbau);
    auto* well = static_cast<TAusbau*>(p->Ausbau());
    const int32_t casings = well->Casings()->Count();
    EXPECT_EQ(project.AddOleItem(), 1);
    // In the well view the object joins the casings; the borehole's symbol count must stay as the
    // first insertion left it.
    EXPECT_EQ(well->Casings()->Count(), casings + 1);
    EXPECT_EQ(p->SymbolCount(), symbols + 1);

    project.SetViewMode(vmSchnitt);
    EXPECT_EQ(project.AddOleItem(), 1);
    EXPECT_EQ(project.Schnitt()->DrawItems().Count(), 1);

    project.SetViewMode(vmDrawing);
    EXPECT_EQ(project.AddOleItem(), 1);
    EXPECT_EQ(project.Drawing()->DrawItems().Count(), 1);
    // the sheet edits its current embedded object
    EXPECT_EQ(project.EditDrawing(), 1);
    // Without a current item there is nothing to edit, and the call answers 2 like a cancelled
    // dialog.
    project.Drawing()->CurItem = nullptr;
    EXPECT_EQ(project.EditDrawing(), 2);

    // cancelled, or in a view without items: nothing is kept
    answer = 2;
    EXPECT_EQ(project.AddOleItem(), 2);
    // The cancelled object must not stay behind on the sheet, which still holds just the first
    // one.
    EXPECT_EQ(project.Drawing()->DrawItems().Count(), 1);
    // The editor accepts again, so the 2 expected in the loop must come from the view and not from
    // the dialog.
    answer = 1;
    for (TViewMode v : {vmKarte, vmLegende, vmVerzeichnis, vmTable}) {
        project.SetViewMode(v);
        EXPECT_EQ(project.AddOleItem(), 2);
    }
    // pasted: nothing without something to embed on the clipboard; a picture to the page of the view
    SetClipboardBackend(NewMemoryClipboard());
    project.SetViewMode(vmProfil);
    // Both forms of the call have to refuse an empty clipboard and leave the symbols alone.
    EXPECT_EQ(project.PasteOLEItem(true), 2);
    EXPECT_EQ(project.PasteOLEItem(false), 2);
    EXPECT_EQ(p->SymbolCount(), symbols + 1);
    // A real PNG is made in memory; its bytes are used twice, as the clipboard's content and for
    // the comparison below.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    test::BlankImage(20, 10).save(&buffer, "PNG");
    Clipboard().SetData("image/png", png);
    EXPECT_EQ(project.PasteOLEItem(false), 1);
    ASSERT_EQ(p->SymbolCount(), symbols + 2);
    bool pasted = false;
    // Finds the pasted object by its content, which must be the clipboard's bytes unchanged, and
    // not by a position in the list.
    for (int32_t i = 0; i < p->SpSymbols()->Count(); ++i)
        if (auto* o = dynamic_cast<TOLEItem*>(p->SpSymbols()->Items(i)); o && o->Content() == png) pasted = true;
    EXPECT_TRUE(pasted);
    project.SetViewMode(vmDrawing);
    EXPECT_EQ(project.PasteOLEItem(false), 1);
    // One object from the insertion above and one pasted now.
    EXPECT_EQ(project.Drawing()->DrawItems().Count(), 2);
    // Takes the memory clipboard away again, because the backend is global and would reach into
    // later tests.
    SetClipboardBackend(nullptr);
    // Has no result to check; it only has to get through boreholes, section and sheet with objects
    // on them.
    project.RefreshOLEItems();
}

TEST_F(ProjectCommandsTest, SymbolsOnTheSectionAndTheDrawing) {
    TDrawItem* t = project.AddSliceSymbol(ssFreeText);
    ASSERT_NE(dynamic_cast<TFreeText*>(t), nullptr);
    // Both pages start empty, so the new text stands at index 0 of each.
    EXPECT_EQ(project.Schnitt()->DrawItems().IndexOf(t), 0);
    TDrawItem* d = project.AddDrawingSymbol(ssFreeText);
    EXPECT_EQ(project.Drawing()->DrawItems().IndexOf(d), 0);
    // kinds a page does not take, and numbers outside the kinds
    for (int32_t id : {int32_t(ssSample), -1, 12, 255}) {
        // The number is printed on failure, as all rounds of the loop share these two lines.
        EXPECT_EQ(project.AddSliceSymbol(id), nullptr) << id;
        EXPECT_EQ(project.AddDrawingSymbol(id), nullptr) << id;
    }
    EXPECT_EQ(project.AddDrawingItem(), 0);
}

// The list for the dialog names the section's boreholes first, in the section's order and checked,
// then the project's remaining ones unchecked.
TEST_F(ProjectCommandsTest, SectionBoreholeList) {
    TProfil* a = borehole("A");
    TProfil* b = borehole("B");
    TProfil* c = borehole("C");
    TSchnitt* s = project.Schnitt();
    // Added against the project's order A, B, C, so that the result C, A, B shows which order
    // counts.
    s->Add(c);
    s->Add(a);
    s->UpdateProfilIndex(&project);
    // The old entry has to disappear: the list is filled anew and not extended.
    TCheckListItems list{{"alt", nullptr, true}};
    project.FillSchnittListe(&list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Object, c);
    EXPECT_TRUE(list[0].Checked);
    EXPECT_EQ(list[0].Caption, "C");
    EXPECT_EQ(list[1].Object, a);
    EXPECT_TRUE(list[1].Checked);
    EXPECT_EQ(list[2].Object, b);
    EXPECT_FALSE(list[2].Checked);
    // A missing list is accepted and has no effect.
    project.FillSchnittListe(nullptr);
}

// Which kinds of line can be started depends on the view, so the same three calls are tried in the
// borehole view, the section and on the map.
TEST_F(ProjectCommandsTest, LinesInTheSectionAndOnTheMap) {
    TProfil* a = borehole("A");
    TProfil* b = borehole("B");
    // The picture is not examined; AddLinePoint just needs a canvas.
    QImage img = test::BlankImage(100, 100);
    TPainterCanvas canvas(&img);
    TPoint pos{100, 100};
    // the borehole view draws no lines
    EXPECT_FALSE(project.StartLine(ltPolyLine));
    EXPECT_FALSE(project.AddLinePoint(canvas, pos));
    // Stopping without a started line has to be harmless.
    project.StopLine();

    project.SetViewMode(vmSchnitt);
    TSchnitt* s = project.Schnitt();
    ASSERT_TRUE(project.StartLine(ltPolyLine));
    EXPECT_NE(dynamic_cast<TPolyLine*>(s->CurItem), nullptr);
    EXPECT_TRUE(project.AddLinePoint(canvas, pos));
    project.StopLine(); // a line of one point is dropped
    EXPECT_EQ(s->DrawItems().Count(), 0);

    // on the map a section is collected; it joins the project with the project's standard font
    project.SetViewMode(vmKarte);
    // The map refuses an ordinary line and accepts only the kind that collects a section.
    EXPECT_FALSE(project.StartLine(ltPolyLine));
    ASSERT_TRUE(project.StartLine(ltMapLine));
    EXPECT_TRUE(project.Map->AddSlices());
    // Instead of points the map's line takes boreholes; AddSlices tells that collecting is under
    // way and turns false with StopLine.
    project.Map->AddProfilToCrossSection(a);
    project.Map->AddProfilToCrossSection(b);
    project.StopLine();
    EXPECT_FALSE(project.Map->AddSlices());
    // The project's own section, used above, stands at index 0, so the new one is at index 1.
    ASSERT_EQ(project.CrossSections().Count(), 2);
    auto* made = static_cast<TSchnitt*>(project.CrossSections().Items(1));
    EXPECT_EQ(made->Count(), 2);
    // Compares addresses: the section has to use the project's font object itself, not one that
    // merely looks equal.
    EXPECT_EQ(made->StandardFont(), &project.NormalFont);
}

TEST_F(ProjectCommandsTest, UnmarkingTheSectionAndTheRemainingProperties) {
    TFreeText* t = static_cast<TFreeText*>(project.AddSliceSymbol(ssFreeText));
    // Mark and current item are set by hand, so that both have something to lose.
    t->SetMarked(true);
    project.Schnitt()->CurItem = t;
    project.SchnittUnMarkProfils();
    EXPECT_FALSE(t->Marked());
    EXPECT_EQ(project.Schnitt()->CurItem, nullptr);
    EXPECT_EQ(project.SliceRestoreState(), rsNone);

    EXPECT_EQ(project.BoxHeight(), project.Kopf()->BoxHeight());
    EXPECT_EQ(project.BoxAlign(), int32_t(project.Kopf()->TopAlign()));
    // The legend asks for the box height through a callback, which has to lead to the project's
    // value.
    EXPECT_EQ(project.Legend->OnGetBoxHeight(), project.BoxHeight());

    // the window's selection never keeps a deleted borehole
    TProfil* a = borehole("A");
    TProfil* b = borehole("B");
    project.SetSelectedProfils({a, b});
    // Deleting a takes it out of the selection and moves b, the active one, from index 1 to 0; the
    // deleted borehole can still be restored.
    project.DeleteProfil(a);
    ASSERT_EQ(project.SelectedProfils().size(), 1u);
    EXPECT_EQ(project.SelectedProfils()[0], b);
    EXPECT_EQ(project.IndexOfActiv(), 0);
    EXPECT_TRUE(project.CanRestoreProfil());
}

TEST_F(ProjectCommandsTest, SymbolsTheBoreholesUse) {
    TProfil* a = borehole("A");
    // A symbol counts as used when a layer of a borehole refers to its number; the neighbouring
    // 4712 shows that the number itself is compared.
    a->Layer(0)->SetHBA1(4711);
    EXPECT_TRUE(project.SymbolUsed(4711));
    EXPECT_FALSE(project.SymbolUsed(4712));
    EXPECT_FALSE(project.HasSymbol("TSchlagzahldiagramm"));
    a->SetShowSchlagzahl(true);
    EXPECT_TRUE(project.HasSymbol("TSchlagzahldiagramm"));
    // A width of 0 hides the column, so the soil class set next does not count as shown until the
    // width is 100.
    a->SetClassWidth(0);
    a->Layer(0)->SetSoilClass("3");
    EXPECT_FALSE(project.HasSymbol("TSoilClassTable"));
    a->SetClassWidth(100);
    EXPECT_TRUE(project.HasSymbol("TSoilClassTable"));
}

// Here the boreholes belong to someone else, and ending the project must not delete them.
TEST_F(ProjectCommandsTest, AProjectThatDoesNotOwnItsBoreholes) {
    // This list owns what is added and stands outside the block, so it deletes the borehole once,
    // after the project has gone.
    TObjectList keep(true, 0);
    {
        // The false tells the project not to own its boreholes; with true, both the project and
        // the list would delete the same one.
        auto p = TProject::CreateWithOptions(false, 10);
        EXPECT_GE(p->Capacity(), 10);
        keep.Add(p->CreateNewBoreHole());
    }
    ASSERT_EQ(keep.Count(), 1); // still alive after the project went
    // Reading the name touches the borehole itself, which the count alone would not do.
    EXPECT_EQ(static_cast<TProfil*>(keep.First())->Name(), "Neue Bohrung");
}

} // namespace
} // namespace kv
