#pragma once

#include <cstddef>
#include <vector>

namespace zenthra::detail {

// Buffers of values kept by each thread between matrices: a program that converts again and
// again takes no fresh memory for them. Freed blocks at the top of the heap would otherwise go
// back to the system after each conversion and come back as page faults in the next (16 a warm
// 100 by 100 conversion). Each thread has its own buffers, so no lock is needed; a matrix may end
// on another thread than it began on, and may outlive its thread's buffers (a thread-local or
// namespace-scope matrix), whose end it then notices.

// The most memory a thread keeps in any one buffer between calls: a million values' worth (a
// 1000 by 1000 matrix). The value pool and every other per-thread scratch keep to it.
inline constexpr std::size_t kLargestKeptBytes = 1000 * 1000 * sizeof(double);

// Lets a per-thread buffer's memory go when it holds more than kLargestKeptBytes.
template <typename Buffer>
void LetGoIfLarge(Buffer& buffer) noexcept {
    if (buffer.capacity() * sizeof(typename Buffer::value_type) > kLargestKeptBytes) {
        Buffer().swap(buffer);
    }
}

// An empty vector with room for at least `capacity` values.
[[nodiscard]] std::vector<double> TakeValues(std::size_t capacity);

// Keeps the vector's memory for a later TakeValues on this thread (or lets it go).
void ReturnValues(std::vector<double>&& values) noexcept;

} // namespace zenthra::detail
