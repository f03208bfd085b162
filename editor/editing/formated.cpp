// formated: word wrap and tab stops. Until wrapping comes, a typed character only
// redraws its line.
#include "editor/editing/formated.h"

#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"
#include "editor/editing/disped.h"

void wrapCurrentLine()
{
    clearToEnd(cursorRow, 1);
    drawLine(currentLine, cursorRow);
}

void moveToTabStop(bool forward)
{
    (void)forward;
}
