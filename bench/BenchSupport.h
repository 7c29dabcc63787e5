#pragma once

// Small helpers the benchmarks share.

#include "platform/Notifier.h"

#include <algorithm>
#include <iostream>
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

/// Tells what the engine says on standard error, as the command line does;
/// a benchmark answers every question with No.
class ErrorStreamNotifier : public Notifier {
public:
    void Inform(const std::string& text) override { std::cerr << text << '\n'; }
    bool Ask(const std::string&) override { return false; }
    void Trace(int, const std::string&) override {}
};

/// The notifier of a benchmark's runs.
inline Notifier& Messages()
{
    static ErrorStreamNotifier notifier;
    return notifier;
}

} // namespace orvex::bench
