// The point dialogs of a section's lines: one point shows where it hangs and keeps that place when
// its hook is released; the points dialog works on copies that OK and "Übernehmen" give back to the
// line in the list's order, hooked points staying hooked.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/project/point_dialogs.h"
#include "platform/registry/registry.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

class PointDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
        B = P.CreateNewBoreHole();
        B->SetName(QStringLiteral("BK 7"));
        B->Layers()->Add(new TLayer(B->Scale(), 0, 1.0));
        B->Layers()->Add(new TLayer(B->Scale(), 1.0, 4.0));
        B->ResortLayers();
        // the borehole's column stands at x 10, 2 m wide, its top at z 200; the section's z = 0 is 100 m
        Line.OnGetProfilX = [](TObject*) { return 10.0; };
        Line.OnGetProfilZ = [](TObject*) { return 200.0; };
        Line.OnGetColumnWidth = [](TObject*) { return 2.0; };
        Line.OnGetZOffset = [](TObject*) { return 100.0; };
        Line.AfterApplySetting = [this](TObject*) { ++Applied; };
        for (auto [x, z] : {std::pair{0.0, 5.0}, {20.0, 6.0}}) {
            auto* p = static_cast<THookPoint*>(Line.MakePoint(x, z));
            Line.LinePoints().Add(p);
        }
        Hooked = static_cast<THookPoint*>(Line.MakePoint(-3, -3));
        Hooked->HookTo(B, static_cast<TLayer*>(B->Layers()->Items(1)), false, false);
        Line.LinePoints().Add(Hooked);
        Line.HookEvents();
    }
    void TearDown() override { SetRegistryStore(FOldStore); }

    std::vector<std::pair<double, double>> positions() const {
        std::vector<std::pair<double, double>> v;
        for (int32_t i = 0; i < Line.PointCount(); ++i) v.push_back({Line.Point(i)->X(), Line.Point(i)->Z()});
        return v;
    }

    TProject P;
    TProfil* B = nullptr;
    TRealPolygon Line;
    THookPoint* Hooked = nullptr;
    int Applied = 0;

private:
    std::shared_ptr<TRegistryStore> FOldStore;
};

} // namespace

TEST_F(PointDialogs, AReleasedPointStaysWhereItHung) {
    ASSERT_TRUE(Hooked->Hooked());
    // it hangs on the bottom of layer 2 (4 m) at the right edge of the column
    ASSERT_DOUBLE_EQ(Hooked->X(), 11.0);
    ASSERT_DOUBLE_EQ(Hooked->Z(), 196.0);
    TDialogHookPoint d;
    d.LoadPoint(*Hooked);
    EXPECT_DOUBLE_EQ(d.RzSEX->value(), 11.0);
    EXPECT_DOUBLE_EQ(d.RzSEZ->value(), 296.0); // with the section's height
    EXPECT_FALSE(d.RzSEX->isEnabled());
    EXPECT_TRUE(d.CmbBoxLayer->isEnabled());
    EXPECT_EQ(d.LabelBorehole->text(), QStringLiteral("Dieser Punkt ist in Bohrung <BK 7> eingehängt"));
    EXPECT_EQ(d.CmbBoxLayer->count(), 2);
    EXPECT_EQ(d.CmbBoxLayer->itemText(1), QStringLiteral("Schicht 2 - 4.00 [m]"));
    EXPECT_EQ(d.CmbBoxLayer->currentIndex(), 1);

    d.BtnHook->click();
    EXPECT_EQ(d.BtnHook->text(), QStringLiteral("Einhängen"));
    EXPECT_EQ(d.LabelBorehole->text(), QStringLiteral("Dieser Punkt ist nicht eingehängt"));
    EXPECT_TRUE(d.RzSEZ->isEnabled());
    EXPECT_FALSE(d.CBHookTop->isEnabled());
    d.EditCaption->setText(QStringLiteral("Q"));
    d.ComboWaterlevel->setCurrentIndex(2);
    d.ApplyTo(*Hooked);
    EXPECT_FALSE(Hooked->Hooked());
    EXPECT_DOUBLE_EQ(Hooked->X(), 11.0);
    EXPECT_DOUBLE_EQ(Hooked->Z(), 196.0);
    EXPECT_EQ(Hooked->Name, QStringLiteral("Q"));
    EXPECT_EQ(Hooked->WaterLevelSymbol(), wlAngebohrt);

    // restoring the hook before OK, on the other layer and its top
    Hooked->HookTo(B, static_cast<TLayer*>(B->Layers()->Items(1)), false, false);
    TDialogHookPoint again;
    again.LoadPoint(*Hooked);
    again.BtnHook->click();
    again.BtnHook->click();
    again.CmbBoxLayer->setCurrentIndex(0);
    again.CBHookTop->setChecked(true);
    again.ApplyTo(*Hooked);
    EXPECT_TRUE(Hooked->Hooked());
    EXPECT_EQ(Hooked->Layer(), B->Layers()->Items(0));
    EXPECT_DOUBLE_EQ(Hooked->Z(), 200.0);

    // a free point: its stored values are shown and taken; it cannot be hooked here
    THookPoint* free = Line.Point(0);
    TDialogHookPoint f;
    f.LoadPoint(*free);
    EXPECT_DOUBLE_EQ(f.RzSEZ->value(), 5.0);
    EXPECT_FALSE(f.BtnHook->isEnabled());
    f.RzSEX->setValue(1.5);
    f.RzSEZ->setValue(-2.25);
    f.ApplyTo(*free);
    EXPECT_DOUBLE_EQ(free->X(), 1.5);
    EXPECT_DOUBLE_EQ(free->Z(), -2.25);
}

TEST_F(PointDialogs, ThePointsDialogAppliesItsListToTheLine) {
    const auto before = positions();
    {
        // cancelled: the copies go, the line stays
        TDialogRealPolyline d(Line);
        ASSERT_EQ(d.LBPoints->count(), 3);
        EXPECT_EQ(d.LBPoints->item(2)->text(), Hooked->Caption());
        EXPECT_TRUE(d.LBPoints->item(2)->text().endsWith(QStringLiteral("Eingehängt")));
        d.LBPoints->setCurrentRow(0);
        d.BtnDeleteClick();
        EXPECT_EQ(d.LBPoints->count(), 2);
    }
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(Applied, 0);

    // reordered and applied twice: the same line; the hooked point still hangs on its layer
    TDialogRealPolyline d(Line);
    d.MovePoint(2, 0);
    d.Apply();
    d.Apply();
    EXPECT_EQ(Applied, 2);
    ASSERT_EQ(Line.PointCount(), 3);
    EXPECT_EQ(positions(), (std::vector<std::pair<double, double>>{before[2], before[0], before[1]}));
    EXPECT_TRUE(Line.Point(0)->Hooked());
    EXPECT_EQ(Line.Point(0)->Layer(), B->Layers()->Items(1));

    // a new point from its dialog; "Alle lösen" keeps every point where it is
    TDialogRealPolyline e(Line);
    e.EditPoint = [](THookPoint& P) {
        P.SetX(7);
        P.SetZ(8);
        return 1;
    };
    e.BtnAddClick();
    e.BtnUnhookClick();
    e.Apply();
    ASSERT_EQ(Line.PointCount(), 4);
    EXPECT_FALSE(Line.Point(0)->Hooked());
    EXPECT_EQ(positions(), (std::vector<std::pair<double, double>>{before[2], before[0], before[1], {7.0, 8.0}}));

    // every entry deleted: a line without points, no longer valid
    TDialogRealPolyline g(Line);
    while (g.LBPoints->count() > 0) {
        g.LBPoints->setCurrentRow(0);
        g.BtnDeleteClick();
    }
    g.Apply();
    EXPECT_EQ(Line.PointCount(), 0);
    EXPECT_FALSE(Line.Valid());
}
