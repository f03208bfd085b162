// altgrp: the commands on the Alt+F1 to Alt+F10 keys. Of them only Undelete acts so
// far; the other keys do nothing until their commands come.
#include "editor/editing/altgrp.h"

#include "editor/editing/cursor.h"
#include "platform/keycodes.h"

void handleAltFunctionKey(int scanCode)
{
    switch (scanCode) {
    case scanAltF2: // Undelete
        undelete();
        break;
    default:
        break;
    }
}
