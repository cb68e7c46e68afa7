#pragma once
// The window "Bohrungen wiederherstellen" of the file rescue: the file's name, size and version, the
// places where boreholes were found with check boxes, and saving the checked ones as a new project.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kv {
class TFileRescue;
}

namespace kv::gui {

class TRescueForm : public QDialog {
    Q_OBJECT
public:
    explicit TRescueForm(TFileRescue& Rescue, QWidget* Parent = nullptr);

    /// "Alle Auswählen": every row checked.
    void CheckAll();
    /// "Speichern...": the message when nothing is checked; else the save dialog and the new file.
    void Save();

    /// The save dialog (filter "Koral Vist Datei|*.KVD"); returns the chosen file or empty. Unset: the
    /// file dialog. Tests set it.
    static std::function<QString(QWidget* Parent)> ChooseSaveFile;

    QLabel* LblFilename = nullptr;
    QLabel* LblFileSize = nullptr;
    QLabel* LblFileVersion = nullptr;
    QLabel* LblBoreholesNum = nullptr;
    QLabel* LblScanEnd = nullptr;
    QTreeWidget* LVBorehole = nullptr;
    QPushButton* BtnClose = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BtnSave = nullptr;

private:
    /// The check boxes into the rescue's rows.
    void readChecks();
    TFileRescue& fRescue;
};

/// Registers the window as the editor "TRescueForm" (TFileRescue::Edit).
void RegisterRescueEditor();

} // namespace kv::gui
