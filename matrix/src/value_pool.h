#pragma once

#include <cstddef>
#include <vector>

namespace zenthra::detail {

// Buffers of values kept by each thread between matrices: a program that converts again and
// again takes no fresh memory for them, and so no page faults. Each thread has its own buffers,
// so no lock is needed; a matrix may end on another thread than it began on.

// An empty vector with room for at least `capacity` values.
[[nodiscard]] std::vector<double> TakeValues(std::size_t capacity);

// Keeps the vector's memory for a later TakeValues on this thread (or lets it go).
void ReturnValues(std::vector<double>&& values) noexcept;

} // namespace zenthra::detail
