// The overview dialog: rows of a list of draw items with name, depth and state; invalid items are
// deleted by the link, the marked one by Delete after a question; sorting by depth puts rows without
// a readable depth last. Deleting from a borehole's, a section's or a well's overview goes the
// owner's own way: points hooked to a deleted layer let go, the section keeps its item for undo.
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/object_list.h"
#include "core/project/cross_section.h"
#include "core/project/object_overview.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "gui/project/object_overview_dialog.h"
#include "platform/registry/registry.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

class ObjectOverview : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsVariables();
        FOldStore = SetRegistryStore(TRegistryStore::CreateMemory());
        auto m = std::make_unique<THeadlessMessages>();
        Msgs = m.get();
        FOldMessages = SetMessageService(std::move(m));
    }
    void TearDown() override {
        RegisterEditor(QString::fromLatin1(OverviewEditorName), {});
        SetMessageService(std::move(FOldMessages));
        SetRegistryStore(FOldStore);
    }
    /// A borehole of layers with these bottoms.
    TProfil* boreholeIn(TProject& P, std::initializer_list<double> Bottoms) {
        TProfil* b = P.CreateNewBoreHole();
        double top = 0;
        for (double bottom : Bottoms) {
            b->Layers()->Add(new TLayer(b->Scale(), top, bottom));
            top = bottom;
        }
        b->ResortLayers();
        return b;
    }
    static QStringList column(const TOverviewForm& F, int C) {
        QStringList s;
        for (int i = 0; i < F.ListView1->topLevelItemCount(); ++i) s << F.ListView1->topLevelItem(i)->text(C);
        return s;
    }
    /// While the registered dialog is shown modally, Act runs on it and the dialog is closed.
    void whileShown(std::function<void(TOverviewForm&)> Act) {
        QTimer::singleShot(0, [Act] {
            auto* f = qobject_cast<TOverviewForm*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            Act(*f);
            f->reject();
        });
    }

    THeadlessMessages* Msgs = nullptr;

private:
    std::shared_ptr<TRegistryStore> FOldStore;
    std::unique_ptr<IMessageService> FOldMessages;
};

TPolyLine* line(int Points) {
    auto* l = new TPolyLine;
    for (int i = 0; i < Points; ++i) l->AddPoint(TPoint{i * 100, 0});
    return l;
}

} // namespace

TEST_F(ObjectOverview, InvalidItemsGoByTheLinkTheMarkedOneByDeleteAfterTheQuestion) {
    TObjectList list(true, 4);
    list.Add(line(2));
    list.Add(line(0));
    list.Add(line(3));
    list.Add(line(1));
    TOverviewForm f;
    f.SetObjectList(&list);
    EXPECT_EQ(column(f, 2), (QStringList{"OK", "ungültig", "OK", "ungültig"}));
    f.Label1Click();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(column(f, 2), (QStringList{"OK", "OK"}));
    EXPECT_TRUE(f.Changed());
    // nothing invalid left: the link changes nothing
    f.Label1Click();
    EXPECT_EQ(list.Count(), 2);

    // Delete without a marked row does nothing and asks nothing
    f.show();
    f.ListView1->setFocus();
    f.ListView1->clearSelection();
    f.ListView1->setCurrentItem(nullptr);
    QTest::keyClick(f.ListView1, Qt::Key_Delete);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(Msgs->Texts.isEmpty());
    // "No" keeps it, "Yes" deletes the marked object
    TObject* second = list.Items(1);
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
    Msgs->Answer = mrNo;
    QTest::keyClick(f.ListView1, Qt::Key_Delete);
    EXPECT_EQ(Msgs->Texts.value(0), QStringLiteral("Möchten Sie das markierte Objekt wirklich löschen?"));
    EXPECT_EQ(list.Count(), 2);
    Msgs->Answer = mrYes;
    QTest::keyClick(f.ListView1, Qt::Key_Delete);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.IndexOf(second), -1);
    EXPECT_EQ(f.ListView1->topLevelItemCount(), 1);
}

TEST_F(ObjectOverview, SortingByDepthPutsUnreadableDepthsLast) {
    const test::TFormatPin point; // the texts below are written with a decimal point
    TProject p;
    TProfil* b = boreholeIn(p, {0.4, 2.5, 6.0, 7.25});
    TOverviewForm f;
    f.SetObjectList(b->Layers());
    ASSERT_EQ(column(f, 1), (QStringList{"0.40", "2.50", "6.00", "7.25"}));
    // rows in a shuffled order with one depth that is no number
    f.ListView1->topLevelItem(1)->setText(1, QStringLiteral("n. b."));
    auto* last = f.ListView1->takeTopLevelItem(3);
    f.ListView1->insertTopLevelItem(0, last);
    f.ListView1ColumnClick(1);
    EXPECT_EQ(column(f, 1), (QStringList{"0.40", "6.00", "7.25", "n. b."}));
    // the same result whatever the order before
    f.ListView1ColumnClick(0);
    f.ListView1ColumnClick(1);
    EXPECT_EQ(column(f, 1), (QStringList{"0.40", "6.00", "7.25", "n. b."}));
    // the status column does not sort
    const QStringList before = column(f, 1);
    f.ListView1ColumnClick(2);
    EXPECT_EQ(column(f, 1), before);
}

TEST_F(ObjectOverview, ALayerDeletedInTheBoreholesOverviewReleasesThePointsHookedToIt) {
    TProject p;
    TProfil* b = boreholeIn(p, {1.0, 3.0});
    auto* layer = static_cast<TLayer*>(b->Layers()->Items(0));
    TSchnitt* s = p.Schnitt();
    ASSERT_NE(s, nullptr);
    s->ExecOverview(); // no dialog yet: makes the section's item list
    auto* poly = new TRealPolygon;
    auto* hooked = new THookPoint(2, -1);
    hooked->HookTo(b, layer, true, true);
    ASSERT_TRUE(hooked->Hooked());
    poly->LinePoints().Add(hooked);
    s->DrawItems().Add(poly);
    b->SetActivItem(layer);
    RegisterOverviewEditor();

    Msgs->Answer = mrYes;
    whileShown([](TOverviewForm& F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Übersicht: Schichten"));
        F.ListView1->setCurrentItem(F.ListView1->topLevelItem(0));
        F.DeleteSelected();
    });
    EXPECT_EQ(b->ExecuteOverview(otLayers), EditChanged);
    EXPECT_EQ(b->Layers()->Count(), 1);
    EXPECT_FALSE(hooked->Hooked());
    EXPECT_EQ(hooked->Layer(), nullptr);
    EXPECT_EQ(b->ActivItem(), nullptr);

    // the section's overview deletes the way the section's own delete does: restorable
    s->CurItem = poly;
    whileShown([](TOverviewForm& F) {
        F.ListView1->setCurrentItem(F.ListView1->topLevelItem(0));
        F.DeleteSelected();
    });
    EXPECT_EQ(s->ExecOverview(), EditChanged);
    EXPECT_EQ(s->DrawItems().IndexOf(poly), -1);
    EXPECT_EQ(s->CurItem, nullptr);
    s->RestoreItem();
    EXPECT_GE(s->DrawItems().IndexOf(poly), 0);
}

TEST_F(ObjectOverview, TheWellOverviewsShowTheirListsAndOthersNone) {
    RegisterOverviewEditor();
    TProject p;
    TProfil* b = boreholeIn(p, {2.0});
    TAbstractProfil* well = b->Ausbau();
    ASSERT_NE(well, nullptr);
    QStringList captions;
    for (TOverviewType k : {otDrilling, otFillings, otMisc}) {
        whileShown([&captions](TOverviewForm& F) { captions << F.windowTitle(); });
        EXPECT_EQ(well->ExecuteOverview(k), EditNothingDone);
    }
    EXPECT_EQ(captions, (QStringList{"Übersicht: Bohrabschnitte", "Übersicht: Bohrlochfüllungen",
                                     "Übersicht: Sonstige Ausbauelemente"}));
    // no dialog for another kind
    EXPECT_EQ(well->ExecuteOverview(otLayers), EditNothingDone);
}
