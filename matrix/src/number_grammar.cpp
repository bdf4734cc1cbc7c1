/*
 * Turns one token of text into a double, or reports that it is not a number. ParseNumber takes off
 * one sign, tries the words for infinity and nan, then has ScanDecimal check the grammar and
 * collect the digits as an integer in the same pass. A number without an exponent whose digits
 * pass the exactness check is built straight from that integer. The others go through
 * std::from_chars, and DecimalMagnitude settles results beyond a double's range.
 */
#include "exact_decimal.h"
#include "zenthra/reader.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace zenthra {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `word` must be given in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

std::size_t CountDigits(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - from;
}

// The decimal magnitude of a valid decimal token: the power of ten of its first significant
// digit. Used only to tell overflow from underflow, which lie hundreds of powers apart.
long long DecimalMagnitude(std::string_view body) {
    long long magnitude = 0;
    bool seenSignificant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < body.size() && body[i] != 'e' && body[i] != 'E'; ++i) {
        const char c = body[i];
        if (c == '.') {
            afterPoint = true;
        } else if (IsDigit(c)) {
            if (!seenSignificant && c != '0') {
                seenSignificant = true;
            }
            // "1234.5" counts 4, "0.5" counts 0 and "0.05" counts -1; the exponent is then added
            // to this.
            if (seenSignificant && !afterPoint) {
                ++magnitude;
            } else if (!seenSignificant && afterPoint) {
                --magnitude;
            }
        }
    }
    if (i < body.size()) {
        ++i;
        bool negative = false;
        // Reading body[i] needs no bounds check here: ScanDecimal accepts an exponent mark only
        // with at least one digit after it.
        if (body[i] == '+' || body[i] == '-') {
            negative = body[i] == '-';
            ++i;
        }
        long long exponent = 0;
        for (; i < body.size(); ++i) {
            if (exponent < 1'000'000'000) { // far beyond any double; keeps the sum from overflowing
                exponent = exponent * 10 + (body[i] - '0');
            }
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// What a scan of a decimal token (without its sign) found.
struct DecimalScan {
    bool valid = false;
    bool hasCommas = false;
    bool hasExponent = false;
    std::uint64_t mantissa = 0; // all digits as one integer, while it stays exact
    bool mantissaExact = true;
    std::size_t decimals = 0; // digits after the point
};

// Checks the decimal grammar of ParseNumber and gathers what the fast path needs.
DecimalScan ScanDecimal(std::string_view body) {
    DecimalScan scan;
    std::size_t i = 0;
    // Besides counting a run, this adds its digits to the mantissa, so each run must be passed
    // exactly once, from left to right. Exponent digits are counted with CountDigits to keep them
    // out of it.
    auto digitsFrom = [&](std::size_t from) {
        std::size_t end = from;
        for (; end < body.size() && IsDigit(body[end]); ++end) {
            // A mantissa below 10^17 stays below 10^18 after one more digit, which fits in 64
            // bits. Leading zeros use up none of this room.
            if (scan.mantissa < 100'000'000'000'000'000ULL) {
                scan.mantissa = scan.mantissa * 10 + static_cast<std::uint64_t>(body[end] - '0');
            } else {
                scan.mantissaExact = false;
            }
        }
        return end - from;
    };
    const std::size_t leading = digitsFrom(i);
    i += leading;
    if (i < body.size() && body[i] == ',') {
        // "0,300" and "012,345" are never digit groups: such a comma is a decimal comma.
        if (leading < 1 || leading > 3 || body[0] == '0') {
            return scan;
        }
        scan.hasCommas = true;
        while (i < body.size() && body[i] == ',') {
            ++i;
            const std::size_t group = digitsFrom(i);
            // The run is taken whole, so "1,23" and "1,2345" both fail.
            if (group != 3) {
                return scan;
            }
            i += group;
        }
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        scan.decimals = digitsFrom(i);
        i += scan.decimals;
    }
    // "5." and ".5" pass, but a lone "." or an empty body does not.
    if (leading + scan.decimals == 0) {
        return scan;
    }
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        scan.hasExponent = true;
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = CountDigits(body, i);
        if (exponent == 0) {
            return scan;
        }
        i += exponent;
    }
    // The only place that sets valid: each early return above leaves it false, and so do leftover
    // characters, as in "12x".
    scan.valid = i == body.size();
    return scan;
}

} // namespace

std::optional<double> ParseNumber(std::string_view token) {
    bool negative = false;
    std::string_view body = token;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (EqualsIgnoringCase(body, "nan")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const DecimalScan scan = ScanDecimal(body);
    if (!scan.valid) {
        return std::nullopt;
    }
    // An exponent rules this path out because `decimals` ignores it: "1.5e3" scans as 15 with 1
    // decimal. Commas do no harm: "1,234.5" scans as 12345 with 1 decimal.
    if (!scan.hasExponent && scan.mantissaExact &&
        detail::IsExactDecimal(scan.mantissa, scan.decimals)) {
        return detail::DecimalValue(scan.mantissa, scan.decimals, negative);
    }
    // Declared outside the branch because `body` may view it until the end of the function.
    std::string withoutCommas;
    if (scan.hasCommas) {
        withoutCommas.reserve(body.size());
        for (const char c : body) {
            if (c != ',') {
                withoutCommas.push_back(c);
            }
        }
        body = withoutCommas;
    }
    double magnitude = 0.0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), magnitude,
                                        std::chars_format::general);
    // from_chars leaves `magnitude` unchanged here and does not tell too large from too small.
    // "1e400" counts 401 and becomes infinity; "1e-400" counts -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = DecimalMagnitude(body) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc{} || result.ptr != body.data() + body.size()) {
        return std::nullopt; // the grammar above is stricter than from_chars; kept as a guard
    }
    // Multiplying keeps the sign of a zero, so "-1e-400" gives -0.
    return sign * magnitude;
}

} // namespace zenthra
