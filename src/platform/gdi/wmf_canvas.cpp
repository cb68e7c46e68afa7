#include "platform/gdi/wmf_canvas.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QFontMetricsF>
#include <algorithm>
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

int16_t c16(int64_t V) {
    return static_cast<int16_t>(std::clamp<int64_t>(V, INT16_MIN, INT16_MAX));
}

U_POINT16 pt(int32_t X, int32_t Y) {
    return point16_set(c16(X), c16(Y));
}

U_RECT16 box(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    return U_RECT16_set(pt(std::min(X1, X2), std::min(Y1, Y2)), pt(std::max(X1, X2), std::max(Y1, Y2)));
}

std::vector<U_POINT16> pointsOf(const TPoint* P, size_t N) {
    std::vector<U_POINT16> v(N);
    for (size_t i = 0; i < N; ++i)
        v[i] = pt(P[i].X, P[i].Y);
    return v;
}

} // namespace

struct TWmfCanvas::TState {
    WMFTRACK* Track = nullptr;
    WMFHANDLES* Handles = nullptr;
};

TWmfCanvas::TWmfCanvas(const QString& FileName, TSize Size)
    : FState(std::make_unique<TState>()), FSize(Size) {
    const QByteArray name = QFile::encodeName(FileName);
    if (wmf_start(name.constData(), 1000000, 250000, &FState->Track) != 0 ||
        wmf_htable_create(128, 128, &FState->Handles) != 0) {
        if (FState->Track) wmf_free(&FState->Track);
        throw EFCreateError(QStringLiteral("Datei \"%1\" kann nicht angelegt werden").arg(FileName));
    }
    // the placeable header: the size in inches at 254 units an inch
    U_PAIRF* size = U_PAIRF_set(float(std::max(1, Size.cx)) / 254.0f, float(std::max(1, Size.cy)) / 254.0f);
    char* header = U_WMRHEADER_set(size, 254);
    std::free(size);
    if (header) wmf_header_append(reinterpret_cast<U_METARECORD*>(header), FState->Track, 1);
    append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_WMRSETWINDOWEXT_set(pt(std::max(1, Size.cx), std::max(1, Size.cy))));
    append(U_WMRSETWINDOWORG_set(pt(0, 0)));
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    append(U_WMRSETPOLYFILLMODE_set(U_ALTERNATE));
    append(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT));
}

TWmfCanvas::~TWmfCanvas() {
    try {
        Close();
    } catch (const Exception&) {
    }
}

void TWmfCanvas::Close() {
    if (FFinished) return;
    FFinished = true;
    append(U_WMREOF_set());
    const int failed = wmf_finish(FState->Track);
    wmf_free(&FState->Track);
    wmf_htable_free(&FState->Handles);
    if (failed) throw EWriteError(QStringLiteral("Die Metadatei kann nicht geschrieben werden"));
}

void TWmfCanvas::append(char* Record) {
    if (!Record) return;
    if (!FState->Track) {
        std::free(Record);
        return;
    }
    wmf_append(reinterpret_cast<U_METARECORD*>(Record), FState->Track, 1);
    ++FRecords;
}

void TWmfCanvas::selectPen() {
    if (FSelectedPen && *FSelectedPen == FPen) return;
    uint32_t h = 0;
    const uint16_t style = FPen.Style <= psInsideFrame ? FPen.Style : U_PS_NULL;
    append(wcreatepenindirect_set(
        &h, FState->Handles,
        U_PEN_set(style, uint16_t(std::clamp(FPen.Width, 0, 32767)), colorOf(FPen.Color))));
    append(wselectobject_set(h, FState->Handles));
    if (FPenHandle) append(wdeleteobject_set(&FPenHandle, FState->Handles));
    FPenHandle = h;
    FSelectedPen = FPen;
}

void TWmfCanvas::selectBrush() {
    if (FSelectedBrush && *FSelectedBrush == FBrush) return;
    uint32_t h = 0;
    U_WLOGBRUSH lb;
    if (FBrush.Style == bsClear)
        lb = U_WLOGBRUSH_set(U_BS_NULL, colorOf(FBrush.Color), 0);
    else if (FBrush.Style == bsSolid)
        lb = U_WLOGBRUSH_set(U_BS_SOLID, colorOf(FBrush.Color), 0);
    else
        lb = U_WLOGBRUSH_set(U_BS_HATCHED, colorOf(FBrush.Color), uint16_t(FBrush.Style - bsHorizontal));
    append(wcreatebrushindirect_set(&h, FState->Handles, lb));
    append(wselectobject_set(h, FState->Handles));
    if (FBrushHandle) append(wdeleteobject_set(&FBrushHandle, FState->Handles));
    FBrushHandle = h;
    FSelectedBrush = FBrush;
}

void TWmfCanvas::selectFont() {
    if (FSelectedFont && *FSelectedFont == FFont) return;
    QByteArray face = ToWin1252(FFont.Name.left(31));
    U_FONT* f = U_FONT_set(c16(FFont.Height), 0, c16(FFont.Escapement), c16(FFont.Orientation),
                           FFont.Bold ? U_FW_BOLD : U_FW_NORMAL, FFont.Italic, FFont.Underline,
                           FFont.StrikeOut, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
                           U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
    uint32_t h = 0;
    append(wcreatefontindirect_set(&h, FState->Handles, f));
    std::free(f);
    append(wselectobject_set(h, FState->Handles));
    if (FFontHandle) append(wdeleteobject_set(&FFontHandle, FState->Handles));
    FFontHandle = h;
    FSelectedFont = FFont;
    append(U_WMRSETTEXTCOLOR_set(colorOf(FFont.Color)));
}

void TWmfCanvas::MoveTo(int32_t X, int32_t Y) {
    TCanvas::MoveTo(X, Y);
    append(U_WMRMOVETO_set(pt(X, Y)));
}

void TWmfCanvas::LineTo(int32_t X, int32_t Y) {
    selectPen();
    append(U_WMRLINETO_set(pt(X, Y)));
    FPenPos = TPoint{X, Y};
}

void TWmfCanvas::Polyline(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    const std::vector<U_POINT16> p = pointsOf(Points, std::min<size_t>(Count, 16000));
    append(U_WMRPOLYLINE_set(uint16_t(p.size()), p.data()));
}

void TWmfCanvas::Polygon(const TPoint* Points, size_t Count) {
    if (Count < 2) return;
    selectPen();
    selectBrush();
    const std::vector<U_POINT16> p = pointsOf(Points, std::min<size_t>(Count, 16000));
    append(U_WMRPOLYGON_set(uint16_t(p.size()), p.data()));
}

void TWmfCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    append(U_WMRRECTANGLE_set(box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t W, int32_t H) {
    selectPen();
    selectBrush();
    append(U_WMRROUNDRECT_set(c16(W), c16(H), box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    selectPen();
    selectBrush();
    append(U_WMRELLIPSE_set(box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) {
    selectPen();
    append(U_WMRARC_set(pt(X3, Y3), pt(X4, Y4), box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                       int32_t Y4) {
    selectPen();
    selectBrush();
    append(U_WMRCHORD_set(pt(X3, Y3), pt(X4, Y4), box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                     int32_t Y4) {
    selectPen();
    selectBrush();
    append(U_WMRPIE_set(pt(X3, Y3), pt(X4, Y4), box(X1, Y1, X2, Y2)));
}

void TWmfCanvas::FillRect(const TRect& R) {
    const TPen saved = FPen;
    FPen.Style = psClear;
    selectPen();
    selectBrush();
    append(U_WMRRECTANGLE_set(box(R.Left, R.Top, R.Right + 1, R.Bottom + 1)));
    FPen = saved;
}

TSize TWmfCanvas::TextExtent(const QString& Text) { return LogicalTextExtent(FFont, Text); }

void TWmfCanvas::TextOut(int32_t X, int32_t Y, const QString& Text) {
    if (Text.isEmpty()) return;
    selectFont();
    const bool opaque = FBrush.Style == bsSolid;
    append(U_WMRSETBKMODE_set(opaque ? U_OPAQUE : U_TRANSPARENT));
    if (opaque) append(U_WMRSETBKCOLOR_set(colorOf(FBrush.Color)));
    const QString text = Text.left(8000);
    QByteArray bytes = ToWin1252(text);
    const QFontMetricsF m(LogicalQFont(FFont));
    std::vector<int16_t> dx(size_t(bytes.size()));
    double pos = 0;
    int32_t last = 0;
    for (qsizetype i = 0; i < bytes.size() && i < text.size(); ++i) {
        pos += m.horizontalAdvance(text.at(i));
        const int32_t next = int32_t(std::lround(pos));
        dx[size_t(i)] = c16(std::max(0, next - last));
        last = next;
    }
    const TSize ext = TextExtent(text);
    append(U_WMREXTTEXTOUT_set(pt(X, Y), int16_t(bytes.size()), 0, bytes.constData(), dx.data(),
                               box(X, Y, X + ext.cx, Y + ext.cy)));
    FPenPos = TPoint{X + ext.cx, Y};
}

void TWmfCanvas::SelectClipRgn(const TRegion* Region) {
    TCanvas::SelectClipRgn(Region);
    // the old format has no way back to an unclipped state but a restored DC: a clip of ours lives in a
    // saved DC of its own; after the restore the tools and the origin are selected anew
    if (FClipSaved) {
        append(U_WMRRESTOREDC_set(-1));
        FClipSaved = false;
        FSelectedPen.reset();
        FSelectedBrush.reset();
        FSelectedFont.reset();
        emitOrigin();
    }
    if (!Region) return;
    const std::vector<TRect> rects = Region->Rects();
    append(U_WMRSAVEDC_set());
    FClipSaved = true;
    if (rects.empty()) {
        append(U_WMRINTERSECTCLIPRECT_set(box(0, 0, 0, 0)));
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
    const int32_t dx = FMapping.WindowOrg.X - FMapping.ViewportOrg.X,
                  dy = FMapping.WindowOrg.Y - FMapping.ViewportOrg.Y;
    append(U_WMRINTERSECTCLIPRECT_set(box(b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy)));
}

void TWmfCanvas::IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    TCanvas::IntersectClipRect(X1, Y1, X2, Y2);
    append(U_WMRINTERSECTCLIPRECT_set(box(X1, Y1, X2, Y2)));
}

int32_t TWmfCanvas::SaveDC() {
    append(U_WMRSAVEDC_set());
    return TCanvas::SaveDC();
}

bool TWmfCanvas::RestoreDC(int32_t Level) {
    const bool ok = TCanvas::RestoreDC(Level);
    if (ok) append(U_WMRRESTOREDC_set(c16(Level)));
    return ok;
}

void TWmfCanvas::emitOrigin() {
    append(U_WMRSETWINDOWORG_set(
        pt(FMapping.WindowOrg.X - FMapping.ViewportOrg.X, FMapping.WindowOrg.Y - FMapping.ViewportOrg.Y)));
}

void TWmfCanvas::SetWindowOrgEx(int32_t X, int32_t Y) {
    TCanvas::SetWindowOrgEx(X, Y);
    emitOrigin();
}

void TWmfCanvas::SetViewportOrgEx(int32_t X, int32_t Y) {
    TCanvas::SetViewportOrgEx(X, Y);
    emitOrigin();
}

int32_t TWmfCanvas::GetDeviceCaps(TDeviceCap Index) const {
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
