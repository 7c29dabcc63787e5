/*
 * Turns script trees into one-line strings that tests can compare, and builds small inputs for
 * them. Describe() writes a node's keyword and version and leaves the rest to DescribeItems(),
 * which calls Describe() for each child object, so the two descend the tree together.
 */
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

// Groups attributes first, then binaries, then objects, each group in index order, so the result
// doesn't show how the groups were interleaved. A two-value attribute comes out as
// PageSize(29000,20700).
inline std::string DescribeItems(const auto& item)
{
    std::string out = "{";
    for (int i = 0; i < item.GetAttributeCount(); ++i) {
        const auto& attribute = item.GetAttribute(i);
        out += attribute.GetName() + "(";
        for (int v = 0; v < attribute.GetValueCount(); ++v)
            out += (v ? "," : "") + attribute.GetValue(v);
        out += ")";
    }
    for (int i = 0; i < item.GetBinaryCount(); ++i) {
        const auto& binary = item.GetBinary(i);
        out += binary.GetName() + "[[" + binary.GetId() + "]]" + DescribeItems(binary);
    }
    for (int i = 0; i < item.GetObjectCount(); ++i)
        out += Describe(item.GetObject(i));
    return out + "}";
}

inline std::string Describe(const ScriptSaveObject& node)
{
    return node.GetKeyword() + "[" + node.GetVersion() + "]" + DescribeItems(node);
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
    // 131 is odd, so i * 131 takes 256 different values modulo 256 before repeating; with seed 7
    // the data starts 7, 138, 13.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + seed) & 0xFF);
    return data;
}

} // namespace orvex::test
