#pragma once

#include "zenthra/matrix_export.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zenthra {

// Matrix text, as people type it and paste it from papers and spreadsheets.
//
// Grammar (locale-independent; the text is UTF-8 or plain ASCII):
//   - A line ends at CR LF, a lone CR or a lone LF. A line that holds no value holds no row,
//     wherever it stands (blank lines between rows are skipped).
//   - Values are separated by blanks: space, tab and the no-break space U+00A0. Blanks before
//     the first and after the last value of a line are ignored.
//   - A value is one number (see ParseNumber). Anything else between blanks is an error.
//   - Every row must hold the same number of values, except for a triangle: when the caller
//     expects n by n (n >= 3) and the text holds exactly n rows of 1, 2, ..., n values (lower
//     triangle) or n, n - 1, ..., 1 values (upper triangle), the other half is filled by symmetry
//     and the matrix is n by n. Two rows are never a triangle: "1 0.5 / 0.5" is a 2 by 2 matrix
//     with a value missing far more often than a triangle, so it is refused as ragged.
//
// Runs in time linear in the length of the text, whatever its bytes.
struct MatrixText {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> values; // rows * columns values, row by row (or fewer, see below)
    bool triangle = false;      // read from a lower or upper triangle
    // Beside each value, when the caller asked for them: the power of ten of the last digit the
    // text printed it with (see LastPrintedDigit), so that a check can tell a value from what its
    // printing rounded away. A triangle's mirrored half repeats its printed half's.
    std::vector<std::int16_t> lastDigits;
    // What the values' printing shows of the marks it used (kPrinted* bits), so that a caller that
    // knows other ways of writing numbers can tell whether one of them would read the text
    // differently without going over it again.
    unsigned printed = 0;
};

// A value with a decimal point ("0.5", "1.", "2.5e3").
inline constexpr unsigned kPrintedPoint = 1U << 0;
// A value with commas between groups of three digits ("1,234.5").
inline constexpr unsigned kPrintedCommaGroups = 1U << 1;
// A value whose point stands after a digit and before exactly three digits, the last a 0, at its
// end ("45.210"): how a whole number grouped with points looks beside values printed with
// trailing zeros.
inline constexpr unsigned kPrintedPointBeforeThreeDigits = 1U << 2;

// A value no digit printed (inf, nan, a diagonal a triangle left out): known exactly.
inline constexpr std::int16_t kExactValue = INT16_MIN;

// The power of ten of the last digit of a number as printed: -2 for "0.50" and "5.097243e+04", 0
// for "12" and "1,234", 5 for "1e5", -1 for "1,5" with a decimal comma. Group characters and
// signs are skipped; the decimal mark is '.' or ','. kExactValue for a token without digits
// (inf, nan). The token must be a number (the result of anything else is meaningless).
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::int16_t LastPrintedDigit(std::string_view token,
                                                                  char decimalMark = '.');

// Reads a whole text. With `keepOnlyExpected` (and both expected sizes given), a text that holds
// more values than expectedRows * expectedColumns is still read in full for its shape (rows and
// columns as the text holds them, every token checked), but `values` keeps only the first
// expected ones: such a text can never have the expected shape, so a caller that refuses it for
// that needs no more, and a huge text takes no more memory than the matrix expected.
// Throws MatrixError, whose text names the place:
//   - `Row R, value V: "TOKEN" is not a number.` for a token outside the number grammar
//     (control characters and bytes that are not UTF-8 are shown as \xNN; a long token is cut);
//   - `Row R has A values, but row 1 has B. Every row needs the same number of values.` for the
//     first row whose length differs from the first row's, unless the rows form a triangle.
//     A word where a number should be is reported first, wherever it stands.
// Rows and values are counted from 1 here, as a person counts them.
// Otherwise expectedRows and expectedColumns matter only for triangles (0: no expectation).
// With `withDigits`, lastDigits holds each kept value's last printed digit.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT MatrixText ReadMatrixText(std::string_view text,
                                                              std::size_t expectedRows = 0,
                                                              std::size_t expectedColumns = 0,
                                                              bool keepOnlyExpected = false,
                                                              bool withDigits = false);

// The same reading for a caller that has other readings to try when it fails: nothing instead of
// the error, whose text is then never made.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::optional<MatrixText>
TryReadMatrixText(std::string_view text, std::size_t expectedRows = 0,
                  std::size_t expectedColumns = 0, bool keepOnlyExpected = false,
                  bool withDigits = false);

// The number of rows ReadMatrixText finds in the text: its lines that hold anything but blanks.
// Reads no value and raises nothing, so it also counts the rows of a text that is not a matrix.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::size_t CountRows(std::string_view text);

// The length of the blank at text[i]: 1 for a space or a tab, 2 for the no-break space U+00A0
// (UTF-8 C2 A0), 0 for anything else. The one definition of a blank between values.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::size_t BlankLength(std::string_view text, std::size_t i);
// The text without the blanks it begins and ends with.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::string_view TrimBlanks(std::string_view text);

// Parses one whole token as a number, or returns nothing when it is not one.
//   number   := [+|-] (decimal | "inf" | "infinity" | "nan")       (words in any case)
//   decimal  := integer ["." [digits]] [exponent] | "." digits [exponent]
//   integer  := digits | g ("," d{3})+           (commas only between groups of three digits;
//               g is 1 to 3 digits not led by 0, so "0,300" is not three hundred)
//   exponent := (e|E) [+|-] digits
// So "1,234,567.5", "1.", ".5", "-2e-3" and "NaN" are numbers; "0,5", "0,300", "1,2,3", "1234,567",
// ".", "1e", "--1" and "0x10" are not. The value is the double nearest to the decimal (round to
// nearest even); a value too large for a double is an infinity with its sign, a value too small
// is zero (or a subnormal) with its sign.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::optional<double> ParseNumber(std::string_view token);

} // namespace zenthra
