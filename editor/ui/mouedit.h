// mouedit: the mouse in the editor: cursor placement, spans, scroll bar, menu bar.
#pragma once

#include "platform/console.h"

// Looks at the mouse before the keyboard is read; may act itself or turn a mouse
// action into a key event. True when it produced a key event.
bool handleEditorMouse(KeyEvent &event);
