/*
 * Edits the coordinates, pen and brush of one drawing action through a TDrawActionEditValues
 * record. EditAction() loads the record with SetValues() and hands RunModalEdit() a callback that
 * reads it back with Values() and passes it to the action. Each used grid row holds a label, X and
 * Y, and the label marks the row as used. Coordinates and pen width travel as plain text; Values()
 * converts none of it.
 */
#include "gui/foundation/symbols/edit_graph_item_dialog.h"

#include "gui/common/edit_grid.h"
#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "gui/foundation/symbols/modal_edit.h"
#include "platform/ui/editor_registry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv::gui {

TEditGraphItemDlg::TEditGraphItemDlg(QWidget* Parent) : QDialog(Parent) {
    // This title and the 15 grid rows are starting values; SetValues() replaces both.
    setWindowTitle(tr("Linie hinzufügen"));
    auto* layout = new QHBoxLayout;
    Grid = new QTableWidget(15, 3, this);
    Grid->setHorizontalHeaderLabels({"", "X", "Y"});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    new TEditGrid(Grid, TEditGrid::Down);
    auto* coords = new QGroupBox(tr("Koordinaten"), this);
    (new QVBoxLayout(coords))->addWidget(Grid);
    layout->addWidget(coords, 1);

    PenStyle = new QComboBox(this);
    // The position in the list is the stored value: Values() casts the index to TPenStyle, so the
    // entries must keep the order of that enum. The brush styles below follow the same rule with
    // TBrushStyle.
    PenStyle->addItems({tr("durchgezogen"), tr("gestrichelt"), tr("gepunktet"), tr("Strich/Punkt"),
                        tr("Strich/Punkt/Punkt")});
    PenWidth = new QLineEdit(this);
    PenColor = new TColorButton(this);
    auto* penForm = new QFormLayout;
    penForm->addRow(tr("Stil"), PenStyle);
    penForm->addRow(tr("Breite"), PenWidth);
    penForm->addRow(tr("Farbe"), PenColor);
    auto* pen = new QGroupBox(tr("Stift"), this);
    pen->setLayout(penForm);

    BrushStyle = new QComboBox(this);
    BrushStyle->addItems({tr("voll"), tr("durchsichtig"), tr("horizontal"), tr("vertikal"),
                          tr("rechtsdiagonal"), tr("linksdiagonal"), tr("Raster"), tr("diagonales Raster")});
    BrushColor = new TColorButton(this);
    auto* brushForm = new QFormLayout;
    brushForm->addRow(tr("Stil"), BrushStyle);
    brushForm->addRow(tr("Farbe"), BrushColor);
    auto* brush = new QGroupBox(tr("Pinsel"), this);
    brush->setLayout(brushForm);

    auto* right = new QVBoxLayout;
    right->addWidget(pen);
    right->addWidget(brush);
    right->addStretch();
    layout->addLayout(right);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(layout);
    Buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    Buttons->button(QDialogButtonBox::Help)->setText(tr("&Hilfe"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Buttons, &QDialogButtonBox::helpRequested, this, [] {
        // An empty std::function throws when called, hence the test. The hook is static and shared
        // with the symbol dialog, so the lambda needs no capture.
        if (TEditSymbolDlg::ShowHelp) TEditSymbolDlg::ShowHelp(HelpContext);
    });
    outer->addWidget(Buttons);
}

void TEditGraphItemDlg::SetValues(const TDrawActionEditValues& V) {
    // the caption is the element's name, as the symbol dialog lists it
    setWindowTitle(QCoreApplication::translate("kv::gui::TEditSymbolDlg", V.Caption.toUtf8().constData()));
    Grid->clearContents();
    // The grid has at least 11 rows: 3 coordinate rows give 11, 14 give 14. The spare rows get no
    // items.
    Grid->setRowCount(std::max<int>(11, static_cast<int>(V.Rows.size())));
    for (int r = 0; r < static_cast<int>(V.Rows.size()); ++r) {
        auto* label = new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].Label);
        // Enabled without the editable flag makes the label read-only, which matters because
        // Values() uses it to find the end of the data.
        label->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(r, 0, label);
        Grid->setItem(r, 1, new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].X));
        Grid->setItem(r, 2, new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].Y));
    }
    BrushStyle->setCurrentIndex(V.BrushStyle < BrushStyle->count() ? V.BrushStyle : 0);
    // the five styles to choose; an element that carries one of the other two (an older file) shows
    // and keeps it
    while (PenStyle->count() > psClear)
        PenStyle->removeItem(PenStyle->count() - 1);
    // Both entries are added even when one is needed, because the index is the style: "unsichtbar"
    // must stand at psClear for "innen" to land on psInsideFrame. The loop above has first removed
    // the pair left by an earlier call.
    if (V.PenStyle == psClear || V.PenStyle == psInsideFrame) PenStyle->addItems({tr("unsichtbar"), tr("innen")});
    PenStyle->setCurrentIndex(V.PenStyle < PenStyle->count() ? V.PenStyle : 0);
    PenColor->SetColor(V.PenColor);
    BrushColor->SetColor(V.BrushColor);
    PenWidth->setText(V.PenWidth);
}

// Reading stops at the first row without a label, so with 3 labelled rows in a grid of 11 the
// result has 3 rows, and text typed into the spare rows is ignored. The caption returned is the
// translated window title.
TDrawActionEditValues TEditGraphItemDlg::Values() const {
    TDrawActionEditValues v;
    v.Caption = windowTitle();
    for (int r = 0; r < Grid->rowCount(); ++r) {
        // A cell that was never filled has no item, so a null item counts as empty text.
        auto text = [&](int c) { return Grid->item(r, c) ? Grid->item(r, c)->text() : QString(); };
        if (text(0).isEmpty()) break;
        v.Rows.push_back({text(0), text(1), text(2)});
    }
    v.BrushStyle = static_cast<kv::TBrushStyle>(BrushStyle->currentIndex());
    v.PenStyle = static_cast<kv::TPenStyle>(PenStyle->currentIndex());
    v.PenColor = PenColor->Color();
    v.BrushColor = BrushColor->Color();
    v.PenWidth = PenWidth->text();
    return v;
}

int TEditGraphItemDlg::EditAction(TDrawAction& Action, QWidget* Parent) {
    TEditGraphItemDlg dlg(Parent);
    dlg.SetValues(Action.GetEditValues());
    // The callback reads the dialog when it is run, not here, so it picks up what the user has
    // typed by then.
    return RunModalEdit(dlg, [&] { Action.SetEditValues(dlg.Values()); });
}

// The same dialog serves all ten class names, since it works on the TDrawAction interface alone. A
// cast from void* adjusts no address, so the pointer handed to the editor must be that of the
// TDrawAction part of the object.
void RegisterDrawActionEditors() {
    for (const char* name : {"TDrawLine", "TDrawRect", "TDrawRoundRect", "TDrawCircle", "TDrawEllipse",
                             "TDrawPolyLine", "TDrawPolygon", "TDrawArc", "TDrawChord", "TDrawPie"})
        RegisterEditor(
            name, [](void* item) { return TEditGraphItemDlg::EditAction(*static_cast<TDrawAction*>(item)); });
}

} // namespace kv::gui
