// formated: word wrap and tab stops. Until wrapping comes, a typed character only
// redraws its line. Tab stops are screen columns: they do not move with the view.
// The stops entered are kept in the order given, not sorted.
#include "editor/editing/formated.h"

#include <cstring>

#include "editor/core/msgfunc.h"
#include "editor/core/pntrfunc.h"
#include "editor/core/settings.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"

void wrapCurrentLine()
{
    clearToEnd(win.cursorRow, 1);
    drawLine(win.currentLine, win.cursorRow);
}

void moveToTabStop(TabDirection direction)
{
    bool forward = direction == nextTabStop;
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

namespace {

const int tabAnswerLength = 78;   // longest answer to "Enter New Tab Stop Positions:"
const int largestTabStop = 254;   // stops lie in columns 1 to 254
const int enteredStopCount = 25;  // stops after column 1 the list takes

} // namespace

void enterTabStops()
{
    char answer[tabAnswerLength + 1] = "";
    if (!askText(promptTabStops, answer, tabAnswerLength))
        return;
    int16_t *stops = win.settings.tabStops;
    int count = 0;
    for (const char *item = answer;; item++) {
        int column = convertNumber(item);
        if (column >= 1 && column <= largestTabStop && count < enteredStopCount)
            stops[++count] = static_cast<int16_t>(column);
        item = strchr(item, ',');
        if (item == nullptr)
            break;
    }
    stops[0] = 1;
    stops[count + 1] = -1;
    drawRuler();
}
