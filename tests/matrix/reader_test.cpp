/*
 * Hands texts to the matrix reader and compares the shape, values, printed digits, marks and error
 * messages that come back. Fixed cases pin each rule of the grammar, and two seeded random loops
 * then check the reader against std::from_chars and against its own row count. ReadMatrixText
 * reports a text it cannot read by throwing MatrixError, while TryReadMatrixText returns an empty
 * optional for it, so refusals are tested both ways. CountRows has to agree with the reader on the
 * texts that read, and also works on texts that do not.
 */
#include <gtest/gtest.h>
#include <zenthra/matrix.h>
#include <zenthra/reader.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zenthra {
namespace {

struct ShapeCase {
    const char* name;
    std::string text;
    std::size_t rows;
    std::size_t columns;
    std::vector<double> values;

    // GoogleTest finds this overload by argument-dependent lookup and prints the case's name when
    // a test fails, in place of a dump of the struct's bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }
};

class ReaderShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ReaderShape, ReportsTheShapeFoundInTheText) {
    const MatrixText read = ReadMatrixText(GetParam().text);
    EXPECT_EQ(read.rows, GetParam().rows);
    EXPECT_EQ(read.columns, GetParam().columns);
    EXPECT_EQ(read.values, GetParam().values);
    EXPECT_EQ(CountRows(GetParam().text), GetParam().rows); // the count without the reading
}

// The digit is the power of ten of the last digit printed, after the exponent is applied.
// "5.097243e+04" has six decimals, so its last digit stands at -6 + 4 = -2, and "2.5E-3" gives -1
// - 3 = -4. Group marks do not count: "1,234" gives 0 when the point is the decimal mark, while
// "1,5" gives -1 when the comma is. Infinities and NaN have no last digit and give kExactValue.
TEST(Reader, KeepsTheLastPrintedDigitOfEachValue) {
    struct Case {
        const char* token;
        char mark;
        std::int16_t digit;
    };
    for (const Case& c :
         {Case{"0.50", '.', -2}, Case{"0.5", '.', -1}, Case{"12", '.', 0}, Case{"1,234", '.', 0},
          Case{"-1,234.50", '.', -2}, Case{"5.097243e+04", '.', -2}, Case{"1e5", '.', 5},
          Case{"2.5E-3", '.', -4}, Case{"1,5", ',', -1}, Case{"1.234,50", ',', -2},
          Case{".5", '.', -1}, Case{"1.", '.', 0}, Case{"inf", '.', kExactValue},
          Case{"-nan", '.', kExactValue}}) {
        EXPECT_EQ(LastPrintedDigit(c.token, c.mark), c.digit) << c.token;
    }
    // The plain path and the general one agree, and a triangle's mirror carries its digits.
    const MatrixText read = ReadMatrixText("1.00\n0.5 1\n0.300 2e-1 1e0\n", 3, 3, true, true);
    // Nine digits from six printed numbers. The first row takes its second and third entries from
    // the column below the diagonal, 0.5 (-1) and 0.300 (-3), and the 2e-1 of the last row also
    // fills the end of the second.
    EXPECT_EQ(read.lastDigits, (std::vector<std::int16_t>{-2, -1, -3, -1, 0, -1, -3, -1, 0}));
    EXPECT_TRUE(ReadMatrixText("1 2\n3 4\n", 2, 2).lastDigits.empty()); // only when asked
}

TEST(Reader, TellsWhatItsNumbersShowOfTheirMarks) {
    struct Case {
        const char* text;
        unsigned printed;
    };
    constexpr unsigned kPoint = kPrintedPoint;
    constexpr unsigned kGroups = kPrintedCommaGroups;
    constexpr unsigned kThree = kPrintedPointBeforeThreeDigits;
    // The flags gather over all the numbers of a text. This one needs a digit before the point,
    // exactly three after it, the last of them a zero, and no exponent. So "45.210" sets it, while
    // "45.21", "45.2100", ".210", "45.211" and "45.210e1" set the point flag alone.
    for (const Case& c : {
             Case{"1 -2\n3 +4", 0},
             Case{"0.5 1", kPoint},
             Case{"1,234 5", kGroups},
             Case{"45.210 820", kPoint | kThree},
             Case{"-45.210", kPoint | kThree},
             Case{"1,045.210", kGroups | kPoint | kThree},
             Case{"45.21 45.2100 .210 45.211", kPoint},
             Case{"45.210e1 1e5", kPoint},
             Case{"inf nan", 0},
             // Past what the one-pass path reads: 20 digits.
             Case{"12345678901234567890.120", kPoint | kThree},
             Case{"12345678901234567890.12", kPoint},
         }) {
        EXPECT_EQ(ReadMatrixText(c.text).printed, c.printed) << c.text;
    }
}

// A bad number and a row of the wrong length both give an empty optional here. The last text is a
// lower triangle read as 3 by 3: its six numbers come back as nine values, mirrored across the
// diagonal.
TEST(Reader, TriesAReadingWithoutAnError) {
    EXPECT_FALSE(TryReadMatrixText("1 x\n"));
    EXPECT_FALSE(TryReadMatrixText("1 2\n3\n"));
    const std::optional<MatrixText> read = TryReadMatrixText("1\n0.5 1\n0.25 0.5 1\n", 3, 3);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->triangle);
    EXPECT_EQ(read->values, (std::vector<double>{1, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 1}));
}

TEST(Reader, CountsTheRowsOfATextItCannotRead) {
    // Two lines hold something other than blanks, "1 x" and "abc 3 4". The empty line and the one
    // with just a no-break space are not rows, and the words do not matter because counting does
    // not parse numbers.
    EXPECT_EQ(CountRows("1 x\n\n\xC2\xA0\nabc 3 4\r\n"), 2U);
}

// The UTF-8 bytes of U+00A0. Joining it as a separate string keeps a following digit out of the
// hex escape, which would otherwise take in the 0 of "0.2121".
const std::string kNbsp = "\xC2\xA0";

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderShape,
    testing::Values(
        ShapeCase{"CrLf", "1 0.5\r\n0.5 1\r\n", 2, 2, {1, 0.5, 0.5, 1}},
        ShapeCase{"TabsLoneCrNoFinalEnd", "1\t0.5\r0.5\t1", 2, 2, {1, 0.5, 0.5, 1}},
        ShapeCase{"LoneLf", "1 0.5\n0.5 1\n", 2, 2, {1, 0.5, 0.5, 1}},
        ShapeCase{"WorkingText", "1     0     \r\n0     2     \r\n", 2, 2, {1, 0, 0, 2}},
        ShapeCase{"ThreeLinesOfTwo", "1 2\r\n3 4\r\n5 6\r\n", 3, 2, {1, 2, 3, 4, 5, 6}},
        ShapeCase{"ThreeValuesOnOneLine", "5.43 3.77 2.98", 1, 3, {5.43, 3.77, 2.98}},
        ShapeCase{"ThreeValuesOnThreeLines", "5.43\r\n3.77\r\n2.98\r\n", 3, 1, {5.43, 3.77, 2.98}},
        ShapeCase{"GroupedAndNegative", "1,234.5000   -0.2500   \r\n", 1, 2, {1234.5, -0.25}},
        ShapeCase{"TwoSpaces", "  ", 0, 0, {}}, ShapeCase{"Empty", "", 0, 0, {}},
        ShapeCase{"OnlyLineEnds", "\r\n\n\r\r\n", 0, 0, {}},
        ShapeCase{"BlankLinesBetweenRows", "\n1 2\n\n   \n3 4\n\n", 2, 2, {1, 2, 3, 4}},
        ShapeCase{"LeadingAndTrailingBlanks", " \t1  2 \t\r\n  3\t\t4  ", 2, 2, {1, 2, 3, 4}},
        // The help text's examples align their columns with no-break spaces.
        ShapeCase{"NoBreakSpaces",
                  "1.0000" + kNbsp + " " + kNbsp + " 0.2121\r\n" + kNbsp + "0.2121" + kNbsp + " 1",
                  2,
                  2,
                  {1, 0.2121, 0.2121, 1}},
        ShapeCase{"SpaceSplitsANumber", "3.1 2", 1, 2, {3.1, 2}}),
    [](const testing::TestParamInfo<ShapeCase>& tested) { return tested.param.name; });

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(Reader, ExplainsWhereAndWhatIsWrong) {
    // Row numbers count the lines that hold values, not the lines of the text: in "\n\n1 2\n\nx"
    // the x stands on the fifth line but in row 2. The first row sets the width that later rows
    // must match. A comma is taken as a group mark, so "0,5" is no number, and a long token is
    // quoted up to 32 characters, then "...".
    const ErrorCase cases[] = {
        {"1 2 3\r\n4 5 abc\r\n", "Row 2, value 3: \"abc\" is not a number."},
        {"1 0,5\n", "Row 1, value 2: \"0,5\" is not a number."},
        {"\n\n1 2\n\nx", "Row 2, value 1: \"x\" is not a number."},
        {"1 2\r\n3\r\n", "Row 2 has 1 value, but row 1 has 2. Every row needs the same number "
                         "of values."},
        {"1\n2 3 4\n", "Row 2 has 3 values, but row 1 has 1. Every row needs the same number of "
                       "values."},
        // Control characters and broken UTF-8 are shown as bytes, never passed on raw.
        {"1\x01", "Row 1, value 1: \"1\\x01\" is not a number."},
        {"\xFF\xFE", "Row 1, value 1: \"\\xFF\\xFE\" is not a number."},
        {"5\xC2", "Row 1, value 1: \"5\\xC2\" is not a number."},
        {"\xC2\x85", "Row 1, value 1: \"\\xC2\\x85\" is not a number."},
        {"½", "Row 1, value 1: \"½\" is not a number."},
        {std::string(100, 'z'),
         "Row 1, value 1: \"" + std::string(32, 'z') + "...\" is not a number."},
    };
    for (const ErrorCase& c : cases) {
        try {
            static_cast<void>(ReadMatrixText(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const MatrixError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(Reader, ReadsAMegabyteOfDigitsOnOneLine) {
    // 1 << 20 is 1,048,576 digits, far past the largest double, so the value reads as infinity and
    // not as an error.
    const MatrixText read = ReadMatrixText(std::string(1 << 20, '7'));
    EXPECT_EQ(read.rows, 1U);
    EXPECT_EQ(read.columns, 1U);
    EXPECT_TRUE(std::isinf(read.values.at(0)));
}

// Plain decimals of every length from one digit to twenty, with and without a point, sign or
// leading zeros, each alone and in a row, near the end of the text and far from it: each reads as
// std::from_chars reads it, with its printed digit and marks.
TEST(Reader, ReadsEveryPlainDecimalAsFromCharsDoes) {
    std::mt19937_64 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        std::string token = random() % 4 == 0 ? "-" : (random() % 8 == 0 ? "+" : "");
        const std::size_t whole = random() % 12;
        // Up to eleven digits fall on each side of the point, so a token can have 22 in all, more
        // than the 20 that the one-pass path already leaves to the general one.
        const std::size_t fraction = random() % 3 == 0 ? 0 : random() % 12;
        for (std::size_t i = 0; i < whole; ++i) {
            // Half of the whole parts start with a zero, which gives leading zeros such as "0045".
            token += static_cast<char>('0' + (i == 0 && random() % 2 == 0 ? 0 : random() % 10));
        }
        // A point is required before decimals and sometimes stands without them, as in "12.".
        const bool point = fraction > 0 || random() % 3 == 0;
        if (point) {
            token += '.';
        }
        for (std::size_t i = 0; i < fraction; ++i) {
            token += static_cast<char>('0' + random() % 10);
        }
        // A sign or a point alone is no number, so there is nothing to compare.
        if (whole + fraction == 0) {
            continue;
        }
        // std::from_chars accepts a leading minus but no plus, so the plus is cut off before it
        // gives the expected value.
        const std::string body = token[0] == '+' ? token.substr(1) : token;
        double expected = 0.0;
        std::from_chars(body.data(), body.data() + body.size(), expected);
        const std::string after =
            std::string(random() % 10, ' ') + (random() % 2 == 0 ? "\r\n" : "");
        for (const std::string& text : {token, token + after, token + " " + token + after}) {
            const MatrixText read = ReadMatrixText(text, 0, 0, false, true);
            ASSERT_FALSE(read.values.empty()) << text;
            EXPECT_EQ(read.values.front(), expected) << text;
            // -0.0 == 0.0 holds, so the comparison above cannot tell whether "-0.00" kept its
            // sign.
            EXPECT_EQ(std::signbit(read.values.front()), token[0] == '-') << text;
            EXPECT_EQ(read.lastDigits.front(), -static_cast<int>(fraction)) << text;
            EXPECT_EQ((read.printed & kPrintedPoint) != 0, point) << text;
            // The whole part may be zeros alone: "0.210" sets the flag as "45.210" does, ".210"
            // does not.
            EXPECT_EQ((read.printed & kPrintedPointBeforeThreeDigits) != 0,
                      whole > 0 && fraction == 3 && token.back() == '0')
                << text;
        }
    }
}

TEST(Reader, NeverCrashesOnArbitraryBytes) {
    // Texts built from the characters that matter to the grammar, plus any byte at all.
    const std::string alphabet = "0123456789 ,.-+eE\t\r\n\xC2\xA0\x01infa";
    std::mt19937 random(20261213);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) {
            c = (random() % 8 == 0) ? static_cast<char>(random() % 256)
                                    : alphabet[random() % alphabet.size()];
        }
        // Only MatrixError counts as a refusal. Another exception type leaves the test body and
        // fails it.
        try {
            const MatrixText read = ReadMatrixText(text);
            // An accepted text must fill its shape completely, and zero rows go with zero values.
            EXPECT_EQ(read.values.size(), read.rows * read.columns);
            EXPECT_EQ(CountRows(text), read.rows);
        } catch (const MatrixError&) {
            // a readable refusal is a correct answer
        }
    }
}

} // namespace
} // namespace zenthra
