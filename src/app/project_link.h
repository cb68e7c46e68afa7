#pragma once
// What the main window needs of the open project document, in one small interface. The main window
// owns at most one project; it opens, creates, draws, saves and closes it only through these calls.
//
// The program's project document (TProject) is the default; a test may install a stand-in of its own
// (SetProjectFactory).

#include "core/foundation/kvd_types.h"
#include "platform/d2d/d2d_types.h"
#include "platform/rtl/types.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kv {
class TCanvas;
class TDirect2DCanvas;
class TInspectorBar;
class TInspectorItem;
class TObject;
class TProject;
} // namespace kv

namespace kv::app {

/// One entry of the cross-section's borehole list: a borehole of the project, checked when it stands
/// in the current section.
struct TSectionEntry {
    QString Name;
    bool Checked = false;
    /// The borehole.
    TObject* Object = nullptr;
};

class IOpenProject {
public:
    virtual ~IOpenProject() = default;

    /// The project document itself, for the window's commands; null when there is none behind.
    virtual TProject* Document() const { return nullptr; }
    /// The project's name (shown in the recent-file list); may be empty.
    virtual QString ProjectName() const = 0;
    /// The current view.
    virtual TViewMode ViewMode() const = 0;
    virtual void SetViewMode(TViewMode Value) = 0;
    /// Size of the current sheet in 1/10 mm.
    virtual TSize Sheet() const = 0;
    /// Margins of the current sheet in 1/10 mm.
    virtual TRect Margin() const = 0;
    virtual bool HasActiveBorehole() const = 0;
    /// The active borehole's name; empty without one.
    virtual QString ActiveBoreholeName() const { return {}; }
    /// Draws the current view on the screen canvas (world units DIP, the sheet's origin at 0, 0).
    virtual void DrawD2D(TDirect2DCanvas& Canvas) = 0;
    /// The window's handlers: the user interface is to be updated (OnUpdateUI), the file changed
    /// (OnFileChange), the view is to be redrawn as modified (OnRedraw, the map's OnApplySettings).
    virtual void SetCallbacks(std::function<void()> /*UpdateUI*/, std::function<void()> /*FileChanged*/,
                              std::function<void()> /*Redraw*/) {}
    /// Shows or hides the project's mini map; false when the project has none.
    virtual bool ToggleMinimap() { return false; }
    /// Draws the current view on a paper canvas (sheet units 1/10 mm).
    virtual void DrawGDI(TCanvas& /*Canvas*/) {}
    /// Refreshes the embedded objects after the program was activated.
    virtual void RefreshOLEItems() = 0;

    // --- pages and page setup of the current view (the status bar's links) ---
    /// The page-setup text with its links "PageSetup", "Portrait" and "Landscape"; empty without a
    /// page setup.
    virtual QString PageSetupText() const { return {}; }
    /// The current page and the page count of the paged views (log sheet, legend); 1 elsewhere.
    virtual int PageNo() const { return 1; }
    virtual int NumPages() const { return 1; }
    virtual void NextPage() {}
    virtual void PrevPage() {}
    /// The orientation of the current page setup; false without one.
    virtual bool SetPagePortrait() { return false; }
    virtual bool SetPageLandscape() { return false; }
    /// The page-setup dialog of the current page setup; true when it changed something.
    virtual bool PageSetupExecute() { return false; }
    /// The grid width (1/10 mm) of the current drawing sheet when it uses its grid; 0 for none.
    virtual int32_t GridWidth() const { return 0; }

    /// The boreholes of the current cross-section (checked, in their order), then the project's other
    /// boreholes (unchecked); whether the section is a projected one.
    virtual QList<TSectionEntry> SectionBoreholes() const { return {}; }
    virtual bool SectionIsProjected() const { return false; }

    // --- selection (what the enable rules and the property inspector need) ---
    /// The active borehole has a marked layer / a marked item other than the levelling staff; the
    /// drawing sheet's current item is a free text or an embedded object.
    virtual bool HasMarkedLayer() const { return false; }
    virtual bool HasMarkedItem() const { return false; }
    virtual bool DrawingItemIsTextOrOLE() const { return false; }
    /// The object of the current view under a screen point (DIP; Transform maps the sheet to the
    /// screen); null over nothing.
    virtual TObject* HitTest(TD2DPoint2F /*ScreenDIP*/, const TD2DMatrix3x2F& /*Transform*/) {
        return nullptr;
    }
    /// Marks the object made by HitTest as the current view's selection; true when the selection
    /// changed.
    virtual bool Activate(TObject* /*Object*/) { return false; }
    /// Fills the property inspector with what the current view shows: the selected item of the
    /// borehole or the well sketch, the current cross-section, the site map or the current drawing
    /// sheet; false when there is nothing it can show.
    virtual bool SetupPanel(TInspectorBar& /*Bar*/) { return false; }
    /// In the site map the inspector shows the borehole selected on the map (its properties) instead
    /// of the map's own panels; a change of view ends it.
    virtual void SetMapShowsProfil(bool /*Value*/) {}
    virtual bool MapShowsProfil() const { return false; }
    /// Reads the edited inspector back into the object it shows.
    virtual void ReadPanel(TInspectorBar& /*Bar*/) {}
    /// The inspector no longer shows anything: ReadPanel and PanelButton do nothing until the next
    /// SetupPanel.
    virtual void ForgetPanel() {}
    /// A button of the property inspector was pressed; true when the document changed.
    virtual bool PanelButton(TInspectorItem& /*Item*/) { return false; }
    /// Run by the borehole's button "Stratigraphiedatei" (set by the window); true when it changed.
    std::function<bool()> OnSelectStratFile;
    // --- the project's own dialogs and the active borehole's stratigraphy file ---
    /// The title block's dialog; 1 when it changed something, 2 otherwise.
    virtual int EditTitleBlock() { return 2; }
    /// The project's properties dialog; 1 after OK, 2 otherwise.
    virtual int EditProperties() { return 2; }
    /// A left click at World (1/10 mm on the sheet) on the title block opens its dialog; on the layer
    /// log sheet in the ISO 22475 form a click into the company field of the head opens the company
    /// dialog. The dialog's result (1 changed, 2 not); -1 when the point is on neither.
    virtual int TitleBlockClick(TD2DPoint2F /*World*/) { return -1; }
    /// The active borehole's stratigraphy file (empty: the default one, or no borehole).
    virtual QString ActiveStratFile() const { return {}; }
    /// Gives the active borehole the stratigraphy file and loads it into the cache; false without a
    /// borehole.
    virtual bool SetActiveStratFile(const QString& /*FileName*/) { return false; }
    // --- the layer table of the active borehole (vmTable) ---
    /// The borehole's layers as table rows (ToGrid): row 0 empty (the headings), row i + 1 layer i.
    /// Empty without an active borehole.
    virtual QList<QStringList> LayerRows() const { return {}; }
    /// Layer Index reads the row back (FromStrings); with GenerateGraphic it also builds its pattern
    /// from the description in column 2. False when there is no such layer.
    virtual bool LayerFromRow(int /*Index*/, const QStringList& /*Row*/, bool /*GenerateGraphic*/) {
        return false;
    }
    /// The active borehole appends a layer (AddLayer) and gives its row; empty without a borehole.
    virtual QStringList AddLayer() { return {}; }
    /// Frees layer Index of the active borehole.
    virtual void DeleteLayer(int /*Index*/) {}
    /// An import is about to replace the active borehole's layers: true when there is a borehole. The
    /// import keeps the old layers itself when it is applied (ImportLayers), so nothing changes here.
    virtual bool SetAsideLayers() { return false; }
    /// After an import that failed: a failed import changed nothing, so there is nothing to bring
    /// back; false.
    virtual bool RestoreSetAsideLayers() { return false; }
    /// Replaces the active borehole's layers by the checked rows (the columns of the layer table) as
    /// one import step of the project (TProject::ApplyImport), which "Rückgängig" takes back; false
    /// without a borehole, or when Progress (told the layers made of all, now and then) answered false:
    /// then nothing changed.
    virtual bool ImportLayers(const QList<QStringList>& /*Rows*/, bool /*GenerateGraphic*/,
                              const std::function<bool(qsizetype Done, qsizetype Total)>& /*Progress*/) {
        return false;
    }

    /// Writes the project to FileName (in the layer table the active borehole re-sorts its layers
    /// first). False when nothing was written; the error has been shown.
    virtual bool Save(const QString& FileName) = 0;
    /// The site map takes the picture file as its background and georeferences it; false when the
    /// file could not be taken.
    virtual bool OpenMapImage(const QString& /*FileName*/) { return false; }
    /// The project document itself; null for a stand-in.
    virtual TProject* Document() { return nullptr; }
};

struct TProjectFactory {
    /// Reads a project file; raises or returns null when it cannot be read.
    std::function<std::unique_ptr<IOpenProject>(const QString& FileName)> Read;
    /// A new project with one borehole.
    std::function<std::unique_ptr<IOpenProject>()> Create;
};

/// Installs a stand-in for the project document; what it leaves unset (an empty factory: everything)
/// is the program's project document again.
void SetProjectFactory(TProjectFactory Factory);

/// Reads a project file. A file the reader refuses (no project, a newer version, damaged): its
/// message and null.
std::unique_ptr<IOpenProject> ReadProjectFile(const QString& FileName);
/// The bytes a save writes of Project into its file.
QByteArray ProjectBytes(TProject& Project);
/// The project document from the bytes ProjectBytes gave: the project as it was at an earlier step;
/// Folder is the project's folder. Null when they cannot be read.
std::unique_ptr<IOpenProject> ReadProjectBytes(const QByteArray& Bytes, const QString& Folder);
/// A new project, "Neues Projekt", with one new borehole that is active.
std::unique_ptr<IOpenProject> CreateNewProject();

} // namespace kv::app
