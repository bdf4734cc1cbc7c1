#include "zenthra/result_text.h"

#include <zenthra/matrix.h>

namespace zenthra {

namespace {

template <typename Format>
std::string WriteRows(const SquareArray& values, std::string_view separator, Format format) {
    std::string text;
    const std::int64_t n = values.size();
    text.reserve(static_cast<std::size_t>(n * n) * (separator.size() + 8));
    for (std::int64_t row = 0; row < n; ++row) {
        for (std::int64_t column = 0; column < n; ++column) {
            format(text, values.at(row, column));
            text += separator;
        }
        text += kLineEnd;
    }
    return text;
}

} // namespace

std::string WriteWorkingText(const SquareArray& values) {
    return WriteRows(values, kWorkingSeparator,
                     [](std::string& out, double v) { AppendDefaultNumberText(out, v); });
}

std::string WriteResultText(const SquareArray& values, NumberMask mask) {
    return WriteRows(values, kResultSeparator,
                     [mask](std::string& out, double v) { AppendWithMask(out, v, mask); });
}

std::string RenderResult(std::string_view resultText, std::int64_t n) {
    return Matrix(n, n, resultText).Str();
}

bool IsVeryLarge(double value) noexcept {
    return value > kVeryLargeThreshold;
}

} // namespace zenthra
