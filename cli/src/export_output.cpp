// zenthra-cli's --format for the programs that use the matrix.
#include "export_output.h"

#include "cli.h"
#include "command.h"
#include "file_error.h"
#include "output_file.h"
#include "output_format.h"

#include <zenthra/reader.h>

#include <ostream>
#include <sstream>

namespace zenthra::cli {

// An empty result means no usage error, not that an export was asked for; the caller tells that
// from `request`. The checks run from format to options: first whether the format is an export at
// all, then whether it has a place for --syntax-out and --n, then the values themselves.
std::optional<int> ParseExportRequest(const std::string& format, const std::string& sampleSize,
                                      const std::string& syntaxOut, std::ostream& err,
                                      std::optional<ExportRequest>& request) {
    const std::optional<ExportFormat> exported = ExportFormatNamed(format);
    if (!exported) {
        if (!sampleSize.empty() || !syntaxOut.empty()) {
            // With both options given, the message names --n only.
            return Fail(err, std::string(sampleSize.empty() ? "--syntax-out" : "--n") +
                                 " goes with a --format that has a place for it (lavaan, "
                                 "mplus, lisrel or spss).");
        }
        // `request` stays as the caller passed it.
        return std::nullopt;
    }
    // Set before the remaining checks, so after a usage error `request` may hold a value; the exit
    // code has to be looked at first.
    request = ExportRequest{*exported, std::nullopt, syntaxOut};
    if (!syntaxOut.empty() && *exported != ExportFormat::Mplus) {
        return Fail(err, "--syntax-out goes with --format mplus.");
    }
    if (!sampleSize.empty()) {
        const std::optional<double> value = ParseNumber(TrimBlanks(sampleSize));
        // The range test comes before the cast because converting a double too large for int64_t
        // is undefined. Up to 1e15 a double holds every whole number exactly, so the cast back
        // finds fractions: 12.5 becomes 12, differs and is refused, while 250 passes.
        if (!TakesSampleSize(*exported) || !value || *value < 1.0 || *value > 1e15 ||
            *value != static_cast<double>(static_cast<std::int64_t>(*value))) {
            return Fail(err, TakesSampleSize(*exported)
                                 ? "--n \"" + sampleSize +
                                       "\": give the sample size, a whole number of cases."
                                 : std::string("--n: --format lower has no place for a sample "
                                               "size."));
        }
        request->sampleSize = static_cast<std::int64_t>(*value);
    }
    if (!syntaxOut.empty()) {
        try {
            CheckOutputName(syntaxOut);
        } catch (const FileError& error) {
            return Fail(err, error.what());
        }
    }
    return std::nullopt;
}

int WriteExport(const ExportRequest& request, ExportMatrix matrix, std::ostream& out,
                std::ostream& err) {
    matrix.sampleSize = request.sampleSize;
    // The data go to standard output, wherever the person sends them: the commands name the file
    // data.txt, as the note and --help say.
    const ExportText text = Export(matrix, request.format, "data.txt");
    WriteText(out, text.text);
    for (const std::string& note : text.notes) {
        WriteLine(err, std::string(kProgram) + ": note: " + note);
    }
    // Flushed before the Mplus commands are dealt with: buffered data could otherwise fail to
    // arrive after the syntax file had already been replaced.
    if (const int code = ExitCodeAfterFlush(out, err); code != kExitSuccess) {
        return code;
    }
    if (text.syntax.empty()) {
        return kExitSuccess;
    }
    if (request.syntaxOut.empty()) {
        WriteLine(err, std::string(kProgram) +
                           ": note: Mplus reads the data saved as data.txt with these commands "
                           "(--syntax-out FILE writes them to a file):");
        // On `err`, so that `out` holds nothing but the data.
        WriteText(err, text.syntax);
        return kExitSuccess;
    }
    try {
        std::ostringstream syntax; // with the system's line ends, as standard output
        WriteText(syntax, text.syntax);
        WriteOutput(request.syntaxOut, syntax.str());
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    return kExitSuccess;
}

} // namespace zenthra::cli
