#pragma once
// The main window of Markwerk: one symbol library, its symbols grouped by kind; new, edit, copy,
// paste, reorder, regroup and delete symbols; open and save the library; the SEP table.
// Every command is a public operation, so tests drive the window without its event loop; the
// questions and messages go through the message service, the file choices through two hooks.

#include "core/foundation/symbols/symbol_library.h"

#include <QMainWindow>
#include <QTreeWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace kv::symed {

class TMainForm;
class TLanguageMenu;

/// The grouped report list of the symbols; drops a dragged symbol on another one.
class TSymbolListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TSymbolListView(TMainForm* Form);
    /// A drop at a point of the viewport: the selected symbol onto the symbol there (after the drag
    /// has ended); false beside the symbols.
    bool DropAt(QPoint Pos);

protected:
    void dragEnterEvent(QDragEnterEvent* E) override;
    void dragMoveEvent(QDragMoveEvent* E) override;
    void dropEvent(QDropEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;

private:
    TMainForm* FForm;
};

/// At start: the user's data folder gets the shipped files it does not hold yet, as the main program
/// does, so that a first start of the editor reads and writes the full SEP table too.
void InstallUserData();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    /// The name a library gets before it is saved.
    static constexpr const char* NewLibraryName = "NoName.SYB";

    /// Opens a library (isV97 false: the old 1.x layout with 16-bit counts). On failure the error is
    /// shown and the library shown before stays; on success the new one is unmodified.
    bool Open(const QString& AFilename, bool isV97);
    /// "Öffnen...": asks about unsaved changes, then lets the user choose the file and its layout.
    void OpenClick();
    /// "Neu": asks about unsaved changes, then shows a new, empty library.
    void NewLibraryClick();
    /// "Speichern": writes the library (through a temporary file); a library without a name is saved
    /// under a name the user chooses. False when nothing was written.
    bool Save();
    /// "Speichern unter...".
    bool SaveAs();
    /// Asks to save unsaved changes: true when the library may be dropped (saved, or No).
    bool QueryUnsaved();

    void NewSymbol();
    void EditProperties();
    void DeleteSymbol();
    void CopySymbol();
    void PasteSymbol();
    void CopyTable();
    void CreateSEPTable();
    /// The dragged symbol takes the kind of the target and moves to its place in the library.
    void DropSymbol(TSymbol* Dragged, TSymbol* Target);
    void UpdateMenuState();
    void ShowHelp(int Context);
    void ShowAbout();

    void RefreshSymbolList();
    TSymbol* SelectedSymbol() const;
    void SelectSymbol(const TSymbol* S);
    /// The list item of the symbol, or null.
    QTreeWidgetItem* ItemOf(const TSymbol* S) const;
    /// Highest number in the library plus one (at least 1).
    int32_t NextFreeID() const;

    TSymbolList* Symbollist() const { return FSymbollist.get(); }
    bool IsModified() const { return FIsModified; }
    const QString& FileName() const { return FName; }
    bool HasFileName() const { return FHasName; }

    /// File choices; empty functions show the file dialogs. OpenFile returns the file (empty: cancelled)
    /// and sets isV97 from the chosen layout; SaveFile gets the current name.
    std::function<QString(bool& isV97)> ChooseOpenFile;
    std::function<QString(const QString& Current)> ChooseSaveFile;

    QString pathToCHM;
    TSymbolListView* SymbolListView = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* BtnProp = nullptr;
    QMenu *FileMenu = nullptr, *EditMenu = nullptr, *SymbolMenu = nullptr, *HelpMenu = nullptr,
          *PopupMenu = nullptr, *LanguageSubMenu = nullptr;
    QAction *ActNew = nullptr, *ActOpen = nullptr, *ActSave = nullptr, *ActSaveAs = nullptr,
            *ActSEP = nullptr, *ActExit = nullptr;
    QAction *ActCopy = nullptr, *ActPaste = nullptr, *ActCopyTable = nullptr;
    QAction *ActSymbolNew = nullptr, *ActSymbolDelete = nullptr, *ActSymbolProps = nullptr;
    QAction *ActHelpContents = nullptr, *ActInfo = nullptr;
    QAction *PopupCopy = nullptr, *PopupPaste = nullptr;

protected:
    void closeEvent(QCloseEvent* E) override;
    void changeEvent(QEvent* E) override;

private:
    void createControls();
    void retranslateUi();
    void setCaption(const QString& Caption);
    bool writeLibrary();
    /// Gives S the next free number when another symbol of the library has its number, and says so.
    void ensureUniqueID(TSymbol* S);
    QString chooseOpenFile(bool& isV97);
    QString chooseSaveFile(const QString& Current);

    std::unique_ptr<TSymbolList> FSymbollist;
    bool FIsModified = false;
    QString FName;
    bool FHasName = false;
    bool FCaptionIsFile = false;
    std::unique_ptr<TLanguageMenu> FLanguages;
    QTreeWidgetItem* FGroups[7] = {};
};

} // namespace kv::symed
