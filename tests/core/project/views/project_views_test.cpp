// The project's views: the page setup of each view and the sheet it gives, the dispatch of drawing on
// paper and screen to the object of the view with or without the title block, the log-sheet steps of
// the three list styles, pages of the log sheet and the legend, metafiles, hit tests, dropped symbols,
// the CAD text styles and the mini map.
//
// The objects of the views are replaced by recording ones: these tests check who is asked, not what
// the objects draw.

#include "../../borehole/profil/borehole_fixture.h"
#include "core/borehole/well_sketch.h"
#include "core/documents/log_sheet.h"
#include "core/documents/title_block.h"
#include "core/foundation/d2d_tools.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "platform/cad/cad_application.h"
#include "platform/cad/cad_document.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"

#include <QImage>
#include <limits>
#include <string>
#include <vector>

namespace kv {
namespace {

/// What the recording objects were asked, in order.
std::vector<std::string>& Log() {
    // The list is made on first use and shared by the recorders of all the views, so the order of
    // calls across different objects can be compared. It outlives a single test, which is why
    // SetUp empties it.
    static std::vector<std::string> log;
    return log;
}
void note(const std::string& S) {
    Log().push_back(S);
}
/// A dragged symbol (kept for the test's life).
const TSymbolDrop* new_drop(int32_t Tag, TSymbolKind Kind, TShiftState Keys) {
    // The vector holds pointers, not the symbols themselves: when it grows, the pointers move but
    // the symbols stay where they are, so an address returned earlier remains valid.
    static std::vector<std::unique_ptr<TSymbolDrop>> drops;
    drops.push_back(std::make_unique<TSymbolDrop>(TSymbolDrop{Tag, Kind, Keys}));
    return drops.back().get();
}
// Puts one space between entries, so "kopf" and "legend4" give "kopf legend4". An empty log gives
// an empty string, which the tests compare with "" to show that no recorder was asked.
std::string joined() {
    std::string s;
    for (const std::string& e : Log())
        s += (s.empty() ? "" : " ") + e;
    return s;
}

// Title block that writes down its calls instead of drawing. The paper overload of Draw also keeps
// its arguments for later checks; the screen overload notes the same word "kopf" and keeps
// nothing, so tests of the arguments must draw on paper.
class RecKopf : public TKopf {
public:
    RecKopf() : TKopf("Kopf") {}
    void Draw(TCanvas& Canvas, TPoint APaperSize, const TRect& AMargin, const THeadInfo& Info) override {
        note("kopf");
        // The pen is read during the call, because the width the project sets for the title block
        // can be seen with certainty only at this moment.
        PenWidth = Canvas.Pen().Width;
        Paper = APaperSize;
        Mrg = AMargin;
        LastInfo = Info;
    }
    void Draw(TDirect2DCanvas&, TPoint, const TRect&, const THeadInfo&) override { note("kopf"); }
    void BDGListDraw(TCanvas&, const THeadInfo&, int32_t PageNo, TPoint Origin, int32_t Width) override {
        // The page number goes into the note, so a head for page 2 reads "head2" and cannot be
        // taken for the head of another page.
        note("head" + std::to_string(PageNo));
        HeadOrigin = Origin;
        HeadWidth = Width;
    }
    void BDGListDraw(TDirect2DCanvas& Canvas, const THeadInfo&, int32_t PageNo, float Width) override {
        note("head" + std::to_string(PageNo));
        HeadWidth = static_cast<int32_t>(Width);
        // The transform must be caught here: the project puts the old one back after the head
        // returns, and the translation could then no longer be seen.
        HeadTransform = Canvas.RenderTarget().GetTransform();
        // Thrown after the transform is recorded and before control returns to the project, so the
        // restoring of the transform has to work on the error path too.
        if (FailHead) throw Exception("Kopf");
    }
    void DrawVerzeichnisLogo(TCanvas&, const TRect&) override { note("logo"); }
    void DrawVerzeichnisLogo(TDirect2DCanvas&, const TD2DRectF&) override { note("logo"); }
    // A fixed text that the log-sheet test finds again as the second title line handed to the
    // sheet.
    QString GetLogFormText(TBoreholeType) const override { return "Schichtenverzeichnis"; }

    // Starts at -1, a width no test sets, so a title block that was not drawn on paper cannot pass
    // for one drawn with the right pen.
    int32_t PenWidth = -1;
    TPoint Paper;
    TRect Mrg;
    THeadInfo LastInfo;
    TPoint HeadOrigin;
    int32_t HeadWidth = 0;
    TD2DMatrix3x2F HeadTransform;
    bool FailHead = false;
};

// Log sheet that records its calls. Drawing the whole sheet notes "sheet", drawing one page notes
// the number as well, and the two hit tests use different words, so the log tells which way the
// project went.
class RecSheet : public TVerzeichnis {
public:
    void Draw(TCanvas&, const QString& Anlage, const QString& Projekt, const QString& Datum,
              const QString& Bericht, const QString& Az, const QString& TitleLine2,
              const QString& Auftraggeber) override {
        note("sheet");
        // Kept in the order of the parameters; the comparison in the log-sheet test depends on
        // this order.
        Texts = {Anlage, Projekt, Datum, Bericht, Az, TitleLine2, Auftraggeber};
        // Borehole and title block are read while drawing, which shows what the sheet was
        // connected to when it was asked and not what was set afterwards.
        SeenProfil = Profil();
        SeenHeader = Header();
    }
    void Draw(TDirect2DCanvas&, const QString&, const QString&, const QString&, const QString&,
              const QString&, const QString&, const QString&) override {
        note("sheet");
    }
    void DrawPage(TCanvas&, int32_t PageNr, const QString&, const QString&, const QString&, const QString&,
                  const QString&, const QString&, const QString&) override {
        note("sheet" + std::to_string(PageNr));
    }
    TCursorPos IsHit(TPoint Pos) override {
        note("sheet-hit");
        HitPos = Pos;
        // Sampled inside the hit test: the handler has to be in place before the sheet is asked,
        // so looking at it after the call would prove less.
        FileChangeSet = static_cast<bool>(OnFileChange());
        return cpInLayer;
    }
    TCursorPos D2IsHit(TPoint Pos) override {
        note("sheet-d2hit");
        HitPos = Pos;
        return cpInLayer;
    }
    QStringList Texts;
    TProfil* SeenProfil = nullptr;
    TKopf* SeenHeader = nullptr;
    TPoint HitPos;
    bool FileChangeSet = false;
};

// Legend that notes the page it draws. Paper drawing and page printing both give "legend" with a
// number, the screen gives the bare word.
class RecLegend : public TLegend {
public:
    using TLegend::TLegend;
    // A fixed count, independent of the legend's content, so that pages 2, 3 and 4 used by the
    // page test lie within it although the legend has no entries.
    int32_t GetPageCount() override { return 9; }
    // Notes the current page of the legend, as this overload is given no page number.
    void Draw(TCanvas&) override { note("legend" + std::to_string(Page())); }
    // The parameter hides the method Page() here, so the note holds the page asked for. That lets
    // the test tell a printed page from the current page, which must stay as it was.
    void DrawPage(TCanvas&, int32_t Page) override { note("legend" + std::to_string(Page)); }
    void Draw(TDirect2DCanvas&) override { note("legend"); }
    void DrawToDWG(TCanvas*, IAcadApplication&) override { note("legend-dwg"); }
};

class RecMap : public TMap {
public:
    using TMap::TMap;
    void Draw(TCanvas&) override { note("map"); }
    void Draw(TDirect2DCanvas&) override { note("map"); }
    void DrawToMeta(TCanvas&) override { note("map-meta"); }
};

// Cross-section that records its calls and owns one soil body for the drop tests. Its answer
// cpInSpecial differs from those of the borehole and the drawing, so a hit test sent to the wrong
// object shows in the result.
class RecSection : public TSchnitt {
public:
    void Draw(TCanvas&) override { note("section"); }
    void Draw(TDirect2DCanvas&) override { note("section"); }
    void DrawToMeta(TCanvas&) override { note("section-meta"); }
    TCursorPos IsHit(TCanvas*, TPoint, TRect&) override {
        note("section-hit");
        return cpInSpecial;
    }
    /// One soil body covering BodyArea.
    TSoilPolygon* SoilPolygonAt(TPoint P) override { return PtInRect(BodyArea, P) ? &Body : nullptr; }
    TSoilPolygon Body;
    // A drop at (150, 150) meets the body, one at (250, 150) misses it because 250 lies beyond the
    // right edge at 200.
    TRect BodyArea{100, 100, 200, 200};
};

class RecDrawing : public TDrawing {
public:
    void Draw(TCanvas&) override { note("drawing"); }
    void Draw(TDirect2DCanvas&) override { note("drawing"); }
    TCursorPos IsHit(TCanvas*, TPoint, TRect&) override {
        note("drawing-hit");
        return cpInProfil;
    }
};

// Borehole that records its calls. Its well, from Ausbau(), is not a recorder and leaves no note
// when it draws itself.
class RecProfil : public TProfil {
public:
    using TProfil::TProfil;
    void Draw(TCanvas&) override { note("profil"); }
    void Draw(TDirect2DCanvas&) override { note("profil"); }
    void DrawAusbau(TCanvas&) override { note("ausbau"); }
    void DrawToMeta(TCanvas&) override { note("profil-meta"); }
    void DrawToDWG(TCanvas*, IAcadApplication&) override { note("profil-dwg"); }
    TCursorPos IsHit(TCanvas*, TPoint, TRect& R) override {
        note("profil-hit");
        // A rectangle with four different numbers, so that the test notices if the project drops
        // it or mixes up its sides on the way to the caller.
        R = TRect{1, 2, 3, 4};
        return HitAnswer;
    }
    // Set by the drop tests to pretend that the pointer is over a layer or elsewhere in the
    // borehole.
    TCursorPos HitAnswer = cpInLayer;
};

class TestProject : public TProject {
public:
    // The method is const, so Kopf is const inside it, while the interface wants a pointer that
    // can be written through. The cast is well defined because the tests create the project itself
    // as a non-const object.
    TKopf* GetKopf() const override { return const_cast<RecKopf*>(&Kopf); }
    RecKopf Kopf;
};

/// A project whose view objects record what they are asked.
class ProjectViewsTest : public test::BoreholeTest {
protected:
    // Builds a project in which the object behind each view is a recorder, apart from the well.
    // The values set at the end are the ones the tests expect to find again in the title block and
    // on the log sheet.
    void SetUp() override {
        BoreholeTest::SetUp();
        Log().clear();
        proj = std::make_unique<TestProject>();
        // The project takes ownership through the reset below; the raw pointer kept in the fixture
        // is for looking only and must not be deleted or used after TearDown.
        sheet = new RecSheet;
        proj->Verzeichnis.reset(sheet);
        legend = new RecLegend(proj.get());
        proj->Legend.reset(legend);
        map = new RecMap(proj.get(), &proj->CrossSections());
        proj->Map.reset(map);
        section = new RecSection;
        proj->CrossSections().Add(section);
        // Being in the collection is not enough for the tests: the view works on the current
        // section, so it is chosen here as well. The drawing below is handled the same way.
        proj->SetSchnitt(section);
        drawing = new RecDrawing;
        proj->DrawingColl().Add(drawing);
        proj->SetDrawing(drawing);
        profil = new RecProfil(&proj->BigFont, &proj->NormalFont);
        profil->SetName("B 7");
        // Differs on purpose from the enclosure a test sets with SetAnlage, since the log sheet
        // shows this one and the borehole view the other.
        profil->SetEnclosureForm("Anlage 3.1");
        proj->SetActiv(profil);
        proj->Client = "Stadt Nordheim";
        proj->SetAZ("Az 17");
        proj->SetName("Baugebiet Süd");
    }
    void TearDown() override {
        // The project goes first, while what the base fixture has set up still stands. After this
        // line the raw pointers of the fixture may no longer be used.
        proj.reset();
        BoreholeTest::TearDown();
    }

    /// Draws the current view on a paper canvas over a small picture.
    void drawPaper() {
        // The image is declared before the canvas that paints on it, so it is destroyed after it.
        // Keep this order.
        QImage img(200, 200, QImage::Format_RGB32);
        TPainterCanvas c(&img);
        proj->Draw(c);
    }
    void drawScreen() {
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        TDirect2DCanvas c(&img);
        // Direct2D drawing has to stand between BeginDraw and EndDraw, so the project is called
        // inside the pair.
        c.BeginDraw();
        proj->Draw(c);
        c.EndDraw();
    }

    std::unique_ptr<TestProject> proj;
    RecSheet* sheet = nullptr;
    RecLegend* legend = nullptr;
    RecMap* map = nullptr;
    RecSection* section = nullptr;
    RecDrawing* drawing = nullptr;
    RecProfil* profil = nullptr;
};

TEST_F(ProjectViewsTest, EachViewHasItsPageSetup) {
    TAbstractProfil* well = profil->Ausbau();
    ASSERT_NE(well, nullptr);
    // The log sheet and the table share one page setup, so a change made in one of these views
    // shows in the other.
    const struct {
        TViewMode View;
        TPageSetup* Expected;
    } cases[] = {
        {vmProfil, profil->PageSetup()},       {vmAusbau, well->PageSetup()},
        {vmSchnitt, section->PageSetup()},     {vmLegende, proj->LegendPageSetUp()},
        {vmKarte, &map->PageSetup()},          {vmDrawing, drawing->PageSetup()},
        {vmVerzeichnis, proj->LogPageSetUp()}, {vmTable, proj->LogPageSetUp()},
    };
    for (const auto& c : cases) {
        proj->SetViewMode(c.View);
        ASSERT_NE(c.Expected, nullptr);
        // Compares addresses and not contents: the caller gets the document's own page setup, and
        // changes made through it reach the document.
        EXPECT_EQ(proj->PageSetup(), c.Expected) << int(c.View);
    }
    // the write accessors copy into the documents' own page setups
    TPageSetup ps;
    ps.SetOrientation(poLandscape);
    ps.SetMarginLeft(33);
    proj->SetLegendPageSetUp(ps);
    proj->SetLogPageSetUp(ps);
    EXPECT_EQ(proj->LegendPageSetUp()->MarginLeft(), 33);
    EXPECT_EQ(proj->LogPageSetUp()->Orientation(), poLandscape);
    // The project must not keep the address of the caller's object; here it is a local variable
    // that ends with the test.
    EXPECT_NE(proj->LogPageSetUp(), &ps);
}

TEST_F(ProjectViewsTest, TheLogSheetKeepsTheOrientationOfItsForm) {
    // the page buttons turn the log sheet's page only to the orientation its form is made for (the ISO
    // form landscape, the others portrait); the other views turn freely
    const int32_t saved = LayerListStyle;
    for (int32_t style : {0, 1, 2, 3}) {
        SCOPED_TRACE(style);
        // A global setting, which is why the old value is put back at the end of the test.
        LayerListStyle = style;
        const TPrinterOrientation form = style == 3 ? poLandscape : poPortrait;
        EXPECT_EQ(LogFormOrientation(style), form);
        for (TViewMode view : {vmVerzeichnis, vmTable}) {
            proj->SetViewMode(view);
            proj->LogPageSetUp()->SetOrientation(form);
            // The return value says whether the orientation is allowed, and a refused call changes
            // nothing. With style 3 the portrait button gives false and the sheet stays landscape,
            // then the landscape button gives true.
            EXPECT_EQ(proj->SetPagePortrait(), form == poPortrait);
            EXPECT_EQ(proj->LogPageSetUp()->Orientation(), form);
            EXPECT_EQ(proj->SetPageLandscape(), form == poLandscape);
            EXPECT_EQ(proj->LogPageSetUp()->Orientation(), form);
        }
        proj->SetViewMode(vmProfil);
        EXPECT_TRUE(proj->SetPageLandscape());
        EXPECT_EQ(profil->PageSetup()->Orientation(), poLandscape);
        // Besides checking the call, this turns the borehole's page back to portrait, so the next
        // style starts from the same state.
        EXPECT_TRUE(proj->SetPagePortrait());
    }
    // Reached even when a check above fails, because EXPECT macros report a failure and carry on.
    LayerListStyle = saved;
}

TEST_F(ProjectViewsTest, LandscapeA4SheetAndStatusText) {
    proj->SetViewMode(vmProfil);
    TPageSetup* ps = profil->PageSetup();
    ps->SetPaperSize(pdDINA4);
    // Margins are given in whole millimetres as left, top, right and bottom; Margin() returns them
    // in tenths, so 25 becomes 250.
    ps->SetMargin(TRect{25, 20, 18, 17});
    EXPECT_TRUE(proj->SetPageLandscape());
    EXPECT_EQ(ps->Orientation(), poLandscape);
    // A4 is 210 x 297 mm. Landscape exchanges the sides, and in tenths of a millimetre this gives
    // 2970 x 2100.
    EXPECT_EQ(proj->Sheet(), (TPoint{2970, 2100}));
    EXPECT_EQ(proj->Margin(), (TRect{250, 200, 180, 170}));
    EXPECT_EQ(proj->PageSetupText(),
              "<A href=\"PageSetup\">297 x 210 mm</A>  <A href=\"Portrait\"><IMG src=\"idx:5\"></A>  "
              "<A href=\"Landscape\"><IMG src=\"idx:4\"></A>");
    EXPECT_TRUE(proj->SetPagePortrait());
    EXPECT_EQ(proj->Sheet(), (TPoint{2100, 2970}));
    // margins from a damaged file saturate in tenths of a millimetre
    const int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    // The last two values lie on either side of the limit. Max / 10 is 214748364, and ten times
    // that, 2147483640, still fits. The bottom value is -214748365; ten times that is -2147483650,
    // just below the smallest int32, so it is held at Min.
    ps->SetMargin(TRect{Max, Min, Max / 10, -Max / 10 - 1});
    EXPECT_EQ(proj->Margin(), (TRect{Max, Min, Max / 10 * 10, Min}));
    // and so does a user paper size from a damaged file
    ps->SetSizeX(Max);
    ps->SetSizeY(Min);
    EXPECT_EQ(proj->Sheet(), (TPoint{Max, Min}));
    // The smallest width that no longer fits: 214748365 times ten is 2147483650, three more than
    // Max.
    ps->SetSizeX(Max / 10 + 1);
    ps->SetSizeY(210);
    EXPECT_TRUE(proj->SetPageLandscape());
    // The sides are exchanged here too: the height of 210 mm gives the 2100 across, and the width
    // held at Max stands as the height.
    EXPECT_EQ(proj->Sheet(), (TPoint{2100, Max}));
    EXPECT_TRUE(proj->SetPagePortrait());
    // headless: no page-setup dialog is registered
    EXPECT_FALSE(proj->PageSetupExecute());
}

TEST(ProjectViewsNoBorehole, NeutralValuesWithoutPageSetup) {
    // This test runs without the borehole fixture, so it resets the settings itself; otherwise
    // values left by an earlier test could leak in.
    ResetSettingsVariables();
    TProject p;
    ASSERT_EQ(p.Activ(), nullptr);
    for (TViewMode v : {vmProfil, vmVerzeichnis, vmLegende, vmKarte, vmDrawing}) {
        p.SetViewMode(v);
        EXPECT_EQ(p.PageSetup(), nullptr);
        // Without a page setup the sheet falls back to 100 x 100 tenths of a millimetre, not to
        // zero, while the margins are zero.
        EXPECT_EQ(p.Sheet(), (TPoint{100, 100}));
        EXPECT_EQ(p.Margin(), (TRect{0, 0, 0, 0}));
        EXPECT_TRUE(p.PageSetupText().isEmpty());
        EXPECT_FALSE(p.SetPagePortrait());
        EXPECT_FALSE(p.SetPageLandscape());
        EXPECT_FALSE(p.PageSetupExecute());
    }
    // drawing, hit tests and drops without a borehole do nothing and fail nothing
    p.SetViewMode(vmProfil);
    QImage img(50, 50, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    p.Draw(c);
    TRect r;
    EXPECT_EQ(p.IsHit(&c, TPoint{10, 10}, r), cpNone);
    // A soil symbol dragged with the left button is what the borehole view takes over a layer, so
    // the refusal below comes from the missing borehole and not from the kind of symbol.
    TSymbolDrop drop{5, skSoftrock, ssLeft};
    EXPECT_FALSE(p.AcceptDrop(&c, &drop, TPoint{10, 10}));
    // Called although AcceptDrop has just refused: the drop itself has to cope with a missing
    // borehole and may not rely on the earlier question.
    p.DropObject(&drop, TPoint{10, 10}, r);
    EXPECT_EQ(p.MetaWidth(), 0);
}

TEST_F(ProjectViewsTest, HeadInformationByView) {
    // The persons, dates and enclosures differ between borehole, project and section, so a value
    // taken from the wrong object shows up in the table below.
    profil->SetAnlage("Anlage 2.7");
    profil->SetBearbeiter("Bohrmeister");
    profil->SetDateText("03.03.2026");
    profil->SetBoreholeType(btTrailPit);
    proj->SetBearbeiter("Projektleiterin");
    proj->SetDateText("10.03.2026");
    section->SetName("Schnitt B");
    section->SetAnlage("Anlage 5");
    section->SetBearbeiter("Zeichnerin");
    section->SetDateText("11.03.2026");
    legend->SetAnlage("Anlage 9");
    map->SetName("Lageplan");
    map->SetAnlage("Anlage 1");
    drawing->SetName("Blatt 1");
    drawing->SetAnlage("Anlage 6");
    // Shows where each text comes from. The log sheet takes the enclosure from SetEnclosureForm,
    // the borehole and well views take the one from SetAnlage. Legend and table name the active
    // borehole but carry the project's person and date. The trial pit type appears for the
    // borehole and the log sheet, while the other views report btBorehole.
    const struct {
        TViewMode View;
        const char *Anlage, *Bohrung, *Bearbeiter, *Datum;
        TBoreholeType Type;
    } cases[] = {
        {vmProfil, "Anlage 2.7", "B 7", "Bohrmeister", "03.03.2026", btTrailPit},
        {vmVerzeichnis, "Anlage 3.1", "B 7", "Bohrmeister", "03.03.2026", btTrailPit},
        {vmAusbau, "Anlage 2.7", "B 7", "Bohrmeister", "03.03.2026", btBorehole},
        {vmSchnitt, "Anlage 5", "Schnitt B", "Zeichnerin", "11.03.2026", btBorehole},
        {vmLegende, "Anlage 9", "B 7", "Projektleiterin", "10.03.2026", btBorehole},
        {vmKarte, "Anlage 1", "Lageplan", "Projektleiterin", "10.03.2026", btBorehole},
        {vmDrawing, "Anlage 6", "Blatt 1", "Projektleiterin", "10.03.2026", btBorehole},
        {vmTable, "Anlage 2.7", "B 7", "Projektleiterin", "10.03.2026", btBorehole},
    };
    for (const auto& c : cases) {
        proj->SetViewMode(c.View);
        const THeadInfo info = proj->GetHeadInfo();
        EXPECT_EQ(info.Ansicht, c.View);
        EXPECT_EQ(info.Anlage, c.Anlage) << int(c.View);
        EXPECT_EQ(info.Bohrung, c.Bohrung) << int(c.View);
        EXPECT_EQ(info.Bearbeiter, c.Bearbeiter) << int(c.View);
        EXPECT_EQ(info.Datum, c.Datum) << int(c.View);
        EXPECT_EQ(info.BoreholeType, c.Type) << int(c.View);
        EXPECT_EQ(info.Projekt, "Baugebiet Süd");
        EXPECT_EQ(info.ProjektNr, "Az 17");
        EXPECT_EQ(info.Client, "Stadt Nordheim");
        EXPECT_TRUE(info.Blatt.isEmpty());
    }
}

TEST_F(ProjectViewsTest, PaperDrawingDispatchesByView) {
    // A width unlike the recorder's starting value of -1, so the check shows that the title block
    // is drawn with the pen from the settings.
    LineWidth = 7;
    // The expected strings fix the order too: the object of the view comes first and the title
    // block after it, but on the log sheet the logo comes before the sheet. The table view prints
    // the borehole.
    const struct {
        TViewMode View;
        const char* Expected;
    } cases[] = {
        {vmProfil, "profil kopf"},   {vmTable, "profil kopf"},      {vmAusbau, "ausbau kopf"},
        {vmSchnitt, "section kopf"}, {vmLegende, "legend1 kopf"},   {vmKarte, "map kopf"},
        {vmDrawing, "drawing kopf"}, {vmVerzeichnis, "logo sheet"},
    };
    for (const auto& c : cases) {
        proj->SetViewMode(c.View);
        Log().clear();
        // Reset for each view; otherwise the 7 left by the previous view would let a missing pen
        // width pass.
        proj->Kopf.PenWidth = -1;
        drawPaper();
        EXPECT_EQ(joined(), c.Expected) << int(c.View);
        // The log sheet uses the title block for its logo only and does not call Draw, so no pen
        // width is recorded there.
        if (c.View != vmVerzeichnis) EXPECT_EQ(proj->Kopf.PenWidth, 7) << int(c.View);
    }
    // the title block gets the sheet, the margins and the head information of the view
    proj->SetViewMode(vmSchnitt);
    section->SetName("Schnitt A-A");
    drawPaper();
    EXPECT_EQ(proj->Kopf.Paper, proj->Sheet());
    EXPECT_EQ(proj->Kopf.Mrg, proj->Margin());
    EXPECT_EQ(proj->Kopf.LastInfo.Bohrung, "Schnitt A-A");
    EXPECT_EQ(proj->Kopf.LastInfo.Ansicht, vmSchnitt);
}

TEST_F(ProjectViewsTest, ScreenDrawingDispatchesByView) {
    // The legend's note has no page number here because its screen overload records the bare word.
    const struct {
        TViewMode View;
        const char* Expected;
    } cases[] = {
        // the well draws itself (not the borehole), the table draws nothing but the title block
        {vmProfil, "profil kopf"},   {vmAusbau, "kopf"},
        {vmTable, "kopf"},           {vmSchnitt, "section kopf"},
        {vmLegende, "legend kopf"},  {vmKarte, "map kopf"},
        {vmDrawing, "drawing kopf"}, {vmVerzeichnis, "logo sheet"},
    };
    for (const auto& c : cases) {
        proj->SetViewMode(c.View);
        Log().clear();
        drawScreen();
        EXPECT_EQ(joined(), c.Expected) << int(c.View);
    }
}

TEST_F(ProjectViewsTest, LogSheetGetsBoreholeTitleBlockAndTexts) {
    proj->SetViewMode(vmVerzeichnis);
    proj->SetBericht("Bericht 4");
    proj->SetDateText("01.02.2026");
    drawPaper();
    EXPECT_EQ(sheet->SeenProfil, profil);
    EXPECT_EQ(sheet->SeenHeader, &proj->Kopf);
    // The enclosure is the borehole's form enclosure, the date and report come from the project,
    // and the sixth text is what the title block returned from GetLogFormText.
    EXPECT_EQ(sheet->Texts, (QStringList{"Anlage 3.1", "Baugebiet Süd", "01.02.2026", "Bericht 4", "Az 17",
                                         "Schichtenverzeichnis", "Stadt Nordheim"}));
}

TEST_F(ProjectViewsTest, LogSheetStepsByListStyle) {
    proj->SetViewMode(vmVerzeichnis);
    TPageSetup* ps = proj->LogPageSetUp();
    ps->SetPaperSize(pdDINA4);
    ps->SetOrientation(poPortrait);
    // These margins lead to the origin and width of the list head checked after the loop.
    ps->SetMargin(TRect{25, 20, 18, 17});
    QImage img(50, 50, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    const struct {
        int32_t Style;
        const char* Expected;
    } cases[] = {
        {0, "logo sheet1 logo sheet2 logo sheet5"},
        {1, "logo sheet1 logo sheet2 logo sheet5"},
        // BDG 2: the head holds the logo beside its title
        {2, "head1 sheet1 head2 sheet2 head5 sheet5"},
        // ISO form: the logo on page 1 only, also when later pages are printed
        {3, "logo sheet1 sheet2 sheet5"},
    };
    // Page 5 follows page 2 directly, which shows that the steps depend on the style and the page
    // number and not on the pages before having been drawn in sequence.
    for (const auto& k : cases) {
        LayerListStyle = k.Style;
        Log().clear();
        for (int32_t page : {1, 2, 5})
            proj->DrawPage(c, page);
        EXPECT_EQ(joined(), k.Expected) << k.Style;
    }
    // the style-2 head stands at the margins, as wide as the paper less the side margins
    EXPECT_EQ(proj->Kopf.HeadOrigin, (TPoint{250, 200}));
    // In tenths of a millimetre: 2100 less 250 on the left and 180 on the right leaves 1670.
    EXPECT_EQ(proj->Kopf.HeadWidth, 2100 - 250 - 180);
    // a damaged file's side margins at the far end of the range: the head stands at the far bound
    // and its width saturates instead of wrapping round
    LayerListStyle = 2;
    // Left and right are at the lower end of the range and top at the upper end; only the bottom
    // margin is an ordinary value.
    ps->SetMargin(TRect{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                        std::numeric_limits<int32_t>::min(), 17});
    proj->DrawPage(c, 1);
    EXPECT_EQ(proj->Kopf.HeadOrigin, (TPoint{-FarCoordinate, FarCoordinate}));
    // Taking away two hugely negative margins makes the width grow: 2100 + 2147483648 + 2147483648
    // is far above the int32 range, so it has to stop at the upper bound.
    EXPECT_EQ(proj->Kopf.HeadWidth, std::numeric_limits<int32_t>::max());
}

TEST_F(ProjectViewsTest, ScreenListHeadIsTranslatedAndTheTransformRestored) {
    proj->SetViewMode(vmVerzeichnis);
    LayerListStyle = 2;
    proj->LogPageSetUp()->SetMargin(TRect{25, 20, 18, 17});
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    TDirect2DCanvas c(&img);
    c.BeginDraw();
    // Starting from a shifted transform and not from the identity shows two things: the head's
    // translation is added to what was there, and afterwards exactly this transform returns
    // instead of a plain reset.
    const TD2DMatrix3x2F t0 = TD2DMatrix3x2F::Translation(5, 6);
    c.RenderTarget().SetTransform(t0);
    proj->Draw(c);
    // The left margin of 250 tenths, or 25 mm, is about 94.5 device-independent pixels and comes
    // on top of the existing shift of 5.
    EXPECT_FLOAT_EQ(proj->Kopf.HeadTransform._31, 5 + MM10ToDIP(250));
    EXPECT_FLOAT_EQ(proj->Kopf.HeadTransform._32, 6 + MM10ToDIP(200));
    EXPECT_FLOAT_EQ(c.RenderTarget().GetTransform()._31, 5);
    // a failing head leaves the transform as it was
    proj->Kopf.FailHead = true;
    // The exception must reach the caller, and the transform must be put back while it passes
    // through. EXPECT_THROW catches it, so EndDraw below is still reached.
    EXPECT_THROW(proj->Draw(c), Exception);
    EXPECT_FLOAT_EQ(c.RenderTarget().GetTransform()._31, 5);
    EXPECT_FLOAT_EQ(c.RenderTarget().GetTransform()._32, 6);
    c.EndDraw();
}

TEST_F(ProjectViewsTest, LegendPagesCarryTheTitleBlockAndKeepTheCurrentPage) {
    proj->SetViewMode(vmLegende);
    // A current page that is not printed below, so any change to it by the page printing is seen.
    legend->SetPage(2);
    QImage img(50, 50, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    proj->DrawPage(c, 4);
    proj->DrawPage(c, 3);
    // When pages are printed the title block comes before the legend, the reverse of the order in
    // which the whole view is drawn.
    EXPECT_EQ(joined(), "kopf legend4 kopf legend3");
    EXPECT_EQ(legend->Page(), 2);
    // the other views print no pages
    for (TViewMode v : {vmProfil, vmSchnitt, vmKarte, vmDrawing, vmTable}) {
        proj->SetViewMode(v);
        Log().clear();
        proj->DrawPage(c, 1);
        EXPECT_EQ(joined(), "") << int(v);
    }
}

TEST_F(ProjectViewsTest, MetafileDrawsTheObjectAloneWithoutTitleBlock) {
    QImage img(50, 50, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    // The well view exports through the borehole's metafile method. For the views with an empty
    // text no recorder may be asked, not even the title block.
    const struct {
        TViewMode View;
        const char* Expected;
    } cases[] = {{vmProfil, "profil-meta"},
                 {vmAusbau, "profil-meta"},
                 {vmSchnitt, "section-meta"},
                 {vmKarte, "map-meta"},
                 {vmLegende, ""},
                 {vmDrawing, ""},
                 {vmVerzeichnis, ""},
                 {vmTable, ""}};
    // Two different numbers, so an exchange of width and height would be noticed.
    map->SetWidth(1234);
    map->SetHeight(567);
    for (const auto& k : cases) {
        proj->SetViewMode(k.View);
        Log().clear();
        proj->DrawToMeta(c);
        EXPECT_EQ(joined(), k.Expected) << int(k.View);
    }
    proj->SetViewMode(vmKarte);
    EXPECT_EQ(proj->MetaWidth(), 1234);
    EXPECT_EQ(proj->MetaHeight(), 567);
    proj->SetViewMode(vmProfil);
    EXPECT_EQ(proj->MetaWidth(), profil->MetaWidth());
    proj->SetViewMode(vmLegende);
    // Views without a metafile report a size of zero.
    EXPECT_EQ(proj->MetaWidth(), 0);
    EXPECT_EQ(proj->MetaHeight(), 0);
}

TEST_F(ProjectViewsTest, HitTestsByView) {
    int updates = 0;
    proj->SetOnUpdateUI([&](TObject*) { ++updates; });
    profil->OnUpdateUI = nullptr; // a borehole that lost its handler gets it back after a hit test
    profil->Ausbau()->OnUpdateUI = nullptr;
    TRect r;
    proj->SetViewMode(vmProfil);
    EXPECT_EQ(proj->IsHit(nullptr, TPoint{10, 20}, r), cpInLayer);
    // The rectangle filled in by the borehole reaches the caller unchanged.
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_TRUE(static_cast<bool>(profil->OnUpdateUI));
    // The well needs its handler back as well; a hit test on the borehole restores both.
    EXPECT_TRUE(static_cast<bool>(profil->Ausbau()->OnUpdateUI));

    // Set on the project after the sheet was installed. The hit test has to pass it on before it
    // asks the sheet, which the recorder checks from inside the call.
    proj->OnFileChange = [](TObject*) {};
    proj->SetViewMode(vmVerzeichnis);
    EXPECT_EQ(proj->IsHit(nullptr, TPoint{10, 20}, r), cpInLayer);
    EXPECT_TRUE(sheet->FileChangeSet);
    EXPECT_EQ(sheet->HitPos, (TPoint{10, 20}));

    // Removes the notes of the two hit tests above, so the last check covers section, drawing and
    // legend alone.
    Log().clear();
    proj->SetViewMode(vmSchnitt);
    EXPECT_EQ(proj->IsHit(nullptr, TPoint{1, 1}, r), cpInSpecial);
    proj->SetViewMode(vmDrawing);
    EXPECT_EQ(proj->IsHit(nullptr, TPoint{1, 1}, r), cpInProfil);
    proj->SetViewMode(vmLegende);
    EXPECT_EQ(proj->IsHit(nullptr, TPoint{1, 1}, r), cpNone);
    // The legend view adds no note: it answers cpNone without asking an object.
    EXPECT_EQ(joined(), "section-hit drawing-hit");
}

TEST_F(ProjectViewsTest, OnlyTheLogSheetAnswersTheScreenHitTest) {
    TObject* hit = nullptr;
    for (TViewMode v : {vmProfil, vmAusbau, vmSchnitt, vmLegende, vmKarte, vmDrawing, vmTable}) {
        proj->SetViewMode(v);
        EXPECT_EQ(proj->D2IsHit(TD2DPoint2F{10, 10}, TD2DMatrix3x2F(), hit), cpNone) << int(v);
    }
    // The answer cpNone alone would not show that the objects were left in peace; the empty log
    // does.
    EXPECT_EQ(joined(), "");
    proj->SetViewMode(vmVerzeichnis);
    EXPECT_EQ(proj->D2IsHit(TD2DPoint2F{10.6f, 20.4f}, TD2DMatrix3x2F(), hit), cpInLayer);
    // The point is rounded to the nearest whole number, 10.6 to 11 and 20.4 to 20. Cutting off the
    // fraction would give 10 for the first.
    EXPECT_EQ(sheet->HitPos, (TPoint{11, 20}));
}

TEST_F(ProjectViewsTest, DropsAcceptedByViewAndKind) {
    QImage img(50, 50, QImage::Format_RGB32);
    TPainterCanvas c(&img);
    // In the borehole view two conditions must hold: a soil kind, which includes skUser1 but not
    // skUser2, and a hit inside a layer. The well view goes by the kind alone and accepts with
    // cpNone. Legend and drawing refuse even though the hit says layer.
    const struct {
        TViewMode View;
        TSymbolKind Kind;
        TCursorPos Hit;
        bool Accepted;
    } cases[] = {
        {vmProfil, skSoftrock, cpInLayer, true},
        {vmProfil, skHardrock, cpInLayer, true},
        {vmProfil, skUser1, cpInLayer, true},
        {vmProfil, skSoftrock, cpInProfil, false},
        {vmProfil, skAusbau, cpInLayer, false},
        {vmProfil, skUser2, cpInLayer, false},
        {vmAusbau, skAusbau, cpNone, true},
        {vmAusbau, skSoftrock, cpNone, false},
        // the section takes soil symbols where a soil body lies (the drop point is (150, 150))
        {vmSchnitt, skSoftrock, cpNone, true},
        {vmSchnitt, skUser1, cpNone, true},
        {vmSchnitt, skAusbau, cpNone, false},
        {vmLegende, skSoftrock, cpInLayer, false},
        {vmDrawing, skSoftrock, cpInLayer, false},
    };
    for (const auto& k : cases) {
        proj->SetViewMode(k.View);
        // Matters for the borehole view; the cases for well and section give cpNone to show that
        // their decision does not rest on it.
        profil->HitAnswer = k.Hit;
        const TSymbolDrop drop{5, k.Kind, ssLeft};
        EXPECT_EQ(proj->AcceptDrop(&c, &drop, TPoint{100, 100}), k.Accepted)
            << int(k.View) << " " << int(k.Kind);
    }
    proj->SetViewMode(vmSchnitt);
    const TSymbolDrop sand{5, skSoftrock, ssLeft};
    EXPECT_FALSE(proj->AcceptDrop(&c, &sand, TPoint{250, 150}));
    proj->SetViewMode(vmProfil);
    // The hit is set to a layer, so the refusal that follows can only come from the null symbol.
    profil->HitAnswer = cpInLayer;
    EXPECT_FALSE(proj->AcceptDrop(&c, nullptr, TPoint{150, 150}));

    // on the screen the target decides: a layer in the log, a soil body in the section
    TLayer layer(100, 0, 1);
    TSoilPolygon polygon;
    const TSymbolDrop soil{5, skSoftrock, ssLeft};
    const TSymbolDrop well{501, skAusbau, ssLeft};
    proj->SetViewMode(vmProfil);
    EXPECT_TRUE(proj->D2AcceptDrop(&soil, &layer));
    EXPECT_FALSE(proj->D2AcceptDrop(&soil, &polygon));
    EXPECT_FALSE(proj->D2AcceptDrop(&well, &layer));
    proj->SetViewMode(vmAusbau);
    // The well view needs no target under the pointer, so null is accepted.
    EXPECT_TRUE(proj->D2AcceptDrop(&well, nullptr));
    EXPECT_FALSE(proj->D2AcceptDrop(&soil, &layer));
    proj->SetViewMode(vmSchnitt);
    EXPECT_TRUE(proj->D2AcceptDrop(&soil, &polygon));
    // A layer counts as a target in the borehole view alone, just as a soil body counts in the
    // section alone. The calls with exchanged targets check both directions.
    EXPECT_FALSE(proj->D2AcceptDrop(&soil, &layer));
    EXPECT_FALSE(proj->D2AcceptDrop(&well, &polygon));
    proj->SetViewMode(vmKarte);
    EXPECT_FALSE(proj->D2AcceptDrop(&soil, &layer));
}

TEST_F(ProjectViewsTest, DroppedSymbolsReachLayerWellAndSoilBody) {
    // From here on the test follows this one layer: its first symbol is set on paper, its second
    // on the screen, and the first must survive to the end.
    TLayer* layer = addLayer(*profil, 0.0, 2.0, 5, -1, "Sand");
    profil->ResortLayers();
    // Ausbau() returns the abstract base class, but the fillings belong to TAusbau. The assertion
    // below stops the test if the well is of another type.
    TAusbau* well = dynamic_cast<TAusbau*>(profil->Ausbau());
    ASSERT_NE(well, nullptr);

    // paper: the current layer takes the symbol, R is its rectangle on the page
    proj->SetViewMode(vmProfil);
    profil->SetCurrent(layer);
    TRect r;
    // The keys choose the field of the layer: the left button alone sets HBA1, with Ctrl it sets
    // NBA1, and with Shift it sets HBA2, as the screen drop further down shows.
    proj->DropObject(new_drop(61, skSoftrock, ssLeft), TPoint{0, 0}, r);
    EXPECT_EQ(layer->HBA1(), 61);
    EXPECT_GT(r.Height(), 0);
    proj->DropObject(new_drop(10, skSoftrock, ssLeft | ssCtrl), TPoint{0, 0}, r);
    EXPECT_EQ(layer->NBA1(), 10);

    // paper: a well symbol becomes a filling at the depth of the drop point
    proj->SetViewMode(vmAusbau);
    const int32_t fillings = well->Fillings()->Count();
    // Lies 100 units below the text head of the borehole, so the point falls into the depth range
    // and not into the heading.
    const TPoint at{profil->Position().X + 10, profil->Position().Y + profil->TopTextHeight() + 100};
    proj->DropObject(new_drop(501, skAusbau, ssLeft), at, r);
    EXPECT_EQ(well->Fillings()->Count(), fillings + 1);
    // For a well symbol the rectangle handed back is that of the whole well and not of the new
    // filling.
    EXPECT_EQ(r, well->DrawRect());

    // screen: the well element at the world depth
    proj->D2DropObject(new_drop(503, skAusbau, ssLeft), nullptr, TD2DPoint2F{0, 3.5f});
    ASSERT_EQ(well->Fillings()->Count(), fillings + 2);
    // The fillings are searched for the depth, so the test does not depend on where in the list
    // the new one is placed.
    bool found = false;
    for (int32_t i = 0; i < well->Fillings()->Count(); ++i)
        found |= static_cast<TDrawItem*>(well->Fillings()->Items(i))->Depth() == 3.5;
    EXPECT_TRUE(found);

    // paper: the soil body under the drop point in the section
    proj->SetViewMode(vmSchnitt);
    // Emptied first, so that the rectangle left by the well drop cannot satisfy the check on the
    // soil body.
    r = TRect{};
    // With Shift held the symbol goes to the second pattern of the body, index 1. Without it, as
    // in the screen drop below, it goes to index 0.
    proj->DropObject(new_drop(10, skSoftrock, ssLeft | ssShift), TPoint{150, 150}, r);
    const int32_t second = section->Body.Pattern()[1].Pattern; // packed: copied before comparing
    EXPECT_EQ(second, 10);
    EXPECT_EQ(r, section->Body.DrawRect());

    // screen: layer and soil body by the keys held
    proj->SetViewMode(vmProfil);
    proj->D2DropObject(new_drop(7, skSoftrock, ssLeft | ssShift), layer, {});
    EXPECT_EQ(layer->HBA2(), 7);
    TSoilPolygon polygon;
    proj->SetViewMode(vmSchnitt);
    proj->D2DropObject(new_drop(9, skHardrock, ssLeft), &polygon, {});
    const int32_t pattern = polygon.Pattern()[0].Pattern; // a packed field: copied before comparing
    EXPECT_EQ(pattern, 9);
    // a layer is no target in the section view
    proj->D2DropObject(new_drop(3, skSoftrock, ssLeft), layer, {});
    // Still the 61 from the first drop: a drop on the wrong kind of target leaves the layer alone
    // and does not fail.
    EXPECT_EQ(layer->HBA1(), 61);
}

TEST_F(ProjectViewsTest, CadExportAddsTheTextStylesAndDispatches) {
    proj->BigFont.SetFontName("Times New Roman");
    // The three font heights are expected in the drawing divided by 1.8: 54 gives 30, 36 gives 20
    // and 45 gives 25.
    proj->BigFont.SetFontHeight(54);
    proj->BigFont.SetBold(true);
    proj->NormalFont.SetFontName("Arial");
    proj->NormalFont.SetFontHeight(36);
    FreeTextFontName = "Courier New";
    FreeTextFontHeight = 45;
    FreeTextFontItalic = true;
    const struct {
        TViewMode View;
        const char* Expected;
    } cases[] = {{vmProfil, "profil-dwg"}, {vmVerzeichnis, "profil-dwg"},
                 {vmTable, "profil-dwg"},  {vmLegende, "legend-dwg"},
                 {vmSchnitt, ""},          {vmKarte, ""},
                 {vmDrawing, ""}};
    for (const auto& k : cases) {
        // A new application and document for each view, so the text styles found afterwards come
        // from this export and not from the one before.
        IAcadApplication app;
        app.AddDocument();
        proj->SetViewMode(k.View);
        Log().clear();
        // The null canvas is enough here because the recorders do not use it.
        proj->DrawToDWG(nullptr, app);
        EXPECT_EQ(joined(), k.Expected) << int(k.View);
        // The styles are checked for every case in the table, also for section, map and drawing,
        // where no object is exported.
        IAcadTextStyles& styles = app.ActiveDocument().TextStyles();
        const IAcadTextStyle* main = styles.Find("MainFont");
        const IAcadTextStyle* prof = styles.Find("ProfilFont");
        const IAcadTextStyle* free = styles.Find("FreeTextFont");
        const IAcadTextStyle* group = styles.Find("SoilGroupFont");
        // Stops the test before the pointers are used, since Find may return null for a missing
        // style.
        ASSERT_TRUE(main && prof && free && group);
        EXPECT_EQ(main->TypeFace(), "Times New Roman");
        EXPECT_TRUE(main->Bold());
        EXPECT_DOUBLE_EQ(main->Height(), 30.0);
        EXPECT_DOUBLE_EQ(prof->Height(), 20.0);
        EXPECT_EQ(free->TypeFace(), "Courier New");
        EXPECT_TRUE(free->Italic());
        EXPECT_DOUBLE_EQ(free->Height(), 25.0);
        EXPECT_EQ(group->TypeFace(), "Arial");
        EXPECT_TRUE(group->Bold());
        EXPECT_FALSE(group->Italic());
        EXPECT_DOUBLE_EQ(group->Height(), 10.0);
    }
}

TEST_F(ProjectViewsTest, MiniMapMarkersAndFit) {
    // three boreholes: the active one red, the others blue, where the fitted map puts them
    auto* b2 = new RecProfil(&proj->BigFont, &proj->NormalFont);
    auto* b3 = new RecProfil(&proj->BigFont, &proj->NormalFont);
    proj->Add(b2);
    proj->Add(b3);
    // The boreholes span 200 m in x, from 100 to 300, but only 50 m in y, from 200 to 250.
    profil->SetX(100);
    profil->SetY(200);
    b2->SetX(300);
    b2->SetY(200);
    b3->SetX(200);
    b3->SetY(250);
    TMiniMap* mm = proj->Minimap();
    mm->SetPict(TD2DRectF{0, 0, 1000, 500});
    proj->AutoscaleMinimap();
    for (TProfil* p : {static_cast<TProfil*>(profil), static_cast<TProfil*>(b2), static_cast<TProfil*>(b3)}) {
        const TD2DPoint2F q = mm->WorldToPict({p->X(), p->Y()});
        // The fit leaves a border of 50 units on each side of the 1000 x 500 picture; half a unit
        // is allowed for rounding.
        EXPECT_GE(q.x, 50 - 0.5f);
        EXPECT_LE(q.x, 950 + 0.5f);
        EXPECT_GE(q.y, 50 - 0.5f);
        EXPECT_LE(q.y, 450 + 0.5f);
    }
    // the x range decides the scale: 200 m over 900 units
    EXPECT_NEAR(mm->Scale(), 200.0f / 900 * 10000, 0.1);

    QImage img(600, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The canvas lives in its own block, so it has finished with the image before the picture
        // is saved and its pixels are read.
        TPainterCanvas c(&img);
        c.SetMapMode(MM_ANISOTROPIC);
        // Two logical units make one pixel, so the 600 x 300 image covers 1200 x 600 units and has
        // room for the map at its offset of (100, 50).
        c.SetWindowExtEx(2, 2);
        c.SetViewportExtEx(1, 1);
        proj->DrawMinimap(TPoint{100, 50}, c);
    }
    test::SavePicture(img, "minimap");
    auto pixelAt = [&](TProfil* p) {
        const TD2DPoint2F q = mm->WorldToPict({p->X(), p->Y()});
        // Repeats the mapping of the canvas: add the offset, then halve. The active borehole lies
        // at x = 50 on the map, which gives pixel column (50 + 100) / 2 = 75.
        return img.pixel(int((q.x + 100) / 2), int((q.y + 50) / 2));
    };
    EXPECT_EQ(pixelAt(profil), qRgb(255, 0, 0));
    EXPECT_EQ(pixelAt(b2), qRgb(0, 0, 255));
    EXPECT_EQ(pixelAt(b3), qRgb(0, 0, 255));

    // Rechts/Hoch: the other pair of coordinates
    mm->SetCoordinateSystem(csRechtsHoch);
    // All three boreholes get the same point, so the extent to be fitted is zero in both
    // directions. The fit must still give a usable scale.
    profil->SetRechts(5000);
    profil->SetHoch(6000);
    b2->SetRechts(5000);
    b2->SetHoch(6000);
    b3->SetRechts(5000);
    b3->SetHoch(6000);
    proj->AutoscaleMinimap();
    const TD2DPoint2F centre = mm->WorldToPict({5000, 6000});
    // With no extent to spread out, the common point lands in the middle of the picture, at (500,
    // 250) of 1000 x 500.
    EXPECT_NEAR(centre.x, 500, 0.5);
    EXPECT_NEAR(centre.y, 250, 0.5);
}

} // namespace
} // namespace kv
