#pragma once
// The main window as the route tests open it: fresh settings over the shipped data, the shipped
// symbol library, a window of a fixed size, and the sheet's points a user clicks.

#include "app/frame_form.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QPointF>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QMenu;

namespace kv {
class TDrawItem;
class TProfil;
class TProject;
class TSymbolList;
} // namespace kv

namespace kv::test {

class WindowRoutes : public ::testing::Test {
protected:
    WindowRoutes();
    ~WindowRoutes() override;
    void SetUp() override;
    void TearDown() override;

    /// The window, shown, on no project.
    app::TFrameForm& start();
    /// A writable copy of the example project, opened in the window.
    TProject* openExample();
    /// A new project whose active borehole has Layers layers of 1 m each.
    TProfil* newProjectWithLayers(int Layers = 3);
    TProject* doc() const;
    /// Draws the sheet: the drawing makes the shapes that the hit tests use.
    void paint();
    /// A right click on the sheet at At; the context menu that opened, or null.
    QMenu* rightClickSheet(QPointF At);
    /// A left click on the sheet at At, the mouse moved there first.
    void clickSheet(QPointF At);
    /// A point of layer Index of the borehole view, at Fraction of its height.
    QPointF layerPoint(TProfil* B, int Index, double Fraction = 0.5) const;
    /// The middle of a draw item beside the log.
    QPointF itemPoint(TProfil* B, TDrawItem* Item) const;
    /// The first point of the sheet where the mouse, moved there, finds Found() true (the paint box
    /// scanned row by row); a failure when there is none.
    QPointF pointWhere(const std::function<bool()>& Found);
    /// A point of the sheet where the mouse is over Object.
    QPointF pointOn(const TObject* Object);

    QTemporaryDir Dir;
    THeadlessMessages* Msgs = nullptr;
    std::unique_ptr<app::TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;

private:
    TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace kv::test
