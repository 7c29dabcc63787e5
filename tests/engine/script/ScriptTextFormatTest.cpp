/*
 * Pins down the text form of a script in both directions: what the writer produces, what the
 * reader accepts beyond that, and what remains of a tree when the input is wrong, cut short or too
 * large. Most tests run a table of small texts through LoadText and compare the result code, the
 * traces and the picture of the tree. A result of 0 means the text was read, even if it ended
 * early, 1 means an error inside it with the part before kept, and -1 means the file was not read
 * at all. Tests that depend on encoding, block limits or the kind of file go through Load, since
 * LoadText starts from text already in memory.
 */
#include "ScriptTestHelpers.h"
#include "script/ScriptSaveObject.h"
#include "script/ScriptTextReader.h"
#include "script/ScriptTextWriter.h"
#include "support/RecordingNotifier.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace orvex {
namespace {

using test::Describe;
using test::Lines;
using test::RecordingNotifier;

// Laid out exactly as the writer does it, with two blanks per level, braces on lines of their own
// and blanks, commas and parentheses in values escaped. The tests compare it byte for byte, so a
// change of layout here fails them, and the line numbers checked below count from its first line.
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

// Shared by the tests that read the example from memory and from a file. The counts are asserted
// before the items are fetched, because an index out of range throws. A failed ASSERT leaves only
// this function, and the calling test goes on.
void ExpectWorkedExampleTree(const ScriptSaveObject& root)
{
    EXPECT_EQ(root.GetKeyword(), "ScriptList");
    EXPECT_EQ(root.GetVersion(), "1.0");
    EXPECT_EQ(root.GetAttributeCount(), 0);
    ASSERT_EQ(root.GetObjectCount(), 2);
    const ScriptSaveObject& paper = root.GetObject(0);
    EXPECT_TRUE(paper.IsKeyword("Papersettings"));
    ASSERT_EQ(paper.GetAttributeCount(), 2);
    EXPECT_EQ(paper.GetAttribute(0).GetName(), "PageSize");
    EXPECT_EQ(paper.GetAttribute(0).Values(), (std::vector<std::string>{"29000", "20700"}));
    EXPECT_EQ(paper.GetAttribute(1).Values(), (std::vector<std::string>{"TRUE"}));
    // Line numbers start at 1 and count lines with only a brace: DrawAsPage is the sixth line of
    // the example, the PaperHeader header the eighth.
    EXPECT_EQ(paper.GetAttribute(1).GetLine(), 6);
    const ScriptSaveObject& header = root.GetObject(1);
    EXPECT_TRUE(header.IsKeyword("PaperHeader"));
    EXPECT_EQ(header.GetHeaderLine(), 8);
    ASSERT_EQ(header.GetObjectCount(), 1);
    const ScriptSaveObject& text = header.GetObject(0);
    EXPECT_EQ(text.GetVersion(), "1.1");
    ASSERT_EQ(text.GetAttributeCount(), 1);
    // The stored value is unescaped: the comma written as \, belongs to the text and does not
    // start a second value.
    EXPECT_EQ(text.GetAttribute(0).Values(), (std::vector<std::string>{"Seite 1,(A)"}));
}

TEST(ScriptTextFormat, WorkedExampleReadsAndIsWrittenBackByteForByte)
{
    ScriptSaveObject root;
    ASSERT_EQ(root.LoadText(kWorkedExample, test::Quiet()), 0);
    ExpectWorkedExampleTree(root);
    EXPECT_EQ(root.SaveText(), kWorkedExample);
}

TEST(ScriptTextFormat, WorkedExampleThroughFiles)
{
    test::TempDir dir;
    const std::string path = dir.Write("layout.scl", kWorkedExample);
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path, test::Quiet()), 0);
    ExpectWorkedExampleTree(root);
    const std::string out = dir.File("out.scl");
    ASSERT_EQ(root.Save(out, test::Quiet()), std::nullopt);
    EXPECT_EQ(test::ReadFile(out), kWorkedExample);
}

// One value on its way out and back. The last field is separate because the way is not always
// lossless: line breaks are unified and some leading characters are dropped.
struct EscapeCase {
    const char* why;
    std::string value;
    std::string written; // between "A(" and ");"
    std::string readBack;
};

TEST(ScriptTextFormat, ValuesAreEscapedOnOneLineAndReadBack)
{
    // A backslash in the value is doubled, so the two characters \n are not taken for a line break
    // when read. A real LF is written as \n and read as CR LF, which is why a lone LF changes. The
    // reader skips white space before a value: a leading blank survives because it is written as
    // \_, while a tab or CR is written raw and is lost.
    const EscapeCase cases[] = {
        {"blank", "a b", "a\\_b", "a b"},
        {"backslash before a bracket", "\\[", "\\\\\\[", "\\["},
        {"backslash and the letter n stay two characters", "a\\n", "a\\\\n", "a\\n"},
        {"a real LF comes back as CR LF", "a\nb", "a\\nb", "a\r\nb"},
        {"CR LF is one line break", "a\r\nb", "a\\nb", "a\r\nb"},
        {"every structural character", "[](){}\",", "\\[\\]\\(\\)\\{\\}\\\"\\,", "[](){}\","},
        {"semicolon, apostrophe and tab unchanged", "x;y'z\tw", "x;y'z\tw", "x;y'z\tw"},
        {"a CR without LF is written as it is", "a\rb", "a\rb", "a\rb"},
        {"a leading blank survives", " x", "\\_x", " x"},
        {"a leading tab is lost", "\tx", "\tx", "x"},
        {"a leading CR is lost", "\rx", "\rx", "x"},
        {"UTF-8 passes through", "M\xC3\xBCller \xE2\x82\xAC", "M\xC3\xBCller\\_\xE2\x82\xAC",
         "M\xC3\xBCller \xE2\x82\xAC"},
        {"empty value", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptSaveObject root("R", "1.0");
        root.AddAttribute(test::Attribute("A", {c.value}));
        const std::string text = root.SaveText();
        // Comparing the whole text also shows that the value stays on one line, whatever line
        // breaks it holds.
        EXPECT_EQ(text, Lines({"R[1.0]", "{", "  A(" + c.written + ");", "}"}));
        ScriptSaveObject back;
        ASSERT_EQ(back.LoadText(text, test::Quiet()), 0);
        ASSERT_EQ(back.GetAttributeCount(), 1);
        EXPECT_EQ(back.GetAttribute(0).Values(), std::vector<std::string>{c.readBack});
    }
}

TEST(ScriptTextFormat, SeveralValuesAndNoValues)
{
    ScriptSaveObject root("R", "1.0");
    root.AddAttribute(test::Attribute("Three", {"1", "", "x,y"}));
    root.AddAttribute(test::Attribute("None", {}));
    const std::string text = root.SaveText();
    // The empty middle value is just two commas in a row, while the comma inside the last value is
    // escaped and so does not separate.
    EXPECT_EQ(text, Lines({"R[1.0]", "{", "  Three(1,,x\\,y);", "  None();", "}"}));
    ScriptSaveObject back;
    ASSERT_EQ(back.LoadText(text, test::Quiet()), 0);
    EXPECT_EQ(back.GetAttribute(0).Values(), (std::vector<std::string>{"1", "", "x,y"}));
    // An attribute written without values reads back with one empty value.
    EXPECT_FALSE(back.GetAttribute(1).HasValueCount(0));
    // The text Name() is the same for no value and for one empty value, and the reader settles on
    // one. Code that checks the count after a round trip must expect 1 here.
    EXPECT_TRUE(back.GetAttribute(1).HasValueCount(1));
}

// The tree is given in the form that Describe returns. The table for input that ends early uses
// the same struct.
struct ReadCase {
    const char* why;
    std::string text;
    std::string tree;
};

TEST(ScriptTextFormat, ReaderAcceptsWhatTheWriterDoesNotProduce)
{
    // Line breaks are mostly free between the parts: braces, headers and attributes may share a
    // line, and a value list may go on after a comma or the opening parenthesis. A semicolon ends
    // an attribute only after the closing parenthesis, so a;b is one value. Reading stops at the
    // brace that closes the root, so what follows need not be script at all.
    const ReadCase cases[] = {
        {"brace on the line of the next header",
         Lines({"R[1.0]", "{ C[1.0]", "{", "}", "}"}), "R[1.0]{C[1.0]{}}"},
        {"closing brace followed by the next header",
         Lines({"R[1.0]", "{", "C[1.0]", "{", "A(1);", "} D[2]", "{", "}", "}"}), "R[1.0]{C[1.0]{A(1)}D[2]{}}"},
        {"attributes of one value on one line", "R[1.0]{A(1);B(2);}", "R[1.0]{A(1)B(2)}"},
        {"two empty values", Lines({"R[1]", "{", "Name(,);", "}"}), "R[1]{Name(,)}"},
        {"one empty value", Lines({"R[1]", "{", "Name();", "}"}), "R[1]{Name()}"},
        {"semicolon on the next line", Lines({"R[1]", "{", "Name(1,2)", ";", "}"}), "R[1]{Name(1,2)}"},
        {"value list continues after a comma", Lines({"R[1]", "{", "Name(1,", "2);", "}"}), "R[1]{Name(1,2)}"},
        {"value list continues after the parenthesis", Lines({"R[1]", "{", "Name(", "1);", "}"}), "R[1]{Name(1)}"},
        {"semicolon inside a value", Lines({"R[1]", "{", "Name(a;b);", "}"}), "R[1]{Name(a;b)}"},
        {"blank lines and indentation with tabs", Lines({"", "\tR[1]", "", "\t{", "\t\tA(1);", "", "}"}),
         "R[1]{A(1)}"},
        {"LF line ends", "R[1]\n{\nA(1);\n}\n", "R[1]{A(1)}"},
        {"an attachment block", Lines({"R[1]", "{", "  Bild[[00112233445566778899AABBCCDDEEFF]]", "  {",
                                       "    Typ(jpg);", "    In[1]", "    {", "    }", "  }", "}"}),
         "R[1]{Bild[[00112233445566778899AABBCCDDEEFF]]{Typ(jpg)In[1]{}}}"},
        {"text after the root is never looked at", Lines({"R[1]", "{", "}", "0011AB<AB>", "garbage("}),
         "R[1]{}"},
        {"a byte order mark before the first header", "\xEF\xBB\xBFR[1]\r\n{\r\n}\r\n", "R[1]{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingNotifier notifier;
        ScriptSaveObject root;
        EXPECT_EQ(root.LoadText(c.text, notifier), 0);
        EXPECT_EQ(Describe(root), c.tree);
        // These forms are accepted silently; a trace would mean that the reader took one of them
        // for an error.
        EXPECT_TRUE(notifier.traces.empty());
    }
}

TEST(ScriptTextFormat, BlanksAroundKeywordsAndNamesAreKept)
{
    ScriptSaveObject root;
    ASSERT_EQ(root.LoadText(Lines({"Key [1.0]", "{", "Name (1);", "}"}), test::Quiet()), 0);
    EXPECT_EQ(root.GetKeyword(), "Key ");
    // Keyword and name are stored alike, blank included, but compared differently: IsKeyword trims
    // the stored keyword, IsName does not trim the stored name. A blank before the parenthesis
    // therefore makes an attribute that "Name" does not match.
    EXPECT_TRUE(root.IsKeyword("key"));
    EXPECT_EQ(root.GetAttribute(0).GetName(), "Name ");
    EXPECT_FALSE(root.GetAttribute(0).IsName("Name"));
    EXPECT_TRUE(root.GetAttribute(0).IsName("NAME "));
}

// The line is compared only when a trace is expected. A kept tree that ends in * is a prefix, for
// the case where the rest holds a generated identifier.
struct ErrorCase {
    const char* why;
    std::string text;
    std::string trace; // empty: no trace
    int traceLine;
    std::string keptTree;
};

TEST(ScriptTextFormat, SyntaxErrorsEndTheReadWithResultOneAndKeepWhatWasRead)
{
    // Errors in the root header end the read without a trace; those found later name the line
    // reached. How much of an attribute is kept depends on where it breaks off: a value is stored
    // once the comma after it is read, the last one only once the semicolon is found. So A(1,2
    // without an end keeps the 1 and loses the 2, and A(1)x keeps the attribute but no value.
    const ErrorCase cases[] = {
        {"no bracket in the first text", Lines({"ScriptList", "{", "}"}), "", 0, "[]{}"},
        {"empty keyword", Lines({"[1.0]", "{", "}"}), "", 0, "[]{}"},
        {"no closing bracket", Lines({"K[1.0", "{", "}"}), "", 0, "K[]{}"},
        {"empty version", Lines({"K[]", "{", "}"}), "", 0, "K[]{}"},
        {"text between header and brace", Lines({"K[1.0] x", "{", "}"}), "", 0, "K[1.0]{}"},
        {"closing brace before the opening one", Lines({"K[1.0]", "}"}), "'}'", 2, "K[1.0]{}"},
        {"neither node nor attribute", Lines({"K[1.0]", "{", "A(1);", "foo", "}"}),
         "Weder Objekt noch Attribut noch Binary gefunden", 4, "K[1.0]{A(1)}"},
        {"end of input right after the opening brace", Lines({"K[1.0]", "{"}),
         "Weder Objekt noch Attribut noch Binary gefunden", 2, "K[1.0]{}"},
        {"value list without comma or parenthesis", Lines({"K[1.0]", "{", "", "A(1,2", "B", "}"}),
         "Scriptfehler in Zeile 4.')' nicht gefunden", 4, "K[1.0]{A(1)}"},
        {"no semicolon after the parenthesis", Lines({"K[1.0]", "{", "A(1)x", "}"}), "';' nicht gefunden", 3,
         "K[1.0]{A()}"},
        {"attachment header without its end", Lines({"K[1.0]", "{", "B[[0011", "}"}), "']]' nicht gefunden", 3,
         "K[1.0]{B[[*"}, // the attachment keeps its generated identifier
        {"error deep inside is passed up", Lines({"K[1]", "{", "C[1]", "{", "D[1]", "{", "A(1);", "}", "x", "}"}),
         "Weder Objekt noch Attribut noch Binary gefunden", 9, "K[1]{C[1]{D[1]{A(1)}}}"},
        {"escaped structural characters do not count", Lines({"K\\[1.0]", "{", "}"}), "", 0, "[]{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingNotifier notifier;
        ScriptSaveObject root;
        EXPECT_EQ(root.LoadText(c.text, notifier), 1);
        // Cuts off the star and compares only the start, since the identifier after B[[ differs
        // from what the text held.
        if (c.keptTree.ends_with('*')) {
            EXPECT_TRUE(Describe(root).starts_with(c.keptTree.substr(0, c.keptTree.size() - 1)));
        } else {
            EXPECT_EQ(Describe(root), c.keptTree);
        }
        if (c.trace.empty()) {
            EXPECT_TRUE(notifier.traces.empty());
        } else {
            // Exactly one trace, also for the error three levels down: the outer levels pass the
            // result on without reporting it again.
            ASSERT_EQ(notifier.traces.size(), 1u);
            EXPECT_EQ(notifier.traces[0].second, c.trace);
            EXPECT_EQ(notifier.traces[0].first, c.traceLine);
        }
    }
}

TEST(ScriptTextFormat, EndOfInputAnywhereKeepsWhatWasRead)
{
    // Cut the worked example after every line: only a cut right after an
    // opening brace is an error, and every other cut but the one after the
    // last line is told apart from the whole text by EndedInside.
    std::vector<std::string> lines;
    // Splits the example with the line source itself. The lines come back without their ends and
    // are joined with LF below, so the cuts also read the example with other line ends.
    MemoryLineSource source(kWorkedExample);
    std::string line;
    while (source.NextLine(line))
        lines.push_back(line);
    std::string text;
    for (std::size_t cut = 0; cut <= lines.size(); ++cut) {
        SCOPED_TRACE("after line " + std::to_string(cut));
        RecordingNotifier notifier;
        ScriptSaveObject root;
        const bool afterBrace = cut > 0 && ScriptTextReader::Trim(lines[cut - 1]) == "{";
        EXPECT_EQ(root.LoadText(text, notifier), afterBrace ? 1 : 0);
        // EndedInside is how a caller notices a truncated script, because the result is 0 either
        // way. It stays false for the empty text and for the complete one.
        if (!afterBrace)
            EXPECT_EQ(root.EndedInside(), cut > 0 && cut < lines.size());
        if (cut < lines.size())
            text += lines[cut] + "\n";
    }

    // All of these read with result 0 although something is left open. In A(1,2, both values are
    // followed by a comma and are kept, while in A(x\_y) the semicolon is missing and the value is
    // not stored.
    const ReadCase cases[] = {
        {"empty input", "", "[]{}"},
        {"inside a value list", Lines({"K[1]", "{", "A(1,2,"}), "K[1]{A(1,2)}"},
        {"before the semicolon", Lines({"K[1]", "{", "A(x\\_y)"}), "K[1]{A()}"},
        {"child without closing braces", Lines({"Root[1.0]", "{", "Child[1.0]", "{", "A(1);"}),
         "Root[1.0]{Child[1.0]{A(1)}}"},
        {"inside an attachment", Lines({"K[1]", "{", "B[[00]]", "{", "A(1);"}), "K[1]{B[[00]]{A(1)}}"},
        {"after the header", "K[1]", "K[1]{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScriptSaveObject root;
        EXPECT_EQ(root.LoadText(c.text, test::Quiet()), 0);
        EXPECT_EQ(Describe(root), c.tree);
        // An empty text has begun no node, so it does not count as ended inside one.
        EXPECT_EQ(root.EndedInside(), !c.text.empty());
    }
}

TEST(ScriptTextFormat, NestingBeyondTheLimitIsAnErrorNotACrash)
{
    RecordingNotifier notifier;
    std::string text;
    // Opens a new level in each round and closes none, so the text is 5000 nested nodes on a
    // single line. The read must return with 1 and a single trace, however many levels the error
    // passes on its way up.
    for (int i = 0; i < 5000; ++i)
        text += "N[1]{";
    ScriptSaveObject root;
    EXPECT_EQ(root.LoadText(text, notifier), 1);
    ASSERT_EQ(notifier.traces.size(), 1u);
}

TEST(ScriptTextFormat, FileThatIsNotUtf8IsReadAsWindows1252)
{
    test::TempDir dir;
    // Line 3 is valid UTF-8 ("ü" as C3 BC), line 4 is not (FC): the whole
    // file is read as Windows-1252, line 3 included.
    const std::string path =
        dir.Write("w.scl", Lines({"K[1.0]", "{", "A(\xC3\xBC);", "B(M\xFCller\\_\x80);", "}"}));
    ScriptSaveObject root;
    ASSERT_EQ(root.Load(path, test::Quiet()), 0);
    EXPECT_EQ(root.GetAttribute(0).GetValue(0), "\xC3\x83\xC2\xBC");
    EXPECT_EQ(root.GetAttribute(1).GetValue(0), "M\xC3\xBCller \xE2\x82\xAC");

    // The same ü as C3 BC, now in a file that is valid UTF-8 throughout, is kept as it is.
    const std::string utf8 = dir.Write("u.scl", Lines({"K[1.0]", "{", "A(M\xC3\xBCller);", "}"}));
    ASSERT_EQ(root.Load(utf8, test::Quiet()), 0);
    EXPECT_EQ(root.GetAttribute(0).GetValue(0), "M\xC3\xBCller");
}

TEST(ScriptTextFormat, LineEndsOfEveryKind)
{
    // CR LF, LF and CR alone (files of old Mac editors) end lines alike; a
    // lone CR inside a value of a CR LF or LF file belongs to the value, as
    // the writer keeps it. The first line break of the input decides.
    struct Case {
        const char* why;
        std::string text;
        std::string tree;
    };
    // The first break selects the rule for the whole input. If it is a lone CR, then CR, LF and CR
    // LF all end lines from there on, as the mixed case shows. If it is CR LF or LF, a later lone
    // CR is an ordinary character and stays in its value.
    const Case cases[] = {
        {"CR LF", "R[1.0]\r\n{\r\nA(1);\r\nB(x);\r\n}\r\n", "R[1.0]{A(1)B(x)}"},
        {"LF", "R[1.0]\n{\nA(1);\nB(x);\n}\n", "R[1.0]{A(1)B(x)}"},
        {"CR alone", "R[1.0]\r{\rA(1);\rB(x);\r}\r", "R[1.0]{A(1)B(x)}"},
        {"CR alone, no final break", "R[1.0]\r{\rA(1);\r}", "R[1.0]{A(1)}"},
        {"CR first, then CR LF and LF as well", "R[1.0]\r{\r\nA(1);\nB(x);\r\n}\r", "R[1.0]{A(1)B(x)}"},
        {"a lone CR in a value of a CR LF file", "R[1.0]\r\n{\r\nA(a\rb);\r\n}\r\n", "R[1.0]{A(a\rb)}"},
        {"a lone CR in a value of an LF file", "R[1.0]\n{\nA(a\rb);\n}\n", "R[1.0]{A(a\rb)}"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingNotifier notifier;
        ScriptSaveObject root;
        EXPECT_EQ(root.LoadText(c.text, notifier), 0);
        EXPECT_EQ(Describe(root), c.tree);
        // The same text again through a file, which has its own way of reading lines and must
        // arrive at the same tree.
        ScriptSaveObject fromFile;
        EXPECT_EQ(fromFile.Load(dir.Write("lines.scl", c.text), notifier), 0);
        EXPECT_EQ(Describe(fromFile), c.tree);
        EXPECT_TRUE(notifier.traces.empty());
    }

    // The file is read in blocks: a CR as the last byte of the first block
    // is judged by the first byte of the next.
    for (const char* after : {"\n", "A(2);"}) {
        SCOPED_TRACE(after);
        // The text before the blanks is 12 bytes and the CR is 1, so 65536 - 13 blanks put the CR
        // at the last byte of the block. It is also the first line break of the input, so the byte
        // after it decides the rule for the file: LF makes it a CR LF file, the A of A(2) a CR
        // file.
        std::string text = "R[1.0]{A(1);" + std::string(65536 - 13, ' ') + "\r";
        ASSERT_EQ(text.size(), 65536u);
        text += after + std::string("}");
        ScriptSaveObject root;
        ASSERT_EQ(root.Load(dir.Write("boundary.scl", text), test::Quiet()), 0);
        EXPECT_EQ(Describe(root), std::string(after) == "\n" ? "R[1.0]{A(1)}" : "R[1.0]{A(1)A(2)}");
    }

    // In a CR file, a CR LF whose CR is the last byte of the first block is
    // one line end, not two.
    {
        // Here the CR after the header has already made this a CR file. The start is 8 bytes and
        // the last CR is 1, which again fills the block exactly and leaves the LF to open the next
        // one.
        std::string text = "R[1.0]\r{" + std::string(65536 - 9, ' ') + "\r";
        ASSERT_EQ(text.size(), 65536u);
        text += "\nA(1);\r}\r";
        ScriptSaveObject root;
        test::RecordingNotifier notifier;
        ASSERT_EQ(root.Load(dir.Write("cr-boundary.scl", text), notifier), 0);
        EXPECT_EQ(Describe(root), "R[1.0]{A(1)}");
        EXPECT_TRUE(notifier.traces.empty());
    }

    // What is saved with a lone CR in a value comes back as it was.
    ScriptSaveObject saved("R", "1.0");
    // One CR stands in the middle of a value and one at its end, right before the parenthesis. The
    // writer ends the header line with CR LF, so that break comes first and both lone CRs are read
    // as part of their values.
    saved.AddAttribute(test::Attribute("A", {"a\rb", "c\r"}));
    ScriptSaveObject back;
    ASSERT_EQ(back.LoadText(saved.SaveText(), test::Quiet()), 0);
    EXPECT_EQ(back.GetAttribute(0).Values(), (std::vector<std::string>{"a\rb", "c\r"}));
}

TEST(ScriptTextFormat, InputBeyondTheLimitsIsAnErrorNotAnEndlessRead)
{
    test::TempDir dir;
    RecordingNotifier notifier;
    ScriptSaveObject root;

    // A line longer than the limit: what came before it stays, the read
    // ends with 1 and the trace names the line.
    const std::string longLine = "R[1.0]\r\n{\r\nA(1);\r\nB(" + std::string(ScriptLineSource::kMaxLineBytes + 1, 'x');
    EXPECT_EQ(root.LoadText(longLine, notifier), 1);
    EXPECT_EQ(Describe(root), "R[1.0]{A(1)}");
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_EQ(notifier.traces[0].first, 4);
    EXPECT_NE(notifier.traces[0].second.find("64 MiB"), std::string::npos) << notifier.traces[0].second;
    // Cleared between the reads, since the counts are meant for one read each.
    notifier.traces.clear();
    EXPECT_EQ(root.Load(dir.Write("long.scl", longLine), notifier), 1);
    EXPECT_EQ(Describe(root), "R[1.0]{A(1)}");
    EXPECT_EQ(notifier.traces.size(), 1u);
    notifier.traces.clear();

    // Only regular files are read, and no larger than the limit (a sparse
    // file costs no disk room).
    EXPECT_EQ(root.Load("/dev/zero", notifier), -1);
    test::WatchedFifo fifo(dir.File("fifo.scl"));
    EXPECT_EQ(root.Load(fifo.Path(), notifier), -1);
    // Opening a FIFO for reading can block until a writer appears, so a correct result alone is
    // not enough; the load must also have come back without help.
    EXPECT_EQ(fifo.Rescues(), 0) << "the load waited on the FIFO";
    const std::string huge = dir.Write("huge.scl", "R[1.0]{A(1);}\r\n");
    // Grows the file to one byte past the limit. It begins with a complete, valid script, so only
    // the size can be the reason for refusing it.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(ScriptSaveObject::kMaxFileBytes + 1)), 0);
    EXPECT_EQ(root.Load(huge, notifier), -1);
    // The list was last cleared before the device was tried, so the one trace covers three loads:
    // the device and the FIFO are refused without a trace, the oversized file with one that names
    // the limit.
    ASSERT_EQ(notifier.traces.size(), 1u);
    EXPECT_NE(notifier.traces[0].second.find("1024 MiB"), std::string::npos) << notifier.traces[0].second;
}

} // namespace
} // namespace orvex
