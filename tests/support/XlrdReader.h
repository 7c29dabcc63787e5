#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace orvex::test {

/// Reads the workbook at `path` with Debian's python3-xlrd, a reader
/// independent of ours, and returns what it saw: {"sheets": [{"name",
/// "nrows", "ncols", "rows": [[text or null...]...], "allText",
/// "columnWidths": {"column": width in 1/256 of a "0"...}}...]}. A
/// workbook xlrd refuses gives {"error": its message}.
nlohmann::json ReadWithXlrd(const std::string& path);

/// The cells of one sheet of a ReadWithXlrd result as texts, empty cells as
/// empty texts, trailing columns included up to the sheet's width.
std::vector<std::vector<std::string>> SheetTexts(const nlohmann::json& sheet);

} // namespace orvex::test
