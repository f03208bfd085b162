// altgrp: the commands on the Alt+F1 to Alt+F10 keys.
#pragma once

// The commands of the group (Undelete, Alt+F2, is the undelete ring's: cursor.h).
// Alt+F3: where the block starts and stops and how long it is, in a box that Esc or a
// click closes.
void showBlockInfo();
// Alt+F4: the line asked for becomes the window's first line, the cursor in column 1.
void gotoLine();
// Alt+F6: the character under the cursor and the next change places.
void swapLetter();
// Alt+F7: a letter under the cursor changes case; the cursor moves right.
void swapCase();
