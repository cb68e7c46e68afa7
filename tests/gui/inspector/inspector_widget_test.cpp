// The inspector widget: one editor per item kind, hidden items left out, edits written into the model
// before the owner hears of them, and the widget following the model when the owner refills it.

#include "core/borehole/profil/borehole_fixture.h"
#include "core/column/column_fixture.h"
#include "core/column/layer.h"
#include "core/settings/choice_lists.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/inspector/inspector_widget.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

using namespace kv;
using namespace kv::gui;
using namespace Qt::StringLiterals;

namespace {

// Both events are delivered synchronously, so whatever the widget does on the key is done when
// press returns.
void press(QWidget* W, int Key) {
    QKeyEvent down(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(W, &down);
    QKeyEvent up(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(W, &up);
}

/// Types Text into a line edit in place of its content and presses Return.
void typeInto(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    // With everything selected, the first character replaces the old content. An empty Text would
    // therefore leave the content as it is.
    Edit->selectAll();
    for (QChar c : Text) {
        // A line edit inserts the text carried by the event, so key code 0 is enough for a
        // printable character.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Edit, &key);
    }
    // Return is what makes the line edit report the edit as finished.
    press(Edit, Qt::Key_Return);
}

// Returns the editor of an item as the wanted widget class. The editor may be that widget itself
// or a container around it, such as a line edit with a button beside it, so its children are
// searched second. On a mismatch the test is marked as failed with the item's caption, and null is
// returned.
template <class T> T* editorAs(const TInspectorWidget& W, const TInspectorItem* I) {
    T* e = qobject_cast<T*>(W.Editor(I));
    if (!e) e = W.Editor(I) ? W.Editor(I)->findChild<T*>() : nullptr;
    EXPECT_NE(e, nullptr) << I->Caption.toStdString();
    return e;
}

/// Every edit the owner hears of: caption and the value the item holds at that moment.
struct Recorder {
    // One entry for each finished edit, in order, for example "Allgemein/Sichtbar=0".
    QStringList Seen;
    void attach(TInspectorBar& Bar) {
        // The hook keeps a pointer to this recorder, so the recorder has to stay in place for as
        // long as the bar can report edits.
        Bar.OnEditDone = [this](TInspectorPanel* P, TInspectorItem* I) {
            // The value is read from the item and not from the editor, which is how the tests see
            // that the model was written before the owner was told. Booleans live in BoolValue,
            // the other kinds are recorded through TextValue.
            Seen << QStringLiteral("%1/%2=%3")
                        .arg(P ? P->Caption : u"?"_s, I->Caption,
                             I->PropertyType == ptBoolean ? QString::number(I->BoolValue) : I->TextValue);
        };
    }
};

// A bar with two visible panels and a hidden one, shown in a widget. The tests address items by
// position, in the order in which SetUp adds them: item(0, 2) is "Name" and item(0, 10) the hidden
// "Geheim". An item inserted in between shifts the numbers in the tests.
class InspectorWidget : public ::testing::Test {
protected:
    void SetUp() override {
        TInspectorPanel* p = bar.AddPanel();
        p->Caption = u"Allgemein"_s;
        // "12a" is no integer; the editor is expected to show it as it stands all the same.
        add(p, "Anzahl", "ganze Zahl", ptInteger, "12a");
        add(p, "Dicke", "", ptFloat, "0.75");
        add(p, "Name", "Bezeichnung des Objekts", ptText, "Pegel 1");
        add(p, "Schritte", "", ptIntSpin, "5");
        add(p, "Sichtbar", "", ptBoolean, "")->BoolValue = true;
        add(p, "Farbe", "", ptColor, "")->ColorValue = RGBColor(200, 30, 30);
        TInspectorItem* font = add(p, "Schrift", "", ptFont, "");
        font->FontValue = QFont(u"Arial"_s, 10);
        // "Lehm" is not among the three choices below, so this item starts with free text.
        TInspectorItem* values = add(p, "Bodenart", "", ptValues, "Lehm");
        for (const char* v : {"Sand", "Kies", "Ton"})
            values->Values.Add(QString::fromUtf8(v));
        // The empty string is a choice of its own at row 0, which puts the initial "+" at row 2.
        TInspectorItem* list = add(p, "Kalkgehalt", "", ptValuesList, "+");
        for (const char* v : {"", "0", "+", "++"})
            list->Values.Add(QString::fromUtf8(v));
        add(p, "Beschreibung", "", ptTextButton, "Sand,\r\nschwach kiesig");
        add(p, "Geheim", "", ptText, "versteckt")->Visible = false;
        TInspectorPanel* q = bar.AddPanel();
        q->Caption = u"Darstellung"_s;
        add(q, "Eigenschaften", "", ptPropButton, "3 Werte");
        add(q, "Speichern", "", ptButton, "Als Vorgabe speichern")->Level = 1;
        TInspectorPanel* hidden = bar.AddPanel();
        hidden->Caption = u"Versteckt"_s;
        hidden->Visible = false;
        add(hidden, "X", "", ptText, "x");
        // The recorder is attached before the widget gets the bar, so an edit wrongly reported
        // while the editors are being filled would be recorded too.
        rec.attach(bar);
        widget.resize(340, 560);
        widget.SetBar(&bar);
        widget.show();
    }

    // Returns the new item, so that the caller can set what the value string does not carry: a
    // boolean, a colour, a font or the list of choices.
    TInspectorItem* add(TInspectorPanel* P, const char* Caption, const char* Hint, TPropertyType Type,
                        const char* Value) {
        TInspectorItem* I = P->AddItem();
        I->Setup(QString::fromUtf8(Caption), QString::fromUtf8(Hint), QString::fromUtf8(Value), Type, nullptr,
                 true, 0);
        return I;
    }
    TInspectorItem* item(int P, int I) { return bar.Panel(P)->Item(I); }

    // Members are destroyed in reverse order, so the widget goes first, while the bar it points to
    // still exists.
    TInspectorBar bar;
    Recorder rec;
    TInspectorWidget widget;
};

TEST_F(InspectorWidget, ShowsEveryKindWithItsEditor) {
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 0))->text(), "12a");
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 1))->text(), "0.75");
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 2))->text(), "Pegel 1");
    EXPECT_EQ(editorAs<QSpinBox>(widget, item(0, 3))->value(), 5);
    EXPECT_TRUE(editorAs<QCheckBox>(widget, item(0, 4))->isChecked());
    EXPECT_EQ(editorAs<TColorButton>(widget, item(0, 5))->Color(), RGBColor(200, 30, 30));
    EXPECT_EQ(editorAs<QPushButton>(widget, item(0, 6))->text(), "Arial, 10 pt");
    auto* values = editorAs<QComboBox>(widget, item(0, 7));
    EXPECT_TRUE(values->isEditable());
    EXPECT_EQ(values->count(), 3);
    EXPECT_EQ(values->currentText(), "Lehm"); // free text beside the choices
    auto* list = editorAs<QComboBox>(widget, item(0, 8));
    // ptValuesList permits nothing but its choices, unlike ptValues above, which also takes free
    // text.
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 9))->text(), "Sand,\r\nschwach kiesig");
    // This editor is a container: the line edit shows the text and the button opens the multi-line
    // editor.
    EXPECT_NE(widget.Editor(item(0, 9))->findChild<QToolButton*>(), nullptr);
    EXPECT_EQ(widget.Editor(item(0, 10)), nullptr); // hidden item
    EXPECT_TRUE(editorAs<QLineEdit>(widget, item(1, 0))->isReadOnly());
    EXPECT_EQ(editorAs<QPushButton>(widget, item(1, 1))->text(), "Als Vorgabe speichern");
    EXPECT_EQ(widget.PanelHeader(2), nullptr); // hidden panel
    // A fatal check, because the next line dereferences the header.
    ASSERT_NE(widget.PanelHeader(0), nullptr);
    EXPECT_EQ(widget.PanelHeader(0)->text(), "Allgemein");
    // Hints are tool tips of the editor and its caption.
    EXPECT_EQ(widget.Editor(item(0, 2))->toolTip(), "Bezeichnung des Objekts");
    // The caption label is found by its text among all labels; the flag stays set once one label
    // matches in both text and tool tip.
    bool captionTip = false;
    for (QLabel* l : widget.findChildren<QLabel*>())
        captionTip |= l->text() == "Name" && l->toolTip() == "Bezeichnung des Objekts";
    EXPECT_TRUE(captionTip);

    const QImage img = widget.grab().toImage();
    test::SavePicture(img, u"inspector_kinds"_s);
    // The colour button shows its colour.
    QWidget* colour = widget.Editor(item(0, 5));
    // The picture covers the whole widget, so the button's rectangle is mapped into the widget's
    // coordinates and only pixels inside it are counted.
    const QRect r(colour->mapTo(&widget, QPoint(0, 0)), colour->size());
    EXPECT_GT(test::CountColor(img, qRgb(200, 30, 30), r), 100);
}

// The edits are made in the same order as the entries expected in rec.Seen, so a step that is
// moved or added here has to be moved or added there too.
TEST_F(InspectorWidget, FinishedEditsReachTheModelFirstAndThenTheOwner) {
    typeInto(editorAs<QLineEdit>(widget, item(0, 2)), u"Pegel 2"_s);
    EXPECT_EQ(item(0, 2)->TextValue, "Pegel 2");
    // Return again without a change is no new edit.
    press(widget.Editor(item(0, 2)), Qt::Key_Return);
    editorAs<QCheckBox>(widget, item(0, 4))->click();
    auto* list = editorAs<QComboBox>(widget, item(0, 8));
    list->setFocus();
    // Moves the list from row 2, "+", to row 3, "++". The change counts as a finished edit at
    // once, without Return.
    press(list, Qt::Key_Down);
    auto* spin = editorAs<QSpinBox>(widget, item(0, 3));
    // The keys go to the line edit inside the spin box, since that is the part that takes typed
    // text.
    typeInto(spin->findChild<QLineEdit*>(), u"8"_s);
    auto* values = editorAs<QComboBox>(widget, item(0, 7));
    typeInto(values->lineEdit(), u"Schluff"_s);
    values->setFocus();
    press(values, Qt::Key_Down); // from the free text to the first choice
    // Six entries for seven actions: the repeated Return on the unchanged name adds none.
    EXPECT_EQ(rec.Seen, QStringList({u"Allgemein/Name=Pegel 2"_s, u"Allgemein/Sichtbar=0"_s,
                                     u"Allgemein/Kalkgehalt=++"_s, u"Allgemein/Schritte=8"_s,
                                     u"Allgemein/Bodenart=Schluff"_s, u"Allgemein/Bodenart=Sand"_s}));
    EXPECT_FALSE(item(0, 4)->BoolValue);
    EXPECT_EQ(item(0, 8)->TextValue, "++");
    EXPECT_EQ(item(0, 3)->IntValue(), 8);
}

TEST_F(InspectorWidget, TextButtonsAndButtons) {
    QStringList clicked;
    bar.OnButtonClick = [&](TInspectorPanel*, TInspectorItem* I) { clicked << I->Caption; };
    // The multi-line editor: cancelled changes nothing; confirmed writes the text and finishes the edit.
    QString offered;
    bool confirm = false;
    // Stands in for the multi-line dialog. It changes Text even when it returns false, so the test
    // shows that the widget drops the text of a cancelled edit and does not merely receive an
    // unchanged one.
    widget.EditText = [&](QWidget*, const QString& Caption, QString& Text) {
        offered = Caption + u":"_s + Text;
        Text = u"Kies,\nsandig"_s;
        return confirm;
    };
    QToolButton* dots = widget.Editor(item(0, 9))->findChild<QToolButton*>();
    dots->click();
    EXPECT_EQ(offered, "Beschreibung:Sand,\r\nschwach kiesig");
    EXPECT_EQ(item(0, 9)->TextValue, "Sand,\r\nschwach kiesig");
    // The hook holds confirm by reference, so the next click on the same button is confirmed.
    confirm = true;
    dots->click();
    EXPECT_EQ(item(0, 9)->TextValue, "Kies,\nsandig");
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 9))->text(), "Kies,\nsandig");
    // Leaving the one-line field keeps the line breaks.
    QApplication::processEvents();
    press(editorAs<QLineEdit>(widget, item(0, 9)), Qt::Key_Return);
    EXPECT_EQ(item(0, 9)->TextValue, "Kies,\nsandig");
    // One entry only: neither the cancelled dialog nor the Return on unchanged text counts as an
    // edit.
    EXPECT_EQ(rec.Seen, QStringList({u"Allgemein/Beschreibung=Kies,\nsandig"_s}));

    // The small button of a ptPropButton and the whole ptButton both report through OnButtonClick,
    // not through OnEditDone.
    widget.Editor(item(1, 0))->findChild<QToolButton*>()->click();
    editorAs<QPushButton>(widget, item(1, 1))->click();
    EXPECT_EQ(clicked, QStringList({u"Eigenschaften"_s, u"Speichern"_s}));
}

TEST_F(InspectorWidget, FollowsTheModel) {
    // Kept to compare addresses later: the same pointer means that the editor was reused and not
    // rebuilt.
    QWidget* name = widget.Editor(item(0, 2));
    widget.SetPanelExpanded(1, false);
    // isVisibleTo asks whether the editor would show if the widget did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(widget.Editor(item(1, 0))->isVisibleTo(&widget));

    // New values only: the same editors show them.
    item(0, 2)->TextValue = u"Pegel 9"_s;
    item(0, 8)->TextValue = u"0"_s;
    // The values are written straight into the items; Changed then has the widget bring its
    // editors into line with them.
    bar.Changed();
    EXPECT_EQ(widget.Editor(item(0, 2)), name);
    EXPECT_EQ(editorAs<QLineEdit>(widget, item(0, 2))->text(), "Pegel 9");
    // "0" is row 1 of the choices, after the empty string.
    EXPECT_EQ(editorAs<QComboBox>(widget, item(0, 8))->currentIndex(), 1);
    EXPECT_TRUE(rec.Seen.isEmpty()); // showing values is no edit
    // A field whose value did not change keeps its selection (the user tabbed into it and types anew).
    QLineEdit* kind = editorAs<QComboBox>(widget, item(0, 7))->lineEdit();
    // Setting the text of a line edit clears its selection, even when the text is the same, so the
    // widget must leave unchanged fields alone.
    kind->selectAll();
    bar.Changed();
    EXPECT_EQ(kind->selectedText(), "Lehm");

    // Another set of items: new editors; the collapsed panel stays collapsed.
    auto* old = qobject_cast<QLineEdit*>(name);
    // One item goes and another comes, so this time the set of editors itself changes and not only
    // their values.
    item(0, 2)->Visible = false;
    item(0, 10)->Visible = true;
    bar.Changed();
    EXPECT_EQ(widget.Editor(item(0, 2)), nullptr);
    EXPECT_NE(widget.Editor(item(0, 10)), nullptr);
    EXPECT_FALSE(widget.PanelExpanded(1));
    EXPECT_FALSE(widget.Editor(item(1, 0))->isVisibleTo(&widget));
    // An editor of the old set that finishes late (it loses the focus as it goes) writes nothing.
    ASSERT_NE(old, nullptr);
    // The replaced editor can still be used here because Changed does not delete it on the spot.
    // It has to be cut off from the item, though, or this late signal would overwrite "Pegel 9".
    old->setText(u"veraltet"_s);
    emit old->editingFinished();
    EXPECT_EQ(item(0, 2)->TextValue, "Pegel 9");
    EXPECT_TRUE(rec.Seen.isEmpty());

    // Another bar: the first one is left alone.
    TInspectorBar other(1, 1);
    other.Panel(0)->Item(0)->Setup(u"Tiefe"_s, {}, u"1.0"_s, ptFloat, nullptr, true, 0);
    widget.SetBar(&other);
    // OnChanged is the widget's own hook in the bar. Were it left set, a later Changed on the
    // first bar would still reach a widget that now shows another one.
    EXPECT_FALSE(bar.OnChanged);
    EXPECT_NE(widget.Editor(other.Panel(0)->Item(0)), nullptr);
    EXPECT_EQ(widget.Editor(item(0, 0)), nullptr);
    // Also needed for lifetime: other is a local and is destroyed before the widget of the
    // fixture.
    widget.SetBar(nullptr);
    EXPECT_FALSE(other.OnChanged);
}

TEST_F(InspectorWidget, OneCaptionColumnAsWideAsTheWidestCaptionInTheWidgetsFont) {
    // every editor of both panels starts right of the widest caption
    auto column = [&] {
        // Measures the space between the widest caption and the left edge that the editors share.
        // With a widest caption of 90 and all editors starting at 98 the result is 8; editors that
        // start at different places give -1.
        int widest = 0;
        std::set<int> starts;
        for (QLabel* l : widget.findChildren<QLabel*>()) {
            // The buddy ties a caption to its editor. Labels without one are no captions, and rows
            // that are not visible do not count.
            if (!l->buddy() || !l->buddy()->isVisibleTo(&widget)) continue;
            widest = std::max(widest, l->sizeHint().width());
            // Taken relative to the label, so that rows of different panels can be compared.
            starts.insert(l->buddy()->x() - l->x());
        }
        return starts.size() == 1 ? *starts.begin() - widest : -1;
    };
    // Both panels have to be open, otherwise the rows of the second would be skipped by column.
    widget.SetPanelExpanded(1, true);
    QApplication::processEvents();
    const int gap = column();
    // This also fails for -1, that is, when the editors do not line up.
    EXPECT_GE(gap, 0);
    // the user makes the inspector's font larger (A+), then it shows another bar in that font
    QFont big = widget.font();
    big.setPointSize(big.pointSize() * 2);
    widget.resize(700, 900);
    widget.setFont(big);
    QApplication::processEvents();
    // The captions are now much wider; an equal gap means that the column was measured again in
    // the new font and did not keep its old width.
    EXPECT_EQ(column(), gap);
    // Dropping the bar and setting it again builds the rows from nothing in the large font,
    // whereas the check above covered rows that already existed.
    widget.SetBar(nullptr);
    widget.SetBar(&bar);
    QApplication::processEvents();
    EXPECT_EQ(column(), gap);
}

/// A long list of uncaptioned buttons, as the navigator shows its entries: the owner renames, hides and
/// adds entries and calls Changed() each time.
TEST(InspectorList, OnlyTheChangedEntriesAreMadeAnew) {
    // Enough entries to be taller than the 300 pixel window, so that there is something to scroll.
    constexpr int n = 60;
    TInspectorBar bar(1, n);
    // The name serves as both hint and value, so a renamed entry has to change its tool tip as
    // well as its text. Setup also makes a hidden item visible again, which the loop at the end
    // relies on.
    auto entry = [&](int I, const QString& Name) {
        bar.Panel(0)->Item(I)->Setup(QString(), Name, Name, ptButton, nullptr, true, 0);
    };
    for (int i = 0; i < n; ++i) entry(i, u"BK %1"_s.arg(i + 1));
    QStringList clicked;
    bar.OnButtonClick = [&](TInspectorPanel*, TInspectorItem* I) { clicked << I->TextValue; };
    TInspectorWidget widget;
    widget.resize(200, 300);
    widget.SetBar(&bar);
    widget.show();
    QApplication::processEvents();
    // Gives null for an entry without an editor, since qobject_cast passes null through.
    auto button = [&](int I) { return qobject_cast<QPushButton*>(widget.Editor(bar.Panel(0)->Item(I))); };
    std::vector<QPushButton*> before;
    for (int i = 0; i < n; ++i) before.push_back(button(i));
    widget.verticalScrollBar()->setValue(widget.verticalScrollBar()->maximum() / 2);
    const int scrolled = widget.verticalScrollBar()->value();
    // At position 0 the later comparison would hold even if the refresh had reset the scroll bar.
    ASSERT_GT(scrolled, 0);

    // one renamed, one hidden, one added
    QPointer<QPushButton> gone = button(20);
    // The three changes are made together and announced by a single Changed.
    entry(10, u"BK 11 neu"_s);
    bar.Panel(0)->Item(20)->Visible = false;
    TInspectorItem* added = bar.Panel(0)->AddItem();
    added->Setup(QString(), u"BK neu"_s, u"BK neu"_s, ptButton, nullptr, true, 0);
    bar.Changed();

    // The renamed entry 10 is included: it has to keep its button and only get a new text. Entry
    // 20 is left out because it is hidden and has no editor.
    for (int i = 0; i < n; ++i)
        if (i != 20) EXPECT_EQ(button(i), before[size_t(i)]) << i;
    EXPECT_EQ(button(10)->text(), "BK 11 neu");
    EXPECT_EQ(button(10)->toolTip(), "BK 11 neu");
    EXPECT_EQ(widget.Editor(bar.Panel(0)->Item(20)), nullptr);
    // The added entry follows the original ones, so its index is n, that is 60.
    ASSERT_NE(button(n), nullptr);
    EXPECT_EQ(button(n)->text(), "BK neu");
    EXPECT_TRUE(button(n)->isVisibleTo(&widget));
    // The layout has to run before scroll position and button coordinates are read.
    QApplication::processEvents();
    EXPECT_EQ(widget.verticalScrollBar()->value(), scrolled);
    // the hidden entry leaves no gap
    const int step = button(19)->y() - button(18)->y();
    EXPECT_GT(step, 0);
    // Entry 21 must follow 19 at one step; an empty row left for entry 20 would make it two.
    EXPECT_EQ(button(21)->y() - button(19)->y(), step);

    // the button of the hidden entry reports nothing and goes; the others click as before
    ASSERT_FALSE(gone.isNull());
    // The button still exists but must be disconnected by now, so this click may not appear in
    // clicked.
    emit gone->clicked();
    button(10)->click();
    button(n)->click();
    EXPECT_EQ(clicked, QStringList({u"BK 11 neu"_s, u"BK neu"_s}));
    // The processEvents above did not destroy the button, as the check for gone shows, so the
    // deferred deletions are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    // an entry hidden and shown again and again: one button an entry, the old ones gone
    for (int round = 0; round < 5; ++round) {
        // Each round removes the button with the first Changed and makes a new one with the
        // second. The last round is number 4, hence the text "BK 31 (4)" below.
        bar.Panel(0)->Item(30)->Visible = false;
        bar.Changed();
        entry(30, u"BK 31 (%1)"_s.arg(round));
        bar.Changed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // 60 entries plus the added one minus the hidden entry 20 make 60 again. A button left over
    // from any round would raise the number.
    EXPECT_EQ(widget.findChildren<QPushButton*>().size(), n);
    EXPECT_EQ(widget.findChildren<QLabel*>().size(), n);
    EXPECT_EQ(button(30)->text(), "BK 31 (4)");
}

/// The layer panel in the widget, read back by the owner after every edit, as the main window does.
class LayerInInspector : public test::ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        // The colour choices live in a list outside the fixture. It is filled before SetupPanel,
        // and its order matters: the key press in the tests moves from "braun" to "grau".
        ColorList.Clear();
        for (const char* c : {"braun", "grau", "gelb"})
            ColorList.Add(QString::fromUtf8(c));
        layer.SetSndDepth(0.4);
        layer.SetDepth(1.8);
        layer.SetHBA1(1);
        layer.SetNBA1(3);
        layer.SetName(u"Sand, schluffig"_s);
        layer.SetColor(u"braun"_s);
        layer.SetSoilGroup(u"SU"_s);
        bar.OnEditDone = [this](TInspectorPanel*, TInspectorItem* I) {
            // The item carries its owner as a general object pointer; dynamic_cast then checks
            // that it really is a TDrawItem.
            auto* obj = dynamic_cast<TDrawItem*>(static_cast<TObject*>(I->Object));
            ASSERT_EQ(obj, &layer);
            // ReadPanel takes the values from the bar, so the layer can only change if the widget
            // has written the item before calling this hook.
            obj->ReadPanel(&bar);
            ++edits;
        };
        layer.SetupPanel(&bar);
        widget.resize(360, 640);
        widget.SetBar(&bar);
        bar.Changed();
        widget.show();
    }
    void TearDown() override {
        // Empties the shared choice lists, so that the colours set above do not reach other tests.
        ClearChoiceLists();
        ColumnTest::TearDown();
    }

    TLayer layer{100, 0, 0};
    TInspectorBar bar{4, 14};
    TInspectorWidget widget;
    // Counts the calls of the hook, which lets a test tell a refused value from one that was
    // taken.
    int edits = 0;
};

TEST_F(LayerInInspector, EditsChangeTheLayer) {
    const QImage img = widget.grab().toImage();
    test::SavePicture(img, u"inspector_layer"_s);
    EXPECT_EQ(widget.PanelHeader(0)->text(), "Schichtbeschreibung");
    EXPECT_EQ(widget.PanelHeader(1)->text(), "Graphische Darstellung");
    EXPECT_EQ(widget.PanelHeader(3), nullptr);
    EXPECT_EQ(editorAs<QComboBox>(widget, bar.Panel(1)->Item(0))->currentText(), "Sand");

    typeInto(editorAs<QLineEdit>(widget, bar.Panel(0)->Item(0)), u"2.35"_s);
    EXPECT_DOUBLE_EQ(layer.Depth(), 2.35);
    auto* hba1 = editorAs<QComboBox>(widget, bar.Panel(1)->Item(0));
    hba1->setFocus();
    press(hba1, Qt::Key_Down); // the entry after "Sand": "Schluff"
    // The layer stores a code and not the row: "Sand" was 1 and the entry right after it is 3.
    EXPECT_EQ(layer.HBA1(), 3);
    EXPECT_EQ(layer.Name(), "Sand, schluffig");
    editorAs<QCheckBox>(widget, bar.Panel(1)->Item(1))->click();
    EXPECT_TRUE(layer.HBA1OnlyLeft());
    auto* colour = editorAs<QComboBox>(widget, bar.Panel(0)->Item(5));
    colour->setFocus();
    press(colour, Qt::Key_Down);
    EXPECT_EQ(layer.Color(), "grau");
    // Depth, soil, check box and colour: each edit is reported exactly once.
    EXPECT_EQ(edits, 4);

    // The owner shows the layer again after the edit: the widget keeps its editors and shows the values.
    QWidget* depthEditor = widget.Editor(bar.Panel(0)->Item(0));
    // The bar is filled again with the layer's own values, so the set of items is the same and the
    // editors can stay.
    layer.SetupPanel(&bar);
    bar.Changed();
    QApplication::processEvents();
    EXPECT_EQ(widget.Editor(bar.Panel(0)->Item(0)), depthEditor);
    EXPECT_EQ(editorAs<QLineEdit>(widget, bar.Panel(0)->Item(0))->text(), "2.35");
}

TEST_F(LayerInInspector, TheOwnerMayRefillTheBarWhileAnEditFinishes) {
    // An owner that shows another layer from within the end-of-edit hook: the editor that finished goes
    // only after its signal, and the widget then shows the other layer.
    TLayer other(100, 1.0, 3.0);
    other.SetName(u"Ton"_s);
    bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) {
        // The order matters: ReadPanel takes "Kies" into the layer before SetupPanel overwrites
        // the bar with the values of the other layer. The other way round the typed name would be
        // lost.
        layer.ReadPanel(&bar);
        other.SetupPanel(&bar);
        // Hiding an item changes the set of editors, so the widget has to remove one while the
        // signal of another is still being handled.
        bar.Panel(0)->Item(6)->Visible = false;
        bar.Changed();
        ++edits;
    };
    typeInto(editorAs<QLineEdit>(widget, bar.Panel(0)->Item(1)), u"Kies"_s);
    QApplication::processEvents();
    // Refilling the bar from within the hook must not count as an edit, or the hook would be
    // called again.
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(layer.Name(), "Kies");
    EXPECT_EQ(editorAs<QLineEdit>(widget, bar.Panel(0)->Item(1))->text(), "Ton");
    EXPECT_EQ(widget.Editor(bar.Panel(0)->Item(6)), nullptr);
}

} // namespace

/// A number typed into the inspector passes the number door of its item: what is no finite number
/// within the field's bounds is marked where it was typed, named, and changes nothing.
TEST_F(LayerInInspector, TypedNumbersPassTheDoorOfTheirField) {
    // Fetched once and used for all cases, which works because the widget keeps its editors as
    // long as the set of items stays the same.
    QLineEdit* depth = editorAs<QLineEdit>(widget, bar.Panel(0)->Item(0));
    // The cases run one after the other on the same layer. Comma and point both serve as decimal
    // separator, but "1.234,5" with both is refused. The final "4" follows refused values, so it
    // also shows that the mark disappears again.
    const struct {
        const char* Typed;
        double Depth; // NaN: refused
    } cases[] = {
        {"2,75", 2.75}, {"3.5", 3.5}, {"nan", NAN}, {"inf", NAN}, {"-inf", NAN}, {"1e300", NAN},
        {"$10", NAN},   {"acht", NAN}, {"1.234,5", NAN}, {"4", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A refused value is compared with what the previous case left behind: after "3.5" the
        // depth stays 3.5 until "4" is typed.
        const double before = layer.Depth();
        const int editsBefore = edits;
        typeInto(depth, QString::fromUtf8(c.Typed));
        // NaN is not equal to itself, so the marker in the table has to be tested with isnan.
        if (std::isnan(c.Depth)) {
            EXPECT_DOUBLE_EQ(layer.Depth(), before);
            EXPECT_EQ(edits, editsBefore) << "a refused value does not reach the layer";
            // The line edit carries the reason for a refusal in this property; it is empty while
            // the value is valid.
            const QString why = depth->property("invalidValue").toString();
            EXPECT_TRUE(why.contains(QStringLiteral("\"Tiefe [m]\""))) << why.toStdString();
        } else {
            EXPECT_DOUBLE_EQ(layer.Depth(), c.Depth);
            EXPECT_TRUE(depth->property("invalidValue").toString().isEmpty());
        }
    }
}

class BoreholeInInspector : public test::BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        borehole = sampleBorehole();
        borehole->SetProfilWidth(200);
        borehole->SetScale(100);
        borehole->SetX(10.5);
        // After each accepted edit the borehole reads the whole bar back, not only the item that
        // was edited.
        bar.OnEditDone = [this](TInspectorPanel*, TInspectorItem*) { borehole->ReadPanel(&bar); };
        borehole->SetupPanel(&bar, false);
        widget.resize(360, 900);
        widget.SetBar(&bar);
        bar.Changed();
        widget.show();
    }
    std::unique_ptr<TProfil> borehole;
    TInspectorBar bar{10, 40};
    TInspectorWidget widget;
};

TEST_F(BoreholeInInspector, SizesScaleAndCoordinatesAreTakenWithinTheirBounds) {
    struct TCase {
        // Position of the field in the bar. The cases depend on the order in which SetupPanel
        // fills it: {1, 4} is the width, {0, 6} the scale, {0, 8} the X coordinate and {0, 14} the
        // altitude.
        int Panel, Item;
        const char* Typed;
        bool Taken;
    };
    const TCase cases[] = {
        {1, 4, "2147483647", false}, {1, 4, "-2147483648", false}, {1, 4, "100001", false},
        {1, 4, "$10", false},        {1, 4, "1e3", false},         {1, 4, "100000", true},
        {1, 4, "35", true},          {0, 6, "0", false},           {0, 6, "2147483647", false},
        {0, 6, "250", true},         {0, 8, "nan", false},         {0, 8, "inf", false},
        {0, 8, "1e300", false},      {0, 8, "12,25", true},        {0, 14, "1e6", false},
        {0, 14, "-7,5", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " in " + bar.Panel(c.Panel)->Item(c.Item)->Caption.toStdString());
        // All four values are remembered, so that a refused input is shown to leave the
        // neighbouring fields alone as well as its own.
        const int32_t width = borehole->ProfilWidth(), scale = borehole->Scale();
        const double x = borehole->X(), nn = borehole->NNAltitude();
        auto* edit = editorAs<QLineEdit>(widget, bar.Panel(c.Panel)->Item(c.Item));
        typeInto(edit, QString::fromUtf8(c.Typed));
        const QString why = edit->property("invalidValue").toString();
        if (c.Taken) {
            // An accepted value has to clear the mark which a refused one before it left on the
            // same editor.
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        } else {
            EXPECT_TRUE(why.contains(bar.Panel(c.Panel)->Item(c.Item)->Caption)) << why.toStdString();
            EXPECT_EQ(borehole->ProfilWidth(), width);
            EXPECT_EQ(borehole->Scale(), scale);
            EXPECT_DOUBLE_EQ(borehole->X(), x);
            EXPECT_DOUBLE_EQ(borehole->NNAltitude(), nn);
        }
    }
    // The final values come from the last accepted input of each field. The width is stored as ten
    // times the typed number: 35 becomes 350.
    EXPECT_EQ(borehole->ProfilWidth(), 350);
    EXPECT_EQ(borehole->Scale(), 250);
    EXPECT_DOUBLE_EQ(borehole->X(), 12.25);
    EXPECT_DOUBLE_EQ(borehole->NNAltitude(), -7.5);
}
