// The property column of the main window as a user meets it: hidden while the inspector has nothing
// to show, back with the next object clicked; and at its default width every value of a panel in view.
#include "app/frame_form.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/project/project.h"
#include "gui/inspector/inspector_widget.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"
#include "support/window_steps.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace kv;
using namespace kv::app;

namespace {

class InspectorColumn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        SetProjectFactory({});
        TFrameFormOptions o;
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        Form->show();
        Form->NewProject();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (Form) Form->SetIsModified(false);
        Form.reset();
        Work.Restore();
    }

    TProject& doc() const { return *Form->Project()->Document(); }

    /// The drawing makes the shapes that the screen's hit tests use.
    void paint() {
        Form->PaintBoxD2->resize(900, 1300);
        Form->PaintBoxD2->grab();
    }

    /// The middle of layer Index on the screen.
    QPointF layerPoint(TProfil* B, int Index) const {
        return test::LayerPointOnScreen(*B, Form->Transform, Index);
    }

    void clickAt(QPointF At) {
        for (auto [type, button, buttons] :
             {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons(Qt::NoButton)},
              std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent e(type, At, Form->PaintBoxD2->mapToGlobal(At), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(Form->PaintBoxD2, &e);
        }
    }

    /// The property column is shown and laid out (the inspector has room), once the window has
    /// handled what is pending.
    bool columnShown() const {
        auto shown = [this] {
            return Form->RzSplitterCrosssectionProp->isVisible() && Form->IBProp->isVisible() &&
                   Form->IBProp->width() > 100;
        };
        QApplication::processEvents();
        return shown() || QTest::qWaitFor(shown, 2000);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrameForm> Form;

private:
    kv::test::TTestWorkplace Work;
};

} // namespace

TEST_F(InspectorColumn, HiddenAfterADeleteAndShownWithTheNextObjectClicked) {
    TFrameForm& f = *Form;
    for (int i = 0; i < 3; ++i)
        f.BtnAddLayer->trigger();
    TProfil* b = doc().Activ();
    ASSERT_EQ(b->NumLayers(), 3);
    paint();
    clickAt(layerPoint(b, 1));
    ASSERT_EQ(b->ActivItem(), b->Layer(1));
    EXPECT_TRUE(columnShown());

    // Ctrl+Del deletes the layer: the inspector shows nothing, and its column goes
    QApplication::setActiveWindow(&f);
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(b->NumLayers(), 2);
    EXPECT_FALSE(f.PropBar->Panel(0)->Visible);
    QApplication::processEvents();
    EXPECT_TRUE(f.RzSplitterCrosssectionProp->isHidden());

    // another layer clicked: the column is back and shows it
    paint();
    TLayer* other = b->Layer(0);
    clickAt(layerPoint(b, 0));
    ASSERT_EQ(b->ActivItem(), other);
    EXPECT_TRUE(columnShown());
    EXPECT_EQ(f.PropBar->Panel(0)->Item(0)->Object, static_cast<void*>(static_cast<TObject*>(other)));

    // a view without the column keeps it hidden; one with it shows it with the view's object
    f.SetViewMode(vmVerzeichnis);
    EXPECT_FALSE(f.RzSplitterCrosssectionProp->isVisible());
    f.SetViewMode(vmKarte);
    EXPECT_TRUE(columnShown());
}

TEST_F(InspectorColumn, EveryValueOfTheCasingPanelIsInViewAtTheDefaultWidth) {
    TFrameForm& f = *Form;
    f.SetViewMode(vmAusbau);
    QApplication::setActiveWindow(&f);
    f.activateWindow();
    // "Neues Rohr..." (Ctrl+R): the inspector shows the new casing
    QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    TInspectorPanel* panel = f.PropBar->Panel(0);
    ASSERT_EQ(panel->Caption, "Verrohrung");
    ASSERT_TRUE(columnShown());
    QWidget* viewport = f.IBProp->viewport();
    const QRect inView = viewport->rect();

    int elided = 0;
    for (int32_t i = 0; i < panel->ItemCount(); ++i) {
        TInspectorItem* item = panel->Item(i);
        if (!item->Visible) continue;
        SCOPED_TRACE(item->Caption.toStdString());
        QWidget* editor = f.IBProp->Editor(item);
        ASSERT_NE(editor, nullptr);
        const QRect r(editor->mapTo(viewport, QPoint(0, 0)), editor->size());
        EXPECT_TRUE(inView.contains(r)) << r.x() << "+" << r.width() << " in " << inView.width();
        EXPECT_GE(r.width(), 30);
        // its caption: whole, or cut off with the whole caption as its tool tip
        QLabel* caption = nullptr;
        for (QLabel* l : f.IBProp->findChildren<QLabel*>())
            if (l->buddy() == editor) caption = l;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), item->Caption);
        EXPECT_LE(caption->x() + caption->width(), editor->x());
        if (caption->sizeHint().width() > caption->width()) {
            ++elided;
            EXPECT_TRUE(caption->toolTip().startsWith(item->Caption)) << caption->toolTip().toStdString();
            EXPECT_TRUE(caption->toolTip().contains(item->Hint.left(10)));
        } else {
            EXPECT_EQ(caption->toolTip(), item->Hint);
        }
    }
    // "Durchmesser unten bzw. Abstand [mm]" does not fit beside its value
    EXPECT_GE(elided, 1);
    EXPECT_FALSE(f.IBProp->horizontalScrollBar()->isVisible());
    test::SavePicture(f.IBProp->grab().toImage(), QStringLiteral("app_inspector_casing"));
}
