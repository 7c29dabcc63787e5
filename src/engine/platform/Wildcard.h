#pragma once

#include <string_view>

namespace orvex {

/// Whether the file name `name` matches the folder-listing mask `mask`, by
/// the rules users know from Windows: '*' stands for any run of characters,
/// '?' for one character, letters compare without regard to case, "*" and
/// "*.*" match every name (also names without a dot), and a mask ending in
/// ".*" also matches the name without that dot ("bericht.*" matches
/// "bericht"). Names that are not UTF-8 are read as Windows-1252.
bool MatchesWildcard(std::string_view name, std::string_view mask);

} // namespace orvex
