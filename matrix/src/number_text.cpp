#include "zenthra/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zenthra {

namespace {

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

// Inserts a comma between each group of three digits of the integer part of a fixed-point text.
std::string GroupThousands(std::string_view fixed) {
    const std::size_t signLength = (!fixed.empty() && fixed.front() == '-') ? 1 : 0;
    const std::size_t point = fixed.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? fixed.size() : point;
    const std::size_t integerDigits = integerEnd - signLength;

    std::string grouped;
    grouped.reserve(fixed.size() + integerDigits / 3);
    grouped.append(fixed.substr(0, signLength));
    for (std::size_t i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(fixed[signLength + i]);
    }
    grouped.append(fixed.substr(integerEnd));
    return grouped;
}

} // namespace

std::string DefaultNumberText(double value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string FormatWithMask(double value, NumberMask mask) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // The largest double has 309 integer digits; with sign, point and four decimals 315 chars.
    std::array<char, 330> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 4);
    std::string_view fixed(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string_view::npos) {
        fixed.remove_prefix(1); // -0.00001 rounds to zero, which carries no sign
    }
    if (mask == NumberMask::Covariance) {
        return GroupThousands(fixed);
    }
    return std::string(fixed);
}

} // namespace zenthra
