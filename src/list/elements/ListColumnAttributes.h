#pragma once

// Reading and writing helpers shared by ListHeader and ListColumn, whose
// script objects follow the same rules: names compared case-insensitively,
// a fixed value count per known name, colours as three decimals.

#include "platform/TextEncoding.h"
#include "script/ScriptSaveObject.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orvex::column_attributes {

/// How one known attribute is read into a `Target`.
template <class Target>
struct Reader {
    std::string_view name;
    int valueCount;
    void (*read)(Target& target, const ScriptSaveAttribute& attribute, const ScriptSaveObject& node);
};

/// Walks the attributes of `node` in order. Unknown names are skipped; a
/// known one with another number of values is traced as "Unbekannte Menge
/// Parameter" and ends the walk with 3.
template <class Target>
int ReadAll(Target& target, const ScriptSaveObject& node, std::span<const Reader<Target>> readers)
{
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const ScriptSaveAttribute& attribute = node.GetAttribute(i);
        for (const Reader<Target>& reader : readers) {
            if (!attribute.IsName(reader.name))
                continue;
            if (!attribute.HasValueCount(reader.valueCount)) {
                attribute.TraceLine("Unbekannte Menge Parameter");
                return 3;
            }
            reader.read(target, attribute, node);
            break;
        }
    }
    return 0;
}

/// Three decimals red, green, blue; only the low 8 bits of each count.
inline std::uint32_t ReadColor(const ScriptSaveAttribute& attribute)
{
    return (static_cast<std::uint32_t>(attribute.GetInt(0)) & 0xFF)
        | ((static_cast<std::uint32_t>(attribute.GetInt(1)) & 0xFF) << 8)
        | ((static_cast<std::uint32_t>(attribute.GetInt(2)) & 0xFF) << 16);
}

/// The value upper-cased equals "TRUE"; unlike GetBool nothing is trimmed.
inline bool ReadUntrimmedBool(const ScriptSaveAttribute& attribute)
{
    return ToUpperAnsi(attribute.GetValue(0)) == "TRUE";
}

/// A "Fontsize" value; objects of version "1.0" stored a larger unit.
inline std::int32_t ReadFontSize(const ScriptSaveAttribute& attribute, const ScriptSaveObject& node)
{
    const std::int32_t size = attribute.GetInt(0);
    return node.GetVersion() == "1.0" ? size * 6 / 7 : size;
}

inline void AddInts(ScriptSaveObject& node, const char* name, std::initializer_list<long long> values)
{
    auto attribute = std::make_unique<ScriptSaveAttribute>(name);
    for (const long long value : values)
        attribute->AddInt(value);
    node.AddAttribute(std::move(attribute));
}

inline void AddText(ScriptSaveObject& node, const char* name, const std::string& value)
{
    auto attribute = std::make_unique<ScriptSaveAttribute>(name);
    attribute->AddValue(value);
    node.AddAttribute(std::move(attribute));
}

inline void AddBool(ScriptSaveObject& node, const char* name, bool value)
{
    auto attribute = std::make_unique<ScriptSaveAttribute>(name);
    attribute->AddBool(value);
    node.AddAttribute(std::move(attribute));
}

inline void AddColor(ScriptSaveObject& node, const char* name, std::uint32_t color)
{
    AddInts(node, name, {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF});
}

} // namespace orvex::column_attributes
