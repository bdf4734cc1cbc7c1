#include "zenthra/result_text.h"

#include <zenthra/matrix.h>

namespace zenthra {

namespace {

// Room for a row of n masked values: most are short, and a longer one only grows the text once.
constexpr std::size_t kTypicalValueLength = 8;

} // namespace

std::string WriteWorkingText(const SquareArray& values) {
    std::string text;
    const std::int64_t n = values.size();
    text.reserve(static_cast<std::size_t>(n * n) * (kWorkingSeparator.size() + 2));
    for (std::int64_t row = 0; row < n; ++row) {
        for (std::int64_t column = 0; column < n; ++column) {
            AppendDefaultNumberText(text, values.at(row, column));
            text += kWorkingSeparator;
        }
        text += kLineEnd;
    }
    return text;
}

void AppendDiagonalWorkingText(std::string& out, std::span<const double> diagonal) {
    const std::size_t n = diagonal.size();
    const std::size_t zeroLength = 1 + kWorkingSeparator.size(); // "0" and its separator
    // The zeros of a row, written once and copied in whole runs.
    std::string zeros;
    for (std::size_t column = 0; column + 1 < n; ++column) {
        zeros += '0';
        zeros += kWorkingSeparator;
    }
    out.reserve(out.size() + n * (n * zeroLength + kLineEnd.size()) + n * 24);
    for (std::size_t row = 0; row < n; ++row) {
        out.append(zeros.data(), row * zeroLength);
        AppendDefaultNumberText(out, diagonal[row]);
        out += kWorkingSeparator;
        out.append(zeros.data(), (n - 1 - row) * zeroLength);
        out += kLineEnd;
    }
}

std::string WriteResultText(const SquareArray& values, NumberMask mask) {
    std::string text;
    AppendResultText(text, values.values(), values.size(), mask, false);
    return text;
}

bool AppendResultText(std::string& out, std::span<const double> values, std::int64_t n,
                      NumberMask mask, bool unitDiagonal) {
    const auto size = static_cast<std::size_t>(n);
    out.reserve(out.size() + size * size * (kResultSeparator.size() + kTypicalValueLength) +
                size * kLineEnd.size());
    bool veryLarge = false;
    for (std::size_t row = 0; row < size; ++row) {
        for (std::size_t column = 0; column < size; ++column) {
            const double value = unitDiagonal && row == column ? 1.0 : values[row * size + column];
            veryLarge = veryLarge || IsVeryLarge(value);
            AppendWithMask(out, value, mask);
            out += kResultSeparator;
        }
        out += kLineEnd;
    }
    return veryLarge;
}

std::string RenderResult(std::string_view resultText, std::int64_t n) {
    return Matrix(n, n, resultText).Str();
}

bool IsVeryLarge(double value) noexcept {
    return value > kVeryLargeThreshold;
}

} // namespace zenthra
