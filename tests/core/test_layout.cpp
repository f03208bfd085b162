// The layout of the screen from its size: the standard numbers at 25 x 80, the three
// rules on other sizes, and a resize that ends at the size it started from.
#include <gtest/gtest.h>

#include "editor/core/layout.h"
#include "platform/virtual.h"

namespace {

TEST(Layout, TheRulesGiveEachSizeItsRowsAndColumns)
{
    struct Case {
        int rows, columns;
        int rightColumn, textRows, bottomShift, centreRows, centreColumns, listRows, slotColumns, maxOffset;
    } cases[] = {
        {25, 80, 79, 21, 0, 0, 0, 10, 5, 175},   // the standard one
        {24, 80, 79, 20, -1, -1, 0, 9, 5, 175},  // boxes one row higher
        {30, 100, 99, 26, 5, 2, 10, 15, 6, 155},
        {43, 132, 131, 39, 18, 9, 26, 28, 8, 123},
        {60, 200, 199, 56, 35, 17, 60, 45, 12, 55},
        {26, 81, 80, 22, 1, 0, 0, 11, 5, 174},   // odd extras round down
        {128, 320, 319, 124, 103, 51, 120, 113, 20, 0},
    };
    for (const Case &c : cases) {
        ScreenLayout l = computeLayout(c.rows, c.columns);
        std::string size = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        EXPECT_EQ(l.rightColumn, c.rightColumn) << size;
        EXPECT_EQ(l.textRows, c.textRows) << size;
        EXPECT_EQ(l.bottomShift, c.bottomShift) << size;
        EXPECT_EQ(l.centreRowShift, c.centreRows) << size;
        EXPECT_EQ(l.centreColumnShift, c.centreColumns) << size;
        EXPECT_EQ(l.listRows, c.listRows) << size;
        EXPECT_EQ(l.listSlotColumns, c.slotColumns) << size;
        EXPECT_EQ(l.maxHorizontalOffset, c.maxOffset) << size;
    }
}

// The terminal may be resized and back again before the program looks: the screen
// was blanked all the same, so it counts as a resize.
TEST(Layout, ASizeThatCameBackBeforeALookIsStillAResize)
{
    virtReset();
    takeScreenLayout();
    EXPECT_FALSE(takeScreenLayout()) << "nothing new";
    virtSetSize(30, 100);
    virtSetSize(25, 80);
    EXPECT_TRUE(screenResized());
    EXPECT_TRUE(takeScreenLayout());
    EXPECT_EQ(layout.rows, 25);
    EXPECT_FALSE(screenResized());
    EXPECT_FALSE(takeScreenLayout());
}

} // namespace
