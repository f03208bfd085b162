// pulldown: the pull-down menu engine: the two menu bars (the editor's and the file
// manager's) with their pull-downs as fixed tables, drawing the bar, opening a title
// from the keyboard and moving between titles with Left and Right, choosing an item
// with the keyboard or the mouse, and the history lists of the find prompts. A
// pull-down saves the cells it covers and writes them back when it closes, so its
// caller never redraws.
#pragma once

#include "editor/ui/cmdtable.h"
#include "platform/console.h"

// One title of a menu bar.
struct MenuTitle {
    int hotScan;       // scan code of the hot letter; Alt with it opens the title
    int hotOffset;     // index of the hot letter in label (the leading blank is 0)
    int firstColumn;   // screen column of the label's first character
    int lastColumn;    // screen column of the label's last character
    const char *label; // the title, one blank either side
};

// One item of a pull-down.
struct MenuItem {
    int hotPosition;   // position of the hot letter in label, counted from 1
    int hotScan;       // scan code of the hot letter; Alt with it chooses the item
    Command command;   // the command the item stands for
    const char *label; // the item text
};

// One pull-down: its items and its size. The box reaches from row 2, column L (the
// title's firstColumn) to row itemCount + 3, column L + width.
struct PullDown {
    const MenuItem *items; // null for a title without a pull-down (" Help ")
    int width;             // k: the box's right edge stands at L + k
    int itemCount;         // n: items shown (the Find pull-down shows fewer outside build-error mode)
};

const int editorTitleCount = 11;
const int managerTitleCount = 5;
extern const MenuTitle editorTitles[editorTitleCount];      // the editor's menu bar
extern const MenuTitle managerTitles[managerTitleCount];    // the file manager's menu bar
extern const PullDown editorPullDowns[editorTitleCount];    // the editor's pull-downs by title
extern const PullDown managerPullDowns[managerTitleCount];  // the file manager's pull-downs by title
extern int activeMenu; // hotScan of the title whose pull-down was opened last

// The two menu bars.
enum MenuSet : int {
    managerMenus = 0, // the file manager's
    editorMenus = 1,  // the editor's
};
// How an item of an open pull-down is chosen.
enum PullDownMode : int {
    mouseSelection = 0,    // the mouse: entered with a button down on the title
    keyboardSelection = 1, // the keys: Up, Down, Enter, Esc, Alt with a hot letter
};

// Draws the whole menu bar of the editor or the file manager on row 1: its titles
// from column 2, a bar after the last.
void drawMenuBar(MenuSet set);
// The column of the last title's last character.
int lastTitleColumn(MenuSet set);

// How a pull-down was left.
enum PullDownExit : int {
    itemChosen = 0,    // an item was chosen: its command is given
    menuEscaped = 1,   // Esc; in mouse mode also the pointer dragged onto another title
    movedLeft = 2,     // Left (keyboard)
    movedRight = 3,    // Right (keyboard)
    nothingChosen = 4, // mouse: the buttons released away from the items, or Esc while
                       // the pull-down waited for a click; a title without a pull-down
};
// What a pull-down gave: how it was left and the command of the item chosen
// (noCommand unless an item was chosen).
struct PullDownResult {
    PullDownExit exit;
    Command command;
};

// Keyboard entry to a menu bar: opens the pull-down of the title whose hotScan is
// titleScan (the editor's first ten titles, the file manager's five), follows Left
// and Right from title to title (wrapping), and leaves in command the chosen item's
// command (noCommand after Esc). False, the bar left closed, for a titleScan that no
// title has.
bool openMenuBar(int titleScan, MenuSet set, Command &command);
// Opens the pull-down of title titleIndex of the set, runs it and closes it.
PullDownResult runPullDown(int titleIndex, PullDownMode mode, MenuSet set);
// Gives the title that was open its normal look and frames the one about to be
// opened (the title index openMenuBar has chosen).
void showOpenTitle(MenuSet set);

// The two halves runPullDown runs around its selection loop: saves the cells the
// title's pull-down covers and draws it (sets activeMenu; refreshes the Sort labels
// first), and writes the saved cells back. openPullDown returns the number of items
// shown, 0 (nothing drawn) for a title without a pull-down.
int openPullDown(int titleIndex, MenuSet set);
void closePullDown();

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
