/*
 * Turns a script tree into JSON by mutual recursion: a node writes its keyword and version, then
 * AddContents adds its three lists and goes back to the node function for each child. Attachments
 * carry the same three lists, so AddContents calls itself for them.
 */
#include "script/ScriptJson.h"

#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

namespace {

using Json = nlohmann::ordered_json;

// Adds the "attributes", "attachments" and "children" of `contents` to
// `json`, in that order.
void AddContents(Json& json, const ScriptNodeContents& contents)
{
    // Created as arrays up front, because a default Json is null: an empty list then comes out as
    // [].
    Json attributes = Json::array();
    Json attachments = Json::array();
    Json children = Json::array();
    contents.ForEach(
        [&](const ScriptSaveAttribute& attribute) {
            attributes.push_back(Json{{"name", attribute.GetName()}, {"values", attribute.Values()}});
        },
        [&](const ScriptSaveBinary& binary) {
            Json entry;
            entry["name"] = binary.GetName();
            entry["id"] = binary.GetId();
            AddContents(entry, binary.Contents());
            attachments.push_back(std::move(entry));
        },
        [&](const ScriptSaveObject& child) { children.push_back(ScriptTreeToJson(child)); });
    // ordered_json keeps keys in insertion order, so these assignments fix the order in the
    // output.
    json["attributes"] = std::move(attributes);
    json["attachments"] = std::move(attachments);
    json["children"] = std::move(children);
}

} // namespace

nlohmann::ordered_json ScriptTreeToJson(const ScriptSaveObject& node)
{
    Json json;
    json["keyword"] = node.GetKeyword();
    json["version"] = node.GetVersion();
    AddContents(json, node.Contents());
    return json;
}

std::string ScriptTreeToJsonText(const ScriptSaveObject& node)
{
    // The `false` leaves non-ASCII characters unescaped; `replace` matters because the default
    // handler throws on invalid UTF-8.
    return ScriptTreeToJson(node).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace orvex
