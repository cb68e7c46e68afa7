/*
 * Checks that the symbol dialogs show an object's values, write them back on OK and leave them
 * alone on Cancel. Each test registers the editors, queues its steps with whenOpen and calls Edit,
 * which runs the modal dialog until the queued callback presses the given button. The steps must
 * be queued before Edit, or nothing would close the dialog. The result of Edit tells the two ways
 * out apart: EditChanged after OK, EditNothingDone after Cancel.
 */
#include "gui/foundation/symbols/color_button.h"
#include "gui/foundation/symbols/edit_graph_item_dialog.h"
#include "gui/foundation/symbols/edit_symbol_dialog.h"
#include "platform/ui/editor_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {
/// Runs Change on the dialog that opens next, then presses the button.
void whenOpen(std::function<void(QDialog*)> Change, QDialogButtonBox::StandardButton Button) {
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // A failed ASSERT inside Change leaves only Change, so the button below is still pressed
        // and Edit returns.
        Change(dlg);
        dlg->findChild<QDialogButtonBox*>()->button(Button)->click();
    });
}
} // namespace

TEST(SymbolDialogs, ElementDialogEditsARectangle) {
    RegisterDrawActionEditors();
    TDrawRect r;
    whenOpen([](QDialog* d) {
        // The cast is unchecked and relies on the registered editor opening this dialog class for
        // a TDrawRect.
        auto* dlg = static_cast<TEditGraphItemDlg*>(d);
        EXPECT_EQ(dlg->windowTitle(), "Rechteck");
        EXPECT_EQ(dlg->Grid->item(1, 0)->text(), "2");
        // Row 1, column 1 is the cell that comes back as X2.
        dlg->Grid->item(1, 1)->setText("80");
        dlg->PenWidth->setText("5");
        dlg->BrushStyle->setCurrentIndex(bsClear);
    }, QDialogButtonBox::Ok);
    EXPECT_EQ(r.Edit(), EditChanged);
    EXPECT_EQ(r.X2, 80);
    EXPECT_EQ(r.PenWidth, 5);
    EXPECT_EQ(r.BrushStyle, bsClear);

    // The same rectangle is edited again: the 9 is dropped and the 5 from the first run stays.
    whenOpen([](QDialog* d) { static_cast<TEditGraphItemDlg*>(d)->PenWidth->setText("9"); },
             QDialogButtonBox::Cancel);
    EXPECT_EQ(r.Edit(), EditNothingDone);
    EXPECT_EQ(r.PenWidth, 5);
}

TEST(SymbolDialogs, SymbolDialogListsActionsAndTakesBackValues) {
    RegisterSymbolEditor();
    TSymbol s;
    s.Add(new TDrawLine);
    s.Add(new TDrawPolygon);
    whenOpen([](QDialog* d) {
        auto* dlg = static_cast<TEditSymbolDlg*>(d);
        EXPECT_EQ(dlg->Actions->count(), 2);
        EXPECT_EQ(dlg->Actions->item(1)->text(), "Polygon");
        dlg->NameHBA->setText("Schluff");
        dlg->ID->setText("31");
        dlg->Color->SetColor(clGreen);
    }, QDialogButtonBox::Ok);
    EXPECT_EQ(s.Edit(), EditChanged);
    EXPECT_EQ(s.NameHBA, "Schluff");
    EXPECT_EQ(s.ID, 31);
    EXPECT_EQ(s.Color, clGreen);
}

TEST(SymbolDialogs, TheColourButtonKeepsItsSizeAndShowsTheColourInside) {
    RegisterSymbolEditor();
    TSymbol s;
    s.Color = clNone;
    whenOpen(
        [](QDialog* d) {
            auto* dlg = static_cast<TEditSymbolDlg*>(d);
            TColorButton* b = dlg->Color;
            // Lets pending layout work finish, so that the size read next is the settled one.
            QApplication::processEvents();
            const QSize before = b->size();
            ASSERT_GT(before.width(), 30);
            // a colour chosen: the button stays as large, the colour fills its middle
            b->SetColor(RGBColor(0, 160, 0));
            QApplication::processEvents();
            EXPECT_EQ(b->size(), before);
            const QImage shown = b->grab().toImage();
            // The sample point lies a third of the way in at half height, clear of the button's
            // border: for a width of 90 it is x = 30.
            EXPECT_EQ(QColor(shown.pixel(shown.width() / 3, shown.height() / 2)), QColor(0, 160, 0));
            b->SetColor(clNone);
            QApplication::processEvents();
            EXPECT_EQ(b->size(), before);
        },
        QDialogButtonBox::Cancel);
    // The result does not matter here; the checks run inside the callback.
    s.Edit();
}
