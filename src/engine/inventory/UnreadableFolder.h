#pragma once

#include <string>

namespace orvex {

/// A folder that a walk could not read, or not read completely.
struct UnreadableFolder {
    std::string path; ///< the folder as the walk built it, without a trailing "/"
    int error = 0;    ///< errno value of the fault

    bool operator==(const UnreadableFolder&) const = default;
};

} // namespace orvex
