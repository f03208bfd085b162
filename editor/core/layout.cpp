// layout: the geometry of every screen, from the screen's size.
#include "editor/core/layout.h"

#include <algorithm>

#include "editor/core/pntrfunc.h"
#include "platform/console.h"

ScreenLayout layout = computeLayout(standardRows, standardColumns);

namespace {

// Division rounded down, also for a negative count (80 x 24 lies one row below 25).
int halfDown(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

const int standardListRows = 10;
const int standardSlotColumns = 5;
const int slotWidth = 16;

// The console's count of new sizes the layout was taken at: a size that came and went
// again between two looks blanked the screen all the same.
unsigned laidOutAt = 0;

} // namespace

ScreenLayout computeLayout(int rows, int columns)
{
    ScreenLayout l = {};
    l.rows = rows;
    l.columns = columns;
    l.rightColumn = columns - 1;
    l.textRows = rows - 4;
    l.bottomShift = rows - standardRows;
    l.centreRowShift = halfDown(rows - standardRows);
    l.centreColumnShift = halfDown(columns - standardColumns);
    l.listRows = standardListRows + l.bottomShift;
    l.listSlotColumns = standardSlotColumns + (columns - standardColumns) / slotWidth;
    l.maxHorizontalOffset = std::max(maxLineLength - columns, 0);
    return l;
}

bool takeScreenLayout()
{
    if (!screenResized())
        return false;
    int rows, columns;
    vioGetSize(rows, columns);
    layout = computeLayout(rows, columns);
    laidOutAt = vioSizeChanges();
    return true;
}

bool screenResized()
{
    int rows, columns;
    vioGetSize(rows, columns);
    return rows != layout.rows || columns != layout.columns || vioSizeChanges() != laidOutAt;
}

int fromBottom(int standardRow)
{
    return standardRow + layout.bottomShift;
}

int centredRow(int standardRow)
{
    return standardRow + layout.centreRowShift;
}

int centredColumn(int standardColumn)
{
    return standardColumn + layout.centreColumnShift;
}
