#pragma once
// The user paper size dialog ("Papiergröße"): width and height in millimetres.

#include <QDialog>

class QDialogButtonBox;
class QSpinBox;

namespace kv::gui {

class TSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSizeDlg(QWidget* Parent = nullptr);

    /// Width and height, each from 0 to 1638 mm.
    QSpinBox* WidthEdit = nullptr;
    QSpinBox* HeightEdit = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

} // namespace kv::gui
