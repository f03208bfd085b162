// cursor: the cursor and view keys, the editing keys (Backspace, Tab, Enter, Esc),
// word moves, deletions with the undelete ring, and the span operations.
#pragma once

#include "platform/console.h"

extern bool spanMarked; // a span of the current line is marked by the mouse

// Every key the command loop does not hand to another group.
void handleCursorKey(KeyEvent key);
// Backspace (8), Tab (9), Enter (13) and Esc (27).
void handleControlKey(int charCode);
// Erases the marked span.
void eraseSpan();
