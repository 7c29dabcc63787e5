#pragma once

// Small helpers the benchmarks share.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::bench {

/// A field of /proc/self/status in KiB ("VmHWM" is the peak resident size,
/// "VmRSS" the current one); -1 when the field is not there.
inline long StatusKiB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key))
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

/// The middle value of a non-empty list (the upper one of the two middles).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace orvex::bench
