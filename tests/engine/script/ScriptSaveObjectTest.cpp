/*
 * Exercises the script tree in memory and on disk: attributes with their typed values, nodes with
 * child nodes and attachments, deep copies, and loading and saving. Trees are built by moving
 * owned nodes and attributes into a parent, or by reading text, and are then compared through the
 * one-line picture that Describe gives. Load answers 0 for success and -1 for a file it cannot
 * read, while Save answers an empty result for success and a reason otherwise. The file tests work
 * in a temporary folder, and several reuse one node or one path on purpose, so the order of their
 * steps matters: what an earlier step left behind is what the next one has to replace or preserve.
 */
#include "ScriptTestHelpers.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"
#include "support/WriteFaultLoop.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

namespace orvex {
namespace {

using test::Attribute;
using test::Describe;
using test::Lines;

TEST(ScriptSaveAttribute, BooleansNumbersAndNames)
{
    struct BoolCase {
        const char* value;
        bool expected;
    };
    // Only the word TRUE counts as true, in either case and with blanks around it. Anything else
    // is false without an error, so "1" and "yes" do not switch a flag on, and "TRUEX" shows that
    // the whole value is compared, not its start.
    const BoolCase cases[] = {{"TRUE", true}, {" true ", true}, {"True", true}, {"1", false},
                              {"yes", false}, {"FALSE", false}, {"", false},   {"TRUEX", false}};
    for (const auto& c : cases) {
        ScriptSaveAttribute attribute("Flag");
        attribute.AddValue(c.value);
        EXPECT_EQ(attribute.GetBool(0), c.expected) << '"' << c.value << '"';
    }

    ScriptSaveAttribute numbers("PageSize");
    // GetInt skips leading blanks, takes a sign and reads digits up to the first other character,
    // so "  -12abc" gives -12. Without digits at the start the result is 0, and a number too large
    // for an int stops at 2147483647.
    for (const char* text : {"29000", "  -12abc", "x5", "", "+7", "99999999999999"})
        numbers.AddValue(text);
    // The six texts take the indexes 0 to 5, so this value lands at 6. It is stored as the text
    // "-3", like a value read from a script.
    numbers.AddInt(-3);
    EXPECT_EQ(numbers.GetInt(0), 29000);
    EXPECT_EQ(numbers.GetInt(1), -12);
    EXPECT_EQ(numbers.GetInt(2), 0);
    EXPECT_EQ(numbers.GetInt(3), 0);
    EXPECT_EQ(numbers.GetInt(4), 7);
    EXPECT_EQ(numbers.GetInt(5), 2147483647);
    EXPECT_EQ(numbers.GetValue(6), "-3");

    ScriptSaveAttribute flags("x");
    // AddBool stores the upper-case words, which GetBool reads back.
    flags.AddBool(true);
    flags.AddBool(false);
    EXPECT_EQ(flags.Values(), (std::vector<std::string>{"TRUE", "FALSE"}));

    // Names compare upper-cased on both sides, ANSI letters included, and
    // are never trimmed.
    ScriptSaveAttribute name("HeightDynamic");
    EXPECT_TRUE(name.IsName("heightdynamic"));
    EXPECT_FALSE(name.IsName("HeightDynamic "));
    // The ö has to match Ö although it takes two bytes in UTF-8; the ß is the same on both sides.
    ScriptSaveAttribute umlaut("Größe");
    EXPECT_TRUE(umlaut.IsName("GRÖßE"));
}

TEST(ScriptSaveAttribute, IndexOutsideTheValuesThrows)
{
    ScriptSaveAttribute attribute("A");
    attribute.AddValue("x");
    // With one value stored, 1 is the first index past the end and -1 the nearest one before the
    // start. Both must throw, and the typed getter keeps to the same bounds as GetValue.
    EXPECT_THROW(attribute.GetValue(1), std::out_of_range);
    EXPECT_THROW(attribute.GetValue(-1), std::out_of_range);
    EXPECT_THROW(attribute.GetBool(1), std::out_of_range);
    EXPECT_NO_THROW(attribute.GetValue(0));
}

TEST(ScriptSaveAttribute, NameAndValuesOfAnySizeAndContentKeepTheirBytes)
{
    // Name and values share one buffer with a length before each; lengths
    // of one, two and three length bytes, NUL bytes and empty texts must
    // all come back, and renaming must not touch the values.
    const std::vector<std::string> values = {
        "", std::string("a\0b", 3), std::string(127, 'x'), std::string(128, 'y'), std::string(16384, 'z'), "\x80\xFF"};
    // A name of 200 bytes is itself past the 127 that fit one length byte. Renaming it to "Kurz"
    // below therefore shortens both the name and its length, and the values behind it must still
    // be found.
    ScriptSaveAttribute attribute(std::string(200, 'N'));
    for (const std::string& value : values)
        attribute.AddValue(value);
    EXPECT_EQ(attribute.GetValueCount(), 6);
    EXPECT_EQ(attribute.Values(), values);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(attribute.GetValue(i), values[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(attribute.GetName(), std::string(200, 'N'));

    attribute.SetName("Kurz");
    EXPECT_EQ(attribute.GetName(), "Kurz");
    EXPECT_EQ(attribute.Values(), values);
    // SetValues replaces the whole list and leaves the name alone. An empty list gives a count of
    // 0, which is not the same as one empty value.
    attribute.SetValues({"eins"});
    EXPECT_EQ(attribute.Values(), std::vector<std::string>{"eins"});
    EXPECT_EQ(attribute.GetName(), "Kurz");
    attribute.SetValues({});
    EXPECT_EQ(attribute.GetValueCount(), 0);
    EXPECT_EQ(attribute.GetName(), "Kurz");
}

TEST(ScriptSaveAttribute, CopyFromAndTraceLine)
{
    ScriptSaveObject root;
    ASSERT_EQ(root.LoadText(Lines({"K[1]", "{", "", "Size(1,2);", "}"}), test::Quiet()), 0);
    // The target starts with a name and a value of its own, so that the checks show CopyFrom
    // replacing both instead of appending to them.
    ScriptSaveAttribute copy("Other");
    copy.AddValue("old");
    copy.CopyFrom(root.GetAttribute(0));
    EXPECT_EQ(copy.GetName(), "Size");
    EXPECT_TRUE(copy.IsName("SIZE"));
    EXPECT_EQ(copy.Values(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(copy.GetLine(), 4);

    // The copy carries the line number of its source, and TraceLine passes it on with the text.
    // The report goes to the traces, not to the messages.
    test::RecordingNotifier notifier;
    copy.TraceLine(notifier, "Unbekannte Menge Parameter");
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_EQ(notifier.traces[0], (std::pair<int, std::string>{4, "Unbekannte Menge Parameter"}));
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(ScriptSaveObject, BuildWalkAndBounds)
{
    ScriptSaveObject root("ScriptList ", "1.0");
    EXPECT_EQ(root.BinarySignatures(), std::vector<std::string>{"SSO_BINARY"});
    // AddObject takes ownership and returns a reference to the node inside the tree. The reference
    // stays good when a second child is added, as the address comparison below shows.
    auto& paper = root.AddObject(std::make_unique<ScriptSaveObject>("Papersettings", "1.0"));
    paper.AddAttribute(Attribute("PageSize", {"29000", "20700"}));
    root.AddObject(std::make_unique<ScriptSaveObject>("PaperList", "1.1"));
    root.AddAttribute(Attribute("Name", {"x"}));

    EXPECT_EQ(root.GetObjectCount(), 2);
    EXPECT_EQ(root.GetAttributeCount(), 1);
    EXPECT_EQ(&root.GetObject(0), &paper);
    EXPECT_TRUE(root.GetObject(1).IsKeyword("paperlist"));
    // The search ignores case but needs the whole name: "Page" does not find "PageSize" and gives
    // a null pointer, where a bad index throws.
    EXPECT_EQ(paper.FindAttribute("pagesize"), &paper.GetAttribute(0));
    EXPECT_EQ(paper.FindAttribute("Page"), nullptr);
    EXPECT_THROW(root.GetObject(2), std::out_of_range);
    EXPECT_THROW(root.GetObject(-1), std::out_of_range);
    EXPECT_THROW(root.GetAttribute(1), std::out_of_range);
    EXPECT_THROW(root.GetBinary(0), std::out_of_range);

    // The stored keyword is trimmed of blanks for the comparison, the
    // argument is not.
    EXPECT_TRUE(root.IsKeyword("scriptlist"));
    EXPECT_FALSE(root.IsKeyword(" ScriptList"));
    EXPECT_EQ(root.GetKeyword(), "ScriptList ");

    // Clear empties the contents only; keyword and version stay, the trailing blank included.
    root.Clear();
    EXPECT_EQ(Describe(root), "ScriptList [1.0]{}");
}

TEST(ScriptSaveObject, CopyFromIsDeepAndKeepsNoFilePath)
{
    test::TempDir dir;
    const std::string path = dir.Write("a.scl", Lines({"R[1.0]", "{", "A(1,2);", "C[2]", "{", "B(x\\_y);", "}", "}"}));
    ScriptSaveObject loaded;
    ASSERT_EQ(loaded.Load(path, test::Quiet()), 0);
    // The target has a keyword, a version and an attribute before the copy, and none of them may
    // survive it.
    ScriptSaveObject copy("Old", "9");
    copy.AddAttribute(Attribute("Gone", {}));
    copy.CopyFrom(loaded);
    EXPECT_EQ(Describe(copy), Describe(loaded));
    EXPECT_EQ(Describe(copy), "R[1.0]{A(1,2)C[2]{B(x y)}}");
    // Signature and header lines describe what was read and are copied along. The file path is
    // not, so a copy does not pass for the loaded file.
    EXPECT_EQ(copy.GetSignature(), loaded.GetSignature());
    EXPECT_EQ(copy.GetObject(0).GetHeaderLine(), 4);
    EXPECT_TRUE(copy.GetFilePath().empty());
    EXPECT_EQ(loaded.GetFilePath(), path);

    // Changing the source after the copy shows that the two trees share no attributes, not even
    // below a child.
    loaded.GetObject(0).GetAttribute(0).SetValues({"changed"});
    EXPECT_EQ(copy.GetObject(0).GetAttribute(0).GetValue(0), "x y");
}

TEST(ScriptSaveObject, LoadStartsFromAnEmptyNodeAndKeepsTheSignature)
{
    test::TempDir dir;
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(dir.Write("one.scl", Lines({"One[1]", "{", "A(1);", "}"})), test::Quiet()), 0);
    // The signature is the first 10 bytes of the file as they stand: 6 for "One[1]", 2 for CR LF,
    // the brace and the CR after it.
    EXPECT_EQ(root.GetSignature(), "One[1]\r\n{\r");
    // The same node is loaded again, so the attribute A of the first file would show up in the
    // tree if Load only added to it.
    ASSERT_EQ(root.Load(dir.Write("two.scl", Lines({"Two[1]", "{", "}"})), test::Quiet()), 0);
    EXPECT_EQ(Describe(root), "Two[1]{}");

    // Fewer than 10 bytes: read as text, no signature.
    ASSERT_EQ(root.Load(dir.Write("short.scl", "S[1]{}"), test::Quiet()), 0);
    EXPECT_EQ(Describe(root), "S[1]{}");
    EXPECT_TRUE(root.GetSignature().empty());

    // A load that fails still empties the node: the S of the file before is gone afterwards. An
    // empty file leaves the same empty tree but counts as success, so only the result tells the
    // two apart.
    EXPECT_EQ(root.Load(dir.File("missing.scl"), test::Quiet()), -1);
    EXPECT_EQ(root.Load(dir.Path(), test::Quiet()), -1) << "a folder cannot be read";
    EXPECT_EQ(Describe(root), "[]{}");
    EXPECT_EQ(root.Load(dir.Write("empty.scl", ""), test::Quiet()), 0);
    EXPECT_EQ(Describe(root), "[]{}");
}

TEST(ScriptSaveObject, SaveFailuresLeaveTheOldFileAsItWas)
{
    test::TempDir dir;
    const std::string path = dir.Write("keep.scl", "old content");
    ScriptSaveObject root("R", "1.0");
    // Enough rows that the script alone does not go out in one small write.
    for (int i = 0; i < 2000; ++i)
        root.AddAttribute(Attribute("Row", {std::to_string(i), "some text to fill the file"}));

    // With an attachment, whose data follow the script.
    auto& attached = root.AddBinary(std::make_unique<ScriptSaveBinary>("A"));
    attached.SetData(std::string(100000, 'd'));
    // The faults reach Save through its last argument, which the other calls leave out. The return
    // value counts the file operations, and the check on it makes sure that there were enough
    // places to fail at.
    const std::size_t operations = test::FailEveryWrite(path, [&](WriteFaults& faults) { return root.Save(path, test::Quiet(), &faults); });
    EXPECT_GT(operations, 8u) << "the script and its attachment reach the file in several blocks";
    // Without faults the same tree must save. This also puts a complete script at the path, which
    // the comparison further down relies on.
    ASSERT_EQ(root.Save(path, test::Quiet()), std::nullopt);

    const SaveResult noFolder = root.Save(dir.File("no/such/folder/x.scl"), test::Quiet());
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->reason, "nicht vorhanden");
    const SaveResult folder = root.Save(dir.Path(), test::Quiet());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->reason, "ein Ordner, keine Datei");

    // An attachment whose data file has gone fails the save after the
    // script was written: the file stays as it was.
    const std::string saved = test::ReadFile(path);
    auto& binary = root.AddBinary(std::make_unique<ScriptSaveBinary>("B"));
    binary.SetDataFile(dir.File("gone.bin"));
    const SaveResult gone = root.Save(path, test::Quiet());
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->reason, "die Daten eines Anhangs sind nicht lesbar");
    EXPECT_EQ(test::ReadFile(path), saved);
    EXPECT_EQ(test::CountEntriesWithPrefix(dir.Path(), "."), 0) << "temporary file left behind";
    // Clearing drops the reference to the missing data file, so the same tree can be saved again.
    // The attachments themselves stay in the tree; only their contents go.
    binary.Clear();
    attached.Clear();

    ASSERT_EQ(root.Save(path, test::Quiet()), std::nullopt);
    ScriptSaveObject back;
    ASSERT_EQ(back.Load(path, test::Quiet()), 0);
    EXPECT_EQ(back.GetAttributeCount(), 2000);
}

TEST(ScriptSaveObject, WhatIsSavedLoadsAgain)
{
    test::TempDir dir;
    // An empty tree (what an empty file reads as) saves as an empty file and
    // reads back as the same tree.
    const std::string empty = dir.Write("leer.scl", "old content");
    ASSERT_EQ(ScriptSaveObject().Save(empty, test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(empty), "");
    // Starts with a keyword and a version, to show that loading an empty file resets these too.
    ScriptSaveObject back("X", "9");
    EXPECT_EQ(back.Load(empty, test::Quiet()), 0);
    EXPECT_EQ(Describe(back), "[]{}");

    // A node without keyword or version could be written but never read:
    // the save is refused and the old file stays.
    const std::string path = dir.Write("keep.scl", "old content");
    // Each root gets one child below, which makes the tree non-empty. That is what separates the
    // first case from the empty tree above, whose missing keyword is accepted.
    const struct {
        const char* what;
        const char* keyword;
        const char* version;
        const char* childKeyword;
    } cases[] = {
        {"root without a keyword but with contents", "", "1.0", "C"},
        {"root without a version", "R", "", "C"},
        {"a child without a keyword", "R", "1.0", ""},
    };
    for (const auto& c : cases) {
        test::RecordingNotifier notifier;
        ScriptSaveObject root(c.keyword, c.version);
        root.AddObject(std::make_unique<ScriptSaveObject>(c.childKeyword, "1.0"));
        const SaveResult refused = root.Save(path, notifier);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(test::ReadFile(path), "old content") << c.what;
        EXPECT_NE(refused->message.find("kein Schlüsselwort oder keine Version"), std::string::npos);
        EXPECT_NE(refused->message.find(path), std::string::npos);
    }
}

TEST(ScriptSaveObject, SavingUnderAnXmlNameWarnsAndWritesText)
{
    test::TempDir dir;
    test::RecordingNotifier notifier;
    ScriptSaveObject root("R", "1.0");
    // Trailing blanks do not hide the ending from the check, yet they stay part of the file name,
    // as the read below shows. The warning is only a message: the save succeeds.
    EXPECT_EQ(root.Save(dir.File("layout.xml  "), notifier), std::nullopt);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Speichern als XML Datei in dieser Version nicht möglich"});
    EXPECT_EQ(test::ReadFile(dir.File("layout.xml  ")), Lines({"R[1.0]", "{", "}"}));

    // Without this the warning from the first save would still be in the list. The second name
    // shows that the ending must be exactly .xml, not merely begin with it.
    notifier.messages.clear();
    EXPECT_EQ(root.Save(dir.File("layout.xmlx"), notifier), std::nullopt);
    EXPECT_TRUE(notifier.messages.empty());
}

} // namespace
} // namespace orvex
