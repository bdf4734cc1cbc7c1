#include "eigensystem.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace zenthra::detail {

namespace {

using Dense = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;
using Index = Eigen::Index;
using Indices = std::vector<Index>;

// Below this size a tridiagonal matrix is solved by Eigen's QR iterations directly.
constexpr Index kLeaf = 32;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr int kMostSecularSteps = 100;

Index& At(Indices& indices, Index i) {
    return indices[static_cast<std::size_t>(i)];
}

Index At(const Indices& indices, Index i) {
    return indices[static_cast<std::size_t>(i)];
}

Index SizeOf(const Indices& indices) {
    return static_cast<Index>(indices.size());
}

// A root x of the secular equation 1 + rho sum_i z_i^2 / (d_i - x) = 0 (d ascending and distinct,
// rho > 0, |z| = 1) as an origin o, an index of d, and an offset tau from it: x = d_o + tau, so
// that every d_i - x is (d_i - d_o) - tau to full relative precision.
struct Root {
    Index origin = 0;
    double tau = 0.0;

    [[nodiscard]] double Gap(const Vector& d, Index i) const { return (d(i) - d(origin)) - tau; }
};

// The j-th root (from 0): between d_j and d_{j+1}, the last one between d_{k-1} and d_{k-1} + rho.
// Newton-like steps on a model of the equation with the two nearest poles (the "fixed weight"
// method), kept inside a bracket that shrinks with each step (bisection when a step leaves it).
Root SecularRoot(const Vector& d, const Vector& z, double rho, Index j) {
    const Index k = d.size();
    Root root;
    double low = 0.0;
    double high = rho;
    root.origin = j;
    if (j < k - 1) {
        // The root's nearer pole is the origin: f at the middle says which.
        const double middle = 0.5 * (d(j + 1) - d(j));
        double f = 1.0;
        for (Index i = 0; i < k; ++i) {
            f += rho * z(i) * z(i) / ((d(i) - d(j)) - middle);
        }
        if (f >= 0.0) {
            high = middle;
        } else {
            root.origin = j + 1;
            low = -((d(j + 1) - d(j)) - middle);
            high = 0.0;
        }
    }
    root.tau = 0.5 * (low + high);
    for (int step = 0; step < kMostSecularSteps; ++step) {
        // f = 1 + psi + phi: psi from the poles at and below j, phi from those above.
        double psi = 0.0;
        double psiSlope = 0.0;
        double phi = 0.0;
        double phiSlope = 0.0;
        for (Index i = 0; i < k; ++i) {
            const double t = z(i) / root.Gap(d, i);
            if (i <= j) {
                psi += rho * z(i) * t;
                psiSlope += rho * t * t;
            } else {
                phi += rho * z(i) * t;
                phiSlope += rho * t * t;
            }
        }
        const double f = 1.0 + psi + phi;
        if (std::abs(f) <=
            8.0 * kEpsilon * static_cast<double>(k) * (1.0 + std::abs(psi) + std::abs(phi))) {
            break;
        }
        (f < 0.0 ? low : high) = root.tau; // f rises with tau between the poles
        if (high - low <= 2.0 * kEpsilon * std::max(std::abs(low), std::abs(high))) {
            break;
        }
        const double below = root.Gap(d, j); // < 0
        double next = 0.0;
        if (j < k - 1) {
            // f(tau + eta) ~ c + s / (below - eta) + t / (above - eta), slopes matched to psi's
            // and phi's.
            const double above = root.Gap(d, j + 1); // > 0
            const double s = psiSlope * below * below;
            const double t = phiSlope * above * above;
            const double c = f - s / below - t / above;
            const double a = c * (below + above) + s + t;
            const double b = f * below * above;
            double eta = 0.0;
            if (c == 0.0) {
                eta = b / a;
            } else {
                const double root2 = std::sqrt(std::max(a * a - 4.0 * c * b, 0.0));
                const double first = a >= 0.0 ? 2.0 * b / (a + root2) : (a - root2) / (2.0 * c);
                const double second = a >= 0.0 ? (a + root2) / (2.0 * c) : 2.0 * b / (a - root2);
                eta = first > below && first < above ? first : second;
            }
            next = root.tau + eta;
        } else {
            // f(tau + eta) ~ c + s / (below - eta).
            const double s = psiSlope * below * below;
            const double c = f - s / below;
            next = c > 0.0 ? root.tau + below + s / c : low;
        }
        root.tau = next > low && next < high ? next : 0.5 * (low + high);
    }
    return root;
}

// Puts the eigenvalues in ascending order, their vectors (the columns of `vectors`) with them,
// moving the columns along the cycles of the permutation with one column's room.
void SortBy(Vector& values, Dense& vectors, const Indices& order) {
    const Index n = values.size();
    const Vector oldValues = values;
    for (Index i = 0; i < n; ++i) {
        values(i) = oldValues(At(order, i));
    }
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    std::vector<double> room(static_cast<std::size_t>(vectors.rows()));
    Eigen::Map<Vector> carried(room.data(), vectors.rows());
    for (Index start = 0; start < n; ++start) {
        if (placed[static_cast<std::size_t>(start)] || At(order, start) == start) {
            continue;
        }
        // Column `start` receives column order[start], which receives order[order[start]], ...
        carried = vectors.col(start);
        Index to = start;
        for (;;) {
            placed[static_cast<std::size_t>(to)] = true;
            const Index from = At(order, to);
            if (from == start) {
                vectors.col(to) = carried;
                break;
            }
            vectors.col(to) = vectors.col(from);
            to = from;
        }
    }
}

Indices Ascending(const Vector& values) {
    Indices order(static_cast<std::size_t>(values.size()));
    std::iota(order.begin(), order.end(), Index{0});
    std::stable_sort(order.begin(), order.end(),
                     [&values](Index a, Index b) { return values(a) < values(b); });
    return order;
}

// The eigensystem of diag(d) + rho z z' (rho > 0), with the eigenvectors q of the two halves
// (block diagonal, the first `m` rows the upper half's) multiplied in: on return d holds the
// eigenvalues in ascending order and q the eigenvectors of the whole.
void Merge(Vector& d, Vector z, double rho, Dense& q, Index m) {
    const Index n = d.size();
    const double norm = z.norm();
    rho *= norm * norm;
    z /= norm;
    const Indices sorted = Ascending(d);
    Vector values(n);
    Vector weights(n);
    // For each place in the sorted order: its column of q, and whether that column has values in
    // the upper rows (1), the lower ones (2) or both (3, after a rotation).
    Indices column(sorted);
    std::vector<int> part(static_cast<std::size_t>(n));
    for (Index i = 0; i < n; ++i) {
        values(i) = d(At(sorted, i));
        weights(i) = z(At(sorted, i));
        part[static_cast<std::size_t>(i)] = At(sorted, i) < m ? 1 : 2;
    }

    // Deflation: an eigenvalue whose weight is negligible, or that a rotation can separate from
    // a neighbour as close as rounding, is an eigenvalue of the whole as it stands.
    const double tolerance =
        8.0 * kEpsilon * std::max(values.cwiseAbs().maxCoeff(), weights.cwiseAbs().maxCoeff());
    Indices kept;
    Indices deflated;
    Index previous = -1;
    for (Index i = 0; i < n; ++i) {
        if (rho * std::abs(weights(i)) <= tolerance) {
            deflated.push_back(i);
            continue;
        }
        if (previous < 0) {
            previous = i;
            continue;
        }
        const double length = std::hypot(weights(i), weights(previous));
        const double c = weights(i) / length;
        const double s = -weights(previous) / length;
        if (std::abs((values(i) - values(previous)) * c * s) <= tolerance) {
            // Rotate the two so that the first's weight is 0.
            weights(i) = length;
            weights(previous) = 0.0;
            const Index a = At(column, previous);
            const Index b = At(column, i);
            for (Index r = 0; r < n; ++r) {
                const double x = q(r, a);
                const double y = q(r, b);
                q(r, a) = c * x + s * y;
                q(r, b) = c * y - s * x;
            }
            const int both =
                part[static_cast<std::size_t>(previous)] | part[static_cast<std::size_t>(i)];
            part[static_cast<std::size_t>(previous)] = both;
            part[static_cast<std::size_t>(i)] = both;
            const double first = values(previous) * c * c + values(i) * s * s;
            values(i) = values(previous) * s * s + values(i) * c * c;
            values(previous) = first;
            deflated.push_back(previous);
        } else {
            kept.push_back(previous);
        }
        previous = i;
    }
    if (previous >= 0) {
        kept.push_back(previous);
    }

    // The roots of the secular equation and, by Gu and Eisenstat, the weights they are exact
    // roots for, from which the eigenvectors come out orthogonal.
    const Index k = SizeOf(kept);
    Vector poles(k);
    Vector zk(k);
    for (Index i = 0; i < k; ++i) {
        poles(i) = values(At(kept, i));
        zk(i) = weights(At(kept, i));
    }
    std::vector<Root> roots(static_cast<std::size_t>(k));
    for (Index j = 0; j < k; ++j) {
        roots[static_cast<std::size_t>(j)] = SecularRoot(poles, zk, rho, j);
    }
    const auto gap = [&](Index i, Index j) {
        return roots[static_cast<std::size_t>(j)].Gap(poles, i);
    };
    Vector exact(k);
    for (Index i = 0; i < k; ++i) {
        exact(i) = gap(i, i);
    }
    for (Index j = 0; j < k; ++j) {
        for (Index i = 0; i < k; ++i) {
            if (i != j) {
                exact(i) *= gap(i, j) / (poles(i) - poles(j));
            }
        }
    }
    for (Index i = 0; i < k; ++i) {
        exact(i) = std::copysign(std::sqrt(std::max(-exact(i), 0.0)), zk(i));
    }
    // The eigenvectors of the rank-one problem, their rows in the order of the columns of q they
    // weigh: those with values only in the upper rows, in both, only in the lower ones. So each
    // half's rows of q u are one product of consecutive rows of u.
    Indices row(static_cast<std::size_t>(k));
    Index upperEnd = 0;
    Index lowerStart = 0;
    {
        Indices upperOnly;
        Indices both;
        Indices lowerOnly;
        for (Index i = 0; i < k; ++i) {
            const int where = part[static_cast<std::size_t>(At(kept, i))];
            (where == 1 ? upperOnly : where == 2 ? lowerOnly : both).push_back(i);
        }
        Index next = 0;
        for (const Indices* group : {&upperOnly, &both, &lowerOnly}) {
            for (const Index i : *group) {
                At(row, i) = next++;
            }
        }
        lowerStart = SizeOf(upperOnly);
        upperEnd = lowerStart + SizeOf(both);
    }
    Dense u(k, k);
    for (Index j = 0; j < k; ++j) {
        for (Index i = 0; i < k; ++i) {
            u(At(row, i), j) = exact(i) / gap(i, j);
        }
        u.col(j).normalize();
    }
    Dense upperFactor(m, upperEnd);
    Dense lowerFactor(n - m, k - lowerStart);
    Dense deflatedVectors(n, SizeOf(deflated));
    for (Index i = 0; i < k; ++i) {
        const auto vector = q.col(At(column, At(kept, i)));
        if (At(row, i) < upperEnd) {
            upperFactor.col(At(row, i)) = vector.head(m);
        }
        if (At(row, i) >= lowerStart) {
            lowerFactor.col(At(row, i) - lowerStart) = vector.tail(n - m);
        }
    }
    for (Index t = 0; t < SizeOf(deflated); ++t) {
        deflatedVectors.col(t) = q.col(At(column, At(deflated, t)));
    }
    {
        Dense released; // q's room goes before the product's is taken
        released.swap(q);
    }
    q.resize(n, n);
    q.topLeftCorner(m, k).noalias() = upperFactor * u.topRows(upperEnd);
    q.bottomLeftCorner(n - m, k).noalias() = lowerFactor * u.bottomRows(k - lowerStart);
    q.rightCols(n - k) = deflatedVectors;
    Vector all(n);
    for (Index j = 0; j < k; ++j) {
        const Root& root = roots[static_cast<std::size_t>(j)];
        all(j) = poles(root.origin) + root.tau;
    }
    for (Index t = 0; t < SizeOf(deflated); ++t) {
        all(k + t) = values(At(deflated, t));
    }
    d = std::move(all);
    SortBy(d, q, Ascending(d));
}

// The eigensystem of the symmetric tridiagonal matrix with diagonal d and off-diagonal e: d its
// eigenvalues (ascending) on return, q its eigenvectors.
void Solve(Vector& d, const Vector& e, Dense& q) {
    const Index n = d.size();
    if (n <= kLeaf) {
        Eigen::SelfAdjointEigenSolver<Dense> solver;
        Vector subdiagonal = e;
        solver.computeFromTridiagonal(d, subdiagonal, Eigen::ComputeEigenvectors);
        d = solver.eigenvalues();
        q = solver.eigenvectors();
        return;
    }
    // T = diag(T1, T2) + |beta| v v', v = (0, ..., 1, sign(beta), ..., 0) at rows m - 1 and m.
    const Index m = n / 2;
    const double beta = e(m - 1);
    Vector upper = d.head(m);
    Vector lower = d.tail(n - m);
    upper(m - 1) -= std::abs(beta);
    lower(0) -= std::abs(beta);
    Dense qUpper;
    Dense qLower;
    Solve(upper, e.head(m - 1), qUpper);
    Solve(lower, e.tail(n - m - 1), qLower);
    q = Dense::Zero(n, n);
    q.topLeftCorner(m, m) = qUpper;
    q.bottomRightCorner(n - m, n - m) = qLower;
    d.head(m) = upper;
    d.tail(n - m) = lower;
    Vector z(n);
    z.head(m) = qUpper.row(m - 1).transpose();
    z.tail(n - m) = (beta < 0.0 ? -1.0 : 1.0) * qLower.row(0).transpose();
    qUpper.resize(0, 0);
    qLower.resize(0, 0);
    if (beta == 0.0) {
        SortBy(d, q, Ascending(d));
        return;
    }
    Merge(d, z, std::abs(beta), q, m);
}

} // namespace

void SymmetricEigensystem::Compute(const Eigen::MatrixXd& matrix) {
    const Index n = matrix.rows();
    Eigen::Tridiagonalization<Dense> reduction(matrix);
    values_ = reduction.diagonal();
    Vector offDiagonal = reduction.subDiagonal();
    // Scaled to 1, so that the deflation's tolerances are relative to the matrix.
    const double scale =
        std::max(values_.cwiseAbs().maxCoeff(), n > 1 ? offDiagonal.cwiseAbs().maxCoeff() : 0.0);
    if (!(scale > 0.0)) {
        values_.setZero(n);
        vectors_.setIdentity(n, n);
        return;
    }
    values_ /= scale;
    offDiagonal /= scale;
    Solve(values_, offDiagonal, vectors_);
    values_ *= scale;
    reduction.matrixQ().applyThisOnTheLeft(vectors_);
}

} // namespace zenthra::detail
