/*
 * Runs tables of cases through two layout functions, one that cascades windows and one that places
 * icons. Each case compares the whole returned list, so the number, order and coordinates of the
 * results are checked together.
 */
#include "qt/desktop/WindowArrangement.h"

#include <gtest/gtest.h>

namespace orvex::app {
namespace {

TEST(WindowArrangementTest, TheCascadeStepsEachWindowDownAndRightAndStartsAgainWhenItRunsOut)
{
    // Three windows with step 30 need two steps, so each is 900 - 60 = 840 wide and 600 - 60 = 540
    // high. With area 90 x 60 and step 30, 60 / 3 / 30 is 0 in integers, and the added 1 leaves
    // one place where both windows fill the area.
    const struct {
        const char* what;
        QSize area;
        int count;
        int step;
        std::vector<QRect> expected;
    } cases[] = {
        {"no window", {900, 600}, 0, 30, {}},
        {"one window fills the area", {900, 600}, 1, 30, {{0, 0, 900, 600}}},
        {"three windows, each the area less two steps",
         {900, 600},
         3,
         30,
         {{0, 0, 840, 540}, {30, 30, 840, 540}, {60, 60, 840, 540}}},
        // 600 / 3 / 100 + 1 = 3 places: the fourth window starts at the top
        // left again, so each keeps two thirds of the shorter side.
        {"more windows than places",
         {900, 600},
         4,
         100,
         {{0, 0, 700, 400}, {100, 100, 700, 400}, {200, 200, 700, 400}, {0, 0, 700, 400}}},
        {"a step larger than a third of the area: one place", {90, 60}, 2, 30, {{0, 0, 90, 60}, {0, 0, 90, 60}}},
        {"no room at all still gives a window of one pixel", {0, 0}, 1, 30, {{0, 0, 1, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CascadeGeometries(c.area, c.count, c.step), c.expected) << c.what;
}

TEST(WindowArrangementTest, IconsLineTheBottomAndWrapUpwards)
{
    const QSize icon(160, 30);
    // The bottom row stands at 400 - 30 = 370 and the next at 340. Three icons take 480 of 500
    // pixels; a fourth would need 640 and wraps. An icon wider than the area wraps only when its
    // row already holds one, so the first stays at 370.
    const struct {
        const char* what;
        QSize area;
        std::vector<QSize> sizes;
        std::vector<QPoint> expected;
    } cases[] = {
        {"none", {500, 400}, {}, {}},
        {"a row along the bottom", {500, 400}, {icon, icon, icon}, {{0, 370}, {160, 370}, {320, 370}}},
        {"the fourth does not fit and starts the row above",
         {500, 400},
         {icon, icon, icon, icon},
         {{0, 370}, {160, 370}, {320, 370}, {0, 340}}},
        {"an icon wider than the area still stands at the left", {100, 400}, {icon, icon}, {{0, 370}, {0, 340}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconPositions(c.area, c.sizes), c.expected) << c.what;
}

} // namespace
} // namespace orvex::app
