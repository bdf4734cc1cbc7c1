// The nearest correlation matrix: Newton's method on the dual problem (Qi and Sun 2006), its
// linear systems solved by conjugate gradients with the diagonal preconditioner of Borsdorf and
// Higham (2010). Quadratically convergent: a handful of eigendecompositions at any size, where
// alternating projections take tens to hundreds and sometimes do not settle at all.
#include "eigensystem.h"
#include "zenthra/validity.h"

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace zenthra {

namespace {

using Dense = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Solver = Eigen::SelfAdjointEigenSolver<Dense>;

// As R's Matrix::nearPD (posd.tol): without a minimum asked, every eigenvalue of the result is at
// least this much of the largest, so that it is positive definite beyond any rounding.
constexpr double kDefiniteTolerance = 1e-8;
// The Newton iterations stop when the diagonal is right to this, relative to its norm.
constexpr double kGradientTolerance = 1e-12;
// Below this (relative) the diagonal is right to arithmetic noise, and an iteration that does not
// halve it any more has nothing left to gain.
constexpr double kNoiseGradient = 1e-9;
constexpr int kLineSearchSteps = 30;
// A value this far beyond any correlation leaves double arithmetic no digits for the others: the
// repair would be computed from noise.
constexpr double kLargestRepairable = 1e6;
constexpr int kConjugateGradientSteps = 200;

// The point y of the dual problem of
//   min ||X - G||_F  subject to  diag(X) = b,  X positive semidefinite,
// namely theta(y) = ||(G + Diag(y))_+||^2 / 2 - b * sum(y), with what the eigensystem of
// G + Diag(y) gives there. X(y) = (G + Diag(y))_+ is the nearest matrix once diag(X(y)) = b.
struct DualPoint {
    Vector y;
    double value = 0.0;
    Vector gradient; // diag(X(y)) - b
    double gradientNorm = 0.0;
};

class DualProblem {
public:
    // `g` is G, symmetric; it is lent to the problem, which changes only its diagonal, and puts it
    // back after each use.
    DualProblem(Dense& g, double b) : g_(g), diagonal_(g.diagonal()), b_(b), n_(g.rows()) {}

    // Fills `point` at point.y, and the eigensystem there.
    void Evaluate(DualPoint& point) {
        g_.diagonal() = diagonal_ + point.y;
        solver_.Compute(g_);
        g_.diagonal() = diagonal_;
        const Vector& eigenvalues = solver_.eigenvalues(); // smallest first
        const Dense& vectors = solver_.eigenvectors();
        positive_ = 0;
        while (positive_ < n_ && eigenvalues(n_ - 1 - positive_) > 0.0) {
            ++positive_;
        }
        point.gradient = Vector::Constant(n_, -b_);
        double squares = 0.0;
        for (Eigen::Index k = n_ - positive_; k < n_; ++k) {
            point.gradient += eigenvalues(k) * vectors.col(k).cwiseAbs2();
            squares += eigenvalues(k) * eigenvalues(k);
        }
        point.value = 0.5 * squares - b_ * point.y.sum();
        point.gradientNorm = point.gradient.norm();
    }

    [[nodiscard]] const detail::SymmetricEigensystem& Eigensystem() const { return solver_; }
    [[nodiscard]] Eigen::Index Positive() const { return positive_; }
    [[nodiscard]] double RelativeGradient(const DualPoint& point) const {
        return point.gradientNorm / (b_ * std::sqrt(static_cast<double>(n_)) + 1.0);
    }

    // P Diag(max(l, floor)) P' from the eigensystem of G + Diag(y) at the point last evaluated
    // (floor >= 0; with 0, X(y)): floor I and the eigenvalues above the floor, or G + Diag(y) and
    // what lifts those at or below it, whichever takes fewer eigenvectors.
    [[nodiscard]] Dense Recomposed(const DualPoint& point, double floor) const {
        const Vector& eigenvalues = solver_.eigenvalues();
        const Dense& vectors = solver_.eigenvectors();
        Eigen::Index low = 0;
        while (low < n_ && eigenvalues(low) <= floor) {
            ++low;
        }
        const Eigen::Index high = n_ - low;
        Dense x;
        if (high <= low) {
            const Dense root =
                vectors.rightCols(high) *
                (eigenvalues.tail(high).array() - floor).sqrt().matrix().asDiagonal();
            x = Dense::Identity(n_, n_) * floor;
            x.selfadjointView<Eigen::Lower>().rankUpdate(root);
        } else {
            const Dense root = vectors.leftCols(low) *
                               (floor - eigenvalues.head(low).array()).sqrt().matrix().asDiagonal();
            x = g_;
            x.diagonal() += point.y;
            x.selfadjointView<Eigen::Lower>().rankUpdate(root);
        }
        x.triangularView<Eigen::StrictlyUpper>() = x.transpose();
        return x;
    }

    [[nodiscard]] double Largest() const { return solver_.eigenvalues()(n_ - 1); }
    [[nodiscard]] double Smallest() const { return solver_.eigenvalues()(0); }

    // The problem for G - tau I with b - tau on its diagonal; the point must be evaluated again.
    void Shift(double tau) {
        g_.diagonal().array() -= tau;
        diagonal_.array() -= tau;
        b_ -= tau;
    }

private:
    Dense& g_;
    Vector diagonal_;
    double b_;
    detail::SymmetricEigensystem solver_;
    Eigen::Index n_;
    Eigen::Index positive_ = 0;
};

// The generalised Jacobian of the gradient at a point, V h = diag(P (W o (P' Diag(h) P)) P'),
// where W is 1 between two positive eigenvalues, l_k / (l_k - l_m) between a positive l_k and a
// nonpositive l_m, and 0 between two nonpositive ones (Qi and Sun). The part between positive
// eigenvalues is kept as a matrix, from whichever of the two groups is smaller.
class Jacobian {
public:
    // Rows of the eigenvectors taken at a time for what would otherwise be n by n temporaries.
    static constexpr Eigen::Index kRows = 128;

    explicit Jacobian(const DualProblem& problem)
        : vectors_(problem.Eigensystem().eigenvectors()), n_(vectors_.rows()),
          positive_(problem.Positive()), negative_(n_ - positive_) {
        const Vector& eigenvalues = problem.Eigensystem().eigenvalues();
        omega_.resize(positive_, negative_);
        for (Eigen::Index k = 0; k < positive_; ++k) {
            const double positive = eigenvalues(negative_ + k);
            for (Eigen::Index m = 0; m < negative_; ++m) {
                omega_(k, m) = positive / (positive - eigenvalues(m));
            }
        }
        complement_ = positive_ > negative_;
        if (positive_ > 0 && negative_ > 0) {
            // (P1 P1')o(P1 P1'), or through P1 P1' = I - P2 P2' from the negative group.
            const auto group =
                complement_ ? vectors_.leftCols(negative_) : vectors_.rightCols(positive_);
            squares_ = Dense::Zero(n_, n_);
            squares_.selfadjointView<Eigen::Lower>().rankUpdate(group);
            squares_.triangularView<Eigen::StrictlyUpper>() = squares_.transpose();
            if (complement_) {
                projectorDiagonal_ = squares_.diagonal();
            }
            squares_ = squares_.cwiseAbs2();
        }
    }

    [[nodiscard]] Vector Apply(const Vector& h) const {
        // A hair of the identity keeps the system positive definite (Qi and Sun).
        constexpr double kRegularisation = 1e-10;
        if (positive_ == 0) {
            return kRegularisation * h;
        }
        if (negative_ == 0) {
            return (1.0 + kRegularisation) * h;
        }
        const auto p1 = vectors_.rightCols(positive_);
        const auto p2 = vectors_.leftCols(negative_);
        const Dense mixed = omega_.cwiseProduct(
            positive_ <= negative_ ? Dense((h.asDiagonal() * p1).transpose() * p2)
                                   : Dense(p1.transpose() * (h.asDiagonal() * p2)));
        Vector result = squares_ * h + kRegularisation * h;
        // diag(P1 mixed P2') twice, a block of rows at a time.
        for (Eigen::Index first = 0; first < n_; first += kRows) {
            const Eigen::Index rows = std::min(kRows, n_ - first);
            const Dense spread = p1.middleRows(first, rows) * mixed;
            result.segment(first, rows) +=
                2.0 * spread.cwiseProduct(p2.middleRows(first, rows)).rowwise().sum();
        }
        if (complement_) {
            result += h - 2.0 * h.cwiseProduct(projectorDiagonal_);
        }
        return result;
    }

    // The diagonal of V (Borsdorf and Higham): sum over k, m of P_ik^2 W_km P_im^2, a block of
    // rows at a time.
    [[nodiscard]] Vector Diagonal() const {
        Vector diagonal = Vector::Ones(n_);
        if (positive_ == 0 || negative_ == 0) {
            return diagonal;
        }
        for (Eigen::Index first = 0; first < n_; first += kRows) {
            const Eigen::Index rows = std::min(kRows, n_ - first);
            const Dense h1 = vectors_.rightCols(positive_).middleRows(first, rows).cwiseAbs2();
            const Dense h2 = vectors_.leftCols(negative_).middleRows(first, rows).cwiseAbs2();
            const Vector sums = h1.rowwise().sum();
            diagonal.segment(first, rows) =
                sums.cwiseAbs2() + 2.0 * (h1 * omega_).cwiseProduct(h2).rowwise().sum();
        }
        return diagonal.cwiseMax(1e-8);
    }

private:
    const Dense& vectors_;
    Eigen::Index n_;
    Eigen::Index positive_;
    Eigen::Index negative_;
    Dense omega_;
    Dense squares_;
    Vector projectorDiagonal_;
    bool complement_ = false;
};

// Solves V d = rhs to the relative residual asked, by conjugate gradients preconditioned with V's
// diagonal.
Vector ConjugateGradients(const Jacobian& jacobian, const Vector& rhs, double tolerance) {
    const Vector preconditioner = jacobian.Diagonal();
    Vector d = Vector::Zero(rhs.size());
    Vector residual = rhs;
    Vector z = residual.cwiseQuotient(preconditioner);
    Vector direction = z;
    double rz = residual.dot(z);
    const double goal = tolerance * rhs.norm();
    for (int step = 0; step < kConjugateGradientSteps; ++step) {
        const Vector w = jacobian.Apply(direction);
        const double curvature = direction.dot(w);
        if (!(curvature > 0.0)) {
            return step == 0 ? direction : d;
        }
        const double alpha = rz / curvature;
        d += alpha * direction;
        residual -= alpha * w;
        if (residual.norm() <= goal) {
            break;
        }
        z = residual.cwiseQuotient(preconditioner);
        const double next = residual.dot(z);
        direction = z + (next / rz) * direction;
        rz = next;
    }
    return d;
}

struct NewtonOutcome {
    Dense x;
    bool converged = false;
    int iterations = 0;
};

// Newton's iterations from an evaluated point to the nearest positive semidefinite matrix with
// the problem's diagonal, then every eigenvalue below `definite` of the largest lifted to that.
NewtonOutcome Iterate(DualProblem& problem, DualPoint& point, double definite, int maxIterations) {
    NewtonOutcome outcome;
    DualPoint trial;
    double previousGradient = std::numeric_limits<double>::infinity();
    while (problem.RelativeGradient(point) > kGradientTolerance) {
        const double relative = problem.RelativeGradient(point);
        if (relative <= kNoiseGradient && point.gradientNorm > 0.5 * previousGradient) {
            break; // at the noise of the arithmetic
        }
        if (outcome.iterations == maxIterations) {
            break;
        }
        previousGradient = point.gradientNorm;
        Vector direction;
        {
            const Jacobian jacobian(problem);
            direction =
                ConjugateGradients(jacobian, -point.gradient, std::min(1e-2, 10.0 * relative));
        }
        const double slope = point.gradient.dot(direction);
        // Armijo's backtracking: a full step nearly always.
        double step = 1.0;
        for (int k = 0; k <= kLineSearchSteps; ++k, step *= 0.5) {
            trial.y = point.y + step * direction;
            problem.Evaluate(trial);
            if (trial.value <= point.value + 1e-4 * step * slope + 1e-14 * std::abs(point.value)) {
                break;
            }
        }
        std::swap(point, trial);
        ++outcome.iterations;
    }
    outcome.converged = problem.RelativeGradient(point) <= kNoiseGradient;
    if (outcome.converged) {
        outcome.x = problem.Recomposed(point, definite * std::max(problem.Largest(), 0.0));
    }
    return outcome;
}

double SmallestEigenvalue(const Dense& x) {
    return Solver(x, Eigen::EigenvaluesOnly).eigenvalues()(0);
}

} // namespace

NearestResult NearestCorrelation(std::span<const double> values, std::size_t n,
                                 const NearestOptions& options) {
    const auto size = static_cast<Eigen::Index>(n);
    const Eigen::Map<const RowMajor> given(values.data(), size, size);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::abs(values[i]) > kLargestRepairable) {
            throw std::invalid_argument(
                "row " + std::to_string(i / n + 1) + ", column " + std::to_string(i % n + 1) +
                " holds " + ShownValue(values[i]) +
                ", so far beyond any correlation that the arithmetic of the repair would keep "
                "nothing of the other values; correct it first.");
        }
    }
    Dense g = 0.5 * given + 0.5 * given.transpose();
    NearestResult result;
    const bool diagonalOne = (g.diagonal().array() == 1.0).all();
    NewtonOutcome newton;
    {
        // The iterations start from G with 1 on its diagonal; its eigenvalues give the floor: the
        // least eigenvalue asked of the result, never less than the default's.
        DualProblem problem(g, 1.0);
        DualPoint point;
        point.y = Vector::Ones(size) - g.diagonal();
        problem.Evaluate(point);
        const double largest = std::max(problem.Largest(), 0.0);
        const double asked = options.minEigenvalue.value_or(0.0);
        const double floor = std::max(asked, kDefiniteTolerance * largest);
        if (diagonalOne && problem.Smallest() >= floor) {
            // Already what is asked: given back as it is (the mean of each pair, if it was not
            // exactly symmetric; symmetric, so its columns are its rows).
            result.converged = true;
            result.values.assign(g.data(), g.data() + g.size());
            result.largestChange = (g - given).cwiseAbs().maxCoeff();
            result.distance = (g - given).norm();
            result.smallestEigenvalue = problem.Smallest();
            result.unchanged = result.largestChange == 0.0;
            return result;
        }
        // With a minimum asked above the default's: every eigenvalue at least tau, as
        // X = tau I + X' with X' the nearest positive semidefinite matrix to G - tau I with 1 - tau
        // on its diagonal; tau a hair above the minimum, so that the rounding of the last steps
        // cannot take an eigenvalue below it. Otherwise as nearPD ends: the nearest positive
        // semidefinite matrix with its eigenvalues below 1e-8 of the largest lifted to that.
        const bool shifted = asked > kDefiniteTolerance * std::max(largest, 1.0);
        const double tau = shifted ? asked * (1.0 + 1e-9) + 1e-15 : 0.0;
        if (shifted) {
            problem.Shift(tau);
            problem.Evaluate(point);
        }
        newton = Iterate(problem, point, shifted ? 0.0 : kDefiniteTolerance, options.maxIterations);
        newton.x.diagonal().array() += tau;
    }
    result.iterations = newton.iterations;
    result.converged = newton.converged;
    if (!newton.converged) {
        return result;
    }
    g.resize(0, 0);
    const double asked = options.minEigenvalue.value_or(0.0);
    Dense& x = newton.x;
    // 1 on the diagonal exactly: D^-1/2 X D^-1/2 keeps the signs of the eigenvalues and moves
    // nothing by more than the last Newton step's error (or, as nearPD, what the lift added).
    const Vector scale = x.diagonal().cwiseSqrt().cwiseInverse();
    x.array().colwise() *= scale.array();
    x.array().rowwise() *= scale.transpose().array();
    x.triangularView<Eigen::StrictlyUpper>() = x.transpose();
    x.diagonal().setOnes();
    double smallest = SmallestEigenvalue(x);
    if (smallest < asked) {
        // What rounding took below the minimum asked, a shrink towards the identity gives back;
        // it keeps the diagonal 1 and lifts every eigenvalue alike.
        const double weight = (asked - smallest) / (1.0 - smallest) * (1.0 + 1e-6);
        x *= 1.0 - weight;
        x.diagonal().setOnes();
        smallest = SmallestEigenvalue(x);
    }

    // Exactly symmetric: its columns are its rows.
    result.values.assign(x.data(), x.data() + x.size());
    result.largestChange = (x - given).cwiseAbs().maxCoeff();
    result.distance = (x - given).norm();
    result.smallestEigenvalue = smallest;
    return result;
}

} // namespace zenthra
