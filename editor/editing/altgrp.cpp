// altgrp: the commands on the Alt+F1 to Alt+F10 keys. The commands come with the editing
// commands; until then the keys do nothing.
#include "editor/editing/altgrp.h"

void handleAltFunctionKey(int scanCode)
{
    (void)scanCode;
}
