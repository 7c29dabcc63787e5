#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class Notifier;

/// A named list of text values inside a script object node, for example
/// `PageSize(29000,20700);`. The name keeps its spelling for writing; every
/// comparison upper-cases both sides. Values are UTF-8 texts in
/// file order; numbers are decimal text and booleans "TRUE" / "FALSE".
class ScriptSaveAttribute {
public:
    explicit ScriptSaveAttribute(std::string_view name = {});

    ScriptSaveAttribute(const ScriptSaveAttribute&) = delete;
    ScriptSaveAttribute& operator=(const ScriptSaveAttribute&) = delete;

    /// Appends one value.
    void AddValue(std::string_view text);
    void AddValue(const char* text) { AddValue(std::string_view(text ? text : "")); }
    /// Appends "TRUE" or "FALSE".
    void AddBool(bool flag) { AddValue(flag ? "TRUE" : "FALSE"); }
    /// Appends `number` as decimal text ("%d").
    void AddInt(long long number) { AddValue(std::to_string(number)); }

    int GetValueCount() const { return static_cast<int>(valueCount_); }
    /// True when the attribute has exactly `count` values; readers check
    /// this before they read values.
    bool HasValueCount(int count) const { return GetValueCount() == count; }

    /// A copy of value `index`. Throws std::out_of_range outside
    /// 0..GetValueCount()-1.
    std::string GetValue(int index) const;
    /// Value `index` upper-cased and trimmed of white space equals "TRUE";
    /// every other text is false. Same bound rule as GetValue.
    bool GetBool(int index) const;
    /// Value `index` read as a decimal number: leading white space skipped,
    /// an optional sign, digits up to the first other character; 0 when
    /// there are none. Same bound rule as GetValue.
    int GetInt(int index) const;

    /// `name` upper-cased equals the stored upper-cased name; neither side
    /// is trimmed.
    bool IsName(std::string_view name) const;
    /// The name as given or read.
    std::string GetName() const { return std::string(NameView()); }
    std::string_view NameView() const;
    /// The name upper-cased, as every comparison sees it.
    std::string GetUpperName() const;
    void SetName(std::string_view name);

    /// The line at which the text reader found the name; 0 on a built
    /// attribute. Diagnostics only.
    int GetLine() const { return line_; }
    void SetLine(int line) { line_ = line; }

    /// A copy of all values, in order.
    std::vector<std::string> Values() const;
    /// Replaces all values by `values`.
    void SetValues(const std::vector<std::string>& values);
    /// Calls `call(std::string_view)` for each value, in order, without
    /// copying them.
    template <class Call>
    void ForEachValue(Call&& call) const
    {
        std::size_t pos = ValuesStart();
        for (std::uint32_t i = 0; i < valueCount_; ++i)
            call(NextPiece(pos));
    }

    /// Replaces name, line and all values by those of `other`.
    void CopyFrom(const ScriptSaveAttribute& other);

    /// Reports `message` with this attribute's line to the diagnostic trace
    /// of `notifier`; loaders call it for an attribute with the wrong number
    /// of values.
    void TraceLine(Notifier& notifier, const std::string& message) const;

    /// Drops the spare room that appending left, once an attribute is
    /// complete (the text reader calls it for every attribute it read).
    void ShrinkToFit() { packed_.shrink_to_fit(); }

    /// Record tags of the binary form.
    static constexpr std::string_view kBeginTag = "AS";
    static constexpr std::string_view kEndTag = "AE";

private:
    std::size_t ValuesStart() const;
    std::string_view NextPiece(std::size_t& pos) const;
    static void AppendPiece(std::string& to, std::string_view piece);

    // A large export holds millions of attributes of a few short values,
    // so name and values share one buffer: each is a length (7 bits per
    // byte, low bits first) followed by its bytes, the name first. Short
    // attributes then fit into the string itself and cost no allocation of
    // their own. The upper-cased name is not stored: comparisons are rare
    // next to the attributes.
    int line_ = 0;
    std::uint32_t valueCount_ = 0;
    std::string packed_;
};

} // namespace orvex
