// The main window's tool-bar buttons of the views and the drawing-sheet panels, wired to their
// commands (commands/toolbar_commands.h).
#include "app/commands/command_host.h"
#include "app/commands/edit_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/toolbar_commands.h"
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/common/check_list.h"
#include "gui/common/list_row_drag.h"
#include "gui/project/drawing_sheet_panels.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

namespace kv::app {

// Runs once the tool bars, menus, the command host and the drawing-sheet panels exist, since it
// uses them directly. The buttons only pass on to FToolbarCommands or FMouseCommands; what they
// show is read back from the project or the settings.
void TFrameForm::createToolbarCommands() {
    FToolbarCommands = std::make_unique<TToolbarCommands>(*FCommandHost, *DrawingSheetPanels);
    FToolbarCommands->RefreshLogSheet = [this] { RepaintViews(); };
    FToolbarCommands->ShowLogSheetSettings = [this] { MirrorLayerListSettings(); };
    // FEditCommands is looked up when the callback runs, not here.
    FToolbarCommands->AlsoRestores = [this](std::function<void()> Restore) {
        FEditCommands->AlsoRestores(std::move(Restore));
    };
    // The connections below keep this plain pointer. The object therefore has to live as long as
    // the window can still receive their signals, and must not be exchanged on its own.
    auto* T = FToolbarCommands.get();

    // borehole view
    connect(BtnResizeProfil, &QAction::toggled, this, [T](bool On) { T->ResizeProfil(On); });
    connect(BtnPowerDiagram, &QAction::triggered, this, [T] { T->AddHeatChart(); });
    BtnAbbrev = new QAction(QStringLiteral("Abkürzungen"), this);
    BtnAbbrev->setObjectName(QStringLiteral("BtnAbbrev"));
    BtnFulltext = new QAction(QStringLiteral("Klartext"), this);
    BtnFulltext->setObjectName(QStringLiteral("BtnFulltext"));
    // The number chooses the form of the descriptions: 0 for abbreviations, 1 for full text.
    connect(BtnAbbrev, &QAction::triggered, this, [T] { T->Descriptions(0); });
    connect(BtnFulltext, &QAction::triggered, this, [T] { T->Descriptions(1); });
    ToolbarProfil->addActions({BtnAbbrev, BtnFulltext});
    // the blow-count diagram: the button selects it; its drop-down places or hides it
    BtnSchlagzahldiagramm = new QAction(QStringLiteral("Schlagzahldiagramm"), this);
    BtnSchlagzahldiagramm->setObjectName(QStringLiteral("BtnSchlagzahldiagramm"));
    auto* blowCounts = new QMenu(this);
    blowCounts->setObjectName(QStringLiteral("PopupSchlagzahldiagramm"));
    // The tag is both the argument of the command and the value kept in the action, which is
    // compared with the borehole's diagram type when the menu opens.
    const std::pair<const char*, int> positions[] = {
        {"rechts vom Profil", spRight}, {"links vom Profil", spLeft}, {"ohne Profil", spAlone}};
    for (const auto& [text, tag] : positions) {
        QAction* a = blowCounts->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setData(tag);
        // The tag is copied by name into the lambda because a structured binding cannot be
        // captured directly before C++20.
        connect(a, &QAction::triggered, this, [T, tag = tag] { T->BlowCountPosition(tag); });
    }
    blowCounts->addSeparator();
    QAction* hideBlowCounts = blowCounts->addAction(QStringLiteral("ausblenden"));
    connect(hideBlowCounts, &QAction::triggered, this, [T] { T->HideBlowCountDiagram(); });
    // The ticks are set anew at each opening, since the active borehole may have changed and a
    // click on a checkable entry switches its tick by itself. Without a borehole nothing is ticked
    // and "ausblenden" is disabled.
    connect(blowCounts, &QMenu::aboutToShow, this, [this, blowCounts, hideBlowCounts] {
        const TProfil* b = FProject && FProject->Document() ? FProject->Document()->Activ() : nullptr;
        for (QAction* a : blowCounts->actions())
            if (a->isCheckable()) a->setChecked(b && a->data().toInt() == b->PenetrationDiagramType());
        hideBlowCounts->setEnabled(b && b->ShowSchlagzahl());
    });
    BtnSchlagzahldiagramm->setMenu(blowCounts);
    connect(BtnSchlagzahldiagramm, &QAction::triggered, this, [T] { T->BlowCountDiagram(); });
    ToolbarProfil->insertAction(BtnPowerDiagram, BtnSchlagzahldiagramm);
    // The tool button exists only once the action is in the tool bar, so this comes after the
    // insertion. The mode splits the button: its face triggers the action, its arrow opens the
    // menu.
    if (auto* b = qobject_cast<QToolButton*>(ToolbarProfil->widgetForAction(BtnSchlagzahldiagramm)))
        b->setPopupMode(QToolButton::MenuButtonPopup);

    // well view
    TBBestFit = new QAction(QStringLiteral("Beschriftung anpassen"), this);
    TBBestFit->setObjectName(QStringLiteral("TBBestFit"));
    TBBestFit->setToolTip(QStringLiteral("passt die Beschriftungsposition automatisch an"));
    connect(TBBestFit, &QAction::triggered, this, [T] { T->BestFit(); });
    // Goes in before the second action. With fewer than two, value(1) is null and Qt appends the
    // action at the end.
    ToolbarWell->insertAction(ToolbarWell->actions().value(1), TBBestFit);

    // cross-section view: a new line, a new soil body, the environmental palette
    ToolbarCrossSection->addActions({mnuSchnittCSFreeLine1, mnuSchnittCSLayer1, BtnEnviro});

    // log sheet; the buttons answer a click, the keyboard and the accessibility "Toggle" alike, and
    // MirrorLayerListSettings sets them with their signals blocked
    QToolButton* forms[] = {BtnDIN4022, BtnBDG1, BtnBDG2, BtnISO22475};
    for (int tag = 0; tag < 4; ++tag)
        connect(forms[tag], &QToolButton::toggled, this, [T, tag](bool On) {
            // When the form changes, the button that goes off sends toggled too; only the one that
            // goes on chooses a form.
            if (On) T->LayerListForm(tag);
        });
    connect(FontSelectorLayerList, &QFontComboBox::currentFontChanged, this,
            [T](const QFont& F) { T->LayerListFontName(F.family()); });
    // activated comes only from a choice by the user, not from a size set by code. The text is
    // passed on, so that a picked and a typed size take the same way.
    connect(FontSizeSelectorLayerList, &QComboBox::activated, this, [this, T](int) {
        T->LayerListFontSizeText(FontSizeSelectorLayerList->currentText());
    });
    // The combo box has a line edit only if it is editable.
    if (QLineEdit* edit = FontSizeSelectorLayerList->lineEdit())
        connect(edit, &QLineEdit::editingFinished, this, [this, T] {
            // a text that is no whole number: the field shows the current size again
            if (!T->LayerListFontSizeText(FontSizeSelectorLayerList->currentText()))
                FontSizeSelectorLayerList->setCurrentText(QString::number(LayerListPoints(LayerListFontHeight)));
        });
    connect(FontColorLayerList, &QToolButton::clicked, this, [this, T] {
        const QColor c = QColorDialog::getColor(
            QColor(GetRValue(LayerListFontColor), GetGValue(LayerListFontColor), GetBValue(LayerListFontColor)),
            this);
        // An invalid colour means that the dialog was cancelled; the setting stays as it is.
        if (!c.isValid()) return;
        T->LayerListFontColor(RGBColor(c.red(), c.green(), c.blue()));
        MirrorLayerListSettings();
    });
    connect(BtnLayerlistBold, &QToolButton::toggled, this, [T](bool On) { T->LayerListBold(On); });
    connect(BtnLayerlistItalic, &QToolButton::toggled, this, [T](bool On) { T->LayerListItalic(On); });

    // site map
    auto mapAction = [this](const char* Name, const char* Text) {
        auto* a = new QAction(QString::fromUtf8(Text), this);
        a->setObjectName(QString::fromLatin1(Name));
        ToolbarMap->addAction(a);
        return a;
    };
    ActionMapAddImage = mapAction("ActionMapAddImage", "Karte laden...");
    ActionMapDeleteImage = mapAction("ActionMapDeleteImage", "Karte löschen");
    ActionMapScaleToProfils = mapAction("ActionMapScaleToProfils", "automatisch auf Bohrungen skalieren");
    ActionMapScaleToImage = mapAction("ActionMapScaleToImage", "auf Karte skalieren");
    // sections made on the map: a projected one by a line drawn, or one of the boreholes clicked
    ActionMapCreateProjCS = mapAction("ActionMapCreateProjCS", "Projizierter Schnitt");
    ActionMapCreateCS = mapAction("ActionMapCreateCS", "Schnitt erstellen");
    ActionMapEndCS = mapAction("ActionMapEndCS", "Schnitt beenden");
    ActionMapCreateProjCS->setCheckable(true);
    ActionMapCreateCS->setCheckable(true);
    ToolbarMap->insertSeparator(ActionMapCreateProjCS);
    // toggled, not triggered: the tool-bar button's accessibility "Toggle" checks the action without
    // triggering it; updateMapCommands sets them with their signals blocked
    connect(ActionMapCreateProjCS, &QAction::toggled, this,
            [this](bool On) { FMouseCommands->MapProjectedSection(On); });
    // The new check state is not passed on. What the button shows afterwards comes from
    // CollectingSection, by way of updateMapCommands.
    connect(ActionMapCreateCS, &QAction::toggled, this, [this] { FMouseCommands->MapCreateSection(); });
    connect(ActionMapEndCS, &QAction::triggered, this, [this] { FMouseCommands->MapEndSection(); });
    // The context menu has its own two actions for the same commands, so that they can be hidden
    // outside the map view without touching the tool bar.
    PopupMapCreateCS = new QAction(QStringLiteral("Schnitt erstellen"), this);
    PopupMapEndCS = new QAction(QStringLiteral("Schnitt beenden"), this);
    connect(PopupMapCreateCS, &QAction::triggered, this, [this] { FMouseCommands->MapCreateSection(); });
    connect(PopupMapEndCS, &QAction::triggered, this, [this] { FMouseCommands->MapEndSection(); });
    ProfilPopupMenu->insertActions(PopupLayerNew, {PopupMapCreateCS, PopupMapEndCS});
    // The menu also opens in other views, the layer table for one, so its map entries are settled
    // just before each opening.
    connect(ProfilPopupMenu, &QMenu::aboutToShow, this, [this] { updateMapCommands(); });

    connect(ActionMapAddImage, &QAction::triggered, this, [this, T] {
        // ChooseMapImage, where set, stands in for the file dialog.
        const QString file = ChooseMapImage
                                 ? ChooseMapImage()
                                 : QFileDialog::getOpenFileName(
                                       this, QStringLiteral("Karte laden"), QString(),
                                       QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.gif)"));
        T->MapLoadImage(file);
    });
    connect(ActionMapDeleteImage, &QAction::triggered, this, [T] { T->MapDeleteImage(); });
    connect(ActionMapScaleToProfils, &QAction::triggered, this, [T] { T->MapScaleToProfils(); });
    connect(ActionMapScaleToImage, &QAction::triggered, this, [T] { T->MapScaleToImage(); });

    // the section's borehole list: checking adds a borehole to the section, unchecking removes it,
    // dragging an entry reorders the section's boreholes (not in a projected section)
    auto boreholeOf = [](const QListWidgetItem* Item) {
        // An entry carries the address of its borehole as an integer. Without such a value the
        // result is null.
        return reinterpret_cast<TObject*>(Item->data(gui::TCheckList::KeyRole).value<quintptr>());
    };
    // Turns a row of the list into a place in the section, which counts only checked boreholes.
    // With rows 0 and 2 checked and row 1 not, row 3 gives 2.
    auto checkedAbove = [this](int Row) {
        int n = 0;
        for (int i = 0; i < Row; ++i) n += CheckListProfile->item(i)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    };
    connect(CheckListProfile, &gui::TCheckList::Ticked, this,
            [this, T, boreholeOf, checkedAbove](const QList<int>& Rows, bool Checked) {
                // from the top down, so that each borehole ticked joins the section below those above it
                std::vector<std::pair<TObject*, int>> ticks;
                // All places are worked out before the first command runs, as the commands change
                // the section. With rows 0, 1 and 3 checked, of which 1 and 3 were just ticked,
                // the places are 1 and 2.
                for (int row : Rows) ticks.emplace_back(boreholeOf(CheckListProfile->item(row)), checkedAbove(row));
                // the list keeps its order while the user ticks, so that the next click hits the row
                // under the mouse; it follows the section once the list's signal has returned, where
                // the section did not take a tick
                FSectionTicking = true;
                for (const auto& [borehole, position] : ticks) T->SectionListCheck(borehole, position, Checked);
                FSectionTicking = false;
                QMetaObject::invokeMethod(this, [this] { followSectionList(); }, Qt::QueuedConnection);
            });
    auto* sectionDrag = new gui::TListRowDrag(CheckListProfile);
    // Asked of the project each time, so it follows a change to another section.
    sectionDrag->Enabled = [this] { return FProject && !FProject->SectionIsProjected(); };
    sectionDrag->Moved = [this, T, boreholeOf, checkedAbove](int, int To) {
        // an entry outside the section only changes its place in the list
        const QListWidgetItem* item = CheckListProfile->item(To);
        // The entry is already at its new row, so the count above it is its new place: of two
        // checked entries, the second dragged to the top gets 0. The list is brought in line only
        // if SectionListMove reports success.
        if (item->checkState() == Qt::Checked && T->SectionListMove(boreholeOf(item), checkedAbove(To)))
            QMetaObject::invokeMethod(this, [this] { followSectionList(); }, Qt::QueuedConnection);
    };

    // overviews
    connect(mnuProfilSymbolSummary, &QAction::triggered, this, [T] { T->SymbolOverview(); });
    auto* wellOverviews = new QMenu(this);
    wellOverviews->setObjectName(QStringLiteral("mnuWellOverviews"));
    const std::pair<const char*, TOverviewType> kinds[] = {{"Bohrabschnitte...", otDrilling},
                                                           {"Bohrlochfüllungen...", otFillings},
                                                           {"Sonstige Ausbauelemente...", otMisc}};
    for (const auto& [text, kind] : kinds) {
        // A plain copy for the lambda, for the same reason as the tag of the blow-count menu.
        const TOverviewType k = kind;
        wellOverviews->addAction(QString::fromUtf8(text), this, [T, k] { T->WellOverview(k); });
    }
    mnuAusbauWellInstallationOverview1->setMenu(wellOverviews);

    // drawing sheets
    New1 = new QAction(QStringLiteral("Neue Zeichnung"), this);
    New1->setObjectName(QStringLiteral("New1"));
    Delete1 = new QAction(QStringLiteral("Löschen"), this);
    Delete1->setObjectName(QStringLiteral("Delete1"));
    connect(New1, &QAction::triggered, this, [T] { T->NewDrawing(); });
    connect(Delete1, &QAction::triggered, this, [T] { T->DeleteDrawing(); });
    // Puts both at the front. If there is no action yet, value(0) is null and they are simply
    // appended.
    Pinboard2->insertActions(Pinboard2->actions().value(0), {New1, Delete1});
}

// Brings the map's buttons and menu entries in line with what FMouseCommands is doing. It only
// reads that state, so it may be called at any time.
void TFrameForm::updateMapCommands() {
    if (!ActionMapCreateProjCS) return; // not made yet
    const bool map = FProject && ViewMode() == vmKarte;
    // Outside the map view nothing counts as being collected, whatever FMouseCommands would say.
    const bool collecting = map && FMouseCommands->CollectingSection();
    {
        // Unblocked, setChecked would send toggled and so start or stop a section merely because
        // the display is being updated.
        const QSignalBlocker b1(ActionMapCreateProjCS), b2(ActionMapCreateCS);
        ActionMapCreateProjCS->setChecked(map && FMouseCommands->DrawingProjectedSection());
        ActionMapCreateCS->setChecked(collecting);
    }
    ActionMapEndCS->setEnabled(collecting);
    // The context menu shows the two entries on the map only. There just one of them can be used
    // at a time: starting a section, or ending the one being collected.
    PopupMapCreateCS->setVisible(map);
    PopupMapEndCS->setVisible(map);
    PopupMapCreateCS->setEnabled(!collecting);
    PopupMapEndCS->setEnabled(collecting);
}

} // namespace kv::app
