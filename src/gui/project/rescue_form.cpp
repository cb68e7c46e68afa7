/*
 * Runs the rescue of boreholes as a modal dialog over a TFileRescue that the caller owns. The
 * constructor copies the rescue's texts and rows into widgets once. From then on the check boxes
 * hold the user's choice, and readChecks carries it back into the rows by position. Saving goes
 * through that step first, because the rescue counts and writes from its own rows.
 * RegisterRescueEditor makes the window reachable through the editor registry.
 */
#include "gui/project/rescue_form.h"

#include "core/project/file_rescue.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::gui {

// Empty unless someone sets it, which Save tests before calling. It is static, so one assignment
// holds for all instances until it is cleared.
std::function<QString(QWidget*)> TRescueForm::ChooseSaveFile;

// Rescue is kept as a reference and must outlive the dialog.
TRescueForm::TRescueForm(TFileRescue& Rescue, QWidget* Parent) : QDialog(Parent), fRescue(Rescue) {
    setObjectName(QStringLiteral("RescueForm"));
    setWindowTitle(QStringLiteral("Bohrungen wiederherstellen"));
    auto* layout = new QVBoxLayout(this);
    // Adds each label to the layout as it is created, so the order of the calls below is the order
    // on screen.
    auto label = [this, layout](const char* Name, const QString& Text) {
        auto* l = new QLabel(Text, this);
        l->setObjectName(QString::fromLatin1(Name));
        layout->addWidget(l);
        return l;
    };
    LblFilename = label("LblFilename", fRescue.FileText());
    LblFileSize = label("LblFileSize", fRescue.SizeText());
    LblFileVersion = label("LblFileVersion", fRescue.VersionText());
    LblBoreholesNum = label("LblBoreholesNum", fRescue.CountText());
    LblScanEnd = label("LblScanEnd", fRescue.EndText());
    LblScanEnd->setVisible(!fRescue.EndText().isEmpty());
    LVBorehole = new QTreeWidget(this);
    LVBorehole->setObjectName(QStringLiteral("LVBorehole"));
    LVBorehole->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Name")});
    LVBorehole->setRootIsDecorated(false);
    for (const TRescueRow& row : fRescue.Rows()) {
        // Items are appended in the order of Rows(). readChecks depends on this, so the tree must
        // not be sorted or filtered.
        auto* item = new QTreeWidgetItem(LVBorehole, {QString::number(row.Number), row.Name});
        item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    LVBorehole->header()->resizeSection(0, 60);
    layout->addWidget(LVBorehole);
    auto* buttons = new QHBoxLayout;
    BtnClose = new QPushButton(QStringLiteral("Fertig"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    Button2 = new QPushButton(QStringLiteral("Alle Auswählen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    BtnSave = new QPushButton(QStringLiteral("Speichern..."), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setDefault(true);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { CheckAll(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { Save(); });
    resize(420, 480);
}

// Pairs tree item i with row i and stops at the shorter of the two.
void TRescueForm::readChecks() {
    std::vector<TRescueRow>& rows = fRescue.Rows();
    for (int i = 0; i < LVBorehole->topLevelItemCount() && i < static_cast<int>(rows.size()); ++i)
        rows[static_cast<size_t>(i)].Checked = LVBorehole->topLevelItem(i)->checkState(0) == Qt::Checked;
}

void TRescueForm::CheckAll() {
    for (int i = 0; i < LVBorehole->topLevelItemCount(); ++i)
        LVBorehole->topLevelItem(i)->setCheckState(0, Qt::Checked);
    readChecks();
}

void TRescueForm::Save() {
    // CheckedCount and SaveChecked work on the rescue's rows, not on the tree, so the boxes must
    // be copied first.
    readChecks();
    if (fRescue.CheckedCount() == 0) {
        ShowError(QString::fromUtf8(RescueNothingChecked));
        return;
    }
    QString file;
    if (ChooseSaveFile) {
        file = ChooseSaveFile(this);
    } else {
        QFileDialog dlg(this, QString(), QString(), QStringLiteral("Koral Vist Datei (*.KVD)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("KVD"));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) file = dlg.selectedFiles().first();
    }
    // An empty name means the choice was cancelled; the window stays open.
    if (file.isEmpty()) return;
    try {
        fRescue.SaveChecked(file);
    } catch (const Exception& e) {
        // After a failed save the window also stays open, so another file can be chosen.
        ShowError(ReasonText(e));
    }
}

void RegisterRescueEditor() {
    RegisterEditor(QStringLiteral("TRescueForm"), [](void* Item) {
        auto* rescue = static_cast<TFileRescue*>(Item);
        // Without a rescue there is nothing to show. Otherwise the result is EditChanged, however
        // the window was closed.
        if (!rescue) return EditNothingDone;
        TRescueForm form(*rescue, QApplication::activeWindow());
        form.exec();
        return EditChanged;
    });
}

} // namespace kv::gui
