// menucont: the file manager's command reader: keys, the menus and the mouse become
// one command, and the pull-down used last is left in activeMenu.
#pragma once

#include "editor/ui/cmdtable.h"

// Reads one file-manager command: F10 or Alt with a letter opens the menu bar (and
// sets activeMenu to the letter's code, F10 to " File "'s) and gives the chosen
// item's command; a menu item chosen with the mouse is given as it is; Esc sets
// programExit and gives noCommand; the list keys (scan codes Up to PgDn) move the
// selection and are read past; a letter key is ignored. A menu left with Esc, and
// any other key, count as the pull-down used last left without a choice: Show
// Directory after the Directory pull-down, the File and Erase pull-downs' own
// answers (cmdFileNoChoice, cmdEraseNoChoice), nothing (noCommand) after Run and
// Print, or when activeMenu names no title.
Command readManagerCommand();
