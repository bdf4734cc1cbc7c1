#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The integer nearest to value * 10^4 (the value rounded to four decimals, scaled), unless the
// rounded product lies exactly halfway between two integers.
inline std::optional<std::int64_t> ScaledRounded(double value) {
    if (!(std::fabs(value) < kFastLimit)) {
        return std::nullopt;
    }
    const double scaled = value * kTenThousand;
    const double nearest = RoundToEven(scaled);
    // Rounding is monotonic and k + 0.5 is a double here, so an exact product beyond k + 0.5 never
    // rounds below it: a rounded product less than half from k means the exact one is too. Only
    // a rounded tie leaves open which side the exact product was on.
    if (std::fabs(scaled - nearest) == 0.5) {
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

// The number of decimals of q / 10^4 without its trailing zeros (0 to 4).
inline std::size_t DecimalsOf(std::int64_t q) {
    std::size_t decimals = 4;
    while (decimals > 0 && q % 10 == 0) {
        q /= 10;
        --decimals;
    }
    return decimals;
}

// "00" to "99": two digits written at once.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the two digits of `value` (below 100) so that they end at `end`; returns where they begin.
inline char* WritePair(char* end, std::uint64_t value) {
    end -= 2;
    std::memcpy(end, kDigitPairs.data() + 2 * value, 2);
    return end;
}

// Writes q / 10^4 with `decimals` decimals (0 to 4, no point for 0; only zeros may be dropped),
// backwards so that it ends at `end`, with a comma between groups of three integer digits when
// `grouped`. Returns where it begins. The one writer of fixed-point digits: masks, Str, texts.
inline char* WriteScaled(std::int64_t q, std::size_t decimals, bool grouped, char* end) {
    const std::uint64_t magnitude =
        q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
    std::uint64_t whole = magnitude / 10000;
    const std::uint64_t fraction = magnitude % 10000;
    char* p = end;
    switch (decimals) {
    case 4:
        p = WritePair(WritePair(p, fraction % 100), fraction / 100);
        break;
    case 3:
        *--p = static_cast<char>('0' + fraction / 10 % 10);
        p = WritePair(p, fraction / 100);
        break;
    case 2:
        p = WritePair(p, fraction / 100);
        break;
    case 1:
        *--p = static_cast<char>('0' + fraction / 1000);
        break;
    default:
        break;
    }
    if (decimals > 0) {
        *--p = '.';
    }
    if (grouped) {
        for (; whole >= 1000; whole /= 1000) {
            const std::uint64_t group = whole % 1000;
            p = WritePair(p, group % 100);
            *--p = static_cast<char>('0' + group / 100);
            *--p = ',';
        }
    } else {
        for (; whole >= 100; whole /= 100) {
            p = WritePair(p, whole % 100);
        }
    }
    if (whole >= 100) {
        p = WritePair(p, whole % 100);
        *--p = static_cast<char>('0' + whole / 100);
    } else if (whole >= 10) {
        p = WritePair(p, whole);
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    if (q < 0) {
        *--p = '-';
    }
    return p;
}

// The plain decimal text of q / 10^4, written at the end of `buffer`: with exactly four decimals,
// or with trailing zeros (and then a bare point) dropped when `trimZeros` is set.
inline std::string_view ScaledText(std::int64_t q, bool trimZeros, std::array<char, 32>& buffer) {
    char* end = buffer.data() + buffer.size();
    const char* begin = WriteScaled(q, trimZeros ? DecimalsOf(q) : 4, false, end);
    return {begin, static_cast<std::size_t>(end - begin)};
}

} // namespace zenthra::detail
