/*
 * Owns the attributes, attachments and child nodes of one tree element in three separate lists.
 * Items are handed over as unique_ptr, and callers work with references or pointers that the
 * container still owns. Clear, which the destructor also runs, flattens nested child nodes into a
 * work list, while CopyFrom builds deep copies of another element's items.
 */
#include "script/ScriptNodeContents.h"

#include "script/ScriptSaveAttribute.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

#include "script/ScriptListAccess_p.h"

namespace orvex {

using detail::Append;
using detail::At;

ScriptNodeContents::ScriptNodeContents() = default;

ScriptNodeContents::~ScriptNodeContents() { Clear(); }

ScriptSaveAttribute& ScriptNodeContents::AddAttribute(std::unique_ptr<ScriptSaveAttribute> attribute)
{
    // The reference stays valid when the list grows, since only the owning pointers move; it ends
    // with Clear or the container's destruction.
    return Append(attributes_, std::move(attribute), "AddAttribute");
}

ScriptSaveBinary& ScriptNodeContents::AddBinary(std::unique_ptr<ScriptSaveBinary> binary)
{
    return Append(binaries_, std::move(binary), "AddBinary");
}

ScriptSaveObject& ScriptNodeContents::AddObject(std::unique_ptr<ScriptSaveObject> child)
{
    return Append(children_, std::move(child), "AddObject");
}

ScriptSaveAttribute& ScriptNodeContents::GetAttribute(int index) { return At(attributes_, index, "GetAttribute"); }
const ScriptSaveAttribute& ScriptNodeContents::GetAttribute(int index) const
{
    return At(attributes_, index, "GetAttribute");
}
ScriptSaveBinary& ScriptNodeContents::GetBinary(int index) { return At(binaries_, index, "GetBinary"); }
const ScriptSaveBinary& ScriptNodeContents::GetBinary(int index) const { return At(binaries_, index, "GetBinary"); }
ScriptSaveObject& ScriptNodeContents::GetObject(int index) { return At(children_, index, "GetObject"); }
const ScriptSaveObject& ScriptNodeContents::GetObject(int index) const { return At(children_, index, "GetObject"); }

const ScriptSaveAttribute* ScriptNodeContents::FindAttribute(std::string_view name) const
{
    // With duplicate names the first attribute added wins; the pointer is null when none fits.
    for (const auto& attribute : attributes_)
        if (attribute->IsName(name))
            return attribute.get();
    return nullptr;
}

void ScriptNodeContents::Clear()
{
    attributes_.clear();
    // A long chain of nested nodes is taken apart iteratively, so that
    // destroying a deep tree cannot exhaust the stack.
    std::vector<std::unique_ptr<ScriptSaveObject>> pending = std::move(children_);
    // A moved-from vector is only guaranteed to be in a valid state, so it is emptied explicitly.
    children_.clear();
    while (!pending.empty()) {
        // The node dies at the end of this round, after its children have moved to `pending`. Its
        // own destructor then finds no children and does not recurse; a chain of 1000 nodes is
        // freed in 1000 rounds with one node pending at a time.
        std::unique_ptr<ScriptSaveObject> node = std::move(pending.back());
        pending.pop_back();
        std::vector<std::unique_ptr<ScriptSaveObject>>& grandchildren = node->Contents().children_;
        for (auto& child : grandchildren)
            pending.push_back(std::move(child));
        grandchildren.clear();
    }
    binaries_.clear();
}

void ScriptNodeContents::CopyFrom(const ScriptNodeContents& other, const ScriptSaveObject* factory)
{
    // Copies are appended to what is already here; a caller that wants a replacement has to call
    // Clear first.
    other.ForEach(
        [&](const ScriptSaveAttribute& attribute) {
            auto copy = std::make_unique<ScriptSaveAttribute>();
            copy->CopyFrom(attribute);
            attributes_.push_back(std::move(copy));
        },
        [&](const ScriptSaveBinary& binary) {
            auto copy = std::make_unique<ScriptSaveBinary>();
            copy->CopyFrom(binary);
            binaries_.push_back(std::move(copy));
        },
        [&](const ScriptSaveObject& child) {
            // `factory` creates the direct children when one is given, otherwise each child
            // creates its own counterpart. Levels below are left to the CopyFrom of the new node.
            auto copy = (factory ? factory : &child)->CreateObject();
            copy->CopyFrom(child);
            // Added only once the copy is complete, so an exception during copying leaves no
            // half-filled child in the list.
            children_.push_back(std::move(copy));
        });
}

} // namespace orvex
