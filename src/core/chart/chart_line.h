#pragma once
// The two lines a chart carries over its plot: a straight line y = A x' + B (x' = log10 x on a
// logarithmic x axis) and a vertical marker line. The chart draws them when they are visible; the
// diagrams of the log leave both hidden.

#include "core/chart/axis.h"

#include <functional>

namespace kv {

class TTVLine {
public:
    TTVLine() = default;
    virtual ~TTVLine() = default;

    /// A x AX + B.
    virtual double LineValue(double AX) const { return FA * AX + FB; }
    /// Where the line enters the value rectangle of its axes at the left (the x axis's minimum, or
    /// where it crosses the y range's bottom or top); false when it misses the rectangle or an axis
    /// is missing.
    virtual bool GetLeft(TDblPoint& P) const;
    /// The same at the right.
    virtual bool GetRight(TDblPoint& P) const;

    double A() const { return FA; }
    /// lsPositive takes only values above 0, lsNegative only values below 0.
    void SetA(double V) {
        if ((FLineSlope == lsPositive && !(V > 0)) || (FLineSlope == lsNegative && !(V < 0))) return;
        FA = V;
    }
    double B() const { return FB; }
    void SetB(double V) { FB = V; }
    int Width() const { return FWidth; }
    void SetWidth(int V) { FWidth = V; }
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { FColor = V; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool V) { FVisible = V; }
    TLineSlope LineSlope() const { return FLineSlope; }
    void SetLineSlope(TLineSlope V) { FLineSlope = V; }
    TTVHorzAxis* XAxis() const { return FXAxis; }
    void SetXAxis(TTVHorzAxis* V) { FXAxis = V; }
    TTVVertAxis* YAxis() const { return FYAxis; }
    void SetYAxis(TTVVertAxis* V) { FYAxis = V; }
    bool Dragging() const { return FDragging; }
    void SetDragging(bool V) { FDragging = V; }
    bool Rotating() const { return FRotating; }
    void SetRotating(bool V) { FRotating = V; }

private:
    double FA = 1;
    double FB = 0;
    int32_t FWidth = 2;
    TColor FColor = 0;
    bool FVisible = false;
    TTVHorzAxis* FXAxis = nullptr;
    TTVVertAxis* FYAxis = nullptr;
    bool FDragging = false;
    bool FRotating = false;
    TLineSlope FLineSlope = lsDontCare;
};

using TDblFunction = std::function<double()>;

class TVerticalLine : public TTVLine {
public:
    double XValue() const { return FXValue; }
    void SetXValue(double V) { FXValue = V; }
    /// The event's value, else 0.
    double YMin() const { return FOnGetYMin ? FOnGetYMin() : 0.0; }
    /// The event's value, else 1.
    double YMax() const { return FOnGetYMax ? FOnGetYMax() : 1.0; }
    void SetOnGetYMin(TDblFunction F) { FOnGetYMin = std::move(F); }
    void SetOnGetYMax(TDblFunction F) { FOnGetYMax = std::move(F); }

private:
    double FXValue = 0;
    TDblFunction FOnGetYMin;
    TDblFunction FOnGetYMax;
};

} // namespace kv
