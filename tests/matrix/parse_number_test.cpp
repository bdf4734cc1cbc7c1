#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/reader.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace zenthra {
namespace {

struct NumberCase {
    std::string token;
    double expected;

    friend void PrintTo(const NumberCase& c, std::ostream* out) {
        *out << '"' << c.token.substr(0, 20) << '"';
    }
};

// The matrix reader reads plain decimals on a path of its own while scanning; every row goes
// through it as well, so the two can never disagree.
double ReadAsMatrix(const std::string& token) {
    const MatrixText read = ReadMatrixText(token);
    EXPECT_EQ(read.values.size(), 1U) << token;
    return read.values.empty() ? std::nan("") : read.values.front();
}

class ParseNumberAccepts : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberAccepts, ReadsTheExactValue) {
    const std::string& token = GetParam().token;
    const double expected = GetParam().expected;
    const std::optional<double> value = ParseNumber(token);
    ASSERT_TRUE(value.has_value()) << token;
    EXPECT_EQ(*value, expected) << token;
    EXPECT_EQ(std::signbit(*value), std::signbit(expected)) << token;
    const double read = ReadAsMatrix(token);
    EXPECT_EQ(read, expected) << token;
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << token;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseNumberAccepts,
    testing::Values(
        NumberCase{"0", 0.0}, NumberCase{"-0", -0.0}, NumberCase{"+0.30", 0.30},
        NumberCase{"1.00", 1.0}, NumberCase{"29.4849", 29.4849}, NumberCase{"-0.5000", -0.5},
        NumberCase{"1.", 1.0}, NumberCase{".5", 0.5}, NumberCase{"-.25", -0.25},
        NumberCase{"1e3", 1000.0}, NumberCase{"2.5E-3", 0.0025}, NumberCase{"1e+300", 1e300},
        NumberCase{"1,234", 1234.0}, NumberCase{"12,345.6789", 12345.6789},
        NumberCase{"-1,234,567.5", -1234567.5}, NumberCase{"999,999,999.0000", 999999999.0},
        NumberCase{"0.1", 0.1}, // nearest double, not a digit-by-digit sum
        NumberCase{"0.7071067811865475", 0.7071067811865475}, NumberCase{"1e400", kInf},
        NumberCase{"-1e400", -kInf}, NumberCase{"1e-400", 0.0}, NumberCase{"-1e-400", -0.0},
        NumberCase{"4.9e-324", 4.9e-324}, NumberCase{"inf", kInf}, NumberCase{"-INF", -kInf},
        NumberCase{"Infinity", kInf}, NumberCase{std::string(400, '9'), kInf},
        NumberCase{"0." + std::string(500, '0') + "1", 0.0},
        // More digits than 2^53 holds, near the midpoint between two doubles: dividing the digits
        // as one rounded integer would land one ulp off.
        NumberCase{"9.91077292621710530", 9.91077292621710530},
        NumberCase{"9007199254740993", 9007199254740992.0}, // 2^53 + 1, a tie: to even
        NumberCase{"9007199254740995", 9007199254740996.0},
        NumberCase{"0.9007199254740993", 0.9007199254740993},
        NumberCase{"1234567890123456789", 1234567890123456789.0},
        NumberCase{"-0.00000000000000000001", -1e-20},
        NumberCase{"0000000000000000000000001.5", 1.5}));

TEST(ParseNumber, ReadsNanInAnyCase) {
    for (const char* token : {"nan", "NaN", "-nan", "+NAN"}) {
        const std::optional<double> value = ParseNumber(token);
        ASSERT_TRUE(value.has_value()) << token;
        EXPECT_TRUE(std::isnan(*value)) << token;
    }
}

TEST(ParseNumber, RefusesWhatIsNotANumber) {
    // Commas outside groups of three would silently change a value (0,5 is a half in much of
    // Europe), so they make the token unreadable instead.
    for (const char* token :
         {"",         "+",        "-",      ".",     "abc",  "1a",     "a1",      "0,5",
          "1,2,3",    "1234,567", "1,2345", ",123",  "1,",   "1,234,", "1.234,5", "1e",
          "1e+",      "e5",       "--1",    "+-1",   "0x10", "1..2",   "1.2.3",   "3.1 2",
          "infinite", "nanx",     "1e5.5",  "1_000", "١٢",   "\x01",   "1\x7f",   "1.2.3.4",
          "-1.2.3",   "1.2.",     ".1.2",   "+.",    "-."}) {
        EXPECT_FALSE(ParseNumber(token).has_value()) << '"' << token << '"';
        const std::string text = token;
        if (!text.empty() && text.find(' ') == std::string::npos) {
            EXPECT_THROW(static_cast<void>(ReadMatrixText(text)), MatrixError)
                << '"' << token << '"';
        }
    }
}

// Decimals of 17 to 20 digits just beside the midpoint between two neighbouring doubles, where a
// rounding step too many shows: both readers must give what std::from_chars gives (correctly
// rounded by its contract).
TEST(ParseNumber, ReadsDigitsNearTheMidpointBetweenTwoDoublesExactly) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> magnitude(1.0, 1e4);
    int mismatches = 0;
    for (int round = 0; round < 20000; ++round) {
        const double low = magnitude(random);
        const long double midpoint =
            (static_cast<long double>(low) + static_cast<long double>(std::nextafter(
                                                 low, std::numeric_limits<double>::infinity()))) /
            2;
        // A few significant digits fewer than the midpoint needs: the text falls either side.
        const int digits = 17 + static_cast<int>(random() % 4);
        std::array<char, 64> buffer{};
        const int length = std::snprintf(buffer.data(), buffer.size(), "%.*Lf",
                                         digits - (low >= 1e3   ? 4
                                                   : low >= 1e2 ? 3
                                                   : low >= 10  ? 2
                                                                : 1),
                                         midpoint);
        const std::string token(buffer.data(), static_cast<std::size_t>(length));
        double expected = 0;
        std::from_chars(token.data(), token.data() + token.size(), expected);
        const std::optional<double> parsed = ParseNumber(token);
        if (!parsed || *parsed != expected || ReadAsMatrix(token) != expected) {
            ADD_FAILURE() << token;
            if (++mismatches > 10) {
                return;
            }
        }
    }
}

} // namespace
} // namespace zenthra
