#include "value_pool.h"

#include <algorithm>

namespace zenthra::detail {

namespace {

// Enough for every matrix of a conversion at once.
constexpr std::size_t kKeptBuffers = 8;

// A thread keeps buffers only once it has taken more than one conversion's worth. A process that
// converts once (the command line) gains nothing from kept buffers and loses by them: memory held
// for values cannot serve the result's text, which then takes fresh pages (25 page faults, a
// tenth of a 100 by 100 zenthra-cli run).
constexpr std::size_t kTakesBeforeKeeping = kKeptBuffers;

struct Pool {
    Pool();
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::vector<std::vector<double>> buffers;
    std::size_t takes = 0;
};

#ifndef _WIN32
// Plain values with no destructor stay readable through the thread's whole end, after the pool's
// own destructor has run: a matrix ended then finds no pool and frees its memory itself.
thread_local Pool* livePool = nullptr;
thread_local bool poolEnded = false;

Pool::Pool() {
    livePool = this;
}

Pool::~Pool() {
    livePool = nullptr;
    poolEnded = true;
}
#endif

// The thread's pool, made on first use; nothing once it has ended. On Windows none: there the
// runtime's thread-local storage may be let go before the last matrix of a thread or of the
// program ends (seen with MinGW-w64 under Wine), and the kept memory saves page faults only where
// glibc's allocator would give the memory back to the system at every call.
Pool* ThreadPool() {
#ifdef _WIN32
    return nullptr;
#else
    if (livePool == nullptr && !poolEnded) {
        thread_local Pool pool;
    }
    return livePool;
#endif
}

} // namespace

std::vector<double> TakeValues(std::size_t capacity) {
    std::vector<double> values;
    if (Pool* pool = ThreadPool()) {
        auto& buffers = pool->buffers;
        // The smallest buffer that is large enough; else the largest, grown.
        auto fitting = buffers.end();
        auto largest = buffers.end();
        for (auto it = buffers.begin(); it != buffers.end(); ++it) {
            if (it->capacity() >= capacity &&
                (fitting == buffers.end() || it->capacity() < fitting->capacity())) {
                fitting = it;
            }
            if (largest == buffers.end() || it->capacity() > largest->capacity()) {
                largest = it;
            }
        }
        const auto best = fitting != buffers.end() ? fitting : largest;
        if (best != buffers.end()) {
            values = std::move(*best);
            buffers.erase(best);
        }
        pool->takes += pool->takes < kTakesBeforeKeeping ? 1 : 0;
    }
    values.clear();
    values.reserve(capacity);
    return values;
}

void ReturnValues(std::vector<double>&& values) noexcept {
    LetGoIfLarge(values);
#ifdef _WIN32
    Pool* pool = nullptr; // see ThreadPool
#else
    Pool* pool = livePool; // never makes a pool: a thread that only ends matrices keeps nothing
#endif
    if (values.capacity() == 0 || pool == nullptr || pool->takes < kTakesBeforeKeeping) {
        return;
    }
    auto& buffers = pool->buffers;
    try {
        if (buffers.size() == kKeptBuffers) {
            // Keep the larger ones: they serve every request the smaller would.
            auto smallest =
                std::min_element(buffers.begin(), buffers.end(), [](const auto& a, const auto& b) {
                    return a.capacity() < b.capacity();
                });
            if (smallest->capacity() >= values.capacity()) {
                return;
            }
            *smallest = std::move(values);
            return;
        }
        buffers.push_back(std::move(values));
    } catch (...) {
        // Out of memory for the pool's own list: the buffer is simply freed.
    }
}

} // namespace zenthra::detail
