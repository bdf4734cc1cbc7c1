#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace zenthra::detail {

// D^-1/2 of a covariance matrix: one over the square root of each variance above 0, else 1.
[[nodiscard]] inline std::vector<double> CorrelationScales(std::span<const double> values,
                                                           std::size_t n) {
    std::vector<double> scale(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double variance = values[i * n + i];
        if (variance > 0.0) {
            scale[i] = 1.0 / std::sqrt(variance);
        }
    }
    return scale;
}

// The value at (row, column) of D^-1/2 S D^-1/2. The scales are multiplied first, so that (i, j)
// and (j, i) stay exactly as symmetric as they were.
[[nodiscard]] inline double CorrelationAt(std::span<const double> values, std::size_t n,
                                          std::span<const double> scale, std::size_t row,
                                          std::size_t column) {
    const double value = values[row * n + column];
    return row == column && value > 0.0 ? 1.0 : value * (scale[row] * scale[column]);
}

} // namespace zenthra::detail
