#pragma once

#include <zenthra/matrix.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zenthra {

// SD * R * SD, as the text of the covariance box: the rounded matrix, CR LF, and the very-large
// warning when any value exceeds the threshold. `correlation` is n by n, `deviations` n by 1.
// With `exact`, also the covariances before they are rounded, n by n.
[[nodiscard]] std::string CorrelationToCovariance(const Matrix& correlation,
                                                  const Matrix& deviations, std::int64_t n,
                                                  std::vector<double>* exact = nullptr);

// D^-1 * V * D^-1 with an exact 1 on the diagonal, as the text of the correlation box.
// `covariance` is n by n.
// With `exact`, also the correlations before they are rounded (1 on the diagonal), n by n.
[[nodiscard]] std::string CovarianceToCorrelation(const Matrix& covariance, std::int64_t n,
                                                  std::vector<double>* exact = nullptr);

} // namespace zenthra
