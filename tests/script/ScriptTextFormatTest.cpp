/*
 * Checks that a script text read into a tree and written back gives the same bytes, once in memory
 * and once through files. Both tests start from the same sample text and pass the loaded tree to
 * the same check before they compare the output, so a reading error shows up apart from a writing
 * error.
 */
#include "RecordingNotifier.h"
#include "ScriptSaveObject.h"
#include "ScriptTextReader.h"
#include "ScriptTextWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::RecordingNotifier;

// Ends every line with CRLF, the last one too; the round trip is compared byte for byte, so the
// writer has to produce exactly these endings.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

const std::string kWorkedExample = Lines({
    "ScriptList[1.0]",
    "{",
    "  Papersettings[1.0]",
    "  {",
    "    PageSize(29000,20700);",
    "    DrawAsPage(TRUE);",
    "  }",
    "  PaperHeader[1.0]",
    "  {",
    "    HFText[1.1]",
    "    {",
    "      Text(Seite\\_1\\,\\(A\\));",
    "    }",
    "  }",
    "}",
});

void ExpectWorkedExampleTree(const ScriptSaveObject& root)
{
    EXPECT_EQ(root.GetKeyword(), "ScriptList");
    EXPECT_EQ(root.GetVersion(), "1.0");
    EXPECT_EQ(root.GetAttributeCount(), 0);
    // The count is asserted because the lines below index into the children.
    ASSERT_EQ(root.GetObjectCount(), 2);
    const ScriptSaveObject& paper = root.GetObject(0);
    EXPECT_TRUE(paper.IsKeyword("Papersettings"));
    ASSERT_EQ(paper.GetAttributeCount(), 2);
    EXPECT_EQ(paper.GetAttribute(0).GetName(), "PageSize");
    EXPECT_EQ(paper.GetAttribute(0).Values(), (std::vector<std::string>{"29000", "20700"}));
    EXPECT_EQ(paper.GetAttribute(1).Values(), (std::vector<std::string>{"TRUE"}));
    // Lines count from 1 and braces have lines of their own: ScriptList is on 1, Papersettings on
    // 3, PageSize on 5, DrawAsPage on 6.
    EXPECT_EQ(paper.GetAttribute(1).GetLine(), 6);
    const ScriptSaveObject& header = root.GetObject(1);
    EXPECT_TRUE(header.IsKeyword("PaperHeader"));
    EXPECT_EQ(header.GetHeaderLine(), 8);
    ASSERT_EQ(header.GetObjectCount(), 1);
    const ScriptSaveObject& text = header.GetObject(0);
    EXPECT_EQ(text.GetVersion(), "1.1");
    ASSERT_EQ(text.GetAttributeCount(), 1);
    // The escaped comma doesn't split the value, and \_ reads as a space, so the attribute holds
    // one value.
    EXPECT_EQ(text.GetAttribute(0).Values(), (std::vector<std::string>{"Seite 1,(A)"}));
}

TEST(ScriptTextFormat, WorkedExampleReadsAndIsWrittenBackByteForByte)
{
    ScriptSaveObject root;
    ASSERT_EQ(root.LoadText(kWorkedExample), 0);
    ExpectWorkedExampleTree(root);
    EXPECT_EQ(root.SaveText(), kWorkedExample);
}

TEST(ScriptTextFormat, WorkedExampleThroughFiles)
{
    test::TempDir dir;
    const std::string path = dir.Write("layout.scl", kWorkedExample);
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path), 0);
    ExpectWorkedExampleTree(root);
    const std::string out = dir.File("out.scl");
    ASSERT_EQ(root.Save(out), 0);
    EXPECT_EQ(test::ReadFile(out), kWorkedExample);
}

} // namespace
} // namespace orvex
