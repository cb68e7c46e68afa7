/*
 * Shows a colour on a push button and keeps it in FColor, with clNone standing for no colour.
 * SetColor() stores and repaints without a signal, so code can load a value quietly; ColorChosen()
 * follows a pick by the user, in the colour dialog or the menu. Sizing and painting both reserve
 * room for the menu arrow when a menu is set.
 */
#include "gui/foundation/symbols/color_button.h"

#include <QColorDialog>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kv::gui {

namespace {
/// The swatch's size beside the text in the size of the button.
constexpr int SwatchWidth = 24, SwatchHeight = 14;
} // namespace

QColor ToQColor(TColor C) {
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}
// The alpha part is dropped, since a TColor is built here from red, green and blue alone.
TColor FromQColor(const QColor& C) {
    return RGBColor(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()),
                    static_cast<uint8_t>(C.blue()));
}

TColorButton::TColorButton(QWidget* Parent) : QPushButton(Parent) {
    connect(this, &QPushButton::clicked, this, &TColorButton::choose);
    SetColor(0);
}

void TColorButton::SetColor(TColor C) {
    FColor = C;
    setAccessibleName(C == clNone ? tr("keine") : ToQColor(C).name());
    update();
}

// With a menu set, a press opens it, so the colour dialog is then reached through its second
// entry.
void TColorButton::SetAllowNone(bool Allow) {
    if (!Allow) {
        setMenu(nullptr);
        updateGeometry();
        return;
    }
    auto* m = new QMenu(this);
    m->addAction(tr("keine Farbe"), this, [this] {
        SetColor(clNone);
        emit ColorChosen();
    });
    m->addAction(tr("Farbe wählen..."), this, &TColorButton::choose);
    setMenu(m);
    updateGeometry();
}

// FColor plays no part here. With a text 30 wide and 12 high the content is 24 + 4 + 30 = 58 by
// 14, before the menu arrow and the style's frame are added.
QSize TColorButton::sizeHint() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, tr("keine"));
    QSize content(SwatchWidth + 4 + text.width(), std::max(SwatchHeight, text.height()));
    if (menu()) content.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this);
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, content, this);
}

void TColorButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are emptied so that the style draws the bare button and the colour has the
    // inside to itself.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);
    QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 2, -2, -2);
    if (menu())
        inside.setRight(inside.right() - style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this));
    if (FColor == clNone) {
        p.drawText(inside, Qt::AlignCenter, tr("keine"));
        return;
    }
    p.fillRect(inside, ToQColor(FColor));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Dark));
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so it is shrunk to stay on the filled area.
    p.drawRect(inside.adjusted(0, 0, -1, -1));
}

void TColorButton::choose() {
    QColor c = QColorDialog::getColor(FColor == clNone ? Qt::white : ToQColor(FColor), this, tr("Farbe"));
    // Cancel yields an invalid colour; the old one then stays and no signal is sent.
    if (!c.isValid()) return;
    SetColor(FromQColor(c));
    emit ColorChosen();
}

} // namespace kv::gui
