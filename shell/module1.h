#pragma once

#include <cstdint>

// The program's one piece of shared state.
namespace Module1 {

// The chosen direction of conversion: 1 correlation to covariance, 2 covariance to correlation,
// anything else (the window uses 0) none chosen. It is 1 before any window opens.
extern std::int64_t which;

} // namespace Module1
