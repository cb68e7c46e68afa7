#pragma once
// The panels of the drawing-sheet view beside the sheet: "Darstellung" (name, enclosure, grid, grid
// width, levelling staffs) and the check lists "Bohrungen", "Ausbauskizzen" and "Profilschnitte",
// each with a menu "Alle auswählen", "Alle abwählen", "1-spaltig", "2-spaltig". The widget only shows
// and reports; the window's commands change the sheet.

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;

namespace kv::gui {

class TDrawingSheetPanels : public QWidget {
    Q_OBJECT
public:
    explicit TDrawingSheetPanels(QWidget* Parent = nullptr);

    QLineEdit *EdtDrawingName = nullptr, *EdtDrawingEnc = nullptr;
    QCheckBox *CBoxUseGrid = nullptr, *CBoxNoScaleBar = nullptr;
    QSpinBox* RzSpinGridWidth = nullptr;
    QListWidget *LBDrawingBoreholes = nullptr, *LBDrawingWells = nullptr, *LBDrawingCrossSections = nullptr;
    /// The three lists in this order.
    QListWidget* List(int Index) const;
    /// The menu of a list (its actions: select all, deselect all, one column, two columns).
    QMenu* ListMenu(int Index) const { return Index >= 0 && Index < 3 ? FMenus[Index] : nullptr; }

    /// Shows the values without reporting them.
    void ShowValues(const QString& Name, const QString& Enclosure, bool UseGrid, int GridWidthMM, bool NoScaleBar);
    /// Refills a list: one checkable entry per name, checked as given; no report.
    void FillList(int Index, const QStringList& Names, const QList<bool>& Checked);
    /// Sets a list to one or two columns.
    void SetColumns(int Index, int Columns);
    int Columns(int Index) const;

    // --- reports (set by the window) ---
    std::function<void(const QString&)> OnNameChanged, OnEnclosureChanged;
    std::function<void(bool)> OnUseGrid, OnNoScaleBar;
    std::function<void(int)> OnGridWidth;
    /// An entry of list Index was checked or unchecked by the user.
    std::function<void(int Index, int Row, bool Checked)> OnCheck;
    /// "Alle auswählen" / "Alle abwählen" of list Index.
    std::function<void(int Index, bool Checked)> OnCheckAll;

private:
    QMenu* FMenus[3] = {};
    bool FFilling = false;
};

} // namespace kv::gui
