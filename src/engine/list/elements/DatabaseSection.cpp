/*
 * Turns the query clauses of one section into script attributes and back. Loading runs through
 * kRules, which ties an attribute name to its number of values and its setter, while Save writes
 * the same names by hand, so a new attribute needs an entry in both.
 */
#include "list/elements/DatabaseSection.h"

#include "list/settings/AttributeReader.h"

#include <algorithm>

namespace orvex {

namespace {

using A = ScriptSaveAttribute;
using O = ScriptSaveObject;

// Texts are overwritten, fields merged by their key.
constexpr AttributeRule<DatabaseSection> kRules[] = {
    {"Order", 1, [](DatabaseSection& d, const A& a, const O&) { d.SetOrder(a.GetValue(0)); }},
    {"Where", 1, [](DatabaseSection& d, const A& a, const O&) { d.SetWhere(a.GetValue(0)); }},
    {"From", 1, [](DatabaseSection& d, const A& a, const O&) { d.SetFrom(a.GetValue(0)); }},
    {"Group", 1, [](DatabaseSection& d, const A& a, const O&) { d.SetGroup(a.GetValue(0)); }},
    {"ItemDataField", 1, [](DatabaseSection& d, const A& a, const O&) { d.SetItemDataField(a.GetValue(0)); }},
    {"Field", 2, [](DatabaseSection& d, const A& a, const O&) { d.SetField(a.GetValue(0), a.GetValue(1)); }},
};

} // namespace

void DatabaseSection::SetField(const std::string& value, const std::string& key)
{
    // A replaced field keeps its position, and with it its place in the saved order: a=1, b=2 with
    // a set to 3 gives a=3, b=2.
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.key == key; });
    if (it != fields_.end())
        it->value = value;
    else
        fields_.push_back(Field{value, key});
}

void DatabaseSection::Save(ScriptSaveObject& node) const
{
    AddText(node, "Order", order_);
    AddText(node, "Where", where_);
    AddText(node, "Group", group_);
    AddText(node, "ItemDataField", itemDataField_);
    AddText(node, "From", from_);
    for (const Field& field : fields_) {
        auto& a = node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Field"));
        // The value goes before the key because the "Field" rule hands them to SetField in that
        // order.
        a.AddValue(field.value);
        a.AddValue(field.key);
    }
}

int DatabaseSection::Load(const ScriptSaveObject& node, Notifier& notifier) { return ReadAttributes(*this, node, notifier, kRules); }

} // namespace orvex
