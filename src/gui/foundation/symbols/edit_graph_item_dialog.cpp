#include "gui/foundation/symbols/edit_graph_item_dialog.h"

#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/modal_edit.h"
#include "platform/ui/editor_registry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv::gui {

TEditGraphItemDlg::TEditGraphItemDlg(QWidget* Parent) : QDialog(Parent) {
    auto* layout = new QVBoxLayout(this);
    Grid = new QTableWidget(12, 3, this);
    Grid->setHorizontalHeaderLabels({"", "X", "Y"});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(Grid);

    auto* form = new QFormLayout;
    BrushStyle = new QComboBox(this);
    BrushStyle->addItems({"Voll", "Leer", "Horizontal", "Vertikal", "Diagonal /", "Diagonal \\", "Kreuz",
                          "Diagonalkreuz"});
    PenStyle = new QComboBox(this);
    PenStyle->addItems({"Durchgezogen", "Gestrichelt", "Gepunktet", "Strich-Punkt", "Strich-Punkt-Punkt",
                        "Unsichtbar", "Innenrahmen"});
    PenColor = new TColorButton(this);
    BrushColor = new TColorButton(this);
    PenWidth = new QLineEdit(this);
    form->addRow("Linienfarbe", PenColor);
    form->addRow("Linienart", PenStyle);
    form->addRow("Linienbreite (1/10 mm)", PenWidth);
    form->addRow("Füllfarbe", BrushColor);
    form->addRow("Füllmuster", BrushStyle);
    layout->addLayout(form);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText("OK");
    Buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    Buttons->button(QDialogButtonBox::Help)->setText("&Hilfe");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
}

void TEditGraphItemDlg::SetValues(const TDrawActionEditValues& V) {
    setWindowTitle(V.Caption);
    Grid->clearContents();
    Grid->setRowCount(std::max<int>(11, static_cast<int>(V.Rows.size())));
    for (int r = 0; r < static_cast<int>(V.Rows.size()); ++r) {
        auto* label = new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].Label);
        label->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(r, 0, label);
        Grid->setItem(r, 1, new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].X));
        Grid->setItem(r, 2, new QTableWidgetItem(V.Rows[static_cast<size_t>(r)].Y));
    }
    BrushStyle->setCurrentIndex(V.BrushStyle < BrushStyle->count() ? V.BrushStyle : 0);
    PenStyle->setCurrentIndex(V.PenStyle < PenStyle->count() ? V.PenStyle : 0);
    PenColor->SetColor(V.PenColor);
    BrushColor->SetColor(V.BrushColor);
    PenWidth->setText(V.PenWidth);
}

TDrawActionEditValues TEditGraphItemDlg::Values() const {
    TDrawActionEditValues v;
    v.Caption = windowTitle();
    for (int r = 0; r < Grid->rowCount(); ++r) {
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
    return RunModalEdit(dlg, [&] { Action.SetEditValues(dlg.Values()); });
}

void RegisterDrawActionEditors() {
    for (const char* name : {"TDrawLine", "TDrawRect", "TDrawRoundRect", "TDrawCircle", "TDrawEllipse",
                             "TDrawPolyLine", "TDrawPolygon", "TDrawArc", "TDrawChord", "TDrawPie"})
        RegisterEditor(name, [](void* item) { return TEditGraphItemDlg::EditAction(*static_cast<TDrawAction*>(item)); });
}

} // namespace kv::gui
