// "Is it only rounding?": whether a positive definite correlation matrix rounds to the printed
// table. The nearest such matrix is the projection of the table onto the intersection of two
// convex sets, the box of values that round to the table (with 1 on the diagonal) and the
// matrices whose eigenvalues are all at least the floor: Dykstra's alternating projections,
// Anderson-accelerated (Higham and Strabic 2016). An empty intersection is proved by a separating
// matrix, which the same iterations supply.
#include "eigensystem.h"
#include "zenthra/validity.h"

#include <Eigen/Cholesky>
#include <Eigen/Dense>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace zenthra {

namespace {

using Dense = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;
using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

constexpr int kMostIterations = 500;
constexpr std::size_t kHistory = 4; // Anderson's memory
constexpr std::size_t kSuspects = 5;
// As NearestCorrelation's default floor (R's nearPD posd.tol).
constexpr double kDefiniteTolerance = 1e-8;
// Each bound pulled in by this share of its half unit, so that every value found rounds back to
// the printed one without a tie.
constexpr double kInside = 1e-6;

// The values that round to the table: lower and upper bounds, symmetric, 1 on the diagonal.
struct Box {
    Dense lower;
    Dense upper;

    [[nodiscard]] Dense Project(const Dense& x) const { return x.cwiseMax(lower).cwiseMin(upper); }

    [[nodiscard]] bool Holds(const Dense& x) const {
        return (x.array() >= lower.array()).all() && (x.array() <= upper.array()).all();
    }

    // The largest <W, X> of any X in the box.
    [[nodiscard]] double Largest(const Dense& w) const {
        return w.cwiseProduct(lower).cwiseMax(w.cwiseProduct(upper)).sum();
    }
};

Box BoxOf(std::span<const double> values, std::size_t n, PrintedDigits digits,
          std::span<const double> deviations) {
    const auto size = static_cast<Eigen::Index>(n);
    Box box{Dense::Identity(size, size), Dense::Identity(size, size)};
    const bool known = digits.size() == values.size();
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            const double a = values[row * n + column];
            const double b = values[column * n + row];
            const double unit =
                deviations.size() == n ? 1.0 / (deviations[row] * deviations[column]) : 1.0;
            const double ha = known ? HalfUnit(digits[row * n + column]) * unit : 0.0;
            const double hb = known ? HalfUnit(digits[column * n + row]) * unit : 0.0;
            // What both printings allow; a pair apart beyond that (repaired by force) is its mean.
            double low = std::max({a - ha, b - hb, -1.0});
            double high = std::min({a + ha, b + hb, 1.0});
            if (low > high) {
                low = high = 0.5 * a + 0.5 * b;
            }
            const double margin = kInside * (high - low) / 2.0;
            const auto i = static_cast<Eigen::Index>(row);
            const auto j = static_cast<Eigen::Index>(column);
            box.lower(i, j) = box.lower(j, i) = low + margin;
            box.upper(i, j) = box.upper(j, i) = high - margin;
        }
    }
    return box;
}

// The nearest matrix whose eigenvalues are all at least `floor`, and what it added to `x`
// (positive semidefinite: the separating direction when the sets do not meet).
struct Lifted {
    Dense x;
    Dense added;
};

Lifted LiftEigenvalues(const Dense& x, double floor, detail::SymmetricEigensystem& solver) {
    solver.Compute(x);
    const Vector& eigenvalues = solver.eigenvalues();
    const Dense& vectors = solver.eigenvectors();
    const auto n = eigenvalues.size();
    Eigen::Index low = 0;
    while (low < n && eigenvalues(low) < floor) {
        ++low;
    }
    Lifted lifted;
    const Dense root = vectors.leftCols(low) *
                       (floor - eigenvalues.head(low).array()).sqrt().matrix().asDiagonal();
    lifted.added = Dense::Zero(n, n);
    lifted.added.selfadjointView<Eigen::Lower>().rankUpdate(root);
    lifted.added.triangularView<Eigen::StrictlyUpper>() = lifted.added.transpose();
    lifted.x = x + lifted.added;
    return lifted;
}

// Anderson acceleration of a fixed-point iteration z = g(z) on vectors.
class Anderson {
public:
    // The next point from z and g(z).
    Vector Next(const Vector& z, const Vector& gz) {
        const Vector f = gz - z;
        if (previousF_.size() != 0) {
            df_.push_back(f - previousF_);
            dg_.push_back(gz - previousG_);
            if (df_.size() > kHistory) {
                df_.pop_front();
                dg_.pop_front();
            }
        }
        previousF_ = f;
        previousG_ = gz;
        if (df_.empty()) {
            return gz;
        }
        // The least-squares weights from the small Gram matrix of the differences (a hair of
        // regularisation keeps it invertible), and no tall matrix of them: at a thousand
        // variables each difference holds a million values.
        const auto m = static_cast<Eigen::Index>(df_.size());
        Dense gram(m, m);
        Vector right(m);
        for (Eigen::Index a = 0; a < m; ++a) {
            const Vector& da = df_[static_cast<std::size_t>(a)];
            right(a) = da.dot(f);
            for (Eigen::Index b = 0; b <= a; ++b) {
                gram(a, b) = gram(b, a) = da.dot(df_[static_cast<std::size_t>(b)]);
            }
        }
        gram.diagonal() *= 1.0 + 1e-10;
        const Vector gamma = gram.ldlt().solve(right);
        if (!gamma.allFinite()) {
            Restart();
            return gz;
        }
        Vector next = gz;
        for (Eigen::Index k = 0; k < m; ++k) {
            next -= gamma(k) * dg_[static_cast<std::size_t>(k)];
        }
        return next;
    }

    void Restart() {
        df_.clear();
        dg_.clear();
        previousF_.resize(0);
    }

private:
    std::deque<Vector> df_;
    std::deque<Vector> dg_;
    Vector previousF_;
    Vector previousG_;
};

// Dykstra's state, the point whose eigenvalues are lifted and the box's correction, as one vector
// of their lower triangles.
Vector Flat(const Dense& z, const Dense& q) {
    const Eigen::Index n = z.rows();
    Vector flat(n * (n + 1));
    Eigen::Index k = 0;
    for (const Dense* x : {&z, &q}) {
        for (Eigen::Index column = 0; column < n; ++column) {
            const Eigen::Index length = n - column;
            flat.segment(k, length) = x->col(column).tail(length);
            k += length;
        }
    }
    return flat;
}

void Unflat(const Vector& flat, Dense& z, Dense& q) {
    const Eigen::Index n = z.rows();
    Eigen::Index k = 0;
    for (Dense* x : {&z, &q}) {
        for (Eigen::Index column = 0; column < n; ++column) {
            const Eigen::Index length = n - column;
            x->col(column).tail(length) = flat.segment(k, length);
            k += length;
        }
        x->triangularView<Eigen::StrictlyUpper>() = x->transpose();
    }
}

NearestResult ResultOf(const Dense& x, const Eigen::Map<const RowMajor>& given, int iterations) {
    NearestResult result;
    result.converged = true;
    result.iterations = iterations;
    Dense exact = x;
    exact.triangularView<Eigen::StrictlyUpper>() = exact.transpose();
    exact.diagonal().setOnes();
    const RowMajor rows = exact;
    result.values.assign(rows.data(), rows.data() + rows.size());
    result.largestChange = (exact - given).cwiseAbs().maxCoeff();
    result.distance = (exact - given).norm();
    result.smallestEigenvalue =
        Eigen::SelfAdjointEigenSolver<Dense>(exact, Eigen::EigenvaluesOnly).eigenvalues()(0);
    return result;
}

// The smallest eigenvalue of `x` with its pair (i, j) set to `value`.
double SmallestWith(Dense& x, Eigen::Index i, Eigen::Index j, double value) {
    const double kept = x(i, j);
    x(i, j) = x(j, i) = value;
    const double smallest =
        Eigen::SelfAdjointEigenSolver<Dense>(x, Eigen::EigenvaluesOnly).eigenvalues()(0);
    x(i, j) = x(j, i) = kept;
    return smallest;
}

// The values whose change alone restores definiteness most: a mistyped value (0.63 for 0.36)
// makes a table indefinite through its own pair, which the nearest matrix, spreading its
// changes, does not single out. The pairs that move the smallest eigenvalue most at first (the
// largest products of its eigenvector's entries) are the candidates; for each, the value in -1 to
// 1 that alone makes the smallest eigenvalue largest (it is concave in the value), found by golden
// section. `after` is that value. Above a few hundred variables the candidates are ranked by the
// first measure alone and `after` is the nearest matrix's value.
std::vector<ChangedPair> Suspects(std::span<const double> values, const NearestResult& nearest,
                                  std::size_t n) {
    constexpr std::size_t kCandidates = 8;
    constexpr std::size_t kSearchedUpTo = 200;
    constexpr int kGoldenSteps = 40;
    const auto size = static_cast<Eigen::Index>(n);
    const Eigen::Map<const RowMajor> given(values.data(), size, size);
    Dense table = 0.5 * given + 0.5 * given.transpose();
    table.diagonal().setOnes();
    detail::SymmetricEigensystem solver;
    solver.Compute(table);
    const Vector lowest = solver.eigenvectors().col(0);
    struct Candidate {
        ChangedPair pair;
        double score = 0.0;
    };
    std::vector<Candidate> candidates;
    for (Eigen::Index i = 0; i < size; ++i) {
        for (Eigen::Index j = i + 1; j < size; ++j) {
            const double before = table(i, j);
            const double after = nearest.values.empty()
                                     ? before
                                     : nearest.values[static_cast<std::size_t>(i * size + j)];
            candidates.push_back(
                {{static_cast<std::size_t>(i), static_cast<std::size_t>(j), before, after},
                 std::abs(lowest(i) * lowest(j))});
        }
    }
    const auto byScore = [](const Candidate& a, const Candidate& b) { return a.score > b.score; };
    const std::size_t kept =
        std::min(candidates.size(), n <= kSearchedUpTo ? kCandidates : kSuspects);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept),
                      candidates.end(), byScore);
    candidates.resize(kept);
    if (n <= kSearchedUpTo) {
        const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
        for (Candidate& candidate : candidates) {
            const auto i = static_cast<Eigen::Index>(candidate.pair.row);
            const auto j = static_cast<Eigen::Index>(candidate.pair.column);
            double low = -1.0;
            double high = 1.0;
            double a = high - ratio * (high - low);
            double b = low + ratio * (high - low);
            double fa = SmallestWith(table, i, j, a);
            double fb = SmallestWith(table, i, j, b);
            for (int step = 0; step < kGoldenSteps; ++step) {
                if (fa < fb) {
                    low = a;
                    a = b;
                    fa = fb;
                    b = low + ratio * (high - low);
                    fb = SmallestWith(table, i, j, b);
                } else {
                    high = b;
                    b = a;
                    fb = fa;
                    a = high - ratio * (high - low);
                    fa = SmallestWith(table, i, j, a);
                }
            }
            candidate.pair.after = fa < fb ? b : a;
            candidate.score = std::max(fa, fb);
        }
        std::sort(candidates.begin(), candidates.end(), byScore);
    }
    std::vector<ChangedPair> suspects;
    for (std::size_t k = 0; k < std::min(kSuspects, candidates.size()); ++k) {
        suspects.push_back(candidates[k].pair);
    }
    return suspects;
}

} // namespace

RoundingRepair RepairWithinRounding(std::span<const double> values, std::size_t n,
                                    PrintedDigits digits, const NearestOptions& options,
                                    std::span<const double> deviations) {
    RoundingRepair repair;
    repair.result = NearestCorrelation(values, n, options);
    const auto size = static_cast<Eigen::Index>(n);
    const Eigen::Map<const RowMajor> given(values.data(), size, size);
    const Box box = BoxOf(values, n, digits, deviations);
    if (repair.result.converged &&
        (repair.result.unchanged ||
         box.Holds(Eigen::Map<const RowMajor>(repair.result.values.data(), size, size)))) {
        // The nearest matrix of all rounds to the table: so is it the nearest among those.
        repair.rounding = Rounding::Within;
        return repair;
    }

    // The floor of the nearest matrix: asked, or 1e-8 of the largest eigenvalue of the table.
    Dense start = 0.5 * given + 0.5 * given.transpose();
    start.diagonal().setOnes();
    const double largest =
        Eigen::SelfAdjointEigenSolver<Dense>(start, Eigen::EigenvaluesOnly).eigenvalues()(size - 1);
    const double floor =
        std::max(options.minEigenvalue.value_or(0.0), kDefiniteTolerance * std::max(largest, 0.0));
    // Lifted a hair above the floor, so that what rounding the box takes off cannot take the
    // result below it.
    const double lift = floor + 1e-9 * std::max(largest, 1.0);

    // Dykstra's iteration, as a fixed point of z (the point whose eigenvalues are lifted) and q
    // (the box's correction):
    //   X = lift(z), Y = box(X + q), q' = X + q - Y, z' = Y - (X - z).
    detail::SymmetricEigensystem solver;
    Anderson anderson;
    Dense z = start;
    Dense q = Dense::Zero(size, size);
    const double tolerance = 1e-10 * std::sqrt(static_cast<double>(n));
    for (int iteration = 1; iteration <= kMostIterations; ++iteration) {
        const Lifted lifted = LiftEigenvalues(z, lift, solver);
        const Dense corrected = lifted.x + q;
        const Dense y = box.Project(corrected);
        const double gap = (y - lifted.x).norm();
        if (gap <= tolerance) {
            Dense shifted = y;
            shifted.diagonal().array() -= floor;
            if (Eigen::LLT<Dense>(shifted).info() == Eigen::Success) {
                repair.rounding = Rounding::Within;
                repair.result = ResultOf(y, given, iteration);
                return repair;
            }
        }
        // A separating matrix: what the lift added, W, is positive semidefinite, and every X with
        // all eigenvalues at least the floor has <W, X> >= floor * trace(W); no X in the box
        // reaches that when the box's largest <W, X> is below it.
        const double trace = lifted.added.trace();
        if (trace > 0.0) {
            const double margin = 1e-12 * lifted.added.norm() * static_cast<double>(n) + 1e-300;
            if (box.Largest(lifted.added) < floor * trace - margin) {
                repair.rounding = Rounding::Beyond;
                repair.suspects = Suspects(values, repair.result, n);
                return repair;
            }
        }
        const Dense nextQ = corrected - y;
        const Dense nextZ = y - lifted.added;
        const Vector next = anderson.Next(Flat(z, q), Flat(nextZ, nextQ));
        Unflat(next, z, q);
        if (!z.allFinite() || !q.allFinite()) {
            anderson.Restart();
            z = nextZ;
            q = nextQ;
        }
    }
    repair.rounding = Rounding::Undecided;
    repair.suspects = Suspects(values, repair.result, n);
    return repair;
}

} // namespace zenthra
