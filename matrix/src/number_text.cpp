#include "zenthra/number_text.h"

#include "fixed_point.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zenthra {

namespace {

std::string_view NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

// Appends a fixed-point text with a comma between each group of three integer digits.
void AppendGrouped(std::string& out, std::string_view fixed) {
    const std::size_t signLength = (!fixed.empty() && fixed.front() == '-') ? 1 : 0;
    const std::size_t point = fixed.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? fixed.size() : point;
    const std::size_t integerDigits = integerEnd - signLength;

    out.append(fixed.substr(0, signLength));
    for (std::size_t i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(fixed[signLength + i]);
    }
    out.append(fixed.substr(integerEnd));
}

// q / 10^4 with four decimals, written backwards so that it ends at `end`, with commas between
// groups of three integer digits when `grouped`. Returns where it begins.
char* WriteScaled(std::int64_t q, bool grouped, char* end) {
    std::uint64_t magnitude =
        q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
    char* p = end;
    for (int place = 0; place < 4; ++place) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    *--p = '.';
    int digits = 0;
    do {
        if (grouped && digits > 0 && digits % 3 == 0) {
            *--p = ',';
        }
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (q < 0) {
        *--p = '-';
    }
    return p;
}

} // namespace

void AppendDefaultNumberText(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append(NonFiniteText(value));
        return;
    }
    if (value == 0.0 && !std::signbit(value)) {
        out += '0'; // most of a diagonal matrix
        return;
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

std::string DefaultNumberText(double value) {
    std::string text;
    AppendDefaultNumberText(text, value);
    return text;
}

void AppendWithMask(std::string& out, double value, NumberMask mask) {
    if (!std::isfinite(value)) {
        out.append(NonFiniteText(value));
        return;
    }
    if (const auto q = detail::ScaledRounded(value)) {
        std::array<char, 40> buffer{};
        char* const end = buffer.data() + buffer.size();
        const char* begin = WriteScaled(*q, mask == NumberMask::Covariance, end);
        out.append(begin, static_cast<std::size_t>(end - begin));
        return;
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
        AppendGrouped(out, fixed);
    } else {
        out.append(fixed);
    }
}

std::string FormatWithMask(double value, NumberMask mask) {
    std::string text;
    AppendWithMask(text, value, mask);
    return text;
}

} // namespace zenthra
