#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvex {

class ScriptSaveAttribute;
class ScriptSaveBinary;
class ScriptSaveObject;

/// What a script node and an attachment hold inside their braces: an
/// ordered list of attributes, one of attachments and one of child nodes,
/// each owning its items.
///
/// ForEach is the walk over these items. It hands them out in the order in
/// which every form of the tree has them (attributes, then attachments, then
/// children, each list in file order), so the text writer, the JSON
/// conversion, the copies and the test and fuzzing helpers all see a node
/// the same way. A caller goes deeper by calling ForEach on an item's
/// contents from its own callable.
class ScriptNodeContents {
public:
    ScriptNodeContents();
    ~ScriptNodeContents();

    ScriptNodeContents(const ScriptNodeContents&) = delete;
    ScriptNodeContents& operator=(const ScriptNodeContents&) = delete;

    /// Each appends its item (taken over) at the end of its list and
    /// returns it; a null item throws std::invalid_argument.
    ScriptSaveAttribute& AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute);
    ScriptSaveBinary& AddBinary(std::unique_ptr<ScriptSaveBinary> binary);
    ScriptSaveObject& AddObject(std::unique_ptr<ScriptSaveObject> child);

    int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }
    int GetBinaryCount() const { return static_cast<int>(binaries_.size()); }
    int GetObjectCount() const { return static_cast<int>(children_.size()); }
    /// Item `index` of its list, 0-based; each throws std::out_of_range
    /// outside its count.
    ScriptSaveAttribute& GetAttribute(int index);
    const ScriptSaveAttribute& GetAttribute(int index) const;
    ScriptSaveBinary& GetBinary(int index);
    const ScriptSaveBinary& GetBinary(int index) const;
    ScriptSaveObject& GetObject(int index);
    const ScriptSaveObject& GetObject(int index) const;

    /// The first attribute whose name matches `name` (IsName), or null.
    const ScriptSaveAttribute* FindAttribute(std::string_view name) const;

    /// Deletes all attributes, all children and all attachments, in that
    /// order.
    void Clear();

    /// Appends deep copies of `other`'s items, in ForEach order: attributes
    /// and attachments as copies of their base class, children made by
    /// `factory->CreateObject()`, or by each source child's own
    /// CreateObject when `factory` is null, and then filled by their
    /// CopyFrom.
    void CopyFrom(const ScriptNodeContents& other, const ScriptSaveObject* factory);

    /// Calls `onAttribute` for each attribute, then `onBinary` for each
    /// attachment, then `onObject` for each child. A callable that returns
    /// a value converting to false ends the walk; ForEach then returns
    /// false. Callables that return nothing always go on.
    template <class OnAttribute, class OnBinary, class OnObject>
    bool ForEach(OnAttribute&& onAttribute, OnBinary&& onBinary, OnObject&& onObject) const
    {
        for (const auto& attribute : attributes_)
            if (!Visit(onAttribute, *attribute))
                return false;
        for (const auto& binary : binaries_)
            if (!Visit(onBinary, *binary))
                return false;
        for (const auto& child : children_)
            if (!Visit(onObject, *child))
                return false;
        return true;
    }

private:
    template <class Call, class Item>
    static bool Visit(Call& call, const Item& item)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Call&, const Item&>>) {
            call(item);
            return true;
        } else {
            return static_cast<bool>(call(item));
        }
    }

    std::vector<std::unique_ptr<ScriptSaveAttribute>> attributes_;
    std::vector<std::unique_ptr<ScriptSaveBinary>> binaries_;
    std::vector<std::unique_ptr<ScriptSaveObject>> children_;
};

} // namespace orvex
