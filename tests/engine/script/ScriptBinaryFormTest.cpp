/*
 * Builds script files in binary form byte by byte and checks how they load. Such a file is a
 * signature, a stream of tagged records, raw attachment data and a binary directory at the end.
 * Records writes the stream, and BinaryFile adds the data with its sizes, digests and offsets. The
 * tests cover record order, damaged or cut streams, other signatures, Windows-1252 texts and a
 * node class that decodes the stream as it is read. Saving always goes back to the text form.
 */
#include "ScriptTestHelpers.h"
#include "script/AttachmentDirectory.h"
#include "script/ScriptSaveBinary.h"
#include "script/ScriptSaveObject.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvex {
namespace {

using test::Describe;
using State = ScriptSaveBinary::State;

/// Builds the records of a file in binary form.
struct Records {
    std::string bytes;
    Records& Tag(const char* tag)
    {
        bytes += tag;
        return *this;
    }
    Records& Text(const std::string& text)
    {
        bytes += text;
        bytes += '\0';
        return *this;
    }
    Records& U32(std::uint32_t value)
    {
        // The lowest byte goes first whatever the machine's own byte order: 0x01020304 becomes 04
        // 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Records& Attribute(const std::string& name, const std::vector<std::string>& values)
    {
        // The value count precedes the values. Attribute("A", {"v"}) writes AS, "A" with its zero,
        // 01 00 00 00, "v" with its zero, then AE.
        Tag("AS").Text(name).U32(static_cast<std::uint32_t>(values.size()));
        for (const auto& value : values)
            Text(value);
        return Tag("AE");
    }
};

const std::string kId1 = "00112233445566778899AABBCCDDEEFF";
const std::string kId2 = "FFEEDDCCBBAA99887766554433221100";

std::string Md5Hex(const std::string& data)
{
    Md5Digest md5;
    md5.Update(data.data(), data.size());
    return md5.FinalHex();
}

/// "SSO_BINARY", `stream`, the data blocks and their binary directory.
std::string BinaryFile(const std::string& stream, const std::vector<std::pair<std::string, std::string>>& data)
{
    std::string file = "SSO_BINARY" + stream;
    Records directory;
    // An entry takes 72 bytes: identifier 32, digest 32, size 4, offset 4. The closing part takes
    // 12: count, a zero number and the mark.
    std::uint32_t offset = static_cast<std::uint32_t>(72 * data.size() + 12);
    for (const auto& entry : data)
        offset += static_cast<std::uint32_t>(entry.second.size());
    for (const auto& [id, bytes] : data) {
        file += bytes;
        directory.bytes += id + Md5Hex(bytes);
        directory.U32(static_cast<std::uint32_t>(bytes.size())).U32(offset);
        // Offsets count back from the end of the file, so they shrink by each block passed. For
        // blocks of 150000 and 5 bytes the first is 144 + 12 + 150005 = 150161 and the second 161.
        offset -= static_cast<std::uint32_t>(bytes.size());
    }
    if (!data.empty())
        file += directory.bytes + Records().U32(static_cast<std::uint32_t>(data.size())).U32(0).bytes + "<AB>";
    return file;
}


/// Root "Root" with its records in an unusual order: a child before the
/// attributes, the attachment between them.
std::string MixedStream()
{
    // The root stays open until the last OE. Whatever is written between a BS and its BE,
    // including the child InBinary, belongs to that attachment.
    Records r;
    r.Tag("OS").Text("Root").Text("1.1");
    r.Tag("OS").Text("Child").Text("1.0").Attribute("Inner", {"a b", ""}).Tag("OE");
    r.Attribute("First", {"1", "2"});
    r.Tag("BS").Text("Bild").Text(kId1).Attribute("Typ", {"png"});
    r.Tag("BS").Text("Innen").Text(kId2).Tag("BE");
    r.Tag("OS").Text("InBinary").Text("2").Tag("OE");
    r.Tag("BE");
    r.Attribute("Last", {"x,(y)"});
    r.Tag("OE");
    return r.bytes;
}

TEST(ScriptBinaryForm, RecordsInAnyOrderAndAttachmentData)
{
    test::TempDir dir;
    const std::string image = test::Bytes(150000); // crosses the read blocks
    const std::string path = dir.Write("b.scl", BinaryFile(MixedStream(), {{kId1, image}, {kId2, "inner"}}));
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path, test::Quiet()), 0);
    EXPECT_EQ(root.GetSignature(), "SSO_BINARY");
    // Attributes come first, then attachments, then children, whatever their order in the stream.
    // That is why Last appears before Bild.
    EXPECT_EQ(Describe(root), "Root[1.1]{First(1,2)Last(x,(y))Bild[[" + kId1 + "]]{Typ(png)Innen[[" + kId2
                                  + "]]{}InBinary[2]{}}Child[1.0]{Inner(a b,)}}");
    ScriptSaveBinary& binary = root.GetBinary(0);
    EXPECT_EQ(binary.GetState(), State::InScriptFile);
    EXPECT_TRUE(binary.IsFromBinaryFile());
    EXPECT_EQ(binary.GetOwner(), &root);
    EXPECT_EQ(test::ReadFile(binary.GetFilePath()), image);
    EXPECT_EQ(test::ReadFile(binary.GetBinary(0).GetFilePath()), "inner");

    // Saved again, it becomes a text file with the same tree and data.
    ScriptSaveObject again;
    // A fresh load is used because the attachments of `root` have already moved to temporary
    // files. Here the data is still in the file that Save overwrites.
    ASSERT_EQ(again.Load(path, test::Quiet()), 0);
    ASSERT_EQ(again.Save(path, test::Quiet()), std::nullopt);
    ScriptSaveObject text;
    ASSERT_EQ(text.Load(path, test::Quiet()), 0);
    EXPECT_EQ(Describe(text), Describe(root));
    EXPECT_TRUE(text.GetSignature().starts_with("Root[1.1]"));
    EXPECT_EQ(test::ReadFile(text.GetBinary(0).GetFilePath()), image);
}

TEST(ScriptBinaryForm, DirectoryMustEndTheFile)
{
    test::TempDir dir;
    ScriptSaveObject root;
    // Two bytes after the mark leave the tree readable, so Load still returns 0, but the
    // attachment data can no longer be found.
    ASSERT_EQ(root.Load(dir.Write("b.scl", BinaryFile(MixedStream(), {{kId1, "data"}}) + "xx"), test::Quiet()), 0);
    EXPECT_FALSE(root.GetBinary(0).ExtractTo(dir.File("t.bin")));
    EXPECT_TRUE(root.GetBinary(0).GetFilePath().empty());
}

TEST(ScriptBinaryForm, StreamWithoutDirectoryOrWithAnEmptyOne)
{
    test::TempDir dir;
    const std::string stream = Records().Tag("OS").Text("K").Text("1").Attribute("A", {"v"}).Tag("OE").bytes;
    // The second tail is a directory with a count of zero, which is as valid as having none.
    for (const std::string& tail : {std::string(), Records().U32(0).U32(0).bytes + "<AB>"}) {
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(dir.Write("b.scl", "SSO_BINARY" + stream + tail), test::Quiet()), 0);
        EXPECT_EQ(Describe(root), "K[1]{A(v)}");
    }
}

TEST(ScriptBinaryForm, DamagedStreamsGiveMinusOneAndKeepWhatWasRead)
{
    test::TempDir dir;
    struct Case {
        const char* why;
        std::string file;
        std::string kept;
    };
    // This stream loads when it stands alone, so the rows that add a bad directory to it fail
    // because of the directory. They keep nothing of the tree, while damage inside a stream keeps
    // what was read up to that point.
    const std::string good = MixedStream();
    const Case cases[] = {
        {"no node record first", "SSO_BINARY" + Records().Tag("AS").bytes, "[]{}"},
        {"unknown tag", "SSO_BINARY" + Records().Tag("OS").Text("K").Text("1").Tag("XX").bytes, "K[1]{}"},
        {"attribute without its end tag",
         "SSO_BINARY" + Records().Tag("OS").Text("K").Text("1").Tag("AS").Text("A").U32(1).Text("v").Tag("OE").bytes,
         "K[1]{A(v)}"},
        {"value count the stream cannot hold",
         "SSO_BINARY" + Records().Tag("OS").Text("K").Text("1").Tag("AS").Text("A").U32(0xFFFFFFFF).bytes, "K[1]{A()}"},
        {"text without its zero", "SSO_BINARY" + Records().Tag("OS").bytes + "Keyword", "[]{}"},
        {"directory count beyond the file", "SSO_BINARY" + good + Records().U32(1000000).U32(0).bytes + "<AB>", "[]{}"},
        {"first offset beyond the file",
         "SSO_BINARY" + good + std::string(64, 'A') + Records().U32(1).U32(0x7FFFFFFF).U32(1).U32(0).bytes + "<AB>",
         "[]{}"},
        {"signature only", "SSO_BINARY", "[]{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptSaveObject root;
        EXPECT_EQ(root.Load(dir.Write("b.scl", c.file), test::Quiet()), -1);
        EXPECT_EQ(Describe(root), c.kept);
    }

    // Cut short anywhere, the stream fails cleanly.
    const std::string whole = "SSO_BINARY" + good;
    // The count starts at 10, the length of the signature, as a shorter file could not be
    // recognised as binary. It stops before the full length, because the whole stream is valid
    // without a directory.
    for (std::size_t length = 10; length < whole.size(); ++length) {
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(dir.Write("cut.scl", whole.substr(0, length)), test::Quiet()), -1) << length;
    }
}

TEST(ScriptBinaryForm, OtherSignaturesAndWindows1252Texts)
{
    test::TempDir dir;
    // Both texts are Windows-1252 bytes that are not valid UTF-8. Loading converts them: E4
    // becomes C3 A4, and 80 becomes the euro sign, E2 82 AC.
    const std::string stream = Records().Tag("OS").Text("K\xE4se").Text("1").Attribute("A", {"\x80"}).Tag("OE").bytes;
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(dir.Write("b.scl", "SSO_BINARY" + stream), test::Quiet()), 0);
    EXPECT_EQ(root.GetKeyword(), "K\xC3\xA4se");
    EXPECT_EQ(root.GetAttribute(0).GetValue(0), "\xE2\x82\xAC");

    // A signature the node does not know is read as text (and fails).
    root.BinarySignatures() = {"MY_BINARY!"};
    EXPECT_EQ(root.Load(dir.Write("c.scl", "SSO_BINARY" + stream), test::Quiet()), 1);
    ASSERT_EQ(root.Load(dir.Write("d.scl", "MY_BINARY!" + stream), test::Quiet()), 0);
    EXPECT_EQ(root.GetKeyword(), "K\xC3\xA4se");
}

/// A node whose stream arrives transformed: every byte of the object
/// stream is stored XOR 0x5A.
class ScrambledNode : public ScriptSaveObject {
protected:
    // XOR with the same value undoes itself, and each byte is handled without regard to its
    // position, so it does not matter where the blocks are cut.
    std::string TransformReadBlock(std::string_view block) override
    {
        std::string out(block);
        for (char& c : out)
            c = static_cast<char>(c ^ 0x5A);
        return out;
    }
};

TEST(ScriptBinaryForm, BlocksPassTheTransformHook)
{
    test::TempDir dir;
    std::string stream = MixedStream();
    // The rows go in before the last two bytes, the root's OE, so they become attributes of the
    // root. They add over 160000 bytes, and with First and Last the count is 3002.
    for (int i = 0; i < 3000; ++i)
        stream.insert(stream.size() - 2, Records().Attribute("Row" + std::to_string(i), {std::string(40, 'x')}).bytes);
    for (char& c : stream)
        c = static_cast<char>(c ^ 0x5A);
    ScrambledNode root;
    ASSERT_EQ(root.Load(dir.Write("s.scl", "SSO_BINARY" + stream), test::Quiet()), 0);
    EXPECT_TRUE(root.IsKeyword("Root"));
    EXPECT_EQ(root.GetAttributeCount(), 3002);
}

} // namespace
} // namespace orvex
