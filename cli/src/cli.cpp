/*
 * Turns a command line into one run of the matrix tool and returns its exit code. Run has
 * ParseArguments fill an Invocation, has the export options checked, and then takes one of two
 * ways. The check and nearest subcommands are packed into a MatrixCommand and handed over whole.
 * The two conversions go through ReadInputs, BuildRequest, Convert and WriteResults, in that
 * order, sharing the list of inputs, whose texts move into the request while their names stay
 * behind for messages. Steps that can end the run early return an optional exit code, empty to go
 * on. The result goes to the output stream, while notes, warnings and errors go to the error
 * stream.
 */
#include "cli.h"

#include "command.h"
#include "export_output.h"
#include "file_identity.h"
#include "input_file.h"
#include "output_file.h"
#include "output_format.h"
#include "shown_name.h"
#include "system_locale.h"

#include <zenthra/engine.h>
#include <zenthra/matrix_error.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>
#include <zenthra/result_text.h>
#include <zenthra/table.h>
#include <zenthra/version.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace zenthra::cli {

namespace {

// Help text shared by the program and its two conversion subcommands. The %EXAMPLES% line is a
// marker that Footer replaces, so it must stay in the text, on a line of its own, spelled as it is
// there.
constexpr const char* kFooter =
    R"(Matrix files hold one row per line, values separated by spaces, tabs, commas or semicolons.
Tables as papers, spreadsheets and statistics programs write them are read too:
  labels       a header row and a first column of names, a corner cell, numbered
               names ("1. Anxiety"), a numbered header ("1 2 3") are set aside
                                                            "\tA\tB\nA\t1\t.5\nB\t.5\t1"
  triangles    a lower or upper triangle of 3 or more rows  "1 / .45 1 / .32 .51 1"
  diagonal     a correlation triangle's diagonal may be a dash or left out
                                                            "- / .45 - / .32 .51 -",  ".45 / .32 .51"
  signs, marks a minus printed as U+2212 or an en dash, and *, **, ***, daggers after a number
                                                            "-.32*" "−.32**"
  one line     standard deviations on one line              "5.43 3.77 2.98"
  CSV          RFC 4180: quoted cells, "" in quotes, comma or semicolon; a first
               column numbering the rows is set aside; a .csv file is always CSV
                                                            "\"\",\"A\",\"B\"" / "\"A\",1,0.5"
  decimal comma  "0,45", "0,300", "1.234,5": both files are read with one decimal mark,
               the one their numbers show, else their layout (";" between values goes
               with a comma; "45.210" beside "820" is a grouped whole number), else
               --decimal-mark, else the locale (LC_NUMERIC, LANG), with a note where
               that gives a decimal comma; files that show different marks are refused
  output       statistics output: the correlation rows are read; p-value, Sig. and N
               rows (SPSS, PSPP, JASP, Stata's pwcorr, sig, SAS), titles, footnotes,
               '|' and box-table rules set aside
  prints       R's, pandas', Octave's and gretl's console prints, wide matrices in
               column blocks joined side by side, names at the ends of the rows
  descriptive  "Variable M SD 1 2 3": the correlations are the matrix; as --sd, the SD
               column (or an SD row) is the vector; from a table of descriptives
               (describe(), DESCRIPTIVES, summary) the column that names them
Every way of reading a file that fits the size asked for must give the same numbers: one that
reads two ways ("1,12 / 2,15" as decimal commas or beside row numbers) is refused naming both;
anything else that does not fit is refused with a message naming the row and the value; never
guessed. Two rows are a triangle only without a diagonal of 1 (three variables; type a 2 by 2
matrix in full), a correlation triangle must have 1 on its diagonal, and with --dim a triangle
whose last row is missing is refused, saying so. When a text was read through one of these
forms, a note on standard error says so and what was set aside.
Numbers that cannot be the matrix they are given as (a correlation diagonal other than 1, a
correlation beyond -1 and 1, a matrix that is not symmetric, a negative standard deviation or
variance, nan or inf) are refused naming the cell; --force converts them with a note. A matrix that
is not positive definite converts with a note giving its smallest eigenvalue ("check" reports on a
matrix, "nearest" repairs one).
Without --dim the dimension is the size of the matrix in the file. FILE "-" is standard input
(for one file at most). Every value of the result is rounded to four decimals.

Examples:
%EXAMPLES%
Standard output holds the result matrix alone, every line ended; the warning about very large
values and any notes go to standard error, so the output reads back as a matrix. With
--format tsv or csv every value has four decimals, and labels read with the input head the rows
and the columns.

Exit codes: 0 result written; 1 refused: the files were read, but they are not what was asked
for (their size, or numbers that cannot be the matrix given), and the message says what to fix;
2 not read: a usage error, a file that cannot be read, or a text that is no table of
numbers or reads two ways.)";

// Each example line, the last one included, ends with a newline, because Footer replaces the
// marker together with its line end. That also lets ParseArguments join this text and the next one
// for the program's own help.
constexpr const char* kCorr2covExamples =
    "  zenthra-cli corr2cov --corr corr.txt --sd sd.txt > cov.txt\n"
    "  zenthra-cli corr2cov --corr table.txt --sd table.txt --decimal-mark comma > cov.txt\n";
constexpr const char* kCov2corrExamples =
    "  zenthra-cli cov2corr --cov cov.txt --sd-out sd.txt > corr.txt\n"
    "  zenthra-cli cov2corr --cov - --dim 3 < cov.txt\n"
    "  zenthra-cli cov2corr --cov table.tsv --format tsv > corr.tsv\n";

// Given to CLI11 as it stands, without passing through Footer, so a marker put in here would be
// printed literally. The same holds for kNearestFooter.
constexpr const char* kCheckFooter =
    R"(Prints a short report on standard output: the size, whether the matrix is symmetric, its
diagonal, the range of its other values, its smallest and largest eigenvalue, its condition number
(the largest eigenvalue in size over the smallest in size) and whether it is positive definite
(what structural equation software needs), then each problem found, naming its cell. A covariance
matrix is judged by its correlations, each covariance over the two standard deviations, so that
its units do not matter. Symmetric means that each value and its mirror differ by no more than
half a unit in the last digit each is printed with (0.31 and 0.30 may both be 0.305; whole numbers
count as exact); conversions then take each such pair's mean. Tables are read as corr2cov and
cov2corr read them (see "zenthra-cli --help").

Examples:
  zenthra-cli check --corr corr.txt
  zenthra-cli check --corr corr.txt --sd sd.txt
  zenthra-cli check --cov cov.csv

Exit codes: 0 a valid positive definite matrix; 1 refused: the files were read, but the matrix is
not valid (the report says why) or not of the size asked for (the message says so);
2 not read: a usage error, a file that cannot be read, or a text that is no table of
numbers or reads two ways.)";

constexpr const char* kNearestFooter =
    R"(The nearest correlation matrix in the Frobenius norm: the one matrix with 1 on its diagonal
and no negative eigenvalue that is nearest, by Newton's method (Qi and Sun 2006, with the
preconditioner of Borsdorf and Higham 2010), which settles in a handful of iterations at any size.
As R's Matrix::nearPD(x, corr = TRUE) ends, eigenvalues below 1e-8 of the largest are then raised
to that, so that the result is positive definite; with --min-eigenvalue E it is the nearest whose
eigenvalues are all at least E. With --cov, the correlations of the covariance matrix are
repaired and the variances kept. A matrix that is already valid (and has every eigenvalue at
least E) is written unchanged, and the note says so.

With --within-rounding, first: is it only rounding? A table printed to two decimals stands for every
matrix within half a unit of each printed value. If a valid matrix lies within that (found by
Anderson-accelerated alternating projections), the table is valid and only its rounding made it
invalid: the nearest such matrix is written, every value still rounding to the printed one. If
none does (proved, not guessed), the note says so and names the few values whose change alone
restores definiteness most, likely typing or printing errors, then the nearest matrix is written.

The result is written with every digit (rounding it to four decimals could make it indefinite
again), labels heading the rows and columns with --format tsv or csv; it is checked as check
checks it before it is written. A note on standard error gives the number of iterations, the
largest change of any value and the smallest eigenvalue. A matrix with nan or inf, a value beyond
a million in size, or a covariance matrix with a variance of 0 or below, is refused; so is one
whose numbers cannot be the matrix it is given as, unless --force.

Examples:
  zenthra-cli nearest --corr corr.txt > repaired.txt
  zenthra-cli nearest --corr corr.csv --min-eigenvalue 0.001 --format csv > repaired.csv
  zenthra-cli nearest --cov cov.txt > repaired-cov.txt
  zenthra-cli nearest --corr table.txt --within-rounding > repaired.txt

Exit codes: 0 result written; 1 refused: the files were read, but the matrix is not one that can
be repaired, or not of the size asked for, or the repair did not converge (nothing written);
2 not read: a usage error, a file that cannot be read, or a text that is no table of
numbers or reads two ways.)";

// The footer with the examples of one subcommand, or of both.
std::string Footer(const std::string& examples) {
    // Works on a copy, since the constant serves several help texts. The position found is used
    // without a test: were the marker missing from kFooter, find would give npos and replace would
    // throw std::out_of_range.
    std::string footer = kFooter;
    const std::string mark = "%EXAMPLES%\n";
    footer.replace(footer.find(mark), mark.size(), examples);
    return footer;
}

// The input whose text the engine could not read.
const Input& InputOf(const std::vector<Input>& inputs, InputText text) {
    // These names must match the option strings that ReadInputs stores in the inputs, because they
    // are compared as text. BuildRequest makes the opposite translation, from option to InputText.
    const char* option = text == InputText::Correlation  ? "--corr"
                         : text == InputText::Covariance ? "--cov"
                                                         : "--sd";
    for (const Input& input : inputs) {
        if (input.option == option) {
            return input;
        }
    }
    // Reached when no input carries that option; the matrix, which ReadInputs puts first, is named
    // instead. The list must not be empty.
    return inputs.front();
}

// Square roots of the covariance matrix's diagonal, read as the engine read it.
std::vector<double> StandardDeviations(const ConversionRequest& request, std::int64_t n) {
    // Reads the covariance text a second time, so the request must still hold it and n must be the
    // dimension the engine accepted.
    const auto size = static_cast<std::size_t>(n);
    const TableReading covariance = ReadTable(request.covText, size, TableKind::Matrix,
                                              OptionsFor(request, InputText::Covariance));
    std::vector<double> deviations;
    for (std::size_t i = 0; i < size; ++i) {
        // The values lie in one flat array, row after row, so the diagonal is at i * size + i: for
        // three variables that is 0, 4 and 8. A negative variance gives nan here. Convert calls
        // this before RefuseFaults has looked at the findings, so such a value can occur on the
        // way to a refusal.
        deviations.push_back(std::sqrt(covariance.matrix.values[i * size + i]));
    }
    return deviations;
}

// Where CLI11 puts the option values. The subcommands bind the same fields by reference, so one
// field serves --corr of corr2cov, check and nearest alike, and the object must outlive the
// parsing. Numbers such as --dim, --n and --min-eigenvalue are kept as typed, to be read and
// judged later. An empty string stands for an option that was not given, except that --format
// starts as "text".
struct Options {
    bool force = false;
    std::string sampleSize; // --n, as given
    std::string syntaxOut;  // --syntax-out
    std::string minEigenvalue;
    bool withinRounding = false;
    std::string format = "text";
    std::string decimalMark;
    std::string corr;
    std::string sd;
    std::string cov;
    std::string dim;
    std::string sdOut;
};

// The forms other programs read: every digit in each, where tsv and csv (for people and
// spreadsheets) have four decimals.
constexpr const char* kExportFormatsHelp =
    "; or with every digit, as other programs read a matrix: lower (the lower triangle, names "
    "above), lavaan (R code: getCov()), mplus (a data file; its DATA: and VARIABLE: commands as a "
    "note, or into --syntax-out), lisrel (DA, LA, CM or KM and SD), spss (a MATRIX DATA program "
    "for SPSS and PSPP)";

// Both values are stored as plain text here; whether they suit the chosen format is left to
// ParseExportRequest, which Run calls with all three once the command line is parsed.
void AddExportOptions(CLI::App& subcommand, Options& options) {
    subcommand
        .add_option("--n", options.sampleSize,
                    "The sample size, for the formats with a place for it (lavaan, mplus, "
                    "lisrel, spss)")
        ->type_name("N");
    subcommand
        .add_option("--syntax-out", options.syntaxOut,
                    "With --format mplus: write the DATA: and VARIABLE: commands here")
        ->type_name("FILE");
}

// The sdOut argument changes nothing but the help text, adding what --sd-out does for the one
// subcommand that has it. The names in IsMember must agree with those FormatNamed and
// ParseExportRequest go by; any other name is turned down by CLI11 as a usage error.
void AddFormatOption(CLI::App& subcommand, std::string& format, bool sdOut) {
    subcommand
        .add_option("--format", format,
                    std::string("text (as the window shows it, the default), tsv or csv (every "
                                "value with four decimals, labels as header row and first "
                                "column)") +
                        kExportFormatsHelp + (sdOut ? "; --sd-out follows tsv and csv" : ""))
        ->check(CLI::IsMember({"text", "tsv", "csv", "lower", "lavaan", "mplus", "lisrel", "spss"}))
        ->type_name("FORMAT");
}

// Accepts the same names as AddFormatOption and differs in its help text, since nearest writes tsv
// and csv with every digit instead of four decimals. A format added to one list belongs in the
// other too.
void AddExactFormatOption(CLI::App& subcommand, std::string& format) {
    subcommand
        .add_option("--format", format,
                    "text (right-aligned columns, the default), tsv or csv (labels as header "
                    "row and first column), or as other programs read a matrix: lower (the lower "
                    "triangle, names above), lavaan (R code: getCov()), mplus (a data file; its "
                    "DATA: and VARIABLE: commands as a note, or into --syntax-out), lisrel (DA, "
                    "LA, CM or KM and SD), spss (a MATRIX DATA program for SPSS and PSPP); every "
                    "digit in each")
        ->check(CLI::IsMember({"text", "tsv", "csv", "lower", "lavaan", "mplus", "lisrel", "spss"}))
        ->type_name("FORMAT");
}

// The string stays empty when the option is absent, and SetDecimalMark takes that emptiness to
// mean that no choice was made.
void AddDecimalMarkOption(CLI::App& subcommand, std::string& mark) {
    subcommand
        .add_option("--decimal-mark", mark,
                    "point or comma: how the input files write numbers where a number reads "
                    "either way (\"45.210\", \"5,432\") and neither file shows which; without "
                    "it the locale decides (LC_NUMERIC, LANG), with a note when that reads a "
                    "decimal comma")
        ->check(CLI::IsMember({"point", "comma"}))
        ->type_name("MARK");
}

// The text in what begins the help sentence, so it has to be a verb phrase that reads on into
// "even when", such as "Convert" or "Repair the matrix".
void AddForceOption(CLI::App& subcommand, bool& force, const char* what) {
    subcommand.add_flag("--force", force,
                        std::string(what) +
                            " even when the numbers cannot be the matrix they are given as (a "
                            "correlation diagonal other than 1, a correlation beyond -1 and 1, a "
                            "matrix that is not symmetric, a negative standard deviation or "
                            "variance); each fault is noted on standard error");
}

// Every name other than tsv and csv becomes Text, the export formats such as lavaan or spss
// included. Code that acts on the Format must therefore look at the export request first, as
// WriteResults does.
Format FormatNamed(const std::string& name) {
    return name == "tsv" ? Format::Tsv : name == "csv" ? Format::Csv : Format::Text;
}

} // namespace

namespace {

// What the command line asks for, once parsed.
struct Invocation {
    // With corrToCov, check and nearest all false, the run is a cov2corr conversion; there is no
    // flag of its own for it. ParseArguments sets at most one of the three, because CLI11 is told
    // to accept a single subcommand.
    Options options;
    bool corrToCov = false;
    bool check = false;   // zenthra-cli check
    bool nearest = false; // zenthra-cli nearest
    bool dimGiven = false;
};

// The App owns the subcommand it returns, so the pointer is valid as long as the App is. Both
// files are marked as required, which lets ReadInputs go ahead without testing for an absent
// --corr or --sd.
CLI::App* AddCorr2cov(CLI::App& app, Options& options) {
    CLI::App* corr2cov = app.add_subcommand(
        "corr2cov", "Correlation matrix and standard deviations to covariance matrix");
    corr2cov->add_option("--corr", options.corr, "Correlation matrix, n rows of n values")
        ->required()
        ->type_name("FILE");
    corr2cov->add_option("--sd", options.sd, "Standard deviations, one per line")
        ->required()
        ->type_name("FILE");
    corr2cov->add_option("--dim", options.dim, "Number of variables of the matrix (2-1000)")
        ->type_name("N");
    AddFormatOption(*corr2cov, options.format, false);
    AddExportOptions(*corr2cov, options);
    AddDecimalMarkOption(*corr2cov, options.decimalMark);
    AddForceOption(*corr2cov, options.force, "Convert");
    corr2cov->footer(Footer(kCorr2covExamples));
    return corr2cov;
}

// The one subcommand that defines --sd-out. In any other run options.sdOut stays empty, and the
// later steps rely on that to skip everything about the deviations file.
CLI::App* AddCov2corr(CLI::App& app, Options& options) {
    CLI::App* cov2corr = app.add_subcommand("cov2corr", "Covariance matrix to correlation matrix");
    cov2corr->add_option("--cov", options.cov, "Covariance matrix, n rows of n values")
        ->required()
        ->type_name("FILE");
    cov2corr->add_option("--dim", options.dim, "Number of variables of the matrix (2-1000)")
        ->type_name("N");
    cov2corr
        ->add_option("--sd-out", options.sdOut,
                     "Also write the standard deviations (square roots of the diagonal) here")
        ->type_name("FILE");
    AddFormatOption(*cov2corr, options.format, true);
    AddExportOptions(*cov2corr, options);
    AddDecimalMarkOption(*cov2corr, options.decimalMark);
    AddForceOption(*cov2corr, options.force, "Convert");
    cov2corr->footer(Footer(kCov2corrExamples));
    return cov2corr;
}

// Neither matrix option is marked as required, because either one will do; ParseArguments makes
// sure afterwards that exactly one was given. There is no --format, --force or export option here,
// so those fields keep their defaults when Run copies them into the command.
CLI::App* AddCheck(CLI::App& app, Options& options) {
    CLI::App* check = app.add_subcommand(
        "check", "Is the matrix valid? A short report; exit 0 for a valid positive definite one");
    check->add_option("--corr", options.corr, "Correlation matrix to check")->type_name("FILE");
    check->add_option("--cov", options.cov, "Covariance matrix to check")->type_name("FILE");
    check->add_option("--sd", options.sd, "Standard deviations to check with --corr")
        ->type_name("FILE");
    check->add_option("--dim", options.dim, "Number of variables of the matrix (2-1000)")
        ->type_name("N");
    AddDecimalMarkOption(*check, options.decimalMark);
    check->footer(kCheckFooter);
    return check;
}

// As with check, the choice between --corr and --cov is settled in ParseArguments. There is no
// --sd, so Run leaves the command's deviations unset for this subcommand.
CLI::App* AddNearest(CLI::App& app, Options& options) {
    CLI::App* nearest = app.add_subcommand(
        "nearest", "The nearest valid (positive definite) correlation or covariance matrix");
    nearest
        ->add_option("--corr", options.corr, "Correlation matrix: the nearest correlation matrix")
        ->type_name("FILE");
    nearest
        ->add_option("--cov", options.cov,
                     "Covariance matrix: the nearest positive definite covariance matrix with the "
                     "same variances, through its correlations")
        ->type_name("FILE");
    nearest->add_option("--dim", options.dim, "Number of variables of the matrix (2-1000)")
        ->type_name("N");
    nearest
        ->add_option("--min-eigenvalue", options.minEigenvalue,
                     "Keep every eigenvalue of the correlation matrix at least E (0 <= E < 1); "
                     "without it, as R's Matrix::nearPD: at least 1e-8 of the largest")
        ->type_name("E");
    nearest->add_flag("--within-rounding", options.withinRounding,
                      "First look for a valid matrix whose values all round to the printed ones "
                      "(each within half a unit of its last digit): is it only rounding?");
    AddExactFormatOption(*nearest, options.format);
    AddExportOptions(*nearest, options);
    AddDecimalMarkOption(*nearest, options.decimalMark);
    AddForceOption(*nearest, options.force, "Repair the matrix");
    nearest->footer(kNearestFooter);
    return nearest;
}

// Pairs a subcommand's name with the function that defines it, so that a subcommand can be
// recognised in the arguments before CLI11 has been told about it.
struct SubcommandSetUp {
    const char* name;
    CLI::App* (*add)(CLI::App&, Options&);
};

// Each name must be the one its function passes to add_subcommand, since the arguments are matched
// against this table. The order fixes the index of each entry in the array of CLI11 pointers in
// ParseArguments. A new subcommand needs an entry here, a flag in Invocation unless it is a
// conversion, and its name in the message about unknown subcommands.
constexpr std::array<SubcommandSetUp, 4> kSubcommands = {{{"corr2cov", AddCorr2cov},
                                                          {"cov2corr", AddCov2corr},
                                                          {"check", AddCheck},
                                                          {"nearest", AddNearest}}};

// The subcommand an argument names, or nullptr.
const SubcommandSetUp* Named(std::string_view arg) {
    // The pointer returned leads into kSubcommands itself and not to a copy. ParseArguments
    // depends on this when it compares addresses to find the entry to set up.
    const auto* found = std::find_if(kSubcommands.begin(), kSubcommands.end(),
                                     [&](const SubcommandSetUp& set) { return arg == set.name; });
    return found == kSubcommands.end() ? nullptr : found;
}

// The subcommand that the first argument names, when no other argument names one too: then only
// it is set up, since setting up all four costs a tenth of a whole conversion's instructions. Any
// other command line (help, no subcommand, a second subcommand's name) gets them all, so that
// CLI11 answers it as always.
const SubcommandSetUp* OnlySubcommand(const std::vector<std::string>& args) {
    // The first element is the program's name, so the subcommand is expected at index 1 and the
    // search starts at index 2; the size test comes first so that begin() + 2 cannot pass the end.
    // Option values are searched as well: "corr2cov --corr check --sd sd.txt" has a file called
    // check, so all four are set up, which costs time but changes nothing in the result.
    if (args.size() < 2 || std::any_of(args.begin() + 2, args.end(), [](const std::string& arg) {
            return Named(arg) != nullptr;
        })) {
        return nullptr;
    }
    // Also gives nullptr when the first argument is an option or an unknown word, and all the
    // subcommands are then set up.
    return Named(args[1]);
}

// Parses the arguments. An exit code when that is all (help, version, a usage error).
std::optional<int> ParseArguments(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err, Invocation& invocation) {
    // The App below lives no longer than this call, but it writes through references into
    // invocation.options, so the values remain after it is gone.
    Options& options = invocation.options;
    CLI::App app{"Converts a correlation matrix and standard deviations into a covariance matrix, "
                 "or a covariance matrix into a correlation matrix.",
                 kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " + ZENTHRA_VERSION_RELEASE,
                         "Print the version and exit");
    // Exactly one subcommand is demanded. The code after the parsing counts on this when it sets
    // the invocation's flags.
    app.require_subcommand(1);
    app.footer(Footer(std::string(kCorr2covExamples) + kCov2corrExamples));

    // Entries for subcommands that are not set up stay null, so each use of this array has to test
    // for that first.
    std::array<CLI::App*, kSubcommands.size()> subcommands{};
    const SubcommandSetUp* only = OnlySubcommand(args);
    for (std::size_t i = 0; i < kSubcommands.size(); ++i) {
        if (only == nullptr || only == &kSubcommands[i]) {
            subcommands[i] = kSubcommands[i].add(app, options);
        }
    }
    // Tells whether the named subcommand was the one on the command line. One that was not set up
    // counts as not parsed.
    const auto parsed = [&](std::string_view name) {
        for (std::size_t i = 0; i < kSubcommands.size(); ++i) {
            if (name == kSubcommands[i].name) {
                return subcommands[i] != nullptr && subcommands[i]->parsed();
            }
        }
        return false;
    };

    // CLI11 would only say that a subcommand is required.
    if (args.size() > 1 && !args[1].empty() && args[1][0] != '-' && Named(args[1]) == nullptr) {
        return Fail(err, "\"" + args[1] +
                             "\" is not a subcommand; use corr2cov, cov2corr, check or nearest "
                             "(see \"" +
                             kProgram + " --help\")");
    }
    // The pointers borrow the characters of args, which must stay unchanged until parse returns.
    // The program's name goes along as the first entry, since parse with a count and an array
    // skips that one.
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    try {
        // CLI11 reports help and version requests by throwing. Those exceptions derive from
        // ParseError, so their handlers must stand before the one for ParseError, or a plain
        // "--help" would be answered as a usage error.
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // When a subcommand was named, help() gives that subcommand's text, so "check --help"
        // shows kCheckFooter. The flush afterwards turns output that could not be written into a
        // failure code.
        WriteText(out, app.help());
        return ExitCodeAfterFlush(out, err);
    } catch (const CLI::CallForAllHelp&) {
        WriteText(out, app.help("", CLI::AppFormatMode::All));
        return ExitCodeAfterFlush(out, err);
    } catch (const CLI::CallForVersion& version) {
        WriteText(out, std::string(version.what()) + "\n");
        return ExitCodeAfterFlush(out, err);
    } catch (const CLI::ParseError& error) {
        // All usage errors end with the code Fail returns; the differing exit codes that CLI11
        // attaches to its exceptions are not used.
        return Fail(err, std::string(error.what()) + " (see \"" + kProgram + " --help\")");
    }
    invocation.corrToCov = parsed("corr2cov");
    invocation.check = parsed("check");
    invocation.nearest = parsed("nearest");
    // Every subcommand has to define --dim, because count() throws for an option it does not know.
    // The flag decides whether the dimension is taken from the option or from the table's own
    // size.
    for (CLI::App* subcommand : subcommands) {
        if (subcommand != nullptr && subcommand->parsed()) {
            invocation.dimGiven = subcommand->count("--dim") > 0;
        }
    }
    // The two emptiness tests are equal when neither matrix is given and also when both are, so
    // one comparison turns down both cases and lets exactly one matrix through.
    if ((invocation.check || invocation.nearest) && options.corr.empty() == options.cov.empty()) {
        return Fail(err, std::string(invocation.check ? "check" : "nearest") +
                             " needs one matrix: --corr FILE or --cov FILE.");
    }
    // By now exactly one matrix is known to be given, so an empty --corr means that --cov was
    // used.
    if (invocation.check && !options.sd.empty() && options.corr.empty()) {
        return Fail(err, "--sd goes with --corr: a covariance matrix holds its variances.");
    }
    return std::nullopt;
}

// Reads the input files, and checks that --sd-out can be written without losing anything. An
// exit code when that fails.
std::optional<int> ReadInputs(const Invocation& invocation, std::istream& in, std::ostream& err,
                              std::vector<Input>& inputs) {
    // Called for the two conversions alone; check and nearest are sent elsewhere by Run before
    // this point.
    const Options& options = invocation.options;
    if (invocation.corrToCov) {
        // The order matters: the matrix comes first and the deviations second. BuildRequest takes
        // its texts by position, and messages that cannot tell which input is at fault name the
        // first.
        inputs = {{"--corr", options.corr, {}}, {"--sd", options.sd, {}}};
    } else {
        inputs = {{"--cov", options.cov, {}}};
        if (options.sdOut == "-") {
            return Fail(err, "--sd-out needs a file name: standard output holds the correlation "
                             "matrix.");
        }
    }
    // The stream can be read through once, so a second reader would find nothing left. In cov2corr
    // both fields are empty and the test does not apply.
    if (options.corr == "-" && options.sd == "-") {
        return Fail(err, "standard input can feed only one of --corr and --sd.");
    }
    try {
        // Every input is held in memory in full before anything is written, so a file that cannot
        // be read stops the run while the output is still empty.
        for (Input& input : inputs) {
            input.text = ReadInput(input.name, in);
        }
        // Ends the work for corr2cov, which has no --sd-out, and for cov2corr without it. What
        // follows concerns the deviations file alone.
        if (options.sdOut.empty()) {
            return std::nullopt;
        }
        // Checked after reading, so a name that is not yet a file can still be written.
        if (options.cov == "-" ? IsStandardInput(options.sdOut)
                               : SameFile(options.sdOut, options.cov)) {
            return Fail(err, "--sd-out names the covariance file itself; writing it would lose "
                             "the matrix.");
        }
        // Covers a command such as "--sd-out out.txt > out.txt", where the matrix and the
        // deviations would be written to one file.
        if (IsStandardOutput(options.sdOut)) {
            return Fail(err, "--sd-out names the file standard output goes to; one of the two "
                             "texts would be lost.");
        }
        // Done before the conversion, so that a name found unfit is reported through the handler
        // below before any result has gone out.
        CheckOutputName(options.sdOut);
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    return std::nullopt;
}

// The request the window would make, the texts moved in (each file is held once). Without
// --dim, the dimension is the size of the table in the matrix file.
ConversionRequest BuildRequest(const Invocation& invocation, std::vector<Input>& inputs) {
    // The steps here depend on their order. The decimal mark and the list of CSV inputs must be in
    // the request before OptionsFor is asked how to read the table, and the matrix text must be
    // measured before it is moved away. Afterwards the inputs keep their names and options for
    // messages, but their texts should not be used again.
    ConversionRequest request;
    const Options& options = invocation.options;
    request.which = invocation.corrToCov ? kCorrToCov : kCovToCorr;
    request.largestDimension = kLargestCommandLineDimension;
    SetDecimalMark(request, options.decimalMark);
    // Goes by the name given on the command line, so CSV text arriving on standard input, named
    // "-", is not listed here.
    for (const Input& input : inputs) {
        if (NamesCsv(input.name)) {
            request.separatedValues.push_back(input.option == "--corr" ? InputText::Correlation
                                              : input.option == "--cov"
                                                  ? InputText::Covariance
                                                  : InputText::StandardDeviations);
        }
    }
    const InputText first = invocation.corrToCov ? InputText::Correlation : InputText::Covariance;
    // The dimension goes into the request as text even when it was measured, because the request
    // has one field for both cases: a table of 12 variables gives "12", just as "--dim 12" would.
    // Convert reads the number back from that text when it needs it for the deviations.
    request.dimText = invocation.dimGiven
                          ? options.dim
                          : std::to_string(TableSize(
                                inputs.front().text,
                                invocation.corrToCov ? TableKind::Correlation : TableKind::Matrix,
                                OptionsFor(request, first), kLargestCommandLineDimension));
    (invocation.corrToCov ? request.corrText : request.covText) = std::move(inputs.front().text);
    // ReadInputs adds a second input for corr2cov alone, so index 1 may be used under this
    // condition and not otherwise.
    if (invocation.corrToCov) {
        request.sdText = std::move(inputs[1].text);
    }
    return request;
}

// A result from numbers that cannot be the matrices they were given as would be numbers the
// person did not mean: refused, naming each fault's cell, unless --force.
template <typename Notes>
std::optional<int> RefuseFaults(const ConversionOutcome& outcome, bool force,
                                const std::vector<Input>& inputs, std::ostream& err,
                                const Notes& notes) {
    // Findings that do not refuse, and with --force those that would, are left in the outcome.
    // WriteResults prints them as notes once the result is written.
    if (force || std::none_of(outcome.findings.begin(), outcome.findings.end(),
                              [](const Finding& finding) { return finding.Refuses(); })) {
        return std::nullopt;
    }
    // The reading notes come before the faults, so that someone sees how a file was understood
    // before reading what is wrong with its numbers. On success this is not called and
    // WriteResults writes them instead, which keeps them from appearing twice.
    notes();
    for (const Finding& finding : outcome.findings) {
        if (finding.Refuses()) {
            WriteLine(err, std::string(kProgram) + ": " + Shown(InputOf(inputs, finding.input)) +
                               ": " + finding.text);
        }
    }
    WriteLine(err, std::string(kProgram) +
                       ": nothing converted; correct the input, or convert it as it is with "
                       "--force.");
    return kExitRefused;
}

// Runs the engine; an exit code, with its messages written, when the request is refused or a
// text cannot be read. The engine's error says which text it could not read.
std::optional<int> Convert(const Invocation& invocation, const ConversionRequest& request,
                           const std::vector<Input>& inputs, std::ostream& err,
                           ConversionOutcome& outcome, std::vector<double>& deviations) {
    // The outcome and the deviations are filled for the caller, and an empty return means that
    // both are ready for WriteResults. Nothing is written to the output stream here, so a run that
    // ends in this function leaves no partial matrix behind.
    try {
        outcome = RunConversion(request);
        // Calculated inside the same try, so that trouble in the second reading is reported like
        // trouble in the first. ReadDimension's result is used without a test, which rests on the
        // engine not having refused the request and so having accepted its dimension text.
        if (!outcome.refused() && !invocation.options.sdOut.empty()) {
            deviations = StandardDeviations(
                request, *ReadDimension(request.dimText, request.largestDimension));
        }
    } catch (const UnreadableInput& error) {
        return Fail(err, Shown(InputOf(inputs, error.input())) + ": " + error.what());
    } catch (const MatrixError& error) {
        // This error does not say which text it concerns, so the message names the first input,
        // the matrix.
        return Fail(err, Shown(inputs.front()) + ": " + error.what());
    }
    // How the files were read, and what was set aside, is said whether or not they convert.
    const auto notes = [&] {
        for (const InputReading& reading : outcome.readings) {
            WriteReadingNotes(err, reading, InputOf(inputs, reading.input));
        }
    };
    // A request the engine accepted can still hold faulty numbers. RefuseFaults decides on those,
    // and an empty answer from it lets the run go on to the output.
    if (!outcome.refused()) {
        const auto refused = RefuseFaults(outcome, invocation.options.force, inputs, err, notes);
        return refused;
    }
    // The engine itself turned the request down, for instance over its size, and there is no
    // result to judge. The notes are written first here too, then the reason.
    notes();
    return WriteRefusal(err, outcome.message, request, inputs, invocation.dimGiven);
}

// Writes the result, its notes, and then the deviations.
int WriteResults(const Invocation& invocation, const ConversionOutcome& outcome,
                 const std::vector<double>& deviations, const std::vector<Input>& inputs,
                 const std::optional<ExportRequest>& exported, std::ostream& out,
                 std::ostream& err) {
    const Format format = FormatNamed(invocation.options.format);
    // The engine's text may carry a warning along with the matrix. The two are separated so that
    // the output holds the matrix alone and the warning can go to the error stream further down.
    const SplitResult result = SplitWarning(outcome.resultText);
    // Has to be tested before the format, because FormatNamed gives Text for the export names as
    // well.
    if (exported) {
        // Built from the engine's unrounded numbers, which are kept because Run set keepExact for
        // an export. The size comes from the outcome's own list of deviations, not from the
        // parameter of that name, which is empty when --sd-out was not given.
        ExportMatrix matrix;
        matrix.correlation = !invocation.corrToCov;
        matrix.n = outcome.deviations.size();
        matrix.values = outcome.exactValues;
        if (matrix.correlation) {
            matrix.deviations = outcome.deviations;
        }
        matrix.labels = outcome.labels;
        // A failed export ends the run at once, before any reading note and before the deviations
        // file is touched.
        if (const int code = WriteExport(*exported, std::move(matrix), out, err);
            code != kExitSuccess) {
            return code;
        }
    } else if (format == Format::Text) {
        WriteText(out, result.matrix); // as the engine wrote it, without a copy
    } else {
        WriteText(out, MatrixOutput(result.matrix, outcome.labels, format));
    }
    for (const InputReading& reading : outcome.readings) {
        WriteReadingNotes(err, reading, InputOf(inputs, reading.input));
    }
    // Faults that would have stopped the run can still be among these when --force was given, and
    // each is then named here as a note.
    for (const Finding& finding : outcome.findings) {
        WriteLine(err, std::string(kProgram) + ": note: " + Shown(InputOf(inputs, finding.input)) +
                           ": " + finding.text);
    }
    if (result.warned) {
        WriteLine(err, std::string(kProgram) + ": warning: " + std::string(kVeryLargeWarning));
    }
    // Looks at the engine's result text even when an export was written, so the note does not
    // depend on the output format.
    if (HoldsNonFiniteValue(result.matrix)) {
        // Shown as the window shows it, but a script should hear of it.
        WriteLine(err, std::string(kProgram) + ": note: the result holds nan or inf values (a "
                                               "variance of zero or below, or an overflow?).");
    }
    // The deviations are written only once the result is out in full, so that a failed run
    // leaves their file as it was.
    const int code = ExitCodeAfterFlush(out, err);
    if (code != kExitSuccess || invocation.options.sdOut.empty()) {
        return code;
    }
    // The matrix is already out at this point. If this file cannot be written the run still ends
    // with a failure code, so a script must not take the presence of a matrix as proof that both
    // outputs exist.
    try {
        std::ostringstream sdOutText; // with the system's line ends, as standard output
        // The file follows tsv and csv; beside an export format the deviations are written as
        // plain text.
        WriteText(sdOutText,
                  DeviationsOutput(deviations, outcome.labels, exported ? Format::Text : format));
        WriteOutput(invocation.options.sdOut, sdOutText.str());
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    return kExitSuccess;
}

} // namespace

// Flushed after every line, so a message is visible before the next step begins, even if the
// stream it was given is buffered.
void WriteLine(std::ostream& stream, std::string_view line) {
    WriteText(stream, line);
    stream << kPlatformLineEnd;
    stream.flush();
}

// Returns the code so that callers can report and leave in one statement. Refusals over the
// numbers themselves do not come through here, because RefuseFaults returns kExitRefused for them.
int Fail(std::ostream& err, std::string_view what) {
    WriteLine(err, std::string(kProgram) + ": " + std::string(what));
    return kExitFailure;
}

std::string Shown(const Input& input) {
    return input.name == "-" ? "standard input (" + input.option + ")"
                             : ShownName(input.name) + " (" + input.option + ")";
}

// Written text may wait in a buffer, so a full disk or a closed pipe can come to light only when
// flushing. The stream keeps its error state, so the test after the flush also catches writes that
// failed earlier.
int ExitCodeAfterFlush(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        return Fail(err, "cannot write to standard output.");
    }
    return kExitSuccess;
}

// The three notes are independent of each other, so one input can produce none, one or several
// lines. An input read plainly, with no form recorded and both notes empty, produces none.
void WriteReadingNotes(std::ostream& err, const InputReading& reading, const Input& input) {
    // Read through a printed form: a script should know what was taken for what.
    if (reading.forms != 0) {
        WriteLine(err, std::string(kProgram) + ": note: " + Shown(input) +
                           " was read as printed: " +
                           FormsDescription(reading.forms, reading.setAside) + ".");
    }
    if (!reading.labelsNote.empty()) {
        WriteLine(err,
                  std::string(kProgram) + ": note: " + Shown(input) + ": " + reading.labelsNote);
    }
    if (!reading.markNote.empty()) {
        WriteLine(err, std::string(kProgram) + ": note: " + Shown(input) + ": " + reading.markNote);
    }
}

// Keeps the mark apart from whether it was chosen. Without the option the system's mark is filled
// in but decimalMarkChosen stays false, so a fallback can be told from a decision. Any text other
// than "comma" or "point" would get the system's mark too, but the option's own check lets no
// other text in.
void SetDecimalMark(ConversionRequest& request, const std::string& option) {
    request.decimalMarkChosen = !option.empty();
    request.decimalMark = option == "comma"   ? DecimalMark::Comma
                          : option == "point" ? DecimalMark::Point
                                              : SystemDecimalMark();
}

bool NamesCsv(const std::string& name) {
    // Needed before the substr below: for a shorter name, such as "-", the unsigned subtraction
    // would wrap round to a huge position and substr would throw.
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    // Lowers the letters A to Z by hand, so the answer does not depend on the locale: "DATA.CSV"
    // and "data.Csv" both count.
    for (char& c : extension) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return extension == ".csv";
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    Invocation invocation;
    // The condition asks whether a code is present, not what it is. Help and version return the
    // success code and must still end the run here.
    if (const auto parsed = ParseArguments(args, out, err, invocation)) {
        return *parsed;
    }
    std::optional<ExportRequest> exported;
    // Done before any file is opened, so a wrong combination of export options is reported without
    // reading input. When no export format is asked for, exported is expected to stay empty, and
    // the later steps test it for that.
    if (const auto failed =
            ParseExportRequest(invocation.options.format, invocation.options.sampleSize,
                               invocation.options.syntaxOut, err, exported)) {
        return *failed;
    }
    // These two commands do their own reading and writing in RunMatrixCommand, so ReadInputs is
    // not used; the inputs passed along hold an option and a name, with the text still empty.
    if (invocation.check || invocation.nearest) {
        const Options& options = invocation.options;
        MatrixCommand command;
        command.nearest = invocation.nearest;
        // ParseArguments has made sure that exactly one of the two is given, so an empty --corr is
        // enough to know that --cov holds the file.
        command.matrix = options.corr.empty() ? Input{"--cov", options.cov, {}}
                                              : Input{"--corr", options.corr, {}};
        if (!options.sd.empty()) {
            command.deviations = Input{"--sd", options.sd, {}};
        }
        // Left empty when --dim is absent, so that the command can tell a missing dimension from
        // one that was typed.
        command.dim = invocation.dimGiven ? std::optional<std::string>(options.dim) : std::nullopt;
        command.decimalMark = options.decimalMark;
        command.format = FormatNamed(options.format);
        command.force = options.force;
        command.minEigenvalue = options.minEigenvalue;
        command.withinRounding = options.withinRounding;
        command.exported = exported;
        return RunMatrixCommand(command, in, out, err);
    }
    std::vector<Input> inputs;
    if (const auto read = ReadInputs(invocation, in, err, inputs)) {
        return *read;
    }
    // Takes the texts out of inputs, which stays alive until the end because the messages in
    // Convert and WriteResults look up file names in it.
    ConversionRequest request = BuildRequest(invocation, inputs);
    // Must be set before Convert runs the engine, since WriteExport is later given the exact
    // values from its outcome.
    request.keepExact = exported.has_value();
    ConversionOutcome outcome;
    std::vector<double> deviations;
    if (const auto refused = Convert(invocation, request, inputs, err, outcome, deviations)) {
        return *refused;
    }
    // Reached only when the engine accepted the request and no fault stands in the way, or --force
    // set the faults aside. Everything sent to the output stream by a conversion is written from
    // this call.
    return WriteResults(invocation, outcome, deviations, inputs, exported, out, err);
}

} // namespace zenthra::cli
