// pulldown: the pull-down menu engine: the two menu bars, their pull-downs and the
// history lists of the find prompts.
#pragma once

#include "platform/console.h"

// One title of a menu bar.
struct MenuTitle {
    int hotScan;       // scan code of the hot letter; Alt with it opens the title
    int hotOffset;     // index of the hot letter in label (the leading blank is 0)
    int firstColumn;   // screen column of the label's first character
    int lastColumn;    // screen column of the label's last character
    const char *label; // the title, one blank either side
};

const int editorTitleCount = 11;
const int managerTitleCount = 5;
extern const MenuTitle editorTitles[editorTitleCount];   // the editor's menu bar
extern const MenuTitle managerTitles[managerTitleCount]; // the file manager's menu bar
extern int activeMenu; // hotScan of the file-manager title whose pull-down was opened last

// The two menu bars.
enum MenuSet : int {
    managerMenus = 0, // the file manager's
    editorMenus = 1,  // the editor's
};
// Draws the whole menu bar of the editor or the file manager on row 1.
void drawMenuBar(MenuSet set);

// Keyboard entry to a menu bar: opens the bar at the title with this scan code and
// leaves in key the chosen item's command (menuEscaped when the menu was left with Esc).
void openMenuBar(KeyEvent &key, int titleScan, MenuSet set);

const int historyEntries = 6;    // remembered strings of one history list
const int historyEntrySize = 60; // bytes of one entry: up to 59 characters and the NUL

// Remembered strings of one prompt: six slots the user overwrites, "" when empty.
struct HistoryList {
    char entries[historyEntries][historyEntrySize];
};

// Shows the list under "Select Item from List:", lets the user pick an entry (Up,
// Down, Enter, Esc; a right-button press on an entry picks it, a left-button press
// anywhere is Esc), then lets the user edit it at prompt p. buffer (at least
// historyEntrySize bytes) receives the string and the picked slot is replaced by
// it. True when the prompt was confirmed; false after Esc in the list or the prompt.
bool pickFromHistory(int p, char *buffer, HistoryList &list);
