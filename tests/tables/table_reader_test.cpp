// Tables as people have them: each form reads to exactly the values meant, and each near miss is
// refused with a message that names what failed, never with a number the person did not mean.
#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <ostream>
#include <string>
#include <vector>

namespace zenthra {
namespace {

// These two marks fill systemMark through Options. Many cases pair a text with the opposite system
// on purpose, so that the text's own evidence has to win: "1\t0,300\t0,500" under kPoint must
// still read as 1, .3, .5.
constexpr DecimalMark kPoint = DecimalMark::Point;
constexpr DecimalMark kComma = DecimalMark::Comma;

const std::vector<double> kCorr3 = {1, .59, -.31, .59, 1, -.13, -.31, -.13, 1};
// The labels for kCorr3, in the order of its rows. Cases that use them write the names exactly so
// in their texts; changing a name here means changing it in each of those texts as well.
const std::vector<std::string> kNames3 = {"Anxiety", "Depression", "Age"};

// Both flags are plain bools in a fixed order, so a case that wants a .csv file has to write the
// first one too: Options(kPoint, false, true). With chosen left false the mark is what the system
// suggests and the text may overrule it. With chosen true it binds: "5,432" under a chosen comma
// is 5.432 without a note, and "0,5" under a chosen point is refused.
TableOptions Options(DecimalMark system, bool chosen = false, bool csv = false) {
    // Starts from the type's own defaults, so a member that is not set below keeps its default in
    // each case.
    TableOptions options;
    options.systemMark = system;
    options.markChosen = chosen;
    options.csv = csv;
    return options;
}

// Cases fill this aggregate by position, so the order of the fields is part of how each table
// below is written, and a field added in the middle would shift what follows it. The trailing
// fields have defaults and can be left off, but not skipped: a case that gives row labels must
// first write forms and an empty note, as in kLabels, "", {"A", "B"}.
struct ReadCase {
    const char* name;
    // The bytes handed to the reader. Characters beyond ASCII are written as hex escapes, and a
    // literal is closed and reopened where a digit or a letter from a to f comes next: a hex
    // escape takes in all hex digits that follow, so "\xAF" directly before 210 would become one
    // escape too large for a char.
    std::string text;
    // The number of variables the caller expects. A matrix then holds n by n values and a list of
    // deviations n values, whatever the number of lines: SpssBlocks has n = 3 over a dozen lines.
    std::size_t n;
    TableKind kind;
    TableOptions options;
    // What the reading must hold after mirroring and filling, not what the text prints: n times n
    // numbers for a matrix, n for a vector. "1\n0.5,1\n0.3,0.2,1" shows six numbers, but its case
    // lists nine.
    std::vector<double> values;
    unsigned forms = 0;                    // bits that must be among the reading's forms
    std::string markNote = {};             // the note, when the system's mark decided
    std::vector<std::string> rows = {};    // the rows' labels, when the table has them
    std::vector<std::string> columns = {}; // the header's labels, when it has them
};

// Names the case in test output instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// An empty fixture that ties the test body to the case type, so that each group below can add its
// cases to the same body. The lambda closing each group turns a case's name into the test's name,
// giving DecimalMarks/Reads.ToTheValuesMeant/CommaGroupsBesideAPoint. GoogleTest accepts letters,
// digits and underscores there and needs the names within a group to differ.
class Reads : public testing::TestWithParam<ReadCase> {};

// There is no catch here: a text that is refused throws out of the body, and GoogleTest reports
// that as a failure of the case. The checks are EXPECT and not ASSERT, so one run shows wrong
// values, shape, forms and labels together.
TEST_P(Reads, ToTheValuesMeant) {
    const ReadCase& c = GetParam();
    const TableReading reading = ReadTable(c.text, c.n, c.kind, c.options);
    // Compares without a tolerance: each number must be the very double the compiler makes from
    // the literal in the case. "45.210,5" therefore has to arrive as exactly 45210.5, and being
    // off in the last bit fails.
    EXPECT_EQ(reading.matrix.values, c.values);
    EXPECT_EQ(reading.matrix.rows, c.n);
    // A vector is always one column of n rows, even when the text has it on one line:
    // "753424.000\t\t2085022.8" with n = 2 must come back as 2 x 1 and not as 1 x 2.
    EXPECT_EQ(reading.matrix.columns, c.kind == TableKind::Vector ? 1u : c.n);
    // Masks the reading's forms with the case's bits, so forms beyond those named are allowed and
    // a case with forms 0 passes this line whatever was reported. A case that names kDecimalComma
    // | kTriangle needs both bits; one of them alone leaves the masked value different. The full
    // set is printed on failure.
    EXPECT_EQ(reading.forms & c.forms, c.forms) << reading.forms;
    // Unlike the labels, the note is compared for each case. Leaving it out of a case thus means
    // that no note may appear, which is how the chosen mark in EitherWayChosenWithoutANote is told
    // from a mark the system merely suggested.
    EXPECT_EQ(reading.markNote, c.markNote);
    // An empty list means that the case does not check the labels, not that the table has none:
    // SemicolonsAndDecimalCommas names its rows a and b in the text but lists no labels, so they
    // go uncompared.
    if (!c.rows.empty()) {
        EXPECT_EQ(reading.rowLabels, c.rows);
    }
    // Checked on the same terms as the row labels. It matters where a header has a word over the
    // row names: "Variable Anxiety Depression Age" must give three column labels, because the word
    // in the corner heads no column of values.
    if (!c.columns.empty()) {
        EXPECT_EQ(reading.columnLabels, c.columns);
    }
}

// Short names for the kinds, which change what a text may mean. The cases that leave out the
// diagonal are read as kCorrelation, where a missing diagonal can be filled with 1. With kVector
// the same text may yield other numbers altogether, as the descriptive tables below show.
constexpr TableKind kCorrelation = TableKind::Correlation;
constexpr TableKind kMatrix = TableKind::Matrix;
constexpr TableKind kVector = TableKind::Vector;

// A mark followed by exactly three digits may be decimal or may group digits, so "1,091" alone
// proves nothing. One clear number settles the whole table: "0,926" cannot be grouped digits,
// which makes "1,091" beside it 1.091 and "12,960" 12.96. Without such proof the system's mark
// decides: "45.210" is 45.21 on a point system, but 45210 with a note on a comma system. Spaces
// and apostrophes group digits as well, and each of them is tried beside a decimal mark.
INSTANTIATE_TEST_SUITE_P(
    DecimalMarks, Reads,
    testing::Values(ReadCase{"CommaThatCannotGroupDigits",
                             "1\t0,300\t0,500\n0,300\t1\t0,400\n0,500\t0,400\t1\n",
                             3,
                             kCorrelation,
                             Options(kPoint),
                             {1, .3, .5, .3, 1, .4, .5, .4, 1},
                             kDecimalComma},
                    ReadCase{"ThreeDecimalsBesideALeadingZero",
                             "1,091\n0,926\n12,960\n",
                             3,
                             kVector,
                             Options(kPoint),
                             {1.091, .926, 12.96},
                             kDecimalComma},
                    ReadCase{"CovarianceWithThreeDecimals",
                             "4,000 1,200 0,800\n1,200 9,000 2,100\n0,800 2,100 16,000\n",
                             3,
                             kMatrix,
                             Options(kPoint),
                             {4, 1.2, .8, 1.2, 9, 2.1, .8, 2.1, 16},
                             kDecimalComma},
                    ReadCase{"PointsGroupDigitsBesideADecimalComma",
                             "45.210,5\n0,926\n",
                             2,
                             kVector,
                             Options(kPoint),
                             {45210.5, .926},
                             kDecimalComma},
                    ReadCase{"FrenchNarrowSpaceGroups",
                             "45\xE2\x80\xAF"
                             "210,500\n0,926\n",
                             2,
                             kVector,
                             Options(kPoint),
                             {45210.5, .926},
                             kDecimalComma},
                    ReadCase{"SwissApostropheGroupsBesideAPoint",
                             "45\xE2\x80\x99"
                             "210.500\n0.926\n",
                             2,
                             kVector,
                             Options(kComma),
                             {45210.5, .926}},
                    ReadCase{"SpaceGroupsInsideASpreadsheetCell",
                             "1 234,5\t0,5\n0,5\t2 000,25\n",
                             2,
                             kMatrix,
                             Options(kPoint),
                             {1234.5, .5, .5, 2000.25},
                             kDecimalComma},
                    ReadCase{"PaperCommasWithMarks",
                             "1,00\n0,59***\t1,00\n,31*\t\xE2\x88\x92,18\t1,00\n",
                             3,
                             kCorrelation,
                             Options(kPoint),
                             {1, .59, .31, .59, 1, -.18, .31, -.18, 1},
                             kDecimalComma | kMarksDropped | kPrintedMinus | kTriangle},
                    ReadCase{"EitherWayReadByAPointSystemAsWritten",
                             "45.210\n5,432\n",
                             2,
                             kVector,
                             Options(kPoint),
                             {45.21, 5432}},
                    ReadCase{"EitherWayReadByACommaSystemWithANote",
                             "45.210\n1\n",
                             2,
                             kVector,
                             Options(kComma),
                             {45210, 1},
                             0,
                             "45.210 was read as 45210, as this system writes numbers."},
                    ReadCase{"EitherWayChosenWithoutANote",
                             "5,432\n1\n",
                             2,
                             kVector,
                             Options(kComma, true),
                             {5.432, 1}},
                    ReadCase{"CommaGroupsBesideAPoint",
                             "1,234.5 0.5\n0.5 2,000\n",
                             2,
                             kMatrix,
                             Options(kComma),
                             {1234.5, .5, .5, 2000}}),
    [](const auto& param) { return param.param.name; });

// Here a comma can separate cells or belong to a number. "1,212.4" is 1212.4 as one number, but
// row 1 with the value 212.4 as two cells. The csv flag, a header such as "item,sd" or quoted row
// numbers settle it for cells, and the row numbers must then be left out of the values. With ';'
// between cells the comma is free to be the decimal mark. Inside quotes a comma is text and a
// doubled quote stands for one, so "Say ""no""" is the name Say "no".
INSTANTIATE_TEST_SUITE_P(
    SeparatedValues, Reads,
    testing::Values(ReadCase{"OwnCsvUnlabelled",
                             "4.0000,1.8000\n1.8000,9.0000\n",
                             2,
                             kMatrix,
                             Options(kPoint),
                             {4, 1.8, 1.8, 9},
                             kSeparatedValues},
                    ReadCase{"OwnCsvLabelled",
                             ",A,B\r\nA,4.0000,1.8000\r\nB,1.8000,9.0000\r\n",
                             2,
                             kMatrix,
                             Options(kPoint),
                             {4, 1.8, 1.8, 9},
                             kSeparatedValues | kLabels,
                             "",
                             {"A", "B"}},
                    ReadCase{
                        "QuotedNamesWithCommasAndQuotes",
                        "\"\",\"Anxiety, total\",\"Say \"\"no\"\"\"\n\"Anxiety, total\",1,0.5\n"
                        "\"Say \"\"no\"\"\",0.5,1\n",
                        2,
                        kCorrelation,
                        Options(kPoint),
                        {1, .5, .5, 1},
                        kLabels,
                        "",
                        {"Anxiety, total", "Say \"no\""}},
                    ReadCase{"SemicolonsAndDecimalCommas",
                             ";a;b\na;1;0,5\nb;0,5;1\n",
                             2,
                             kCorrelation,
                             Options(kPoint),
                             {1, .5, .5, 1},
                             kSeparatedValues | kDecimalComma},
                    ReadCase{"PandasSeriesWithIndexAndHeader",
                             ",0\n0,212.4\n1,187.9\n2,305.2\n",
                             3,
                             kVector,
                             Options(kPoint),
                             {212.4, 187.9, 305.2},
                             kIndexColumn},
                    ReadCase{"HeaderOfNamesSaysCsv",
                             "item,sd\n1,212.4\n2,187.9\n3,305.2\n",
                             3,
                             kVector,
                             Options(kPoint),
                             {212.4, 187.9, 305.2},
                             kIndexColumn},
                    ReadCase{"RowNumbersQuotedByR",
                             "\"x\"\n\"1\",1.091\n\"2\",0.926\n",
                             2,
                             kVector,
                             Options(kPoint),
                             {1.091, .926},
                             kIndexColumn},
                    ReadCase{"CsvFileOfGroupedNumbersWithIndex",
                             "1,212.4\n2,187.9\n",
                             2,
                             kVector,
                             Options(kPoint, false, true),
                             {212.4, 187.9},
                             kIndexColumn},
                    ReadCase{"PastedCommasWithSpaces",
                             "1, 0.5, 0.3\n0.5, 1, 0.2\n0.3, 0.2, 1\n",
                             3,
                             kCorrelation,
                             Options(kPoint),
                             {1, .5, .3, .5, 1, .2, .3, .2, 1}}),
    [](const auto& param) { return param.param.name; });

INSTANTIATE_TEST_SUITE_P(
    LabelsAndLayouts, Reads,
    testing::Values(
        ReadCase{"NamedCorner",
                 "Variable Anxiety Depression Age\nAnxiety 1 .59 -.31\nDepression .59 1 -.13\n"
                 "Age -.31 -.13 1\n",
                 3, kCorrelation, Options(kPoint), kCorr3, kLabels, "", kNames3},
        ReadCase{"NumberedNamesUnderANumberedHeader",
                 "1 2 3\n1. Anxiety 1\n2. Depression .59 1\n3. Age -.31 -.13 1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 kCorr3,
                 kLabels | kTriangle,
                 "",
                 {"1. Anxiety", "2. Depression", "3. Age"}},
        ReadCase{"TriangleWithoutDiagonalWhoseFirstRowIsAName",
                 "Anxiety\nDepression .59\nAge -.31 -.13\n", 3, kCorrelation, Options(kPoint),
                 kCorr3, kDiagonalFilled, "", kNames3},
        ReadCase{"TriangleWithoutDiagonalHoldingMinusOneAndOne",
                 "-1\n1 .3\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, -1, 1, -1, 1, .3, 1, .3, 1},
                 kDiagonalFilled | kTriangle},
        ReadCase{"TriangleWithoutDiagonalUnderAHeaderOfEveryName",
                 "Anxiety Depression Age\nDepression .59\nAge -.31 -.13\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 kCorr3,
                 kDiagonalFilled | kLabels,
                 "",
                 {"Depression", "Age"}},
        ReadCase{
            "SpssBlocks",
            "Correlations\n\t\tAnxiety\tDepression\tAge\n"
            "Anxiety\tPearson Correlation\t1\t.590**\t-.312**\n\tSig. (2-tailed)\t\t.000\t.000\n"
            "\tN\t200\t200\t200\nDepression\tPearson Correlation\t.590**\t1\t-.127\n"
            "\tSig. (2-tailed)\t.000\t\t.073\n\tN\t200\t200\t200\n"
            "Age\tPearson Correlation\t-.312**\t-.127\t1\n\tSig. (2-tailed)\t.000\t.073\t\n"
            "\tN\t200\t200\t200\n**. Correlation is significant at the 0.01 level "
            "(2-tailed).\n",
            3,
            kCorrelation,
            Options(kPoint),
            {1, .59, -.312, .59, 1, -.127, -.312, -.127, 1},
            kSetAside | kMarksDropped,
            "",
            kNames3},
        ReadCase{"PearsonsRAndPValueRowsWithDashes",
                 "             Anxiety   Depression   Age\n"
                 "Anxiety      Pearson's r  \xE2\x80\x94\n             p-value      \xE2\x80\x94\n"
                 "Depression   Pearson's r  0.590 ***  \xE2\x80\x94\n"
                 "             p-value      < .001     \xE2\x80\x94\n"
                 "Age          Pearson's r  -0.312 *** -0.127  \xE2\x80\x94\n"
                 "             p-value      < .001     0.073   \xE2\x80\x94\n"
                 "* p < .05, ** p < .01, *** p < .001\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .59, -.312, .59, 1, -.127, -.312, -.127, 1},
                 kSetAside | kDiagonalFilled,
                 "",
                 kNames3},
        ReadCase{
            "PipeColumnAndRule",
            "             |  anxiety depress      age\n-------------+---------------------------\n"
            "     anxiety |   1.0000\n     depress |   0.5900   1.0000\n"
            "         age |  -0.3100  -0.1300   1.0000\n",
            3, kCorrelation, Options(kPoint), kCorr3, kSetAside | kTriangle},
        ReadCase{"UnderlinedHeaderAndQuotedCellsOfAPrint",
                 "        Anxiety Depression Age\n==============================\n"
                 "Anxiety \"1.00\" \"0.59\" \"-0.31\"\nDepression \"0.59\" \"1.00\" \"-0.13\"\n"
                 "Age \"-0.31\" \"-0.13\" \"1.00\"\n",
                 3, kCorrelation, Options(kPoint), kCorr3, kSetAside | kLabels, "", kNames3},
        ReadCase{"VariablesCalledRPAndN",
                 "r p n\nr 1 .5 .3\np .5 1 .2\nn .3 .2 1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .5, .3, .5, 1, .2, .3, .2, 1},
                 kLabels,
                 "",
                 {"r", "p", "n"}},
        ReadCase{
            "ProgramsOwnNoteAndWarningUnderAResult",
            "4.0000   1.0000\r\n1.0000   9.0000\r\n\r\nNote: 45.210 was read as 45210, as this "
            "system writes numbers.\r\nVery large number encountered. Check results and "
            "accept with caution.\r\n",
            2,
            kMatrix,
            Options(kPoint),
            {4, 1, 1, 9},
            kSetAside}),
    [](const auto& param) { return param.param.name; });

// Means and deviations stand between the names and the matrix, so each row has two numbers that
// are no correlations, and the header numbers the variables instead of naming them. The dashes
// mark the diagonal. Two cases below and the TableSize test share this text, so an edit here has
// to suit all of them.
const std::string kDescriptiveColumns =
    "Variable\tM\tSD\t1\t2\t3\n1. Anxiety\t12.30\t2.00\t\xE2\x80\x94\n"
    "2. Depression\t8.10\t3.00\t.59**\t\xE2\x80\x94\n"
    "3. Age\t35.2\t4.00\t\xE2\x88\x92.31**\t\xE2\x88\x92.13\t\xE2\x80\x94\n";
// The same figures turned around: M and SD are rows below the matrix, and a plain hyphen marks the
// diagonal. In "Age -.31 -.13 -" a hyphen touching digits is a sign, while the one standing alone
// is an empty diagonal cell.
const std::string kDescriptiveRows =
    "Variable 1 2 3\nAnxiety -\nDepression .59 -\nAge -.31 -.13 -\n"
    "M 12.3 8.1 35.2\nSD 2.00 3.00 4.00\n";

// Each text is read twice, and the kind asked for picks the part: kCorrelation takes the triangle
// and completes it to kCorr3, kVector takes the deviations 2, 3, 4. The means are in the same
// table and are just as numeric, so a reader that took the first list it met would return 12.3,
// 8.1, 35.2 and fail.
INSTANTIATE_TEST_SUITE_P(
    DescriptiveTables, Reads,
    testing::Values(ReadCase{"ColumnsAsTheMatrix", kDescriptiveColumns, 3, kCorrelation,
                             Options(kPoint), kCorr3, kDescriptive | kLabels},
                    ReadCase{"ColumnsAsTheDeviations",
                             kDescriptiveColumns,
                             3,
                             kVector,
                             Options(kPoint),
                             {2, 3, 4},
                             kDescriptive},
                    ReadCase{"RowsAsTheMatrix", kDescriptiveRows, 3, kCorrelation, Options(kPoint),
                             kCorr3, kDescriptive, "", kNames3},
                    ReadCase{"RowsAsTheDeviations",
                             kDescriptiveRows,
                             3,
                             kVector,
                             Options(kPoint),
                             {2, 3, 4},
                             kDescriptive}),
    [](const auto& param) { return param.param.name; });

// Texts that a single form's own rule read wrongly or refused, read by the readings that fit.
INSTANTIATE_TEST_SUITE_P(
    ReadingsThatFit, Reads,
    testing::Values(
        // A labelled triangle whose diagonal is a plain 1: "a 1" is its first row, not a header
        // numbering one column.
        ReadCase{"LabelledTriangleWithPlainOnes",
                 "  a b c\na 1\nb .5 1\nc .3 .4 1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .5, .3, .5, 1, .4, .3, .4, 1},
                 kTriangle,
                 "",
                 {"a", "b", "c"},
                 {"a", "b", "c"}},
        ReadCase{"LabelledTriangleInTabsWithEmptyUpperCells",
                 "\ta\tb\tc\na\t1\t\t\nb\t.5\t1\t\nc\t.3\t.4\t1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .5, .3, .5, 1, .4, .3, .4, 1},
                 kTriangle,
                 "",
                 {"a", "b", "c"}},
        ReadCase{"TriangleNamedInItsFirstColumnOnly",
                 "a 1\nb .5 1\nc .3 .4 1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .5, .3, .5, 1, .4, .3, .4, 1},
                 kTriangle,
                 "",
                 {"a", "b", "c"}},
        ReadCase{"SpssMatrixDataRows",
                 "CORR 1\nCORR 0.59 1\nCORR -0.31 -0.18 1\n",
                 3,
                 kCorrelation,
                 Options(kComma),
                 {1, .59, -.31, .59, 1, -.18, -.31, -.18, 1},
                 kTriangle},
        ReadCase{"NamedCornerIsNoColumn",
                 "Variable Anxiety Depression Age\nAnxiety 1 .59 -.31\nDepression .59 1 -.13\n"
                 "Age -.31 -.13 1\n",
                 3, kCorrelation, Options(kPoint), kCorr3, kLabels, "", kNames3, kNames3},
        // Runs of tabs where only blank runs fit.
        ReadCase{"RunOfTabsBetweenTwoValues",
                 "753424.000\t\t2085022.8\n",
                 2,
                 kVector,
                 Options(kComma),
                 {753424, 2085022.8},
                 kOneLine},
        // Trailing zeros in the deviations: "1.00" keeps its hundredths.
        ReadCase{"TwoDeviationsOnOneLineAreNoIndexColumn",
                 "1.0,2.5\n",
                 2,
                 kVector,
                 Options(kPoint),
                 {1, 2.5},
                 kOneLine},
        ReadCase{"CommaSeparatedTriangleWithoutTrailingCommas",
                 "1\n0.5,1\n0.3,0.2,1\n",
                 3,
                 kCorrelation,
                 Options(kComma),
                 {1, .5, .3, .5, 1, .2, .3, .2, 1},
                 kTriangle},
        // A first digit group is one to three digits: 1234,567 is no grouped number.
        ReadCase{"FourDigitsBeforeACommaAreNoGroup",
                 "1234,567\n12\n",
                 2,
                 kVector,
                 Options(kPoint),
                 {1234.567, 12},
                 kDecimalComma},
        // Decimal commas beside the forms that print dashes, marks and ordinals.
        ReadCase{"DashedDiagonalWithDecimalCommas",
                 "Anxiety \xE2\x80\x94\nDepression 0,59*** \xE2\x80\x94\n"
                 "Age \xE2\x88\x92"
                 "0,31*** \xE2\x88\x92"
                 "0,18** \xE2\x80\x94\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .59, -.31, .59, 1, -.18, -.31, -.18, 1},
                 kDecimalComma | kDiagonalFilled | kMarksDropped,
                 "",
                 kNames3},
        ReadCase{"NumberedNamesWithDecimalCommasInTabs",
                 "1. Anxiety\t1\n2. Depression\t0,45\t1\n3. Age\t0,3\t0,2\t1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .45, .3, .45, 1, .2, .3, .2, 1},
                 kDecimalComma,
                 "",
                 {"1. Anxiety", "2. Depression", "3. Age"}},
        ReadCase{"NoLeadingZerosWithDecimalCommas",
                 "1\n,59 1\n,31 ,18 1\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 {1, .59, .31, .59, 1, .18, .31, .18, 1},
                 kDecimalComma},
        // What the text shows decides before the system: ';' between values goes with decimal
        // commas; "45.210" beside "820" is a grouped whole number.
        ReadCase{"SemicolonsShowDecimalCommas",
                 ";sd\na;11,324\nb;1,313\nc;187,792\n",
                 3,
                 kVector,
                 Options(kPoint),
                 {11.324, 1.313, 187.792},
                 kDecimalComma,
                 "11,324 was read as 11.324, as values separated by ';' write numbers."},
        ReadCase{"GroupedWholeNumbersBesideABareOne",
                 "45.210\n31.000\n4.100\n820\n",
                 4,
                 kVector,
                 Options(kPoint),
                 {45210, 31000, 4100, 820},
                 kDecimalComma,
                 "45.210 was read as 45210, a whole number with its digits grouped, as \"45.210\" "
                 "beside a number without decimals can only be."},
        // A spreadsheet's #,##0 deviations under a header.
        ReadCase{"GroupedDeviationsUnderAHeader",
                 "variable SD\nanxiety 1\ndepression 1\nage 13\nincome 13,542\n",
                 4,
                 kVector,
                 Options(kPoint),
                 {1, 1, 13, 13542}},
        // Deviations from a program's table of descriptives: the column that names them.
        ReadCase{
            "PandasDescribeTakesTheStdColumn",
            "         count   mean    std   min    max\nAnxiety    48.0   3.50   1.09   1.1   5.7\n"
            "Income     48.0  52000  13499  23700  77970\n",
            2,
            kVector,
            Options(kPoint),
            {1.09, 13499},
            kDescriptive},
        ReadCase{"MAndSdRowsAloneAreTheDeviations",
                 "M 12.3 8.1\nSD 2.0 3.0\n",
                 2,
                 kVector,
                 Options(kPoint),
                 {2, 3},
                 kDescriptive},
        // Statistics programs' prints with a row of p-values under each row.
        ReadCase{"StataPwcorrWithSig",
                 "             |  anxiety  depress      age\n"
                 "-------------+---------------------------\n"
                 "     anxiety |   1.0000 \n             |\n             |\n"
                 "     depress |   0.5900   1.0000 \n             |   0.0000\n             |\n"
                 "         age |  -0.3100  -0.1300   1.0000 \n             |   0.0282   0.3680\n"
                 "             |\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 kCorr3,
                 kTriangle | kSetAside,
                 "",
                 {"anxiety", "depress", "age"}},
        ReadCase{"SasProcCorr",
                 "                        The CORR Procedure\n\n"
                 "              Pearson Correlation Coefficients, N = 50\n"
                 "                      Prob > |r| under H0: Rho=0\n\n"
                 "                      anxiety       depress           age\n\n"
                 "        anxiety       1.00000       0.59000      -0.31000\n"
                 "                                     <.0001        0.0282\n\n"
                 "        depress       0.59000       1.00000      -0.13000\n"
                 "                       <.0001                      0.3680\n\n"
                 "        age          -0.31000      -0.13000       1.00000\n"
                 "                       0.0282        0.3680\n",
                 3,
                 kCorrelation,
                 Options(kComma),
                 kCorr3,
                 kSetAside,
                 "",
                 {"anxiety", "depress", "age"}},
        ReadCase{"JaspBlockInTabsWithoutItsTitle",
                 "Variable\t\tAnxiety\tDepression\tAge\n"
                 "1. Anxiety\tPearson's r\t\xE2\x80\x94\t\t\n\tp-value\t\xE2\x80\x94\t\t\n"
                 "2. Depression\tPearson's r\t0.590\t\xE2\x80\x94\t\n"
                 "\tp-value\t< .001\t\xE2\x80\x94\t\n"
                 "3. Age\tPearson's r\t-0.310\t-0.130\t\xE2\x80\x94\n"
                 "\tp-value\t0.028\t0.368\t\xE2\x80\x94\n",
                 3,
                 kCorrelation,
                 Options(kPoint),
                 kCorr3,
                 kSetAside | kDiagonalFilled,
                 "",
                 {"1. Anxiety", "2. Depression", "3. Age"}},
        // A footnote lettered "a." under the table is no row of it.
        ReadCase{"LetteredFootnote",
                 "1 .5\n.5 1\na. Listwise N = 100\n",
                 2,
                 kCorrelation,
                 Options(kPoint),
                 {1, .5, .5, 1},
                 kSetAside}),
    [](const auto& param) { return param.param.name; });

// Also filled by position, with the same first five fields as ReadCase. The kind and n still
// matter although no values are expected, since they decide whether a reading counts as refused:
// the text of VariableCalledSdIsNoDeviations is a sound 3 x 3 matrix and is wrong only for someone
// who asked for a vector.
struct RefusedCase {
    const char* name;
    std::string text;
    std::size_t n;
    TableKind kind;
    TableOptions options;
    std::string message; // a part of the refusal's text
};

// Names the case in test output instead of its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

// Kept apart from Reads because success means the opposite here: a reading of the shape asked for
// is the failure. Case names follow the same rule as there, since they too become test names.
class Refused : public testing::TestWithParam<RefusedCase> {};

// A refusal is an error, or a reading of another shape than asked for, which the caller refuses
// with its own message (the case's message is then "read as R x C").
TEST_P(Refused, WithAMessageThatNamesWhatFailed) {
    // ReadTable may return or throw, and both paths end in a check of the message, so no case
    // passes merely because something went wrong. An exception that is not a MatrixError is not
    // caught and fails the test.
    const RefusedCase& c = GetParam();
    try {
        const TableReading reading = ReadTable(c.text, c.n, c.kind, c.options);
        const std::string read = "read as " + std::to_string(reading.matrix.rows) + " x " +
                                 std::to_string(reading.matrix.columns);
        // Fails when the shape is just what was asked for, as a caller would then accept numbers
        // nobody meant. "2,0.5\n3,0.6" asked for as a vector of 2 comes back as 2 x 2: the rows
        // match but the columns are 2 and not 1, so it counts as refused.
        EXPECT_FALSE(reading.matrix.rows == c.n &&
                     reading.matrix.columns == (c.kind == kVector ? 1u : c.n))
            << read;
        // The shape is compared as a whole string, unlike the error text below, so a case that
        // expects "read as 2 x 2" fails on any other shape. A case that expected an error but got
        // a reading fails here too, since its message is no shape.
        EXPECT_EQ(read, c.message);
    } catch (const MatrixError& error) {
        // Looks for the case's message anywhere in the error's text, so wording around it can
        // change without touching the case. A message should therefore carry the part that sets
        // this refusal apart, such as the quoted cell or the row number. The full text is printed
        // when the part is not found.
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Many of these differ little from a text that reads. "1,212.4\n2,187.9\n3,305.2" is refused when
// pasted, because 1212.4 and 212.4 are both possible, while similar lines marked as a .csv file
// are accepted above. Rows and values in messages count from 1 and leave out the header and the
// names: "abc" on the third line of WordAmongNumbersOfANamedRow is row 2, value 1. Numbers are
// quoted as typed, so a diagonal of "2,00" must not turn into 2 or 2.00.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, Refused,
    testing::Values(
        RefusedCase{"BothMarks", "1 0.5\n0,5 1\n", 2, kMatrix, Options(kPoint),
                    "\"0.5\" with a decimal point and \"0,5\" with a decimal comma"},
        RefusedCase{"ChosenMarkAgainstTheText", "1 0,5\n0,5 1\n", 2, kMatrix, Options(kPoint, true),
                    "\"0,5\" is written with a decimal comma"},
        RefusedCase{"IndexColumnOrDigitGroups", "1,212.4\n2,187.9\n3,305.2\n", 3, kVector,
                    Options(kPoint), "reads two ways, with different numbers: as 1212.4"},
        RefusedCase{"LastRowOfATriangleNotCopied",
                    "  a b c d\na 1.00\nb .59 1.00\nc -.31 -.18 1.00\n", 4, kCorrelation,
                    Options(kPoint), "Was the last row left out when copying?"},
        RefusedCase{"UnlabelledTriangleShortOfItsLastRow", "1\n.59 1\n-.31 -.18 1\n", 4,
                    kCorrelation, Options(kPoint), "a matrix of 3 variables, but 4 were expected"},
        RefusedCase{"HeaderOfAnotherCount",
                    "a b c d e\na 1 .5 .3 .2\nb .5 1 .1 .2\nc .3 .1 1 .4\nd .2 .2 .4 1\n", 4,
                    kCorrelation, Options(kPoint),
                    "The header names 5 variables, but the rows "
                    "hold 4 values."},
        RefusedCase{"WordAmongNumbersOfANamedRow", "\ta\tb\na\t1\t.5\nb\tabc\t1\n", 2, kCorrelation,
                    Options(kPoint), "Row 2 (\"b\"), value 1: \"abc\" is not a number."},
        RefusedCase{"EmptyCellBetweenValues", "a\tb\tc\n1\t\t.3\n.5\t1\t.2\n.3\t.2\t1\n", 3,
                    kCorrelation, Options(kPoint), "has an empty cell before value 2"},
        RefusedCase{"QuoteLeftOpenAndPlainWordsStillNamed", "1 2\nabc 3\n", 2, kMatrix,
                    Options(kPoint), "Row 2, value 1: \"abc\" is not a number."},
        RefusedCase{"UnreadableDecimalComma", "1 0,5,3\n0,5 1\n", 2, kMatrix, Options(kPoint),
                    "\"0,5,3\" is not a number"},
        // Two readings that fit and differ.
        RefusedCase{"DecimalCommaOrRowNumbers", "1,12\n2,15\n3,9\n", 3, kVector, Options(kPoint),
                    "as 1.12, 2.15, 3.9 (blanks or tabs between values, decimal commas), or as "
                    "12, 15, 9 (commas between values, the first column numbering the rows)"},
        RefusedCase{"DecimalCommaOrRowNumbersInACsvFile", "0,5\n1,3\n2,4\n", 3, kVector,
                    Options(kPoint, false, true), "reads two ways"},
        // A variable called SD inside the block is a variable: this is no list of deviations.
        RefusedCase{"VariableCalledSdIsNoDeviations",
                    "\tAnx\tSD\tAge\nAnx\t1\t.45\t.12\nSD\t.45\t1\t.30\nAge\t.12\t.30\t1\n", 3,
                    kVector, Options(kPoint), "read as 3 x 3"},
        RefusedCase{"DescriptivesWithoutDeviations",
                    "         count   mean   min\nAnxiety    48.0   3.50   1.1\n"
                    "Income     48.0  52000  23700\n",
                    2, kVector, Options(kPoint), "has no column of standard deviations"},
        RefusedCase{"NamedAndUnnamedRowsMixed", "a 1 .5\n.5 1\n", 2, kCorrelation, Options(kPoint),
                    "has no name, but other rows have one"},
        // An index column counts from 0 or 1.
        RefusedCase{"IndexColumnFromTwo", "2,0.5\n3,0.6\n", 2, kVector,
                    Options(kPoint, false, true), "read as 2 x 2"},
        // Numbers in messages as the text wrote them.
        RefusedCase{"DiagonalAsWrittenWithADecimalComma", "1,00\n0,5 2,00\n0,3 0,4 1,00\n", 3,
                    kCorrelation, Options(kPoint), "Row 2 of the triangle holds 2,00 on the"},
        RefusedCase{"DiagonalAsWrittenOnThePlainPath", "1.00\n.5 2.00\n.3 .4 1.00\n", 3,
                    kCorrelation, Options(kPoint), "Row 2 of the triangle holds 2.00 on the"},
        RefusedCase{"TextAfterAClosingQuote", "1,\"0.5\"x\n\"0.5\",1\n", 2, kMatrix,
                    Options(kPoint, false, true),
                    "Line 1 is not what a file of separated values holds"}),
    [](const auto& param) { return param.param.name; });

// TableSize gets no expected count and has to find it from the text. In the first case the longest
// row holds two values, yet the answer is 3, because the triangle lacks its diagonal and its first
// row is just a name. In the second the M and SD columns must not be counted, and in the third the
// header line must not, which leaves 2 from three lines.
TEST(TableSize, FindsTheMatrixInsideWhatIsSetAside) {
    EXPECT_EQ(TableSize("Anxiety\nDepression .59\nAge -.31 -.13\n", kCorrelation), 3u);
    EXPECT_EQ(TableSize(kDescriptiveColumns, kCorrelation), 3u);
    EXPECT_EQ(TableSize(",A,B\nA,4,1\nB,1,9\n", kMatrix), 2u);
    // A text of 150 lines is never tried as a matrix of more than 100 variables.
    std::string lines;
    // Two values a line make 300 numbers, while a matrix of 150 variables needs 22,500 and even
    // its triangle with the diagonal 11,325. The 150 expected below is thus the number of lines
    // and not a size that the values could fill.
    for (int i = 0; i < 150; ++i) {
        lines += "1 2\n";
    }
    EXPECT_EQ(TableSize(lines, kMatrix), 150u);
    // 60,001 ragged lines: no size is tried that the text cannot fill, and read at their own count
    // they are refused with the reader's own message.
    std::string ragged = "1 1\n";
    // With the first line this makes 60,001 lines and 60,002 values. The one longer line at the
    // top keeps the rows from being equal in length, and rows that shrink and then stay at one
    // value form no lower triangle either.
    for (int i = 0; i < 60000; ++i) {
        ragged += "1\n";
    }
    // The size found is passed on to ReadTable below, as a caller without a count of its own would
    // do, so the two functions are tested together and not just one after the other.
    const std::size_t size = TableSize(ragged, kMatrix);
    EXPECT_EQ(size, 60001u);
    // The cast drops the result on purpose, as only the throw counts; returning normally or
    // throwing another type fails. A full matrix of this size would have about 3.6 billion values,
    // some 29 GB as doubles, so the refusal has to come before room is made for it.
    EXPECT_THROW(static_cast<void>(ReadTable(ragged, size, kMatrix)), MatrixError);
}

} // namespace
} // namespace zenthra
