#pragma once

#include <string>
#include <string_view>

namespace orvex {

/// The path of a data file shipped with the program (the word list, the
/// example layout and ini files): the installed copy in the share folder
/// beside the program's bin folder when it is a regular file, else the copy
/// in the data/ folder of the sources the program was built from (a program
/// run from its build tree); empty when neither exists.
std::string ShippedDataFile(std::string_view name);

} // namespace orvex
