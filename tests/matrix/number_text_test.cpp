#include <gtest/gtest.h>
#include <zenthra/matrix.h>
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

// Values of every kind a conversion may write: four-decimal ones at every magnitude, ties between
// two ten-thousandths and doubles a few ulps beside them, the edges of the masks' fast path,
// huge and tiny ones, zeros of both signs, infinities and nan.
double DrawMaskedValue(std::mt19937_64& random) {
    static const double kEdges[] = {0.0,
                                    -0.0,
                                    kInf,
                                    -kInf,
                                    kNan,
                                    1e-300,
                                    -1e-300,
                                    std::numeric_limits<double>::denorm_min(),
                                    -0.00004,
                                    -0.00005,
                                    0.00005,
                                    0.03125,
                                    -2.03125,
                                    1e-5,
                                    1e11,
                                    -1e11,
                                    std::nextafter(1e11, 0.0),
                                    99999999999.99995,
                                    -99999999999.99994,
                                    12345678901.2345,
                                    999999999.99995,
                                    1e21,
                                    -1e300,
                                    std::numeric_limits<double>::max(),
                                    1.0,
                                    -1.0};
    const auto kind = random() % 8;
    if (kind == 0) {
        return kEdges[random() % std::size(kEdges)];
    }
    if (kind == 1) {
        const double scale = std::pow(10.0, static_cast<double>(random() % 16));
        double value =
            (std::floor(static_cast<double>(random() % 1'000'000) / 1e6 * scale) + 0.5) / 1e4;
        for (auto steps = random() % 4; steps > 0; --steps) {
            value = std::nextafter(value, random() % 2 == 0 ? 0.0 : kInf);
        }
        return random() % 2 == 0 ? value : -value;
    }
    const double magnitude = std::pow(10.0, static_cast<double>(random() % 24) - 8);
    const double drawn = static_cast<double>(random() % 2'000'001) / 1e6 - 1.0;
    return kind == 2 ? std::round(drawn * 1e4) / 1e4 : drawn * magnitude;
}

// The box made straight from the values is exactly the Str of their masked text read back,
// whenever it is made at all; it is made for every matrix of ordinary values, and refused only
// where a value would have to be read back.
TEST(AppendMaskedStr, GivesTheStrOfTheMaskedTextReadBack) {
    std::mt19937_64 random(20261216);
    int made = 0;
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::size_t rows = 1 + random() % 6;
        const std::size_t columns = 1 + random() % 6;
        const bool ordinary = round % 2 == 0;
        std::vector<double> values(rows * columns);
        for (double& value : values) {
            value = ordinary ? static_cast<double>(random() % 2'000'001) / 1e3 - 1e3
                             : DrawMaskedValue(random);
        }
        for (const NumberMask mask : {NumberMask::Covariance, NumberMask::Correlation}) {
            std::string text;
            for (std::size_t row = 0; row < rows; ++row) {
                AppendWithMask(text,
                               std::span<const double>(values).subspan(row * columns, columns),
                               mask, "   ");
                text += "\r\n";
            }
            const auto r = static_cast<std::int64_t>(rows);
            const auto c = static_cast<std::int64_t>(columns);
            const std::string expected = "before|" + Matrix(r, c, text).Str();
            std::string box = "before|";
            if (AppendMaskedStr(box, values, rows, columns)) {
                ASSERT_EQ(box, expected) << text;
                ++made;
            } else {
                ASSERT_EQ(box, "before|");
                ASSERT_FALSE(ordinary) << text;
                ++refused;
            }
        }
    }
    EXPECT_GT(made, 20000);
    EXPECT_GT(refused, 1000);
}

TEST(AppendMaskedStr, RefusesWhatItCannotProve) {
    const struct {
        std::vector<double> values;
        bool made;
    } cases[] = {
        {{1.5, -0.0, -0.00004, 99999999999.9999}, true},
        {{1.5, 0.03125, -2.03125, std::nextafter(0.00005, 1.0)}, true}, // halfway ones
        {{1.5, 1e11}, false},
        {{1.5, kNan}, false},
        {{1.5, -kInf}, false},
    };
    for (const auto& c : cases) {
        std::string box;
        EXPECT_EQ(AppendMaskedStr(box, c.values, 1, c.values.size()), c.made);
    }
    std::string box;
    EXPECT_FALSE(AppendMaskedStr(box, std::vector<double>{1.0, 2.0}, 2, 2));
    EXPECT_FALSE(AppendMaskedStr(box, {}, 0, 0));
    EXPECT_EQ(box, "");
}

} // namespace
} // namespace zenthra
