/*
 * Checks the tool windows that offer the library's symbols as pictures, and the data a picture
 * hands over when it is dragged. The fixture points the global SymbolLibrary at its own list;
 * LoadSymbols picks from that list the symbols whose kind is in SymbolKinds and makes one picture
 * for each. A press and a long enough move on a picture pass its data, packed as mime data, to a
 * starter that the tests can replace. The kinds must be set before loading, and a changed library
 * shows only after loading again or calling SymbolLibChanged.
 */
#include "core/foundation/symbols/symbol_library.h"
#include "gui/column/drag_image.h"
#include "gui/column/symbol_palette.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::gui;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

/// A small library, installed as the program's library while a test runs:
///  1 "Sand"   soft rock, regular, 20 x 20 cell with a black 10 x 10 square, yellow, secondary name
///  2 "Kies"   soft rock, dominant, 100 x 100 cell filled dark blue (larger than a picture)
///  3 "Ton"    layer kind (shown in no palette)
///  4..6       soft rock; 7 "Granit" hard rock; 8 "Filterkies" well installation
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sand alone gets a secondary name, and Kies below is the only dominant symbol. The flag
        // checks and the drag rules rest on this contrast.
        add(1, "Sand", skSoftrock, dmRegular, 20, 10, RGBColor(255, 255, 0), clBlack)->NameNBA = "sandig";
        add(2, "Kies", skSoftrock, dmDominant, 100, 100, clWhite, RGBColor(0, 0, 128));
        add(3, "Ton", skLayer, dmRegular, 20, 10, clWhite, clBlack);
        add(4, "Schluff", skSoftrock, dmRegular, 20, 10, clWhite, clBlack);
        add(5, "Mudde", skSoftrock, dmRegular, 20, 10, clWhite, clBlack);
        add(6, "Torf", skSoftrock, dmRegular, 20, 10, clWhite, clBlack);
        add(7, "Granit", skHardrock, dmRegular, 20, 10, clWhite, clBlack);
        add(8, "Filterkies", skAusbau, dmRegular, 20, 10, clWhite, clBlack);
        // The global pointer is saved before it is replaced, and TearDown puts it back even when a
        // test has set it to null.
        saved = SymbolLibrary;
        SymbolLibrary = &lib;
    }
    void TearDown() override {
        SymbolLibrary = saved;
        // The starter is shared by all pictures, and the one set in DragRules refers to that
        // test's local variables, so it must not outlive the test.
        TDragImage::DragStarter() = nullptr;
    }

    /// A symbol whose cell (Cell x Cell) holds a square of Square x Square in Ink.
    TSymbol* add(int32_t id, const char* name, TSymbolKind kind, TDrawMethod m, int32_t Cell, int32_t Square,
                 TColor colour, TColor Ink) {
        auto* s = new TSymbol;
        s->ID = id;
        s->NameHBA = name;
        s->Kind = kind;
        s->DrawMethod = m;
        s->Color = colour;
        s->SetRealwidth(Cell);
        s->SetRealheight(Cell);
        auto* r = new TDrawRect;
        // The square starts at the cell's origin, so the rest of the cell shows the symbol's
        // colour. With a cell of 20 and a square of 10, offset 5 is ink and offset 15 is colour.
        r->X1 = 0, r->Y1 = 0, r->X2 = Square, r->Y2 = Square;
        r->PenColor = r->BrushColor = Ink;
        s->Add(r);
        lib.Add(s);
        return s;
    }

    // googletest builds a new fixture for each test, so symbols added or freed in one test do not
    // reach the next.
    TSymbolList lib;
    TSymbolList* saved = nullptr;
};

// The symbol IDs in the order of the pictures, since a picture's Tag holds the ID of its symbol.
QList<int32_t> tags(const TSymbolToolWnd& w) {
    QList<int32_t> r;
    for (TDragImage* p : w.Pictures())
        r << p->Tag;
    return r;
}

} // namespace

TEST_F(PaletteTest, TheFourPalettesOfTheMainWindow) {
    QWidget owner;
    TSymbolPalettes palettes;
    palettes.CreateSymbolToolWindows(&owner);
    struct Row {
        TSymbolPalettes::TPaletteIndex Index;
        const char* Caption;
        QList<int32_t> Tags;
        int Height;
    };
    const Row rows[] = {
        {TSymbolPalettes::Softrock, "Lockergesteine", {1, 2, 4, 5, 6}, 104}, // five pictures: two rows
        {TSymbolPalettes::Hardrock, "Festgesteine", {7}, 52},
        {TSymbolPalettes::Environ, "Umweltgeologie", {}, 0}, // nothing of the kind: no height
        {TSymbolPalettes::Well, "Brunnenausbau", {8}, 52},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Caption);
        TNewSymbolToolsWnd* w = palettes.Window(r.Index);
        // Must stop the test on null, as the checks below go through the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parent(), &owner);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(r.Caption));
        EXPECT_EQ(w->ImageSize, 50);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(tags(*w), r.Tags);
        // Four columns of 50 + 2 make 208, and 4 more give 212. A row takes 52, so two rows give
        // 104.
        EXPECT_EQ(w->width(), 212);
        EXPECT_EQ(w->height(), r.Height);
        EXPECT_FALSE(w->isVisible());
    }

    const QList<TDragImage*> pics = palettes.Window(TSymbolPalettes::Softrock)->Pictures();
    // Pictures start at 2 and step by 52. The fifth finds no room in the four columns and wraps to
    // (2, 54).
    const QPoint at[] = {{2, 2}, {54, 2}, {106, 2}, {158, 2}, {2, 54}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pics[i]->geometry(), QRect(at[i], QSize(50, 50))) << i;
        EXPECT_EQ(pics[i]->SymbolKind, skSoftrock);
    }
    EXPECT_EQ(pics[0]->toolTip(), "Sand");
    // IsNBA follows from the secondary name and IsDomina from the draw method, so Sand and Kies
    // differ in both.
    EXPECT_TRUE(pics[0]->IsNBA);
    EXPECT_FALSE(pics[0]->IsDomina);
    EXPECT_TRUE(pics[1]->IsDomina);
    EXPECT_FALSE(pics[1]->IsNBA);
    EXPECT_EQ(palettes.Window(TSymbolPalettes::Well)->Pictures()[0]->SymbolKind, skAusbau);
}

TEST_F(PaletteTest, PicturesRepeatSmallSymbolsAndCutLargeOnes) {
    TNewSymbolToolsWnd w;
    w.SymbolKinds = {skSoftrock};
    w.LoadSymbols();
    // Converted to RGB32, where pixels are opaque and compare directly with qRgb values.
    QImage small = w.Pictures()[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QImage large = w.Pictures()[1]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(small, "palette_sand");
    test::SavePicture(large, "palette_kies");
    ASSERT_EQ(small.size(), QSize(50, 50));
    // the 20 x 20 cell repeats: its black square at 0, 20 and 40, the yellow colour between
    for (int x : {10, 25, 45})
        EXPECT_EQ(small.pixel(x, 25), kBlack) << x;
    // 15 and 35 both fall at offset 15 of the 20 pixel cell, outside the square.
    EXPECT_EQ(small.pixel(15, 15), qRgb(255, 255, 0));
    EXPECT_EQ(small.pixel(35, 35), qRgb(255, 255, 0));
    // the large cell fills the picture inside the rounded frame; the corners stay white
    EXPECT_EQ(large.pixel(25, 25), qRgb(0, 0, 128));
    EXPECT_EQ(large.pixel(0, 0), kWhite);
    EXPECT_EQ(large.pixel(49, 49), kWhite);
    EXPECT_EQ(large.pixel(25, 0), kBlack); // the frame: 0 to 48
    EXPECT_EQ(large.pixel(0, 25), kBlack);
    EXPECT_EQ(large.pixel(48, 25), kBlack);
    EXPECT_EQ(large.pixel(25, 48), kBlack);

    // The setting is used while the pictures are made, so it needs another load, and the picture
    // has to be fetched again from the new list.
    w.UseColor = false; // without the colour the background stays white
    w.LoadSymbols();
    QImage plain = w.Pictures()[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(plain.pixel(15, 15), kWhite);
}

TEST_F(PaletteTest, GrabbedPalette) {
    // The sixth soft rock symbol, so its picture lands in the second row and second column, at
    // (54, 54).
    add(9, "Blockschutt", skSoftrock, dmRegular, 40, 25, RGBColor(200, 120, 60), RGBColor(120, 0, 0));
    TNewSymbolToolsWnd w;
    w.SymbolKinds = {skSoftrock};
    w.LoadSymbols();
    // grab() renders the window with its pictures without showing it on the screen.
    QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(img, "palette_softrock");
    ASSERT_EQ(img.size(), QSize(212, 104));
    // the spacing shows the window's button colour, the pictures their symbols
    EXPECT_EQ(img.pixel(1, 30), w.palette().color(QPalette::Button).rgb());
    // The positions are written as picture origin plus offset within the picture. Offset 25 is 5
    // within the second 20 pixel cell, which is inside the square.
    EXPECT_EQ(img.pixel(2 + 25, 2 + 25), kBlack);            // Sand: black square of the cell at 20
    EXPECT_EQ(img.pixel(54 + 25, 2 + 25), qRgb(0, 0, 128));  // Kies
    EXPECT_EQ(img.pixel(54 + 10, 54 + 10), qRgb(120, 0, 0)); // Blockschutt, second row
    // Offset 30 lies beyond the square of 25 in the 40 pixel cell, so the symbol's colour shows,
    // while offset 10 above is ink.
    EXPECT_EQ(img.pixel(54 + 30, 54 + 30), qRgb(200, 120, 60));
}

TEST_F(PaletteTest, LoadingAgainReplacesThePictures) {
    TNewSymbolToolsWnd w;
    w.SymbolKinds = {skSoftrock, skHardrock};
    w.LoadSymbols();
    EXPECT_EQ(tags(w), (QList<int32_t>{1, 2, 4, 5, 6, 7}));
    // Frees Sand, the first entry. The window learns of it only through the next LoadSymbols.
    lib.FreeAt(0);
    w.LoadSymbols();
    EXPECT_EQ(tags(w), (QList<int32_t>{2, 4, 5, 6, 7}));
    // Five pictures are left, one more than a row holds, so the height stays at two rows.
    EXPECT_EQ(w.height(), 104);

    SymbolLibrary = nullptr; // no library: an empty palette
    w.LoadSymbols();
    EXPECT_TRUE(w.Pictures().isEmpty());
    EXPECT_EQ(w.height(), 0);
}

TEST_F(PaletteTest, BaseFormShowsWholeCellsStretched) {
    TSymbolToolWnd w;
    w.SymbolKinds = {skSoftrock};
    w.LoadSymbols();
    ASSERT_EQ(w.Pictures().size(), 5);
    // The same layout with pictures of 40: 4 * 42 + 4 = 172 wide and 2 * 42 = 84 high.
    EXPECT_EQ(w.width(), 172);
    EXPECT_EQ(w.height(), 84);
    EXPECT_EQ(w.Pictures()[4]->geometry(), QRect(2, 44, 40, 40));
    // The bitmap below is 30 x 30 and the picture 40 x 40, so the label has to stretch it.
    EXPECT_TRUE(w.Pictures()[0]->hasScaledContents());
    // the 20 x 20 cell with a margin of 5 on the yellow colour: a 30 x 30 bitmap
    QImage bmp = w.Pictures()[0]->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(bmp.size(), QSize(30, 30));
    // Less the margin of 5, pixel 10 is offset 5 in the cell and black, and pixel 20 is offset 15
    // and yellow.
    EXPECT_EQ(bmp.pixel(10, 10), kBlack);
    EXPECT_EQ(bmp.pixel(20, 20), qRgb(255, 255, 0));
}

TEST_F(PaletteTest, LibraryChangeRebuildsAndKeepsShownWindows) {
    QWidget owner;
    TSymbolPalettes palettes;
    palettes.CreateSymbolToolWindows(&owner);
    // A QPointer turns null when its object is deleted, so the check below can tell that the old
    // window is gone without touching freed memory.
    QPointer<TNewSymbolToolsWnd> old = palettes.Window(TSymbolPalettes::Hardrock);
    // Position and visibility are set on this window alone: the rebuilt one must take over both,
    // and the others must stay hidden.
    old->move(40, 60);
    old->show();
    add(10, "Basalt", skHardrock, dmRegular, 20, 10, clWhite, clBlack);
    palettes.SymbolLibChanged();
    EXPECT_TRUE(old.isNull()); // released
    TNewSymbolToolsWnd* now = palettes.Window(TSymbolPalettes::Hardrock);
    EXPECT_EQ(tags(*now), (QList<int32_t>{7, 10}));
    EXPECT_TRUE(now->isVisible());
    EXPECT_EQ(now->pos(), QPoint(40, 60));
    EXPECT_FALSE(palettes.Window(TSymbolPalettes::Softrock)->isVisible());
    palettes.ReleaseSymbolToolWindows();
    EXPECT_EQ(palettes.Window(TSymbolPalettes::Softrock), nullptr);
    // No event loop runs after the release, so the windows must be deleted at once and not merely
    // be due for deletion.
    EXPECT_TRUE(owner.findChildren<TSymbolToolWnd*>().isEmpty());
}

namespace {

// Sends one mouse event straight to the widget, with the keys and held buttons chosen freely. As
// Qt does it, a move carries NoButton as its button and the held ones in buttons.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(PaletteTest, DragRules) {
    TNewSymbolToolsWnd w;
    w.SymbolKinds = {skSoftrock};
    w.LoadSymbols();
    TDragImage* sand = w.Pictures()[0]; // not dominant, has a secondary name
    TDragImage* kies = w.Pictures()[1]; // dominant, no secondary name
    // Empty means that no drag was started, so refused drags can be checked too.
    std::optional<TSymbolDragData> dragged;
    // Stands in for a real drag, which would block in its own loop until a drop.
    TDragImage::DragStarter() = [&](TDragImage& Source, std::unique_ptr<QMimeData> Mime) {
        EXPECT_EQ(Source.DragData(), SymbolDragData(Mime.get()));
        // The mime data is destroyed when this function returns, so the decoded values are kept
        // and not the object.
        dragged = SymbolDragData(Mime.get());
    };
    // Taken from Qt because the distance is a setting. The cases move exactly this far, which
    // drags, and one pixel less, which does not.
    const int far = QApplication::startDragDistance();
    struct Case {
        TDragImage* Picture;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Keys;
        int Move;
        bool Drags;
    };
    // Shift is refused on a dominant symbol and Ctrl on one without a secondary name. Sand passes
    // both and Kies fails both, while Alt and no key are let through.
    const Case cases[] = {
        {sand, Qt::LeftButton, Qt::NoModifier, far, true},
        {sand, Qt::LeftButton, Qt::NoModifier, far - 1, false}, // not yet moved far enough
        {sand, Qt::RightButton, Qt::NoModifier, far, false},
        {sand, Qt::LeftButton, Qt::ShiftModifier, far, true},
        {sand, Qt::LeftButton, Qt::ControlModifier, far, true},
        {kies, Qt::LeftButton, Qt::NoModifier, far, true},
        {kies, Qt::LeftButton, Qt::ShiftModifier, far, false},   // Shift on a dominant symbol
        {kies, Qt::LeftButton, Qt::ControlModifier, far, false}, // Ctrl without a secondary name
        {kies, Qt::LeftButton, Qt::AltModifier, far, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Picture->Tag << " keys " << c.Keys.toInt() << " move " << c.Move);
        dragged.reset();
        mouse(c.Picture, QEvent::MouseButtonPress, {10, 10}, c.Button, c.Button, c.Keys);
        EXPECT_EQ(c.Picture->KeyShift(), c.Keys); // recorded whether or not a drag starts
        mouse(c.Picture, QEvent::MouseMove, {10 + c.Move, 10}, Qt::NoButton, c.Button, c.Keys);
        mouse(c.Picture, QEvent::MouseButtonRelease, {10 + c.Move, 10}, c.Button, Qt::NoButton, c.Keys);
        // Has to stop the test on a mismatch, since the next check reads the optional's value.
        ASSERT_EQ(dragged.has_value(), c.Drags);
        if (c.Drags) {
            EXPECT_EQ(*dragged, (TSymbolDragData{c.Picture->Tag, skSoftrock, c.Keys}));
        }
    }
    // a move after the release starts nothing
    dragged.reset();
    // The move is three times the needed distance and reports the left button as held, so only the
    // missing press can prevent the drag.
    mouse(sand, QEvent::MouseMove, {10 + 3 * far, 10}, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(dragged.has_value());
    EXPECT_EQ(TDragImage::FromDropSource(sand), sand);
    // A drop source that is not a picture gives null, so callers can tell foreign sources apart.
    EXPECT_EQ(TDragImage::FromDropSource(&w), nullptr);
}

TEST(SymbolMimeData, RoundTripAndDamagedPayloads) {
    TSymbolDragData d{4711, skAusbau, Qt::ShiftModifier | Qt::ControlModifier};
    std::unique_ptr<QMimeData> m(CreateSymbolMimeData(d));
    EXPECT_EQ(SymbolDragData(m.get()), d);
    // Three little-endian 32-bit values: 4711 is hex 1267 and gives 67 12 00 00, then the kind as
    // 6, then the keys, where Shift and Ctrl together are hex 06000000.
    EXPECT_EQ(m->data(SymbolMimeType).toHex(' '), QByteArray("67 12 00 00 06 00 00 00 00 00 00 06"));

    QMimeData other;
    // The right number as plain text is still refused, because the symbol format is absent.
    other.setText("4711");
    EXPECT_FALSE(SymbolDragData(&other));
    EXPECT_FALSE(SymbolDragData(nullptr));
    // A payload has exactly 12 bytes, so 0, 11 and 13 fail on length. The last entry has the right
    // length and fails on its kind.
    const QByteArray bad[] = {QByteArray(), QByteArray(11, '\0'), QByteArray(13, '\0'),
                              QByteArray::fromHex("010000000700000000000000")}; // kind 7 does not exist
    for (const QByteArray& b : bad) {
        QMimeData x;
        x.setData(SymbolMimeType, b);
        EXPECT_FALSE(SymbolDragData(&x)) << b.toHex().toStdString();
    }
}

TEST(SymbolMimeData, DropCarriesTheLeftButtonAndTheKeys) {
    const struct {
        Qt::KeyboardModifiers Keys;
        TShiftState Expected;
    } cases[] = {{Qt::NoModifier, ssLeft},
                 {Qt::ShiftModifier, ssLeft | ssShift},
                 {Qt::ControlModifier, ssLeft | ssCtrl},
                 {Qt::ShiftModifier | Qt::ControlModifier, ssLeft | ssShift | ssCtrl},
                 {Qt::AltModifier, ssLeft | ssAlt}};
    for (const auto& c : cases) {
        // A drop reports the left button whatever the keys are, and adds a shift state flag for
        // each key held: Shift and Ctrl give ssLeft, ssShift and ssCtrl.
        const TSymbolDrop d = TSymbolDragData{61, skHardrock, c.Keys}.ToDrop();
        EXPECT_EQ(d.Tag, 61);
        EXPECT_EQ(d.SymbolKind, skHardrock);
        EXPECT_EQ(d.KeyShift, c.Expected) << int(c.Keys);
    }
}
