/*
 * Walks the bytes record by record, copies each into its libUEMF struct and turns it into calls on
 * the canvas. Creation records only fill a table of pens, brushes and fonts; a later select record
 * copies an entry onto the canvas, so creation must come before selection. The two origin records
 * share one offset, which the clip record also needs to convert its box. Along the way a summary
 * is counted up, which a test can check without looking at pixels.
 */
#pragma once
// Plays the records a metafile canvas writes back onto a paper canvas, so that tests can compare a
// recorded picture with the same drawing made directly (and look at it).

#include "platform/gdi/canvas.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstring>
#include <map>
#include <variant>

extern "C" {
#include <uemf.h>
}

namespace kv::test {

// Records also counts skipped kinds and the closing EOF record, so it can exceed the sum of the
// other counts. Texts keeps the strings in playing order.
struct TEmfSummary {
    int Records = 0;
    int Shapes = 0;
    QStringList Texts;
    int Pictures = 0;
    bool HasEof = false;
};

/// Draws every record of Emf on Canvas, one device unit of the picture one logical unit of Canvas (the
/// picture's mappings are expected to be 1:1; their origins move the drawing); returns what it met.
/// Unknown records are skipped.
inline TEmfSummary PlayEmf(const QByteArray& Emf, TCanvas& Canvas) {
    TEmfSummary sum;
    // Keyed by the handle number stored in the file. Creating a number again replaces its entry.
    std::map<uint32_t, std::variant<TPen, TBrush, TFont>> objects;
    // Red goes into the lowest byte: 255, 220, 0 becomes 0x00DCFF.
    auto color = [](U_COLORREF c) { return TColor(c.Red | (c.Green << 8) | (c.Blue << 16)); };
    TPoint windowOrg{0, 0}, viewportOrg{0, 0};
    // Both origins are folded into the window origin because the canvas may have a scale of its
    // own, in which a viewport origin would be measured in other units. Window 10 and viewport 30
    // give -20, which moves the drawing 20 units right.
    auto applyOrigins = [&] {
        Canvas.SetWindowOrgEx(windowOrg.X - viewportOrg.X, windowOrg.Y - viewportOrg.Y);
    };
    size_t off = 0;
    while (off + 8 <= size_t(Emf.size())) {
        const char* rec = Emf.constData() + off;
        U_EMR head;
        std::memcpy(&head, rec, sizeof head);
        // A size below 8 can't even cover type and size, and 0 would keep the loop on the same
        // record forever. Playing stops here, and what was drawn so far stays.
        if (head.nSize < 8 || off + head.nSize > size_t(Emf.size())) break;
        ++sum.Records;
        // Copies no more than the record holds, so a short one doesn't pull in bytes of the next.
        // Points, strings and pixels of variable length are read from rec instead.
        auto as = [&](auto& r) { std::memcpy(&r, rec, std::min<size_t>(sizeof r, head.nSize)); };
        auto pts = [&](const U_RECTL&, uint32_t n, size_t at) {
            std::vector<TPoint> v(n);
            for (uint32_t i = 0; i < n; ++i) {
                U_POINTL p;
                std::memcpy(&p, rec + at + i * sizeof p, sizeof p);
                v[i] = TPoint{p.x, p.y};
            }
            return v;
        };
        switch (head.iType) {
        case U_EMR_SETWINDOWORGEX: {
            U_EMRSETWINDOWORGEX r;
            as(r);
            windowOrg = TPoint{r.ptlOrigin.x, r.ptlOrigin.y};
            applyOrigins();
            break;
        }
        case U_EMR_SETVIEWPORTORGEX: {
            U_EMRSETVIEWPORTORGEX r;
            as(r);
            viewportOrg = TPoint{r.ptlOrigin.x, r.ptlOrigin.y};
            applyOrigins();
            break;
        }
        case U_EMR_CREATEPEN: {
            U_EMRCREATEPEN r;
            as(r);
            // The low four bits hold the line style; the cast relies on TPenStyle being numbered
            // in the same order as the GDI styles.
            objects[r.ihPen] =
                TPen{color(r.lopn.lopnColor), r.lopn.lopnWidth.x, TPenStyle(r.lopn.lopnStyle & 0xF)};
            break;
        }
        case U_EMR_CREATEBRUSHINDIRECT: {
            U_EMRCREATEBRUSHINDIRECT r;
            as(r);
            // Any style other than null or solid is taken as a hatch. Hatch 0 gives bsHorizontal,
            // and the rest rely on the enumerators following in GDI's order.
            TBrushStyle st = r.lb.lbStyle == U_BS_NULL    ? bsClear
                             : r.lb.lbStyle == U_BS_SOLID ? bsSolid
                                                          : TBrushStyle(bsHorizontal + r.lb.lbHatch);
            objects[r.ihBrush] = TBrush{color(r.lb.lbColor), st};
            break;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            U_EMREXTCREATEFONTINDIRECTW r;
            as(r);
            const U_LOGFONT& lf = r.elfw.elfLogFont;
            TFont f;
            f.Name = QString::fromUtf16(reinterpret_cast<const char16_t*>(lf.lfFaceName));
            f.Height = lf.lfHeight;
            f.Bold = lf.lfWeight >= 700;
            f.Italic = lf.lfItalic;
            f.Escapement = lf.lfEscapement;
            objects[r.ihFont] = f;
            break;
        }
        case U_EMR_SELECTOBJECT: {
            U_EMRSELECTOBJECT r;
            as(r);
            auto it = objects.find(r.ihObject);
            // A handle that no record created, such as a stock object's, leaves the canvas as it
            // is.
            if (it == objects.end()) break;
            if (auto* p = std::get_if<TPen>(&it->second)) Canvas.Pen() = *p;
            if (auto* b = std::get_if<TBrush>(&it->second)) Canvas.Brush() = *b;
            if (auto* f = std::get_if<TFont>(&it->second)) {
                // In GDI the text colour belongs to the device context, not the font, so selecting
                // a font must not reset it.
                const TColor c = Canvas.Font().Color;
                Canvas.Font() = *f;
                Canvas.Font().Color = c;
            }
            break;
        }
        case U_EMR_SETTEXTCOLOR: {
            U_EMRSETTEXTCOLOR r;
            as(r);
            Canvas.Font().Color = color(r.crColor);
            break;
        }
        case U_EMR_MOVETOEX: {
            U_EMRMOVETOEX r;
            as(r);
            Canvas.MoveTo(r.ptl.x, r.ptl.y);
            break;
        }
        case U_EMR_LINETO: {
            U_EMRLINETO r;
            as(r);
            Canvas.LineTo(r.ptl.x, r.ptl.y);
            ++sum.Shapes;
            break;
        }
        case U_EMR_POLYLINE:
        case U_EMR_POLYGON: {
            U_EMRPOLYLINE r;
            as(r);
            std::vector<TPoint> v = pts(r.rclBounds, r.cptl, offsetof(U_EMRPOLYLINE, aptl));
            if (head.iType == U_EMR_POLYLINE)
                Canvas.Polyline(v);
            else
                Canvas.Polygon(v);
            ++sum.Shapes;
            break;
        }
        case U_EMR_RECTANGLE:
        case U_EMR_ELLIPSE: {
            U_EMRRECTANGLE r;
            as(r);
            if (head.iType == U_EMR_RECTANGLE)
                Canvas.Rectangle(r.rclBox.left, r.rclBox.top, r.rclBox.right, r.rclBox.bottom);
            else
                Canvas.Ellipse(r.rclBox.left, r.rclBox.top, r.rclBox.right, r.rclBox.bottom);
            ++sum.Shapes;
            break;
        }
        case U_EMR_ARC:
        case U_EMR_CHORD:
        case U_EMR_PIE: {
            U_EMRARC r;
            as(r);
            const U_RECTL& b = r.rclBox;
            if (head.iType == U_EMR_ARC)
                Canvas.Arc(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x,
                           r.ptlEnd.y);
            else if (head.iType == U_EMR_CHORD)
                Canvas.Chord(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x,
                             r.ptlEnd.y);
            else
                Canvas.Pie(b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x,
                           r.ptlEnd.y);
            ++sum.Shapes;
            break;
        }
        case U_EMR_EXTTEXTOUTW: {
            U_EMREXTTEXTOUTW r;
            as(r);
            const U_EMRTEXT& t = r.emrtext;
            if (t.offString + t.nChars * 2 > head.nSize) break;
            QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(rec + t.offString), t.nChars);
            // The selected brush has to survive the text, since following shapes are filled with
            // it without another select record.
            const TBrush saved = Canvas.Brush();
            Canvas.Brush().Style = bsClear;
            Canvas.TextOut(t.ptlReference.x, t.ptlReference.y, s);
            Canvas.Brush() = saved;
            sum.Texts << s;
            break;
        }
        case U_EMR_EXTSELECTCLIPRGN: {
            // rectangles in the picture's device units: clip to their bounds in the player's units
            U_EMREXTSELECTCLIPRGN r;
            as(r);
            // No room for a region header means no region, which lifts the clipping.
            if (r.cbRgnData < sizeof(U_RGNDATAHEADER)) {
                Canvas.SelectClipRgn(nullptr);
                break;
            }
            U_RGNDATAHEADER h;
            std::memcpy(&h, rec + offsetof(U_EMREXTSELECTCLIPRGN, RgnData), sizeof h);
            // Intersecting can only narrow, so the previous clip has to go first or successive
            // clip records would pile up.
            Canvas.SelectClipRgn(nullptr);
            const U_RECTL& b = h.rclBounds;
            // Undoes applyOrigins: with window 10 and viewport 30, device 100 becomes 80, which
            // the canvas origin of -20 puts back at 100.
            const int32_t dx = windowOrg.X - viewportOrg.X, dy = windowOrg.Y - viewportOrg.Y;
            if (b.right - b.left < 0x3FFFFFFF)
                Canvas.IntersectClipRect(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
            break;
        }
        case U_EMR_STRETCHDIBITS: {
            // a 24-bit bitmap without colour table, the bottom row first
            U_EMRSTRETCHDIBITS r;
            as(r);
            U_BITMAPINFOHEADER h;
            if (r.offBmiSrc + sizeof h > head.nSize) break;
            std::memcpy(&h, rec + r.offBmiSrc, sizeof h);
            // Rows are padded to multiples of four bytes: 2 pixels take 6 bytes, stored as 8.
            const qsizetype stride = (qsizetype(h.biWidth) * 3 + 3) / 4 * 4;
            if (h.biBitCount != 24 || h.biWidth <= 0 || h.biHeight <= 0 ||
                r.offBitsSrc + stride * h.biHeight > head.nSize)
                break;
            QImage img(h.biWidth, h.biHeight, QImage::Format_RGB32);
            for (int y = 0; y < h.biHeight; ++y) {
                // With a height of 3, y = 0 reads stored row 2.
                const uchar* row = reinterpret_cast<const uchar*>(rec + r.offBitsSrc + stride * (h.biHeight - 1 - y));
                // Pixels are stored as blue, green, red.
                for (int x = 0; x < h.biWidth; ++x)
                    img.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
            }
            // A negative extent yields swapped corners: 700 with -200 runs from 700 to 500.
            Canvas.StretchDraw(TRect{r.Dest.x, r.Dest.y, r.Dest.x + r.cDest.x, r.Dest.y + r.cDest.y}, img);
            ++sum.Pictures;
            break;
        }
        case U_EMR_EOF:
            sum.HasEof = true;
            break;
        default:
            break;
        }
        // The breaks inside the cases leave only the switch, so a rejected record still advances
        // to the next one.
        off += head.nSize;
    }
    return sum;
}

} // namespace kv::test
