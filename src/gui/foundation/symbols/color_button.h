#pragma once
// A push button that shows a colour and lets the user pick another.

#include "platform/rtl/types.h"

#include <QPushButton>

namespace kv::gui {

QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);

class TColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* Parent = nullptr);
    TColor Color() const { return FColor; }
    void SetColor(TColor C);
    /// Offers "no colour" (clNone) beside the colour dialog with its custom colours.
    void SetAllowNone(bool Allow);

signals:
    /// The user picked a colour (or no colour).
    void ColorChosen();

private:
    void choose();
    TColor FColor = 0;
};

} // namespace kv::gui
