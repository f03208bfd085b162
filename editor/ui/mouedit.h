// mouedit: the mouse in the editor: cursor placement, spans, scroll bar, menu bar.
#pragma once

#include "platform/console.h"

// Looks at the mouse before the keyboard is read; may act itself or turn a mouse
// action into a key event. True when it produced a key event.
bool handleEditorMouse(KeyEvent &event);

// ---- the file manager's mouse ----------------------------------------------------

// Set by handleListMouse when a press completes a double click on the selected
// entry; read and cleared by handleManagerMouse.
extern bool listDoubleClicked;

// Looks at the mouse before the file manager reads the keyboard: the menu mark and
// the menu bar on row 1, the list and its scroll bar below (a double click opens the
// selected entry), the wheel scrolling the list. A key handed back (PgUp, PgDn, a
// menu command with activeMenu set) is left in event; otherwise event is 0, 0.
// Returns false.
bool handleManagerMouse(KeyEvent &event);
// A press at row, column on the list rows (3 to 16): the scroll bar in column 80
// (thumb drag, arrows, paging) and the names of the list. True when it handled the
// press; false elsewhere and when the press completes a double click.
bool handleListMouse(int row, int column, KeyEvent &event);
