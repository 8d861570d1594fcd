#pragma once

// Wall-time helpers every benchmark shares (header only: the dataset benchmarks
// link no server code).

#include <algorithm>
#include <chrono>
#include <vector>

namespace cadernal::bench {

using Timer = std::chrono::steady_clock;

inline double msSince(Timer::time_point start) {
    return std::chrono::duration<double, std::milli>(Timer::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs an action `runs` times; answers the median wall time in milliseconds.
template <typename F> double MedianMs(int runs, F action) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Timer::now();
        action();
        times.push_back(msSince(start));
    }
    return median(std::move(times));
}

} // namespace cadernal::bench
