// cursor: the cursor and view keys, the editing keys, deletions and spans. Of the
// keys only Ins acts so far; the others come with the editing commands.
#include "editor/editing/cursor.h"

#include "editor/core/pntrfunc.h"
#include "editor/core/video.h"

bool spanMarked = false;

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

void eraseSpan()
{
    spanMarked = false;
}
