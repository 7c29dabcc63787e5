#pragma once

// How the objects of a list layout (page settings, list body, column
// headers and columns, header and footer elements, data source sections)
// read their attributes. Each object lists the attributes it knows in a
// table of rules: the name, the number of values and how they are stored.
// ReadAttributes walks a node once against those tables. The value
// conversions that several objects share are here too, and so are the
// helpers that write attributes back in the same shapes.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Notifier.h"
#include "platform/TextEncoding.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orvex {

/// One attribute a `Target` knows: its name (compared without case), the
/// number of values it must carry, and how they are stored. `node` is the
/// object the attribute belongs to (the font size depends on its version).
template <class Target>
struct AttributeRule {
    std::string_view name;
    int valueCount;
    void (*read)(Target& target, const ScriptSaveAttribute& attribute, const ScriptSaveObject& node);
};

/// The rules of one class, as a class hands them to the classes derived
/// from it.
template <class Target>
using AttributeTable = std::span<const AttributeRule<Target>>;

namespace attribute_detail {

inline constexpr int kNoRule = -1;

// 0 when a rule of `table` read the attribute, 3 when its value count was
// wrong (traced), kNoRule when no rule of `table` names it.
template <class Target, class Table>
int Apply(Target& target, const ScriptSaveAttribute& attribute, const ScriptSaveObject& node, Notifier& notifier,
          const Table& table)
{
    for (const auto& rule : table) {
        if (!attribute.IsName(rule.name))
            continue;
        if (!attribute.HasValueCount(rule.valueCount)) {
            attribute.TraceLine(notifier, "Unbekannte Menge Parameter");
            return 3;
        }
        rule.read(target, attribute, node);
        return 0;
    }
    return kNoRule;
}

} // namespace attribute_detail

/// Reads the attributes of `node`, in file order, into `target` by the rules
/// of `tables` (arrays or AttributeTables of rules for `Target` or for a
/// base class of it; an element passes its bases' tables and its own). Names that no rule
/// knows are skipped. A known name with another number of values is traced
/// to `notifier` as "Unbekannte Menge Parameter" and ends the walk with 3; what was read
/// before it is kept. Otherwise 0.
template <class Target, class... Tables>
int ReadAttributes(Target& target, const ScriptSaveObject& node, Notifier& notifier, const Tables&... tables)
{
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const ScriptSaveAttribute& attribute = node.GetAttribute(i);
        int result = attribute_detail::kNoRule;
        ((result = result == attribute_detail::kNoRule ? attribute_detail::Apply(target, attribute, node, notifier, tables)
                                                       : result),
         ...);
        if (result > 0)
            return result;
    }
    return 0;
}

// --- Values ------------------------------------------------------------------

/// The largest length, in layout units (a hundredth of a millimetre, some
/// 168 m), that a layout can hold. Lengths read from a file are clamped to
/// ±kMaxLayoutLength, so that the sums and differences of a few of them
/// (band rectangles, an element moved by its band origin, a column's width
/// less its padding) stay far inside the int range.
inline constexpr std::int32_t kMaxLayoutLength = 1 << 24;

/// Value `index` as a length, clamped to ±kMaxLayoutLength.
inline std::int32_t ReadLength(const ScriptSaveAttribute& attribute, int index)
{
    return std::clamp(attribute.GetInt(index), -kMaxLayoutLength, kMaxLayoutLength);
}

/// Value `index` as an extent that cannot be negative: 0..kMaxLayoutLength.
inline std::int32_t ReadExtent(const ScriptSaveAttribute& attribute, int index)
{
    return std::clamp(attribute.GetInt(index), 0, kMaxLayoutLength);
}

/// Four lengths (left, top, right, bottom) from the values 0 to 3, as given
/// and not normalised.
inline Rect ReadRect(const ScriptSaveAttribute& attribute)
{
    return Rect{ReadLength(attribute, 0), ReadLength(attribute, 1), ReadLength(attribute, 2), ReadLength(attribute, 3)};
}

/// Three decimals red, green, blue; only the low 8 bits of each count (300
/// is read as 44, -1 as 255).
inline Color ReadColor(const ScriptSaveAttribute& attribute)
{
    return MakeColor(attribute.GetInt(0), attribute.GetInt(1), attribute.GetInt(2));
}

/// The value upper-cased equals "TRUE"; unlike GetBool nothing is trimmed.
inline bool ReadUntrimmedBool(const ScriptSaveAttribute& attribute)
{
    return ToUpperAnsi(attribute.GetValue(0)) == "TRUE";
}

/// A "Fontsize" value. Objects of version "1.0" gave the size in a unit 7/6
/// of today's, so it is converted by 6/7, truncated toward zero; the product
/// is taken in 64 bits, so every int converts.
inline std::int32_t ReadFontSize(const ScriptSaveAttribute& attribute, const ScriptSaveObject& node)
{
    const std::int32_t size = attribute.GetInt(0);
    if (node.GetVersion() != "1.0")
        return size;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(size) * 6 / 7);
}

// --- Writing -------------------------------------------------------------------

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

/// Red, green, blue as three decimals.
inline void AddColor(ScriptSaveObject& node, const char* name, Color color)
{
    AddInts(node, name, {ColorRed(color), ColorGreen(color), ColorBlue(color)});
}

inline void AddRect(ScriptSaveObject& node, const char* name, const Rect& rect)
{
    AddInts(node, name, {rect.left, rect.top, rect.right, rect.bottom});
}

} // namespace orvex
