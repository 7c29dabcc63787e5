/*
 * Keeps the parts of a database query as texts plus a list of value and key pairs, and moves them
 * to and from script attributes. Save writes the five single texts even when they are empty, then
 * one Field per pair. Load accepts them in any order and passes pairs through SetField, so keys
 * stay unique.
 */
#include "list/elements/DatabaseSection.h"

#include "list/elements/HFElement.h"
#include "script/ScriptSaveObject.h"

#include <algorithm>
#include <memory>

namespace orvex {

// A known key keeps its place in the list and only its value changes: setting A and then B under
// one key leaves a single entry holding B.
void DatabaseSection::SetField(const std::string& value, const std::string& key)
{
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return f.key == key; });
    if (it != fields_.end())
        it->value = value;
    else
        fields_.push_back(Field{value, key});
}

void DatabaseSection::Save(ScriptSaveObject& node) const
{
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Order")).AddValue(order_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Where")).AddValue(where_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Group")).AddValue(group_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("ItemDataField")).AddValue(itemDataField_);
    node.AddAttribute(std::make_unique<ScriptSaveAttribute>("From")).AddValue(from_);
    for (const Field& field : fields_) {
        auto& a = node.AddAttribute(std::make_unique<ScriptSaveAttribute>("Field"));
        a.AddValue(field.value);
        a.AddValue(field.key);
    }
}

// Nothing is cleared first: texts without an attribute keep their current value, and fields merge
// into the existing ones. Unknown names are skipped. A wrong value count ends the load with a
// nonzero code, while everything read before it stays.
int DatabaseSection::Load(const ScriptSaveObject& node)
{
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        const ScriptSaveAttribute& a = node.GetAttribute(i);
        std::string* text = nullptr;
        if (a.IsName("Order"))
            text = &order_;
        else if (a.IsName("Where"))
            text = &where_;
        else if (a.IsName("From"))
            text = &from_;
        else if (a.IsName("Group"))
            text = &group_;
        else if (a.IsName("ItemDataField"))
            text = &itemDataField_;

        if (text) {
            if (int r = CheckValueCount(a, 1))
                return r;
            *text = a.GetValue(0);
        } else if (a.IsName("Field")) {
            if (int r = CheckValueCount(a, 2))
                return r;
            // The value comes first and the key second, as Save writes them.
            SetField(a.GetValue(0), a.GetValue(1));
        }
    }
    return 0;
}

} // namespace orvex
