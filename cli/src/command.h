#pragma once

#include "export_output.h"
#include "output_format.h"

#include <zenthra/engine.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra::cli {

inline constexpr const char* kProgram = "zenthra-cli";

// A file given to an option, and its text once read.
struct Input {
    std::string option; // "--corr"
    std::string name;   // as given: a file name or "-"
    std::string text;
};

// How messages name an input: "corr.txt (--corr)", "standard input (--cov)".
[[nodiscard]] std::string Shown(const Input& input);

// A line with the platform's line end, flushed.
void WriteLine(std::ostream& stream, std::string_view line);
// "zenthra-cli: WHAT" on `err`; returns kExitFailure.
int Fail(std::ostream& err, std::string_view what);
// Exit code 0 only when everything written to `out` has reached it.
int ExitCodeAfterFlush(std::ostream& out, std::ostream& err);
// The request's decimal mark as --decimal-mark gives it: "point", "comma", or empty for the
// locale's (LC_NUMERIC, LANG).
void SetDecimalMark(ConversionRequest& request, const std::string& option);
// Writes the engine's refusal `message` of `request` as the command line says it, naming the
// files (`inputs`, the matrix first) and what they hold; returns the exit code: kExitFailure for a
// --dim that is no dimension, else kExitRefused.
int WriteRefusal(std::ostream& err, std::string_view message, const ConversionRequest& request,
                 const std::vector<Input>& inputs, bool dimGiven);
// A file whose name says it holds comma-separated values.
[[nodiscard]] bool NamesCsv(const std::string& name);

// The notes on how an input was read through a printed form, on `err`.
void WriteReadingNotes(std::ostream& err, const InputReading& reading, const Input& input);

// zenthra-cli check and nearest: one matrix, with standard deviations for check --corr.
struct MatrixCommand {
    bool nearest = false;
    Input matrix; // --corr or --cov
    std::optional<Input> deviations;
    std::optional<std::string> dim; // as given; without it, the size of the table
    std::string decimalMark;        // "point", "comma" or empty: the locale's
    Format format = Format::Text;
    bool force = false;
    std::string minEigenvalue;             // nearest: as given, or empty
    std::optional<ExportRequest> exported; // nearest: a form other programs read
    bool withinRounding = false;           // nearest: first a valid matrix that rounds to the table
};

// Reads the files ("-" from `in`), checks or repairs the matrix, and writes the report or the
// matrix to `out` and every message to `err`. Returns the exit code.
int RunMatrixCommand(MatrixCommand& command, std::istream& in, std::ostream& out,
                     std::ostream& err);

} // namespace zenthra::cli
