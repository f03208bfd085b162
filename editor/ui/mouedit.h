// mouedit: the mouse in the editor: the menu bar followed with a button down into the
// pull-downs' mouse mode, the scroll bar of the active window (the marker dragged,
// the arrows held, paging beside the marker), the wheel, the cursor placed by a
// right click and the span marked by a left drag.
#pragma once

#include "editor/ui/pulldown.h"
#include "platform/console.h"

const int wheelLines = 3;            // lines one wheel notch scrolls the window
const int arrowRepeatMilliseconds = 250; // a held scroll-bar arrow scrolls a line this often

// Looks at the mouse before the keyboard is read: carries out what a press (or a
// wheel notch) asks for itself, or leaves the command it stands for in command
// (PgUp and PgDn beside the scroll marker, Help, a menu item's command). True when it
// took a mouse event, so that the keyboard is not read this time.
bool handleEditorMouse(Command &command);
// Follows a press on the menu bar of the set: the title under the pointer opens its
// pull-down in mouse mode, again for each title the pointer is dragged onto; the
// chosen item's command comes back in command (noCommand when none was chosen). In
// the editor, " Help " gives Help.
void trackMenuBar(Command &command, MenuSet set);

// ---- the file manager's mouse ----------------------------------------------------

// Looks at the mouse before the file manager reads the keyboard: the menu mark and
// the menu bar on row 1, the list and its scroll bar below (a double click opens the
// selected entry), the wheel scrolling the list. What it hands back is left in input:
// a list key (PgUp, PgDn) or a command (a menu item's, with activeMenu set; File >
// Edit for a double-clicked file); otherwise nothing. Returns false.
bool handleManagerMouse(CommandInput &input);
// A press at row, column on the list rows (3 to 16 at 25 rows): the scroll bar in the
// last column (thumb drag, arrows, paging) and the names of the list. True when it handled the
// press; false elsewhere and when the press completes a double click.
bool handleListMouse(int row, int column, KeyEvent &event);
