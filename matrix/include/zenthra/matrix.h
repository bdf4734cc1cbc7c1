#pragma once

#include "zenthra/matrix_error.h"
#include "zenthra/matrix_export.h"
#include "zenthra/reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

// The line end of every text the library writes (each row of Str), and of the engine's texts.
inline constexpr std::string_view kLineEnd = "\r\n";

// A dense matrix of doubles, stored row by row. Rows and columns are numbered from 0.
class ZENTHRA_MATRIX_EXPORT Matrix {
public:
    // Reads a matrix from text (the grammar is in zenthra/reader.h). The shape is the one the
    // text holds: numberOfRows and numberOfColumns say what the caller expects but never override
    // it, so a caller can compare NumRows/NumColumns with what it expected and refuse a wrongly
    // shaped text with its own message. The one use of the expected size: n rows forming a lower
    // or upper triangle, where n by n is expected, are read as the full symmetric matrix.
    // Throws MatrixError when a token is not a number or the rows differ in length.
    Matrix(std::int64_t numberOfRows, std::int64_t numberOfColumns, std::string_view matrixString);

    // The same, for a caller that refuses any other shape than the expected one: a text of more
    // values than expected keeps its shape for that check but only the expected number of values
    // (see ReadMatrixText), so that a huge text takes no more memory than the matrix expected.
    // Element, Str and products of such a matrix throw MatrixError.
    [[nodiscard]] static Matrix ReadExpected(std::int64_t numberOfRows,
                                             std::int64_t numberOfColumns,
                                             std::string_view matrixString);

    // The matrix a reader produced (ReadMatrixText, ReadTable), taking over its values.
    [[nodiscard]] static Matrix Of(MatrixText&& read);

    // A matrix's memory is kept for the next one made on the thread that ends it (no fresh
    // memory, and no page faults, for a program that converts again and again). A matrix may end
    // on any thread, also after its thread's kept memory (a thread-local or namespace-scope one).
    ~Matrix();
    Matrix(const Matrix& other) = default;
    Matrix(Matrix&& other) noexcept = default;
    Matrix& operator=(const Matrix& other) = default;
    Matrix& operator=(Matrix&& other) noexcept = default;

    // The value at (rowIndex, columnIndex). Throws MatrixError outside the matrix.
    [[nodiscard]] double Element(std::int64_t rowIndex, std::int64_t columnIndex) const;

    // All values at once, row by row, without a copy: rows * columns of them, unless the text
    // held more than expected (see ReadExpected). Valid while the matrix lives unchanged.
    [[nodiscard]] std::span<const double> Values() const noexcept { return values_; }
    // The same values to change in place (a caller's own step after a product), without a copy.
    // Valid while the matrix lives and is not assigned.
    [[nodiscard]] std::span<double> MutableValues() noexcept { return values_; }

    // The ordinary product this * x; neither operand changes. Throws MatrixError when the
    // number of columns of this differs from the number of rows of x.
    [[nodiscard]] Matrix Operator_Multiply(const Matrix& x) const;

    // The whole matrix as text that reads back to exactly the same values: each value in its
    // shortest exact decimal form, padded with trailing zeros to the same number of decimals,
    // right-aligned in columns three spaces apart, every row ended by CR LF. Negative zero shows
    // as 0; magnitudes from 1e21 up or below 1e-5 are written with an exponent; infinities and
    // not-a-number values as inf, -inf and nan. An empty matrix gives an empty text.
    [[nodiscard]] std::string Str() const;
    // The same text appended to `out`, with room for `spare` more characters reserved at once
    // (for what the caller adds after it).
    void AppendStr(std::string& out, std::size_t spare = 0) const;

private:
    friend std::int64_t NumRows(const Matrix& theMatrix) noexcept;
    friend std::int64_t NumColumns(const Matrix& theMatrix) noexcept;

    Matrix(std::int64_t rows, std::int64_t columns, std::vector<double> values);

    std::int64_t rows_ = 0;
    std::int64_t columns_ = 0;
    std::vector<double> values_;
};

[[nodiscard]] inline Matrix operator*(const Matrix& left, const Matrix& right) {
    return left.Operator_Multiply(right);
}

// The shape of a matrix, as module functions.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::int64_t NumRows(const Matrix& theMatrix) noexcept;
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::int64_t NumColumns(const Matrix& theMatrix) noexcept;

} // namespace zenthra
