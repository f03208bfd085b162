// window: the second window. Each window's whole state is a WindowState; the active
// one is `win`, the other waits in window1State or window2State and is exchanged
// with `win` as a whole. Open puts a second file into window 2, Split shows the same
// table a second time, Jump changes the active window, Close goes back to one
// window. While both windows show one table, the window not shown follows the lines
// that come and go, so that neither loses a line nor reads past the file.
#pragma once

#include "editor/core/linkage.h"
#include "editor/core/pntrfunc.h"

extern WindowState window1State; // window 1's state while it is not active, and its geometry
extern WindowState window2State; // window 2's state while it is not active, and its geometry
extern bool windowsOpen;         // two windows are shown
extern int activeWindow;         // 0 while window 1 is active, 1 while window 2 is
extern bool windowsShareFile;    // window 2 was made by Split: both use one line table

// Copies `win` into the window's (1 or 2) state, all but firstTextRow, bottomRow and
// windowRows, which keep the window's own geometry.
void saveWindow(int window);
// Makes the window's (1 or 2) state the active one, its geometry included.
void loadWindow(int window);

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
// Row of the upper frame of the build error box: below window 1, whichever window
// is active.
int errorBoxTop();
// count lines were inserted at index at, or deleted from index at on, in the active
// window; the window not shown follows when it shows the same table.
void followLinesInOtherWindow(LineChange change, int at, int count);
