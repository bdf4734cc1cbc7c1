#pragma once

#include "zenthra/matrix_export.h"

#include <span>
#include <string>
#include <string_view>

namespace zenthra {

// The default number-to-text conversion: the shortest text that reads back to the same double
// ("0", "1.4142", "0.7071067811865475", "1e+300", "-0", "inf", "-inf", "nan"). Values a user typed
// therefore survive a write and a read unchanged.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::string DefaultNumberText(double value);
// The same, appended to `out` (no temporary text per value when whole matrices are written).
ZENTHRA_MATRIX_EXPORT void AppendDefaultNumberText(std::string& out, double value);

// The two number masks. Both round the exact binary value to four decimals (ties to even) and put
// a 0 before the point of a value between -1 and 1; a value that rounds to zero has no minus sign.
// Integer digits are never cut. Non-finite values are written as inf, -inf and nan.
enum class NumberMask {
    Covariance,  // "-###,###,###,###.####": commas between groups of three integer digits
    Correlation, // "-#.####": no grouping
};

[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::string FormatWithMask(double value, NumberMask mask);
ZENTHRA_MATRIX_EXPORT void AppendWithMask(std::string& out, double value, NumberMask mask);
// The values one after another, each formatted with the mask and followed by `separator`: a row of
// a result text at once.
ZENTHRA_MATRIX_EXPORT void AppendWithMask(std::string& out, std::span<const double> values,
                                          NumberMask mask, std::string_view separator);

// Appends what Matrix(rows, columns, text).AppendStr(out, spare) gives for `text`, the values
// (row by row) written with either mask, without writing or reading that text: the values as
// the masks round them, shown as Str shows any matrix. Returns false, leaving `out` unchanged,
// when a value would have to be read back to know that (one of 1e11 or more in magnitude, inf,
// nan) or the shape is not that of the values; the caller then takes the text's own path.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT bool AppendMaskedStr(std::string& out,
                                                         std::span<const double> values,
                                                         std::size_t rows, std::size_t columns,
                                                         std::size_t spare = 0);

} // namespace zenthra
