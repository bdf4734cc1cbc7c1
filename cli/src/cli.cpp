#include "cli.h"

#include "file_identity.h"
#include "input_file.h"
#include "output_file.h"
#include "output_format.h"
#include "shown_name.h"

#include <zenthra/engine.h>
#include <zenthra/matrix_error.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>
#include <zenthra/result_text.h>
#include <zenthra/table.h>
#include <zenthra/version.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace zenthra::cli {

namespace {

constexpr const char* kProgram = "zenthra-cli";

constexpr const char* kFooter =
    R"(Matrix files hold one row per line, values separated by spaces or tabs. Tables as papers and
spreadsheets print them are read too:
  labels       a first row and a first column of names are set aside
                 (tab-separated cells may hold spaces)     "\tA\tB\nA\t1\t.5\nB\t.5\t1"
  triangles    a lower or upper triangle of 3 or more rows  "1 / .45 1 / .32 .51 1"
  diagonal     a correlation triangle's diagonal may be a dash or left out
                                                            "- / .45 - / .32 .51 -",  ".45 / .32 .51"
  signs, marks a minus printed as U+2212 or an en dash, and *, **, ***, daggers after a number
                                                            "-.32*" "−.32**"
  one line     standard deviations on one line              "5.43 3.77 2.98"
Anything else is refused with a message naming the row and the value; never guessed. Two rows
are never a triangle (type a 2 by 2 matrix in full), and a correlation triangle must have 1 on
its diagonal. When a text was read through one of these forms, a note on standard error says so.
Without --dim the dimension is the size of the matrix in the file. FILE "-" is standard input
(for one file at most). Every value of the result is rounded to four decimals.

Examples:
  zenthra-cli corr2cov --corr corr.txt --sd sd.txt > cov.txt
  zenthra-cli cov2corr --cov cov.txt --sd-out sd.txt > corr.txt
  zenthra-cli cov2corr --cov - --dim 3 < cov.txt
  zenthra-cli cov2corr --cov table.tsv --format tsv > corr.tsv

Standard output holds the result matrix alone, every line ended; the warning about very large
values and any notes go to standard error, so the output reads back as a matrix. With
--format tsv or csv every value has four decimals, and labels read with the input head the rows
and the columns.

Exit codes: 0 result written; 1 the input was refused (the message says what to fix);
2 usage error, or a file or matrix that cannot be read.)";

// Writes a text that uses LF or CR LF with the platform's line ends, line by line from the text
// itself (no converted copy of a large result).
void WriteText(std::ostream& stream, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            stream.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
        stream.write(text.data(), static_cast<std::streamsize>(end));
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        if (text[end] == '\n' || crLf) {
            stream << kPlatformLineEnd;
        } else {
            stream.put('\r'); // a lone CR is no line end of ours
        }
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
}

void WriteLine(std::ostream& stream, std::string_view line) {
    WriteText(stream, line);
    stream << kPlatformLineEnd;
    stream.flush();
}

int Fail(std::ostream& err, std::string_view what) {
    WriteLine(err, std::string(kProgram) + ": " + std::string(what));
    return kExitFailure;
}

struct Input {
    std::string option; // "--corr"
    std::string name;   // as given: a file name or "-"
    std::string text;
};

std::string Shown(const Input& input) {
    return input.name == "-" ? "standard input (" + input.option + ")"
                             : ShownName(input.name) + " (" + input.option + ")";
}

// The input whose text the engine could not read.
const Input& InputOf(const std::vector<Input>& inputs, InputText text) {
    const char* option = text == InputText::Correlation  ? "--corr"
                         : text == InputText::Covariance ? "--cov"
                                                         : "--sd";
    for (const Input& input : inputs) {
        if (input.option == option) {
            return input;
        }
    }
    return inputs.front();
}

// Square roots of the covariance matrix's diagonal, read as the engine read it.
std::vector<double> StandardDeviations(const std::string& covText, std::int64_t n) {
    const auto size = static_cast<std::size_t>(n);
    const TableReading covariance = ReadTable(covText, size, TableKind::Matrix);
    std::vector<double> deviations;
    for (std::size_t i = 0; i < size; ++i) {
        deviations.push_back(std::sqrt(covariance.matrix.values[i * size + i]));
    }
    return deviations;
}

// Exit code 0 only when everything written to `out` has reached it.
int Flushed(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        return Fail(err, "cannot write to standard output.");
    }
    return kExitSuccess;
}

// The engine's text for a box holds, after a corr2cov matrix, one more line end and the warning
// about very large values when it is due. On standard output the matrix goes alone, ended once.
struct SplitResult {
    std::string_view matrix;
    bool warned = false;
};

SplitResult SplitWarning(std::string_view resultText) {
    SplitResult split{resultText, false};
    if (split.matrix.ends_with(kVeryLargeWarning)) {
        split.matrix.remove_suffix(kVeryLargeWarning.size());
        split.warned = true;
    }
    while (split.matrix.ends_with("\r\n\r\n")) {
        split.matrix.remove_suffix(kLineEnd.size());
    }
    return split;
}

bool HoldsNonFiniteValue(std::string_view resultText) {
    for (const std::string_view word : {"nan", "inf"}) {
        for (std::size_t at = resultText.find(word); at != std::string_view::npos;
             at = resultText.find(word, at + 1)) {
            const bool startsToken = at == 0 || resultText[at - 1] == ' ' ||
                                     resultText[at - 1] == '-' || resultText[at - 1] == '\n';
            if (startsToken) {
                return true;
            }
        }
    }
    return false;
}

struct Options {
    std::string format = "text";
    std::string corr;
    std::string sd;
    std::string cov;
    std::string dim;
    std::string sdOut;
};

void AddFormatOption(CLI::App& subcommand, std::string& format) {
    subcommand
        .add_option("--format", format,
                    "text (as the window shows it, the default), tsv or csv (every value with four "
                    "decimals, labels as header row and first column); --sd-out follows it")
        ->check(CLI::IsMember({"text", "tsv", "csv"}))
        ->type_name("FORMAT");
}

Format FormatNamed(const std::string& name) {
    return name == "tsv" ? Format::Tsv : name == "csv" ? Format::Csv : Format::Text;
}

} // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    Options options;
    CLI::App app{"Converts a correlation matrix and standard deviations into a covariance matrix, "
                 "or a covariance matrix into a correlation matrix.",
                 kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " + ZENTHRA_VERSION_SHORT,
                         "Print the version and exit");
    app.require_subcommand(1);
    app.footer(kFooter);

    CLI::App* corr2cov = app.add_subcommand(
        "corr2cov", "Correlation matrix and standard deviations to covariance matrix");
    corr2cov->add_option("--corr", options.corr, "Correlation matrix, n rows of n values")
        ->required()
        ->type_name("FILE");
    corr2cov->add_option("--sd", options.sd, "Standard deviations, one per line")
        ->required()
        ->type_name("FILE");
    corr2cov->add_option("--dim", options.dim, "Dimension of the matrix (2-100)")->type_name("N");
    AddFormatOption(*corr2cov, options.format);
    corr2cov->footer(kFooter);

    CLI::App* cov2corr = app.add_subcommand("cov2corr", "Covariance matrix to correlation matrix");
    cov2corr->add_option("--cov", options.cov, "Covariance matrix, n rows of n values")
        ->required()
        ->type_name("FILE");
    cov2corr->add_option("--dim", options.dim, "Dimension of the matrix (2-100)")->type_name("N");
    cov2corr
        ->add_option("--sd-out", options.sdOut,
                     "Also write the standard deviations (square roots of the diagonal) here")
        ->type_name("FILE");
    AddFormatOption(*cov2corr, options.format);
    cov2corr->footer(kFooter);

    // CLI11 would only say that a subcommand is required.
    if (args.size() > 1 && !args[1].empty() && args[1][0] != '-' && args[1] != "corr2cov" &&
        args[1] != "cov2corr") {
        return Fail(err, "\"" + args[1] +
                             "\" is not a subcommand; use corr2cov or cov2corr (see \"" + kProgram +
                             " --help\")");
    }

    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        WriteText(out, app.help());
        return Flushed(out, err);
    } catch (const CLI::CallForAllHelp&) {
        WriteText(out, app.help("", CLI::AppFormatMode::All));
        return Flushed(out, err);
    } catch (const CLI::CallForVersion& version) {
        WriteText(out, std::string(version.what()) + "\n");
        return Flushed(out, err);
    } catch (const CLI::ParseError& error) {
        return Fail(err, std::string(error.what()) + " (see \"" + kProgram + " --help\")");
    }

    ConversionRequest request;
    std::vector<Input> inputs;
    if (corr2cov->parsed()) {
        request.which = kCorrToCov;
        inputs = {{"--corr", options.corr, {}}, {"--sd", options.sd, {}}};
    } else {
        request.which = kCovToCorr;
        inputs = {{"--cov", options.cov, {}}};
        if (options.sdOut == "-") {
            return Fail(err, "--sd-out needs a file name: standard output holds the correlation "
                             "matrix.");
        }
    }
    if (options.corr == "-" && options.sd == "-") {
        return Fail(err, "standard input can feed only one of --corr and --sd.");
    }

    try {
        for (Input& input : inputs) {
            input.text = ReadInput(input.name, in);
        }
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    // Checked after reading, so a name that is not yet a file can still be written.
    if (!options.sdOut.empty() && (options.cov == "-" ? IsStandardInput(options.sdOut)
                                                      : SameFile(options.sdOut, options.cov))) {
        return Fail(err, "--sd-out names the covariance file itself; writing it would lose the "
                         "matrix.");
    }
    if (!options.sdOut.empty() && IsStandardOutput(options.sdOut)) {
        return Fail(err, "--sd-out names the file standard output goes to; one of the two texts "
                         "would be lost.");
    }
    if (!options.sdOut.empty()) {
        try {
            CheckOutputName(options.sdOut);
        } catch (const FileError& error) {
            return Fail(err, error.what());
        }
    }

    // The texts move into the request: each file is held once.
    const bool dimGiven = (corr2cov->parsed() ? corr2cov : cov2corr)->count("--dim") > 0;
    request.dimText = dimGiven
                          ? options.dim
                          : std::to_string(TableSize(inputs.front().text,
                                                     corr2cov->parsed() ? TableKind::Correlation
                                                                        : TableKind::Matrix));
    (request.which == kCorrToCov ? request.corrText : request.covText) =
        std::move(inputs.front().text);
    if (request.which == kCorrToCov) {
        request.sdText = std::move(inputs[1].text);
    }

    ConversionOutcome outcome;
    std::vector<double> deviations;
    try {
        outcome = RunConversion(request);
        if (!outcome.refused() && !options.sdOut.empty()) {
            deviations = StandardDeviations(request.covText, *ReadDimension(request.dimText));
        }
    } catch (const UnreadableInput& error) {
        return Fail(err, Shown(InputOf(inputs, error.input())) + ": " + error.what());
    } catch (const MatrixError& error) {
        return Fail(err, Shown(inputs.front()) + ": " + error.what());
    }
    if (outcome.refused()) {
        WriteLine(err, outcome.message);
        if (!dimGiven && outcome.focusBox == FocusBox::dimFld) {
            // The user typed no dimension: say where the one refused came from.
            const std::string rows = request.dimText == "1" ? " row" : " rows";
            WriteLine(err, std::string(kProgram) + ": " + Shown(inputs.front()) + " has " +
                               request.dimText + rows +
                               " of values, and without --dim that is the dimension.");
        }
        return kExitRefused;
    }

    const Format format = FormatNamed(options.format);
    const SplitResult result = SplitWarning(outcome.resultText);
    WriteText(out, MatrixOutput(result.matrix, outcome.labels, format));
    for (const InputReading& reading : outcome.readings) {
        // Read through a printed form: a script should know what was taken for what.
        const Input& input = InputOf(inputs, reading.input);
        WriteLine(err, std::string(kProgram) + ": note: " + Shown(input) +
                           " was read as printed: " + FormsDescription(reading.forms) + ".");
    }
    if (result.warned) {
        WriteLine(err, std::string(kProgram) + ": warning: " + std::string(kVeryLargeWarning));
    }
    if (HoldsNonFiniteValue(result.matrix)) {
        // Shown as the window shows it, but a script should hear of it.
        WriteLine(err, std::string(kProgram) + ": note: the result holds nan or inf values (a "
                                               "variance of zero or below, or an overflow?).");
    }
    // The deviations are written only once the result is out in full, so that a failed run
    // leaves their file as it was.
    if (const int code = Flushed(out, err); code != kExitSuccess || options.sdOut.empty()) {
        return code;
    }
    try {
        std::ostringstream sdOutText; // with the system's line ends, as standard output
        WriteText(sdOutText, DeviationsOutput(deviations, outcome.labels, format));
        WriteOutput(options.sdOut, sdOutText.str());
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    return kExitSuccess;
}

} // namespace zenthra::cli
