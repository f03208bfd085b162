// menucont: the file manager's command reader: keys and menus become one command
// code, and the pull-down it came from is left in activeMenu.
#pragma once

// Reads one file-manager command; Esc sets programExit and gives 0.
int readManagerCommand();
