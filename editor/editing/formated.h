// formated: word wrap at the right margin and the tab stops.
#pragma once

// Breaks the current line at the right margin when needed and redraws what changed.
void wrapCurrentLine();
// Moves the cursor to the next (forward) or previous tab stop.
void moveToTabStop(bool forward);
