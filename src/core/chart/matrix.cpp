/*
 * Keeps a table of doubles in one row-major vector and moves it to and from a stream as a float
 * header, a caption and the values. Size sets both dimensions and the vector together, and the
 * unchecked operator() depends on that agreement for its index. Reading collects everything in
 * locals and assigns the members last, so an exception leaves the matrix as it was.
 */
#include "core/chart/matrix.h"

#include "core/foundation/field_ranges.h"
#include "core/foundation/stored_numbers.h"
#include "core/foundation/stream_strings.h"
#include "platform/rtl/arith.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv {

namespace {
constexpr int HeaderCount = 26;
constexpr int FormatVersion = 410;
constexpr int FormatMark = 64019;
constexpr int MaxCaption = 254;
} // namespace

void TMtx::Size(int Rows, int Cols) {
    FRows = std::max(0, Rows);
    FCols = std::max(0, Cols);
    FValues.assign(static_cast<size_t>(FRows) * FCols, 0.0);
}

void TMtx::Resize(int Rows, int Cols) {
    TMtx old = *this;
    // Size zeroes the cells, and a new column count moves the rows: going from 3 to 2 columns,
    // cell (1, 0) shifts from index 3 to index 2. That is why the values come back cell by cell
    // from the copy.
    Size(Rows, Cols);
    for (int r = 0; r < std::min(FRows, old.FRows); ++r)
        for (int c = 0; c < std::min(FCols, old.FCols); ++c)
            (*this)(r, c) = old(r, c);
}

double TMtx::Value(int Row, int Col) const {
    if (Row < 0 || Row >= FRows || Col < 0 || Col >= FCols)
        throw EMtxError(QStringLiteral("TMtx: Index out of range (%1, %2)").arg(Row).arg(Col));
    return (*this)(Row, Col);
}

void TMtx::SetValue(int Row, int Col, double V) {
    // Called only for its bounds check: it throws before the unchecked write below can leave the
    // vector.
    Value(Row, Col);
    (*this)(Row, Col) = V;
}

std::vector<double> TMtx::Column(int Col) const {
    std::vector<double> out;
    if (Col < 0 || Col >= FCols) return out;
    out.reserve(FRows);
    for (int r = 0; r < FRows; ++r)
        out.push_back((*this)(r, Col));
    return out;
}

void TMtx::SetColumn(int Col, const std::vector<double>& Values) {
    if (Col < 0 || Col >= FCols) return;
    // A short list leaves the lower rows as they are; surplus values are ignored.
    for (int r = 0; r < FRows && r < static_cast<int>(Values.size()); ++r)
        (*this)(r, Col) = Values[r];
}

void TMtx::SortRows(int Col) {
    if (Col < 0 || Col >= FCols || FRows < 2) return;
    // Row numbers are sorted first and whole rows copied in that order, so the cells of a row stay
    // together: keys 3, 1, 2 give the order 1, 2, 0.
    std::vector<int> order(FRows);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return (*this)(a, Col) < (*this)(b, Col); });
    std::vector<double> sorted;
    sorted.reserve(FValues.size());
    for (int r : order)
        for (int c = 0; c < FCols; ++c)
            sorted.push_back((*this)(r, c));
    FValues = std::move(sorted);
}

bool TMtx::ColumnRange(int Col, double& Min, double& Max) const {
    // Min and Max stay untouched when the result is false.
    bool any = false;
    if (Col < 0 || Col >= FCols) return false;
    for (int r = 0; r < FRows; ++r) {
        double v = (*this)(r, Col);
        if (!std::isfinite(v)) continue;
        if (!any) {
            Min = Max = v;
            any = true;
        } else {
            Min = std::min(Min, v);
            Max = std::max(Max, v);
        }
    }
    return any;
}

void TMtx::WriteToStream(TStream& S) const {
    std::array<float, HeaderCount> h{};
    h[0] = 0;
    h[1] = static_cast<float>(FRows);
    h[2] = static_cast<float>(FCols);
    h[3] = FRows == FCols ? 1.0f : 0.0f;
    std::copy(FSettingsA.begin(), FSettingsA.end(), h.begin() + 4);
    // Values go out as 8-byte doubles, even if they were read as 4-byte floats.
    h[9] = 0;
    std::copy(FSettingsB.begin(), FSettingsB.end(), h.begin() + 10);
    h[15] = 8;
    h[16] = FormatVersion;
    h[17] = static_cast<float>(FTag);
    h[18] = FormatMark;
    for (float f : h)
        S.WriteSingle(f);
    // LoadFromStream takes at most MaxCaption characters; a longer caption would leave some unread
    // and shift the values behind it.
    WriteUnicodeStr(S, FCaption.left(MaxCaption));
    for (double v : FValues)
        S.WriteDouble(v);
}

void TMtx::LoadFromStream(TStream& S) {
    std::array<float, HeaderCount> h{};
    if (S.Remaining() < HeaderCount * 4) throw EMtxError(QStringLiteral("TMtx: Error reading stream!"));
    for (float& f : h)
        f = S.ReadSingle();
    std::array<int32_t, HeaderCount> e{};
    for (int i = 0; i < HeaderCount; ++i) {
        // Rules out what an int32_t cannot hold before the entry is rounded; 2.0e9 lies below the
        // limit of 2147483647.
        if (!std::isfinite(h[i]) || std::fabs(h[i]) > 2.0e9f)
            throw EMtxError(QStringLiteral("TMtx: Error reading stream!"));
        e[i] = Round32(h[i]);
    }
    int32_t tag = 0;
    QString caption;
    if (e[16] > 104) {
        if (e[18] != FormatMark) throw EMtxError(QStringLiteral("Wrong file format!"));
        tag = e[17];
        int32_t n = S.ReadInt32();
        n = std::clamp(n, 0, MaxCaption);
        std::vector<char16_t> buf(n);
        S.ReadBuffer(buf.data(), static_cast<int64_t>(n) * 2);
        caption = QString::fromUtf16(buf.data(), n);
    }
    const int32_t rows = e[1];
    const int32_t cols = e[2];
    if (rows < 0 || cols < 0) throw EReadError(QStringLiteral("TMtx: Fehlerhafte Matrixgröße im Datenstrom"));
    if (e[0] != 0) throw EReadError(QStringLiteral("TMtx: Komplexe Matrizen werden nicht unterstützt"));
    int itemSize = 0;
    if (e[9] == 0)
        itemSize = 8;
    else if (e[9] == 1)
        itemSize = 4;
    else
        throw EReadError(QStringLiteral("TMtx: Unbekannte Genauigkeit %1 im Datenstrom").arg(e[9]));
    // Widened before multiplying: two sizes of 2e9 give 4e18, which still fits in 64 bits.
    const int64_t count = static_cast<int64_t>(rows) * cols;
    S.CheckCount(count, itemSize);
    std::vector<double> values(static_cast<size_t>(count));
    // a gap (NaN) stays a gap; the owner holds the values to their columns' own ranges
    const TStored width = itemSize == 8 ? TStored::Double : TStored::Single;
    for (double& v : values)
        v = ReadHeldNumberOrMissing(S, ranges::DiagramValue, width);
    FRows = rows;
    FCols = cols;
    FValues = std::move(values);
    FCaption = caption;
    FTag = tag;
    // Taken from the raw floats, not from the rounded e, so a fraction survives loading and
    // storing.
    std::copy(h.begin() + 4, h.begin() + 9, FSettingsA.begin());
    std::copy(h.begin() + 10, h.begin() + 15, FSettingsB.begin());
}

} // namespace kv
