#pragma once

#include <zenthra/matrix.h>
#include <zenthra/number_text.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

inline constexpr std::string_view kWorkingSeparator = "     "; // five spaces
inline constexpr std::string_view kResultSeparator = "   ";    // three spaces
inline constexpr double kVeryLargeThreshold = 999999999.0;
inline constexpr std::string_view kVeryLargeWarning =
    "Very large number encountered. Check results and accept with caution.";

// An n by n array of plain values, row by row: the diagonal matrices and the result grids that
// the conversions write as text.
class SquareArray {
public:
    explicit SquareArray(std::int64_t n) : n_(n), values_(static_cast<std::size_t>(n * n), 0.0) {}

    [[nodiscard]] std::int64_t size() const noexcept { return n_; }
    [[nodiscard]] double& at(std::int64_t row, std::int64_t column) {
        return values_[static_cast<std::size_t>(row * n_ + column)];
    }
    [[nodiscard]] double at(std::int64_t row, std::int64_t column) const {
        return values_[static_cast<std::size_t>(row * n_ + column)];
    }
    [[nodiscard]] const std::vector<double>& values() const noexcept { return values_; }

private:
    std::int64_t n_;
    std::vector<double> values_;
};

// Every value in the default number-to-text conversion followed by five spaces; CR LF after
// each row, the last one included.
[[nodiscard]] std::string WriteWorkingText(const SquareArray& values);
// The same text for the n by n diagonal matrix of these n values (zeros elsewhere), appended to
// `out` without the n by n array.
void AppendDiagonalWorkingText(std::string& out, std::span<const double> diagonal);

// Every value formatted with the mask followed by three spaces; CR LF after each row.
[[nodiscard]] std::string WriteResultText(const SquareArray& values, NumberMask mask);
// Makes room in `out` for the result text of an n by n matrix of values of a usual length (a
// longer one grows it once).
void ReserveResultText(std::string& out, std::int64_t n);
// The same text for n by n values given row by row, appended to `out`; with `unitDiagonal` the
// diagonal is written as exactly 1 whatever the values hold there. Returns whether any value
// written IsVeryLarge.
bool AppendResultText(std::string& out, std::span<const double> values, std::int64_t n,
                      NumberMask mask, bool unitDiagonal);

// Reads a result text back as an n by n matrix and returns the matrix's Str, so the box shows
// exactly the rounded values, followed by `after` (the box's last line end, a warning).
[[nodiscard]] std::string RenderResult(std::string_view resultText, std::int64_t n,
                                       std::string_view after = {});
// The same box for the result text of these n by n values (AppendResultText without a unit
// diagonal), made straight from the values where the matrix library can prove it the same.
[[nodiscard]] std::string RenderResultOf(std::span<const double> values, std::int64_t n,
                                         NumberMask mask, std::string_view after = {});
// Whether any of the values IsVeryLarge.
[[nodiscard]] bool AnyVeryLarge(std::span<const double> values) noexcept;

// True when the value is greater than 999999999; false for that value itself, anything smaller,
// every negative value and nan.
[[nodiscard]] bool IsVeryLarge(double value) noexcept;

} // namespace zenthra
