#pragma once
// The dialog "Koral Vist - Optionen": most program settings on five pages and the page setup of each
// printable view.
//
// The page setup is edited on working copies, one per view of the list "Ansichtsmodus"; they reach the
// settings only when the dialog is confirmed. On OK every field is checked before anything is taken:
// a scale, snap grid or line width that is no whole number is reported and the dialog stays open with
// nothing changed. A different symbol library file that exists is loaded and the window is told
// (OnSymbolLibChange); one that does not exist is reported and the library stays.
//
//   RegisterPreferencesEditor();   // TInitInfo::Edit then runs the dialog
//   if (InitInfo->Edit() == EditChanged) ...  // the settings are written

#include "core/foundation/kvd_types.h"

#include <QDialog>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace kv {
class TInitInfo;
}

namespace kv::gui {

class TColorButton;
class TFileNameEdit;

/// Registers the dialog as the editor of "TInitInfo".
void RegisterPreferencesEditor();

class TPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPreferencesDlg(QWidget* Parent = nullptr);
    ~TPreferencesDlg() override;

    /// Fills the dialog from the settings, shows it modally and on OK takes the values back; 1 after
    /// OK, 2 after cancel. Writing the settings is the caller's (TInitInfo::Edit).
    static int Execute(TInitInfo& Info, QWidget* Parent = nullptr);

    /// The controls from the settings variables and the view print settings of Info.
    void Fill(const TInitInfo& Info);
    /// Checks every field, then takes all values back; false (nothing taken, the error shown) when a
    /// number field holds no whole number.
    bool TakeBack(TInitInfo& Info);

    /// The working copy of the view selected in CBModeGroup; null when none is selected.
    TViewPrint* CurrentViewPrint() const;
    /// Shows the selected view's copy (selecting the first view when none is).
    void ShowViewPrint();

    QTabWidget* PageControl = nullptr;
    // "Darstellung"
    QCheckBox *OuterFrameCB = nullptr, *ColorPrintCB = nullptr, *StretchContainerCB = nullptr,
              *ShowStadiaRodCB = nullptr, *UseAltSymbolCB = nullptr;
    QLineEdit *ScaleEdit = nullptr, *RasterEdit = nullptr, *LineWidthEdit = nullptr;
    QComboBox* ComboColorSchema = nullptr;
    TColorButton* RzColorEditHover = nullptr;
    QSlider* RzTrackBarHoverOpacity = nullptr;
    QPushButton* BtnResetHover = nullptr;
    // "Schichten"
    QComboBox* ComboHBASeparator = nullptr;
    QCheckBox *CreateDescriptionCB = nullptr, *ShortDescriptionCB = nullptr, *AlwaysLeftCB = nullptr,
              *CBoxSPTN30 = nullptr, *CheckBoxIgnoreKlammern = nullptr, *CheckBoxShowStrat = nullptr;
    TFileNameEdit *SymbolFilenameEditAdv = nullptr, *StratFilenameEditAdv = nullptr,
                  *KopfblattFileNameEdit = nullptr;
    QPushButton* Button1 = nullptr;
    // "Allgemein"
    QCheckBox *CreateBackupCB = nullptr, *AutosaveCB = nullptr, *ProgramMaxCB = nullptr, *LastCB = nullptr,
              *CBAusbauTexte = nullptr, *CBShowHints = nullptr, *CBoxShowCategory = nullptr;
    QComboBox* ComboDepthMask = nullptr;
    TFileNameEdit* EditSEPDirAdv = nullptr;
    QLineEdit* EditNNText = nullptr;
    // "Ausdruck"
    QListWidget* CBModeGroup = nullptr;
    QListWidget* PrinterList = nullptr;
    QComboBox* PaperSizeCB = nullptr;
    QGroupBox* RGOrientation = nullptr;
    QRadioButton *OrientationPortrait = nullptr, *OrientationLandscape = nullptr;
    QGroupBox* GBMargin = nullptr;
    QSpinBox *SEMarginLeft = nullptr, *SEMarginRight = nullptr, *SEMarginTop = nullptr,
             *SEMarginBottom = nullptr;
    QCheckBox* CBPdfSupport = nullptr;
    QComboBox* ComboPrinters = nullptr;
    QCheckBox *CBPrintCutMarks = nullptr, *CBoxTilePrintPreview = nullptr;
    QSpinBox* SEOverlapp = nullptr;
    // "Export/Import"
    TFileNameEdit* EditBriefcaseDBAdv = nullptr;
    QCheckBox* CBoxDeleteBoreholes = nullptr;
    QGroupBox* RGKVFeld = nullptr;
    QButtonGroup* RGKVFeldButtons = nullptr;
    QComboBox *ComboKMLSystem = nullptr, *ComboKMLDatum = nullptr, *ComboKMLStyle = nullptr;
    QCheckBox *CBoxKMLExportAlt = nullptr, *CBoxKMLIcon = nullptr, *CBoxKMLOpenFile = nullptr;
    QPushButton* BtnKMLReset = nullptr;
    // "Erdwärmediagramm"
    QCheckBox* CBHeatEnable = nullptr;
    QSpinBox* AdvSpinEditHeatWidth = nullptr;
    TColorButton* RzColorEditHeatColor = nullptr;
    QComboBox* AdvComboBoxHeatField = nullptr;
    QLineEdit* AdvEditHeatText = nullptr;
    QCheckBox* CBHeatCalculate = nullptr;
    QPushButton* BtnHeatResetDefaults = nullptr;

    QDialogButtonBox* Buttons = nullptr;

    // handlers
    void PrinterListClick();
    void PaperSizeCBChange();
    void RGOrientationClick();
    void GBMarginExit();
    void CBPdfSupportClick();
    void BtnResetHoverClick();
    void BtnKMLResetClick();
    void BtnHeatResetDefaultsClick();
    void Button1Click();

protected:
    void accept() override;

private:
    QWidget* pageDarstellung();
    QWidget* pageSchichten();
    QWidget* pageAllgemein();
    QWidget* pageAusdruck();
    QWidget* pageExport();
    QWidget* pageHeat();

    TInitInfo* FInfo = nullptr;
    /// The working copies of the page setup, index = entry of CBModeGroup.
    std::vector<std::unique_ptr<TViewPrint>> FCopies;
    bool FShowing = false;
};

} // namespace kv::gui
