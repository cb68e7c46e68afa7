#include "gui/foundation/symbols/edit_symbol_dialog.h"

#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/modal_edit.h"
#include "platform/ui/editor_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::gui {

TEditSymbolDlg::TEditSymbolDlg(TSymbol* ASymbol, QWidget* Parent) : QDialog(Parent), Symbol(ASymbol) {
    setWindowTitle("Symbol");
    auto* main = new QHBoxLayout;
    auto* form = new QFormLayout;
    DescField = new QComboBox(this);
    DescField->addItems({"Bodenbeschreibung", "Übliche Benennung", "Geologische Benennung"});
    form->addRow("Beschreibungsfeld", DescField);
    for (auto [edit, label] : {std::pair{&NameHBA, "Hauptbodenart"}, {&ShortNameHBA, "Kürzel Hauptbodenart"},
                               {&NameNBA, "Nebenbodenart"}, {&ShortNameNBA, "Kürzel Nebenbodenart"},
                               {&SepShortCut, "SEP-Kürzel"}, {&SymWidth, "Breite (1/10 mm)"},
                               {&SymHeight, "Höhe (1/10 mm)"}, {&ID, "Nummer"}}) {
        *edit = new QLineEdit(this);
        form->addRow(label, *edit);
    }
    DeleteBackground = new QCheckBox("Hintergrund löschen", this);
    form->addRow(QString(), DeleteBackground);
    Kind = new QComboBox(this);
    Kind->addItems({"Schicht", "Lockergestein", "Festgestein", "Sondersymbol", "Benutzer 1", "Benutzer 2",
                    "Brunnenausbau"});
    form->addRow("Art", Kind);
    Color = new TColorButton(this);
    form->addRow("Farbe", Color);

    auto* methodBox = new QGroupBox("Anordnung", this);
    auto* methodLayout = new QVBoxLayout(methodBox);
    DrawMethod = new QButtonGroup(this);
    int i = 0;
    for (const char* t : {"Dominant", "Regelmäßig", "Zufällig"}) {
        auto* rb = new QRadioButton(t, methodBox);
        DrawMethod->addButton(rb, i++);
        methodLayout->addWidget(rb);
    }
    form->addRow(methodBox);
    main->addLayout(form);

    Actions = new QListWidget(this);
    main->addWidget(Actions);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(main);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    Buttons->button(QDialogButtonBox::Ok)->setText("OK");
    Buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    Buttons->button(QDialogButtonBox::Help)->setText("&Hilfe");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
    FillActionList();
}

void TEditSymbolDlg::FillActionList() {
    Actions->clear();
    if (!Symbol) return;
    for (int32_t i = 0; i < Symbol->Count(); ++i)
        if (TDrawAction* a = Symbol->Action(i)) Actions->addItem(a->Description());
}

void TEditSymbolDlg::SetValues(const TSymbolEditValues& V) {
    DescField->setCurrentIndex(V.DescField < DescField->count() ? V.DescField : 0);
    NameHBA->setText(V.NameHBA);
    ShortNameHBA->setText(V.ShortNameHBA);
    NameNBA->setText(V.NameNBA);
    ShortNameNBA->setText(V.ShortNameNBA);
    SepShortCut->setText(V.SepShortCut);
    DeleteBackground->setChecked(V.DeleteBackground);
    SymWidth->setText(V.Width);
    SymHeight->setText(V.Height);
    ID->setText(V.ID);
    if (QAbstractButton* b = DrawMethod->button(V.DrawMethod)) b->setChecked(true);
    Kind->setCurrentIndex(V.Kind < Kind->count() ? V.Kind : 0);
    Color->SetColor(V.Color);
}

TSymbolEditValues TEditSymbolDlg::Values() const {
    TSymbolEditValues v;
    v.DescField = static_cast<TSymbolFieldType>(std::max(0, DescField->currentIndex()));
    v.NameHBA = NameHBA->text();
    v.ShortNameHBA = ShortNameHBA->text();
    v.NameNBA = NameNBA->text();
    v.ShortNameNBA = ShortNameNBA->text();
    v.SepShortCut = SepShortCut->text();
    v.DeleteBackground = DeleteBackground->isChecked();
    v.Width = SymWidth->text();
    v.Height = SymHeight->text();
    v.ID = ID->text();
    v.DrawMethod = static_cast<TDrawMethod>(std::max(0, DrawMethod->checkedId()));
    v.Kind = static_cast<TSymbolKind>(std::max(0, Kind->currentIndex()));
    v.Color = Color->Color();
    return v;
}

int TEditSymbolDlg::EditSymbol(TSymbol& S, QWidget* Parent) {
    TEditSymbolDlg dlg(&S, Parent);
    dlg.SetValues(S.GetEditValues());
    return RunModalEdit(dlg, [&] { S.SetEditValues(dlg.Values()); });
}

void RegisterSymbolEditor() {
    RegisterEditor("TSymbol", [](void* item) { return TEditSymbolDlg::EditSymbol(*static_cast<TSymbol*>(item)); });
}

} // namespace kv::gui
