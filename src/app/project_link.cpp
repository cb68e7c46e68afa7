/*
 * Puts a TProject behind the IOpenProject interface through which the window draws, hit-tests,
 * edits and saves, and builds such wrappers from a file, from bytes in memory or from nothing. The
 * inspector takes the longest path: SetupPanel chooses the object to show from the view mode and
 * stores two closures, one that reads the panel back and one that runs its buttons. ReadPanel and
 * PanelButton later run what was stored. The closures keep raw pointers into the project, so they
 * are valid only as long as the objects they were made for.
 */
#include "app/project_link.h"

#include "app/commands/diagram_commands.h"
#include "app/view_rules.h"
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/documents/legend.h"
#include "core/documents/title_block.h"
#include "core/logsymbols/free_text.h"
#include "core/logsymbols/ole_item.h"
#include "core/foundation/damaged_file.h"
#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/page_setup.h"
#include "core/project/drawing_sheet.h"
#include "core/project/map_transform.h"
#include "core/project/polylines.h"
#include "core/project/project.h"
#include "core/project/projected_cross_section.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/inspector.h"
#include "platform/ui/message_service.h"

#include <QByteArray>
#include <vector>

namespace kv::app {

namespace {
// The one factory shared by this code. As a function-local static it is built on first use, so
// SetProjectFactory may be called at any point of the start-up.
TProjectFactory& factory() {
    static TProjectFactory f;
    return f;
}
} // namespace

// Replaces both functions at once. Either may be left empty: ReadProjectFile and CreateNewProject
// then fall back to the built-in reader or creator, so passing an empty factory restores the
// defaults.
void SetProjectFactory(TProjectFactory Factory) {
    factory() = std::move(Factory);
}

namespace {
/// The program's project document behind the window's interface.
class TProjectDocument : public IOpenProject {
public:
    // Takes ownership. Project must not be null, because the methods below use FProject without a
    // check.
    explicit TProjectDocument(std::unique_ptr<TProject> Project) : FProject(std::move(Project)) {}
    TProject* Document() const override { return FProject.get(); }
    QString ProjectName() const override { return FProject->Name(); }
    TViewMode ViewMode() const override { return FProject->ViewMode(); }
    // The layers are re-sorted after each switch, and the map's inspector goes back to the map
    // itself: a borehole selected there is shown again only after another SetMapShowsProfil(true).
    void SetViewMode(TViewMode Value) override {
        FProject->SetViewMode(Value);
        if (TProfil* p = FProject->Activ()) p->ResortLayers();
        FMapShowsProfil = false;
    }
    void SetMapShowsProfil(bool Value) override { FMapShowsProfil = Value; }
    bool MapShowsProfil() const override { return FMapShowsProfil; }
    TSize Sheet() const override {
        const TPoint s = FProject->Sheet();
        return {s.X, s.Y};
    }
    TRect Margin() const override { return FProject->Margin(); }
    bool HasActiveBorehole() const override { return FProject->Activ() != nullptr; }
    QString ActiveBoreholeName() const override { return FProject->Activ() ? FProject->Activ()->Name() : QString(); }
    void DrawD2D(TDirect2DCanvas& Canvas) override { FProject->Draw(Canvas); }
    void DrawGDI(TCanvas& Canvas) override { FProject->Draw(Canvas); }
    void RefreshOLEItems() override { FProject->RefreshOLEItems(); }
    // The callbacks are copied into the project's handlers, and an empty one is simply not called.
    // Map and Legend get the same Redraw as the project, but only the objects present at the time
    // of the call are wired; one created later needs another call.
    void SetCallbacks(std::function<void()> UpdateUI, std::function<void()> FileChanged,
                      std::function<void()> Redraw) override {
        FProject->SetOnUpdateUI([UpdateUI](TObject*) {
            if (UpdateUI) UpdateUI();
        });
        FProject->OnFileChange = [FileChanged](TObject*) {
            if (FileChanged) FileChanged();
        };
        FProject->OnRedraw = [Redraw](TObject*) {
            if (Redraw) Redraw();
        };
        if (FProject->Map)
            FProject->Map->OnApplySettings = [Redraw](TObject*) {
                if (Redraw) Redraw();
            };
        if (FProject->Legend)
            FProject->Legend->OnRedraw = [Redraw](TObject*) {
                if (Redraw) Redraw();
            };
    }

    QString PageSetupText() const override { return FProject->PageSetupText(); }
    int PageNo() const override { return FProject->GetPageNo(); }
    int NumPages() const override { return FProject->GetNumPages(); }
    void NextPage() override { FProject->NextPage(); }
    void PrevPage() override { FProject->PrevPage(); }
    bool SetPagePortrait() override { return FProject->SetPagePortrait(); }
    bool SetPageLandscape() override { return FProject->SetPageLandscape(); }
    bool PageSetupExecute() override { return FProject->PageSetupExecute(); }
    // 0 stands for "no grid": no drawing, a grid that is switched off, or a width that is not
    // positive.
    int32_t GridWidth() const override {
        const TDrawing* d = FProject->Drawing();
        return d && d->UseGrid() && d->GridWidth() > 0 ? d->GridWidth() : 0;
    }

    bool HasMarkedLayer() const override {
        TProfil* p = FProject->Activ();
        if (!p) return false;
        for (int32_t i = 0; i < p->NumLayers(); ++i)
            if (p->Layer(i)->Marked()) return true;
        return false;
    }
    bool HasMarkedItem() const override {
        TProfil* p = FProject->Activ();
        if (!p) return false;
        // A marked staff does not count as a marked item. Null is accepted, so an empty selection
        // can be passed in directly.
        auto marked = [](const TDrawItem* Item) {
            return Item && Item->Marked() && Item->ClassName() != QLatin1String("TStadiaRod");
        };
        // the item selected in the current view: the log's or the well sketch's
        if (marked(p->ActivItem()) || marked(p->MarkedItem())) return true;
        if (TMySortList* symbols = p->SpSymbols())
            for (int32_t i = 0; i < symbols->Count(); ++i)
                if (marked(symbols->DrawItem(i))) return true;
        return false;
    }
    bool DrawingItemIsTextOrOLE() const override {
        const TDrawing* d = FProject->Drawing();
        const TDrawItem* item = d ? d->CurItem : nullptr;
        if (!item) return false;
        // The exact class name decides here, not the inheritance: an object reporting another name
        // is not recognised, even if its class derives from one of these two.
        const QString n = item->ClassName();
        return n == QLatin1String("TFreeText") || n == QLatin1String("TOLEItem");
    }

    // Answers null in the views without a column as well as for a miss. The result of D2IsHit
    // itself is not used; the object comes back through hit, which therefore starts as null.
    TObject* HitTest(TD2DPoint2F ScreenDIP, const TD2DMatrix3x2F& Transform) override {
        TAbstractProfil* column = viewColumn();
        if (!column) return nullptr;
        TObject* hit = nullptr;
        column->D2IsHit(ScreenDIP, Transform, hit);
        return hit;
    }
    bool Activate(TObject* Object) override {
        TAbstractProfil* column = viewColumn();
        return column && Object && column->ActivateObject(Object);
    }
    // Both closures are cleared first, so a panel shown earlier cannot be read back or have its
    // buttons run once this returns false. True means that Bar has been filled and FReadPanel
    // belongs to it.
    bool SetupPanel(TInspectorBar& Bar) override {
        FReadPanel = nullptr;
        FPanelButton = nullptr;
        switch (FProject->ViewMode()) {
        case vmProfil:
        case vmVerzeichnis:
        case vmAusbau: {
            // the log sheet lists the active borehole's layers: the selected layer, else the borehole
            TAbstractProfil* column =
                FProject->ViewMode() == vmVerzeichnis ? FProject->Activ() : viewColumn();
            TDrawItem* item = column ? column->ActivItem() : nullptr;
            if (!item && column && FProject->ViewMode() == vmAusbau) {
                // nothing selected: the well sketch itself (its staff's button is the staff's own)
                column->SetupPanel(&Bar, false);
                // No button closure is set here. The staff's button still works because
                // PanelButton tests for a staff before it asks FPanelButton.
                FReadPanel = [column](TInspectorBar& B) { column->ReadPanel(&B); };
                return true;
            }
            if (!item && column) {
                // nothing selected: the borehole itself
                setupBorehole(FProject->Activ(), Bar);
                return true;
            }
            // Reached without an item only when there is no column either, for instance in a
            // project without an active borehole.
            if (!item) return false;
            item->SetupPanel(&Bar);
            FReadPanel = [column, item](TInspectorBar& B) {
                // The values have to be read into the item before anything is sorted, since the
                // new position follows from the depth just typed.
                item->ReadPanel(&B);
                // a changed depth moves the item among the others: a well element in its list (a
                // filling re-chains the fillings below it), a layer or a symbol beside the log
                if (auto* well = dynamic_cast<TAusbau*>(column)) {
                    // The sketch is told which item changed, while the other columns are sorted as
                    // a whole.
                    well->AfterItemEdit(item);
                } else {
                    column->ResortLayers();
                    if (auto* borehole = dynamic_cast<TProfil*>(column); borehole && borehole->SpSymbols())
                        borehole->SpSymbols()->Resort();
                }
                // Comes last for either kind of column, when the order of the items is settled.
                column->UpdateItems();
            };
            // a button of the item's panel: the diagrams' own, else the item's Edit
            FPanelButton = [this, item, &Bar](TInspectorItem& I) {
                // DiagramPanelButton reports through handled whether the button was one of its
                // own; only then does its result count, otherwise the item's Edit runs. The
                // closure refers to Bar itself, so the bar has to outlive it or ForgetPanel has to
                // be called first.
                bool handled = false;
                const bool changed = DiagramPanelButton(*item, Bar, I, FProject->OnRedraw, handled);
                return handled ? changed : item->Edit() == EditChanged;
            };
            return true;
        }
        case vmSchnitt:
        case vmDrawing: {
            // The cast to the common base gives both branches of the conditional one type.
            TBaseDrawing* page = FProject->ViewMode() == vmSchnitt
                                     ? static_cast<TBaseDrawing*>(FProject->Schnitt())
                                     : FProject->Drawing();
            if (!page) return false;
            // the page's current item with panels of its own (a free text, a strata line, a soil body,
            // an embedded object) shows them; otherwise the page its own
            if (TDrawItem* item = pageItemWithPanels(page)) {
                item->SetupPanel(&Bar);
                FReadPanel = [item](TInspectorBar& B) { item->ReadPanel(&B); };
                // The button's tag is not looked at: whichever button of this panel is pressed,
                // the item's Edit runs.
                FPanelButton = [item](TInspectorItem&) { return item->Edit() == EditChanged; };
                return true;
            }
            page->SetupPanel(&Bar);
            FReadPanel = [page](TInspectorBar& B) { page->ReadPanel(&B); };
            // a button of an item's panel ("Punkte..." of a line) runs the item's own dialog
            FPanelButton = [](TInspectorItem& I) {
                // The static_cast checks nothing, so whatever a panel stores in Object must really
                // be a TObject. The dynamic_cast then sorts out null and objects that are no
                // TDrawItem, and for these the answer is "nothing changed".
                auto* item = dynamic_cast<TDrawItem*>(static_cast<TObject*>(I.Object));
                return item && item->Edit() == EditChanged;
            };
            return true;
        }
        case vmLegende: {
            TLegend* legend = FProject->Legend.get();
            if (!legend) return false;
            legend->SetupPanel(&Bar);
            FReadPanel = [legend](TInspectorBar& B) { legend->ReadPanel(&B); };
            FPanelButton = [legend](TInspectorItem& I) {
                // Only a confirmed change in the symbol selection counts as a change of the
                // document. Saving the defaults falls through to false, so the project is not
                // reported as changed by it.
                if (I.Tag == TLegend::SelectSymbolsTag) return legend->ExecPropertiesDlg() == EditChanged;
                if (I.Tag == TLegend::SaveStratigraphyTag) legend->SaveStratigraphyDefaults();
                return false;
            };
            return true;
        }
        case vmKarte: {
            TMap* map = FProject->Map.get();
            if (!map) return false;
            // the properties of the borehole selected on the map (it is the active one)
            if (TProfil* selected = map->SelectedProfil;
                FMapShowsProfil && selected && FProject->IndexOf(selected) >= 0) {
                // By now the selected borehole has been looked up in the project with IndexOf, so
                // a pointer the project does not know is not shown.
                setupBorehole(selected, Bar);
                return true;
            }
            // Also reached when the flag was set but the selection was empty or unknown. Clearing
            // it keeps MapShowsProfil in step with what the inspector really shows.
            FMapShowsProfil = false;
            map->SetupPanel(Bar, true);
            FReadPanel = [map](TInspectorBar& B) { map->ReadPanel(B); };
            FPanelButton = [map, &Bar](TInspectorItem& I) {
                switch (TMap::PanelButtonTag(Bar, &I)) {
                case TMap::ButtonGeoreference:
                    return map->EditGeoreference();
                case TMap::ButtonSaveDefaults:
                    // The settings are stored outside the document, hence the false below.
                    map->SaveToReg();
                    return false;
                default:
                    return false;
                }
            };
            return true;
        }
        default:
            return false;
        }
    }
    void ReadPanel(TInspectorBar& Bar) override {
        if (FReadPanel) FReadPanel(Bar);
    }
    // To be called before an object shown in the inspector is destroyed, or before the bar goes:
    // the closures would otherwise follow dangling pointers at the next ReadPanel or PanelButton.
    void ForgetPanel() override {
        FReadPanel = nullptr;
        FPanelButton = nullptr;
    }
    bool PanelButton(TInspectorItem& Item) override {
        // the staff's button edits the staff
        if (auto* staff = dynamic_cast<TStadiaRod*>(static_cast<TObject*>(Item.Object)))
            return staff->Edit() == EditChanged;
        return FPanelButton && FPanelButton(Item);
    }

    int EditTitleBlock() override { return FProject->Kopf() ? FProject->Kopf()->Edit() : EditNothingDone; }
    int EditProperties() override { return FProject->Edit(); }
    // -1 means that the click did not concern the title block; any other value is the result of
    // the dialog that was opened. World is rounded to whole sheet units before it is compared.
    int TitleBlockClick(TD2DPoint2F World) override {
        TKopf* kopf = FProject->Kopf();
        if (!kopf) return -1;
        const TPoint p{Round32(World.x), Round32(World.y)};
        switch (FProject->ViewMode()) {
        case vmVerzeichnis: {
            if (LayerListStyle != 3) return -1;
            const TRect m = FProject->Margin();
            // The field is a fixed rectangle measured from the margin's top left corner, edges
            // included. With Left = 100 and Top = 50 it takes x from 110 to 900 and y from 60 to
            // 130.
            if (p.X < m.Left + 10 || p.X > m.Left + 800 || p.Y < m.Top + 10 || p.Y > m.Top + 80) return -1;
            return kopf->EditISOCompany();
        }
        case vmTable:
            return -1;
        default:
            return kopf->IsHit(p) ? kopf->Edit() : -1;
        }
    }
    QString ActiveStratFile() const override {
        TProfil* p = FProject->Activ();
        return p ? p->StratigraphieDatei() : QString();
    }
    bool SetActiveStratFile(const QString& FileName) override {
        TProfil* p = FProject->Activ();
        if (!p) return false;
        p->SetStratigraphieDatei(FileName);
        // The file name is already set on the borehole at this point. StratFiles may be null, and
        // the method still answers true, since false only says that no borehole is active.
        if (StratFiles) StratFiles->GetStratalist(FileName);
        return true;
    }

    // The result tells whether there is a minimap to switch, not whether it is visible now.
    bool ToggleMinimap() override {
        TMiniMap* m = FProject->Minimap();
        if (!m) return false;
        m->SetVisible(!m->Visible());
        return true;
    }
    QList<TSectionEntry> SectionBoreholes() const override {
        TCheckListItems items;
        FProject->FillSchnittListe(&items);
        QList<TSectionEntry> list;
        for (const TCheckListItem& i : items)
            list.append({i.Caption, i.Checked, i.Object});
        return list;
    }
    bool SectionIsProjected() const override {
        // A null section fails the cast too and so counts as not projected.
        return dynamic_cast<const TProjectedCrossSection*>(FProject->Schnitt()) != nullptr;
    }

    QList<QStringList> LayerRows() const override {
        QList<QStringList> rows;
        if (const TProfil* p = FProject->Activ()) p->ToGrid(&rows);
        return rows;
    }
    // Writes one table row into the layer at Index and does not call ResortLayers, so the row
    // numbers of the table go on matching the layers while it is edited; Save does the sorting.
    bool LayerFromRow(int Index, const QStringList& Row, bool GenerateGraphic) override {
        TProfil* p = FProject->Activ();
        if (!p || Index < 0 || Index >= p->NumLayers()) return false;
        TLayer* l = p->Layer(Index);
        if (!l) return false;
        l->FromStrings(&Row);
        // Cell 2 is the text the graphic is made from. value() gives an empty string for a shorter
        // row, so a row of two cells does not read past its end.
        if (GenerateGraphic) l->TextToGraphic(Row.value(2));
        return true;
    }
    QStringList AddLayer() override {
        TProfil* p = FProject->Activ();
        if (!p) return {};
        p->AddLayer();
        QStringList row;
        // The new layer is fetched through ActivItem, which relies on AddLayer leaving it
        // selected. If the active item is no TLayer, the returned row is empty.
        if (const auto* l = dynamic_cast<const TLayer*>(p->ActivItem())) l->ToStrings(&row);
        return row;
    }
    void DeleteLayer(int Index) override {
        TProfil* p = FProject->Activ();
        // An index outside the list, or no active borehole, leaves everything as it is.
        if (p && Index >= 0 && Index < p->NumLayers()) p->DeleteLayer(Index);
    }
    bool SetAsideLayers() override { return FProject->Activ() != nullptr; }
    bool RestoreSetAsideLayers() override { return false; }
    bool ImportLayers(const QList<QStringList>& Rows, bool GenerateGraphic,
                      const std::function<bool(qsizetype, qsizetype)>& Progress) override {
        TProfil* p = FProject->Activ();
        if (!p) return false;
        TProjectImport import;
        import.LayersOf = p;
        import.LayerRows = Rows;
        import.GenerateGraphic = GenerateGraphic;
        import.Progress = Progress;
        // LayersOf directs the import to the active borehole alone; the fields not set above keep
        // their defaults. The import is moved, so it must not be used after this call.
        return FProject->ApplyImport(std::move(import));
    }

    bool Save(const QString& FileName) override {
        if (FileName.isEmpty()) return false;
        // Rows edited in the table may have left the layers out of order, so they are sorted
        // before they are written.
        if (FProject->ViewMode() == vmTable)
            if (TProfil* p = FProject->Activ()) p->ResortLayers();
        // A failure ends in an error box and false, so the caller need not report it again. The
        // sorting above is not undone.
        try {
            FProject->SaveToStream(FileName);
            return true;
        } catch (const Exception& e) {
            ShowError(ReasonText(e));
        } catch (const std::exception& e) {
            ShowError(ReasonText(e));
        }
        return false;
    }
    bool OpenMapImage(const QString& FileName) override {
        return FProject->Map && FProject->Map->OpenMapImage(FileName);
    }
    TProject* Document() override { return FProject.get(); }

private:
    /// The inspector shows the borehole's own panels; its buttons select its stratigraphy file or
    /// transfer a group of its settings to every borehole.
    void setupBorehole(TProfil* Borehole, TInspectorBar& Bar) {
        // Borehole must not be null. The closure below keeps the pointer, so it has to be dropped
        // before the borehole is deleted.
        Borehole->SetupPanel(&Bar, false);
        FReadPanel = [Borehole](TInspectorBar& B) { Borehole->ReadPanel(&B); };
        FPanelButton = [this](TInspectorItem& I) {
            // An unset handler counts as "nothing changed". The tags not singled out in this
            // closure end in the transfer to all boreholes, so a new button of another kind needs
            // its own branch ahead of the question.
            if (I.Tag == paSelectStratFile) return OnSelectStratFile && OnSelectStratFile();
            // "Als Vorgabe speichern": the group becomes the defaults of new boreholes; no borehole
            // and nothing of the project changes
            const auto action = static_cast<TProfilActionPanel>(I.Tag);
            if (action == paDefaultDarstellung || action == paSaveStratigraphie || action == paSaveBeschreibung) {
                FProject->TransferSettings(action);
                return false;
            }
            // the group of settings is overwritten in every borehole: only when the user agrees
            if (AskQuestion(QStringLiteral("Diese Einstellungen werden auf alle Bohrungen des Projekts "
                                           "übertragen. Fortsetzen?")) != mrYes)
                return false;
            FProject->TransferSettings(action);
            return true;
        };
    }

    /// The current item of a section or drawing sheet when it fills the inspector itself; null for
    /// none and for the lines whose panel is the plain item's (polylines, polygons).
    static TDrawItem* pageItemWithPanels(TBaseDrawing* Page) {
        TDrawItem* item = Page ? Page->CurItem : nullptr;
        // A dynamic_cast of null gives null, so a page without a current item falls through to the
        // null result.
        if (dynamic_cast<TFreeText*>(item) || dynamic_cast<TRealPolyLine*>(item) ||
            dynamic_cast<TSoilPolygon*>(item) || dynamic_cast<TOLEItem*>(item))
            return item;
        return nullptr;
    }

    /// The column the current view shows and selects in: the active borehole in the borehole view, its
    /// well sketch in the well view; null in the other views.
    TAbstractProfil* viewColumn() const {
        // The log sheet gets null here although it shows the active borehole's layers; SetupPanel
        // handles that view itself, while HitTest and Activate find nothing in it. In the well
        // view the result is whatever Ausbau() returns, so callers test for null.
        TProfil* p = FProject->Activ();
        if (!p) return nullptr;
        if (FProject->ViewMode() == vmProfil) return p;
        if (FProject->ViewMode() == vmAusbau) return p->Ausbau();
        return nullptr;
    }

    // Declared before the closures and therefore destroyed after them, so the objects they point
    // to outlive them when the document is closed.
    std::unique_ptr<TProject> FProject;
    /// The site map's inspector shows the borehole selected on the map.
    bool FMapShowsProfil = false;
    /// Reads the inspector back into the object SetupPanel showed.
    std::function<void(TInspectorBar&)> FReadPanel;
    /// Runs a button of the panel SetupPanel showed; true when the document changed.
    std::function<bool(TInspectorItem&)> FPanelButton;
};

// Both the status and the project are tested, so the wrapper never receives a null project. A null
// result has already been explained to the user.
std::unique_ptr<IOpenProject> readProjectDocument(const QString& FileName) {
    TProjectOpenResult r = TProject::Open(FileName);
    if (r.Status != lsOk || !r.Project) {
        ShowError(r.Message);
        return nullptr;
    }
    return std::make_unique<TProjectDocument>(std::move(r.Project));
}

std::unique_ptr<IOpenProject> newProjectDocument() {
    auto project = std::make_unique<TProject>();
    project->SetName(QStringLiteral("Neues Projekt"));
    // A new project starts with one borehole instead of an empty list.
    project->CreateNewBoreHole();
    return std::make_unique<TProjectDocument>(std::move(project));
}

} // namespace

// Exceptions from the replaced reader and from the built-in one are handled alike: an error box,
// then null.
std::unique_ptr<IOpenProject> ReadProjectFile(const QString& FileName) {
    try {
        return factory().Read ? factory().Read(FileName) : readProjectDocument(FileName);
    } catch (const Exception& e) {
        ShowError(ReasonText(e));
    } catch (const std::exception& e) {
        ShowError(ReasonText(e));
    }
    return nullptr;
}

QByteArray ProjectBytes(TProject& Project) {
    // what TProject::SaveToStream writes into the file: the header, then the project
    FileVersionMajor = static_cast<uint16_t>(CurrentFileVersion() & 0xFFFF);
    // The version holds the major number in its low 16 bits and the minor number in its high 16
    // bits: 0x00020005 would give major 5 and minor 2. Both are set before WriteData runs and stay
    // set afterwards.
    FileVersionMinor = static_cast<uint16_t>(CurrentFileVersion() >> 16);
    TMemoryStream ms;
    ms.WriteBuffer(ProjectFileMagic.constData(), ProjectFileMagic.size());
    ms.WriteUInt32(CurrentFileVersion());
    Project.WriteData(ms);
    // Copies the data, because the stream's buffer is gone when the function returns.
    return QByteArray(reinterpret_cast<const char*>(ms.Memory()), static_cast<qsizetype>(ms.Size()));
}

// Counterpart of ProjectBytes. Unlike ReadProjectFile it shows no error box: a null result is the
// only sign that the bytes could not be read.
std::unique_ptr<IOpenProject> ReadProjectBytes(const QByteArray& Bytes, const QString& Folder) {
    auto p = std::make_unique<TProject>();
    TMemoryStream m(std::vector<uint8_t>(Bytes.begin(), Bytes.end()));
    // Reset first, so that a failure recorded by an earlier read is not taken for one of this
    // read.
    ObjectReadFailure() = {};
    TProjectLoadStatus status = lsDamaged;
    try {
        status = p->LoadFromStream(m, Folder);
    } catch (const Exception&) {
        status = lsDamaged;
    }
    // the bytes were written here: nothing in them was held to a bound worth saying
    TakeHeldNotes();
    if (status != lsOk) return nullptr;
    // Many queries of the wrapper answer empty or false without an active borehole, so the first
    // one is activated. A project without boreholes is still returned, with none active.
    if (p->Count() > 0) p->SetActiv(p->Profil(0));
    return std::make_unique<TProjectDocument>(std::move(p));
}

// Nothing is caught here, in contrast to ReadProjectFile: an exception during creation reaches the
// caller.
std::unique_ptr<IOpenProject> CreateNewProject() {
    return factory().Create ? factory().Create() : newProjectDocument();
}

} // namespace kv::app
