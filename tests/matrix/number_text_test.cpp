#include <gtest/gtest.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zenthra {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(DefaultNumberText, WritesTheShortestExactForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {1.0, "1"},
                 {1.4142, "1.4142"},
                 {5.43, "5.43"},
                 {-2.5, "-2.5"},
                 {0.7071067811865475, "0.7071067811865475"},
                 {1e300, "1e+300"},
                 {kInf, "inf"},
                 {-kInf, "-inf"},
                 {kNan, "nan"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultNumberText(c.value), c.text);
    }
}

TEST(DefaultNumberText, ReadsBackToTheSameDouble) {
    for (const double value : {0.1, 1.0 / 3.0, 4.690, 1e-310, 123456789.123456789, -7.25e-12,
                               std::numeric_limits<double>::max()}) {
        const std::string text = DefaultNumberText(value);
        EXPECT_EQ(ParseNumber(text), value) << text;
        EXPECT_EQ(ReadMatrixText(text).values, std::vector<double>{value}) << text;
    }
}

struct MaskCase {
    double value;
    const char* covariance;
    const char* correlation;
};

TEST(FormatWithMask, RoundsToFourDecimalsAndGroupsOnlyCovariances) {
    const MaskCase cases[] = {
        {0.0, "0.0000", "0.0000"},
        {-0.0, "0.0000", "0.0000"},
        {1.0, "1.0000", "1.0000"},
        {0.5, "0.5000", "0.5000"},
        {-0.25, "-0.2500", "-0.2500"},
        {19.447545, "19.4475", "19.4475"},
        {14.401446, "14.4014", "14.4014"},
        {21.9961, "21.9961", "21.9961"},
        {-0.00004, "0.0000", "0.0000"}, // rounds to zero: no minus sign
        {-0.00005001, "-0.0001", "-0.0001"},
        // Near a tie the exact binary value decides: 0.00025 is a little above it, 0.00035 below.
        {0.00025, "0.0003", "0.0003"},
        {0.00035, "0.0003", "0.0003"},
        {-0.000049999999999999996, "0.0000", "0.0000"}, // the slow path drops the sign too
        {999.99996, "1,000.0000", "1000.0000"},
        {1234.5, "1,234.5000", "1234.5000"},
        {-1234567.891, "-1,234,567.8910", "-1234567.8910"},
        {999999999.0, "999,999,999.0000", "999999999.0000"},
        {123456789012345678.0, "123,456,789,012,345,680.0000", "123456789012345680.0000"},
        {kInf, "inf", "inf"},
        {-kInf, "-inf", "-inf"},
        {kNan, "nan", "nan"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(FormatWithMask(c.value, NumberMask::Covariance), c.covariance) << c.value;
        EXPECT_EQ(FormatWithMask(c.value, NumberMask::Correlation), c.correlation) << c.value;
    }
}

TEST(FormatWithMask, RoundsTheExactBinaryValue) {
    // 0.00015 is stored as 0.000149999999999999986...: four decimals give 0.0001, not 0.0002.
    EXPECT_EQ(FormatWithMask(0.00015, NumberMask::Correlation), "0.0001");
    // 1.00005 is stored as 1.000050000000000105...: it rounds up.
    EXPECT_EQ(FormatWithMask(1.00005, NumberMask::Correlation), "1.0001");
}

// Doubles a few ulps either side of every kind of tie between two four-decimal values, at every
// magnitude up to the fast path's limit and past it: the mask gives what std::to_chars gives
// for the exact binary value.
TEST(FormatWithMask, RoundsValuesBesideTiesAsTheirExactBinaryValue) {
    std::mt19937_64 random(20261214);
    for (int round = 0; round < 20000; ++round) {
        const double scale = std::pow(10.0, static_cast<double>(random() % 16));
        const double tie =
            (std::floor(static_cast<double>(random() % 1'000'000) / 1e6 * scale) + 0.5) / 1e4;
        double value = tie;
        for (auto steps = random() % 7; steps > 0; --steps) {
            value = std::nextafter(value, random() % 2 == 0 ? 0.0 : kInf);
        }
        std::array<char, 400> buffer{};
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                           std::chars_format::fixed, 4);
        ASSERT_EQ(FormatWithMask(value, NumberMask::Correlation),
                  std::string(buffer.data(), written.ptr))
            << DefaultNumberText(value);
    }
}

// A row written at once holds each value as FormatWithMask writes it, each followed by the
// separator: both masks, every magnitude, values past the fast path, non-finite ones.
TEST(FormatWithMask, WritesARowAsItsValuesOneByOne) {
    std::mt19937_64 random(20261215);
    for (const NumberMask mask : {NumberMask::Covariance, NumberMask::Correlation}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<double> values(random() % 40);
            for (double& value : values) {
                const auto kind = random() % 10;
                const double magnitude = std::pow(10.0, static_cast<double>(random() % 40) - 8);
                const double drawn = static_cast<double>(random() % 2'000'001) / 1e6 - 1.0;
                value = kind == 0 ? kNan : kind == 1 ? -kInf : drawn * magnitude;
            }
            std::string expected = "before|";
            for (const double value : values) {
                expected += FormatWithMask(value, mask) + "   ";
            }
            std::string row = "before|";
            AppendWithMask(row, values, mask, "   ");
            ASSERT_EQ(row, expected);
        }
    }
}

TEST(FormatWithMask, WritesTheLargestDoubleInFull) {
    const std::string text =
        FormatWithMask(std::numeric_limits<double>::max(), NumberMask::Covariance);
    EXPECT_EQ(text.substr(0, 8), "179,769,");
    EXPECT_EQ(text.substr(text.size() - 5), ".0000");
    EXPECT_EQ(ParseNumber(text), std::numeric_limits<double>::max());
}

} // namespace
} // namespace zenthra
