/*
 * Checks that FontCache turns a face, size and style into a font, shares it between equal
 * requests, and makes a new one when it must. Screen fonts live in five slots that are refilled
 * oldest first, while printer requests go past the slots. The test device records every MakeFont
 * operation, so the tests tell a cache hit from a new font by comparing pointers and counting
 * creations.
 */
#include "list/elements/FontCache.h"
#include "list/settings/Papersettings.h"
#include "support/TestDevice.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::TestDevice;

// GoogleTest builds a new fixture for each test, so every test starts with empty slots and a
// creation count of zero.
class FontCacheTest : public ::testing::Test {
protected:
    // The two scales differ so that a mix-up shows: size 500 gives height 25 with the vertical 20,
    // but 19 with the horizontal 26.
    void SetUp() override { settings.SetScale(26.0, 20.0); }

    // Counts attempts on the screen device, including those that fail to give a font.
    int Made() const { return dc.Count(TestDevice::Op::MakeFont); }

    TestDevice dc;
    Papersettings settings;
    FontCache cache;
};

TEST_F(FontCacheTest, HeightComesFromTheVerticalScaleAndStyleBitsFromTheStyleWord)
{
    // The last three flags of FontSpec are italic, underline and strike-out, so style 0x04 sets
    // the last one and 0x08 the middle one. Size 519 / 20 = 25.95 gives 25.
    struct Case {
        const char* name;
        int size;
        int style;
        FontSpec expected;
    } cases[] = {
        {"plain, 500 / 20", 500, 0x00, {"Arial", 25, kFontWeightNormal, false, false, false}},
        {"truncated toward zero", 519, 0x00, {"Arial", 25, kFontWeightNormal, false, false, false}},
        {"bold", 500, 0x01, {"Arial", 25, kFontWeightBold, false, false, false}},
        {"italic", 500, 0x02, {"Arial", 25, kFontWeightNormal, true, false, false}},
        {"strike-out", 500, 0x04, {"Arial", 25, kFontWeightNormal, false, false, true}},
        {"underline", 500, 0x08, {"Arial", 25, kFontWeightNormal, false, true, false}},
        {"alignment bits change nothing", 500, 0x30, {"Arial", 25, kFontWeightNormal, false, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh cache per case, so the font is made from this request and not found in a slot.
        FontCache fresh;
        FontPtr font = fresh.GetFont(dc, "Arial", c.size, c.style, settings);
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->Spec(), c.expected) << c.name;
    }
}

TEST_F(FontCacheTest, RepeatedRequestsShareOneFontUntilFiveOthersPushItOut)
{
    // Held to the end of the test: its Spec is read after its slot has been refilled, so the font
    // has to outlive the slot.
    FontPtr first = cache.GetFont(dc, "Arial", 500, 0, settings);
    EXPECT_EQ(cache.GetFont(dc, "Arial", 500, 0, settings), first);
    EXPECT_EQ(Made(), 1);

    // Each of these differs in exactly one part of the key.
    cache.GetFont(dc, "arial", 500, 0, settings); // face compared case-sensitively
    cache.GetFont(dc, "Arial", 600, 0, settings); // height
    cache.GetFont(dc, "Arial", 500, 1, settings); // style
    cache.GetFont(dc, "Times", 500, 0, settings);
    EXPECT_EQ(Made(), 5);
    // This hit does not make the font any younger. The next new font still replaces it, because
    // slots are refilled in the order they were filled, not by last use.
    EXPECT_EQ(cache.GetFont(dc, "Arial", 500, 0, settings), first) << "five slots hold five fonts";

    // The sixth font replaces the oldest slot, the first one.
    cache.GetFont(dc, "Courier", 500, 0, settings);
    EXPECT_EQ(Made(), 6);
    FontPtr again = cache.GetFont(dc, "Arial", 500, 0, settings);
    EXPECT_EQ(Made(), 7);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Spec(), first->Spec());
    // That replaced the second slot ("arial"); the third is still there.
    cache.GetFont(dc, "Arial", 600, 0, settings);
    EXPECT_EQ(Made(), 7);
}

TEST_F(FontCacheTest, LongFaceNamesAreCachedUnderTheirFullName)
{
    // This 32-character name is the exact beginning of the longer one below. A key cut to 32
    // characters or fewer would return the first font for the second name.
    const std::string longA = "Liberation Sans Narrow Condensed";
    const std::string longB = "Liberation Sans Narrow Condensed Bold";
    FontPtr a = cache.GetFont(dc, longA, 500, 0, settings);
    FontPtr b = cache.GetFont(dc, longB, 500, 0, settings);
    EXPECT_EQ(a->Spec().face, longA);
    EXPECT_EQ(b->Spec().face, longB);
    EXPECT_EQ(cache.GetFont(dc, longA, 500, 0, settings), a);
    EXPECT_EQ(cache.GetFont(dc, "", 500, 0, settings)->Spec().face, "")
        << "an empty name never matches a slot";
    EXPECT_EQ(Made(), 3);
}

TEST_F(FontCacheTest, PrinterRequestsAlwaysMakeAFontAndLeaveTheScreenFontsAlone)
{
    FontPtr screen = cache.GetFont(dc, "Arial", 500, 0, settings);
    TestDevice printer(/*printing=*/true);
    // Six requests would overrun the five slots if printer fonts were stored there, and the screen
    // font would be gone. Sizes 500 to 505 all give height 25.
    for (int i = 0; i < 6; ++i) {
        FontPtr printed = cache.GetFont(printer, "Arial", 500 + i, 0, settings);
        ASSERT_NE(printed, nullptr);
    }
    cache.GetFont(printer, "Arial", 500, 0, settings);
    // Six from the loop and one for the repeated size 500, which is made again instead of being
    // found.
    EXPECT_EQ(printer.Count(TestDevice::Op::MakeFont), 7);
    EXPECT_EQ(cache.GetFont(dc, "Arial", 500, 0, settings), screen);
    EXPECT_EQ(Made(), 1);
}

TEST_F(FontCacheTest, FailedCreationGivesNoFontAndIsNotRemembered)
{
    dc.SetFontCreationFails(true);
    EXPECT_EQ(cache.GetFont(dc, "Arial", 500, 0, settings), nullptr);
    dc.SetFontCreationFails(false);
    EXPECT_NE(cache.GetFont(dc, "Arial", 500, 0, settings), nullptr);
    // The failed attempt counts as well, so 2 means one failure and one success. Had the null
    // result been stored, the second request would have returned it without asking the device.
    EXPECT_EQ(Made(), 2);
}

} // namespace
} // namespace orvex
