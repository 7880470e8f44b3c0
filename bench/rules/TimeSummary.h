// TimeSummary: the median, 99th percentile, maximum and mean of a set of times, for
// the rules benchmarks.
#pragma once

#include <algorithm>
#include <vector>

namespace bg {

struct TimeSummary {
    double median;
    double p99;
    double max;
    double mean;

    static TimeSummary Of(std::vector<double> times) {
        std::sort(times.begin(), times.end());
        double total = 0;
        for (const double t : times) {
            total += t;
        }
        const auto at = [&times](double q) {
            return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))];
        };
        return {at(0.5), at(0.99), times.back(), total / static_cast<double>(times.size())};
    }
};

}  // namespace bg
