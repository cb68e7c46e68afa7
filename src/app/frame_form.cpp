#include "app/frame_form.h"

#include "app/paint_box_d2d.h"
#include "app/splash_screen.h"
#include "app/welcome_panel.h"
#include "core/column/last_used_patterns.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/recent_files.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/choice_lists.h"
#include "core/settings/init_info.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "gui/column/symbol_palette.h"
#include "gui/inspector/inspector_widget.h"
#include "gui/project/files_changed_bus.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/registry/registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace kv::app {

TFrameForm* FrameForm = nullptr;

namespace {

const QString DesktopSection = QStringLiteral("Desktop");
const char* const WebSite = "https://www.terravon.de/koralvist";
/// Panels of the property inspector that the shown objects fill, and items each.
constexpr int32_t PropPanelCount = 10;
constexpr int32_t PropItemsPerPanel = 40;
/// Columns of the layer table: the depth and the twelve columns the settings can choose.
constexpr int LayerGridColumns = 13;

/// Swallows tool tips inside the main window while the setting ShowHint is off.
class THintFilter : public QObject {
public:
    explicit THintFilter(QWidget* Window) : QObject(Window), FWindow(Window) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::ToolTip && !ShowHint) {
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

int readInt(const TRegistry& Reg, const QString& Name, int Default) {
    const std::optional<TRegValue> v = Reg.GetValue(Name);
    return v && v->Kind == REG_DWORD ? static_cast<int32_t>(v->DWord) : Default;
}

} // namespace

// --- inspector fonts ---

int InspectorFontSize(const gui::TInspectorWidget* Bar) {
    if (!Bar) return 0;
    const QFont f = Bar->font();
    return f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF());
}

void StepInspectorFontSize(gui::TInspectorWidget* Bar, int Delta) {
    if (!Bar || Delta == 0) return;
    const int current = InspectorFontSize(Bar);
    const bool hasPanels = Bar->Bar() && Bar->Bar()->HasPanels();
    if (hasPanels &&
        ((Delta > 0 && current >= InspectorFontMax) || (Delta < 0 && current <= InspectorFontMin)))
        return;
    QFont f = Bar->font();
    f.setPointSize(std::clamp(current + Delta, InspectorFontMin, InspectorFontMax));
    Bar->setFont(f);
}

// --- creation ---

TFrameForm::TFrameForm(TFrameFormOptions Options)
    : FOptions(std::move(Options)), FCommandLine(FOptions.Arguments) {
    FrameForm = this;
    setObjectName(QStringLiteral("FrameForm"));
    setWindowTitle(FAppName);
    createControls();
    FormCreate();
}

void TFrameForm::createControls() {
    resize(1280, 800);
    PanelMain = new QWidget(this);
    auto* mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(PanelMain);

    RzSplitterMain = new QSplitter(Qt::Horizontal, PanelMain);
    RzSplitterMain->setObjectName(QStringLiteral("RzSplitterMain"));
    mainLayout->addWidget(RzSplitterMain);
    PanelWelcome = new TWelcomePanel(PanelMain);
    mainLayout->addWidget(PanelWelcome);

    // navigator column: the navigator above, the online-map pane below
    RzSplitterNavMap = new QSplitter(Qt::Vertical, RzSplitterMain);
    RzSplitterNavMap->setObjectName(QStringLiteral("RzSplitterNavMap"));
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
    PaintBoxMiniMap = new QWidget(MapPane);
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
    WorkSheet = new QWidget;
    WorkSheet->setObjectName(QStringLiteral("WorkSheet"));
    WorkSheet->resize(600, 800);
    ScrollBox1->setWidget(WorkSheet);
    PaintBoxD2 = new TTVPaintBoxD2D(RzSplitterGraphic);
    PaintBoxD2->setObjectName(QStringLiteral("PaintBoxD2"));
    PaintBoxD2->OnPaint = [this](TTVPaintBoxD2D* Sender) { PaintBoxD2Paint(Sender); };
    PaintBoxD2->AfterD2CanvasCreate = [](TTVPaintBoxD2D* Sender) { D2DCreateBrushes(Sender->D2DCanvas()); };
    RzSplitterGraphic->setStretchFactor(1, 1);
    GridLayers = new QTableWidget(0, LayerGridColumns, work);
    GridLayers->setObjectName(QStringLiteral("GridLayers"));
    workLayout->addWidget(GridLayers, 1);

    RzSplitterCrosssectionProp = new QSplitter(Qt::Vertical, RzSplitterMainProp);
    RzSplitterCrosssectionProp->setObjectName(QStringLiteral("RzSplitterCrosssectionProp"));
    CheckListProfile = new QListWidget(RzSplitterCrosssectionProp);
    CheckListProfile->setObjectName(QStringLiteral("CheckListProfile"));
    RzSplitterPropLastUsed = new QSplitter(Qt::Vertical, RzSplitterCrosssectionProp);
    RzSplitterPropLastUsed->setObjectName(QStringLiteral("RzSplitterPropLastUsed"));
    PropBar = std::make_unique<TInspectorBar>(PropPanelCount, PropItemsPerPanel);
    PropBar->ShowPanels(0);
    IBProp = new gui::TInspectorWidget(RzSplitterPropLastUsed);
    IBProp->setObjectName(QStringLiteral("IBProp"));
    IBProp->SetBar(PropBar.get());
    DrawingPanels = new QWidget(RzSplitterPropLastUsed);
    DrawingPanels->setObjectName(QStringLiteral("DrawingPanels"));
    RzSplitterMainProp->setStretchFactor(0, 1);
    RzSplitterMain->setStretchFactor(1, 1);
    RzSplitterMain->setSizes({220, 1060});
    RzSplitterMainProp->setSizes({760, 300});

    createMenusAndToolBars();

    // status bar: 0 hint or copyright, 2 page text, 3 and 4 inspector fonts, 5 file name
    for (int i = 0; i < 6; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    fPanelText = QStringLiteral("© Terravon");
    StatusPanel[0]->setText(fPanelText);
    statusBar()->addWidget(StatusPanel[0], 2);
    statusBar()->addWidget(StatusPanel[1], 1);
    statusBar()->addWidget(StatusPanel[2], 2);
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
    PanelWelcome->OnFileItemDblClick = [this](const QString& File) { FileItemDblClick(File); };
    PanelWelcome->OnExamplesLabelClick = [this] { LblExampleslistClick(); };
}

void TFrameForm::createMenusAndToolBars() {
    auto action = [this](const QString& Name, const QString& Text, const QString& Hint = {}) {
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
    Close1 = action(QStringLiteral("Close1"), QStringLiteral("Schließen"));
    ActionFileSave = action(QStringLiteral("ActionFileSave"), QStringLiteral("&Speichern"),
                            QStringLiteral("Projekt speichern"));
    ActionFilePrint = action(QStringLiteral("ActionFilePrint"), QStringLiteral("&Drucken..."));
    ActionFilePDF = action(QStringLiteral("ActionFilePDF"), QStringLiteral("PDF"));
    ActionFileKML = action(QStringLiteral("ActionFileKML"), QStringLiteral("KML"));
    ActionFileExit = action(QStringLiteral("ActionFileExit"), QStringLiteral("&Beenden"));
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

    FileMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    FileMenu->addActions({ActionFileNew, ActionFileOpen, Close1});
    FileMenu->addSeparator();
    FileMenu->addActions({ActionFileSave, ActionFilePrint});
    FileMenu->addSeparator();
    FileMenu->addAction(ActionFileExit);
    ViewMenu = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    ViewMenu->addActions({ActionViewGoogleMap, ActionView100});
    ExtrasMenu = menuBar()->addMenu(QStringLiteral("E&xtras"));
    ExtrasMenu->addAction(Sprache1);

    RzToolbarMain = addToolBar(QStringLiteral("Standard"));
    RzToolbarMain->setObjectName(QStringLiteral("RzToolbarMain"));
    RzToolbarMain->setMovable(false);
    RzToolbarMain->addActions(
        {ActionFileNew, ActionFileOpen, ActionFileSave, ActionFilePrint, ActionFilePDF, ActionFileKML});
    RzToolbarMain->addSeparator();
    RatioCB = new QComboBox(RzToolbarMain);
    RatioCB->setObjectName(QStringLiteral("RatioCB"));
    RatioCB->addItems(
        {"500%", "200%", "150%", "125%", "100%", "75%", "50%", "25%", "10%", "Seitenbreite", "Ganze Seite"});
    RatioCBAction = RzToolbarMain->addWidget(RatioCB);
    RatioSpacerAction = RzToolbarMain->addSeparator();
    TrackBar = new QSlider(Qt::Horizontal, RzToolbarMain);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    TrackBar->setRange(10, 500);
    TrackBar->setMaximumWidth(160);
    TrackBarAction = RzToolbarMain->addWidget(TrackBar);
    RzToolbarMain->addAction(ActionView100);

    ToolbarProfil->addActions({BtnSoftrock, BtnHardrock, BtnEnviro, BtnPowerDiagram});
    ToolbarWell->addAction(BtnWellSymbols);

    connect(ActionFileNew, &QAction::triggered, this, [this] { NewProject(); });
    connect(ActionFileOpen, &QAction::triggered, this, [this] { OpenProjectDialog(); });
    connect(ActionFileSave, &QAction::triggered, this, [this] { Save(); });
    connect(Close1, &QAction::triggered, this, [this] {
        if (FormCloseQuery()) CloseProject();
    });
    connect(ActionFileExit, &QAction::triggered, this, &QWidget::close);
    connect(ActionViewGoogleMap, &QAction::toggled, this, [this](bool On) { toggleGoogleMap(On); });
    connect(ActionView100, &QAction::triggered, this, [this] {
        Transform = TD2DMatrix3x2F::Translation(2, 2);
        PaintBoxD2->update();
        PaintBoxD2->setFocus();
    });
    const QAction* palettes[] = {BtnSoftrock, BtnHardrock, BtnEnviro, BtnWellSymbols};
    for (int i = 0; i < 4; ++i)
        connect(palettes[i], &QAction::toggled, this, [this, i](bool On) { togglePalette(i, On); });
}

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
    fTimerDelay = 0;
    // 11. the application's activation
    FAppStateConnection =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            if (State == Qt::ApplicationActive) AppActivate();
        });
    // 12. the settings
    InitInfo = std::make_unique<TInitInfo>(RegistryKey);
    InitInfo->ReadFromfile();
    // 14. panes and buttons by the settings
    MapPane->setVisible(ShowOnlineMap);
    {
        const QSignalBlocker block(ActionViewGoogleMap);
        ActionViewGoogleMap->setChecked(ShowOnlineMap);
    }
    ActionFilePDF->setVisible(PrintPDF);
    ActionFileKML->setVisible(KMLShowIcon);
    BtnPowerDiagram->setVisible(HeatChartActiv);
    // 15.
    InitInfo->SetOnSymbolLibChange([this](TObject*) { SymbolLibChanged(); });
    // 16.-17. the parser with its word list and separators (warnings for missing files)
    fParser = std::make_unique<TTVParser>();
    LoadParserFiles(*fParser);
    // 18.
    FFocusConnection = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { UpdateUI(); });
    FCannot_Move = false;
    // 20. the symbol library, asking for the file until one is read or the user gives up
    loadSymbolLibrary();
    // 21. the four symbol palettes
    CreateSymbolToolWindows();
    // 22. last-used patterns and the stratigraphy cache
    FLastUsed = std::make_unique<TLastUsedLayersList>();
    loadStratigraphy();
    // 23.
    SetIsModified(false);
    OffX = 50;
    OffY = 30;
    FRatio = 125;
    RatioCB->setCurrentText(QStringLiteral("125%"));
    // 25.-26. the window layout and the inspector fonts
    LoadDesktopLayout();
    ApplyShowHints();
    if (PropBar->HasPanels()) {
        const int delta = InsBarFontSize - InspectorFontSize(IBProp);
        StepInspectorFontSize(IBProp, delta);
        StepInspectorFontSize(IBNav, delta);
    }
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
    if (FOptions.ChooseSymbolFile) return FOptions.ChooseSymbolFile(Folder);
    if (FCommandLine.Automation()) return {};
    return QFileDialog::getOpenFileName(this, QStringLiteral("Symboldatei öffnen"), Folder,
                                        QStringLiteral("Koral Vist Symboldatei (*.SYB *.syb)"));
}

void TFrameForm::loadSymbolLibrary() {
    std::unique_ptr<TSymbolList> library;
    auto read = [&library](const QString& FileName) {
        try {
            library = TSymbolList::CreateFromStream(FileName);
        } catch (const Exception&) {
            library.reset();
        } catch (const std::exception&) {
            library.reset();
        }
        return library != nullptr;
    };
    const QString named = SymbolLibraryFile;
    const bool found = read(QFileInfo(named).isFile() ? named : DataFolder() + named);
    while (!found && !library) {
        const TMsgAnswer answer = AskQuestion(QStringLiteral("Die Symboldatei wurde nicht gefunden.") +
                                                  QStringLiteral(" Bitte geben Sie den Dateinamen an."),
                                              TMsgButtons::OkCancel);
        if (answer != mrOk) break;
        const QString file = chooseSymbolFile(DataFolder());
        if (file.isEmpty()) continue;
        if (read(file)) SymbolLibraryFile = file;
    }
    if (!library) library = std::make_unique<TSymbolList>();
    FSymbolLibrary = std::move(library);
    SymbolLibrary = FSymbolLibrary.get();
}

void TFrameForm::loadStratigraphy() {
    try {
        StratFiles = std::make_unique<TStratFiles>();
        if (TStratalist* list = StratFiles->GetStratalist(QString())) list->FillItemlist(&fStrat, false);
    } catch (...) {
        // the program starts without the default stratigraphy's names
    }
}

TFrameForm::~TFrameForm() {
    // FormDestroy
    try {
        SaveDesktopLayout();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    disconnect(FFocusConnection);
    disconnect(FAppStateConnection);
    ReleaseSymbolToolWindows();
    SymbolLibrary = nullptr;
    FSymbolLibrary.reset();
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
    // the inspector widgets outlive the bars otherwise
    IBNav->SetBar(nullptr);
    IBProp->SetBar(nullptr);
    if (FrameForm == this) FrameForm = nullptr;
}

// --- state ---

void TFrameForm::SetFilename(const QString& Value) {
    fFilename = Value;
    StatusPanel[5]->setText(Value);
    setWindowTitle(Value.isEmpty() ? FAppName : FAppName + QStringLiteral(" - ") + Value);
}

void TFrameForm::SetIsModified(bool Value) {
    FIsModified = Value;
    ActionFileSave->setEnabled(FProject && Value);
}

TSize TFrameForm::Sheet() const {
    return FProject ? FProject->Sheet() : TSize{254, 254};
}

TRect TFrameForm::Margin() const {
    return FProject ? FProject->Margin() : TRect{20, 20, 20, 20};
}

TViewMode TFrameForm::ViewMode() const {
    return FProject ? FProject->ViewMode() : vmProfil;
}

void TFrameForm::showViewAreas(TViewMode View) {
    GridLayers->setVisible(View == vmTable);
    ToolbarLayersGrid->setVisible(View == vmTable);
    ScrollBox1->setVisible(FCommandLine.DebugGDI() && View != vmTable);
    ToolbarProfil->setVisible(View == vmProfil);
    ToolbarWell->setVisible(View == vmAusbau);
    ToolbarCrossSection->setVisible(View == vmSchnitt);
    ToolbarLayerlist->setVisible(View == vmVerzeichnis);
    ToolbarMap->setVisible(View == vmKarte);
    CheckListProfile->setVisible(View == vmSchnitt);
    DrawingPanels->setVisible(View == vmDrawing);
}

void TFrameForm::SetViewMode(TViewMode Value) {
    if (Value < vmProfil || Value > vmTable) return;
    showViewAreas(Value);
    if (FProject) {
        FProject->SetViewMode(Value);
        if (Value != vmTable) {
            WorkSheet->update();
            PaintBoxD2->update();
        }
    }
    UpdateUI();
}

// --- project ---

void TFrameForm::setProject(std::unique_ptr<IOpenProject> Project) {
    CloseProject();
    FProject = std::move(Project);
}

bool TFrameForm::Open(const QString& FileName) {
    // the project document reads the file (project_link.h)
    std::unique_ptr<IOpenProject> project = ReadProjectFile(FileName);
    if (!project) return false;
    setProject(std::move(project));
    SetFilename(FileName);
    SetViewMode(vmProfil);
    SetIsModified(false);
    try {
        FFileInfolist->RecordFile(FileName, FProject->ProjectName());
        FFilesChanged->Broadcast();
    } catch (const Exception& e) {
        ShowWarning(e.Message());
    }
    RefreshRecentFiles();
    WorkSheet->update();
    PaintBoxD2->update();
    return true;
}

void TFrameForm::NewProject() {
    // the project document makes the new project (project_link.h)
    std::unique_ptr<IOpenProject> project = CreateNewProject();
    if (!project) return;
    setProject(std::move(project));
    SetFilename(QString());
    SetViewMode(vmProfil);
}

void TFrameForm::OpenProjectDialog() {
    if (FCommandLine.Automation()) return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Projekt öffnen"), QString(),
                                                      QStringLiteral("Koral Vist Projekt (*.kvd *.KVD)"));
    if (!file.isEmpty()) Open(file);
}

bool TFrameForm::Save() {
    if (!FProject) return true;
    // the project document writes the file, asking for a name when it needs one (project_link.h)
    if (!FProject->Save(fFilename)) return false;
    SetIsModified(false);
    return true;
}

void TFrameForm::CloseProject() {
    if (!FProject) return;
    // the project document is freed (project_link.h)
    FProject.reset();
    if (StratFiles) StratFiles->FreeAllButDefault();
    SetFilename(QString());
    SetIsModified(false);
    PropBar->ShowPanels(0);
    PropBar->Changed();
    UpdateUI();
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
        firsttime = false;
        if (ProgramStartMax)
            QMetaObject::invokeMethod(
                this, [this] { showMaximized(); }, Qt::QueuedConnection);
    }
}

void TFrameForm::AppActivate() {
    UpdateUI();
    if (FProject) FProject->RefreshOLEItems();
}

bool TFrameForm::FormCloseQuery() {
    if (!FIsModified) return true;
    const QString name = fFilename.isEmpty() ? QStringLiteral("unbenannt") : fFilename;
    switch (
        AskQuestion(QStringLiteral("Änderungen in \"%1\" speichern?").arg(name), TMsgButtons::YesNoCancel)) {
    case mrYes:
        // a save that wrote nothing (its dialog cancelled, a write error) keeps the window open
        return Save();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TFrameForm::FormClose() {
    if (!fFilename.isEmpty()) LastFile = fFilename;
    if (InitInfo) {
        InitInfo->WriteToFile();
        FSettingsSaved = true;
    }
    CloseProject();
}

void TFrameForm::closeEvent(QCloseEvent* Event) {
    if (!FormCloseQuery()) {
        Event->ignore();
        return;
    }
    try {
        FormClose();
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    Event->accept();
}

void TFrameForm::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TFrameForm::event(QEvent* Event) {
    if (Event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
        StatusPanel[0]->setText(tip.isEmpty() ? fPanelText : tip);
        return true;
    }
    return QMainWindow::event(Event);
}

void TFrameForm::UpdateUI() {
    const bool p = FProject != nullptr;
    RzSplitterMain->setVisible(p);
    statusBar()->setVisible(p);
    RzToolbarMain->setVisible(p);
    menuBar()->setVisible(p);
    for (QAction* a : {ActionFilePrint, ActionFileKML, ActionFilePDF, BtnSoftrock, BtnHardrock, BtnEnviro,
                       BtnWellSymbols, ActionView100, RatioCBAction})
        a->setEnabled(p);
    ToolbarWell->setEnabled(p);
    ActionFileSave->setEnabled(p && FIsModified);
    Close1->setVisible(p);
    showViewAreas(ViewMode());
    // posted, so the welcome panel changes after the current handler
    if (p)
        QMetaObject::invokeMethod(
            this, [this] { WMHideWelcome(); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(
            this, [this] { WMShowWelcome(); }, Qt::QueuedConnection);
}

void TFrameForm::WMHideWelcome() {
    PanelWelcome->hide();
}

void TFrameForm::WMShowWelcome() {
    PanelWelcome->show();
}

void TFrameForm::ModifiedAndRepaint() {
    SetIsModified(true);
    WorkSheet->update();
    PaintBoxD2->update();
}

// --- welcome panel ---

void TFrameForm::RefreshRecentFiles() {
    try {
        FFileInfolist->CreateFromRegistry();
    } catch (const Exception&) {
        FFileInfolist->Clear();
    }
    PanelWelcome->FillList(PanelWelcome->FilesPolyList, *FFileInfolist, true, true);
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
    if (QFileInfo::exists(FileName))
        Open(FileName);
    else
        ShowError(QStringLiteral("Datei %1 nicht gefunden").arg(FileName));
}

void TFrameForm::LblExampleslistClick() {
    PanelWelcome->SetExamplesVisible(!PanelWelcome->ExamplesVisible());
    ShowExamples = PanelWelcome->ExamplesVisible();
    if (InitInfo) InitInfo->WriteShowExampleProjects();
}

// --- palettes, hints, fonts ---

void TFrameForm::CreateSymbolToolWindows() {
    if (!FPalettes) FPalettes = std::make_unique<gui::TSymbolPalettes>();
    FPalettes->CreateSymbolToolWindows(this);
}

void TFrameForm::ReleaseSymbolToolWindows() {
    if (FPalettes) FPalettes->ReleaseSymbolToolWindows();
}

void TFrameForm::SymbolLibChanged() {
    if (FPalettes) FPalettes->SymbolLibChanged();
}

void TFrameForm::togglePalette(int Index, bool On) {
    if (!FPalettes) return;
    if (QWidget* w = FPalettes->Window(static_cast<gui::TSymbolPalettes::TPaletteIndex>(Index)))
        w->setVisible(On);
}

void TFrameForm::toggleGoogleMap(bool On) {
    MapPane->setVisible(On);
    ShowOnlineMap = On;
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
    InsBarFontSize = InspectorFontSize(IBProp);
    if (InitInfo) InitInfo->WriteInspectorBarFontsize();
}

// --- window layout ---

void TFrameForm::LoadDesktopLayout() {
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(desktopKey())) return;
    // panel state: 1 open, 0 closed
    for (int32_t i = 0; i < PropBar->PanelCount(); ++i)
        IBProp->SetPanelExpanded(
            i, (readInt(reg, QStringLiteral("Panelstate%1").arg(i), IBProp->PanelExpanded(i) ? 1 : 0) &
                0x7F) != 0);
    for (int32_t i = 0; i < NavBar->PanelCount(); ++i)
        IBNav->SetPanelExpanded(
            i, (readInt(reg, QStringLiteral("Panelnavstate%1").arg(i), IBNav->PanelExpanded(i) ? 1 : 0) &
                0x7F) != 0);
    CBParser->setChecked(readInt(reg, QStringLiteral("Parser"), CBParser->isChecked()) != 0);
    CBGenerateGrafik->setChecked(
        readInt(reg, QStringLiteral("GenerateGraphic"), CBGenerateGrafik->isChecked()) != 0);
    for (int i = 0; i < GridLayers->columnCount(); ++i) {
        const int w = readInt(reg, QStringLiteral("Col%1").arg(i), GridLayers->columnWidth(i));
        if (w > 0 && w < 10000) GridLayers->setColumnWidth(i, w);
    }
    for (QSplitter* s : {RzSplitterMain, RzSplitterNavMap, RzSplitterPropLastUsed}) {
        const std::optional<TRegValue> v = reg.GetValue(s->objectName());
        if (v && v->Kind == REG_BINARY) s->restoreState(v->Data);
    }
}

void TFrameForm::SaveDesktopLayout() {
    TRegistry reg(KEY_ALL_ACCESS);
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
    target.SetTransform(Transform);
    canvas.Pen().Width = 2;
    canvas.Pen().Style = psSolid;
    canvas.Brush().Style = bsSolid;
    if (!FProject) return;
    const TSize sheet = Sheet();
    const float w = MM10ToDIP(static_cast<float>(sheet.cx));
    const float h = MM10ToDIP(static_cast<float>(sheet.cy));
    canvas.Brush().Color = clGray;
    canvas.FillRectangle({20, 20, w + 20, h + 20});
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clWhite;
    canvas.Rectangle({0, 0, w, h});
    // the project draws its current view (project_link.h)
    if (FProject->HasActiveBorehole()) FProject->DrawD2D(canvas);
}

} // namespace kv::app
