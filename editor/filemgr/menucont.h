// menucont: the file manager's command reader: keys and menus become one command
// code, and the pull-down it came from is left in activeMenu.
#pragma once

// Reads one file-manager command: F10 or Alt with a letter opens the menu bar and
// gives the chosen item's code (menuEscaped after Esc in the menu) with activeMenu
// set to the title it came from; Esc sets programExit and gives 0; the list keys
// (scan codes Up to PgDn) move the selection and are read past; a letter key is
// ignored; another key gives its scan code, a command for the menu used last.
int readManagerCommand();
