#pragma once
// The options of the SEP import, "SEP Importoptionen".

#include <QDialog>
#include <vector>

class QCheckBox;
class QDialogButtonBox;

namespace kv::gui {

class TSepImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSepImportDlg(QWidget* Parent = nullptr);

    /// The borehole reader's options in their order: samples, water level, well sketch, PRN file,
    /// free text.
    std::vector<bool> Options() const;

    QCheckBox* ProjectCB = nullptr;
    QCheckBox* SamplesCB = nullptr;
    QCheckBox* WaterlevelCB = nullptr;
    QCheckBox* AusbauCB = nullptr;
    QCheckBox* LoadPRNCB = nullptr;
    QCheckBox* UseFreeTextCB = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

} // namespace kv::gui
