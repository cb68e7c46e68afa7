#pragma once
// The project overview "Projektverwaltung": one row per borehole of the project with its coordinates,
// altitudes, final depth, date and enclosure, sortable by every column; copies, pastes, deletes and
// renames boreholes and copies the table as text.
//
// Sorting is a total order: in the number and date columns the rows without a number (or date) come
// first, ordered by their text, then the rows by value. After a delete the list is filled again, so
// that it always shows what the project holds (also the borehole the project makes when its last one
// was deleted).

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {
class TProfil;
class TProject;
} // namespace kv

namespace kv::gui {

/// The column captions of the overview.
QStringList OverviewColumnCaptions();
/// A number of the overview as the list shows and copies it: every column is metres (coordinates,
/// altitudes, depth), shown to the centimetre with the user's decimal separator.
QString OverviewNumber(double Value);

class TOverviewList : public QWidget {
    Q_OBJECT
public:
    explicit TOverviewList(TProject& Project, QWidget* Parent = nullptr);

    TProject& Project() const { return *fProject; }
    /// The list shows Value instead (the project brought back by undo), refilled.
    void SetProject(TProject& Value);

    /// The rows cleared and one row per borehole added in project order.
    void RefreshOverview();
    /// The status bar's file name.
    void SetFilename(const QString& Value);
    /// Sorts ascending by Column (0 to 10).
    void SortByColumn(int Column);
    /// The borehole of the selected row; null without one.
    TProfil* SelectedProfil() const;
    /// Selects the row of P.
    void SelectProfil(TProfil* P);

    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void CopyTableClick();
    /// The text CopyTableClick puts on the clipboard.
    QString TableText() const;
    void UpdateButtons();

    /// Run after the project changed (borehole added, deleted or renamed).
    std::function<void()> OnChanged;
    /// Run after a borehole was deleted, in place of OnChanged when set.
    std::function<void()> OnDeleted;
    /// Run after the window made a borehole the active one.
    std::function<void()> OnActiveChanged;

    QTreeWidget* HoleList = nullptr;
    QMenu* ListPopup = nullptr;
    QToolButton* CopyBtn = nullptr;
    QToolButton* PasteBtn = nullptr;
    QToolButton* BtnCopyTable = nullptr;
    QToolButton* BtnDelete = nullptr;
    QToolButton* BtnClose = nullptr;
    QLabel* StatusText = nullptr;
    QLabel* StatusCount = nullptr;

protected:
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void profilToListEntry(QTreeWidgetItem* Entry, TProfil* P);
    QTreeWidgetItem* addRow(TProfil* P);
    void editSelected();
    void itemRenamed(QTreeWidgetItem* Item, int Column);
    void changed();
    bool clipboardHasObject() const;

    TProject* fProject;
    bool fFilling = false;
};

} // namespace kv::gui
