#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

// A converted matrix for the software that uses it: structural equation and factor analysis
// programs take a covariance matrix, or correlations with standard deviations, and a sample size,
// each in its own layout. Every value is written with every digit the conversion computed (the
// shortest text that reads back as the same double): rounding to four decimals, fine to read, can
// make a positive definite matrix indefinite again.

enum class ExportFormat {
    Lower,  // the lower triangle with its diagonal, names as a header row when known
    Lavaan, // R code: lavaan::getCov() of the lower triangle, with names (and sds)
    Mplus,  // a lower-triangle data file, beside the DATA: and VARIABLE: commands
    Lisrel, // DA, LA, CM (or KM and SD) blocks
    Spss,   // a MATRIX DATA program that SPSS and PSPP run as it is
};

// The name of a format as zenthra-cli's --format takes it ("lower", "lavaan", ...), and back.
[[nodiscard]] std::string_view ExportFormatName(ExportFormat format) noexcept;
[[nodiscard]] std::optional<ExportFormat> ExportFormatNamed(std::string_view name) noexcept;
// Whether the format has a place for the sample size.
[[nodiscard]] bool TakesSampleSize(ExportFormat format) noexcept;

struct ExportMatrix {
    bool correlation = false; // correlations (with deviations), else covariances
    std::size_t n = 0;
    std::vector<double> values; // n by n, row by row, symmetric
    // For correlations: the standard deviations they go with (n), or none.
    std::vector<double> deviations;
    std::vector<std::string> labels; // the variables' names (n), or none: V1 ... Vn
    std::optional<std::int64_t> sampleSize;
};

struct ExportText {
    std::string text;   // what goes on standard output or the clipboard; rows end with LF
    std::string syntax; // Mplus: the DATA: and VARIABLE: commands that read `text`
    // What a person should know: names changed to what the program takes, a missing sample size.
    std::vector<std::string> notes;
};

// `dataFile`: the name the Mplus commands give the data file (FILE IS ...).
[[nodiscard]] ExportText Export(const ExportMatrix& matrix, ExportFormat format,
                                std::string_view dataFile = "data.txt");

// The variables' names as a program takes them: `labels`, else V1 ... Vn, changed where the
// program cannot take a name (its characters, its length, a leading digit, a name twice), with a
// note of each change in `notes`.
struct NameRules {
    const char* program = "";
    std::size_t longest = 0;                     // characters; 0: no limit
    bool underscore = true;                      // '_' allowed
    bool dot = false;                            // '.' allowed
    std::vector<std::string_view> reserved = {}; // names the program keeps for itself (upper case)
};
[[nodiscard]] std::vector<std::string> ProgramNames(const std::vector<std::string>& labels,
                                                    std::size_t n, const NameRules& rules,
                                                    std::vector<std::string>& notes);

} // namespace zenthra
