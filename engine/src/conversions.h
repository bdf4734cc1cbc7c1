#pragma once

#include <zenthra/matrix.h>

#include <cstdint>
#include <string>

namespace zenthra {

// SD * R * SD, as the text of the covariance box: the rounded matrix, CR LF, and the very-large
// warning when any value exceeds the threshold. `correlation` is n by n, `deviations` n by 1.
[[nodiscard]] std::string CorrelationToCovariance(const Matrix& correlation,
                                                  const Matrix& deviations, std::int64_t n);

// D^-1 * V * D^-1 with an exact 1 on the diagonal, as the text of the correlation box.
// `covariance` is n by n.
[[nodiscard]] std::string CovarianceToCorrelation(const Matrix& covariance, std::int64_t n);

} // namespace zenthra
