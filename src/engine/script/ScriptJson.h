#pragma once

#include <nlohmann/json.hpp>

namespace orvex {

class ScriptSaveObject;

/// The tree below `node` as JSON, in file order with unescaped texts:
/// {"keyword", "version", "attributes": [{"name", "values"}], "attachments":
/// [{"name", "id", "attributes", "attachments", "children"}], "children":
/// [nodes of the same shape]}.
nlohmann::ordered_json ScriptTreeToJson(const ScriptSaveObject& node);

/// ScriptTreeToJson as text, indented by two blanks. Bytes that are not
/// UTF-8 come out as U+FFFD.
std::string ScriptTreeToJsonText(const ScriptSaveObject& node);

} // namespace orvex
