#pragma once

#include <zenthra/export.h>

#include <string>
#include <string_view>
#include <vector>

namespace zenthra::exports {

// A value with every digit: the shortest text that reads back as the same double.
[[nodiscard]] std::string Exact(double value);

// Row i of the lower triangle with its diagonal, values `separator` apart.
[[nodiscard]] std::string LowerRow(const ExportMatrix& matrix, std::size_t row,
                                   std::string_view separator = " ");

// Words joined by spaces into lines of at most `width` characters (a word longer stands alone),
// each line after the first led by `indent`; every line ended by LF.
[[nodiscard]] std::string Wrapped(const std::vector<std::string>& words, std::size_t width,
                                  std::string_view indent = "");

// One writer per format.
[[nodiscard]] ExportText LowerText(const ExportMatrix& matrix);
[[nodiscard]] ExportText LavaanText(const ExportMatrix& matrix);
[[nodiscard]] ExportText MplusText(const ExportMatrix& matrix, std::string_view dataFile);
[[nodiscard]] ExportText LisrelText(const ExportMatrix& matrix);
[[nodiscard]] ExportText SpssText(const ExportMatrix& matrix);

} // namespace zenthra::exports
