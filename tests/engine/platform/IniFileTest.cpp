/*
 * Pins down how ini files are read, from single lines up to single values. GetValue and
 * ReadSection run on files written into a temporary folder, while ReadLine and FindSection run on
 * string streams, so that the stream's state can be checked after each call. The two levels meet
 * in the line limit: ReadLine sets the fail state on an overlong line, and GetValue finds nothing
 * behind such a line.
 */
#include "platform/IniFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using orvex::IniFile;
using orvex::test::TempDir;

namespace {

// One row of the table: a file's whole content, the lookup made in it and the text that must come
// back. The reason in `why` is printed when the row fails.
struct ValueCase {
    const char* why;
    std::string content;
    const char* section;
    const char* key;
    // Empty for a missing section or key as well as for an entry with nothing after '=', since
    // GetValue returns the same text for all of them.
    std::string expected;
};

} // namespace

TEST(IniFile, GetValue)
{
    // 2500 characters, well over the limit of 1999, so the rows using it hit the limit wherever
    // the line stands.
    const std::string longLine(2500, 'x');
    const ValueCase cases[] = {
        {"section and key compared without case, value keeps case and inner spaces",
         "[company]\r\nname = Muster GmbH \r\n", "[COMPANY]", "NAME", "Muster GmbH"},
        {"key passed with blanks is trimmed", "[A]\nKey=v\n", "[A]", "  key ", "v"},
        {"nothing after '=' is the empty text", "[A]\nNAME=\nNAME=later\n", "[A]", "NAME", ""},
        {"a line starting with '=' is ignored", "[A]\n=NAME\nNAME=x\n", "[A]", "=NAME", ""},
        {"the value is everything after the first '='", "[A]\nNAME = a = b\n", "[A]", "NAME", "a = b"},
        {"first entry of a key counts", "[A]\nK=1\nK=2\n", "[A]", "K", "1"},
        {"only the first occurrence of a section is read", "[A]\nX=1\n[B]\n[a]\nK=2\n", "[A]", "K",
         ""},
        {"section line with blanks around it is recognised", "  [USER]\t \nNAME=Jo\n", "[USER]",
         "NAME", "Jo"},
        {"the section line passed in is not trimmed", "[USER]\nNAME=Jo\n", " [USER]", "NAME", ""},
        {"a last line without line end still counts", "[A]\nK=last", "[A]", "K", "last"},
        {"next section ends the section", "[A]\nX=1\n [B] \nK=2\n", "[A]", "K", ""},
        {"a bracketed text ends the section even if it holds '='", "[A]\n[x=y]\nK=2\n", "[A]", "K",
         ""},
        {"no comment syntax: ';' belongs to the key", "[A]\n;K=1\nK=2\n", "[A]", ";k", "1"},
        {"lines before the first section are ignored", "K=0\n[A]\nK=1\n", "[A]", "K", "1"},
        {"lines without '=' are skipped", "[A]\nplain text\nK=1\n", "[A]", "K", "1"},
        {"missing section", "[A]\nK=1\n", "[B]", "K", ""},
        {"missing key", "[A]\nK=1\n", "[A]", "L", ""},
        {"umlauts in keys compare in upper case", "[Straße]\nörtlich=ja\n", "[STRAßE]", "ÖRTLICH",
         "ja"},
        {"Windows-1252 file is decoded", "[A]\nORT=M\xFCnchen\n", "[A]", "ORT", "München"},
        {"UTF-8 byte order mark does not hide the first section", "\xEF\xBB\xBF[A]\nK=1\n", "[A]", "K",
         "1"},
        {"entries before an overlong line still count", "[A]\nK=1\n" + longLine + "\nL=2\n", "[A]",
         "K", "1"},
        {"an overlong line ends the reading", "[A]\n" + longLine + "\nL=2\n", "[A]", "L", ""},
        {"an overlong line is cut to its first characters, which still count",
         "[A]\nK=" + std::string(1997, 'v') + "TAIL\n", "[A]", "K", std::string(1997, 'v')},
    };
    TempDir dir;
    int index = 0;
    for (const ValueCase& c : cases) {
        // Each row gets a file of its own (case0.ini, case1.ini, ...), so no row can read what an
        // earlier one left.
        const std::string file = dir.Write("case" + std::to_string(index++) + ".ini", c.content);
        EXPECT_EQ(IniFile::GetValue(file, c.section, c.key), c.expected) << c.why;
    }
    // A missing file gives the same empty text as a missing key, not an error.
    EXPECT_EQ(IniFile::GetValue(dir.File("missing.ini"), "[A]", "K"), "");
}

TEST(IniFile, ReadSectionGivesRawLinesWithoutEmptyOnes)
{
    TempDir dir;
    const std::string file =
        dir.Write("c.ini", "[X]\nA=1\n[COMPANY]\r\n  NAME = M \r\n\r\n\nplain\n\t\n[USER]\nN=2\n");
    // Starts filled to show that ReadSection replaces the list instead of appending to it.
    std::vector<std::string> lines{"stale"};
    IniFile::ReadSection(file, "[Company]", lines);
    // Lines come as read (only the line end removed); a line of blanks is
    // not empty and is kept.
    EXPECT_EQ(lines, (std::vector<std::string>{"  NAME = M ", "plain", "\t"}));

    // The list still holds three lines from the call before; a section that is not found has to
    // empty it.
    IniFile::ReadSection(file, "[NONE]", lines);
    EXPECT_TRUE(lines.empty());
}

TEST(IniFile, LineLimitCountsCharactersAndLineEnds)
{
    // 1 999 characters are a whole line, with either line end; umlauts count
    // as one character although UTF-8 spends two bytes on them.
    const std::string full(IniFile::MaxLineLength, 'a');
    // 1999 characters but 3998 bytes, so a limit counted in bytes would cut this line and fail the
    // test.
    const std::string fullUmlauts = [] {
        std::string s;
        for (int i = 0; i < IniFile::MaxLineLength; ++i)
            s += "ä";
        return s;
    }();
    for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
        for (const std::string& text : {full, fullUmlauts}) {
            std::istringstream in(text + end + "next");
            std::string line;
            IniFile::ReadLine(in, line);
            EXPECT_FALSE(in.fail());
            EXPECT_EQ(line, text);
            IniFile::ReadLine(in, line);
            EXPECT_EQ(line, "next");
            // The last line has no line end, so reading it reaches the end of the stream, but that
            // alone is no failure. Only the next read, which finds no characters at all, sets the
            // fail state; a loop testing for failure thus still handles the last line.
            EXPECT_FALSE(in.fail());
            IniFile::ReadLine(in, line);
            EXPECT_TRUE(in.fail());
        }
    }
    // 2000 characters, one too many: the first 1999 are delivered together with the fail state, so
    // a caller has to look at the text before it stops.
    std::istringstream in(full + "b\n");
    std::string line;
    IniFile::ReadLine(in, line);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(line, full);
}

TEST(IniFile, FindSectionLeavesStreamOnNextLine)
{
    std::istringstream in("a\n [sec] \nafter\n");
    ASSERT_TRUE(IniFile::FindSection(in, "[SEC]"));
    std::string line;
    IniFile::ReadLine(in, line);
    EXPECT_EQ(line, "after");

    std::istringstream none("a\nb");
    EXPECT_FALSE(IniFile::FindSection(none, "[SEC]"));
    // The section line ends the stream without a line end and must still count as found, although
    // nothing follows it.
    std::istringstream last("a\n[SEC]");
    EXPECT_TRUE(IniFile::FindSection(last, "[sec]"));
}
