/*
 * Builds and runs the main window of a program for borehole logs, cross-sections, site maps and
 * drawings. The constructor makes the command groups, then the widgets, and last runs FormCreate,
 * which reads the settings before it sets up what depends on them. User input goes through
 * actions, paint-box callbacks and event filters to the command groups, which reach back into the
 * window through TFrameCommandHost. UpdateUI is the central refresh: it takes a snapshot of the
 * state, derives rules from it and applies them to the widgets. While TProjectInUse reports the
 * project in use, it can be neither replaced nor closed and the actions are held disabled.
 */
#include "app/frame_form.h"

#include "app/about_box.h"
#include "app/color_scheme.h"
#include "app/commands/command_host.h"
#include "app/commands/edit_commands.h"
#include "app/commands/exchange_commands.h"
#include "app/commands/export_commands.h"
#include "app/commands/field_book_commands.h"
#include "app/commands/insert_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/commands/navigator_commands.h"
#include "app/commands/overview_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/toolbar_commands.h"
#include "app/commands/tools_commands.h"
#include "app/commands/view_commands.h"
#include "app/paint_box_d2d.h"
#include "app/splash_screen.h"
#include "app/welcome_panel.h"
#include "core/column/last_used_patterns.h"
#include "core/column/layer.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/ole_item.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/map_transform.h"
#include "core/project/online_map.h"
#include "core/project/project.h"
#include "core/project/project_in_use.h"
#include "core/project/recent_files.h"
#include "core/project/site_map.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/choice_lists.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/column/symbol_palette.h"
#include "gui/common/check_list.h"
#include "gui/common/dialog_help.h"
#include "gui/common/dialog_size.h"
#include "gui/common/typed_field.h"
#include "gui/common/window_texts.h"
#include "gui/documents/legend_selection_dialog.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/drawing_sheet_panels.h"
#include "gui/project/files_changed_bus.h"
#include "platform/clipboard/clipboard.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/registry/ini_file.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/reason_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <tuple>
#include <utility>

namespace kv::app {

// Set by the constructor and cleared by the destructor only when it still points to the window
// being destroyed, so a window created later keeps its entry when an earlier one goes.
TFrameForm* FrameForm = nullptr;

namespace {

/// The window's update asked for by the project's changes: UpdateUI runs once the current event has
/// been handled, however many changes ask for it until then (a view switch marks and unmarks every
/// borehole), and not at all when UpdateUI ran before that. A child of the window, found by its name.
class TUpdateUIRequest : public QObject {
public:
    explicit TUpdateUIRequest(TFrameForm* Form) : QObject(Form), FForm(Form) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("UpdateUIRequest"); }
    // The class has no Q_OBJECT macro of its own, so the lookup by type matches any QObject and
    // the object name is what identifies the child; no other direct child of the window may use
    // it. The project's change callback uses the result without a test, so the request has to
    // exist before a project is installed.
    static TUpdateUIRequest* Of(TFrameForm* Form) {
        return Form->findChild<TUpdateUIRequest*>(Name(), Qt::FindDirectChildrenOnly);
    }
    // Three requests during one event post a single call: the first sets both flags and posts, the
    // other two find FPosted set and return. If UpdateUI runs directly before the queue gets
    // there, Done clears FPending and the posted call only resets FPosted.
    void Request() {
        FPending = true;
        if (FPosted) return;
        FPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reset before UpdateUI runs, so that a change reported during the update can post
                // a further call instead of being swallowed.
                FPosted = false;
                if (FPending) FForm->UpdateUI();
            },
            Qt::QueuedConnection);
    }
    /// UpdateUI runs: what was asked for is done.
    void Done() { FPending = false; }

private:
    TFrameForm* FForm;
    // FPending says that an update is still wanted, FPosted that a call is waiting in the event
    // queue. They are separate because a posted call cannot be taken back when the wish is
    // fulfilled early.
    bool FPending = false, FPosted = false;
};

/// A plain paint box: the paper rendering and the online-map pane.
class TPaintPanel : public QWidget {
public:
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        if (OnPaint) OnPaint();
    }
};

/// A canvas that draws nowhere, for the paper rendering's mapping and hit tests.
struct TProbeImage {
    QImage Image{1, 1, QImage::Format_ARGB32_Premultiplied};
};
// The image is a base class listed before the canvas, not a member, because bases are constructed
// in the order of their declaration and before members: the image has to exist when TPainterCanvas
// receives its address. One pixel is enough, since the canvas serves for converting points and not
// for a visible result.
class TProbeCanvas : private TProbeImage, public TPainterCanvas {
public:
    TProbeCanvas() : TPainterCanvas(&Image) {}
};

const QString DesktopSection = QStringLiteral("Desktop");
const char* const WebSite = "https://www.terravon.de/koralvist";
/// Panels of the property inspector that the shown objects fill, and items each.
constexpr int32_t PropPanelCount = 10;
constexpr int32_t PropItemsPerPanel = 40;
/// Columns of the layer table: the depth and the twelve columns the settings can choose.

/// Swallows tool tips inside the main window while the setting ShowHint is off.
class THintFilter : public QObject {
public:
    explicit THintFilter(QWidget* Window) : QObject(Window), FWindow(Window) {}
    // ShowHint is read when the tip is due, so changing the setting takes effect without
    // installing or removing the filter. Returning true ends the event's delivery, so the widget
    // never gets to show its tip.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ToolTip && !ShowHint) {
            // The filter is installed on the application and therefore sees events for objects
            // that are not widgets; the cast sorts those out. isAncestorOf is false across window
            // borders, so dialogs keep their tool tips even when the main window is their parent.
            auto* w = qobject_cast<QWidget*>(Watched);
            if (w && (w == FWindow || FWindow->isAncestorOf(w))) return true;
        }
        return false;
    }

private:
    QWidget* FWindow;
};

QString desktopKey() {
    return RegistryKey + QStringLiteral("\\") + DesktopSection;
}

/// A whole value of the open key within Range; Default when it is missing, of another kind or outside.
int readInt(const TRegistry& Reg, const QString& Name, int Default, const TNumberRange& Range) {
    // The stored number is unsigned and is tested after the conversion to a signed one: 0xFFFFFFFF
    // is checked against the range as -1. A value outside the range is replaced by Default and not
    // clamped to the nearest limit.
    const std::optional<TRegValue> v = Reg.GetValue(Name); // its kind and range checked here
    return v && v->Kind == REG_DWORD && Range.Contains(static_cast<int32_t>(v->DWord)) ? static_cast<int32_t>(v->DWord)
                                                                                      : Default;
}

/// The inspector's panel opens and the edit of its item starts (the text field of an item with a
/// button).
void editProperty(TInspectorBar& Bar, gui::TInspectorWidget& Widget, int Panel, int Item) {
    // A panel the bar does not have or an item index outside 0 to ItemCount() - 1 leaves the
    // inspector as it is, so callers may ask for an item that the shown object lacks.
    TInspectorPanel* panel = Bar.Panel(Panel);
    TInspectorItem* item = panel && Item >= 0 && panel->ItemCount() > Item ? panel->Item(Item) : nullptr;
    if (!item) return;
    // The widget is brought up to date and the panel opened before the editor is asked for, so
    // that the focus goes to a field the user can see.
    Widget.Refresh();
    Widget.SetPanelExpanded(Panel, true);
    QWidget* editor = Widget.Editor(item);
    if (!editor) return;
    // The editor may be the text field itself or a compound widget that contains one, such as a
    // field with a button or an editable combo box. With a text field the whole value is selected,
    // so that typing replaces it; any other editor just receives the focus.
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) line = editor->findChild<QLineEdit*>();
    if (line) {
        line->setFocus();
        line->selectAll();
    } else {
        editor->setFocus();
    }
}

/// The inspector shows panels of an object of its own (an item of the drawing sheet: the sheet
/// itself hides them all).
bool sheetItemShown(TInspectorBar& Bar) {
    // One visible panel is enough. The answer describes the bar as it was last filled, so
    // ShowProperties asks only after the project has set the panels up.
    for (int32_t p = 0; p < Bar.PanelCount(); ++p)
        if (Bar.Panel(p)->Visible) return true;
    return false;
}

} // namespace

/// The window as the command groups see it.
class TFrameCommandHost : public ICommandHost {
public:
    // The host keeps a reference to the window and reads its widgets at the time of each call. It
    // can therefore be made before createControls has run, but a command that touches a widget has
    // to wait until the controls exist.
    explicit TFrameCommandHost(TFrameForm& Form) : F(Form) {}
    IOpenProject* Project() const override { return F.Project(); }
    QString Filename() const override { return F.Filename(); }
    TTVPaintBoxD2D* SheetBox() const override { return F.PaintBoxD2; }
    TD2DMatrix3x2F& ViewTransform() override { return F.Transform; }
    TViewMode ViewMode() const override { return F.ViewMode(); }
    void SetViewMode(TViewMode Value) override { F.SetViewMode(Value); }
    void UpdateUI() override { F.UpdateUI(); }
    void ModifiedAndRepaint() override { F.ModifiedAndRepaint(); }
    void RepaintSheet() override {
        // Both renderings are scheduled for repainting, because commands that change the sheet do
        // not know which of them is shown. The page text is compared before it is set, so frequent
        // calls during a drag do not lay the status bar out again.
        F.WorkSheet->update();
        F.PaintBoxD2->update();
        F.updatePageText();
    }
    void ShowProperties() override { F.ShowProperties(); }
    void ClearProperties() override { F.ClearProperties(); }
    void SetModified() override { F.SetIsModified(true); }
    void ReplaceProject(std::unique_ptr<IOpenProject> Project) override { F.ReplaceProject(std::move(Project)); }
    QWidget* Window() const override { return &F; }
    void SetStatusText(int Panel, const QString& Text) override {
        // The status bar has the panels 0 to 5; another index is ignored. Text that is there
        // already is not set again, which spares the layout work when a mouse move reports the
        // same text repeatedly.
        if (Panel >= 0 && Panel < 6 && F.StatusPanel[Panel]->text() != Text) F.StatusPanel[Panel]->setText(Text);
    }
    bool TableHasFocus() const override {
        // While a cell is being edited the focus lies in the cell's editor, a child of the table,
        // and not in the table itself; the ancestor test counts that as table focus too.
        const QWidget* w = QApplication::focusWidget();
        return F.GridLayers->isVisible() && w && (w == F.GridLayers || F.GridLayers->isAncestorOf(w));
    }
    void TableCopy() override { F.GridCopySelection(); }
    void TablePaste(const QString& Text) override { F.GridPasteText(Text); }
    bool TableDelete() override { return F.GridDeleteSelection(); }
    void TableAddLayer() override { F.AddTableLayer(); }
    void TableCommitEdit() override { F.GridCommitEdit(); }
    void TableRefill() override { F.UpdateLayerGrid(); }
    bool ColumnWidthRulerShown() const override { return F.BtnResizeProfil->isChecked(); }
    void PatternUsed(const TLayer& Layer) override {
        // The list of last-used patterns is made late in FormCreate; until then a pattern that is
        // used is not recorded.
        if (!F.FLastUsed) return;
        int32_t percentage = 0;
        TColor left = 0, right = 0;
        Layer.DetermineColors(percentage, left, right);
        F.FLastUsed->AddLayer(Layer.SoilPattern(), Layer.GetDescriptonFromGraph(), left, right, percentage);
        F.RefreshLastUsedButtons();
    }
    QWidget* PaperSheet() const override { return F.WorkSheet; }
    std::unique_ptr<TCanvas> PaperCanvas() override { return F.PaperCanvas(); }
    void ShowDepthLabel(QWidget* Sheet, QPoint Pos, const QString& Text) override {
        if (Text.isEmpty()) {
            F.DepthPanel->hide();
            return;
        }
        // One label serves both renderings and moves to the sheet the mouse works on. Pos is
        // relative to that sheet, and setParent hides a widget, so the label has to be placed,
        // shown and raised after the change of parent. A null Sheet leaves it where it is.
        if (Sheet && F.DepthPanel->parentWidget() != Sheet) F.DepthPanel->setParent(Sheet);
        F.DepthPanel->setText(Text);
        F.DepthPanel->adjustSize();
        F.DepthPanel->move(Pos);
        F.DepthPanel->show();
        F.DepthPanel->raise();
    }
    void EditFirstProperty() override { F.EditFirstProperty(); }
    void EditProperty(int Panel, int Item) override { editProperty(*F.PropBar, *F.IBProp, Panel, Item); }
    void PopupContextMenu(QPoint GlobalPos) override {
        F.ProfilPopupMenuPopup();
        F.ProfilPopupMenu->popup(GlobalPos);
    }
    void PopupPolygonMenu(QPoint GlobalPos) override {
        F.PopupMenuPolygonPopup();
        F.PopupMenuPolygon->popup(GlobalPos);
    }
    void ShowNotice(const QString& Html) override {
        F.NoticePanel->setText(Html);
        F.NoticePanel->adjustSize();
        F.NoticePanel->move(10, 10);
        F.NoticePanel->show();
        F.NoticePanel->raise();
        // The panel is the timer's context object, so nothing is called if the panel has been
        // destroyed before the five seconds are over.
        QTimer::singleShot(5000, F.NoticePanel, &QWidget::hide);
    }

private:
    TFrameForm& F;
};

// --- inspector fonts ---

int InspectorFontSize(const gui::TInspectorWidget* Bar) {
    if (!Bar) return 0;
    const QFont f = Bar->font();
    return f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF());
}

void StepInspectorFontSize(gui::TInspectorWidget* Bar, int Delta) {
    // A missing widget or a step of 0 changes nothing, which lets FormCreate pass on a difference
    // that turns out to be 0.
    if (!Bar || Delta == 0) return;
    const int current = InspectorFontSize(Bar);
    const bool hasPanels = Bar->Bar() && Bar->Bar()->HasPanels();
    // A bar with panels that has reached a limit ignores a further step in the same direction,
    // without setting the font again. A step the other way still goes through: at
    // InspectorFontMax, +1 returns here and -1 continues.
    if (hasPanels &&
        ((Delta > 0 && current >= InspectorFontMax) || (Delta < 0 && current <= InspectorFontMin)))
        return;
    QFont f = Bar->font();
    // A step may be larger than one, since FormCreate passes the whole difference to the saved
    // size. The clamp stops such a step at the limit instead of refusing it.
    f.setPointSize(std::clamp(current + Delta, InspectorFontMin, InspectorFontMax));
    Bar->setFont(f);
}

// --- creation ---

TFrameForm::TFrameForm(TFrameFormOptions Options)
    : FOptions(std::move(Options)), FCommandLine(FOptions.Arguments),
      FFileCommands(std::make_unique<TFileCommands>(*this, FAppName)) {
    FrameForm = this;
    // The hook is a single program-wide one that captures this window, so the destructor has to
    // remove it again before the window is gone.
    TProjectInUse::SetOnChange([this](bool InUse) { holdCommands(InUse); });
    new TUpdateUIRequest(this);
    // The host comes first because each command group is constructed with it, and the edit
    // commands come before the overview commands, which take them as their second argument. The
    // navigator commands are missing here because they need NavBar, which createControls makes.
    FCommandHost = std::make_unique<TFrameCommandHost>(*this);
    FViewCommands = std::make_unique<TViewCommands>(*FCommandHost);
    FMouseCommands = std::make_unique<TMouseCommands>(*FCommandHost);
    FInsertCommands = std::make_unique<TInsertCommands>(*FCommandHost);
    FEditCommands = std::make_unique<TEditCommands>(*FCommandHost);
    FOverviewCommands = std::make_unique<TOverviewCommands>(*FCommandHost, *FEditCommands);
    FFieldBookCommands = std::make_unique<TFieldBookCommands>(*FCommandHost);
    FExchangeCommands = std::make_unique<TExchangeCommands>(*FCommandHost, this);
    // the writes of one edit of a field of this window that writes as the user types are one step
    connect(&gui::TypedFieldSteps(), &gui::TTypedFieldSteps::Wrote, this, [this](QWidget* Field) {
        // TypedFieldSteps reports fields of the whole program. Fields of dialogs, which are
        // windows of their own, are left out here, so that typing in a dialog does not count as a
        // step of this window's undo.
        if (FEditCommands && isAncestorOf(Field)) FEditCommands->FieldWrote(Field);
    });
    connect(&gui::TypedFieldSteps(), &gui::TTypedFieldSteps::Ended, this, [this](QWidget* Field) {
        if (FEditCommands && isAncestorOf(Field)) FEditCommands->FieldEnded(Field);
    });
    setObjectName(QStringLiteral("FrameForm"));
    setWindowTitle(FAppName);
    ApplicationInfo = new TTVAppInfo(this);
    ApplicationInfo->MainWindow = this;
    createControls();
    // Made after createControls because it takes the navigator bar by reference. Other code that
    // may run before this point tests FNavigatorCommands for null.
    FNavigatorCommands = std::make_unique<TNavigatorCommands>(*FCommandHost, *NavBar);
    FNavigatorCommands->UpdateLayerGrid = [this] { UpdateLayerGrid(); };
    FNavigatorCommands->RepaintMiniMap = [this] { PaintBoxMiniMap->update(); };
    FNavigatorCommands->ResizeDown = [this] { return BtnResizeProfil && BtnResizeProfil->isChecked(); };
    // a borehole entry dragged out of the navigator can be dropped on the field book's list
    IBNav->DragOutData = [this](const TInspectorItem* Item) { return FNavigatorCommands->DragData(Item); };
    NavBar->OnButtonClick = [this](TInspectorPanel* Panel, TInspectorItem* Item) {
        // The bar reports pointers, while ItemClick takes positions, so the clicked entry is
        // searched for. The queued call carries the two positions and no pointers, and thus does
        // not depend on the panel's items living until it runs.
        for (int32_t p = 0; p < NavBar->PanelCount(); ++p)
            if (NavBar->Panel(p) == Panel)
                for (int32_t i = 0; i < Panel->ItemCount(); ++i)
                    if (Panel->Item(i) == Item) {
                        // the entry's button may be rebuilt by the click: run it once its signal returned
                        QMetaObject::invokeMethod(
                            this, [this, p, i] { FNavigatorCommands->ItemClick(p, i); }, Qt::QueuedConnection);
                        return;
                    }
    };
    createToolbarCommands();
    // Subscribed only now, because objectLeaving uses the mouse and navigator commands and the
    // property bar without testing for them.
    FLeaving = TLeavingSubscription([this](const TLeaving& L) { objectLeaving(L); });
    FormCreate();
}

// The areas are nested splitters. RzSplitterMain separates the navigator column from the rest,
// RzSplitterMainProp divides the rest into the work area and the property column, and
// RzSplitterCrosssectionProp puts the section's borehole list above the inspector and the drawing
// panels. createMenusAndToolBars is called from here because it fills the tool bars made here, and
// the status bar follows it.
void TFrameForm::createControls() {
    resize(1280, 800);
    PanelMain = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(PanelMain);

    RzSplitterMain = new QSplitter(Qt::Horizontal, PanelMain);
    // The object name doubles as the name of the stored value that holds the splitter's position
    // (SaveDesktopLayout). Renaming this splitter, RzSplitterNavMap or RzSplitterPropLastUsed
    // therefore loses the layout the user has saved.
    RzSplitterMain->setObjectName(QStringLiteral("RzSplitterMain"));
    mainLayout->addWidget(RzSplitterMain);
    PanelWelcome = new TWelcomePanel(PanelMain);
    mainLayout->addWidget(PanelWelcome);

    // navigator column: the navigator above, the online-map pane below
    RzSplitterNavMap = new QSplitter(Qt::Vertical, RzSplitterMain);
    RzSplitterNavMap->setObjectName(QStringLiteral("RzSplitterNavMap"));
    // Three panels without items; the entries are filled in later. The order of the panels matters
    // beyond the captions: their index goes to the navigator commands with a click and is part of
    // the names under which the open or closed state is stored.
    NavBar = std::make_unique<TInspectorBar>(3, 0);
    NavBar->Panel(0)->Caption = QStringLiteral("Einzelprofile");
    NavBar->Panel(1)->Caption = QStringLiteral("Profilschnitte");
    NavBar->Panel(2)->Caption = QStringLiteral("Pinwand");
    IBNav = new gui::TInspectorWidget(RzSplitterNavMap);
    IBNav->setObjectName(QStringLiteral("IBNav"));
    IBNav->SetBar(NavBar.get());
    MapPane = new QWidget(RzSplitterNavMap);
    MapPane->setObjectName(QStringLiteral("MapPane"));
    auto* mapLayout = new QVBoxLayout(MapPane);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    auto* miniMap = new TPaintPanel;
    miniMap->setParent(MapPane);
    miniMap->OnPaint = [this] { PaintBoxMiniMapPaint(); };
    PaintBoxMiniMap = miniMap;
    PaintBoxMiniMap->setObjectName(QStringLiteral("PaintBoxMiniMap"));
    mapLayout->addWidget(PaintBoxMiniMap, 1);
    BtnRefreshGoogleMap = new QToolButton(MapPane);
    BtnRefreshGoogleMap->setText(QStringLiteral("Aktualisieren"));
    mapLayout->addWidget(BtnRefreshGoogleMap);

    // work area: the per-view tool bars, the graphic area and the layer table; the property column
    RzSplitterMainProp = new QSplitter(Qt::Horizontal, RzSplitterMain);
    RzSplitterMainProp->setObjectName(QStringLiteral("RzSplitterMainProp"));
    auto* work = new QWidget(RzSplitterMainProp);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    // The bars are stacked in the order of the calls, above the graphic area. They are all created
    // once and showViewAreas decides by the view which of them can be seen.
    auto toolbar = [this, work, workLayout](const QString& Name) {
        auto* t = new QToolBar(work);
        t->setObjectName(Name);
        t->setFloatable(false);
        t->setMovable(false);
        workLayout->addWidget(t);
        return t;
    };
    ToolbarProfil = toolbar(QStringLiteral("ToolbarProfil"));
    ToolbarWell = toolbar(QStringLiteral("ToolbarWell"));
    ToolbarCrossSection = toolbar(QStringLiteral("ToolbarCrossSection"));
    ToolbarLayersGrid = toolbar(QStringLiteral("ToolbarLayersGrid"));
    ToolbarLayerlist = toolbar(QStringLiteral("ToolbarLayerlist"));
    ToolbarMap = toolbar(QStringLiteral("ToolbarMap"));
    CBParser = new QCheckBox(QStringLiteral("Abk. übersetzen"), ToolbarLayersGrid);
    CBGenerateGrafik = new QCheckBox(QStringLiteral("Grafik generieren"), ToolbarLayersGrid);
    ToolbarLayersGrid->addWidget(CBParser);
    ToolbarLayersGrid->addWidget(CBGenerateGrafik);

    RzSplitterGraphic = new QSplitter(Qt::Horizontal, work);
    RzSplitterGraphic->setObjectName(QStringLiteral("RzSplitterGraphic"));
    workLayout->addWidget(RzSplitterGraphic, 1);
    ScrollBox1 = new QScrollArea(RzSplitterGraphic);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    auto* workSheet = new TPaintPanel;
    workSheet->OnPaint = [this] { WorkSheetPaint(); };
    WorkSheet = workSheet;
    WorkSheet->setObjectName(QStringLiteral("WorkSheet"));
    WorkSheet->setAutoFillBackground(true);
    WorkSheet->resize(600, 800);
    // the paper rendering is worked with the mouse as the sheet is
    WorkSheet->setMouseTracking(true);
    WorkSheet->setAcceptDrops(true);
    WorkSheet->installEventFilter(this);
    // The scroll area keeps its default of not resizing its widget, so the paper sheet stays at
    // the size that RefreshMapMode gives it and is scrolled when it is larger than the area.
    ScrollBox1->setWidget(WorkSheet);
    PaintBoxD2 = new TTVPaintBoxD2D(RzSplitterGraphic);
    PaintBoxD2->setObjectName(QStringLiteral("PaintBoxD2"));
    MapHint = new QLabel(PaintBoxD2);
    MapHint->setObjectName(QStringLiteral("MapHint"));
    MapHint->setAutoFillBackground(true);
    MapHint->setBackgroundRole(QPalette::ToolTipBase);
    MapHint->setForegroundRole(QPalette::ToolTipText);
    MapHint->setMargin(6);
    MapHint->move(8, 8);
    MapHint->hide();
    PaintBoxD2->OnPaint = [this](TTVPaintBoxD2D* Sender) { PaintBoxD2Paint(Sender); };
    // Direct2D brushes belong to the render target they were made with, so they are made in this
    // callback, once the canvas with its target exists, and not together with the widgets.
    PaintBoxD2->AfterD2CanvasCreate = [](TTVPaintBoxD2D* Sender) { D2DCreateBrushes(Sender->D2DCanvas()); };
    PaintBoxD2->OnMouseWheel = [this](QWheelEvent* Event) { PaintBoxD2MouseWheel(Event); };
    PaintBoxD2->OnMouseDown = [this](QMouseEvent* Event) { PaintBoxD2MouseDown(Event); };
    PaintBoxD2->OnMouseMove = [this](QMouseEvent* Event) { PaintBoxD2MouseMove(Event); };
    PaintBoxD2->OnMouseUp = [this](QMouseEvent* Event) { PaintBoxD2MouseUp(Event); };
    PaintBoxD2->OnMouseLeave = [this] { FMouseCommands->MouseLeave(); };
    PaintBoxD2->OnDoubleClick = [this](QMouseEvent* Event) { FMouseCommands->DoubleClick(Event); };
    PaintBoxD2->OnDragOver = [this](QDragMoveEvent* Event) { FMouseCommands->DragOver(Event); };
    PaintBoxD2->OnDragDrop = [this](QDropEvent* Event) { FMouseCommands->DragDrop(Event); };
    RzSplitterGraphic->setStretchFactor(1, 1);
    createLayerTable(work);

    RzSplitterCrosssectionProp = new QSplitter(Qt::Vertical, RzSplitterMainProp);
    RzSplitterCrosssectionProp->setObjectName(QStringLiteral("RzSplitterCrosssectionProp"));
    // the boreholes of the cross-section under their caption
    CrossSectionPanel = new QWidget(RzSplitterCrosssectionProp);
    CrossSectionPanel->setObjectName(QStringLiteral("CrossSectionPanel"));
    auto* sectionLayout = new QVBoxLayout(CrossSectionPanel);
    sectionLayout->setContentsMargins(2, 2, 2, 2);
    CheckListProfileCaption = new QLabel(CrossSectionPanel);
    CheckListProfileCaption->setTextFormat(Qt::RichText);
    sectionLayout->addWidget(CheckListProfileCaption);
    CheckListProfile = new gui::TCheckList(CrossSectionPanel);
    CheckListProfile->setObjectName(QStringLiteral("CheckListProfile"));
    sectionLayout->addWidget(CheckListProfile);
    RzSplitterPropLastUsed = new QSplitter(Qt::Vertical, RzSplitterCrosssectionProp);
    RzSplitterPropLastUsed->setObjectName(QStringLiteral("RzSplitterPropLastUsed"));
    PropBar = std::make_unique<TInspectorBar>(PropPanelCount, PropItemsPerPanel);
    PropBar->ShowPanels(0);
    IBProp = new gui::TInspectorWidget(RzSplitterPropLastUsed);
    IBProp->setObjectName(QStringLiteral("IBProp"));
    IBProp->SetBar(PropBar.get());
    // a sign or well item just added whose first typed value is refused is not made; the editor that
    // refused it goes with the inspector, so this waits until its handler has returned
    FInsertCommands->OnAdded = [this](TObject* Object) { FEditCommands->ObjectAdded(Object); };
    IBProp->OnRefused = [this](TInspectorItem*, const QString& Why) {
        QMetaObject::invokeMethod(
            this, [this, Why] { FEditCommands->ValueRefused(Why); }, Qt::QueuedConnection);
    };
    DrawingSheetPanels = new gui::TDrawingSheetPanels(RzSplitterPropLastUsed);
    DrawingPanels = DrawingSheetPanels;
    RzSplitterMainProp->setStretchFactor(0, 1);
    RzSplitterMain->setStretchFactor(1, 1);
    // The starting sizes add up to the window's width of 1280: 220 for the navigator and 1060 for
    // the rest, which the next line splits into 760 for the work area and 300 for the properties.
    // A saved layout replaces this division later in FormCreate.
    RzSplitterMain->setSizes({220, 1060});
    RzSplitterMainProp->setSizes({760, 300});
    RzSplitterCrosssectionProp->setSizes({200, 500});
    RzSplitterCrosssectionProp->setChildrenCollapsible(false);

    createMenusAndToolBars();

    // status bar: 0 hint or copyright, 2 page text, 3 and 4 inspector fonts, 5 file name
    for (int i = 0; i < 6; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    // panel 2 shows the page text with its links
    StatusPanel[2]->setTextFormat(Qt::RichText);
    StatusPanel[2]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(StatusPanel[2], &QLabel::linkActivated, this,
            [this](const QString& Link) { StatusBar1AnchorClick(Link); });
    // Kept in a member because panel 0 also shows the hints of menu entries; event() puts this
    // text back when a hint ends.
    fPanelText = QStringLiteral("© Terravon");
    StatusPanel[0]->setText(fPanelText);
    statusBar()->addWidget(StatusPanel[0], 2);
    statusBar()->addWidget(StatusPanel[1], 1);
    statusBar()->addWidget(StatusPanel[2], 2);
    // The button takes the place of the label with the index Panel, which is hidden and never
    // added to the bar. The label still exists, so that SetStatusText can write to that index
    // without a special case.
    auto fontButton = [this](int Panel, const QString& Text, const QString& Hint, int Delta) {
        auto* b = new QToolButton(this);
        b->setText(Text);
        b->setToolTip(Hint);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, Delta] { StatusBarFontStep(Delta); });
        StatusPanel[Panel]->hide();
        statusBar()->addPermanentWidget(b);
        return b;
    };
    fontButton(3, QStringLiteral("A-"), QStringLiteral("Schrift im Inspektor verkleinern"), -1);
    fontButton(4, QStringLiteral("A+"), QStringLiteral("Schrift im Inspektor vergrößern"), +1);
    statusBar()->addPermanentWidget(StatusPanel[5]);

    PanelWelcome->BtnCreateNewProject->setFocusPolicy(Qt::StrongFocus);
    connect(PanelWelcome->BtnCreateNewProject, &QPushButton::clicked, this, [this] { NewProject(); });
    connect(PanelWelcome->BtnOpenOtherProject, &QPushButton::clicked, this, [this] { OpenProjectDialog(); });
    connect(PanelWelcome->BtnVisitWebsite, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebSite))); });
    // the welcome panel's lists are shown while no project is open: the second click of a double
    // click finds the file open already
    PanelWelcome->OnFileItemOpen = [this](const QString& File) {
        if (!FProject) FileItemDblClick(File);
    };
    PanelWelcome->OnExamplesLabelClick = [this] { LblExampleslistClick(); };
}

// The order inside is fixed by use: createViewActions has to run before the view menu and the view
// tool bar are filled, and the settings and exchange actions are added to menus and actions that
// must exist by then. Several handlers call command groups that FormCreate makes later, so they
// look the member up when they are triggered.
void TFrameForm::createMenusAndToolBars() {
    auto action = [this](const QString& Name, const QString& Text, const QString& Hint = {}) {
        // The window is the parent, so holdCommands finds the action among the window's children
        // even if it sits in no menu or tool bar.
        auto* a = new QAction(Text, this);
        a->setObjectName(Name);
        if (!Hint.isEmpty()) {
            a->setToolTip(Hint);
            a->setStatusTip(Hint);
        }
        return a;
    };
    ActionFileNew =
        action(QStringLiteral("ActionFileNew"), QStringLiteral("&Neu"), QStringLiteral("Neues Projekt"));
    ActionFileOpen = action(QStringLiteral("ActionFileOpen"), QStringLiteral("Ö&ffnen..."),
                            QStringLiteral("Projekt öffnen"));
    // Strg+O also on the welcome panel, where the window has no menu: the window holds the action
    ActionFileOpen->setShortcut(QKeySequence::Open);
    addAction(ActionFileOpen);
    Close1 = action(QStringLiteral("Close1"), QStringLiteral("Schließen"));
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    ActionFileSave = action(QStringLiteral("ActionFileSave"), QStringLiteral("&Speichern"),
                            QStringLiteral("Projekt speichern"));
    ActionFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Rescue1 = action(QStringLiteral("Rescue1"), QStringLiteral("Retten..."), QString::fromUtf8(RescueHint));
    ActionFilePrint = action(QStringLiteral("ActionFilePrint"), QStringLiteral("&Drucken..."));
    ActionFilePDF = action(QStringLiteral("ActionFilePDF"), QStringLiteral("PDF"));
    ActionFileKML = action(QStringLiteral("ActionFileKML"), QStringLiteral("KML"));
    ActionFileExit = action(QStringLiteral("ActionFileExit"), QStringLiteral("&Beenden"));
    ActionFileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    ActionViewGoogleMap = action(QStringLiteral("ActionViewGoogleMap"), QStringLiteral("Google Map"));
    ActionViewGoogleMap->setCheckable(true);
    ActionView100 = action(QStringLiteral("ActionView100"), QStringLiteral("Ansicht zurücksetzen"));
    Sprache1 = action(QStringLiteral("Sprache1"), QStringLiteral("Sprache"));
    BtnSoftrock = action(QStringLiteral("BtnSoftrock"), QStringLiteral("Lockergesteine"));
    BtnHardrock = action(QStringLiteral("BtnHardrock"), QStringLiteral("Festgesteine"));
    BtnEnviro = action(QStringLiteral("BtnEnviro"), QStringLiteral("Umweltgeologie"));
    BtnWellSymbols = action(QStringLiteral("BtnWellSymbols"), QStringLiteral("Brunnenausbau"));
    BtnPowerDiagram = action(QStringLiteral("BtnPowerDiagram"), QStringLiteral("Entzugsleistung"));
    for (QAction* a : {BtnSoftrock, BtnHardrock, BtnEnviro, BtnWellSymbols})
        a->setCheckable(true);

    ActionFileSaveAs = action(QStringLiteral("ActionFileSaveAs"), QStringLiteral("Speichern &unter..."));
    ActionFileImport = action(QStringLiteral("ActionFileImport"), QStringLiteral("&Import"));
    ActionFileExport = action(QStringLiteral("ActionFileExport"), QStringLiteral("&Export"));
    ActionFilePrintProject =
        action(QStringLiteral("ActionFilePrintProject"), QStringLiteral("Projekt drucken..."));
    ActionFilePageSetup =
        action(QStringLiteral("ActionFilePageSetup"), QStringLiteral("Seite &einrichten..."));
    ActionEditCopy = action(QStringLiteral("ActionEditCopy"), QStringLiteral("&Kopieren"));
    ActionEditCopy->setShortcut(QKeySequence::Copy);
    ActionEditPaste = action(QStringLiteral("ActionEditPaste"), QStringLiteral("&Einfügen"));
    ActionEditPaste->setShortcut(QKeySequence::Paste);
    ActionEditPasteSpecial =
        action(QStringLiteral("ActionEditPasteSpecial"), QStringLiteral("Inhalte einfügen..."));
    ActionEditDelete = action(QStringLiteral("ActionEditDelete"), QStringLiteral("&Löschen"));
    ActionInsertObject = action(QStringLiteral("ActionInsertObject"), QStringLiteral("&Objekt..."));
    ActionTitleBlock = action(QStringLiteral("ActionTitleBlock"), QStringLiteral("&Beschriftungsfeld..."));
    ActionFileLegend = action(QStringLiteral("ActionFileLegend"), QStringLiteral("&Legende..."));
    mnuProfilSymbolSummary =
        action(QStringLiteral("mnuProfilSymbolSummary"), QStringLiteral("Symbolübersicht..."));
    mnuAusbauWellInstallationOverview1 = action(QStringLiteral("mnuAusbauWellInstallationOverview1"),
                                                QStringLiteral("Übersicht Ausbausymbole..."));
    BtnResizeProfil = action(QStringLiteral("BtnResizeProfil"), QStringLiteral("Spaltenbreite einstellen"));
    BtnResizeProfil->setCheckable(true);
    BtnAddLayer = action(QStringLiteral("BtnAddLayer"), QStringLiteral("Schicht"));
    BtnAddBorehole = action(QStringLiteral("BtnAddBorehole"), QStringLiteral("Bohrung"));
    ActionViewZoomIn = action(QStringLiteral("ActionViewZoomIn"), QStringLiteral("Vergrößern"));
    ActionViewZoomIn->setShortcut(QKeySequence::ZoomIn);
    ActionViewZoomOut = action(QStringLiteral("ActionViewZoomOut"), QStringLiteral("Verkleinern"));
    ActionViewMinimap = action(QStringLiteral("ActionViewMinimap"), QStringLiteral("Miniaturkarte"));
    ActionViewMinimap->setCheckable(true);
    ActionViewZoomOut->setShortcut(QKeySequence::ZoomOut);
    createViewActions();

    FileMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    FileMenu->addActions({ActionFileNew, ActionFileOpen});
    FileMenu->addSeparator();
    FileMenu->addActions({Close1, ActionFileSave, ActionFileSaveAs, ActionFileImport, ActionFileExport,
                          ActionFilePrint, ActionFilePrintProject, ActionFilePageSetup});
    FileMenu->addSeparator();
    FileMenu->addAction(Rescue1);
    mnuRecentFiles = FileMenu->addMenu(QStringLiteral("Zuletzt verwendete Dateien"));
    mnuRecentFiles->setObjectName(QStringLiteral("mnuRecentFiles"));
    // The submenu is rebuilt whenever the File menu is about to open, so a change of the
    // recent-file list needs no update of the menu.
    connect(FileMenu, &QMenu::aboutToShow, this, [this] { FillRecentFilesMenu(); });
    FileMenu->addSeparator();
    FileMenu->addAction(ActionFileExit);
    EditMenu = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    EditMenu->addActions({ActionEditCopy, ActionEditPaste, ActionEditPasteSpecial, ActionEditDelete});
    ViewMenu = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    for (QAction* a : ViewActions)
        ViewMenu->addAction(a);
    ViewMenu->addSeparator();
    ViewMenu->addActions({ActionViewZoomIn, ActionViewZoomOut, ActionView100});
    ViewMenu->addSeparator();
    ViewMenu->addActions({mnuProfilSymbolSummary, ActionViewGoogleMap, ActionViewMinimap});
    // the insert menus of the views; UpdateUI shows the one of the current view
    mnuProfilSymbol = menuBar()->addMenu(QStringLiteral("&Einfügen"));
    mnuProfilSymbol->setObjectName(QStringLiteral("mnuProfilSymbol"));
    mnuProfilSymbol->addActions({BtnAddBorehole, BtnAddLayer, ActionInsertObject});
    mnuAusbauWellInstallation1 = menuBar()->addMenu(QStringLiteral("A&usbau"));
    mnuAusbauWellInstallation1->setObjectName(QStringLiteral("mnuAusbauWellInstallation1"));
    mnuAusbauWellInstallation1->addActions({ActionInsertObject, mnuAusbauWellInstallationOverview1});
    Pinboard2 = menuBar()->addMenu(QStringLiteral("&Zeichnung"));
    Pinboard2->setObjectName(QStringLiteral("Pinboard2"));
    Pinboard2->addAction(ActionInsertObject);
    mnuSchnittCrossSection1 = menuBar()->addMenu(QStringLiteral("Profil&schnitt"));
    mnuSchnittCrossSection1->setObjectName(QStringLiteral("mnuSchnittCrossSection1"));
    mnuSchnittCrossSection1->addAction(ActionInsertObject);
    ProjectMenu = menuBar()->addMenu(QStringLiteral("&Projekt"));
    ProjectMenu->addActions({ActionTitleBlock, ActionFileLegend});
    ExtrasMenu = menuBar()->addMenu(QStringLiteral("E&xtras"));
    ExtrasMenu->addAction(Sprache1);
    Feldbuch1 = ExtrasMenu->addAction(QStringLiteral("Feldbuch"));
    Feldbuch1->setObjectName(QStringLiteral("Feldbuch1"));
    connect(Feldbuch1, &QAction::triggered, this, [this] { FFieldBookCommands->Open(); });
    createSettingsActions();
    createOverviewActions();
    ExtrasMenu->addSeparator();
    for (const auto& [name, text, tag] : {std::tuple{"Bohrgut1", "Bohrgut...", 1}, std::tuple{"Bohrvorgang1", "Bohrvorgang...", 2},
                                          std::tuple{"Farbe1", "Farbe...", 3}}) {
        QAction* a = ExtrasMenu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        // The tag is copied into a variable of the lambda's own because a structured binding
        // cannot be captured directly before C++20. FToolsCommands does not exist yet at this
        // point and is read when the entry is chosen.
        connect(a, &QAction::triggered, this, [this, t = tag] { FToolsCommands->EditChoiceList(t); });
    }
    HelpMenu = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    ActionHelpIndex = HelpMenu->addAction(QStringLiteral("Inhalt"));
    ActionHelpIndex->setObjectName(QStringLiteral("ActionHelpIndex"));
    ActionHelpIndex->setShortcut(QKeySequence::HelpContents);
    ActionHelpTutorial = HelpMenu->addAction(QStringLiteral("&Tutorial"));
    ActionHelpTutorial->setObjectName(QStringLiteral("ActionHelpTutorial"));
    HelpMenu->addSeparator();
    ActionHelpWebupdate = HelpMenu->addAction(QStringLiteral("Webupdate..."));
    ActionHelpWebupdate->setObjectName(QStringLiteral("ActionHelpWebupdate"));
    ActionHelpDesktopSharing = HelpMenu->addAction(QStringLiteral("Desktop-Sharing..."));
    ActionHelpDesktopSharing->setObjectName(QStringLiteral("ActionHelpDesktopSharing"));
    connect(ActionHelpWebupdate, &QAction::triggered, this, [this] { FHelpCommands->WebUpdate(this); });
    connect(ActionHelpDesktopSharing, &QAction::triggered, this, [this] { FHelpCommands->DesktopSharing(this); });
    HelpMenu->addSeparator();
    ActionHelpAbout = HelpMenu->addAction(QStringLiteral("&Info"));
    ActionHelpAbout->setObjectName(QStringLiteral("ActionHelpAbout"));
    connect(ActionHelpIndex, &QAction::triggered, this, [this] { FHelpCommands->Index(); });
    connect(ActionHelpTutorial, &QAction::triggered, this, [this] { FHelpCommands->Tutorial(); });
    connect(ActionHelpAbout, &QAction::triggered, this, [this] { FHelpCommands->About(); });

    RzToolbarMain = addToolBar(QStringLiteral("Standard"));
    RzToolbarMain->setObjectName(QStringLiteral("RzToolbarMain"));
    RzToolbarMain->setMovable(false);
    RzToolbarMain->addActions(
        {ActionFileNew, ActionFileOpen, ActionFileSave, ActionFilePrint, ActionFilePDF, ActionFileKML});
    RzToolbarMain->addSeparator();
    RatioCB = new QComboBox(RzToolbarMain);
    RatioCB->setObjectName(QStringLiteral("RatioCB"));
    // RatioCBExit depends on this order: it knows the entries for page width and full page by
    // their indices 9 and 10 and reads the others as the number before the percent sign. A
    // percentage added to the list has to shift those two indices there as well.
    RatioCB->addItems(
        {"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%", "Seitenbreite", "Ganze Seite"});
    // The visibility of a widget in a tool bar is controlled through the action that addWidget
    // returns, and not by hiding the widget; FormCreate uses the stored actions for that.
    RatioCBAction = RzToolbarMain->addWidget(RatioCB);
    RatioSpacerAction = RzToolbarMain->addSeparator();
    TrackBar = new QSlider(Qt::Horizontal, RzToolbarMain);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setRange(10, 500);
    TrackBar->setMaximumWidth(160);
    TrackBarAction = RzToolbarMain->addWidget(TrackBar);
    RzToolbarMain->addActions({ActionViewZoomIn, ActionViewZoomOut, ActionView100});
    addToolBar(ToolbarViewmodes);

    ToolbarProfil->addActions({BtnResizeProfil, BtnSoftrock, BtnHardrock, BtnEnviro, BtnPowerDiagram});
    ToolbarWell->addAction(BtnWellSymbols);
    auto formButton = [this](const char* Name, const char* Text) {
        auto* b = new QToolButton(ToolbarLayerlist);
        b->setObjectName(QString::fromLatin1(Name));
        b->setText(QString::fromUtf8(Text));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoRaise(true);
        ToolbarLayerlist->addWidget(b);
        return b;
    };
    BtnDIN4022 = formButton("BtnDIN4022", "DIN 4022");
    BtnBDG1 = formButton("BtnBDG1", "BDG 1");
    BtnBDG2 = formButton("BtnBDG2", "BDG 2");
    BtnISO22475 = formButton("BtnISO22475", "ISO 22475");
    ToolbarLayerlist->addSeparator();
    FontSelectorLayerList = new QFontComboBox(ToolbarLayerlist);
    FontSelectorLayerList->setObjectName(QStringLiteral("FontSelectorLayerList"));
    ToolbarLayerlist->addWidget(FontSelectorLayerList);
    FontSizeSelectorLayerList = new QComboBox(ToolbarLayerlist);
    FontSizeSelectorLayerList->setObjectName(QStringLiteral("FontSizeSelectorLayerList"));
    FontSizeSelectorLayerList->setEditable(true);
    FontSizeSelectorLayerList->addItems({"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20"});
    ToolbarLayerlist->addWidget(FontSizeSelectorLayerList);
    FontColorLayerList = new QToolButton(ToolbarLayerlist);
    FontColorLayerList->setObjectName(QStringLiteral("FontColorLayerList"));
    FontColorLayerList->setToolTip(QStringLiteral("Schriftfarbe"));
    ToolbarLayerlist->addWidget(FontColorLayerList);
    BtnLayerlistBold = formButton("BtnLayerlistBold", "F");
    // The four form buttons exclude one another because they share a parent and are
    // auto-exclusive. Bold and italic have the same parent and would join that group, so that
    // pressing one of them would release the chosen form.
    BtnLayerlistBold->setAutoExclusive(false);
    BtnLayerlistItalic = formButton("BtnLayerlistItalic", "K");
    BtnLayerlistItalic->setAutoExclusive(false);
    CBShowWellLabels = new QCheckBox(QStringLiteral("Beschriftung anzeigen"), ToolbarWell);
    CBShowWellLabels->setObjectName(QStringLiteral("CBShowWellLabels"));
    ToolbarWell->addWidget(CBShowWellLabels);
    // Reacts to the user's tick. applyUIRules sets the same box with its signals blocked and so
    // does not come back here. InitInfo is tested because it is made later than this connection.
    connect(CBShowWellLabels, &QCheckBox::toggled, this, [this](bool On) {
        WellLabels = On;
        if (InitInfo) InitInfo->WriteWellLabels();
        PaintBoxD2->update();
    });
    createExportCommands();
    createExchangeActions();
    connect(ActionViewMinimap, &QAction::triggered, this, [this] { ActionViewMinimapExecute(); });
    connect(BtnRefreshGoogleMap, &QToolButton::clicked, this, [this] { BtnRefreshGoogleMapClick(); });
    connect(RatioCB, &QComboBox::currentIndexChanged, this, [this] { RatioCBExit(); });
    connect(ActionViewZoomIn, &QAction::triggered, this, [this] { ActionViewZoomInExecute(); });
    connect(ActionViewZoomOut, &QAction::triggered, this, [this] { ActionViewZoomOutExecute(); });

    connect(ActionFileNew, &QAction::triggered, this, [this] { FFileCommands->FileNew(); });
    connect(ActionFileOpen, &QAction::triggered, this, [this] { FFileCommands->FileOpen(); });
    connect(ActionFileSave, &QAction::triggered, this, [this] { FFileCommands->FileSave(); });
    connect(ActionFileSaveAs, &QAction::triggered, this, [this] { FFileCommands->FileSaveAs(); });
    connect(Close1, &QAction::triggered, this, [this] { FFileCommands->FileClose(); });
    // Leaving by the menu takes the same path as the window's close button, through closeEvent
    // with its query, so unsaved work is handled in one place.
    connect(ActionFileExit, &QAction::triggered, this, &QWidget::close);
    connect(ActionViewGoogleMap, &QAction::toggled, this, [this](bool On) { toggleGoogleMap(On); });
    connect(ActionView100, &QAction::triggered, this, [this] { ActionView100Execute(); });
    // The position in this array is the palette index that togglePalette passes on. The handler
    // for a closed palette in CreateSymbolToolWindows lists the same buttons by the same index, so
    // both arrays have to keep the same order.
    const QAction* palettes[] = {BtnSoftrock, BtnHardrock, BtnEnviro, BtnWellSymbols};
    for (int i = 0; i < 4; ++i)
        connect(palettes[i], &QAction::toggled, this, [this, i](bool On) { togglePalette(i, On); });
    createSheetCommands();
}

// Two numberings meet here. ViewActions is indexed by the view's own number, which applyUIRules
// relies on, whereas the tool buttons count in the order they are displayed: the table is view 7
// but button 2. ButtonTagOfView translates from view to button, so a button moved in the lists
// below needs its counterpart there.
void TFrameForm::createViewActions() {
    static const char* const names[] = {"ActionViewBorehole",     "ActionViewLogSheet", "ActionViewWell",
                                        "ActionViewCrossSection", "ActionViewLegend",   "ActionViewMap",
                                        "ActionViewDrawing",      "ActionViewTable"};
    static const char* const captions[] = {
        "Einzelprofil", "Schichtenverzeichnis", "Ausbau", "Profilschnitt", "Legende", "Lageplan",
        "Pinwand",      "Schichtentabelle"};
    for (int tag = 0; tag < 8; ++tag) {
        auto* a = new QAction(QString::fromUtf8(captions[tag]), this);
        a->setObjectName(QString::fromLatin1(names[tag]));
        a->setCheckable(true);
        a->setData(tag);
        // The signal triggered comes from the user's choice and not from setChecked, so
        // applyUIRules can tick the entry of the current view without switching the view again.
        connect(a, &QAction::triggered, this, [this, tag] { ActionViewExecute(tag); });
        ViewActions[tag] = a;
    }
    ActionViewBorehole = ViewActions[vmProfil];
    ActionViewLogSheet = ViewActions[vmVerzeichnis];
    ActionViewWell = ViewActions[vmAusbau];
    ActionViewCrossSection = ViewActions[vmSchnitt];
    ActionViewLegend = ViewActions[vmLegende];
    ActionViewMap = ViewActions[vmKarte];
    ActionViewDrawing = ViewActions[vmDrawing];
    ActionViewTable = ViewActions[vmTable];

    // the view tool bar: one button down; the buttons' Tags are in their own order
    ToolbarViewmodes = new QToolBar(QStringLiteral("Ansichten"), this);
    ToolbarViewmodes->setObjectName(QStringLiteral("ToolbarViewmodes"));
    ToolbarViewmodes->setMovable(false);
    ViewButtons = new QButtonGroup(this);
    ViewButtons->setExclusive(true);
    static const char* const buttons[] = {"BtnSingleProfil", "BtnFormview", "BtnTableView", "BtnWell",
                                          "BtnCrossSection", "BtnPinboard", "BtnLegend",    "BtnMap"};
    static const char* const hints[] = {
        "Einzelprofil",  "Schichtenverzeichnis", "Schichtentabelle", "Ausbauskizze",
        "Profilschnitt", "Pinwand/Zeichnung",    "Legende",          "Lageplan"};
    for (int tag = 0; tag < 8; ++tag) {
        auto* b = new QToolButton(ToolbarViewmodes);
        b->setObjectName(QString::fromLatin1(buttons[tag]));
        b->setText(QString::fromUtf8(hints[tag]));
        b->setToolTip(QString::fromUtf8(hints[tag]));
        b->setCheckable(true);
        b->setAutoRaise(true);
        ViewButtons->addButton(b, tag);
        ToolbarViewmodes->addWidget(b);
        ViewButton[tag] = b;
    }
    // a button pressed down switches the view, whether clicked or toggled through the accessibility
    // interface (as a screen reader does); UpdateUI sets them with the group's signals blocked
    connect(ViewButtons, &QButtonGroup::idToggled, this, [this](int Tag, bool Checked) {
        // Changing the button in an exclusive group reports two toggles, the release of the old
        // one and the press of the new one; only the press switches the view.
        if (Checked) BtnSingleProfilClick(Tag);
    });
}

// Runs at the end of the constructor, when the widgets exist. The settings are read in step 12,
// and the steps after it use them, such as the map pane, the visible export buttons and the colour
// scheme; a step that needs a setting must not be moved ahead of that. The closing UpdateUI brings
// the window into the state without a project.
void TFrameForm::FormCreate() {
    // 1. the notice of other instances that the recent-file list changed
    FFilesChanged = FOptions.FilesChanged ? std::move(FOptions.FilesChanged)
                                          : std::unique_ptr<IFilesChangedNotifier>(new gui::TFilesChangedBus);
    FFilesChanged->OnFilesChanged = [this] { RefreshRecentFiles(); };
    // 2. the view
    Transform = TD2DMatrix3x2F::Translation(2, 2);
    MiniMapZoom = 100;
    MiniMapDragging = false;
    MiniMapDragOrigin = {0, 0};
    // Marks the first activation, on which FormActivate may reopen the last project and maximise
    // the window; cleared there afterwards.
    firsttime = true;
    // 3. the language menu stays hidden
    Sprache1->setVisible(false);
    // 5. the paper rendering beside the screen rendering only with "-DebugGDI"
    const bool debugGDI = FCommandLine.DebugGDI();
    ScrollBox1->setVisible(debugGDI);
    RatioCBAction->setVisible(debugGDI);
    RatioSpacerAction->setVisible(debugGDI);
    TrackBarAction->setVisible(debugGDI);
    // 7.-9. the four choice lists; each list whose file is missing stays empty on its own
    ClearChoiceLists();
    fKalkList.Clear();
    for (const char* s : {"", "0", "+", "++"})
        fKalkList.Add(QString::fromLatin1(s));
    fStrat.Clear();
    LoadChoiceLists(DataFolder());
    // 10.
    FProject.reset();
    csDragging = csFirstPoint = csAddPoint = false;
    FSettingsSaved = false;
    fdblClicking = false;
    // the autosave ticks every minute while the window lives
    AutosaveTimer = new QTimer(this);
    AutosaveTimer->setObjectName(QStringLiteral("AutosaveTimer"));
    AutosaveTimer->setInterval(AutosaveInterval);
    connect(AutosaveTimer, &QTimer::timeout, this, [this] { FFileCommands->AutosaveTimerTimer(); });
    AutosaveTimer->start();
    // 11. the application's activation
    FAppStateConnection =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            if (State == Qt::ApplicationActive) AppActivate();
        });
    // 12. the settings
    InitInfo = std::make_unique<TInitInfo>(RegistryKey);
    InitInfo->ReadFromfile();
    // a folder, pipe or device in the settings file's place: the program works with its defaults and
    // writes no settings there, and says so once
    if (const std::shared_ptr<TRegistryStore> store = RegistryStore(); !store->NotAFileReason().isEmpty())
        ShowWarning(
            QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht benutzt werden. %2\nKoral Vist "
                           "arbeitet mit den Vorgaben und speichert bis zum Ende keine Einstellungen.")
                .arg(store->FileName(), store->NotAFileReason()));
    // 14. panes and buttons by the settings
    updateMapPane();
    {
        // Without the blocker the tick would run toggleGoogleMap, which writes the setting back
        // that has just been read.
        const QSignalBlocker block(ActionViewGoogleMap);
        ActionViewGoogleMap->setChecked(ShowOnlineMap);
    }
    ActionFilePDF->setVisible(PrintPDF);
    ActionFileKML->setVisible(KMLShowIcon);
    BtnPowerDiagram->setVisible(HeatChartActiv);
    // 15. the symbol library's change; the colour scheme
    InitInfo->SetOnSymbolLibChange([this](TObject*) {
        // The settings commands are made further down, after the library has been loaded, so a
        // change reported before then has no receiver and is passed over.
        if (FSettingsCommands) FSettingsCommands->SymbolLibraryFileChanged();
    });
    setPalette(ColorSchemePalette(ColorSchema, QApplication::palette()));
    // 16.-17. the parser with its word list and separators (warnings for missing files)
    fParser = std::make_unique<TTVParser>();
    LoadParserFiles(*fParser);
    // 19. the help: the program's folder and "koralvist.chm"
    FHelpCommands = std::make_unique<THelpCommands>(
        *ApplicationInfo, QCoreApplication::applicationDirPath() + QStringLiteral("/koralvist.chm"));
    // the dialogs' help buttons and F1 open their pages as the help menu does
    gui::SetDialogHelp([this](const QString& Topic) { FHelpCommands->ShowHelpTopic(Topic); });
    // the titles of the program's windows and the headings of its tables
    gui::InstallWindowTexts();
    gui::InstallDialogSizes();
    // 18.
    FFocusConnection = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { UpdateUI(); });
    // paste follows what the clipboard holds
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateUI(); });
    FCannot_Move = false;
    // 20. the symbol library, asking for the file until one is read or the user gives up
    loadSymbolLibrary();
    // 21. the four symbol palettes
    CreateSymbolToolWindows();
    // 22. last-used patterns and the stratigraphy cache
    FLastUsed = std::make_unique<TLastUsedLayersList>();
    loadStratigraphy();
    ShowSettingNotes();
    FSettingsCommands = std::make_unique<TSettingsCommands>(*this);
    FToolsCommands = std::make_unique<TToolsCommands>(*this);
    // 23.
    SetIsModified(false);
    OffX = 50;
    OffY = 30;
    FRatio = 125;
    // Choosing the entry runs RatioCBExit, which reads 125 from the text and clears the two fit
    // modes, so the box and FRatio agree. The text has to match an entry of the list, because a
    // box that is not editable ignores any other.
    RatioCB->setCurrentText(QStringLiteral("125%"));
    // 24. the paper rendering's font
    FWorkSheetFont.Name = QStringLiteral("Arial");
    FWorkSheetFont.Height = 42;
    // 25.-26. the window layout and the inspector fonts
    LoadDesktopLayout();
    ApplyShowHints();
    if (PropBar->HasPanels()) {
        // The saved size is reached as a step from the present one: with a setting of 11 and a
        // current size of 9 the step is 2. The step is measured on the property inspector and
        // applied to both inspectors.
        const int delta = InsBarFontSize - InspectorFontSize(IBProp);
        StepInspectorFontSize(IBProp, delta);
        StepInspectorFontSize(IBNav, delta);
    }
    // 27. files dropped on the graphic area; field-book rows dropped on the navigator
    RzSplitterGraphic->installEventFilter(this);
    // The filter installed below sees the drags on the navigator before the inspector widget does,
    // and lets those pass that do not come from the field book.
    IBNav->setAcceptDrops(true);
    IBNav->installEventFilter(this);
    // 28.-29. example and recent files
    FExampleFileList = std::make_unique<TExampleFilelist>();
    FExampleFileList->RegPath = RegistryKey + QStringLiteral("\\Examples");
    FExampleFileList->MaxFilesInList = 20;
    FillExampleList();
    FFileInfolist = std::make_unique<TFileInfolist>();
    FFileInfolist->RegPath = RegistryKey + QStringLiteral("\\MRU");
    FFileInfolist->MaxFilesInList = 20;
    RefreshRecentFiles();
    PanelWelcome->SetExamplesVisible(ShowExamples);
    ArrangeWelcomePanel();
    // 30.
    PanelWelcome->LblVersion->setText(FileVersionText());
    UpdateUI();
}

QString TFrameForm::chooseSymbolFile(const QString& Folder) {
    // A chooser given in the options comes first and replaces the dialog. In an automated run
    // without one, nothing is opened and the empty answer means that no file was chosen.
    if (FOptions.ChooseSymbolFile) return FOptions.ChooseSymbolFile(Folder);
    if (FCommandLine.Automation()) return {};
    return QFileDialog::getOpenFileName(this, QStringLiteral("Symboldatei öffnen"), Folder,
                                        QStringLiteral("Koral Vist Symboldatei (*.SYB *.syb)"));
}

void TFrameForm::loadSymbolLibrary() {
    std::unique_ptr<TSymbolList> library;
    // why the last file could not be read; empty when it was not there
    QString unreadable;
    // Reports success by whether a library was made. After a failure, unreadable tells the two
    // cases apart for the question below: it stays empty if nothing exists under the name and
    // otherwise holds the reason why the file could not be read.
    auto read = [&library, &unreadable](const QString& FileName) {
        unreadable.clear();
        try {
            library = TSymbolList::CreateFromStream(FileName);
        } catch (const std::exception& e) {
            library.reset();
            // something at the name (a file, or a folder, pipe or device the reading door refused): its reason
            if (QFileInfo::exists(FileName)) unreadable = SymbolFileUnreadableText(FileName, e);
        }
        return library != nullptr;
    };
    const QString named = SymbolLibraryFile;
    // The name from the settings is tried as it stands if such a file exists; otherwise it is
    // looked for in the data folder. The two parts are joined without adding a separator, so the
    // folder's text has to end with one.
    const bool found = read(QFileInfo::exists(named) ? named : DataFolder() + named);
    while (!found && !library) {
        const QString why = unreadable.isEmpty() ? QStringLiteral("Die Symboldatei wurde nicht gefunden.") : unreadable;
        const TMsgAnswer answer =
            AskQuestion(why + QStringLiteral(" Bitte geben Sie den Dateinamen an."), TMsgButtons::OkCancel);
        // Giving up leaves the loop without a library; the program then starts with an empty one.
        if (answer != mrOk) break;
        const QString file = chooseSymbolFile(DataFolder());
        // Closing the file dialog without a choice does not give up but leads back to the
        // question, which is the place to cancel.
        if (file.isEmpty()) continue;
        // The setting changes only after the file has been read, so an unreadable choice does not
        // replace the name that was there before.
        if (read(file)) SymbolLibraryFile = file;
    }
    // The library pointer is thus filled in either case, with an empty list after a cancelled
    // search, and is null only once the destructor has taken the library away.
    if (!library) library = std::make_unique<TSymbolList>();
    // The namespace is spelled out because the class has a member of the same name, which an
    // unqualified call would find first.
    kv::ReplaceSymbolLibrary(FSymbolLibrary, std::move(library));
}

void TFrameForm::loadStratigraphy() {
    // If the files object cannot be made, StratFiles stays null; FillStratList and CloseProject
    // test for that. The exception ends here because FormCreate runs in the constructor, where it
    // would prevent the window from being created.
    try {
        StratFiles = std::make_unique<TStratFiles>();
        FillStratList();
    } catch (...) {
        // the program starts without the default stratigraphy's names
    }
}

// The order matters throughout: the layout is saved while the inspectors and splitters still
// exist, connections that call into the window are cut before the members they use go, and the
// palettes are released before the symbol library. The child widgets themselves are destroyed
// later, by the base class.
TFrameForm::~TFrameForm() {
    // FormDestroy; the window no longer listens for objects leaving, everything goes now
    FLeaving = TLeavingSubscription();
    try {
        SaveDesktopLayout();
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    // Without this, a change of focus or of the application's state during the teardown would
    // still run UpdateUI on members that are partly gone.
    disconnect(FFocusConnection);
    disconnect(FAppStateConnection);
    // the abbreviation field loses its focus as the widgets go: nothing is read back then
    if (LEditAbk) disconnect(LEditAbk, nullptr, this, nullptr);
    // The pointer is cleared before the object is deleted, so code that runs during the deletion
    // finds null and not a half-destroyed field.
    delete std::exchange(FAbkField, nullptr);
    disconnect(&gui::TypedFieldSteps(), nullptr, this, nullptr);
    ReleaseSymbolToolWindows();
    kv::ReplaceSymbolLibrary(FSymbolLibrary, nullptr);
    StratFiles.reset();
    InitInfo.reset();
    ClearChoiceLists();
    fKalkList.Clear();
    fStrat.Clear();
    fParser.reset();
    FLastUsed.reset();
    FExampleFileList.reset();
    FFileInfolist.reset();
    FProject.reset();
    gui::SetDialogHelp({});
    // the inspector widgets outlive the bars otherwise
    IBNav->SetBar(nullptr);
    IBProp->SetBar(nullptr);
    // If another window has registered itself in the meantime, the global pointer and the print
    // hook belong to that one and are left alone.
    if (FrameForm == this) {
        FrameForm = nullptr;
        TProjectInUse::SetOnChange({});
    }
}

// --- state ---

void TFrameForm::SetFilename(const QString& Value) {
    fFilename = Value;
    StatusPanel[5]->setText(Value);
}

void TFrameForm::SetCaption(const QString& Value) {
    setWindowTitle(Value);
}

void TFrameForm::SetIsModified(bool Value) {
    FIsModified = Value;
    // every change is one step that undo can take back
    if (Value && FEditCommands) FEditCommands->Changed();
    // Done here as well as in applyUIRules, so that Save becomes available with the first change
    // and does not have to wait for the next UpdateUI. Without a project it stays disabled
    // whatever Value says.
    ActionFileSave->setEnabled(FProject && Value);
}

TSize TFrameForm::Sheet() const {
    // Sizes are in tenths of a millimetre. Without a project the sheet measures 25.4 mm, one inch,
    // on each side, which keeps the scale calculations away from a size of zero; the margins below
    // are 2 mm in that case.
    return FProject ? FProject->Sheet() : TSize{254, 254};
}

TRect TFrameForm::Margin() const {
    return FProject ? FProject->Margin() : TRect{20, 20, 20, 20};
}

TViewMode TFrameForm::ViewMode() const {
    return FProject ? FProject->ViewMode() : vmProfil;
}

void TFrameForm::showViewAreas(TViewMode View) {
    // The view comes as a parameter and is not read from the project, because SetViewMode arranges
    // the areas before the project has switched.
    const TViewAreas a = ViewAreas(View);
    GridLayers->setVisible(a.GridLayers);
    ToolbarLayersGrid->setVisible(a.GridLayers);
    // The abbreviation field belongs to the layer table and is of use only while at least one of
    // the two boxes, translating or generating graphics, is ticked.
    LEditAbk->setVisible(a.GridLayers && (CBParser->isChecked() || CBGenerateGrafik->isChecked()));
    // The bar's own property "shown" remembers that the user opened the search. The bar therefore
    // disappears with the table and returns with it; a property that was never set counts as not
    // shown.
    GridSearchBar->setVisible(a.GridLayers && GridSearchBar->property("shown").toBool());
    RzSplitterGraphic->setVisible(a.GraphicArea);
    ScrollBox1->setVisible(FCommandLine.DebugGDI() && a.GraphicArea);
    ToolbarProfil->setVisible(a.ToolbarProfil);
    ToolbarWell->setVisible(a.ToolbarWell);
    ToolbarCrossSection->setVisible(a.ToolbarCrossSection);
    ToolbarLayerlist->setVisible(a.ToolbarLayerlist);
    ToolbarMap->setVisible(a.ToolbarMap);
    // the right column holds the property inspector and, in the drawing view, the sheet's panels; it is
    // shown while the inspector has an object to show
    RzSplitterCrosssectionProp->setVisible((a.PropertyColumn || a.DrawingPanels) && FPropertyObject);
    IBProp->setVisible(a.PropertyColumn || (a.DrawingPanels && sheetItemShown(*PropBar)));
    DrawingPanels->setVisible(a.DrawingPanels);
    relayoutPropertyColumn();
    RzSplitterGraphic->setAcceptDrops(a.AcceptsDroppedFiles);
}

void TFrameForm::relayoutPropertyColumn() {
    // the splitter lays a pane shown again out only when it is resized itself (once, after the handler)
    if (FRelayoutPending) return;
    FRelayoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRelayoutPending = false;
            // An event with the same old and new size is enough to make the splitter lay its panes
            // out. sendEvent delivers it at once and does not take ownership, so it can live on
            // the stack.
            QResizeEvent e(RzSplitterMainProp->size(), RzSplitterMainProp->size());
            QCoreApplication::sendEvent(RzSplitterMainProp, &e);
        },
        Qt::QueuedConnection);
}

void TFrameForm::showPropertyColumn(bool Object) {
    FPropertyObject = Object;
    const TViewAreas a = ViewAreas(ViewMode());
    const bool visible = Object && (a.PropertyColumn || a.DrawingPanels);
    // isHidden is the opposite of the wanted state when something has to change, so unequal values
    // mean that the column is right already: wanted visible and not hidden gives true against
    // false and returns. isHidden is used because isVisible would also be false while the window
    // itself is not shown.
    if (RzSplitterCrosssectionProp->isHidden() != visible) return;
    RzSplitterCrosssectionProp->setVisible(visible);
    if (visible) relayoutPropertyColumn();
}

void TFrameForm::SetViewMode(TViewMode Value) {
    // The tags of actions and buttons end up here as numbers, and a number outside the eight views
    // is ignored. Choosing the view that is already shown is not cut short: it refreshes the areas
    // and the inspector, but leaves the mouse state alone.
    if (Value < vmProfil || Value > vmTable) return;
    // a line being drawn in the section ends with the view, and what the mouse was over is forgotten
    if (Value != ViewMode()) {
        FMouseCommands->SetDrawLine(false);
        FMouseCommands->Reset();
    }
    // 1.-2. areas and tool bars of the view; the log-sheet tool bar shows the log-sheet settings
    showViewAreas(Value);
    if (Value == vmVerzeichnis) MirrorLayerListSettings();
    // 6. the legend's selection dialog is seen only with the legend
    gui::ShowLegendeDlgInView(ViewAreas(Value).LegendDialogStays);
    // 4. the project shows the view
    if (FProject) {
        // From here on ViewMode() returns the new view, so what asks for it, such as
        // ShowProperties and UpdateUI, has to come after this line.
        FProject->SetViewMode(Value);
        if (Value != vmTable) {
            WorkSheet->update();
            PaintBoxD2->update();
        } else {
            // The table has no page text, and updatePageText leaves the panel alone in that view,
            // so the text of the previous view has to be removed here.
            StatusPanel[2]->clear();
            UpdateLayerGrid();
            // what the user types next goes into the table, from its first cell on
            if (GridLayers->currentRow() < 0 && GridLayers->rowCount() > 0) GridLayers->setCurrentCell(0, 1);
            GridLayers->setFocus();
        }
        // 7. the inspector shows the selection of the view; the section's boreholes are listed
        if (Value != vmVerzeichnis && Value != vmTable) ShowProperties();
        if (Value == vmSchnitt) FillSectionList();
    }
    // 9.
    UpdateUI();
}

void TFrameForm::MirrorLayerListSettings() {
    // The position in the array is the value of LayerListStyle: 0 for DIN 4022, 1 for BDG 1, 2 for
    // BDG 2 and 3 for ISO 22475. The buttons in the tool bar may be arranged differently, this
    // array may not.
    QToolButton* forms[] = {BtnDIN4022, BtnBDG1, BtnBDG2, BtnISO22475};
    // the buttons show the settings and change nothing while doing so
    const QSignalBlocker f0(forms[0]), f1(forms[1]), f2(forms[2]), f3(forms[3]);
    const QSignalBlocker fb(BtnLayerlistBold), fi(BtnLayerlistItalic);
    // other values act as the DIN 4022 form
    forms[LayerListStyle >= 0 && LayerListStyle <= 3 ? LayerListStyle : 0]->setChecked(true);
    const QSignalBlocker b1(FontSelectorLayerList), b2(FontSizeSelectorLayerList);
    FontSelectorLayerList->setCurrentFont(QFont(LayerListFontName));
    // The stored height is converted to the point size that the box offers: a height of 34 gives
    // 34 * 18 / 61 = 10.03 and is shown as 10. The factors are floating-point numbers, so nothing
    // is cut off before the rounding.
    FontSizeSelectorLayerList->setCurrentText(QString::number(Round32(LayerListFontHeight * 18.0 / 61.0)));
    QPixmap colour(16, 16);
    colour.fill(
        QColor(GetRValue(LayerListFontColor), GetGValue(LayerListFontColor), GetBValue(LayerListFontColor)));
    FontColorLayerList->setIcon(QIcon(colour));
    FontColorLayerList->setProperty("Color", static_cast<int>(LayerListFontColor));
    BtnLayerlistItalic->setChecked(LayerListFontItalic);
    BtnLayerlistBold->setChecked(LayerListFontBold);
}

void TFrameForm::FillSectionList() {
    // Refills the list unconditionally, which drops an arrangement of unticked entries made by
    // dragging; followSectionList is the sparing variant that refills only when the project's data
    // differ. Without a project the list is emptied.
    if (!FProject) {
        CheckListProfile->clear();
        return;
    }
    const bool projected = FProject->SectionIsProjected();
    CheckListProfileCaption->setText(
        projected ? QStringLiteral("<FONT face=\"Segoe UI\"><B>Projizierter Schnitt: Bohrungen</B></FONT>")
                  : QStringLiteral("<FONT face=\"Segoe UI\"><B>Schnitt: Bohrungen</B></FONT>"));
    const QString hint =
        projected ? QStringLiteral("Im projizierten Schnitt ist keine Änderung der Reihenfolge möglich")
                  : QStringLiteral("Ziehen Sie das Profil an die gewünschte Position");
    CheckListProfileCaption->setToolTip(hint);
    CheckListProfile->setToolTip(hint);
    // checking adds the borehole to the section, unchecking removes it; dragging reorders them
    CheckListProfile->Refill(sectionRows());
}

QList<gui::TCheckList::TRow> TFrameForm::sectionRows() const {
    QList<gui::TCheckList::TRow> rows;
    // The key is the borehole's address as a number and serves to recognise the borehole when
    // names are equal or change. The project is used without a test, so callers have to make sure
    // there is one.
    for (const TSectionEntry& e : FProject->SectionBoreholes())
        rows.append({e.Name, e.Checked, QVariant::fromValue(reinterpret_cast<quintptr>(e.Object))});
    return rows;
}

void TFrameForm::followSectionList() {
    // While FSectionTicking is set the list is being changed by a tick, and refilling it would
    // replace the rows under the running handler. In other views the list is not kept up to date;
    // SetViewMode fills it on entering the section.
    if (!FProject || ViewMode() != vmSchnitt || FSectionTicking) return;
    using TRows = QList<gui::TCheckList::TRow>;
    // Sorting both lists by the borehole's address makes the comparison independent of the order
    // of the rows, so it finds added, deleted, renamed and newly ticked boreholes but no mere
    // change of place.
    auto byBorehole = [](TRows Rows) {
        std::sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) {
            return A.Key.template value<quintptr>() < B.Key.template value<quintptr>();
        });
        return Rows;
    };
    // The ticked boreholes in the order of the rows. This comparison does depend on the order,
    // because the order of the ticked rows is the order in the section.
    auto section = [](const TRows& Rows) {
        QVariantList keys;
        for (const auto& r : Rows)
            if (r.Checked) keys << r.Key;
        return keys;
    };
    // the list follows the project's boreholes (added, renamed, deleted) and the section's order; an
    // entry outside the section keeps the place the user dragged it to
    const TRows wanted = sectionRows();
    const TRows shown = CheckListProfile->Rows();
    // With A and B in the section and C outside, the project lists A, B, C. If the user drags C so
    // that the list shows A, C, B, the sorted rows agree and the ticked ones are A, B on both
    // sides, so C stays where it was put. If B moves before A in the project, the second
    // comparison differs and the list is refilled.
    if (byBorehole(wanted) != byBorehole(shown) || section(wanted) != section(shown)) CheckListProfile->Refill(wanted);
}

void TFrameForm::ActionViewExecute(int Tag) {
    FViewCommands->ShowViewOfAction(Tag);
}

void TFrameForm::BtnSingleProfilClick(int Tag) {
    FViewCommands->ShowViewOfButton(Tag);
}

// --- project ---

void TFrameForm::InstallProject(std::unique_ptr<IOpenProject> Project) {
    // printing still uses the open project: it stays
    if (TProjectInUse::Any()) return;
    // Resetting the history is what distinguishes this from ReplaceProject, which exchanges the
    // project and leaves the undo steps as they are. A project handed over while printing is under
    // way is destroyed on return, since the parameter owns it.
    installDocument(std::move(Project));
    // undo starts from the project as it was installed
    FEditCommands->Reset();
}

void TFrameForm::installDocument(std::unique_ptr<IOpenProject> Project) {
    // The mouse state may refer to objects of the project that is about to go, so it is given up
    // before the exchange.
    FMouseCommands->ProjectChanged();
    // This assignment destroys the previous project. FInstalledDocument still names the old
    // document at that moment, which is how objectLeaving recognises that the window's own project
    // is leaving; the pointer must not be updated earlier.
    FProject = std::move(Project);
    FInstalledDocument = FProject ? FProject->Document() : nullptr;
    // The callbacks capture the window, so the project must not outlive it; the destructor
    // releases the project while the window's members are still there. Plain state changes only
    // ask for a queued UpdateUI, whereas modifications mark the project at once.
    if (FProject) FProject->OnSelectStratFile = [this] { return FSettingsCommands->SelectStratFile(); };
    if (FProject)
        FProject->SetCallbacks([this] { TUpdateUIRequest::Of(this)->Request(); },
                               [this] { SetIsModified(true); }, [this] { ModifiedAndRepaint(); });
    // a new project reads the title block's and the legend's defaults from the settings
    ShowSettingNotes();
}

void TFrameForm::ShowSettingNotes() {
    // each settings value read outside its declared range is said once, with what holds instead
    const QStringList held = TakeSettingNotes();
    if (!held.isEmpty()) ShowInformation(SettingNotesMessage(RegistryStore()->FileName(), held));
}

void TFrameForm::ReplaceProject(std::unique_ptr<IOpenProject> Project) {
    // A null project is refused here, unlike in installDocument, because replacing is meant to
    // leave a project open. CloseProject is the way to have none.
    if (!Project || TProjectInUse::Any()) return;
    installDocument(std::move(Project));
    FOverviewCommands->ProjectReplaced();
    if (FNavigatorCommands) FNavigatorCommands->RebuildNavigator();
}

bool TFrameForm::Open(const QString& FileName) {
    return FFileCommands->Open(FileName);
}

void TFrameForm::NewProject() {
    FFileCommands->FileNew();
}

void TFrameForm::OpenProjectDialog() {
    FFileCommands->FileOpen();
}

bool TFrameForm::Save() {
    return FFileCommands->FileSave();
}

void TFrameForm::CloseProject() {
    if (!FProject || TProjectInUse::Any()) return;
    // The view is switched back while the project still exists, which ends a line being drawn and
    // empties the mouse state. Afterwards ViewMode() reports the same view because that is its
    // answer without a project.
    SetViewMode(vmProfil);
    FOverviewCommands->ProjectClosed();
    FMouseCommands->ProjectChanged();
    FProject.reset();
    if (StratFiles) StratFiles->FreeAllButDefault();
    SetIsModified(false);
    PropBar->ShowPanels(0);
    PropBar->Changed();
    UpdateUI();
}

void TFrameForm::DeleteProfil(int Index) {
    // What the mouse was over may belong to the borehole being deleted, so it is forgotten before
    // the deletion starts.
    FMouseCommands->Reset();
    FFileCommands->DeleteProfil(Index);
}

void TFrameForm::ResetWorkSheet() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    WorkSheet->update();
    PaintBoxD2->update();
    PaintBoxMiniMap->update(); // the mini map's markers follow the boreholes
}

// Collects input for three widgets that do not handle it themselves: files dropped on the graphic
// area, mouse and drags on the paper sheet, and drags on the navigator. Returning true ends the
// event's delivery; what is not listed, the paint events among it, continues to the widget.
bool TFrameForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == RzSplitterGraphic) {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return GraphicDropEvent(Event);
        default:
            break;
        }
    }
    if (Watched == WorkSheet) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            WorkSheetMouseDown(static_cast<QMouseEvent*>(Event));
            return true;
        case QEvent::MouseMove:
            WorkSheetMouseMove(static_cast<QMouseEvent*>(Event));
            return true;
        case QEvent::MouseButtonRelease:
            WorkSheetMouseUp(static_cast<QMouseEvent*>(Event));
            return true;
        case QEvent::MouseButtonDblClick:
            WorkSheetDblClick(static_cast<QMouseEvent*>(Event));
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Both event types can be cast this way because QDragEnterEvent is derived from
            // QDragMoveEvent.
            WorkSheetDragOver(static_cast<QDragMoveEvent*>(Event));
            return true;
        case QEvent::Drop:
            WorkSheetDragDrop(static_cast<QDropEvent*>(Event));
            return true;
        default:
            break;
        }
    }
    if (Watched == IBNav) {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // One cast serves the three types, since the drag events are derived from QDropEvent.
            // The result is passed on as it is: false lets the navigator's own dragging reach the
            // inspector widget.
            return NavDropEvent(static_cast<QDropEvent*>(Event));
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}

bool TFrameForm::NavDropEvent(QDropEvent* Event) {
    // only rows of the field book are handled here; the navigator's own drags go on as before
    if (!FFieldBookCommands->NavDragOver(Event->mimeData(), Event->source())) return false;
    Event->acceptProposedAction();
    if (Event->type() == QEvent::Drop) FFieldBookCommands->NavDragDrop(Event->mimeData(), Event->source());
    return true;
}

bool TFrameForm::GraphicDropEvent(QEvent* Event) {
    auto* drop = static_cast<QDropEvent*>(Event);
    const QMimeData* data = drop->mimeData();
    // only local files, and only in the site-map view
    QStringList files;
    // Links that are not local files are skipped one by one, so a mixed drop still delivers its
    // files. A drop that consists of web links alone leaves the list empty and is refused below.
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
    if (files.isEmpty() || !FProject || ViewMode() != vmKarte) {
        // Ignoring the event tells the drag source that nothing can be dropped here, and returning
        // true keeps the splitter from treating it in its own way. The same test runs on entering,
        // moving and dropping, so the cursor shows beforehand what a drop would do.
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (Event->type() == QEvent::Drop) FFileCommands->DropFiles(files);
    return true;
}

// --- life cycle ---

void TFrameForm::FormActivate() {
    // The last project is reopened when the program starts, not on every later activation (a project
    // the user closed would come back otherwise).
    if (firsttime && !FProject && !FCommandLine.HasArguments() && ProgramStartLastProject &&
        !LastFile.isEmpty() && QFileInfo(LastFile).isFile())
        Open(LastFile);
    UpdateUI();
    if (firsttime) {
        // Cleared on the first activation whether or not a project was opened, so neither the last
        // project nor the maximised state is forced on the user later. Maximising is posted and
        // takes place after the activation has been handled.
        firsttime = false;
        if (ProgramStartMax)
            QMetaObject::invokeMethod(
                this, [this] { showMaximized(); }, Qt::QueuedConnection);
    }
}

void TFrameForm::AppActivate() {
    // Runs when the program as a whole comes to the foreground, whereas FormActivate runs for each
    // activation of this window, for instance after a dialog has closed.
    UpdateUI();
    if (FProject) FEditCommands->RefreshObjects();
}

bool TFrameForm::FormCloseQuery() {
    // printing still uses the project: the window stays until it ends or is cancelled
    if (TProjectInUse::Any()) return false;
    return FFileCommands->QueryClose();
}

void TFrameForm::FormClose() {
    // Set before the settings are written, so that the next start finds the name, and before
    // CloseProject. If the project has no file name, the previous entry is kept.
    if (!fFilename.isEmpty()) LastFile = fFilename;
    if (InitInfo) {
        InitInfo->WriteToFile();
        FSettingsSaved = true;
    }
    CloseProject();
}

void TFrameForm::closeEvent(QCloseEvent* Event) {
    // The query covers both a running print and whatever the file commands ask about; if either
    // says no, the window stays open and nothing has been saved or released yet.
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    // A failure while the settings are written is shown, but does not keep the window open. The
    // rest of FormClose is skipped then, and the destructor releases the project instead.
    try {
        FormClose();
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    }
    Event->accept();
}

void TFrameForm::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    // The event is sent both when the window gains and when it loses activation; only the gain
    // counts.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TFrameForm::event(QEvent* Event) {
    // The base class would show the hint as a temporary message over the whole status bar and
    // cover the panels. Handled here, it replaces only the text of panel 0, and an empty hint
    // brings the standing text back.
    if (Event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
        StatusPanel[0]->setText(tip.isEmpty() ? fPanelText : tip);
        return true;
    }
    return QMainWindow::event(Event);
}

TUIState TFrameForm::UIState() const {
    // A snapshot of what the rules depend on. ComputeUIRules gets nothing else, so a new condition
    // for enabling or showing something has to be added as a field here; UpdateUI and PasteEnabled
    // then judge by the same facts.
    TUIState st;
    st.Project = FProject != nullptr;
    st.View = ViewMode();
    st.Modified = FIsModified;
    st.WellLabels = WellLabels;
    // the paint box shows with the main areas in every view but the layer table
    st.PaintBoxVisible = ViewAreas(st.View).GraphicArea;
    if (FProject) {
        st.ActiveBorehole = FProject->HasActiveBorehole();
        st.MarkedLayer = FProject->HasMarkedLayer();
        st.MarkedItem = FProject->HasMarkedItem();
        st.DrawingTextOrOLE = FProject->DrawingItemIsTextOrOLE();
    }
    // The clipboard may hand out no data at all; the two fields then keep their initial values.
    if (const QMimeData* clip = QGuiApplication::clipboard()->mimeData()) {
        st.ClipboardObject = clip->hasFormat(QString::fromLatin1(KoralVistObjectMime));
        st.ClipboardText = clip->hasText();
    }
    // an embedded object is made of a file or a picture; the file list is read when the user pastes,
    // not on every update (a long list is costly to read and check)
    st.OLECanPaste = OleClipboardMayOffer();
    return st;
}

bool TFrameForm::PasteEnabled() const {
    // Computed afresh instead of asking the Paste action, whose enabled state is off while
    // commands are held and may lag behind the clipboard.
    return ComputeUIRules(UIState()).Paste;
}

void TFrameForm::UpdateUI() {
    // The pending request is cleared at the start, not at the end, so a change that is reported
    // while the update runs asks for another one.
    if (TUpdateUIRequest* r = TUpdateUIRequest::Of(this)) r->Done();
    // the layer table shows the layers as they are after whatever changed them
    RefreshLayerGrid();
    // Lays the areas out by the view alone. applyUIRules comes later and has the last word where
    // both set the same widget, as with ToolbarProfil and the main areas, because it also knows
    // whether a project is open.
    showViewAreas(ViewMode());
    updateMapPane();
    if (FNavigatorCommands) FNavigatorCommands->Refresh();
    applyUIRules(ComputeUIRules(UIState()));
    updateSheetCommands();
    // where the user is now is where undo of the next step comes back to
    if (FEditCommands) FEditCommands->Follow();
    followSectionList();
    // the print loop switches views and boreholes: what that enabled stays held until it ends
    if (TProjectInUse::Any()) holdCommands(true);
}

void TFrameForm::holdCommands(bool Hold) {
    if (Hold) {
        for (QAction* a : findChildren<QAction*>()) {
            // An action that is disabled already is not recorded, so releasing the hold does not
            // enable what the rules had switched off. If UpdateUI enables further actions during
            // the print, it calls this again and they join the list; the test for duplicates keeps
            // an action from being entered twice.
            if (!a->isEnabled()) continue;
            a->setEnabled(false);
            if (!FHeldCommands.contains(a)) FHeldCommands << a;
        }
        return;
    }
    // The list is emptied before the actions are enabled. It holds guarded pointers because an
    // action can be deleted in the meantime, for example when the menu of recent files is rebuilt.
    // The UpdateUI at the end corrects what no longer fits the state after printing.
    const QList<QPointer<QAction>> held = std::exchange(FHeldCommands, {});
    for (const QPointer<QAction>& a : held)
        if (a) a->setEnabled(true);
    UpdateUI();
}

void TFrameForm::applyUIRules(const TUIRules& R) {
    // Applies the computed rules without deciding anything itself, apart from a few actions that
    // ask the project directly. Hiding is used for what makes no sense without a project,
    // disabling for what is unavailable at the moment.
    RzSplitterMain->setVisible(R.MainAreas);
    statusBar()->setVisible(R.MainAreas);
    RzToolbarMain->setVisible(R.MainAreas);
    ToolbarViewmodes->setVisible(R.MainAreas);
    // without a project the window has no menu
    menuBar()->setVisible(R.MainAreas);
    for (QAction* a : {BtnResizeProfil, ActionFilePrint, ActionFileKML, ActionFilePDF, BtnSoftrock,
                       BtnHardrock, BtnEnviro, BtnWellSymbols, RatioCBAction, BtnAddLayer, BtnAddBorehole})
        a->setEnabled(R.ProjectCommands);
    ToolbarWell->setEnabled(R.ProjectCommands);
    ActionFileSave->setEnabled(R.Save);
    for (QAction* a :
         {Close1, ActionFileSave, ActionFileSaveAs, ActionFileImport, ActionFileExport, ActionFilePrint,
          ActionFilePrintProject, ActionFilePageSetup, ActionTitleBlock, ActionFileLegend,
          ActionProjectProperties})
        a->setVisible(R.ProjectMenuItems);
    ActionBoreholeStratigraphie->setEnabled(FProject && FProject->HasActiveBorehole());
    ActionFindBorehole->setEnabled(R.ProjectCommands);
    ActionProjectOverview->setVisible(R.ProjectMenuItems);
    mnuProfilSymbolSummary->setEnabled(R.SymbolSummary);
    mnuAusbauWellInstallationOverview1->setVisible(R.WellOverview);
    ActionEditCopy->setEnabled(R.CopyDelete);
    ActionEditDelete->setEnabled(R.CopyDelete);
    CrossSectionPanel->setVisible(R.CrossSectionList);
    // a pane shown again gets back a share of the column
    if (R.CrossSectionList && RzSplitterCrosssectionProp->sizes().value(0) == 0) {
        // A third goes to the borehole list and the remainder to the inspector, which is
        // calculated by subtraction so that no pixel is lost: a height of 500 gives 166 and 334.
        // The minimum of 300 yields usable sizes when the column has not been laid out yet.
        const int h = std::max(RzSplitterCrosssectionProp->height(), 300);
        RzSplitterCrosssectionProp->setSizes({h / 3, h - h / 3});
    }
    ActionEditPasteSpecial->setEnabled(R.PasteSpecial);
    ActionEditPaste->setEnabled(R.Paste);
    {
        // Without the blocker, showing the state would run the box's handler, which stores the
        // setting and repaints the sheet with every update.
        const QSignalBlocker block(CBShowWellLabels);
        CBShowWellLabels->setChecked(R.ShowWellLabelsChecked);
    }
    for (int v = 0; v < 8; ++v) {
        // Each action is set or cleared by itself, since the actions form no exclusive group. If
        // the rules name no view, the menu shows no tick, while the view button pressed last stays
        // down because nothing here releases it.
        ViewActions[v]->setChecked(R.CheckedView && *R.CheckedView == v);
        if (R.CheckedView && *R.CheckedView == v) {
            const QSignalBlocker block(ViewButtons);
            ViewButton[ButtonTagOfView(static_cast<TViewMode>(v))]->setChecked(true);
        }
    }
    ActionInsertObject->setEnabled(R.InsertObject);
    mnuProfilSymbol->menuAction()->setVisible(R.InsertBoreholeMenu);
    mnuAusbauWellInstallation1->menuAction()->setVisible(R.InsertWellMenu);
    Pinboard2->menuAction()->setVisible(R.InsertDrawingMenu);
    mnuSchnittCrossSection1->menuAction()->setVisible(R.InsertSectionMenu);
    ToolbarProfil->setVisible(R.ToolbarProfil);
    // the idle update of the action list
    ActionViewZoomIn->setEnabled(R.ZoomInOut);
    ActionViewZoomOut->setEnabled(R.ZoomInOut);
    ActionView100->setEnabled(R.View100);
    // posted, so the welcome panel changes after the current handler
    if (R.Welcome)
        QMetaObject::invokeMethod(
            this, [this] { WMShowWelcome(); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(
            this, [this] { WMHideWelcome(); }, Qt::QueuedConnection);
}

// Reached through a queued call from applyUIRules, like its counterpart below. Queued calls run in
// the order they were posted, so after several updates within one event the last one decides
// whether the panel is shown.
void TFrameForm::WMHideWelcome() {
    PanelWelcome->hide();
}

void TFrameForm::WMShowWelcome() {
    PanelWelcome->show();
}

void TFrameForm::ModifiedAndRepaint() {
    // A lighter refresh than UpdateUI for edits that leave the view and the selection as they are:
    // it marks the change, brings the lists up to date and repaints both renderings, but does not
    // recompute which commands are available.
    SetIsModified(true);
    RefreshLayerGrid();
    if (FNavigatorCommands) FNavigatorCommands->Refresh();
    followSectionList();
    WorkSheet->update();
    PaintBoxD2->update();
}

// --- welcome panel ---

void TFrameForm::RefreshRecentFiles() {
    try {
        // Also called when another instance reports a change, so the list is read anew from the
        // store. If that fails it is emptied, and the welcome panel shows no files rather than a
        // partly read list.
        FFileInfolist->CreateFromRegistry();
    } catch (const Exception&) {
        FFileInfolist->Clear();
    }
    PanelWelcome->FillList(PanelWelcome->FilesPolyList, *FFileInfolist, true, true);
}

void TFrameForm::FillRecentFilesMenu() {
    mnuRecentFiles->clear();
    const QList<TRecentFileEntry> entries = FFileCommands->RecentFiles();
    for (int i = 0; i < entries.size(); ++i) {
        // Copied so that the handler owns the name; the entries are a local list that is gone when
        // the user chooses one. The actions belong to the menu and are deleted by its clear() on
        // the next filling.
        const QString file = entries[i].FileName;
        QAction* a = mnuRecentFiles->addAction(entries[i].Caption);
        connect(a, &QAction::triggered, this, [this, file] { FFileCommands->OpenListedFile(file); });
    }
    mnuRecentFiles->setEnabled(!entries.isEmpty());
}

void TFrameForm::FillExampleList() {
    try {
        FExampleFileList->CreateFromRegistry();
    } catch (const Exception&) {
        FExampleFileList->Clear();
    }
    PanelWelcome->FillList(PanelWelcome->ExamplesPolyList, *FExampleFileList, false, false);
}

void TFrameForm::ArrangeWelcomePanel() {
    PanelWelcome->ArrangeWelcomePanel();
}

void TFrameForm::FileItemDblClick(const QString& FileName) {
    FFileCommands->OpenListedFile(FileName);
}

void TFrameForm::LblExampleslistClick() {
    PanelWelcome->SetExamplesVisible(!PanelWelcome->ExamplesVisible());
    // The setting follows what the panel reports after the switch and is written at once, so it is
    // kept even if the program does not end normally.
    ShowExamples = PanelWelcome->ExamplesVisible();
    if (InitInfo) InitInfo->WriteShowExampleProjects();
}

// --- palettes, hints, fonts ---

void TFrameForm::CreateSymbolToolWindows() {
    // The palettes object is made once and kept, and the windows are created in it by the call at
    // the end. OnClosed is set before that call, so that no window exists without its handler.
    if (!FPalettes) FPalettes = std::make_unique<gui::TSymbolPalettes>();
    // a palette closed by its own close button releases its tool button
    FPalettes->OnClosed = [this](gui::TSymbolPalettes::TPaletteIndex Index) {
        QAction* buttons[] = {BtnSoftrock, BtnHardrock, BtnEnviro, BtnWellSymbols};
        if (QAction* b = buttons[Index]) b->setChecked(false);
    };
    FPalettes->CreateSymbolToolWindows(this);
}

void TFrameForm::ReleaseSymbolToolWindows() {
    if (FPalettes) FPalettes->ReleaseSymbolToolWindows();
}

void TFrameForm::SymbolLibChanged() {
    if (FPalettes) FPalettes->SymbolLibChanged();
}

void TFrameForm::ReplaceSymbolLibrary(std::unique_ptr<TSymbolList> Library) {
    // Null is ignored, so the window keeps its present library if a new one could not be made. The
    // order below follows the use of the symbols: exchange the library, refill the palettes, fill
    // the inspector anew and then repaint.
    if (!Library) return;
    // the inspector and the palettes let go of the old library's symbols on its way out (objectLeaving)
    kv::ReplaceSymbolLibrary(FSymbolLibrary, std::move(Library));
    SymbolLibChanged();
    // the inspector shows its object again, with the new library's patterns
    if (FProject) ShowProperties();
    RepaintViews();
}

void TFrameForm::FillStratList() {
    // Emptied first, so that a missing files object or a missing list leaves no names of an
    // earlier stratigraphy behind.
    fStrat.Clear();
    if (!StratFiles) return;
    if (TStratalist* list = StratFiles->GetStratalist(QString())) list->FillItemlist(&fStrat, false);
}

void TFrameForm::StratigraphyChanged() {
    FillStratList();
    if (FProject) ShowProperties();
    RepaintViews();
}

void TFrameForm::RepaintViews() {
    // The layer table is refreshed directly, while update() only schedules the two paint areas, so
    // several calls within one event lead to one repaint.
    RefreshLayerGrid();
    PaintBoxD2->update();
    WorkSheet->update();
}

void TFrameForm::createSettingsActions() {
    auto action = [this](const char* Name, const char* Text) {
        auto* a = new QAction(QString::fromUtf8(Text), this);
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    ActionFilePreferences = action("ActionFilePreferences", "&Optionen...");
    ActionToolsParser = action("ActionToolsParser", "Abkürzungen...");
    Stratigraphie1 = action("Stratigraphie1", "Stratigraphie...");
    Stratigraphieimportieren1 = action("Stratigraphieimportieren1", "Stratigraphie...");
    ActionBoreholeStratigraphie = action("ActionBoreholeStratigraphie", "Stratigraphie auswählen");
    ActionProjectProperties = action("ActionProjectProperties", "&Eigenschaften");
    ExtrasMenu->addActions({ActionToolsParser, Stratigraphie1, ActionBoreholeStratigraphie});
    ExtrasMenu->addSeparator();
    ExtrasMenu->addAction(ActionFilePreferences);
    ProjectMenu->addAction(ActionProjectProperties);
    // The import submenu is shared with createExchangeActions. Each of the two creates it only if
    // the other has not done so, which makes them independent of the order in which they are
    // called.
    if (!ActionFileImport->menu()) ActionFileImport->setMenu(new QMenu(this));
    ActionFileImport->menu()->addAction(Stratigraphieimportieren1);
    connect(ActionFilePreferences, &QAction::triggered, this, [this] { FSettingsCommands->FilePreferences(); });
    connect(ActionToolsParser, &QAction::triggered, this, [this] { FSettingsCommands->ToolsParser(); });
    connect(Stratigraphie1, &QAction::triggered, this, [this] { FSettingsCommands->EditStratigraphy(); });
    connect(Stratigraphieimportieren1, &QAction::triggered, this,
            [this] { FSettingsCommands->ImportStratigraphy(); });
    connect(ActionBoreholeStratigraphie, &QAction::triggered, this,
            [this] { FSettingsCommands->SelectStratFile(); });
    connect(ActionTitleBlock, &QAction::triggered, this, [this] { FSettingsCommands->TitleBlock(); });
    connect(ActionFileLegend, &QAction::triggered, this, [this] { FSettingsCommands->Legend(); });
    connect(ActionProjectProperties, &QAction::triggered, this,
            [this] { FSettingsCommands->ProjectProperties(); });
}

void TFrameForm::togglePalette(int Index, bool On) {
    if (!FPalettes) return;
    if (QWidget* w = FPalettes->Window(static_cast<gui::TSymbolPalettes::TPaletteIndex>(Index)))
        w->setVisible(On);
}

void TFrameForm::toggleGoogleMap(bool On) {
    // The setting is changed before the pane is updated, because updateMapPane reads it. The pane
    // may stay visible after switching off, namely while the mini map is shown.
    ShowOnlineMap = On;
    updateMapPane();
    if (InitInfo) InitInfo->WriteGoogleMaps();
}

void TFrameForm::ApplyShowHints() {
    // the filter reads ShowHint whenever a tool tip is due
    if (!FHintFilter) {
        FHintFilter = new THintFilter(this);
        qApp->installEventFilter(FHintFilter);
    }
}

void TFrameForm::StatusBarFontStep(int Delta) {
    StepInspectorFontSize(IBProp, Delta);
    StepInspectorFontSize(IBNav, Delta);
    // The size is read back from the inspector instead of being added up, so it includes the
    // limits: a click on A+ at the largest size leaves the setting unchanged.
    InsBarFontSize = InspectorFontSize(IBProp);
    if (InitInfo) InitInfo->WriteInspectorBarFontsize();
}

// --- window layout ---

void TFrameForm::LoadDesktopLayout() {
    TRegistry reg(KEY_READ);
    // Without a stored layout, as on a first start, the sizes and states from createControls stay.
    // Each value below likewise falls back to the widget's present state if it is missing or out
    // of range, so a damaged entry affects only itself.
    if (!reg.OpenKeyReadOnly(desktopKey())) return;
    // panel state: 1 open, 0 closed
    for (int32_t i = 0; i < PropBar->PanelCount(); ++i)
        IBProp->SetPanelExpanded(
            i, (readInt(reg, QStringLiteral("Panelstate%1").arg(i), IBProp->PanelExpanded(i) ? 1 : 0,
                        ranges::FlagSet) &
                0x7F) != 0);
    for (int32_t i = 0; i < NavBar->PanelCount(); ++i)
        IBNav->SetPanelExpanded(
            i, (readInt(reg, QStringLiteral("Panelnavstate%1").arg(i), IBNav->PanelExpanded(i) ? 1 : 0,
                        ranges::FlagSet) &
                0x7F) != 0);
    // The stored ticks are shown without running the handlers of the boxes, as no one has changed
    // anything here.
    const QSignalBlocker parser(CBParser), graphic(CBGenerateGrafik);
    CBParser->setChecked(readInt(reg, QStringLiteral("Parser"), CBParser->isChecked(), ranges::FlagSet) != 0);
    CBGenerateGrafik->setChecked(
        readInt(reg, QStringLiteral("GenerateGraphic"), CBGenerateGrafik->isChecked(), ranges::FlagSet) != 0);
    // The stored widths are tied to the column's index and not to its heading, so moving a column
    // in the table gives it the stored width of its predecessor at that place.
    for (int i = 0; i < GridLayers->columnCount(); ++i)
        GridLayers->setColumnWidth(
            i, readInt(reg, QStringLiteral("Col%1").arg(i), GridLayers->columnWidth(i), ranges::GridColumnWidth));
    for (QSplitter* s : {RzSplitterMain, RzSplitterNavMap, RzSplitterPropLastUsed}) {
        // a splitter takes only a state of its own form
        const std::optional<TRegValue> v = reg.GetValue(s->objectName()); // checked here by the splitter
        if (v && v->Kind == REG_BINARY) s->restoreState(v->Data);
    }
}

void TFrameForm::SaveDesktopLayout() {
    TRegistry reg(KEY_ALL_ACCESS);
    // Brackets the writes that follow, and Commit comes after the last of them; if the key cannot
    // be opened or a write throws, Commit is not reached. The value names have to match those in
    // LoadDesktopLayout exactly, since a name without a counterpart is silently replaced by the
    // default there.
    TRegistryUpdate update(reg.StorePtr());
    if (!reg.OpenKey(desktopKey(), true)) return;
    for (int32_t i = 0; i < PropBar->PanelCount(); ++i)
        reg.WriteInteger(QStringLiteral("Panelstate%1").arg(i), IBProp->PanelExpanded(i) ? 1 : 0);
    for (int32_t i = 0; i < NavBar->PanelCount(); ++i)
        reg.WriteInteger(QStringLiteral("Panelnavstate%1").arg(i), IBNav->PanelExpanded(i) ? 1 : 0);
    reg.WriteBool(QStringLiteral("Parser"), CBParser->isChecked());
    reg.WriteBool(QStringLiteral("GenerateGraphic"), CBGenerateGrafik->isChecked());
    for (int i = 0; i < GridLayers->columnCount(); ++i)
        reg.WriteInteger(QStringLiteral("Col%1").arg(i), GridLayers->columnWidth(i));
    for (QSplitter* s : {RzSplitterMain, RzSplitterNavMap, RzSplitterPropLastUsed})
        reg.WriteBinaryData(s->objectName(), s->saveState());
    update.Commit();
}

// --- painting ---

void TFrameForm::PaintBoxD2Paint(TTVPaintBoxD2D* Sender) {
    TDirect2DCanvas& canvas = *Sender->D2DCanvas();
    TD2DRenderTarget& target = canvas.RenderTarget();
    const QColor face = palette().color(QPalette::Button);
    target.Clear(D2DColor(RGBColor(face.red(), face.green(), face.blue())));
    target.SetAntialiasMode(TD2DAntialiasMode::PerPrimitive);
    // Applied to the whole drawing, so the sheet, its shadow, the grid and the project's objects
    // scroll and zoom together, while the background above is cleared without regard to it.
    target.SetTransform(Transform);
    canvas.Pen().Width = 2;
    canvas.Pen().Style = psSolid;
    canvas.Brush().Style = bsSolid;
    // Called before the return for a missing project, so that a hint left from a closed project
    // disappears as well.
    updateMapHint();
    if (!FProject) return;
    const TSize sheet = Sheet();
    const float w = MM10ToDIP(static_cast<float>(sheet.cx));
    const float h = MM10ToDIP(static_cast<float>(sheet.cy));
    canvas.Brush().Color = clGray;
    // The sheet's shadow: a grey rectangle of the same size, moved by 20 to the right and down. It
    // has to be drawn first, because the white sheet then covers all but the strips at the right
    // and bottom edges.
    canvas.FillRectangle({20, 20, w + 20, h + 20});
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clWhite;
    canvas.Rectangle({0, 0, w, h});
    if (ViewMode() == vmDrawing) {
        // The grid lies above the white sheet and below the objects, which are drawn afterwards. A
        // width of 0 means that there is none.
        if (const int32_t g = FProject->GridWidth(); g > 0) DrawGridD2D(canvas, g);
    }
    // the project draws its current view (project_link.h)
    if (FProject->HasActiveBorehole()) FProject->DrawD2D(canvas);
    // Set again because the project has drawn on the same target and may have left a transform of
    // its own there.
    target.SetTransform(Transform);
    updatePageText();
}

void TFrameForm::updateMapHint() {
    // Outside the site-map view the document counts as absent, so the hint becomes empty and the
    // label is hidden without a case of its own.
    const TProject* doc = FProject && ViewMode() == vmKarte ? FProject->Document() : nullptr;
    const QString hint = doc && doc->Map ? doc->Map->CoordinateHint() : QString();
    // set from the paint handler: only a change touches the label
    if (MapHint->text() != hint) {
        MapHint->setText(hint);
        MapHint->adjustSize();
    }
    if (MapHint->isHidden() != hint.isEmpty()) MapHint->setVisible(!hint.isEmpty());
}

void TFrameForm::updatePageText() {
    // while a boundary is dragged the depth may stand there
    if (!FProject || ViewMode() == vmTable || FMouseCommands->SizingLayer()) return;
    const QString text =
        StatusLinkHtml(ShowsPageNumbers(ViewMode()) ? PageNumberText(FProject->PageNo(), FProject->NumPages())
                                                    : FProject->PageSetupText());
    // set from the paint handler: only a change relays the status bar out
    if (StatusPanel[2]->text() != text) StatusPanel[2]->setText(text);
}

void TFrameForm::DrawGridD2D(TDirect2DCanvas& Canvas, int32_t GridWidth) {
    // The loops divide by the grid width, so zero and negative values end here.
    if (GridWidth <= 0) return;
    const TSize sheet = Sheet();
    const float w = MM10ToDIP(static_cast<float>(sheet.cx));
    const float h = MM10ToDIP(static_cast<float>(sheet.cy));
    Canvas.Pen().Color = clSilver;
    Canvas.Pen().Width = 1;
    Canvas.Pen().Style = psSolid;
    // The lines lie at whole multiples from the edge, both borders included where they fit: a
    // sheet 2100 wide with a grid of 500 gives k from 0 to 4 and lines at 0, 500, 1000, 1500 and
    // 2000. Each position is calculated from k, so rounding errors do not add up across the sheet.
    for (int32_t k = 0; k <= sheet.cx / GridWidth; ++k) {
        const float x = MM10ToDIP(static_cast<float>(k) * GridWidth);
        Canvas.DrawLine({x, 0}, {x, h});
    }
    for (int32_t k = 0; k <= sheet.cy / GridWidth; ++k) {
        const float y = MM10ToDIP(static_cast<float>(k) * GridWidth);
        Canvas.DrawLine({0, y}, {w, y});
    }
}

TD2DPoint2F TFrameForm::DeviceToWorldD2D(float X, float Y) const {
    // Two steps that must not be exchanged: device pixels become device-independent units of the
    // paint box first, and then the view's shift and zoom are undone, as Transform is expressed in
    // those units.
    return DeviceToWorld(Transform, PaintBoxD2->DeviceToDIP(QPointF(X, Y)));
}

// --- the online-map pane ---

void TFrameForm::BtnRefreshGoogleMapClick() {
    if (!FProject) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The second argument receives the text that the paint handler shows if no image comes back,
    // so a failed request still leaves an explanation in the pane.
    GoogleMap = FExchangeCommands->OnlineMap(PaintBoxMiniMap->size(), GoogleMapText);
    QApplication::restoreOverrideCursor();
    PaintBoxMiniMap->update();
}

void TFrameForm::ActionViewMinimapExecute() {
    FViewCommands->ToggleMinimap();
    updateMapPane();
}

void TFrameForm::updateMapPane() {
    const TProject* doc = FProject ? FProject->Document() : nullptr;
    // The pane serves both maps, and a visible mini map takes precedence over the online map here,
    // in the button's visibility and in the paint handler. The pane disappears only when neither
    // is wanted.
    const bool mini = doc && doc->Minimap()->Visible();
    {
        const QSignalBlocker block(ActionViewMinimap);
        ActionViewMinimap->setChecked(mini);
    }
    MapPane->setVisible(ShowOnlineMap || mini);
    // a pane shown again after the navigator took its place gets a third of the column back
    if (const QList<int> sizes = RzSplitterNavMap->sizes(); MapPane->isVisibleTo(this) && sizes.value(1) == 0) {
        // The map pane has size 0 at this point, so the navigator's size is the whole column: 600
        // becomes 400 for the navigator and 200 for the map. A total of 0 means that the column
        // has not been laid out yet and is left for a later update.
        const int total = sizes.value(0);
        if (total > 0) RzSplitterNavMap->setSizes({total - total / 3, total / 3});
    }
    // the online map's button has nothing to do while the mini map is shown
    BtnRefreshGoogleMap->setVisible(!mini);
    PaintBoxMiniMap->update();
}

void TFrameForm::SetMiniMapMapping(TCanvas& Canvas) {
    const QSize pane = PaintBoxMiniMap->size();
    // The pane's width in tenths of a millimetre: 192 pixels at 96 dpi give 192 * 254 / 96 = 508,
    // or 50.8 mm. The lower limit of 1 keeps a pane without any extent from producing a mapping
    // with a zero extent.
    const int32_t w = std::max(1, Round32(pane.width() * 254.0 / PaintBoxMiniMap->logicalDpiX()));
    const int32_t h = std::max(1, Round32(pane.height() * 254.0 / PaintBoxMiniMap->logicalDpiY()));
    Canvas.SetMapMode(MM_ANISOTROPIC);
    Canvas.SetWindowExtEx(w, h);
    Canvas.SetViewportExtEx(std::max(1, pane.width()), std::max(1, pane.height()));
    // The mini map gets the whole pane as its picture area, in the same logical units as the
    // canvas, so this has to happen before it is scaled to fit.
    if (TProject* doc = FProject ? FProject->Document() : nullptr)
        doc->Minimap()->SetPict({0, 0, static_cast<float>(w), static_cast<float>(h)});
}

void TFrameForm::PaintBoxMiniMapPaint() {
    QPainter p(PaintBoxMiniMap);
    // Three cases in order of precedence: the project's mini map, a text if no online map has been
    // fetched, and otherwise the fetched image.
    if (TProject* doc = FProject ? FProject->Document() : nullptr; doc && doc->Minimap()->Visible()) {
        // the boreholes' places, fitted to the pane: the active one red, the others blue
        p.fillRect(PaintBoxMiniMap->rect(), Qt::white);
        TPainterCanvas canvas(&p);
        SetMiniMapMapping(canvas);
        // Needs the picture area that SetMiniMapMapping has just set, and is repeated with every
        // painting, so the places still fit after the pane has been resized or a borehole has
        // moved.
        doc->AutoscaleMinimap();
        doc->DrawMinimap(TPoint{0, 0}, canvas);
        return;
    }
    if (GoogleMap.isNull()) {
        // plain text only: nothing a service sends is shown as markup
        const QString text = OnlineMapURL.trimmed().isEmpty()
                                 ? QStringLiteral("Es ist kein Kartendienst eingestellt.")
                                 : GoogleMapText;
        p.drawText(PaintBoxMiniMap->rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    // The image is stretched to the pane, so after the pane has changed its shape it appears
    // distorted until a new map is fetched for the new size.
    p.drawImage(PaintBoxMiniMap->rect(), GoogleMap);
}

void TFrameForm::createExchangeActions() {
    auto action = [this](const char* Name, const char* Text) {
        auto* a = new QAction(QString::fromUtf8(Text), this);
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    ActionExportXML = action("ActionExportXML", "dazORI (XML)...");
    ActionExportKML = action("ActionExportKML", "KML...");
    ActionImportXML = action("ActionImportXML", "dazORI (XML)...");
    ActionImportSEP = action("ActionImportSEP", "SEP-Datei...");
    ActionFileKML->setToolTip(QStringLiteral("Bohrungpunkte für Google Earth exportieren"));
    ActionExportKML->setToolTip(ActionFileKML->toolTip());
    if (!ActionFileExport->menu()) ActionFileExport->setMenu(new QMenu(this));
    ActionFileExport->menu()->addActions({ActionExportXML, ActionExportKML});
    if (!ActionFileImport->menu()) ActionFileImport->setMenu(new QMenu(this));
    ActionFileImport->menu()->addActions({ActionImportXML, ActionImportSEP});
    connect(ActionExportXML, &QAction::triggered, this, [this] { FExchangeCommands->ExportXML(); });
    connect(ActionExportKML, &QAction::triggered, this, [this] { FExchangeCommands->ExportKML(); });
    connect(ActionFileKML, &QAction::triggered, this, [this] { FExchangeCommands->ExportKML(); });
    connect(ActionImportXML, &QAction::triggered, this, [this] { FExchangeCommands->ImportXML(); });
    connect(ActionImportSEP, &QAction::triggered, this, [this] { FExchangeCommands->ImportSEP(); });
}

// --- the paper rendering ---

void TFrameForm::SetRatio(int Value) {
    FRatio = Value;
    WorkSheet->update();
}

void TFrameForm::RatioCBExit() {
    // The entries 9 and 10 are modes and not fixed numbers: they only set their flag, and
    // RefreshMapMode works the ratio out from the visible area. Choosing a percentage clears both
    // flags again.
    const int index = RatioCB->currentIndex();
    fViewFullPage = index == 10;
    fViewPageWidth = index == 9;
    if (fViewFullPage || fViewPageWidth) {
        WorkSheet->update();
        return;
    }
    int32_t ratio = 0;
    // The text up to the percent sign is read as a whole number, so "150%" gives 150. Text that is
    // no number or lies outside 1 to MaxZoomPercent leaves the previous ratio in force.
    if (TryWholeNumberFromText(RatioCB->currentText().section(QLatin1Char('%'), 0, 0), QStringLiteral("Zoom"), 1,
                               MaxZoomPercent, ratio))
        SetRatio(ratio);
}

// Sets up the mapping between tenths of a millimetre on the sheet and pixels of the paper
// rendering. It does more than its canvas suggests: in a fit mode it stores a new FRatio, and it
// resizes the sheet widget if the size differs, even when called just for converting a mouse
// position.
void TFrameForm::RefreshMapMode(TCanvas& TheCanvas) {
    const TSize sheet = Sheet();
    // Pixels per millimetre, about 3.78 at 96 dpi. Both directions are kept apart because a screen
    // may report different resolutions.
    const double dpmmX = WorkSheet->logicalDpiX() / 25.4;
    const double dpmmY = WorkSheet->logicalDpiY() / 25.4;
    TheCanvas.SetMapMode(MM_ANISOTROPIC);
    TheCanvas.SetWindowExtEx(sheet.cx + 22, sheet.cy + 22);
    // The ratio of a fit mode depends on the visible area and is therefore calculated on each call
    // instead of once when the mode is chosen.
    if (fViewFullPage || fViewPageWidth)
        FRatio = WorkSheetFitRatio(fViewFullPage, ScrollBox1->viewport()->size(), sheet, dpmmX, dpmmY);
    // For a sheet 2100 wide, 2122 / 10 is cut to 212 mm, which at 96 dpi and 125 percent makes 212
    // * 3.7795 * 1.25 = 1001.6 and thus 1002 pixels. The extra 22 units, also part of the window
    // extent above, make room for the shadow at the right and bottom.
    const int x = Round32(dpmmX * ((sheet.cx + 22) / 10) * FRatio / 100.0);
    const int y = Round32(dpmmY * ((sheet.cy + 22) / 10) * FRatio / 100.0);
    TheCanvas.SetViewportExtEx(x, y);
    // the scroll box scrolls the sheet itself, so the window origin stays at the page's corner
    if (WorkSheet->size() != QSize(x, y)) WorkSheet->resize(x, y);
}

void TFrameForm::WorkSheetPaint() {
    // Nothing is drawn without an active borehole, not even the empty sheet, and the widget's own
    // background remains.
    if (!FProject || !FProject->HasActiveBorehole()) return;
    TPainterCanvas canvas(WorkSheet);
    canvas.Font() = FWorkSheetFont;
    RefreshMapMode(canvas);
    const TSize sheet = Sheet();
    const int32_t w = sheet.cx, h = sheet.cy;
    // Taken after RefreshMapMode, because that may just have changed FRatio in one of the fit
    // modes.
    const int v = WorkSheetPenWidth(FRatio);
    canvas.Pen().Width = v;
    canvas.Pen().Color = clBlack;
    canvas.Pen().Style = psSolid;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clWhite;
    canvas.Rectangle(-1, -1, w + 2, h + 2);
    canvas.Brush().Color = clBlack;
    // The shadow consists of two black bars outside the frame, one at the right and one below.
    // Both start 20 units in from the sheet's corner and are moved outwards by the pen's width, so
    // that a thicker frame does not cover them.
    canvas.FillRect(TRect{w + v + 2, 20, w + v + 22, h + v + 20});
    canvas.FillRect(TRect{20, h + v + 2, w + v + 22, h + v + 20});
    if (ViewMode() == vmDrawing) {
        if (const int32_t g = FProject->GridWidth(); g > 0) {
            canvas.Pen().Color = clSilver;
            // Starts at the first multiple and stops before the edge, since the frame is already
            // drawn there: a height of 2100 and a grid of 500 give lines at 500, 1000, 1500 and
            // 2000. The screen's grid in DrawGridD2D also has the lines at 0.
            for (int32_t y = g; y < h; y += g) {
                canvas.MoveTo(0, y);
                canvas.LineTo(w, y);
            }
            for (int32_t x = g; x < w; x += g) {
                canvas.MoveTo(x, 0);
                canvas.LineTo(x, h);
            }
        }
    }
    canvas.Pen().Color = clBlack;
    FProject->DrawGDI(canvas);
}

std::unique_ptr<TCanvas> TFrameForm::PaperCanvas() {
    // Carries the same font and mapping as the painted sheet, so points converted and texts
    // measured with it agree with what the user sees. The caller owns the canvas and it is set up
    // anew for each use, which keeps it in step with the zoom.
    auto canvas = std::make_unique<TProbeCanvas>();
    canvas->Font() = FWorkSheetFont;
    RefreshMapMode(*canvas);
    return canvas;
}

TPoint TFrameForm::MapMousePos(QPointF Pos) {
    // The inverse of the mapping in RefreshMapMode: on a sheet 2100 wide shown 1002 pixels wide,
    // pixel 501 is 501 * 2122 / 1002 = 1061 tenths of a millimetre from the left edge.
    return PaperCanvas()->DPtoLP(TPoint{Round32(Pos.x()), Round32(Pos.y())});
}

TSheetMouse TFrameForm::paperMouse(QMouseEvent* Event) {
    // Translates a mouse event of the paper sheet into the form that the mouse commands share with
    // the screen rendering. The position goes from pixels to tenths of a millimetre, then to
    // device-independent units, and finally forward through the screen's Transform, so the
    // commands can treat both renderings alike. Local and Global stay in the paper widget's and
    // the screen's coordinates.
    TSheetMouse m;
    m.Button = Event->button();
    m.Buttons = Event->buttons();
    m.Modifiers = Event->modifiers();
    // the paper's point is the sheet's point that the screen's handlers know
    m.DIP = Transform.TransformPoint(PointMM10ToDIP(MapMousePos(Event->position())));
    m.Local = Event->position().toPoint();
    m.Global = Event->globalPosition().toPoint();
    m.Paper = true;
    return m;
}

void TFrameForm::WorkSheetMouseDown(QMouseEvent* Event) {
    FMouseCommands->MouseDown(paperMouse(Event));
}

void TFrameForm::WorkSheetMouseMove(QMouseEvent* Event) {
    FMouseCommands->MouseMove(paperMouse(Event));
}

void TFrameForm::WorkSheetMouseUp(QMouseEvent* Event) {
    FMouseCommands->MouseUp(paperMouse(Event));
}

void TFrameForm::WorkSheetDblClick(QMouseEvent* Event) {
    FMouseCommands->DoubleClick(paperMouse(Event));
}

void TFrameForm::WorkSheetDragOver(QDragMoveEvent* Event) {
    FMouseCommands->PaperDragOver(Event, MapMousePos(Event->position()));
}

void TFrameForm::WorkSheetDragDrop(QDropEvent* Event) {
    FMouseCommands->PaperDragDrop(Event, MapMousePos(Event->position()));
}

void TFrameForm::EditFirstProperty() {
    // Positions count from 0, so this opens the second item of the first panel. If the panel holds
    // fewer items, nothing happens.
    editProperty(*PropBar, *IBProp, 0, 1);
}

void TFrameForm::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    // In the fit modes the scale follows the size of the visible area, and it is recalculated when
    // the sheet is painted.
    WorkSheet->update();
}

// --- zoom and mouse (mouse_commands.cpp, view_commands.cpp) ---

void TFrameForm::PaintBoxD2MouseWheel(QWheelEvent* Event) {
    FViewCommands->MouseWheel(Event);
}

void TFrameForm::ActionViewZoomInExecute() {
    FViewCommands->ZoomIn();
}

void TFrameForm::ActionViewZoomOutExecute() {
    FViewCommands->ZoomOut();
}

void TFrameForm::ActionView100Execute() {
    FViewCommands->ResetView();
}

void TFrameForm::PaintBoxD2MouseDown(QMouseEvent* Event) {
    FMouseCommands->MouseDown(Event);
}

void TFrameForm::PaintBoxD2MouseMove(QMouseEvent* Event) {
    FMouseCommands->MouseMove(Event);
}

void TFrameForm::PaintBoxD2MouseUp(QMouseEvent* Event) {
    FMouseCommands->MouseUp(Event);
}

// --- status bar, inspector ---

void TFrameForm::StatusBar1AnchorClick(const QString& Anchor) {
    FViewCommands->PageLink(Anchor);
}

void TFrameForm::ShowProperties() {
    // The drawing's own panels are filled first; the inspector then takes up what the project
    // offers for the selection. SetupPanel fills the bar and tells whether there is an object, and
    // that answer decides whether the property column is shown at all.
    if (FProject && ViewMode() == vmDrawing) FToolbarCommands->ShowDrawing();
    const bool object = FProject && FProject->SetupPanel(*PropBar);
    if (!object) PropBar->ShowPanels(0);
    // a free text of the drawing sheet is edited in the inspector, above the sheet's panels
    if (ViewMode() == vmDrawing) {
        const bool sheetItem = object && sheetItemShown(*PropBar);
        // Equal values mean that the inspector is in the wrong state: an item to show while it is
        // hidden, or none while it is visible. Only then is it switched and the column laid out
        // again.
        if (sheetItem == IBProp->isHidden()) {
            IBProp->setVisible(sheetItem);
            relayoutPropertyColumn();
        }
    }
    showPropertyColumn(object);
    // An edit goes from the bar into the project, is marked as a change and comes back to the bar
    // through a new ShowProperties. That last step is posted, because it fills the bar anew while
    // the editor that reports the edit is still in its handler.
    PropBar->OnEditDone = [this](TInspectorPanel*, TInspectorItem*) {
        if (!FProject) return;
        FProject->ReadPanel(*PropBar);
        ModifiedAndRepaint();
        // the panel shows the object as it is now (a depth may have moved the layer)
        QMetaObject::invokeMethod(
            this, [this] { ShowProperties(); }, Qt::QueuedConnection);
    };
    PropBar->OnButtonClick = [this](TInspectorPanel*, TInspectorItem* Item) {
        // PanelButton answers false if the click changed nothing; the project is then not marked
        // as modified and no undo step arises.
        if (!FProject || !Item || !FProject->PanelButton(*Item)) return;
        ModifiedAndRepaint();
        QMetaObject::invokeMethod(
            this, [this] { ShowProperties(); }, Qt::QueuedConnection);
    };
    PropBar->Changed();
}

void TFrameForm::ClearProperties() {
    // nothing the bar showed can be read back into any more
    PropBar->Forget();
    if (FProject) FProject->ForgetPanel();
    PropBar->Changed();
    showPropertyColumn(false);
}

// Called when an object is about to go, so that nothing in the window keeps pointing to it. The
// mouse state and the inspector are cleared at once, while the object still exists, and the lists
// that are filled from the project are refreshed later, when it is gone.
void TFrameForm::objectLeaving(const TLeaving& L) {
    // another project than the window's (a file read aside, a rescue) concerns nothing here
    if (L.Kind == TLeaveKind::Project && L.Object != FInstalledDocument) return;
    FMouseCommands->Reset();
    // A change of library leaves the property column open, because the selected object remains and
    // is shown again afterwards; for any other object that leaves, the column is closed along with
    // the inspector's contents.
    if (L.Kind == TLeaveKind::SymbolLibrary) {
        // the pattern lists hold the library's symbols; the window shows the panel again afterwards
        PropBar->Forget();
        if (FProject) FProject->ForgetPanel();
        PropBar->Changed();
    } else {
        ClearProperties();
    }
    switch (L.Kind) {
    case TLeaveKind::Borehole:
    case TLeaveKind::Section:
    case TLeaveKind::Drawing:
        FNavigatorCommands->DeleteIBNavItem(const_cast<TObject*>(static_cast<const TObject*>(L.Object)));
        // the section's borehole list, the sheet's lists and the overview show the project's objects
        if (!FListsRefreshPending) {
            // Deleting several objects in one go posts a single refresh. It has to be posted
            // because the project still contains the leaving object at this moment and the lists
            // would take it up again.
            FListsRefreshPending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FListsRefreshPending = false;
                    // The project may have been closed between the posting and the call, in which
                    // case there is nothing left to list.
                    if (!FProject) return;
                    FillSectionList();
                    if (ViewMode() == vmDrawing) ShowProperties();
                    FOverviewCommands->RefreshOverview();
                },
                Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
}

} // namespace kv::app
