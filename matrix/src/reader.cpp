#include "zenthra/reader.h"

#include "row_scanner.h"
#include "value_pool.h"
#include "zenthra/display_text.h"
#include "zenthra/matrix_error.h"

#include <algorithm>
#include <string>

namespace zenthra {

namespace {

constexpr std::size_t kShownTokenCharacters = 32;

std::string RowLengthError(std::size_t row, std::size_t length, std::size_t firstLength) {
    return "Row " + std::to_string(row) + " has " + std::to_string(length) +
           (length == 1 ? " value" : " values") + ", but row 1 has " + std::to_string(firstLength) +
           ". Every row needs the same number of values.";
}

// A triangle as papers print a symmetric matrix: row i (from 0) holds i + 1 values (lower) or
// n - i values (upper). Fills the other half by symmetry; false when the rows are not one.
template <typename T>
bool MirrorTriangle(const std::vector<std::size_t>& lengths, const std::vector<T>& values,
                    std::size_t n, std::vector<T>& full) {
    bool lower = true;
    bool upper = true;
    for (std::size_t i = 0; i < n; ++i) {
        lower = lower && lengths[i] == i + 1;
        upper = upper && lengths[i] == n - i;
    }
    if (!lower && !upper) {
        return false;
    }
    full.assign(n * n, T{});
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const std::size_t j = lower ? k : i + k;
            full[i * n + j] = values[next];
            full[j * n + i] = values[next];
            ++next;
        }
    }
    return true;
}

// The value of the scanner's token: read already when it is a plain decimal.
std::optional<double> TokenValue(const detail::RowScanner& scanner) {
    if (scanner.hasPlainValue()) {
        return scanner.plainValue();
    }
    return ParseNumber(scanner.token());
}

} // namespace

std::int16_t LastPrintedDigit(std::string_view token, char decimalMark) {
    int decimals = 0;
    bool digits = false;
    bool afterMark = false;
    std::size_t i = 0;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
        const char c = token[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            decimals += afterMark ? 1 : 0;
        } else if (c == decimalMark) {
            afterMark = true;
        }
    }
    if (!digits) {
        return kExactValue;
    }
    long exponent = 0;
    if (i + 1 < token.size()) {
        std::size_t at = i + 1;
        const bool negative = token[at] == '-';
        at += (token[at] == '-' || token[at] == '+') ? 1U : 0U;
        for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
            exponent = std::min(exponent * 10 + (token[at] - '0'), 100000L);
        }
        exponent = negative ? -exponent : exponent;
    }
    // Beyond a double's range either way, the digit is as good as exact or as coarse as infinity.
    return static_cast<std::int16_t>(std::clamp(exponent - decimals, -32000L, 32000L));
}

std::size_t BlankLength(std::string_view text, std::size_t i) {
    return detail::Blank(text, i);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && detail::Blank(text, 0) > 0) {
        text.remove_prefix(detail::Blank(text, 0));
    }
    while (!text.empty()) {
        // A blank is one byte or two (U+00A0); the last one or two bytes tell which.
        if (text.size() >= 2 && detail::Blank(text, text.size() - 2) == 2) {
            text.remove_suffix(2);
        } else if (detail::Blank(text, text.size() - 1) == 1) {
            text.remove_suffix(1);
        } else {
            break;
        }
    }
    return text;
}

std::size_t CountRows(std::string_view text) {
    detail::RowScanner scanner(text);
    std::size_t rows = 0;
    bool lineHasValue = false;
    for (;;) {
        const auto item = scanner.Next();
        if (item == detail::RowScanner::Item::Token) {
            lineHasValue = true;
            continue;
        }
        rows += lineHasValue ? 1 : 0;
        lineHasValue = false;
        if (item == detail::RowScanner::Item::End) {
            return rows;
        }
    }
}

MatrixText ReadMatrixText(std::string_view text, std::size_t expectedRows,
                          std::size_t expectedColumns, bool keepOnlyExpected, bool withDigits) {
    // A value takes at least two bytes (itself and what follows it) but the last, so no text holds
    // more values than this: nothing is reserved beyond it, whatever size the caller expects.
    const std::size_t mostValues = text.size() / 2 + 1;
    const bool expected = expectedRows > 0 && expectedColumns > 0;
    const std::size_t expectedValues = !expected ? 0
                                       : expectedRows > mostValues / expectedColumns
                                           ? mostValues
                                           : expectedRows * expectedColumns;
    const std::size_t kept = keepOnlyExpected && expected ? expectedValues : mostValues;
    MatrixText matrix;
    // Room for the expected matrix at once; a text without an expectation grows as it goes.
    matrix.values =
        detail::TakeValues(expected ? expectedValues : std::min<std::size_t>(mostValues, 1u << 12));

    // Row lengths are kept only as far as a triangle of the expected size needs them; past that
    // the first row whose length differs from the first row's is all that is remembered.
    std::vector<std::size_t> lengths;
    std::size_t rows = 0;
    std::size_t differingRow = 0; // counted from 1; 0: none yet
    std::size_t differingLength = 0;
    std::size_t valuesInRow = 0;
    auto endRow = [&] {
        if (valuesInRow == 0) {
            return; // a line without values holds no row
        }
        ++rows;
        if (rows == 1) {
            matrix.columns = valuesInRow;
        } else if (valuesInRow != matrix.columns && differingRow == 0) {
            differingRow = rows;
            differingLength = valuesInRow;
        }
        if (rows <= expectedRows) {
            lengths.push_back(valuesInRow);
        }
        valuesInRow = 0;
    };

    detail::RowScanner scanner(text);
    for (auto item = scanner.Next(); item != detail::RowScanner::Item::End; item = scanner.Next()) {
        if (item == detail::RowScanner::Item::LineEnd) {
            endRow();
            continue;
        }
        const std::optional<double> value = TokenValue(scanner);
        if (!value) {
            throw MatrixError("Row " + std::to_string(rows + 1) + ", value " +
                              std::to_string(valuesInRow + 1) + ": \"" +
                              DisplayText(scanner.token(), kShownTokenCharacters) +
                              "\" is not a number.");
        }
        if (matrix.values.size() < kept) {
            matrix.values.push_back(*value);
            if (withDigits) {
                matrix.lastDigits.push_back(scanner.hasPlainValue()
                                                ? scanner.plainLastDigit()
                                                : LastPrintedDigit(scanner.token()));
            }
        }
        ++valuesInRow;
    }
    endRow();

    matrix.rows = rows;
    if (differingRow != 0) {
        const std::size_t n = expectedRows;
        std::vector<double> full;
        if (n >= 3 && expectedColumns == n && rows == n &&
            MirrorTriangle(lengths, matrix.values, n, full)) {
            if (withDigits) {
                std::vector<std::int16_t> fullDigits;
                MirrorTriangle(lengths, matrix.lastDigits, n, fullDigits);
                matrix.lastDigits = std::move(fullDigits);
            }
            matrix.columns = n;
            matrix.triangle = true;
            detail::ReturnValues(std::move(matrix.values));
            matrix.values = std::move(full);
        } else {
            detail::ReturnValues(std::move(matrix.values));
            throw MatrixError(RowLengthError(differingRow, differingLength, matrix.columns));
        }
    }
    return matrix;
}

} // namespace zenthra
