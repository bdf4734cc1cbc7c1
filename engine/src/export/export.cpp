// The forms a converted matrix takes for the programs that use it, and what they share.
#include "export_text.h"

#include <zenthra/number_text.h>

#include <array>
#include <utility>

namespace zenthra {

namespace {

// Maps export formats to names and back through one table, sends a matrix to the writer for the
// requested format, and supplies the text helpers those writers build on. Both lookups scan the
// same table, so an entry added there is known in either direction. Export returns the writer's
// result unchanged.
constexpr std::array<std::pair<ExportFormat, std::string_view>, 5> kNames = {{
    {ExportFormat::Lower, "lower"},
    {ExportFormat::Lavaan, "lavaan"},
    {ExportFormat::Mplus, "mplus"},
    {ExportFormat::Lisrel, "lisrel"},
    {ExportFormat::Spss, "spss"},
}};

} // namespace

std::string_view ExportFormatName(ExportFormat format) noexcept {
    for (const auto& [known, name] : kNames) {
        if (known == format) {
            return name;
        }
    }
    // A value with no entry in the table is named as the plain triangle.
    return "lower";
}

// The match is exact, case included: "lisrel" is found, "LISREL" gives nullopt.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name) noexcept {
    for (const auto& [format, known] : kNames) {
        if (known == name) {
            return format;
        }
    }
    return std::nullopt;
}

bool TakesSampleSize(ExportFormat format) noexcept {
    return format != ExportFormat::Lower;
}

ExportText Export(const ExportMatrix& matrix, ExportFormat format, std::string_view dataFile) {
    switch (format) {
    case ExportFormat::Lower:
        return exports::LowerText(matrix);
    case ExportFormat::Lavaan:
        return exports::LavaanText(matrix);
    case ExportFormat::Mplus:
        return exports::MplusText(matrix, dataFile);
    case ExportFormat::Lisrel:
        return exports::LisrelText(matrix);
    case ExportFormat::Spss:
        break;
    }
    // Spss breaks out to here, so a value outside the enumerators also returns a text.
    return exports::SpssText(matrix);
}

namespace exports {

std::string Exact(double value) {
    return DefaultNumberText(value);
}

std::string LowerRow(const ExportMatrix& matrix, std::size_t row, std::string_view separator) {
    std::string text;
    for (std::size_t column = 0; column <= row; ++column) {
        text += column == 0 ? "" : std::string(separator);
        // Values are stored row by row: with n = 3, row 2 reads elements 6, 7 and 8.
        AppendDefaultNumberText(text, matrix.values[row * matrix.n + column]);
    }
    return text;
}

std::string Wrapped(const std::vector<std::string>& words, std::size_t width,
                    std::string_view indent) {
    std::string text;
    std::string line;
    for (const std::string& word : words) {
        // The 1 counts the joining space: at width 10, words of 4 and 5 characters share a line, 4
        // and 6 do not.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line = std::string(indent);
        }
        line += (line.empty() || line == indent ? "" : " ") + word;
    }
    return text + line + "\n";
}

} // namespace exports

} // namespace zenthra
