#pragma once

namespace zenthra {

// The texts of a request that are read as matrices.
enum class InputText { Correlation, Covariance, StandardDeviations };

} // namespace zenthra
