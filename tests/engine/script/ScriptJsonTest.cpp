/*
 * Checks that a script tree becomes JSON with its keys in a fixed order, its texts unescaped and
 * its output valid even for broken bytes.
 */
#include "ScriptTestHelpers.h"
#include "script/ScriptJson.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"

#include "support/RecordingNotifier.h"
#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(ScriptJson, TreeInFileOrderWithUnescapedTexts)
{
    ScriptSaveObject root;
    // After C++ has read the literal, the script holds "\_", which stands for a space, and "\\",
    // which stands for one backslash. The comma before the bracket adds a second, empty value.
    ASSERT_EQ(root.LoadText(test::Lines({"R[1.0]", "{", "  A(x\\_y,);", "  B[[0011]]", "  {", "    In[2]", "    {",
                                         "    }", "  }", "  C[1]", "  {", "    Z(\\\\);", "  }", "  D[1]", "  {", "  }",
                                         "}"}), test::Quiet()),
              0);
    const auto json = ScriptTreeToJson(root);
    // ordered_json keeps keys in the order written and compares them in that order, so moving a
    // key fails the test.
    const auto expected = nlohmann::ordered_json::parse(R"({
      "keyword": "R", "version": "1.0",
      "attributes": [{"name": "A", "values": ["x y", ""]}],
      "attachments": [{"name": "B", "id": "0011", "attributes": [], "attachments": [],
                       "children": [{"keyword": "In", "version": "2", "attributes": [], "attachments": [], "children": []}]}],
      "children": [
        {"keyword": "C", "version": "1", "attributes": [{"name": "Z", "values": ["\\"]}], "attachments": [], "children": []},
        {"keyword": "D", "version": "1", "attributes": [], "attachments": [], "children": []}]
    })");
    EXPECT_EQ(json, expected);
    EXPECT_EQ(json.begin().key(), "keyword");
}

TEST(ScriptJson, BytesThatAreNotUtf8DoNotBreakTheOutput)
{
    // FF is not UTF-8 and must come out as U+FFFD, the bytes EF BF BD.
    ScriptSaveObject root("K\xFF", "1");
    EXPECT_NE(ScriptTreeToJsonText(root).find("K\xEF\xBF\xBD"), std::string::npos);
}

} // namespace
} // namespace orvex
