#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace zenthra::detail {

// The one fast path from decimal digits to a double, shared by ParseNumber and the row scanner so
// that both always give the same value for the same digits.
//
// An integer up to 2^53 and a power of ten up to 10^22 are both exact doubles, so their quotient
// is rounded once, by the division: it is the double nearest to the decimal. Past 2^53 the
// integer itself would be rounded first, and that double rounding can land one ulp off.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;

// Whether digits / 10^decimals is read exactly by DecimalValue.
inline bool IsExactDecimal(std::uint64_t digits, std::size_t decimals) {
    return digits <= kLargestExactInteger && decimals < std::size(kPowersOfTen);
}

// The value of the decimal `digits` / 10^`decimals` with its sign, for an IsExactDecimal one (the
// caller takes std::from_chars for any other).
inline double DecimalValue(std::uint64_t digits, std::size_t decimals, bool negative) {
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

} // namespace zenthra::detail
