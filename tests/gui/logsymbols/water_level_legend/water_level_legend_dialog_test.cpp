// The water level's legend-text box: what it shows, OK and Cancel, reached through EditLegend.

#include "core/logsymbols/water_level_symbol.h"
#include "gui/logsymbols/water_level_legend_dialog.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

/// Once the box is open: checks it, types Text and presses Button.
void whenOpen(const QString& Expected, const QString& Text, QDialogButtonBox::StandardButton Button) {
    // The zero timer fires inside the modal loop that EditLegend starts, so this has to be called
    // first. The lambda copies the texts because it runs after this function has returned.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<TWaterLevelLegendDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Wasserspiegel");
        ASSERT_NE(dlg->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(dlg->findChild<QLabel*>()->text(), "Datum/Uhrzeit");
        EXPECT_EQ(dlg->DateEdit->text(), Expected);
        dlg->DateEdit->setText(Text);
        dlg->Buttons->button(Button)->click();
    });
}

} // namespace

// The two rounds build on each other: the second expects the box to show the text that OK stored
// in the first, then types another and cancels it.
TEST(WaterLevelLegendDialog, OkTakesTheTextCancelKeepsIt) {
    RegisterWaterLevelLegendEditor();
    TWaterlevelSymbol w;
    w.SetDateText(QStringLiteral("12.05.2014"));
    whenOpen("12.05.2014", "13.05.2014 8:30", QDialogButtonBox::Ok);
    w.EditLegend();
    EXPECT_EQ(w.DateText(), "13.05.2014 8:30");
    whenOpen("13.05.2014 8:30", "verworfen", QDialogButtonBox::Cancel);
    w.EditLegend();
    EXPECT_EQ(w.DateText(), "13.05.2014 8:30");
    // The editor registry outlives this test, so an empty editor replaces the dialog under that
    // name.
    RegisterEditor(QString::fromLatin1(TWaterlevelSymbol::LegendEditorName), {});
}
