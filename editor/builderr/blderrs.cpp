// blderrs: the build error list. Until build-error mode comes, the session start
// only draws the window and edits move no messages.
#include "editor/builderr/blderrs.h"

#include "editor/core/pntrfunc.h"
#include "editor/editing/disped.h"

void startErrorDisplay(int firstLine, int firstRow, bool resuming)
{
    (void)resuming;
    drawWindow(firstLine, firstRow);
}

void adjustErrorsForLine(LineChange change)
{
    (void)change;
}

void adjustErrorsForBlock(LineChange change, int count)
{
    (void)change;
    (void)count;
}

void readBuildErrors()
{
    // Until the list is read, build-error mode has no messages to show.
    buildErrorMode = false;
}
