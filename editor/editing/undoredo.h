// undoredo: the Undo and Redo commands (Ctrl+Z, Alt+Backspace and Ctrl+Y, and the Edit
// pull-down): the history's last step taken back or done again, with the window
// drawn anew and the build error messages and the other window of a split following
// the lines that came or went.
#pragma once

// Ctrl+Z and Alt+Backspace: the last change to the text taken back.
void undoCommand();
// Ctrl+Y: the last change taken back done again.
void redoCommand();
