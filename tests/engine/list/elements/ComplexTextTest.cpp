#include "list/elements/ComplexText.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvex {
namespace {

using Offsets = std::vector<std::size_t>;
using Runs = std::vector<ComplexText::Run>;

TEST(ComplexTextTest, OnlyRightToLeftComplexScriptsAndMarksNeedShaping)
{
    struct Case {
        const char* name;
        std::u32string text;
        bool shaped;
    } cases[] = {
        {"ASCII path", U"/Projekte/2025/Bericht_1.pdf", false},
        {"German letters are precomposed", U"Ärger über Öl und Straße", false},
        {"Greek and Cyrillic place letter by letter", U"Οικονομική Годовой", false},
        {"CJK ideographs and Hangul syllables have no joining", U"年度报告 연간 보고서", false},
        {"Hebrew runs right to left", U"Bericht \u05E9\u05DC\u05D5\u05DD", true},
        {"Arabic letters join", U"\u062A\u0642\u0631\u064A\u0631", true},
        {"Devanagari forms conjuncts", U"\u0928\u092E\u0938\u094D\u0924\u0947", true},
        {"Thai writes no blanks between words", U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", true},
        {"a combining accent sits on its letter", U"Cafe\u0301", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComplexText::NeedsShaping(c.text), c.shaped) << c.name;
    }
}

TEST(ComplexTextTest, LinesBreakAtWordsOfEveryScriptAndNeverInsideACluster)
{
    struct Case {
        const char* name;
        std::u32string text;
        Offsets lineBreaks;
        Offsets clusters;
    } cases[] = {
        {"after the blank", U"ab cd", {3}, {1, 2, 3, 4}},
        // สวัสดี | ชาว | โลก: ICU's Thai dictionary finds the words; the
        // vowel and tone marks are clusters with their consonants.
        {"Thai at its words", U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E0A\u0E32\u0E27\u0E42\u0E25\u0E01", {6, 9},
         {1, 3, 4, 6, 7, 8, 9, 10, 11}},
        {"between ideographs", U"年度报告", {1, 2, 3}, {1, 2, 3}},
        {"an accent stays with its letter", U"e\u0301e\u0301", {}, {2}},
        {"a Devanagari vowel sign stays with its consonant", U"\u0915\u093F\u0916", {}, {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComplexText::LineBreaks(c.text), c.lineBreaks) << c.name;
        EXPECT_EQ(ComplexText::ClusterBoundaries(c.text), c.clusters) << c.name;
    }
}

TEST(ComplexTextTest, RunsComeInVisualOrderWithinTheBaseDirectionOfTheFirstStrongCharacter)
{
    struct Case {
        const char* name;
        std::u32string text;
        Runs runs;
        bool startsRightToLeft;
    } cases[] = {
        {"left to right only", U"Bericht 2025", {{0, 12, false}}, false},
        {"right to left only", U"\u05E9\u05DC\u05D5\u05DD", {{0, 4, true}}, true},
        // "Bericht שלום 2025": the number after Hebrew goes with it, so the
        // right-to-left run holds "שלום " and the number, the number drawn
        // left to right at its left end.
        {"Hebrew and a number in a German name", U"Bericht \u05E9\u05DC\u05D5\u05DD 2025",
         {{0, 8, false}, {13, 4, false}, {8, 5, true}}, false},
        // "שלום abc": a right-to-left line shows its Latin word at the left.
        {"a Latin word in a Hebrew name", U"\u05E9\u05DC\u05D5\u05DD abc", {{5, 3, false}, {0, 5, true}}, true},
        {"neutral characters only", U"2025 - 12", {{0, 9, false}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComplexText::VisualRuns(c.text, ComplexText::StartsRightToLeft(c.text)), c.runs) << c.name;
        EXPECT_EQ(ComplexText::StartsRightToLeft(c.text), c.startsRightToLeft) << c.name;
    }
    // The end of a German path broken after its Hebrew word's first half:
    // the line keeps the paragraph's direction, its extension at the right;
    // a Hebrew paragraph's would stand at the left.
    const std::u32string tail = U"\u05D9\u05E9\u05D9\u05D1\u05D4.txt";
    EXPECT_EQ(ComplexText::VisualRuns(tail, false), (Runs{{0, 5, true}, {5, 4, false}}));
    EXPECT_EQ(ComplexText::VisualRuns(tail, true), (Runs{{6, 3, false}, {0, 6, true}})) << "the full stop goes with the Hebrew";
}

} // namespace
} // namespace orvex
