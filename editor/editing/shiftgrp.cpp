// shiftgrp: the commands on the Shift+F1 to Shift+F10 keys. The commands come with the editing
// commands; until then the keys do nothing.
#include "editor/editing/shiftgrp.h"

void handleShiftFunctionKey(int scanCode)
{
    (void)scanCode;
}
