/*
 * Builds a column of one group of drawing settings and three check lists, and turns what the user
 * does in them into calls of the callbacks the window has set. Values come in through ShowValues
 * and FillList, which raise FFilling so that the check boxes, the grid width and the list entries
 * do not report the change back. The column layout of a list is the one thing handled here without
 * a report. A list is known by its index from 0 to 2, the same number in List, the menus, the
 * column functions and the list callbacks.
 */
#include "gui/project/drawing_sheet_panels.h"

#include "gui/common/accessible_check_rows.h"
#include "gui/common/typed_field.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::gui {

// Each lambda tests its callback when the signal arrives, not when it is connected, so the window
// may set the callbacks after construction and may leave some empty.
TDrawingSheetPanels::TDrawingSheetPanels(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("DrawingPanels"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    auto* look = new QGroupBox(QStringLiteral("Darstellung"));
    auto* form = new QFormLayout(look);
    EdtDrawingName = new QLineEdit;
    EdtDrawingName->setObjectName(QStringLiteral("EdtDrawingName"));
    form->addRow(QStringLiteral("Name"), EdtDrawingName);
    EdtDrawingEnc = new QLineEdit;
    EdtDrawingEnc->setObjectName(QStringLiteral("EdtDrawingEnc"));
    form->addRow(QStringLiteral("Anlage"), EdtDrawingEnc);
    CBoxUseGrid = new QCheckBox(QStringLiteral("Raster verwenden"));
    CBoxUseGrid->setObjectName(QStringLiteral("CBoxUseGrid"));
    form->addRow(CBoxUseGrid);
    RzSpinGridWidth = new QSpinBox;
    RzSpinGridWidth->setObjectName(QStringLiteral("RzSpinGridWidth"));
    RzSpinGridWidth->setRange(1, 1000);
    form->addRow(QStringLiteral("Rasterweite [mm]"), RzSpinGridWidth);
    CBoxNoScaleBar = new QCheckBox(QStringLiteral("Keine Meßlatten"));
    CBoxNoScaleBar->setObjectName(QStringLiteral("CBoxNoScaleBar"));
    form->addRow(CBoxNoScaleBar);
    column->addWidget(look);
    // the name, the enclosure and the grid width are written as they are typed, one step per edit
    TTypedField::Attach(EdtDrawingName, [this](const QString& T) {
        if (OnNameChanged) OnNameChanged(T);
    });
    TTypedField::Attach(EdtDrawingEnc, [this](const QString& T) {
        if (OnEnclosureChanged) OnEnclosureChanged(T);
    });
    TTypedField::Attach(RzSpinGridWidth, [this](int V) {
        if (!FFilling && OnGridWidth) OnGridWidth(V);
    });
    // a click, the space bar and the accessibility "Toggle" alike, never ShowValues
    connect(CBoxUseGrid, &QCheckBox::toggled, this, [this](bool On) {
        if (!FFilling && OnUseGrid) OnUseGrid(On);
    });
    connect(CBoxNoScaleBar, &QCheckBox::toggled, this, [this](bool On) {
        if (!FFilling && OnNoScaleBar) OnNoScaleBar(On);
    });

    // The three arrays run in parallel and their order must match List(), because i is also the
    // index reported to the window. For i = 1 the box "Ausbauskizzen" holds LBDrawingWells, and
    // its checks arrive as OnCheck(1, row, state).
    const char* names[] = {"LBDrawingBoreholes", "LBDrawingWells", "LBDrawingCrossSections"};
    const char* captions[] = {"Bohrungen", "Ausbauskizzen", "Profilschnitte"};
    QListWidget** lists[] = {&LBDrawingBoreholes, &LBDrawingWells, &LBDrawingCrossSections};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromUtf8(captions[i]));
        auto* l = new QVBoxLayout(box);
        auto* list = new QListWidget;
        list->setObjectName(QString::fromLatin1(names[i]));
        AccessibleCheckRows(list);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        l->addWidget(list);
        // The stretch of 1 shares the spare height equally among the three lists, while the
        // settings group above, added without stretch, takes none of it.
        column->addWidget(box, 1);
        *lists[i] = list;
        // itemChanged is sent for a change of flags or text as well as of the check state, so
        // FillList would trigger it for entries it is still setting up if FFilling were not
        // tested.
        connect(list, &QListWidget::itemChanged, this, [this, i, list](QListWidgetItem* Item) {
            if (!FFilling && OnCheck) OnCheck(i, list->row(Item), Item->checkState() == Qt::Checked);
        });
        auto* menu = new QMenu(this);
        FMenus[i] = menu;
        // The two actions only report. The entries keep their checks until the window refills the
        // list or sets them.
        menu->addAction(QStringLiteral("Alle auswählen"), this, [this, i] {
            if (OnCheckAll) OnCheckAll(i, true);
        });
        menu->addAction(QStringLiteral("Alle abwählen"), this, [this, i] {
            if (OnCheckAll) OnCheckAll(i, false);
        });
        menu->addSeparator();
        QAction* one = menu->addAction(QStringLiteral("1-spaltig"), this, [this, i] { SetColumns(i, 1); });
        QAction* two = menu->addAction(QStringLiteral("2-spaltig"), this, [this, i] { SetColumns(i, 2); });
        one->setCheckable(true);
        two->setCheckable(true);
        // A checkable action flips its own mark when clicked, so choosing "1-spaltig" twice would
        // leave it unmarked. The marks are therefore set from the list's real state each time the
        // menu opens.
        connect(menu, &QMenu::aboutToShow, this, [this, i, one, two] {
            one->setChecked(Columns(i) == 1);
            two->setChecked(Columns(i) == 2);
        });
        // The position arrives in the coordinates of the viewport, not of the list's frame, and is
        // mapped from there. popup() returns at once.
        connect(list, &QListWidget::customContextMenuRequested, this,
                [menu, list](const QPoint& P) { menu->popup(list->viewport()->mapToGlobal(P)); });
    }
}

QListWidget* TDrawingSheetPanels::List(int Index) const {
    switch (Index) {
    case 0:
        return LBDrawingBoreholes;
    case 1:
        return LBDrawingWells;
    case 2:
        return LBDrawingCrossSections;
    default:
        return nullptr;
    }
}

void TDrawingSheetPanels::ShowValues(const QString& Name, const QString& Enclosure, bool UseGrid, int GridWidthMM,
                                     bool NoScaleBar) {
    // setChecked sends toggled before it returns, so it is enough to hold the flag up for the
    // length of these calls.
    FFilling = true;
    ShowInField(EdtDrawingName, Name);
    ShowInField(EdtDrawingEnc, Enclosure);
    CBoxUseGrid->setChecked(UseGrid);
    ShowInField(RzSpinGridWidth, GridWidthMM);
    CBoxNoScaleBar->setChecked(NoScaleBar);
    FFilling = false;
}

// An index outside 0 to 2 changes nothing. Checked may be shorter than Names: value(i) gives false
// past its end, so three names with only {true} show the first entry checked and the other two
// unchecked.
void TDrawingSheetPanels::FillList(int Index, const QStringList& Names, const QList<bool>& Checked) {
    QListWidget* list = List(Index);
    if (!list) return;
    FFilling = true;
    list->clear();
    for (int i = 0; i < Names.size(); ++i) {
        auto* e = new QListWidgetItem(Names[i], list);
        // Replaces the default flags, which leaves the entries neither editable nor draggable.
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        e->setCheckState(Checked.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
}

// Two columns come from wrapping a top-to-bottom flow into grid cells half as wide as the
// viewport, but at least 40 pixels: a viewport of 300 gives cells of 150, one of 60 gives 40
// instead of 30. Any other number gives the single column.
void TDrawingSheetPanels::SetColumns(int Index, int Columns) {
    QListWidget* list = List(Index);
    if (!list) return;
    if (Columns == 2) {
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setGridSize(QSize(std::max(40, list->viewport()->width() / 2), list->sizeHintForRow(0) + 2));
    } else {
        list->setWrapping(false);
        // An invalid size switches the grid off, so the entries go back to their own sizes.
        list->setGridSize(QSize());
    }
    // The list itself carries the number, and Columns() reads it back for the menu marks.
    list->setProperty("Columns", Columns);
}

// A list whose property was never set reads as 0 and counts as one column, as does an unknown
// index.
int TDrawingSheetPanels::Columns(int Index) const {
    QListWidget* list = List(Index);
    return list && list->property("Columns").toInt() == 2 ? 2 : 1;
}

} // namespace kv::gui
