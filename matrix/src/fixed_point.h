#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zenthra::detail {

// Fast, exact paths for the numbers this program writes most: values with at most four decimals.
// Each returns nothing when it cannot prove its answer exact; callers then take the general path.

inline constexpr double kTenThousand = 10000.0;
// Below this magnitude v * 10^4 has at most 15 digits, so it is an exact integer in a double.
inline constexpr double kFastLimit = 1e11;

// The integer nearest to x (ties to even, as std::nearbyint in the default rounding mode) for
// |x| < 2^51, without a call into the maths library: adding 1.5 * 2^52 leaves no fraction bits,
// so the addition itself rounds.
inline double RoundToEven(double x) {
    constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52
    return (x + kShift) - kShift;
}

// The integer nearest to value * 10^4 (the value rounded to four decimals, scaled), when no tie or
// near-tie could make floating-point rounding differ from rounding the exact binary value.
inline std::optional<std::int64_t> ScaledRounded(double value) {
    if (!(std::fabs(value) < kFastLimit)) {
        return std::nullopt;
    }
    const double scaled = value * kTenThousand; // within half an ulp of the exact product
    const double nearest = RoundToEven(scaled);
    // scaled - nearest is exact here; the margin covers the product's own rounding error.
    if (std::fabs(scaled - nearest) >= 0.5 - std::fabs(scaled) * 1e-15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(nearest);
}

// The scaled value q when q / 10^4, read back, is exactly `value`: then the four-decimal text of
// q (trailing zeros dropped) is the shortest text that reads back to `value`, since two decimals
// of at most 15 digits never read as the same double.
inline std::optional<std::int64_t> ExactFourDecimals(double value) {
    if (!(std::fabs(value) < kFastLimit)) {
        return std::nullopt;
    }
    const double nearest = RoundToEven(value * kTenThousand);
    if (nearest / kTenThousand != value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(nearest);
}

// The plain decimal text of q / 10^4, written at the end of `buffer`: with exactly four decimals,
// or with trailing zeros (and then a bare point) dropped when `trimZeros` is set.
inline std::string_view ScaledText(std::int64_t q, bool trimZeros, std::array<char, 32>& buffer) {
    char* end = buffer.data() + buffer.size();
    char* p = end;
    std::uint64_t magnitude =
        q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
    int decimals = 4;
    while (trimZeros && decimals > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --decimals;
    }
    for (int place = 0; place < decimals; ++place) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0) {
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (q < 0) {
        *--p = '-';
    }
    return {p, static_cast<std::size_t>(end - p)};
}

} // namespace zenthra::detail
