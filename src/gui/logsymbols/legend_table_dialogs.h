#pragma once
// The property dialogs of the legend tables: the probing devices ("Eigenschaften
// Sondiergerätetabelle"), the soil groups and classes ("Eigenschaften der Bodengruppentabelle" /
// "Eigenschaften der Bodenklasse-Tabelle") and the grain sizes with the secondary shares
// ("Korngrößenbereich und Nebenanteile").
//
// OK takes the grids over through the table (which writes its data file first); when that write
// fails the error is shown, the dialog stays open and the table is unchanged. Cancel changes nothing.

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QTableWidget;

namespace kv {
class TRamTable;
class TSoilGroupTable;
class TSizeAndShare;
} // namespace kv

namespace kv::gui {

class TRamTableDlg : public QDialog {
    Q_OBJECT
public:
    TRamTableDlg(TRamTable& Table, QWidget* Parent = nullptr);
    /// 1 after OK, 2 after cancel.
    static int Execute(TRamTable& Table, QWidget* Parent = nullptr);

    QLineEdit* TitelEdit = nullptr;
    QTableWidget* TableGrid = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TRamTable& FTable;
};

class TSoilGrpDlg : public QDialog {
    Q_OBJECT
public:
    /// Captioned for the soil groups, or for the soil classes when the table is one.
    TSoilGrpDlg(TSoilGroupTable& Table, QWidget* Parent = nullptr);
    static int Execute(TSoilGroupTable& Table, QWidget* Parent = nullptr);

    QTableWidget* TableGrid = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TSoilGroupTable& FTable;
};

class TSizeAndShareDlg : public QDialog {
    Q_OBJECT
public:
    TSizeAndShareDlg(TSizeAndShare& Table, QWidget* Parent = nullptr);
    static int Execute(TSizeAndShare& Table, QWidget* Parent = nullptr);

    QLineEdit* SizeTitelEdit = nullptr;
    QLineEdit* ShareTitelEdit = nullptr;
    QTableWidget* SizeGrid = nullptr;
    QTableWidget* ShareGrid = nullptr;
    QDialogButtonBox* Buttons = nullptr;

public slots:
    void accept() override;

private:
    TSizeAndShare& FTable;
};

/// Registers the dialogs as the editors of "TRamTable", "TSoilGroupTable", "TSoilClassTable" and
/// "TSizeAndShare".
void RegisterLegendTableEditors();

} // namespace kv::gui
