#include "value_pool.h"

#include <algorithm>

namespace zenthra::detail {

namespace {

// Enough for every matrix of a conversion at once; larger buffers than a 1000 x 1000 matrix are
// let go rather than kept.
constexpr std::size_t kKeptBuffers = 8;
constexpr std::size_t kLargestKept = 1000 * 1000;

std::vector<std::vector<double>>& Pool() {
    thread_local std::vector<std::vector<double>> pool;
    return pool;
}

} // namespace

std::vector<double> TakeValues(std::size_t capacity) {
    auto& pool = Pool();
    // The smallest buffer that is large enough; else the largest, grown.
    auto fitting = pool.end();
    auto largest = pool.end();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if (it->capacity() >= capacity &&
            (fitting == pool.end() || it->capacity() < fitting->capacity())) {
            fitting = it;
        }
        if (largest == pool.end() || it->capacity() > largest->capacity()) {
            largest = it;
        }
    }
    const auto best = fitting != pool.end() ? fitting : largest;
    std::vector<double> values;
    if (best != pool.end()) {
        values = std::move(*best);
        pool.erase(best);
    }
    values.clear();
    values.reserve(capacity);
    return values;
}

void ReturnValues(std::vector<double>&& values) noexcept {
    if (values.capacity() == 0 || values.capacity() > kLargestKept) {
        return;
    }
    auto& pool = Pool();
    try {
        if (pool.size() == kKeptBuffers) {
            // Keep the larger ones: they serve every request the smaller would.
            auto smallest =
                std::min_element(pool.begin(), pool.end(), [](const auto& a, const auto& b) {
                    return a.capacity() < b.capacity();
                });
            if (smallest->capacity() >= values.capacity()) {
                return;
            }
            *smallest = std::move(values);
            return;
        }
        pool.push_back(std::move(values));
    } catch (...) {
        // Out of memory for the pool's own list: the buffer is simply freed.
    }
}

} // namespace zenthra::detail
