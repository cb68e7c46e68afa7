#pragma once
// The main window of Koral Vist: one window around at most one open project.
//
// Making the window creates the program-wide services in this order (FormCreate): the files-changed
// notice, the view transform, the window areas, the four choice lists, the settings (read from the
// registry), the parser with its word list and separators, the symbol library (asking for the file
// until one is read or the user gives up), the four symbol palettes, the last-used patterns, the
// stratigraphy cache, the window layout from the registry section "Desktop", the example and the
// recent-file lists. Closing asks about unsaved changes (FormCloseQuery), writes the settings
// (FormClose); destroying the window saves the layout and frees the services (FormDestroy).
//
// The project itself is reached only through IOpenProject (project_link.h).

#include "app/command_line.h"
#include "app/commands/file_commands.h"
#include "app/commands/help_commands.h"
#include "app/commands/mouse_commands.h"
#include "app/layer_grid.h"
#include "app/project_link.h"
#include "app/view_rules.h"
#include "gui/common/check_list.h"
#include "core/foundation/field_ranges.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/leaving.h"
#include "core/project/files_changed_notifier.h"
#include "platform/d2d/d2d_types.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/string_list.h"

#include <QImage>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QWheelEvent;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollArea;
class QSlider;
class QSplitter;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace kv {
class TCanvas;
class TExampleFilelist;
class TFileInfolist;
class TInspectorBar;
class TLastUsedLayersList;
class TSymbolList;
class TTVParser;
} // namespace kv

namespace kv::gui {
class TDlgSelectColumns;
class TDrawingSheetPanels;
class TInspectorWidget;
class TSymbolPalettes;
class TTypedField;
} // namespace kv::gui

namespace kv::app {

class ICommandHost;
class TEditCommands;
class TInsertCommands;
class TFieldBookCommands;
class TMouseCommands;
class TOverviewCommands;
class TNavigatorCommands;
class TToolbarCommands;
class TSettingsCommands;
class TToolsCommands;
class TTVAppInfo;
class TTVPaintBoxD2D;
class TViewCommands;
class TExchangeCommands;
class TWelcomePanel;
class TExportCommands;

/// What the window is made with.
struct TFrameFormOptions {
    /// The program's arguments without the program name.
    QStringList Arguments;
    /// The symbol-file dialog of the start-up (filter "Koral Vist Symboldatei|*.SYB"), starting in the
    /// folder given; returns the chosen file or empty. Unset: the file dialog.
    std::function<QString(const QString& InitialFolder)> ChooseSymbolFile;
    /// The files-changed notice; unset: the session bus.
    std::unique_ptr<IFilesChangedNotifier> FilesChanged;
};

/// Inspector font sizes are stepped only between these (the declared range of the setting).
constexpr int InspectorFontMin = static_cast<int>(ranges::InspectorFontSize.Min);
constexpr int InspectorFontMax = static_cast<int>(ranges::InspectorFontSize.Max);

/// Changes the fonts of an inspector bar by Delta points: nothing when Delta is 0, or when the bar has
/// panels and its font is already InspectorFontMax or larger (Delta > 0) or InspectorFontMin or smaller
/// (Delta < 0). The size stays within InspectorFontMin..InspectorFontMax.
void StepInspectorFontSize(gui::TInspectorWidget* Bar, int Delta);
/// The point size of an inspector bar's font.
int InspectorFontSize(const gui::TInspectorWidget* Bar);

class TFrameForm : public QMainWindow, public IFileCommandHost {
    Q_OBJECT
public:
    explicit TFrameForm(TFrameFormOptions Options = {});
    ~TFrameForm() override;

    // --- state ---
    const QString& AppName() const { return FAppName; }
    const QString& Filename() const override { return fFilename; }
    /// Also shows the name in status panel 5.
    void SetFilename(const QString& Value) override;
    void SetCaption(const QString& Value) override;
    bool IsModified() const override { return FIsModified; }
    /// Also enables or disables the Save action.
    void SetIsModified(bool Value) override;
    bool SettingsSaved() const { return FSettingsSaved; }
    int Ratio() const { return FRatio; }
    /// Also refreshes the paper rendering.
    void SetRatio(int Value);
    /// The project's sheet in 1/10 mm, 254 x 254 without a project.
    TSize Sheet() const;
    /// The project's margins, 20 on every side without a project.
    TRect Margin() const;
    TViewMode ViewMode() const override;
    /// Shows the areas and tool bars of the view; with a project the project's view becomes Value and
    /// the sheet is repainted; then UpdateUI.
    void SetViewMode(TViewMode Value) override;
    IOpenProject* Project() const override { return FProject.get(); }
    const TCommandLine& CommandLine() const { return FCommandLine; }
    TD2DMatrix3x2F Transform;
    bool FirstTime() const { return firsttime; }

    TFileInfolist* FileInfolist() const override { return FFileInfolist.get(); }
    IFilesChangedNotifier* FilesChanged() const override { return FFilesChanged.get(); }
    TExampleFilelist* ExampleFileList() const { return FExampleFileList.get(); }
    TTVParser* Parser() const { return fParser.get(); }
    TLastUsedLayersList* LastUsed() const { return FLastUsed.get(); }
    gui::TSymbolPalettes* Palettes() const { return FPalettes.get(); }
    const TStringList& KalkList() const { return fKalkList; }
    const TStringList& Strat() const { return fStrat; }

    // --- project (the file commands, commands/file_commands.h) ---
    TFileCommands& FileCommands() { return *FFileCommands; }
    /// Opens a project file in place of the open one; false when it was not opened.
    bool Open(const QString& FileName);
    /// The New command.
    void NewProject();
    /// The Open command: the file dialog, then Open.
    void OpenProjectDialog();
    /// The Save command; false when nothing was written.
    bool Save();
    /// Frees the project.
    void CloseProject() override;
    void InstallProject(std::unique_ptr<IOpenProject> Project) override;
    /// Says the settings values read outside their declared range since the last time (once each).
    void ShowSettingNotes();
    /// Puts Project (the open project at an earlier step, brought back by undo) in the open one's
    /// place: the file name, the view and the undo state stay; the navigator and the overview show it.
    void ReplaceProject(std::unique_ptr<IOpenProject> Project);
    void ResetWorkSheet() override;
    /// The project deletes its borehole of that index (the automation server's call).
    void DeleteProfil(int Index);
    QWidget* DialogParent() override { return this; }
    bool Headless() const override { return FCommandLine.Automation(); }
    /// Ticks every minute from the window's creation to its destruction (the autosave).
    QTimer* AutosaveTimer = nullptr;
    /// The program's name, version, splash and about box.
    TTVAppInfo* ApplicationInfo = nullptr;
    THelpCommands& HelpCommands() { return *FHelpCommands; }
    TOverviewCommands& OverviewCommands() { return *FOverviewCommands; }

    // --- life cycle ---
    /// The window was activated: reopens the last project on the first activation only, then UpdateUI;
    /// on the first activation also maximises by the setting.
    void FormActivate();
    /// The application became active.
    void AppActivate();
    /// True when the window may close: asks about unsaved changes; Cancel, and Yes followed by a save
    /// that wrote nothing, keep it open.
    bool FormCloseQuery();
    /// Keeps the last project's name, writes the settings, frees the project.
    void FormClose();

    /// Shows and enables by the window's state (with or without a project) and posts the welcome
    /// panel's show or hide.
    void UpdateUI() override;
    void ModifiedAndRepaint() override;
    /// Exports, printing, the title sheet and the symbol editor (frame_form_export.cpp).
    TExportCommands* ExportCommands() const { return FExportCommands.get(); }
    QAction *mnuProfilBoreholeExportGraphic = nullptr, *mnuProfilToolsTitleBlocktoMSWord1 = nullptr,
            *Symboleditor1 = nullptr;
    /// The navigator of boreholes, sections and drawing sheets (commands/navigator_commands.h).
    TNavigatorCommands& NavigatorCommands() const { return *FNavigatorCommands; }
    /// The tool bars' and drawing-sheet panels' commands (commands/toolbar_commands.h).
    TToolbarCommands& ToolbarCommands() const { return *FToolbarCommands; }
    /// The tool bars' own buttons: "Abkürzungen", "Klartext", "Beschriftung anpassen"; the drawing
    /// menu's "Neue Zeichnung" and "Löschen".
    QAction *BtnAbbrev = nullptr, *BtnFulltext = nullptr, *TBBestFit = nullptr, *New1 = nullptr,
            *Delete1 = nullptr;
    /// "Schlagzahldiagramm" of the borehole's tool bar, with its drop-down of positions and "ausblenden".
    QAction* BtnSchlagzahldiagramm = nullptr;
    /// The map's tool bar.
    QAction *ActionMapAddImage = nullptr, *ActionMapDeleteImage = nullptr, *ActionMapScaleToProfils = nullptr,
            *ActionMapScaleToImage = nullptr;
    /// The map's "Projizierter Schnitt", "Schnitt erstellen" and "Schnitt beenden"; the last two also
    /// in the context menu of the map.
    QAction *ActionMapCreateProjCS = nullptr, *ActionMapCreateCS = nullptr, *ActionMapEndCS = nullptr,
            *PopupMapCreateCS = nullptr, *PopupMapEndCS = nullptr;
    /// The picture dialog of "Karte laden..."; unset: the file dialog.
    std::function<QString()> ChooseMapImage;

    void RefreshRecentFiles() override;
    void FillExampleList();
    /// The file menu's recent files, newest first; an entry opens its file after the question about
    /// the changes.
    void FillRecentFilesMenu();
    QMenu* mnuRecentFiles = nullptr;
    void ArrangeWelcomePanel();
    void FileItemDblClick(const QString& FileName);
    void LblExampleslistClick();

    virtual void CreateSymbolToolWindows();
    virtual void ReleaseSymbolToolWindows();
    void SymbolLibChanged();
    /// The program's symbol library becomes Library (the old one is freed); the palettes follow.
    void ReplaceSymbolLibrary(std::unique_ptr<TSymbolList> Library);
    /// Refills the unit list from the default stratigraphy.
    void FillStratList();
    /// The units of a loaded stratigraphy were replaced (an import, the stratigraphy editor, the default
    /// reloaded): the unit list and the inspector's choices, which point at units, are made anew.
    void StratigraphyChanged();
    /// Repaints the screen view and the paper rendering.
    void RepaintViews();
    /// The settings and project-setup commands.
    TSettingsCommands& SettingsCommands() const { return *FSettingsCommands; }
    TToolsCommands& ToolsCommands() const { return *FToolsCommands; }
    QAction *ActionFilePreferences = nullptr, *ActionToolsParser = nullptr, *Stratigraphie1 = nullptr,
            *Stratigraphieimportieren1 = nullptr, *ActionBoreholeStratigraphie = nullptr,
            *ActionProjectProperties = nullptr;
    virtual void ApplyShowHints();

    void LoadDesktopLayout();
    void SaveDesktopLayout();

    /// Status panels 3 and 4: the inspector fonts one point smaller or larger, stored in the settings.
    void StatusBarFontStep(int Delta);

    /// The paper rendering ("-DebugGDI"): the page with its shadow bars, the grid of a drawing sheet,
    /// the project's view drawn on the paper canvas at the zoom Ratio.
    void WorkSheetPaint();
    /// Sets a paper canvas's mapping to the paper rendering's zoom (sheet units to pixels); in
    /// "Seitenbreite" and "Ganze Seite" the zoom is fitted to the scroll box first.
    void RefreshMapMode(TCanvas& TheCanvas);
    /// The paper rendering's mouse and drops, worked by the sheet's own handlers (mouse_commands.h).
    void WorkSheetMouseDown(QMouseEvent* Event);
    void WorkSheetMouseMove(QMouseEvent* Event);
    void WorkSheetMouseUp(QMouseEvent* Event);
    void WorkSheetDblClick(QMouseEvent* Event);
    void WorkSheetDragOver(QDragMoveEvent* Event);
    void WorkSheetDragDrop(QDropEvent* Event);
    /// A mouse position on the paper rendering as a point of the sheet (1/10 mm).
    TPoint MapMousePos(QPointF Pos);
    /// A canvas that draws nowhere, mapped as the paper rendering.
    std::unique_ptr<TCanvas> PaperCanvas();
    /// The inspector's first panel opens and the edit of its second item starts.
    void EditFirstProperty();
    /// The zoom list changed: "Ganze Seite", "Seitenbreite" or a percentage.
    void RatioCBExit();
    /// "Aktualisieren" of the online-map pane: the project's map image of the pane's size (at most
    /// 640 x 640); the pane shows it stretched.
    void BtnRefreshGoogleMapClick();
    /// "Miniaturkarte": the project's mini map shows or hides.
    void ActionViewMinimapExecute();
    /// The online map, or the mini map's borehole markers while "Miniaturkarte" is checked.
    void PaintBoxMiniMapPaint();
    /// The canvas maps the mini map's picture area (the pane, in 1/10 mm) onto the pane's pixels.
    virtual void SetMiniMapMapping(TCanvas& Canvas);
    QImage GoogleMap;
    /// What the online-map pane says when it has no picture (no map service set, a failed request).
    QString GoogleMapText;
    /// The exchange commands: XML exchange document, KML, SEP import, the online map.
    TExchangeCommands& ExchangeCommands() const { return *FExchangeCommands; }
    QAction *ActionExportXML = nullptr, *ActionExportKML = nullptr, *ActionImportXML = nullptr,
            *ActionImportSEP = nullptr;
    /// The paint handler of the sheet.
    void PaintBoxD2Paint(TTVPaintBoxD2D* Sender);
    /// The grid of the drawing sheet, every GridWidth (1/10 mm) across the sheet.
    virtual void DrawGridD2D(TDirect2DCanvas& Canvas, int32_t GridWidth);
    /// A device pixel of the paint box as a point on the sheet in 1/10 mm.
    virtual TD2DPoint2F DeviceToWorldD2D(float X, float Y) const;
    /// What the rules of UpdateUI look at now.
    TUIState UIState() const;
    /// "Einfügen" can take what the clipboard holds in the current view: the one rule for the edit
    /// menu's item and the context menu's.
    bool PasteEnabled() const;

    // --- views and zoom ---
    /// The view actions' handler: the view of the action's Tag.
    void ActionViewExecute(int Tag);
    /// The view tool bar's handler: the view of the button's Tag (their order differs).
    void BtnSingleProfilClick(int Tag);
    /// The wheel: zooms about the mouse by 1.1 a notch, a finer wheel or a touchpad in proportion.
    void PaintBoxD2MouseWheel(QWheelEvent* Event);
    /// Zoom about the paint box's top-left corner.
    void ActionViewZoomInExecute();
    void ActionViewZoomOutExecute();
    /// "Ansicht zurücksetzen".
    void ActionView100Execute();
    void PaintBoxD2MouseDown(QMouseEvent* Event);
    void PaintBoxD2MouseMove(QMouseEvent* Event);
    void PaintBoxD2MouseUp(QMouseEvent* Event);
    /// The links of status panel 2: "Previous", "Next", "PageSetup", "Portrait", "Landscape".
    void StatusBar1AnchorClick(const QString& Anchor);
    /// Fills the property inspector with the selection of the current view; the property column is
    /// shown while it has something to show (and the view has the column), hidden otherwise.
    void ShowProperties() override;
    /// Empties the property inspector and hides the property column.
    void ClearProperties();
    /// The list of the cross-section's boreholes (checked) and the others, with its caption and hint;
    /// the current row and the selection stay on their boreholes.
    void FillSectionList();

    // --- the layer table (frame_form_table.cpp); grid row r is layer r of the active borehole ---
    /// Fills the table from the active borehole (a borehole without layers gets an empty one), the
    /// headings, the row numbers and the shown columns; the abbreviation field shows the current cell.
    void UpdateLayerGrid() override;
    /// Shows the columns by the setting LayerColumns.
    virtual void ApplyLayerColumns();
    /// "Schicht" in this view: a new layer in a new last row, which becomes current.
    virtual void AddTableLayer();
    /// Shows the active borehole's layers as they are now (no layer is added); run by every change.
    void RefreshLayerGrid();
    /// The user entered a cell of data row Row: its layer takes it, or keeps its value with a message
    /// naming the row and the column; the table then shows the layer.
    void GridLayersCellsChanged(int Row, int Column);
    /// Layer Row takes the cells (column, text) through the project; a number cell it cannot take is
    /// left out and named ("Zeile …, Spalte „…“: …") in the list returned.
    QStringList SetLayerCells(int Row, const QMap<int, QString>& Cells, bool GenerateGraphic);
    /// The editor of a column and the entries of its list.
    TLayerEditor GridLayersGetEditorType(int Column, QStringList& Items) const;
    /// A row is appended: the active borehole adds a layer, which the table shows in its last row.
    bool GridLayersCanAddRow();
    /// The current cell changed / the text being edited changed: shown in the abbreviation field.
    void GridLayersClick();
    void GridLayersEditChange(const QString& Text);
    /// The abbreviation field was edited by the user.
    void LEditAbkChange(const QString& Text);
    /// Enter in the abbreviation field: the next cell of the table (a new layer after the last one);
    /// with Back (Shift+Enter) the previous cell. The field then shows the cell's text, selected.
    void LEditAbkKeyEnter(bool Back);
    /// Either check box: the abbreviation field shows while one is checked.
    void CBParserClick();
    void BtnColWidthClick();
    void BtnRowHeightClick();
    void BtnFindClick();
    /// Finds the next cell after the current one that contains Text; true when found.
    bool FindInGrid(const QString& Text);
    void BtnImportClick();
    void BtnExportClick();
    void ActionSelectColumnsExecute();
    /// Import of a file after the question: the layers shown are deleted, then every row of the file
    /// with a depth becomes a layer. A file that cannot be read offers Retry until Cancel. While the
    /// layers are made the progress shows (ImportProgress); "Abbrechen" leaves the layers as they were.
    void ImportLayerTable(const QString& FileName);
    /// Told the progress of a table import in percent; false stops it ("Abbrechen"). Unset: a
    /// progress dialog with "Abbrechen" shows while the import takes longer than a moment.
    std::function<bool(int Percent)> ImportProgress;
    /// Export as an .xlsx workbook (by the name) or as tab-separated text, hidden columns included;
    /// false when it could not be written.
    bool ExportLayerTable(const QString& FileName);
    /// The file dialogs of import and export: caption, filter; the chosen file or empty. Unset: the
    /// file dialog.
    std::function<QString(bool Save, const QString& Caption, const QString& Filter)> ChooseTableFile;
    /// Shows the column selection; unset: modally.
    std::function<int(gui::TDlgSelectColumns& Dialog)> ExecSelectColumns;
    gui::TDlgSelectColumns* DlgSelectColumns = nullptr;
    QLineEdit* LEditAbk = nullptr;
    QLineEdit* GridSearchBar = nullptr;
    QAction *BtnColWidth = nullptr, *BtnRowHeight = nullptr, *BtnFind = nullptr, *BtnImport = nullptr,
            *BtnExport = nullptr, *ActionSelectColumns = nullptr;

    // --- controls (named as the program's parts refer to them) ---
    QWidget* PanelMain = nullptr;
    TWelcomePanel* PanelWelcome = nullptr;
    QSplitter* RzSplitterMain = nullptr;
    QSplitter* RzSplitterNavMap = nullptr;
    QSplitter* RzSplitterMainProp = nullptr;
    QSplitter* RzSplitterGraphic = nullptr;
    QSplitter* RzSplitterCrosssectionProp = nullptr;
    QSplitter* RzSplitterPropLastUsed = nullptr;
    QWidget* MapPane = nullptr;
    QWidget* PaintBoxMiniMap = nullptr;
    QToolButton* BtnRefreshGoogleMap = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* WorkSheet = nullptr;
    TTVPaintBoxD2D* PaintBoxD2 = nullptr;
    TLayerGrid* GridLayers = nullptr;
    QWidget* CrossSectionPanel = nullptr;
    QLabel* CheckListProfileCaption = nullptr;
    gui::TCheckList* CheckListProfile = nullptr;
    QWidget* DrawingPanels = nullptr;
    gui::TDrawingSheetPanels* DrawingSheetPanels = nullptr;
    gui::TInspectorWidget* IBNav = nullptr;
    gui::TInspectorWidget* IBProp = nullptr;
    std::unique_ptr<TInspectorBar> NavBar;
    std::unique_ptr<TInspectorBar> PropBar;

    QToolBar* RzToolbarMain = nullptr;
    QToolBar* ToolbarProfil = nullptr;
    QToolBar* ToolbarWell = nullptr;
    QToolBar* ToolbarCrossSection = nullptr;
    QToolBar* ToolbarLayersGrid = nullptr;
    QToolBar* ToolbarLayerlist = nullptr;
    QToolBar* ToolbarMap = nullptr;
    QCheckBox* CBParser = nullptr;
    QCheckBox* CBGenerateGrafik = nullptr;
    QComboBox* RatioCB = nullptr;
    QSlider* TrackBar = nullptr;
    QAction *RatioCBAction = nullptr, *RatioSpacerAction = nullptr, *TrackBarAction = nullptr;

    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *ViewMenu = nullptr, *ProjectMenu = nullptr,
          *ExtrasMenu = nullptr, *HelpMenu = nullptr;
    /// The help menu: "Inhalt", "&Tutorial", "&Info"; the web update and the desktop sharing stay
    /// hidden until they are built.
    QAction *ActionHelpIndex = nullptr, *ActionHelpTutorial = nullptr, *ActionHelpWebupdate = nullptr,
            *ActionHelpDesktopSharing = nullptr, *ActionHelpAbout = nullptr;
    /// The four insert menus: boreholes ("&Einfügen"), well, drawing sheet, cross-section.
    QMenu *mnuProfilSymbol = nullptr, *mnuAusbauWellInstallation1 = nullptr, *Pinboard2 = nullptr,
          *mnuSchnittCrossSection1 = nullptr;
    /// The view actions, in the order of the views (their Tag is the view).
    QAction* ViewActions[8] = {};
    QAction *ActionViewBorehole = nullptr, *ActionViewLogSheet = nullptr, *ActionViewWell = nullptr,
            *ActionViewCrossSection = nullptr, *ActionViewLegend = nullptr, *ActionViewMap = nullptr,
            *ActionViewDrawing = nullptr, *ActionViewTable = nullptr;
    QAction *ActionViewZoomIn = nullptr, *ActionViewZoomOut = nullptr, *ActionViewMinimap = nullptr;
    QToolBar* ToolbarViewmodes = nullptr;
    QButtonGroup* ViewButtons = nullptr;
    QToolButton* ViewButton[8] = {};
    QAction *ActionEditCopy = nullptr, *ActionEditDelete = nullptr, *ActionEditPaste = nullptr,
            *ActionEditPasteSpecial = nullptr, *ActionInsertObject = nullptr;
    QAction *ActionFileSaveAs = nullptr, *ActionFileImport = nullptr, *ActionFileExport = nullptr,
            *ActionFilePrintProject = nullptr, *ActionFilePageSetup = nullptr;
    QAction *ActionTitleBlock = nullptr, *ActionFileLegend = nullptr;
    QAction *ActionFindBorehole = nullptr, *ActionProjectOverview = nullptr;
    QAction *mnuProfilSymbolSummary = nullptr, *mnuAusbauWellInstallationOverview1 = nullptr;
    QAction *BtnResizeProfil = nullptr, *BtnAddLayer = nullptr, *BtnAddBorehole = nullptr;
    QCheckBox* CBShowWellLabels = nullptr;
    /// The log-sheet tool bar: the four forms (Tags 0 to 3), font name, size (points), colour, bold, italic.
    QToolButton *BtnDIN4022 = nullptr, *BtnBDG1 = nullptr, *BtnBDG2 = nullptr, *BtnISO22475 = nullptr;
    QFontComboBox* FontSelectorLayerList = nullptr;
    QComboBox* FontSizeSelectorLayerList = nullptr;
    QToolButton* FontColorLayerList = nullptr;
    QToolButton *BtnLayerlistBold = nullptr, *BtnLayerlistItalic = nullptr;
    /// The log-sheet tool bar shows the log-sheet settings.
    void MirrorLayerListSettings();
    QAction *ActionFileNew = nullptr, *ActionFileOpen = nullptr, *Close1 = nullptr, *ActionFileSave = nullptr,
            *ActionFileExit = nullptr, *ActionFilePrint = nullptr, *ActionFilePDF = nullptr,
            *ActionFileKML = nullptr, *Rescue1 = nullptr, *ActionViewGoogleMap = nullptr, *ActionView100 = nullptr,
            *Sprache1 = nullptr, *BtnSoftrock = nullptr, *BtnHardrock = nullptr, *BtnEnviro = nullptr,
            *BtnWellSymbols = nullptr, *BtnPowerDiagram = nullptr;

    /// Status panels 0 to 5.
    QLabel* StatusPanel[6] = {};
    /// Over the sheet in the site map's view: why no borehole is shown (TMap::CoordinateHint).
    QLabel* MapHint = nullptr;

    // --- working on the sheet: edit, insert, mouse and keys (src/app/commands/) ---
    TEditCommands& EditCommands() const { return *FEditCommands; }
    TInsertCommands& InsertCommands() const { return *FInsertCommands; }
    TMouseCommands& MouseCommands() const { return *FMouseCommands; }
    /// "Feldbuch" and the transfers of its window (src/app/commands/field_book_commands).
    TFieldBookCommands& FieldBookCommands() const { return *FFieldBookCommands; }
    QAction* Feldbuch1 = nullptr;
    QAction *ActionEditUndo = nullptr, *ActionDuplicateBorehole = nullptr, *ActionActiveProperties = nullptr;
    /// "Eigenschaften" of the context menu (the selected item's properties).
    QAction* ActionActiveItemProperties = nullptr;
    /// The overview of the active borehole's layers.
    QAction* ActionLayerOverview = nullptr;
    /// "Schlagzahldiagramm" of the borehole view's menu and of the map's context menu: the active
    /// borehole's blow-count dialog.
    QAction *mnuProfilBoreholePenetrationdiagram = nullptr, *mnuKarteBoreholePenetrationDiagram = nullptr;
    /// The inspector's menu while it shows a layer: "Bohrgut...", "Bohrvorgang...", "Farbe...".
    QMenu* PopupMenuListen = nullptr;
    /// The special symbols beside a log, by their class number (water level 0 ... weathering 11).
    QAction* SymbolActions[12] = {};
    /// The well-installation items: hole section, backfill, casing, special symbol, cap, chamber.
    QAction* WellActions[6] = {};
    /// The sheet's context menu and its items.
    QMenu* ProfilPopupMenu = nullptr;
    QAction *PopupLegend = nullptr, *PopupLayerNew = nullptr, *PopupFreeText = nullptr,
            *PopupFreeTextSeparator = nullptr, *PopupCopy = nullptr, *PopupPaste = nullptr;
    QAction* PopupWell[4] = {};
    /// "Neuer Wasserstand...", "Neue Probe ...", "Neue Konsistenz...", "Neue Lagerungsdichte ...".
    QAction* PopupSymbols[4] = {};
    QMenu* PopupDrawOrder = nullptr;
    /// Lines and soil bodies drawn in a cross-section: the section menu's items and the context menu's.
    QAction *mnuSchnittCSFreeLine1 = nullptr, *mnuSchnittCSLayer1 = nullptr, *NeueLinie1 = nullptr,
            *NeueSchicht1 = nullptr;
    /// Sets the context menu's items by the view and the selection (before it shows).
    void ProfilPopupMenuPopup();
    /// The context menu's "Objekt" submenu: one entry per verb of the selected embedded object (the
    /// entry's data is the verb's number); hidden when the selection is no such object or it offers
    /// no verb.
    QMenu* OLEPopupItem = nullptr;
    void BuildObjectVerbs();
    void ObjectVerbClick(int Verb);
    /// The polygon menu of a cross-section and its items; set by the vertex under the right click.
    QMenu* PopupMenuPolygon = nullptr;
    QMenu* PopupWaterLevelSymbol = nullptr;
    QAction *ActionCSInsertPoint = nullptr, *ActionCSDeletePoint = nullptr, *ActionCSHookPoint = nullptr,
            *ActionCSEdit = nullptr;
    void PopupMenuPolygonPopup();
    /// The depth label while a layer boundary is dragged; the notice over the sheet.
    QLabel* DepthPanel = nullptr;
    QLabel* NoticePanel = nullptr;
    /// The last-used pattern sets as buttons; a click gives the set to the borehole's current layer.
    QWidget* LastUsedPanel = nullptr;
    void RefreshLastUsedButtons();
    void LastUsedButtonClick(int Index);
    /// The table's part of the edit commands.
    void GridCopySelection();
    void GridPasteText(const QString& Text);
    /// Deletes the rows whose shown cells are all selected (true), or clears the selected cells.
    bool GridDeleteSelection();
    void GridCommitEdit();

protected:
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    /// While printing (or other work that lets window events run) uses the project, every command of
    /// the window shows disabled and does nothing; the commands come back when the work ends.
    void holdCommands(bool Hold);
    QList<QPointer<QAction>> FHeldCommands;
    void createControls();
    void createMenusAndToolBars();
    void createSettingsActions();
    /// "Projektverwaltung...", "Bohrung suchen..." and "Retten..." (frame_form_overview.cpp).
    void createOverviewActions();
    void createExchangeActions();
    /// In the section view the section's borehole list is brought in step with the project.
    void followSectionList();
    /// A tick of the list is being applied (the list is refilled after it).
    bool FSectionTicking = false;
    /// The rows of the section's borehole list: the section's boreholes in order, checked, then the
    /// others.
    QList<gui::TCheckList::TRow> sectionRows() const;
    void FormCreate();
    void loadSymbolLibrary();
    void loadStratigraphy();
    QString chooseSymbolFile(const QString& Folder);
    /// Files dropped on the graphic area (the site map takes a picture).
    bool GraphicDropEvent(QEvent* Event);
    /// Field-book rows dragged over the navigator and dropped there join the project.
    bool NavDropEvent(QDropEvent* Event);
    /// A mouse event on the paper rendering as the sheet's handlers take it.
    TSheetMouse paperMouse(QMouseEvent* Event);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    /// Messages 1026 and 1027.
    void WMHideWelcome();
    void WMShowWelcome();
    void toggleGoogleMap(bool On);
    /// The map pane is shown for the online map or the mini map; "Miniaturkarte" shows the latter.
    void updateMapPane();
    void togglePalette(int Index, bool On);
    void showViewAreas(TViewMode View);
    /// The property column (with the section's list and the drawing-sheet panels) shown when the
    /// inspector shows an object and the view has the column.
    void showPropertyColumn(bool Object);
    /// Lays the splitter's panes out again once the current handler has returned: a pane shown again
    /// is laid out only when the splitter is resized.
    void relayoutPropertyColumn();
    void createViewActions();
    void applyUIRules(const TUIRules& R);
    void updatePageText();
    /// The site map's note when it can show no borehole (MapHint), hidden in the other views.
    void updateMapHint();
    /// Makes the table's controls (in createControls).
    void createLayerTable(QWidget* Work);
    /// The change event of the grid is suspended while this is above 0.
    int FGridChangeSuspended = 0;
    /// The abbreviation field is writing what is typed into the current cell.
    bool FAbkTyping = false;
    /// The abbreviation field writes what is typed into the current cell, one step for undo per edit.
    gui::TTypedField* FAbkField = nullptr;
    /// The cell the abbreviation field's edit writes and its text before the edit (Row -1: no edit).
    struct TAbkStart {
        int Row = -1, Column = -1;
        QString Text;
    } FAbkStart;
    /// Why the layer refused what the abbreviation field wrote last; said when the field is left.
    QStringList FAbkRefused;
    /// The abbreviation field's edit ended (Enter, another control): when the layer refused what was
    /// typed last, the layer keeps the value it had before the edit, the field and the cell show it,
    /// and the message says why.
    void abkFinished();
    /// One message for the cells the layers refused.
    void showRefused(const QStringList& Refused);
    /// The layer table export's file type used last.
    QString FTableExportFilter;

    TFrameFormOptions FOptions;
    TCommandLine FCommandLine;
    QString FAppName = QStringLiteral("Koral Vist");
    bool firsttime = true;
    bool FSettingsSaved = false;
    bool FIsModified = false;
    bool fdblClicking = false;
    bool FCannot_Move = false;
    bool csDragging = false, csFirstPoint = false, csAddPoint = false;
    QString fFilename;
    QString fPanelText;
    int OffX = 50, OffY = 30;
    int FRatio = 125;
    bool fViewFullPage = false, fViewPageWidth = false;
    int MiniMapZoom = 100;
    bool MiniMapDragging = false;
    TD2DPoint2F MiniMapDragOrigin{0, 0};
    TStringList fKalkList;
    TStringList fStrat;
    std::unique_ptr<TTVParser> fParser;
    std::unique_ptr<TSettingsCommands> FSettingsCommands;
    std::unique_ptr<TToolsCommands> FToolsCommands;
    std::unique_ptr<TSymbolList> FSymbolLibrary;
    std::unique_ptr<gui::TSymbolPalettes> FPalettes;
    std::unique_ptr<TLastUsedLayersList> FLastUsed;
    std::unique_ptr<TExampleFilelist> FExampleFileList;
    std::unique_ptr<TFileInfolist> FFileInfolist;
    std::unique_ptr<IFilesChangedNotifier> FFilesChanged;
    std::unique_ptr<IOpenProject> FProject;
    std::unique_ptr<TFileCommands> FFileCommands;
    std::unique_ptr<THelpCommands> FHelpCommands;
    /// The font of the paper rendering's canvas.
    TFont FWorkSheetFont;
    std::unique_ptr<TExportCommands> FExportCommands;
    void createExportCommands();
    bool FRelayoutPending = false;
    /// The inspector shows an object: the property column is shown in the views that have it.
    bool FPropertyObject = true;
    QObject* FHintFilter = nullptr;
    QMetaObject::Connection FFocusConnection;
    QMetaObject::Connection FAppStateConnection;

    // --- the command groups (src/app/commands/) ---
    friend class TFrameCommandHost;
    std::unique_ptr<ICommandHost> FCommandHost;
    std::unique_ptr<TViewCommands> FViewCommands;
    std::unique_ptr<TMouseCommands> FMouseCommands;
    std::unique_ptr<TInsertCommands> FInsertCommands;
    std::unique_ptr<TEditCommands> FEditCommands;
    std::unique_ptr<TFieldBookCommands> FFieldBookCommands;
    void createSheetCommands();
    /// Shows and enables the edit, insert and context-menu commands by the view and the selection.
    void updateSheetCommands();
    /// The window's keys before the focused control takes them (installed on the application).
    bool sheetKeyFilter(QObject* Watched, QEvent* Event);
    std::unique_ptr<TOverviewCommands> FOverviewCommands;
    std::unique_ptr<TNavigatorCommands> FNavigatorCommands;
    std::unique_ptr<TToolbarCommands> FToolbarCommands;
    /// Makes the tool bars' commands and wires their buttons (frame_form_toolbars.cpp).
    void createToolbarCommands();
    /// The map's section buttons and menu items follow the map's state.
    void updateMapCommands();
    std::unique_ptr<TExchangeCommands> FExchangeCommands;

    // --- objects leaving the model (core/foundation/leaving.h) ---
    /// What the window holds lets go of an object that leaves: the mouse state, the inspector (and
    /// the project's read-back of it), the navigator's entry; the lists that show boreholes, sections
    /// and sheets are filled anew once the operation is over.
    void objectLeaving(const TLeaving& Leaving);
    /// The window holds Project (its callbacks bound) in place of the one before.
    void installDocument(std::unique_ptr<IOpenProject> Project);
    /// The project document installed last (compared, never used: it may be on its way out).
    const void* FInstalledDocument = nullptr;
    bool FListsRefreshPending = false;
    TLeavingSubscription FLeaving;
};

/// The program's main window while it exists.
extern TFrameForm* FrameForm;

} // namespace kv::app
