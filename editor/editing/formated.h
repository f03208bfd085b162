// formated: word wrap at the right margin and the tab stops.
#pragma once

// Breaks the current line at the right margin when needed and redraws what changed.
void wrapCurrentLine();
// Which way Tab moves.
enum TabDirection : int {
    previousTabStop = 0,
    nextTabStop = 1,
};
// Moves the cursor to the next or the previous tab stop.
void moveToTabStop(TabDirection direction);
// Asks for new tab-stop columns separated by commas and shows them on the ruler.
void enterTabStops();
