#include "zenthra/number_text.h"

#include "fixed_point.h"
#include "non_finite.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zenthra {

namespace {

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

} // namespace

void AppendDefaultNumberText(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append(detail::NonFiniteText(value));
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
        out.append(detail::NonFiniteText(value));
        return;
    }
    if (const auto q = detail::ScaledRounded(value)) {
        std::array<char, 40> buffer{};
        char* const end = buffer.data() + buffer.size();
        const char* begin = detail::WriteScaled(*q, 4, mask == NumberMask::Covariance, end);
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

void AppendWithMask(std::string& out, std::span<const double> values, NumberMask mask,
                    std::string_view separator) {
    // Every value below 1e11 in magnitude takes at most 20 characters (a sign, 11 digits and 3
    // commas, the point and 4 decimals): written to a buffer and copied 32 bytes at once into
    // room made for all of them; any other is appended on its own.
    constexpr std::size_t kLongest = 20;
    constexpr std::size_t kCopied = 32;
    const bool grouped = mask == NumberMask::Covariance;
    std::size_t length = out.size();
    const auto makeRoom = [&](std::size_t count) {
        const std::size_t room = count * (kLongest + separator.size()) + (kCopied - kLongest);
        out.resize(std::max(out.size(), length + room));
    };
    makeRoom(values.size());
    std::array<char, 2 * kCopied> buffer{};
    char* const end = buffer.data() + kCopied;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto q = detail::ScaledRounded(values[i])) {
            const char* begin = detail::WriteScaled(*q, 4, grouped, end);
            std::memcpy(out.data() + length, begin, kCopied);
            length += static_cast<std::size_t>(end - begin);
        } else {
            out.resize(length);
            AppendWithMask(out, values[i], mask);
            length = out.size();
            makeRoom(values.size() - i);
        }
        for (const char c : separator) {
            out[length++] = c;
        }
    }
    out.resize(length);
}

std::string FormatWithMask(double value, NumberMask mask) {
    std::string text;
    AppendWithMask(text, value, mask);
    return text;
}

} // namespace zenthra
