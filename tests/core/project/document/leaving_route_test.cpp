// Every way an object leaves the project announces it first, while it still lives: the window and
// the automation let go of it on that notice. A hook point on a leaving layer is released by the
// sections on the same way out.
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/leaving.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/free_text.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/placed_items.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kv {
namespace {

/// A project of one borehole (three layers, a free text beside the log, a well element), a section
/// showing it with a strata line whose first point hangs on layer 1, and a drawing sheet showing it.
struct TLeavingFixture {
    // The order of the steps matters: the layers have to be in the borehole before the line's
    // point can hang on layer 1, and the borehole has to be in the section before a line there
    // refers to it.
    TLeavingFixture() {
        B = P.CreateNewBoreHole();
        for (int i = 0; i < 3; ++i)
            B->Layers()->Add(new TLayer(B->Scale(), i, i + 1));
        B->UpdateItems();
        B->SetViewMode(vmProfil);
        // The case that deletes a symbol by index relies on this being the borehole's symbol 0.
        Text = B->AddSymbol(ssFreeText);
        Well = dynamic_cast<TAusbau*>(B->Ausbau());
        Well->AddDrawItem(asHole, 3.0, false);
        S = P.Schnitt();
        S->Add(B);
        S->UpdateProfilIndex(&P);
        S->StartLine(ltRealPolyline);
        // Three points leave enough for the case that deletes point 1: point 0 keeps its hook and
        // the line still has two points.
        for (const TPoint& p : {TPoint{1000, 1500}, TPoint{3000, 1800}, TPoint{3500, 1800}})
            S->AddLinePoint(p);
        S->StopLine();
        Line = dynamic_cast<TRealPolygon*>(S->CurItem);
        // Point 0 alone is hooked, and it is the point the check at the end of each case looks at.
        Line->Point(0)->HookTo(B, B->Layer(1), true, true);
        D = P.Drawing();
        D->AddItem(B, false);
    }
    // The pointers below are borrowed from what P holds; after a deletion they may dangle and
    // serve as addresses only.
    TProject P;
    TProfil* B = nullptr;
    TDrawItem* Text = nullptr;
    TAusbau* Well = nullptr;
    TSchnitt* S = nullptr;
    TRealPolygon* Line = nullptr;
    TDrawing* D = nullptr;
};

// Kind and address of one announcement. The address is compared and not dereferenced, because the
// object may be gone by the time the test looks.
struct TAnnounced {
    TLeaveKind Kind;
    const void* Object;
};

// The settings are globals shared by all tests of the program, so they are reset on both sides of
// each test.
class LeavingRoute : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsVariables(); }
    void TearDown() override {
        InitInfo.reset();
        ResetSettingsVariables();
    }
};

} // namespace

// Runs each deletion on a project of its own and looks for the expected pair of kind and address
// among everything announced. Other announcements may stand beside it, since one deletion can take
// several objects along.
TEST_F(LeavingRoute, EveryWayOutAnnouncesTheObjectBeforeItGoes) {
    struct TCase {
        const char* Name;
        /// Does the deletion; gives the object that must have been announced and its kind.
        std::function<TAnnounced(TLeavingFixture&)> Leave;
    };
    const TCase cases[] = {
        {"a layer by index (the layer table)",
         [](TLeavingFixture& F) {
             // The pointer is fetched before the deletion: afterwards index 1 would give the layer
             // that used to be number 2.
             TLayer* l = F.B->Layer(1);
             F.B->DeleteLayer(1);
             return TAnnounced{TLeaveKind::Layer, l};
         }},
        {"the marked layer (Löschen)",
         [](TLeavingFixture& F) {
             TLayer* l = F.B->Layer(1);
             // DeleteItem takes no argument and works on the selection, so the layer has to be
             // selected first.
             F.B->SelectLayer(1);
             F.P.DeleteItem();
             return TAnnounced{TLeaveKind::Layer, l};
         }},
        {"a symbol by index",
         [](TLeavingFixture& F) {
             F.B->DeleteSymbol(0);
             return TAnnounced{TLeaveKind::Symbol, F.Text};
         }},
        {"the marked well element",
         [](TLeavingFixture& F) {
             TDrawItem* e = F.Well->Layers()->DrawItem(0);
             // The element has to be the active one, as DeleteMarkedItem is not told what to
             // delete.
             F.Well->SetActivItem(e);
             F.Well->DeleteMarkedItem();
             return TAnnounced{TLeaveKind::WellItem, e};
         }},
        {"a borehole",
         [](TLeavingFixture& F) {
             F.P.DeleteProfil(F.B);
             return TAnnounced{TLeaveKind::Borehole, F.B};
         }},
        {"the section's column of a deleted borehole",
         [](TLeavingFixture& F) {
             // If the section held no column this would stay null, and the ASSERT_NE below would
             // report it.
             TObject* column = nullptr;
             for (TObject* o : F.S->DrawItems())
                 if (dynamic_cast<TProfilImSchnitt*>(o)) column = o;
             F.P.DeleteProfil(F.B);
             return TAnnounced{TLeaveKind::PlacedItem, column};
         }},
        {"the sheet's placed borehole of a deleted borehole",
         [](TLeavingFixture& F) {
             // Looked up while the borehole still exists, because the search goes by the borehole
             // itself.
             TObject* placed = F.D->Items(F.D->FindItem(F.B, false));
             F.P.DeleteProfil(F.B);
             return TAnnounced{TLeaveKind::PlacedItem, placed};
         }},
        {"a line of the section",
         [](TLeavingFixture& F) {
             F.S->CurItem = F.Line;
             // DeleteItem follows the view: without the change to the section view it would not
             // act on the section's CurItem.
             F.P.SetViewMode(vmSchnitt);
             F.P.DeleteItem();
             return TAnnounced{TLeaveKind::SectionLine, F.Line};
         }},
        {"a point of a line",
         [](TLeavingFixture& F) {
             THookPoint* p = F.Line->Point(1);
             F.Line->DeletePoint(p);
             // A point is announced under the kind of its line, but with its own address and not
             // the line's.
             return TAnnounced{TLeaveKind::SectionLine, p};
         }},
        {"the section",
         [](TLeavingFixture& F) {
             F.P.DeleteSchnitt();
             return TAnnounced{TLeaveKind::Section, F.S};
         }},
        {"the drawing sheet",
         [](TLeavingFixture& F) {
             F.P.DeleteDrawing();
             return TAnnounced{TLeaveKind::Drawing, F.D};
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture is built before the listener, so nothing from its construction is recorded.
        // Locals go in reverse order: the listener ends first, then the list it writes to, and
        // last the project, whose own end is not part of the case.
        TLeavingFixture f;
        std::vector<TAnnounced> heard;
        TLeavingSubscription listen([&heard](const TLeaving& L) { heard.push_back({L.Kind, L.Object}); });
        const TAnnounced expected = c.Leave(f);
        // Guards against a case that found no object to delete; it ends the whole test, so the
        // cases after it do not run.
        ASSERT_NE(expected.Object, nullptr);
        bool found = false;
        for (const TAnnounced& a : heard)
            found = found || (a.Kind == expected.Kind && a.Object == expected.Object);
        EXPECT_TRUE(found);
        // no point of a line still hangs on a layer that left
        if (f.P.IndexOf(f.B) >= 0 && f.P.Schnitt() == f.S && f.S->DrawItems().IndexOf(f.Line) >= 0 &&
            f.Line->PointCount() > 0) {
            // Reached only if borehole, section and line are all still in place, which keeps the
            // test from reading deleted objects. After layer 1 is deleted the point must be free
            // or hang on a layer still in the list; after point 1 is deleted, point 0 may keep its
            // hook.
            const THookPoint* p = f.Line->Point(0);
            EXPECT_TRUE(!p->Hooked() || f.B->Layers()->IndexOf(p->Layer()) >= 0);
        }
    }
}

// The library is a global with a separate owner, so the test replaces it three times and follows
// both the global pointer and the owner.
TEST_F(LeavingRoute, TheLibraryAndTheProjectAnnounceThemselves) {
    std::vector<TAnnounced> heard;
    TLeavingSubscription listen([&heard](const TLeaving& L) { heard.push_back({L.Kind, L.Object}); });
    // Kept so that the global can be put back at the end; otherwise later tests would find it
    // null.
    TSymbolList* const before = SymbolLibrary;
    std::unique_ptr<TSymbolList> owner;
    ReplaceSymbolLibrary(owner, std::make_unique<TSymbolList>());
    // A plain address for the later comparison; the list behind it is gone after the second
    // replacement.
    const TSymbolList* first = owner.get();
    EXPECT_EQ(SymbolLibrary, first);
    EXPECT_TRUE(heard.empty()); // nothing left yet
    // Now the owner holds a list that has to go, so exactly one announcement is due, with the old
    // list's address and not the new one's.
    ReplaceSymbolLibrary(owner, std::make_unique<TSymbolList>());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Kind, TLeaveKind::SymbolLibrary);
    EXPECT_EQ(heard[0].Object, first);
    EXPECT_EQ(SymbolLibrary, owner.get());
    ReplaceSymbolLibrary(owner, nullptr);
    EXPECT_EQ(SymbolLibrary, nullptr);
    SymbolLibrary = before;

    // Drops the library's entries, so that front() below is the first announcement of the
    // project's end.
    heard.clear();
    const void* project = nullptr;
    {
        // The inner block ends the project while the listener is still active.
        TProject p;
        project = &p;
    }
    ASSERT_FALSE(heard.empty());
    // The project has to come before anything it contains; later entries are not checked.
    EXPECT_EQ(heard.front().Kind, TLeaveKind::Project);
    EXPECT_EQ(heard.front().Object, project);
}

} // namespace kv
