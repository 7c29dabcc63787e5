#pragma once

#include <optional>
#include <string>

namespace orvex {

/// The result of an operation whose caller words or places the message:
/// empty when it was done, otherwise the German message that says why not.
using Failure = std::optional<std::string>;

} // namespace orvex
