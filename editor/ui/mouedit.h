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
// wheel notch) asks for itself, or leaves its key in event (PgUp, PgDn, the help key,
// a menu item's command). True when it took a mouse event, so that the keyboard is
// not read this time.
bool handleEditorMouse(KeyEvent &event);
// Follows a press on the menu bar of the set: the title under the pointer opens its
// pull-down in mouse mode, again for each title the pointer is dragged onto; the
// chosen item's command comes back in event (Esc and Enter as characters). In the
// editor, " Help " gives the help key instead.
void trackMenuBar(KeyEvent &event, MenuSet set);
