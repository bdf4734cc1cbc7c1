// Correlation and covariance tables as papers and spreadsheets print them: each accepted form
// converts to exactly what the plain matrix gives, and each near miss is refused.
#include "request.h"

#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/table.h>

#include <ostream>
#include <string>
#include <vector>

namespace zenthra {
namespace {

// The three plain texts describe the same data, so every printed form can be checked in either
// direction: 0.45 * 2 * 3 = 2.7, -0.32 * 2 * 4 = -2.56 and 0.51 * 3 * 4 = 6.12, with the squares
// 4, 9 and 16 on the diagonal. Change one and the others must follow.
const std::string kPlainCorr = "1 0.45 -0.32\n0.45 1 0.51\n-0.32 0.51 1\n";
const std::string kPlainSd = "2\n3\n4\n";
const std::string kPlainCov = "4 2.7 -2.56\n2.7 9 6.12\n-2.56 6.12 16\n";
// The names a labelled case must report, in column order. Where header and rows differ, as with
// "1. Anxiety score" in a row, the header's name is the one expected; the paper's table has only
// numbers in its header, so there the rows supply them.
const std::vector<std::string> kNames = {"Anxiety", "Depression", "Stress"};
// A paper's table 1: means, standard deviations and the correlations beside them.
const std::string kPaperTable = "Variable\tM\tSD\t1\t2\t3\nAnxiety\t12.1\t2.00\t\xE2\x80\x94\n"
                                "Depression\t8.4\t3.00\t.45\t\xE2\x80\x94\n"
                                "Stress\t20.9\t4.00\t-.32\t.51\t\xE2\x80\x94\n";

struct AcceptedCase {
    const char* name;
    ConversionRequest request;
    // A set of flags compared as a whole, so a form reported in excess fails the case just as a
    // missing one does.
    unsigned forms; // of the first input read through a printed form
    bool labelled;
};

// Names the case in test output instead of its bytes.
void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << c.name;
}

class Accepted : public testing::TestWithParam<AcceptedCase> {};

// The baseline runs through RunConversion as well, so the whole result text can be compared,
// digits and layout included. A form passes only if it yields the very numbers of the plain
// matrix.
TEST_P(Accepted, ConvertsToWhatThePlainMatrixGives) {
    const AcceptedCase& c = GetParam();
    // Picks the baseline for the direction of the case: correlations with deviations one way, the
    // covariance matrix alone the other.
    const bool toCov = c.request.which == kCorrToCov;
    const ConversionOutcome plain = RunConversion(toCov ? Request(1, "3", kPlainCorr, "", kPlainSd)
                                                        : Request(2, "3", "", kPlainCov, ""));
    const ConversionOutcome outcome = RunConversion(c.request);
    ASSERT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.resultText, plain.resultText);
    // Inputs that are already plain leave no reading, so front() is the first input that needed
    // interpreting. In DeviationsOnOneLine that is the deviations, as the correlations beside them
    // are plain.
    ASSERT_FALSE(outcome.readings.empty());
    EXPECT_EQ(outcome.readings.front().forms, c.forms);
    EXPECT_EQ(outcome.labels, c.labelled ? kNames : std::vector<std::string>());
}

// The size in each request settles how short rows are read. With n = 3, rows of one and two values
// are a triangle without its diagonal: .45 is the pair (2, 1), -.32 and .51 the pairs (3, 1) and
// (3, 2), and the diagonal is filled with 1. Rows of one, two and three values hold the diagonal
// themselves, so PlainLowerTriangle reports no filling. A dash alone in a diagonal cell stands for
// the 1, while a dash before .32 is a minus sign. In the statistics output the Sig. and N rows are
// set aside and just the correlation rows are used.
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
                     Request(2, "3", "", "4 2.7 -2.56\n9 6.12\n16\n", ""), kTriangle, false},
        AcceptedCase{
            "CovarianceWithDecimalCommasAsAGermanSpreadsheetCopiesIt",
            Request(2, "3", "", "4,00\t2,70\t-2,56\n2,70\t9,00\t6,12\n-2,56\t6,12\t16,00\n", ""),
            kDecimalComma, false},
        AcceptedCase{
            "CsvFromRWithNamesAndQuotes",
            Request(1, "3",
                    "\"\",\"Anxiety\",\"Depression\",\"Stress\"\r\n\"Anxiety\",1,0.45,-0.32\r\n"
                    "\"Depression\",0.45,1,0.51\r\n\"Stress\",-0.32,0.51,1\r\n",
                    "", kPlainSd),
            kSeparatedValues | kLabels, true},
        AcceptedCase{"StatisticsOutputWithPValuesAndCounts",
                     Request(1, "3",
                             "\t\tAnxiety\tDepression\tStress\n"
                             "Anxiety\tPearson Correlation\t1\t.450**\t-.320**\n"
                             "\tSig. (2-tailed)\t\t.000\t.000\n\tN\t120\t120\t120\n"
                             "Depression\tPearson Correlation\t.450**\t1\t.510**\n"
                             "\tSig. (2-tailed)\t.000\t\t.000\n\tN\t120\t120\t120\n"
                             "Stress\tPearson Correlation\t-.320**\t.510**\t1\n"
                             "\tSig. (2-tailed)\t.000\t.000\t\n\tN\t120\t120\t120\n",
                             "", kPlainSd),
                     kLabels | kMarksDropped | kSetAside, true},
        AcceptedCase{"DescriptiveTableInBothBoxes", Request(1, "3", kPaperTable, "", kPaperTable),
                     kLabels | kTriangle | kDiagonalFilled | kDescriptive, true}),
    [](const testing::TestParamInfo<AcceptedCase>& param) { return param.param.name; });

// A request can be turned down in two ways: by an UnreadableInput exception, matched against
// error, or by an outcome that carries a message and no result. The cases below all expect the
// exception and leave message empty.
struct RefusedCase {
    const char* name;
    ConversionRequest request;
    const char* error; // part of the unreadable-text error, or empty for a refusal message
    const char* message;
};

// Names the case in test output instead of its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class Refused : public testing::TestWithParam<RefusedCase> {};

// If the text is accepted after all, the outcome holds a result and the check for an empty
// resultText fails, so a silent misreading cannot pass.
TEST_P(Refused, GetsAReadableMessageAndNoGuess) {
    const RefusedCase& c = GetParam();
    try {
        const ConversionOutcome outcome = RunConversion(c.request);
        EXPECT_EQ(outcome.resultText, "");
        EXPECT_EQ(outcome.message, c.message);
    } catch (const UnreadableInput& error) {
        // An empty string is found in any text, so without this check a case that expects no
        // exception would pass when one is thrown.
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
            "row 2 of the triangle holds .45 on the diagonal, but a correlation matrix has 1", ""},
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
                    "the header names 2 variables, but the rows hold 3 values.", ""},
        // Read silently wrong before: a decimal comma taken for digit grouping, a lower triangle
        // whose last row was not copied, an index column glued to its value.
        RefusedCase{"BothDecimalMarks", Request(1, "3", kPlainCorr, "", "2.5\n3,5\n4\n"),
                    "\"2.5\" with a decimal point and \"3,5\" with a decimal comma", ""},
        RefusedCase{"LowerTriangleWithoutItsLastRow",
                    Request(1, "4", "  a b c d\na 1.00\nb .59 1.00\nc -.31 -.18 1.00\n", "",
                            "2\n3\n4\n5\n"),
                    "Was the last row left out when copying?", ""},
        RefusedCase{"IndexColumnOrDigitGroups",
                    Request(1, "3", kPlainCorr, "", "1,212.4\n2,187.9\n3,305.2\n"),
                    "reads two ways, with different numbers", ""}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

// 45.210 can be 45.21 or, with the point grouping digits, 45210. The correlations are the
// identity, so the result begins with the square of the first deviation and shows which reading
// was taken: 45.21 squared is 2043.9441, 45210 squared is 2043944100.
TEST(DecimalMark, TheSystemsMarkDecidesOnlyWhatReadsEitherWayAndTheOutcomeSaysSo) {
    ConversionRequest request = Request(1, "2", "1 0\n0 1\n", "", "45.210\n1\n");
    const ConversionOutcome point = RunConversion(request);
    ASSERT_EQ(point.message, "");
    EXPECT_EQ(point.resultText.substr(0, 9), "2043.9441") << point.resultText;
    // Read with a decimal point the text is plain, so there is nothing to report.
    EXPECT_TRUE(point.readings.empty());

    request.decimalMark = DecimalMark::Comma;
    const ConversionOutcome comma = RunConversion(request);
    // The note needs a reading to carry it, so under the comma system the same text no longer
    // counts as plain.
    ASSERT_EQ(comma.readings.size(), 1u);
    EXPECT_EQ(comma.readings.front().input, InputText::StandardDeviations);
    EXPECT_EQ(comma.readings.front().markNote,
              "45.210 was read as 45210, as this system writes numbers.");
    EXPECT_EQ(comma.resultText.substr(0, 10), "2043944100") << comma.resultText;

    request.decimalMarkChosen = true; // chosen: no note
    // The reading itself remains, since front() is still used; only its note goes away.
    EXPECT_TRUE(RunConversion(request).readings.front().markNote.empty());

    // A text that shows its mark is read by it whatever the system's.
    request.sdText = "0,926\n1\n";
    request.decimalMarkChosen = false;
    // 0,926 cannot be grouped digits, as no grouped number starts with a lone 0. Both systems must
    // therefore read 0.926, whose square 0.857476 prints as 0.8575.
    for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
        request.decimalMark = system;
        EXPECT_EQ(RunConversion(request).resultText.substr(0, 6), "0.8575");
    }
}

TEST(SeparatedValues, ATextKnownToBeCsvReadsItsIndexColumnAsSuch) {
    ConversionRequest request = Request(1, "3", kPlainCorr, "", "1,212.4\n2,187.9\n3,305.2\n");
    request.separatedValues = {InputText::StandardDeviations};
    const ConversionOutcome outcome = RunConversion(request);
    ASSERT_EQ(outcome.message, "");
    ASSERT_EQ(outcome.readings.size(), 1u);
    // Tests the one flag and leaves room for others in the same reading.
    EXPECT_NE(outcome.readings.front().forms & kIndexColumn, 0u);
    EXPECT_EQ(outcome.resultText.substr(0, 10), " 45113.760") << outcome.resultText;
}

// One call, one decimal mark: the text that shows its mark decides for the one that does not,
// whatever the system's; two texts that show different marks are refused, naming a value of each.
TEST(OneDecimalMarkPerCall, TheTextThatShowsItsMarkDecidesForTheOther) {
    // A case either converts and fills firstResultRow, or is refused and fills refusal; the other
    // field stays empty. The checks at the end of both branches rely on this.
    struct Case {
        const char* name;
        const char* corr;
        const char* sd;
        DecimalMark system;
        const char* firstResultRow; // "" when refused
        const char* refusal;
    };
    // 1.000 alone could be a grouped thousand; 0.452 is what shows that the point is the decimal
    // mark. The comma version works the same way, and the neutral matrix of whole numbers shows no
    // mark at all.
    const char* pointCorr = "1.000 0.452 0.300\n0.452 1.000 0.200\n0.300 0.200 1.000\n";
    const char* commaCorr = "1,000 0,452 0,300\n0,452 1,000 0,200\n0,300 0,200 1,000\n";
    const char* neutralCorr = "1 0 0\n0 1 0\n0 0 1\n";
    const char* plainCorr = "1 0.45 0.3\n0.45 1 0.2\n0.3 0.2 1\n";
    // The first correlation is 1, so the first result is the square of the first deviation: 11.324
    // squared prints as 128.2330 and 11.5 squared as 132.2500. In the neutral case 11.5 shows the
    // mark, because one digit after the point cannot be a group of three, and it settles 1.313 and
    // 187.792 in the same column too.
    for (const Case& c : {
             // Polish system, correlations with a point: 11.324 is eleven, not eleven thousand.
             Case{"point beside, comma system", pointCorr, "11.324\n1.313\n187.792\n",
                  DecimalMark::Comma, "128.2330", ""},
             Case{"comma beside, point system", commaCorr, "11,324\n1,313\n187,792\n",
                  DecimalMark::Point, "128.2330", ""},
             // Only the deviations show theirs, against the system's.
             Case{"neutral correlations, comma system", neutralCorr, "11.5\n1.313\n187.792\n",
                  DecimalMark::Comma, "132.2500", ""},
             Case{"two marks", pointCorr, "11,5\n1,313\n187,792\n", DecimalMark::Point, "",
                  "\"11,5\" is written with a decimal comma, but the correlation matrix writes "
                  "\"0.452\" with a decimal point"},
             // Correlations that read as plain numbers show their mark all the same.
             Case{"two marks, plain correlations", plainCorr, "11,5\n1,313\n187,792\n",
                  DecimalMark::Point, "",
                  "\"11,5\" is written with a decimal comma, but the correlation matrix writes "
                  "\"0.45\" with a decimal point"},
             Case{"two marks, plain correlations, comma system", plainCorr,
                  "11,5\n1,313\n187,792\n", DecimalMark::Comma, "",
                  "\"11,5\" is written with a decimal comma, but the correlation matrix writes "
                  "\"0.45\" with a decimal point"},
             Case{"plain correlations, point deviations", plainCorr, "11.5\n1.313\n187.792\n",
                  DecimalMark::Point, "132.2500", ""},
         }) {
        ConversionRequest request = Request(1, "3", c.corr, "", c.sd);
        request.decimalMark = c.system;
        try {
            const ConversionOutcome outcome = RunConversion(request);
            EXPECT_EQ(outcome.message, "") << c.name;
            // Takes the text up to the first space, which is the first number of the first row.
            EXPECT_EQ(outcome.resultText.substr(0, outcome.resultText.find(' ')), c.firstResultRow)
                << c.name << ": " << outcome.resultText;
            // Fails a case that should have been refused but was converted.
            EXPECT_STREQ(c.refusal, "") << c.name;
        } catch (const UnreadableInput& error) {
            // Of two texts that disagree, the deviations are the one reported, and the message
            // quotes the correlation matrix as the evidence against them.
            EXPECT_EQ(error.input(), InputText::StandardDeviations) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                << c.name << ": " << error.what();
            // Fails a case that should have converted but was refused; the search above cannot
            // notice this, since an empty refusal is found in any message.
            EXPECT_STRNE(c.refusal, "") << c.name;
        }
    }
}

// Where the other text's mark decides against the system's, the note says so: a German system,
// correlations printed by R with points, deviations that read either way.
TEST(OneDecimalMarkPerCall, SaysWhenTheOtherTextDecidesAgainstTheSystem) {
    // The point in 0.452 leaves the comma in 5,432 to group digits, so both systems must read
    // 5432, whose square is 29506624. The system changes only whether a note appears: with a
    // decimal point the reading agrees with the system and there is nothing to say.
    for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
        ConversionRequest request =
            Request(1, "3", "1 0.452 0.3\n0.452 1 0.2\n0.3 0.2 1\n", "", "5,432\n1,313\n2,125\n");
        request.decimalMark = system;
        const ConversionOutcome outcome = RunConversion(request);
        ASSERT_EQ(outcome.message, "");
        EXPECT_EQ(outcome.resultText.substr(0, outcome.resultText.find(' ')), "29506624.000");
        std::string notes;
        // Joins the notes of all readings, so an unexpected second note on the other input would
        // fail the comparison as well.
        for (const InputReading& reading : outcome.readings) {
            notes += reading.markNote;
        }
        EXPECT_EQ(notes, system == DecimalMark::Comma
                             ? "5,432 was read as 5432, as \"0.452\" beside it is written with a "
                               "decimal point."
                             : "")
            << (system == DecimalMark::Comma ? "comma system" : "point system");
    }
}

} // namespace
} // namespace zenthra
