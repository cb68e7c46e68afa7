#pragma once
// What tests of drawings share: a paper canvas that keeps the box of every text drawn, a check that
// no two of some texts overprint, and the shipped symbol library as the program's library.
#include "core/foundation/symbols/symbol_library.h"
#include "support/symbol_library_scope.h"
#include "platform/gdi/bounds_canvas.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kv::test {

/// A paper canvas that keeps the box of every text drawn.
class TTextBoxes : public TBoundsCanvas {
public:
    struct TText {
        QString Text;
        TRect Box;
    };
    std::vector<TText> Texts;
    void TextOut(int32_t X, int32_t Y, const QString& Text) override {
        if (!Text.trimmed().isEmpty()) {
            const TSize s = TextExtent(Text);
            Texts.push_back({Text, TRect{X, Y, X + s.cx, Y + s.cy}});
        }
        TBoundsCanvas::TextOut(X, Y, Text);
    }
    const TText* find(const QString& Text) const {
        for (const TText& t : Texts)
            if (t.Text == Text) return &t;
        return nullptr;
    }
};

inline bool overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

/// Fails for every two of Texts whose boxes overlap.
inline void ExpectApart(const std::vector<const TTextBoxes::TText*>& Texts) {
    for (size_t i = 0; i < Texts.size(); ++i)
        for (size_t k = i + 1; k < Texts.size(); ++k)
            EXPECT_FALSE(overlap(Texts[i]->Box, Texts[k]->Box))
                << Texts[i]->Text.toStdString() << " over " << Texts[k]->Text.toStdString();
}

} // namespace kv::test
