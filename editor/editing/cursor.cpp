// cursor: the cursor and view keys, the editing keys, deletions with the undelete
// ring, and the span operations. Of the keys only Ins acts so far.
#include "editor/editing/cursor.h"

#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"

char scratchLine[scratchLineSize];
char undeleteRing[undeleteEntries][undeleteEntrySize];
unsigned char undeleteKind[undeleteEntries];
int undeleteIndex = undeleteEntries - 1;

bool spanMarked = false;
int spanRow = 0;
int spanStartColumn = 0;
int spanEndColumn = 0;

void handleCursorKey(KeyEvent key)
{
    switch (key.scanCode) {
    case 82: // Ins: insert or overwrite, shown by the cursor shape
        insertMode = !insertMode;
        cursorStart = insertMode ? 0 : cursorStartNormal;
        setCursorShape(cursorStart, cursorEnd);
        break;
    default:
        break;
    }
}

void handleControlKey(int charCode)
{
    (void)charCode;
}

void pushUndelete(int kind)
{
    (void)kind;
}

void undelete() {}
void deleteWord() {}
void deleteLine(bool wholeLine)
{
    (void)wholeLine;
}

void eraseSpan()
{
    spanMarked = false;
}

void cutSpan() {}
void copySpan() {}
