#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace zenthra::detail {

// Fast, exact paths for the numbers this program writes most: values with at most four decimals.
// Each returns nothing when it cannot prove its answer exact; callers then take the general path.

inline constexpr double kTenThousand = 10000.0;
// Below this magnitude v * 10^4 has at most 15 digits, so it is an exact integer in a double.
inline constexpr double kFastLimit = 1e11;

// The integer nearest to value * 10^4 (the value rounded to four decimals, scaled), when no tie or
// near-tie could make floating-point rounding differ from rounding the exact binary value.
inline std::optional<std::int64_t> ScaledRounded(double value) {
    if (!(std::fabs(value) < kFastLimit)) {
        return std::nullopt;
    }
    const double scaled = value * kTenThousand; // within half an ulp of the exact product
    const double nearest = std::nearbyint(scaled);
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
    const double nearest = std::nearbyint(value * kTenThousand);
    if (nearest / kTenThousand != value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(nearest);
}

} // namespace zenthra::detail
