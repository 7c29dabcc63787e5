#pragma once

#include <string>

namespace orvex {

/// The login name of the effective user, from the password database; the
/// numeric user ID as text when the database has no entry for it.
std::string LoginName();

} // namespace orvex
