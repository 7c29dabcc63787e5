#pragma once

#include "platform/Failure.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvex {

/// "CREATE TABLE name ([a] TEXT, [b] TEXT)".
struct CreateTableStatement {
    std::string table;
    std::vector<std::string> columns;
};

/// "INSERT INTO name ([a], [b]) VALUES ('x','y')" with the values
/// unquoted (a doubled apostrophe inside a value stands for one).
struct InsertStatement {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::string> values;
};

using SqlStatement = std::variant<CreateTableStatement, InsertStatement>;

/// Parses one statement of the small SQL dialect the Excel export speaks.
/// Keywords are case-insensitive and blanks between the parts are free.
/// Names stand in brackets (anything but "]") or are bare words of
/// letters, digits and "_"; the only column type is TEXT; values are texts
/// in apostrophes. Anything else fails with a German description of what
/// is wrong where; `statement` is then unspecified.
Failure ParseSqlStatement(std::string_view text, SqlStatement& statement);

} // namespace orvex
