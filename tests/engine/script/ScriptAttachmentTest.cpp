/*
 * Follows attachment data through its states: none, in memory, in a file, or still inside the
 * script file it was loaded from. Saving writes the script text, then the data as hex digits, then
 * a directory whose offsets count back from the end of the file. Loading reads only the tree; the
 * data is fetched and checked against its MD5 digest when a path, an extraction, a copy or a save
 * asks for it. The tests build small trees, save them into a temporary folder and compare bytes,
 * states and the lifetime of temporary files.
 */
#include "ScriptTestHelpers.h"
#include "script/AttachmentDirectory.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace orvex {
namespace {

using test::Attribute;
using test::Bytes;
using test::Describe;
using test::Lines;
using State = ScriptSaveBinary::State;

std::string Md5Of(const std::string& data)
{
    Md5Digest md5;
    md5.Update(data.data(), data.size());
    return md5.FinalHex();
}

std::string Hex(const std::string& data)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The cast to unsigned char keeps bytes from 80 up from becoming negative table indexes where
    // char is signed. Byte C4 gives index 12, then 4, so "C4".
    for (const char c : data) {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 0x0F];
    }
    return text;
}

unsigned FileMode(const std::string& path)
{
    // The structure starts zeroed, so if stat fails the result is mode 0 and a comparison with
    // 0600 fails instead of reading garbage.
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

/// A root "R" with one child "C" that holds an attachment "Bild" with
/// `data` in memory and one attribute.
std::unique_ptr<ScriptSaveObject> TreeWithAttachment(const std::string& data, const std::string& id)
{
    // The tree owns the nodes; `child` and `binary` are references into it. They stay valid while
    // the root pointer is handed out, because moving a unique_ptr does not move the object.
    auto root = std::make_unique<ScriptSaveObject>("R", "1.0");
    auto& child = root->AddObject(std::make_unique<ScriptSaveObject>("C", "1.0"));
    auto& binary = child.AddBinary(std::make_unique<ScriptSaveBinary>("Bild"));
    binary.SetId(id);
    binary.SetData(data);
    binary.AddAttribute(Attribute("Typ", {"jpg"}));
    return root;
}

// An identifier is 32 hex digits, which is the fixed width of its field in the directory. A
// shorter one would shift the fields behind it.
const std::string kId1 = "00112233445566778899AABBCCDDEEFF";
const std::string kId2 = "FFEEDDCCBBAA99887766554433221100";

TEST(Md5Digest, KnownDigests)
{
    EXPECT_EQ(Md5Of(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Of("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Feeding "a" and then "bc" must give the digest of "abc", since callers may hash data block
    // by block.
    Md5Digest blocks;
    blocks.Update("a", 1);
    blocks.Update("bc", 2);
    EXPECT_EQ(blocks.FinalHex(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(ScriptAttachment, NewAttachmentHasAFreshIdentifier)
{
    ScriptSaveBinary a("x");
    ScriptSaveBinary b("x");
    EXPECT_EQ(a.GetId().size(), 32u);
    EXPECT_EQ(a.GetId().find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetState(), State::None);
    EXPECT_EQ(a.GetOwner(), nullptr);
}

TEST(ScriptAttachment, TextTailLayoutWithLineBreaksSizesAndOffsets)
{
    test::TempDir dir;
    const std::string data = Bytes(2500);
    auto root = TreeWithAttachment(data, kId1);
    // This attachment hangs on the root and comes first in the script text, yet its data is
    // expected after that of the deeper one. Text order and data order differ.
    auto& second = root->AddBinary(std::make_unique<ScriptSaveBinary>("Leer"));
    second.SetId(kId2);
    second.SetData("abc");
    const std::string path = dir.File("a.scl");
    ASSERT_EQ(root->Save(path, test::Quiet()), std::nullopt);

    const std::string script = Lines({"R[1.0]", "{", "  Leer[[" + kId2 + "]]", "  {", "  }", "  C[1.0]", "  {",
                                      "    Bild[[" + kId1 + "]]", "    {", "      Typ(jpg);", "    }", "  }", "}"});
    // Deeper attachments first; 2500 bytes take 5000 digits and two line
    // breaks, after bytes 1001 and 2001.
    const std::string hex = Hex(data);
    // Two digits per byte put the first break after digit 2002 (byte 1001) and the second after
    // digit 4002 (byte 2001). With 998 digits left, the total is 5000 digits plus 4 break
    // characters, or 5004.
    const std::string stored1 = hex.substr(0, 2002) + "\r\n" + hex.substr(2002, 2000) + "\r\n" + hex.substr(4002);
    ASSERT_EQ(stored1.size(), 5004u);
    const std::string stored2 = "616263";
    // An entry takes 80 characters: identifier 32, digest 32, size 8, offset 8. The closing part
    // takes 20: count 8, zeros 8, mark 4. Two entries therefore make 180.
    const std::size_t directory = 2 * 80 + 20;
    // The offset is the distance from the end of the file back to the first stored digit: 180 +
    // 5004 + 6 = 5190 here, and 180 + 6 = 186 for the second entry. The size counts stored
    // characters, line breaks included, not the 2500 data bytes.
    const std::string entry1 = kId1 + Md5Of(data) + "00005004" + "0000" + std::to_string(directory + 5004 + 6);
    const std::string entry2 = kId2 + Md5Of("abc") + "00000006" + "00000" + std::to_string(directory + 6);
    EXPECT_EQ(test::ReadFile(path), script + stored1 + stored2 + entry1 + entry2 + "00000002" + "00000000<AB>");
}

TEST(ScriptAttachment, TailOnlyWhenTheTreeHasAttachments)
{
    test::TempDir dir;
    ScriptSaveObject plain("R", "1.0");
    ASSERT_EQ(plain.Save(dir.File("plain.scl"), test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(dir.File("plain.scl")), Lines({"R[1.0]", "{", "}"}));

    // An attachment without data still brings the tail, with a count of zero and no entry. The
    // tail depends on the attachment being in the tree, not on its having data.
    ScriptSaveObject empty("R", "1.0");
    empty.AddBinary(std::make_unique<ScriptSaveBinary>("Nichts")).SetId(kId1);
    ASSERT_EQ(empty.Save(dir.File("none.scl"), test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(dir.File("none.scl")),
              Lines({"R[1.0]", "{", "  Nichts[[" + kId1 + "]]", "  {", "  }", "}"}) + "0000000000000000<AB>");
}

TEST(ScriptAttachment, LoadedDataMovesToAPrivateTemporaryFile)
{
    test::TempDir dir;
    const std::string data = Bytes(70000); // more than one block
    const std::string path = dir.File("a.scl");
    ASSERT_EQ(TreeWithAttachment(data, kId1)->Save(path, test::Quiet()), std::nullopt);

    std::string temp;
    {
        // The inner scope destroys the tree before the last check, which needs the attachment gone
        // but its path still known.
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(path, test::Quiet()), 0);
        ScriptSaveBinary& binary = root.GetObject(0).GetBinary(0);
        EXPECT_EQ(binary.GetState(), State::InScriptFile);
        // The owner is the node that was loaded from the file, although the attachment hangs on
        // the child C.
        EXPECT_EQ(binary.GetOwner(), &root);
        EXPECT_FALSE(binary.IsFromBinaryFile());
        EXPECT_EQ(binary.GetName(), "Bild");
        EXPECT_EQ(binary.GetId(), kId1);
        EXPECT_EQ(Describe(root), "R[1.0]{C[1.0]{Bild[[" + kId1 + "]]{Typ(jpg)}}}");

        // Asking for a path is what moves the data: it is decoded into a temporary file that the
        // attachment owns, and the state changes from InScriptFile to File.
        temp = binary.GetFilePath();
        ASSERT_FALSE(temp.empty());
        EXPECT_EQ(binary.GetState(), State::File);
        EXPECT_TRUE(binary.OwnsFile());
        EXPECT_EQ(test::ReadFile(temp), data);
        // Mode 0600 lets only the file's owner read or write the data.
        EXPECT_EQ(FileMode(temp), 0600u);
        EXPECT_EQ(binary.GetFilePath(), temp) << "asked again, the same file";

        const std::string target = dir.File("out.bin");
        // By now the data comes from the temporary file, so this covers extraction after the
        // change of state.
        ASSERT_TRUE(binary.ExtractTo(target));
        EXPECT_EQ(test::ReadFile(target), data);
    }
    EXPECT_FALSE(test::Exists(temp)) << "the temporary file goes with its attachment";
}

TEST(ScriptAttachment, SavingOverTheLoadedFileKeepsEveryAttachment)
{
    test::TempDir dir;
    const std::string data = Bytes(3000);
    const std::string path = dir.File("a.scl");
    auto built = TreeWithAttachment(data, kId1);
    // An attachment nested in an attachment keeps its data too.
    auto& nested = built->GetObject(0).GetBinary(0).AddBinary(std::make_unique<ScriptSaveBinary>("Innen"));
    nested.SetId(kId2);
    nested.SetData("inner data");
    ASSERT_EQ(built->Save(path, test::Quiet()), std::nullopt);
    const std::string firstSave = test::ReadFile(path);

    // No path is requested between Load and Save, so the data still lies in the very file that
    // Save replaces. It has to be fetched before the old content is lost. The second round shows
    // that a file written this way can be saved over again.
    for (int round = 0; round < 2; ++round) {
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(path, test::Quiet()), 0);
        ASSERT_EQ(root.Save(path, test::Quiet()), std::nullopt);
    }
    EXPECT_EQ(test::ReadFile(path), firstSave) << "same data, same digests, same layout";

    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path, test::Quiet()), 0);
    ScriptSaveBinary& outer = root.GetObject(0).GetBinary(0);
    EXPECT_EQ(test::ReadFile(outer.GetFilePath()), data);
    EXPECT_EQ(test::ReadFile(outer.GetBinary(0).GetFilePath()), "inner data");
}

TEST(ScriptAttachment, CopiesGetTheirOwnTemporaryFiles)
{
    test::TempDir dir;
    const std::string data = Bytes(1234);
    const std::string path = dir.File("a.scl");
    ASSERT_EQ(TreeWithAttachment(data, kId1)->Save(path, test::Quiet()), std::nullopt);
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path, test::Quiet()), 0);

    std::string copyFile;
    {
        ScriptSaveObject copy;
        copy.CopyFrom(root);
        // The copy is not tied to the script file. Its attachment therefore has no owner and must
        // hold the data itself, which is why its state is already File.
        EXPECT_TRUE(copy.GetFilePath().empty());
        ScriptSaveBinary& binary = copy.GetObject(0).GetBinary(0);
        EXPECT_EQ(binary.GetState(), State::File);
        EXPECT_EQ(binary.GetOwner(), nullptr);
        EXPECT_EQ(binary.GetId(), kId1);
        EXPECT_EQ(Describe(copy), Describe(root));
        copyFile = binary.GetFilePath();
        EXPECT_EQ(test::ReadFile(copyFile), data);
        EXPECT_EQ(FileMode(copyFile), 0600u);

        // A copy of the copy has yet another file.
        ScriptSaveBinary again;
        // Sharing one temporary file between copies would break the second as soon as the first is
        // destroyed and deletes it.
        again.CopyFrom(binary);
        EXPECT_NE(again.GetFilePath(), copyFile);
        EXPECT_EQ(test::ReadFile(again.GetFilePath()), data);

        // The copy saves on its own, with the original still untouched.
        ASSERT_EQ(copy.Save(dir.File("copy.scl"), test::Quiet()), std::nullopt);
        // Copying reads the source without changing its state.
        EXPECT_EQ(root.GetObject(0).GetBinary(0).GetState(), State::InScriptFile);
    }
    EXPECT_FALSE(test::Exists(copyFile));
    ScriptSaveObject fromCopy;
    ASSERT_EQ(fromCopy.Load(dir.File("copy.scl"), test::Quiet()), 0);
    EXPECT_EQ(test::ReadFile(fromCopy.GetObject(0).GetBinary(0).GetFilePath()), data);

    ScriptSaveBinary memory("m");
    // Data in memory is copied in memory; no temporary file is involved.
    memory.SetData("bytes");
    ScriptSaveBinary memoryCopy;
    memoryCopy.CopyFrom(memory);
    EXPECT_EQ(memoryCopy.GetState(), State::Memory);
    EXPECT_EQ(memoryCopy.GetData(), "bytes");
}

/// Writes a script with one attachment whose stored data is `stored` and
/// whose directory claims `digest` and the size of `stored`.
std::string WriteHandMadeFile(const test::TempDir& dir, const std::string& stored, const std::string& digest,
                              const std::string& after = {})
{
    // The offset starts as 0 because FormatText works it out and writes it back into the entry.
    std::vector<AttachmentEntry> entries{{kId1, digest, stored.size(), 0}};
    std::string directory;
    EXPECT_TRUE(AttachmentDirectory::FormatText(entries, directory));
    // Text in `after` follows the end mark. As offsets count from the end of the file, two extra
    // bytes make the same offset point two characters too far into the data.
    return dir.Write("hand.scl", Lines({"R[1]", "{", "B[[" + kId1 + "]]", "{", "}", "}"}) + stored + directory + after);
}

TEST(ScriptAttachment, StoredDataIsCheckedAgainstItsDigest)
{
    test::TempDir dir;
    struct Case {
        const char* why;
        std::string stored;
        std::string digestOf;
        std::string after;
        bool ok;
        std::string data;
    };
    // Stored size and data size differ when characters are skipped: "41ab42c43" is 9 characters in
    // the directory but decodes to the 3 bytes "ABC".
    const Case cases[] = {
        {"plain", "414243", "ABC", "", true, "ABC"},
        {"line breaks are skipped", "41\r\n42\r\n43", "ABC", "", true, "ABC"},
        {"lower-case digits are skipped", "41ab42c43", "ABC", "", true, "ABC"},
        {"one digit changed", "414244", "ABC", "", false, ""},
        {"bytes after the end mark shift the offsets", "414243", "ABC", "xx", false, ""},
        {"empty data", "", "", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = WriteHandMadeFile(dir, c.stored, Md5Of(c.digestOf), c.after);
        ScriptSaveObject root;
        // Load returns 0 for the damaged rows as well, since it does not check the data. The
        // damage shows only when the data is requested.
        ASSERT_EQ(root.Load(path, test::Quiet()), 0);
        ScriptSaveBinary& binary = root.GetBinary(0);
        const std::string target = dir.File("target.bin");
        EXPECT_EQ(binary.ExtractTo(target), c.ok);
        if (c.ok) {
            EXPECT_EQ(test::ReadFile(target), c.data);
        }
        // An empty path is the sign of failure. Empty data with a matching digest is no failure
        // and still gets a file.
        const std::string temp = binary.GetFilePath();
        EXPECT_EQ(temp.empty(), !c.ok);
        // A save of a tree whose data cannot be had fails and writes nothing.
        const std::string out = dir.File("saved.scl");
        // The file name is reused by each row, so a leftover from an earlier row would make the
        // check for its absence meaningless.
        std::remove(out.c_str());
        // Save returns an error or nothing, so the negation is true on success.
        EXPECT_EQ(!root.Save(out, test::Quiet()), c.ok);
        EXPECT_EQ(test::Exists(out), c.ok);

        // A copy of damaged data is not laundered into a fresh digest.
        ScriptSaveObject reloaded;
        // A second load is needed because `root` has already been asked for its data. The copy has
        // to start from data still in the script file.
        ASSERT_EQ(reloaded.Load(path, test::Quiet()), 0);
        ScriptSaveObject copy;
        copy.CopyFrom(reloaded);
        std::remove(out.c_str());
        EXPECT_EQ(!copy.Save(out, test::Quiet()), c.ok);
    }
}

TEST(ScriptAttachment, DamagedDirectoriesAreNotFoundAndNeverReadBeyondTheFile)
{
    test::TempDir dir;
    const std::string script = Lines({"R[1]", "{", "B[[" + kId1 + "]]", "{", "}", "}"});
    // A sound tail for "414243" would give size 6 and offset 106, which is 6 digits + 80 for the
    // entry + 20 for the closing part. The first six rows each spoil one field of it; the last two
    // have no entry at all.
    const std::string entryHead = kId1 + Md5Of("ABC");
    const std::string cases[] = {
        "414243" + entryHead + "00000006" + "99999999" + "00000001" + "00000000<AB>", // offset beyond the file
        "414243" + entryHead + "00000999" + "00000106" + "00000001" + "00000000<AB>", // size beyond the offset
        "414243" + entryHead + "00000006" + "00000106" + "99999999" + "00000000<AB>", // count beyond the file
        "414243" + entryHead + "00000006" + "00000106" + "0000000x" + "00000000<AB>", // count not a number
        "414243" + entryHead + "00000006" + "0000010x" + "00000001" + "00000000<AB>", // offset not a number
        "414243" + std::string(kId2) + Md5Of("ABC") + "00000006" + "00000106" + "00000001" + "00000000<AB>", // other id
        "<AB>",                                                                          // mark at the start
        "414243",                                                                        // no directory
    };
    for (const auto& tail : cases) {
        SCOPED_TRACE(tail);
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(dir.Write("d.scl", script + tail), test::Quiet()), 0);
        EXPECT_FALSE(root.GetBinary(0).ExtractTo(dir.File("t.bin")));
    }
}

TEST(ScriptAttachment, ExtractToInEveryState)
{
    test::TempDir dir;
    // With no data, extraction succeeds but creates no file, so a true result does not prove that
    // the target exists. Empty data in memory behaves the same way.
    ScriptSaveBinary none("n");
    EXPECT_TRUE(none.ExtractTo(dir.File("none.bin")));
    EXPECT_FALSE(test::Exists(dir.File("none.bin")));
    EXPECT_TRUE(none.GetFilePath().empty());

    ScriptSaveBinary emptyMemory("e");
    emptyMemory.SetData("");
    EXPECT_TRUE(emptyMemory.ExtractTo(dir.File("empty.bin")));
    EXPECT_FALSE(test::Exists(dir.File("empty.bin")));

    ScriptSaveBinary memory("m");
    const std::string data = Bytes(130000);
    memory.SetData(data);
    ASSERT_TRUE(memory.ExtractTo(dir.File("memory.bin")));
    EXPECT_EQ(test::ReadFile(dir.File("memory.bin")), data);
    // Data in memory is not moved to disk by asking for a path; the empty result here is not an
    // error.
    EXPECT_TRUE(memory.GetFilePath().empty());
    EXPECT_FALSE(memory.ExtractTo(dir.File("no/folder/x.bin")));

    ScriptSaveBinary file("f");
    file.SetDataFile(dir.File("memory.bin"));
    EXPECT_EQ(file.GetFilePath(), dir.File("memory.bin"));
    ASSERT_TRUE(file.ExtractTo(dir.File("file.bin")));
    EXPECT_EQ(test::ReadFile(dir.File("file.bin")), data);
    {
        ScriptSaveBinary owning("o");
        // The second argument hands the file over: it is deleted together with the attachment.
        // Without it, as for `file` above, the file stays.
        owning.SetDataFile(dir.File("file.bin"), true);
    }
    EXPECT_FALSE(test::Exists(dir.File("file.bin")));
    EXPECT_TRUE(test::Exists(dir.File("memory.bin"))) << "a file not taken over stays";

    ScriptSaveBinary missing("x");
    missing.SetDataFile(dir.File("gone.bin"));
    EXPECT_FALSE(missing.ExtractTo(dir.File("t.bin")));
    EXPECT_TRUE(missing.GetFilePath().empty());
    ScriptSaveObject root("R", "1");
    // The missing file stops the whole save, and no partly written script is left behind.
    root.AddBinary(std::make_unique<ScriptSaveBinary>()).SetDataFile(dir.File("gone.bin"));
    EXPECT_NE(root.Save(dir.File("r.scl"), test::Quiet()), std::nullopt);
    EXPECT_FALSE(test::Exists(dir.File("r.scl")));

    // An attachment read from memory has no file to take its data from.
    ScriptSaveObject fromText;
    ASSERT_EQ(fromText.LoadText(Lines({"R[1]", "{", "B[[" + kId1 + "]]", "{", "}", "}"}), test::Quiet()), 0);
    EXPECT_FALSE(fromText.GetBinary(0).ExtractTo(dir.File("t.bin")));
}

TEST(ScriptAttachment, SaveRefusesWhatCouldNotBeReadBack)
{
    // Sizes and offsets beyond eight digits would shift every later field.
    std::vector<AttachmentEntry> fits{{kId1, Md5Of(""), 99999999 - 100, 0}};
    std::vector<AttachmentEntry> tooLarge{{kId1, Md5Of(""), 99999999, 0}};
    std::string directory;
    EXPECT_TRUE(AttachmentDirectory::FormatText(fits, directory));
    EXPECT_EQ(fits[0].offset, 99999999u);
    EXPECT_FALSE(AttachmentDirectory::FormatText(tooLarge, directory));

    test::TempDir dir;
    ScriptSaveObject root("R", "1");
    auto& binary = root.AddBinary(std::make_unique<ScriptSaveBinary>("B"));
    // Five characters cannot fill the 32-character field, so Save refuses as long as there is data
    // that needs an entry.
    binary.SetId("SHORT");
    binary.SetData("x");
    EXPECT_NE(root.Save(dir.File("r.scl"), test::Quiet()), std::nullopt);
    EXPECT_FALSE(test::Exists(dir.File("r.scl")));
    binary.SetData({});
    binary.Clear(); // no data: written without a directory entry, any id will do
    EXPECT_EQ(root.Save(dir.File("r.scl"), test::Quiet()), std::nullopt);
}

} // namespace
} // namespace orvex
