#pragma once
// The line dialog "Eigenschaften der Linie": width, style and colour of a section-line pen.

#include "core/project/section_line_pen.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QSpinBox;

namespace kv::gui {

class TColorButton;

class TLinePropDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLinePropDlg(QWidget* Parent = nullptr);

    /// Shows width, style and colour of the pen (a style the list does not offer as solid).
    void SetPen(const TPen& Pen);
    /// Takes style, colour and then width into the pen.
    void ApplyTo(TPen& Pen) const;

    /// Shows the dialog for the pen; after OK the pen takes the values. 1 in every case.
    static int Execute(TMyPen& Pen, QWidget* Parent = nullptr);

    QSpinBox* WidthEdit = nullptr;
    QComboBox* StyleCB = nullptr;
    TColorButton* ColorBox = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

/// Registers the dialog as the editor of "TMyPen" (TMyPen::Edit).
void RegisterLinePropEditor();

} // namespace kv::gui
