#pragma once
// The dialog "Eigenschaften des Projekts": the project's head data printed by the title blocks and
// log sheets, and the project's two fonts. It edits a TProjectProperties (TProject::Edit fills it and
// takes it back after OK). With "Vorgabe" ticked, OK also stores the fonts, the author and the
// enclosure switch as the defaults of new projects and writes the settings; the tick stays for the
// program's run.

#include "core/project/project.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv::gui {

/// Registers the dialog as the editor of TProject.
void RegisterProjectPropertiesEditor();

class TEditProjectDlg : public QDialog {
    Q_OBJECT
public:
    TEditProjectDlg(TProjectProperties& Props, QWidget* Parent = nullptr);

    void MainFontBtnClick();
    void CaptionFontBtnClick();
    /// Replaces the font dialog (tests).
    std::function<bool(QFont& Font)> ChooseFont;

    QTabWidget* PageControl = nullptr;
    QLineEdit *NameEdit = nullptr, *ClientEdit = nullptr, *AzEdit = nullptr, *BerichtEdit = nullptr,
              *AnlageEdit = nullptr, *EditEncForm = nullptr, *EdtAusbauAppendix = nullptr,
              *BearbeiterEdit = nullptr, *DatumEdit = nullptr;
    QCheckBox* CBoxAusbauAppendix = nullptr;
    QLabel *ItemsLabel = nullptr, *CaptionLabel = nullptr;
    QPushButton *MainFontBtn = nullptr, *CaptionFontBtn = nullptr;
    QCheckBox* DefaultCB = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void accept() override;

private:
    TProjectProperties& FProps;
    QFont FMainFont, FCaptionFont;
};

} // namespace kv::gui
