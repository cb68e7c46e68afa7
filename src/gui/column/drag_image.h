#pragma once
// The picture of one symbol in a palette window, from which the symbol is dragged onto the sheet.
// A left press records the keys held; once the mouse has moved by the system's drag distance a drag
// starts that carries the symbol's identifier, its kind and those keys (MIME type
// application/x-koralvist-symbol). No drag starts with Shift on a dominant symbol, nor with Ctrl on
// a symbol that has no secondary-soil name.

#include "core/foundation/kvd_types.h"
#include "core/project/symbol_drop.h"

#include <QLabel>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace kv::gui {

inline const char* const SymbolMimeType = "application/x-koralvist-symbol";

/// What a dragged palette symbol carries.
struct TSymbolDragData {
    int32_t SymbolID = 0;
    TSymbolKind SymbolKind = skLayer;
    Qt::KeyboardModifiers KeyShift;
    friend bool operator==(const TSymbolDragData&, const TSymbolDragData&) = default;
    /// What the project's drop operations take: the drag is made with the left button, so the keys
    /// are ssLeft with Shift, Ctrl and Alt as held.
    TSymbolDrop ToDrop() const;
};

/// The drag data as MIME data (12 bytes: identifier int32, kind, three zero bytes, keys uint32;
/// little-endian).
QMimeData* CreateSymbolMimeData(const TSymbolDragData& Data);
/// The drag data of a palette drag; nothing for other data or a payload that is not well formed.
std::optional<TSymbolDragData> SymbolDragData(const QMimeData* Mime);

class TDragImage : public QLabel {
    Q_OBJECT
public:
    explicit TDragImage(QWidget* Parent = nullptr);

    /// The palette source of a drop (QDropEvent::source()), or null when the drag came from elsewhere.
    static TDragImage* FromDropSource(QObject* Source);

    /// The keys held at the last mouse press.
    Qt::KeyboardModifiers KeyShift() const { return FKeyShift; }
    bool IsDomina = false;
    bool IsNBA = false;
    TSymbolKind SymbolKind = skLayer;
    int32_t Tag = 0; ///< the symbol's identifier

    /// What the drag carries now.
    TSymbolDragData DragData() const { return {Tag, SymbolKind, FKeyShift}; }

    /// Runs a drag; when none is set, a QDrag from the picture. Tests set one to see the drag start.
    using TDragStarter = std::function<void(TDragImage& Source, std::unique_ptr<QMimeData> Mime)>;
    static TDragStarter& DragStarter();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    Qt::KeyboardModifiers FKeyShift;
    bool FDragPending = false;
    QPoint FPressPos;
};

} // namespace kv::gui
