#pragma once

#include <zenthra/export.h>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace zenthra::cli {

// --format with one of the forms other programs read, with --n and --syntax-out.
struct ExportRequest {
    ExportFormat format = ExportFormat::Lower;
    std::optional<std::int64_t> sampleSize;
    std::string syntaxOut; // Mplus: where its commands go; empty: as notes on standard error
};

// The export the options ask for, or nothing for text, tsv and csv. A usage error (an exit code,
// its message written) for an --n that is no sample size, or --n or --syntax-out where the format
// has no place for them.
[[nodiscard]] std::optional<int> ParseExportRequest(const std::string& format,
                                                    const std::string& sampleSize,
                                                    const std::string& syntaxOut, std::ostream& err,
                                                    std::optional<ExportRequest>& request);

// Writes the export of `matrix` on `out`, its notes on `err`, and the Mplus commands into
// --syntax-out (after the data, so that a failed run leaves the file as it was) or as notes.
// Returns the exit code.
[[nodiscard]] int WriteExport(const ExportRequest& request, ExportMatrix matrix, std::ostream& out,
                              std::ostream& err);

} // namespace zenthra::cli
