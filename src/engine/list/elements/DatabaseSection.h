#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvex {

class Notifier;

class ScriptSaveObject;

/// Where the data of one part of a list layout (header, list or footer)
/// comes from, as query clauses: the fields to take, the source, a filter, a
/// grouping, an ordering and the field that supplies each row's item data.
/// The engine does not evaluate it; it travels through loading and saving
/// unchanged.
class DatabaseSection {
public:
    /// One field: its value (the expression) and its key.
    struct Field {
        std::string value;
        std::string key;
        friend bool operator==(const Field&, const Field&) = default;
    };

    DatabaseSection() = default;
    DatabaseSection(const DatabaseSection&) = default;
    DatabaseSection& operator=(const DatabaseSection&) = default;
    virtual ~DatabaseSection() = default;

    /// Replaces the value of the field with `key` (compared exactly) in its
    /// place, or appends a new field.
    void SetField(const std::string& value, const std::string& key);

    /// Writes "Order", "Where", "Group", "ItemDataField", "From" and one
    /// "Field" (value, key) per field, in this order, into `node`.
    void Save(ScriptSaveObject& node) const;
    /// Reads the attributes of `node` on top of what the section holds:
    /// texts are overwritten, fields merged by key. 0, or 3 after tracing
    /// "Unbekannte Menge Parameter" for a known attribute with the wrong
    /// number of values.
    int Load(const ScriptSaveObject& node, Notifier& notifier);

    const std::string& GetFrom() const { return from_; }
    void SetFrom(std::string text) { from_ = std::move(text); }
    const std::string& GetItemDataField() const { return itemDataField_; }
    void SetItemDataField(std::string text) { itemDataField_ = std::move(text); }
    const std::string& GetGroup() const { return group_; }
    void SetGroup(std::string text) { group_ = std::move(text); }
    const std::string& GetOrder() const { return order_; }
    void SetOrder(std::string text) { order_ = std::move(text); }
    const std::string& GetWhere() const { return where_; }
    void SetWhere(std::string text) { where_ = std::move(text); }
    const std::vector<Field>& GetFields() const { return fields_; }

private:
    std::string from_;
    std::string itemDataField_;
    std::string group_;
    std::string order_;
    std::string where_;
    std::vector<Field> fields_;
};

} // namespace orvex
