// A message taller than the screen (a settings file with many values out of range says each) scrolls
// its text, and its OK button stays on the screen where the user can press it.

#include "gui/common/message_box_service.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

// Show returns only when the message is closed, so the checks are queued first and run from the
// timer inside the message's own event loop. They measure the box on the screen and then press OK,
// which lets Show return.
TEST(LongMessage, ItsTextScrollsAndItsOkButtonStaysOnTheScreen) {
    QStringList notes;
    // With the heading this gives 401 lines of text.
    for (int i = 0; i < 400; ++i)
        notes << QStringLiteral("Profil\\Wert%1: -1 wurde auf 1 1/10 mm gesetzt (erlaubt 1 bis 10000).").arg(i);
    const QString text = QStringLiteral("Die Einstellungen enthalten Werte außerhalb der erlaubten Grenzen:\n") +
                         notes.join(u'\n');
    // Set once the message is found; the check at the end thus fails if the timer never got to
    // look.
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) {
            // Any other open dialog is rejected, so that Show does not wait for a user.
            ADD_FAILURE() << "no dialog";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        looked = true;
        EXPECT_NE(box->findChild<QScrollArea*>(), nullptr);
        QPushButton* ok = nullptr;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) ok = b;
        if (!ok) {
            ADD_FAILURE() << "no OK button";
            // Closes the message another way, since Show would otherwise never return.
            box->reject();
            return;
        }
        const QRect area = box->screen()->availableGeometry();
        // Both rectangles have to be in screen coordinates for the comparison, so the button's
        // corner is mapped from its own.
        const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(area.contains(button)) << "button at " << button.y() << ", screen to " << area.bottom();
        EXPECT_LE(box->frameGeometry().height(), area.height());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    TMessageBoxService service;
    EXPECT_EQ(service.Show(TMsgKind::Information, text, TMsgButtons::Ok), mrOk);
    EXPECT_TRUE(looked);
}
