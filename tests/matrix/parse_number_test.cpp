#include <gtest/gtest.h>
#include <zenthra/reader.h>

#include <cmath>
#include <limits>
#include <optional>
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

class ParseNumberAccepts : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberAccepts, ReadsTheExactValue) {
    const std::optional<double> value = ParseNumber(GetParam().token);
    ASSERT_TRUE(value.has_value()) << GetParam().token;
    EXPECT_EQ(*value, GetParam().expected) << GetParam().token;
    EXPECT_EQ(std::signbit(*value), std::signbit(GetParam().expected)) << GetParam().token;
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
        NumberCase{"0." + std::string(500, '0') + "1", 0.0}));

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
          "infinite", "nanx",     "1e5.5",  "1_000", "١٢",   "\x01",   "1\x7f"}) {
        EXPECT_FALSE(ParseNumber(token).has_value()) << '"' << token << '"';
    }
}

} // namespace
} // namespace zenthra
