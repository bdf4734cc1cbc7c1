// The divide-and-conquer eigensolver behind the nearest correlation matrix, against Eigen's own
// QR iterations: every eigenpair right and the eigenvectors orthogonal, whatever the spectrum
// (spread out, zeros by the hundred, a few values each many times, a matrix that splits apart).
#include "eigensystem.h"

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>
#include <random>
#include <string>

namespace zenthra::detail {
namespace {

using Dense = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// Gives a symmetric matrix with 1 on the diagonal and entries in [-1, 1] rounded to two decimals,
// so 0.4567 becomes 0.46. The same size and seed repeat the same matrix, so a failing case can be
// run again.
Dense Uniform(Eigen::Index n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Dense a(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j <= i; ++j) {
            // One draw fills both halves, which makes the symmetry exact. The diagonal is drawn
            // too and then overwritten with 1.
            a(i, j) = a(j, i) = std::round(uniform(generator) * 100.0) / 100.0;
        }
    }
    a.diagonal().setOnes();
    return a;
}

// The Q of a QR factorization is orthogonal, so Q diag(values) Q' has the wanted eigenvalues up to
// rounding.
Dense WithEigenvalues(const Vector& values, unsigned seed) {
    const Dense q = Eigen::HouseholderQR<Dense>(Uniform(values.size(), seed)).householderQ();
    Dense a = q * values.asDiagonal() * q.transpose();
    // Rounding in the product can leave a(i, j) and a(j, i) a last digit apart; the average makes
    // them equal.
    return 0.5 * (a + a.transpose());
}

struct Case {
    std::string name;
    Dense matrix;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // 31, 32, 33 and 257 sit on or beside powers of two, where repeated halving splits unevenly.
    // The size doubles as the seed.
    for (const Eigen::Index n : {1, 2, 5, 31, 32, 33, 64, 100, 257}) {
        cases.push_back({"uniform " + std::to_string(n), Uniform(n, static_cast<unsigned>(n))});
    }
    // The positive part of an indefinite matrix: half its eigenvalues exactly 0.
    Eigen::SelfAdjointEigenSolver<Dense> solver(Uniform(200, 7));
    Dense positive = solver.eigenvectors() * solver.eigenvalues().cwiseMax(0.0).asDiagonal() *
                     solver.eigenvectors().transpose();
    cases.push_back({"half its eigenvalues 0", 0.5 * (positive + positive.transpose())});
    Vector few(150);
    for (Eigen::Index i = 0; i < few.size(); ++i) {
        few(i) = static_cast<double>(i % 3);
    }
    cases.push_back({"three eigenvalues, fifty times each", WithEigenvalues(few, 3)});
    // Neighbours lie 1e-10 / 119 apart, about 8e-13.
    Vector close = Vector::LinSpaced(120, 1.0, 1.0 + 1e-10);
    cases.push_back({"eigenvalues a hair apart", WithEigenvalues(close, 5)});
    cases.push_back({"the identity", Dense::Identity(90, 90)});
    Dense blocks = Dense::Zero(100, 100);
    blocks.topLeftCorner(50, 50) = Uniform(50, 11);
    blocks.bottomRightCorner(50, 50) = Uniform(50, 12);
    cases.push_back({"two blocks that do not touch", blocks});
    Vector graded(80);
    for (Eigen::Index i = 0; i < graded.size(); ++i) {
        // i = 0 gives 1, i = 8 gives 0.1 and i = 79 gives about 1.3e-10.
        graded(i) = std::pow(10.0, -static_cast<double>(i) / 8.0);
    }
    cases.push_back({"eigenvalues from 1 down to 1e-10", WithEigenvalues(graded, 9)});
    return cases;
}

class Eigensystems : public testing::TestWithParam<Case> {};

// Eigenvectors of a repeated eigenvalue are not unique, so they are judged by residual and
// orthogonality and not against Eigen's. Only the eigenvalues are compared one by one, which needs
// both lists ascending.
TEST_P(Eigensystems, AreRightAndOrthogonal) {
    const Dense& a = GetParam().matrix;
    const Eigen::Index n = a.rows();
    SymmetricEigensystem system;
    system.Compute(a);
    const Vector& values = system.eigenvalues();
    const Dense& vectors = system.eigenvectors();
    ASSERT_EQ(values.size(), n);
    ASSERT_EQ(vectors.rows(), n);
    ASSERT_EQ(vectors.cols(), n);
    // The floor of 1 keeps the tolerance from shrinking with a matrix of small norm.
    const double scale = std::max(1.0, a.norm());
    const auto size = static_cast<double>(n);
    for (Eigen::Index i = 1; i < n; ++i) {
        EXPECT_LE(values(i - 1), values(i));
    }
    EXPECT_LE((a * vectors - vectors * values.asDiagonal()).norm(), 1e-13 * scale * size);
    EXPECT_LE((vectors.transpose() * vectors - Dense::Identity(n, n)).cwiseAbs().maxCoeff(),
              1e-13 * size);
    const Vector expected =
        Eigen::SelfAdjointEigenSolver<Dense>(a, Eigen::EigenvaluesOnly).eigenvalues();
    EXPECT_LE((values - expected).cwiseAbs().maxCoeff(), 1e-13 * scale * size);
}

INSTANTIATE_TEST_SUITE_P(Spectra, Eigensystems, testing::ValuesIn(Cases()));

} // namespace
} // namespace zenthra::detail
