/*
 * Fills tool windows with one small picture for each library symbol of the kinds a window is set
 * to show, and manages a set of four such windows. Both LoadSymbols variants walk the library by
 * index, pass over missing entries and other kinds, place the pictures in rows through addPicture,
 * and fix the window's size from the number placed. They read SymbolKinds and UseColor during that
 * walk, so these have to be set before it. When the library changes, TSymbolPalettes deletes its
 * windows and builds new ones, carrying over the position of those that were visible.
 */
#include "gui/column/symbol_palette.h"

#include "core/foundation/symbols/symbol_library.h"
#include "platform/gdi/painter_canvas.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QCloseEvent>
#include <QShowEvent>
#include <vector>

namespace kv::gui {

namespace {

/// Sizes the window's client area.
void setClientSize(QWidget& W, int Width, int Height) {
    W.setFixedSize(Width, Height);
}

/// The rows needed for Count pictures.
int rowsFor(int Count) {
    // Rounds up: with 4 columns, 9 pictures give 2 full rows plus 1 for the remainder, 8 give
    // exactly 2, and 0 give 0.
    return Count / PaletteColumns + (Count % PaletteColumns > 0 ? 1 : 0);
}

/// The clip of a rounded square (0, 0)-(Size, Size) with corners of PaletteCorner, in device pixels.
TRegion roundedClip(const TCanvas& Canvas, int Size) {
    QPainterPath path;
    // PaletteImage hands PaletteCorner whole to RoundRect, but addRoundedRect takes radii, so the
    // 10 becomes 5 here.
    path.addRoundedRect(QRectF(0, 0, Size, Size), PaletteCorner / 2.0, PaletteCorner / 2.0);
    std::vector<TPoint> points;
    // The region is built from straight edges, so the curves are flattened to a polygon; each
    // point is rounded to whole logical units before it is mapped to device pixels.
    for (const QPointF& p : path.toFillPolygon())
        points.push_back(Canvas.LPtoDP(TPoint{qRound(p.x()), qRound(p.y())}));
    return TRegion::CreatePolygonRgn(points);
}

} // namespace

QImage PaletteImage(TSymbolList& Library, int32_t SymbolID, int Size, bool UseColor) {
    QImage img(Size, Size, QImage::Format_RGB32);
    img.fill(Qt::white);
    TPainterCanvas canvas(&img);
    TRegion clip = roundedClip(canvas, Size);
    canvas.SelectClipRgn(&clip);
    // The colour goes down first, so that the pattern lies on top of it.
    if (UseColor) Library.FillSymbolColor(0, 0, Size, Size, SymbolID, canvas);
    Library.FillSymbol(0, 0, Size, Size, SymbolID, canvas);
    // The clip is lifted before the frame is drawn; otherwise the outline would be cut along the
    // flattened polygon.
    canvas.SelectClipRgn(nullptr);
    canvas.Pen() = TPen{clBlack, 1, psSolid};
    // With a clear brush RoundRect draws the outline alone and leaves the pattern inside it
    // standing.
    canvas.Brush().Style = bsClear;
    canvas.RoundRect(0, 0, Size - 1, Size - 1, PaletteCorner, PaletteCorner);
    return img;
}

// --- TSymbolToolWnd ---

TSymbolToolWnd::TSymbolToolWnd(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
    // A default only: CreateSymbolToolWindows replaces it with the caption of each palette.
    setWindowTitle(QStringLiteral("Landfill symbols"));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(10);
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    UseColor = true;
}

// No separate list is kept: the pictures are the window's direct children of this type, so
// deleting one also removes it from this result.
QList<TDragImage*> TSymbolToolWnd::Pictures() const {
    return findChildren<TDragImage*>(QString(), Qt::FindDirectChildrenOnly);
}

void TSymbolToolWnd::removePictures() {
    // The loop runs over a returned list, so deleting children does not disturb it. Deleting at
    // once, not later, keeps old pictures from turning up in Pictures() beside the new ones.
    for (TDragImage* p : Pictures())
        delete p;
}

TDragImage* TSymbolToolWnd::addPicture(const TSymbol& Symbol, int Left, int Top, int Size) {
    auto* img = new TDragImage(this);
    img->setGeometry(Left, Top, Size, Size);
    // The tag is the symbol's ID, not its index in the library.
    img->Tag = Symbol.ID;
    img->setToolTip(Symbol.NameHBA);
    img->IsNBA = Symbol.HasNBA();
    img->SymbolKind = Symbol.Kind;
    img->IsDomina = Symbol.DrawMethod == dmDominant;
    return img;
}

void TSymbolToolWnd::LoadSymbols() {
    removePictures();
    constexpr int Size = 40;
    int col = 0, row = 0, count = 0;
    if (SymbolLibrary) {
        for (int32_t i = 0; i < SymbolLibrary->Count(); ++i) {
            TSymbol* s = SymbolLibrary->Symbol(i);
            // Skipped entries do not advance the column, so the pictures stand without gaps.
            if (!s || !SymbolKinds.count(s->Kind)) continue;
            // The picture in column 2 of row 1 stands at x = 2 * 42 + 2 = 86 and y = 42 + 2 = 44.
            TDragImage* pic = addPicture(*s, col * (Size + PaletteSpacing) + PaletteSpacing,
                                         row * (Size + PaletteSpacing) + PaletteSpacing, Size);
            // the whole cell with a margin of 5, stretched into the picture
            const int w = std::max(s->Width(), 0) + 10, h = std::max(s->Height(), 0) + 10;
            // Negative cell sizes count as 0, so the bitmap is at least 10 x 10 and never empty.
            QImage bmp(w, h, QImage::Format_RGB32);
            bmp.fill(Qt::white);
            {
                // The inner block ends the canvas before the bitmap is turned into a pixmap.
                TPainterCanvas canvas(&bmp);
                if (UseColor && s->Color != clNone) {
                    canvas.Brush() = TBrush{s->Color, bsSolid};
                    canvas.Rectangle(0, 0, w, h);
                }
                SymbolLibrary->DrawSymbol(5, 5, s->ID, canvas);
            }
            pic->setScaledContents(true);
            pic->setPixmap(QPixmap::fromImage(bmp));
            // A child added to a window that is already visible stays hidden until it is shown
            // itself.
            pic->show();
            ++count;
            if (++col == PaletteColumns) ++row, col = 0;
        }
    }
    // The width is 4 * 42 + 4 = 172, with the last column ending at 168. One row is 42 high, the
    // spacing of 2 above it plus 40; with no pictures the height is 0.
    setClientSize(*this, PaletteColumns * (Size + PaletteSpacing) + PaletteSpacing * 2,
                  (Size + PaletteSpacing) * rowsFor(count));
}

void TSymbolToolWnd::closeEvent(QCloseEvent* Event) {
    QWidget::closeEvent(Event);
    // The base class decides first whether the close is accepted. Hiding or deleting the window
    // does not send Closed, so a rebuild of the palettes does not look like a close by the user.
    if (Event->isAccepted()) emit Closed();
}

void TSymbolToolWnd::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (testAttribute(Qt::WA_Moved)) return; // placed already, by us or by the owner
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// --- TNewSymbolToolsWnd ---

TNewSymbolToolsWnd::TNewSymbolToolsWnd(QWidget* Owner) : TSymbolToolWnd(Owner) {}

void TNewSymbolToolsWnd::LoadSymbols() {
    removePictures();
    int col = 0, row = 0, count = 0;
    if (SymbolLibrary) {
        for (int32_t i = 0; i < SymbolLibrary->Count(); ++i) {
            TSymbol* s = SymbolLibrary->Symbol(i);
            if (!s || !SymbolKinds.count(s->Kind)) continue;
            TDragImage* pic = addPicture(*s, col * (ImageSize + PaletteSpacing) + PaletteSpacing,
                                         row * (ImageSize + PaletteSpacing) + PaletteSpacing, ImageSize);
            // The picture is painted at its final size and not scaled, unlike in the base class,
            // so the patterns of different symbols keep a common scale.
            pic->setPixmap(QPixmap::fromImage(PaletteImage(*SymbolLibrary, s->ID, ImageSize, UseColor)));
            pic->show();
            ++count;
            if (++col == PaletteColumns) ++row, col = 0;
        }
    }
    setClientSize(*this, PaletteColumns * ImageSize + 6 * PaletteSpacing,
                  (ImageSize + PaletteSpacing) * rowsFor(count));
}

// --- TSymbolPalettes ---

void TSymbolPalettes::CreateSymbolToolWindows(QWidget* Owner) {
    // An earlier set is deleted first, since the loop below overwrites the pointers to it.
    ReleaseSymbolToolWindows();
    FOwner = Owner;
    struct TSpec {
        TSymbolKind Kind;
        const char* Caption;
    };
    // The order must match TPaletteIndex: the position in this table becomes the index for
    // Window() and OnClosed.
    static const TSpec Specs[4] = {{skSoftrock, "Lockergesteine"},
                                   {skHardrock, "Festgesteine"},
                                   {skUser1, "Umweltgeologie"},
                                   {skAusbau, "Brunnenausbau"}};
    for (size_t i = 0; i < FWindows.size(); ++i) {
        auto* w = new TNewSymbolToolsWnd(Owner);
        // Kinds and image size are set before LoadSymbols, which reads both.
        w->SymbolKinds = {Specs[i].Kind};
        w->setWindowTitle(QString::fromUtf8(Specs[i].Caption));
        w->ImageSize = 50;
        w->LoadSymbols();
        QObject::connect(w, &TSymbolToolWnd::Closed, w, [this, i] {
            if (OnClosed) OnClosed(static_cast<TPaletteIndex>(i));
        });
        FWindows[i] = w;
    }
}

void TSymbolPalettes::ReleaseSymbolToolWindows() {
    for (QPointer<TNewSymbolToolsWnd>& w : FWindows) {
        // If the owner has already destroyed a window, its QPointer is null and the delete does
        // nothing.
        delete w.data();
        w = nullptr;
    }
}

void TSymbolPalettes::SymbolLibChanged() {
    // Visibility and position are read before the rebuild, which deletes the old windows.
    std::array<bool, 4> shown{};
    std::array<QPoint, 4> where{};
    for (size_t i = 0; i < FWindows.size(); ++i) {
        if (!FWindows[i]) continue;
        shown[i] = FWindows[i]->isVisible();
        where[i] = FWindows[i]->pos();
    }
    CreateSymbolToolWindows(FOwner);
    for (size_t i = 0; i < FWindows.size(); ++i) {
        if (!shown[i]) continue;
        // Moving before showing marks the window as placed, so showEvent does not centre it.
        FWindows[i]->move(where[i]);
        FWindows[i]->show();
    }
}

} // namespace kv::gui
