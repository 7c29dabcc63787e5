#pragma once

#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"
#include "support/ScriptTextSupport.h"

#include <string>
#include <vector>

namespace orvex::test {

/// A compact picture of a tree for comparisons: Key[Version]{Name(v,v)...
/// Attachment[[id]]{...} Child[...]{...}}, values shown unescaped.
inline std::string Describe(const ScriptSaveObject& node);

/// The braced part of Describe for a node's or an attachment's contents.
inline std::string Describe(const ScriptNodeContents& contents)
{
    std::string out = "{";
    contents.ForEach(
        [&](const ScriptSaveAttribute& attribute) {
            out += attribute.GetName() + "(";
            for (int v = 0; v < attribute.GetValueCount(); ++v)
                out += (v ? "," : "") + attribute.GetValue(v);
            out += ")";
        },
        [&](const ScriptSaveBinary& binary) {
            out += binary.GetName() + "[[" + binary.GetId() + "]]" + Describe(binary.Contents());
        },
        [&](const ScriptSaveObject& child) { out += Describe(child); });
    return out + "}";
}

inline std::string Describe(const ScriptSaveObject& node)
{
    return node.GetKeyword() + "[" + node.GetVersion() + "]" + Describe(node.Contents());
}

inline std::unique_ptr<ScriptSaveAttribute> Attribute(const std::string& name, const std::vector<std::string>& values)
{
    auto attribute = std::make_unique<ScriptSaveAttribute>(name);
    for (const auto& value : values)
        attribute->AddValue(value);
    return attribute;
}

/// `size` bytes that cover every byte value.
inline std::string Bytes(std::size_t size, unsigned seed = 7)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + seed) & 0xFF);
    return data;
}

} // namespace orvex::test
