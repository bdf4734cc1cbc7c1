// The symmetric eigenproblems of the validity checks, solved by Eigen; nothing of Eigen leaves
// this file.
#include "correlations.h"
#include "zenthra/validity.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zenthra {

namespace {

using Dense = Eigen::MatrixXd;
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// (A + A') / 2 of the matrix whose values `at(row, column)` gives, each value halved first so
// that no sum overflows; an exactly symmetric matrix stays itself. One matrix's room, whatever the
// size.
template <typename At>
Dense SymmetricPartOf(std::size_t n, const At& at) {
    const auto size = static_cast<Eigen::Index>(n);
    Dense matrix(size, size);
    for (std::size_t column = 0; column < n; ++column) {
        for (std::size_t row = 0; row < n; ++row) {
            matrix(static_cast<Eigen::Index>(row), static_cast<Eigen::Index>(column)) =
                0.5 * at(row, column) + 0.5 * at(column, row);
        }
    }
    return matrix;
}

Dense SymmetricPartOf(std::span<const double> values, std::size_t n) {
    return SymmetricPartOf(
        n, [&](std::size_t row, std::size_t column) { return values[row * n + column]; });
}

// The largest absolute row sum (R's norm(x, "I")), which bounds every eigenvalue.
double InfinityNorm(const Dense& matrix) {
    return matrix.cwiseAbs().rowwise().sum().maxCoeff();
}

// Below this, an eigenvalue is 0 as far as double arithmetic on the matrix can tell: a solver's
// error on a singular matrix is a few times n * epsilon * its norm, so the bound is kept well above
// that (and far below any decimal a table is printed with).
double RoundingBound(double scale) {
    return 1e-12 * scale;
}

Definiteness Judge(double smallest, double bound) {
    return smallest > bound     ? Definiteness::PositiveDefinite
           : smallest >= -bound ? Definiteness::Semidefinite
                                : Definiteness::Indefinite;
}

// Whether the symmetric matrix is positive definite beyond the rounding bound, by a Cholesky
// factorisation of the matrix less that bound, which succeeds only when every eigenvalue is above
// it: a valid matrix costs a third of what its eigenvalues do. Scaled first, so that no product
// overflows: a factorisation that met inf or nan would not say so. Factorised in place.
bool DefiniteByCholesky(Dense& matrix) {
    const double norm = InfinityNorm(matrix);
    if (norm > 0.0 && std::isfinite(norm)) {
        matrix /= norm;
        matrix.diagonal().array() -= RoundingBound(1.0);
        return Eigen::LLT<Eigen::Ref<Dense>>(matrix).info() == Eigen::Success;
    }
    return false;
}

} // namespace

std::vector<double> Eigenvalues(std::span<const double> values, std::size_t n) {
    const Eigen::SelfAdjointEigenSolver<Dense> solver(SymmetricPartOf(values, n),
                                                      Eigen::EigenvaluesOnly);
    std::vector<double> eigenvalues(solver.eigenvalues().begin(), solver.eigenvalues().end());
    std::reverse(eigenvalues.begin(), eigenvalues.end()); // Eigen gives them smallest first
    return eigenvalues;
}

Spectrum SpectrumOf(std::span<const double> values, std::size_t n, bool onlyDefiniteness) {
    if (onlyDefiniteness) {
        Dense matrix = SymmetricPartOf(values, n);
        if (DefiniteByCholesky(matrix)) {
            return {};
        }
    }
    const std::vector<double> eigenvalues = Eigenvalues(values, n);
    Spectrum spectrum;
    spectrum.largest = eigenvalues.front();
    spectrum.smallest = eigenvalues.back();
    const double scale = std::max(std::abs(spectrum.largest), std::abs(spectrum.smallest));
    spectrum.definiteness = Judge(spectrum.smallest, RoundingBound(scale));
    double smallestSize = std::numeric_limits<double>::infinity();
    for (const double eigenvalue : eigenvalues) {
        smallestSize = std::min(smallestSize, std::abs(eigenvalue));
    }
    spectrum.condition = smallestSize <= RoundingBound(scale)
                             ? std::numeric_limits<double>::infinity()
                             : scale / smallestSize;
    return spectrum;
}

Spectrum CorrelationSpectrumOf(std::span<const double> values, std::size_t n,
                               bool onlyDefiniteness) {
    if (onlyDefiniteness) {
        const std::vector<double> scale = detail::CorrelationScales(values, n);
        Dense matrix = SymmetricPartOf(n, [&](std::size_t row, std::size_t column) {
            return detail::CorrelationAt(values, n, scale, row, column);
        });
        if (DefiniteByCholesky(matrix)) {
            return {};
        }
    }
    return SpectrumOf(CorrelationsOf(values, n), n, false);
}

} // namespace zenthra
