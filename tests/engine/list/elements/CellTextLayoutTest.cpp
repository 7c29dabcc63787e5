/*
 * Wraps, measures and draws cell text against a test device with fixed character widths, and
 * compares lines, sizes, glyph positions and clips with worked-out values. Measure turns a cell
 * into lines, a row height and a required width; MeasureExtent has to give the same sizes without
 * the lines, and Draw places the characters at the widths that broke the lines. Both sizes start
 * from the value so far and are only raised. One test runs many texts at many widths to check that
 * no character gets lost, and the last ones cover the separate rules for captions and character
 * classes.
 */
#include "list/elements/CellTextLayout.h"
#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "platform/TextEncoding.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::TestDevice;
using Lines = std::vector<std::string>;

// Text is laid out in layout units, whatever the scale: the test device's
// characters are 10 units wide, and with the default padding of 100 on both
// sides a column of width W offers W - 200 units. At scale 1 a unit is a
// pixel, so drawn positions read the same; a font size of 500 advances 500.
class CellTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = dc.MakeFont({"Arial", 50});
        dc.ClearLog();
        words.AddLine("Sil-ben-tren-nung");
        words.AddLine("Da-tei-grö-ße");
    }

    // Adds the default padding of 200 back, so avail is exactly the room for text. The row height
    // of 500 is below the 600 that one line needs, so it does not hide a measured height.
    static CellTextLayout::Cell CellFor(const char* text, int avail, bool wordbreak = true)
    {
        CellTextLayout::Cell cell;
        cell.text = text;
        cell.wordbreak = wordbreak;
        cell.columnWidth = avail + 200;
        cell.rowHeight = 500;
        return cell;
    }

    TestDevice dc;
    Papersettings settings;
    FontPtr font;
    HyphenationWords words;
};

// Characters are 10 wide, so avail / 10 of them fit. "Silbentrennung, und mehr" at 100 shows the
// steps: "Silben-" takes 70 and "Silbentren-" would need 110, so the word is divided after
// "Silben" and "trennung," fills 90 of the next line. At 30 even the first piece "Sil-" needs 40,
// so the word is cut every three characters without hyphens.
TEST_F(CellTextLayoutTest, BreaksLinesAsWordWrapHyphenationAndHardBreaksSay)
{
    struct Case {
        const char* name;
        const char* text;
        int avail;
        bool wordbreak;
        bool hyphenation;
        Lines expected;
    } cases[] = {
        {"no word break keeps a long sentence whole", "alpha beta gamma delta", 50, false, true,
         {"alpha beta gamma delta"}},
        {"just too narrow for both words", "alpha beta", 90, true, false, {"alpha", "beta"}},
        {"exactly as wide as the cell: one line", "alpha beta", 100, true, false, {"alpha beta"}},
        {"one pixel short of a word breaks it hard", "alpha", 49, true, false, {"alph", "a"}},
        {"trailing blanks that fit are kept", "ab  ", 50, true, false, {"ab  "}},
        {"after the hyphen", "Haus-Tür", 70, true, false, {"Haus-", "Tür"}},
        {"a hyphen that does not fit goes to the next line", "Haus-Tür", 45, true, false, {"Haus", "-Tür"}},
        {"after a full stop", "changelog.Debian.gz", 100, true, false, {"changelog.", "Debian.gz"}},
        {"a full stop that does not fit goes to the next line", "changelog.Debian", 90, true, false,
         {"changelog", ".Debian"}},
        {"an underscore that does not fit goes to the next line", "contrib/test_x", 120, true, false,
         {"contrib/test", "_x"}},
        {"after an underscore", "test_case_x", 60, true, false, {"test_", "case_x"}},
        {"after a slash", "rot/grün", 50, true, false, {"rot/", "grün"}},
        {"other attached punctuation is no break point", "(a,b;c)", 50, true, false, {"(a,b;", "c)"}},
        {"hyphenation keeps the comma and the text's case", "Silbentrennung, und mehr", 100, true, true,
         {"Silben-", "trennung,", "und mehr"}},
        {"hyphenation over several lines, bracket in front", "(Silbentrennung)", 80, true, true,
         {"(Silben-", "tren-", "nung)"}},
        {"hyphenation of a word with umlaut and sharp s", "Dateigröße,", 80, true, true,
         {"Datei-", "größe,"}},
        {"a first piece that does not fit breaks hard", "Silbentrennung", 30, true, true,
         {"Sil", "ben", "tre", "nnu", "ng"}},
        {"a word not in the list breaks hard", "Donaudampfschiff", 50, true, true,
         {"Donau", "dampf", "schif", "f"}},
        {"without the word list the word breaks hard", "Silbentrennung", 100, true, false,
         {"Silbentren", "nung"}},
        {"hard breaks at line breaks, middle line empty", "a\r\n\nb", 50, true, false, {"a", "", "b"}},
        {"leading blanks of every line go", "   a\n   \n\t b", 50, true, false, {"a", "", "b"}},
        {"wrapped lines lose their leading blanks", "alpha    beta", 70, true, false, {"alpha", "beta"}},
        {"a character wider than the cell gets a line of its own", "abc\nx", 5, true, true,
         {"a", "b", "c", "x"}},
        {"overflowing trailing blanks add no empty line", "alpha bet ", 90, true, false, {"alpha bet"}},
        {"empty text is one empty line", "", 50, true, false, {""}},
    };
    // A list without entries offers no place to divide a word, which is how a case turns
    // hyphenation off.
    const HyphenationWords none;
    for (const Case& c : cases) {
        CellTextLayout layout(settings, c.hyphenation ? &words : &none);
        // The 0 is the width required so far, so the result is this cell's own need.
        const auto result = layout.Measure(dc, font, CellFor(c.text, c.avail, c.wordbreak), 0);
        ASSERT_TRUE(result.laidOut) << c.name;
        EXPECT_EQ(result.lines, c.expected) << c.name;
        // Pagination measures without the lines and must get the same size.
        const auto extent = layout.MeasureExtent(dc, font, CellFor(c.text, c.avail, c.wordbreak), 0);
        EXPECT_TRUE(extent.laidOut) << c.name;
        EXPECT_EQ(extent.requiredWidth, result.requiredWidth) << c.name;
        EXPECT_EQ(extent.rowHeight, result.rowHeight) << c.name;
    }
}

// The lines of `value` read back in order give the value: only blanks (and
// line breaks) may stand between two lines, and a line may end in a hyphen
// that hyphenation added. Empty when they do, else what went wrong.
std::string LostCharacters(std::u32string_view value, const std::vector<std::u32string>& lines)
{
    // Index of the first character not yet accounted for. It moves on only after a match, so it
    // stays within value and substr does not throw.
    std::size_t at = 0;
    // Lets blanks at a break go missing without complaint. Since they are skipped before each
    // line, a line that itself starts with a blank is reported.
    auto skipBlanks = [&] {
        while (at < value.size() && (value[at] == U' ' || value[at] == U'\t' || value[at] == U'\r' ||
                                     value[at] == U'\n')) {
            ++at;
        }
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        skipBlanks();
        std::u32string_view line = lines[n];
        // The line is first compared with its hyphen, as that may belong to the value. Only if
        // this fails is the hyphen dropped: for "Silben-" the value reads "Silbent", and "Silben"
        // then matches. The check for an empty line must come before back(), which needs a
        // character.
        if (value.substr(at, line.size()) != line && !line.empty() && line.back() == U'-' &&
            value.substr(at, line.size() - 1) == line.substr(0, line.size() - 1)) {
            line.remove_suffix(1);
        }
        if (value.substr(at, line.size()) != line) {
            return "line " + std::to_string(n) + " \"" + EncodeUtf8(lines[n]) + "\" does not follow \"" +
                   EncodeUtf8(value.substr(0, at)) + "\"";
        }
        at += line.size();
    }
    // Blanks at the very end may be dropped too; anything else left over is reported as lost.
    skipBlanks();
    return at == value.size() ? std::string() : "lost \"" + EncodeUtf8(value.substr(at)) + "\"";
}

// Checks rules instead of expected lines, once without and once with a word list, because an added
// hyphen takes room and is not part of the value.
TEST_F(CellTextLayoutTest, NoCharacterIsEverLostAndNoLineIsWiderThanTheRoom)
{
    // Values as media hold them, at every width from none to more than the
    // value: every line joined is the value, and no line overflows the room
    // unless it is a single character that fits no line.
    const char* values[] = {
        "changelog.Debian.gz",
        "contrib/test_/x",
        "2023-09-",
        "--__..//",
        "a.b-c_d/e f",
        "/usr/share/doc/libfoo-dev/examples/ein_sehr_langer_name.tar.gz",
        "Silbentrennung.Silbentrennung-Silbentrennung",
        "  führende und  doppelte   Leerzeichen  ",
        "Übersicht Prüfung Größe März 2025.xlsx",
        ".sicherung-vom-14-03-2025",
        "a\r\n\r\nb-c\n  d.e",
        "x",
        "....",
        "ZZZZZZZZZZZZZZZZZZZZZZZZZ",
    };
    const HyphenationWords none;
    // The cast gives both entries the same pointer type; without it the type of the braced list
    // could not be deduced.
    for (const HyphenationWords* list : {&none, static_cast<const HyphenationWords*>(&words)}) {
        const CellTextLayout layout(settings, list);
        for (const char* value : values) {
            const std::u32string text = CellTextLayout::CodePoints(value);
            CharWidthTable widths;
            ASSERT_TRUE(widths.Load(dc, CellTextLayout::LayoutFont(font->Spec(), 500), text));
            // Steps of 5 with characters 10 wide also try rooms that end in the middle of a
            // character. The last width is more than the whole text needs on one line.
            for (int avail = 0; avail <= 10 * static_cast<int>(text.size()) + 10; avail += 5) {
                const std::vector<std::u32string> lines = layout.BreakLines(text, avail, true, widths);
                EXPECT_EQ(LostCharacters(text, lines), "") << value << " at " << avail;
                for (const std::u32string& line : lines) {
                    // Below 10 units not even one character fits. It then gets a line of its own,
                    // so that breaking still moves forward.
                    EXPECT_TRUE(widths.Width(line) <= avail || line.size() == 1)
                        << value << " at " << avail << ": \"" << EncodeUtf8(line) << "\"";
                }
            }
        }
    }
}

// Break characters separate the words and do not count: "changelog" gives 90, and the eight digits
// in the IMG name give 80. Hyphenation plays no part here.
TEST_F(CellTextLayoutTest, TheWidestWordRunsBetweenBreakCharacters)
{
    CharWidthTable widths;
    // The text loaded here has to hold the characters of the cases below, so a new case may need
    // more capitals.
    ASSERT_TRUE(widths.Load(dc, CellTextLayout::LayoutFont(font->Spec(), 500),
                            CellTextLayout::CodePoints("abcdefghijklmnopqrstuvwxyzGIMD0123456789 ._-/()äöß")));
    const struct {
        const char* text;
        int widest;
    } cases[] = {
        {"changelog.Debian.gz", 90},
        {"IMG_20241218_226085.jpg", 80},
        {"Größe (7)", 50},
        {"25d2fae9de441fb6", 160},
        {"a/b-c d", 10},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellTextLayout::WidestWord(c.text, widths), c.widest) << c.text;
    }
}

// The result is the larger of the height before and the height needed: "a" needs 600, so a row of
// 2000 stays. The empty middle line counts in full, which makes 3 x 500 + 100 = 1600.
TEST_F(CellTextLayoutTest, RowHeightCountsEveryLineAndPaddingAndNeverShrinks)
{
    CellTextLayout layout(settings, &words);
    struct Case {
        const char* name;
        const char* text;
        int avail;
        bool wordbreak;
        int rowHeightBefore;
        int expected;
    } cases[] = {
        // 500 per line + top padding 0 + bottom padding 100.
        {"one line", "alpha beta gamma", 50, false, 500, 600},
        {"three lines of a, empty, b", "a\n\nb", 50, true, 500, 1600},
        {"two wrapped lines", "alpha beta", 90, true, 500, 1100},
        {"a taller row keeps its height", "a", 50, true, 2000, 2000},
    };
    for (const Case& c : cases) {
        auto cell = CellFor(c.text, c.avail, c.wordbreak);
        cell.rowHeight = c.rowHeightBefore;
        EXPECT_EQ(layout.Measure(dc, font, cell, 0).rowHeight, c.expected) << c.name;
    }
}

// The last argument of Measure is the width required so far. It is raised to the cell's need but
// not lowered, so 900 stays against a need of 250.
TEST_F(CellTextLayoutTest, RequiredWidthIsPaddingPlusTheWidestLineAndOnlyRises)
{
    CellTextLayout layout(settings, &words);
    // Lines "alpha" (50) and "beta" (40): 100 + 100 + 50.
    EXPECT_EQ(layout.Measure(dc, font, CellFor("alpha beta", 90), 0).requiredWidth, 250);
    EXPECT_EQ(layout.Measure(dc, font, CellFor("alpha beta", 90), 900).requiredWidth, 900);
    // Without word break the whole line counts, wider than the column.
    EXPECT_EQ(layout.Measure(dc, font, CellFor("alpha beta", 90, false), 0).requiredWidth, 300);
    // An empty cell still needs its padding.
    EXPECT_EQ(layout.Measure(dc, font, CellFor("", 90), 0).requiredWidth, 200);
}

// The narrow l makes "alpha beta" 94 wide, still over 90, so it breaks into two lines. Drawing
// must use the same 4 units, or p would stand at 120 instead of 114.
TEST_F(CellTextLayoutTest, DrawPlacesEveryCharacterAtTheWidthsThatBrokeTheLines)
{
    dc.SetCharWidth(U'l', 4);
    dc.SetTextColor(MakeColor(0, 0, 255));
    CellTextLayout layout(settings, &words);
    const Rect inner{100, 200, 190, 400};
    const auto result = layout.Draw(dc, font, CellFor("alpha beta", 90), 0, inner);
    ASSERT_EQ(result.lines, (Lines{"alpha", "beta"}));

    const auto glyphs = dc.Glyphs();
    ASSERT_EQ(glyphs.size(), 9u);
    // "alpha": a at 100, l (4 px) at 110, p at 114, h at 124, a at 134.
    const int xs[] = {100, 110, 114, 124, 134, 100, 110, 120, 130};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].x, xs[i]) << i;
        EXPECT_EQ(glyphs[i].y, i < 5 ? 200 : 700) << "the line advance is the font size";
        EXPECT_EQ(glyphs[i].font, font->Spec());
        EXPECT_EQ(glyphs[i].color, MakeColor(0, 0, 255));
    }
    // No font was selected before Draw, so null is the state to come back to.
    EXPECT_EQ(dc.SelectedFont(), nullptr) << "the previous font is back";
}

// The offset comes from the room each line leaves: right-aligned "alpha" starts at 100 + 90 - 50 =
// 140 and "beta" at 150. For a line that is too wide the room is negative, so 90 - 140 moves the
// start to 50.
TEST_F(CellTextLayoutTest, AlignmentOffsetsEachLineWithinTheCell)
{
    dc.SetCharWidth(U'i', 5);
    struct Case {
        const char* name;
        const char* text;
        int style;
        bool wordbreak;
        std::vector<int> firstX; // first character of each line
    } cases[] = {
        {"left", "alpha beta", 0x00, true, {100, 100}},
        {"centred: (90 - 50) / 2 and (90 - 40) / 2", "alpha beta", 0x10, true, {120, 125}},
        {"right", "alpha beta", 0x20, true, {140, 150}},
        {"centre wins over right", "alpha beta", 0x30, true, {120, 125}},
        {"right-aligned and too wide starts left of the cell", "alphabetagamma", 0x20, false, {50}},
        // (90 - 145) / 2 = -27.5, truncated toward zero.
        {"centred and too wide truncates toward zero", "alphabetagammai", 0x10, false, {73}},
    };
    CellTextLayout layout(settings, &words);
    for (const Case& c : cases) {
        dc.ClearLog();
        auto cell = CellFor(c.text, 90, c.wordbreak);
        cell.fontStyle = c.style;
        layout.Draw(dc, font, cell, 0, {100, 200, 190, 400});
        const auto runs = dc.CallsOf(TestDevice::Op::PlaceChars);
        ASSERT_EQ(runs.size(), c.firstX.size()) << c.name;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].positions.front(), c.firstX[i]) << c.name;
        }
    }
}

// Text wider than its cell must not paint over its neighbours, so the clip is checked at each
// glyph. The right-aligned line is 140 wide in a room of 90 and starts 50 units left of the cell.
TEST_F(CellTextLayoutTest, DrawClipsToTheCellWithinTheClipInForceAndRestoresIt)
{
    CellTextLayout layout(settings, &words);
    // Device coordinates are the logical ones minus this origin, so everything moves by +5 and +7.
    dc.SetWindowOrigin({-5, -7});
    auto cell = CellFor("alphabetagamma", 90, false);
    cell.fontStyle = 0x20;

    // No clip before: one pixel around the inner rectangle, the bottom
    // padding (100) below it, moved into device coordinates.
    layout.Draw(dc, font, cell, 0, {100, 200, 190, 400});
    const Rect expected{99 + 5, 199 + 7, 191 + 5, 400 + 100 + 1 + 7};
    for (const auto& g : dc.Glyphs()) {
        ASSERT_TRUE(g.clip.has_value());
        EXPECT_EQ(*g.clip, expected);
    }
    EXPECT_FALSE(dc.ClipRect().has_value());

    // Inside a page's list clip the cell clip is cut to it and the list clip
    // comes back afterwards.
    dc.ClearLog();
    // This clip is already in device coordinates: the cell's 104 to 196 is cut at 150, while its
    // bottom at 508 lies within the 1000.
    const Rect list{0, 0, 150, 1000};
    dc.SetClipRect(list);
    layout.Draw(dc, font, cell, 0, {100, 200, 190, 400});
    EXPECT_EQ(*dc.Glyphs().front().clip, (Rect{104, 206, 150, 508}));
    EXPECT_EQ(dc.ClipRect(), list);
}

// On failure the incoming height and width come back unchanged. Three lines would have needed
// 1600, so 321 shows that nothing was counted, and the device's clip is not touched either.
TEST_F(CellTextLayoutTest, WithoutWidthsOrFontNothingIsMeasuredOrDrawn)
{
    CellTextLayout layout(settings, &words);
    dc.SetCharWidthsFail(true);
    auto cell = CellFor("a\nb\nc", 90);
    cell.rowHeight = 321;
    const auto failed = layout.Draw(dc, font, cell, 77, {0, 0, 90, 100});
    EXPECT_FALSE(failed.laidOut);
    EXPECT_EQ(failed.rowHeight, 321);
    EXPECT_EQ(failed.requiredWidth, 77);
    EXPECT_EQ(dc.Count(TestDevice::Op::PlaceChars), 0);
    EXPECT_EQ(dc.Count(TestDevice::Op::SetClipRect), 0);

    dc.SetCharWidthsFail(false);
    EXPECT_FALSE(layout.Measure(dc, nullptr, cell, 0).laidOut);
}

// One query covers the seven different characters of the text plus the hyphen, which a break may
// add though the text has none. The comparison is exact, so the order counts too: the hyphen
// first, then the characters as they first appear.
TEST_F(CellTextLayoutTest, WidthsAreFetchedOnceForAllCodePointsOfTheText)
{
    CellTextLayout layout(settings, &words);
    layout.Measure(dc, font, CellFor("Grüße, Grüße", 40), 0);
    const auto queries = dc.CallsOf(TestDevice::Op::GetCharWidths);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].text, "-Grüße, ") << "each code point once, the hyphen for hyphenation";
    EXPECT_EQ(queries[0].font, CellTextLayout::LayoutFont(font->Spec(), 500))
        << "the column's face at its em height in layout units";
}

// At scale 37.3 a character is about 0.27 pixels wide, so counting in whole pixels would break
// lines differently there. In units "alpha beta" fills the room of 100 exactly, whatever the
// scale.
TEST_F(CellTextLayoutTest, LinesAndSizesAreTheSameAtEveryScale)
{
    // The screen at any zoom and the printer measure a cell alike, so the
    // pages break alike; only where the characters go follows the scale.
    const CellTextLayout::Cell cell = CellFor("alpha beta gamma", 100);
    std::vector<CellTextLayout::Result> results;
    for (double scale : {1.0, 2.5, 10.0, 37.3}) {
        Papersettings scaled;
        scaled.SetScale(scale, scale);
        results.push_back(CellTextLayout(scaled, &words).Measure(dc, font, cell, 0));
    }
    for (const auto& result : results) {
        EXPECT_EQ(result.lines, (Lines{"alpha beta", "gamma"}));
        EXPECT_EQ(result.requiredWidth, 300);
        EXPECT_EQ(result.rowHeight, 1100);
    }

    Papersettings tenth;
    // Ten units now make one pixel. The rectangle passed to Draw is already in pixels and is not
    // scaled again.
    tenth.SetScale(10.0, 10.0);
    dc.ClearLog();
    CellTextLayout(tenth, &words).Draw(dc, font, cell, 0, {100, 200, 190, 400});
    const auto runs = dc.CallsOf(TestDevice::Op::PlaceChars);
    ASSERT_EQ(runs.size(), 2u);
    // "alpha beta" at 0, 10, 20, ... units: a pixel apart at a tenth.
    EXPECT_EQ(runs[0].positions, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(runs[1].point.y, 250) << "the second line 500 units, 50 pixels lower";
}

// A caption word without a usable break point stays whole even if it is too wide: "Nr." takes 30
// units in a room of 10, where cell text would be cut between characters.
TEST(CellTextLayoutCaptionTest, CaptionsBreakAfterBreakCharactersAndAtHyphenationPointsAndAreNeverCut)
{
    CharWidthTable widths;
    // Fills the table by hand for ASCII from the blank on, so no device is needed; a caption with
    // umlauts would need more entries.
    for (char32_t c = 32; c < 128; ++c) {
        widths.Set(c, 10);
    }
    HyphenationWords words;
    words.AddLine("Ge-heim-hal-tungs-grad");
    words.AddLine("Be-mer-kung");
    struct Case {
        const char* name;
        const char* caption;
        int avail;
        bool hyphenation;
        std::vector<std::u32string> lines;
        // Counts a hyphen at the end of a piece, unlike WidestWord: "tungs-" makes 60, and so does
        // "Datei-".
        int widestWord;
    } cases[] = {
        {"fits on one line", "Erstellt am", 110, true, {U"Erstellt am"}, 80},
        {"the blank at the break goes", "Erstellt am", 100, true, {U"Erstellt", U"am"}, 80},
        {"without the word list a long word stays whole", "Geheimhaltungsgrad", 50, false,
         {U"Geheimhaltungsgrad"}, 180},
        {"with it the word breaks at its points, with a hyphen", "Geheimhaltungsgrad", 100, true,
         {U"Geheimhal-", U"tungsgrad"}, 60},
        {"as many lines as the room asks for", "Geheimhaltungsgrad", 80, true,
         {U"Geheim-", U"hal-", U"tungs-", U"grad"}, 60},
        {"brackets stay with the first and the last piece", "(Bemerkung)", 70, true, {U"(Bemer-", U"kung)"},
         50},
        {"a word that fits is not hyphenated", "Bemerkung", 90, true, {U"Bemerkung"}, 40},
        {"a hyphen stays at the end of its line", "Datei-Name", 60, true, {U"Datei-", U"Name"}, 60},
        {"line breaks always break", "Nr.\nlfd.", 500, true, {U"Nr.", U"lfd."}, 40},
        {"a full stop at the end breaks nothing", "Nr.", 10, true, {U"Nr."}, 30},
    };
    for (const Case& c : cases) {
        const HyphenationWords* list = c.hyphenation ? &words : nullptr;
        const std::u32string caption = CellTextLayout::CodePoints(c.caption);
        EXPECT_EQ(CellTextLayout::BreakCaption(caption, c.avail, true, widths, list), c.lines) << c.name;
        EXPECT_EQ(CellTextLayout::WidestCaptionWord(caption, widths, list), c.widestWord) << c.name;
        // At the widest word, no line is wider than the room.
        for (const std::u32string& line : CellTextLayout::BreakCaption(caption, c.widestWord, true, widths, list)) {
            EXPECT_LE(widths.Width(line), c.widestWord) << c.name;
        }
    }
    EXPECT_EQ(CellTextLayout::BreakCaption(U"Erstellt am", 10, false, widths, &words),
              (std::vector<std::u32string>{U"Erstellt am"}))
        << "without word break only line breaks break";
    EXPECT_EQ(CellTextLayout::BreakCaption(U"Bemerkung", 10, false, widths, &words),
              (std::vector<std::u32string>{U"Bemerkung"}))
        << "nor does hyphenation";
}

// The classes overlap only in part: ä is a word character but not alphanumeric, and a full stop
// allows a line break, yet FirstWord keeps the one at the end of "\"Zitat\".".
TEST(CellTextLayoutClassesTest, CharacterClassesAndTheFirstWord)
{
    for (char32_t c : std::u32string(U" \t-/+&!?*=<>_#%~.")) {
        EXPECT_TRUE(CellTextLayout::IsBreakChar(c)) << static_cast<int>(c);
    }
    for (char32_t c : std::u32string(U"aZ09({[\")}],;:'äßé€")) {
        EXPECT_FALSE(CellTextLayout::IsBreakChar(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(CellTextLayout::IsWordChar(U'ß'));
    EXPECT_TRUE(CellTextLayout::IsWordChar(U'\u0142')) << "every code point from 128 up";
    EXPECT_FALSE(CellTextLayout::IsAlphanumeric(U'ä'));

    // A word takes in whatever stands before its first alphanumeric character, such as a bracket
    // or quote. After that a blank, a hyphen or an opening bracket ends it, while a comma or
    // closing bracket stays.
    struct Case {
        std::u32string line;
        std::u32string word;
    } cases[] = {
        {U"Silbentrennung, und", U"Silbentrennung,"},
        {U"(Wort) weiter", U"(Wort)"},
        {U"\"Zitat\".", U"\"Zitat\"."},
        {U"ääb-c", U"ääb"},            // up to the first alphanumeric, then word characters
        {U"Maß(x)", U"Maß"},           // an opening bracket ends the word
        {U"--- ...", U""},              // no alphanumeric: no word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellTextLayout::FirstWord(c.line), c.word);
    }
}

} // namespace
} // namespace orvex
