/*
 * Runs whole conversion requests, as the window would send them, and compares the outcome: a
 * refusal message with the box to focus, or a result text with the box it belongs to. Direction 1
 * turns correlations and standard deviations into covariances, and direction 2 turns covariances
 * into correlations. The early tests fix the order of the checks and the accepted dimensions, the
 * middle ones fix exact result texts, warnings and reading errors. The last ones feed results back
 * in or use random matrices to test properties such as symmetry. Text that cannot be read as
 * numbers is reported by an exception, not by a refusal message.
 */
#include "request.h"

#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace zenthra {
namespace {

// Three by three inputs that pass their shape checks with dimension 3. Pairing one with another
// dimension produces a shape refusal.
const std::string kCorr3 = "1 0.5 0.3\r\n0.5 1 0.2\r\n0.3 0.2 1\r\n";
const std::string kSd3 = "1\r\n2\r\n3\r\n";
const std::string kCov3 = "4 1 0\r\n1 9 2\r\n0 2 16\r\n";

struct RefusalCase {
    const char* name;
    ConversionRequest request;
    std::string_view message;
    FocusBox focus;

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, GiveTheFirstFailedChecksMessageAndNoResult) {
    const ConversionOutcome outcome = RunConversion(GetParam().request);
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_EQ(outcome.focusBox, GetParam().focus);
    EXPECT_EQ(outcome.resultBox, ResultBox::None);
    EXPECT_EQ(outcome.resultText, "");
    // Asking again gives the same answer: nothing is kept between requests.
    EXPECT_EQ(RunConversion(GetParam().request).message, GetParam().message);
}

// Several requests are wrong in more than one way, so the expected message shows which check comes
// first: direction, dimension, missing matrix, matrix shape, missing deviations, shape of the
// deviations. A box with fewer than two characters counts as missing, and characters are counted
// rather than bytes: C3 A9 is two bytes but one character, while two spaces go on to the shape
// check. Only a missing matrix asks for the focus here.
INSTANTIATE_TEST_SUITE_P(
    CheckOrder, Refusals,
    testing::Values(
        RefusalCase{"NoDirectionBeforeAnythingElse", Request(0, "", "", "", ""),
                    messages::kNoDirection, FocusBox::None},
        RefusalCase{"UnknownDirection", Request(3, "3", kCorr3, kCov3, kSd3),
                    messages::kNoDirection, FocusBox::None},
        RefusalCase{"NegativeDirection", Request(-1, "3", kCorr3, kCov3, kSd3),
                    messages::kNoDirection, FocusBox::None},
        RefusalCase{"OneCharacterCorrelation", Request(1, "3", "1", "", kSd3),
                    messages::kNoCorrelation, FocusBox::corrFld},
        RefusalCase{"OneMultiByteCharacterIsOneCharacter", Request(1, "3", "\xC3\xA9", "", kSd3),
                    messages::kNoCorrelation, FocusBox::corrFld},
        RefusalCase{"TwoSpacesPassToTheShapeCheck", Request(1, "3", "  ", "", kSd3),
                    messages::kCorrelationShape, FocusBox::None},
        RefusalCase{"CorrelationShapeBeforeDeviations", Request(1, "4", kCorr3, "", ""),
                    messages::kCorrelationShape, FocusBox::None},
        RefusalCase{"CorrelationNotSquare", Request(1, "3", "1 2\r\n3 4\r\n5 6\r\n", "", kSd3),
                    messages::kCorrelationShape, FocusBox::None},
        RefusalCase{"EmptyDeviations", Request(1, "3", kCorr3, "", ""),
                    messages::kNoStandardDeviations, FocusBox::None},
        RefusalCase{"TooManyDeviationsOnOneLine", Request(1, "3", kCorr3, "", "1 2 3 4"),
                    messages::kStandardDeviationShape, FocusBox::None},
        RefusalCase{"TooFewDeviations", Request(1, "3", kCorr3, "", "1\r\n2\r\n"),
                    messages::kStandardDeviationShape, FocusBox::None},
        // Cov to Corr reads neither the correlation box nor the deviations.
        RefusalCase{"EmptyCovariance", Request(2, "3", "not a number", "", "x y"),
                    messages::kNoCovariance, FocusBox::covFld},
        RefusalCase{"CovarianceShape", Request(2, "2", "x", kCov3, "y"), messages::kCovarianceShape,
                    FocusBox::None}),
    [](const testing::TestParamInfo<RefusalCase>& tested) { return tested.param.name; });

TEST(Dimension, RefusesValuesOutsideTwoToAHundred) {
    // The range is tested before the fraction is cut: 100.5 is refused although it would be cut to
    // 100. Exponents are read, so 1e3 is a thousand and too large, and numbers that overflow or
    // underflow a double are refused like any other bad dimension.
    for (const char* dim :
         {"1", "101", "0", "", "   ", "abc", "100.5", "1.99", "-3", "inf", "nan", ".", "1e3", "x7",
          "99999999999999999999999999999999999", "1e999", "1e-999"}) {
        const ConversionOutcome outcome = RunConversion(Request(2, dim, "", kCov3, ""));
        EXPECT_EQ(outcome.message, messages::kDimension) << '"' << dim << '"';
        EXPECT_EQ(outcome.focusBox, FocusBox::dimFld) << '"' << dim << '"';
    }
}

TEST(Dimension, AcceptsTwoToAHundredAndCutsTheFraction) {
    // An empty covariance box shows that the dimension check was passed.
    for (const char* dim : {"2", "100", " 7 ", "\t3\r\n", "2.9", "100.0", "+5", "007", "5abc"}) {
        EXPECT_EQ(RunConversion(Request(2, dim, "", "", "")).message, messages::kNoCovariance)
            << '"' << dim << '"';
    }
    // The cut dimension is the one used afterwards: 2.9 becomes 2 and fits the 2 by 2 matrix. The
    // correlation is 2 / (2 * 3) = 0.3333.
    const ConversionOutcome outcome = RunConversion(Request(2, "2.9", "", "4 2\r\n2 9\r\n", ""));
    EXPECT_EQ(outcome.resultText, "1.0000   0.3333\r\n0.3333   1.0000\r\n");
}

TEST(Dimension, ReadsTheLeadingNumberInEveryDecimalForm) {
    // The no-break space and the 9 are separate literals because a hexadecimal escape takes every
    // hex digit that follows; written together, the 9 would become part of the escape.
    const struct {
        const char* text;
        std::int64_t n;
    } cases[] = {{"2", 2},
                 {" 7 ", 7},
                 {"2.9", 2},
                 {"+5", 5},
                 {"007", 7},
                 {".3e1", 3},
                 {"3e1", 30},
                 {"1e2", 100},
                 {"4.5E+1", 45},
                 {"\xC2\xA0"
                  "9",
                  9}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadDimension(c.text), c.n) << '"' << c.text << '"';
    }
}

// The expected text is an owned std::string because some cases build it by concatenation, and a
// view of such a temporary would dangle.
struct ConversionCase {
    const char* name;
    ConversionRequest request;
    ResultBox box;
    std::string text;

    friend void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }
};

class Conversions : public testing::TestWithParam<ConversionCase> {};

// The whole text is compared, so padding, number of decimals and line ends are part of what these
// cases fix.
TEST_P(Conversions, GiveTheRoundedResultForOneBox) {
    const ConversionOutcome outcome = RunConversion(GetParam().request);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.resultBox, GetParam().box);
    EXPECT_EQ(outcome.resultText, GetParam().text);
}

// The help text's worked examples, typed as the help text shows them (no-break spaces included).
const std::string kNbsp = "\xC2\xA0";
const std::string kExample1Cov =
    "1.00    0.30    0.65\r\n0.30    2.00    1.15\r\n0.65    1.15    0.90\r\n";
// Worked from the matrix above: 0.30 / sqrt(1.00 * 2.00) = 0.2121, 0.65 / sqrt(1.00 * 0.90) =
// 0.6852 and 1.15 / sqrt(2.00 * 0.90) = 0.8572.
const std::string kExample1Corr = "1.0000   0.2121   0.6852\r\n"
                                  "0.2121   1.0000   0.8572\r\n"
                                  "0.6852   0.8572   1.0000\r\n";
const std::string kExample2Cov = "29.4849   19.4475   14.4014\r\n"
                                 "19.4475   14.2129   10.6729\r\n"
                                 "14.4014   10.6729    8.8804\r\n";
// Mixes ordinary and no-break spaces between the values, so the reader must treat both as
// separators. The constant for the no-break space must stay above this line, since constants in a
// file are initialized from top to bottom.
const std::string kExample2Corr = "1.00" + kNbsp + " " + kNbsp + " " + kNbsp + " " + kNbsp +
                                  " 0.95 " + kNbsp + "   0.89\r\n" + kNbsp + "0.95       1.00 " +
                                  kNbsp + " " + kNbsp + " 0.95\r\n" + kNbsp + "0.89 " + kNbsp +
                                  "     0.95 " + kNbsp + "   1.00";

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Conversions,
    testing::Values(
        ConversionCase{"HelpExample1CovToCorr", Request(2, "3", "", kExample1Cov, "7"),
                       ResultBox::corrFld, kExample1Corr},
        ConversionCase{"HelpExample2CovToCorr", Request(2, "3", "", kExample2Cov, ""),
                       // Str pads to the decimals the values need: 0.9500 shows as 0.95.
                       ResultBox::corrFld,
                       "1.00   0.95   0.89\r\n"
                       "0.95   1.00   0.95\r\n"
                       "0.89   0.95   1.00\r\n"},
        ConversionCase{"HelpExample2CorrToCov",
                       Request(1, "3", kExample2Corr, "", "5.43\n3.77\n2.98"), ResultBox::covFld,
                       kExample2Cov + "\r\n"},
        ConversionCase{"RoundedInputsShowTheirRounding",
                       Request(1, "3", kExample1Corr, "", "1.0000\r\n1.4142\r\n0.9487\r\n"),
                       ResultBox::covFld,
                       "1.0000   0.3000   0.6500\r\n"
                       "0.3000   2.0000   1.1501\r\n"
                       "0.6500   1.1501   0.9000\r\n\r\n"},
        ConversionCase{"SmallCorrToCov", Request(1, "2", "1 0.5\r\n0.5 1\r\n", "", "2\r\n3\r\n"),
                       ResultBox::covFld, "4   3\r\n3   9\r\n\r\n"},
        ConversionCase{"NotMadeSymmetric", Request(1, "2", "1 0.5\r\n0.2 1\r\n", "", "2\r\n3\r\n"),
                       ResultBox::covFld, "4.0   3.0\r\n1.2   9.0\r\n\r\n"},
        ConversionCase{"FourPointSixNine", Request(1, "2", "1 0\n0 1\n", "", "4.690\n1\n"),
                       ResultBox::covFld, "21.9961   0.0000\r\n 0.0000   1.0000\r\n\r\n"},
        ConversionCase{"NegativeDeviationFlipsCovariances",
                       Request(1, "2", "1 0.5\n0.5 1\n", "", "-2\n3\n"), ResultBox::covFld,
                       " 4   -3\r\n-3    9\r\n\r\n"},
        ConversionCase{"ZeroDeviationGivesZeros", Request(1, "2", "1 0.5\n0.5 1\n", "", "0\n3\n"),
                       ResultBox::covFld, "0   0\r\n0   9\r\n\r\n"},
        ConversionCase{"CovToCorrNotMadeSymmetric", Request(2, "2", "", "4 2\r\n1 9\r\n", ""),
                       ResultBox::corrFld, "1.0000   0.3333\r\n0.1667   1.0000\r\n"},
        ConversionCase{"CorrelationAboveOneShownUnchanged", Request(2, "2", "", "4 12\n12 9\n", ""),
                       ResultBox::corrFld, "1   2\r\n2   1\r\n"},
        ConversionCase{"GroupedCovarianceInput",
                       Request(2, "2", "", "1,000,000 1,000\n1,000 4\n", ""), ResultBox::corrFld,
                       "1.0   0.5\r\n0.5   1.0\r\n"}),
    [](const testing::TestParamInfo<ConversionCase>& tested) { return tested.param.name; });

TEST(VeryLargeWarning, FollowsTheMatrixOnceWhenAVarianceExceedsNineNines) {
    const std::string corr = "1 0\r\n0 1\r\n";
    const std::string warning =
        "\r\nVery large number encountered. Check results and accept with caution.";

    const std::string justAbove =
        RunConversion(Request(1, "2", corr, "", "31622.7766\n1\n")).resultText;
    // 31622.7766 squared is about 999999999.89, just above the limit of 999999999. The deviation
    // used next is smaller by 0.0001, which lowers the square to 999999993.569, below the limit
    // and without a warning.
    EXPECT_TRUE(justAbove.ends_with("\r\n" + warning)) << justAbove;

    const std::string justBelow =
        RunConversion(Request(1, "2", corr, "", "31622.7765\n1\n")).resultText;
    EXPECT_EQ(justBelow, "999999993.569   0.000\r\n        0.000   1.000\r\n\r\n");

    // Many large values, infinities among them: still one warning.
    const std::string many =
        RunConversion(Request(1, "2", "1 1\n1 1\n", "", "1e200\n1e5\n")).resultText;
    // The first and the last occurrence are the same, so the warning appears once; the next check
    // rules out that both searches found nothing. The infinity comes from squaring 1e200, which
    // overflows a double.
    EXPECT_EQ(many.find("Very large"), many.rfind("Very large"));
    EXPECT_TRUE(many.ends_with(warning));
    EXPECT_NE(many.find("inf"), std::string::npos);
}

TEST(VeryLargeWarning, IgnoresHugeNegativeCovariancesAndNan) {
    // The zeros on the diagonal make both variances 0, leaving -1 * 40000 * 40000 = -1600000000 as
    // the only large number.
    const std::string negative =
        RunConversion(Request(1, "2", "0 -1\n-1 0\n", "", "40000\n40000\n")).resultText;
    const std::string pad(10, ' ');
    // The negative number takes eleven characters, so a lone 0 needs ten spaces before it to line
    // up.
    EXPECT_EQ(negative, pad + "0   -1600000000\r\n-1600000000   " + pad + "0\r\n\r\n");

    const std::string withNan =
        RunConversion(Request(1, "2", "1 0\n0 1\n", "", "nan\n1\n")).resultText;
    EXPECT_EQ(withNan.find("Very large"), std::string::npos);
}

TEST(CovToCorr, ZeroAndNegativeVariancesKeepADiagonalOfOnes) {
    // A zero variance, a negative one, and a matrix of zeros. Dividing by the deviations would
    // give 0 / 0 or the root of a negative number on the diagonal too, yet the diagonal must still
    // read 1.
    for (const char* cov : {"0 1\n1 4\n", "-4 1\n1 4\n", "0 0\n0 0\n"}) {
        const ConversionOutcome outcome = RunConversion(Request(2, "2", "", cov, ""));
        ASSERT_EQ(outcome.message, "") << cov;
        // Reading the shown text back also requires that the reader accept whatever the writer
        // prints for values that are not finite.
        const Matrix shown(2, 2, outcome.resultText);
        EXPECT_EQ(shown.Element(0, 0), 1.0) << cov;
        EXPECT_EQ(shown.Element(1, 1), 1.0) << cov;
        EXPECT_FALSE(std::isfinite(shown.Element(0, 1))) << cov; // not a made-up number
    }
}

TEST(CovToCorr, WritesItsResultIntoTheCorrelationBox) {
    // The deviations box holds 99, which does not fit dimension 3, and the conversion still
    // succeeds because this direction does not read it.
    const ConversionOutcome outcome = RunConversion(Request(2, "3", "", kCov3, "99\r\n"));
    EXPECT_EQ(outcome.resultBox, ResultBox::corrFld); // the deviations box is not written
}

TEST(LibraryErrors, PassThroughUnchanged) {
    // Written as a try block rather than EXPECT_THROW because the wording of the error is checked
    // as well.
    try {
        static_cast<void>(RunConversion(Request(1, "2", "1 0.5\r\n0.5 abc\r\n", "", "1\r\n2\r\n")));
        FAIL() << "no error";
    } catch (const MatrixError& error) {
        EXPECT_STREQ(error.what(), "Row 2, value 2: \"abc\" is not a number.");
    }
    EXPECT_THROW(static_cast<void>(RunConversion(Request(2, "2", "", "1 2\r\n3 4 5\r\n", ""))),
                 MatrixError);
    // Commas may group thousands, but 2,5,1 does not have groups of three digits and must not be
    // read as 251.
    EXPECT_THROW(static_cast<void>(RunConversion(Request(1, "2", "1 0\n0 1\n", "", "1\n2,5,1\n"))),
                 MatrixError);
}

// Described() puts the name of the input before the library's wording, and input() gives the same
// fact as a value. Each row spoils just one of the texts, so a wrong attribution shows.
TEST(LibraryErrors, SayWhichTextCouldNotBeRead) {
    const struct {
        ConversionRequest request;
        InputText input;
        const char* described;
    } rows[] = {
        {Request(1, "2", "SD\n1 0\n", "", "1\n1\n"), InputText::Correlation,
         "Correlation matrix, row 1, value 1: \"SD\" is not a number."},
        {Request(1, "2", "1 0\n0 1\n", "", "SD\n1\n"), InputText::StandardDeviations,
         "Standard deviations, row 1, value 1: \"SD\" is not a number."},
        {Request(2, "2", "", "4 3\n3 9 1\n", ""), InputText::Covariance,
         "Covariance matrix, row 2 has 3 values, but row 1 has 2. Every row needs the same "
         "number of values."},
    };
    for (const auto& row : rows) {
        try {
            static_cast<void>(RunConversion(row.request));
            // ADD_FAILURE records the failure and lets the loop go on to the remaining rows, where
            // FAIL would leave the test.
            ADD_FAILURE() << row.described << ": no error";
        } catch (const UnreadableInput& error) {
            EXPECT_EQ(error.input(), row.input) << row.described;
            EXPECT_EQ(error.Described(), row.described);
        }
    }
}

TEST(RoundTrip, EveryResultReadsBackToTheFourDecimalValuesItShows) {
    // The fixed seed gives the generator the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    for (const std::int64_t n : {2, 7, 30}) {
        std::string corr;
        std::string sd;
        for (std::int64_t i = 0; i < n; ++i) {
            for (std::int64_t j = 0; j < n; ++j) {
                // Each off-diagonal value is drawn on its own, so the matrix is not symmetric;
                // this test needs only readable numbers, not a real correlation matrix.
                corr += (i == j ? std::string("1") : std::to_string(spread(random))) + " ";
            }
            corr += "\r\n";
            // The added 0.01 keeps the variances above zero even after rounding: 0.01 squared is
            // 0.0001, still visible in four decimals, so the way back does not divide by zero. The
            // upper end, near 1000, gives variances near a million, far below the limit at which a
            // warning would be appended to the text that is read again.
            sd += std::to_string(1000.0 * std::fabs(spread(random)) + 0.01) + "\r\n";
        }
        const std::string dim = std::to_string(n);
        const ConversionOutcome cov = RunConversion(Request(1, dim, corr, "", sd));
        const ConversionOutcome back = RunConversion(Request(2, dim, "", cov.resultText, ""));
        for (const std::string& text : {cov.resultText, back.resultText}) {
            const MatrixText shown = ReadMatrixText(text);
            ASSERT_EQ(shown.rows, static_cast<std::size_t>(n));
            for (const double value : shown.values) {
                // Formatting a value that is already rounded must change nothing: the mask has to
                // write it so that parsing gives the very same double.
                EXPECT_EQ(ParseNumber(FormatWithMask(value, NumberMask::Covariance)), value);
            }
        }
    }
}

TEST(Symmetry, ASymmetricInputGivesAnExactlySymmetricResult) {
    // 0.45 * 11.5 * 3.25 rounds to 16.818749999999998 one way round and to 16.81875 the other,
    // which four decimals show as 16.8187 and 16.8188; random pairs find more such halves.
    std::mt19937 random(11);
    // Divided by 100 below, these give correlations from -0.99 to 0.99 and deviations from 0.01 to
    // 40, all with two decimals. Products of such numbers often end near a half in the fifth
    // decimal, where the order of multiplication can decide the rounding.
    std::uniform_int_distribution<int> hundredths(-99, 99);
    std::uniform_int_distribution<int> deviation(1, 4000);
    std::vector<std::tuple<std::string, std::string, std::string>> inputs = {
        {"2", "1 0.45\n0.45 1", "11.5\n3.25"}};
    for (int draw = 0; draw < 20; ++draw) {
        std::string corr;
        std::string sd;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < i; ++j) {
                corr += std::to_string(hundredths(random) / 100.0) + " ";
            }
            corr += "1\n"; // a lower triangle: symmetric as written
            sd += std::to_string(deviation(random) / 100.0) + "\n";
        }
        inputs.emplace_back("12", corr, sd);
    }
    // A failed ASSERT leaves only this lambda, not the test, so the remaining inputs are still
    // tried.
    const auto expectSymmetric = [](const ConversionOutcome& outcome, const std::string& what) {
        ASSERT_FALSE(outcome.refused()) << what << ": " << outcome.message;
        const MatrixText shown = ReadMatrixText(outcome.resultText);
        const std::size_t n = shown.rows;
        // The exact values are there because the requests below set keepExact; their number must
        // be n * n before they are indexed.
        ASSERT_EQ(outcome.exactValues.size(), n * n) << what;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_EQ(shown.values[i * n + j], shown.values[j * n + i])
                    << what << ": row " << i + 1 << ", column " << j + 1;
                // The unrounded values must agree to the last bit too, not merely after rounding
                // to four decimals.
                EXPECT_EQ(outcome.exactValues[i * n + j], outcome.exactValues[j * n + i]) << what;
            }
        }
    };
    // The random triangles need not be valid correlation matrices. The conversion must still give
    // a result for them, since the lambda fails on a refusal.
    for (const auto& [dim, corr, sd] : inputs) {
        ConversionRequest toCov = Request(1, dim, corr, "", sd);
        toCov.keepExact = true;
        const ConversionOutcome cov = RunConversion(toCov);
        expectSymmetric(cov, "corr2cov of " + corr);
        // Back from the covariances as shown, which are symmetric as written.
        ConversionRequest toCorr = Request(2, dim, "", cov.resultText, "");
        toCorr.keepExact = true;
        expectSymmetric(RunConversion(toCorr), "cov2corr of " + cov.resultText);
    }
}

TEST(TriangularInput, ConvertsLikeTheFullMatrix) {
    // The help text's second example printed as a lower triangle, and as an upper one.
    const std::string full = RunConversion(Request(2, "3", "", kExample2Cov, "")).resultText;
    // A lower triangle: the rows grow from one value to three, and each ends on the diagonal. The
    // missing half has to be mirrored for the text to equal the full result, spacing included.
    EXPECT_EQ(
        RunConversion(Request(2, "3", "", "29.4849\n19.4475 14.2129\n14.4014 10.6729 8.8804\n", ""))
            .resultText,
        full);
    // An upper triangle: the rows shrink and each starts on the diagonal, so 14.2129 and 10.6729
    // in the second row belong to columns 2 and 3, not 1 and 2.
    EXPECT_EQ(
        RunConversion(Request(2, "3", "", "29.4849 19.4475 14.4014\n14.2129 10.6729\n8.8804\n", ""))
            .resultText,
        full);
}

} // namespace
} // namespace zenthra
