#pragma once
// A small matrix of doubles, stored row by row: the data of a measured-value diagram (n rows of depth
// and value). It reads and writes the matrix record of the project file:
//
//   header   26 x float32, each a whole number: [0] complex (0), [1] rows, [2] columns, [3] square
//            (rows = columns), [4]-[8] and [10]-[14] settings kept as read (0 for a new matrix),
//            [9] precision (0: 8-byte doubles, 1: 4-byte floats), [15] 8, [16] format version (410),
//            [17] tag, [18] format mark 64019, [19]-[25] 0
//   caption  int32 character count + UTF-16 code units (versions above 104 only; at most 254)
//   values   rows x columns numbers, row by row
//
// Reading bounds rows and columns by what the stream holds before it allocates.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace kv {

/// Errors of the matrix: its record, its bounds.
class EMtxError : public Exception {
public:
    using Exception::Exception;
};

class TMtx {
public:
    TMtx() = default;
    TMtx(int Rows, int Cols) { Size(Rows, Cols); }

    int Rows() const { return FRows; }
    int Cols() const { return FCols; }
    bool IsEmpty() const { return FRows == 0 || FCols == 0; }

    /// Rows x Cols zeros (negative sizes count as 0).
    void Size(int Rows, int Cols);
    /// Rows x Cols keeping the values that stay inside; new cells are 0.
    void Resize(int Rows, int Cols);

    double& operator()(int Row, int Col) { return FValues[static_cast<size_t>(Row) * FCols + Col]; }
    double operator()(int Row, int Col) const { return FValues[static_cast<size_t>(Row) * FCols + Col]; }
    /// Bounds-checked access; raises EMtxError outside the matrix.
    double Value(int Row, int Col) const;
    void SetValue(int Row, int Col, double V);

    std::vector<double> Column(int Col) const;
    void SetColumn(int Col, const std::vector<double>& Values);
    /// Orders the rows by ascending values of Col; rows with equal values keep their order.
    void SortRows(int Col);
    /// Smallest and largest finite value of a column; false when it has none.
    bool ColumnRange(int Col, double& Min, double& Max) const;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }

    void WriteToStream(TStream& S) const;
    /// Raises EMtxError ("TMtx: Error reading stream!", "Wrong file format!") or the stream's read error.
    void LoadFromStream(TStream& S);

    friend bool operator==(const TMtx& A, const TMtx& B) {
        return A.FRows == B.FRows && A.FCols == B.FCols && A.FValues == B.FValues;
    }

private:
    int FRows = 0;
    int FCols = 0;
    std::vector<double> FValues;
    QString FCaption;
    int32_t FTag = 0;
    std::array<float, 5> FSettingsA{}; ///< header entries 4-8
    std::array<float, 5> FSettingsB{}; ///< header entries 10-14
};

} // namespace kv
