// The main window's actions and menus for working on the sheet: the edit and insert commands, the
// context menu, the last-used pattern buttons and the keys. The commands themselves live in
// src/app/commands/.

#include "app/commands/edit_commands.h"
#include "app/commands/insert_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/overview_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/toolbar_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/last_used_patterns.h"
#include "core/column/layer.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/polylines.h"
#include "core/project/project.h"

#include "gui/common/typed_field.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/inspector.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

namespace kv::app {

namespace {

// Builds the sheet's actions, menus, labels and key filters once, then keeps their state in step
// with the view and the document. Rows of TInsertItem become actions whose Tag goes to
// FInsertCommands, while other actions call the edit, mouse, toolbar or settings commands.
// createSheetCommands has to run first, since updateSheetCommands and the popup methods work on
// the members it fills. updateSheetCommands sets the state of the shared actions, and the popup
// methods set that of the context menus from the view, the active borehole and the selection. Key
// presses take a separate path through two application-wide event filters, one of which ends in
// sheetKeyFilter.
struct TInsertItem {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    int Tag;
};

// the special symbols beside a log, by class number
const TInsertItem SymbolItems[12] = {
    {"mnuProfilSymbolWaterLevel", "Wasserstand", "Ctrl+W", 0},
    {"mnuProfilSymbolSamplingPoints", "Probe", "Ctrl+P", 1},
    {"mnuProfilSymbolStrikeandDip", "Einfallen", "Ctrl+E", 2},
    {"mnuProfilSymbolCoredzone", "Gekernte Strecke", "Ctrl+G", 3},
    {"mnuProfilSymbolConsistency", "Konsistenz", "Ctrl+K", 4},
    {"mnuProfilSymbolText", "Freier Text", "Ctrl+T", 5},
    {"mnuProfilSymbolSPTTest", "SPT Test", "", 6},
    {"mnuProfilSymbolWetzone", "Vernässungszone", "Ctrl+N", 7},
    {"mnuProfilSymbolFissuredRock", "Klüftigkeit", "Ctrl+L", 8},
    {"mnuProfilSymbolDensity", "Lagerungsdichte", "Ctrl+D", 9},
    {"ActionAddDiagram", "Diagramm...", "", 10},
    {"ActionAddWeathering", "Verwitterungsstufe", "", 11},
};

// the well-installation items; the backfill leaves Ctrl+F to the borehole search
const TInsertItem WellItems[6] = {
    {"mnuAusbauWellInstallationBoreholeSection1", "Bohrabschnitt", "Ctrl+B", 0},
    {"mnuAusbauWellInstallationBackFill1", "Bohrlochfüllung", "Ctrl+Shift+F", 1},
    {"mnuAusbauWellInstallationCasing1", "Rohre", "Ctrl+R", 4},
    {"mnuAusbauWellInstallationSpecialsymbols1", "Sonderzeichen", "", 7},
    {"SEBAKappe1", "Brunnenkappe", "", 15},
    {"Brunnenstube1", "Brunnenstube", "", 17},
};

/// Hands the application's key presses to the window first.
class TSheetKeyFilter : public QObject {
public:
    // The filter is a child of Parent and goes with it, so a callback that captures the parent
    // window does not outlast it.
    TSheetKeyFilter(QObject* Parent, std::function<bool(QObject*, QEvent*)> Filter)
        : QObject(Parent), FFilter(std::move(Filter)) {}
    // The type test comes first and short-circuits, so FFilter gets nothing but key events and may
    // cast them to QKeyEvent. A true result stops the event before the watched object sees it.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        return (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) &&
               FFilter(Watched, Event);
    }

private:
    std::function<bool(QObject*, QEvent*)> FFilter;
};

/// Before the program takes what the user does next (a key, a click, a drop), a change still pending
/// ends its undo step: the step of one command never takes in the next one's.
class TStepEnd : public QObject {
public:
    TStepEnd(QObject* Parent, std::function<void()> End) : QObject(Parent), FEnd(std::move(End)) {}
    // Returning false lets the event go on to its receiver; this filter just uses the moment
    // before. Qt can offer one press to several objects in turn, so FEnd has to bear being called
    // again when nothing is pending.
    bool eventFilter(QObject*, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Drop:
            FEnd();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> FEnd;
};

// The views in which symbols can be inserted. updateSheetCommands uses it to enable the symbol
// actions and ProfilPopupMenuPopup to show the free-text entry, so a view added here changes both.
bool symbolView(TViewMode V) {
    return V == vmProfil || V == vmAusbau || V == vmSchnitt || V == vmDrawing;
}

/// The inspector shows a layer's panels.
bool showsLayer(const TInspectorBar& Bar) {
    // Looks at the first item of the first panel and no further. A missing or hidden panel gives a
    // null item and so the answer false.
    const TInspectorPanel* panel = Bar.Panel(0);
    const TInspectorItem* item = panel && panel->Visible ? panel->Item(0) : nullptr;
    // The static_cast takes the pointer for a TObject without a test; it is the dynamic_cast that
    // finds out whether the object is a layer.
    return item && item->Object && dynamic_cast<TLayer*>(static_cast<TObject*>(item->Object));
}

} // namespace

// Runs once while the window is set up. The menus, the actions it relabels, FOverviewCommands and
// PaintBoxD2 have to exist already, as they are used here directly; the other command objects are
// reached from lambdas, when an action fires.
void TFrameForm::createSheetCommands() {
    // Makes an action owned by the window, with its object name and an optional shortcut. An empty
    // Shortcut sets none, which is how table rows with "" stay without a key.
    auto action = [this](const QString& Name, const QString& Text, const QString& Shortcut = {}) {
        auto* a = new QAction(Text, this);
        a->setObjectName(Name);
        if (!Shortcut.isEmpty()) a->setShortcut(QKeySequence(Shortcut));
        // the shortcuts work in every view whose menu holds the item
        addAction(a);
        return a;
    };
    // --- edit ---
    ActionEditUndo = action(QStringLiteral("ActionEditUndo"), QStringLiteral("Rückgängig"), QStringLiteral("Ctrl+Z"));
    // Stays off until updateSheetCommands finds a document and CanUndo() agrees.
    ActionEditUndo->setEnabled(false);
    FOverviewCommands->UndoAction = ActionEditUndo;
    ActionEditPaste->setText(QStringLiteral("E&infügen"));
    ActionEditDelete->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    // These actions exist already and do not come from the helper above, so they are added to the
    // window here to have their shortcuts work there too.
    for (QAction* a : {ActionEditCopy, ActionEditPaste, ActionEditDelete})
        addAction(a);
    // Both calls insert before ActionEditCopy, so their order gives the menu's order: undo,
    // separator, copy.
    EditMenu->insertAction(ActionEditCopy, ActionEditUndo);
    EditMenu->insertSeparator(ActionEditCopy);
    connect(ActionEditUndo, &QAction::triggered, this, [this] {
        // Drops the mouse state before the document changes under it. The order counts: first the
        // mouse, then the typed field, then the undo, and after it the views that show the result.
        FMouseCommands->Reset();
        // a field being typed in takes over what was typed first: undo takes back its edit whole
        gui::TTypedField::EndAll();
        FEditCommands->Undo();
        // the table shows the layers brought back (an import taken back, a layer restored)
        if (FProject && ViewMode() == vmTable) UpdateLayerGrid();
        // an open overview lists a borehole brought back
        FOverviewCommands->RefreshOverview();
    });
    connect(ActionEditCopy, &QAction::triggered, this, [this] { FEditCommands->Copy(); });
    connect(ActionEditPaste, &QAction::triggered, this, [this] {
        FMouseCommands->Reset();
        FEditCommands->Paste();
    });
    connect(ActionEditDelete, &QAction::triggered, this, [this] {
        FMouseCommands->Reset();
        FEditCommands->Delete();
    });
    connect(ActionInsertObject, &QAction::triggered, this, [this] { FEditCommands->InsertObject(); });
    // "&Eigenschaften": the legend's dialog, the borehole's or the section's properties
    ActionActiveProperties =
        action(QStringLiteral("ActionActiveProperties"), QStringLiteral("&Eigenschaften"), QStringLiteral("Alt+E"));
    EditMenu->addSeparator();
    EditMenu->addAction(ActionActiveProperties);
    connect(ActionActiveProperties, &QAction::triggered, this, [this] {
        FMouseCommands->Reset();
        FEditCommands->Properties();
    });
    ActionEditPasteSpecial->setText(QStringLiteral("I&nhalte einfügen..."));
    connect(ActionEditPasteSpecial, &QAction::triggered, this, [this] {
        FMouseCommands->Reset();
        FEditCommands->PasteSpecial();
    });

    // --- insert ---
    BtnAddBorehole->setText(QStringLiteral("&Neues Bohrprofil"));
    BtnAddLayer->setText(QStringLiteral("&Schicht"));
    BtnAddLayer->setToolTip(QStringLiteral("Neue Schicht erstellen"));
    BtnAddLayer->setStatusTip(QStringLiteral("Neue Schicht erstellen"));
    BtnAddLayer->setShortcut(QKeySequence(QStringLiteral("Alt+N")));
    addAction(BtnAddLayer);
    ActionDuplicateBorehole = action(QStringLiteral("ActionDuplicateBorehole"), QStringLiteral("Bohrung duplizieren"));
    connect(BtnAddBorehole, &QAction::triggered, this, [this] { FInsertCommands->NewBorehole(); });
    connect(ActionDuplicateBorehole, &QAction::triggered, this, [this] { FInsertCommands->DuplicateBorehole(); });
    connect(BtnAddLayer, &QAction::triggered, this, [this] { FInsertCommands->AddLayer(); });
    mnuProfilSymbol->insertAction(BtnAddLayer, ActionDuplicateBorehole);
    // ActionInsertObject is the fixed anchor from here on: what is inserted before it lines up in
    // the order of the calls, so the symbols, the blow-count diagram and their separators keep the
    // order of the code.
    mnuProfilSymbol->insertSeparator(ActionInsertObject);
    for (int i = 0; i < 12; ++i) {
        const TInsertItem& it = SymbolItems[i];
        // Captions hold umlauts and are read as UTF-8; the names and shortcuts are plain ASCII.
        QAction* a = action(QString::fromLatin1(it.Name), QString::fromUtf8(it.Caption), QString::fromLatin1(it.Shortcut));
        a->setData(it.Tag);
        if (it.Tag == 11) {
            a->setToolTip(QStringLiteral("Verwitterungsstufe nach ISO 14689-1"));
            a->setStatusTip(a->toolTip());
        }
        connect(a, &QAction::triggered, this, [this, tag = it.Tag] { FInsertCommands->AddSymbol(tag); });
        // Stored by row but later read by class number, as in SymbolActions[ssFreeText]. The rows
        // of SymbolItems therefore have to stay in the order of their tags, 0 to 11; moving one
        // would put the wrong action into the other menus.
        SymbolActions[i] = a;
        mnuProfilSymbol->insertAction(ActionInsertObject, a);
    }
    mnuProfilSymbol->insertSeparator(ActionInsertObject);
    mnuProfilBoreholePenetrationdiagram =
        action(QStringLiteral("mnuProfilBoreholePenetrationdiagram"), QStringLiteral("Schlagzahldiagramm"));
    mnuProfilSymbol->insertAction(ActionInsertObject, mnuProfilBoreholePenetrationdiagram);
    mnuProfilSymbol->insertSeparator(ActionInsertObject);
    connect(mnuProfilBoreholePenetrationdiagram, &QAction::triggered, this,
            [this] { FToolbarCommands->EditBlowCounts(); });
    // the overview of the layers beside the symbols' (Tag: the layers' overview)
    ActionLayerOverview =
        action(QStringLiteral("ActionLayerOverview"), QStringLiteral("Schichtübersicht..."));
    ActionLayerOverview->setData(int(otLayers));
    ViewMenu->insertAction(ActionViewGoogleMap, ActionLayerOverview);
    connect(ActionLayerOverview, &QAction::triggered, this, [this] { FToolbarCommands->LayerOverview(); });
    // The entry that was first before this block, used as the anchor for what goes above it. The
    // result is the six well items, the water level, the free text, a separator and then the old
    // entries. With an empty menu value(0) is null, and Qt then appends instead.
    QAction* wellFirst = mnuAusbauWellInstallation1->actions().value(0);
    for (int i = 0; i < 6; ++i) {
        const TInsertItem& it = WellItems[i];
        QAction* a = action(QString::fromLatin1(it.Name), QString::fromUtf8(it.Caption), QString::fromLatin1(it.Shortcut));
        a->setData(it.Tag);
        // Sends the tag, not the row: the third row, "Rohre", sits in WellActions[2] but calls
        // AddWellItem(4).
        connect(a, &QAction::triggered, this, [this, tag = it.Tag] { FInsertCommands->AddWellItem(tag); });
        WellActions[i] = a;
        mnuAusbauWellInstallation1->insertAction(wellFirst, a);
    }
    // the water level and the free text in the well, the free text in the section and on the sheet
    mnuAusbauWellInstallation1->insertActions(wellFirst, {SymbolActions[ssWaterlevel], SymbolActions[ssFreeText]});
    mnuAusbauWellInstallation1->insertSeparator(wellFirst);
    // The same QAction object stands in several menus, so updateSheetCommands enables or disables
    // it in one place for all of them.
    Pinboard2->insertAction(ActionInsertObject, SymbolActions[ssFreeText]);
    // lines (Tag 6) and soil bodies (Tag 3) drawn in a section
    mnuSchnittCSFreeLine1 = action(QStringLiteral("mnuSchnittCSFreeLine1"), QStringLiteral("Neue Linie"));
    mnuSchnittCSLayer1 = action(QStringLiteral("mnuSchnittCSLayer1"), QStringLiteral("Neue Schicht"));
    // These two are the context menu's twins of the actions above. They get neither an object name
    // nor a place on the window, and updateSheetCommands keeps their check marks equal to the
    // others'.
    NeueLinie1 = new QAction(QStringLiteral("Neue Linie"), this);
    NeueSchicht1 = new QAction(QStringLiteral("Neue Schicht"), this);
    // toggled, not triggered, so that the tool-bar button's accessibility "Toggle" starts them too;
    // updateSheetCommands sets them with their signals blocked
    for (QAction* a : {mnuSchnittCSFreeLine1, NeueLinie1})
        connect(a, &QAction::toggled, this, [this] { FMouseCommands->FreeLineClick(ltRealPolyline); });
    for (QAction* a : {mnuSchnittCSLayer1, NeueSchicht1})
        connect(a, &QAction::toggled, this, [this] { FMouseCommands->FreeLineClick(ltCrossLayer); });
    // An action that is not checkable does not emit toggled on a click, so without this the
    // connections above would not start a drawing.
    for (QAction* a : {mnuSchnittCSFreeLine1, mnuSchnittCSLayer1, NeueLinie1, NeueSchicht1})
        a->setCheckable(true);
    mnuSchnittCrossSection1->insertActions(ActionInsertObject, {mnuSchnittCSFreeLine1, mnuSchnittCSLayer1});
    mnuSchnittCrossSection1->insertAction(ActionInsertObject, SymbolActions[ssFreeText]);

    // --- the context menu ---
    ProfilPopupMenu = new QMenu(this);
    ProfilPopupMenu->setObjectName(QStringLiteral("ProfilPopupMenu"));
    PopupLegend = ProfilPopupMenu->addAction(QStringLiteral("&Legende..."));
    // the project menu's command: the inspector then shows the legend turned manual
    connect(PopupLegend, &QAction::triggered, this, [this] { FSettingsCommands->Legend(); });
    mnuKarteBoreholePenetrationDiagram = ProfilPopupMenu->addAction(QStringLiteral("Schlagzahldiagramm"));
    mnuKarteBoreholePenetrationDiagram->setObjectName(QStringLiteral("mnuKarteBoreholePenetrationDiagram"));
    connect(mnuKarteBoreholePenetrationDiagram, &QAction::triggered, this,
            [this] { FToolbarCommands->EditBlowCounts(); });
    PopupLayerNew = ProfilPopupMenu->addAction(QStringLiteral("Neue Schicht"));
    connect(PopupLayerNew, &QAction::triggered, this, [this] { FInsertCommands->AddLayer(); });
    static const char* const wellCaptions[4] = {"Neuer Bohrabschnitt...", "Neue Bohrlochfüllung...", "Neues Rohr...",
                                                "Neues Sonderzeichen..."};
    // Runs parallel to wellCaptions and repeats tags from WellItems: the third entry, "Neues
    // Rohr...", sends 4. Captions and tags have to be changed together.
    static const int wellTags[4] = {0, 1, 4, 7};
    for (int i = 0; i < 4; ++i) {
        PopupWell[i] = ProfilPopupMenu->addAction(QString::fromUtf8(wellCaptions[i]));
        connect(PopupWell[i], &QAction::triggered, this, [this, tag = wellTags[i]] { FInsertCommands->AddWellItem(tag); });
    }
    static const char* const symbolCaptions[4] = {"Neuer Wasserstand...", "Neue Probe ...", "Neue Konsistenz...",
                                                  "Neue Lagerungsdichte ..."};
    // Parallel to symbolCaptions. The water level has to stay at index 0, because
    // ProfilPopupMenuPopup shows that entry in one view more than the other three.
    static const int symbolTags[4] = {ssWaterlevel, ssSample, ssConsistence, ssDensity};
    for (int i = 0; i < 4; ++i) {
        PopupSymbols[i] = ProfilPopupMenu->addAction(QString::fromUtf8(symbolCaptions[i]));
        connect(PopupSymbols[i], &QAction::triggered, this, [this, tag = symbolTags[i]] { FInsertCommands->AddSymbol(tag); });
    }
    ProfilPopupMenu->addActions({NeueLinie1, NeueSchicht1});
    PopupFreeText = ProfilPopupMenu->addAction(QStringLiteral("Freier Text"));
    connect(PopupFreeText, &QAction::triggered, this, [this] { FInsertCommands->AddSymbol(ssFreeText); });
    PopupFreeTextSeparator = ProfilPopupMenu->addSeparator();
    PopupDrawOrder = ProfilPopupMenu->addMenu(QStringLiteral("Reihenfolge"));
    static const char* const orders[4] = {"In den Vordergrund", "In den Hintergrund", "Eine Ebene nach vorne",
                                          "Eine Ebene nach hinten"};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = PopupDrawOrder->addAction(QString::fromUtf8(orders[tag]));
        a->setData(tag);
        // DrawOrder tells whether it did something; just then is the document marked as modified
        // and painted again.
        connect(a, &QAction::triggered, this, [this, tag] {
            if (FMouseCommands->DrawOrder(tag)) ModifiedAndRepaint();
        });
    }
    // the verbs of a selected embedded object (filled on popup)
    OLEPopupItem = ProfilPopupMenu->addMenu(QStringLiteral("Objekt"));
    OLEPopupItem->setObjectName(QStringLiteral("OLEPopupItem"));
    ProfilPopupMenu->addSeparator();
    PopupCopy = ProfilPopupMenu->addAction(QStringLiteral("&Kopieren"));
    // Passes the click on to the edit action, so menu bar and context menu share one path.
    // trigger() does nothing on a disabled action, so ActionEditCopy's own state counts here
    // besides that of PopupCopy.
    connect(PopupCopy, &QAction::triggered, ActionEditCopy, &QAction::trigger);
    PopupPaste = ProfilPopupMenu->addAction(QStringLiteral("E&infügen"));
    connect(PopupPaste, &QAction::triggered, ActionEditPaste, &QAction::trigger);
    ProfilPopupMenu->addSeparator();
    ActionActiveItemProperties = ProfilPopupMenu->addAction(QStringLiteral("Eigenschaften"));
    ActionActiveItemProperties->setObjectName(QStringLiteral("ActionActiveItemProperties"));
    connect(ActionActiveItemProperties, &QAction::triggered, this, [this] {
        FMouseCommands->Reset();
        FEditCommands->ItemProperties();
    });

    // --- the polygon menu of a cross-section ---
    PopupMenuPolygon = new QMenu(this);
    PopupMenuPolygon->setObjectName(QStringLiteral("PopupMenuPolygon"));
    ActionCSInsertPoint = PopupMenuPolygon->addAction(QStringLiteral("Punkt einfügen"));
    ActionCSDeletePoint = PopupMenuPolygon->addAction(QStringLiteral("Punkt löschen"));
    ActionCSHookPoint = PopupMenuPolygon->addAction(QStringLiteral("In Bohrprofil einhängen"));
    PopupWaterLevelSymbol = PopupMenuPolygon->addMenu(QStringLiteral("Wasserspiegelsymbol"));
    static const char* const levels[4] = {"ohne", "Ruhewasserstand", "Angebohrt", "nach Ende der Bohrung"};
    // The position in levels is the symbol's number. PopupMenuPolygonPopup compares the same
    // number, kept in data(), with the hook's WaterLevelSymbol() to set the check mark.
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = PopupWaterLevelSymbol->addAction(QString::fromUtf8(levels[tag]));
        a->setData(tag);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, tag] { FMouseCommands->SetWaterLevelSymbol(tag); });
    }
    connect(ActionCSInsertPoint, &QAction::triggered, this, [this] { FMouseCommands->InsertPointMode(); });
    connect(ActionCSDeletePoint, &QAction::triggered, this, [this] { FMouseCommands->DeletePoint(); });
    connect(ActionCSHookPoint, &QAction::triggered, this, [this] { FMouseCommands->HookPoint(); });
    PopupMenuPolygon->addSeparator();
    ActionCSEdit = PopupMenuPolygon->addAction(QStringLiteral("Punkte..."));
    ActionCSEdit->setObjectName(QStringLiteral("ActionCSEdit"));
    connect(ActionCSEdit, &QAction::triggered, this, [this] { FMouseCommands->EditPolygonPoints(); });

    // --- the inspector's menu of a layer: the choice lists of its panel ---
    PopupMenuListen = new QMenu(this);
    PopupMenuListen->setObjectName(QStringLiteral("PopupMenuListen"));
    // The actions are looked up by object name among the window's children, so they have to be
    // created under these names before this method runs.
    for (const char* name : {"Bohrgut1", "Bohrvorgang1", "Farbe1"})
        PopupMenuListen->addAction(findChild<QAction*>(QString::fromLatin1(name)));
    // Without this policy the widget does not emit customContextMenuRequested, and the handler
    // below would not be called.
    IBProp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(IBProp, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        // Asked anew at each request, because what the inspector shows changes with the selection.
        // Pos is relative to IBProp, while popup() wants screen coordinates.
        if (IBProp->isVisible() && showsLayer(*PropBar)) PopupMenuListen->popup(IBProp->mapToGlobal(Pos));
    });

    // --- the sheet's labels ---
    DepthPanel = new QLabel(PaintBoxD2);
    DepthPanel->setObjectName(QStringLiteral("DepthPanel"));
    DepthPanel->setAutoFillBackground(true);
    DepthPanel->setFrameShape(QFrame::Box);
    DepthPanel->hide();
    NoticePanel = new QLabel(PaintBoxD2);
    NoticePanel->setObjectName(QStringLiteral("NoticePanel"));
    // Text set on this label is read as markup, so a literal "<" or "&" in it has to be escaped by
    // the caller.
    NoticePanel->setTextFormat(Qt::RichText);
    NoticePanel->setAutoFillBackground(true);
    NoticePanel->setFrameShape(QFrame::Box);
    NoticePanel->hide();

    // --- the last-used pattern sets, under the inspector ---
    LastUsedPanel = new QWidget(RzSplitterPropLastUsed);
    LastUsedPanel->setObjectName(QStringLiteral("LastUsedPanel"));
    // The constructor installs the grid as the panel's layout. RefreshLastUsedButtons casts
    // layout() back to QGridLayout without a test, so another kind of layout must not be put here.
    new QGridLayout(LastUsedPanel);
    RzSplitterPropLastUsed->insertWidget(1, LastUsedPanel);

    // the keys of the sheet reach the window before the focused control
    qApp->installEventFilter(
        new TSheetKeyFilter(this, [this](QObject* Watched, QEvent* Event) { return sheetKeyFilter(Watched, Event); }));
    // Qt asks the filter installed last first, so this one runs before the key filter above: a
    // pending change ends its undo step before sheetKeyFilter starts a command. Installed the
    // other way round, a key that sheetKeyFilter consumes would not get here.
    qApp->installEventFilter(new TStepEnd(this, [this] {
        if (FEditCommands) FEditCommands->Settle();
    }));
}

// Recomputes the state from the document, the view and the mouse commands, and holds nothing of
// its own, so it can be called after any change. p is null without a project, and the tests start
// with p for that reason.
void TFrameForm::updateSheetCommands() {
    TProject* p = FProject ? FProject->Document() : nullptr;
    const TViewMode v = ViewMode();
    ActionEditUndo->setEnabled(p && FEditCommands->CanUndo());
    // a marked borehole is copied and deleted as a whole
    if (p && (v == vmProfil || v == vmAusbau) && p->Activ() && p->Activ()->GetMarked()) {
        // This block just switches the two actions on. When no borehole is marked they keep the
        // state they had on entry, so it adds to a decision made elsewhere and does not replace
        // it.
        ActionEditCopy->setEnabled(true);
        ActionEditDelete->setEnabled(true);
    }
    ActionDuplicateBorehole->setEnabled(p && p->Activ());
    ActionActiveProperties->setVisible(p != nullptr);
    ActionActiveProperties->setEnabled(FEditCommands->CanProperties());
    ActionLayerOverview->setEnabled(p && p->Activ() && (v == vmProfil || v == vmVerzeichnis || v == vmTable));
    mnuProfilBoreholePenetrationdiagram->setVisible(p && v == vmProfil);
    mnuProfilBoreholePenetrationdiagram->setEnabled(p && p->Activ());
    for (QAction* a : SymbolActions)
        a->setEnabled(p && symbolView(v));
    for (QAction* a : WellActions)
        a->setEnabled(p && v == vmAusbau && p->Activ());
    mnuProfilSymbolSummary->setVisible(true);
    mnuAusbauWellInstallationOverview1->setVisible(p && v == vmAusbau);
    const bool drawing = FMouseCommands->DrawingLine();
    const int kind = FMouseCommands->DrawLineTag();
    for (QAction* a : {mnuSchnittCSFreeLine1, NeueLinie1}) {
        a->setEnabled(p && v == vmSchnitt);
        const QSignalBlocker block(a);
        // While a free line is drawn, drawing is true and kind is ltRealPolyline: both line
        // actions are checked and both layer actions below are not. Once drawing ends, all four
        // are unchecked. With its signals on, a changed check mark would call FreeLineClick from
        // here.
        a->setChecked(drawing && kind == ltRealPolyline);
    }
    for (QAction* a : {mnuSchnittCSLayer1, NeueSchicht1}) {
        a->setEnabled(p && v == vmSchnitt);
        const QSignalBlocker block(a);
        a->setChecked(drawing && kind == ltCrossLayer);
    }
    // The panel takes room under the inspector just in the profile view and when there is at least
    // one pattern to offer.
    LastUsedPanel->setVisible(p && v == vmProfil && FLastUsed && FLastUsed->Count() > 0);
    updateMapCommands();
}

// Has to run before ProfilPopupMenu is shown, as the menu's entries are created once and fitted
// here to the view. Visibility follows mostly from the view, the enabled state from the document
// and the selection.
void TFrameForm::ProfilPopupMenuPopup() {
    TProject* p = FProject ? FProject->Document() : nullptr;
    const TViewMode v = ViewMode();
    PopupLegend->setVisible(v == vmLegende);
    PopupLayerNew->setVisible(v == vmProfil || v == vmTable || v == vmVerzeichnis);
    for (QAction* a : PopupWell)
        a->setVisible(v == vmAusbau);
    // Index 0 is the water level, which also belongs to the well view; entries 1 to 3, sample,
    // consistency and density, are for the profile view.
    PopupSymbols[0]->setVisible(v == vmProfil || v == vmAusbau);
    for (int i = 1; i < 4; ++i)
        PopupSymbols[i]->setVisible(v == vmProfil);
    NeueLinie1->setVisible(v == vmSchnitt);
    NeueSchicht1->setVisible(v == vmSchnitt);
    PopupFreeText->setVisible(symbolView(v));
    PopupFreeTextSeparator->setVisible(symbolView(v));
    // A submenu is shown or hidden in its parent through its menuAction(), not through the QMenu
    // itself.
    PopupDrawOrder->menuAction()->setVisible(v == vmSchnitt || v == vmDrawing || v == vmAusbau);
    // In the section and drawing views the first test is already true. In the well view the chain
    // checks document, borehole, well sketch and active item in turn, so that no null pointer is
    // followed.
    PopupDrawOrder->menuAction()->setEnabled(
        v != vmAusbau || (p && p->Activ() && p->Activ()->Ausbau() && p->Activ()->Ausbau()->ActivItem()));
    PopupCopy->setEnabled(FProject && (FProject->HasMarkedLayer() || FProject->HasMarkedItem() ||
                                       (p && p->Activ() && p->Activ()->GetMarked())));
    PopupPaste->setEnabled(PasteEnabled());
    mnuKarteBoreholePenetrationDiagram->setVisible(v == vmKarte);
    mnuKarteBoreholePenetrationDiagram->setEnabled(p && p->Activ());
    ActionActiveItemProperties->setVisible(FProject && v != vmVerzeichnis && v != vmLegende);
    ActionActiveItemProperties->setEnabled(FEditCommands->CanItemProperties());
    BuildObjectVerbs();
}

void TFrameForm::BuildObjectVerbs() {
    // The verbs belong to the object selected now, so the list is built anew each time. clear()
    // also deletes the actions this menu owns, and their connections go with them.
    OLEPopupItem->clear();
    if (const TOLEItem* object = FEditCommands->ContextObject()) {
        const QStringList verbs = object->VerbList();
        for (int i = 0; i < verbs.size(); ++i) {
            QAction* a = OLEPopupItem->addAction(verbs[i]);
            a->setData(i);
            // The position in VerbList() is the verb's number: with two verbs the second calls
            // ObjectVerbClick(1). That number goes on to FEditCommands, which has to see the same
            // object as when the menu was built.
            connect(a, &QAction::triggered, this, [this, i] { ObjectVerbClick(i); });
        }
    }
    // Without an object, or with one that has no verbs, the list is empty and the submenu
    // disappears.
    OLEPopupItem->menuAction()->setVisible(!OLEPopupItem->isEmpty());
}

void TFrameForm::ObjectVerbClick(int Verb) {
    FEditCommands->ObjectVerb(Verb);
}

// Fits the polygon menu to the point it was opened on, so FMouseCommands has to know that point
// before this runs. hook is null when there is no hook point, which turns off hooking and the
// water-level symbols.
void TFrameForm::PopupMenuPolygonPopup() {
    const THookPoint* hook = FMouseCommands->MenuHookPoint();
    ActionCSDeletePoint->setEnabled(FMouseCommands->MenuPoint() != nullptr);
    ActionCSHookPoint->setEnabled(hook != nullptr);
    // One action serves both directions. The caption names what a click will do: a hooked point
    // offers to be released, a free one to be hooked.
    ActionCSHookPoint->setText(hook && hook->Hooked() ? QStringLiteral("Vom Bohrprofil lösen")
                                                      : QStringLiteral("In Bohrprofil einhängen"));
    PopupWaterLevelSymbol->setEnabled(hook != nullptr);
    // The actions form no exclusive group, so each mark is set or cleared here. With
    // WaterLevelSymbol() at 2 just "Angebohrt" is checked; without a hook none is.
    for (QAction* a : PopupWaterLevelSymbol->actions())
        a->setChecked(hook && a->data().toInt() == hook->WaterLevelSymbol());
}

void TFrameForm::RefreshLastUsedButtons() {
    auto* grid = static_cast<QGridLayout*>(LastUsedPanel->layout());
    // takeAt hands the layout item over to the caller, and deleting that item does not delete its
    // button, hence the two deletes. The next item moves up to index 0, so the loop ends when the
    // grid is empty.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!FLastUsed) return;
    for (int32_t i = 0; i < FLastUsed->Count(); ++i) {
        const TLastUsedLayer* e = FLastUsed->Item(i);
        auto* b = new QToolButton(LastUsedPanel);
        b->setObjectName(QStringLiteral("LastUsedButton%1").arg(i));
        b->setIcon(QIcon(QPixmap::fromImage(e->Bitmap())));
        b->setIconSize(QSize(52, 32));
        b->setToolTip(e->Description());
        b->setAutoRaise(true);
        // The button remembers a position, not a pattern. After the list changes, this method has
        // to run again, or a button would apply another pattern than its picture shows.
        connect(b, &QToolButton::clicked, this, [this, i] { LastUsedButtonClick(i); });
        // Three buttons to a row: i = 4 gives row 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
    }
    // The panel's visibility depends on the number of patterns, which may have changed to or from
    // zero.
    updateSheetCommands();
}

void TFrameForm::LastUsedButtonClick(int Index) {
    TProject* p = FProject ? FProject->Document() : nullptr;
    TProfil* b = p ? p->Activ() : nullptr;
    // The current item of the borehole may be something other than a layer; the cast then gives
    // null and the click has no effect.
    auto* layer = b ? dynamic_cast<TLayer*>(b->GetCurrent()) : nullptr;
    // The index was fixed when the button was made, so it is checked against the list as it is
    // now.
    if (!layer || !FLastUsed || Index < 0 || Index >= FLastUsed->Count()) return;
    layer->SetSoilPattern(FLastUsed->Item(Index)->Pattern());
    // The inspector is filled again because the layer it may be showing has just got a new
    // pattern.
    ShowProperties();
    ModifiedAndRepaint();
}

// Returns true when the key is used up and false to let it take its normal way. The tests run from
// the special cases to the general one, and the mouse commands get a key last.
bool TFrameForm::sheetKeyFilter(QObject* Watched, QEvent* Event) {
    auto* w = qobject_cast<QWidget*>(Watched);
    // once per key: where it is first delivered, in this window
    const QWidget* focus = QApplication::focusWidget();
    // An ignored key press travels up through the parent widgets, and an application filter sees
    // it at each of them. Accepting just the focus widget, or the window itself when nothing has
    // the focus, keeps one press from acting twice. Objects that are not widgets and other windows
    // drop out here.
    if (!w || w->window() != this || w != (focus ? focus : this)) return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    // Alt+E is "&Eigenschaften", before the menu bar's "&Einfügen" that would take it otherwise: the
    // shortcut is overridden so that the key comes here as a key press
    if (key->keyCombination() == QKeyCombination(Qt::AltModifier, Qt::Key_E) &&
        ActionActiveProperties->isVisible() && ActionActiveProperties->isEnabled()) {
        // The key comes twice, first as ShortcutOverride and then as KeyPress. Both are accepted,
        // but the action is triggered on the press alone, so it runs once.
        if (Event->type() == QEvent::KeyPress) ActionActiveProperties->trigger();
        Event->accept();
        return true;
    }
    // Other keys are left alone in the override phase, so that ordinary shortcuts still get their
    // turn.
    if (Event->type() != QEvent::KeyPress) return false;
    // Delete in the layer table (not while a cell is edited) deletes as the edit command does
    if (w == GridLayers && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        FEditCommands->Delete();
        return true;
    }
    // Enter and Shift+Enter in the abbreviation field walk through the table
    if (w == LEditAbk && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        // Shift is passed on as the argument. The mask above also lets the keypad flag through, as
        // the Enter key of the number pad carries it; with Ctrl or Alt the key does not come here.
        LEditAbkKeyEnter(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    // the layer table and the text fields keep their keys
    if (GridLayers->isAncestorOf(w) || w == GridLayers || qobject_cast<QLineEdit*>(w))
        return false;
    // Gets the keys that no case above has claimed. When it returns false, the focused widget
    // handles the key as usual.
    if (FMouseCommands->KeyDown(key)) {
        Event->accept();
        return true;
    }
    return false;
}

} // namespace kv::app
