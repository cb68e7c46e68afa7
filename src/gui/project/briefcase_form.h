#pragma once
// The field-book window ("Feldbuch"): lists the boreholes stored in the field book, takes selected
// ones over into the project, deletes them from the field book, accepts a borehole dragged from the
// navigator and rewrites the field book's copy of the symbol library.

#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QMimeData;
class QPushButton;
class QToolButton;

namespace kv {
class TSymbolList;
}

namespace kv::gui {

/// The MIME type of field-book rows being dragged: this program's drag key on the first line, the
/// field book's file on the second, then the rows' borehole keys, one a line.
inline const char* const BriefcaseRowsMime = "application/x-koralvist-feldbuch-bohrungen";
/// A key made at random when the program starts, which its own lists put into their drags: a drag
/// from another program cannot name it.
QByteArray BriefcaseDragKey();

/// Field-book rows being dragged.
struct TBriefcaseDrag {
    QString DatabaseName;
    std::vector<int32_t> IDs;
};
/// The rows a drag carries, each key once in the order first named; none when the data is not of
/// that type, not well formed, or names more keys (or is longer) than a drag of MaxRows rows can be.
std::optional<TBriefcaseDrag> BriefcaseDragData(const QMimeData* Data, size_t MaxRows);

/// The list of the field book: accepts a borehole dragged out of the navigator ("IBNav") of this
/// program, and no other drag; its rows are dragged as BriefcaseRowsMime.
class TBriefcaseList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBriefcaseList(QWidget* Parent = nullptr);
    /// True when Source is the navigator or lies inside it.
    static bool AcceptsSource(const QObject* Source);
    /// What a borehole entry of the navigator carries when it is dragged: the borehole's place in the
    /// project, valid in this program only. The caller owns the data (a drag takes it over).
    static QMimeData* BoreholeDragData(int BoreholeIndex);
    /// The borehole place a drag carries; -1 when it carries none of this program.
    static int DraggedBorehole(const QMimeData* Data);
    /// A borehole was dropped: its place in the project.
    std::function<void(int BoreholeIndex)> OnDropped;
    /// The field book the rows come from (named in the drag's data).
    std::function<QString()> DatabaseName;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& Items) const override;
    void dragEnterEvent(QDragEnterEvent* E) override;
    void dragMoveEvent(QDragMoveEvent* E) override;
    void dropEvent(QDropEvent* E) override;
};

class TBriefcaseForm : public QWidget {
    Q_OBJECT
public:
    /// The column of each field of a row.
    enum TColumn { colProject, colBorehole, colType, colDate, colEditor, colDevice };
    /// The row's borehole key (absent on a row without one).
    static constexpr int BoreholeIDRole = Qt::UserRole + 1;

    explicit TBriefcaseForm(QWidget* Parent = nullptr);

    QString DatabaseName;
    TSymbolList* SymbolLib = nullptr;
    /// "Übertragen": take the list's selected boreholes into the project.
    std::function<void(QTreeWidget* Source)> OnExportProfil;
    /// A borehole dropped from the navigator: write the project's borehole at BoreholeIndex.
    std::function<void(TBriefcaseForm* Sender, int BoreholeIndex)> OnImportProfil;
    /// The window switched from an Access field book to the program's own one (its file name).
    std::function<void(const QString& DatabaseName)> OnDatabaseChanged;

    QTreeWidget* List() const { return LVProfils; }
    QCheckBox* DeleteAfterTransfer() const { return CBDelete; }

    /// Enables "Übertragen" and "Löschen" when a row is selected.
    virtual void UpdateButtons();
    /// Fills the list from the field book; raises the field book's error.
    virtual void ReadFromDatabase();
    /// Deletes the selected rows' boreholes from the field book and removes the rows.
    virtual void DeleteBoreholes();
    /// The same for the rows of the given keys.
    void DeleteBoreholes(const std::vector<int32_t>& IDs);
    /// Rewrites the field book's table of layer symbols from SymbolLib.
    virtual void RefreshSymbolLib();
    /// The keys of the selected rows, in list order (rows without a key left out).
    std::vector<int32_t> SelectedIDs() const;
    /// The keys of all rows, in list order (rows without a key left out).
    std::vector<int32_t> ListedIDs() const;
    /// Sorts the rows ascending by the column.
    void SortByColumn(int Column);
    /// True when the field book is an Access file, which is read and never written.
    bool IsReadOnly() const;
    /// Says that nothing is written into the Access field book and offers the program's own field book
    /// beside it; true when the user took it (the window then shows it, created when missing).
    bool OfferOwnFieldBook();

    QAction* BtnExportProfil = nullptr;
    QAction* BtnDeleteProfils = nullptr;
    QAction* ActionRefreshView = nullptr;
    QAction* ActionRefreshLibrary = nullptr;

protected:
    void keyPressEvent(QKeyEvent* E) override;

private:
    void askAndDelete();
    void deleteRows(const std::vector<QTreeWidgetItem*>& Rows);
    void refreshView();
    TBriefcaseList* LVProfils = nullptr;
    QToolButton* BtnRefresh = nullptr;
    QCheckBox* CBDelete = nullptr;
    QPushButton* BtnClose = nullptr;
};

} // namespace kv::gui
