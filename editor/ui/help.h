// help: the help viewer driven by the help file.
#pragma once

// Shows the help of the function keys (Ctrl+H).
void showHelp();
