// The symmetric eigenproblems of the validity checks and the nearest correlation matrix, solved by
// Eigen; nothing of Eigen leaves this file.
#include "zenthra/validity.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zenthra {

namespace {

using Dense = Eigen::MatrixXd;
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

Dense DenseOf(std::span<const double> values, std::size_t n) {
    const auto size = static_cast<Eigen::Index>(n);
    return Eigen::Map<const RowMajor>(values.data(), size, size);
}

// (A + A') / 2, halved first so that no sum overflows; an exactly symmetric matrix stays itself.
Dense SymmetricPartOf(std::span<const double> values, std::size_t n) {
    const Dense matrix = DenseOf(values, n);
    return 0.5 * matrix + 0.5 * matrix.transpose();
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

} // namespace

std::vector<double> Eigenvalues(std::span<const double> values, std::size_t n) {
    const Eigen::SelfAdjointEigenSolver<Dense> solver(SymmetricPartOf(values, n),
                                                      Eigen::EigenvaluesOnly);
    std::vector<double> eigenvalues(solver.eigenvalues().begin(), solver.eigenvalues().end());
    std::reverse(eigenvalues.begin(), eigenvalues.end()); // Eigen gives them smallest first
    return eigenvalues;
}

Spectrum SpectrumOf(std::span<const double> values, std::size_t n, bool onlyDefiniteness) {
    const Dense matrix = SymmetricPartOf(values, n);
    if (onlyDefiniteness) {
        // A Cholesky factorisation of the matrix less the rounding bound succeeds only when every
        // eigenvalue is above that bound: a valid matrix costs a third of what its eigenvalues do.
        // Scaled first, so that no product overflows: a factorisation that met inf or nan would
        // not say so.
        const double norm = InfinityNorm(matrix);
        if (norm > 0.0 && std::isfinite(norm)) {
            Dense shifted = matrix / norm;
            shifted.diagonal().array() -= RoundingBound(1.0);
            if (Eigen::LLT<Dense>(shifted).info() == Eigen::Success) {
                return {};
            }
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

namespace {

// Higham's projection onto the matrices with 1 on the diagonal.
void UnitDiagonal(Dense& matrix) {
    matrix.diagonal().setOnes();
}

struct Eigensystem {
    Eigen::VectorXd values; // smallest first
    Dense vectors;
};

Eigensystem Decompose(const Dense& matrix) {
    const Eigen::SelfAdjointEigenSolver<Dense> solver(matrix);
    return {solver.eigenvalues(), solver.eigenvectors()};
}

// Q diag(d) Q', from the columns of Q whose d is kept.
Dense Compose(const Eigensystem& system, const Eigen::VectorXd& values) {
    return system.vectors * values.asDiagonal() * system.vectors.transpose();
}

} // namespace

NearestResult NearestCorrelation(std::span<const double> values, std::size_t n,
                                 const NearestOptions& options) {
    // As R's Matrix::nearPD with corr = TRUE, so that its results can be compared to ours.
    constexpr double kEigenTolerance = 1e-6;
    constexpr double kDefiniteTolerance = 1e-8;

    const Dense given = DenseOf(values, n);
    Dense x = (given + given.transpose()) / 2.0;
    Dense correction = Dense::Zero(x.rows(), x.cols()); // Dykstra's
    NearestResult result;
    double change = std::numeric_limits<double>::infinity();
    while (result.iterations < options.maxIterations && change > options.convergenceTolerance) {
        const Dense previous = x;
        const Dense corrected = previous - correction;
        const Eigensystem system = Decompose(corrected);
        Eigen::VectorXd kept = system.values;
        if (options.minEigenvalue) {
            kept = kept.cwiseMax(*options.minEigenvalue);
        } else {
            const double largest = system.values.maxCoeff();
            if (!(largest > 0.0)) {
                throw std::invalid_argument("the matrix is negative semidefinite: no eigenvalue "
                                            "above 0 to keep.");
            }
            for (double& value : kept) {
                value = value > kEigenTolerance * largest ? value : 0.0;
            }
        }
        x = Compose(system, kept);
        correction = x - corrected;
        UnitDiagonal(x);
        change = InfinityNorm(previous - x) / InfinityNorm(previous);
        ++result.iterations;
    }
    result.converged = change <= options.convergenceTolerance;
    if (!result.converged) {
        return result;
    }

    const Eigensystem system = Decompose(x);
    if (options.minEigenvalue) {
        // Shrinking towards the identity keeps the diagonal 1 and lifts every eigenvalue alike.
        const double smallest = system.values.minCoeff();
        const double floor = *options.minEigenvalue;
        if (smallest < floor) {
            const double weight = (floor - smallest) / (1.0 - smallest);
            x = (1.0 - weight) * x + weight * Dense::Identity(x.rows(), x.cols());
        }
    } else {
        const double floor = kDefiniteTolerance * std::abs(system.values.maxCoeff());
        if (system.values.minCoeff() < floor) {
            const Eigen::VectorXd diagonal = x.diagonal();
            x = Compose(system, system.values.cwiseMax(floor));
            const Eigen::VectorXd scale =
                (diagonal.cwiseMax(floor).array() / x.diagonal().array()).sqrt();
            x = scale.asDiagonal() * x * scale.asDiagonal();
        }
    }
    // Exactly symmetric, so that every reader takes it for one; then 1 on the diagonal.
    x = ((x + x.transpose()) / 2.0).eval();
    UnitDiagonal(x);

    const RowMajor rows = x;
    result.values.assign(rows.data(), rows.data() + rows.size());
    result.largestChange = (x - given).cwiseAbs().maxCoeff();
    result.smallestEigenvalue =
        Eigen::SelfAdjointEigenSolver<Dense>(x, Eigen::EigenvaluesOnly).eigenvalues().minCoeff();
    return result;
}

} // namespace zenthra
