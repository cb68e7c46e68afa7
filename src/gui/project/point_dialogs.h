#pragma once
// The dialogs of the points of a section's lines: "Eigenschaften des Punktes" edits one point
// (coordinates, label, water-level symbol, its hook on a borehole layer); "Punkte" edits the point
// list of a line on copies, which OK and "Übernehmen" give back to the line.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {
class TAbstractProfil;
class THookPoint;
class TRealPolygon;
} // namespace kv

namespace kv::gui {

class TDialogHookPoint : public QDialog {
    Q_OBJECT
public:
    explicit TDialogHookPoint(QWidget* Parent = nullptr);
    /// Shows the point: its position (a hooked one where it hangs, its height with the section's
    /// offset), name, water-level symbol and hook.
    void LoadPoint(const THookPoint& P);
    /// After OK: the dialog's values into the point. A released point keeps the shown position.
    void ApplyTo(THookPoint& P) const;
    /// "Lösen" / "Einhängen".
    void BtnHookClick();
    bool LayerHooked() const { return FLayerHooked; }

    QDoubleSpinBox *RzSEX = nullptr, *RzSEZ = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *LabelBorehole = nullptr, *LabelLayer = nullptr,
           *LabelWL = nullptr;
    QLineEdit* EditCaption = nullptr;
    QComboBox *ComboWaterlevel = nullptr, *CmbBoxLayer = nullptr;
    QGroupBox* GBHooked = nullptr;
    QCheckBox *CBHookTop = nullptr, *CBHookLeft = nullptr;
    QPushButton* BtnHook = nullptr;

    /// Runs the dialog on the point; the modal result (1 OK, 2 cancelled).
    static int Execute(THookPoint& P, QWidget* Parent = nullptr);

private:
    void showHookState();
    bool FLayerHooked = false;
    bool FWasHooked = false;
    double FZOffsetShown = 0;
    QString FBoreholename;
    TAbstractProfil* FProfil = nullptr;
};

class TDialogRealPolyline : public QDialog {
    Q_OBJECT
public:
    explicit TDialogRealPolyline(TRealPolygon& Line, QWidget* Parent = nullptr);
    ~TDialogRealPolyline() override;

    void BtnAddClick();
    void BtnDeleteClick();
    void BtnEditClick();
    void BtnUnhookClick();
    /// The entry at From moves to the place of the entry at To (what a drop in the list does).
    void MovePoint(int From, int To);
    /// OK and "Übernehmen": the line takes the list's points.
    void Apply();
    /// The copies in the order of the list.
    std::vector<THookPoint*> Points() const;

    QListWidget* LBPoints = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnDelete = nullptr, *BtnEdit = nullptr, *BtnUnhook = nullptr,
                *BtnApply = nullptr;
    /// Edits one copy; set to the point dialog (replaceable for tests).
    std::function<int(THookPoint&)> EditPoint;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void addEntry(THookPoint* Copy);
    THookPoint* copyOf(int Row) const;
    TRealPolygon& FLine;
    std::vector<std::unique_ptr<THookPoint>> FCopies;
};

/// Registers both dialogs as the editors of THookPoint and TRealPolygon.
void RegisterPointDialogs();

} // namespace kv::gui
