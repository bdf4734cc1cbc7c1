// The forms other programs read a converted matrix in: each layout exactly, every digit kept, and
// names changed only where the program cannot take them, with a note that says how.
#include <gtest/gtest.h>
#include <zenthra/export.h>

#include <string>
#include <vector>

namespace zenthra {
namespace {

// The deviations are left out, so a format that prints them must take them from the diagonal: 4, 9
// and 16 give the SPSS line "SD 2 3 4".
ExportMatrix Covariances() {
    ExportMatrix matrix;
    matrix.n = 3;
    // 0.1 + 0.2 is not 0.3: every digit must survive.
    matrix.values = {4, 2.7, -2.56, 2.7, 9, 0.30000000000000004, -2.56, 0.30000000000000004, 16};
    // The space in the second label makes every format change it: Depression_score where the
    // length allows, Depressi where names stop at eight characters.
    matrix.labels = {"Anxiety", "Depression score", "Age"};
    matrix.sampleSize = 200;
    return matrix;
}

// Neither labels nor a sample size are set. The expected texts therefore use V1, V2 and V3, or no
// header line at all in the Lower format, and leave out the sample size entry.
ExportMatrix Correlations() {
    ExportMatrix matrix;
    matrix.correlation = true;
    matrix.n = 3;
    matrix.values = {1, 0.45, -0.32, 0.45, 1, 0.51, -0.32, 0.51, 1};
    matrix.deviations = {2, 3, 4.5};
    return matrix;
}

struct FormatCase {
    const char* name;
    ExportMatrix matrix;
    ExportFormat format;
    std::string text;
    // Stays empty for the formats that need no separate syntax, and the test then requires the
    // exported syntax to be empty too.
    std::string syntax = {};
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class Exports : public testing::TestWithParam<FormatCase> {};

// Whole strings are compared, so a changed space, line break or digit fails the case. Notes are
// not looked at here; the tests below cover them.
TEST_P(Exports, WriteTheLayoutTheProgramReads) {
    const FormatCase& c = GetParam();
    const ExportText text = Export(c.matrix, c.format);
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.syntax, c.syntax);
}

// The same two matrices run through all five formats, so differences between the expected texts
// come from the format alone. Deviations show this best: Mplus puts them before the correlations,
// LISREL after them under SD, SPSS on a row of their own, and lavaan passes them as sds. The
// function at the end turns each case name into a test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, Exports,
    testing::Values(
        FormatCase{"LowerWithNames", Covariances(), ExportFormat::Lower,
                   "Anxiety Depression_score Age\n4\n2.7 9\n-2.56 0.30000000000000004 16\n"},
        FormatCase{"LowerWithoutNames", Correlations(), ExportFormat::Lower,
                   "1\n0.45 1\n-0.32 0.51 1\n"},
        FormatCase{"LavaanCovariances", Covariances(), ExportFormat::Lavaan,
                   "# Covariances.\nlower <- \"\n4\n2.7 9\n-2.56 0.30000000000000004 16\n\"\n"
                   "S <- lavaan::getCov(lower, names = c(\"Anxiety\", \"Depression_score\", "
                   "\"Age\"))\nsample.nobs <- 200\n"},
        FormatCase{"LavaanCorrelationsWithDeviations", Correlations(), ExportFormat::Lavaan,
                   "# Correlations and standard deviations; S holds their covariances.\n"
                   "lower <- \"\n1\n0.45 1\n-0.32 0.51 1\n\"\n"
                   "S <- lavaan::getCov(lower, sds = c(2, 3, 4.5), names = c(\"V1\", \"V2\", "
                   "\"V3\"))\n"},
        FormatCase{"MplusCovariances", Covariances(), ExportFormat::Mplus,
                   "4\n2.7 9\n-2.56 0.30000000000000004 16\n",
                   "DATA:\n  FILE IS \"data.txt\";\n  TYPE IS COVARIANCE;\n"
                   "  NOBSERVATIONS ARE 200;\nVARIABLE:\n  NAMES ARE Anxiety Depressi Age;\n"},
        FormatCase{"MplusDeviationsBeforeCorrelations", Correlations(), ExportFormat::Mplus,
                   "2 3 4.5\n1\n0.45 1\n-0.32 0.51 1\n",
                   "DATA:\n  FILE IS \"data.txt\";\n  TYPE IS STDEVIATIONS CORRELATION;\n"
                   "VARIABLE:\n  NAMES ARE V1 V2 V3;\n"},
        FormatCase{"LisrelCovariances", Covariances(), ExportFormat::Lisrel,
                   "DA NI=3 NO=200 MA=CM\nLA\nAnxiety Depressi Age\nCM\n4\n2.7 9\n"
                   "-2.56 0.30000000000000004 16\n"},
        FormatCase{"LisrelCorrelationsAndDeviations", Correlations(), ExportFormat::Lisrel,
                   "DA NI=3 MA=CM\nLA\nV1 V2 V3\nKM\n1\n0.45 1\n-0.32 0.51 1\nSD\n2 3 4.5\n"},
        FormatCase{"SpssCovariances", Covariances(), ExportFormat::Spss,
                   "MATRIX DATA VARIABLES=ROWTYPE_ Anxiety Depression_score Age.\nBEGIN DATA\n"
                   "N 200 200 200\nSD 2 3 4\nCOV 4\nCOV 2.7 9\nCOV -2.56 0.30000000000000004 16\n"
                   "END DATA.\n"},
        FormatCase{"SpssCorrelationsAndDeviations", Correlations(), ExportFormat::Spss,
                   "MATRIX DATA VARIABLES=ROWTYPE_ V1 V2 V3.\nBEGIN DATA\nSD 2 3 4.5\nCORR 1\n"
                   "CORR 0.45 1\nCORR -0.32 0.51 1\nEND DATA.\n"}),
    [](const auto& param) { return param.param.name; });

// The correlations carry no sample size, so each of these formats must add exactly one note about
// it. The parameterized tests run under the prefix Formats/, so this plain test can share the
// suite name Exports.
TEST(Exports, NoteAMissingSampleSizeWhereTheProgramNeedsOne) {
    for (const ExportFormat format :
         {ExportFormat::Lavaan, ExportFormat::Mplus, ExportFormat::Lisrel, ExportFormat::Spss}) {
        const ExportText text = Export(Correlations(), format);
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(text.notes.size(), 1u) << ExportFormatName(format);
        EXPECT_NE(text.notes.front().find("no sample size given"), std::string::npos);
    }
    // The bare triangle has no place for a sample size, so nothing is missing there.
    EXPECT_TRUE(Export(Correlations(), ExportFormat::Lower).notes.empty());
}

// Unwrapped, the last matrix row would take over 500 characters: 29 values of 17 characters, a 1
// and the spaces between them.
TEST(Exports, LongLinesWrapWhereTheProgramReadsOnlySoMany) {
    ExportMatrix matrix;
    matrix.n = 30;
    for (std::size_t i = 0; i < 30 * 30; ++i) {
        // i / 30 is the row and i % 30 the column, so the two are equal just on the diagonal.
        matrix.values.push_back(i / 30 == i % 30 ? 1.0 : 0.123456789012345);
    }
    matrix.correlation = true;
    matrix.sampleSize = 500;
    for (std::size_t i = 0; i < 30; ++i) {
        // The labels share their first eight characters, so a format with that limit must also
        // tell thirty shortened names apart.
        matrix.labels.push_back("Item number " + std::to_string(i + 1));
    }
    // Gives the length of the longest line without its line break: "ab\nabcd\n" gives 4.
    const auto longestLine = [](const std::string& text) {
        std::size_t longest = 0;
        for (std::size_t at = 0, end = 0; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            longest = std::max(longest, end - at);
        }
        return longest;
    };
    EXPECT_LE(longestLine(Export(matrix, ExportFormat::Lisrel).text), 80u);
    // For Mplus the bound is checked on the syntax, where the thirty names stand, and not on the
    // data text.
    EXPECT_LE(longestLine(Export(matrix, ExportFormat::Mplus).syntax), 90u);
}

// One set of labels with the rules of one program, the names expected back in the same order, and
// what the note must mention.
struct NamesCase {
    const char* name;
    std::vector<std::string> labels;
    NameRules rules;
    std::vector<std::string> written;
    std::string note; // a part of the note, or "" for none
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.name;
}

class Names : public testing::TestWithParam<NamesCase> {};

TEST_P(Names, AreChangedOnlyWhereTheProgramCannotTakeThem) {
    const NamesCase& c = GetParam();
    std::vector<std::string> notes;
    // The count is passed beside the labels because an empty list must still give a name per
    // variable: 3 here, hence V1, V2 and V3.
    EXPECT_EQ(ProgramNames(c.labels, c.labels.empty() ? 3 : c.labels.size(), c.rules, notes),
              c.written);
    if (c.note.empty()) {
        EXPECT_TRUE(notes.empty());
    } else {
        // Several changed labels still share a single note; SpacesAndPunctuation changes three and
        // expects one.
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes.front().find(c.note), std::string::npos) << notes.front();
    }
}

const NameRules kMplus = {"Mplus", 8, true, false};
// The listed words cannot serve as names, and case does not matter: "with" becomes with_ and
// "rowtype_" becomes rowtype__.
const NameRules kSpss = {"SPSS", 64, true, true, {"ALL", "AND", "BY", "TO", "WITH", "ROWTYPE_"}};

// The cases fix the order of the steps. "1st item" gets its leading V before the cut to eight,
// which gives V1st_ite. "Depression1" is cut to Depressi; "Depression2" would come out the same,
// so its last letter gives way to a number and Depress2 still has eight characters. Under the SPSS
// rules age, AGE and Age count as one name, so the later two become AGE2 and Age3.
INSTANTIATE_TEST_SUITE_P(
    Rules, Names,
    testing::Values(NamesCase{"NoneGiven", {}, kMplus, {"V1", "V2", "V3"}, ""},
                    NamesCase{
                        "AsTheyAre", {"anx", "dep", "age"}, kMplus, {"anx", "dep", "age"}, ""},
                    NamesCase{"SpacesAndPunctuation",
                              {"Life satisfaction (total)", "Self-esteem", "Age."},
                              kSpss,
                              {"Life_satisfaction_total", "Self_esteem", "Age"},
                              "\"Life satisfaction (total)\" as Life_satisfaction_total"},
                    NamesCase{"LeadingDigitAndLettersBeyondAscii",
                              {"1st item", "\xC3\x84ngstlichkeit", "x"},
                              kMplus,
                              {"V1st_ite", "V_ngstli", "x"},
                              "led by a letter"},
                    NamesCase{"TooLongAndThenTwice",
                              {"Depression1", "Depression2", "Depr"},
                              kMplus,
                              {"Depressi", "Depress2", "Depr"},
                              "at most 8"},
                    NamesCase{"TwiceWithoutCase",
                              {"age", "AGE", "Age"},
                              kSpss,
                              {"age", "AGE2", "Age3"},
                              "\"AGE\" as AGE2"},
                    NamesCase{"WordsOfTheSyntax",
                              {"with", "TO", "rowtype_"},
                              kSpss,
                              {"with_", "TO_", "rowtype__"},
                              "\"with\" as with_"}),
    [](const auto& param) { return param.param.name; });

} // namespace
} // namespace zenthra
