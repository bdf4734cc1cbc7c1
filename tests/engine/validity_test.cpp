// The validity checks: what is wrong with a matrix, named by its first cell, and what converts
// unchanged.
#include "request.h"

#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/reader.h>
#include <zenthra/validity.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace zenthra {
namespace {

// Keeps the numbers alone, row by row, and drops the record of how many digits each was printed
// with. Checks fed from here have to judge rounding from the values themselves; the tests that
// depend on printed digits use Printed instead.
std::vector<double> Values(const std::string& text) {
    return ReadMatrixText(text).values;
}

// Parses the text a second time for its row count, which serves as the order n because the tables
// here are square.
std::size_t SizeOf(const std::string& text) {
    return ReadMatrixText(text).rows;
}

// One row of the correlation or covariance table below. An empty list of faults means the matrix
// must pass, and then row, column and text are not looked at.
struct Case {
    const char* name;
    const char* matrix;
    std::vector<Fault> faults; // in the order the checks report them
    // Counted from 0, while the messages count from 1: row = 1 and column = 2 go with "row 2,
    // column 3".
    std::size_t row = 0;       // of the first fault
    std::size_t column = 0;
    const char* text = ""; // of the first fault, when given
};

// GoogleTest finds this overload through the namespace of Case, so it has to stay beside the type.
// Without it a failing case would be shown as raw bytes instead of by its name.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Reduces findings to their kinds in the order reported, so that one comparison covers which
// faults were found, how many and in what order.
std::vector<Fault> FaultsOf(const std::vector<Finding>& findings) {
    std::vector<Fault> faults;
    for (const Finding& finding : findings) {
        faults.push_back(finding.fault);
    }
    return faults;
}

// Shared by both tables. It returns void because ASSERT_EQ leaves the function with a bare return;
// that early exit also keeps the cell comparisons from running against a different fault than the
// case describes.
void Expect(const Case& c, const std::vector<Finding>& findings) {
    ASSERT_EQ(FaultsOf(findings), c.faults);
    if (!findings.empty()) {
        EXPECT_EQ(findings[0].row, c.row);
        EXPECT_EQ(findings[0].column, c.column);
        // An empty text leaves the wording open, so such a case fixes only the fault and its cell.
        if (*c.text != '\0') {
            EXPECT_EQ(findings[0].text, c.text);
        }
    }
}

class CorrelationCheck : public testing::TestWithParam<Case> {};

TEST_P(CorrelationCheck, FindsEachFaultAtItsFirstCell) {
    const Case& c = GetParam();
    // No labels and no printed digits are passed, so messages name cells by number alone and
    // symmetry is judged by the decimals the values show.
    Expect(c, CheckCorrelation(Values(c.matrix), SizeOf(c.matrix)));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CorrelationCheck,
    testing::Values(
        Case{"valid", "1 .45 .32\n.45 1 .51\n.32 .51 1", {}},
        Case{"standard deviations on the diagonal",
             "2.00 .30 .50\n.30 3.00 .40\n.50 .40 4.00",
             {Fault::DiagonalNotOne},
             0,
             0,
             "row 1, column 1 holds 2, but a correlation matrix has 1 on its diagonal."},
        Case{"a correlation of 1.3",
             "1 .2 .3\n.2 1 1.3\n.3 1.3 1",
             {Fault::OutOfRange},
             1,
             2,
             "row 2, column 3 holds 1.3, but a correlation lies between -1 and 1."},
        Case{"covariances below, correlations above",
             "1 .30 .50\n2.40 1 .40\n5.10 3.20 1",
             {Fault::OutOfRange, Fault::Asymmetric},
             1,
             0},
        Case{"correlations below, p-values above",
             "1 .001 .032\n.45 1 .210\n.32 .51 1",
             {Fault::Asymmetric},
             0,
             1,
             "row 1, column 2 holds 0.001, but row 2, column 1 holds 0.45: the matrix is not "
             "symmetric (they differ by 0.449, more than the decimals they are printed "
             "with can explain)."},
        Case{"one group below, another above",
             "1 .52 .41\n.45 1 .33\n.32 .51 1",
             {Fault::Asymmetric},
             0,
             1},
        Case{"one apart in the last printed decimal", "1 .31 .50\n.30 1 .40\n.50 .40 1", {}},
        Case{"two apart in the last printed decimal",
             "1 .32 .50\n.30 1 .40\n.50 .40 1",
             {Fault::Asymmetric},
             0,
             1},
        Case{"a program's own rounding noise",
             "0.9999999999999998 0.30000000000000004\n0.3 1.0000000000000002",
             {}},
        Case{"nan",
             "1 nan\nnan 1",
             {Fault::NotFinite},
             0,
             1,
             "row 1, column 2 holds nan, but a matrix needs a finite number in every cell."},
        Case{"inf on the diagonal", "inf .5\n.5 1", {Fault::NotFinite}, 0, 0},
        Case{"indefinite",
             "1 .9 .1\n.9 1 .9\n.1 .9 1",
             {Fault::NotPositiveDefinite},
             0,
             0,
             "not positive definite (smallest eigenvalue -0.224); structural equation "
             "software will refuse it."},
        Case{"semidefinite",
             "1 1\n1 1",
             {Fault::NotPositiveDefinite},
             0,
             0,
             "only positive semidefinite (smallest eigenvalue about 0); structural equation "
             "software will refuse it."},
        Case{"a perfect negative correlation", "1 -1\n-1 1", {Fault::NotPositiveDefinite}},
        Case{"a diagonal written in single precision", "1.0000001 .5\n.5 0.99999988", {}},
        Case{"a diagonal a millionth off 1", "1 .5\n.5 1.000001", {Fault::DiagonalNotOne}, 1, 1},
        // Arithmetic noise is 1e-12 of a value, no more and no less.
        Case{"a correlation of 1 beyond by a program's noise",
             "1 1.000000000000001\n1.000000000000001 1",
             {Fault::NotPositiveDefinite}},
        Case{"a correlation a ten-billionth beyond 1",
             "1 1.0000000001\n1.0000000001 1",
             {Fault::OutOfRange},
             0,
             1},
        // Positive definite down to a smallest eigenvalue of 1e-12 of the largest.
        Case{"smallest eigenvalue 5e-11 of the largest", "1 0.9999999999\n0.9999999999 1", {}},
        Case{"smallest eigenvalue 5e-15 of the largest",
             "1 0.99999999999999\n0.99999999999999 1",
             {Fault::NotPositiveDefinite}}));

// A fixture of its own, because each instantiated table runs every TEST_P of its fixture, and
// these matrices are meant for the covariance rules only.
class CovarianceCheck : public testing::TestWithParam<Case> {};

TEST_P(CovarianceCheck, FindsEachFaultAtItsFirstCell) {
    const Case& c = GetParam();
    Expect(c, CheckCovariance(Values(c.matrix), SizeOf(c.matrix)));
}

// The limit for a covariance is the root of the product of its variances: 3 against sqrt(1 x 1) =
// 1 is refused, while 375 against sqrt(2500000000 x 0.0025) = 2500 is a correlation of 0.15 and
// passes. The last case shows why definiteness is judged on correlations: the covariance's own
// negative eigenvalue, about -2.2e-7 beside 1000000, is a ratio of 2.2e-13 and would vanish under
// a 1e-12 tolerance, whereas the correlations show -0.224.
INSTANTIATE_TEST_SUITE_P(
    Tables, CovarianceCheck,
    testing::Values(
        Case{"valid",
             "29.4849 19.4475 14.4014\n19.4475 14.2129 10.6729\n14.4014 10.6729 8.8804",
             {}},
        Case{"a negative variance",
             "4 1\n1 -9",
             {Fault::NegativeVariance},
             1,
             1,
             "row 2, column 2 holds -9, but a variance cannot be negative."},
        Case{"a variance of zero",
             "4 0\n0 0",
             {Fault::ZeroVariance, Fault::NotPositiveDefinite},
             1,
             1,
             "row 2, column 2 holds 0: variable 2 has no variance, so its correlations are "
             "undefined."},
        Case{"not symmetric", "4 2\n1 9", {Fault::Asymmetric}, 0, 1},
        Case{"large values printed to one decimal, one apart", "1234.5 1000.1\n1000.2 2000.0", {}},
        Case{"indefinite", "4 3.6 0.4\n3.6 4 3.6\n0.4 3.6 4", {Fault::NotPositiveDefinite}},
        // Numbers no covariance matrix holds, refused by their first cell.
        Case{"a covariance larger than its variances allow",
             "1 3\n3 1",
             {Fault::CovarianceBeyondVariances},
             0,
             1,
             "row 1, column 2 holds 3, more than the variances 1 and 1 allow (at most 1): its "
             "correlation would be 3."},
        Case{"a covariance beside a variance of zero",
             "4 3 0\n3 0 0\n0 0 9",
             {Fault::CovarianceOfAConstant, Fault::ZeroVariance},
             0,
             1,
             "row 1, column 2 holds 3, but variable 2 has no variance (row 2, column 2 holds 0): a "
             "constant covaries with nothing."},
        Case{"valid in very different units (an income and a proportion, r = 0.15)",
             "2500000000 375\n375 0.0025",
             {}},
        Case{"indefinite correlations in tiny units beside a huge variance",
             "0.000001 0.0000009 0.0000001 0\n0.0000009 0.000001 0.0000009 0\n"
             "0.0000001 0.0000009 0.000001 0\n0 0 0 1000000",
             {Fault::NotPositiveDefinite},
             0,
             0,
             "not positive definite (smallest eigenvalue of its correlations -0.224); structural "
             "equation software will refuse it."}));

// The argument is the power of ten of the last printed digit: -2 stands for hundredths, so the
// half unit is 0.005, read here from "5e-3".
TEST(HalfUnit, IsHalfTheLastPrintedDigitsUnitAndNothingForWholeNumbers) {
    // Starts far below the smallest positive double (about 5e-324), so results that underflow to
    // zero are covered, and ends above 0 to cover whole numbers.
    for (int digit = -400; digit <= 3; ++digit) {
        // 5e(digit - 1) read from its decimal: MinGW's pow is many ulps off at negative powers.
        const std::string half = "5e" + std::to_string(digit - 1);
        // Zero is also the expected value when nothing overwrites it: for digit 0 and up no parse
        // is made, and from_chars leaves its target alone when the decimal is too small for a
        // double.
        double expected = 0.0;
        if (digit < 0) {
            std::from_chars(half.data(), half.data() + half.size(), expected);
        }
        // An allowance: a relative 1e-12 either way is far below any printed digit (and below
        // 1e-300, where doubles lose their digits, nothing tells the two apart).
        EXPECT_NEAR(HalfUnit(static_cast<std::int16_t>(digit)), expected, expected * 1e-12 + 1e-300)
            << digit;
    }
    // The marker for a value without printed rounding goes through the same function and must
    // leave no tolerance.
    EXPECT_EQ(HalfUnit(kExactValue), 0.0);
}

// Findings come grouped by kind, not by position: NAN is the last deviation yet is reported first,
// followed by -1.5 and then 0.
TEST(DeviationsCheck, FindsNegativeZeroAndNonFiniteDeviations) {
    EXPECT_TRUE(CheckDeviations(std::vector<double>{5.43, 3.77, 2.98}).empty());
    const std::vector<Finding> findings =
        CheckDeviations(std::vector<double>{2, -1.5, 0, NAN}, {"A", "B", "C", "D"});
    ASSERT_EQ(FaultsOf(findings), (std::vector<Fault>{Fault::NotFinite, Fault::NegativeDeviation,
                                                      Fault::ZeroDeviation}));
    // For a deviation, row is its index in the list, counted from 0, so the fourth one is 3.
    EXPECT_EQ(findings[0].row, 3u);
    EXPECT_EQ(findings[1].text,
              "standard deviation 2 (B) is -1.5, but a standard deviation cannot be negative.");
    EXPECT_EQ(findings[2].text, "standard deviation 3 (C) is 0: variable 3 (C) is constant, so "
                                "its correlations are undefined.");
    // A constant variable is reported without being refused, since a deviation of 0 is a possible
    // number; only the correlations lose their meaning.
    EXPECT_FALSE(findings[2].Refuses());
}

// A label follows each number in brackets. The diagonal cell carries the same label twice because
// row and column are the same variable.
TEST(Findings, NameTheCellsByTheirLabels) {
    const std::vector<Finding> findings =
        CheckCorrelation(Values("1 .5\n.5 3"), 2, {"Anxiety", "Stress"});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text, "row 2 (Stress), column 2 (Stress) holds 3, but a correlation "
                                "matrix has 1 on its diagonal.");
}

// Sets the fault and leaves the other fields at their defaults, so the next test sees what Refuses
// makes of the fault alone.
Finding FindingOf(Fault fault) {
    Finding finding;
    finding.fault = fault;
    return finding;
}

// The dividing line is whether the numbers could belong to such a matrix at all. A zero variance
// or a matrix that is not positive definite can come from real data, so those are only noted. The
// cast to int makes a failing fault printable, as a scoped enum has no stream output.
TEST(Findings, RefuseOnlyNumbersThatCannotBeTheMatrix) {
    for (const Fault fault :
         {Fault::NotFinite, Fault::DiagonalNotOne, Fault::OutOfRange, Fault::Asymmetric,
          Fault::NegativeDeviation, Fault::NegativeVariance}) {
        EXPECT_TRUE(FindingOf(fault).Refuses()) << static_cast<int>(fault);
    }
    for (const Fault fault :
         {Fault::ZeroDeviation, Fault::ZeroVariance, Fault::NotPositiveDefinite}) {
        EXPECT_FALSE(FindingOf(fault).Refuses()) << static_cast<int>(fault);
    }
}

TEST(Spectrum, GivesTheExtremeEigenvaluesAndTheDefiniteness) {
    // A matrix with a on the diagonal and b beside it has eigenvalues a - b and a + b, here 1 and
    // 3. The same rule gives -1 and 3 for the indefinite example and 0 and 2 for the semidefinite
    // one.
    const Spectrum spectrum = SpectrumOf(Values("2 1\n1 2"), 2);
    EXPECT_NEAR(spectrum.smallest, 1.0, 1e-14);
    EXPECT_NEAR(spectrum.largest, 3.0, 1e-14);
    EXPECT_EQ(spectrum.definiteness, Definiteness::PositiveDefinite);
    EXPECT_EQ(SpectrumOf(Values("1 2\n2 1"), 2).definiteness, Definiteness::Indefinite);
    // The third argument asks for the definiteness only, so this call and the two after it leave
    // smallest and largest unchecked.
    EXPECT_EQ(SpectrumOf(Values("1 1\n1 1"), 2, true).definiteness, Definiteness::Semidefinite);
    // Values whose products overflow are judged as well as small ones.
    EXPECT_EQ(SpectrumOf(Values("1e300 2e300\n2e300 1e300"), 2, true).definiteness,
              Definiteness::Indefinite);
    // The product of the two eigenvalues would be 1e600, beyond a double, so a verdict resting on
    // an unscaled determinant would fail here.
    EXPECT_EQ(SpectrumOf(Values("1e300 0\n0 1e300"), 2, true).definiteness,
              Definiteness::PositiveDefinite);
}

// The correlations' spectrum made without a copy of them is theirs, whatever the covariance is:
// definite, semidefinite, indefinite, with a zero or negative variance, slightly asymmetric.
TEST(Spectrum, OfACovariancesCorrelationsIsThatOfItsCorrelationMatrix) {
    // In order: 6 / sqrt(4 x 9) = 1 makes the second matrix semidefinite and 7 / 6 makes the third
    // indefinite; then come a zero variance, a negative one, a slight asymmetry, and variances 600
    // powers of ten apart.
    for (const char* text : {"4 2 1\n2 9 3\n1 3 16", "4 6\n6 9", "4 7\n7 9", "0 0\n0 9",
                             "-1 0.5\n0.5 4", "4 2.0001\n1.9999 9", "1e-300 0\n0 1e300"}) {
        const std::vector<double> values = Values(text);
        // Recovers the order from the number of cells, 9 giving 3 and 4 giving 2; rounding guards
        // the conversion to an integer against a root that falls just short.
        const auto n = static_cast<std::size_t>(std::lround(std::sqrt(values.size())));
        // Both modes are compared, since asking for the definiteness alone may take a different
        // path from computing the full spectrum.
        for (const bool onlyDefiniteness : {true, false}) {
            const Spectrum direct = CorrelationSpectrumOf(values, n, onlyDefiniteness);
            const Spectrum copied = SpectrumOf(CorrelationsOf(values, n), n, onlyDefiniteness);
            // Equality is exact here and in the next three lines: the two routes must agree to the
            // last bit, so a change to the arithmetic of one has to be made in the other. Two
            // infinite condition numbers compare equal, but a NaN would fail.
            EXPECT_EQ(direct.definiteness, copied.definiteness) << text;
            EXPECT_EQ(direct.smallest, copied.smallest) << text;
            EXPECT_EQ(direct.largest, copied.largest) << text;
            EXPECT_EQ(direct.condition, copied.condition) << text;
        }
    }
}

TEST(ConversionFindings, ConvertAsBeforeAndSayWhatIsWrong) {
    // The diagonal of standard deviations scales each variance: 4 x 2 x 4 = 64 where 16 was meant.
    const ConversionOutcome outcome = RunConversion(
        Request(kCorrToCov, "3", "2.00 .30 .50\n.30 3.00 .40\n.50 .40 4.00", "", "4\n4\n4"));
    // The outcome is not refused even though DiagonalNotOne is a fault whose Refuses() is true:
    // the conversion still writes its result and reports the finding beside it.
    ASSERT_FALSE(outcome.refused());
    // The first diagonal cell becomes 4 x 2.00 x 4 = 32, which shows that the diagonal is used as
    // given and not replaced by 1.
    EXPECT_NE(outcome.resultText.find("32.0"), std::string::npos) << outcome.resultText;
    ASSERT_EQ(FaultsOf(outcome.findings), std::vector<Fault>{Fault::DiagonalNotOne});
    // Says which of the request's texts the cell numbers refer to. The two requests below check
    // the same for the deviations and the covariance.
    EXPECT_EQ(outcome.findings[0].input, InputText::Correlation);

    const ConversionOutcome deviations =
        RunConversion(Request(kCorrToCov, "2", "1 .5\n.5 1", "", "2\n-3"));
    ASSERT_EQ(FaultsOf(deviations.findings), std::vector<Fault>{Fault::NegativeDeviation});
    EXPECT_EQ(deviations.findings[0].input, InputText::StandardDeviations);

    const ConversionOutcome covariance =
        RunConversion(Request(kCovToCorr, "2", "", "4 2\n1 9", ""));
    ASSERT_EQ(FaultsOf(covariance.findings), std::vector<Fault>{Fault::Asymmetric});
    EXPECT_EQ(covariance.findings[0].input, InputText::Covariance);
}

TEST(ConversionFindings, NameCellsByTheLabelsTheInputCarried) {
    // The leading tab leaves the corner cell empty, so the first line is read as column labels and
    // the first field of each later line as a row label.
    const ConversionOutcome outcome = RunConversion(
        Request(kCovToCorr, "2", "", "\tAnxiety\tStress\nAnxiety\t4\t2\nStress\t2\t-1", ""));
    // One finding only: the covariance of 2 beside the negative variance adds no complaint of its
    // own, nor does the definiteness.
    ASSERT_EQ(outcome.findings.size(), 1u);
    EXPECT_EQ(outcome.findings[0].text, "row 2 (Stress), column 2 (Stress) holds -1, but a "
                                        "variance cannot be negative.");
}

TEST(ConversionFindings, NoneForValidInput) {
    // The second request is the first one's result: 5.43 squared is 29.4849, and 5.43 x 3.77 x .95
    // is 19.4475.
    for (const ConversionRequest& request :
         {Request(kCorrToCov, "3", "1 .95 .89\n.95 1 .95\n.89 .95 1", "", "5.43\n3.77\n2.98"),
          Request(kCovToCorr, "3", "",
                  "29.4849 19.4475 14.4014\n19.4475 14.2129 10.6729\n14.4014 10.6729 8.8804",
                  "")}) {
        EXPECT_TRUE(RunConversion(request).findings.empty());
    }
}

TEST(ConversionFindings, NoneForASingularMatrixThatCheckCallsSemidefinite) {
    // The third variable of the help's first example is the mean of the other two.
    const std::string singular = "1.00 0.30 0.65\n0.30 2.00 1.15\n0.65 1.15 0.90";
    // A conversion stays silent about this matrix, while the check called directly on the same
    // values reports it; the two must not be merged without keeping that difference.
    EXPECT_TRUE(RunConversion(Request(kCovToCorr, "3", "", singular, "")).findings.empty());
    const std::vector<Finding> checked = CheckCovariance(Values(singular), 3);
    ASSERT_EQ(FaultsOf(checked), std::vector<Fault>{Fault::NotPositiveDefinite});
    EXPECT_EQ(checked[0].spectrum.definiteness, Definiteness::Semidefinite);
}

// A matrix read as a conversion reads it: its values and the digits they were printed with.
MatrixText Printed(const std::string& text) {
    // Returns the whole MatrixText, because lastDigits has to travel with values: it holds one
    // power of ten for each cell, such as -2 for .31.
    return ReadMatrixText(text, 0, 0, false, true);
}

struct PrintedPair {
    const char* name;
    const char* matrix;
    bool symmetric; // within the digits printed
};

void PrintTo(const PrintedPair& c, std::ostream* out) {
    *out << c.name;
}

// The suite the table below fills. The plain tests of the same name further down take no parameter
// and run apart from it.
class PrintedSymmetry : public testing::TestWithParam<PrintedPair> {};

TEST_P(PrintedSymmetry, AllowsHalfAUnitInTheLastPrintedDigitOfEachValue) {
    const PrintedPair& c = GetParam();
    const MatrixText read = Printed(c.matrix);
    const std::vector<Finding> findings =
        CheckCovariance(read.values, read.rows, {}, read.lastDigits);
    EXPECT_EQ(FaultsOf(findings).empty(), c.symmetric) << findings.front().text;
    // The check and the note must split the pairs the same way. Each case holds a pair that
    // differs, so it is either averaged with a note or reported as a fault, never both or neither.
    EXPECT_EQ(AveragedPairs(read.values, read.rows, InputText::Covariance, {}, read.lastDigits)
                  .has_value(),
              c.symmetric);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PrintedSymmetry,
    testing::Values(
        PrintedPair{"two decimals, one apart", "1 .31\n.30 1", true},
        PrintedPair{"two decimals, two apart", "1 .32\n.30 1", false},
        PrintedPair{"one decimal beside two", "1 0.5\n0.45 1", true},
        PrintedPair{"two decimals with a trailing zero", "1 0.50\n0.45 1", false},
        PrintedPair{"three decimals beside two", "1 .305\n.30 1", true},
        PrintedPair{"exponent form, one apart", "1e5 5.097243e+04\n5.097244e+04 1e5", true},
        PrintedPair{"exponent form, three apart", "1e5 5.097243e+04\n5.097246e+04 1e5", false},
        PrintedPair{"whole numbers are exact", "4 2\n1 9", false}));

TEST(PrintedSymmetry, WithoutDigitsJudgesByTheTablesDecimals) {
    // "0.5" beside "0.45": the shortest forms show two decimals at most, so 0.01 is allowed.
    EXPECT_EQ(FaultsOf(CheckCorrelation(Values("1 0.5\n0.45 1"), 2)),
              std::vector<Fault>{Fault::Asymmetric});
    // Here the difference of 0.01 equals one unit of the two decimals shown, which is still
    // allowed.
    EXPECT_TRUE(CheckCorrelation(Values("1 .31\n.30 1"), 2).empty());
}

TEST(PrintedSymmetry, AveragedPairsSaysWhichPairHowManyAndByHowMuch) {
    // Two pairs differ, .31/.30 and .41/.40, while .20 agrees with itself and is not counted. The
    // finding points at the first pair, from its cell above the diagonal.
    const MatrixText read = Printed("1 .31 .20\n.30 1 .41\n.20 .40 1");
    const std::optional<Finding> note =
        AveragedPairs(read.values, 3, InputText::Correlation, {"A", "B", "C"}, read.lastDigits);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->fault, Fault::PairsAveraged);
    EXPECT_FALSE(note->Refuses());
    EXPECT_EQ(note->pairs, 2u);
    EXPECT_EQ(note->row, 0u);
    EXPECT_EQ(note->column, 1u);
    EXPECT_EQ(note->text,
              "row 1 (A), column 2 (B) holds 0.31 and row 2 (B), column 1 (A) holds 0.30, the same "
              "value within the digits they are printed with: each of the 2 such pairs (differing "
              "by up to 0.01) was taken as its mean, so that the result is symmetric.");
    // Equal pairs need no averaging, so no note is made even though the values are printed to one
    // decimal.
    const MatrixText exact = Printed("1 .3\n.3 1");
    EXPECT_FALSE(AveragedPairs(exact.values, 2, InputText::Correlation, {}, exact.lastDigits));
    const std::vector<double> means = SymmetricMeans(read.values, 3);
    // Indexes 1 and 3 are the mirrored cells (0, 1) and (1, 0). They must be identical, not merely
    // close, for the result to be symmetric; the mean itself may differ from 0.305 by a few last
    // bits.
    EXPECT_EQ(means[1], means[3]);
    EXPECT_DOUBLE_EQ(means[1], 0.305);
    EXPECT_EQ(means[0], 1.0);
}

TEST(Spectrum, ConditionNumberIsTheLargestEigenvalueInSizeOverTheSmallestInSize) {
    // Indefinite: eigenvalues 2.2984, 1.9487, -0.0029, -0.2442.
    const Spectrum indefinite =
        SpectrumOf(Values("1 -.9 -.6 .3\n-.9 1 .1 -.7\n-.6 .1 1 .9\n.3 -.7 .9 1"), 4);
    // The divisor is the eigenvalue closest to zero, -0.0029, and not the lowest one, -0.2442,
    // which would give only about 9.4.
    EXPECT_NEAR(indefinite.condition, 785.7322939, 1e-6);
    EXPECT_NEAR(SpectrumOf(Values("2 1\n1 2"), 2).condition, 3.0, 1e-12);
    // The eigenvalues are 0 and 2. A singular matrix must report infinity, not a huge finite
    // number left over from rounding.
    EXPECT_TRUE(std::isinf(SpectrumOf(Values("1 1\n1 1"), 2).condition));
}

// The deviations are 50000 and 0.05, so 375 becomes 375 / 2500 = 0.15. A variance of 0 cannot be
// divided by, and its variable is scaled by 1 instead: in the last matrix 2 / (2 x 1) = 1, and the
// diagonal cell stays 0.
TEST(CorrelationsOf, ScalesEachCovarianceByItsStandardDeviations) {
    const std::vector<double> correlations =
        CorrelationsOf(Values("2500000000 375\n375 0.0025"), 2);
    EXPECT_EQ(correlations[0], 1.0);
    EXPECT_EQ(correlations[3], 1.0);
    EXPECT_NEAR(correlations[1], 0.15, 1e-15);
    EXPECT_EQ(correlations[1], correlations[2]);
    // A variance of 0 keeps its row and column, and with them the signs of the eigenvalues.
    EXPECT_EQ(CorrelationsOf(Values("4 2\n2 0"), 2), (std::vector<double>{1, 1, 1, 0}));
}

TEST(ConversionFindings, APairWithinItsPrintingConvertsAsItsMeanWithANote) {
    const ConversionOutcome covariance =
        RunConversion(Request(kCorrToCov, "3", "1 .31 .20\n.30 1 .40\n.20 .40 1", "", "1\n2\n3"));
    ASSERT_FALSE(covariance.refused());
    // The averaged correlation is 0.305, so the first covariance is 0.305 x 1 x 2 = 0.61 in both
    // mirrored cells; using .31 or .30 directly would give 0.62 or 0.60. Rows end in CRLF, and a
    // blank line closes the covariance output.
    EXPECT_EQ(covariance.resultText, "1.00   0.61   0.60\r\n0.61   4.00   2.40\r\n"
                                     "0.60   2.40   9.00\r\n\r\n");
    ASSERT_EQ(FaultsOf(covariance.findings), std::vector<Fault>{Fault::PairsAveraged});
    EXPECT_EQ(covariance.findings[0].input, InputText::Correlation);

    const ConversionOutcome correlation =
        RunConversion(Request(kCovToCorr, "2", "", "4.0 2.1\n2.0 9.0", ""));
    ASSERT_FALSE(correlation.refused());
    // The pair 2.1 and 2.0 counts as 2.05, and 2.05 / (2 x 3) rounds to 0.3417.
    EXPECT_EQ(correlation.resultText, "1.0000   0.3417\r\n0.3417   1.0000\r\n");
    ASSERT_EQ(FaultsOf(correlation.findings), std::vector<Fault>{Fault::PairsAveraged});

    // The digits of decimal commas, as a German spreadsheet copies them.
    const ConversionOutcome comma =
        RunConversion(Request(kCovToCorr, "2", "", "4,0\t2,1\n2,0\t9,0", ""));
    ASSERT_FALSE(comma.refused());
    // The text alone would not show that the printed digits were read too; the finding on the next
    // line does, since without one decimal of tolerance 2,1 beside 2,0 would be reported as
    // asymmetric.
    EXPECT_EQ(comma.resultText, correlation.resultText);
    EXPECT_EQ(FaultsOf(comma.findings), std::vector<Fault>{Fault::PairsAveraged});
}

TEST(ConversionFindings, AnIndefiniteCovarianceInTinyUnitsIsNoted) {
    const ConversionOutcome outcome =
        RunConversion(Request(kCovToCorr, "4", "",
                              "0.000001 0.0000009 0.0000001 0\n0.0000009 0.000001 0.0000009 0\n"
                              "0.0000001 0.0000009 0.000001 0\n0 0 0 1000000",
                              ""));
    // Unlike the singular matrix above, an indefinite one is reported by the conversion itself,
    // and the huge fourth variance must not hide it.
    ASSERT_EQ(FaultsOf(outcome.findings), std::vector<Fault>{Fault::NotPositiveDefinite});
    EXPECT_EQ(outcome.findings[0].spectrum.definiteness, Definiteness::Indefinite);
}

} // namespace
} // namespace zenthra
