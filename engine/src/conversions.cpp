#include "conversions.h"

#include <zenthra/result_text.h>

#include <algorithm>
#include <cmath>

namespace zenthra {

namespace {

// The diagonal matrix goes through the working text on purpose: each factor enters the product
// exactly as the default number-to-text conversion writes it (shortest exact form: no loss).
Matrix DiagonalMatrix(const SquareArray& diagonal) {
    const std::string workingText = WriteWorkingText(diagonal);
    return Matrix(diagonal.size(), diagonal.size(), workingText);
}

SquareArray ElementsOf(const Matrix& matrix, std::int64_t n) {
    SquareArray values(n);
    for (std::int64_t row = 0; row < n; ++row) {
        for (std::int64_t column = 0; column < n; ++column) {
            values.at(row, column) = matrix.Element(row, column);
        }
    }
    return values;
}

} // namespace

std::string CorrelationToCovariance(const Matrix& correlation, const Matrix& deviations,
                                    std::int64_t n) {
    SquareArray diagonal(n);
    for (std::int64_t i = 0; i < n; ++i) {
        diagonal.at(i, i) = deviations.Element(i, 0);
    }
    const Matrix sd = DiagonalMatrix(diagonal);
    const Matrix covariance = (sd * correlation) * sd;

    const SquareArray values = ElementsOf(covariance, n);
    const bool warn = std::any_of(values.values().begin(), values.values().end(), IsVeryLarge);
    const std::string resultText = WriteResultText(values, NumberMask::Covariance);

    std::string boxText = RenderResult(resultText, n);
    boxText += kLineEnd;
    if (warn) {
        boxText += kVeryLargeWarning;
    }
    return boxText;
}

std::string CovarianceToCorrelation(const Matrix& covariance, std::int64_t n) {
    SquareArray inverseDiagonal(n);
    for (std::int64_t i = 0; i < n; ++i) {
        // A zero variance gives inf and a negative one nan; both go on through the arithmetic.
        inverseDiagonal.at(i, i) = 1.0 / std::sqrt(covariance.Element(i, i));
    }
    const Matrix inverseSd = DiagonalMatrix(inverseDiagonal);
    const Matrix correlation = (inverseSd * covariance) * inverseSd;

    SquareArray values = ElementsOf(correlation, n);
    for (std::int64_t i = 0; i < n; ++i) {
        values.at(i, i) = 1.0;
    }
    const std::string resultText = WriteResultText(values, NumberMask::Correlation);
    return RenderResult(resultText, n);
}

} // namespace zenthra
