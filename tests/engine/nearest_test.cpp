// The nearest correlation matrix against R's Matrix::nearPD(x, corr = TRUE, conv.tol = 1e-12) on
// the same inputs (tests/engine/fixtures/nearest, made by make_fixtures.R there).
#include <gtest/gtest.h>
#include <zenthra/reader.h>
#include <zenthra/validity.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace zenthra {
namespace {

const std::string kFolder = ZENTHRA_NEAREST_FIXTURES;

// Fixtures go through the same ReadMatrixText as any other text, and the tests take the matrix
// size from its rows. A file that cannot be opened throws, so the failure names the file instead
// of showing up as a wrong matrix.
MatrixText ReadFixture(const std::string& name) {
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + name);
    }
    std::stringstream text;
    text << file.rdbuf();
    return ReadMatrixText(text.str());
}

// What nearPD gave: "NAME N iterations K distance D smallest E".
struct RSummary {
    int iterations = 0;
    double distance = 0.0; // ||A - X||_F
};

// Maps each fixture name to its summary. Reading stops at the end of the file or at the first line
// of another shape, and a name not reached by then makes at() throw in the test.
std::map<std::string, RSummary> RSummaries() {
    std::ifstream file(kFolder + "/nearpd-summary.txt");
    std::map<std::string, RSummary> summaries;
    std::string name, word;
    std::size_t n = 0;
    RSummary summary;
    // word swallows the literal words between the numbers.
    while (file >> name >> n >> word >> summary.iterations >> word >> summary.distance) {
        summaries[name] = summary;
        // Drops the rest of the line, "smallest E"; otherwise its first word would be read as the
        // next name.
        std::getline(file, word);
    }
    return summaries;
}

// Relies on Eigenvalues listing the largest first. It computes the value afresh from the matrix,
// as a check on the smallestEigenvalue a result reports.
double Smallest(const std::vector<double>& values, std::size_t n) {
    return Eigenvalues(values, n).back();
}

// Compares without a tolerance: the diagonal must be exactly 1 and the two halves equal to the
// last bit.
void ExpectCorrelationMatrix(const std::vector<double>& values, std::size_t n) {
    for (std::size_t row = 0; row < n; ++row) {
        EXPECT_EQ(values[row * n + row], 1.0);
        for (std::size_t column = 0; column < row; ++column) {
            EXPECT_EQ(values[row * n + column], values[column * n + row]);
        }
    }
}

class NearestLikeR : public testing::TestWithParam<const char*> {};

TEST_P(NearestLikeR, IsTheMatrixNearPdConvergesToAndNoFarther) {
    const std::string name = GetParam();
    const MatrixText input = ReadFixture(name + "-input.txt");
    const MatrixText expected = ReadFixture(name + "-nearpd.txt");
    const NearestResult result = NearestCorrelation(input.values, input.rows);
    // Must stop the test here: a result that did not converge has no values, and the loop below
    // would read past the end.
    ASSERT_TRUE(result.converged);
    EXPECT_LE(result.iterations, 10);
    double largest = 0.0;
    for (std::size_t i = 0; i < expected.values.size(); ++i) {
        largest = std::max(largest, std::abs(result.values[i] - expected.values[i]));
    }
    EXPECT_LE(largest, 1e-10);
    const double theirs = RSummaries().at(name).distance;
    // The tolerance is absolute for distances up to 1 and relative above: a distance of 5 allows
    // 5e-12.
    EXPECT_NEAR(result.distance, theirs, 1e-12 * std::max(1.0, theirs));
    ExpectCorrelationMatrix(result.values, input.rows);
    EXPECT_GT(result.smallestEigenvalue, 0.0);
    EXPECT_NEAR(result.smallestEigenvalue, Smallest(result.values, input.rows), 1e-12);
    EXPECT_EQ(SpectrumOf(result.values, input.rows).definiteness, Definiteness::PositiveDefinite);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NearestLikeR,
                         testing::Values("three", "higham4", "valid", "total-rounded", "pairwise10",
                                         "pairwise100", "unconverged100", "uniform100"));

// A valid matrix must come back bit for bit, with no iteration run, so the values are compared
// exactly.
TEST(Nearest, LeavesAPositiveDefiniteMatrixAsItIs) {
    const MatrixText input = ReadFixture("valid-input.txt");
    const NearestResult result = NearestCorrelation(input.values, input.rows);
    EXPECT_EQ(result.iterations, 0);
    EXPECT_TRUE(result.unchanged);
    EXPECT_EQ(result.values, input.values);
    EXPECT_EQ(result.largestChange, 0.0);
}

TEST(Nearest, KeepsEveryEigenvalueAtLeastTheMinimumAsked) {
    const MatrixText input = ReadFixture("total-rounded-input.txt");
    // Covers no minimum, a small one and one large enough to move the result visibly. The 1e-12
    // below allows for rounding when the eigenvalues are computed again.
    for (const double floor : {0.0, 1e-4, 0.05}) {
        NearestOptions options;
        options.minEigenvalue = floor;
        const NearestResult result = NearestCorrelation(input.values, input.rows, options);
        ASSERT_TRUE(result.converged) << floor;
        ExpectCorrelationMatrix(result.values, input.rows);
        EXPECT_GE(Smallest(result.values, input.rows), floor - 1e-12) << floor;
        EXPECT_NEAR(result.smallestEigenvalue, Smallest(result.values, input.rows), 1e-12);
    }
}

// The same input converges within 10 iterations under the default options, as the fixture test
// requires, so the limit of 1 is what stops it. No half-finished matrix is handed out: values
// stays empty.
TEST(Nearest, SaysWhenItDoesNotConvergeWithinTheIterationsAllowed) {
    const MatrixText input = ReadFixture("uniform100-input.txt");
    NearestOptions options;
    options.maxIterations = 1;
    const NearestResult result = NearestCorrelation(input.values, input.rows, options);
    EXPECT_FALSE(result.converged);
    EXPECT_EQ(result.iterations, 1);
    EXPECT_TRUE(result.values.empty());
}

// Both eigenvalues are -1. With the diagonal set to 1 and nothing off it, the answer is exactly
// the identity.
TEST(Nearest, RepairsAMatrixWithNoPositiveEigenvalue) {
    // Newton's method starts from the matrix with 1 on its diagonal, which always has one.
    const NearestResult result = NearestCorrelation(std::vector<double>{-1, 0, 0, -1}, 2);
    ASSERT_TRUE(result.converged);
    EXPECT_EQ(result.values, (std::vector<double>{1, 0, 0, 1}));
}

// 0.9 and 0.7 average to 0.8, and that matrix has eigenvalues 0.2 and 1.8, so it needs no further
// repair. The change is measured from the input as given, hence 0.1 and not 0.
TEST(Nearest, TakesTheSymmetricPartOfAnAsymmetricMatrix) {
    const NearestResult asymmetric = NearestCorrelation(std::vector<double>{1, .9, .7, 1}, 2);
    const NearestResult symmetric = NearestCorrelation(std::vector<double>{1, .8, .8, 1}, 2);
    EXPECT_EQ(asymmetric.values, symmetric.values);
    EXPECT_NEAR(asymmetric.largestChange, 0.1, 1e-12);
}

} // namespace
} // namespace zenthra
