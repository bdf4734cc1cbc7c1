// Correlation and covariance tables as papers and spreadsheets print them: each accepted form
// converts to exactly what the plain matrix gives, and each near miss is refused.
#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/table.h>

#include <string>
#include <vector>

namespace zenthra {
namespace {

ConversionRequest Request(std::int64_t which, std::string dim, std::string corr, std::string cov,
                          std::string sd) {
    ConversionRequest request;
    request.which = which;
    request.dimText = std::move(dim);
    request.corrText = std::move(corr);
    request.covText = std::move(cov);
    request.sdText = std::move(sd);
    return request;
}

const std::string kPlainCorr = "1 0.45 -0.32\n0.45 1 0.51\n-0.32 0.51 1\n";
const std::string kPlainSd = "2\n3\n4\n";
const std::string kPlainCov = "4 2.7 -2.56\n2.7 9 6.12\n-2.56 6.12 16\n";
const std::vector<std::string> kNames = {"Anxiety", "Depression", "Stress"};

struct AcceptedCase {
    const char* name;
    ConversionRequest request;
    unsigned forms; // of the first input read through a printed form
    bool labelled;
};

class Accepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, ConvertsToWhatThePlainMatrixGives) {
    const AcceptedCase& c = GetParam();
    const bool toCov = c.request.which == kCorrToCov;
    const ConversionOutcome plain = RunConversion(toCov ? Request(1, "3", kPlainCorr, "", kPlainSd)
                                                        : Request(2, "3", "", kPlainCov, ""));
    const ConversionOutcome outcome = RunConversion(c.request);
    ASSERT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.resultText, plain.resultText);
    ASSERT_FALSE(outcome.readings.empty());
    EXPECT_EQ(outcome.readings.front().forms, c.forms);
    EXPECT_EQ(outcome.labels, c.labelled ? kNames : std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    PrintedForms, Accepted,
    testing::Values(
        AcceptedCase{"SpreadsheetWithLabels",
                     Request(1, "3",
                             "\tAnxiety\tDepression\tStress\r\nAnxiety\t1\t0.45\t-0.32\r\n"
                             "Depression\t0.45\t1\t0.51\r\nStress\t-0.32\t0.51\t1\r\n",
                             "", kPlainSd),
                     kLabels, true},
        AcceptedCase{"SpaceSeparatedLabelsOfOneWord",
                     Request(1, "3",
                             "Anxiety Depression Stress\nAnxiety 1 .45 -.32\n"
                             "Depression .45 1 .51\nStress -.32 .51 1\n",
                             "", kPlainSd),
                     kLabels, true},
        AcceptedCase{"LabelsThatHoldSpacesInTabCells",
                     Request(1, "3",
                             "\tAnxiety\tDepression\tStress\n1. Anxiety score\t1\t.45\t-.32\n"
                             "2. Depression score\t.45\t1\t.51\n3. Stress score\t-.32\t.51\t1\n",
                             "", kPlainSd),
                     kLabels, true},
        AcceptedCase{"StarredLowerTriangleWithoutDiagonalAndUnicodeMinus",
                     Request(1, "3", ".45**\n\xE2\x88\x92.32*\t.51***\n", "", kPlainSd),
                     kTriangle | kDiagonalFilled | kMarksDropped | kPrintedMinus, false},
        AcceptedCase{"LabelledTriangleWithDashesOnTheDiagonal",
                     Request(1, "3",
                             "\tAnxiety\tDepression\tStress\nAnxiety\t\xE2\x80\x94\n"
                             "Depression\t.45\t\xE2\x80\x93\nStress\t\xE2\x80\x93.32\t.51\t-\n",
                             "", kPlainSd),
                     kTriangle | kLabels | kDiagonalFilled | kPrintedMinus, true},
        AcceptedCase{"TriangleWithoutDiagonalAfterADashedFirstRow",
                     Request(1, "3", "-\n.45\n-.32 .51\n", "", kPlainSd),
                     kTriangle | kDiagonalFilled, false},
        AcceptedCase{"DaggersAfterValues",
                     Request(1, "3", "1 .45\xE2\x80\xA0 -.32\xE2\x80\xA1\n.45 1 .51\n-.32 .51 1\n",
                             "", kPlainSd),
                     kMarksDropped, false},
        AcceptedCase{"PlainLowerTriangle", Request(1, "3", "1\n.45 1\n-.32 .51 1\n", "", kPlainSd),
                     kTriangle, false},
        AcceptedCase{"DeviationsOnOneLine", Request(1, "3", kPlainCorr, "", "2 3 4"), kOneLine,
                     false},
        AcceptedCase{"LabelledCovariance",
                     Request(2, "3", "",
                             "\tAnxiety\tDepression\tStress\nAnxiety\t4\t2.7\t-2.56\n"
                             "Depression\t2.7\t9\t6.12\nStress\t-2.56\t6.12\t16\n",
                             ""),
                     kLabels, true},
        AcceptedCase{"CovarianceUpperTriangle",
                     Request(2, "3", "", "4 2.7 -2.56\n9 6.12\n16\n", ""), kTriangle, false}),
    [](const testing::TestParamInfo<AcceptedCase>& param) { return param.param.name; });

struct RefusedCase {
    const char* name;
    ConversionRequest request;
    const char* error; // part of the unreadable-text error, or empty for a refusal message
    const char* message;
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, GetsAReadableMessageAndNoGuess) {
    const RefusedCase& c = GetParam();
    try {
        const ConversionOutcome outcome = RunConversion(c.request);
        EXPECT_EQ(outcome.resultText, "");
        EXPECT_EQ(outcome.message, c.message);
    } catch (const UnreadableInput& error) {
        ASSERT_NE(std::string(c.error), "") << error.Described();
        EXPECT_NE(error.Described().find(c.error), std::string::npos) << error.Described();
    }
}

INSTANTIATE_TEST_SUITE_P(
    NearMisses, Refused,
    testing::Values(
        // Read silently wrong before: a 2 by 2 matrix missing one value is no triangle.
        RefusedCase{"TwoByTwoCorrelationMissingAValue",
                    Request(1, "2", "1 0.5\n0.5\n", "", "2\n3\n"),
                    "Correlation matrix, row 2 has 1 value, but row 1 has 2", ""},
        RefusedCase{"TwoByTwoCovarianceMissingAValue", Request(2, "2", "", "4 3\n3\n", ""),
                    "Covariance matrix, row 2 has 1 value, but row 1 has 2", ""},
        // Row numbers pasted with a triangle: its diagonal would be 1., .45 and .51.
        RefusedCase{
            "RowNumbersWithATriangle", Request(1, "3", "1.\n2. .45\n3. .32 .51\n", "", kPlainSd),
            "row 2 of the triangle holds 0.45 on the diagonal, but a correlation matrix has 1", ""},
        // ... and at the size where they would read as a triangle without its diagonal.
        RefusedCase{"RowNumbersWithATriangleAtFour",
                    Request(1, "4", "1.\n2. .45\n3. .32 .51\n", "", "1\n2\n3\n4\n"),
                    "row 2 has 2 values, but row 1 has 1", ""},
        // A triangle without its diagonal and one deviation fewer, as the CLI counts rows: n = 2.
        RefusedCase{"TriangleWithoutDiagonalReadAsTwoRows",
                    Request(1, "2", ".45\n.32 .51\n", "", "2\n3\n"),
                    "row 2 has 2 values, but row 1 has 1", ""},
        RefusedCase{"ALabelAmongTheNumbers",
                    Request(1, "3", "1 .45 -.32\n.45 Stress .51\n-.32 .51 1\n", "", kPlainSd),
                    "row 2, value 2: \"Stress\" is not a number.", ""},
        RefusedCase{"MarksInsideANumber",
                    Request(1, "3", "1 .4*5 -.32\n.45 1 .51\n-.32 .51 1\n", "", kPlainSd),
                    "row 1, value 2: \".4*5\" is not a number.", ""},
        RefusedCase{"ADashOffTheDiagonal", Request(1, "3", "-\n-\t-\n-.32\t.51\t-\n", "", kPlainSd),
                    "row 1, value 1: \"-\" is not a number.", ""},
        RefusedCase{"ATriangleWithOneValueTooMany",
                    Request(1, "3", "1\n.45 1\n-.32 .51 1 .7\n", "", kPlainSd),
                    "row 2 has 2 values, but row 1 has 1", ""},
        RefusedCase{"ADashInACovarianceTriangle",
                    Request(2, "3", "", "-\n2.7 9\n-2.56 6.12 16\n", ""),
                    "row 1, value 1: \"-\" is not a number.", ""},
        RefusedCase{"DeviationsNeitherAColumnNorALine", Request(1, "3", kPlainCorr, "", "2 3\n4\n"),
                    "row 2 has 1 value, but row 1 has 2", ""},
        RefusedCase{"LabelsOfAnotherCount",
                    Request(1, "3", "A B\nA 1 .45 -.32\nB .45 1 .51\nC -.32 .51 1\n", "", kPlainSd),
                    "the header names 2 variables, but the rows hold 3 values.", ""}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

} // namespace
} // namespace zenthra
