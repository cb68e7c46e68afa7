#pragma once
// A canvas that records what is drawn on it, with simple text metrics: every character is half the
// font height wide and a line is the font height tall (logical units, text mapping).

#include "platform/gdi/canvas.h"

#include <QString>
#include <cstdlib>
#include <vector>

namespace kv::test {

class TRecordingCanvas : public TCanvas {
public:
    struct TText {
        int32_t X, Y;
        QString Text;
        int32_t FontHeight;
    };
    struct TLine {
        TPoint From, To;
        TColor Color;
    };
    std::vector<TText> Texts;
    std::vector<TLine> Lines;

    static int32_t charWidth(int32_t Height) { return std::abs(Height) / 2; }

    void LineTo(int32_t X, int32_t Y) override {
        Lines.push_back(TLine{FPenPos, TPoint{X, Y}, FPen.Color});
        FPenPos = TPoint{X, Y};
    }
    void Polyline(const TPoint*, size_t) override {}
    void Polygon(const TPoint*, size_t) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void RoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override {}
    void Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Chord(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Pie(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void FillRect(const TRect&) override {}
    void TextOut(int32_t X, int32_t Y, const QString& Text) override {
        if (!Text.isEmpty()) Texts.push_back(TText{X, Y, Text, FFont.Height});
        FPenPos = TPoint{X + TextWidth(Text), Y};
    }
    TSize TextExtent(const QString& Text) override {
        return TSize{static_cast<int32_t>(Text.size()) * charWidth(FFont.Height), std::abs(FFont.Height)};
    }
    int32_t GetDeviceCaps(TDeviceCap) const override { return 0; }
};

} // namespace kv::test
