// What the user selects on the sheet is what the inspector shows, through the window: a free text of a
// drawing sheet (also where it lies over a placed log), its double click and "Eigenschaften"; a strata
// line and a soil body of a section; the stratigraphy column of a borehole.
#include "app/commands/edit_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/free_text.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/symbol_library_scope.h"
#include "support/test_support.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

using namespace kv;
using namespace kv::app;
using kv::test::DragWith;
using kv::test::SendMouse;

namespace {

class TRecordingMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrOk;
    }
    QStringList Texts;
};

class SheetItemPanels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<TRecordingMessages>()));
        SetProjectFactory({});
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->resize(1400, 1000);
        Form->show();
        QApplication::processEvents();
        ASSERT_TRUE(Form->Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD")));
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        SetProjectFactory({});
        Work.Restore();
    }

    TProject& doc() const { return *Form->Project()->Document(); }

    /// The drawing makes the shapes that the screen's hit tests use.
    void paint() {
        Form->PaintBoxD2->grab();
        QApplication::processEvents();
    }

    /// The first point of the paint box (on a grid of 3 pixels) where Hit holds; none when there is none.
    std::optional<QPointF> find(const std::function<bool(TD2DPoint2F)>& Hit) const {
        for (int y = 2; y < Form->PaintBoxD2->height(); y += 3)
            for (int x = 2; x < Form->PaintBoxD2->width(); x += 3)
                if (Hit({float(x), float(y)})) return QPointF(x, y);
        return std::nullopt;
    }

    /// A left click at At, the mouse moved there first.
    void clickAt(QPointF At) {
        SendMouse(Form->PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
        SendMouse(Form->PaintBoxD2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
        QApplication::processEvents();
    }

    /// Types Text into the inspector's editor of the item as a user does (a turn of the event loop
    /// between the keys), then Return.
    void typeInto(TInspectorItem* Item, const QString& Text) {
        auto* edit = qobject_cast<QLineEdit*>(Form->IBProp->Editor(Item));
        if (!edit) edit = Form->IBProp->Editor(Item) ? Form->IBProp->Editor(Item)->findChild<QLineEdit*>() : nullptr;
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : Text) {
            QTest::keyClicks(edit, QString(c));
            QApplication::processEvents();
        }
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
    kv::test::LibraryScope Library; ///< made before the window, put back after it is gone
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
};

} // namespace

TEST_F(SheetItemPanels, AFreeTextOnADrawingSheetIsSelectedEditedAndTakesTheClickOverALog) {
    TFrameForm& f = *Form;
    TProject& p = doc();
    ASSERT_GT(p.DrawingColl().Count(), 0);
    p.SetDrawing(static_cast<TDrawing*>(p.DrawingColl().Items(0)));
    f.SetViewMode(vmDrawing);
    TDrawing* sheet = p.Drawing();
    // a placed log, and a free text lying on it (drawn over it)
    TKVItem* log = nullptr;
    for (int32_t i = 0; i < sheet->Count() && !log; ++i)
        if (auto* item = sheet->PlacedItem(i); item && dynamic_cast<TProfil*>(item->ItemToDisplay())) log = item;
    ASSERT_NE(log, nullptr);
    const TRect r = log->DrawRect();
    auto* text = static_cast<TFreeText*>(p.AddDrawingSymbol(ssFreeText));
    ASSERT_NE(text, nullptr);
    text->SetText(QStringLiteral("Hinweis"));
    text->SetDrawRect(TRect{r.Left + 100, r.Top + 400, r.Left + 700, r.Top + 400});
    f.SetIsModified(false);
    paint();
    const TD2DMatrix3x2F& t = f.Transform;
    const std::optional<QPointF> on = find([&](TD2DPoint2F At) {
        TDrawItem* hit = nullptr;
        TDrawItem* placed = nullptr;
        return text->D2IsHit(At, t, hit) != cpNone && log->D2IsHit(At, t, placed) != cpNone;
    });
    ASSERT_TRUE(on) << "the text does not lie on the log";

    // a click selects the text over the log and shows its panels in the inspector
    clickAt(*on);
    EXPECT_EQ(sheet->CurItem, text);
    EXPECT_TRUE(f.IBProp->isVisible());
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Freier Text"));
    TInspectorItem* textItem = f.PropBar->Panel(0)->Item(0);
    EXPECT_EQ(textItem->Object, static_cast<void*>(static_cast<TObject*>(text)));
    EXPECT_FALSE(f.IsModified());
    // typed there, the text changes
    typeInto(textItem, QStringLiteral("Neu"));
    EXPECT_EQ(text->GetText(), QStringLiteral("Neu"));
    EXPECT_TRUE(f.IsModified());

    // "Eigenschaften" (menu and context menu) are offered for it and run the sheet's edit: its font
    // becomes the one of new free texts
    f.UpdateUI();
    EXPECT_TRUE(f.ActionActiveProperties->isEnabled());
    EXPECT_TRUE(f.ActionActiveItemProperties->isEnabled());
    const QString keepFont = FreeTextFontName;
    FreeTextFontName = QStringLiteral("nicht gesetzt");
    f.ActionActiveItemProperties->trigger();
    EXPECT_EQ(FreeTextFontName, text->FontText().FontName());
    FreeTextFontName = QStringLiteral("nicht gesetzt");
    f.ActionActiveProperties->trigger();
    EXPECT_EQ(FreeTextFontName, text->FontText().FontName());
    FreeTextFontName = keepFont;

    // a click beside every item shows the sheet's panels again, without the inspector
    const std::optional<QPointF> empty = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return sheet->D2IsHit(At, t, hit) == cpNone;
    });
    ASSERT_TRUE(empty);
    clickAt(*empty);
    EXPECT_EQ(sheet->CurItem, nullptr);
    EXPECT_FALSE(f.IBProp->isVisible());
    f.UpdateUI();
    EXPECT_FALSE(f.ActionActiveProperties->isEnabled());

    // a double click on the text selects it and opens the edit of its text (the window has the
    // keyboard, as the user's window has)
    QApplication::setActiveWindow(&f);
    paint();
    SendMouse(f.PaintBoxD2, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, *on);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, *on);
    QApplication::processEvents();
    EXPECT_EQ(sheet->CurItem, text);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Freier Text"));
    QWidget* editor = f.IBProp->Editor(f.PropBar->Panel(0)->Item(0));
    ASSERT_NE(editor, nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == editor || editor->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "no focus");
}

TEST_F(SheetItemPanels, AStrataLineAndASoilBodyOfASectionShowTheirOwnPanels) {
    TFrameForm& f = *Form;
    f.SetViewMode(vmSchnitt);
    paint();
    TSchnitt* section = doc().Schnitt();
    ASSERT_NE(section, nullptr);
    // a strata line drawn with three clicks and a double click
    f.mnuSchnittCSFreeLine1->trigger();
    const QPointF pts[] = {{200, 300}, {300, 320}, {400, 280}};
    for (const QPointF& at : pts)
        clickAt(at);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, pts[2]);
    auto* line = dynamic_cast<TRealPolyLine*>(section->CurItem);
    ASSERT_NE(line, nullptr);
    paint();
    const TD2DMatrix3x2F& t = f.Transform;
    const std::optional<QPointF> empty = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return section->D2IsHit(At, t, hit) == cpNone;
    });
    ASSERT_TRUE(empty);
    clickAt(*empty);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Profilschnitt"));

    // a click on the line shows its panel, and a name typed there names it
    paint();
    const std::optional<QPointF> onLine = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return section->D2IsHit(At, t, hit) == cpInSpecial && hit == line;
    });
    ASSERT_TRUE(onLine);
    clickAt(*onLine);
    EXPECT_EQ(section->CurItem, line);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Linie"));
    TInspectorItem* name = f.PropBar->Panel(0)->Item(0);
    EXPECT_EQ(name->Caption, QStringLiteral("Bezeichnung"));
    f.SetIsModified(false);
    typeInto(name, QStringLiteral("OK Ton"));
    EXPECT_EQ(line->Name(), QStringLiteral("OK Ton"));
    EXPECT_TRUE(f.IsModified());
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Linie"));

    // a soil body drawn the same way shows its own panel
    clickAt(*empty);
    f.mnuSchnittCSLayer1->trigger();
    const QPointF body[] = {{500, 300}, {650, 300}, {650, 420}, {500, 420}};
    for (const QPointF& at : body)
        clickAt(at);
    SendMouse(f.PaintBoxD2, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, body[3]);
    auto* soil = dynamic_cast<TSoilPolygon*>(section->CurItem);
    ASSERT_NE(soil, nullptr);
    clickAt(*empty);
    paint();
    const std::optional<QPointF> inBody = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return section->D2IsHit(At, t, hit) == cpInSpecial && hit == soil;
    });
    ASSERT_TRUE(inBody);
    clickAt(*inBody);
    EXPECT_EQ(f.PropBar->Panel(0)->Caption, QStringLiteral("Schicht (Schnitt)"));
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(soil)));
}

TEST_F(SheetItemPanels, AClickOnTheStratigraphyColumnSelectsTheColumn) {
    TFrameForm& f = *Form;
    f.SetViewMode(vmProfil);
    TProfil* b = doc().Activ();
    ASSERT_NE(b, nullptr);
    ASSERT_GT(b->NumLayers(), 0);
    b->SetShowStratigraphie(true);
    paint();
    const TD2DMatrix3x2F& t = f.Transform;
    const std::optional<QPointF> strat = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return b->D2IsHit(At, t, hit) == cpInStrat;
    });
    ASSERT_TRUE(strat);
    // a layer selected first
    const std::optional<QPointF> layer = find([&](TD2DPoint2F At) {
        TObject* hit = nullptr;
        return b->D2IsHit(At, t, hit) == cpInLayer;
    });
    ASSERT_TRUE(layer);
    clickAt(*layer);
    ASSERT_NE(b->ActivItem(), nullptr);

    clickAt(*strat);
    EXPECT_TRUE(b->StratMarked());
    EXPECT_FALSE(b->GetMarked());
    EXPECT_EQ(b->ActivItem(), nullptr);
    EXPECT_EQ(b->GetCurrent(), nullptr);
    // the inspector shows the borehole the column belongs to
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(b)));
}

TEST_F(SheetItemPanels, EveryElementOfAWellSketchShowsItsPanelsWhenClicked) {
    TFrameForm& f = *Form;
    f.NewProject();
    f.SetViewMode(vmAusbau);
    TProfil* b = doc().Activ();
    auto* well = static_cast<TAusbau*>(b->Ausbau());
    ASSERT_NE(well, nullptr);
    // side by side where they can: a bore, fillings, pipes and the fittings
    const struct {
        TAusbauSymbol Kind;
        double Depth;
    } kinds[] = {{asHole, 12.0},   {asTon, 2.0},     {asFilterkies, 12.0}, {asFullCasing, 6.0},
                 {asFilterCasing, 10.0}, {asKonus, 11.0}, {asPumpe, 8.0},     {asKappe, 0.0},
                 {asSEBA, 0.0},    {asWellHead, 0.0}, {asURohr, 4.0}};
    std::vector<std::pair<TAusbauSymbol, TDrawItem*>> made;
    for (const auto& k : kinds) {
        ASSERT_EQ(well->AddDrawItem(k.Kind, k.Depth, false), 1) << int(k.Kind);
        made.push_back({k.Kind, well->ActivItem()});
    }
    if (auto* filter = dynamic_cast<TCasingSymbol*>(made[4].second)) filter->SetSndDepth(6.0);
    well->ResortItems();
    well->UpdateFillings();
    well->UpdateItems();
    well->MarkAll(false);
    f.ShowProperties();
    paint();
    const TD2DMatrix3x2F& t = f.Transform;
    int clicked = 0;
    for (const auto& [kind, element] : made) {
        SCOPED_TRACE(int(kind));
        const std::optional<QPointF> at = find([&](TD2DPoint2F At) {
            TObject* hit = nullptr;
            return well->D2IsHit(At, t, hit) != cpNone && hit == element;
        });
        if (!at) continue; // wholly under another element
        clickAt(*at);
        ++clicked;
        EXPECT_EQ(well->ActivItem(), element);
        // the element's own panels, and its values in them
        bool shown = false;
        for (int32_t p = 0; p < f.PropBar->PanelCount() && !shown; ++p)
            if (f.PropBar->Panel(p)->Visible)
                for (int32_t i = 0; i < f.PropBar->Panel(p)->ItemCount() && !shown; ++i)
                    shown = f.PropBar->Panel(p)->Item(i)->Visible &&
                            f.PropBar->Panel(p)->Item(i)->Object == static_cast<void*>(static_cast<TObject*>(element));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(f.IBProp->isVisible());
        paint();
    }
    // all but those that lie wholly under others: the bore and the fillings around the pipes
    EXPECT_GE(clicked, int(made.size()) - 3);
}
