/*
 * Checks how matrix values become the text of a box, and how that text is shown again. One group
 * of writers prints working matrices with five spaces after each value; another rounds to four
 * decimals through a mask and ends each value with three spaces. The rendering step reads such
 * text back, drops decimals that no value needs and aligns the columns. Where two routes lead to
 * the same text, one through the full matrix and one directly from the values, the tests hold them
 * to identical output.
 */
#include <gtest/gtest.h>
#include <zenthra/result_text.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zenthra {
namespace {

TEST(WriteWorkingText, WritesDiagonalsWithFiveSpacesAndCrLf) {
    // Only the diagonal is set; the zeros expected elsewhere rely on a new SquareArray starting at
    // zero.
    SquareArray diagonal(3);
    diagonal.at(0, 0) = 1.0;
    diagonal.at(1, 1) = 1.4142;
    diagonal.at(2, 2) = 0.9487;
    EXPECT_EQ(WriteWorkingText(diagonal), "1     0     0     \r\n"
                                          "0     1.4142     0     \r\n"
                                          "0     0     0.9487     \r\n");
}

TEST(WriteWorkingText, WritesAnyValuesAndTheEnginesDiagonalsAlike) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> values; // n by n, row by row
        const char* text;
    } cases[] = {
        {{0, 2.5, -0.0, 0}, "0     2.5     \r\n-0     0     \r\n"},
        {{inf, 0, 0, 0, 1e300, 0, 0, 0, -inf},
         "inf     0     0     \r\n0     1e+300     0     \r\n0     0     -inf     \r\n"},
        {{0, 0, 0, 0}, "0     0     \r\n0     0     \r\n"},
    };
    for (const auto& c : cases) {
        // The side comes from the number of values, so 9 values give n = 3; each case must hold a
        // square count.
        const auto n = static_cast<std::int64_t>(std::sqrt(static_cast<double>(c.values.size())));
        SquareArray values(n);
        std::vector<double> diagonal;
        for (std::int64_t i = 0; i < n * n; ++i) {
            // With n = 3, index 5 lands in row 1, column 2, both counted from 0.
            values.at(i / n, i % n) = c.values[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(WriteWorkingText(values), c.text);
        bool isDiagonal = true;
        for (std::int64_t i = 0; i < n * n; ++i) {
            // Negative zero equals 0.0, so it would not stop a matrix from counting as diagonal.
            // The first case fails on its 2.5 and skips the comparison below.
            isDiagonal = isDiagonal && (i / n == i % n || values.at(i / n, i % n) == 0.0);
        }
        if (isDiagonal) {
            for (std::int64_t i = 0; i < n; ++i) {
                diagonal.push_back(values.at(i, i));
            }
            std::string text;
            AppendDiagonalWorkingText(text, diagonal);
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(WriteResultText, RoundsWithTheMaskAndEndsEveryValueWithThreeSpaces) {
    SquareArray values(2);
    values.at(0, 0) = 29.4849;
    values.at(0, 1) = 19.447545;
    values.at(1, 0) = -1234.56789;
    values.at(1, 1) = 14.401446;
    // The masks differ only in grouping here: the covariance mask writes -1,234.5679 and the
    // correlation mask -1234.5679.
    EXPECT_EQ(WriteResultText(values, NumberMask::Covariance), "29.4849   19.4475   \r\n"
                                                               "-1,234.5679   14.4014   \r\n");
    EXPECT_EQ(WriteResultText(values, NumberMask::Correlation), "29.4849   19.4475   \r\n"
                                                                "-1234.5679   14.4014   \r\n");
}

TEST(RenderResult, ShowsTheRoundedValuesReadBackAndWhatFollows) {
    // The value -0.25 needs two decimals, so all values get two: 1,234.5000 shows as 1234.50,
    // without its comma. Each column is then padded on the left to its widest entry. A matrix of
    // whole numbers shows none, as the next check expects.
    EXPECT_EQ(RenderResult("1,234.5000   -0.2500   \r\n0.0000   1.0000   \r\n", 2),
              "1234.50   -0.25\r\n   0.00    1.00\r\n");
    EXPECT_EQ(RenderResult("4.0000   \r\n", 1, "\r\nWarning"), "4\r\n\r\nWarning");
}

// Made from the values, the box is the one the result text read back gives, for values the masks
// write exactly, halfway ones, and those that take the text's own path (huge, non-finite).
TEST(RenderResultOf, ShowsWhatTheResultTextReadBackShows) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> cases = {
        {29.4849, 19.447545, -1234.56789, 14.401446},
        {1.0, -0.0, -0.00004, 0.03125},
        {1e12, 0.5, 0.25, 1.0},
        {inf, nan, -inf, 1e-300},
        {7.0},
    };
    for (const auto& values : cases) {
        const auto n = static_cast<std::int64_t>(std::sqrt(static_cast<double>(values.size())));
        for (const NumberMask mask : {NumberMask::Covariance, NumberMask::Correlation}) {
            std::string text;
            AppendResultText(text, values, n, mask, false);
            EXPECT_EQ(RenderResultOf(values, n, mask, "\r\nafter"),
                      RenderResult(text, n, "\r\nafter"));
        }
    }
}

TEST(IsVeryLarge, LooksAtTheSignedValueAboveNineNines) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        // The limit itself does not count as large, but the very next double above it does.
        // Negative values stay small whatever their size, and NaN is not large either.
        double value;
        bool large;
    } cases[] = {{999999999.0, false},
                 {std::nextafter(999999999.0, 1e10), true},
                 {1e10, true},
                 {inf, true},
                 {999999998.9999, false},
                 {-1e12, false},
                 {-inf, false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsVeryLarge(c.value), c.large) << c.value;
    }
}

} // namespace
} // namespace zenthra
