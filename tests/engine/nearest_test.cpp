// The nearest correlation matrix against R's Matrix::nearPD(x, corr = TRUE) on the same inputs
// (tests/engine/fixtures/nearest, made by make_fixtures.R there).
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

MatrixText ReadFixture(const std::string& name) {
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + name);
    }
    std::stringstream text;
    text << file.rdbuf();
    return ReadMatrixText(text.str());
}

// R's iteration counts: "NAME N iterations K smallest eigenvalue E".
std::map<std::string, int> RIterations() {
    std::ifstream file(kFolder + "/iterations.txt");
    std::map<std::string, int> iterations;
    std::string name, word;
    int n = 0, count = 0;
    while (file >> name >> n >> word >> count) {
        iterations[name] = count;
        std::getline(file, word);
    }
    return iterations;
}

double Smallest(const std::vector<double>& values, std::size_t n) {
    return Eigenvalues(values, n).back();
}

void ExpectCorrelationMatrix(const std::vector<double>& values, std::size_t n) {
    for (std::size_t row = 0; row < n; ++row) {
        EXPECT_EQ(values[row * n + row], 1.0);
        for (std::size_t column = 0; column < row; ++column) {
            EXPECT_EQ(values[row * n + column], values[column * n + row]);
        }
    }
}

class NearestLikeR : public testing::TestWithParam<const char*> {};

TEST_P(NearestLikeR, MatchesNearPdToOneMillionth) {
    const std::string name = GetParam();
    const MatrixText input = ReadFixture(name + "-input.txt");
    const MatrixText expected = ReadFixture(name + "-nearpd.txt");
    const NearestResult result = NearestCorrelation(input.values, input.rows);
    ASSERT_TRUE(result.converged);
    EXPECT_EQ(result.iterations, RIterations().at(name));
    double largest = 0.0;
    for (std::size_t i = 0; i < expected.values.size(); ++i) {
        largest = std::max(largest, std::abs(result.values[i] - expected.values[i]));
    }
    EXPECT_LE(largest, 1e-6);
    ExpectCorrelationMatrix(result.values, input.rows);
    EXPECT_GT(result.smallestEigenvalue, 0.0);
    EXPECT_NEAR(result.smallestEigenvalue, Smallest(result.values, input.rows), 1e-12);
    EXPECT_EQ(SpectrumOf(result.values, input.rows).definiteness, Definiteness::PositiveDefinite);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NearestLikeR,
                         testing::Values("three", "higham4", "valid", "total-rounded", "pairwise10",
                                         "pairwise100"));

TEST(Nearest, LeavesAPositiveDefiniteMatrixAsItIs) {
    const MatrixText input = ReadFixture("valid-input.txt");
    const NearestResult result = NearestCorrelation(input.values, input.rows);
    EXPECT_EQ(result.iterations, 1);
    EXPECT_LE(result.largestChange, 1e-15);
}

TEST(Nearest, KeepsEveryEigenvalueAtLeastTheMinimumAsked) {
    const MatrixText input = ReadFixture("total-rounded-input.txt");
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

TEST(Nearest, SaysWhenItDoesNotConverge) {
    const MatrixText input = ReadFixture("unconverged100-input.txt");
    const NearestResult result = NearestCorrelation(input.values, input.rows);
    EXPECT_FALSE(result.converged);
    EXPECT_EQ(result.iterations, 100);
    EXPECT_TRUE(result.values.empty());
}

TEST(Nearest, RefusesAMatrixWithNoPositiveEigenvalue) {
    EXPECT_THROW((void)NearestCorrelation(std::vector<double>{-1, 0, 0, -1}, 2),
                 std::invalid_argument);
}

TEST(Nearest, TakesTheSymmetricPartOfAnAsymmetricMatrix) {
    const NearestResult asymmetric = NearestCorrelation(std::vector<double>{1, .9, .7, 1}, 2);
    const NearestResult symmetric = NearestCorrelation(std::vector<double>{1, .8, .8, 1}, 2);
    EXPECT_EQ(asymmetric.values, symmetric.values);
    EXPECT_NEAR(asymmetric.largestChange, 0.1, 1e-12);
}

} // namespace
} // namespace zenthra
