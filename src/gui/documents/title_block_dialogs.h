#pragma once
// The title block's dialogs: "Eigenschaften des Beschriftungsfelds" (TEditHeadDlg), its advanced
// per-borehole-type texts (TDlgTitleText) and the company name of the ISO 22475 log form
// (TDlgIsoCompany). They edit the data of TKopf::FillDialog; the block takes it back (ReadDialog) only
// after OK, so Cancel leaves the block as it was, fonts included. The two default buttons act on the
// block at once, as their captions say.

#include "core/documents/title_block.h"

#include <QDialog>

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
class QTabWidget;

namespace kv::gui {

/// Registers the dialogs as the editors of TKopf and of its ISO company name.
void RegisterTitleBlockEditors();

/// Font sizes as the dialogs show them: a height in 1/10 mm and points (12 pt <-> -41).
int32_t FontHeightToDialogPoints(const TStreamFont& Font);
int32_t DialogPointsToFontHeight(int32_t Points);

class TEditHeadDlg : public QDialog {
    Q_OBJECT
public:
    TEditHeadDlg(TKopf* Kopf, TEditHeadDialogData& Data, QWidget* Parent = nullptr);
    ~TEditHeadDlg() override;

    /// Shows the data's values.
    void FillFromData();
    /// The controls into the data; false (the error shown, the data unchanged) when the width is no
    /// whole number.
    bool ToData();

    /// "Schrift..." of company line Tag: the font dialog on the line's font in the dialog's data.
    void EditFont(int Tag);
    /// Replaces the font dialog (tests): the font shown, the chosen font or none.
    std::function<bool(QFont& Font)> ChooseFont;
    /// Replaces the picture dialog (tests): the chosen file or empty.
    std::function<QString()> ChoosePicture;
    void FindLogoBtnClick();
    void FindVerzLogoBtnClick();
    void BtnAdvancedClick();
    void BtnSaveAsDefaultClick();
    void BtnReadDefaultClick();
    void UpdatePreview();
    /// The company logo's preview as wide as the chosen size: for "großes Logo" the width the group's
    /// layout leaves beside the size buttons' column, else square.
    void UpdateLogoSize();

    QTabWidget* PageControl = nullptr;
    QCheckBox* ShowCB = nullptr;
    QButtonGroup* RadioGroupStyle = nullptr;
    QLabel* PreviewImage = nullptr;
    QButtonGroup* RadioGroupSize = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QPushButton *BtnSaveAsDefault = nullptr, *BtnReadDefault = nullptr;
    QButtonGroup *ObenUntenRG = nullptr, *LinksRechtsRG = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton* FontButtons[4] = {};
    QLineEdit *Edit5 = nullptr, *Edit9 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
              *EdtSiteMap = nullptr, *Edit10 = nullptr;
    QPushButton* BtnAdvanced = nullptr;
    QGroupBox* LogoGroup = nullptr; // "Firmenlogo"
    QRadioButton *NoLogoRB = nullptr, *SmallLogoRB = nullptr, *BigLogoRB = nullptr;
    QLabel *LogoImage = nullptr, *VerzLogoImage = nullptr;
    QPushButton *FindLogoBtn = nullptr, *FindVerzLogoBtn = nullptr;
    QCheckBox* UseVerzLogoCB = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void accept() override;
    void showEvent(QShowEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;

private:
    QString choosePicture();
    void showPictures();

    TKopf* FKopf;
    TEditHeadDialogData& FData;
    QImage FLogo, FVerzLogo;
    QString FLogoFile, FVerzLogoFile;
};

class TDlgTitleText : public QDialog {
    Q_OBJECT
public:
    explicit TDlgTitleText(QWidget* Parent = nullptr);
    /// The texts of the selected type into the edits.
    void LBTypeClick();

    /// The copies being edited, one per list entry; a text typed is taken at once.
    std::vector<TTitleTexts> Texts;
    QCheckBox* CBEnable = nullptr;
    QListWidget* LBType = nullptr;
    QLineEdit *EditProfil = nullptr, *EditLogForm = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

class TDlgIsoCompany : public QDialog {
    Q_OBJECT
public:
    TDlgIsoCompany(TISOCompanyDialogData& Data, QWidget* Parent = nullptr);
    /// "Eigene Schrift..." chosen: the font dialog.
    void ComboFontSelect();
    std::function<bool(QFont& Font)> ChooseFont;

    QCheckBox* CBoxShowLabel = nullptr;
    QLineEdit* EditCompanyName = nullptr;
    QComboBox* ComboFont = nullptr;
    QLabel* LblPreview = nullptr;
    QCheckBox* CBoxDefault = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void accept() override;

private:
    TISOCompanyDialogData& FData;
    QFont FFont;
};

} // namespace kv::gui
