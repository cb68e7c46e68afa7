#pragma once
// The floating palette windows that show the library's symbols of chosen kinds as small pictures, to
// be dragged onto a layer of a borehole log, a cross-section or a well installation. The main window
// keeps four of them (TSymbolPalettes) and rebuilds them whenever the symbol library changes.

#include "core/foundation/kvd_types.h"
#include "gui/column/drag_image.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <set>

namespace kv {
class TSymbol;
class TSymbolList;
} // namespace kv

namespace kv::gui {

using TSymbolKinds = std::set<TSymbolKind>;

constexpr int PaletteColumns = 4; ///< pictures per row
constexpr int PaletteSpacing = 2; ///< pixels between and around pictures
constexpr int PaletteCorner = 10; ///< corner of the rounded picture frame

/// The palette with 40 x 40 pictures of whole symbol cells, stretched.
class TSymbolToolWnd : public QWidget {
    Q_OBJECT
public:
    explicit TSymbolToolWnd(QWidget* Owner = nullptr);

    TSymbolKinds SymbolKinds;
    bool UseColor = true; ///< paint the symbol colour behind each picture

    /// Makes one picture for each symbol of a shown kind of the program's library, in library order,
    /// and sizes the window. Pictures of an earlier call are removed first.
    virtual void LoadSymbols();

    /// The pictures, in library order.
    QList<TDragImage*> Pictures() const;

signals:
    /// The user closed the window (its title bar's close button, the system menu).
    void Closed();

protected:
    void closeEvent(QCloseEvent* Event) override;
    /// A picture control for the symbol at the position, with its drag properties and hint.
    TDragImage* addPicture(const TSymbol& Symbol, int Left, int Top, int Size);
    void removePictures();
    /// Centres the window on the screen the first time it is shown.
    void showEvent(QShowEvent* Event) override;
};

/// The palette the main window uses: square pictures of ImageSize pixels showing the top-left corner
/// of the pattern (a pixel for 1/10 mm) in a rounded frame.
class TNewSymbolToolsWnd : public TSymbolToolWnd {
    Q_OBJECT
public:
    explicit TNewSymbolToolsWnd(QWidget* Owner = nullptr);

    int ImageSize = 50;

    void LoadSymbols() override;
};

/// The picture of a symbol as the palette shows it: Size x Size pixels, the symbol colour (UseColor)
/// and the tiled pattern clipped to a rounded square, framed in black. White for a missing symbol.
QImage PaletteImage(TSymbolList& Library, int32_t SymbolID, int Size, bool UseColor);

/// The four palettes of the main window: "Lockergesteine", "Festgesteine", "Umweltgeologie" and
/// "Brunnenausbau".
class TSymbolPalettes {
public:
    enum TPaletteIndex { Softrock, Hardrock, Environ, Well };

    TSymbolPalettes() = default;
    ~TSymbolPalettes() { ReleaseSymbolToolWindows(); }
    TSymbolPalettes(const TSymbolPalettes&) = delete;
    TSymbolPalettes& operator=(const TSymbolPalettes&) = delete;

    /// Creates the four windows owned by Owner (hidden) and loads their symbols.
    void CreateSymbolToolWindows(QWidget* Owner);
    void ReleaseSymbolToolWindows();
    /// The library changed: the windows are made anew; those that were shown are shown again where
    /// they stood.
    void SymbolLibChanged();

    TNewSymbolToolsWnd* Window(TPaletteIndex Index) const { return FWindows[Index]; }
    /// A window was closed by the user (its tool button is to be released); set before the windows are made.
    std::function<void(TPaletteIndex)> OnClosed;

private:
    QPointer<QWidget> FOwner;
    std::array<QPointer<TNewSymbolToolsWnd>, 4> FWindows;
};

} // namespace kv::gui
