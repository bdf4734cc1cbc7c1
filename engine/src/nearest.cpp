// The nearest correlation matrix: Newton's method on the dual problem (Qi and Sun 2006), its
// linear systems solved by conjugate gradients with the diagonal preconditioner of Borsdorf and
// Higham (2010). Quadratically convergent: a handful of eigendecompositions at any size, where
// alternating projections take tens to hundreds and sometimes do not settle at all.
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
    DualProblem(Dense& g, double b)
        : g_(g), diagonal_(g.diagonal()), b_(b), solver_(g.rows()), n_(g.rows()) {}

    // Fills `point` at point.y, and the eigensystem there.
    void Evaluate(DualPoint& point) {
        g_.diagonal() = diagonal_ + point.y;
        solver_.compute(g_);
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

    [[nodiscard]] const Solver& Eigensystem() const { return solver_; }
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

private:
    Dense& g_;
    Vector diagonal_;
    double b_;
    Solver solver_;
    Eigen::Index n_;
    Eigen::Index positive_ = 0;
};

// The generalised Jacobian of the gradient at a point, V h = diag(P (W o (P' Diag(h) P)) P'),
// where W is 1 between two positive eigenvalues, l_k / (l_k - l_m) between a positive l_k and a
// nonpositive l_m, and 0 between two nonpositive ones (Qi and Sun). The part between positive
// eigenvalues is kept as a matrix, from whichever of the two groups is smaller.
class Jacobian {
public:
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
        const Dense mixed = omega_.cwiseProduct(p1.transpose() * (h.asDiagonal() * p2));
        const Dense spread = p1 * mixed;
        Vector result = squares_ * h + kRegularisation * h;
        result += 2.0 * spread.cwiseProduct(p2).rowwise().sum();
        if (complement_) {
            result += h - 2.0 * h.cwiseProduct(projectorDiagonal_);
        }
        return result;
    }

    // The diagonal of V (Borsdorf and Higham): sum over k, m of P_ik^2 W_km P_im^2.
    [[nodiscard]] Vector Diagonal() const {
        Vector diagonal = Vector::Ones(n_);
        if (positive_ == 0 || negative_ == 0) {
            return diagonal;
        }
        const Dense h1 = vectors_.rightCols(positive_).cwiseAbs2();
        const Dense h2 = vectors_.leftCols(negative_).cwiseAbs2();
        const Vector sums = h1.rowwise().sum();
        diagonal = sums.cwiseAbs2() + 2.0 * (h1 * omega_).cwiseProduct(h2).rowwise().sum();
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

// The nearest matrix to `g` with `b` on its diagonal that is positive semidefinite, and then
// every eigenvalue below `definite` of the largest lifted to that. `g` is symmetric; it is used
// as workspace and given back as it was.
NewtonOutcome NearestWithDiagonal(Dense& g, double b, double definite, int maxIterations) {
    const Eigen::Index n = g.rows();
    DualProblem problem(g, b);
    DualPoint point;
    point.y = Vector::Constant(n, b) - g.diagonal(); // the start: G with the diagonal b
    problem.Evaluate(point);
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
        const Jacobian jacobian(problem);
        const Vector direction =
            ConjugateGradients(jacobian, -point.gradient, std::min(1e-2, 10.0 * relative));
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

    // The least eigenvalue asked of the result, and never less than the default's, from the
    // eigenvalues of G with 1 on its diagonal, where the iterations start.
    const Eigen::Index last = size - 1;
    const bool diagonalOne = (g.diagonal().array() == 1.0).all();
    Dense start = g;
    start.diagonal().setOnes();
    const Vector eigenvalues = Solver(start, Eigen::EigenvaluesOnly).eigenvalues();
    start.resize(0, 0);
    const double floor = std::max(options.minEigenvalue.value_or(0.0),
                                  kDefiniteTolerance * std::max(eigenvalues(last), 0.0));
    if (diagonalOne && eigenvalues(0) >= floor) {
        // Already what is asked: given back as it is (the mean of each pair, if it was not
        // exactly symmetric).
        result.converged = true;
        const RowMajor rows = g;
        result.values.assign(rows.data(), rows.data() + rows.size());
        result.largestChange = (g - given).cwiseAbs().maxCoeff();
        result.distance = (g - given).norm();
        result.smallestEigenvalue = eigenvalues(0);
        result.unchanged = result.largestChange == 0.0;
        return result;
    }

    // With a minimum asked above the default's: every eigenvalue at least tau, as X = tau I + X'
    // with X' the nearest positive semidefinite matrix to G - tau I with 1 - tau on its diagonal;
    // tau a hair above the minimum, so that the rounding of the last steps cannot take an
    // eigenvalue below it. Otherwise as nearPD ends: the nearest positive semidefinite matrix with
    // its eigenvalues below 1e-8 of the largest lifted to that.
    const double asked = options.minEigenvalue.value_or(0.0);
    const bool shifted = asked > kDefiniteTolerance * std::max(eigenvalues(last), 1.0);
    const double tau = shifted ? asked * (1.0 + 1e-9) + 1e-15 : 0.0;
    g.diagonal().array() -= tau;
    NewtonOutcome newton = NearestWithDiagonal(g, 1.0 - tau, shifted ? 0.0 : kDefiniteTolerance,
                                               options.maxIterations);
    result.iterations = newton.iterations;
    result.converged = newton.converged;
    if (!newton.converged) {
        return result;
    }
    Dense& x = newton.x;
    x.diagonal().array() += tau;
    // 1 on the diagonal exactly: D^-1/2 X D^-1/2 keeps the signs of the eigenvalues and moves
    // nothing by more than the last Newton step's error (or, as nearPD, what the lift added).
    const Vector scale = x.diagonal().cwiseSqrt().cwiseInverse();
    x = scale.asDiagonal() * x * scale.asDiagonal();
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

    const RowMajor rows = x;
    result.values.assign(rows.data(), rows.data() + rows.size());
    result.largestChange = (x - given).cwiseAbs().maxCoeff();
    result.distance = (x - given).norm();
    result.smallestEigenvalue = smallest;
    return result;
}

} // namespace zenthra
