#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// A named list of text values inside a script object node, for example
/// `PageSize(29000,20700);`. The name keeps its spelling for writing; every
/// comparison upper-cases both sides. Values are UTF-8 texts in
/// file order; numbers are decimal text and booleans "TRUE" / "FALSE".
class ScriptSaveAttribute {
public:
    explicit ScriptSaveAttribute(std::string name = {});
    virtual ~ScriptSaveAttribute() = default;

    ScriptSaveAttribute(const ScriptSaveAttribute&) = delete;
    ScriptSaveAttribute& operator=(const ScriptSaveAttribute&) = delete;

    /// Appends one value.
    void AddValue(const std::string& text) { values_.push_back(text); }
    void AddValue(std::string&& text) { values_.push_back(std::move(text)); }
    void AddValue(const char* text) { values_.emplace_back(text ? text : ""); }
    /// Appends "TRUE" or "FALSE".
    void AddBool(bool flag) { values_.emplace_back(flag ? "TRUE" : "FALSE"); }
    /// Appends `number` as decimal text ("%d").
    void AddInt(long long number) { values_.push_back(std::to_string(number)); }

    int GetValueCount() const { return static_cast<int>(values_.size()); }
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
    const std::string& GetName() const { return name_; }
    /// The name upper-cased, as every comparison sees it.
    std::string GetUpperName() const;
    void SetName(std::string name) { name_ = std::move(name); }

    /// The line at which the text reader found the name; 0 on a built
    /// attribute. Diagnostics only.
    int GetLine() const { return line_; }
    void SetLine(int line) { line_ = line; }

    /// All values, in order.
    const std::vector<std::string>& Values() const { return values_; }
    std::vector<std::string>& Values() { return values_; }

    /// Replaces name, line and all values by those of `other`.
    virtual void CopyFrom(const ScriptSaveAttribute& other);

    /// Reports `message` with this attribute's line to the diagnostic trace;
    /// loaders call it for an attribute with the wrong number of values.
    void TraceLine(const std::string& message) const;

    /// Record tags of the binary form.
    static constexpr std::string_view kBeginTag = "AS";
    static constexpr std::string_view kEndTag = "AE";

private:
    // The upper-cased name is not stored: a large export holds hundreds of
    // thousands of attributes, and comparisons are rare next to them.
    int line_ = 0;
    std::string name_;
    std::vector<std::string> values_;
};

} // namespace orvex
