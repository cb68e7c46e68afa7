/*
 * Turns drawing calls into the 16-bit records of a placeable metafile. The constructor chooses the
 * scale, opens the library's track and handle table, and records the header and the starting
 * state. From then on the overrides scale their coordinates through TUnits and pass library-built
 * records to append, which puts them on the track. Origin changes go to the base canvas first,
 * whose mapping is then read back for the record. Close adds the end record, finishes the file and
 * frees the track; append discards whatever comes later.
 */
#include "platform/gdi/wmf_canvas.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <uwmf.h>
}

namespace kv {

namespace {

U_COLORREF colorOf(TColor C) {
    return colorref_set(uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF));
}

// Saturates where a plain cast would wrap: 40,000 becomes 32,767 and not -25,536, so an outlying
// point stays on its own side of the drawing.
int16_t c16(int64_t V) {
    return static_cast<int16_t>(std::clamp<int64_t>(V, INT16_MIN, INT16_MAX));
}

/// The drawing's units as the file records them: at Inch units an inch in place of 254, so that the
/// whole drawing fits the format's 16-bit coordinates.
struct TUnits {
    int64_t Inch = DrawingUnitsPerInch;
    int64_t operator()(int64_t V) const {
        if (Inch == DrawingUnitsPerInch) return V;
        const int64_t p = V * Inch; // drawings stay far below the range where this overflows
        // Half the divisor is added away from zero because integer division cuts towards it;
        // mirrored values thus stay mirrored. With Inch at 127, 3 gives (381 + 127) / 254 = 2 and
        // -3 gives -2.
        return (p >= 0 ? p + DrawingUnitsPerInch / 2 : p - DrawingUnitsPerInch / 2) / DrawingUnitsPerInch;
    }
    U_POINT16 pt(int64_t X, int64_t Y) const { return point16_set(c16((*this)(X)), c16((*this)(Y))); }
    /// A rectangle of any two corners, each clamped to the 16-bit range (a position plus an extent may
    /// pass even the 32-bit one).
    U_RECT16 box(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) const {
        // The corners are ordered before scaling; rounding and clamping cannot reverse that order,
        // so the result has left <= right and top <= bottom.
        return U_RECT16_set(pt(std::min(X1, X2), std::min(Y1, Y2)), pt(std::max(X1, X2), std::max(Y1, Y2)));
    }
    std::vector<U_POINT16> points(const TPoint* P, size_t N) const {
        std::vector<U_POINT16> v(N);
        for (size_t i = 0; i < N; ++i)
            v[i] = pt(P[i].X, P[i].Y);
        return v;
    }
};

} // namespace

QString WmfTooLargeText(TSize Size) {
    // Size is in tenths of a millimetre, hence the division by 10. At one unit a millimetre the
    // largest coordinate is 32,767 mm, which whole division shows as 32 m.
    return QStringLiteral("Die Zeichnung kann nicht als WMF-Datei gespeichert werden: Mit %1 × %2 mm ist sie zu "
                          "groß für das Format, dessen Koordinaten höchstens %3 Einheiten fassen (auf einen "
                          "Millimeter genau höchstens %4 m). Speichern Sie sie als EMF-Datei.")
        .arg(Size.cx / 10)
        .arg(Size.cy / 10)
        .arg(WmfMaxCoordinate)
        .arg(WmfMaxCoordinate / 1000);
}

// Keeps the library's types out of the header. Track and Handles are raw owning pointers without a
// destructor here: Close or the constructor's failure paths must free them. A null Track means
// that no more records are taken.
struct TWmfCanvas::TState {
    TUnits U;
    WMFTRACK* Track = nullptr;
    QByteArray Name; // the file written
    WMFHANDLES* Handles = nullptr;
};

TWmfCanvas::TWmfCanvas(const QString& FileName, TSize Size)
    : TMetafileRecorder(Size), FState(std::make_unique<TState>()) {
    const QByteArray name = QFile::encodeName(FileName);
    FState->Name = name;
    // The format's coordinates are 16-bit: a larger drawing is recorded in coarser units, down to a
    // millimetre; one that would need coarser ones still is refused before anything is written.
    const int64_t extent = std::max<int64_t>({1, Size.cx, Size.cy});
    // Rounded down, so that the longer side still fits after scaling: an extent of 50,000 gives
    // 8,322,818 / 50,000 = 166 units an inch and scales to 32,677. Up to 32,767 the scale stays at
    // 254; 320,108 is the last extent to reach 26, and 320,109 gives 25 and is refused.
    FState->U.Inch = std::min<int64_t>(DrawingUnitsPerInch, WmfMaxCoordinate * DrawingUnitsPerInch / extent);
    if (FState->U.Inch < WmfMinUnitsPerInch) throw EFCreateError(WmfTooLargeText(Size));
    // The handle table is tried only once the track exists, so a track found below means that the
    // table failed. The destructor does not run when a constructor throws, so each failure path
    // cleans up on the spot.
    if (wmf_start(name.constData(), 1000000, 250000, &FState->Track) != 0 ||
        wmf_htable_create(128, 128, &FState->Handles) != 0) {
        if (FState->Track) wmf_free(&FState->Track);
        throw EFCreateError(QStringLiteral("Datei \"%1\" kann nicht angelegt werden").arg(FileName));
    }
    // the placeable header: the size in inches at 254 units an inch
    const TUnits& u = FState->U;
    // Dividing the scaled size by the same scale keeps the paper size: 50,000 units at 166 an inch
    // are 32,677 / 166 = 196.85 inches, as are 50,000 / 254. The minimum of 1 keeps an empty
    // drawing from getting a zero-sized frame.
    U_PAIRF* size = U_PAIRF_set(float(std::max<int64_t>(1, u(Size.cx))) / float(u.Inch),
                                float(std::max<int64_t>(1, u(Size.cy))) / float(u.Inch));
    char* header = U_WMRHEADER_set(size, unsigned(u.Inch));
    std::free(size);
    if (!header) {
        // without its header the file is no picture: nothing of it is kept
        wmf_free(&FState->Track);
        wmf_htable_free(&FState->Handles);
        throw EFCreateError(WmfTooLargeText(Size));
    }
    // The final 1 hands the record to the library, which frees it after copying; it must not be
    // used or freed afterwards.
    wmf_header_append(reinterpret_cast<U_METARECORD*>(header), FState->Track, 1);
    // The mapping mode has to precede the window extent, which the fixed-scale modes ignore.
    // Anisotropic mapping lets a player stretch the window to whatever target it is given.
    append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_WMRSETWINDOWEXT_set(
        point16_set(c16(std::max<int64_t>(1, u(Size.cx))), c16(std::max<int64_t>(1, u(Size.cy))))));
    append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
    append(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
}

TWmfCanvas::~TWmfCanvas() {
    // An exception leaving a destructor would end the program, so a write error is dropped here. A
    // caller that has to know of it must call Close itself.
    try {
        Close();
    } catch (const Exception&) {
    }
}

void TWmfCanvas::Close() {
    if (FFinished) return;
    // Set before anything can throw, so the destructor does not finish the file a second time
    // after a failed Close.
    FFinished = true;
    append(U_WMREOF_set());
    // Read now, because the track is gone by the time the check needs the size.
    const size_t size = FState->Track->used;
    // Cleared first and copied straight after wmf_finish, so that err belongs to that call and not
    // to an earlier one or to the frees below.
    errno = 0;
    const int failed = wmf_finish(FState->Track);
    const int err = errno;
    wmf_free(&FState->Track);
    wmf_htable_free(&FState->Handles);
    // The check comes last because it may throw, and by then the track and the handle table are
    // released.
    CheckMetafileWritten(failed, err, FState->Name, size);
}

// Takes ownership of Record in every case. A null record, from a builder that failed, is skipped,
// and FRecords counts only what was passed to the track.
void TWmfCanvas::append(char* Record) {
    if (!Record) return;
    if (!FState->Track) {
        std::free(Record);
        return;
    }
    wmf_append(reinterpret_cast<U_METARECORD*>(Record), FState->Track, 1);
    ++FRecords;
}

// --- objects ---

uint32_t TWmfCanvas::createPen(const TPen& Pen) {
    uint32_t h = 0;
    // A positive width stays at least 1 after scaling: at 26 units an inch a width of 3 would
    // round to 0, which stands for the thinnest line. A width of zero or less is recorded as 0.
    append(wcreatepenindirect_set(
        &h, FState->Handles,
        U_PEN_set(recordedPenStyle(Pen.Style), uint16_t(std::clamp<int64_t>(Pen.Width > 0 ? std::max<int64_t>(1, FState->U(Pen.Width)) : 0, 0, 32767)), colorOf(Pen.Color))));
    return h;
}

uint32_t TWmfCanvas::createBrush(const TBrush& Brush) {
    uint32_t h = 0;
    // The subtraction for hatched brushes relies on the hatch styles being declared from
    // bsHorizontal on in the order of the format's hatch numbers; reordering them would change the
    // patterns in the file.
    U_WLOGBRUSH lb;
    if (Brush.Style == bsClear)
        lb = U_WLOGBRUSH_set(U_BS_NULL, colorOf(Brush.Color), 0);
    else if (Brush.Style == bsSolid)
        lb = U_WLOGBRUSH_set(U_BS_SOLID, colorOf(Brush.Color), 0);
    else
        lb = U_WLOGBRUSH_set(U_BS_HATCHED, colorOf(Brush.Color), uint16_t(Brush.Style - bsHorizontal));
    append(wcreatebrushindirect_set(&h, FState->Handles, lb));
    return h;
}

uint32_t TWmfCanvas::createFont(const TFont& Font) {
    // The format's face name has room for 32 bytes including the closing zero, hence 31
    // characters. Height is scaled with its sign kept, while escapement and orientation are angles
    // and stay unscaled.
    QByteArray face = ToWin1252(Font.Name.left(31));
    U_FONT* f = U_FONT_set(c16(FState->U(Font.Height)), 0, c16(Font.Escapement), c16(Font.Orientation),
                           Font.Bold ? U_FW_BOLD : U_FW_NORMAL, Font.Italic, Font.Underline, Font.StrikeOut,
                           U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                           U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
    uint32_t h = 0;
    append(wcreatefontindirect_set(&h, FState->Handles, f));
    std::free(f);
    return h;
}

void TWmfCanvas::selectObject(uint32_t Handle) {
    append(wselectobject_set(Handle, FState->Handles));
}

void TWmfCanvas::deleteObject(uint32_t& Handle) {
    append(wdeleteobject_set(&Handle, FState->Handles));
}

void TWmfCanvas::recordTextColor(TColor Color) {
    append(U_WMRSETTEXTCOLOR_set(colorOf(Color)));
}

// --- lines and shapes ---

void TWmfCanvas::recordMoveTo(int32_t X, int32_t Y) {
    append(U_WMRMOVETO_set(FState->U.pt(X, Y)));
}

void TWmfCanvas::recordLineTo(int32_t X, int32_t Y) {
    append(U_WMRLINETO_set(FState->U.pt(X, Y)));
}

void TWmfCanvas::recordPolyline(const TPoint* Points, size_t Count) {
    // Points after the 16,000th are dropped, which keeps the count within the record's 16-bit
    // field.
    const std::vector<U_POINT16> p = FState->U.points(Points, std::min<size_t>(Count, 16000));
    append(U_WMRPOLYLINE_set(uint16_t(p.size()), p.data()));
}

void TWmfCanvas::recordPolygon(const TPoint* Points, size_t Count) {
    const std::vector<U_POINT16> p = FState->U.points(Points, std::min<size_t>(Count, 16000));
    append(U_WMRPOLYGON_set(uint16_t(p.size()), p.data()));
}

void TWmfCanvas::recordRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    append(U_WMRRECTANGLE_set(FState->U.box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::recordRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    append(U_WMRROUNDRECT_set(c16(FState->U(W)), c16(FState->U(H)), FState->U.box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::recordEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    append(U_WMRELLIPSE_set(FState->U.box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::recordCurve(TCurve Kind, const TRect& Box, TPoint Start, TPoint End) {
    const U_RECT16 b = FState->U.box(Box.Left, Box.Top, Box.Right, Box.Bottom);
    const U_POINT16 s = FState->U.pt(Start.X, Start.Y), e = FState->U.pt(End.X, End.Y);
    switch (Kind) {
    case TCurve::Arc:
        append(U_WMRARC_set(s, e, b));
        break;
    case TCurve::Chord:
        append(U_WMRCHORD_set(s, e, b));
        break;
    case TCurve::Pie:
        append(U_WMRPIE_set(s, e, b));
        break;
    }
}

// --- text ---

void TWmfCanvas::recordBackground(bool Opaque, TColor Color) {
    append(U_WMRSETBKMODE_set(Opaque ? U_OPAQUE : U_TRANSPARENT));
    // Transparent text does not use the background colour, so it is recorded only for opaque text.
    if (Opaque) append(U_WMRSETBKCOLOR_set(colorOf(Color)));
}

void TWmfCanvas::recordText(int32_t X, int32_t Y, const QString& Text, const std::vector<int32_t>& Advances,
                            TSize Extent) {
    const QByteArray bytes = ToWin1252(Text.left(8000));
    // One advance per encoded byte, as the record expects; bytes without a matching entry in
    // Advances keep 0. The pairing by index holds as long as each character encodes to one byte.
    std::vector<int16_t> dx(size_t(bytes.size()));
    for (size_t i = 0; i < dx.size() && i < Advances.size(); ++i)
        dx[i] = c16(FState->U(Advances[i]));
    // The sums are made in 64 bits because X plus the extent may exceed 32 bits. With the options
    // at 0 the rectangle neither clips nor fills.
    append(U_WMREXTTEXTOUT_set(FState->U.pt(X, Y), int16_t(bytes.size()), 0, bytes.constData(), dx.data(),
                               FState->U.box(X, Y, int64_t{X} + Extent.cx, int64_t{Y} + Extent.cy)));
}

void TWmfCanvas::recordPicture(const TRect& Dest, int32_t Width, int32_t Height, const QByteArray& Pixels) {
    // Pixels must already have the layout of a 24-bit DIB: blue, green, red, with rows padded to
    // four bytes and, for a positive Height, the bottom row first.
    PU_BITMAPINFO bmi = bitmapinfo_set(
        bitmapinfoheader_set(Width, Height, 1, U_BCBM_COLOR24, U_BI_RGB, uint32_t(Pixels.size()), 0, 0, 0, 0),
        nullptr);
    if (!bmi) return;
    const TUnits& u = FState->U;
    // Only the destination is scaled; the source size counts bitmap pixels. Dest's sides are
    // subtracted in 64 bits so that far-apart edges do not overflow.
    append(U_WMRSTRETCHDIB_set(u.pt(Dest.Left, Dest.Top),
                               point16_set(c16(u(int64_t{Dest.Right} - Dest.Left)), c16(u(int64_t{Dest.Bottom} - Dest.Top))),
                               point16_set(0, 0), point16_set(c16(Width), c16(Height)), U_DIB_RGB_COLORS, U_SRCCOPY,
                               bmi, uint32_t(Pixels.size()), Pixels.constData()));
    std::free(bmi);
}

void TWmfCanvas::SelectClipRgn(const TRegion* Region) {
    TCanvas::SelectClipRgn(Region);
    // the old format has no way back to an unclipped state but a restored DC: a clip of ours lives in a
    // saved DC of its own; after the restore the tools and the origin are selected anew
    if (FClipSaved) {
        append(U_WMRRESTOREDC_set(-1));
        FClipSaved = false;
        forgetSelectedObjects();
        emitOrigin();
    }
    if (!Region) return;
    const std::vector<TRect> rects = Region->Rects();
    // Saved before the clip is set, so that the next call can take the clip away by restoring.
    append(U_WMRSAVEDC_set());
    FClipSaved = true;
    if (rects.empty()) {
        // An empty region differs from a null one: it hides everything, which a rectangle without
        // area expresses.
        append(U_WMRINTERSECTCLIPRECT_set(FState->U.box(0, 0, 0, 0)));
        return;
    }
    TRect b = rects[0];
    for (const TRect& r : rects) {
        b.Left = std::min(b.Left, r.Left);
        b.Top = std::min(b.Top, r.Top);
        b.Right = std::max(b.Right, r.Right);
        b.Bottom = std::max(b.Bottom, r.Bottom);
    }
    // device pixels are drawing units here; the clip is given in logical units
    const int64_t dx = int64_t{FMapping.WindowOrg.X} - FMapping.ViewportOrg.X,
                  dy = int64_t{FMapping.WindowOrg.Y} - FMapping.ViewportOrg.Y;
    // Logical is device plus window origin minus viewport origin: with origins 100 and 30, device
    // 50 becomes 120.
    append(U_WMRINTERSECTCLIPRECT_set(FState->U.box(b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy)));
}

void TWmfCanvas::IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TCanvas::IntersectClipRect(X1, Y1, X2, Y2);
    append(U_WMRINTERSECTCLIPRECT_set(FState->U.box(X1, Y1, X2, Y2)));
}

int32_t TWmfCanvas::SaveDC() {
    append(U_WMRSAVEDC_set());
    return TCanvas::SaveDC();
}

bool TWmfCanvas::RestoreDC(int32_t Level) {
    const bool ok = TCanvas::RestoreDC(Level);
    // A level the base canvas refuses leaves no record in the file.
    if (ok) append(U_WMRRESTOREDC_set(c16(Level)));
    return ok;
}

void TWmfCanvas::emitOrigin() {
    // Both origins are folded into the window origin, so no viewport record is needed. A viewport
    // origin of 50 with a window origin of 0 records -50, and logical 0 then lands at 50.
    append(U_WMRSETWINDOWORG_set(FState->U.pt(int64_t{FMapping.WindowOrg.X} - FMapping.ViewportOrg.X,
                                    int64_t{FMapping.WindowOrg.Y} - FMapping.ViewportOrg.Y)));
}

void TWmfCanvas::SetWindowOrgEx(int32_t X, int32_t Y) {
    // The base call must come first, since emitOrigin reads the mapping it updates.
    TCanvas::SetWindowOrgEx(X, Y);
    emitOrigin();
}

void TWmfCanvas::SetViewportOrgEx(int32_t X, int32_t Y) {
    TCanvas::SetViewportOrgEx(X, Y);
    emitOrigin();
}

} // namespace kv
