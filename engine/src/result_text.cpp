/*
 * Writes square matrices as text in two forms: working text in the default number conversion, and
 * result text through a number mask. Both working writers share one template that asks a callable
 * for each value, so a diagonal matrix needs no n by n storage. WriteResultText goes through
 * AppendResultText, which also reports whether a very large value occurred. RenderResultOf first
 * tries to fill the box straight from the numbers, and otherwise writes the result text and hands
 * it to RenderResult.
 */
#include "zenthra/result_text.h"

#include <zenthra/matrix.h>

#include <cmath>

namespace zenthra {

namespace {

// Room for a row of n masked values: most are short, and a longer one only grows the text once.
constexpr std::size_t kTypicalValueLength = 8;

// The working text of n by n values, value(row, column) each: every value in the default
// number-to-text conversion and five spaces, CR LF after each row. Runs of +0 (all of a diagonal
// matrix but its diagonal) are copied whole from one row of zeros, not written value by value.
template <typename ValueAt>
void AppendWorkingValues(std::string& out, std::size_t n, const ValueAt& value) {
    // The copied length is computed from this constant, so it must match what the loop below adds
    // for each zero.
    constexpr std::size_t kZeroLength = 1 + kWorkingSeparator.size(); // "0" and its separator
    std::string zeros;
    for (std::size_t column = 0; column < n; ++column) {
        zeros += '0';
        zeros += kWorkingSeparator;
    }
    // Sized for rows of zeros plus 24 bytes a row for one long number, the shape of a diagonal
    // matrix. A dense matrix may make the string grow further.
    out.reserve(out.size() + n * (n * kZeroLength + kLineEnd.size()) + n * 24);
    for (std::size_t row = 0; row < n; ++row) {
        std::size_t column = 0;
        while (column < n) {
            const std::size_t runStart = column;
            // Since -0.0 == 0.0 holds, the sign bit is tested too, and a negative zero goes
            // through the number conversion. A row 0, 0, 5, 0 is written as a copied run of two,
            // the 5, then a run of one. `value` may be called twice for a cell and must answer
            // alike.
            while (column < n && value(row, column) == 0.0 && !std::signbit(value(row, column))) {
                ++column;
            }
            out.append(zeros.data(), (column - runStart) * kZeroLength);
            // False when the run of zeros reached the end of the row, which leaves no value to
            // write.
            if (column < n) {
                AppendDefaultNumberText(out, value(row, column));
                out += kWorkingSeparator;
                ++column;
            }
        }
        out += kLineEnd;
    }
}

} // namespace

std::string WriteWorkingText(const SquareArray& values) {
    std::string text;
    AppendWorkingValues(text, static_cast<std::size_t>(values.size()),
                        [&values](std::size_t row, std::size_t column) {
                            return values.at(static_cast<std::int64_t>(row),
                                             static_cast<std::int64_t>(column));
                        });
    return text;
}

void AppendDiagonalWorkingText(std::string& out, std::span<const double> diagonal) {
    AppendWorkingValues(out, diagonal.size(), [diagonal](std::size_t row, std::size_t column) {
        return row == column ? diagonal[row] : 0.0;
    });
}

std::string WriteResultText(const SquareArray& values, NumberMask mask) {
    std::string text;
    AppendResultText(text, values.values(), values.size(), mask, false);
    return text;
}

void ReserveResultText(std::string& out, std::int64_t n) {
    const auto size = static_cast<std::size_t>(n);
    out.reserve(out.size() + size * size * (kResultSeparator.size() + kTypicalValueLength) +
                size * kLineEnd.size());
}

bool AppendResultText(std::string& out, std::span<const double> values, std::int64_t n,
                      NumberMask mask, bool unitDiagonal) {
    const auto size = static_cast<std::size_t>(n);
    ReserveResultText(out, n);
    bool veryLarge = false;
    constexpr double kOne = 1.0;
    for (std::size_t row = 0; row < size; ++row) {
        const std::span<const double> rowValues = values.subspan(row * size, size);
        if (unitDiagonal) {
            // The row is written in three pieces around a constant 1, and the stored diagonal is
            // not read: row 1 of 3 gives one value, the 1, then one value. In the first and last
            // rows a side piece is empty.
            AppendWithMask(out, rowValues.first(row), mask, kResultSeparator);
            AppendWithMask(out, std::span<const double>(&kOne, 1), mask, kResultSeparator);
            AppendWithMask(out, rowValues.subspan(row + 1), mask, kResultSeparator);
        } else {
            AppendWithMask(out, rowValues, mask, kResultSeparator);
        }
        out += kLineEnd;
        for (std::size_t column = 0; column < size; ++column) {
            // Tests what was written, so a stored diagonal replaced by 1 cannot set the flag.
            const double value = unitDiagonal && row == column ? 1.0 : rowValues[column];
            veryLarge = veryLarge || IsVeryLarge(value);
        }
    }
    return veryLarge;
}

std::string RenderResult(std::string_view resultText, std::int64_t n, std::string_view after) {
    std::string box;
    Matrix(n, n, resultText).AppendStr(box, after.size());
    box += after;
    return box;
}

std::string RenderResultOf(std::span<const double> values, std::int64_t n, NumberMask mask,
                           std::string_view after) {
    std::string box;
    const auto size = static_cast<std::size_t>(n);
    // On false, whatever this box holds is dropped, because RenderResult starts a new one from the
    // text.
    if (AppendMaskedStr(box, values, size, size, after.size())) {
        box += after;
        return box;
    }
    std::string text;
    AppendResultText(text, values, n, mask, false);
    return RenderResult(text, n, after);
}

// An empty span gives false.
bool AnyVeryLarge(std::span<const double> values) noexcept {
    bool veryLarge = false;
    for (const double value : values) {
        veryLarge = veryLarge || IsVeryLarge(value);
    }
    return veryLarge;
}

// The comparison is strict: the threshold itself does not count, nor does nan, for which it is
// false.
bool IsVeryLarge(double value) noexcept {
    return value > kVeryLargeThreshold;
}

} // namespace zenthra
