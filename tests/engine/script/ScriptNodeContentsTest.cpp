#include "ScriptTestHelpers.h"
#include "script/ScriptNodeContents.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::Attribute;
using test::Describe;

TEST(ScriptNodeContents, ForEachGivesAttributesThenAttachmentsThenChildrenAndStopsOnFalse)
{
    // Filled out of order: each list keeps the order of its own items.
    ScriptNodeContents contents;
    contents.AddObject(std::make_unique<ScriptSaveObject>("C1"));
    contents.AddAttribute(Attribute("A1", {}));
    contents.AddBinary(std::make_unique<ScriptSaveBinary>("B1"));
    contents.AddAttribute(Attribute("A2", {}));
    contents.AddObject(std::make_unique<ScriptSaveObject>("C2"));
    contents.AddBinary(std::make_unique<ScriptSaveBinary>("B2"));

    const std::vector<std::string> all = {"A1", "A2", "B1", "B2", "C1", "C2"};
    struct Case {
        const char* stopAt;
        std::vector<std::string> seen;
        bool complete;
    };
    const Case cases[] = {
        {"", all, true},
        // A stop in the first list skips the other two as well.
        {"A1", {"A1"}, false},
        {"B1", {"A1", "A2", "B1"}, false},
        // A stop at the very last item still tells the caller it stopped.
        {"C2", all, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        const auto visit = [&](const std::string& name) {
            seen.push_back(name);
            return name != c.stopAt;
        };
        const bool complete =
            contents.ForEach([&](const ScriptSaveAttribute& attribute) { return visit(attribute.GetName()); },
                             [&](const ScriptSaveBinary& binary) { return visit(binary.GetName()); },
                             [&](const ScriptSaveObject& child) { return visit(child.GetKeyword()); });
        EXPECT_EQ(seen, c.seen) << c.stopAt;
        EXPECT_EQ(complete, c.complete) << c.stopAt;
    }

    // Callables that return nothing never stop the walk.
    int count = 0;
    EXPECT_TRUE(contents.ForEach([&](const ScriptSaveAttribute&) { ++count; }, [&](const ScriptSaveBinary&) { ++count; },
                                 [&](const ScriptSaveObject&) { ++count; }));
    EXPECT_EQ(count, 6);
}

TEST(ScriptNodeContents, ClearTakesApartADeepChainOfNodesWithoutRecursing)
{
    // Deep enough that taking it apart one destructor inside the other
    // would run out of stack.
    ScriptSaveObject root("R", "1");
    ScriptSaveObject* tip = &root;
    for (int i = 0; i < 200000; ++i)
        tip = &tip->AddObject(std::make_unique<ScriptSaveObject>("C", "1"));
    tip->AddAttribute(Attribute("Last", {"x"}));
    root.AddAttribute(Attribute("A", {}));
    root.AddBinary(std::make_unique<ScriptSaveBinary>("B"));

    root.Clear();
    EXPECT_EQ(root.GetAttributeCount(), 0);
    EXPECT_EQ(root.GetBinaryCount(), 0);
    EXPECT_EQ(root.GetObjectCount(), 0);
    EXPECT_EQ(Describe(root), "R[1]{}");
}

// A node kind of its own, so that a copy shows which factory made a child.
class MadeByFactory : public ScriptSaveObject {
public:
    using ScriptSaveObject::ScriptSaveObject;
    std::unique_ptr<ScriptSaveObject> CreateObject() const override { return std::make_unique<MadeByFactory>(); }
};

bool IsMadeByFactory(const ScriptSaveObject& node) { return dynamic_cast<const MadeByFactory*>(&node) != nullptr; }

TEST(ScriptNodeContents, CopiedNodeChildrenComeFromTheCopyAttachmentChildrenKeepTheirKind)
{
    ScriptSaveObject source("R", "1");
    source.AddAttribute(Attribute("A", {"1", "2"}));
    auto& child = source.AddObject(std::make_unique<ScriptSaveObject>("C", "1"));
    child.AddObject(std::make_unique<ScriptSaveObject>("G", "1"));
    auto& binary = source.AddBinary(std::make_unique<ScriptSaveBinary>("B"));
    binary.AddObject(std::make_unique<MadeByFactory>("Own", "1"));
    binary.AddObject(std::make_unique<ScriptSaveObject>("Plain", "1"));

    MadeByFactory copy;
    copy.CopyFrom(source);
    EXPECT_EQ(Describe(copy), Describe(source));
    // A node's children are made by the node that copies, down the tree.
    EXPECT_TRUE(IsMadeByFactory(copy.GetObject(0)));
    EXPECT_TRUE(IsMadeByFactory(copy.GetObject(0).GetObject(0)));
    // An attachment has no factory of its own: each child is copied into a
    // node of the source child's kind.
    EXPECT_TRUE(IsMadeByFactory(copy.GetBinary(0).GetObject(0)));
    EXPECT_FALSE(IsMadeByFactory(copy.GetBinary(0).GetObject(1)));
}

} // namespace
} // namespace orvex
