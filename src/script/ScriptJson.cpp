/*
 * Turns a script tree into JSON by recursion over its nodes. Each object gives its keyword and
 * version followed by three lists, and the templates build these lists for objects and attachments
 * alike. ScriptTreeToJson and Children call each other for nested objects, while Attachments calls
 * itself for attachments within attachments, so the depth of the tree is the depth of the call
 * stack.
 */
#include "script/ScriptJson.h"

#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

namespace orvex {

namespace {

using Json = nlohmann::ordered_json;

template <class Item>
Json Attributes(const Item& item)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    Json list = Json::array();
    for (int i = 0; i < item.GetAttributeCount(); ++i) {
        const ScriptSaveAttribute& attribute = item.GetAttribute(i);
        list.push_back(Json{{"name", attribute.GetName()}, {"values", attribute.Values()}});
    }
    return list;
}

template <class Item>
Json Attachments(const Item& item);

template <class Item>
Json Children(const Item& item)
{
    Json list = Json::array();
    for (int i = 0; i < item.GetObjectCount(); ++i)
        list.push_back(ScriptTreeToJson(item.GetObject(i)));
    return list;
}

// An entry has name and id where an object has keyword and version; the keys appear in the order
// of these assignments, as ordered_json keeps it.
template <class Item>
Json Attachments(const Item& item)
{
    Json list = Json::array();
    for (int i = 0; i < item.GetBinaryCount(); ++i) {
        const ScriptSaveBinary& binary = item.GetBinary(i);
        Json entry;
        entry["name"] = binary.GetName();
        entry["id"] = binary.GetId();
        entry["attributes"] = Attributes(binary);
        entry["attachments"] = Attachments(binary);
        entry["children"] = Children(binary);
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace

nlohmann::ordered_json ScriptTreeToJson(const ScriptSaveObject& node)
{
    Json json;
    json["keyword"] = node.GetKeyword();
    json["version"] = node.GetVersion();
    json["attributes"] = Attributes(node);
    json["attachments"] = Attachments(node);
    json["children"] = Children(node);
    return json;
}

std::string ScriptTreeToJsonText(const ScriptSaveObject& node)
{
    // Indents by 2 and leaves non-ASCII characters unescaped. Bytes that are not valid UTF-8
    // become U+FFFD; the default handler would throw on them instead.
    return ScriptTreeToJson(node).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace orvex
