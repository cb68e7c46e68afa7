#pragma once
// A push button that shows a colour and lets the user pick another. The colour fills the inside of the
// button ("keine" is written there for no colour); the button is as large for every colour, so a dialog
// does not change its layout when a colour is chosen.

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

    /// Room for the widest content, "keine" beside a swatch, whatever the colour shown.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    /// The user picked a colour (or no colour).
    void ColorChosen();

protected:
    /// The button's frame (and its menu arrow), the colour or "keine" inside it.
    void paintEvent(QPaintEvent* Event) override;

private:
    void choose();
    TColor FColor = 0;
};

} // namespace kv::gui
