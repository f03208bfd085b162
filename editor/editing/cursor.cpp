// cursor: the cursor and view keys, the editing keys, deletions and spans. The keys
// themselves come with the editing commands; until then they do nothing.
#include "editor/editing/cursor.h"

bool spanMarked = false;

void handleCursorKey(KeyEvent key)
{
    (void)key;
}

void handleControlKey(int charCode)
{
    (void)charCode;
}

void eraseSpan()
{
    spanMarked = false;
}
