// window: the second window. Both windows' states are `windows` (pntrfunc), the
// active one is `win`. Open reads a second file into window 2, Split shows window
// 1's text a second time (both point at one TextTable), Jump changes the active
// window, Close goes back to one window, which is window 1 from then on. While both
// windows show one text, the window not active follows the lines that come and go,
// so that neither loses a line nor reads past the file.
#pragma once

#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"

// True while both windows are shown on one text (a split).
bool windowsShareText();

// The Window commands; each does nothing where it has no meaning (Open and Split
// with two windows shown, Jump and Close with one).
void openWindow();
void closeWindow();
void splitWindow();
void jumpWindow();
// Close as the user asks for it (Window > Close, Ctrl+F3): a window whose text may
// differ from its own file is offered for saving first, and stays open when the
// question is left with Esc or the save does not happen.
void closeWindowCommand();

// True unless window 2 is active with a file of its own: the build error messages
// belong to window 1's file.
bool activeWindowHoldsErrorFile();
// The one window of a new session on the rows the layout gives it (build-error mode
// or not); its cursor is the session's to place.
void layOutFullWindow();
// The windows on the rows the layout gives them (one window, or two; build-error mode
// or not), each cursor on its own line of the text: after a resize.
void fitWindowsToLayout();
// The whole editing screen drawn again on the layout of the screen's size (after a
// resize): both windows when two are shown, the build error box in build-error mode.
// The texts, the cursors' lines and columns, the blocks stay as they are.
void redrawEditingScreen();
// "Win 1" or "Win 2" on the menu bar while two windows are shown.
void drawWindowLabel();
// Row of the upper frame of the build error box: below window 1, whichever window
// is active.
int errorBoxTop();
// count lines were inserted at index at, or deleted from index at on, in the active
// window; the window not shown follows when it shows the same table.
void followLinesInOtherWindow(LineChange change, int at, int count);
