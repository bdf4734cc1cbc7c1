// "Is it only rounding?": a valid matrix that rounds to the printed table, or a proof that none
// does and the values most likely mistyped (tests/engine/fixtures/nearest, made by
// make_fixtures.R there: a positive definite matrix that its rounding to two decimals made
// indefinite, and the same table with one value's digits swapped).
#include <gtest/gtest.h>
#include <zenthra/reader.h>
#include <zenthra/validity.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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
    return ReadMatrixText(text.str(), 0, 0, false, true);
}

MatrixText Printed(const std::string& text) {
    return ReadMatrixText(text, 0, 0, false, true);
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return std::sqrt(sum);
}

void ExpectValid(const NearestResult& result, std::size_t n) {
    for (std::size_t row = 0; row < n; ++row) {
        EXPECT_EQ(result.values[row * n + row], 1.0);
        for (std::size_t column = 0; column < row; ++column) {
            EXPECT_EQ(result.values[row * n + column], result.values[column * n + row]);
        }
    }
    EXPECT_EQ(SpectrumOf(result.values, n).definiteness, Definiteness::PositiveDefinite);
}

TEST(WithinRounding, FindsTheValidMatrixThatRoundsToAnIndefiniteTable) {
    const MatrixText table = ReadFixture("rounded-input.txt");
    const MatrixText truth = ReadFixture("rounded-truth.txt");
    ASSERT_EQ(SpectrumOf(table.values, table.rows).definiteness, Definiteness::Indefinite);
    const RoundingRepair repair = RepairWithinRounding(table.values, table.rows, table.lastDigits);
    ASSERT_EQ(repair.rounding, Rounding::Within);
    ExpectValid(repair.result, table.rows);
    for (std::size_t i = 0; i < table.values.size(); ++i) {
        // Every value rounds back to the printed one.
        EXPECT_LT(std::abs(repair.result.values[i] - table.values[i]), 0.005) << i;
        EXPECT_EQ(std::round(repair.result.values[i] * 100.0) / 100.0, table.values[i]) << i;
    }
    // The truth rounds to the table and is valid: the nearest such matrix is no farther.
    EXPECT_LE(repair.result.distance, Distance(truth.values, table.values) + 1e-9);
    EXPECT_NEAR(repair.result.distance, Distance(repair.result.values, table.values), 1e-12);
}

TEST(WithinRounding, ProvesNoValidMatrixRoundsToAMistypedTableAndNamesTheValue) {
    const MatrixText table = ReadFixture("mistyped-input.txt");
    const RoundingRepair repair = RepairWithinRounding(table.values, table.rows, table.lastDigits);
    ASSERT_EQ(repair.rounding, Rounding::Beyond);
    // Written instead: the nearest correlation matrix.
    const NearestResult nearest = NearestCorrelation(table.values, table.rows);
    EXPECT_EQ(repair.result.values, nearest.values);
    ASSERT_FALSE(repair.suspects.empty());
    // 0.63 typed for 0.36 at row 6, column 8.
    EXPECT_EQ(repair.suspects[0].row, 5u);
    EXPECT_EQ(repair.suspects[0].column, 7u);
    EXPECT_EQ(repair.suspects[0].before, 0.63);
    EXPECT_NEAR(repair.suspects[0].after, 0.36, 0.02);
    EXPECT_LE(repair.suspects.size(), 5u);
}

struct Case {
    const char* name;
    const char* table;
    Rounding rounding;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SmallTables : public testing::TestWithParam<Case> {};

TEST_P(SmallTables, AreJudgedByTheirPrintedDigits) {
    const MatrixText table = Printed(GetParam().table);
    const RoundingRepair repair = RepairWithinRounding(table.values, table.rows, table.lastDigits);
    EXPECT_EQ(repair.rounding, GetParam().rounding);
    ExpectValid(repair.result, table.rows);
    if (repair.rounding == Rounding::Within) {
        for (std::size_t i = 0; i < table.values.size(); ++i) {
            const double half = 0.5 * std::pow(10.0, table.lastDigits[i]);
            // A pair printed one unit apart allows only the value between them.
            EXPECT_LE(std::abs(repair.result.values[i] - table.values[i]), half + 1e-12) << i;
        }
    }
}

// A correlation of 0.28 between two variables that each correlate 0.8 with a third is the least a
// positive semidefinite matrix allows (2 x 0.8 x 0.8 - 1).
INSTANTIATE_TEST_SUITE_P(
    Tables, SmallTables,
    testing::Values(Case{"valid as printed", "1 .45 .32\n.45 1 .51\n.32 .51 1", Rounding::Within},
                    Case{"contradictory beyond any rounding", "1 .9 .1\n.9 1 .9\n.1 .9 1",
                         Rounding::Beyond},
                    Case{"below the least beyond three decimals' rounding",
                         "1 .800 .277\n.800 1 .800\n.277 .800 1", Rounding::Beyond},
                    Case{"below the least within three decimals' rounding",
                         "1 .800 .279\n.800 1 .800\n.279 .800 1", Rounding::Within},
                    Case{"just below the least, printed to two decimals",
                         "1 .80 .27\n.80 1 .80\n.27 .80 1", Rounding::Within},
                    Case{"one decimal allows more", "1 .8 .2\n.8 1 .8\n.2 .8 1", Rounding::Within},
                    Case{"a pair printed apart: only what both printings allow",
                         "1 .80 .27\n.79 1 .80\n.27 .80 1", Rounding::Within},
                    Case{"a pair printed apart, whose overlap is too little",
                         "1 .80 .27\n.80 1 .81\n.27 .80 1", Rounding::Beyond}));

TEST(WithinRounding, GivesAValidTableBackUnchanged) {
    const MatrixText table = Printed("1 .45 .32\n.45 1 .51\n.32 .51 1");
    const RoundingRepair repair = RepairWithinRounding(table.values, 3, table.lastDigits);
    EXPECT_TRUE(repair.result.unchanged);
    EXPECT_EQ(repair.result.values, table.values);
}

TEST(WithinRounding, DividesACovariancesHalfUnitByItsDeviations) {
    // Variances 4: each correlation's half unit is the covariance's (0.05, 0.005) over 4.
    const MatrixText table = Printed("4 3.2 1.04\n3.2 4 3.2\n1.04 3.2 4");
    const std::vector<double> correlations = CorrelationsOf(table.values, 3);
    const std::vector<double> deviations = {2, 2, 2};
    const RoundingRepair repair =
        RepairWithinRounding(correlations, 3, table.lastDigits, {}, deviations);
    ASSERT_EQ(repair.rounding, Rounding::Within);
    for (std::size_t i = 0; i < 9; ++i) {
        const double half = i % 4 == 0 ? 0.0 : 0.5 * std::pow(10.0, table.lastDigits[i]);
        EXPECT_LE(std::abs(repair.result.values[i] * 4.0 - table.values[i]), half) << i;
    }
    // Without the deviations, the same half units would be taken for correlations: more room.
    const RoundingRepair loose = RepairWithinRounding(correlations, 3, table.lastDigits);
    EXPECT_LT(loose.result.distance, repair.result.distance);
}

} // namespace
} // namespace zenthra
