// zenthra-cli on matrices that are not what they claim to be, as R prints and saves them
// (tests/cli/fixtures/validity, made by make_fixtures.sh there): refused naming the cell, converted
// with notes under --force; check's report; nearest against R's Matrix::nearPD.
#include "cli.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <zenthra/table.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using zenthra::cli::kExitFailure;
using zenthra::cli::kExitRefused;
using zenthra::cli::kExitSuccess;

// Runs whole command lines in-process through RunCli and checks the exit code, standard output and
// standard error of each. An argument "-" makes the program read the string passed as input, so
// one command's output can be fed to the next: what nearest writes goes back through check, and a
// covariance table through cov2corr. Matrices that fail a judgement are expected to give
// kExitRefused, unusable arguments kExitFailure. The fixture files are only read; files that a
// test needs to write go into a ScratchFolder.
const std::string kFolder = ZENTHRA_VALIDITY_FIXTURES;
const std::string kNearestFolder = ZENTHRA_NEAREST_FIXTURES;

std::string Fixture(const std::string& name) {
    return kFolder + "/" + name;
}

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome RunCli(std::vector<std::string> args, const std::string& input = "") {
    // Run takes the program's name as its first argument, like argv[0]. The vector is a copy, so a
    // caller such as RefusedTable can use its own list again.
    args.insert(args.begin(), "zenthra-cli");
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.code = zenthra::cli::Run(args, in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A table the program wrote, read back as CSV.
zenthra::TableReading ReadCsv(const std::string& text, std::size_t n) {
    zenthra::TableOptions options;
    options.csv = true;
    // Read as a plain matrix because LargestDifference passes both correlation and covariance
    // tables through here.
    return zenthra::ReadTable(text, n, zenthra::TableKind::Matrix, options);
}

// One command line that must be refused. The test runs it twice, as it stands and with --force
// added, and looks for `cell` in both messages.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* cell; // what the message says of the first fault
};

// GoogleTest finds this overload through the argument's namespace and names the row in its output,
// where it would otherwise dump the struct's bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RefusedTable : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedTable, IsRefusedNamingTheCellAndConvertedWithANoteUnderForce) {
    const Refusal& refusal = GetParam();
    const Outcome refused = RunCli(refusal.args);
    EXPECT_EQ(refused.code, kExitRefused);
    // Nothing may reach standard output on a refusal, so that a pipe or redirected file never
    // receives part of a table.
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(Holds(refused.err, refusal.cell)) << refused.err;
    // The refusal must also name the option that overrides it.
    EXPECT_TRUE(Holds(refused.err, "--force")) << refused.err;

    // The parameter is const and shared by the test's two runs, so --force goes onto a copy.
    std::vector<std::string> forced = refusal.args;
    forced.push_back("--force");
    const Outcome converted = RunCli(forced);
    EXPECT_EQ(converted.code, kExitSuccess) << converted.err;
    EXPECT_NE(converted.out, "");
    EXPECT_TRUE(Holds(converted.err, "note: ")) << converted.err;
    // Forcing does not silence the finding: the same sentence about the same cell comes back as a
    // note beside the converted table.
    EXPECT_TRUE(Holds(converted.err, refusal.cell)) << converted.err;
}

// In the asymmetric rows the message quotes both cells of the pair, since the numbers alone do not
// say which triangle is wrong. Values appear in the table's own notation: the German file gives
// 0,343 with its comma, also for the computed difference between 0 and 0,343.
INSTANTIATE_TEST_SUITE_P(
    RPrinted, RefusedTable,
    testing::Values(
        Refusal{
            "standard deviations on the diagonal",
            {"corr2cov", "--corr", Fixture("r-corr-sd-diagonal.txt"), "--sd", Fixture("r-sd.txt")},
            "row 1 (Anxiety), column 1 (Anxiety) holds 9.78, but a correlation matrix has 1 "
            "on its diagonal."},
        Refusal{"p-values above the diagonal",
                {"corr2cov", "--corr", Fixture("r-corr-p-upper.csv"), "--sd", Fixture("r-sd.txt")},
                "row 1 (Anxiety), column 2 (Stress) holds 0, but row 2 (Stress), column 1 "
                "(Anxiety) holds 0.343: the matrix is not symmetric"},
        Refusal{"p-values above the diagonal, German",
                {"corr2cov", "--corr", Fixture("r-corr-p-upper-de.csv"), "--sd",
                 Fixture("r-sd-de.txt")},
                "row 1 (Anxiety), column 2 (Stress) holds 0, but row 2 (Stress), column 1 "
                "(Anxiety) holds 0,343: the matrix is not symmetric (they differ by 0,343"},
        Refusal{"covariances below, correlations above",
                {"cov2corr", "--cov", Fixture("r-cov-corr-mixed.txt")},
                "row 1 (Anxiety), column 2 (Stress) holds 0.343, but row 2 (Stress), column 1 "
                "(Anxiety) holds 17.374"},
        Refusal{"a negative standard deviation",
                {"corr2cov", "--corr", Fixture("r-pairwise-corr.csv"), "--sd",
                 Fixture("typed-sd-negative.txt")},
                "standard deviation 2 (item2) is -2.5, but a standard deviation cannot be "
                "negative."}));

// The deviations file is a second output beside the table and must be held back as well. The
// scratch folder starts empty, so a file found there could only come from this run.
TEST(Validity, ARefusedConversionWritesNoDeviationsFile) {
    ScratchFolder scratch;
    const std::string sdOut = scratch.Path("sd.txt");
    const Outcome refused =
        RunCli({"cov2corr", "--cov", Fixture("r-cov-corr-mixed.txt"), "--sd-out", sdOut});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_FALSE(std::filesystem::exists(sdOut));
}

// Every cell here is plausible by itself and only the matrix as a whole is impossible. Scaling by
// the deviations is still well defined, so no --force is needed. Eight deviations go in, one for
// each variable.
TEST(Validity, AMatrixThatIsOnlyNotPositiveDefiniteConvertsWithANote) {
    const Outcome outcome =
        RunCli({"corr2cov", "--corr", Fixture("r-pairwise-corr.csv"), "--sd", "-"},
               "1\n2\n3\n4\n5\n6\n7\n8\n");
    EXPECT_EQ(outcome.code, kExitSuccess) << outcome.err;
    // The text stops after the minus sign: the test requires a negative eigenvalue without fixing
    // its digits.
    EXPECT_TRUE(Holds(outcome.err, "note: \"" + Fixture("r-pairwise-corr.csv") +
                                       "\" (--corr): not positive definite (smallest "
                                       "eigenvalue -"))
        << outcome.err;
}

TEST(Check, ReportsAValidMatrixAndExitsZero) {
    const Outcome outcome =
        RunCli({"check", "--corr", "-"}, "1.00 0.95 0.89\n0.95 1.00 0.95\n0.89 0.95 1.00\n");
    EXPECT_EQ(outcome.code, kExitSuccess) << outcome.err;
    // The eigenvalues are 0.0297, 1 - 0.89 = 0.11 and 2.86, which add up to 3, the sum of the
    // diagonal. The condition number is the largest over the smallest, 2.8603 / 0.02972 = 96.2.
    for (const char* line :
         {"matrix:              3 by 3 correlation matrix", "symmetric:           yes",
          "diagonal:            all 1", "off the diagonal:    from 0.89 to 0.95",
          "smallest eigenvalue: 0.0297", "largest eigenvalue:  2.86", "condition number:    96.2",
          "positive definite:   yes", "valid:               yes, positive definite"}) {
        EXPECT_TRUE(Holds(outcome.out, line)) << line << "\n" << outcome.out;
    }
}

TEST(Check, ReportsWhatIsWrongAndExitsOne) {
    // Unlike a refused conversion, a check that finds faults still writes its whole report to
    // standard output; only the exit code tells a script that the matrix is bad.
    const Outcome pairwise = RunCli({"check", "--corr", Fixture("r-pairwise-corr.csv")});
    EXPECT_EQ(pairwise.code, kExitRefused);
    EXPECT_TRUE(Holds(pairwise.out, "positive definite:   no, indefinite")) << pairwise.out;
    EXPECT_TRUE(Holds(pairwise.out, "valid:               no")) << pairwise.out;

    // With p-values in one triangle there is no single symmetric matrix whose eigenvalues could be
    // judged, so the report has to say so instead of giving a verdict on definiteness.
    const Outcome pValues = RunCli({"check", "--corr", Fixture("r-corr-p-upper.csv")});
    EXPECT_EQ(pValues.code, kExitRefused);
    EXPECT_TRUE(Holds(pValues.out, "symmetric:           no")) << pValues.out;
    EXPECT_TRUE(Holds(pValues.out, "not judged: the matrix is not symmetric")) << pValues.out;

    // Two faults at once, a diagonal that is not 1 and a deviation of 0: both must be reported, so
    // check may not stop at the first. The deviations come without labels, and the name Stress is
    // taken from the matrix.
    const Outcome deviations =
        RunCli({"check", "--corr", Fixture("r-corr-sd-diagonal.txt"), "--sd", "-"}, "1\n0\n2\n3\n");
    EXPECT_EQ(deviations.code, kExitRefused);
    EXPECT_TRUE(Holds(deviations.out, "diagonal:            from 3.93 to 16.54")) << deviations.out;
    EXPECT_TRUE(Holds(deviations.out, "standard deviation 2 (Stress) is 0")) << deviations.out;

    const Outcome nan = RunCli({"check", "--cov", "-"}, "4 nan\nnan 9\n");
    EXPECT_EQ(nan.code, kExitRefused);
    EXPECT_TRUE(Holds(nan.out, "row 1, column 2 holds nan")) << nan.out;
}

TEST(Check, NeedsExactlyOneMatrix) {
    EXPECT_EQ(RunCli({"check"}).code, kExitFailure);
    EXPECT_EQ(RunCli({"check", "--corr", "a.txt", "--cov", "b.txt"}).code, kExitFailure);
    // Deviations go with --corr only: a covariance matrix already carries its own, as the square
    // roots of its diagonal.
    EXPECT_EQ(RunCli({"check", "--cov", "a.txt", "--sd", "b.txt"}).code, kExitFailure);
}

TEST(Check, JudgesACovarianceMatrixByItsCorrelationsWhateverTheUnits) {
    // An income (variance 2.5e9) and a proportion (0.0025), r = 0.15: valid.
    const Outcome income = RunCli({"check", "--cov", "-"}, "2500000000 375\n375 0.0025\n");
    EXPECT_EQ(income.code, kExitSuccess) << income.out;
    for (const char* line : {"eigenvalues of:      its correlations", "smallest eigenvalue: 0.85",
                             "largest eigenvalue:  1.15", "condition number:    1.35"}) {
        EXPECT_TRUE(Holds(income.out, line)) << line << "\n" << income.out;
    }
    // Correlations 0.9, 0.9 and 0.1 in units of a millionth, beside a variance of a million.
    const std::string tiny = "0.000001 0.0000009 0.0000001 0\n0.0000009 0.000001 0.0000009 0\n"
                             "0.0000001 0.0000009 0.000001 0\n0 0 0 1000000\n";
    // The first three variables give (2.1 - sqrt(0.01 + 8 * 0.81)) / 2 = -0.224 as the smallest
    // eigenvalue of the correlations. In raw units that is about -2e-7 beside 1e6, small enough to
    // pass for rounding error, so judging the covariances directly could miss it.
    const Outcome check = RunCli({"check", "--cov", "-"}, tiny);
    EXPECT_EQ(check.code, kExitRefused);
    EXPECT_TRUE(Holds(check.out, "smallest eigenvalue: -0.224")) << check.out;
    EXPECT_TRUE(Holds(check.out, "positive definite:   no, indefinite")) << check.out;
    // The same matrix converts without --force, and the note must quote the eigenvalue that check
    // reports.
    const Outcome converted = RunCli({"cov2corr", "--cov", "-"}, tiny);
    EXPECT_EQ(converted.code, kExitSuccess);
    EXPECT_TRUE(Holds(converted.err, "not positive definite (smallest eigenvalue of its "
                                     "correlations -0.224)"))
        << converted.err;
}

TEST(Check, ReportsTheConditionNumberOfAnIndefiniteMatrixAndNoSymmetryOfNan) {
    // The eigenvalues are about -0.244, -0.0029, 1.95 and 2.30. The condition number divides the
    // largest magnitude by the smallest, 2.2985 / 0.002925 = 786; dividing by the lowest
    // eigenvalue, -0.244, would give a harmless-looking 9.4 with a minus sign.
    const Outcome indefinite =
        RunCli({"check", "--corr", "-"}, "1 -.9 -.6 .3\n-.9 1 .1 -.7\n-.6 .1 1 .9\n.3 -.7 .9 1\n");
    EXPECT_TRUE(Holds(indefinite.out, "condition number:    786")) << indefinite.out;
    const Outcome nan = RunCli({"check", "--corr", "-"}, "1 nan\nnan 1\n");
    EXPECT_TRUE(Holds(nan.out, "symmetric:           not judged: the matrix holds nan or inf"))
        << nan.out;
    // Both diagonal values miss 1 by about 1e-7, the size of single-precision rounding, and must
    // still count as 1.
    const Outcome single = RunCli({"check", "--corr", "-"}, "1.0000001 .5\n.5 0.99999988\n");
    EXPECT_EQ(single.code, kExitSuccess) << single.out;
}

TEST(Check, APairWithinItsPrintingIsSymmetricAndConvertsAsItsMean) {
    // Only the pair .31 and .30 disagrees, by one unit of the last digit printed, which rounding
    // can explain. The conversion below must use its mean, 0.305.
    const std::string table = "1 .31 .20\n.30 1 .40\n.20 .40 1\n";
    const Outcome check = RunCli({"check", "--corr", "-"}, table);
    EXPECT_EQ(check.code, kExitSuccess) << check.out;
    EXPECT_TRUE(Holds(check.out, "symmetric:           yes, within the digits printed (1 pair "
                                 "differs, by 0.01; conversions take each such pair's mean)"))
        << check.out;
    const Outcome converted = RunCli({"corr2cov", "--corr", "-", "--sd", "-", "--dim", "3"}, table);
    EXPECT_EQ(converted.code, kExitFailure); // standard input feeds one of the two
    ScratchFolder scratch;
    const std::string deviations = scratch.Path("sd.txt");
    {
        // The stream lives in its own block so that the file is flushed and closed before the next
        // command reads it.
        std::ofstream file(deviations);
        file << "1\n2\n3\n";
    }
    const Outcome covariance = RunCli({"corr2cov", "--corr", "-", "--sd", deviations}, table);
    ASSERT_EQ(covariance.code, kExitSuccess) << covariance.err;
    // With deviations 1 and 2 the mean gives 0.305 * 1 * 2 = 0.61. Using .31 would give 0.62 and
    // .30 would give 0.60, so these two checks tell which value was taken.
    EXPECT_TRUE(Holds(covariance.out, "0.61   4.00")) << covariance.out;
    EXPECT_FALSE(Holds(covariance.out, "0.62")) << covariance.out;
    EXPECT_TRUE(Holds(covariance.err, "was taken as its mean")) << covariance.err;
    // Both triangles were written from the same mean, so the result has to be accepted when it is
    // read back.
    const Outcome back = RunCli({"cov2corr", "--cov", "-"}, covariance.out);
    EXPECT_EQ(back.code, kExitSuccess) << back.err;
}

// The largest difference between two n by n tables, CSV with labels.
double LargestDifference(const std::string& ours, const std::string& theirs, std::size_t n) {
    const zenthra::TableReading a = ReadCsv(ours, n);
    const zenthra::TableReading b = ReadCsv(theirs, n);
    // Values are compared by position, which means something only if both tables list the same
    // variables in the same order.
    EXPECT_EQ(a.columnLabels, b.columnLabels);
    double largest = 0.0;
    for (std::size_t i = 0; i < n * n; ++i) {
        largest = std::max(largest, std::abs(a.matrix.values[i] - b.matrix.values[i]));
    }
    return largest;
}

TEST(Nearest, RepairsCorrelationsAndCovariancesAsRDoes) {
    for (const auto& [option, input, expected] :
         {std::tuple{"--corr", "r-pairwise-corr.csv", "r-pairwise-corr-nearpd.csv"},
          std::tuple{"--cov", "r-pairwise-cov.csv", "r-pairwise-cov-nearest.csv"}}) {
        // CSV output lets ReadCsv read the program's table and R's stored one with the same
        // options.
        const Outcome outcome = RunCli({"nearest", option, Fixture(input), "--format", "csv"});
        ASSERT_EQ(outcome.code, kExitSuccess) << outcome.err;
        // Both programs stop iterating once they are close enough, so the results agree to a
        // tolerance and not digit for digit.
        EXPECT_LE(LargestDifference(outcome.out, ScratchFolder::Read(Fixture(expected)), 8), 1e-6);
        EXPECT_TRUE(Holds(outcome.err, "iterations; the largest change of any value is "))
            << outcome.err;
        // What it writes is a valid matrix, as check reads it.
        const Outcome check = RunCli({"check", option, "-"}, outcome.out);
        EXPECT_EQ(check.code, kExitSuccess) << check.out;
    }
}

TEST(Nearest, KeepsTheMinimumEigenvalueAsked) {
    const Outcome outcome =
        RunCli({"nearest", "--corr", Fixture("r-pairwise-corr.csv"), "--min-eigenvalue", "0.01"});
    ASSERT_EQ(outcome.code, kExitSuccess) << outcome.err;
    const Outcome check = RunCli({"check", "--corr", "-"}, outcome.out);
    // The line end belongs to the searched text: without it, 0.01 would also match 0.0123 or any
    // other value that starts the same way.
    EXPECT_TRUE(
        Holds(check.out, std::string("smallest eigenvalue: 0.01") + zenthra::cli::kPlatformLineEnd))
        << check.out;
}

TEST(Nearest, RefusesWhatItCannotRepairAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        const char* says;
    };
    // The first four rows are faults of the matrix, the last two of an option's value, and the
    // exit codes differ accordingly. The row with 1e50 passes --force and is refused all the same,
    // so forcing has a limit. A minimum of 1 cannot be asked for: the eigenvalues of a correlation
    // matrix average 1, so only the identity matrix reaches it. "0,1" must be answered with a hint
    // about the decimal point.
    for (const Case& c : {
             Case{{"nearest", "--corr", "-"}, "1 nan\nnan 1\n", kExitRefused, "holds nan"},
             Case{{"nearest", "--cov", "-"}, "4 1\n1 0\n", kExitRefused, "variances above 0"},
             Case{
                 {"nearest", "--corr", Fixture("r-corr-p-upper.csv")}, "", kExitRefused, "--force"},
             Case{{"nearest", "--cov", "-", "--force"},
                  "1 1e50 0.5\n1e50 1 0.3\n0.5 0.3 1\n",
                  kExitRefused,
                  "row 1, column 2 holds 1e+50, so far beyond any correlation"},
             Case{{"nearest", "--corr", "-", "--min-eigenvalue", "1"},
                  "1 .5\n.5 1\n",
                  kExitFailure,
                  "--min-eigenvalue takes a number from 0 up to"},
             Case{{"nearest", "--corr", "-", "--min-eigenvalue", "0,1"},
                  "1 .5\n.5 1\n",
                  kExitFailure,
                  "written with a point"},
         }) {
        const Outcome outcome = RunCli(c.args, c.input);
        EXPECT_EQ(outcome.code, c.code) << c.says;
        // Checked for the bad options as well as the bad matrices: no failing row may leave output
        // behind.
        EXPECT_EQ(outcome.out, "") << c.says;
        EXPECT_TRUE(Holds(outcome.err, c.says)) << outcome.err;
    }
}

TEST(Nearest, RepairsWhatAlternatingProjectionsDoNotSettle) {
    // Pairwise correlations of 40 cases with 40% missing: nearPD's defaults give up after 100.
    const Outcome outcome =
        RunCli({"nearest", "--corr", kNearestFolder + "/unconverged100-input.txt"});
    ASSERT_EQ(outcome.code, kExitSuccess) << outcome.err;
    // The note has to name the Newton method, which shows that the repair did not rest on
    // alternating projections alone.
    EXPECT_TRUE(Holds(outcome.err, "Newton iterations")) << outcome.err;
    EXPECT_EQ(RunCli({"check", "--corr", "-"}, outcome.out).code, kExitSuccess);
}

TEST(Nearest, FloorsAMinimumOfZeroAsTheDefaultIsFloored) {
    const Outcome outcome =
        RunCli({"nearest", "--corr", "-", "--min-eigenvalue", "0"}, "1 .9 .1\n.9 1 .9\n.1 .9 1\n");
    ASSERT_EQ(outcome.code, kExitSuccess) << outcome.err;
    const Outcome check = RunCli({"check", "--corr", "-"}, outcome.out);
    // This input has a smallest eigenvalue of -0.224. Raising it to exactly the 0 asked for would
    // leave a singular matrix, which is not positive definite, so a small positive floor must
    // apply for check to answer yes.
    EXPECT_EQ(check.code, kExitSuccess) << check.out;
    EXPECT_TRUE(Holds(check.out, "positive definite:   yes")) << check.out;
}

TEST(Nearest, WritesAValidMatrixUnchangedAndSaysSo) {
    const std::string valid = "1 .45 .32\n.45 1 .51\n.32 .51 1\n";
    const Outcome outcome = RunCli({"nearest", "--corr", "-", "--min-eigenvalue", "0.1"}, valid);
    ASSERT_EQ(outcome.code, kExitSuccess) << outcome.err;
    EXPECT_TRUE(Holds(outcome.out, "0.45")) << outcome.out;
    // A value such as 0.4499999 would mean that the matrix had been rebuilt from its eigenvalues
    // instead of being passed through.
    EXPECT_FALSE(Holds(outcome.out, "0.4499999")) << outcome.out;
    EXPECT_TRUE(Holds(outcome.err, "the matrix is already a valid correlation matrix, with every "
                                   "eigenvalue at least 0.1: written unchanged"))
        << outcome.err;
    const Outcome covariance =
        RunCli({"nearest", "--cov", "-"}, "29.4849 19.4475\n19.4475 14.2129\n");
    // Compared whole, so a changed digit, column gap or line end would show. The input is valid:
    // its deviations are 5.43 and 3.77, and 19.4475 / (5.43 * 3.77) is about 0.95.
    EXPECT_EQ(covariance.out, std::string("29.4849   19.4475") + zenthra::cli::kPlatformLineEnd +
                                  "19.4475   14.2129" + zenthra::cli::kPlatformLineEnd);
    EXPECT_TRUE(Holds(covariance.err, "written unchanged")) << covariance.err;
}

TEST(Nearest, HelpSaysEveryDigit) {
    // Rounding alone can make a matrix indefinite, as the next test shows, so the help must
    // promise every digit and not four decimals.
    const Outcome help = RunCli({"nearest", "--help"});
    EXPECT_FALSE(Holds(help.out, "four decimals, labels")) << help.out;
    EXPECT_TRUE(Holds(help.out, "every digit in each")) << help.out;
}

TEST(Nearest, WithinRoundingSaysWhetherOnlyTheRoundingMadeATableInvalid) {
    const std::string rounded = kNearestFolder + "/rounded-input.txt";
    const Outcome within = RunCli({"nearest", "--corr", rounded, "--within-rounding"});
    ASSERT_EQ(within.code, kExitSuccess) << within.err;
    EXPECT_TRUE(Holds(within.err, "note: only rounding: a valid correlation matrix rounds to every "
                                  "value printed"))
        << within.err;
    const zenthra::TableReading written =
        zenthra::ReadTable(within.out, 12, zenthra::TableKind::Correlation, {});
    const zenthra::TableReading printed =
        zenthra::ReadTable(ScratchFolder::Read(rounded), 12, zenthra::TableKind::Correlation, {});
    for (std::size_t i = 0; i < 144; ++i) {
        // Each value written must round back to the one printed: 0.6349 becomes 63.49, then 63,
        // then 0.63. Exact comparison works because a whole number divided by 100 gives the same
        // double as reading the two-decimal text.
        EXPECT_EQ(std::round(written.matrix.values[i] * 100.0) / 100.0, printed.matrix.values[i])
            << i;
    }
    EXPECT_EQ(RunCli({"check", "--corr", "-"}, within.out).code, kExitSuccess);

    // One wrong entry is too much for rounding to explain. That is a finding, not a failure: the
    // command still succeeds, writes the nearest matrix and names the cell to look at first.
    const Outcome beyond =
        RunCli({"nearest", "--corr", kNearestFolder + "/mistyped-input.txt", "--within-rounding"});
    ASSERT_EQ(beyond.code, kExitSuccess) << beyond.err;
    EXPECT_TRUE(Holds(beyond.err, "note: not only rounding: no positive definite correlation "
                                  "matrix rounds to the values printed. The values whose change "
                                  "restores definiteness most (likely typing or printing errors): "
                                  "row 6, column 8 holds 0.63 (0.356 alone would restore it most)"))
        << beyond.err;
    EXPECT_TRUE(Holds(beyond.err, "Written: the nearest correlation matrix.")) << beyond.err;
    // The repaired table must pass check even though the input could not be explained by rounding.
    EXPECT_EQ(RunCli({"check", "--corr", "-"}, beyond.out).code, kExitSuccess);

    // The likely mistyped values quoted as printed, trailing zeros and decimal comma kept.
    for (const auto& [table, quoted] :
         {std::pair{"1 .90 .10\n.90 1 .90\n.10 .90 1\n", "row 1, column 3 holds 0.10 "},
          std::pair{"1 0,90 0,10\n0,90 1 0,90\n0,10 0,90 1\n", "row 1, column 3 holds 0,10 "}}) {
        // With 0.90 for the other two pairs, the third correlation must lie between 0.81 - 0.19 =
        // 0.62 and 1, so 0.10 is far outside and the one to suspect. Printing the parsed number
        // would give 0.1; the message has to keep the table's two decimals and its comma.
        const Outcome mistyped = RunCli({"nearest", "--corr", "-", "--within-rounding"}, table);
        ASSERT_EQ(mistyped.code, kExitSuccess) << mistyped.err;
        EXPECT_TRUE(Holds(mistyped.err, quoted)) << mistyped.err;
    }
}

} // namespace
