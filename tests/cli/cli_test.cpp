// zenthra-cli run in-process, with its streams and a scratch folder of input files.
#include "cli.h"
#include "output_format.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/result_text.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zenthra::cli::kExitFailure;
using zenthra::cli::kExitRefused;
using zenthra::cli::kExitSuccess;

// The line end the program writes on this platform, as a std::string so that expected texts can be
// joined with +. It stands above the constants built by Lines because constants of one file are
// initialized in order; below them it would still be empty when they use it.
const std::string kEol = zenthra::cli::kPlatformLineEnd;

// The help text's examples.
const std::string kExample1Cov = "1.00    0.30    0.65\r\n0.30    2.00    1.15\r\n"
                                 "0.65    1.15    0.90\r\n";
// The covariances that kExample2Corr and kExample2Sd give, so one example serves both directions:
// 5.43 x 5.43 = 29.4849 on the diagonal and 0.95 x 5.43 x 3.77 = 19.4475 beside it.
const std::string kExample2Cov = "29.4849   19.4475   14.4014\r\n19.4475   14.2129   10.6729\r\n"
                                 "14.4014   10.6729    8.8804\r\n";
const std::string kExample2Corr = "1.00 0.95 0.89\n0.95 1.00 0.95\n0.89 0.95 1.00\n";
const std::string kExample2Sd = "5.43\n3.77\n2.98\n";

// Ends each line, the last one too, so a comparison with it also checks that the output closes
// with a line end.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + kEol;
    }
    return text;
}

const std::string kExample1CorrOut =
    Lines({"1.0000   0.2121   0.6852", "0.2121   1.0000   0.8572", "0.6852   0.8572   1.0000"});
// Columns are aligned on the right, three spaces apart, which is why 8.8804 has four spaces before
// it under 10.6729.
const std::string kExample2CovOut = Lines(
    {"29.4849   19.4475   14.4014", "19.4475   14.2129   10.6729", "14.4014   10.6729    8.8804"});

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Gives each test its own scratch folder, as gtest builds a new fixture object per test. File
// writes an input and returns its path; Path names a file without making it, for outputs and for
// files that should be missing.
class CliTest : public testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes) const {
        return scratch_.File(name, bytes);
    }
    std::string Path(const std::string& name) const { return scratch_.Path(name); }
    static std::string Read(const std::string& path) { return ScratchFolder::Read(path); }

    // Calls the program's Run with string streams in place of the standard ones, so `input` is
    // what a file named "-" reads. String streams translate no line ends: what a test compares is
    // exactly what the program wrote.
    static Outcome Run(std::vector<std::string> args, const std::string& input = "") {
        // The program's name goes first, as in argv, and the tests list just what a user types
        // after it.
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

private:
    ScratchFolder scratch_;
};

TEST_F(CliTest, ConvertsTheHelpExamplesInBothDirections) {
    const Outcome toCorr = Run({"cov2corr", "--cov", File("cov.txt", kExample1Cov)});
    EXPECT_EQ(toCorr.code, kExitSuccess);
    EXPECT_EQ(toCorr.out, kExample1CorrOut);
    EXPECT_EQ(toCorr.err, "");

    // The dimension is given here and left out above, so both ways of settling the size are
    // covered.
    const Outcome toCov = Run({"corr2cov", "--corr", File("corr.txt", kExample2Corr), "--sd",
                               File("sd.txt", kExample2Sd), "--dim", "3"});
    EXPECT_EQ(toCov.code, kExitSuccess);
    EXPECT_EQ(toCov.out, kExample2CovOut);
    EXPECT_EQ(toCov.err, "");
}

TEST_F(CliTest, ReadsStandardInputForTheFileNamedDash) {
    const Outcome cov = Run({"cov2corr", "--cov", "-"}, kExample1Cov);
    EXPECT_EQ(cov.code, kExitSuccess);
    EXPECT_EQ(cov.out, kExample1CorrOut);

    // Here it is the deviations that come from standard input, while the matrix comes from a file.
    const Outcome sd =
        Run({"corr2cov", "--corr", File("corr.txt", kExample2Corr), "--sd", "-"}, kExample2Sd);
    EXPECT_EQ(sd.code, kExitSuccess);
    EXPECT_EQ(sd.out, kExample2CovOut);
}

TEST_F(CliTest, ReadsEveryLineEndAByteOrderMarkAndTriangles) {
    // One covariance matrix written six ways. The key is both the file's name and the label of a
    // failure. The lower triangle has rows of 1, 2 and 3 values and the upper one rows of 3, 2 and
    // 1, with tabs where the left-hand cells are blank.
    const std::map<std::string, std::string> files = {
        {"crlf", kExample1Cov},
        {"lf", "1.00 0.30 0.65\n0.30 2.00 1.15\n0.65 1.15 0.90\n"},
        {"cr-no-final-end", "1.00 0.30 0.65\r0.30 2.00 1.15\r0.65 1.15 0.90"},
        {"bom", "\xEF\xBB\xBF" + kExample1Cov},
        {"lower", "1.00\r\n0.30 2.00\r\n0.65 1.15 0.90\r\n"},
        {"upper-tabs", "1.00\t0.30\t0.65\n\t2.00\t1.15\n\t\t0.90\n"},
    };
    for (const auto& [name, text] : files) {
        const Outcome outcome = Run({"cov2corr", "--cov", File(name, text)});
        EXPECT_EQ(outcome.code, kExitSuccess) << name << ": " << outcome.err;
        // The same text is expected from each file: neither the line ends nor the shape of the
        // input may show in the result.
        EXPECT_EQ(outcome.out, kExample1CorrOut) << name;
    }
}

TEST_F(CliTest, StandardDeviationsOutGiveTheCovarianceMatrixBack) {
    const std::string sdPath = Path("sd.txt");
    const Outcome toCorr =
        Run({"cov2corr", "--cov", File("cov.txt", kExample2Cov), "--sd-out", sdPath});
    // ASSERT rather than EXPECT, since the way back below needs both the output and the deviations
    // file of this run.
    ASSERT_EQ(toCorr.code, kExitSuccess) << toCorr.err;
    EXPECT_EQ(Read(sdPath), Lines({"5.43", "3.77", "2.98"}));

    const Outcome back = Run({"corr2cov", "--corr", File("corr.txt", toCorr.out), "--sd", sdPath});
    EXPECT_EQ(back.code, kExitSuccess) << back.err;
    // The way back meets the original to the fourth decimal because the correlations, 0.95 and
    // 0.89, and the deviations lose nothing when printed.
    EXPECT_EQ(back.out, kExample2CovOut);
}

TEST_F(CliTest, DimensionTextFollowsTheWindowsRulesUpToAThousand) {
    const std::string cov = File("cov.txt", "4 3\n3 9\n");
    // A fraction is cut off, not rounded: 2.9 counts as 2, which fits the 2 by 2 file. The
    // correlation is 3 / (2 x 3) = 0.5.
    EXPECT_EQ(Run({"cov2corr", "--cov", cov, "--dim", "2.9"}).out,
              Lines({"1.0   0.5", "0.5   1.0"}));
    EXPECT_EQ(Run({"cov2corr", "--cov", cov, "--dim", " 2 "}).code, kExitSuccess);
    // What is no dimension is a usage error, and says what a dimension is.
    for (const std::string dim : {"abc", "1", "1001", "1000.5", "", "inf"}) {
        // 1000.5 is refused although cutting its fraction would give 1000, so the upper limit
        // holds for the number as typed. 1 and 1001 lie just outside the range.
        const Outcome outcome = Run({"cov2corr", "--cov", cov, "--dim", dim});
        EXPECT_EQ(outcome.code, kExitFailure) << '"' << dim << '"';
        EXPECT_EQ(outcome.err, "zenthra-cli: --dim \"" + dim +
                                   "\": give the number of variables, a whole number from 2 to "
                                   "1000." +
                                   kEol);
        EXPECT_EQ(outcome.out, "");
    }
    // Beyond the window's 100, a dimension the file does not fill is refused as such.
    EXPECT_EQ(Run({"cov2corr", "--cov", cov, "--dim", "101"}).err,
              "zenthra-cli: \"" + cov +
                  "\" (--cov) holds 2 rows of 2 values, but a 101 by 101 matrix was expected "
                  "(--dim 101)." +
                  kEol);
}

// Each refusal says on standard error what the files hold against what was expected, never the
// window's sentences about its boxes, and writes nothing on standard output.
TEST_F(CliTest, RefusedRequestsSayWhatTheFilesHoldAndExitOne) {
    const std::string corr = File("corr.txt", kExample2Corr);
    // One deviation more than kExample2Corr has variables. With --dim 4 the deviations fit, so the
    // message has to be about the matrix.
    const std::string sd4 = File("sd4.txt", "5.43\n3.77\n2.98\n1.5\n");
    // Path in a message names the file that File wrote in the same entry's arguments. The commands
    // are well formed; it is the size or shape of what the files hold that does not suit the
    // request.
    const struct {
        std::vector<std::string> args;
        std::string message; // after "zenthra-cli: "
    } cases[] = {
        {{"cov2corr", "--cov", File("one-row.txt", "4 3\n")},
         "\"" + Path("one-row.txt") +
             "\" (--cov) holds 1 row of values; a matrix has at least 2 variables."},
        {{"cov2corr", "--cov", File("empty.txt", "")},
         "\"" + Path("empty.txt") +
             "\" (--cov) holds 0 rows of values; a matrix has at least 2 variables."},
        {{"cov2corr", "--cov", File("short.txt", "4"), "--dim", "2"},
         "\"" + Path("short.txt") + "\" (--cov) holds nothing to read."},
        {{"cov2corr", "--cov", File("wide.txt", "1 2 3\n4 5 6\n")},
         "\"" + Path("wide.txt") +
             "\" (--cov) holds 2 rows of 3 values: a matrix has as many values in each row as "
             "it has rows."},
        {{"corr2cov", "--corr", corr, "--sd", corr},
         "\"" + corr +
             "\" (--sd) holds 3 rows of 3 values, but 3 standard deviations were expected (one "
             "per line, or all on one line), one for each variable of \"" +
             corr + "\" (--corr)."},
        {{"corr2cov", "--corr", corr, "--sd", File("sd-one-line.txt", "5.43 3.77 2.98 1.5\n")},
         "\"" + Path("sd-one-line.txt") +
             "\" (--sd) holds 1 row of 4 values, but 3 standard deviations were expected (one "
             "per line, or all on one line), one for each variable of \"" +
             corr + "\" (--corr)."},
        {{"corr2cov", "--corr", corr, "--sd", File("sd-empty.txt", "")},
         "\"" + Path("sd-empty.txt") + "\" (--sd) holds nothing to read."},
        {{"corr2cov", "--corr", corr, "--sd", sd4, "--dim", "4"},
         "\"" + corr +
             "\" (--corr) holds 3 rows of 3 values, but a 4 by 4 matrix was expected (--dim "
             "4)."},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.args);
        // A refused request has its own exit code, apart from the one for usage errors and
        // unreadable input. The third argument, the path of the first file, labels a failure.
        EXPECT_EQ(outcome.code, kExitRefused) << c.args[2];
        EXPECT_EQ(outcome.err, "zenthra-cli: " + c.message + kEol) << c.args[2];
        EXPECT_EQ(outcome.out, "") << c.args[2];
    }
    // A file of more rows than any matrix the command line takes says so.
    std::string rows;
    // Each row has just two values, so it is the count of rows, 1500, that passes the limit of
    // 1000.
    for (int i = 0; i < 1500; ++i) {
        rows += "1 2\n";
    }
    EXPECT_EQ(Run({"cov2corr", "--cov", File("tall.txt", rows)}).err,
              "zenthra-cli: \"" + Path("tall.txt") +
                  "\" (--cov) holds 1500 rows of values; at most 1000 variables are read." + kEol);
}

// A zero variance gives nan, as in the window; a script hears of it on standard error.
// What was set aside is said also when the files are refused: it often tells why.
TEST_F(CliTest, ARefusalSaysHowTheFilesWereRead) {
    // The labelled matrix has two variables and the deviations file three values, so the sizes
    // clash after both were read.
    const Outcome outcome =
        Run({"corr2cov", "--corr", File("labelled.txt", "\ta\tb\na\t1\t.5\nb\t.5\t1\n"), "--sd",
             File("sd3.txt", "variable SD\na 2\nb 3\nc 4\n")});
    EXPECT_EQ(outcome.code, kExitRefused);
    // The note and the refusal both go to standard error, so each is looked for as a part of the
    // text.
    EXPECT_NE(outcome.err.find("\"" + Path("sd3.txt") +
                               "\" (--sd) was read as printed: labels set aside."),
              std::string::npos)
        << outcome.err;
    // One value per row is counted, not two cells: the names a, b and c were set aside before the
    // sizes were compared.
    EXPECT_NE(outcome.err.find("holds 3 rows of 1 value, but 2 standard deviations were expected"),
              std::string::npos)
        << outcome.err;
}

// A header of a name more than the rows have values: no size reads it, and the reader's own
// reason is the message (not "3 rows of 3 values", which would seem to be no fault at all).
TEST_F(CliTest, AHeaderOfMoreNamesThanValuesIsRefusedForThat) {
    // Four names head rows that hold three values each beside their own name. Without the header
    // the rows would be a sound 3 by 3 matrix.
    const std::string table = File("wide.txt", "A B C D\nA 1 .5 .3\nB .5 1 .2\nC .3 .2 1\n");
    // Both subcommands must give the same reason, whether they read the matrix alone or with
    // deviations. The element type is spelled out because the loop cannot deduce it from nested
    // braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "--corr", table},
          std::vector<std::string>{"corr2cov", "--corr", table, "--sd", File("sd.txt", "1 2 3")}}) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.code, kExitRefused);
        EXPECT_NE(outcome.err.find("The header names 4 variables, but the rows hold 3 values."),
                  std::string::npos)
            << outcome.err;
    }
}

// A header whose names are not the rows' names the output by the rows', and says so.
TEST_F(CliTest, AHeaderThatNamesOtherVariablesThanTheRowsIsNoted) {
    // CSV output is asked for because it prints the names, which shows whose were taken.
    const Outcome outcome =
        Run({"cov2corr", "--cov", File("cov.txt", "X Y Z\nA 4 1 1\nB 1 9 1\nC 1 1 16\n"),
             "--format", "csv"});
    EXPECT_EQ(outcome.code, kExitSuccess) << outcome.err;
    // Cut at the first \r or \n, so the check of the heading line holds for either platform's line
    // end.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find_first_of("\r\n")), ",A,B,C");
    EXPECT_NE(outcome.err.find("the header names X, Y, Z, the rows A, B, C: the rows' names were "
                               "taken."),
              std::string::npos)
        << outcome.err;
}

// A covariance beside a variance of zero is no covariance matrix: refused, naming the cell; under
// --force it converts to nan and inf, as in the window, and a script hears of it.
TEST_F(CliTest, ACovarianceOfAConstantIsRefusedAndUnderForceShowsNanWithANote) {
    // Variable 1 has variance 0 and yet a covariance of 1 with variable 2, which no data can give.
    const std::string zero = File("zero.txt", "0 1\n1 4\n");
    const Outcome refused = Run({"cov2corr", "--cov", zero});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_EQ(refused.out, "");
    // The message counts rows, columns and variables from 1.
    EXPECT_NE(refused.err.find("row 1, column 2 holds 1, but variable 1 has no variance"),
              std::string::npos)
        << refused.err;
    const Outcome outcome = Run({"cov2corr", "--cov", zero, "--force"});
    EXPECT_EQ(outcome.code, kExitSuccess);
    // The cell off the diagonal is 1 / sqrt(0 x 4), a division by zero that gives inf. The
    // diagonal is shown as 1, even for the variable without variance.
    EXPECT_EQ(outcome.out, Lines({"  1   inf", "inf     1"})); // symmetric, as the input is
    EXPECT_NE(outcome.err.find("zenthra-cli: note: the result holds nan or inf values"),
              std::string::npos);
}

// What Windows PowerShell 5.1 writes with `>` and Excel saves as "Unicode Text": UTF-16 with its
// byte-order mark, in either byte order, reads as the text it holds.
TEST_F(CliTest, Utf16WithItsByteOrderMarkReadsAsText) {
    // Puts the byte-order mark first and then two bytes for each character, one of them zero: "4"
    // becomes 34 00, or 00 34 with the high byte first. This holds for ASCII text alone.
    const auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : ascii) {
            // Braces make a string of exactly two characters; from a C string the zero byte would
            // end it.
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    for (const bool bigEndian : {false, true}) {
        const Outcome outcome =
            Run({"cov2corr", "--cov", File("utf16.txt", utf16("4 3\r\n3 9\r\n", bigEndian))});
        EXPECT_EQ(outcome.code, kExitSuccess) << outcome.err;
        // The covariances 4, 3 and 9 give 3 / (2 x 3) = 0.5 in both byte orders.
        EXPECT_EQ(outcome.out, Lines({"1.0   0.5", "0.5   1.0"}));
    }
}

TEST_F(CliTest, UnreadableInputAndUsageErrorsExitTwoWithOneLineSayingWhere) {
    const std::string cov = File("cov.txt", kExample1Cov);
    const std::string corr = File("corr.txt", kExample2Corr);
    // The UTF-16 entries give their length, 8 and 6 bytes, since a string made from the literal
    // alone would stop at its first zero byte. Their literals are split so that the digit after an
    // escape is not taken into it. Path("") is the scratch folder itself, the case of a folder
    // given as a file.
    const struct {
        std::vector<std::string> args;
        std::string expected; // a part of the one line on standard error
    } cases[] = {
        {{"cov2corr", "--cov", File("word.txt", "1 2\nabc 3\n")},
         "word.txt\" (--cov): Row 2, value 1: \"abc\" is not a number."},
        {{"corr2cov", "--corr", corr, "--sd", File("sd.txt", "5.43\n3,77\n2.98\n")},
         "sd.txt\" (--sd): The text writes numbers two ways: \"5.43\" with a decimal point and "
         "\"3,77\" with a decimal comma."},
        {{"cov2corr", "--cov", File("ragged.txt", "1 2 3\n4\n5 6\n")}, "ragged.txt\" (--cov): Row"},
        {{"cov2corr", "--cov", Path("missing.txt")}, "missing.txt\": there is no such file."},
        {{"cov2corr", "--cov", Path("")}, "it is a folder, not a file."},
        {{"cov2corr", "--cov",
          File("utf16-no-mark.txt", std::string("1\0 \0"
                                                "2\0\n\0",
                                                8))},
         "is UTF-16 text without a byte-order mark; save it as UTF-8"},
        {{"cov2corr", "--cov",
          File("utf16-broken.txt", std::string("\xFF\xFE"
                                               "1\0\x00\xD8",
                                               6))},
         "begins as UTF-16 text but is none"},
        {{"corr2cov", "--corr", "-", "--sd", "-"}, "standard input can feed only one"},
        {{"cov2corr", "--cov", cov, "--sd-out", "-"}, "--sd-out needs a file name"},
        {{"cov2corr", "--cov", cov, "--sd-out", cov}, "names the covariance file itself"},
        {{"cov2corr", "--cov", cov, "--sd-out", Path("no-such-folder/sd.txt")}, "cannot write \""},
        {{"cov2corr"}, "--cov is required"},
        {{"corr2cov", "--corr", corr}, "--sd is required"},
        {{}, "A subcommand is required"},
        {{"invert", "--cov", cov}, "invert"},
        {{"cov2corr", "--cov", cov, "--bogus"}, "--bogus"},
        {{"cov2corr", "--cov", cov, "--dim"}, "--dim"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.args);
        // The expected part labels a failure, as some entries have too few arguments to be told
        // apart by them.
        EXPECT_EQ(outcome.code, kExitFailure) << c.expected;
        EXPECT_EQ(outcome.out, "") << c.expected;
        // rfind from position 0 can match nowhere but at the start, so this asks whether the
        // message begins with the program's name.
        EXPECT_EQ(outcome.err.rfind("zenthra-cli: ", 0), 0U) << outcome.err;
        EXPECT_NE(outcome.err.find(c.expected), std::string::npos) << outcome.err;
        // The first line end must also be the end of the text: the message is one line, and
        // nothing follows it.
        EXPECT_EQ(outcome.err.find(kEol), outcome.err.size() - kEol.size()) << outcome.err;
    }
    // The covariance file is still there after the refused --sd-out.
    EXPECT_EQ(Read(cov), kExample1Cov);
}

TEST_F(CliTest, HelpExplainsBothSubcommandsAndVersionNamesTheRelease) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.code, kExitSuccess);
    // Parts of the help are looked for, not the whole text, so its wording can change while both
    // subcommands, the examples and the exit codes stay explained.
    for (const char* part : {"corr2cov", "cov2corr", "Examples:", "zenthra-cli corr2cov --corr",
                             "zenthra-cli cov2corr --cov", "Exit codes"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const Outcome subcommandHelp = Run({"cov2corr", "--help"});
    EXPECT_EQ(subcommandHelp.code, kExitSuccess);
    EXPECT_NE(subcommandHelp.out.find("--sd-out"), std::string::npos);
    // The option belongs to the other subcommand; its absence here shows that each one's help
    // lists its own options.
    const Outcome otherHelp = Run({"corr2cov", "--help"});
    EXPECT_EQ(otherHelp.out.find("--sd-out"), std::string::npos) << "cov2corr's option only";
    // A second subcommand is a usage error, as any stray argument is.
    const std::string corr = File("corr.txt", "1 .5\n.5 1\n");
    const std::string sd = File("sd.txt", "2\n3\n");
    // Two of the stray words are names of subcommands. They must be refused with the same message
    // as a word that means nothing to the program, and not start a second conversion.
    for (const char* stray : {"cov2corr", "check", "extra"}) {
        const Outcome second = Run({"corr2cov", "--corr", corr, "--sd", sd, stray});
        EXPECT_EQ(second.code, kExitFailure) << stray;
        EXPECT_EQ(second.err, "zenthra-cli: The following argument was not expected: " +
                                  std::string(stray) + " (see \"zenthra-cli --help\")" + kEol);
        EXPECT_EQ(second.out, "");
    }

    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.code, kExitSuccess);
    EXPECT_EQ(version.out, "zenthra-cli 2.0.0" + kEol);
    EXPECT_EQ(version.err, "");
}

TEST_F(CliTest, VeryLargeCovariancesGiveDataOnStandardOutputAndTheWarningOnStandardError) {
    // The deviation 100000 gives a variance of 10000000000, large enough for the warning. The run
    // succeeds all the same.
    const Outcome outcome = Run({"corr2cov", "--corr", File("corr.txt", "1 0\n0 1\n"), "--sd",
                                 File("sd.txt", "100000\n1\n")});
    EXPECT_EQ(outcome.code, kExitSuccess);
    EXPECT_EQ(outcome.out, Lines({"10000000000   0", "          0   1"}));
    // The warning is the whole of standard error and stays out of standard output, so a script can
    // pass the matrix on as it is.
    EXPECT_EQ(outcome.err,
              "zenthra-cli: warning: " + std::string(zenthra::kVeryLargeWarning) + kEol);

    // So the output reads back: the covariance converts to correlations.
    const Outcome back = Run({"cov2corr", "--cov", "-"}, outcome.out);
    EXPECT_EQ(back.code, kExitSuccess) << back.err;
    // The large variance divides out again: 10000000000 / (100000 x 100000) = 1.
    EXPECT_EQ(back.out, Lines({"1   0", "0   1"}));
}

TEST_F(CliTest, PrintedTablesConvertAsThePlainMatrixWithANotePerInput) {
    const Outcome plain =
        Run({"corr2cov", "--corr", File("plain.txt", "1 .45 -.32\n.45 1 .51\n-.32 .51 1\n"), "--sd",
             File("sd.txt", "2\n3\n4\n")});
    // The output of this run is what the printed table is measured against, so nothing below makes
    // sense if it failed.
    ASSERT_EQ(plain.code, kExitSuccess) << plain.err;
    // An APA table: starred lower triangle without its diagonal, a printed minus; the deviations
    // on one line. Without --dim the dimension is the table's, three.
    const Outcome printed =
        Run({"corr2cov", "--corr", File("apa.txt", ".45**\n\xE2\x88\x92.32*\t.51***\n"), "--sd",
             File("sd-line.txt", "2 3 4\n")});
    EXPECT_EQ(printed.code, kExitSuccess) << printed.err;
    // Rows of one and two values are the part below the diagonal of a 3 by 3 matrix: .45 is row 2,
    // -.32 and .51 are row 3. No row ends in 1, which tells this from a triangle of two variables
    // with its diagonal. The three bytes before .32 are the minus sign in UTF-8.
    EXPECT_EQ(printed.out, plain.out);
    // The note lists in one sentence what was done to the table: filled by symmetry, diagonal
    // supplied, stars dropped.
    EXPECT_NE(printed.err.find("apa.txt\" (--corr) was read as printed: a triangle, filled in by "
                               "symmetry; a missing or dashed diagonal taken as 1; significance "
                               "marks dropped;"),
              std::string::npos)
        << printed.err;
    // Each input gets a note of its own under its own path, so the deviations are reported apart
    // from the matrix.
    EXPECT_NE(printed.err.find("sd-line.txt\" (--sd) was read as printed: values on one line"),
              std::string::npos)
        << printed.err;
}

TEST_F(CliTest, SilentMisreadingsOfBeforeAreRefused) {
    // A 2 by 2 matrix missing a value is no triangle.
    const Outcome missing = Run(
        {"corr2cov", "--corr", File("corr.txt", "1 0.5\n0.5\n"), "--sd", File("sd.txt", "2\n3\n")});
    // A triangle needs at least three variables. With two, the uneven rows are refused instead of
    // the lone 0.5 being mirrored.
    EXPECT_EQ(missing.code, kExitFailure);
    EXPECT_NE(missing.err.find("Row 2 has 1 value, but row 1 has 2"), std::string::npos);
    // A triangle without its diagonal with one deviation fewer: three variables, two deviations.
    const Outcome fewer = Run({"corr2cov", "--corr", File("nodiag.txt", ".45\n.32 .51\n"), "--sd",
                               File("sd2.txt", "2\n3\n")});
    // Rows of one and two values without 1 at their ends stand for three variables, so two
    // deviations are too few, though the file has two rows.
    EXPECT_EQ(fewer.code, kExitRefused);
    EXPECT_EQ(fewer.out, "");
    // Row numbers pasted with a triangle.
    const Outcome numbered =
        Run({"corr2cov", "--corr", File("numbered.txt", "1.\n2. .45\n3. .32 .51\n"), "--sd",
             File("sd3.txt", "2\n3\n4\n")});
    // With the numbers 1., 2. and 3. read as values, the rows hold 1, 2 and 3 values and look like
    // a lower triangle with its diagonal. The first row ends in 1, but the second ends in .45, and
    // that gives it away.
    EXPECT_EQ(numbered.code, kExitFailure);
    EXPECT_NE(numbered.err.find("on the diagonal, but a correlation matrix has 1 there"),
              std::string::npos)
        << numbered.err;
}

TEST_F(CliTest, TsvAndCsvCarryTheLabelsAndFourDecimalsForTheNextTool) {
    // Deviations of 2, 3 and 4, so the correlations come out even: 2.7 / (2 x 3) = 0.45, -2.56 /
    // (2 x 4) = -0.32, 6.12 / (3 x 4) = 0.51.
    const std::string cov = File("cov.tsv", "\tAnxiety\tDepression\tStress\n"
                                            "Anxiety\t4\t2.7\t-2.56\n"
                                            "Depression\t2.7\t9\t6.12\n"
                                            "Stress\t-2.56\t6.12\t16\n");
    const std::string sd = Path("sd.tsv");
    const Outcome tsv = Run({"cov2corr", "--cov", cov, "--format", "tsv", "--sd-out", sd});
    ASSERT_EQ(tsv.code, kExitSuccess) << tsv.err;
    // Unlike the aligned output, which shows 0.5 or 1 where that is enough, this format writes
    // four decimals in each cell, and the names stand both in the heading and before the rows.
    EXPECT_EQ(tsv.out,
              Lines({"\tAnxiety\tDepression\tStress", "Anxiety\t1.0000\t0.4500\t-0.3200",
                     "Depression\t0.4500\t1.0000\t0.5100", "Stress\t-0.3200\t0.5100\t1.0000"}));
    // --format applies to the deviations file as well: it gets a heading, names and tabs.
    EXPECT_EQ(Read(sd), Lines({"\tsd", "Anxiety\t2.0000", "Depression\t3.0000", "Stress\t4.0000"}));

    // Both read back, labels and all, to the covariances.
    const Outcome back = Run({"corr2cov", "--corr", "-", "--sd", sd, "--format", "csv"}, tsv.out);
    // The matrix comes back through standard input and the deviations from the file, both with
    // labels, and the result is written in the other format.
    ASSERT_EQ(back.code, kExitSuccess) << back.err;
    EXPECT_EQ(back.out,
              Lines({",Anxiety,Depression,Stress", "Anxiety,4.0000,2.7000,-2.5600",
                     "Depression,2.7000,9.0000,6.1200", "Stress,-2.5600,6.1200,16.0000"}));

    // A format the program does not know is a usage error, not a refused request.
    const Outcome unknown = Run({"cov2corr", "--cov", cov, "--format", "xml"});
    EXPECT_EQ(unknown.code, kExitFailure);
}

// Sets an environment variable for one test and puts the old value back.
class EnvironmentGuard {
public:
    // The old value is read before the new one is set. The name is kept as a bare pointer, so it
    // must outlive the guard, as a string literal does.
    EnvironmentGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the text getenv points to may change or go away once
            // the variable is set.
            old_ = old;
        }
        Set(value);
    }
    // Runs too when an ASSERT leaves the test early. A variable that was not set before is removed
    // again, not left empty.
    ~EnvironmentGuard() { Set(old_ ? old_->c_str() : nullptr); }
    // A copy would put the old value back a second time, and at the wrong moment.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    // A null value removes the variable.
    void Set(const char* value) {
#ifdef _WIN32
        // On Windows an empty value removes the variable, so null and "" come to the same.
        _putenv_s(name_, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            // The last argument, 1, lets setenv replace a value that is already there; with 0 it
            // would keep the old one.
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
#endif
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(CliTest, DecimalCommasAreReadAsMeantAndAnEitherWayNumberAsTheLocaleSaysWithANote) {
    // Three decimals from a comma locale: never digit groups.
    const std::string corr = File("corr.txt", "1\t0,300\t0,500\n0,300\t1\t0,400\n"
                                              "0,500\t0,400\t1\n");
    const Outcome comma = Run({"corr2cov", "--corr", corr, "--sd", File("sd.txt", "2\n3\n4\n")});
    ASSERT_EQ(comma.code, kExitSuccess) << comma.err;
    // The comma is the decimal mark here: 0.3 x 2 x 3 = 1.8, 0.5 x 2 x 4 = 4.0 and 0.4 x 3 x 4 =
    // 4.8.
    EXPECT_EQ(comma.out, Lines({"4.0   1.8    4.0", "1.8   9.0    4.8", "4.0   4.8   16.0"}));
    EXPECT_NE(comma.err.find("numbers with a decimal comma"), std::string::npos) << comma.err;

    // --sd-out reads the covariances as the conversion did: deviations 2, 3 and 4.
    const std::string sd = Path("sd-out.txt");
    const Outcome out = Run({"cov2corr", "--cov",
                             File("cov.txt", "4,000 1,200 0,800\n1,200 9,000 2,100\n"
                                             "0,800 2,100 16,000\n"),
                             "--sd-out", sd});
    ASSERT_EQ(out.code, kExitSuccess) << out.err;
    // Read with digit groups, 4,000 would be four thousand and its root about 63.2 instead of 2.
    EXPECT_EQ(Read(sd), Lines({"2", "3", "4"}));

    // "45.210" reads either way: the locale decides and says so; --decimal-mark settles it.
    const std::string either = File("either.txt", "45.210\n1\n");
    const std::string corr2 = File("corr2.txt", "1 0\n0 1\n"); // shows neither mark
    // The first value of the output is the variance of variable 1 and shows how "45.210" was read:
    // 45.21 squared is 2043.9441, 45210 squared is 2043944100. A note is expected where the locale
    // alone made the point a digit separator, not where --decimal-mark said so.
    const struct {
        const char* locale;
        std::vector<std::string> extra;
        std::string firstValue;
        bool noted;
    } rows[] = {
#ifndef _WIN32 // Windows takes the user's settings, not these variables
        {"en_US.UTF-8", {}, "2043.9441", false},
        {"de_DE.UTF-8", {}, "2043944100", true},
        {"C.UTF-8", {}, "2043.9441", false},
        {"POSIX", {}, "2043.9441", false},
#endif
        {"de_DE.UTF-8", {"--decimal-mark", "point"}, "2043.9441", false},
        {"C", {"--decimal-mark", "comma"}, "2043944100", false},
    };
    for (const auto& row : rows) {
        // LC_ALL overrides the other locale variables, so the outcome does not hang on the
        // machine's settings. The guard ends with each pass of the loop, and the next locale
        // starts from the old value.
        const EnvironmentGuard all("LC_ALL", row.locale);
        std::vector<std::string> args = {"corr2cov", "--corr", corr2, "--sd", either};
        args.insert(args.end(), row.extra.begin(), row.extra.end());
        const Outcome outcome = Run(args);
        ASSERT_EQ(outcome.code, kExitSuccess) << row.locale << outcome.err;
        EXPECT_EQ(outcome.out.substr(0, outcome.out.find(' ')), row.firstValue) << row.locale;
        // Compares whether the note is there with whether it should be, so a note too many fails
        // as well as a missing one.
        EXPECT_EQ(outcome.err.find("45.210 was read as 45210, as this system writes numbers.") !=
                      std::string::npos,
                  row.noted)
            << row.locale << outcome.err;
    }

    // A text that writes numbers both ways is refused, naming one of each.
    const Outcome mixed =
        Run({"corr2cov", "--corr", corr2, "--sd", File("mixed.txt", "1.5\n0,5\n")});
    // The locale is not asked to decide here: 1.5 and 0,5 cannot both be right under one mark, so
    // the text is unreadable input.
    EXPECT_EQ(mixed.code, kExitFailure);
    EXPECT_NE(mixed.err.find("\"1.5\" with a decimal point and \"0,5\" with a decimal comma"),
              std::string::npos)
        << mixed.err;
}

TEST_F(CliTest, CsvFilesAndIndexColumnsAreReadAsSuchAndAmbiguousOnesRefused) {
    const std::string corr = File("corr.txt", "1 .5 .3\n.5 1 .2\n.3 .2 1\n");
    // An index column with values that would read as digit groups: as a .csv file it is one.
    const std::string grouped = "1,212.4\n2,187.9\n3,305.2\n";
    // "1,212.4" is either 1212.4 or row number 1 followed by 212.4. The ending .csv makes the
    // comma a separator, which leaves the three deviations 212.4, 187.9 and 305.2.
    const Outcome csv = Run({"corr2cov", "--corr", corr, "--sd", File("sd.csv", grouped)});
    ASSERT_EQ(csv.code, kExitSuccess) << csv.err;
    EXPECT_NE(csv.err.find("a column numbering the rows set aside"), std::string::npos) << csv.err;
    const Outcome plain = Run({"corr2cov", "--corr", corr, "--sd", File("sd.txt", grouped)});
    // The same bytes under a .txt name leave both readings open, and the program refuses rather
    // than picks one.
    EXPECT_EQ(plain.code, kExitFailure);
    EXPECT_NE(plain.err.find("reads two ways"), std::string::npos) << plain.err;
    // The output of --format csv reads back, with labels and without.
    for (const std::string& table : {std::string("1,.5,.3\n.5,1,.2\n.3,.2,1\n"),
                                     std::string(",a,b,c\na,1,.5,.3\nb,.5,1,.2\nc,.3,.2,1\n")}) {
        // The table goes in as a .csv file, but its result comes back through standard input,
        // where no file name tells what the commas mean.
        const Outcome written = Run({"corr2cov", "--corr", File("in.csv", table), "--sd",
                                     File("sd3.txt", "2\n3\n4\n"), "--format", "csv"});
        ASSERT_EQ(written.code, kExitSuccess) << written.err;
        const Outcome back = Run({"cov2corr", "--cov", "-"}, written.out);
        ASSERT_EQ(back.code, kExitSuccess) << back.err;
        // The deviations multiplied in on the way out divide away again, so the correlations of
        // the table return. The aligned output carries no names, hence one expected text for both
        // tables.
        EXPECT_EQ(back.out, Lines({"1.0   0.5   0.3", "0.5   1.0   0.2", "0.3   0.2   1.0"}));
    }
}

TEST(WriteText, GivesEveryLineEndThePlatformsAndKeepsALoneCarriageReturn) {
    std::ostringstream out;
    zenthra::cli::WriteText(out, "1 2\r\n3 4\n5\r6\r\n\r\n7");
    // \r\n and \n each become the platform's line end, two in a row keep the empty line between
    // them, the \r between 5 and 6 stays, and the last line gets no end that it did not have.
    EXPECT_EQ(out.str(), "1 2" + kEol + "3 4" + kEol + "5\r6" + kEol + kEol + "7");
    std::ostringstream empty;
    zenthra::cli::WriteText(empty, "");
    // An empty text writes nothing, not even a line end.
    EXPECT_EQ(empty.str(), "");
    // A text of many kilobytes, whose line ends fall at every offset of the writes.
    std::string large;
    std::string expected;
    // Line lengths repeat every 13 lines and the extra \r every 7, so each length occurs both with
    // and without it, and the line ends keep shifting through about 40 kilobytes of text.
    for (int line = 0; line < 5000; ++line) {
        const std::string cells(static_cast<std::size_t>(line % 13), 'x');
        // Every seventh line ends in \r\r\n: the first \r is content and must be kept, the second
        // belongs to the line end and must be replaced with it.
        large += cells + (line % 7 == 0 ? "\r" : "") + "\r\n";
        expected += cells + (line % 7 == 0 ? "\r" : "") + kEol;
    }
    std::ostringstream written;
    zenthra::cli::WriteText(written, large);
    EXPECT_EQ(written.str(), expected);
}

} // namespace
