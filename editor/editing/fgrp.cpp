// fgrp: the commands on the F1 to F9 keys. The commands come with the editing
// commands; until then the keys do nothing.
#include "editor/editing/fgrp.h"

void handleFunctionKey(int scanCode)
{
    (void)scanCode;
}
