#include "platform/gdi/metafile_canvas.h"

#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <uemf.h>
}

namespace kv {

namespace {

U_COLORREF colorOf(TColor C) {
    return colorref_set(uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF));
}

U_POINTL pt(int32_t X, int32_t Y) {
    return point32_set(X, Y);
}

U_RECTL box(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    return rectl_set(pt(std::min(X1, X2), std::min(Y1, Y2)), pt(std::max(X1, X2), std::max(Y1, Y2)));
}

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

struct TMetafileCanvas::TState {
    EMFTRACK* Track = nullptr;
    EMFHANDLES* Handles = nullptr;
};

TMetafileCanvas::TMetafileCanvas(const QString& FileName, TSize Size)
    : FState(std::make_unique<TState>()), FSize(Size) {
    const QByteArray name = QFile::encodeName(FileName);
    if (emf_start(name.constData(), 1000000, 250000, &FState->Track) != 0 ||
        htable_create(128, 128, &FState->Handles) != 0) {
        if (FState->Track) emf_free(&FState->Track);
        throw EFCreateError(QStringLiteral("Datei \"%1\" kann nicht angelegt werden").arg(FileName));
    }
    // bounds in device pixels (10 a millimetre), frame in 1/100 mm
    const U_RECTL bounds = box(0, 0, std::max(1, Size.cx) - 1, std::max(1, Size.cy) - 1);
    const U_RECTL frame = box(0, 0, std::max(1, Size.cx) * 10 - 1, std::max(1, Size.cy) * 10 - 1);
    append(
        U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(2100, 2970), sizel_set(210, 297), 0));
    append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    append(U_EMRSETPOLYFILLMODE_set(U_ALTERNATE));
    append(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
}

TMetafileCanvas::~TMetafileCanvas() {
    try {
        Close();
    } catch (const Exception&) {
    }
}

void TMetafileCanvas::Close() {
    if (FFinished) return;
    FFinished = true;
    append(U_EMREOF_set(0, nullptr, FState->Track));
    const int failed = emf_finish(FState->Track, FState->Handles);
    emf_free(&FState->Track);
    htable_free(&FState->Handles);
    if (failed) throw EWriteError(QStringLiteral("Die Metadatei kann nicht geschrieben werden"));
}

void TMetafileCanvas::append(char* Record) {
    if (!Record) return;
    if (FFinished && FState->Track == nullptr) {
        std::free(Record);
        return;
    }
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(Record), FState->Track, 1);
    ++FRecords;
}

// --- drawing tools ---

void TMetafileCanvas::selectPen() {
    if (FSelectedPen && *FSelectedPen == FPen) return;
    uint32_t h = 0;
    const uint32_t style = FPen.Style <= psInsideFrame ? FPen.Style : U_PS_NULL;
    append(createpen_set(&h, FState->Handles, logpen_set(style, pt(FPen.Width, 0), colorOf(FPen.Color))));
    append(selectobject_set(h, FState->Handles));
    if (FPenHandle) append(deleteobject_set(&FPenHandle, FState->Handles));
    FPenHandle = h;
    FSelectedPen = FPen;
}

void TMetafileCanvas::selectBrush() {
    if (FSelectedBrush && *FSelectedBrush == FBrush) return;
    uint32_t h = 0;
    U_LOGBRUSH lb;
    if (FBrush.Style == bsClear)
        lb = logbrush_set(U_BS_NULL, colorOf(FBrush.Color), 0);
    else if (FBrush.Style == bsSolid)
        lb = logbrush_set(U_BS_SOLID, colorOf(FBrush.Color), 0);
    else
        lb = logbrush_set(U_BS_HATCHED, colorOf(FBrush.Color), FBrush.Style - bsHorizontal);
    append(createbrushindirect_set(&h, FState->Handles, lb));
    append(selectobject_set(h, FState->Handles));
    if (FBrushHandle) append(deleteobject_set(&FBrushHandle, FState->Handles));
    FBrushHandle = h;
    FSelectedBrush = FBrush;
}

void TMetafileCanvas::selectFont() {
    if (FSelectedFont && *FSelectedFont == FFont) return;
    std::u16string face = FFont.Name.left(U_LF_FACESIZE - 1).toStdU16String();
    face.push_back(0);
    const U_LOGFONT lf =
        logfont_set(FFont.Height, 0, FFont.Escapement, FFont.Orientation,
                    FFont.Bold ? U_FW_BOLD : U_FW_NORMAL, FFont.Italic, FFont.Underline, FFont.StrikeOut,
                    U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                    U_DEFAULT_PITCH | U_FF_DONTCARE, reinterpret_cast<uint16_t*>(face.data()));
    uint32_t h = 0;
    append(extcreatefontindirectw_set(&h, FState->Handles, reinterpret_cast<const char*>(&lf), nullptr));
    append(selectobject_set(h, FState->Handles));
    if (FFontHandle) append(deleteobject_set(&FFontHandle, FState->Handles));
    FFontHandle = h;
    FSelectedFont = FFont;
    append(U_EMRSETTEXTCOLOR_set(colorOf(FFont.Color)));
}

// --- lines and shapes ---

void TMetafileCanvas::MoveTo(int32_t X, int32_t Y) {
    TCanvas::MoveTo(X, Y);
    append(U_EMRMOVETOEX_set(pt(X, Y)));
}

void TMetafileCanvas::LineTo(int32_t X, int32_t Y) {
    selectPen();
    append(U_EMRLINETO_set(pt(X, Y)));
    FPenPos = TPoint{X, Y};
}

void TMetafileCanvas::Polyline(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    const std::vector<U_POINTL> p = pointsOf(Points, Count);
    append(U_EMRPOLYLINE_set(boundsOf(Points, Count), uint32_t(Count), p.data()));
}

void TMetafileCanvas::Polygon(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    selectBrush();
    const std::vector<U_POINTL> p = pointsOf(Points, Count);
    append(U_EMRPOLYGON_set(boundsOf(Points, Count), uint32_t(Count), p.data()));
}

void TMetafileCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    append(U_EMRRECTANGLE_set(box(X1, Y1, X2, Y2)));
}

void TMetafileCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    selectPen();
    selectBrush();
    append(U_EMRROUNDRECT_set(box(X1, Y1, X2, Y2), sizel_set(W, H)));
}

void TMetafileCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    append(U_EMRELLIPSE_set(box(X1, Y1, X2, Y2)));
}

void TMetafileCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                          int32_t Y4) {
    selectPen();
    append(U_EMRARC_set(box(X1, Y1, X2, Y2), pt(X3, Y3), pt(X4, Y4)));
}

void TMetafileCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
                            int32_t X4, int32_t Y4) {
    selectPen();
    selectBrush();
    append(U_EMRCHORD_set(box(X1, Y1, X2, Y2), pt(X3, Y3), pt(X4, Y4)));
}

void TMetafileCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                          int32_t Y4) {
    selectPen();
    selectBrush();
    append(U_EMRPIE_set(box(X1, Y1, X2, Y2), pt(X3, Y3), pt(X4, Y4)));
}

void TMetafileCanvas::FillRect(const TRect& R) {
    // the brush without an outline: a rectangle drawn with the null pen covers one unit less each way
    const TPen saved = FPen;
    FPen.Style = psClear;
    selectPen();
    selectBrush();
    append(U_EMRRECTANGLE_set(box(R.Left, R.Top, R.Right + 1, R.Bottom + 1)));
    FPen = saved;
}

// --- text ---

TSize TMetafileCanvas::TextExtent(const QString& Text) { return LogicalTextExtent(FFont, Text); }

void TMetafileCanvas::TextOut(int32_t X, int32_t Y, const QString& Text) {
    if (Text.isEmpty()) return;
    selectFont();
    const bool opaque = FBrush.Style == bsSolid;
    append(U_EMRSETBKMODE_set(opaque ? U_OPAQUE : U_TRANSPARENT));
    if (opaque) append(U_EMRSETBKCOLOR_set(colorOf(FBrush.Color)));
    std::u16string s = Text.toStdU16String();
    // advance of each character, so that players space the text as it was measured here
    const QFontMetricsF m(LogicalQFont(FFont));
    std::vector<uint32_t> dx(s.size());
    double pos = 0;
    int32_t last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        pos += m.horizontalAdvance(QChar(s[i]));
        const int32_t next = int32_t(std::lround(pos));
        dx[i] = uint32_t(std::max(0, next - last));
        last = next;
    }
    const TSize ext = TextExtent(Text);
    char* text =
        emrtext_set(pt(X, Y), U_NUM_STR(s.size()), 2, s.data(), U_ETO_NONE, box(0, 0, -1, -1), dx.data());
    append(U_EMREXTTEXTOUTW_set(box(X, Y, X + ext.cx, Y + ext.cy), U_GM_COMPATIBLE, 1.0f, 1.0f,
                                reinterpret_cast<PU_EMRTEXT>(text)));
    std::free(text);
    FPenPos = TPoint{X + ext.cx, Y};
}

// --- clip and mapping ---

void TMetafileCanvas::SelectClipRgn(const TRegion* Region) {
    TCanvas::SelectClipRgn(Region);
    std::vector<U_RECTL> rects;
    if (Region) {
        for (const TRect& r : Region->Rects())
            rects.push_back(rectl_set(pt(r.Left, r.Top), pt(r.Right, r.Bottom)));
    } else {
        rects.push_back(rectl_set(pt(-0x3FFFFFFF, -0x3FFFFFFF), pt(0x3FFFFFFF, 0x3FFFFFFF)));
    }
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
    append(U_EMRINTERSECTCLIPRECT_set(box(X1, Y1, X2, Y2)));
}

int32_t TMetafileCanvas::SaveDC() {
    append(U_EMRSAVEDC_set());
    return TCanvas::SaveDC();
}

bool TMetafileCanvas::RestoreDC(int32_t Level) {
    const bool ok = TCanvas::RestoreDC(Level);
    if (ok) append(U_EMRRESTOREDC_set(Level));
    return ok;
}

void TMetafileCanvas::SetMapMode(TMapMode Mode) {
    TCanvas::SetMapMode(Mode);
    append(U_EMRSETMAPMODE_set(Mode == MM_ANISOTROPIC ? U_MM_ANISOTROPIC : U_MM_TEXT));
}

bool TMetafileCanvas::SetWindowExtEx(int32_t X, int32_t Y) {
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

int32_t TMetafileCanvas::GetDeviceCaps(TDeviceCap Index) const {
    switch (Index) {
    case HORZSIZE:
        return FSize.cx / 10;
    case VERTSIZE:
        return FSize.cy / 10;
    case HORZRES:
        return FSize.cx;
    case VERTRES:
        return FSize.cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 254;
    }
    return 0;
}

} // namespace kv
