#include "zenthra/matrix.h"

#include "value_pool.h"
#include "zenthra/reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace zenthra {

MatrixError::MatrixError(const std::string& message) : std::runtime_error(message) {}

namespace {

std::size_t ToIndex(std::int64_t value) {
    return static_cast<std::size_t>(value);
}

// Whether the n by n values hold 0 (or -0) everywhere off the diagonal.
bool IsDiagonal(const std::vector<double>& values, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j && values[i * n + j] != 0.0) {
                return false;
            }
        }
    }
    return true;
}

bool AllFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

Matrix::Matrix(std::int64_t numberOfRows, std::int64_t numberOfColumns,
               std::string_view matrixString) {
    // The expected size never overrides the shape found in the text; it only lets a triangle of
    // n rows be read as the symmetric n by n matrix it prints.
    auto expected = [](std::int64_t size) {
        return size > 0 ? static_cast<std::size_t>(size) : std::size_t{0};
    };
    MatrixText read =
        ReadMatrixText(matrixString, expected(numberOfRows), expected(numberOfColumns));
    rows_ = static_cast<std::int64_t>(read.rows);
    columns_ = static_cast<std::int64_t>(read.columns);
    values_ = std::move(read.values);
}

Matrix Matrix::ReadExpected(std::int64_t numberOfRows, std::int64_t numberOfColumns,
                            std::string_view matrixString) {
    auto expected = [](std::int64_t size) {
        return size > 0 ? static_cast<std::size_t>(size) : std::size_t{0};
    };
    MatrixText read =
        ReadMatrixText(matrixString, expected(numberOfRows), expected(numberOfColumns), true);
    return {static_cast<std::int64_t>(read.rows), static_cast<std::int64_t>(read.columns),
            std::move(read.values)};
}

Matrix Matrix::Of(MatrixText&& read) {
    return {static_cast<std::int64_t>(read.rows), static_cast<std::int64_t>(read.columns),
            std::move(read.values)};
}

Matrix::Matrix(std::int64_t rows, std::int64_t columns, std::vector<double> values)
    : rows_(rows), columns_(columns), values_(std::move(values)) {}

Matrix::~Matrix() {
    detail::ReturnValues(std::move(values_));
}

double Matrix::Element(std::int64_t rowIndex, std::int64_t columnIndex) const {
    if (rowIndex < 0 || rowIndex >= rows_ || columnIndex < 0 || columnIndex >= columns_) {
        throw MatrixError("Element (" + std::to_string(rowIndex) + ", " +
                          std::to_string(columnIndex) + ") is outside a matrix of " +
                          std::to_string(rows_) + " by " + std::to_string(columns_) + ".");
    }
    const std::size_t index = ToIndex(rowIndex * columns_ + columnIndex);
    if (index >= values_.size()) {
        throw MatrixError("Element (" + std::to_string(rowIndex) + ", " +
                          std::to_string(columnIndex) +
                          ") was not kept: the text held more values than expected.");
    }
    return values_[index];
}

Matrix Matrix::Operator_Multiply(const Matrix& x) const {
    if (columns_ != x.rows_) {
        throw MatrixError("Cannot multiply a matrix of " + std::to_string(rows_) + " by " +
                          std::to_string(columns_) + " with one of " + std::to_string(x.rows_) +
                          " by " + std::to_string(x.columns_) + ".");
    }
    const std::size_t n = ToIndex(rows_);
    const std::size_t inner = ToIndex(columns_);
    const std::size_t m = ToIndex(x.columns_);
    if (values_.size() != n * inner || x.values_.size() != inner * m) {
        throw MatrixError("Cannot multiply a matrix whose values were not kept: its text held "
                          "more values than expected.");
    }

    // A product with a diagonal matrix on either side, as both conversions make them: each value
    // scaled once. This is exactly what the general loop below gives when the other factor is all
    // finite: of each sum it skips every term but one, which it adds to +0.
    std::vector<double> product = detail::TakeValues(n * m);
    if (n == inner && IsDiagonal(values_, n) && AllFinite(x.values_)) {
        product.resize(n * m);
        for (std::size_t i = 0; i < n; ++i) {
            const double a = values_[i * inner + i];
            const double* b = x.values_.data() + i * m;
            double* out = product.data() + i * m;
            for (std::size_t j = 0; j < m; ++j) {
                out[j] = 0.0 + a * b[j];
            }
        }
        return {rows_, x.columns_, std::move(product)};
    }
    if (inner == m && IsDiagonal(x.values_, m) && AllFinite(values_)) {
        product.resize(n * m);
        for (std::size_t i = 0; i < n; ++i) {
            const double* a = values_.data() + i * inner;
            double* out = product.data() + i * m;
            for (std::size_t j = 0; j < m; ++j) {
                out[j] = 0.0 + a[j] * x.values_[j * m + j];
            }
        }
        return {rows_, x.columns_, std::move(product)};
    }

    // Zero terms are skipped where IEEE arithmetic says they add nothing: a * 0 is a signed zero
    // for every finite a, and adding a zero to a sum that started at +0 leaves it unchanged. A zero
    // factor on the left skips its row of x only when that row is all finite (0 * inf is nan). So a
    // product with a diagonal matrix, on either side, costs n * n instead of n * n * n.
    // Per row of x: whether it is all finite, and for a sparse row its nonzero columns (one list
    // for all rows).
    constexpr std::size_t kDense = static_cast<std::size_t>(-1);
    std::vector<unsigned char> rowFinite(inner, 1);
    std::vector<std::size_t> sparseStart(inner, kDense); // kDense: a dense row
    std::vector<std::size_t> sparseEnd(inner, 0);
    std::vector<std::size_t> sparseColumns;
    for (std::size_t k = 0; k < inner; ++k) {
        const double* b = x.values_.data() + k * m;
        std::size_t nonzero = 0;
        bool finite = true;
        for (std::size_t j = 0; j < m; ++j) {
            finite = finite && std::isfinite(b[j]);
            nonzero += b[j] != 0.0 ? 1 : 0;
        }
        rowFinite[k] = finite ? 1 : 0;
        if (nonzero * 4 <= m) {
            sparseStart[k] = sparseColumns.size();
            for (std::size_t j = 0; j < m; ++j) {
                if (b[j] != 0.0) {
                    sparseColumns.push_back(j);
                }
            }
            sparseEnd[k] = sparseColumns.size();
        }
    }

    product.assign(n * m, 0.0); // the sums start at +0
    for (std::size_t i = 0; i < n; ++i) {
        double* out = product.data() + i * m;
        for (std::size_t k = 0; k < inner; ++k) {
            const double a = values_[i * inner + k];
            if (a == 0.0 && rowFinite[k] != 0) {
                continue;
            }
            const double* b = x.values_.data() + k * m;
            if (sparseStart[k] != kDense && std::isfinite(a)) {
                for (std::size_t at = sparseStart[k]; at < sparseEnd[k]; ++at) {
                    const std::size_t j = sparseColumns[at];
                    out[j] += a * b[j];
                }
                continue;
            }
            for (std::size_t j = 0; j < m; ++j) {
                out[j] += a * b[j];
            }
        }
    }
    return {rows_, x.columns_, std::move(product)};
}

std::int64_t NumRows(const Matrix& theMatrix) noexcept {
    return theMatrix.rows_;
}

std::int64_t NumColumns(const Matrix& theMatrix) noexcept {
    return theMatrix.columns_;
}

} // namespace zenthra
