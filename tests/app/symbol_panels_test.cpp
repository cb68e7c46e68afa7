// The items beside a borehole log in the main window: clicking one shows its own panel in the property
// inspector (never the panel of what was selected before), an edit there reaches the item, marks the
// project changed and is in the saved file; the free text's text button opens the text editor, and its
// button "als Vorgabe" makes its font the default without changing the document. A number typed into a
// field takes a point or a comma; one that does not convert is shown as such and changes nothing.
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/consistency_symbol.h"
#include "core/logsymbols/cored_symbol.h"
#include "core/logsymbols/density_symbol.h"
#include "core/logsymbols/dip_symbol.h"
#include "core/logsymbols/fractured_zone_symbol.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/spt_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/logsymbols/wet_zone_symbol.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/common/edit_text_dialog.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QtMath>
#include <QToolButton>
#include <gtest/gtest.h>
#include <QLineF>
#include <algorithm>
#include <map>

using namespace kv;
using namespace kv::app;

namespace {

// Test fixture that drives a real main window against a project file on disk. A test writes the
// file with saveProject, loads it with open, asks itemPoints where the items ended up and sends a
// press and release there with click. From then on it works through the window's PropBar and
// IBProp and checks the live items, the modified flag or the file read back. The order matters:
// open draws the page once, and without that drawing itemPoints has no shapes to hit. SetUp and
// TearDown swap the global symbol library and the message service around each test.
class SidePanels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        // The global is a plain pointer; Lib owns the list and keeps it alive until the fixture is
        // destroyed, which is after TearDown has put the old pointer back.
        SymbolLibrary = Lib.get();
        SetProjectFactory({});
    }
    // The window goes first, while the symbol library and the workplace it was built with are
    // still in place; only then are the globals restored.
    void TearDown() override {
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// A borehole "B 1" of three layers down to 6 m, its staff shown, with one item of every kind
    /// beside it, each at a depth of its own.
    QString saveProject() {
        TProject p;
        p.SetName(QStringLiteral("Seiten"));
        TProfil* b = p.CreateNewBoreHole();
        EXPECT_NE(b, nullptr);
        b->SetName(QStringLiteral("B 1"));
        // The layers touch: each top is the bottom of the one before, so the log has no gap from 0
        // to 6 m.
        for (auto [top, bottom] : {std::pair{0.0, 0.4}, {0.4, 2.5}, {2.5, 6.0}})
            b->Layers()->Add(new TLayer(b->Scale(), top, bottom));
        b->ResortLayers();
        b->SetShowRod(true);
        // Sets both depths after construction, so the values passed here are the ones that count,
        // and hands the raw pointer over to the borehole's list. What the second depth means
        // depends on the class: for the cored run it is the lower end (2.0 to 2.6), for the water
        // level the rise, for the sample its top.
        auto add = [b](std::unique_ptr<TSpecialSymbol> S, double Top, double Bottom) {
            S->SetDepth(Top);
            S->SetSndDepth(Bottom);
            b->SpSymbols()->Add(S.release());
        };
        add(TWaterlevelSymbol::CreateWithValues(0.5, 100, 300, 0), 0.5, -100);
        // This sample has no top of its own; the test of refused edits expects its second depth to
        // read NoSampleTop.
        add(TSampleSymbol::CreateWithValues(1.0, 100, 300, 0), 1.0, -100);
        add(TInklinSymbol::CreateWithValues(1.5, 100, 300, 0), 1.5, 0);
        add(TCored::CreateWithValues(2.0, 100, 20, 0), 2.0, 2.6);
        add(TConsistenceSymbol::CreateWithValues(2.8, 100, 30, 0), 2.8, 3.2);
        add(TDensitySymbol::CreateWithValues(3.4, 100, 30, 0), 3.4, 3.8);
        add(TSPTSymbol::CreateWithValues(4.0, 100, 100, 0), 4.0, 0);
        add(TWetSymbol::CreateWithValues(4.6, 100, 30, 0), 4.6, 4.9);
        add(TFracSymbol::CreateWithValues(5.1, 100, 30, 0), 5.1, 5.4);
        // The free text is placed by a position instead of a depth, so it bypasses add.
        auto text = std::make_unique<TFreeText>();
        text->SetText(QStringLiteral("Hinweis"));
        text->SetPosition({1200, 300});
        b->SpSymbols()->Add(text.release());
        // The symbols were appended one after the other; sort them and update the borehole's items
        // before the project is written.
        b->SpSymbols()->Resort();
        b->UpdateItems();
        const QString file = Dir.filePath(QStringLiteral("Seiten.KVD"));
        p.SaveToStream(file);
        return file;
    }

    // Returns a reference to the window held in Form, valid until TearDown or another call of
    // open. The symbol file chooser is replaced by one that returns an empty name, so no file
    // dialog can stop the test.
    TFrameForm& open(const QString& File) {
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        QApplication::processEvents();
        // EXPECT instead of ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(Form->Open(File));
        // a window tall enough for the whole log
        Form->resize(1200, 1800);
        // Shown and given its events first, so that the new size has reached the paint box before
        // it is drawn.
        Form->show();
        QApplication::processEvents();
        Form->PaintBoxD2->grab(); // the drawing makes the shapes the hit test uses
        return *Form;
    }

    /// A point on the screen over each item of the borehole, by class name: of the points of a grid
    /// that the window's hit test gives the item for, the one nearest to their middle.
    std::map<QString, QPointF> itemPoints(TFrameForm& F) {
        std::map<QString, std::vector<QPointF>> hits;
        const QSize size = F.PaintBoxD2->size();
        // The grid has a step of 4 pixels. An item smaller than that can slip between the points
        // and is then missing from the result, which callers must check before using a point.
        for (int y = 0; y < size.height(); y += 4)
            for (int x = 0; x < size.width(); x += 4) {
                const QPointF at(x, y);
                // The hit test wants device-independent coordinates, but the point kept is the
                // widget's own, since click needs that one.
                if (TObject* hit = F.Project()->HitTest(F.PaintBoxD2->DeviceToDIP(at), F.Transform))
                    hits[hit->ClassName()].push_back(at);
            }
        std::map<QString, QPointF> points;
        for (const auto& [name, list] : hits) {
            QPointF mid;
            for (const QPointF& p : list) mid += p / double(list.size());
            // The mean itself may lie off the item, for instance in a gap of its shape or under
            // another item, so a point that really hit is taken. With hits at x = 0, 4 and 40 the
            // mean is about 14.7 and the point at 4 is chosen.
            points[name] = *std::min_element(list.begin(), list.end(), [&](const QPointF& a, const QPointF& b) {
                return QLineF(a, mid).length() < QLineF(b, mid).length();
            });
        }
        return points;
    }

    // Calls the window's handlers directly instead of going through Qt's event delivery. The
    // release carries NoButton as its button state, as Qt reports the state after the event.
    // Callers process events afterwards, before they read the panel.
    static void click(TFrameForm& F, QPointF At) {
        QMouseEvent e(QEvent::MouseButtonPress, At, At, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        F.PaintBoxD2MouseDown(&e);
        QMouseEvent up(QEvent::MouseButtonRelease, At, At, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        F.PaintBoxD2MouseUp(&up);
    }

    // Declared first and therefore destroyed last, after Work, which was installed on this folder.
    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    TSymbolList* FOldLibrary = nullptr;
    kv::test::TTestWorkplace Work;
};

// All rows run in one window on one project, so each click also has to replace the panel left by
// the row before. The edits pile up in the document and are saved once at the end, then compared
// with a second copy loaded from the file.
TEST_F(SidePanels, EachItemShowsItsOwnPanelAndAnEditReachesTheFile) {
    const test::TFormatPin point; // the texts below are written with a decimal point
    const QString file = saveProject();
    TFrameForm& f = open(file);
    test::SavePicture(f.PaintBoxD2->grab().toImage(), "app_side_items");
    const std::map<QString, QPointF> points = itemPoints(f);

    // class, caption of panel 0, the item edited (panel, index) and the value entered
    const struct {
        const char* Class;
        const char* Caption;
        // Where the edited field sits. The caption is checked on panel 0 in each row, even where
        // the field is on panel 1, as for the two zones and the free text.
        int Panel, Item;
        // Must be spelled the way the panel itself writes the value, because the same text is
        // compared with what the panel shows after the edit.
        const char* Value;
    } rows[] = {
        {"TWaterlevelSymbol", "Wasserspiegel", 0, 3, "12.03.2024"},
        {"TSampleSymbol", "Probensymbol", 0, 3, "P 7"},
        {"TInklinSymbol", "Streichen und Fallen", 0, 1, "120"},
        {"TCored", "gekernte Strecke", 0, 1, "2.75"},
        {"TConsistenceSymbol", "Konsistenz", 0, 2, "steif"},
        {"TDensitySymbol", "Lagerungsdichte", 0, 2, "dicht"},
        {"TSPTSymbol", "SPT-Test", 0, 2, "14"},
        {"TWetSymbol", "Vernässungszone", 1, 0, "2.5"},
        {"TFracSymbol", "Klüftige Zone", 1, 0, "1.5"},
        {"TFreeText", "Freier Text", 1, 2, "62.5"},
        {"TStadiaRod", "Messlatte", 0, 1, "Lineal"},
    };
    QString previous;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Class);
        const auto at = points.find(QString::fromLatin1(row.Class));
        ASSERT_NE(at, points.end()) << "not found on the screen";
        click(f, at->second);
        QApplication::processEvents();
        TInspectorPanel* p0 = f.PropBar->Panel(0);
        ASSERT_TRUE(p0->Visible);
        EXPECT_EQ(p0->Caption, QString::fromUtf8(row.Caption));
        // Neighbouring rows have different captions, so an equal one would mean that the panel of
        // the previous item is still showing.
        EXPECT_NE(p0->Caption, previous);
        previous = p0->Caption;
        // the widget shows the item's editors
        TInspectorItem* it = f.PropBar->Panel(row.Panel)->Item(row.Item);
        ASSERT_TRUE(it->Visible);
        EXPECT_NE(f.IBProp->Editor(it), nullptr);

        // Cleared for each row; otherwise the flag set by the previous row would make the check
        // below pass without this edit doing anything.
        f.SetIsModified(false);
        it->TextValue = QString::fromUtf8(row.Value);
        // Setting the text alone only changes the inspector item; EditDone is the step that
        // carries it to the drawing item. Keyboard input is left to the other tests.
        f.PropBar->EditDone(it);
        QApplication::processEvents();
        EXPECT_TRUE(f.IsModified());
        // shown again from the item itself
        EXPECT_EQ(f.PropBar->Panel(0)->Caption, QString::fromUtf8(row.Caption));
        // Panel and item are looked up again instead of using the pointer from before the edit, so
        // the check concerns what is shown now.
        EXPECT_EQ(f.PropBar->Panel(row.Panel)->Item(row.Item)->TextValue, QString::fromUtf8(row.Value));
    }
    ASSERT_TRUE(f.Save());

    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    TProfil* b = saved.Project->Activ();
    ASSERT_NE(b, nullptr);
    std::map<QString, TDrawItem*> items;
    for (int32_t i = 0; i < b->SpSymbols()->Count(); ++i)
        items[b->SpSymbols()->DrawItem(i)->ClassName()] = b->SpSymbols()->DrawItem(i);
    // Nine symbols from add plus the free text; the staff is not in this list and is read through
    // MessLatte below. The check also guards the lookups that follow, since operator[] would
    // insert a null pointer for a missing class.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(dynamic_cast<TWaterlevelSymbol*>(items["TWaterlevelSymbol"])->DateText(), "12.03.2024");
    EXPECT_EQ(dynamic_cast<TSampleSymbol*>(items["TSampleSymbol"])->GetSampleNumber(), "P 7");
    // Typed in degrees but held in radians: 120 becomes about 2.0944, hence the tolerance.
    EXPECT_NEAR(dynamic_cast<TInklinSymbol*>(items["TInklinSymbol"])->Direction(), qDegreesToRadians(120.0), 1e-9);
    EXPECT_DOUBLE_EQ(items["TCored"]->GetSndDepth(), 2.75);
    EXPECT_EQ(dynamic_cast<TConsistenceSymbol*>(items["TConsistenceSymbol"])->Consistence(), ctSteif);
    EXPECT_EQ(dynamic_cast<TDensitySymbol*>(items["TDensitySymbol"])->Density(), dtDicht);
    EXPECT_EQ(dynamic_cast<TSPTSymbol*>(items["TSPTSymbol"])->GetBlows(1), 14);
    // The offsets and the text width are stored as whole numbers ten times the value typed: 2.5
    // gives 25, 1.5 gives 15 and 62.5 gives 625.
    EXPECT_EQ(dynamic_cast<TSpecialSymbol*>(items["TWetSymbol"])->XUserOffSet(), 25);
    EXPECT_EQ(dynamic_cast<TSpecialSymbol*>(items["TFracSymbol"])->XUserOffSet(), 15);
    EXPECT_EQ(items["TFreeText"]->Width(), 625);
    EXPECT_EQ(b->MessLatte()->RodType(), rtLineal);
}

// Covers both directions. The cored run gets a top of 3.0 below its lower end of 2.6, the
// consistency symbol a lower end of 2.0 above its top of 2.8, and the sample a top of 1.5 although
// it sits at 1.0.
TEST_F(SidePanels, AnEditThatPutsTheTopBelowTheBottomIsRefusedWithAMessage) {
    TFrameForm& f = open(saveProject());
    const std::map<QString, QPointF> points = itemPoints(f);
    auto* msgs = static_cast<THeadlessMessages*>(&Messages());
    // the item, which of its two fields is typed into, the text typed, and what its depths stay
    const struct {
        const char* Class;
        int Item;
        const char* Value;
        double Depth, SndDepth;
    } rows[] = {
        {"TSampleSymbol", 0, "1.5", 1.0, NoSampleTop}, // a top below the sample's depth
        {"TCored", 0, "3.0", 2.0, 2.6},
        {"TConsistenceSymbol", 1, "2.0", 2.8, 3.2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Class);
        const auto at = points.find(QString::fromLatin1(row.Class));
        ASSERT_NE(at, points.end()) << "not found on the screen";
        click(f, at->second);
        QApplication::processEvents();
        // The inspector item points to the live object of the open document, so the depths checked
        // below are the document's and not a copy held by the panel.
        auto* item = dynamic_cast<TDrawItem*>(static_cast<TObject*>(f.PropBar->Panel(0)->Item(0)->Object));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->ClassName(), QString::fromLatin1(row.Class));
        const QString before = f.PropBar->Panel(0)->Item(row.Item)->TextValue;
        // Emptied per row, so that the count of one below means exactly one message for this edit.
        msgs->Texts.clear();
        TInspectorItem* it = f.PropBar->Panel(0)->Item(row.Item);
        it->TextValue = QString::fromLatin1(row.Value);
        f.PropBar->EditDone(it);
        QApplication::processEvents();
        ASSERT_EQ(msgs->Texts.size(), 1);
        EXPECT_TRUE(msgs->Texts.first().contains(QStringLiteral("liegt tiefer als die Unterkante")))
            << msgs->Texts.first().toStdString();
        EXPECT_DOUBLE_EQ(item->GetDepth(), row.Depth);
        EXPECT_DOUBLE_EQ(item->GetSndDepth(), row.SndDepth);
        // the panel shows the item as it stayed
        EXPECT_EQ(f.PropBar->Panel(0)->Item(row.Item)->TextValue, before);
    }
}

TEST_F(SidePanels, AnEmptiedRiseOfAWaterLevelMeansNoRise) {
    TFrameForm& f = open(saveProject());
    const std::map<QString, QPointF> points = itemPoints(f);
    ASSERT_TRUE(points.count("TWaterlevelSymbol"));
    click(f, points.at("TWaterlevelSymbol"));
    QApplication::processEvents();
    auto* level = dynamic_cast<TWaterlevelSymbol*>(static_cast<TObject*>(f.PropBar->Panel(0)->Item(0)->Object));
    ASSERT_NE(level, nullptr);
    // Keyboard focus is only given inside the active window, so setFocus in the lambda depends on
    // this.
    QApplication::setActiveWindow(&f);
    // "Anstieg/Abfall von [m]", typed as a user does and taken with Return
    auto type = [&](const QString& Text) {
        TInspectorItem* it = f.PropBar->Panel(0)->Item(1);
        auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(it));
        // The cast gives this return the same type as the last one; a bare nullptr would break the
        // deduction of the lambda's return type.
        if (!edit) return static_cast<QLineEdit*>(nullptr);
        edit->setFocus();
        edit->selectAll();
        // keyClicks with an empty text presses nothing and would leave the old value selected but
        // intact, so Backspace removes it.
        if (Text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        // Fetched again after Return, since taking the value may refresh the panel; the caller
        // then looks at the editor now in use.
        return qobject_cast<QLineEdit*>(f.IBProp->Editor(f.PropBar->Panel(0)->Item(1)));
    };
    // Gives the level a rise first, so that emptying the field afterwards is a real change and has
    // to set the modified flag.
    ASSERT_NE(type(QStringLiteral("0,3")), nullptr);
    EXPECT_DOUBLE_EQ(level->GetSndDepth(), 0.3);
    f.SetIsModified(false);
    QLineEdit* edit = type(QString());
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(level->GetSndDepth(), NoWaterRise);
    // The field must stay blank and not show the number behind NoWaterRise.
    EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
    EXPECT_TRUE(f.IsModified());
}

TEST_F(SidePanels, TheFreeTextsButtonsEditItsTextAndMakeItsFontTheDefault) {
    const QString file = saveProject();
    TFrameForm& f = open(file);
    const std::map<QString, QPointF> points = itemPoints(f);
    ASSERT_TRUE(points.count("TFreeText"));
    click(f, points.at("TFreeText"));
    QApplication::processEvents();
    test::SavePicture(f.grab().toImage(), "app_free_text_panel");
    TInspectorItem* text = f.PropBar->Panel(0)->Item(0);
    ASSERT_EQ(text->PropertyType, ptTextButton);
    QWidget* editor = f.IBProp->Editor(text);
    ASSERT_NE(editor, nullptr);
    auto* button = editor->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    f.SetIsModified(false);
    bool seen = false;
    // Queued before the click because the click does not return while the modal dialog is open;
    // the dialog's own event loop runs this, fills in the text and presses OK. If another widget
    // or none is modal, seen stays false and the test fails below.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<gui::TEditTextDlg*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        d->Memo1->setPlainText("erste Zeile\nzweite Zeile");
        d->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(f.IsModified());

    // "als Vorgabe" makes the text's font the default of new texts; the document does not change
    TInspectorItem* font = f.PropBar->Panel(1)->Item(3);
    QFont times(QStringLiteral("Times New Roman"));
    times.setPointSize(14);
    font->FontValue = times;
    f.PropBar->EditDone(font);
    QApplication::processEvents();
    // The font edit above changes the document and sets the flag. It is cleared here so that the
    // check after ButtonClick speaks for the button alone.
    f.SetIsModified(false);
    TInspectorItem* asDefault = f.PropBar->Panel(1)->Item(4);
    ASSERT_EQ(asDefault->PropertyType, ptButton);
    f.PropBar->ButtonClick(asDefault);
    EXPECT_EQ(FreeTextFontName, "Times New Roman");
    EXPECT_FALSE(f.IsModified());

    // The flag is still cleared at this point, yet the file read back must hold the new text and
    // font.
    ASSERT_TRUE(f.Save());
    TProjectOpenResult saved = TProject::Open(file);
    ASSERT_EQ(saved.Status, lsOk);
    TProfil* b = saved.Project->Activ();
    // Without this the loop would pass silently if the saved borehole had no free text at all.
    bool found = false;
    for (int32_t i = 0; i < b->SpSymbols()->Count(); ++i)
        if (auto* t = dynamic_cast<TFreeText*>(b->SpSymbols()->DrawItem(i))) {
            found = true;
            // saved with the line break the paper drawing breaks at
            EXPECT_EQ(t->GetText(), "erste Zeile\r\nzweite Zeile");
            EXPECT_EQ(t->FontText().FontName(), "Times New Roman");
        }
    EXPECT_TRUE(found);
}

TEST_F(SidePanels, ANumberFieldTakesAPointOrACommaAndReportsWhatDoesNotConvert) {
    TFrameForm& f = open(saveProject());
    const std::map<QString, QPointF> points = itemPoints(f);
    ASSERT_TRUE(points.count("TCored"));
    click(f, points.at("TCored"));
    QApplication::processEvents();
    // Taken from the document's own list rather than from the panel, so the depths compared are
    // those that would be saved.
    TDrawItem* cored = nullptr;
    const TMySortList* items = f.Project()->Document()->Activ()->SpSymbols();
    for (int32_t i = 0; i < items->Count(); ++i)
        if (items->DrawItem(i)->ClassName() == "TCored") cored = items->DrawItem(i);
    ASSERT_NE(cored, nullptr);
    // the lower end of the cored run, typed as a user does
    auto type = [&](const QString& Text) {
        TInspectorItem* it = f.PropBar->Panel(0)->Item(1);
        EXPECT_EQ(it->PropertyType, ptFloat);
        auto* edit = qobject_cast<QLineEdit*>(f.IBProp->Editor(it));
        EXPECT_NE(edit, nullptr);
        // Returns the editor as it was before Return, which the refused inputs need: that same
        // field has to keep the wrong text and carry the mark.
        if (!edit) return static_cast<QLineEdit*>(nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        return edit;
    };
    // Each value differs from the one before (2.6, then 2.75, 2.85, 2.9), so the flag has to be
    // set every time. The last one also shows that blanks around the number are ignored.
    for (const auto& [text, depth] : {std::pair{"2,75", 2.75}, {"2.85", 2.85}, {" 2,9 ", 2.9}}) {
        SCOPED_TRACE(text);
        f.SetIsModified(false);
        type(QString::fromLatin1(text));
        EXPECT_DOUBLE_EQ(cored->GetSndDepth(), depth);
        EXPECT_TRUE(f.IsModified());
    }
    // A stray letter, a thousands point together with a decimal comma, and a unit after the
    // number. None may be read in part, as 2.7 or 2.5 for example, so the depth stays at the 2.9
    // accepted last.
    for (const char* text : {"2,7x", "1.000,5", "2,5 m"}) {
        SCOPED_TRACE(text);
        f.SetIsModified(false);
        QLineEdit* edit = type(QString::fromLatin1(text));
        ASSERT_NE(edit, nullptr);
        EXPECT_DOUBLE_EQ(cored->GetSndDepth(), 2.9);
        EXPECT_FALSE(f.IsModified());
        // said at the field: the text typed stays, marked, with the message below it
        EXPECT_EQ(edit->text(), QString::fromLatin1(text));
        EXPECT_FALSE(edit->styleSheet().isEmpty());
        EXPECT_TRUE(QToolTip::isVisible());
        // Compared without outer blanks, so the message may quote the input trimmed.
        EXPECT_TRUE(QToolTip::text().contains(QString::fromLatin1(text).trimmed())) << QToolTip::text().toStdString();
    }
    // a good number again takes the mark away
    QLineEdit* edit = type(QStringLiteral("3,1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(cored->GetSndDepth(), 3.1);
    EXPECT_TRUE(f.IsModified());
    // The editor is looked up again, so the missing mark is checked on the field now shown and not
    // on one that may have been replaced.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f.IBProp->Editor(f.PropBar->Panel(0)->Item(1)))->styleSheet().isEmpty());
}

} // namespace
