// The window's repair of the matrix it converts: the box replaced by the nearest valid matrix,
// first within the rounding of its printed values, and the note that says what changed.
#include "request.h"

#include <gtest/gtest.h>
#include <zenthra/reader.h>
#include <zenthra/repair.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace zenthra {
namespace {

const std::string kFolder = ZENTHRA_NEAREST_FIXTURES;

// A file that cannot be opened yields an empty string and no error here, so the failure shows only
// in the assertions of the calling test. Binary mode keeps the stored line endings as they are.
std::string Fixture(const std::string& name) {
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Keeps the order of the findings, so comparing the result with a one-element vector checks the
// count as well as the kind.
std::vector<Fault> FaultsOf(const ConversionOutcome& outcome) {
    std::vector<Fault> faults;
    for (const Finding& finding : outcome.findings) {
        faults.push_back(finding.fault);
    }
    return faults;
}

const std::string kDeviations = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";

TEST(RepairInput, MendsATableWithinItsRoundingAndTheResultConvertsWithoutANote) {
    const std::string table = Fixture("rounded-input.txt");
    ConversionRequest request = Request(kCorrToCov, "12", table, "", kDeviations);
    // The table as printed must raise exactly this one finding. Without that, the empty findings
    // after the repair would prove nothing.
    ASSERT_EQ(FaultsOf(RunConversion(request)), std::vector<Fault>{Fault::NotPositiveDefinite});
    const InputRepair repair = RepairInput(request);
    ASSERT_EQ(repair.message, "");
    EXPECT_EQ(repair.input, InputText::Correlation);
    EXPECT_EQ(repair.rounding, Rounding::Within);
    EXPECT_LT(repair.smallestBefore, 0.0);
    EXPECT_GT(repair.smallestAfter, 0.0);
    EXPECT_GT(repair.largestChange, 0.0);
    // Half a unit in the second decimal: a value printed as 0.63 stands for anything from 0.625 to
    // 0.635.
    EXPECT_LT(repair.largestChange, 0.005);
    ASSERT_FALSE(repair.changes.empty());
    const MatrixText printed = ReadMatrixText(table);
    const MatrixText repaired = ReadMatrixText(repair.text);
    // 12 by 12 values. This has to be an ASSERT, because the loop below indexes all 144.
    ASSERT_EQ(repaired.values.size(), 144u);
    for (std::size_t i = 0; i < 144; ++i) {
        // For example, 0.6312 becomes 63.12, then 63, then 0.63. Dividing a whole number by 100
        // gives the double nearest to that decimal, so an exact comparison with the printed value
        // holds.
        EXPECT_EQ(std::round(repaired.values[i] * 100.0) / 100.0, printed.values[i]) << i;
    }
    request.corrText = repair.text;
    const ConversionOutcome converted = RunConversion(request);
    ASSERT_FALSE(converted.refused());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(converted.findings.empty()) << converted.findings.front().text;
}

TEST(RepairInput, SaysWhatChangedInALineThatFits) {
    const InputRepair repair =
        RepairInput(Request(kCorrToCov, "12", Fixture("rounded-input.txt"), "", kDeviations));
    const std::string note = RepairNote(repair, 300);
    EXPECT_TRUE(Holds(note, "Nearest valid matrix: within the printed rounding, every value still "
                            "rounding to the one typed; largest change 0.00119; smallest "
                            "eigenvalue -0.00348 \u2192 8.9e-08; changed: row "))
        << note;
    EXPECT_TRUE(Holds(note, " more pairs.")) << note;
    // The limit counts bytes, not characters; the arrow alone takes three in UTF-8.
    EXPECT_LE(note.size(), 300u) << note;
    // However little room, the pair that changed most is named.
    EXPECT_TRUE(Holds(RepairNote(repair, 10), "changed: row ")) << RepairNote(repair, 10);
    const std::string longer = RepairNote(repair, 100000);
    // With ample room every changed pair is listed, so the closing count of pairs left out must be
    // gone.
    EXPECT_FALSE(Holds(longer, "more pair")) << longer;
    // The first pair changed most, and shows two digits beyond those printed.
    const ChangedPair& first = repair.changes.front();
    // The pair holds indices from 0 and the note counts from 1. The trailing space keeps column 1
    // from also matching column 10.
    EXPECT_TRUE(Holds(note, "changed: row " + std::to_string(first.row + 1) + ", column " +
                                std::to_string(first.column + 1) + " "))
        << note;
}

TEST(RepairInput, NamesTheLikelyMistypedValueWhenNoRoundingExplainsTheTable) {
    const InputRepair repair =
        RepairInput(Request(kCorrToCov, "12", Fixture("mistyped-input.txt"), "", kDeviations));
    ASSERT_EQ(repair.message, "");
    EXPECT_EQ(repair.rounding, Rounding::Beyond);
    const std::string note = RepairNote(repair, 300);
    // The two numbers answer different questions. Mending the table through one value means moving
    // 0.63 to 0.356, a change of 0.274, while the nearest matrix spreads the change and moves no
    // value by more than 0.0285.
    EXPECT_TRUE(Holds(note, "Nearest valid matrix: beyond the printed rounding: no valid matrix "
                            "rounds to the table; likely mistyped: row 6, column 8 holds 0.63, "
                            "and 0.356 alone would mend it most; largest change 0.0285"))
        << note;
}

TEST(RepairInput, KeepsACovarianceMatrixsVariancesAndItsLabels) {
    // The correlations are 0.8, 0.8 and 0.26, just outside what is possible: with two at 0.8 the
    // third must be at least 0.64 - 0.36 = 0.28. Lowering 3.2 to 3.16, which still rounds to 3.2,
    // brings that bound to about 0.248, so 1.04 can stay within its own rounding.
    const std::string table = "\tA\tB\tC\nA\t4\t3.2\t1.04\nB\t3.2\t4\t3.2\nC\t1.04\t3.2\t4\n";
    const InputRepair repair = RepairInput(Request(kCovToCorr, "3", "", table, ""));
    ASSERT_EQ(repair.message, "");
    EXPECT_EQ(repair.input, InputText::Covariance);
    EXPECT_EQ(repair.rounding, Rounding::Within);
    // The labels and tabs survive, while the line ends become CR LF although the input had bare
    // LF.
    EXPECT_TRUE(repair.text.starts_with("\tA\tB\tC\r\nA\t4\t")) << repair.text;
    const InputMatrix read =
        ReadRequestInput(Request(kCovToCorr, "3", "", repair.text, ""), InputText::Covariance, 3);
    EXPECT_EQ(read.labels, (std::vector<std::string>{"A", "B", "C"}));
    // Indices 0, 4 and 8 are the diagonal of a 3 by 3 matrix held row by row. They are compared
    // exactly because the repair may not touch a variance; indices 2 and 6 below are one mirrored
    // pair.
    EXPECT_EQ(read.matrix.values[0], 4.0);
    EXPECT_EQ(read.matrix.values[4], 4.0);
    EXPECT_EQ(read.matrix.values[8], 4.0);
    EXPECT_EQ(read.matrix.values[2], read.matrix.values[6]);
    EXPECT_LE(std::abs(read.matrix.values[2] - 1.04), 0.005);
    EXPECT_TRUE(Holds(RepairNote(repair, 1000), "row 1 (A), column 3 (C) 1.04 \u2192 "))
        << RepairNote(repair, 1000);
}

TEST(RepairInput, LeavesAValidMatrixAndSaysWhyWhenItCannotRepair) {
    const InputRepair valid =
        RepairInput(Request(kCorrToCov, "3", "1 .45 .32\n.45 1 .51\n.32 .51 1", "", "1\n2\n3"));
    EXPECT_TRUE(valid.unchanged);
    EXPECT_EQ(valid.text, "");
    EXPECT_EQ(RepairNote(valid, 200),
              "Nearest valid matrix: the matrix is already valid (smallest eigenvalue 0.458); "
              "nothing changed.");
    // A refusal leaves the text empty, and the note is then the message itself, word for word. The
    // messages are wrapped in std::string so that all pairs have one type, which the deduced
    // initializer list needs.
    for (const auto& [request, message] : {
             std::pair{Request(0, "3", "1 .9\n.9 1", "", ""), std::string(messages::kNoDirection)},
             std::pair{Request(kCorrToCov, "1", "1", "", ""), std::string(messages::kDimension)},
             std::pair{Request(kCorrToCov, "2", "", "", ""), std::string(messages::kNoCorrelation)},
             std::pair{Request(kCorrToCov, "3", "1 .9\n.9 1", "", ""),
                       std::string(messages::kCorrelationShape)},
             std::pair{Request(kCorrToCov, "2", "1 nan\nnan 1", "", ""),
                       std::string("The matrix holds nan or inf: there are no numbers to repair "
                                   "it from.")},
             std::pair{Request(kCovToCorr, "2", "", "4 1\n1 0", ""),
                       std::string("A variance of 0 or below leaves its correlations undefined, "
                                   "and the repair keeps the variances: correct it first.")},
         }) {
        const InputRepair repair = RepairInput(request);
        EXPECT_EQ(repair.message, message);
        EXPECT_EQ(repair.text, "");
        EXPECT_EQ(RepairNote(repair, 200), message);
    }
}

} // namespace
} // namespace zenthra
