// formated: word wrap at the right margin, the tab stops with the Tab and Shift+Tab
// movement, and the entry of new tab-stop positions.
#pragma once

#include "editor/core/pntrfunc.h"

// Wraps the current line (wrapLine in the typing mode), then redraws the window when
// text moved, else the current line. Called after text was put at the cursor.
void wrapCurrentLine();
// Breaks the line at the right margin when it is longer than the margin: its tail
// goes to the start of the next line, or onto a new line when the next line is blank
// or the tail does not fit before its text. On the current line the cursor follows
// the moved text when it stood in it (or, in overwrite mode, past the kept part).
// True when text moved; a wrap that cannot keep all text changes nothing.
bool wrapLine(int line, bool insert);
// True when the line has no storage, is empty or holds only blanks.
bool isBlankLine(int line);
// Which way Tab moves.
enum TabDirection : int {
    previousTabStop = 0,
    nextTabStop = 1,
};
// Moves the cursor to the next or the previous tab stop within the visible columns.
void moveToTabStop(TabDirection direction);
void tabKey();      // Tab: the next stop
void shiftTabKey(); // Shift+Tab: the previous stop
// Asks for new tab-stop positions (Shift+F2, Format "Tab Stops") and draws the ruler.
void enterTabStops();
