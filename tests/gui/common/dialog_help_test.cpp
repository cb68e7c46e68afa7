// The dialogs' help: the "&Hilfe" button and F1 anywhere in the dialog open the dialog's own topic
// through the program's help.

#include "core/logsymbols/legend_tables.h"
#include "core/foundation/kvd_types.h"
#include "gui/column/stadia_rod_dialog.h"
#include "gui/common/dialog_help.h"
#include "gui/logsymbols/legend_table_dialogs.h"
#include "gui/settings/parser_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace kv;
using namespace kv::gui;

namespace {

/// The help button of a dialog's button bar; null when it has none.
QAbstractButton* helpButton(QDialogButtonBox* Buttons) {
    // The role is compared, not the text, because the caption differs between dialogs: "Hilfe" in
    // the soil-group table, "&Hilfe" in the others.
    for (QAbstractButton* b : Buttons->buttons())
        if (Buttons->buttonRole(b) == QDialogButtonBox::HelpRole) return b;
    return nullptr;
}

} // namespace

// Stands in for the program's help with a function that only notes the requested topic, then asks
// each dialog for help twice, by button and by key.
TEST(DialogHelp, TheHelpButtonAndF1OpenTheDialogsTopic) {
    QTemporaryDir dir;
    const QString savedData = DataFolder();
    SetDataFolder(dir.path()); // the soil-group table reads its files from here
    QStringList topics;
    // The function holds a reference to the local list, so it is taken out again at the end of the
    // test, before the list goes.
    SetDialogHelp([&topics](const QString& Topic) { topics << Topic; });
    TRamTable ram;
    TSoilGroupTable groups;
    struct TCase {
        // Owns the dialog; Buttons points into it and is valid only as long as the dialog lives.
        std::unique_ptr<QDialog> Dialog;
        QDialogButtonBox* Buttons;
        QString Topic;
        QString Caption;
    };
    std::vector<TCase> cases;
    {
        auto d = std::make_unique<TRamTableDlg>(ram);
        // Read before the move: afterwards d is null, and the case knows the dialog only as a
        // QDialog, which has no Buttons.
        QDialogButtonBox* b = d->Buttons;
        cases.push_back({std::move(d), b, "Dlg_Sondiergeraete", "&Hilfe"});
    }
    {
        auto d = std::make_unique<TSoilGrpDlg>(groups);
        QDialogButtonBox* b = d->Buttons;
        cases.push_back({std::move(d), b, "Dlg_Bodengruppentabelle", "Hilfe"});
    }
    {
        auto d = std::make_unique<TStadiRodDlg>();
        QDialogButtonBox* b = d->Buttons;
        cases.push_back({std::move(d), b, "Dlg_Messlatte", "&Hilfe"});
    }
    {
        auto d = std::make_unique<TDlgSeparator>();
        QDialogButtonBox* b = d->Buttons;
        cases.push_back({std::move(d), b, "Dlg_Trennzeichen", "&Hilfe"});
    }
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Topic.toStdString());
        // Emptied for each dialog, so the two topics expected below come from this one alone.
        topics.clear();
        c.Dialog->show();
        c.Dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.Dialog.get()));
        QAbstractButton* help = helpButton(c.Buttons);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->text(), c.Caption);
        help->click();
        // F1 in a field of the dialog
        QLineEdit* field = c.Dialog->findChild<QLineEdit*>();
        // A dialog without a line edit gets the key itself.
        QWidget* target = field ? static_cast<QWidget*>(field) : c.Dialog.get();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        // One entry from the click and one from F1; a missing, doubled or foreign topic breaks the
        // equality.
        EXPECT_EQ(topics, QStringList({c.Topic, c.Topic}));
        c.Dialog->hide();
    }
    SetDialogHelp({});
    SetDataFolder(savedData);
}
