#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra::cli {

// Writes a text that uses LF or CR LF with the platform's line ends, line by line from the text
// itself (no converted copy of a large result).
void WriteText(std::ostream& stream, std::string_view text);

// The engine's text for a box holds, after a corr2cov matrix, one more line end and the warning
// about very large values when it is due. On standard output the matrix goes alone, ended once.
struct SplitResult {
    std::string_view matrix;
    bool warned = false;
};
[[nodiscard]] SplitResult SplitWarning(std::string_view resultText);

// Whether a result shows an inf or nan value.
[[nodiscard]] bool HoldsNonFiniteValue(std::string_view resultText);

// How zenthra-cli writes its matrices: as the window shows them, or as cells for the next tool.
enum class Format { Text, Tsv, Csv };

// The result matrix in the format, every line ended by LF. `shown` is the matrix as the window
// shows it (the engine's text without its warning). Text is `shown` itself; tsv and csv hold every
// value with four decimals and no grouping commas, and, when `labels` names the n variables, a
// header row (with an empty corner) and a first column of them.
std::string MatrixOutput(std::string_view shown, const std::vector<std::string>& labels,
                         Format format);

// Writes a matrix of n by n values, row by row, with every digit (the shortest text that reads
// back as the same value), line by line with the platform's line ends: text as right-aligned
// columns three spaces apart; tsv and csv as MatrixOutput lays them out, `labels` heading the rows
// and the columns.
void WriteExactMatrix(std::ostream& stream, std::span<const double> values, std::size_t n,
                      const std::vector<std::string>& labels, Format format);

// Standard deviations: as text one per line in the default number text (exact, so that they
// convert back to the same covariances); as tsv or csv a table that reads back as --sd: a header
// row "sd" (after an empty corner when there are labels), each label first, four decimals.
std::string DeviationsOutput(const std::vector<double>& deviations,
                             const std::vector<std::string>& labels, Format format);

// What a zenthra::TableForm bit set says a text was read as, for a note: "a triangle, filled in by
// symmetry; labels set aside".
std::string FormsDescription(unsigned forms, const std::vector<std::string>& setAside = {});

} // namespace zenthra::cli
