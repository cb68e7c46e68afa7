// The staff dialog "Eigenschaften der Meßlatte": it shows the staff, OK takes the entries over, the
// altitude group follows the hook, and entries that cannot be taken keep it open with the reason.

#include "core/column/levelling_staff.h"
#include "gui/column/stadia_rod_dialog.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace kv::gui {
namespace {

// Swaps in a message service that records its texts instead of showing them, and registers the
// staff's editor so that Edit opens the dialog.
class StaffDialog : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<THeadlessMessages>();
        // The service takes ownership in the next step, so this plain pointer is kept for reading
        // the texts. It is valid until TearDown puts the old service back.
        Msgs = m.get();
        FOld = SetMessageService(std::move(m));
        RegisterStadiaRodEditor();
    }
    void TearDown() override {
        // An empty entry under the same key takes the editor out again, so later tests do not
        // inherit it.
        RegisterEditor(QStringLiteral("TStadiaRod"), {});
        SetMessageService(std::move(FOld));
    }
    /// Runs the staff's Edit; Act works on the open dialog and closes it.
    int edit(TStadiaRod& Rod, const std::function<void(TStadiRodDlg&)>& Act) {
        bool seen = false;
        // Edit blocks in the modal dialog's event loop, so the work is queued first and runs
        // inside that loop. Act has to close the dialog, or Edit does not return.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TStadiRodDlg*>(QApplication::activeModalWidget());
            if (!d) return;
            seen = true;
            Act(*d);
        });
        const int r = Rod.Edit();
        // Fails when no staff dialog was open as the timer fired, in which case Act never ran.
        EXPECT_TRUE(seen);
        return r;
    }
    static void ok(TStadiRodDlg& D) { D.Buttons->button(QDialogButtonBox::Ok)->click(); }

    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<IMessageService> FOld;
};

TEST_F(StaffDialog, ShowsTheStaffAndTakesTheEntries) {
    auto r = TStadiaRod::CreateWithValues(1.0, 100, 15, -300);
    // With the hook set the altitude group would be disabled, and click() on a disabled button
    // does nothing.
    r->SetHooked(false);
    r->SetAltSystem(taSite);
    r->SetAutoScale(false);
    r->SetScaleUnit(0.5);
    QString title, distance, scale;
    int system = -1;
    bool manual = false, altitudeEnabled = false;
    const int result = edit(*r, [&](TStadiRodDlg& d) {
        // The shown values are read before the entries below overwrite them.
        title = d.windowTitle();
        distance = d.DistanceEdit->text();
        scale = d.ScaleUnitEdit->text();
        system = d.AltitudeButtons->checkedId();
        manual = d.ManuellScaleRB->isChecked();
        altitudeEnabled = d.RGAltitude->isEnabled();
        d.DistanceEdit->setText("45");
        d.StyleCB->setCurrentIndex(1);
        d.ShowCB->setChecked(false);
        // The button ids are the altitude system values, as the check against int(taSite) shows,
        // so 3 selects taSurface.
        d.AltitudeButtons->button(3)->click(); // "GOK"
        d.ScaleUnitEdit->setText("2");
        ok(d);
    });
    EXPECT_EQ(result, EditChanged);
    EXPECT_EQ(title, QString::fromUtf8("Eigenschaften der Meßlatte"));
    EXPECT_EQ(distance, "30.0");
    EXPECT_EQ(scale, "0.50");
    EXPECT_EQ(system, int(taSite));
    EXPECT_TRUE(manual);
    EXPECT_TRUE(altitudeEnabled);
    // The entry is a tenth of the stored offset with the sign turned: -300 is shown as 30.0, and
    // 45 is stored as -450.
    EXPECT_EQ(r->XOffSet(), -450);
    EXPECT_EQ(r->RodType(), rtLineal);
    EXPECT_FALSE(r->Visible());
    EXPECT_EQ(r->AltSystem(), taSurface);
    EXPECT_DOUBLE_EQ(r->ScaleUnit(), 2.0);
    EXPECT_FALSE(r->Hooked());

    // OK without a change, and Cancel after changes, report nothing done
    EXPECT_EQ(edit(*r, ok), EditNothingDone);
    EXPECT_EQ(edit(*r,
                   [](TStadiRodDlg& d) {
                       d.DistanceEdit->setText("99");
                       d.Buttons->button(QDialogButtonBox::Cancel)->click();
                   }),
              EditNothingDone);
    EXPECT_EQ(r->XOffSet(), -450);
}

TEST_F(StaffDialog, TheHookDisablesTheAltitudeGroup) {
    TStadiaRod r; // hooked
    TStadiRodDlg d;
    d.SetRod(r);
    EXPECT_FALSE(d.RGAltitude->isEnabled());
    // A click on the box takes effect at once, so neither Edit nor an event loop is needed.
    d.CBHookToProfil->click();
    EXPECT_TRUE(d.RGAltitude->isEnabled());
    d.CBHookToProfil->click();
    EXPECT_FALSE(d.RGAltitude->isEnabled());
}

TEST_F(StaffDialog, EntriesThatCannotBeTakenKeepItOpen) {
    TStadiaRod r;
    TStadiRodDlg d;
    d.SetRod(r);
    // The interval is checked only with manual scaling, and most rows below depend on that check.
    d.ManuellScaleRB->setChecked(true);
    const struct {
        const char* Scale;
        const char* Distance;
        const char* Message; // empty: it closes
        QWidget* Focus;
    } rows[] = {
        {"0", "10", "Der Wert muß größer als 0 sein.", d.ScaleUnitEdit},
        {"-2", "10", "Der Wert muß größer als 0 sein.", d.ScaleUnitEdit},
        {"x", "10", "\"x\" ist keine gültige Zahl.", d.ScaleUnitEdit},
        {"1", "zehn", "\"zehn\" ist keine gültige Zahl.", d.DistanceEdit},
        // the distance within the bounds the inspector takes (100 m), not the 214 km an integer holds
        {"1", "214000", "Der Wert für \"Abstand\" muss zwischen -100000 und 100000 liegen (in mm).", d.DistanceEdit},
        {"1e9", "10", "Der Wert für \"Skalierung\" muss zwischen 0,001 und 100000 liegen (in m).", d.ScaleUnitEdit},
        {"1.5", "10", "", nullptr},
    };
    d.show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Scale);
        // Cleared for each row, so the texts compared below come from this row alone.
        Msgs->Texts.clear();
        d.ScaleUnitEdit->setText(row.Scale);
        d.DistanceEdit->setText(QString::fromUtf8(row.Distance));
        const bool closes = d.CanClose();
        // An empty expected message starts with its terminator, which marks the row that must
        // close.
        EXPECT_EQ(closes, *row.Message == 0);
        // Joined with a bar, a second message would spoil the match, and a message in the closing
        // row would show as well.
        EXPECT_EQ(Msgs->Texts.join('|'), QString::fromUtf8(row.Message));
        if (row.Focus) EXPECT_EQ(d.focusWidget(), row.Focus);
    }
    // with automatic scaling the interval is not asked for, and a text that is no number keeps it
    d.AutoScaleRB->setChecked(true);
    d.ScaleUnitEdit->setText("x");
    EXPECT_TRUE(d.CanClose());
    // Until here only CanClose was called, so the 1.5 of the last row never reached the staff and
    // its interval is still 1.0. The distance text is still "10", giving -100.
    d.ApplyTo(r);
    EXPECT_DOUBLE_EQ(r.ScaleUnit(), 1.0);
    EXPECT_EQ(r.XOffSet(), -100);
}

} // namespace
} // namespace kv::gui
