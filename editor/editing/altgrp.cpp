// altgrp: the commands on the Alt+F1 to Alt+F10 keys. Of them only Undelete acts so
// far; the other keys do nothing until their commands come.
#include "editor/editing/altgrp.h"

#include "editor/editing/cursor.h"

void handleAltFunctionKey(int scanCode)
{
    switch (scanCode) {
    case 105: // Alt+F2
        undelete();
        break;
    default:
        break;
    }
}
