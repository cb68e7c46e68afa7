/*
 * Drives the main form in tests as a user would: a test opens the example or makes a new project,
 * then sends mouse events to the paint box at points computed from the drawing or found by
 * scanning it. The form is built on first need, so either opening call works without start(), but
 * the sheet helpers use Form unchecked and need it to exist. The symbol library is a global that
 * is swapped for the length of each test.
 */
#include "window_routes.h"

#include "app/commands/mouse_commands.h"
#include "app/paint_box_d2d.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "support/window_steps.h"

#include <QApplication>
#include <QFile>
#include <QMenu>

namespace kv::test {

WindowRoutes::WindowRoutes() = default;
WindowRoutes::~WindowRoutes() = default;

void WindowRoutes::SetUp() {
    auto m = std::make_unique<THeadlessMessages>();
    // Kept before the move, which hands ownership to Work and leaves m null.
    Msgs = m.get();
    ASSERT_TRUE(Work.Install(Dir, std::move(m)));
    FOldLibrary = SymbolLibrary;
    Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
    SymbolLibrary = Lib.get();
    app::SetProjectFactory({});
}

void WindowRoutes::TearDown() {
    CloseMenus();
    if (Form) Form->SetIsModified(false);
    Form.reset();
    app::SetProjectFactory({});
    // Put back only after the form is gone; until then the global points into Lib.
    SymbolLibrary = FOldLibrary;
    Work.Restore();
}

app::TFrameForm& WindowRoutes::start() {
    app::TFrameFormOptions o;
    o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
    o.ChooseSymbolFile = [](const QString&) { return QString(); };
    Form = std::make_unique<app::TFrameForm>(std::move(o));
    Form->resize(1400, 1000);
    Form->show();
    QApplication::processEvents();
    return *Form;
}

TProject* WindowRoutes::openExample() {
    if (!Form) start();
    const QString file = Dir.filePath(QStringLiteral("Beispiel.KVD"));
    // QFile::copy does not overwrite, so a second call in the same test fails here.
    EXPECT_TRUE(QFile::copy(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"), file));
    // The copy inherits the permissions of its source, which may be read-only.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(Form->Open(file));
    QApplication::processEvents();
    return doc();
}

TProfil* WindowRoutes::newProjectWithLayers(int Layers) {
    if (!Form) start();
    Form->NewProject();
    for (int i = 0; i < Layers; ++i)
        Form->BtnAddLayer->trigger();
    TProfil* b = doc()->Activ();
    EXPECT_EQ(b->NumLayers(), Layers);
    paint();
    return b;
}

TProject* WindowRoutes::doc() const {
    return Form && Form->Project() ? Form->Project()->Document() : nullptr;
}

void WindowRoutes::paint() {
    QApplication::processEvents();
    // grab() renders the widget at once, without waiting for a paint event.
    Form->PaintBoxD2->grab();
}

QMenu* WindowRoutes::rightClickSheet(QPointF At) {
    paint();
    return RightClick(Form->PaintBoxD2, At);
}

void WindowRoutes::clickSheet(QPointF At) {
    QWidget* box = Form->PaintBoxD2;
    SendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, At);
    SendMouse(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, At);
    SendMouse(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, At);
}

QPointF WindowRoutes::layerPoint(TProfil* B, int Index, double Fraction) const {
    return test::LayerPointOnScreen(*B, Form->Transform, Index, Fraction);
}

QPointF WindowRoutes::itemPoint(TProfil* B, TDrawItem* Item) const {
    return test::ItemPointOnScreen(*B, *Item, Form->Transform);
}

// Scans row by row in steps of 4 pixels from (2, 2), then (6, 2), so a smaller target can be
// missed. The mouse stays on the point found; without one the test fails and (0, 0) is returned.
QPointF WindowRoutes::pointWhere(const std::function<bool()>& Found) {
    paint();
    QWidget* box = Form->PaintBoxD2;
    for (int y = 2; y < box->height(); y += 4)
        for (int x = 2; x < box->width(); x += 4) {
            SendMouse(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(x, y));
            if (Found()) return {double(x), double(y)};
        }
    ADD_FAILURE() << "no such point on the sheet";
    return {};
}

QPointF WindowRoutes::pointOn(const TObject* Object) {
    return pointWhere([this, Object] { return Form->MouseCommands().Hovered() == Object; });
}

} // namespace kv::test
