/*
 * Turns a left press on a palette picture into a drag and packs the symbol's data into a fixed
 * binary payload, which the receiving side checks and unpacks. A press arms the drag, enough
 * movement starts it once, and a release disarms it. ToDrop() translates the unpacked Qt key flags
 * into the shift state of a drop.
 */
#include "gui/column/drag_image.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QtEndian>

namespace kv::gui {

namespace {
constexpr int PayloadSize = 12;
}

TSymbolDrop TSymbolDragData::ToDrop() const {
    TShiftState keys = ssLeft;
    if (KeyShift & Qt::ShiftModifier) keys |= ssShift;
    if (KeyShift & Qt::ControlModifier) keys |= ssCtrl;
    if (KeyShift & Qt::AltModifier) keys |= ssAlt;
    return TSymbolDrop{SymbolID, SymbolKind, keys};
}

QMimeData* CreateSymbolMimeData(const TSymbolDragData& Data) {
    // Zero filling gives the unused bytes 5 to 7 a fixed value. An identifier of 258 is stored as
    // 02 01 00 00.
    QByteArray bytes(PayloadSize, '\0');
    qToLittleEndian<int32_t>(Data.SymbolID, bytes.data());
    bytes[4] = static_cast<char>(Data.SymbolKind);
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(Data.KeyShift.toInt()), bytes.data() + 8);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(SymbolMimeType), bytes);
    return mime;
}

std::optional<TSymbolDragData> SymbolDragData(const QMimeData* Mime) {
    const QString type = QString::fromLatin1(SymbolMimeType);
    if (!Mime || !Mime->hasFormat(type)) return std::nullopt;
    const QByteArray bytes = Mime->data(type);
    if (bytes.size() != PayloadSize) return std::nullopt;
    // Read as unsigned, a byte of 0xFF becomes 255 and fails the upper bound; as -1 it would pass.
    const auto kind = static_cast<uint8_t>(bytes[4]);
    if (kind > skAusbau) return std::nullopt;
    TSymbolDragData d;
    d.SymbolID = qFromLittleEndian<int32_t>(bytes.constData());
    d.SymbolKind = static_cast<TSymbolKind>(kind);
    const uint32_t keys = qFromLittleEndian<uint32_t>(bytes.constData() + 8);
    d.KeyShift = Qt::KeyboardModifiers::fromInt(static_cast<int>(keys & Qt::KeyboardModifierMask));
    return d;
}

TDragImage::TDragImage(QWidget* Parent) : QLabel(Parent) {}

TDragImage* TDragImage::FromDropSource(QObject* Source) {
    return qobject_cast<TDragImage*>(Source);
}

TDragImage::TDragStarter& TDragImage::DragStarter() {
    static TDragStarter Starter;
    return Starter;
}

void TDragImage::mousePressEvent(QMouseEvent* Event) {
    QLabel::mousePressEvent(Event);
    // Recorded before the button is looked at, so KeyShift() also reflects presses that start no
    // drag.
    FKeyShift = Event->modifiers();
    FDragPending = false;
    if (Event->button() != Qt::LeftButton) return;
    if (IsDomina && FKeyShift.testFlag(Qt::ShiftModifier)) return;
    if (!IsNBA && FKeyShift.testFlag(Qt::ControlModifier)) return;
    FDragPending = true;
    FPressPos = Event->position().toPoint();
}

void TDragImage::mouseMoveEvent(QMouseEvent* Event) {
    QLabel::mouseMoveEvent(Event);
    if (!FDragPending || !(Event->buttons() & Qt::LeftButton)) return;
    if ((Event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared first, because exec() runs its own event loop and the release that ends the drag may
    // not reach this widget.
    FDragPending = false;
    std::unique_ptr<QMimeData> mime(CreateSymbolMimeData(DragData()));
    if (DragStarter()) {
        DragStarter()(*this, std::move(mime));
        return;
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data, so the unique_ptr has to let go of it.
    drag->setMimeData(mime.release());
    drag->setPixmap(pixmap());
    drag->setHotSpot(FPressPos);
    drag->exec(Qt::CopyAction);
}

void TDragImage::mouseReleaseEvent(QMouseEvent* Event) {
    QLabel::mouseReleaseEvent(Event);
    FDragPending = false;
}

} // namespace kv::gui
