/*
 * Turns each drawing, clip and mapping call into an EMF record built with libUEMF and appends it
 * to a track held in memory. The create, select and record methods are hooks that the recorder
 * base class calls, while the clip, save and mapping overrides also run the TCanvas version, so
 * that the canvas state and the recorded state move together. Records play back in the order they
 * were appended, so a tool or mapping must be recorded before the drawing that depends on it. The
 * track and the handle table live from the constructor until Close, which writes the file and
 * releases both.
 */
#include "platform/gdi/metafile_canvas.h"

#include "platform/rtl/arith.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <uemf.h>
}

namespace kv {

namespace {

// TColor holds red in its lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the
// low 24 are dropped.
U_COLORREF colorOf(TColor C) {
    return colorref_set(uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF));
}

U_POINTL pt(int32_t X, int32_t Y) {
    return point32_set(X, Y);
}

/// A rectangle of any two corners; corners beyond the 32-bit range (a position plus an extent) are
/// clamped to it.
U_RECTL box(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
    // Sorting comes before clamping, so (10, 20)-(5, 8) becomes 5, 8, 10, 20 and a reversed
    // rectangle is recorded like an upright one.
    return rectl_set(pt(Clamp32(std::min(X1, X2)), Clamp32(std::min(Y1, Y2))),
                     pt(Clamp32(std::max(X1, X2)), Clamp32(std::max(Y1, Y2))));
}

// The smallest box holding all the points, without regard to pen width: (3, 7) and (1, 9) give 1,
// 7, 3, 9. No points give a zero box, as P[0] must not be read then.
U_RECTL boundsOf(const TPoint* P, size_t N) {
    if (N == 0) return box(0, 0, 0, 0);
    int32_t l = P[0].X, t = P[0].Y, r = l, b = t;
    for (size_t i = 1; i < N; ++i) {
        l = std::min(l, P[i].X);
        r = std::max(r, P[i].X);
        t = std::min(t, P[i].Y);
        b = std::max(b, P[i].Y);
    }
    return box(l, t, r, b);
}

std::vector<U_POINTL> pointsOf(const TPoint* P, size_t N) {
    std::vector<U_POINTL> v(N);
    for (size_t i = 0; i < N; ++i)
        v[i] = pt(P[i].X, P[i].Y);
    return v;
}

} // namespace

// Keeps the libUEMF types out of the header. Track becomes null once Close has freed it, and
// append relies on that to drop late records.
struct TMetafileCanvas::TState {
    EMFTRACK* Track = nullptr;
    QByteArray Name; // the file written
    EMFHANDLES* Handles = nullptr;
};

TMetafileCanvas::TMetafileCanvas(const QString& FileName, TSize Size)
    : TMetafileRecorder(Size), FState(std::make_unique<TState>()) {
    const QByteArray name = QFile::encodeName(FileName);
    FState->Name = name;
    // The handle table is created only if the track could be started. If the table fails, the
    // track has to be freed here, because the destructor does not run for an object whose
    // constructor throws.
    if (emf_start(name.constData(), 1000000, 250000, &FState->Track) != 0 ||
        htable_create(128, 128, &FState->Handles) != 0) {
        if (FState->Track) emf_free(&FState->Track);
        throw EFCreateError(QStringLiteral("Datei \"%1\" kann nicht angelegt werden").arg(FileName));
    }
    // bounds in device pixels (10 a millimetre), frame in 1/100 mm
    const U_RECTL bounds = box(0, 0, std::max(1, Size.cx) - 1, std::max(1, Size.cy) - 1);
    // Both rectangles include their far edges: a 2100 x 2970 picture has bounds up to 2099, 2969
    // and a frame up to 20999, 29699. A size of zero or less counts as 1, and the 64-bit product
    // is clamped by box instead of overflowing.
    const U_RECTL frame = box(0, 0, std::max(1, Size.cx) * int64_t{10} - 1, std::max(1, Size.cy) * int64_t{10} - 1);
    append(
        U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(2100, 2970), sizel_set(210, 297), 0));
    // Playback starts with an opaque background, which would paint a box behind text, so
    // transparent is recorded at the start. The fill mode and text alignment match what TCanvas
    // promises for Polygon and TextOut.
    append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    append(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
    append(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
}

TMetafileCanvas::~TMetafileCanvas() {
    try {
        // An exception must not leave a destructor, so a write error is lost here. Callers that
        // need to know about it must call Close themselves.
        Close();
    } catch (const Exception&) {
    }
}

void TMetafileCanvas::Close() {
    if (FFinished) return;
    // Set first, so that a second Close, or the destructor after a failed one, does nothing. The
    // end record below still gets through because append also checks that the track is gone.
    FFinished = true;
    append(U_EMREOF_set(0, nullptr, FState->Track));
    // Read after the end record and before the track is freed, so it covers the whole metafile.
    const size_t size = FState->Track->used;
    // Cleared so that a value found afterwards comes from emf_finish, and copied before the
    // freeing calls can change it. Both structures are freed before the check, which may throw.
    errno = 0;
    const int failed = emf_finish(FState->Track, FState->Handles);
    const int err = errno;
    emf_free(&FState->Track);
    htable_free(&FState->Handles);
    CheckMetafileWritten(failed, err, FState->Name, size);
}

// Takes ownership of Record, which is freed on either path. A null record, from a builder that
// failed, is skipped and not counted.
void TMetafileCanvas::append(char* Record) {
    if (!Record) return;
    if (FFinished && FState->Track == nullptr) {
        std::free(Record);
        return;
    }
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(Record), FState->Track, 1);
    ++FRecords;
}

// --- objects ---

uint32_t TMetafileCanvas::createPen(const TPen& Pen) {
    uint32_t h = 0;
    // Building the record also reserves a slot in the handle table and stores its number in h. The
    // width travels in the x of the point; y is unused.
    append(createpen_set(&h, FState->Handles,
                         logpen_set(recordedPenStyle(Pen.Style), pt(Pen.Width, 0), colorOf(Pen.Color))));
    return h;
}

uint32_t TMetafileCanvas::createBrush(const TBrush& Brush) {
    uint32_t h = 0;
    U_LOGBRUSH lb;
    // Hatch numbers follow the order of TBrushStyle from bsHorizontal on: bsCross is 6 - 2 = 4,
    // the EMF cross hatch. Reordering that enum would change the recorded patterns.
    if (Brush.Style == bsClear)
        lb = logbrush_set(U_BS_NULL, colorOf(Brush.Color), 0);
    else if (Brush.Style == bsSolid)
        lb = logbrush_set(U_BS_SOLID, colorOf(Brush.Color), 0);
    else
        lb = logbrush_set(U_BS_HATCHED, colorOf(Brush.Color), Brush.Style - bsHorizontal);
    append(createbrushindirect_set(&h, FState->Handles, lb));
    return h;
}

uint32_t TMetafileCanvas::createFont(const TFont& Font) {
    // Cut to one unit less than the face name field holds, which leaves room for the terminating
    // zero.
    std::u16string face = Font.Name.left(U_LF_FACESIZE - 1).toStdU16String();
    face.push_back(0);
    const U_LOGFONT lf =
        logfont_set(Font.Height, 0, Font.Escapement, Font.Orientation, Font.Bold ? U_FW_BOLD : U_FW_NORMAL,
                    Font.Italic, Font.Underline, Font.StrikeOut, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS,
                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE,
                    reinterpret_cast<uint16_t*>(face.data()));
    uint32_t h = 0;
    append(extcreatefontindirectw_set(&h, FState->Handles, reinterpret_cast<const char*>(&lf), nullptr));
    return h;
}

void TMetafileCanvas::selectObject(uint32_t Handle) {
    append(selectobject_set(Handle, FState->Handles));
}

void TMetafileCanvas::deleteObject(uint32_t& Handle) {
    // Frees the slot in the handle table, so a later create may return the same number. The object
    // must not be selected by that handle afterwards.
    append(deleteobject_set(&Handle, FState->Handles));
}

void TMetafileCanvas::recordTextColor(TColor Color) {
    append(U_EMRSETTEXTCOLOR_set(colorOf(Color)));
}

// --- lines and shapes ---

void TMetafileCanvas::recordMoveTo(int32_t X, int32_t Y) {
    append(U_EMRMOVETOEX_set(pt(X, Y)));
}

void TMetafileCanvas::recordLineTo(int32_t X, int32_t Y) {
    append(U_EMRLINETO_set(pt(X, Y)));
}

void TMetafileCanvas::recordPolyline(const TPoint* Points, size_t Count) {
    const std::vector<U_POINTL> p = pointsOf(Points, Count);
    append(U_EMRPOLYLINE_set(boundsOf(Points, Count), uint32_t(Count), p.data()));
}

void TMetafileCanvas::recordPolygon(const TPoint* Points, size_t Count) {
    const std::vector<U_POINTL> p = pointsOf(Points, Count);
    append(U_EMRPOLYGON_set(boundsOf(Points, Count), uint32_t(Count), p.data()));
}

void TMetafileCanvas::recordRectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    append(U_EMRRECTANGLE_set(box(X1, Y1, X2, Y2)));
}

void TMetafileCanvas::recordRoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    append(U_EMRROUNDRECT_set(box(X1, Y1, X2, Y2), sizel_set(W, H)));
}

void TMetafileCanvas::recordEllipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    append(U_EMRELLIPSE_set(box(X1, Y1, X2, Y2)));
}

void TMetafileCanvas::recordCurve(TCurve Kind, const TRect& Box, TPoint Start, TPoint End) {
    const U_RECTL b = box(Box.Left, Box.Top, Box.Right, Box.Bottom);
    const U_POINTL s = pt(Start.X, Start.Y), e = pt(End.X, End.Y);
    // Start and End only set the directions of the rays from the centre, so they go in unsorted
    // and need not lie on the ellipse.
    switch (Kind) {
    case TCurve::Arc:
        append(U_EMRARC_set(b, s, e));
        break;
    case TCurve::Chord:
        append(U_EMRCHORD_set(b, s, e));
        break;
    case TCurve::Pie:
        append(U_EMRPIE_set(b, s, e));
        break;
    }
}

// --- text ---

void TMetafileCanvas::recordBackground(bool Opaque, TColor Color) {
    append(U_EMRSETBKMODE_set(Opaque ? U_OPAQUE : U_TRANSPARENT));
    if (Opaque) append(U_EMRSETBKCOLOR_set(colorOf(Color)));
}

void TMetafileCanvas::recordText(int32_t X, int32_t Y, const QString& Text, const std::vector<int32_t>& Advances,
                                 TSize Extent) {
    std::u16string s = Text.toStdU16String();
    // One advance is needed for each UTF-16 unit, not for each character: a character outside the
    // basic plane takes two entries.
    std::vector<uint32_t> dx(Advances.begin(), Advances.end());
    char* text =
        emrtext_set(pt(X, Y), U_NUM_STR(s.size()), 2, s.data(), U_ETO_NONE, box(0, 0, -1, -1), dx.data());
    append(U_EMREXTTEXTOUTW_set(box(X, Y, int64_t{X} + Extent.cx, int64_t{Y} + Extent.cy), U_GM_COMPATIBLE,
                                1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(text)));
    std::free(text);
}

void TMetafileCanvas::recordPicture(const TRect& Dest, int32_t Width, int32_t Height, const QByteArray& Pixels) {
    // With a positive Height this header describes rows from the bottom up, each padded to a
    // multiple of four bytes, and Pixels must be laid out that way: at Width 3, 9 bytes of colour
    // take 12.
    PU_BITMAPINFO bmi = bitmapinfo_set(
        bitmapinfoheader_set(Width, Height, 1, U_BCBM_COLOR24, U_BI_RGB, uint32_t(Pixels.size()), 0, 0, 0, 0),
        nullptr);
    if (!bmi) return;
    // The bounds are sorted but the extent keeps its sign, so a flipped Dest mirrors the picture:
    // Left 100 and Right 40 give bounds 40 to 100 and a width of -60.
    append(U_EMRSTRETCHDIBITS_set(box(Dest.Left, Dest.Top, Dest.Right, Dest.Bottom), pt(Dest.Left, Dest.Top),
                                  pt(Clamp32(int64_t{Dest.Right} - Dest.Left), Clamp32(int64_t{Dest.Bottom} - Dest.Top)),
                                  pt(0, 0), pt(Width, Height), U_DIB_RGB_COLORS, U_SRCCOPY, bmi,
                                  uint32_t(Pixels.size()), const_cast<char*>(Pixels.constData())));
    std::free(bmi);
}

// --- clip and mapping ---

void TMetafileCanvas::SelectClipRgn(const TRegion* Region) {
    TCanvas::SelectClipRgn(Region);
    std::vector<U_RECTL> rects;
    if (Region) {
        for (const TRect& r : Region->Rects())
            rects.push_back(rectl_set(pt(r.Left, r.Top), pt(r.Right, r.Bottom)));
    } else {
        // Half the 32-bit range on each side, so that the width, 0x7FFFFFFE, still fits a signed
        // 32-bit number.
        rects.push_back(rectl_set(pt(-0x3FFFFFFF, -0x3FFFFFFF), pt(0x3FFFFFFF, 0x3FFFFFFF)));
    }
    // The region header needs the union of all rectangles: 0, 0, 10, 10 and 20, 5, 30, 40 give 0,
    // 0, 30, 40.
    U_RECTL bound = rects.empty() ? box(0, 0, 0, 0) : rects[0];
    for (const U_RECTL& r : rects) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    PU_RGNDATA data = rgndata_set(rgndataheader_set(U_NUM_RECTL(rects.size()), bound), rects.data());
    append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
    std::free(data);
}

void TMetafileCanvas::IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TCanvas::IntersectClipRect(X1, Y1, X2, Y2);
    // The corners stay in logical units and are mapped during playback by the mapping records that
    // came before.
    append(U_EMRINTERSECTCLIPRECT_set(box(X1, Y1, X2, Y2)));
}

int32_t TMetafileCanvas::SaveDC() {
    append(U_EMRSAVEDC_set());
    return TCanvas::SaveDC();
}

bool TMetafileCanvas::RestoreDC(int32_t Level) {
    // The base class checks the level first, so a restore that failed here leaves no record
    // behind.
    const bool ok = TCanvas::RestoreDC(Level);
    if (ok) append(U_EMRRESTOREDC_set(Level));
    return ok;
}

void TMetafileCanvas::SetMapMode(TMapMode Mode) {
    TCanvas::SetMapMode(Mode);
    append(U_EMRSETMAPMODE_set(Mode == MM_ANISOTROPIC ? U_MM_ANISOTROPIC : U_MM_TEXT));
}

bool TMetafileCanvas::SetWindowExtEx(int32_t X, int32_t Y) {
    // A refused extent is not recorded, which keeps the playback mapping equal to FMapping.
    if (!TCanvas::SetWindowExtEx(X, Y)) return false;
    append(U_EMRSETWINDOWEXTEX_set(sizel_set(X, Y)));
    return true;
}

bool TMetafileCanvas::SetViewportExtEx(int32_t X, int32_t Y) {
    if (!TCanvas::SetViewportExtEx(X, Y)) return false;
    append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(X, Y)));
    return true;
}

void TMetafileCanvas::SetWindowOrgEx(int32_t X, int32_t Y) {
    TCanvas::SetWindowOrgEx(X, Y);
    append(U_EMRSETWINDOWORGEX_set(pt(X, Y)));
}

void TMetafileCanvas::SetViewportOrgEx(int32_t X, int32_t Y) {
    TCanvas::SetViewportOrgEx(X, Y);
    append(U_EMRSETVIEWPORTORGEX_set(pt(X, Y)));
}

} // namespace kv
