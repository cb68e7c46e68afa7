#include "gui/foundation/symbols/color_button.h"

#include <QColorDialog>
#include <QMenu>
#include <QPixmap>

namespace kv::gui {

QColor ToQColor(TColor C) {
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}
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
    QPixmap pm(24, 14);
    if (C == clNone) {
        pm.fill(Qt::transparent);
        setText(tr("keine"));
    } else {
        pm.fill(ToQColor(C));
        setText(QString());
    }
    setIcon(pm);
}

void TColorButton::SetAllowNone(bool Allow) {
    if (!Allow) {
        setMenu(nullptr);
        return;
    }
    auto* m = new QMenu(this);
    m->addAction(tr("keine Farbe"), this, [this] {
        SetColor(clNone);
        emit ColorChosen();
    });
    m->addAction(tr("Farbe wählen..."), this, &TColorButton::choose);
    setMenu(m);
}

void TColorButton::choose() {
    QColor c = QColorDialog::getColor(FColor == clNone ? Qt::white : ToQColor(FColor), this, tr("Farbe"));
    if (!c.isValid()) return;
    SetColor(FromQColor(c));
    emit ColorChosen();
}

} // namespace kv::gui
