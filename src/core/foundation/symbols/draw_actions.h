#pragma once
// The drawing actions a library symbol is made of: one vector primitive each, with its own pen and
// brush. Coordinates and pen width are 1/10 mm relative to the symbol cell's top-left corner.

#include "core/foundation/object.h"
#include "platform/cad/cad_application.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/types.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace kv {


/// The kinds of action, numbered for creation.
enum TDrawingItems : uint8_t {
    diLine, diRectangle, diCircle, diEllipse, diPolyline, diPolygon, diArc, diChord, diPie, diRoundRect
};

/// One row of the coordinate grid of the element dialog: a label and the texts of the X and Y columns.
struct TEditGridRow {
    QString Label, X, Y;
    friend bool operator==(const TEditGridRow&, const TEditGridRow&) = default;
};

/// What the element dialog shows and takes back: the grid and the pen and brush controls.
struct TDrawActionEditValues {
    QString Caption;
    std::vector<TEditGridRow> Rows;
    TBrushStyle BrushStyle = bsSolid;
    TColor BrushColor = 0;
    TColor PenColor = 0;
    QString PenWidth;
    TPenStyle PenStyle = psSolid;
};

class TDrawAction : public TObject {
    KV_CLASS(TDrawAction)
public:
    TDrawAction();
    explicit TDrawAction(TBlank) {}

    // zero in a blank instance; the defaults are set by the ordinary constructor
    TColor PenColor = 0;
    TColor BrushColor = 0;
    int32_t PenWidth = 0;
    TPenStyle PenStyle = psSolid;
    TBrushStyle BrushStyle = bsSolid;

    virtual QString Description() const;
    virtual void Store(TStream& S);
    virtual void Load(TStream& S);
    void DumpFields(TObjectDumper& D) const override;

    /// The values the element dialog shows.
    TDrawActionEditValues GetEditValues() const;
    /// Takes back what the dialog holds; a text that is no integer raises EConvertError and
    /// changes nothing.
    void SetEditValues(const TDrawActionEditValues& V);
    /// Runs the element dialog registered for the class: 1 after OK, 2 otherwise.
    virtual int Edit();

    /// Paper: sets the canvas pen and brush, then draws the primitive with (X, Y) added to every point.
    virtual void Draw(int32_t X, int32_t Y, TCanvas& Canvas);
    /// As Draw, with the outline in red.
    void DrawMarked(int32_t X, int32_t Y, TCanvas& Canvas);
    /// Screen: pen and brush of the canvas from the action's values.
    void ApplyToCanvas(TDirect2DCanvas& Canvas) const;
    TD2DSolidColorBrushPtr CreatePenBrush(TD2DRenderTarget& RenderTarget) const;
    TD2DSolidColorBrushPtr CreateFillBrush(TD2DRenderTarget& RenderTarget) const;
    /// Screen, on a canvas: its pen and brush set from the action; Position in DIP, lengths x 96 / 254.
    virtual void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) { ApplyToCanvas(Canvas); (void)Position; }
    /// Screen, on a bare render target (pattern tiles): brushes of the action's own, no stroke style.
    virtual void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) { (void)Position, (void)RenderTarget; }
    void DrawMarked(TD2DPoint2F Position, TDirect2DCanvas& Canvas);
    /// CAD: the primitive with every point (X + x, Y + y) written as (X + x, -(Y + y)). Rounded
    /// rectangles, chords and pies write nothing.
    virtual void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) { (void)X, (void)Y, (void)App; }

protected:
    virtual std::vector<TEditGridRow> EditRows() const { return {}; }
    /// Converts every cell first (raising EConvertError), then assigns.
    virtual void ApplyEditRows(const std::vector<TEditGridRow>& Rows) { (void)Rows; }
    /// The cell's text as a whole number of Range (a coordinate unless said otherwise); EConvertError
    /// with the field's name and bounds otherwise.
    static int32_t cell(const std::vector<TEditGridRow>& Rows, size_t Row, int Column,
                        const TNumberRange& Range = CoordinateRange());
    static const TNumberRange& CoordinateRange();

    /// int32, or int16 widened with its sign while FileAtLeast20 is off.
    static int32_t readCoord(TStream& S);
};

class TDrawLine : public TDrawAction {
    KV_CLASS(TDrawLine)
public:
    TDrawLine() = default;
    explicit TDrawLine(TBlank b) : TDrawAction(b) {}
    int32_t X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    std::vector<TEditGridRow> EditRows() const override;
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override;
};

class TDrawRect : public TDrawLine {
    KV_CLASS(TDrawRect)
public:
    using TDrawLine::TDrawLine;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;
};

class TDrawRoundRect : public TDrawRect {
    KV_CLASS(TDrawRoundRect)
public:
    using TDrawRect::TDrawRect;
    int32_t X3 = 0, Y3 = 0;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t, int32_t, IAcadApplication&) override {}
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    std::vector<TEditGridRow> EditRows() const override;
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override;
};

class TDrawCircle : public TDrawLine {
    KV_CLASS(TDrawCircle)
public:
    using TDrawLine::TDrawLine;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;

protected:
    /// The centre and the radius instead of the box.
    std::vector<TEditGridRow> EditRows() const override;
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override;
};

class TDrawEllipse : public TDrawCircle {
    KV_CLASS(TDrawEllipse)
public:
    using TDrawCircle::TDrawCircle;
    QString Description() const override;

protected:
    /// The two box corners, as a line.
    std::vector<TEditGridRow> EditRows() const override { return TDrawLine::EditRows(); }
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override { TDrawLine::ApplyEditRows(Rows); }
};

class TDrawPolyLine : public TDrawAction {
    KV_CLASS(TDrawPolyLine)
public:
    static constexpr int MaxPoints = 10;
    TDrawPolyLine() = default;
    explicit TDrawPolyLine(TBlank b) : TDrawAction(b) {}
    std::array<TPoint, MaxPoints> Points{};
    int32_t NumPoints = 0;
    /// NumPoints bounded to the ten points held (a damaged file may store more).
    int32_t UsedPoints() const;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    std::vector<TEditGridRow> EditRows() const override;
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override;
};

class TDrawPolygon : public TDrawPolyLine {
    KV_CLASS(TDrawPolygon)
public:
    using TDrawPolyLine::TDrawPolyLine;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;
};

class TDrawArc : public TDrawAction {
    KV_CLASS(TDrawArc)
public:
    TDrawArc() = default;
    explicit TDrawArc(TBlank b) : TDrawAction(b) {}
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t X, int32_t Y, IAcadApplication& App) override;
    void Store(TStream& S) override;
    void Load(TStream& S) override;
    void DumpFields(TObjectDumper& D) const override;

protected:
    std::vector<TEditGridRow> EditRows() const override;
    void ApplyEditRows(const std::vector<TEditGridRow>& Rows) override;
};

class TDrawChord : public TDrawArc {
    KV_CLASS(TDrawChord)
public:
    using TDrawArc::TDrawArc;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t, int32_t, IAcadApplication&) override {}
};

class TDrawPie : public TDrawArc {
    KV_CLASS(TDrawPie)
public:
    using TDrawArc::TDrawArc;
    QString Description() const override;
    void Draw(int32_t X, int32_t Y, TCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TDirect2DCanvas& Canvas) override;
    void Draw(TD2DPoint2F Position, TD2DRenderTarget& RenderTarget) override;
    void DrawToDWG(int32_t, int32_t, IAcadApplication&) override {}
};

/// A new action of the given kind with the defaults; null for a value outside the kinds.
std::unique_ptr<TDrawAction> NewDrawAction(int DrawingItem);

/// Registers the action classes with the class registry.
void RegisterDrawActionClasses();

} // namespace kv
