#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace zorv::bench {

inline double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// Runs each in turn, so that a change in the machine's load falls on all of them alike.
inline std::vector<double> medians_in_turns(const std::vector<std::function<void()>>& works, int rounds) {
    std::vector<std::vector<double>> times(works.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t which = 0; which < works.size(); ++which)
            times[which].push_back(milliseconds(works[which]));
    std::vector<double> medians;
    medians.reserve(times.size());
    for (const auto& each : times)
        medians.push_back(median(each));
    return medians;
}

} // namespace zorv::bench
