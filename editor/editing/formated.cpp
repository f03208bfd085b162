// formated: word wrap and tab stops. Until wrapping comes, a typed character only
// redraws its line. Tab stops are screen columns: they do not move with the view.
#include "editor/editing/formated.h"

#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"

void wrapCurrentLine()
{
    clearToEnd(win.cursorRow, 1);
    drawLine(win.currentLine, win.cursorRow);
}

void moveToTabStop(bool forward)
{
    // The stops are taken in the order they are stored; the list ends at its first
    // entry that is not positive.
    const int16_t *stops = win.settings.tabStops;
    int target = 0;
    for (int i = 0; i < tabStopCount && stops[i] > 0; i++) {
        if (forward && stops[i] > win.cursorColumn) {
            target = stops[i];
            break;
        }
        if (!forward) {
            if (stops[i] >= win.cursorColumn)
                break;
            target = stops[i];
        }
    }
    if (target == 0 || target > rightColumn)
        return;
    win.cursorColumn = target;
    placeCursor(win.cursorRow, win.cursorColumn);
}
